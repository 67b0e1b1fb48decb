#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

#include <functional>

class PadAssigner;
class Session;

namespace juce
{
    class AudioFormatManager;
}

namespace VlSyncTypes
{
    class SoundPads;
}

/** The editor of a sound pad. A stand-in until the page is built: it shows its name and keeps
    the signals it will use (`replaceRequested` asks the editor to confirm a replacement). */
class PadsSoundPage : public PlaceholderPage
{
public:
    PadsSoundPage (VlSyncTypes::SoundPads& /*pads*/, Property<int>& /*selectedPadIndex*/, juce::AudioFormatManager& /*formatManager*/,
                   Session& /*session*/, Property<DeviceUID>& /*deviceKey*/, PadAssigner& /*padAssigner*/,
                   sigslot::signal_st<std::function<void()>>& replaceRequest, Property<bool>& /*fileDropsEnabled*/,
                   Property<int>& /*pendingAssignmentPad*/)
        : PlaceholderPage ("PadsSoundPage"),
          replaceRequested (replaceRequest)
    {
    }

    sigslot::signal_st<std::function<void()>>& replaceRequested;
};
