// The scene builder's pad strip on the mirror of a simulated video console held in a session
// slot: the console's colour codes on the pads, presses and releases reaching the console, the
// board model's pad count, move mode and media drops.

#include "devices/videoconsole/model/QuenlorBoardConfig.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "support/EmissionLog.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/RepaintRecorder.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/sceneeditor/PadsPanel.h"

#include <gtest/gtest.h>

namespace padstests
{
    using audiopages::msg;

    /** The strip following the first console of the session, at the scene builder's size. */
    struct PadsOnConsole
    {
        PadsOnConsole()
        {
            if (! c.ok)
                return;

            panel.setBounds (0, 0, 1100, 143);
            device = c.key();
        }

        bool report (std::vector<juce::OSCMessage> reports) { return c.reportAndRoute (0, std::move (reports)); }

        void press (juce::Component& b, bool down)
        {
            const auto now = juce::Time::getCurrentTime();
            const auto e = testsupport::mouseEventAt (b, b, { 10, 10 }, now, now);

            if (down)
                b.mouseDown (e);
            else
                b.mouseUp (e);
        }

        juce::Colour consoleColourOfPad (int index) { return panel.getScenePad (index).getConsoleColour(); }

        audiopages::ConsolesInSlots c;
        Property<DeviceUID> device;
        PadsPanel panel { VideoConsoleHandle (c.session(), device) };
    };

    juce::DragAndDropTarget::SourceDetails drag (const juce::var& description, juce::Component* source = nullptr)
    {
        return { description, source, { 5, 5 } };
    }

    juce::Colour paintedCentre (VLZephanPadButton& b, bool highlighted)
    {
        juce::Image image (juce::Image::ARGB, b.getWidth(), b.getHeight(), true);
        {
            juce::Graphics g (image);
            b.paintButton (g, highlighted, false);
        }
        return image.getPixelAt (6, 6);
    }

    TEST (PadColours, ConsoleCodesGiveTheConsolesColours)
    {
        const std::vector<std::pair<int, juce::uint32>> table {
            { 0, 0xff575757 },
            { 1, 0xffb9c1cf },
            { 4, 0xffff005c },
            { 5, 0xff1fef81 },
            { 10, 0xff356846 },
            { 14, 0xffff0055 },
            { 19, 0xffffff00 },
            { 21, 0x80ff0055 },
            { 22, 0x801fef81 },
            { 23, 0x801fd6ef },
            { 33, 0x80b9c1cf },
            { 34, 0x80ff0055 },
            { 37, 0x8000ffff },
            { 39, 0x80ffa500 },
            { 40, 0x80ffbf00 },
            { 41, 0x80ffff00 },
            { 49, 0xff356846 },
            { 50, 0xff1698aa },
            { 60, 0 },
            { -1, 0 },
            { 300, 0 },
        };

        for (const auto& [code, argb] : table)
            EXPECT_EQ (padColourFromCode (code).getARGB(), argb) << "code " << code;
    }

    TEST (PadsPanel, ConsoleColourCodesPaintThePads)
    {
        PadsOnConsole f;
        ASSERT_TRUE (f.c.ok);

        // Codes outside the table, and reports for buttons the console does not have, leave
        // the unlit grey.
        ASSERT_TRUE (f.report ({ msg ("/device/buttons/1/colour", { 21 }), msg ("/device/buttons/2/colour", { 60 }),
                                 msg ("/device/buttons/3/colour", { -1 }), msg ("/device/buttons/4/colour", { 300 }),
                                 msg ("/device/buttons/112/colour", { 19 }), msg ("/device/buttons/-1/colour", { 19 }) }));

        EXPECT_EQ (f.consoleColourOfPad (0).getARGB(), 0x80ff0055u);

        for (int pad = 1; pad < 7; ++pad)
            EXPECT_EQ (f.consoleColourOfPad (pad).getARGB(), 0xff575757u) << "pad " << pad;

        // The half-lit red shows over the strip's own grey.
        const auto image = f.panel.createComponentSnapshot ({ 6, 6, 4, 4 }, true);
        const auto shown = image.getPixelAt (1, 1), expected = juce::Colour (0xff383838).overlaidWith (juce::Colour (0x80ff0055));
        EXPECT_NEAR (shown.getRed(), expected.getRed(), 2);
        EXPECT_NEAR (shown.getGreen(), expected.getGreen(), 2);
        EXPECT_NEAR (shown.getBlue(), expected.getBlue(), 2);
    }

    TEST (PadsPanel, ContentIsDarkOnBrightColoursButNeverOnTheDarkGreen)
    {
        PadsOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.report ({ msg ("/device/buttons/1/colour", { 19 }), msg ("/device/buttons/2/colour", { 10 }),
                                 msg ("/device/buttons/3/colour", { 0 }), msg ("/device/buttons/4/colour", { 1 }) }));

        EXPECT_TRUE (f.panel.getScenePad (0).hasDarkContent());    // yellow
        EXPECT_FALSE (f.panel.getScenePad (1).hasDarkContent());   // 0xff356846 is bright enough, but stays light
        EXPECT_FALSE (f.panel.getScenePad (2).hasDarkContent());   // grey
        EXPECT_TRUE (f.panel.getScenePad (3).hasDarkContent());    // silver

        // An override decides instead of the console's colour, and the dark green stays light
        // as an override too.
        f.panel.padColour[2] = juce::Colour (0xffffff00);
        EXPECT_TRUE (f.panel.getScenePad (2).hasDarkContent());
        f.panel.padColour[0] = juce::Colour (0xff356846);
        EXPECT_FALSE (f.panel.getScenePad (0).hasDarkContent());
        f.panel.padColour[0] = juce::Colour();
        EXPECT_TRUE (f.panel.getScenePad (0).hasDarkContent());
    }

    TEST (PadsPanel, HoverDarkensTheConsoleColourButNotAnOverride)
    {
        PadsOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.report ({ msg ("/device/buttons/8/colour", { 5 }) }));
        auto& input1 = f.panel.getInputPad (0);

        EXPECT_EQ (paintedCentre (input1, false).getARGB(), 0xff1fef81u);
        EXPECT_EQ (paintedCentre (input1, true).getARGB(), juce::Colour (0x1f * 10 / 11, 0xef * 10 / 11, 0x81 * 10 / 11).getARGB());

        f.panel.buttonColour = juce::Colour (0xff8932bf);
        EXPECT_EQ (paintedCentre (input1, true).getARGB(), 0xff8932bfu);
    }

    TEST (PadsPanel, PressAndReleaseReachTheConsolesButtons)
    {
        PadsOnConsole f;
        ASSERT_TRUE (f.c.ok);

        f.press (f.panel.getScenePad (2), true);
        f.press (f.panel.getScenePad (2), false);
        EXPECT_EQ (f.c.sentSinceLastLook(), (std::vector<juce::String> { "/device/button i:3 i:1", "/device/button i:3 i:0" }));

        for (const auto id : { 106, 105 })
        {
            auto* b = f.panel.findButton (id);
            ASSERT_NE (b, nullptr);
            f.press (*b, true);
            f.press (*b, false);
            EXPECT_EQ (f.c.sentSinceLastLook(), (std::vector<juce::String> { "/device/button i:" + juce::String (id) + " i:1",
                                                                             "/device/button i:" + juce::String (id) + " i:0" }));
        }
    }

    TEST (PadsPanel, ClicksReportWhichPad)
    {
        PadsOnConsole f;
        ASSERT_TRUE (f.c.ok);
        testsupport::EmissionLog log;
        std::vector<std::uint64_t> scenes, inputs;
        auto a = f.panel.scenePadClicked.connect_scoped ([&] (std::uint64_t i) { scenes.push_back (i); });
        auto b = f.panel.inputPadClicked.connect_scoped ([&] (std::uint64_t i) { inputs.push_back (i); });
        log.watchSignal (f.panel.button14Clicked, "14");

        testsupport::triggerClickAndDrain (f.panel.getScenePad (6));
        testsupport::triggerClickAndDrain (f.panel.getInputPad (5));
        testsupport::triggerClickAndDrain (*f.panel.findButton (14));
        testsupport::triggerClickAndDrain (*f.panel.findButton (106));

        EXPECT_EQ (scenes, (std::vector<std::uint64_t> { 6 }));
        EXPECT_EQ (inputs, (std::vector<std::uint64_t> { 5 }));
        EXPECT_EQ (log.entries, (std::vector<std::string> { "14" }));
    }

    TEST (PadsPanel, MoveModeOnlyReportsTheClick)
    {
        PadsOnConsole f;
        ASSERT_TRUE (f.c.ok);
        std::vector<std::uint64_t> scenes;
        auto a = f.panel.scenePadClicked.connect_scoped ([&] (std::uint64_t i) { scenes.push_back (i); });

        f.panel.moveMode = true;
        f.press (f.panel.getScenePad (2), true);
        EXPECT_TRUE (scenes.empty());
        f.press (f.panel.getScenePad (2), false);
        testsupport::drainMessageLoop();

        EXPECT_EQ (scenes, (std::vector<std::uint64_t> { 2 }));
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());
        EXPECT_FALSE (f.c.mirror().buttons[3].pressed.get());
    }

    TEST (PadsPanel, BoardModelDecidesWhichPadsShow)
    {
        PadsOnConsole f;
        ASSERT_TRUE (f.c.ok);
        auto& board = f.c.slotOf (f.c.key())->video.boardModel;

        struct Row
        {
            int model, scenes, inputs, firstX;
        };

        for (const auto& row : { Row { 1, 5, 4, 74 }, Row { 2, 5, 4, 74 }, Row { 0, 7, 6, 0 } })
        {
            board = QuenlorBoardConfig::Model (row.model);

            for (int i = 0; i < 7; ++i)
                EXPECT_EQ (f.panel.getScenePad (i).isVisible(), i < row.scenes) << "model " << row.model << " pad " << i;

            for (int i = 0; i < 6; ++i)
                EXPECT_EQ (f.panel.getInputPad (i).isVisible(), i < row.inputs) << "model " << row.model << " input " << i;

            const auto& last = f.panel.getScenePad (row.scenes - 1);
            EXPECT_EQ (f.panel.getScenePad (0).getBounds(), juce::Rectangle<int> (row.firstX, 0, 74, 69));
            EXPECT_EQ (f.panel.findButton (14)->getBounds(), last.getBounds().translated (0, 74));
            EXPECT_EQ (f.panel.getInputPad (row.inputs - 1).getX(), last.getX() - 79);

            // The mode column after the margin on the right of the pads.
            EXPECT_EQ (f.panel.findButton (101)->getX(), last.getRight() + row.firstX + 5);
            EXPECT_EQ (f.panel.findButton (101)->getBounds().getHeight(), (143 - 15) / 4);
            EXPECT_EQ (f.panel.findButton (108)->getX(), f.panel.findButton (101)->getRight() + 30);
        }
    }

    TEST (PadsPanel, MediaDropsAreTakenOnlyWhereTheSlotIsFree)
    {
        PadsOnConsole f;
        ASSERT_TRUE (f.c.ok);
        auto& m = f.c.mirror();
        m.mediaFiles[0].filePath = "/media/clip.mp4";
        m.mediaFiles[2].filePath = "/";
        m.overlays[2].source = MultiLayerSource();
        m.overlays[3].source = MultiLayerSource (1, 0, {});
        f.c.sentSinceLastLook();

        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 13 }) }));
        EXPECT_TRUE (f.panel.mediaMode.get());
        EXPECT_FALSE (f.panel.overlayMode.get());
        EXPECT_TRUE (f.panel.getScenePad (2).isInterestedInDragSource (drag ("VLZMEDIA#clip.mp4")));
        EXPECT_FALSE (f.panel.getScenePad (0).isInterestedInDragSource (drag ("VLZMEDIA#clip.mp4")));
        EXPECT_FALSE (f.panel.getScenePad (2).isInterestedInDragSource (drag ("clip.mp4")));
        EXPECT_FALSE (f.panel.getScenePad (2).isInterestedInDragSource (drag (42)));

        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 5 }) }));
        EXPECT_FALSE (f.panel.mediaMode.get());
        EXPECT_TRUE (f.panel.overlayMode.get());
        EXPECT_TRUE (f.panel.getScenePad (2).isInterestedInDragSource (drag ("VLZMEDIA#LOGO.PNG")));
        EXPECT_FALSE (f.panel.getScenePad (2).isInterestedInDragSource (drag ("VLZMEDIA#clip.mp4")));
        EXPECT_FALSE (f.panel.getScenePad (3).isInterestedInDragSource (drag ("VLZMEDIA#logo.png")));

        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 2 }) }));
        EXPECT_FALSE (f.panel.mediaMode.get() || f.panel.overlayMode.get());
        EXPECT_FALSE (f.panel.getScenePad (2).isInterestedInDragSource (drag ("VLZMEDIA#logo.png")));
    }

    TEST (PadsPanel, ADropEmitsOnceAndAVanishingSourceClearsThePreview)
    {
        PadsOnConsole f;
        ASSERT_TRUE (f.c.ok);
        std::vector<std::pair<int, juce::String>> drops;
        auto d = f.panel.mediaDropped.connect_scoped ([&] (const std::pair<int, juce::String>& p) { drops.push_back (p); });
        auto& pad = f.panel.getScenePad (4);

        auto source = std::make_unique<juce::Component>();
        pad.itemDragEnter (drag ("VLZMEDIA#clip.mp4", source.get()));
        EXPECT_EQ (pad.getDraggedName(), "clip.mp4");
        pad.itemDropped (drag ("VLZMEDIA#clip.mp4", source.get()));
        EXPECT_EQ (drops, (std::vector<std::pair<int, juce::String>> { { 4, "clip.mp4" } }));
        EXPECT_TRUE (pad.getDraggedName().isEmpty());

        pad.itemDragEnter (drag ("VLZMEDIA#song.wav", source.get()));
        source.reset();
        EXPECT_TRUE (pad.getDraggedName().isEmpty());
        EXPECT_EQ (drops.size(), 1u);
    }

    TEST (PadsPanel, WithoutAConsoleThePadsShowNoneOfTheLastConsolesColoursAndModes)
    {
        PadsOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.report ({ msg ("/device/buttons/1/colour", { 14 }), msg ("/uiButtonMode", { 4 }) }));
        EXPECT_EQ (f.consoleColourOfPad (0).getARGB(), 0xffff0055u);
        EXPECT_TRUE (f.panel.mediaMode.get());

        f.device = noDeviceUID;
        EXPECT_EQ (f.consoleColourOfPad (0), juce::Colour (VLZephanPadButton::unlitColour));
        EXPECT_FALSE (f.panel.mediaMode.get());

        // The console's later reports no longer reach the pads.
        ASSERT_TRUE (f.report ({ msg ("/device/buttons/1/colour", { 5 }), msg ("/uiButtonMode", { 4 }) }));
        EXPECT_EQ (f.consoleColourOfPad (0), juce::Colour (VLZephanPadButton::unlitColour));
        EXPECT_FALSE (f.panel.mediaMode.get());
    }

    TEST (PadsPanel, OnlyPadsWhoseColourChangedRepaint)
    {
        PadsOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.report ({ msg ("/device/buttons/1/colour", { 5 }) }));

        std::vector<testsupport::RepaintRecorder*> recorders;

        for (int i = 0; i < 7; ++i)
            recorders.push_back (&testsupport::RepaintRecorder::attachTo (f.panel.getScenePad (i)));

        // Pad A is told its colour again, pad B gets a new one.
        ASSERT_TRUE (f.report ({ msg ("/device/buttons/1/colour", { 5 }), msg ("/device/buttons/2/colour", { 8 }) }));

        for (int i = 0; i < 7; ++i)
            EXPECT_EQ (recorders[(size_t) i]->isEmpty(), i != 1) << "pad " << i;
    }

    TEST (PadsPanel, Pictures)
    {
        PadsOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.report ({ msg ("/device/buttons/1/colour", { 14 }), msg ("/device/buttons/2/colour", { 21 }),
                                 msg ("/device/buttons/3/colour", { 19 }), msg ("/device/buttons/8/colour", { 5 }),
                                 msg ("/device/buttons/9/colour", { 10 }), msg ("/device/buttons/14/colour", { 1 }),
                                 msg ("/device/buttons/105/colour", { 14 }), msg ("/device/buttons/106/colour", { 5 }),
                                 msg ("/device/buttons/102/colour", { 16 }) }));
        f.panel.selectedPad = 3;
        testsupport::renderToPng (f.panel, "PadsPanel-board0.png");

        f.c.slotOf (f.c.key())->video.boardModel = QuenlorBoardConfig::Model (1);
        f.panel.padActive[1] = true;
        f.panel.padProgress[1] = 0.3f;
        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 4 }) }));
        juce::Component source;
        f.panel.getScenePad (3).itemDragEnter (drag ("VLZMEDIA#clip.mp4", &source));
        testsupport::renderToPng (f.panel, "PadsPanel-board1.png");
        f.panel.getScenePad (3).itemDragExit (drag ("VLZMEDIA#clip.mp4", &source));
    }
}
