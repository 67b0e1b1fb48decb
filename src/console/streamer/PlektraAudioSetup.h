#pragma once

#include "core/DeviceUID.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

class HidDevices;
class Session;
class SyncTree;

/** The streamer console's audio setup page. A stand-in until the page is built: it shows its
    name and keeps its shown flag. */
class PlektraAudioSetup : public PlaceholderPage
{
public:
    PlektraAudioSetup (SyncTree& /*syncTree*/, Property<int>& /*configuredChannel*/, HidDevices& /*hidDevices*/,
                       Property<DeviceUID>& /*device*/, Session& /*session*/)
        : PlaceholderPage ("PlektraAudioSetup")
    {
    }

    /** The owner keeps it equal to the page's visibility. */
    Property<bool> pageShown { false };
};
