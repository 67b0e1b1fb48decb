#pragma once

#include "devices/videoconsole/device/QuenlorDeviceSettings.h"
#include "devices/videoconsole/discovery/DiscoveryOptions.h"
#include "updates/firmware/videoconsole/QuenlorFirmwareUpdaterOptions.h"

/** The session's video consoles: where their discovery looks, and what each console's
    device object is given. */
struct VideoConsoleOptions
{
    /** The application's: every interface of the computer, watched all the time. */
    QuenlorDiscoveryOptions discovery;
    QuenlorDeviceSettings device;
    /** The firmware updater's update server, download folder and timings; by default no
        server, so nothing is fetched. */
    QuenlorFirmwareUpdaterOptions updates;
};
