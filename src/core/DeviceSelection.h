#pragma once

#include "core/DevicePresence.h"
#include "core/Property_Base.h"

#include <functional>

/** The selection left a device: another device (or none) is selected now, or the device
    itself went (unplugged, gone from the network). */
struct DeviceDeparture
{
    /** The device the selection left. */
    DeviceUID device;
    /** The device selected instead; noDeviceUID when none is (yet). */
    DeviceUID next;
    /** The device is no longer among the connected ones: there is no one left to send a last
        word to. */
    bool gone = false;
};

/** The one path by which the shell tells everything that holds a device (a page, a dialog, a
    pending question, a window, a job) that the selection left it.

    A holder takes its device's identity when it is opened or started (a DeviceHold) and from
    then on acts on that device only: an answer, a timer or a task result that comes in later
    acts on the device the holder took, never on "the selected device" looked up again. When
    deviceLeft names its device, the holder closes, ends with a clear message to the user, or
    rebuilds for the new selection.

    deviceLeft is emitted once per departure, on the message thread:
    - when the selected key changes, from the key's `changing` signal: before anything that
      follows the selection's `changed` hears of the new device, so the old device's link and
      the pages bound to it are still in place and a holder can still send it a last word
      (end an import, stop a discovery);
    - when the selected device leaves the session while it is still selected (the shell
      clears the selection afterwards, unless an update or a reset holds the device list;
      the departure is not told a second time then).

    Built on the selected key and the session's presence, both of which outlive it. */
class DeviceSelection
{
public:
    DeviceSelection (Property<DeviceUID>& selected, DevicePresence& presence);
    ~DeviceSelection();

    /** The device the selection is on now. */
    DeviceUID getSelected() const { return selected.get(); }

    /** Whether the device is among the connected ones. */
    bool isConnected (DeviceUID device) const;

    sigslot::signal_st<const DeviceDeparture&> deviceLeft;

    /** A device, selected or not, is no longer among the connected ones: for a job that goes on
        on its device after the selection left it, and stops only when the device goes. Told
        before deviceLeft when the device was the selected one. */
    sigslot::signal_st<DeviceUID> deviceGone;

private:
    void selectionChanging (DeviceUID next);
    void presenceChanged (DeviceUID device);

    Property<DeviceUID>& selected;
    DevicePresence& presence;
    /** The selected device already told as gone, until the selection moves or it comes back. */
    DeviceUID toldGone;
    sigslot::scoped_connection selectionConnection;
    sigslot::scoped_connection presenceConnection;

    JUCE_DECLARE_NON_COPYABLE (DeviceSelection)
};

/** What a holder keeps of its device: the identity it took when it was opened or started,
    and whether the selection is still on that device.

    `onLeft` runs once, when the selection leaves the device (the hold is released just
    before, so isHeld is false inside it); the device's key stays readable after, so a late
    answer can still say whose it was. Taking again replaces what was held without a call;
    destruction releases without a call. Message thread. */
class DeviceHold
{
public:
    using OnLeft = std::function<void (const DeviceDeparture&)>;

    DeviceHold() = default;
    ~DeviceHold();

    /** Takes the device. */
    void take (DeviceSelection& selection, DeviceUID device, OnLeft onLeft);

    /** Takes the device the selection is on now; holds nothing when none is selected. */
    void takeSelected (DeviceSelection& selection, OnLeft onLeft);

    /** Lets go without a call. */
    void release();

    /** True from taking until the selection leaves the device (or release). */
    bool isHeld() const noexcept { return held; }

    /** Whether this hold is on that device now. */
    bool holds (DeviceUID device) const noexcept { return held && device == heldDevice; }

    /** The device taken last, held or not; noDeviceUID before the first take. */
    DeviceUID getDevice() const noexcept { return heldDevice; }

private:
    void departed (const DeviceDeparture&);

    DeviceUID heldDevice;
    bool held = false;
    OnLeft onLeft;
    sigslot::scoped_connection connection;

    JUCE_DECLARE_NON_COPYABLE (DeviceHold)
};
