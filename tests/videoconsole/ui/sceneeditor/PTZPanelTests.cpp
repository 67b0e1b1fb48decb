// The PTZ section on the scene builder's copy of an NDI receiver of a simulated console: the
// direction pad's segments and the zoom buttons held and released, presets recalled and
// stored, the cover while PTZ is off, and that a motion never outlives the section.

#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/sceneeditor/ControlSectionRig.h"
#include "videoconsole/ui/sceneeditor/PTZPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ptztests
{
    using controlsections::CameraOnConsole;
    using controlsections::lines;

    const char* const directionKeys[] = { "ptzUp", "ptzUpRight", "ptzRight", "ptzDownRight", "ptzDown", "ptzDownLeft", "ptzLeft", "ptzUpLeft" };

    struct PtzSection : CameraOnConsole
    {
        PtzSection()
        {
            camera.ptzEnabled = true;
            panel->setSize (260, panel->preferredHeight.get());

            if (c.ok)
                c.sentSinceLastLook (0, 1000);
        }

        ~PtzSection()
        {
            if (panel != nullptr)
                panel->active = false;
        }

        /** The middle of direction i's segment, clear of its arrow. */
        juce::Point<int> segmentPoint (int i) const
        {
            const auto centre = panel->getPadBounds().toFloat().getCentre();
            const auto a = (float) i * juce::MathConstants<float>::pi / 4.0f;
            return juce::Point<float> (centre.x + 52.0f * std::sin (a), centre.y - 52.0f * std::cos (a)).roundToInt();
        }

        void press (juce::Component& on, juce::Point<int> at)
        {
            const auto now = juce::Time::getCurrentTime();
            panel->mouseDown (testsupport::mouseEventAt (on, on, at, now, now));
        }

        void release (juce::Component& on, juce::Point<int> at)
        {
            const auto now = juce::Time::getCurrentTime();
            panel->mouseUp (testsupport::mouseEventAt (on, on, at, now, now));
        }

        std::unique_ptr<PTZPanel> panel = std::make_unique<PTZPanel> (camera);
        controlsections::Column column { *panel, 260, 570 };
    };
}

TEST (PTZPanel, EachSegmentMovesItsDirectionWhileHeld)
{
    using namespace ptztests;
    PtzSection f;
    ASSERT_TRUE (f.c.ok);
    f.panel->active = true;
    f.c.sentSinceLastLook();
    auto& ptz = f.camera.ptz;

    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (directionKeys[i]);
        const auto at = f.segmentPoint (i);
        EXPECT_EQ (controlsections::pixelAt (*f.panel, at).getARGB(), PTZPanel::segmentColour);

        f.press (*f.panel, at);

        for (int j = 0; j < 8; ++j)
            EXPECT_EQ (ptz.move[(size_t) j].get(), i == j);

        EXPECT_EQ (controlsections::pixelAt (*f.panel, at).getARGB(), PTZPanel::pressedSegmentColour);
        EXPECT_EQ (f.c.sentSinceLastLook (0, 100), lines ({ CameraOnConsole::address (directionKeys[i]) + " s:true" }));

        // Released anywhere, even far off the pad.
        f.release (*f.panel, { 1, 560 });
        EXPECT_FALSE (ptz.move[(size_t) i].get());
        EXPECT_EQ (controlsections::pixelAt (*f.panel, at).getARGB(), PTZPanel::segmentColour);
        EXPECT_EQ (f.c.sentSinceLastLook (0, 100), lines ({ CameraOnConsole::address (directionKeys[i]) + " s:false" }));
    }

    // The pad's middle, the gap between two segments and the corner outside the ring move nothing.
    const auto pad = f.panel->getPadBounds();
    const auto centre = pad.getCentre();
    const auto gap = juce::Point<float> ((float) centre.x + 60.0f * std::sin (juce::MathConstants<float>::pi / 8.0f),
                                         (float) centre.y - 60.0f * std::cos (juce::MathConstants<float>::pi / 8.0f))
                         .roundToInt();

    for (const auto at : { centre, centre.translated (20, 20), gap, pad.getTopLeft().translated (3, 3) })
    {
        f.press (*f.panel, at);
        f.release (*f.panel, at);
    }

    EXPECT_TRUE (f.c.sentSinceLastLook().empty());
}

TEST (PTZPanel, ZoomButtonsZoomWhileHeld)
{
    using namespace ptztests;
    PtzSection f;
    ASSERT_TRUE (f.c.ok);
    f.panel->active = true;
    f.c.sentSinceLastLook();
    auto& ptz = f.camera.ptz;

    f.press (f.panel->zoomIn, { 5, 5 });
    EXPECT_TRUE (ptz.ptzZoomIn.get());
    EXPECT_FALSE (ptz.ptzZoomOut.get());
    EXPECT_EQ (f.c.sentSinceLastLook (0, 100), lines ({ CameraOnConsole::address ("ptzZoomIn") + " s:true" }));
    f.release (f.panel->zoomIn, { 5, 5 });
    EXPECT_FALSE (ptz.ptzZoomIn.get());
    EXPECT_EQ (f.c.sentSinceLastLook (0, 100), lines ({ CameraOnConsole::address ("ptzZoomIn") + " s:false" }));

    f.press (f.panel->zoomOut, { 5, 5 });
    EXPECT_TRUE (ptz.ptzZoomOut.get());
    EXPECT_FALSE (ptz.ptzZoomIn.get());
    f.release (f.panel->zoomOut, { 5, 5 });
    EXPECT_FALSE (ptz.ptzZoomOut.get());
    EXPECT_EQ (f.c.sentSinceLastLook (0, 100).size(), 2u);

    // The buttons sit at the right of the zoom row: plus at the edge, minus 4 px left of it.
    EXPECT_EQ (f.panel->zoomIn.getRight(), 260);
    EXPECT_EQ (f.panel->zoomOut.getRight(), f.panel->zoomIn.getX() - 4);
    EXPECT_EQ (f.panel->zoomIn.getY(), f.panel->zoomLabel.getY());
}

TEST (PTZPanel, PresetsRecallOrStoreAfterSave)
{
    using namespace ptztests;
    // Off the display: the focus moves only where the test moves it (tests running beside
    // this one put windows of their own on the shared display, which take the focus).
    PtzSection f;
    ASSERT_TRUE (f.c.ok);
    f.panel->active = true;
    f.c.sentSinceLastLook();
    auto& save = f.panel->save;
    auto& three = f.panel->presets[2];

    std::vector<int> stored, recalled;
    sigslot::scoped_connection s = f.camera.ptz.ptzSavePreset.connect ([&stored] (int k) { stored.push_back (k); });
    sigslot::scoped_connection r = f.camera.ptz.ptzLoadPreset.connect ([&recalled] (int k) { recalled.push_back (k); });

    // "3" alone recalls preset 2.
    testsupport::triggerClickAndDrain (three);
    EXPECT_EQ (recalled, (std::vector<int> { 2 }));
    EXPECT_TRUE (stored.empty());
    EXPECT_EQ (f.c.sentSinceLastLook(), lines ({ CameraOnConsole::address ("ptzLoadPreset") + " s:2" }));

    // "SAVE" lights every preset and takes the focus; "3" then stores 2 and ends saving.
    testsupport::triggerClickAndDrain (save);
    EXPECT_TRUE (save.getToggleState());
    EXPECT_EQ (save.getButtonText(), "CANCEL");

    for (auto& p : f.panel->presets)
        EXPECT_TRUE (p.getToggleState());

    testsupport::renderOverBackground (*f.panel, "ptz-saving.png", juce::Colours::black);
    testsupport::triggerClickAndDrain (three);
    EXPECT_EQ (stored, (std::vector<int> { 2 }));
    EXPECT_EQ (recalled.size(), 1u);
    EXPECT_FALSE (save.getToggleState());
    EXPECT_EQ (save.getButtonText(), "SAVE");

    for (auto& p : f.panel->presets)
        EXPECT_FALSE (p.getToggleState());

    EXPECT_EQ (f.c.sentSinceLastLook(), lines ({ CameraOnConsole::address ("ptzSavePreset") + " s:2" }));

    // "CANCEL" (SAVE again) leaves saving without storing.
    testsupport::triggerClickAndDrain (save);
    testsupport::triggerClickAndDrain (save);
    EXPECT_FALSE (save.getToggleState());
    EXPECT_EQ (save.getButtonText(), "SAVE");

    // A press elsewhere on the panel ends saving; so does the focus moving away.
    testsupport::triggerClickAndDrain (save);
    ASSERT_TRUE (save.getToggleState());
    f.press (*f.panel, f.panel->getPadBounds().getCentre());
    f.release (*f.panel, f.panel->getPadBounds().getCentre());
    EXPECT_FALSE (save.getToggleState());

    testsupport::triggerClickAndDrain (save);
    ASSERT_TRUE (save.getToggleState());
    f.panel->focusOfChildComponentChanged (juce::Component::focusChangedDirectly);
    EXPECT_FALSE (save.getToggleState()) << "the focus is no longer on SAVE";

    // A click on a preset takes no focus from SAVE, or saving would end before it stores.
    for (auto& p : f.panel->presets)
        EXPECT_FALSE (p.getWantsKeyboardFocus() || p.getMouseClickGrabsKeyboardFocus());

    testsupport::triggerClickAndDrain (three);
    EXPECT_EQ (stored.size(), 1u) << "after saving ended, a preset recalls";
    EXPECT_EQ (recalled, (std::vector<int> { 2, 2 }));
}

TEST (PTZPanel, CoverFocusAndPresetOutlineFollowTheCamera)
{
    using namespace ptztests;
    PtzSection f;
    ASSERT_TRUE (f.c.ok);
    f.panel->active = true;
    f.c.sentSinceLastLook();
    auto& p = *f.panel;

    // PTZ off (as the console reports it): the cover lies over everything below the toggle and
    // takes the clicks there; the toggle stays reachable.
    ASSERT_TRUE (f.c.reportAndRoute (0, { audiopages::msg (CameraOnConsole::address ("ptzEnabled"), { juce::String ("false") }) }));
    EXPECT_TRUE (p.cover.isVisible());
    EXPECT_FALSE (p.enablePtz.state.get());
    EXPECT_EQ (p.cover.getY(), 48);
    EXPECT_EQ (p.cover.getBottom(), 570);

    for (auto* under : std::initializer_list<juce::Component*> { &p.presets[0], &p.save, &p.zoomIn, &p.focus, &p.panTiltSpeed })
        EXPECT_EQ (p.getComponentAt (under->getBounds().getCentre()), &p.cover);

    EXPECT_EQ (p.getComponentAt (p.getPadBounds().getCentre()), &p.cover);
    EXPECT_EQ (p.getComponentAt (p.enablePtz.getBounds().getCentre()), &p.enablePtz);
    EXPECT_EQ (p.preferredHeight.get(), 570);
    testsupport::renderOverBackground (p, "ptz-covered.png", juce::Colours::black);

    testsupport::click (p.enablePtz, { 240, 9 });
    EXPECT_TRUE (f.camera.ptzEnabled.get());
    EXPECT_FALSE (p.cover.isVisible());
    EXPECT_EQ (f.c.sentSinceLastLook(), lines ({ CameraOnConsole::address ("ptzEnabled") + " s:true" }));

    // Auto focus disables the focus slider.
    f.camera.ptz.ptzAutoFocus = true;
    EXPECT_FALSE (p.focus.isEnabled());
    f.camera.ptz.ptzAutoFocus = false;
    EXPECT_TRUE (p.focus.isEnabled());

    // The last known preset 7 outlines "8"; -1 outlines nothing.
    const auto& eight = p.presets[7];
    const auto edge = juce::Point<int> (eight.getX(), eight.getBounds().getCentreY());
    const auto isWhite = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200; };

    ASSERT_TRUE (f.c.reportAndRoute (0, { audiopages::msg (CameraOnConsole::address ("ptzLastKnownPreset"), { juce::String ("7") }) }));
    EXPECT_EQ (p.getShownPreset(), 7);
    EXPECT_TRUE (isWhite (controlsections::pixelAt (p, edge)));
    testsupport::renderOverBackground (p, "ptz-enabled.png", juce::Colours::black);

    f.camera.ptz.ptzLastKnownPreset = -1;
    EXPECT_FALSE (isWhite (controlsections::pixelAt (p, edge)));
    EXPECT_EQ (p.preferredHeight.get(), 570);
}

TEST (PTZPanel, LettingGoOfTheCameraStopsItsMotion)
{
    using namespace ptztests;

    // Closing the section while a segment or a zoom button is held.
    for (const bool zoom : { false, true })
    {
        SCOPED_TRACE (zoom ? "zoom" : "segment");
        PtzSection f;
        ASSERT_TRUE (f.c.ok);
        f.panel->active = true;
        f.c.sentSinceLastLook();

        if (zoom)
            f.press (f.panel->zoomIn, { 5, 5 });
        else
            f.press (*f.panel, f.segmentPoint (2));

        const juce::String key = zoom ? "ptzZoomIn" : "ptzRight";
        EXPECT_EQ (f.c.sentSinceLastLook (0, 100), lines ({ CameraOnConsole::address (key) + " s:true" }));
        f.panel->active = false;
        EXPECT_FALSE (f.c.mirror().ndiSources[1].ptz.ptzZoomIn.get());
        EXPECT_FALSE (f.c.mirror().ndiSources[1].ptz.move[2].get());
        EXPECT_EQ (f.c.sentSinceLastLook (0, 100), lines ({ CameraOnConsole::address (key) + " s:false" }));

        // The release that follows sends nothing more.
        f.release (*f.panel, { 1, 1 });
        EXPECT_TRUE (f.c.sentSinceLastLook (0, 100).empty());
    }

    // The panel destroyed while a segment is held.
    {
        PtzSection f;
        ASSERT_TRUE (f.c.ok);
        f.panel->active = true;
        f.c.sentSinceLastLook();
        f.press (*f.panel, f.segmentPoint (6));
        f.column.window.removeChildComponent (f.panel.get());
        f.panel.reset();
        EXPECT_FALSE (f.camera.ptz.move[6].get());
        EXPECT_EQ (f.c.sentSinceLastLook (0, 200), lines ({ CameraOnConsole::address ("ptzLeft") + " s:true", CameraOnConsole::address ("ptzLeft") + " s:false" }));
    }
}
