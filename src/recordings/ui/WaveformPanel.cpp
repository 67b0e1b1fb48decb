#include "recordings/ui/WaveformPanel.h"

#include "audio/recordings/CorvaneContents.h"
#include "audio/recordings/RecordingScans.h"
#include "audio/streams/FilePlayer.h"
#include "recordings/ui/TransportPanel.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "ui/toolkit/widgets/WaveformThumbnail.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int flagRoom = 17;   // between the markers' top and the waveform: the flags stand there
    constexpr int minimumDragPixels = 5;
    constexpr float wheelPixels = 30.0f;
    constexpr juce::uint32 float32WaveformColour = 0xff40baff;

    bool hasFile (const juce::StringArray& files) { return ! files.isEmpty() && files[0].isNotEmpty(); }

    /** A signed sample position brought back into [0, length]. */
    juce::uint64 clampToLength (juce::int64 samples, juce::uint64 length) noexcept
    {
        if (samples <= 0)
            return 0;

        return juce::jmin ((juce::uint64) samples, length);
    }

    void fillTriangle (juce::Graphics& g, float x)
    {
        juce::Path flag;
        flag.addTriangle (x, 0.0f, x, 10.0f, x + 15.0f, 5.0f);
        g.fillPath (flag);
    }

    std::unique_ptr<juce::Drawable> zoomIcon (const char* path)
    {
        return loadIcon (path, getColour (0), getColour (1));
    }
}

//==============================================================================
WaveformPanel::WaveformPanel (FilePlayer& p, juce::AudioFormatManager& formats, Property<DeviceUID>& selectedDevice,
                              Property<juce::uint64>& nextMarker, Property<juce::uint64>& previousMarker,
                              Property<MarkerSearch>& markerSearch, CorvaneContents& lib)
    : player (p),
      library (lib)
{
    playHead = std::make_unique<PlayHead>();
    playHead->setOpaque (false);
    thumbnail = std::make_unique<WaveformThumbnail> (formats, WaveformThumbnail::defaultLevelCurve());
    timeline = std::make_unique<Timeline> (recordingStart);
    markers = std::make_unique<Markers> (player, library, nextMarker, previousMarker, markerSearch, false);
    selection = std::make_unique<Selection> (player, library.selectionStart, library.selectionEnd);
    overview = std::make_unique<Overview> (player, library, formats, nextMarker, previousMarker, markerSearch,
                                           library.selectionStart, library.selectionEnd);
    clockIcon = loadIcon ("recordings/waveform-clock.svg");
    transport = std::make_unique<TransportPanel> (player, library, selectedDevice, nextMarker, previousMarker, markerSearch);
    zoomInButton = std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedRectangle);
    zoomOutButton = std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedRectangle);
    unavailableLabel.setText (juce::translate ("Waveform not available"), juce::dontSendNotification);

    setOpaque (true);
    addAndMakeVisible (*overview);

    thumbnail->barStep = 11;
    thumbnail->backgroundColour = getColour (29);
    thumbnail->waveformColour = getColour (19);
    thumbnail->unitsPerSecond = player.sampleRate.get();
    ownConnections.emplace_back (player.sampleRate.changed.connect ([this] (double rate) { thumbnail->unitsPerSecond = rate; }));

    for (juce::Component* c : { (juce::Component*) thumbnail.get(), (juce::Component*) timeline.get(),
                                (juce::Component*) markers.get(), (juce::Component*) playHead.get(),
                                (juce::Component*) selection.get() })
    {
        c->setMouseCursor (juce::MouseCursor::DraggingHandCursor);
        c->addMouseListener (this, false);
        addAndMakeVisible (c);
    }

    elapsedLabel.setOpaque (true);
    elapsedLabel.setFont (getFontWithPointHeight (52.0f, true));
    elapsedLabel.setJustificationType (juce::Justification::centredTop);
    addAndMakeVisible (elapsedLabel);
    clockLabel.setOpaque (true);
    clockLabel.setFont (getFontWithPointHeight (18.0f, true));
    clockLabel.setJustificationType (juce::Justification::centredTop);
    addAndMakeVisible (clockLabel);
    addAndMakeVisible (*clockIcon);
    addAndMakeVisible (*transport);
    // The time labels share the transport's row, beside its buttons: keep them above it.
    elapsedLabel.toFront (false);
    clockLabel.toFront (false);
    clockIcon->toFront (false);

    zoomInButton->addListener (this);
    zoomInButton->setDescription (juce::translate ("Zoom in"));
    addAndMakeVisible (*zoomInButton);
    zoomOutButton->addListener (this);
    zoomOutButton->setDescription (juce::translate ("Zoom out"));
    addAndMakeVisible (*zoomOutButton);

    unavailableLabel.setInterceptsMouseClicks (false, false);
    unavailableLabel.setFont (getFontWithPointHeight (14.0f, false));
    unavailableLabel.setJustificationType (juce::Justification::centred);
    addChildComponent (unavailableLabel);

    ownConnections.emplace_back (active.changed.connect ([this] (bool a) { activeChanged (a); }));
    lookAndFeelChanged();
    filesChanged ({});
}

WaveformPanel::~WaveformPanel()
{
    stopTimer();
    connections.clear();
    ownConnections.clear();
    removeAllChildren();
    unavailableLabel.setText ({}, juce::dontSendNotification);
    zoomOutButton.reset();
    zoomInButton.reset();
    transport.reset();
    clockIcon.reset();
    overview.reset();
    selection.reset();
    markers.reset();
    timeline.reset();
    thumbnail.reset();
    playHead.reset();
}

juce::Button& WaveformPanel::getZoomInButton() noexcept { return *zoomInButton; }
juce::Button& WaveformPanel::getZoomOutButton() noexcept { return *zoomOutButton; }

float WaveformPanel::zoomBaseSeconds (float length) noexcept
{
    if (length < 30.0f)
        return 10.0f;
    if (length < 80.0f)
        return 50.0f;
    if (length < 1080.0f)
        return 100.0f;
    return 300.0f;
}

bool WaveformPanel::hasLoadedFile() const
{
    return hasFile (player.files.get()) && player.getLengthInSamples() > 0;
}

void WaveformPanel::activeChanged (bool isActive)
{
    if (isActive)
    {
        connections.clear();
        connections.emplace_back (zoom.changed.connect ([this] (double z) { zoomChanged (z); }));
        connections.emplace_back (player.files.changed.connect ([this] (const juce::StringArray& f) { filesChanged (f); }));
        connections.emplace_back (library.selectedIndex.changed.connect ([this] (int i) { recordingSelected (i); }));
        connections.emplace_back (library.selectionStart.changed.connect ([this] (juce::uint64) { updateSelectionShown(); }));
        connections.emplace_back (library.selectionEnd.changed.connect ([this] (juce::uint64) { updateSelectionShown(); }));
        connections.emplace_back (overview->seekRequested.connect ([this] (float t) { seek (t); }));
        filesChanged (player.files.get());
        recordingSelected (library.selectedIndex.get());
        startTimer (50);
    }
    else
    {
        stopTimer();
    }

    setVisible (isActive);
}

void WaveformPanel::seek (double seconds)
{
    const auto length = player.getLengthInSamples();

    if (! hasFile (player.files.get()) || length == 0)
        return;

    const auto lengthSeconds = (double) player.getLengthInSeconds();

    if (lengthSeconds <= 0.0 || ! std::isfinite (seconds))
        return;

    const auto t = juce::jlimit (0.0, lengthSeconds, seconds);
    player.setPosition (juce::jmin (length, (juce::uint64) std::llround (t / lengthSeconds * (double) length)));
    updatePosition();
}

void WaveformPanel::updatePosition()
{
    const auto samples = player.getPosition();
    const auto rate = player.sampleRate.get();
    const auto ms = rate > 0.0 ? (juce::uint64) ((double) samples * 1000.0 / rate) : (juce::uint64) 0;

    timeline->positionMs.set (ms);
    selection->positionMs.set (ms);
    markers->position.set (samples);
    thumbnail->position.set (samples);

    const auto length = player.getLengthInSamples();
    const auto lengthSeconds = (double) player.getLengthInSeconds();
    const auto fraction = length > 0 ? juce::jmin (1.0, (double) samples / (double) length) : 0.0;
    const auto elapsed = lengthSeconds * fraction;

    elapsedLabel.setText (formatDuration ((float) elapsed, true, lengthSeconds >= 3600.0), juce::dontSendNotification);
    const auto startMs = (recordingStart.get().toMilliseconds() / 1000) * 1000;
    clockLabel.setText (juce::Time (startMs + (juce::int64) (elapsed * 1000.0)).toString (false, true, true, false),
                        juce::dontSendNotification);
}

void WaveformPanel::zoomChanged (double newZoom)
{
    const auto visible = (double) zoomBaseSeconds (player.getLengthInSeconds()) * newZoom;
    overview->visibleSeconds = (float) visible;

    if (visible > 0.0)
    {
        const auto span = visible * 1000.0;
        timeline->pixelsPerMs = timeline->getWidth() / span;
        thumbnail->pixelsPerMillisecond = thumbnail->getWidth() / span;
        markers->pixelsPerMs = markers->getWidth() / span;
        selection->pixelsPerMs = selection->getWidth() / span;
    }

    timeline->tickSeconds = visible / 10.0;
    zoomInButton->setEnabled (newZoom != minimumZoom);
    zoomOutButton->setEnabled (newZoom != maximumZoom);
    repaint();
}

void WaveformPanel::filesChanged (juce::StringArray files)
{
    thumbnail->files = juce::StringArray();
    updatePosition();

    const auto loaded = hasFile (files);
    bool missing = false;

    for (auto& f : files)
    {
        f = RecordingScans::getStatusFile (f);
        const juce::File file (f);

        if (! RecordingScans::isRegularFile (file) || file.getSize() == 0)
            missing = true;
    }

    thumbnail->files = files;

    const auto drawable = loaded && ! missing;
    unavailableLabel.setVisible (loaded && missing);

    for (juce::Component* c : { (juce::Component*) playHead.get(), (juce::Component*) thumbnail.get(),
                                (juce::Component*) selection.get(), (juce::Component*) overview.get(),
                                (juce::Component*) zoomInButton.get(), (juce::Component*) zoomOutButton.get() })
        c->setVisible (drawable);

    timeline->setVisible (loaded);
    setMouseCursor (loaded ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);

    if (loaded)
    {
        const auto length = player.getLengthInSeconds();
        const auto base = (double) zoomBaseSeconds (length);
        minimumZoom = 1.0 / base;
        maximumZoom = juce::jmin ((double) length, 7200.0) / base;
        const auto z = minimumZoom < maximumZoom ? juce::jlimit (minimumZoom, maximumZoom, 1.0) : minimumZoom;

        // The same zoom on another recording still needs the new scale.
        zoom.forceSet (z);
    }
}

void WaveformPanel::recordingSelected (int index)
{
    const auto entry = *library.getRecording (index);
    recordingStart = recordingStartTime (entry);
    thumbnail->waveformColour = entry.isFloat32 ? juce::Colour (float32WaveformColour) : getColour (19);
    updatePosition();
}

void WaveformPanel::updateSelectionShown()
{
    const auto start = library.selectionStart.get();
    const auto end = library.selectionEnd.get();
    const auto whole = start == 0 && end == player.getLengthInSamples();
    const auto shown = ! whole && start != end;
    selection->enabled = shown;
    overview->selectionShown = shown;
}

void WaveformPanel::autoScrollStep()
{
    const auto mode = selection->autoScrollMode.get();

    if (mode == AutoScrollMode::none)
        return;

    const auto length = player.getLengthInSamples();
    const auto rate = player.sampleRate.get();
    const auto start = library.selectionStart.get();
    const auto end = library.selectionEnd.get();
    auto m = mode;

    if (juce::ModifierKeys::currentModifiers.isRightButtonDown() && start == end && start != 0 && length != start)
    {
        // The region collapsed under a right-button drag: the other edge follows the pointer now.
        switch (mode)
        {
            case AutoScrollMode::startLeft: m = AutoScrollMode::endLeft; break;
            case AutoScrollMode::endLeft: m = AutoScrollMode::startLeft; break;
            case AutoScrollMode::startRight: m = AutoScrollMode::endRight; break;
            case AutoScrollMode::endRight: m = AutoScrollMode::startRight; break;
            case AutoScrollMode::none: break;
        }

        selection->autoScrollMode = m;
    }

    const auto ppms = thumbnail->pixelsPerMillisecond.get();

    if (ppms <= 0.0 || rate <= 0.0)
        return;

    const auto stepMs = (juce::int64) ((double) selection->scrollSpeed.get() * 15.0 / ppms);
    auto step = (juce::int64) ((double) stepMs * rate / 1000.0);

    if (m == AutoScrollMode::startLeft || m == AutoScrollMode::endLeft)
        step = -step;

    juce::int64 delta = 0;

    if (m == AutoScrollMode::endLeft || m == AutoScrollMode::endRight)
    {
        const auto e = clampToLength (juce::jmax ((juce::int64) end + step, (juce::int64) start), length);
        library.selectionEnd = e;
        delta = (juce::int64) e - (juce::int64) end;
    }
    else
    {
        const auto s = clampToLength (juce::jmin ((juce::int64) start + step, (juce::int64) end), length);
        library.selectionStart = s;
        delta = (juce::int64) s - (juce::int64) start;
    }

    if (delta != 0)
        seek (((double) player.getPosition() + (double) delta) / rate);
}

void WaveformPanel::paint (juce::Graphics& g)
{
    g.fillAll (getColour (29));
}

void WaveformPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto t = juce::jmin (h, 65);
    transport->setBounds (0, h - t, w, t);
    const auto r = h - t;
    overview->setBounds (5, 5, juce::jmax (w - 10, 0), juce::jmax (juce::jmin (r, 25) - 10, 0));

    const auto top = juce::jmin (r, 25);
    const auto k = juce::jmin (r - top, 40);
    const auto m = r - top - k;
    timeline->setBounds (0, top + m, w, k);
    markers->setBounds (0, top, w, m);
    playHead->setBounds (w / 2 - 8, top, 17, m);

    const juce::Rectangle<int> waveArea (0, top + flagRoom, w, juce::jmax (m - flagRoom, 0));
    thumbnail->setBounds (waveArea);
    selection->setBounds (waveArea);
    unavailableLabel.setBounds (waveArea);

    // The zoom buttons keep their fixed places. The two time labels keep their order and
    // sizes relative to each other but are scaled into the transport row, left of its
    // buttons: at their full-page rows they would fall outside the panel.
    zoomInButton->setBounds (852, 214, 27, 22);
    zoomOutButton->setBounds (821, 214, 27, 22);
    const auto scale = (float) t / 90.0f;
    const auto rowTop = h - t;
    const auto leftWidth = juce::jmax (0, (w - 45) / 2 - 15 - 33 - 15 - 24 - 15 - 32 - 8);
    const auto clockTop = rowTop + juce::roundToInt (65.0f * scale);
    // Down to the clock's row: a label as high as its font's point size cuts off the
    // bottom of the digits.
    const auto elapsedHeight = clockTop - rowTop;
    const auto clockHeight = juce::roundToInt (25.0f * scale);
    const auto iconSize = 20.0f * scale;
    elapsedLabel.setBounds (0, rowTop, leftWidth, elapsedHeight);
    elapsedLabel.setFont (getFontWithPointHeight (52.0f * scale, true));
    clockLabel.setBounds (juce::roundToInt (iconSize) + 6, clockTop, juce::jmax (0, leftWidth - juce::roundToInt (iconSize) - 6), clockHeight);
    clockLabel.setFont (getFontWithPointHeight (18.0f * scale, true));
    clockIcon->setTransformToFit ({ 4.0f, (float) clockTop, iconSize, iconSize }, juce::RectanglePlacement::centred);

    const auto x = playHead->getX() + playHead->getWidth() / 2;
    timeline->playheadX.set (x - timeline->getX());
    thumbnail->playheadX.set (x - thumbnail->getX());
    markers->playheadX.set (x - markers->getX());
    selection->playheadX.set (x - selection->getX());
    zoomChanged (zoom.get());
}

void WaveformPanel::lookAndFeelChanged()
{
    clockIcon->replaceColour (juce::Colour (0xff565656), getColour (1));

    for (auto* label : { &elapsedLabel, &clockLabel })
    {
        label->setColour (juce::Label::textColourId, getColour (20));
        label->setColour (juce::Label::backgroundColourId, getColour (29));
        label->setColour (juce::Label::outlineColourId, getColour (29));
    }

    unavailableLabel.setColour (juce::Label::textColourId, getColour (20));

    const std::pair<ColouredDrawableButton*, const char*> zoomButtons[] = { { zoomInButton.get(), "recordings/zoom-in.svg" },
                                                                            { zoomOutButton.get(), "recordings/zoom-out.svg" } };

    for (const auto& [button, icon] : zoomButtons)
    {
        button->setColours (juce::Colour (0xff545454), juce::Colour (0xff464646), juce::Colour (0xff595959), getColour (29));
        button->repaint();
        auto image = zoomIcon (icon);
        button->setImages (image.get());
    }
}

void WaveformPanel::buttonClicked (juce::Button* button)
{
    if (! (maximumZoom > minimumZoom))
        return;

    const auto z = zoom.get() * (button == zoomInButton.get() ? 0.5 : 2.0);
    zoom = juce::jlimit (minimumZoom, maximumZoom, z);
}

void WaveformPanel::mouseDown (const juce::MouseEvent&)
{
    dragging = false;
    const auto rate = player.sampleRate.get();
    dragStartSeconds = rate > 0.0 ? (double) player.getPosition() / rate : 0.0;
}

void WaveformPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown() || ! hasLoadedFile())
        return;

    const auto d = juce::roundToInt (e.position.x - e.mouseDownPosition.x);

    if (! dragging && std::abs (d) < minimumDragPixels)
        return;

    if (! dragging)
    {
        wasPlaying = player.playing.get();
        player.pause();
        dragging = true;
    }

    const auto ppms = thumbnail->pixelsPerMillisecond.get();

    if (ppms > 0.0)
        seek (dragStartSeconds - (double) d / (ppms * 1000.0));
}

void WaveformPanel::mouseUp (const juce::MouseEvent&)
{
    if (dragging && wasPlaying && ! player.playing.get())
        player.play();

    dragging = false;
}

void WaveformPanel::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const auto ppms = thumbnail->pixelsPerMillisecond.get();

    if (ppms <= 0.0 || ! hasLoadedFile())
        return;

    const auto amount = std::abs (wheel.deltaY) > std::abs (wheel.deltaX) ? wheel.deltaY : wheel.deltaX;
    const auto delta = (double) amount * -wheelPixels / (ppms * 1000.0);
    const auto rate = player.sampleRate.get();
    seek ((rate > 0.0 ? (double) player.getPosition() / rate : 0.0) + delta);
}

void WaveformPanel::timerCallback()
{
    autoScrollStep();
    updatePosition();
}

//==============================================================================
void WaveformPanel::PlayHead::paint (juce::Graphics& g)
{
    g.setGradientFill (gradient);
    g.fillRect ((getWidth() - 2) / 2, 0, 2, getHeight());
}

void WaveformPanel::PlayHead::resized()
{
    gradient = juce::ColourGradient (juce::Colour (0x000085ff), 0.0f, 0.0f, juce::Colour (0xff0085ff), 0.0f, (float) getHeight(), false);
}

//==============================================================================
WaveformPanel::Timeline::Timeline (Property<juce::Time>& start) : recordingStart (start)
{
    setOpaque (true);
    auto repaintOnChange = [this] (auto& property) {
        using T = typename std::decay_t<decltype (property)>::ValueType;
        connections.emplace_back (property.changed.connect ([this] (const T&) { repaint(); }));
    };
    repaintOnChange (playheadX);
    repaintOnChange (positionMs);
    repaintOnChange (pixelsPerMs);
    repaintOnChange (tickSeconds);
    repaintOnChange (recordingStart);
}

void WaveformPanel::Timeline::paint (juce::Graphics& g)
{
    g.fillAll (getColour (29));
    const auto ppms = pixelsPerMs.get();
    const auto tickS = tickSeconds.get();

    if (ppms <= 0.0 || tickS <= 0.0)
        return;

    const auto tick = tickS * 1000.0;
    const auto spacing = ppms * tick;
    const auto pos = (double) positionMs.get();
    auto x = std::fmod ((double) playheadX.get() - std::fmod (pos, tick) * ppms, spacing) - spacing;
    auto t = pos - ((double) playheadX.get() - x) / ppms;
    const auto startMs = recordingStart.get().toMilliseconds();
    const auto right = getWidth();

    for (; (int) x < right; x += spacing, t += tick)
    {
        if (std::llround (t) < 0)
            continue;

        const auto fx = (float) x;
        g.setColour (getColour (17));
        g.fillRect (juce::Rectangle<float> (fx, 0.0f, 1.0f, 28.0f));
        g.setColour (getColour (18));
        g.setFont (getFontWithPointHeight (14.0f, false));
        g.drawText (formatDuration ((float) (t / 1000.0), tickS < 1.0, false),
                    juce::Rectangle<float> (fx + 4.0f, 1.0f, (float) spacing - 4.0f, 27.0f), juce::Justification::bottomLeft, true);
        g.setFont (getFontWithPointHeight (10.0f, false));
        g.drawText (juce::Time (startMs + (juce::int64) t).toString (false, true, true, true),
                    juce::Rectangle<float> (fx + 4.0f, 1.0f, (float) spacing - 4.0f, 39.0f), juce::Justification::bottomLeft, true);
    }
}

//==============================================================================
WaveformPanel::Markers::Markers (FilePlayer& p, CorvaneContents& lib, Property<juce::uint64>& next,
                                 Property<juce::uint64>& previous, Property<MarkerSearch>& search, bool noFlags)
    : player (p),
      library (lib),
      nextMarker (next),
      previousMarker (previous),
      markerSearch (search),
      flagsOff (noFlags)
{
    setOpaque (false);
    connections.emplace_back (playheadX.changed.connect ([this] (int) { repaint(); }));
    connections.emplace_back (position.changed.connect ([this] (juce::uint64) { updateVisible(); }));
    connections.emplace_back (pixelsPerMs.changed.connect ([this] (double) { updateVisible(); }));
    connections.emplace_back (library.selectedIndex.changed.connect ([this] (int i) { recordingSelected (i); }));
    connections.emplace_back (markerSearch.changed.connect ([this] (MarkerSearch m) { rebuildNavigation (m); }));
    connections.emplace_back (player.sampleRate.changed.connect ([this] (double) { recordingSelected (library.selectedIndex.get()); }));
    recordingSelected (library.selectedIndex.get());
}

void WaveformPanel::Markers::recordingSelected (int index)
{
    // The lists are at the file's rate; positions here count the output's samples.
    auto lists = library.getRecording (index)->markerLists.atRate (player.sampleRate.get());
    markers = std::move (lists.markers);
    dropouts = std::move (lists.dropouts);
    rebuildNavigation (markerSearch.get());
}

void WaveformPanel::Markers::rebuildNavigation (MarkerSearch mode)
{
    navigation.clear();

    if (mode != MarkerSearch::dropouts)
        for (const auto& m : markers)
            if (! m.isDropout)
                navigation.push_back (m.position);

    if (mode != MarkerSearch::markers)
        for (const auto& d : dropouts)
            navigation.push_back (d.start);

    std::sort (navigation.begin(), navigation.end());
    updateVisible();
}

std::pair<juce::uint64, juce::uint64> WaveformPanel::Markers::neighbours (const std::vector<double>& navigation, bool hasMarkers,
                                                                          juce::uint64 position, juce::uint64 length)
{
    juce::uint64 next = length, previous = 0;

    if (hasMarkers)
    {
        for (auto v : navigation)
            if ((juce::uint64) v > position)
            {
                next = (juce::uint64) v;
                break;
            }

        for (auto it = navigation.rbegin(); it != navigation.rend(); ++it)
            if ((juce::uint64) *it < position)
            {
                previous = (juce::uint64) *it;
                break;
            }
    }

    if (previous == position && previous == 0)
        previous = noPosition;

    if (next == position && next == length)
        next = noPosition;

    return { previous, next };
}

void WaveformPanel::Markers::updateVisible()
{
    const auto length = player.getLengthInSamples();
    const auto rate = player.sampleRate.get();
    const auto pos = position.get();
    const auto ppms = pixelsPerMs.get();

    if (markers.empty() || ppms <= 0.0 || rate <= 0.0)
    {
        firstVisible = lastVisible = -1;
    }
    else
    {
        const auto left = juce::jmax ((double) pos - playheadX.get() / ppms * rate / 1000.0, 0.0);
        const auto right = ((double) getWidth() - playheadX.get()) / ppms * rate / 1000.0 + (double) pos;
        const auto byPosition = [] (const Marker& m, double p) { return m.position < p; };
        const auto first = std::lower_bound (markers.begin(), markers.end(), left, byPosition);
        firstVisible = first == markers.end() ? 0 : (int) (first - markers.begin());
        const auto after = std::upper_bound (markers.begin(), markers.end(), right,
                                             [] (double p, const Marker& m) { return p < m.position; });
        lastVisible = after == markers.end() ? (int) markers.size() - 1 : (int) (after - markers.begin());
        firstVisible = juce::jmin (firstVisible, lastVisible);
    }

    if (! flagsOff)
    {
        const auto [previous, next] = neighbours (navigation, ! markers.empty(), pos, length);
        nextMarker.set (next);
        previousMarker.set (previous);
    }

    repaint();
}

float WaveformPanel::Markers::xOf (double samplePosition, double pixelsPerSample) const
{
    return (float) ((double) playheadX.get() - ((double) position.get() - samplePosition) * pixelsPerSample);
}

void WaveformPanel::Markers::paint (juce::Graphics& g)
{
    const auto rate = player.sampleRate.get();

    if (markers.empty() || firstVisible < 0 || lastVisible < 0 || rate <= 0.0)
        return;

    const auto pps = pixelsPerMs.get() * 1000.0 / rate;
    const auto h = (float) getHeight();
    const auto firstPosition = markers[(size_t) firstVisible].position;
    const auto lastPosition = markers[(size_t) lastVisible].position;

    g.setColour (juce::Colour (0xb2ee8282));

    for (const auto& d : dropouts)
    {
        if (d.start > lastPosition || d.end < firstPosition)
            continue;

        const auto x0 = xOf (d.start, pps);
        const auto x1 = xOf (d.end, pps);
        g.fillRect (juce::Rectangle<float> (x0, 0.0f, juce::jmax (x1 - x0, 2.0f), h));

        if (d.start == d.end && ! flagsOff)
            fillTriangle (g, x0);
    }

    g.setColour (juce::Colour (0xb251c56a));

    for (auto i = firstVisible; i <= lastVisible; ++i)
    {
        const auto& m = markers[(size_t) i];

        if (m.isStartMarker || m.isDropout)
            continue;

        const auto x = xOf (m.position, pps);

        if (! flagsOff)
            fillTriangle (g, x);

        g.fillRect (juce::Rectangle<float> (x, 0.0f, 2.0f, h));
    }
}

//==============================================================================
WaveformPanel::Selection::Selection (FilePlayer& p, Property<juce::uint64>& start, Property<juce::uint64>& end)
    : player (p),
      selectionStart (start),
      selectionEnd (end)
{
    setOpaque (false);

    for (auto* handle : { &startHandle, &endHandle })
    {
        handle->setColour (juce::DrawableButton::backgroundOnColourId, getColour (3));
        auto normal = loadIcon (handle == &startHandle ? "recordings/trim-start-handle.svg" : "recordings/trim-end-handle.svg");
        auto on = loadIcon (handle == &startHandle ? "recordings/trim-start-handle-on.svg" : "recordings/trim-end-handle-on.svg");
        handle->setImages (normal.get(), nullptr, nullptr, nullptr, on.get());
        handle->addMouseListener (this, false);
        handle->setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
        addAndMakeVisible (handle);
    }

    startHandle.setDescription (juce::translate ("Trim recording Start handle"));
    endHandle.setDescription (juce::translate ("Trim recording End handle"));

    connections.emplace_back (selectionStart.changed.connect ([this] (juce::uint64 s) { updateStartHandle (s); }));
    connections.emplace_back (selectionEnd.changed.connect ([this] (juce::uint64 e) { updateEndHandle (e); }));
    connections.emplace_back (playheadX.changed.connect ([this] (int) { updateHandles(); }));
    connections.emplace_back (positionMs.changed.connect ([this] (juce::uint64) { updateHandles(); }));
    connections.emplace_back (pixelsPerMs.changed.connect ([this] (double) { updateHandles(); }));
    connections.emplace_back (autoScrollMode.changed.connect ([this] (AutoScrollMode m) { autoScrollModeChanged (m); }));
    connections.emplace_back (enabled.changed.connect ([this] (bool) { repaint(); }));
}

WaveformPanel::Selection::~Selection()
{
    startHandle.removeMouseListener (this);
    endHandle.removeMouseListener (this);
}

double WaveformPanel::Selection::msFromX (double x) const
{
    const auto lengthMs = (double) player.getLengthInSeconds() * 1000.0;
    const auto ppms = pixelsPerMs.get();

    if (ppms <= 0.0)
        return 0.0;

    return juce::jmin (lengthMs, juce::jmax (0.0, (x - playheadX.get()) / ppms + (double) positionMs.get()));
}

juce::uint64 WaveformPanel::Selection::samplesFromMs (double ms) const
{
    return juce::jmin (player.getLengthInSamples(), (juce::uint64) (ms * player.sampleRate.get() / 1000.0));
}

void WaveformPanel::Selection::updateStartHandle (juce::uint64 start)
{
    const auto rate = player.sampleRate.get();
    const auto ms = rate > 0.0 ? (double) start * 1000.0 / rate : 0.0;
    startX = (float) ((ms - (double) positionMs.get()) * pixelsPerMs.get() + playheadX.get());
    const auto handleWidth = (float) startHandle.getWidth();

    if (startHandle.getToggleState())
        startX = juce::jlimit (-handleWidth, (float) (getX() + getWidth()), startX);

    startHandle.setTransform (juce::AffineTransform::translation (startX - handleWidth, 0.0f));
    repaint();
}

void WaveformPanel::Selection::updateEndHandle (juce::uint64 end)
{
    const auto rate = player.sampleRate.get();
    const auto ms = rate > 0.0 ? (double) end * 1000.0 / rate : 0.0;
    endX = (float) ((ms - (double) positionMs.get()) * pixelsPerMs.get() + playheadX.get());

    if (endHandle.getToggleState())
        endX = juce::jlimit (0.0f, (float) (endHandle.getWidth() + getX() + getWidth()), endX);

    endHandle.setTransform (juce::AffineTransform::translation (endX, 0.0f));
    repaint();
}

void WaveformPanel::Selection::updateHandles()
{
    updateStartHandle (selectionStart.get());
    updateEndHandle (selectionEnd.get());
}

void WaveformPanel::Selection::autoScrollModeChanged (AutoScrollMode mode)
{
    startHandle.setToggleState (mode == AutoScrollMode::startLeft || mode == AutoScrollMode::startRight, juce::dontSendNotification);
    endHandle.setToggleState (mode == AutoScrollMode::endLeft || mode == AutoScrollMode::endRight, juce::dontSendNotification);
}

void WaveformPanel::Selection::paint (juce::Graphics& g)
{
    if (pixelsPerMs.get() <= 0.0 || ! enabled.get())
        return;

    g.setColour (juce::Colours::lightblue.withAlpha ((juce::uint8) 0x80));
    g.fillRect (juce::Rectangle<float> (juce::jmin (startX, endX), 0.0f, std::abs (startX - endX), (float) getHeight()));
}

void WaveformPanel::Selection::resized()
{
    for (auto* handle : { &startHandle, &endHandle })
        handle->setBounds (handle->getX(), handle->getY(), 6, getHeight());

    updateHandles();
}

void WaveformPanel::Selection::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown())
    {
        if (e.originalComponent == &startHandle || e.originalComponent == &endHandle)
            static_cast<juce::Button*> (e.originalComponent)->setToggleState (true, juce::dontSendNotification);
    }
    else if (e.mods.isRightButtonDown())
    {
        const auto s = samplesFromMs (msFromX (e.getEventRelativeTo (this).position.x));
        anchor = s;
        selectionStart.set (s);
        selectionEnd.set (s);
    }
}

void WaveformPanel::Selection::mouseDrag (const juce::MouseEvent& e)
{
    const auto onStart = e.originalComponent == &startHandle;
    const auto onEnd = e.originalComponent == &endHandle;
    const auto right = e.mods.isRightButtonDown();
    const auto screen = getScreenBounds();
    const auto pointer = e.getScreenPosition();
    const auto dx = e.getEventRelativeTo (this).position.x;

    if (pointer.x >= screen.getX() && pointer.x < screen.getRight())
    {
        autoScrollMode = AutoScrollMode::none;
        scrollSpeed = 1;
        const auto s = samplesFromMs (msFromX (dx));
        const auto start = selectionStart.get(), end = selectionEnd.get();

        if (! right)
        {
            if (onStart)
                selectionStart = juce::jmin (end, s);
            else if (onEnd)
                selectionEnd = juce::jmax (start, s);
        }
        else if (s < anchor)
        {
            startHandle.setToggleState (true, juce::dontSendNotification);
            endHandle.setToggleState (false, juce::dontSendNotification);
            selectionStart = s;

            if (end > anchor)
                selectionEnd = anchor;
        }
        else if (s > anchor)
        {
            endHandle.setToggleState (true, juce::dontSendNotification);
            startHandle.setToggleState (false, juce::dontSendNotification);
            selectionEnd = s;

            if (start < anchor)
                selectionStart = anchor;
        }

        return;
    }

    const auto step = getWidth() / 14;
    const auto beyond = pointer.x < screen.getX() ? screen.getX() - pointer.x : pointer.x - screen.getRight() + 1;
    scrollSpeed = step == 0 ? 1 : juce::jlimit (1, 4, beyond / step);
    const auto leftward = pointer.x < screen.getX();

    if (! right)
    {
        if (onStart)
            autoScrollMode = leftward ? AutoScrollMode::startLeft : AutoScrollMode::startRight;
        else if (onEnd)
            autoScrollMode = leftward ? AutoScrollMode::endLeft : AutoScrollMode::endRight;
    }
    else if (startHandle.getToggleState())
    {
        autoScrollMode = dx < 0 ? AutoScrollMode::startLeft : AutoScrollMode::startRight;
    }
    else if (endHandle.getToggleState())
    {
        autoScrollMode = dx < 0 ? AutoScrollMode::endLeft : AutoScrollMode::endRight;
    }
}

void WaveformPanel::Selection::mouseUp (const juce::MouseEvent& e)
{
    if (e.originalComponent == &startHandle || e.originalComponent == &endHandle)
        static_cast<juce::Button*> (e.originalComponent)->setToggleState (false, juce::dontSendNotification);

    autoScrollMode.forceSet (AutoScrollMode::none);
    scrollSpeed = 1;
}

//==============================================================================
WaveformPanel::Overview::Overview (FilePlayer& p, CorvaneContents& library, juce::AudioFormatManager& formats,
                                   Property<juce::uint64>& nextMarker, Property<juce::uint64>& previousMarker,
                                   Property<MarkerSearch>& markerSearch, Property<juce::uint64>& start,
                                   Property<juce::uint64>& end)
    : player (p),
      selectionStart (start),
      selectionEnd (end),
      thumbnail (std::make_unique<WaveformThumbnail> (formats, WaveformThumbnail::defaultLevelCurve())),
      markers (p, library, nextMarker, previousMarker, markerSearch, true)
{
    thumbnail->setInterceptsMouseClicks (false, false);
    markers.setInterceptsMouseClicks (false, false);
    thumbnail->barStep = 6;
    addChildComponent (*thumbnail);
    addAndMakeVisible (markers);

    thumbnail->unitsPerSecond = player.sampleRate.get();
    connections.emplace_back (player.sampleRate.changed.connect ([this] (double rate) {
        thumbnail->unitsPerSecond = rate;
        markers.updateVisible();
    }));
    connections.emplace_back (player.files.changed.connect ([this] (const juce::StringArray& f) { filesChanged (f); }));
    connections.emplace_back (player.progress.changed.connect ([this] (float) { repaint(); }));
    connections.emplace_back (selectionStart.changed.connect ([this] (juce::uint64) { repaint(); }));
    connections.emplace_back (selectionEnd.changed.connect ([this] (juce::uint64) { repaint(); }));
    connections.emplace_back (selectionShown.changed.connect ([this] (bool) { repaint(); }));
    lookAndFeelChanged();
}

WaveformPanel::Overview::~Overview()
{
    connections.clear();
}

void WaveformPanel::Overview::lookAndFeelChanged()
{
    thumbnail->backgroundColour = getColour (29);
    thumbnail->waveformColour = getColour (19);
}

void WaveformPanel::Overview::resized()
{
    const auto w = getWidth(), h = getHeight();
    const juce::Rectangle<int> area (2, juce::jmin (h, 3), juce::jmax (w - 4, 0), juce::jmax (h - juce::jmin (h, 3), 0));
    thumbnail->setBounds (area);
    markers.setBounds (area);
    fitToLength();
}

void WaveformPanel::Overview::fitToLength()
{
    const auto lengthMs = (double) player.getLengthInSeconds() * 1000.0;
    thumbnail->pixelsPerMillisecond = lengthMs > 0.0 ? thumbnail->getWidth() / lengthMs : 0.0;
    markers.pixelsPerMs = lengthMs > 0.0 ? markers.getWidth() / lengthMs : 0.0;
    // Both draw the whole recording: position 0 at their left edge.
    thumbnail->playheadX = 0;
    thumbnail->position = 0;
    markers.playheadX = 0;
    markers.position = 0;
}

void WaveformPanel::Overview::filesChanged (juce::StringArray files)
{
    thumbnail->files = juce::StringArray();
    fitToLength();

    for (auto& f : files)
        f = RecordingScans::getStatusFile (f);

    thumbnail->files = files;
    thumbnail->setVisible (hasFile (files));
    repaint();
}

void WaveformPanel::Overview::paintOverChildren (juce::Graphics& g)
{
    const auto bounds = thumbnail->getBounds().toFloat();
    const auto length = player.getLengthInSamples();
    const auto seconds = (double) player.getLengthInSeconds();
    const auto fraction = length > 0 ? juce::jmin (1.0, (double) player.getPosition() / (double) length) : 0.0;
    const auto x = bounds.getX() + bounds.getWidth() * (float) fraction;

    g.setColour (getColour (16));
    g.fillRect (juce::Rectangle<float> (x - 1.0f, bounds.getY(), 2.0f, bounds.getHeight()));

    if (selectionShown.get() && length > 0)
    {
        const auto s = (double) selectionStart.get(), e = (double) selectionEnd.get();
        g.setColour (juce::Colours::lightblue.withAlpha ((juce::uint8) 0x80));
        g.fillRect (juce::Rectangle<float> (bounds.getX() + (float) (bounds.getWidth() * s / (double) length), bounds.getY(),
                                            (float) (bounds.getWidth() * (e - s) / (double) length), bounds.getHeight()));
    }

    if (seconds > 0.0)
    {
        const auto half = (float) (visibleSeconds.get() / seconds) * bounds.getWidth() * 0.5f;
        const auto left = juce::jmax (x - half, bounds.getX());
        const auto right = juce::jmin (x + half, bounds.getRight());
        g.setColour (getColour (19));
        g.fillRect (juce::Rectangle<float> (left, 0.0f, right - left, 1.0f));
        g.setColour (getColour (21));
        g.fillRect (juce::Rectangle<float> (left, 1.0f, right - left, (float) getHeight()));
    }
}

void WaveformPanel::Overview::mouseDown (const juce::MouseEvent& e)
{
    if (getWidth() <= 0)
        return;

    const auto seconds = (double) player.getLengthInSeconds();
    const auto t = seconds * ((double) juce::roundToInt (e.mouseDownPosition.x) / getWidth());

    if (e.mods.isRightButtonDown())
    {
        anchor = juce::jmin (player.getLengthInSamples(), (juce::uint64) juce::jmax (0.0, t * player.sampleRate.get()));
        selectionStart = anchor;
        selectionEnd = anchor;
    }

    seekRequested ((float) t);
}

void WaveformPanel::Overview::mouseDrag (const juce::MouseEvent& e)
{
    if (getWidth() <= 0)
        return;

    const auto seconds = (double) player.getLengthInSeconds();
    const auto x = juce::roundToInt (e.mouseDownPosition.x) + e.getDistanceFromDragStartX();
    const auto t = seconds * juce::jlimit (0.0, 1.0, (double) x / getWidth());

    if (! e.mods.isRightButtonDown())
    {
        seekRequested ((float) t);
        return;
    }

    const auto rate = player.sampleRate.get();
    const auto s = juce::jmin (player.getLengthInSamples(), (juce::uint64) (t * rate));

    if (s > anchor)
    {
        selectionEnd = s;

        if (selectionStart.get() < anchor)
        {
            selectionStart = anchor;

            if (rate > 0.0)
                seekRequested ((float) ((double) anchor / rate));
        }
    }
    else if (s < anchor)
    {
        selectionStart = s;

        if (selectionEnd.get() > anchor)
            selectionEnd = anchor;

        seekRequested ((float) t);
    }
}
