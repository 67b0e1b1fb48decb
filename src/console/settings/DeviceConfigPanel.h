#pragma once

#include "core/DeviceUID.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

class HidDevices;
class SyncTree;
struct DeviceStateProperties;

/** The device configuration pages of the main and compact consoles. A stand-in until the
    container is built: it shows its name, keeps its shown flag and holds the two selection
    values, the category (shared by its tabs) and the page (its selector's), which the shell
    owns. */
class DeviceConfigPanel : public PlaceholderPage
{
public:
    DeviceConfigPanel (Property<int>& tab, Property<int>& page, SyncTree& /*syncTree*/, DeviceStateProperties& /*deviceState*/,
                       Property<bool>& /*settingsAccessible*/, Property<DeviceUID>& /*selectedDevice*/, HidDevices& /*hidDevices*/)
        : PlaceholderPage ("DeviceConfigPanel"),
          tabProperty (tab),
          pageProperty (page)
    {
    }

    /** The owner keeps it equal to the container's visibility. */
    Property<bool> shown { false };
    Property<int>& tabProperty;
    Property<int>& pageProperty;
};
