#pragma once

#include "audio/formats/RecordingFiles.h"
#include "audio/recordings/MarkerSearch.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

class ColouredDrawableButton;
class CorvaneContents;
class FilePlayer;
class TransportPanel;
class WaveformThumbnail;

/** Which trim handle scrolls the view while the pointer is outside the waveform, and which way. */
enum class AutoScrollMode
{
    none = 0,
    startLeft = 1,
    startRight = 2,
    endLeft = 3,
    endRight = 4
};

/** The recording the player has loaded, as a waveform that scrolls under a fixed play head,
    with its time ruler, markers and dropouts, the trim selection, an overview strip of the
    whole recording, the time at the play head, zoom buttons and the transport row.

    Every layer draws a sample position p at x = play-head x − (position − p) × pixels per
    sample, so the view scrolls by moving the position: the panel's 50 ms timer reads the
    player's position and hands it to the layers. Message thread only. */
class WaveformPanel : public juce::Component,
                      private juce::Timer,
                      private juce::Button::Listener
{
public:
    /** Marks a sample position that does not exist (previous/next when there is none). */
    static constexpr juce::uint64 noPosition = ~(juce::uint64) 0;

    class PlayHead;
    class Timeline;
    class Markers;
    class Selection;
    class Overview;

    /** The player, the format manager, the library and the three observables outlive the panel. */
    WaveformPanel (FilePlayer& player, juce::AudioFormatManager& formats, Property<DeviceUID>& selectedDevice,
                   Property<juce::uint64>& nextMarker, Property<juce::uint64>& previousMarker,
                   Property<MarkerSearch>& markerSearch, CorvaneContents& library);
    ~WaveformPanel() override;

    /** Whether the page wants the panel on screen: connects it and runs its timer. */
    Property<bool> active { false };
    /** The zoom factor: the view spans zoomBaseSeconds (length) × zoom seconds. */
    Property<double> zoom { 1.0 };
    /** The wall-clock start of the selected recording. */
    Property<juce::Time> recordingStart { juce::Time() };

    /** Moves the play position to a time, clamped to the recording; nothing without a file. */
    void seek (double seconds);
    /** Hands the player's position to the layers and the time labels. */
    void updatePosition();
    /** One step of trim auto-scroll (the timer runs it). */
    void autoScrollStep();

    /** The span one view shows at zoom 1 for a recording of that length. */
    static float zoomBaseSeconds (float lengthSeconds) noexcept;

    double getMinimumZoom() const noexcept { return minimumZoom; }
    double getMaximumZoom() const noexcept { return maximumZoom; }

    // The children, for the page and the tests.
    PlayHead& getPlayHead() noexcept { return *playHead; }
    WaveformThumbnail& getThumbnail() noexcept { return *thumbnail; }
    Timeline& getTimeline() noexcept { return *timeline; }
    Markers& getMarkers() noexcept { return *markers; }
    Selection& getSelection() noexcept { return *selection; }
    Overview& getOverview() noexcept { return *overview; }
    TransportPanel& getTransport() noexcept { return *transport; }
    juce::Button& getZoomInButton() noexcept;
    juce::Button& getZoomOutButton() noexcept;
    juce::Label& getElapsedLabel() noexcept { return elapsedLabel; }
    juce::Label& getClockLabel() noexcept { return clockLabel; }
    juce::Label& getUnavailableLabel() noexcept { return unavailableLabel; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    void activeChanged (bool isActive);
    void zoomChanged (double newZoom);
    void filesChanged (juce::StringArray files);
    void recordingSelected (int index);
    void updateSelectionShown();
    bool hasLoadedFile() const;

    void timerCallback() override;
    void buttonClicked (juce::Button*) override;

    FilePlayer& player;
    CorvaneContents& library;

    std::unique_ptr<PlayHead> playHead;
    std::unique_ptr<WaveformThumbnail> thumbnail;
    std::unique_ptr<Timeline> timeline;
    std::unique_ptr<Markers> markers;
    std::unique_ptr<Selection> selection;
    std::unique_ptr<Overview> overview;
    std::unique_ptr<juce::Drawable> clockIcon;
    juce::Label elapsedLabel, clockLabel;
    std::unique_ptr<TransportPanel> transport;
    std::unique_ptr<ColouredDrawableButton> zoomInButton, zoomOutButton;
    juce::Label unavailableLabel;

    double dragStartSeconds = 0.0;
    bool dragging = false;
    bool wasPlaying = false;
    double minimumZoom = 1.0, maximumZoom = 1.0;

    std::vector<sigslot::scoped_connection> ownConnections;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformPanel)
};

/** The fixed play-head line in the middle of the waveform. */
class WaveformPanel::PlayHead : public juce::Component
{
public:
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::ColourGradient gradient;
};

/** The time ruler: a tick at every whole interval, with the elapsed time and the time of day. */
class WaveformPanel::Timeline : public juce::Component
{
public:
    explicit Timeline (Property<juce::Time>& recordingStart);

    Property<int> playheadX { 0 };
    Property<juce::uint64> positionMs { 0 };
    Property<double> pixelsPerMs { 0.0 };
    Property<double> tickSeconds { 0.0 };

    void paint (juce::Graphics&) override;

private:
    Property<juce::Time>& recordingStart;
    std::vector<sigslot::scoped_connection> connections;
};

/** The recording's user markers as green flags and its dropout ranges as red bands; the
    waveform's instance also works out the previous and next positions for the transport. */
class WaveformPanel::Markers : public juce::Component
{
public:
    Markers (FilePlayer& player, CorvaneContents& library, Property<juce::uint64>& nextMarker,
             Property<juce::uint64>& previousMarker, Property<MarkerSearch>& markerSearch, bool flagsOff);

    Property<int> playheadX { 0 };
    Property<juce::uint64> position { 0 };
    Property<double> pixelsPerMs { 0.0 };

    void recordingSelected (int index);
    void rebuildNavigation (MarkerSearch mode);
    void updateVisible();

    /** Previous and next positions among sorted navigation positions; noPosition where there
        is none. Without markers they are the start and the end. */
    static std::pair<juce::uint64, juce::uint64> neighbours (const std::vector<double>& navigation, bool hasMarkers,
                                                             juce::uint64 position, juce::uint64 length);

    const std::vector<Marker>& getMarkers() const noexcept { return markers; }
    const std::vector<DropoutRange>& getDropouts() const noexcept { return dropouts; }
    const std::vector<double>& getNavigation() const noexcept { return navigation; }
    std::pair<int, int> getVisibleRange() const noexcept { return { firstVisible, lastVisible }; }

    void paint (juce::Graphics&) override;

private:
    float xOf (double samplePosition, double pixelsPerSample) const;

    FilePlayer& player;
    CorvaneContents& library;
    Property<juce::uint64>& nextMarker;
    Property<juce::uint64>& previousMarker;
    Property<MarkerSearch>& markerSearch;
    const bool flagsOff;

    std::vector<Marker> markers;
    std::vector<DropoutRange> dropouts;
    std::vector<double> navigation;
    int firstVisible = -1, lastVisible = -1;
    std::vector<sigslot::scoped_connection> connections;
};

/** The trim region with its two handles: set with the right mouse button or by dragging a
    handle; a handle dragged past the edge scrolls the view (the panel's autoScrollStep). */
class WaveformPanel::Selection : public juce::Component
{
public:
    Selection (FilePlayer& player, Property<juce::uint64>& selectionStart, Property<juce::uint64>& selectionEnd);
    ~Selection() override;

    Property<AutoScrollMode> autoScrollMode { AutoScrollMode::none };
    Property<int> scrollSpeed { 1 };
    Property<bool> enabled { false };
    Property<int> playheadX { 0 };
    Property<juce::uint64> positionMs { 0 };
    Property<double> pixelsPerMs { 0.0 };

    /** The time under an x of the layer, in milliseconds, within the recording. */
    double msFromX (double x) const;

    juce::DrawableButton& getStartHandle() noexcept { return startHandle; }
    juce::DrawableButton& getEndHandle() noexcept { return endHandle; }
    float getStartX() const noexcept { return startX; }
    float getEndX() const noexcept { return endX; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void updateStartHandle (juce::uint64 start);
    void updateEndHandle (juce::uint64 end);
    void updateHandles();
    void autoScrollModeChanged (AutoScrollMode mode);
    juce::uint64 samplesFromMs (double ms) const;

    FilePlayer& player;
    Property<juce::uint64>& selectionStart;
    Property<juce::uint64>& selectionEnd;
    juce::DrawableButton startHandle { "Trim start", juce::DrawableButton::ImageStretched };
    juce::DrawableButton endHandle { "Trim end", juce::DrawableButton::ImageStretched };
    float startX = 0.0f, endX = 0.0f;
    juce::uint64 anchor = 0;
    std::vector<sigslot::scoped_connection> connections;
};

/** The strip across the top: the whole recording in miniature with its markers, the play
    position, the selection and the window the main waveform shows. A click or drag seeks;
    the right button selects. */
class WaveformPanel::Overview : public juce::Component
{
public:
    Overview (FilePlayer& player, CorvaneContents& library, juce::AudioFormatManager& formats,
              Property<juce::uint64>& nextMarker, Property<juce::uint64>& previousMarker,
              Property<MarkerSearch>& markerSearch, Property<juce::uint64>& selectionStart,
              Property<juce::uint64>& selectionEnd);
    ~Overview() override;

    /** A time in seconds the user clicked or dragged to. */
    sigslot::signal<float> seekRequested;
    Property<bool> selectionShown { false };
    Property<float> visibleSeconds { 0.0f };

    void filesChanged (juce::StringArray files);

    WaveformThumbnail& getThumbnail() noexcept { return *thumbnail; }
    Markers& getMarkers() noexcept { return markers; }

    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;

private:
    void fitToLength();

    FilePlayer& player;
    Property<juce::uint64>& selectionStart;
    Property<juce::uint64>& selectionEnd;
    std::unique_ptr<WaveformThumbnail> thumbnail;
    Markers markers;
    juce::uint64 anchor = 0;
    std::vector<sigslot::scoped_connection> connections;
};
