#include "recordings/ui/WaveformPanelFixture.h"

#include "audio/recordings/RecordingScans.h"
#include "support/MouseEvents.h"
#include "support/ScopedEnvironment.h"

using namespace std::chrono_literals;

namespace
{
    constexpr auto none = WaveformPanel::noPosition;

    using testsupport::pointerEvent;

    const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
    const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };

    std::vector<double> seconds (const std::vector<double>& s, double rate = 48000.0)
    {
        std::vector<double> out;
        for (auto v : s)
            out.push_back (v * rate);
        return out;
    }
}

//==============================================================================
TEST (WaveformMarkers, PreviousAndNextAtTheStartTheMiddleAndTheEnd)
{
    const juce::uint64 len = 60 * 48000;
    const auto nav = seconds ({ 0, 10, 20, 40 });

    struct Case
    {
        const char* why;
        std::vector<double> navigation;
        bool hasMarkers;
        double at;
        juce::uint64 previous, next;
    };

    const Case cases[] = {
        { "at 0 there is no previous", nav, true, 0, none, 10 * 48000 },
        { "between markers", nav, true, 15, 10 * 48000, 20 * 48000 },
        { "on a marker: it is neither", nav, true, 20, 10 * 48000, 40 * 48000 },
        { "after the last marker, next is the end", nav, true, 50, 40 * 48000, len },
        { "at the end there is no next", nav, true, 60, 40 * 48000, none },
        { "without markers the middle gives the start and the end", {}, false, 30, 0, len },
        { "without markers at 0", {}, false, 0, none, len },
        { "without markers at the end", {}, false, 60, 0, none },
        { "no navigable marker on either side (dropouts mode, none)", {}, true, 30, 0, len },
    };

    for (const auto& c : cases)
    {
        const auto [previous, next] = WaveformPanel::Markers::neighbours (c.navigation, c.hasMarkers, (juce::uint64) (c.at * 48000), len);
        EXPECT_EQ (previous, c.previous) << c.why;
        EXPECT_EQ (next, c.next) << c.why;
    }
}

TEST (WaveformZoom, BaseSpanByRecordingLength)
{
    const std::pair<float, float> cases[] = { { 0.0f, 10.0f }, { 20.0f, 10.0f }, { 29.9f, 10.0f }, { 30.0f, 50.0f }, { 79.0f, 50.0f }, { 80.0f, 100.0f }, { 1079.0f, 100.0f }, { 1080.0f, 300.0f }, { 10800.0f, 300.0f } };

    for (const auto& [length, base] : cases)
        EXPECT_EQ (WaveformPanel::zoomBaseSeconds (length), base) << length;
}

TEST (RecordingStart, IsTheLastWriteMinusTheDurationNeverBeforeZero)
{
    struct Case
    {
        const char* why;
        juce::int64 modified;
        double duration;
        juce::int64 expected;
    };

    const Case cases[] = {
        { "a finished recording", 1'700'000'060'000, 60.0, 1'700'000'000'000 },
        { "unknown time", 0, 60.0, 0 },
        { "a duration longer than the clock", 5'000, 60.0, 0 },
        { "a fraction of a second", 10'500, 0.25, 10'250 },
    };

    for (const auto& c : cases)
    {
        RecordingEntry e;
        e.modificationTime = c.modified;
        e.duration = c.duration;
        EXPECT_EQ (recordingStartTime (e).toMilliseconds(), c.expected) << c.why;
    }
}

TEST (WaveformSource, AStatusFileCompanionIsUsedOnlyWhenItIsAKpzFile)
{
    recordingfolders::TempFolder temp;
    const auto dir = temp.file ("RECORDER");
    dir.createDirectory();
    const auto wav = dir.getChildFile ("REC0001.WAV");
    const auto kpx = dir.getChildFile ("REC0002.KPX");
    const auto lower = dir.getChildFile ("REC0003.wav");
    ASSERT_TRUE (wav.replaceWithText ("x") && kpx.replaceWithText ("x") && lower.replaceWithText ("x"));

    // No companion: the recording itself.
    EXPECT_EQ (RecordingScans::getStatusFile (wav.getFullPathName()), wav.getFullPathName());

    ASSERT_TRUE (dir.getChildFile ("PEA0001.KPZ").replaceWithText ("z"));
    ASSERT_TRUE (dir.getChildFile ("PEA0002.KPZ").replaceWithText ("z"));
    // A file named like the companion but not a status file is not one.
    ASSERT_TRUE (dir.getChildFile ("PEA0003.wav").replaceWithText ("w"));
    // A folder is never a companion.
    ASSERT_TRUE (dir.getChildFile ("PEA0004.KPZ").createDirectory());

    EXPECT_EQ (RecordingScans::getStatusFile (wav.getFullPathName()), dir.getChildFile ("PEA0001.KPZ").getFullPathName());
    EXPECT_EQ (RecordingScans::getStatusFile (kpx.getFullPathName()), dir.getChildFile ("PEA0002.KPZ").getFullPathName());
    EXPECT_EQ (RecordingScans::getStatusFile (lower.getFullPathName()), lower.getFullPathName());
    EXPECT_EQ (RecordingScans::getStatusFile (dir.getChildFile ("REC0004.WAV").getFullPathName()),
               dir.getChildFile ("REC0004.WAV").getFullPathName());
    // "REC" in the folder's name stays: only the file name is rewritten.
    EXPECT_TRUE (RecordingScans::getStatusFile (wav.getFullPathName()).contains ("/RECORDER/"));
}

//==============================================================================
TEST_F (WaveformPanelFixture, ZoomOpensAtTheBaseSpanAndTheButtonsStopAtTheLimits)
{
    // Low file rates keep the long ones small; the player works at 48 kHz whatever the file.
    const auto twenty = wave ("twenty.wav", 20.0, {}, {}, 8000.0);
    const auto quarter = wave ("quarter.wav", 25 * 60.0, {}, {}, 500.0);
    const auto three = wave ("three.wav", 3 * 3600.0, {}, {}, 500.0);
    scan();
    makePanel();

    struct Case
    {
        juce::File file;
        double minimum, maximum, opening, visibleAtOpening;
    };

    const Case cases[] = {
        { twenty, 0.1, 2.0, 1.0, 10.0 },
        { quarter, 1.0 / 300.0, 5.0, 1.0, 300.0 },
        { three, 1.0 / 300.0, 24.0, 1.0, 300.0 },
    };

    for (const auto& c : cases)
    {
        load (c.file);
        EXPECT_NEAR (panel->getMinimumZoom(), c.minimum, 1.0e-9) << c.file.getFileName();
        EXPECT_NEAR (panel->getMaximumZoom(), c.maximum, 1.0e-6) << c.file.getFileName();
        EXPECT_DOUBLE_EQ (panel->zoom.get(), c.opening);
        EXPECT_NEAR (panel->getOverview().visibleSeconds.get(), c.visibleAtOpening, 1.0e-3);
        EXPECT_NEAR (panel->getTimeline().pixelsPerMs.get(), 900.0 / (c.visibleAtOpening * 1000.0), 1.0e-9);

        // In to the limit: the button turns off there and further clicks change nothing.
        for (int i = 0; i < 20 && panel->getZoomInButton().isEnabled(); ++i)
            panel->getZoomInButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_DOUBLE_EQ (panel->zoom.get(), c.minimum);
        EXPECT_FALSE (panel->getZoomInButton().isEnabled());

        for (int i = 0; i < 20 && panel->getZoomOutButton().isEnabled(); ++i)
            panel->getZoomOutButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_NEAR (panel->zoom.get(), c.maximum, 1.0e-6);
        EXPECT_FALSE (panel->getZoomOutButton().isEnabled());
        EXPECT_TRUE (panel->getZoomInButton().isEnabled());
    }

    // 3 hours: the widest view is two hours, not the whole recording.
    EXPECT_NEAR (panel->getOverview().visibleSeconds.get(), 7200.0, 1.0e-2);
}

TEST_F (WaveformPanelFixture, NoFileHidesTheWaveformAndIgnoresSeeksDragsAndTheWheel)
{
    wave ("a.wav", 20.0);
    scan();
    makePanel();

    EXPECT_FALSE (panel->getThumbnail().isVisible());
    EXPECT_FALSE (panel->getTimeline().isVisible());
    EXPECT_FALSE (panel->getSelection().isVisible());
    EXPECT_FALSE (panel->getOverview().isVisible());
    EXPECT_FALSE (panel->getZoomInButton().isVisible());
    EXPECT_FALSE (panel->getTransport().getPlayPauseButton().isVisible());
    EXPECT_TRUE (panel->getTransport().getJumpBackButton().isVisible());
    EXPECT_TRUE (panel->getTransport().getJumpForwardsButton().isVisible());

    panel->seek (5.0);
    auto& thumb = panel->getThumbnail();
    panel->mouseDown (pointerEvent (*panel, thumb, { 400, 100 }, { 400, 100 }, left));
    panel->mouseDrag (pointerEvent (*panel, thumb, { 400, 100 }, { 300, 100 }, left));
    panel->mouseUp (pointerEvent (*panel, thumb, { 400, 100 }, { 300, 100 }, left));
    panel->mouseWheelMove (pointerEvent (*panel, thumb, { 400, 100 }, { 400, 100 }, {}), juce::MouseWheelDetails { 0.0f, 1.0f, false, false, false });
    panel->getTransport().getJumpForwardsButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (player->getPosition(), 0u);
    EXPECT_FALSE (player->playing.get());
}

TEST_F (WaveformPanelFixture, AnEmptyFileShowsWaveformNotAvailableAndKeepsTheTimeline)
{
    const auto empty = folder.getChildFile ("EMPTY.WAV");
    ASSERT_TRUE (empty.create());
    const auto good = wave ("good.wav", 20.0);
    scan();
    makePanel();

    // The library lists only what it can read: hand the player the empty file as a row would.
    player->files = juce::StringArray (empty.getFullPathName());
    testsupport::drainMessageLoop();
    EXPECT_TRUE (panel->getUnavailableLabel().isVisible());
    EXPECT_EQ (panel->getUnavailableLabel().getText(), "Waveform not available");
    EXPECT_TRUE (panel->getTimeline().isVisible());
    EXPECT_FALSE (panel->getThumbnail().isVisible());
    EXPECT_FALSE (panel->getPlayHead().isVisible());
    EXPECT_FALSE (panel->getZoomInButton().isVisible());
    testsupport::renderToPng (*panel, "waveform-panel-unavailable.png");

    load (good);
    EXPECT_FALSE (panel->getUnavailableLabel().isVisible());
    EXPECT_TRUE (panel->getThumbnail().isVisible());
}

TEST_F (WaveformPanelFixture, MarkersAndDropoutsGivePreviousAndNextByMode)
{
    // Dropouts at 30 s and 35 s join into one range; the 50 s one stands alone.
    const auto f = wave ("marks.wav", 60.0, { 10.0, 40.0 }, { 30.0, 35.0, 50.0 });
    scan();
    makePanel();
    load (f);

    const auto& m = panel->getMarkers();
    ASSERT_EQ (m.getDropouts().size(), 2u);
    EXPECT_EQ (m.getDropouts()[0].start, 30.0 * rate);
    EXPECT_EQ (m.getDropouts()[0].end, 35.0 * rate);

    auto& transport = panel->getTransport();

    struct Step
    {
        MarkerSearch mode;
        double at;
        juce::uint64 previous, next;
        const char* why;
    };

    const Step steps[] = {
        { MarkerSearch::markers, 0.0, none, samples (10), "at 0 previous is off" },
        { MarkerSearch::markers, 20.0, samples (10), samples (40), "dropout cues are skipped" },
        { MarkerSearch::markers, 45.0, samples (40), samples (60), "after the last marker comes the end" },
        { MarkerSearch::dropouts, 20.0, 0, samples (30), "dropouts mode visits range starts" },
        { MarkerSearch::dropouts, 32.0, samples (30), samples (50), "the second dropout of a range is not a stop" },
        { MarkerSearch::dropouts, 60.0, samples (50), none, "at the end next is off" },
    };

    for (const auto& s : steps)
    {
        markerSearch = s.mode;
        moveTo (s.at);
        EXPECT_EQ (previousMarker.get(), s.previous) << s.why;
        EXPECT_EQ (nextMarker.get(), s.next) << s.why;
        EXPECT_EQ (transport.getPreviousMarkerButton().isEnabled(), s.previous != none) << s.why;
        EXPECT_EQ (transport.getNextMarkerButton().isEnabled(), s.next != none) << s.why;
    }

    // The next-marker button moves the player there.
    markerSearch = MarkerSearch::markers;
    moveTo (12.0);
    transport.getNextMarkerButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (player->getPosition(), samples (40));
}

TEST_F (WaveformPanelFixture, ARecordingWithoutMarkersDisablesBothMarkerButtons)
{
    const auto f = wave ("plain.wav", 30.0);
    scan();
    makePanel();
    load (f);
    moveTo (15.0);

    EXPECT_EQ (previousMarker.get(), 0u);
    EXPECT_EQ (nextMarker.get(), samples (30));
    EXPECT_FALSE (panel->getTransport().getPreviousMarkerButton().isEnabled());
    EXPECT_FALSE (panel->getTransport().getNextMarkerButton().isEnabled());
}

TEST_F (WaveformPanelFixture, SelectAroundMarkerTakesTenSecondsEitherSideWithinTheRecording)
{
    const auto f = wave ("drop.wav", 60.0, { 30.0 }, { 5.0, 8.0, 55.0 });
    scan();
    makePanel();
    load (f);
    auto& transport = panel->getTransport();

    struct Case
    {
        const char* why;
        double at;
        juce::uint64 start, end;
    };

    const Case cases[] = {
        { "a marker in the middle", 30.0, samples (20), samples (40) },
        { "a range start in the first ten seconds: from 0 to the range's end + 10 s", 5.0, 0, samples (18) },
        { "a marker in the first ten seconds does not wrap below 0", 3.0, 0, samples (13) },
        { "near the end the region stops at the end", 55.0, samples (45), samples (60) },
    };

    for (const auto& c : cases)
    {
        library->selectionStart = 1;
        library->selectionEnd = 2;
        transport.selectAroundMarker (samples (c.at));
        EXPECT_EQ (library->selectionStart.get(), c.start) << c.why;
        EXPECT_EQ (library->selectionEnd.get(), c.end) << c.why;
    }

    // At 0 and at the very end nothing is selected.
    for (auto at : { (juce::uint64) 0, samples (60) })
    {
        library->selectionStart = 1;
        library->selectionEnd = 2;
        transport.selectAroundMarker (at);
        EXPECT_EQ (library->selectionStart.get(), 1u);
        EXPECT_EQ (library->selectionEnd.get(), 2u);
    }
}

TEST_F (WaveformPanelFixture, ARegionCoveringTheWholeShortRecordingStopsOneSampleShort)
{
    const auto f = wave ("short.wav", 15.0, {}, { 5.0 });
    scan();
    makePanel();
    load (f);
    panel->getTransport().selectAroundMarker (samples (5));
    EXPECT_EQ (library->selectionStart.get(), 0u);
    EXPECT_EQ (library->selectionEnd.get(), samples (15) - 1);
    EXPECT_TRUE (panel->getSelection().enabled.get());
}

TEST_F (WaveformPanelFixture, DropoutsModeJumpsSelectAroundTheRange)
{
    const auto f = wave ("tx.wav", 60.0, {}, { 5.0 });
    scan();
    selectedDevice = DeviceUID (1, 6);   // a wireless transmitter
    makePanel();
    load (f);
    auto& transport = panel->getTransport();
    EXPECT_TRUE (transport.getMarkerSearchButton().isVisible());

    transport.getMarkerSearchButton().triggerClick();
    testsupport::drainMessageLoop();
    ASSERT_EQ (markerSearch.get(), MarkerSearch::dropouts);
    moveTo (1.0);
    ASSERT_EQ (nextMarker.get(), samples (5));
    transport.getNextMarkerButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (player->getPosition(), samples (5));
    EXPECT_EQ (library->selectionStart.get(), 0u);
    EXPECT_EQ (library->selectionEnd.get(), samples (15));

    // Another device: the button goes and the search is back on markers.
    selectedDevice = DeviceUID (1, 2);
    EXPECT_FALSE (transport.getMarkerSearchButton().isVisible());
    EXPECT_EQ (markerSearch.get(), MarkerSearch::markers);
}

TEST_F (WaveformPanelFixture, AShortDragDoesNothingALongOneSeeksAndTheWheelScrolls)
{
    const auto f = wave ("scrub.wav", 20.0);
    scan();
    makePanel();
    load (f);
    moveTo (10.0);
    auto& thumb = panel->getThumbnail();
    // 900 px show 10 s: 90 px a second.
    const juce::Point<int> press { 450, 100 };

    panel->mouseDown (pointerEvent (*panel, thumb, press, press, left));
    panel->mouseDrag (pointerEvent (*panel, thumb, press, press.translated (4, 0), left));
    EXPECT_EQ (player->getPosition(), samples (10));
    panel->mouseDrag (pointerEvent (*panel, thumb, press, press.translated (-90, 0), left));
    EXPECT_EQ (player->getPosition(), samples (11));
    panel->mouseDrag (pointerEvent (*panel, thumb, press, press.translated (180, 0), left));
    EXPECT_EQ (player->getPosition(), samples (8));
    panel->mouseUp (pointerEvent (*panel, thumb, press, press.translated (180, 0), left));
    EXPECT_FALSE (player->playing.get()) << "it was not playing before";

    // Dragging far past the start stops at 0.
    panel->mouseDown (pointerEvent (*panel, thumb, press, press, left));
    panel->mouseDrag (pointerEvent (*panel, thumb, press, press.translated (5000, 0), left));
    EXPECT_EQ (player->getPosition(), 0u);
    panel->mouseUp (pointerEvent (*panel, thumb, press, press, left));

    moveTo (10.0);
    panel->mouseWheelMove (pointerEvent (*panel, thumb, press, press, {}), juce::MouseWheelDetails { 0.0f, -3.0f, false, false, false });
    EXPECT_EQ (player->getPosition(), samples (11));
}

TEST_F (WaveformPanelFixture, RightClickStartsAnEmptySelectionAndDraggingAcrossTheAnchorSwapsEdges)
{
    const auto f = wave ("trim.wav", 20.0);
    scan();
    makePanel();
    load (f);
    moveTo (10.0);
    auto& sel = panel->getSelection();
    const auto x0 = sel.playheadX.get();   // 10 s
    const juce::Point<int> press { x0, 50 };

    sel.mouseDown (pointerEvent (sel, sel, press, press, right));
    EXPECT_EQ (library->selectionStart.get(), samples (10));
    EXPECT_EQ (library->selectionEnd.get(), samples (10));
    EXPECT_FALSE (sel.enabled.get()) << "an empty region is not drawn";

    sel.mouseDrag (pointerEvent (sel, sel, press, { x0 + 90, 50 }, right));
    EXPECT_EQ (library->selectionStart.get(), samples (10));
    EXPECT_EQ (library->selectionEnd.get(), samples (11));
    EXPECT_TRUE (sel.getEndHandle().getToggleState());
    EXPECT_TRUE (sel.enabled.get());

    sel.mouseDrag (pointerEvent (sel, sel, press, { x0 - 180, 50 }, right));
    EXPECT_EQ (library->selectionStart.get(), samples (8));
    EXPECT_EQ (library->selectionEnd.get(), samples (10)) << "the end goes back to the anchor";
    EXPECT_TRUE (sel.getStartHandle().getToggleState());
    EXPECT_FALSE (sel.getEndHandle().getToggleState());
    sel.mouseUp (pointerEvent (sel, sel, press, { x0 - 180, 50 }, right));
    EXPECT_EQ (sel.autoScrollMode.get(), AutoScrollMode::none);

    // The handles stop at each other.
    auto& startHandle = sel.getStartHandle();
    sel.mouseDown (pointerEvent (sel, startHandle, { 0, 50 }, { 0, 50 }, left));
    EXPECT_TRUE (startHandle.getToggleState());
    sel.mouseDrag (pointerEvent (sel, startHandle, { 0, 50 }, sel.getLocalPoint (&startHandle, juce::Point<int> { 0, 50 }).translated (0, 0).withX (x0 + 300), left));
    EXPECT_EQ (library->selectionStart.get(), samples (10));
    sel.mouseUp (pointerEvent (sel, startHandle, { 0, 50 }, { x0 + 300, 50 }, left));
    EXPECT_FALSE (startHandle.getToggleState());

    // A whole-recording region is not drawn either.
    library->selectionStart = 0;
    library->selectionEnd = player->getLengthInSamples();
    EXPECT_FALSE (sel.enabled.get());
    EXPECT_FALSE (panel->getOverview().selectionShown.get());
}

TEST_F (WaveformPanelFixture, AHandleDraggedPastTheEdgeAutoScrollsFasterTheFartherOut)
{
    const auto f = wave ("auto.wav", 20.0);
    scan();
    makePanel();
    load (f);
    moveTo (10.0);
    auto& sel = panel->getSelection();
    library->selectionStart = samples (9);
    library->selectionEnd = samples (12);

    // The layer is 900 wide: a step of 64 px per speed.
    struct Case
    {
        int beyond;
        int speed;
    };

    for (const auto& c : { Case { 10, 1 }, Case { 130, 2 }, Case { 200, 3 }, Case { 2000, 4 } })
    {
        sel.mouseDrag (pointerEvent (sel, sel.getStartHandle(), { 0, 50 }, { -c.beyond, 50 }, left));
        EXPECT_EQ (sel.scrollSpeed.get(), c.speed) << c.beyond;
        EXPECT_EQ (sel.autoScrollMode.get(), AutoScrollMode::startLeft);
    }

    // Speed 4: 60 px per tick at 90 px a second = 666 ms.
    const auto before = library->selectionStart.get();
    panel->autoScrollStep();
    const auto step = (juce::uint64) ((juce::int64) (666.0 * rate / 1000.0));
    EXPECT_EQ (library->selectionStart.get(), before - step);
    EXPECT_EQ (player->getPosition(), samples (10) - step) << "the view scrolls with the handle";

    // Never below 0.
    for (int i = 0; i < 40; ++i)
        panel->autoScrollStep();
    EXPECT_EQ (library->selectionStart.get(), 0u);

    // The end handle scrolling right stops at the end.
    sel.mouseDrag (pointerEvent (sel, sel.getEndHandle(), { 0, 50 }, { 900 + 2000, 50 }, left));
    EXPECT_EQ (sel.autoScrollMode.get(), AutoScrollMode::endRight);
    for (int i = 0; i < 60; ++i)
        panel->autoScrollStep();
    EXPECT_EQ (library->selectionEnd.get(), player->getLengthInSamples());

    // Back inside: scrolling stops.
    sel.mouseDrag (pointerEvent (sel, sel.getEndHandle(), { 0, 50 }, { 400, 50 }, left));
    EXPECT_EQ (sel.autoScrollMode.get(), AutoScrollMode::none);
    EXPECT_EQ (sel.scrollSpeed.get(), 1);
}

TEST_F (WaveformPanelFixture, ACollapsedRightButtonSelectionSwapsTheScrollingHandle)
{
    const auto f = wave ("swap.wav", 20.0);
    scan();
    makePanel();
    load (f);
    moveTo (10.0);
    auto& sel = panel->getSelection();

    struct Case
    {
        AutoScrollMode from, to;
    };

    const Case cases[] = { { AutoScrollMode::startLeft, AutoScrollMode::endLeft },
                           { AutoScrollMode::endLeft, AutoScrollMode::startLeft },
                           { AutoScrollMode::startRight, AutoScrollMode::endRight },
                           { AutoScrollMode::endRight, AutoScrollMode::startRight } };

    const auto saved = juce::ModifierKeys::currentModifiers;

    for (const auto& c : cases)
    {
        library->selectionStart = samples (10);
        library->selectionEnd = samples (10);
        sel.autoScrollMode = c.from;
        juce::ModifierKeys::currentModifiers = right;
        panel->autoScrollStep();
        EXPECT_EQ (sel.autoScrollMode.get(), c.to) << (int) c.from;
        sel.autoScrollMode = AutoScrollMode::none;
        panel->seek (10.0);
    }

    // Without the right button held a collapsed region keeps its handle.
    juce::ModifierKeys::currentModifiers = {};
    library->selectionStart = samples (10);
    library->selectionEnd = samples (10);
    sel.autoScrollMode = AutoScrollMode::startRight;
    panel->autoScrollStep();
    EXPECT_EQ (sel.autoScrollMode.get(), AutoScrollMode::startRight);
    juce::ModifierKeys::currentModifiers = saved;
}

TEST_F (WaveformPanelFixture, TheOverviewSeeksOnAClickAndSelectsWithTheRightButton)
{
    const auto f = wave ("over.wav", 60.0);
    scan();
    makePanel();
    load (f);
    auto& overview = panel->getOverview();
    const auto w = overview.getWidth();
    const auto at = [w] (double fraction) { return juce::Point<int> (juce::roundToInt (w * fraction), 5); };

    overview.mouseDown (pointerEvent (overview, overview, at (0.5), at (0.5), left));
    EXPECT_NEAR ((double) player->getPosition() / rate, 30.0, 0.1);

    overview.mouseDown (pointerEvent (overview, overview, at (0.25), at (0.25), right));
    const auto anchor = library->selectionStart.get();
    EXPECT_EQ (library->selectionEnd.get(), anchor);
    EXPECT_NEAR ((double) anchor / rate, 15.0, 0.1);

    // Left of the anchor: the start follows, the play position with it.
    overview.mouseDrag (pointerEvent (overview, overview, at (0.25), at (0.1), right));
    EXPECT_NEAR ((double) library->selectionStart.get() / rate, 6.0, 0.1);
    EXPECT_EQ (library->selectionEnd.get(), anchor);
    EXPECT_NEAR ((double) player->getPosition() / rate, 6.0, 0.1);

    // Back right of the anchor: the end follows, the start and the play position go back to the anchor.
    overview.mouseDrag (pointerEvent (overview, overview, at (0.25), at (0.5), right));
    EXPECT_EQ (library->selectionStart.get(), anchor);
    EXPECT_NEAR ((double) library->selectionEnd.get() / rate, 30.0, 0.1);
    EXPECT_NEAR ((double) player->getPosition() / rate, 15.0, 0.1);
    EXPECT_TRUE (overview.selectionShown.get());

    // A drag beyond the strip is clamped to the recording.
    overview.mouseDrag (pointerEvent (overview, overview, at (0.5), at (3.0), left));
    EXPECT_EQ (player->getPosition(), player->getLengthInSamples());
}

TEST_F (WaveformPanelFixture, TheTimelineShowsTenthsBelowOneSecondAndNoTickBeforeZero)
{
    const auto f = wave ("ticks.wav", 20.0, { 0.4 });
    scan();
    makePanel();
    load (f);
    // Zoom in to 1 s a view: ticks every 100 ms.
    for (int i = 0; i < 10 && panel->getZoomInButton().isEnabled(); ++i)
    {
        panel->getZoomInButton().triggerClick();
        testsupport::drainMessageLoop();
    }
    moveTo (0.2);
    EXPECT_DOUBLE_EQ (panel->getTimeline().tickSeconds.get(), 0.1);
    testsupport::renderToPng (*panel, "waveform-timeline-tenths.png");

    // The left half of the ruler lies before 0: nothing is drawn there.
    auto image = panel->getTimeline().createComponentSnapshot (panel->getTimeline().getLocalBounds());
    const auto playhead = panel->getTimeline().playheadX.get();
    const auto background = image.getPixelAt (2, 2);

    for (int x = 0; x < playhead - 200; ++x)
        ASSERT_EQ (image.getPixelAt (x, 5), background) << x;

    EXPECT_NE (image.getPixelAt (playhead - 180, 5), background) << "the tick at 0";
}

TEST_F (WaveformPanelFixture, PicturesOfALoadedRecording)
{
    // Markers, dropouts (one range of two, one zero-length), a selection and the overview.
    const auto f = wave ("picture.wav", 60.0, { 15.0, 26.0 }, { 17.0, 19.0, 30.5 }, rate, 16);
    const auto floaty = folder.getChildFile ("float.wav");
    ASSERT_TRUE (testsupport::writeWav (floaty, rate, 1, (juce::int64) (20 * rate), tone, 32));
    const auto loud = folder.getChildFile ("speech.wav");
    ASSERT_TRUE (testsupport::writeWav (loud, rate, 1, (juce::int64) (60 * rate), tone, 16));
    scan();
    makePanel();
    load (f);
    panel->zoom = panel->zoom.get() * 2.0;
    moveTo (24.0);
    library->selectionStart = samples (21);
    library->selectionEnd = samples (28);
    testsupport::runMessageLoopUntil ([&] { return panel->getThumbnail().isFullyComputed(); }, 10s);
    testsupport::renderToPng (*panel, "waveform-panel-markers.png");

    load (floaty);
    ASSERT_TRUE (library->getRecording (library->selectedIndex.get())->isFloat32);
    EXPECT_EQ (panel->getThumbnail().waveformColour.get(), juce::Colour (0xff40baff));
    moveTo (6.0);
    testsupport::runMessageLoopUntil ([&] { return panel->getThumbnail().isFullyComputed(); }, 10s);
    testsupport::renderToPng (*panel, "waveform-panel-float32.png");

    selectedDevice = DeviceUID (1, 6);
    load (loud);
    moveTo (20.0);
    library->selectionStart = samples (15);
    library->selectionEnd = samples (40);
    testsupport::runMessageLoopUntil ([&] { return panel->getThumbnail().isFullyComputed(); }, 10s);
    testsupport::runMessageLoopUntil ([&] { return panel->getOverview().getThumbnail().isFullyComputed(); }, 10s);
    testsupport::renderToPng (*panel, "waveform-panel-markers-mode.png");
    testsupport::renderToPng (panel->getOverview(), "waveform-overview.png", 2.0f);
    markerSearch = MarkerSearch::dropouts;
    testsupport::renderToPng (panel->getTransport(), "waveform-transport-dropouts.png", 2.0f);
    markerSearch = MarkerSearch::markers;
    testsupport::renderToPng (panel->getTransport(), "waveform-transport-markers.png", 2.0f);
}

TEST_F (WaveformPanelFixture, JumpsMoveByExactSampleCountsAndStopAtTheEnds)
{
    // An hour and a bit, long enough that a step through a float fraction would miss, at a
    // low file rate: the jumps are seconds of the output whatever the file's rate.
    const auto f = folder.getChildFile ("hour.wav");
    recordingfolders::writeWave (f, 1000.0, (juce::int64) 3700 * 1000);
    scan();
    makePanel();
    load (f);
    auto& transport = panel->getTransport();

    struct Step
    {
        juce::Button& button;
        double from;
        juce::uint64 expected;
    };

    const Step steps[] = {
        { transport.getJumpForwardsButton(), 1234.567, samples (1234.567) + samples (30) },
        { transport.getJumpBackButton(), 1234.567, samples (1234.567) - samples (15) },
        { transport.getJumpBackButton(), 10.0, 0 },
        { transport.getJumpForwardsButton(), 3690.0, samples (3700) },
    };

    for (const auto& s : steps)
    {
        player->setPosition (samples (s.from));
        s.button.triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (player->getPosition(), s.expected) << s.from;
    }
}
