// The video source pickers on the mirror model of a console the session has found: what each
// menu lists, what a choice writes, and what closes a menu without writing.

#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/MessageLoop.h"
#include "support/OpenMenus.h"
#include "support/SessionOnSimulatedBus.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/pickers/VideoSourceSelector.h"

#include <gtest/gtest.h>

namespace pickertests
{
    struct Row
    {
        int id;
        juce::String text;
        bool enabled;
        bool isSubmenu;
    };

    /** Every row of a menu and its submenus, in order. */
    std::vector<Row> rowsOf (const juce::PopupMenu& menu)
    {
        std::vector<Row> rows;

        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            const auto& item = it.getItem();
            rows.push_back ({ item.itemID, item.text, item.isEnabled, item.subMenu != nullptr });
        }

        return rows;
    }

    std::optional<Row> rowWithText (const juce::PopupMenu& menu, const juce::String& text)
    {
        for (const auto& r : rowsOf (menu))
            if (r.text == text)
                return r;

        return std::nullopt;
    }

    bool listsId (const juce::PopupMenu& menu, int id)
    {
        const auto rows = rowsOf (menu);
        return std::any_of (rows.begin(), rows.end(), [id] (const Row& r) { return r.id == id && ! r.isSubmenu; });
    }

    /** A session that has found one console, with inputs, media slots and scenes filled. */
    struct ConsoleModel
    {
        ConsoleModel()
        {
            s.start();
            QuenlorDevices::Reply reply;
            reply.senderAddress = "127.0.0.2";
            reply.text = peers::VideoConsoleDiscoveryPeer::replyXml ("Picker console", "PK-1", "1.2.3");
            reply.connectionType = QuenlorDevices::ethernet;
            s.session->getVideoConsoles().getDiscovery().applyReplies ({ reply });
            selected = key;

            auto& m = model();
            m.videoInputs[0].name = "Stage";
            m.mediaFiles[0].filePath = "/media/clip.mp4";
            m.mediaFiles[0].name = "clip.mp4";
            m.mediaFiles[1].filePath = "/media/song.WAV";
            m.mediaFiles[1].name = "song.WAV";
            m.mediaFiles[2].filePath = "/";
            m.mediaFiles[2].name = "nothing";
            m.mediaFiles[3].filePath = "/media/other.MP4";
            m.mediaFiles[3].name = "other.MP4";
            m.mediaFiles[4].filePath = "/media/quiet.wav";
            m.mediaFiles[4].name = "quiet.wav";
        }

        QuenlorInfo& model() { return s.session->getVideoConsoles().findQuenlorInfo (key); }

        testsupport::SessionOnSimulatedBus s;
        const DeviceUID key { QuenlorDevices::parseIPv4 ("127.0.0.2"), DeviceKind::videoConsole };
        Property<DeviceUID> selected { noDeviceUID };
        sigslot::signal<juce::String> errors;
        juce::Component target;
    };

    TEST (VideoSourcePickers, MenusListWhatTheConsoleHas)
    {
        ConsoleModel c;
        LayerSourceSelector layer (VideoConsoleHandle (*c.s.session, c.selected), c.errors);
        layer.layerIndex = 0;
        layer.populateMenu (c.target, 0, 0);
        const auto& menu = layer.getMenu();

        for (const auto& [text, id] : { std::pair<const char*, int> { "Stage", 1 }, { "CAM-2", 2 }, { "clip.mp4", 14 }, { "other.MP4", 17 } })
        {
            ASSERT_TRUE (rowWithText (menu, text)) << text;
            EXPECT_EQ (rowWithText (menu, text)->id, id) << text;
        }

        EXPECT_FALSE (rowWithText (menu, "song.WAV")) << "audio is no layer source, in any case";
        EXPECT_FALSE (rowWithText (menu, "quiet.wav"));
        EXPECT_FALSE (rowWithText (menu, "nothing")) << "a slot holding \"/\" is empty";
        EXPECT_TRUE (listsId (menu, VideoSourceSelector::dragHintItemId));
        EXPECT_FALSE (rowWithText (menu, "SCENES"));

        // No layer: an empty menu.
        layer.layerIndex = -1;
        layer.populateMenu (c.target, 0, -1);
        EXPECT_TRUE (rowsOf (layer.getMenu()).empty());

        // Scenes: only those with a layer in use; none in use disables the entry.
        SwitchToSelector switchTo (VideoConsoleHandle (*c.s.session, c.selected));
        switchTo.populateMenu (c.target, 0, 0);
        ASSERT_TRUE (rowWithText (switchTo.getMenu(), "SCENES"));
        EXPECT_FALSE (rowWithText (switchTo.getMenu(), "SCENES")->enabled);

        c.model().scenes[2].layers[4].index = 0;
        c.model().scenes[2].name = "Interview";
        switchTo.populateMenu (c.target, 0, 0);
        EXPECT_TRUE (rowWithText (switchTo.getMenu(), "SCENES")->enabled);
        ASSERT_TRUE (rowWithText (switchTo.getMenu(), "Interview"));
        EXPECT_EQ (rowWithText (switchTo.getMenu(), "Interview")->id, 9);
        EXPECT_EQ (rowsOf (switchTo.getMenu()).size(), 1 + 6 + 1 + 1 + 1 + 2u) << "inputs, one scene, two clips";

        // A keyed input cannot key onto itself.
        KeyBgSelector keyBg (VideoConsoleHandle (*c.s.session, c.selected));
        keyBg.videoInputIndex = 2;
        keyBg.populateMenu (c.target, 2, 0);

        for (const auto& r : rowsOf (keyBg.getMenu()))
        {
            if (VideoSourceSelector::isInputItemId (r.id) && ! r.isSubmenu)
            {
                EXPECT_EQ (r.enabled, r.id != 3) << r.id;
            }
        }

        EXPECT_TRUE (listsId (keyBg.getMenu(), VideoSourceSelector::transparentItemId));

        OverlaySourceSelector overlay (VideoConsoleHandle (*c.s.session, c.selected));
        overlay.populateMenu (c.target, 0, 0);
        EXPECT_EQ (rowsOf (overlay.getMenu()).size(), 7u) << "inputs only";
    }

    TEST (VideoSourcePickers, ChoicesWriteTheModelOnceAndOneVideoClipPerScene)
    {
        ConsoleModel c;
        auto& m = c.model();
        auto& scene = m.scenes[1];
        scene.layers[0].index = 0;
        scene.layers[3].index = 1;                              // a gap: slots 1 and 2 are empty
        scene.layers[0].source = MultiLayerSource (2, 0, {});   // clip.mp4
        std::vector<juce::String> refused;
        auto refusals = c.errors.connect ([&] (const juce::String& t) { refused.push_back (t); });
        int sourceChanges = 0;
        auto counting = scene.layers[3].source.changed.connect ([&] (const MultiLayerSource&) { ++sourceChanges; });

        LayerSourceSelector layer (VideoConsoleHandle (*c.s.session, c.selected), c.errors);

        // Input 2 onto the layer whose own index is 1 (slot 3).
        layer.sceneIndex = 1;
        layer.layerIndex = 1;
        layer.menuItemChosen (2);
        EXPECT_EQ (scene.layers[3].source.get(), MultiLayerSource (1, 1, {}));
        EXPECT_EQ (scene.layers[1].source.get(), MultiLayerSource()) << "never the slot at the list position";
        EXPECT_EQ (layer.layerIndex, -1);

        // A second clip (".MP4") into the scene is refused with the message.
        layer.sceneIndex = 1;
        layer.layerIndex = 1;
        layer.menuItemChosen (17);
        EXPECT_EQ (refused, std::vector<juce::String> { "ONLY ONE VIDEO CLIP PER SCENE" });
        EXPECT_EQ (scene.layers[3].source.get(), MultiLayerSource (1, 1, {}));
        EXPECT_EQ (sourceChanges, 1);

        // The same clip on the layer that holds it is allowed.
        layer.sceneIndex = 1;
        layer.layerIndex = 0;
        layer.menuItemChosen (17);
        EXPECT_EQ (scene.layers[0].source.get(), MultiLayerSource (2, 3, {}));
        EXPECT_EQ (refused.size(), 1u);

        // The drag hint and ids outside the menu only close it.
        layer.sceneIndex = 1;
        layer.layerIndex = 1;
        layer.menuItemChosen (VideoSourceSelector::dragHintItemId);
        layer.menuItemChosen (VideoSourceSelector::transparentItemId);
        EXPECT_EQ (layer.layerIndex, 1) << "a refused id leaves the pending layer";
        EXPECT_EQ (sourceChanges, 1);

        // The live layout (scene -1) is asked for an element.
        std::vector<std::pair<int, QuenlorTypes::PipLayoutElement>> asked;
        auto edits = m.deviceSettings.pipLayout.pipLayoutElementEdit.connect ([&] (const auto& e) { asked.push_back (e); });
        layer.sceneIndex = -1;
        layer.layerIndex = 2;
        layer.menuItemChosen (3);
        ASSERT_EQ (asked.size(), 1u);
        EXPECT_EQ (asked[0].first, 2);
        EXPECT_EQ (asked[0].second, (QuenlorTypes::PipLayoutElement { 1, "3" }));

        // TRANSPARENT writes no source, and announces it even when unchanged.
        KeyBgSelector keyBg (VideoConsoleHandle (*c.s.session, c.selected));
        int announced = 0;
        auto keyed = m.videoInputs[2].keyLayer.changed.connect ([&] (const MultiLayerSource&) { ++announced; });

        for (int round = 0; round < 2; ++round)
        {
            keyBg.videoInputIndex = 2;
            keyBg.menuItemChosen (VideoSourceSelector::transparentItemId);
        }

        EXPECT_EQ (announced, 2);
        EXPECT_EQ (m.videoInputs[2].keyLayer.get(), MultiLayerSource());

        // An overlay asks the console; a clip's end switches to a scene.
        std::vector<std::pair<int, MultiLayerSource>> overlays;
        auto overlayRequests = m.assignOverlay.connect ([&] (const auto& r) { overlays.push_back (r); });
        OverlaySourceSelector overlay (VideoConsoleHandle (*c.s.session, c.selected));
        overlay.overlayIndex = 4;
        overlay.menuItemChosen (6);
        ASSERT_EQ (overlays.size(), 1u);
        EXPECT_EQ (overlays[0].first, 4);
        EXPECT_EQ (overlays[0].second, MultiLayerSource (1, 5, {}));

        SwitchToSelector switchTo (VideoConsoleHandle (*c.s.session, c.selected));
        switchTo.mediaSlotIndex = 5;
        switchTo.menuItemChosen (9);
        EXPECT_EQ (m.mediaFiles[5].nextSceneType.get(), (MediaPlayMode { 3, 2 }));
    }

    TEST (VideoSourcePickers, AnotherConsoleOrTheOwnersEndClosesTheMenuWritingNothing)
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "needs a display (run it under Xvfb)";
        ASSERT_TRUE (testsupport::keepMenusOpen());

        ConsoleModel c;
        juce::Component window;
        window.setBounds (40, 40, 300, 200);
        c.target.setBounds (20, 20, 200, 30);
        window.addAndMakeVisible (c.target);
        window.setWantsKeyboardFocus (true);
        window.addToDesktop (0);
        window.setVisible (true);
        window.grabKeyboardFocus();

        auto& layer = c.model().scenes[0].layers[0];
        layer.index = 0;
        testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
        const auto windows = juce::Desktop::getInstance().getNumComponents();

        {
            LayerSourceSelector picker (VideoConsoleHandle (*c.s.session, c.selected), c.errors);
            picker.show (c.target, 0, 0);
            EXPECT_TRUE (picker.menuVisible.get());
            testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
            testsupport::screenshotScreen ({ 0, 0, 640, 480 }, "video-source-picker-layer.png");
            ASSERT_TRUE (picker.menuVisible.get()) << "the menu stays open until something closes it";

            c.selected = noDeviceUID;
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! picker.menuVisible.get(); }));
            EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windows) << "no menu is left on the screen";

            // Open again, and the picker goes while its menu shows.
            c.selected = c.key;
            picker.show (c.target, 0, 0);
            testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
            EXPECT_NE (testsupport::openMenu(), nullptr) << "the menu shows as the picker goes";
        }

        juce::PopupMenu::dismissAllActiveMenus();
        testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
        EXPECT_EQ (layer.source.get(), MultiLayerSource()) << "nothing was chosen";
        window.removeFromDesktop();
    }
}
