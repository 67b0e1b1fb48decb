#pragma once

#include "core/DeviceUID.h"

class DevicePresence;
class Session;
struct MicrophoneRecord;

/** What the USB microphones' pages and the input processing panels need of the session: a
    microphone's record by its key, and when a slot is filled or released. The pages keep the
    key they follow and reach the record through a CurrentMicrophone on it. A key no slot holds
    reads from defaults of the microphones' own, never from another caller's default; writers
    ask for the held record, so that a page without a microphone writes nowhere.

    Cheap to copy; the session outlives every copy. Message thread only. */
class MicrophoneHandle
{
public:
    explicit MicrophoneHandle (Session& session) noexcept;

    /** The microphone record of the slot holding the key, or a default record of the
        microphones' own. */
    MicrophoneRecord& recordOf (DeviceUID key) const;
    /** The microphone record of the slot holding a device under the key, or null (the
        no-device key included). */
    MicrophoneRecord* heldRecordOf (DeviceUID key) const noexcept;
    /** Whether a slot holds a device under exactly this key. */
    bool holds (DeviceUID key) const noexcept { return heldRecordOf (key) != nullptr; }
    /** Which devices are connected, and when a slot is filled or released. */
    DevicePresence& presence() const noexcept;

private:
    Session* session;
};
