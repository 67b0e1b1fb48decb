#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

struct MasterChannelProperties;

/** The two master processors the master-processing dialog edits. */
enum class MasterProcType : int
{
    zazorudaz = 0,
    outputDelay = 1
};

/** The master-processing dialog of the consoles. A stand-in until the dialog is built: it
    shows its name, opens and closes through its show signal and keeps the processor chosen. */
class MasterProcPopup : public PlaceholderPopup
{
public:
    explicit MasterProcPopup (MasterChannelProperties& /*masterChannel*/) : PlaceholderPopup ("MasterProcPopup") {}

    /** The processor shown. */
    Property<MasterProcType> selectedProcessor { MasterProcType::zazorudaz };
};
