#include "recordings/ui/TransportPanel.h"

#include "audio/recordings/CorvaneContents.h"
#include "audio/streams/FilePlayer.h"
#include "engine/session/DeviceKinds.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"

#include <algorithm>

namespace
{
    constexpr juce::uint64 noPosition = ~(juce::uint64) 0;
    constexpr int gap = 15;

    const char* nextIcon (MarkerSearch mode)
    {
        return mode == MarkerSearch::dropouts ? "recordings/next-marker-red.svg" : "recordings/next-marker.svg";
    }

    const char* previousIcon (MarkerSearch mode)
    {
        return mode == MarkerSearch::dropouts ? "recordings/previous-marker-red.svg" : "recordings/previous-marker.svg";
    }

    const char* searchIcon (MarkerSearch mode)
    {
        return mode == MarkerSearch::dropouts ? "recordings/marker-search-red.svg" : "recordings/marker-search.svg";
    }

    void setMarkerImages (juce::DrawableButton& button, const char* icon)
    {
        const juce::Colour face (0xfff9f9f9);
        auto normal = loadIcon (icon, juce::Colours::white, face);
        auto down = normal->createCopy();
        down->replaceColour (face, juce::Colour (0xffcfcfcf));
        auto disabled = normal->createCopy();
        disabled->replaceColour (face, juce::Colour (0x80f9f9f9));
        button.setImages (normal.get(), normal.get(), down.get(), disabled.get(), normal.get(), normal.get(), down.get(), disabled.get());
    }

    void setOnlyImage (juce::DrawableButton& button, const char* icon)
    {
        auto image = loadIcon (icon);
        button.setImages (image.get());
    }

    /** A slot of at most `wanted` pixels out of what is left; the rest shrinks accordingly. */
    int take (int& left, int wanted)
    {
        const auto got = juce::jlimit (0, wanted, left);
        left -= got;
        return got;
    }
}

//==============================================================================
TransportPanel::PlayPauseButton::PlayPauseButton() : juce::Button ({})
{
    setClickingTogglesState (false);
    setDescription (juce::translate ("Play recording"));
}

void TransportPanel::PlayPauseButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (getColour (1));
    g.fillRect (getLocalBounds());
    g.setColour (getColour (0));
    const auto innerW = juce::jmax (w - 20.0f, 0.0f), innerH = juce::jmax (h - 20.0f, 0.0f);

    if (getToggleState())
    {
        const auto bar = innerW / 3.5f;
        const juce::Rectangle<float> area (10.0f + bar / 2.0f, 10.0f + bar / 4.0f, juce::jmax (innerW - bar, 0.0f),
                                           juce::jmax (innerH - bar / 2.0f, 0.0f));
        g.fillRect (area.withWidth (bar));
        g.fillRect (area.withX (area.getX() + bar + bar / 2.0f).withWidth (bar));
    }
    else
    {
        juce::Path triangle;
        triangle.addTriangle (16.0f, 10.0f, 16.0f, innerH + 10.0f, juce::jmax (w - 26.0f, 0.0f) + 16.0f, innerH / 2.0f + 10.0f);
        g.fillPath (triangle);
    }
}

//==============================================================================
TransportPanel::TransportPanel (FilePlayer& p, CorvaneContents& lib, Property<DeviceUID>& device,
                                Property<juce::uint64>& next, Property<juce::uint64>& previous,
                                Property<MarkerSearch>& search)
    : player (p),
      library (lib),
      selectedDevice (device),
      nextMarker (next),
      previousMarker (previous),
      markerSearch (search)
{
    playPauseButton = std::make_unique<PlayPauseButton>();
    setOpaque (true);

    playPauseButton->addListener (this);
    addChildComponent (*playPauseButton);

    setMarkerImages (nextMarkerButton, nextIcon (MarkerSearch::markers));
    nextMarkerButton.addListener (this);
    nextMarkerButton.setDescription (juce::translate ("Jump to next marker"));
    addChildComponent (nextMarkerButton);

    setOnlyImage (markerSearchButton, searchIcon (MarkerSearch::markers));
    markerSearchButton.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour (0xff292929));
    markerSearchButton.addListener (this);
    markerSearchButton.setDescription (juce::translate ("Marker Search"));
    addChildComponent (markerSearchButton);

    setMarkerImages (previousMarkerButton, previousIcon (MarkerSearch::markers));
    previousMarkerButton.addListener (this);
    previousMarkerButton.setDescription (juce::translate ("Jump to previous marker"));
    addChildComponent (previousMarkerButton);

    setOnlyImage (jumpBackButton, "recordings/jump-back.svg");
    jumpBackButton.onClick = [this] { player.jumpBack(); };
    jumpBackButton.setDescription (juce::translate ("Jump back 15 seconds"));
    addAndMakeVisible (jumpBackButton);

    setOnlyImage (jumpForwardsButton, "recordings/jump-forward.svg");
    jumpForwardsButton.onClick = [this] { player.jumpForward(); };
    jumpForwardsButton.setDescription (juce::translate ("Jump forwards 30 seconds"));
    addAndMakeVisible (jumpForwardsButton);

    connections.emplace_back (library.selectedIndex.changed.connect ([this] (int i) { recordingSelected (i); }));
    connections.emplace_back (player.files.changed.connect ([this] (const juce::StringArray& f) { filesChanged (f); }));
    connections.emplace_back (player.playing.changed.connect ([this] (bool playing) { playingChanged (playing); }));
    connections.emplace_back (nextMarker.changed.connect ([this] (juce::uint64 v) { updateMarkerButton (nextMarkerButton, v); }));
    connections.emplace_back (previousMarker.changed.connect ([this] (juce::uint64 v) { updateMarkerButton (previousMarkerButton, v); }));
    connections.emplace_back (markerSearch.changed.connect ([this] (MarkerSearch m) { markerSearchChanged (m); }));
    connections.emplace_back (selectedDevice.changed.connect ([this] (DeviceUID d) { deviceChanged (d); }));
    connections.emplace_back (player.sampleRate.changed.connect ([this] (double) { recordingSelected (library.selectedIndex.get()); }));

    recordingSelected (library.selectedIndex.get());
    filesChanged (player.files.get());
    updateMarkerButton (nextMarkerButton, nextMarker.get());
    updateMarkerButton (previousMarkerButton, previousMarker.get());
    deviceChanged (selectedDevice.get());
}

TransportPanel::~TransportPanel()
{
    connections.clear();
}

void TransportPanel::recordingSelected (int index)
{
    // In output samples, as the player's positions and the marker layer's previous/next are.
    auto lists = library.getRecording (index)->markerLists.atRate (player.sampleRate.get());
    markers = std::move (lists.markers);
    dropouts = std::move (lists.dropouts);
    updateMarkerButton (nextMarkerButton, nextMarker.get());
    updateMarkerButton (previousMarkerButton, previousMarker.get());
}

void TransportPanel::filesChanged (const juce::StringArray& files)
{
    const auto hasFile = ! files.isEmpty() && files[0].isNotEmpty();

    for (juce::Component* c : { (juce::Component*) playPauseButton.get(), (juce::Component*) &nextMarkerButton,
                                (juce::Component*) &previousMarkerButton })
        c->setVisible (hasFile);

    repaint();
}

void TransportPanel::updateMarkerButton (juce::Button& button, juce::uint64 value)
{
    button.setEnabled (value != noPosition && ! markers.empty());
}

void TransportPanel::playingChanged (bool playing)
{
    if (isShowing())
        Announcements::post (*this, juce::translate (playing ? "Recording playing" : "Recording Paused"));

    playPauseButton->setToggleState (playing, juce::dontSendNotification);
    playPauseButton->setDescription (juce::translate (playing ? "Pause recording" : "Play recording"));
}

void TransportPanel::markerSearchChanged (MarkerSearch mode)
{
    setOnlyImage (markerSearchButton, searchIcon (mode));
    setOnlyImage (nextMarkerButton, nextIcon (mode));
    setOnlyImage (previousMarkerButton, previousIcon (mode));
}

void TransportPanel::deviceChanged (DeviceUID device)
{
    const auto transmitter = isUsbTransmitterKind (device.kind);
    markerSearchButton.setVisible (transmitter);

    if (! transmitter)
        markerSearch = MarkerSearch::markers;
}

void TransportPanel::selectAroundMarker (juce::uint64 m)
{
    const auto rate = player.sampleRate.get();
    const auto ten = (juce::int64) (10.0 * rate);
    const auto n = player.getLengthInSamples();

    if (m == 0 || m == n || m == noPosition || n == 0)
        return;

    // Signed: a marker in the first ten seconds would otherwise wrap round below 0.
    const auto signedStart = (juce::int64) m - ten;
    const auto start = signedStart < 1 ? (juce::uint64) 0 : (juce::uint64) signedStart;
    auto end = juce::jmin ((juce::uint64) ((juce::int64) m + ten), n);

    for (const auto& d : dropouts)
    {
        if ((juce::uint64) d.start == m)
        {
            end = juce::jmin ((juce::uint64) ((juce::int64) d.end + ten), n);
            break;
        }
    }

    if (start == 0 && end == n)
        end = n - 1;

    library.selectionStart = start;
    library.selectionEnd = end;
}

void TransportPanel::buttonClicked (juce::Button* button)
{
    if (button == &previousMarkerButton || button == &nextMarkerButton)
    {
        const auto target = (button == &nextMarkerButton ? nextMarker : previousMarker).get();

        if (target == noPosition)
            return;

        player.setPosition (target);

        if (markerSearch.get() == MarkerSearch::dropouts)
            selectAroundMarker (target);
    }
    else if (button == &markerSearchButton)
    {
        markerSearch = markerSearch.get() == MarkerSearch::markers ? MarkerSearch::dropouts : MarkerSearch::markers;
    }
    else if (button == playPauseButton.get())
    {
        if (player.playing.get())
            player.pause();
        else
            player.play();
    }
}

void TransportPanel::paint (juce::Graphics& g)
{
    g.fillAll (getColour (29));
}

void TransportPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto centreY = [h] (int size) { return (h - size) / 2; };
    const auto playX = (w - 45) / 2;
    playPauseButton->setBounds (playX, centreY (45), 45, 45);

    // Rightwards from the play button, then leftwards; each slot takes at most what is left.
    auto room = w - (playX + 45);
    auto x = playX + 45 + take (room, gap);
    auto slot = take (room, 33);
    jumpForwardsButton.setBounds (x, centreY (36), slot, 36);
    x += slot + take (room, gap);
    slot = take (room, 24);
    nextMarkerButton.setBounds (x, centreY (24), slot, 24);

    room = playX;
    x = playX - take (room, gap);
    slot = take (room, 33);
    x -= slot;
    jumpBackButton.setBounds (x, centreY (36), slot, 36);
    x -= take (room, gap);
    slot = take (room, 24);
    x -= slot;
    previousMarkerButton.setBounds (x, centreY (24), slot, 24);
    x -= take (room, gap);
    slot = take (room, 32);
    x -= slot;
    markerSearchButton.setBounds (x, centreY (32), slot, 32);
}
