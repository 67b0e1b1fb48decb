#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

class FilePlayer;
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

/** The censor settings of a mixer pad: the beep tone or a custom sound. A stand-in until the
    page is built, with the page's constructor. */
class CensorPage : public PlaceholderPage
{
public:
    CensorPage (VlSyncTypes::SoundPads& /*pads*/, Property<int>& /*selectedPadIndex*/, juce::AudioFormatManager& /*formatManager*/,
                Session& /*session*/, Property<DeviceUID>& /*deviceKey*/, PadAssigner& /*padAssigner*/,
                Property<int>& /*pendingAssignmentPad*/, FilePlayer& /*player*/, sigslot::signal_st<>& /*stopPreviewSignal*/)
        : PlaceholderPage ("CensorPage")
    {
    }

    /** Stops the shared player only while it plays the preview this page loaded. */
    void stopOwnPreview() {}
};
