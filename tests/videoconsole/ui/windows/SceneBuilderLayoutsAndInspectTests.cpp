// The scene builder's content on the mirror of a simulated video console: a new scene taking the
// console's picture-in-picture layout, the network camera of a network input, the editing
// state reset with each selection, and the inspect button over a hovered pad.

#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/sceneeditor/PadsPanel.h"
#include "videoconsole/ui/sceneeditor/VideoPanel.h"
#include "videoconsole/ui/windows/SceneBuilderRig.h"

#include <gtest/gtest.h>

namespace scenebuilderlayouttests
{
    using audiopages::msg;
    using Mode = UIVideoModeType;

    /** Bound to the console from the start. */
    struct Builder : scenebuildertests::BuilderOnConsole
    {
        Builder() { bind(); }

        VLZephanSceneBuilderComponent& b() { return *builder; }

        static juce::OSCMessage element (int number, const char* kind, const char* name)
        {
            return msg ("/device/pipLayout/" + juce::String (number) + "/element", { juce::String (kind), juce::String (name) });
        }

        /** Every layer's index, transform and source, to compare before and after. */
        std::vector<juce::String> layers()
        {
            std::vector<juce::String> out;

            for (auto& l : b().sceneEdit.scene.layers)
                out.push_back (juce::String (l.index.get()) + " " + l.transform.get().toWireText() + " " + juce::String (l.source.get().kind) + ":"
                               + juce::String (l.source.get().index) + ":" + l.source.get().name);

            return out;
        }
    };

    // The simulated console's catalogue: two picture-in-picture layouts, then "Side by side",
    // whose halves are (0, 270) and (960, 270) at half size.
    TEST (SceneBuilderPipLayouts, ANewSceneTakesTheLayoutOfTheCatalogue)
    {
        Builder f;
        ASSERT_TRUE (f.c.ok);
        auto& scene = f.b().sceneEdit.scene;
        ASSERT_EQ (f.b().sceneEdit.sceneIndex.get(), -1);

        ASSERT_TRUE (f.report ({ msg ("/device/pipLayout/type", { 3 }) }));
        EXPECT_EQ (scene.layout.get(), 2);
        EXPECT_EQ (scene.layers[0].transform.get().target, juce::Rectangle<int> (0, 270, 960, 540));
        EXPECT_EQ (scene.layers[1].transform.get().target, juce::Rectangle<int> (960, 270, 960, 540));
        EXPECT_EQ (scene.layers[1].transform.get().rect, QuenlorTypes::frameRectangle) << "only the placement is the layout's";

        for (int j = 0; j < 10; ++j)
            EXPECT_EQ (scene.layers[(size_t) j].index.get(), j < 2 ? j : -1) << j;

        // The first layout has a corner picture of a quarter of the frame.
        ASSERT_TRUE (f.report ({ msg ("/device/pipLayout/type", { 1 }) }));
        EXPECT_EQ (scene.layout.get(), 0);
        EXPECT_EQ (scene.layers[1].transform.get().target, juce::Rectangle<int> (96, 756, 480, 270));

        // A type the catalogue lacks, or none, changes nothing.
        const auto before = f.layers();

        for (auto type : { 4, 99, 0, -7 })
        {
            ASSERT_TRUE (f.report ({ msg ("/device/pipLayout/type", { type }) }));
            EXPECT_EQ (scene.layout.get(), 0) << type;
            EXPECT_EQ (f.layers(), before) << type;
        }
    }

    TEST (SceneBuilderPipLayouts, TheElementsSourcesFillOnlyTheTenLayers)
    {
        Builder f;
        ASSERT_TRUE (f.c.ok);
        auto& layers = f.b().sceneEdit.scene.layers;
        ASSERT_TRUE (f.report ({ msg ("/device/pipLayout/type", { 3 }) }));

        ASSERT_TRUE (f.report ({ Builder::element (1, "videoInput", "2"), Builder::element (2, "mediaButton", "9"),
                                 Builder::element (4, "mediaFile", "/media/logo.png") }));
        EXPECT_EQ (layers[0].source.get(), MultiLayerSource (1, 1, {}));
        EXPECT_EQ (layers[1].source.get().kind, 0) << "a media button past the seven is no source";
        EXPECT_EQ (layers[3].source.get(), MultiLayerSource (3, 0, "/media/logo.png"));
        EXPECT_EQ (layers[3].index.get(), 3);

        // Keys past the ten layers (the console numbers them from 1) are left out.
        const auto before = f.layers();
        ASSERT_TRUE (f.report ({ Builder::element (13, "videoInput", "1"), Builder::element (11, "videoInput", "3") }));
        EXPECT_EQ (f.m().deviceSettings.pipLayout.pipLayouts.get().count (12), 1u);
        EXPECT_EQ (f.layers(), before);
    }

    TEST (SceneBuilderPipLayouts, ASavedSceneKeepsItsOwnLayout)
    {
        Builder f;
        ASSERT_TRUE (f.c.ok);
        auto& saved = f.m().scenes[2];
        saved.layers[0].index.set (0);
        saved.layout.set (1);
        f.m().selectedItem = 2;
        ASSERT_EQ (f.b().sceneEdit.sceneIndex.get(), 2);
        f.c.sentSinceLastLook();

        ASSERT_TRUE (f.report ({ msg ("/device/pipLayout/type", { 3 }), Builder::element (2, "videoInput", "4") }));
        EXPECT_EQ (f.b().sceneEdit.scene.layout.get(), 1);
        EXPECT_EQ (saved.layout.get(), 1);
        EXPECT_EQ (saved.layers[1].index.get(), -1);
        EXPECT_TRUE (f.c.sentSinceLastLook().empty()) << "nothing of the layout reaches the saved scene";

        // Selecting no scene again makes the working scene a new one, which takes the layout.
        f.m().selectedItem = -1;
        EXPECT_EQ (f.b().sceneEdit.scene.layout.get(), 2);
        EXPECT_EQ (f.b().sceneEdit.scene.layers[1].source.get(), MultiLayerSource (1, 3, {}));
    }

    TEST (SceneBuilderNetworkSource, ANetworkInputsCameraIsBoundWhileItIsSelected)
    {
        Builder f;
        ASSERT_TRUE (f.c.ok);
        auto& b = f.b();
        auto& m = f.m();
        const auto network = [] (int n) { return QuenlorTypes::VideoSourceType (7 + n); };
        m.ndiSources[1].nameAndAddress = { "CAM 2", "192.168.1.42" };
        m.ndiSources[2].nameAndAddress = { "CAM 3", "192.168.1.43" };
        m.videoInputs[2].type = network (2);

        m.selectedItem = -63;
        EXPECT_EQ (b.workingNetworkSource.nameAndAddress.get().first, "CAM 2");
        b.workingNetworkSource.ptzEnabled.set (true);
        EXPECT_TRUE (m.ndiSources[1].ptzEnabled.get()) << "both ways";

        // The console switching the input to another network source moves the binding.
        m.videoInputs[2].type = network (3);
        EXPECT_EQ (b.workingNetworkSource.nameAndAddress.get().first, "CAM 3");
        b.workingNetworkSource.nameAndAddress.set ({ "CAM 3b", "192.168.1.53" });
        EXPECT_EQ (m.ndiSources[2].nameAndAddress.get().first, "CAM 3b");
        EXPECT_EQ (m.ndiSources[1].nameAndAddress.get().first, "CAM 2") << "the old camera is let go";

        // An input that is no network source, another selection and closing bind nothing.
        const auto loose = [&] {
            const auto was = m.ndiSources[2].ptzEnabled.get();
            b.workingNetworkSource.ptzEnabled.set (! b.workingNetworkSource.ptzEnabled.get());
            return m.ndiSources[2].ptzEnabled.get() == was;
        };
        m.videoInputs[2].type = QuenlorTypes::VideoSourceType (0);
        EXPECT_TRUE (loose());
        m.videoInputs[2].type = network (3);
        m.selectedItem = 1;
        EXPECT_TRUE (loose());
        m.selectedItem = -63;
        EXPECT_FALSE (loose());
        f.uid = noDeviceUID;
        EXPECT_TRUE (loose());
    }

    TEST (SceneBuilderEditingState, EachSelectionStartsTheEditorsStateAfresh)
    {
        Builder f;
        ASSERT_TRUE (f.c.ok);
        auto& b = f.b();
        f.useLayer (2);
        f.m().scenes[2].layers[1].index.set (1);
        QuenlorTypes::TransformInfo box;
        box.target = { 10, 20, 300, 200 };

        for (auto next : { 2, -64, -1 })
        {
            b.sceneAuxA = 1;
            b.sceneAuxB = 0;
            b.videoInputFlag = true;
            b.videoInputTransform = box;
            f.m().selectedItem = next;
            EXPECT_EQ (b.sceneAuxA.get(), -1) << next;
            EXPECT_EQ (b.sceneAuxB.get(), -1) << next;
            EXPECT_FALSE (b.videoInputFlag.get()) << next;
            EXPECT_EQ (b.videoInputTransform.get(), QuenlorTypes::TransformInfo()) << next;
        }

        // An overlay slot chosen on the overlay pads starts with the overlay not adjusted.
        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 5 }) }));
        b.overlayFlag = true;
        f.m().selectedItem = -2063;
        EXPECT_EQ (b.overlayEdit.selectedOverlay.get(), 2);
        EXPECT_FALSE (b.overlayFlag.get());
    }

    TEST (SceneBuilderInspectButton, SitsOnTheHoveredPadsCornerAndPressesIt)
    {
        Builder f;
        ASSERT_TRUE (f.c.ok);
        auto& b = f.b();
        auto& pads = b.getPads();
        auto& button = b.getInspectButton();
        f.useLayer (2);
        f.useLayer (6);

        const auto centreOf = [&] (int padId) {
            const auto* pad = pads.findButton (padId);
            return pads.getPosition() + pad->getBounds().getTopRight();
        };

        struct Row
        {
            int pad;
            bool shown;
        };

        for (const auto& row : std::vector<Row> { { 3, true }, { 7, true }, { 2, false }, { 8, true }, { 13, true }, { 14, true }, { 101, false } })
        {
            pads.hoveredPad = row.pad;
            EXPECT_EQ (button.isVisible(), row.shown) << row.pad;

            if (row.shown)
            {
                EXPECT_EQ (button.getBounds().getCentre(), centreOf (row.pad)) << row.pad;
                EXPECT_EQ (button.getBounds().getWidth(), 29);
            }
        }

        // Pad 14 sits under the last scene pad, in the input row.
        pads.hoveredPad = 14;
        EXPECT_EQ (button.getBounds().getCentre() - pads.getPosition(), juce::Point<int> (pads.findButton (14)->getX() + 74, 74));

        pads.hoveredPad = -1;
        EXPECT_FALSE (button.isVisible());
        pads.hoveredPad = 3;
        pads.moveMode = true;
        EXPECT_FALSE (button.isVisible()) << "no inspecting during a move";
        pads.moveMode = false;

        // A click acts for the pad it was placed on.
        const auto click = [&] (int padId) {
            pads.hoveredPad = padId;
            button.triggerClick();
            testsupport::runMessageLoopFor (std::chrono::milliseconds (30));
        };
        click (3);
        EXPECT_EQ (f.m().selectedItem.get(), 2);
        click (9);
        EXPECT_EQ (f.m().selectedItem.get(), -64);
        click (14);
        EXPECT_EQ (b.mode.get(), Mode::FadeToBlack);
    }

    // On screen, with the display's pointer moved for real (the suite runs apart from the other
    // pointer tests): leaving the pad for the button must not take the button away, or it could
    // never be clicked. The window draws its frames only when something is new, so nothing but
    // the dispatch of X input waiting in Xlib, which the application owns (and the rig), sends the pointer's
    // moves and brings back what they cause.
    TEST (SceneBuilderInspectOnScreen, TheButtonStaysWhileThePointerMovesFromThePadOntoIt)
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "needs a display";

        Builder f;
        ASSERT_TRUE (f.c.ok);
        auto& b = f.b();
        auto& pads = b.getPads();
        auto& button = b.getInspectButton();
        f.useLayer (2);
        b.addToDesktop (0);
        b.setTopLeftPosition (0, 0);
        b.setVisible (true);
        auto mouse = juce::Desktop::getInstance().getMainMouseSource();
        const auto moveTo = [&] (juce::Point<int> local) {
            b.toFront (false);
            mouse.setScreenPosition (b.localPointToGlobal (local).toFloat());
        };

        moveTo (pads.getPosition() + pads.findButton (3)->getBounds().getCentre());
        EXPECT_TRUE (audiopages::until ([&] { return button.isVisible(); }, 30000));

        // The half of the button above the pad's top edge.
        moveTo (button.getBounds().getCentre().translated (0, -8));
        EXPECT_TRUE (audiopages::until ([&] { return pads.hoveredPad.get() == -1 && button.isMouseOver(); }, 30000));
        EXPECT_TRUE (button.isVisible());

        moveTo (b.getLocalArea (&b.getVideoPanel(), b.getVideoPanel().getLocalBounds()).getCentre());
        EXPECT_TRUE (audiopages::until ([&] { return ! button.isVisible(); }, 30000));
        b.removeFromDesktop();
    }

    TEST (SceneBuilderInspectButton, MediaAndOverlayPadsShowItOnlyForFilledSlots)
    {
        Builder f;
        ASSERT_TRUE (f.c.ok);
        auto& b = f.b();
        auto& pads = b.getPads();
        f.m().mediaFiles[0].filePath = "/media/clip.mp4";
        f.m().mediaFiles[1].filePath = "/";
        f.m().mediaFiles[2].filePath = "";
        f.m().overlays[3].source = MultiLayerSource (3, 0, "/media/logo.png");
        f.m().overlays[0].source = MultiLayerSource();

        struct Row
        {
            int buttonMode, pad;
            bool shown;
        };

        for (const auto& row : std::vector<Row> { { 4, 1, true }, { 4, 2, false }, { 4, 3, false }, { 5, 4, true }, { 5, 1, false } })
        {
            ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { row.buttonMode }) }));
            pads.hoveredPad = -1;
            pads.hoveredPad = row.pad;
            EXPECT_EQ (b.getInspectButton().isVisible(), row.shown) << row.buttonMode << " " << row.pad;
        }
    }

    // Rendered for looking at: inspecting with the eye beside INSPECT, the inspect button on a
    // hovered pad, and the two setup dialogues with their pictures.
    TEST (SceneBuilderInspectButton, RendersInspectAndTheSetupDialogues)
    {
        Builder f;
        ASSERT_TRUE (f.c.ok);
        auto& b = f.b();
        f.useLayer (2);
        f.m().selectedItem = 2;
        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 12 }) }));
        b.getPads().hoveredPad = 3;
        testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
        EXPECT_TRUE (testsupport::renderToPng (b, "scene-builder-inspect.png").existsAsFile());

        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 7 }) }));
        testsupport::runMessageLoopFor (std::chrono::milliseconds (50));
        EXPECT_TRUE (testsupport::renderToPng (b, "scene-builder-scene-setup-icon.png").existsAsFile());

        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 0 }) }));
        f.m().selectedItem = -1;
        ASSERT_TRUE (f.report ({ msg ("/menuSelected", { juce::String ("menuLumaKeySelect") }) }));
        testsupport::runMessageLoopFor (std::chrono::milliseconds (50));
        EXPECT_TRUE (b.getDialogues().isVisible());
        EXPECT_TRUE (testsupport::renderToPng (b, "scene-builder-keying-setup.png").existsAsFile());
    }
}
