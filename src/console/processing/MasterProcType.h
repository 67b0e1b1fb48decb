#pragma once

/** The two master processors the master-processing dialog edits. */
enum class MasterProcType : int
{
    zazorudaz = 0,
    outputDelay = 1
};
