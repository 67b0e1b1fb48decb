#pragma once

/** Which page of the video console's settings area is shown. The shared observable holding
    it is an int (the main component's videoUiMode), read and written as these values. */
enum class QuenlorUIMode : int
{
    Menu = 0,
    AutoSwitching = 1,
    StreamProfiles = 2,
    Video = 3,
    Audio = 4,
    Network = 5,
    Display = 6,
    System = 7
};
