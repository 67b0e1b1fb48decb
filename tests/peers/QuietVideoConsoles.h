#pragma once

#include "engine/session/VideoConsoleOptions.h"

namespace peers
{
    /** Discovery options for a session or an engine in a test that is not about video
        consoles: discovery never watches, so nothing is sent, heard or found. */
    inline QuenlorDiscoveryOptions quietDiscovery()
    {
        QuenlorDiscoveryOptions o;
        o.watch = false;
        return o;
    }

    inline VideoConsoleOptions quietVideoConsoles()
    {
        VideoConsoleOptions o;
        o.discovery = quietDiscovery();
        return o;
    }
}
