#pragma once

#include "core/DevicePresence.h"

/** What the session knows of every device it holds. */
struct BaseSessionInfo
{
    /** A device's identity in the session (see DevicePresence::UID). */
    using UID = DevicePresence::UID;
};
