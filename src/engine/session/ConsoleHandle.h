#pragma once

#include "core/DeviceUID.h"

class CommsTargeteable;
class DevicePresence;
class Session;
struct ConsoleState;
struct StreamerMixerMirror;
template <int sourceCount, int channelCount>
struct MixerRecords;

/** What the console's pages need of the session: a console's records by its key, its model
    for the one page that asks which line it is, and which devices are connected. The pages
    keep the key they follow; a key no slot holds gives the same shared default records the
    session gives every caller that misses.

    Cheap to copy; the session outlives every copy. Message thread only. */
class ConsoleHandle
{
public:
    explicit ConsoleHandle (Session& session) noexcept;

    ConsoleState& stateOf (DeviceUID key) const;
    /** The main and compact consoles' mixer: the records their model works on. */
    MixerRecords<19, 9>& mixerOf (DeviceUID key) const;
    /** The streamer line's mixer and system mirror. */
    StreamerMixerMirror& streamerOf (DeviceUID key) const;
    /** The model the slot holding the key has built, or null. */
    CommsTargeteable* modelOf (DeviceUID key) const;
    DevicePresence& presence() const noexcept;

private:
    Session* session;
};
