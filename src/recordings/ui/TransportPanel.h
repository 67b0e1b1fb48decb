#pragma once

#include "audio/formats/RecordingFiles.h"
#include "audio/recordings/MarkerSearch.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class CorvaneContents;
class FilePlayer;

/** The playback row under the waveform: play/pause in the middle, jump back 15 s and the
    previous marker on its left, jump forwards 30 s and the next marker on its right, and at
    the far left the switch between stepping through markers and through dropouts (offered for
    the wireless transmitters' recordings only). Message thread only. */
class TransportPanel : public juce::Component,
                       private juce::Button::Listener
{
public:
    /** Its toggle state is "playing": a pause sign then, else a play triangle. */
    class PlayPauseButton : public juce::Button
    {
    public:
        PlayPauseButton();
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    /** Everything handed in outlives the panel. */
    TransportPanel (FilePlayer& player, CorvaneContents& library, Property<DeviceUID>& selectedDevice,
                    Property<juce::uint64>& nextMarker, Property<juce::uint64>& previousMarker,
                    Property<MarkerSearch>& markerSearch);
    ~TransportPanel() override;

    /** Selects ten seconds either side of a marker, or of the dropout range starting there. */
    void selectAroundMarker (juce::uint64 position);

    PlayPauseButton& getPlayPauseButton() noexcept { return *playPauseButton; }
    juce::DrawableButton& getNextMarkerButton() noexcept { return nextMarkerButton; }
    juce::DrawableButton& getPreviousMarkerButton() noexcept { return previousMarkerButton; }
    juce::DrawableButton& getMarkerSearchButton() noexcept { return markerSearchButton; }
    juce::DrawableButton& getJumpBackButton() noexcept { return jumpBackButton; }
    juce::DrawableButton& getJumpForwardsButton() noexcept { return jumpForwardsButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void recordingSelected (int index);
    void filesChanged (const juce::StringArray& files);
    void playingChanged (bool playing);
    void updateMarkerButton (juce::Button& button, juce::uint64 value);
    void markerSearchChanged (MarkerSearch mode);
    void deviceChanged (DeviceUID device);
    void buttonClicked (juce::Button*) override;

    FilePlayer& player;
    CorvaneContents& library;
    Property<DeviceUID>& selectedDevice;
    Property<juce::uint64>& nextMarker;
    Property<juce::uint64>& previousMarker;
    Property<MarkerSearch>& markerSearch;

    std::vector<Marker> markers;
    std::vector<DropoutRange> dropouts;
    std::unique_ptr<PlayPauseButton> playPauseButton;
    juce::DrawableButton nextMarkerButton { "Next marker", juce::DrawableButton::ImageStretched };
    juce::DrawableButton previousMarkerButton { "Previous marker", juce::DrawableButton::ImageStretched };
    juce::DrawableButton markerSearchButton { "Marker search", juce::DrawableButton::ImageOnButtonBackground };
    juce::DrawableButton jumpBackButton { "Jump back", juce::DrawableButton::ImageFitted };
    juce::DrawableButton jumpForwardsButton { "Jump forwards", juce::DrawableButton::ImageFitted };
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportPanel)
};
