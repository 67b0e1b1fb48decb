#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <juce_core/juce_core.h>

class Session;
struct ConsoleState;
struct WirelessState;

/** What the recordings page needs of the session: where a device keeps its recordings and
    whether it can show them now. A console's transfer mode and mounted volume, a USB
    transmitter's storage switch and mount path, a removable drive's volume path, each by the
    device's key; a key no slot holds gives the session's shared default records.

    Cheap to copy; the session outlives every copy. Message thread only. */
class RecordingsHandle
{
public:
    explicit RecordingsHandle (Session& session) noexcept;

    ConsoleState& consoleOf (DeviceUID key) const;
    WirelessState& wirelessOf (DeviceUID key) const;
    /** The slot's storage-volume path. */
    Property<juce::String>& volumePathOf (DeviceUID key) const;

private:
    Session* session;
};
