#pragma once

#include "core/DeviceUID.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

class HidDevices;
class SyncTree;

/** The routing page of the device configuration. A stand-in until the page is built. */
class RoutingConfig : public PlaceholderPage
{
public:
    RoutingConfig (SyncTree& /*syncTree*/, Property<DeviceUID>& /*selectedDevice*/, HidDevices& /*hidDevices*/, Property<int>& /*selectedMix*/)
        : PlaceholderPage ("RoutingConfig")
    {
    }

    /** True while the page is the visible page of a shown container. */
    Property<bool> pageActive { false };
};
