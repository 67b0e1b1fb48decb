// The scene builder window's content on the mirror of a simulated video console: its layout,
// what it edits for the console's state, the pads' presses, moves and drops, the setup
// dialogues and unbinding.

#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/media/MediaLibraryPanel.h"
#include "videoconsole/ui/sceneeditor/ControlPanel.h"
#include "videoconsole/ui/sceneeditor/PadsPanel.h"
#include "videoconsole/ui/sceneeditor/RecStreamViewPanel.h"
#include "videoconsole/ui/sceneeditor/TransitionsPanel.h"
#include "videoconsole/ui/sceneeditor/VideoPanel.h"
#include "videoconsole/ui/kit/QuenlorShowButton.h"
#include "videoconsole/ui/windows/SceneBuilderRig.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace scenebuildertests
{
    using audiopages::msg;
    using audiopages::until;
    using Mode = UIVideoModeType;

    TEST (SceneBuilderLayout, DefaultSizeGivesTheWindowsRectangles)
    {
        BuilderOnConsole f;
        auto& b = *f.builder;
        b.setSize (1323, 720);
        EXPECT_EQ (b.getMediaLibrary().getBounds(), juce::Rectangle<int> (17, 0, 229, 720));
        EXPECT_EQ (b.getShowButton().getPosition(), juce::Point<int> (276, 27));
        EXPECT_EQ (b.getRecStreamView().getBounds(), juce::Rectangle<int> (1074, 22, 232, 66));
        EXPECT_EQ (b.getControlPanel().getBounds(), juce::Rectangle<int> (1074, 99, 232, 544));
        EXPECT_EQ (b.getTransitions().getBounds(), juce::Rectangle<int> (1074, 647, 232, 46));
        EXPECT_EQ (b.getLocalArea (&b.getVideoPanel(), b.getVideoPanel().getLocalBounds()), juce::Rectangle<int> (276, 99, 768, 432));
        // The part of the window the context draws: the picture and a margin for its handles.
        EXPECT_EQ (b.getPictureSurface().getBounds(), juce::Rectangle<int> (276, 99, 768, 432).expanded (VLZephanSceneBuilderComponent::pictureMargin));
        EXPECT_EQ (b.getPads().getBounds(), juce::Rectangle<int> (276, 548, 768, 143));
        EXPECT_EQ (b.getDialogues().getBounds(), b.getLocalBounds());

        for (auto width : { 292, 100, 0 })
        {
            b.setSize (width, 200);

            for (auto* child : b.getChildren())
                EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0) << width;
        }
    }

    TEST (SceneBuilderModes, PrecedenceOfTheConsolesState)
    {
        using In = VLZephanSceneBuilderComponent::ModeInputs;
        auto in = [] (int button, juce::String menu, int selection) {
            In i;
            i.buttonMode = button;
            i.menu = menu;
            i.selection = selection;
            return i;
        };
        auto empty = in (0, "menuFadeToBlackMode", 2);
        empty.sceneEmpty = true;
        auto unsaved = in (0, "", -1);
        unsaved.unsavedScene = true;
        auto unsavedInMedia = unsaved;
        unsavedInMedia.buttonMode = 4;
        auto media = in (4, "", -1065);
        media.mediaPads = true;
        media.mediaIndex = 0;
        auto overlay = in (5, "", -2065);
        overlay.overlayPads = true;
        auto overlayOnInput = overlay;
        overlayOnInput.selection = -65;

        const std::vector<std::pair<In, Mode>> table {
            { in (7, "menuLumaKeySelect", 3), Mode::SceneSetup },
            { empty, Mode::EmptyScene },
            { in (0, "menuFadeToBlackMode", 3), Mode::FadeToBlack },
            { in (0, "", 3), Mode::SceneEdit },
            { unsaved, Mode::SceneEdit },
            { unsavedInMedia, Mode::Idle },
            { in (0, "menuSavedScene", -1), Mode::SceneEdit },
            { in (0, "menuLumaKeySelect", -65), Mode::KeyingSetup },
            { in (0, "", -60), Mode::VideoInputEdit },
            { media, Mode::MediaFileEdit },
            { overlay, Mode::OverlayEdit },
            { overlayOnInput, Mode::VideoInputEdit },
            { in (99, "", -1), Mode::Idle },
            { in (-5, "", 7), Mode::Idle },
        };

        for (size_t i = 0; i < table.size(); ++i)
            EXPECT_EQ (VLZephanSceneBuilderComponent::modeFor (table[i].first), table[i].second) << "row " << i;
    }

    TEST (SceneBuilderOnConsole, SelectionBindsTheEditingRecordsBothWays)
    {
        BuilderOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.bind();
        auto& b = *f.builder;
        f.useLayer (2);
        f.m().scenes[2].name.set ("Interview");

        f.m().selectedItem = 2;
        EXPECT_EQ (b.sceneEdit.sceneIndex.get(), 2);
        EXPECT_EQ (b.sceneEdit.scene.name.get(), "Interview");
        EXPECT_EQ (b.mode.get(), Mode::SceneEdit);
        EXPECT_EQ (b.getPads().selectedPad.get(), 3);

        b.sceneEdit.scene.name.set ("Panel");
        EXPECT_EQ (f.m().scenes[2].name.get(), "Panel");
        f.m().scenes[2].name.set ("Console side");
        EXPECT_EQ (b.sceneEdit.scene.name.get(), "Console side");

        // An empty slot is edited as such; the next selection drops the old binding.
        f.m().selectedItem = 4;
        EXPECT_EQ (b.mode.get(), Mode::EmptyScene);
        b.sceneEdit.scene.name.set ("Stray");
        EXPECT_EQ (f.m().scenes[2].name.get(), "Console side");

        f.m().selectedItem = -63;
        EXPECT_EQ (b.mode.get(), Mode::VideoInputEdit);
        EXPECT_EQ (b.getPads().selectedPad.get(), 10);

        // Ids outside every range select nothing.
        for (auto id : { 7, -66, -59, -1058, 5000 })
        {
            f.m().selectedItem = id;
            EXPECT_EQ (b.sceneEdit.sceneIndex.get(), -1) << id;
            EXPECT_EQ (b.mediaEdit.slotIndex.get(), -1) << id;
            EXPECT_EQ (b.mode.get(), Mode::Idle) << id;
        }
    }

    TEST (SceneBuilderOnConsole, PadsSelectAndInspectModeFollowsTheConsole)
    {
        BuilderOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.bind();
        auto& b = *f.builder;
        auto& pads = b.getPads();
        f.useLayer (2);

        pads.scenePadClicked (2);
        EXPECT_EQ (f.m().selectedItem.get(), 2);
        EXPECT_EQ (b.mode.get(), Mode::SceneEdit);
        pads.inputPadClicked (1);
        EXPECT_EQ (f.m().selectedItem.get(), -64);
        EXPECT_EQ (b.mode.get(), Mode::VideoInputEdit);
        pads.scenePadClicked (2);

        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 12 }) }));
        EXPECT_TRUE (b.inspectMode.get());
        f.m().previewCurrent = 3;
        EXPECT_EQ (f.m().selectedItem.get(), 3) << "the window edits what the console previews";
        pads.inputPadClicked (0);
        EXPECT_EQ (f.m().selectedItem.get(), 3) << "input pads do nothing while inspecting";
        f.m().previewCurrent = 5000;
        EXPECT_EQ (f.m().selectedItem.get(), 3) << "a preview naming nothing changes nothing";
        pads.button14Clicked();
        EXPECT_EQ (b.mode.get(), Mode::FadeToBlack);

        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 0 }) }));
        EXPECT_FALSE (b.inspectMode.get());
        EXPECT_EQ (f.m().selectedItem.get(), 2) << "leaving restores the selection";
    }

    // The media and overlay pads name other items than the scene pads: showing or hiding them
    // reads the selection again.
    TEST (SceneBuilderOnConsole, MediaPadsShownOrHiddenReadTheSelectionAgain)
    {
        BuilderOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.bind();
        auto& b = *f.builder;
        f.useLayer (3);
        f.m().selectedItem = 3;
        ASSERT_EQ (b.sceneEdit.sceneIndex.get(), 3);

        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 4 }) }));
        EXPECT_EQ (b.sceneEdit.sceneIndex.get(), -1) << "the scene is no longer edited";
        EXPECT_EQ (b.mediaEdit.slotIndex.get(), -1);
        EXPECT_EQ (b.getPads().selectedPad.get(), -1);
        EXPECT_EQ (b.mode.get(), Mode::Idle);
        f.m().scenes[3].name.set ("Console side");
        EXPECT_NE (b.sceneEdit.scene.name.get(), "Console side") << "nor bound";

        f.m().selectedItem = -1063;
        ASSERT_EQ (b.mediaEdit.slotIndex.get(), 2);
        ASSERT_EQ (b.mode.get(), Mode::MediaFileEdit);

        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 0 }) }));
        EXPECT_EQ (b.mediaEdit.slotIndex.get(), -1) << "no media slot once the media pads are gone";
        EXPECT_EQ (b.mode.get(), Mode::Idle);
    }

    TEST (SceneBuilderOnConsole, OverlayPadsHiddenRestoreTheSelectionOfTheirShowing)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        BuilderOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.bind();
        auto& b = *f.builder;
        f.useLayer (2);
        f.m().selectedItem = 2;

        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 5 }) }));
        f.m().selectedItem = -2061;
        ASSERT_EQ (b.overlayEdit.selectedOverlay.get(), 4);
        ASSERT_EQ (b.mode.get(), Mode::OverlayEdit);

        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 0 }) }));
        EXPECT_EQ (f.m().selectedItem.get(), 2);
        EXPECT_EQ (b.sceneEdit.sceneIndex.get(), 2);
        EXPECT_EQ (b.overlayEdit.selectedOverlay.get(), -1);
        EXPECT_EQ (b.mode.get(), Mode::SceneEdit);

        // Hidden while inspecting, then shown and hidden again: the last showing's selection
        // comes back, not none.
        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 5 }) }));
        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 14 }) }));
        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 0 }) }));
        f.m().selectedItem = 2;
        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 5 }) }));
        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 0 }) }));
        EXPECT_EQ (f.m().selectedItem.get(), 2);
        EXPECT_EQ (b.mode.get(), Mode::SceneEdit);
    }

    TEST (SceneBuilderOnConsole, InspectingIgnoresThePadsShownOrHidden)
    {
        BuilderOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.bind();
        auto& b = *f.builder;
        f.useLayer (2);
        f.m().selectedItem = 2;

        // Inspecting media, the console previews media slot 2; then inspecting overlays.
        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 13 }) }));
        ASSERT_TRUE (b.inspectMode.get());
        f.m().previewCurrent = -1063;
        ASSERT_EQ (b.mediaEdit.slotIndex.get(), 2);

        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 14 }) }));
        EXPECT_EQ (f.m().selectedItem.get(), -1063);
        EXPECT_EQ (b.mediaEdit.slotIndex.get(), 2) << "the media pads hidden change nothing";

        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 0 }) }));
        EXPECT_EQ (f.m().selectedItem.get(), 2) << "the selection before inspecting, not one the overlay pads saved";
        EXPECT_EQ (b.sceneEdit.sceneIndex.get(), 2);
        EXPECT_EQ (b.mode.get(), Mode::SceneEdit);
    }

    TEST (SceneBuilderOnConsole, SetupModesShowTheDialogueAndCancelPressesTheConsoleButton)
    {
        struct Row
        {
            std::vector<juce::OSCMessage> enter, leave;
            Mode mode;
            int button;
        };
        const std::vector<Row> table {
            { { msg ("/uiButtonMode", { 7 }) }, { msg ("/uiButtonMode", { 0 }) }, Mode::SceneSetup, 103 },
            { { msg ("/menuSelected", { juce::String ("menuLumaKeySelect") }) }, { msg ("/menuSelected", { juce::String ("menuMain") }) }, Mode::KeyingSetup, 104 },
        };

        for (const auto& row : table)
        {
            BuilderOnConsole f;
            ASSERT_TRUE (f.c.ok);
            f.bind();
            auto& b = *f.builder;
            ASSERT_TRUE (f.report (row.enter));
            EXPECT_EQ (b.mode.get(), row.mode);
            EXPECT_TRUE (b.getDialogues().isVisible());
            f.c.sentSinceLastLook();

            b.getDialogues().getFirstButton().triggerClick();
            testsupport::runMessageLoopFor (std::chrono::milliseconds (50));
            const auto prefix = "/device/button i:" + juce::String (row.button);
            EXPECT_EQ (f.c.sentSinceLastLook(), (std::vector<juce::String> { prefix + " i:1", prefix + " i:0" }));

            ASSERT_TRUE (f.report (row.enter));
            b.getDialogues().setVisible (true);
            ASSERT_TRUE (f.report (row.leave));
            EXPECT_NE (b.mode.get(), row.mode);
            EXPECT_FALSE (b.getDialogues().isVisible());
        }
    }

    TEST (SceneBuilderOnConsole, MovesNameRealSlotsAndEndSoon)
    {
        BuilderOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.bind();
        auto& b = *f.builder;
        auto& pads = b.getPads();
        f.useLayer (2);
        f.m().selectedItem = 2;
        f.c.sentSinceLastLook();

        pads.moveMode = true;
        pads.scenePadClicked (2);
        EXPECT_TRUE (f.c.sentSinceLastLook (0, 100).empty()) << "the same slot moves nowhere";
        pads.moveMode = true;
        pads.scenePadClicked (4);
        EXPECT_EQ (f.c.sentSinceLastLook(), (std::vector<juce::String> { "/show/moveScene i:3 i:5" }));
        EXPECT_TRUE (until ([&] { return ! pads.moveMode.get(); }, 30000));

        // With nothing bound a move sends nothing.
        f.m().selectedItem = -1;
        pads.moveMode = true;
        pads.scenePadClicked (4);
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());

        // The end of a move may come after the window is gone.
        pads.moveMode = true;
        pads.scenePadClicked (3);
        f.builder.reset();
        testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
    }

    TEST (SceneBuilderOnConsole, DropsAssignBySlotAndButtonMode)
    {
        struct Row
        {
            int buttonMode, slot;
            int media, overlay;
        };
        const std::vector<Row> table { { 4, 2, 1, 0 }, { 13, 2, 1, 0 }, { 5, 2, 0, 1 }, { 0, 2, 0, 0 }, { 4, -1, 0, 0 }, { 5, 7, 0, 0 } };

        BuilderOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.bind();
        std::vector<std::pair<int, juce::String>> media;
        std::vector<std::pair<int, MultiLayerSource>> overlays;
        sigslot::scoped_connection a = f.m().assignMediaFile.connect ([&] (std::pair<int, juce::String> p) { media.push_back (p); });
        sigslot::scoped_connection o = f.m().assignOverlay.connect ([&] (std::pair<int, MultiLayerSource> p) { overlays.push_back (p); });

        for (const auto& row : table)
        {
            media.clear();
            overlays.clear();
            f.m().uiButtonMode = eButtonMode (row.buttonMode);
            f.builder->getPads().mediaDropped (std::pair<int, juce::String> { row.slot, "clip.mp4" });
            ASSERT_EQ ((int) media.size(), row.media) << row.buttonMode << " " << row.slot;
            ASSERT_EQ ((int) overlays.size(), row.overlay) << row.buttonMode << " " << row.slot;

            if (row.media == 1)
            {
                EXPECT_EQ (media[0], (std::pair<int, juce::String> { 2, "clip.mp4" }));
            }

            if (row.overlay == 1)
            {
                EXPECT_EQ (overlays[0].first, 2);
                EXPECT_EQ (overlays[0].second.kind, 3);
                EXPECT_EQ (overlays[0].second.name, "clip.mp4");
            }
        }
    }

    TEST (SceneBuilderOnConsole, ClosingUnbindsAndResets)
    {
        BuilderOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.bind();
        auto& b = *f.builder;
        f.useLayer (1);
        f.m().selectedItem = 1;
        f.busy = "Exporting";
        EXPECT_TRUE (b.getProgressOverlay().shown.get());
        f.dim = true;
        EXPECT_TRUE (b.getDimLayer().isVisible());
        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 7 }) }));

        f.uid = noDeviceUID;
        EXPECT_EQ (b.mode.get(), Mode::Idle);
        EXPECT_EQ (b.sceneEdit.sceneIndex.get(), -1);
        EXPECT_FALSE (b.getDialogues().isVisible());
        EXPECT_FALSE (b.getProgressOverlay().shown.get());

        // The console's later changes no longer reach the window.
        f.m().selectedItem = 1;
        EXPECT_EQ (b.sceneEdit.sceneIndex.get(), -1);
        f.m().uiButtonMode = eButtonMode (12);
        EXPECT_FALSE (b.inspectMode.get());
    }

    // Rendered for looking at: a scene being edited, then the scene setup dialogue over it.
    TEST (SceneBuilderOnConsole, RendersTheSceneEditAndTheSetupDialogue)
    {
        BuilderOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.bind();
        auto& b = *f.builder;
        f.useLayer (2);
        f.m().scenes[2].name.set ("Interview");
        f.m().selectedItem = 2;
        testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
        EXPECT_TRUE (testsupport::renderToPng (b, "scene-builder-scene-edit.png").existsAsFile());

        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 7 }) }));
        testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
        EXPECT_TRUE (testsupport::renderToPng (b, "scene-builder-scene-setup.png").existsAsFile());
    }

    TEST (SceneBuilderOpenGL, OnlyCoreContextsFrom32On)
    {
        constexpr int core = 1, compatibility = 2;
        const std::vector<std::tuple<const char*, int, bool>> table {
            { "4.5 (Core Profile) Mesa 22.3.6", core, true },
            { "3.2", core, true },
            { "3.1 Mesa 22.3.6", core, false },
            { "2.1 Mesa 22.3.6", compatibility, false },
            { "4.6", compatibility, false },
            { "", core, false },
            { nullptr, core, false },
        };

        for (const auto& [text, mask, usable] : table)
            EXPECT_EQ (VLZephanSceneBuilderComponent::isUsableContext (text, mask), usable) << (text != nullptr ? text : "null");
    }

    TEST (SceneBuilderOpenGL, FallbackLeavesAWindowThatPaints)
    {
        BuilderOnConsole f;
        auto& b = *f.builder;
        b.useSoftwareFallback();
        EXPECT_FALSE (b.getVideoPanel().openGLSupported.get());
        EXPECT_FALSE (b.getOpenGLContext().isAttached());
        b.useSoftwareFallback();
        EXPECT_TRUE (testsupport::renderToPng (b, "scene-builder-no-opengl.png").existsAsFile());
    }
}
