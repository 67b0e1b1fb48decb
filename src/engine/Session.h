#pragma once

#include "core/DevicePresence.h"
#include "engine/BaseSessionInfo.h"

/** The device slots of the running application, as the pages and overlays see them: which
    devices are connected now (getConnectedDeviceUIDs), and a signal whenever one is added or
    removed (deviceChanged).

    Everything here is used on the message thread. */
class Session : public DevicePresence
{};
