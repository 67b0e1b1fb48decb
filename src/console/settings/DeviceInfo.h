#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

class SyncTree;

/** The device information page of the device configuration, which opens the
    factory-reset warning and the open-source notices. A stand-in until the page is built: it shows its name. */
class DeviceInfo : public PlaceholderPage
{
public:
    DeviceInfo (SyncTree& /*syncTree*/, sigslot::signal_st<bool>& /*resetWarningRequest*/, Property<unsigned char>& /*noticesRequest*/,
                Property<bool>& /*settingsAccessible*/)
        : PlaceholderPage ("DeviceInfo") {}
};
