// The scene builder's OVERLAY section and overlay display on the mirror of a simulated video
// console held in a session slot, the edited slot bound both ways to the console's record as
// the scene builder binds it: picking a source, image drops, the transition and its duration,
// RESET's placements and the on-screen editor's single send at the end of a drag.

#include "core/BoundedNumbers.h"
#include "engine/session/VideoConsoleHandle.h"
#include "support/EmissionLog.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"
#include "videoconsole/ui/pickers/VideoSourceSelector.h"
#include "videoconsole/ui/sceneeditor/OverlayPanel.h"
#include "videoconsole/ui/transform/TransformEditor.h"
#include "videoconsole/ui/transform/TransformScaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace overlaytests
{
    using audiopages::msg;
    using Transform = QuenlorTypes::TransformInfo;

    bool hasDisplay() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

    struct OverlayOnConsole
    {
        OverlayOnConsole()
        {
            if (! c.ok)
                return;

            for (int i = 0; i < 6; ++i)
                c.mirror().videoInputs[(size_t) i].name = "IN " + juce::String (i + 1);

            // The simulated console starts with a logo in every slot: start from empty slots.
            for (auto& o : c.mirror().overlays)
                o.source = MultiLayerSource();

            // Taken once the last slot's clearing has reached the console.
            audiopages::until ([this] { return c.console().storedText ("/show/OverlayFiles/7/source_file").has_value(); });
            c.sentSinceLastLook();
            frame.setLookAndFeel (&look);
            frame.addAndMakeVisible (panel);
            frame.setSize (260, 320);
            panel.setBounds (0, 0, 260, 300);
            selectedDevice = c.key();
            section = ToggleGroup::Overlay;
            panel.active = true;
        }

        ~OverlayOnConsole()
        {
            juce::PopupMenu::dismissAllActiveMenus();
            testsupport::drainMessageLoop();
            frame.setLookAndFeel (nullptr);
        }

        /** Edits overlay slot i of the console (-1 none), its record bound to the edit. */
        void select (int slot)
        {
            bindings.clear();

            if (slot >= 0)
                c.mirror().overlays[(size_t) slot].bindTo (edit.overlay, &bindings);

            edit.selectedOverlay = slot;
        }

        std::vector<juce::String> sent() { return c.sentSinceLastLook(); }

        VLZephanLookAndFeel look;
        audiopages::ConsolesInSlots c;
        Property<DeviceUID> selectedDevice;
        OverlayEditState edit;
        Property<ToggleGroup> section { ToggleGroup::None };
        sigslot::signal_st<std::pair<int, juce::String>> mediaDropped;
        juce::Component frame;
        OverlayPanel panel { VideoConsoleHandle (c.session(), selectedDevice), edit, section, mediaDropped };
        std::vector<sigslot::scoped_connection> bindings;
    };

    juce::DragAndDropTarget::SourceDetails drag (const juce::var& description) { return { description, nullptr, { 5, 5 } }; }

    /** Opens the value's editor, types the text and closes it (dismissed: as Escape or focus
        loss do). */
    void typeInto (IntSpinner& spinner, const juce::String& text, bool dismiss = false)
    {
        auto& label = spinner.getValueLabel();
        label.showEditor();

        if (auto* editor = label.getCurrentTextEditor())
        {
            if (text.isNotEmpty())
            {
                editor->selectAll();
                editor->insertTextAtCaret (text);
            }

            label.hideEditor (dismiss);
        }

        testsupport::drainMessageLoop();
    }

    void dragCaption (IntSpinner& spinner, float dx)
    {
        auto& caption = spinner.getCaptionLabel();
        const auto now = juce::Time::getCurrentTime();
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        const juce::Point<float> press { 5.0f, 5.0f };
        spinner.mouseDown (testsupport::pointerEventAt (caption, caption, press, press, now, now, left));
        spinner.mouseDrag (testsupport::pointerEventAt (caption, caption, press + juce::Point<float> (dx, 0.0f), press, now, now, left));
        spinner.mouseUp (testsupport::pointerEventAt (caption, caption, press, press, now, now, left));
    }

    bool picking (OverlayPanel& p)
    {
        return p.getSelectSourceButton().isVisible() && p.getDropTarget().isVisible() && ! p.getSourceNameLabel().isVisible()
            && ! p.getAdjustButton().isVisible();
    }

    TEST (OverlayPanel, ShowsThePickingStateUntilTheSlotHasASource)
    {
        OverlayOnConsole f;
        ASSERT_TRUE (f.c.ok);
        EXPECT_TRUE (f.panel.isVisible());
        EXPECT_TRUE (picking (f.panel));
        EXPECT_EQ (f.panel.preferredHeight.get(), 220);

        f.c.mirror().overlays[2].source = MultiLayerSource (3, 0, "/media/logo.png");
        f.select (2);
        EXPECT_FALSE (picking (f.panel));
        EXPECT_EQ (f.panel.getSourceNameLabel().getText(), "logo.png");
        EXPECT_EQ (f.panel.preferredHeight.get(), 220);

        f.select (-1);
        EXPECT_TRUE (picking (f.panel));

        // Leaving the section hides the content; an inactive panel hides itself and picks.
        f.select (2);
        f.section = ToggleGroup::Media;
        EXPECT_FALSE (f.panel.getContent().isVisible());
        f.panel.active = false;
        EXPECT_FALSE (f.panel.isVisible());
    }

    TEST (OverlayPanel, SelectInputAsksTheConsoleForTheSlotsSourceOnce)
    {
        if (! hasDisplay())
            GTEST_SKIP() << "no display";

        OverlayOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.select (1);
        EXPECT_TRUE (picking (f.panel));
        f.frame.addToDesktop (0);
        f.frame.setVisible (true);

        testsupport::triggerClickAndDrain (f.panel.getSelectSourceButton());
        EXPECT_EQ (f.panel.getSourceSelector().overlayIndex, 1);
        f.panel.getSourceSelector().menuItemChosen (VideoSourceSelector::firstInputItemId + 1);
        juce::PopupMenu::dismissAllActiveMenus();
        testsupport::drainMessageLoop();

        const auto sent = f.sent();
        ASSERT_EQ (sent.size(), 1u) << juce::StringArray (sent.data(), (int) sent.size()).joinIntoString ("\n");
        EXPECT_TRUE (sent[0].startsWith ("/show/OverlayFiles/2 s:2 s:IN 2")) << sent[0];
        EXPECT_EQ (f.edit.overlay.source.get(), MultiLayerSource (1, 1, {}));
        EXPECT_FALSE (picking (f.panel));
        EXPECT_EQ (f.panel.getSourceNameLabel().getText(), "IN 2");
        f.frame.removeFromDesktop();
    }

    TEST (OverlayPanel, TheDropTargetTakesImagesOnly)
    {
        OverlayOnConsole f;
        ASSERT_TRUE (f.c.ok);
        auto& target = f.panel.getDropTarget();

        const std::vector<std::pair<juce::var, bool>> drags {
            { "VLZMEDIA#LOGO.PNG", true },
            { "VLZMEDIA#photo.jpeg", true },
            { "VLZMEDIA#a.Jpg", true },
            { "VLZMEDIA#clip.mp4", false },
            { "VLZMEDIA#jingle.wav", false },
            { "logo.png", false },
            { "vlzmedia#logo.png", false },
            { 42, false },
        };

        for (const auto& [description, accepted] : drags)
            EXPECT_EQ (target.isInterestedInDragSource (drag (description)), accepted) << description.toString();

        std::vector<std::pair<int, juce::String>> drops;
        auto d = f.mediaDropped.connect_scoped ([&] (const std::pair<int, juce::String>& p) { drops.push_back (p); });

        // Dropped with no slot selected: the receivers ignore the negative slot.
        target.itemDragEnter (drag ("VLZMEDIA#LOGO.PNG"));
        EXPECT_EQ (target.getHoveredName(), "LOGO.PNG");
        target.itemDropped (drag ("VLZMEDIA#LOGO.PNG"));
        EXPECT_TRUE (target.getHoveredName().isEmpty());

        f.select (4);
        target.itemDragEnter (drag ("VLZMEDIA#a.png"));
        target.itemDragExit (drag ("VLZMEDIA#a.png"));
        EXPECT_TRUE (target.getHoveredName().isEmpty());
        target.itemDragEnter (drag ("VLZMEDIA#b.png"));
        target.itemDropped (drag ("VLZMEDIA#b.png"));

        EXPECT_EQ (drops, (std::vector<std::pair<int, juce::String>> { { -1, "LOGO.PNG" }, { 4, "b.png" } }));
    }

    TEST (OverlayPanel, CutDisablesTheDurationAndFadeBringsItBack)
    {
        OverlayOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.select (1);
        auto& box = f.panel.getTransitionBox();
        auto& spinner = f.panel.getDurationSpinner();
        EXPECT_EQ (box.getSelectedId(), 1);

        box.setSelectedId (2, juce::sendNotificationSync);
        EXPECT_FALSE (f.c.mirror().overlays[1].fadeEnable.get());
        EXPECT_FALSE (spinner.isEnabled());
        EXPECT_FALSE (spinner.getValueLabel().isVisible() || spinner.getCaptionLabel().isVisible());
        EXPECT_EQ (f.sent(), (std::vector<juce::String> { "/show/OverlayFiles/2/transition s:cut" }));

        box.setSelectedId (1, juce::sendNotificationSync);
        EXPECT_TRUE (spinner.isEnabled());
        EXPECT_TRUE (spinner.getValueLabel().isVisible());

        // The console's own change shows too.
        ASSERT_TRUE (f.c.reportAndRoute (0, { msg ("/show/OverlayFiles/2/transition", { juce::String ("cut") }) }));
        EXPECT_EQ (box.getSelectedId(), 2);
    }

    TEST (OverlayPanel, TheDurationIsTypedInSecondsAndDraggedInTenths)
    {
        OverlayOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.select (3);
        auto& spinner = f.panel.getDurationSpinner();
        auto& ms = f.c.mirror().overlays[3].fadeMs;
        EXPECT_EQ (spinner.getValueLabel().getText(), "0.5");

        const std::vector<std::pair<const char*, int>> typed { { "2.5", 2500 }, { "12", 10000 }, { "0", 0 }, { "2.3", 2300 } };

        for (const auto& [text, expected] : typed)
        {
            typeInto (spinner, text);
            EXPECT_EQ (ms.get(), expected) << text;
        }

        ms = 1000;
        dragCaption (spinner, 24.0f);
        EXPECT_EQ (ms.get(), 1300);
        f.sent();

        // Closed untouched, the editor sends nothing, not even the rounded value it showed.
        ms = 1234;
        ASSERT_TRUE (audiopages::until ([&] { return f.c.console().storedText ("/show/OverlayFiles/4/transition_time") == "1234"; }));
        f.sent();
        EXPECT_EQ (spinner.getValueLabel().getText(), "1.2");
        typeInto (spinner, {}, true);
        typeInto (spinner, {}, false);
        EXPECT_EQ (ms.get(), 1234);
        EXPECT_TRUE (f.sent().empty());
    }

    TEST (OverlayPanel, ResetPlacesTheOverlayForItsSource)
    {
        OverlayOnConsole f;
        ASSERT_TRUE (f.c.ok);
        auto& m = f.c.mirror();
        auto& keyed = m.videoInputs[2];
        keyed.chromaBoxEdgeX = 0.25f;
        keyed.chromaBoxEdgeY = 0.25f;
        keyed.chromaBoxEdgeWidth = 0.5f;
        keyed.chromaBoxEdgeHeight = 0.5f;
        keyed.chromaBoxEdgeCornerRadius = 0.2f;
        // Edges on half pixels: x 22.5 and y 202.5 go to the even neighbours.
        keyed.lumaBoxEdgeX = 3.0f / 256.0f;
        keyed.lumaBoxEdgeY = 3.0f / 16.0f;
        keyed.lumaBoxEdgeWidth = 0.5f;
        keyed.lumaBoxEdgeHeight = 0.5f;
        keyed.lumaBoxEdgeCornerRadius = 0.0f;
        f.select (0);
        testsupport::EmissionLog log;
        log.watchSignal (f.edit.transformReset, "reset");

        Transform start;
        start.rect = { 0, 0, 640, 360 };
        start.rectF = { 1.0f, 2.0f, 3.0f, 4.0f };
        start.target = { 5, 6, 7, 8 };
        start.value = 9.0f;

        struct Row
        {
            MultiLayerSource source;
            QuenlorTypes::KeyModeType keyMode;
            juce::Rectangle<float> rectF;
            juce::Rectangle<int> target;
            float radius;
        };

        const std::vector<Row> rows {
            { MultiLayerSource (3, 0, "/media/logo.png"), QuenlorTypes::keyModeNone, { 0, 0, 640, 360 }, { 640, 360, 640, 360 }, 0.0f },
            { MultiLayerSource (1, 2, {}), QuenlorTypes::keyModeChroma, { 480, 270, 960, 540 }, { 480, 270, 960, 540 }, 54.0f },
            { MultiLayerSource (1, 2, {}), QuenlorTypes::keyModeLuma, { 22.5f, 202.5f, 960, 540 }, { 22, 202, 960, 540 }, 0.0f },
            { MultiLayerSource (1, 2, {}), QuenlorTypes::keyModeNone, start.rectF, start.target, 0.0f },
            { MultiLayerSource(), QuenlorTypes::keyModeNone, start.rectF, start.target, 0.0f },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.source.kind * 10 + (int) row.keyMode);
            keyed.keyMode = row.keyMode;
            f.edit.overlay.source = row.source;
            f.edit.overlay.transform = start;
            log.entries.clear();

            f.panel.resetTransform();
            const auto t = m.overlays[0].transform.get();
            EXPECT_EQ (t.rect, start.rect);
            EXPECT_EQ (t.rectF, row.rectF);
            EXPECT_EQ (t.target, row.target);
            EXPECT_FLOAT_EQ (t.value, row.radius);
            EXPECT_EQ (log.entries, (std::vector<std::string> { "reset" }));
        }

        // RESET again changes nothing and still announces itself.
        log.entries.clear();
        const auto last = m.overlays[0].transform.get().toWireText();
        ASSERT_TRUE (audiopages::until ([&] { return f.c.console().storedText ("/show/OverlayFiles/1/transform") == last; }));
        f.sent();
        testsupport::triggerClickAndDrain (f.panel.getResetButton());
        EXPECT_EQ (log.entries, (std::vector<std::string> { "reset" }));
        const auto sent = f.sent();
        EXPECT_TRUE (sent.empty()) << juce::StringArray (sent.data(), (int) sent.size()).joinIntoString ("\n");
    }

    TEST (OverlayPanel, ResetOfBoxesAndPicturesFarOffTheFramePlacesTheOverlayWithinBounds)
    {
        OverlayOnConsole f;
        ASSERT_TRUE (f.c.ok);
        auto& m = f.c.mirror();
        auto& keyed = m.videoInputs[2];
        f.select (0);

        constexpr auto most = std::numeric_limits<float>::max();
        constexpr auto infinite = std::numeric_limits<float>::infinity();
        constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
        constexpr auto intMost = std::numeric_limits<int>::max(), intLeast = std::numeric_limits<int>::min();

        const struct Row
        {
            QuenlorTypes::KeyModeType keyMode;
            float x, y, w, h, radius;
            juce::Rectangle<int> picture;
        } rows[] = {
            { QuenlorTypes::keyModeChroma, most, most, most, most, most, {} },
            { QuenlorTypes::keyModeChroma, -most, nan, infinite, -infinite, nan, {} },
            { QuenlorTypes::keyModeLuma, nan, -infinite, -most, 1.0e30f, infinite, {} },
            { QuenlorTypes::keyModeNone, 0, 0, 0, 0, 0, { intLeast, intLeast, intMost, intMost } },
            { QuenlorTypes::keyModeNone, 0, 0, 0, 0, 0, { 0, 0, intLeast, intLeast } },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE ((int) (&row - rows));
            keyed.keyMode = row.keyMode;
            keyed.chromaBoxEdgeX = keyed.lumaBoxEdgeX = row.x;
            keyed.chromaBoxEdgeY = keyed.lumaBoxEdgeY = row.y;
            keyed.chromaBoxEdgeWidth = keyed.lumaBoxEdgeWidth = row.w;
            keyed.chromaBoxEdgeHeight = keyed.lumaBoxEdgeHeight = row.h;
            keyed.chromaBoxEdgeCornerRadius = keyed.lumaBoxEdgeCornerRadius = row.radius;
            f.edit.overlay.source = row.keyMode == QuenlorTypes::keyModeNone ? MultiLayerSource (3, 0, "/media/logo.png") : MultiLayerSource (1, 2, {});

            Transform start;
            start.rect = row.picture;
            f.edit.overlay.transform = start;
            f.panel.resetTransform();

            const auto t = m.overlays[0].transform.get();
            const auto inReach = [] (double v) { return std::abs (v) <= 2.0 * Bounded::maxPixels; };

            for (const auto v : { t.target.getX(), t.target.getY(), t.target.getWidth(), t.target.getHeight() })
                EXPECT_TRUE (inReach (v)) << v;

            for (const auto v : { t.rectF.getX(), t.rectF.getY(), t.rectF.getWidth(), t.rectF.getHeight() })
                EXPECT_TRUE (std::isfinite (v) && inReach (v)) << v;

            EXPECT_TRUE (t.value >= 0.0f && t.value <= 540.0f) << t.value;
        }
    }

    TEST (OverlayDisplay, TheEditorIsLiveOnlyWhileActiveSelectedAndAdjusting)
    {
        OverlayEditState edit;
        OverlayDisplay display (edit);
        EXPECT_EQ (display.getBounds(), QuenlorTypes::frameRectangle);

        struct Row
        {
            bool active;
            int slot;
            bool adjusting, live;
        };

        for (const auto& row : { Row { true, -1, true, false }, Row { true, 2, true, true }, Row { false, 2, true, false },
                                 Row { true, 2, false, false }, Row { true, 0, true, true } })
        {
            display.active = row.active;
            edit.selectedOverlay = row.slot;
            edit.adjusting = row.adjusting;
            EXPECT_EQ (display.isEditing(), row.live) << row.active << row.slot << row.adjusting;
            EXPECT_EQ (display.getEditor().shown.get(), row.live) << row.active << row.slot << row.adjusting;
        }

        // Live, the editor and the overlay follow each other; a reset returns to cropping.
        Transform t;
        t.target = { 100, 100, 400, 300 };
        edit.overlay.transform = t;
        EXPECT_EQ (display.getEditor().transform.get().target, t.target);
        display.getEditor().setLayerBounds ({ 10, 20, 400, 300 });
        EXPECT_EQ (edit.overlay.transform.get().target, juce::Rectangle<int> (10, 20, 400, 300));
        display.getEditor().cropType = stretch;
        edit.transformReset();
        EXPECT_EQ (display.getEditor().cropType.get(), crop);
    }

    TEST (OverlayDisplay, ADragSendsTheTransformOnceAtItsEnd)
    {
        OverlayOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.c.mirror().overlays[5].source = MultiLayerSource (3, 0, "/media/logo.png");
        f.select (5);
        OverlayDisplay display (f.edit);
        display.active = true;
        f.sent();

        testsupport::triggerClickAndDrain (f.panel.getAdjustButton());
        EXPECT_TRUE (f.edit.adjusting.get());
        EXPECT_TRUE (f.panel.getAdjustButton().getToggleState());
        ASSERT_TRUE (display.isEditing());

        Transform t;
        t.target = { 100, 100, 400, 300 };
        f.edit.overlay.transform = t;
        f.sent();

        // A corner handle dragged in ten steps: the console hears of it once, at the release.
        auto& corner = display.getEditor().getScaler (7);
        const juce::Point<int> press { 6, 6 };
        corner.mouseDown (testsupport::dragEventAt (corner, press, press));

        for (int step = 1; step <= 10; ++step)
            corner.mouseDrag (testsupport::dragEventAt (corner, press, press + juce::Point<int> (step * 16, step * 12)));

        testsupport::drainMessageLoop();
        EXPECT_TRUE (f.c.mirror().overlays[5].transformSendHold.get());
        EXPECT_EQ (f.c.mirror().overlays[5].transform.get().target, juce::Rectangle<int> (100, 100, 560, 420));
        EXPECT_TRUE (f.sent().empty());

        corner.mouseUp (testsupport::dragEventAt (corner, press, press + juce::Point<int> (160, 120)));
        const auto sent = f.sent();
        ASSERT_EQ (sent.size(), 1u) << juce::StringArray (sent.data(), (int) sent.size()).joinIntoString ("\n");
        EXPECT_TRUE (sent[0].startsWith ("/show/OverlayFiles/6/transform s:")) << sent[0];
        EXPECT_TRUE (sent[0].contains ("100 100 560 420")) << sent[0];
    }

    TEST (OverlayPanel, Pictures)
    {
        OverlayOnConsole f;
        ASSERT_TRUE (f.c.ok);
        auto& dropTarget = f.panel.getDropTarget();
        f.select (0);
        testsupport::renderOverBackground (f.frame, "OverlayPanel-picking.png", juce::Colour (0xff1b1b1b));
        dropTarget.itemDragEnter (drag ("VLZMEDIA#logo.png"));
        testsupport::renderOverBackground (f.frame, "OverlayPanel-hover.png", juce::Colour (0xff1b1b1b));
        dropTarget.itemDragExit (drag ("VLZMEDIA#logo.png"));

        // A source name far too long for its row is drawn fitted into it.
        f.c.mirror().overlays[1].source = MultiLayerSource (3, 0, "/media/" + juce::String::repeatedString ("W", 10000) + ".png");
        f.select (1);
        EXPECT_FALSE (picking (f.panel));
        EXPECT_EQ (f.panel.getSourceNameLabel().getText().length(), 10004);
        const auto file = testsupport::renderOverBackground (f.frame, "OverlayPanel-named.png", juce::Colour (0xff1b1b1b));
        EXPECT_TRUE (file.existsAsFile());
        const auto row = f.panel.getSourceNameLabel().getBounds();
        EXPECT_LE (row.getRight(), f.panel.getWidth());
    }
}
