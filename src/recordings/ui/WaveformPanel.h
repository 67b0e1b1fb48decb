#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "recordings/MarkerSearch.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

class CorvaneContents;
class FilePlayer;

namespace juce
{
    class AudioFormatManager;
}

/** The waveform, timeline and transport of the selected recording, on top of the recordings
    page. A stand-in until the waveform is built: it is shown exactly while `active` is set and
    then only names itself. */
class WaveformPanel : public PlaceholderPage
{
public:
    WaveformPanel (FilePlayer&, juce::AudioFormatManager&, Property<DeviceUID>& /*selectedDevice*/,
                   Property<juce::uint64>& /*nextMarker*/, Property<juce::uint64>& /*previousMarker*/,
                   Property<MarkerSearch>& /*markerSearch*/, CorvaneContents&)
        : PlaceholderPage ("WaveformPanel")
    {
        activeConnection = active.changed.connect ([this] (bool isActive) { setVisible (isActive); });
    }

    /** The page wants the waveform on the screen. */
    Property<bool> active { false };

private:
    sigslot::scoped_connection activeConnection;
};
