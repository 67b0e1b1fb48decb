#pragma once

#include "audio/formats/WavFormat.h"
#include "audio/recordings/CorvaneContents.h"
#include "audio/streams/FilePlayer.h"
#include "recordings/ui/WaveformPanel.h"

#include <memory>

/** The waveform panel on a real player and a real recordings library, as the recordings page
    builds it, with the properties the page hands it. Nothing here opens an audio device. */
struct WaveformPanelRig
{
    explicit WaveformPanelRig (const juce::String& threadName) : thread (threadName) {}

    ~WaveformPanelRig() { close(); }

    /** Starts the player's thread and makes the player and a library whose names and colours
        are kept in `namesFile`. */
    void open (const juce::File& namesFile)
    {
        zorv::registerRecordingFormats (formats);
        thread.startThread();
        player = std::make_unique<FilePlayer> (thread, formats);
        library = std::make_unique<CorvaneContents> (&formats, namesFile);
    }

    void makePanel (int width = 900, int height = 255)
    {
        panel = std::make_unique<WaveformPanel> (*player, formats, selectedDevice, nextMarker, previousMarker, markerSearch, *library);
        panel->setSize (width, height);
        panel->active = true;
    }

    /** The panel, the library and the player go before the thread they use. */
    void close()
    {
        panel.reset();
        library.reset();
        player.reset();
        thread.signalThreadShouldExit();
        thread.notify();
        thread.stopThread (10000);
    }

    juce::AudioFormatManager formats;
    juce::TimeSliceThread thread;
    std::unique_ptr<FilePlayer> player;
    std::unique_ptr<CorvaneContents> library;
    Property<DeviceUID> selectedDevice;
    Property<juce::uint64> nextMarker { WaveformPanel::noPosition };
    Property<juce::uint64> previousMarker { WaveformPanel::noPosition };
    Property<MarkerSearch> markerSearch { MarkerSearch::markers };
    std::unique_ptr<WaveformPanel> panel;
};
