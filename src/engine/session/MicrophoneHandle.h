#pragma once

#include "core/DeviceUID.h"

class DevicePresence;
class Session;
struct BaseSessionInfo;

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

    /** The slot holding the key, or a default record of the microphones' own. */
    BaseSessionInfo& recordOf (DeviceUID key) const;
    /** The slot holding a device under the key, or null (the no-device key included). */
    BaseSessionInfo* heldRecordOf (DeviceUID key) const noexcept;
    /** Which devices are connected, and when a slot is filled or released. */
    DevicePresence& presence() const noexcept;

private:
    Session* session;
};
