#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <utility>

enum class VLT2UIMode : int;
class FilePlayer;
class HidDevices;
class Session;
class SyncMultiClient;

namespace juce
{
    class AudioFormatManager;
}

/** The consoles' pages (kinds 1 to 3), filling the settings container.
    A stand-in until the pages are built: it shows its name. */
class VlT2Settings : public PlaceholderPage
{
public:
    VlT2Settings (sigslot::signal_st<>& /*backRequested*/, sigslot::signal_st<int>& /*channelConfigRequested*/, SyncMultiClient&,
                  juce::AudioFormatManager&, Property<VLT2UIMode>& /*uiMode*/, Session&, Property<DeviceUID>& /*selectedDevice*/,
                  HidDevices&, sigslot::signal_st<>& /*clearSelection*/, FilePlayer&, Property<bool>& /*pagesAccessible*/,
                  Property<std::pair<DeviceUID, bool>>& /*configRequest*/, Property<int>& /*configTab*/,
                  Property<int>& /*configButton*/, Property<int>& /*streamerConfigIndex*/)
        : PlaceholderPage ("VlT2Settings")
    {
    }

    /** The settings container writes the page's own visibility here. */
    Property<bool> isShown { false };
};
