#pragma once

#include "core/DeviceUID.h"
#include "core/sigslot/signal.hpp"

#include <vector>

/** Which devices are connected now, and a signal whenever one comes or goes: what the pages
    and overlays need of the session, offered from below so that they never include the
    engine. The session implements it.

    Everything here is used on the message thread. */
class DevicePresence
{
public:
    using UID = DeviceUID;

    virtual ~DevicePresence() = default;

    /** The keys of the connected devices, sorted by kind, then id. */
    virtual std::vector<UID> getConnectedDeviceUIDs() const = 0;

    /** A slot was filled, released or re-attached; carries the key concerned. Silent while
        the session is suspended. */
    sigslot::signal_st<UID> deviceListChanged;
};
