#pragma once

#include "engine/BaseSessionInfo.h"
#include "sigslot/signal.hpp"

#include <vector>

/** The device slots of the running application, as the pages and overlays see them: which
    devices are connected now, and a signal whenever one is added or removed.

    Everything here is used on the message thread. */
class Session
{
public:
    virtual ~Session() = default;

    /** The identities of the connected devices, sorted. */
    virtual std::vector<BaseSessionInfo::UID> getConnectedDeviceUIDs() const = 0;

    /** Emitted with a device's identity after its entry was added and after it was removed;
        silent while the session is paused. */
    sigslot::signal<BaseSessionInfo::UID> deviceChanged;
};
