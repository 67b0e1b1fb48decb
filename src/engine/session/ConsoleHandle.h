#pragma once

#include "core/DeviceUID.h"

class DevicePresence;
class Session;
struct ConsoleState;
struct StreamerMixerMirror;
template <int sourceCount, int channelCount>
struct MixerRecords;

/** What the console's pages need of the session: a console's records by its key, whether
    its slot has built the console's model, and which devices are connected. The pages
    follow no key themselves: they follow the window's CurrentConsole
    (engine/session/CurrentConsole.h) and take, on its `moved`, the records of the slot
    holding the key it names. stateOf() and mixerOf() give the session's shared default records
    for a key no slot holds (every caller that misses shares them); writers ask for the held
    ones, null then.

    Cheap to copy; the session outlives every copy. Message thread only. */
class ConsoleHandle
{
public:
    explicit ConsoleHandle (Session& session) noexcept;

    ConsoleState& stateOf (DeviceUID key) const;
    /** The console record of the slot holding a device under the key, or null (the
        no-device key included). */
    ConsoleState* heldStateOf (DeviceUID key) const noexcept;
    /** The main and compact consoles' mixer: the records their model works on. */
    MixerRecords<19, 9>& mixerOf (DeviceUID key) const;
    /** The mixer of the slot holding a device under the key, or null (the no-device key
        included). */
    MixerRecords<19, 9>* heldMixerOf (DeviceUID key) const noexcept;
    /** The streamer line's mixer and system mirror. */
    StreamerMixerMirror& streamerOf (DeviceUID key) const;
    /** Whether a slot holds a console under the key and has built its model: a console being
        unplugged has lost its model before its pages are rebuilt. */
    bool hasModel (DeviceUID key) const;
    DevicePresence& presence() const noexcept;

private:
    Session* session;
};
