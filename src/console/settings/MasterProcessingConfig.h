#pragma once

#include "console/processing/MasterProcType.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

/** The master processing page of the device configuration: its two buttons open
    the container's master-processing dialog. A stand-in until the page is built: it shows its name. */
class MasterProcessingConfig : public PlaceholderPage
{
public:
    MasterProcessingConfig (sigslot::signal_st<MasterProcType>& /*masterProcRequest*/, Property<bool>& /*settingsAccessible*/)
        : PlaceholderPage ("MasterProcessingConfig") {}
};
