#include "core/DeviceSelection.h"

#include <algorithm>
#include <utility>

DeviceSelection::DeviceSelection (Property<DeviceUID>& selectedKey, DevicePresence& devicePresence)
    : selected (selectedKey),
      presence (devicePresence)
{
    selectionConnection = selected.changing.connect ([this] (DeviceUID next) { selectionChanging (next); });
    presenceConnection = presence.deviceListChanged.connect ([this] (DeviceUID device) { presenceChanged (device); });
}

DeviceSelection::~DeviceSelection() = default;

bool DeviceSelection::isConnected (DeviceUID device) const
{
    const auto connected = presence.getConnectedDeviceUIDs();
    return std::find (connected.begin(), connected.end(), device) != connected.end();
}

void DeviceSelection::selectionChanging (DeviceUID next)
{
    const auto previous = selected.get();

    // Its holders were told when it went.
    if (std::exchange (toldGone, noDeviceUID) == previous && previous.isDevice())
        return;

    if (previous.isDevice())
        deviceLeft (DeviceDeparture { previous, next, ! isConnected (previous) });
}

void DeviceSelection::presenceChanged (DeviceUID device)
{
    if (device.isDevice() && ! isConnected (device))
        deviceGone (device);

    const auto current = selected.get();

    if (! current.isDevice() || device != current)
        return;

    if (isConnected (current))
    {
        // Back before the selection moved: holders taken from now on stay until it does.
        toldGone = noDeviceUID;
        return;
    }

    if (toldGone == current)
        return;

    toldGone = current;
    deviceLeft (DeviceDeparture { current, noDeviceUID, true });
}

//==============================================================================
DeviceHold::~DeviceHold()
{
    release();
}

void DeviceHold::take (DeviceSelection& selection, DeviceUID device, OnLeft whenLeft)
{
    release();
    heldDevice = device;
    held = device.isDevice();
    onLeft = std::move (whenLeft);

    if (held)
        connection = selection.deviceLeft.connect ([this] (const DeviceDeparture& d) { departed (d); });
}

void DeviceHold::takeSelected (DeviceSelection& selection, OnLeft whenLeft)
{
    take (selection, selection.getSelected(), std::move (whenLeft));
}

void DeviceHold::release()
{
    connection.disconnect();
    held = false;
    onLeft = nullptr;
}

void DeviceHold::departed (const DeviceDeparture& departure)
{
    if (! held || departure.device != heldDevice)
        return;

    // Released first: the call may destroy the holder, and with it this hold.
    auto call = std::move (onLeft);
    release();

    if (call)
        call (departure);
}
