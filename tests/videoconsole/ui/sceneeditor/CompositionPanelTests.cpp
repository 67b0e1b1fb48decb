// The composition section on the mirror of a simulated video console held in a session slot,
// hosted by the GL host as the scene builder will host it: the layout menu, the layer rows
// (added, dragged, re-sourced, deleted, PTZ presets) and what reaches the console.

#include "devices/videoconsole/device/QuenlorLayouts.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "support/MouseEvents.h"
#include "support/NeedsDisplay.h"
#include "support/OpenMenus.h"
#include "support/SceneBuilderStandIn.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/pickers/VideoSourceSelector.h"
#include "videoconsole/ui/sceneeditor/CompositionPanel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace compositiontests
{
    using audiopages::until;

    /** Two groups of 3 and 4 templates, each element named after its group and place. */
    void fillLayouts (QuenlorLayouts& layouts)
    {
        layouts.groups.clear();

        for (const auto& [name, count] : { std::pair<const char*, int> { "SPLIT", 3 }, { "PIP", 4 } })
        {
            auto& group = layouts.groups.emplace_back();
            group.name = name;

            for (int t = 0; t < count; ++t)
            {
                auto& layout = group.layouts.emplace_back();

                for (int e = 0; e < 2; ++e)
                {
                    QuenlorLayouts::LayoutRectangle r;
                    r.name = juce::String (name) + " " + juce::String (t + 1) + (e == 0 ? " MAIN" : " CORNER");
                    r.left = e * (400 + 100 * t);
                    r.top = e * 300;
                    r.scale = e == 0 ? 1.0f : 0.4f;
                    r.iconColour = e == 0 ? "#FFFFFF" : "#1FD6EF";
                    layout.rectangles.push_back (r);
                }

                QuenlorLayouts::writeLayoutIcon (layout);
            }
        }
    }

    /** The panel on scene 2 of the console (or the live composition), in the GL host. */
    struct CompositionOnConsole
    {
        CompositionOnConsole()
        {
            if (! c.ok)
                return;

            fillLayouts (c.session().getVideoConsoles().getDevice<QuenlorLayouts> (c.key()));
            auto& m = c.mirror();

            for (int i = 0; i < 6; ++i)
                m.videoInputs[(size_t) i].name = "IN " + juce::String (i + 1);

            m.mediaFiles[0].filePath = "/media/clip.mp4";
            m.mediaFiles[0].name = "clip.mp4";
            m.mediaFiles[1].filePath = "/media/song.WAV";
            m.mediaFiles[1].name = "song.WAV";
            m.mediaFiles[2].filePath = "/";
            m.mediaFiles[2].name = "";
            m.selectedItem = 1;

            host.addAndMakeVisible (dialogues);
            dialogues.setBounds (0, 0, 1280, 720);
            dialogues.setVisible (false);
            host.addAndMakeVisible (panel);
            sizeConnection = panel.requiredHeight.changed.connect ([this] (int h) { panel.setBounds (20, 20, 260, h); });
            panel.setBounds (20, 20, 260, 400);
            // The names and files above go to the console first; on a loaded machine they
            // can take more than the usual quiet time to arrive.
            c.sentSinceLastLook (0, 1000);
        }

        ~CompositionOnConsole()
        {
            panel.active = false;
            host.chooseScene (c.mirror(), -1);
        }

        /** Scene 2 as a custom scene whose layers are the given indices, each at its own slot
            with no source or preset, the rest empty. */
        bool reportLayers (std::initializer_list<int> inUse)
        {
            auto& scene = c.mirror().scenes[1];
            scene.layout = -1;

            for (auto& layer : scene.layers)
            {
                layer.index = -1;
                layer.source = MultiLayerSource();
                layer.ptzPreset = -1;
            }

            for (const auto i : inUse)
                scene.layers[(size_t) i].index = i;

            c.sentSinceLastLook();
            return true;
        }

        void bindScene (int sceneIndex)
        {
            host.selectedDevice = c.key();
            host.chooseScene (c.mirror(), sceneIndex);
            panel.active = true;
        }

        QuenlorTypes::SceneInfo& editScene() { return host.sceneEdit.scene; }
        LayerButton& row (size_t n) { return *panel.getLayerButtons()[n]; }

        audiopages::ConsolesInSlots c;
        testsupport::SceneBuilderStandIn host { 1280, 720 };
        VLZephanDialogues dialogues;
        CompositionPanel panel { VideoConsoleHandle (c.session(), host.selectedDevice), host.sceneEdit, dialogues };
        sigslot::scoped_connection sizeConnection;
    };

    std::vector<juce::String> lines (std::vector<juce::String> l) { return l; }

    juce::File picture (juce::Component& c, const juce::String& name)
    {
        return testsupport::renderOverBackground (c, name, juce::Colours::black);
    }

    TEST (CompositionPanel, LayoutMenuWritesTheScenesTemplateOnce)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();
        ASSERT_TRUE (testsupport::keepMenusOpen());

        CompositionOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.reportLayers ({ 0, 1 });
        f.editScene().layout = 0;
        f.bindScene (1);
        f.c.mirror().scenes[1].layout = 0;
        f.c.sentSinceLastLook();
        auto& selector = *f.panel.selector;
        ASSERT_TRUE (selector.isVisible()) << "a template scene shows its layout box";

        // Two submenus of 3 and 4 items, ids counted across groups, and CUSTOM for a saved scene.
        auto menu = selector.buildMenu();
        std::vector<int> ids;
        bool custom = false;

        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            const auto& item = it.getItem();

            if (item.subMenu == nullptr && item.itemID != CompositionSelector::customItemId)
                ids.push_back (item.itemID);

            custom = custom || item.itemID == CompositionSelector::customItemId;
        }

        EXPECT_EQ (ids, (std::vector<int> { 1, 2, 3, 4, 5, 6, 7 }));
        EXPECT_TRUE (custom);

        selector.menuItemChosen (5);
        EXPECT_EQ (f.editScene().layout.get(), 4);
        EXPECT_EQ (f.c.sentSinceLastLook(), lines ({ "/show/scene/2/layout s:5" })) << "layout 4 goes out once";
        selector.menuItemChosen (5);
        EXPECT_TRUE (f.c.sentSinceLastLook().empty()) << "the template in use again writes nothing";
        EXPECT_TRUE (selector.hasLayoutIcon());

        // A saved scene never writes the live layout; a template beyond the catalogue has no icon.
        EXPECT_EQ (f.c.mirror().deviceSettings.pipLayout.pipLayoutType.get(), 0);
        f.editScene().layout = 40;
        EXPECT_FALSE (selector.hasLayoutIcon());
        f.editScene().layout = 4;
        f.c.sentSinceLastLook();

        // With nothing selected on the console there is no CUSTOM.
        f.c.mirror().selectedItem = -1;
        menu = selector.buildMenu();

        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            EXPECT_NE (it.getItem().itemID, CompositionSelector::customItemId);

        // A press in the top 20 px opens nothing; one below opens the menu.
        f.c.mirror().selectedItem = 1;
        selector.mouseDown (testsupport::dragEventAt (selector, { 40, 19 }, { 40, 19 }));
        EXPECT_FALSE (selector.menuVisible.get());
        f.host.setVisible (true);
        f.host.addToDesktop (0);
        selector.mouseDown (testsupport::dragEventAt (selector, { 40, 30 }, { 40, 30 }));
        EXPECT_TRUE (selector.menuVisible.get());
        testsupport::drainMessageLoop();

        // The open menu, for people to look at.
        auto* open = testsupport::waitForOpenMenu();
        ASSERT_NE (open, nullptr);
        picture (*open, "composition-layout-menu.png");

        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (until ([&] { return ! selector.menuVisible.get(); }));
        EXPECT_TRUE (f.c.sentSinceLastLook().empty()) << "dismissing writes nothing";

        // Another console while the menu shows: it closes and writes nothing.
        selector.mouseDown (testsupport::dragEventAt (selector, { 40, 30 }, { 40, 30 }));
        ASSERT_TRUE (selector.menuVisible.get());
        f.host.selectedDevice = noDeviceUID;
        EXPECT_TRUE (until ([&] { return ! selector.menuVisible.get(); }));
        EXPECT_EQ (f.editScene().layout.get(), 4);
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());
        f.host.removeFromDesktop();
    }

    TEST (CompositionPanel, LiveCompositionWritesTheLiveLayoutExceptWhileReloading)
    {
        CompositionOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.bindScene (-1);
        f.editScene().layout = 0;
        auto& selector = *f.panel.selector;

        f.host.sceneEdit.reloading = true;
        selector.menuItemChosen (3);
        EXPECT_EQ (f.c.mirror().deviceSettings.pipLayout.pipLayoutType.get(), 0);
        f.host.sceneEdit.reloading = false;

        selector.menuItemChosen (4);
        EXPECT_EQ (f.c.mirror().deviceSettings.pipLayout.pipLayoutType.get(), 3);
        EXPECT_EQ (f.c.sentSinceLastLook(), lines ({ "/device/pipLayout/type i:4" }));
        EXPECT_FALSE (f.panel.bordersPanel->isVisible()) << "the live composition has no borders";
    }

    TEST (CompositionPanel, TemplateRowsShowElementNamesReversedForASavedScene)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();
        ASSERT_TRUE (testsupport::keepMenusOpen());

        CompositionOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.reportLayers ({ 0, 1 });
        f.c.mirror().scenes[1].layout = 3;   // the first PIP template
        f.c.mirror().scenes[1].layers[0].source = MultiLayerSource (1, 1, {});
        f.c.mirror().scenes[1].layers[1].source = MultiLayerSource (2, 0, {});
        f.bindScene (1);

        ASSERT_EQ (f.panel.getLayerButtons().size(), 2u);
        EXPECT_EQ (f.row (0).getLabel(), "PIP 1 CORNER");
        EXPECT_EQ (f.row (1).getLabel(), "PIP 1 MAIN");
        EXPECT_EQ (f.row (0).order.get(), 1) << "stacked in reverse";
        EXPECT_GT (f.row (0).getY(), f.row (1).getY());
        EXPECT_EQ (f.row (0).sourceText.get(), "IN 2");
        EXPECT_EQ (f.row (1).sourceText.get(), "clip.mp4");
        EXPECT_FALSE (f.row (0).reorderHandle.isVisible()) << "template rows are not reordered";
        EXPECT_FALSE (f.panel.addButton->isVisible());
        EXPECT_TRUE (f.panel.bordersPanel->cornersVisible.get());
        EXPECT_EQ (f.panel.requiredHeight.get(), 28 + 1 + 75 + 2 * (24 + 9) + 171);
        f.panel.resized();
        picture (f.panel, "composition-template-scene.png");

        // A click on a template row opens its source menu; its layer is the selected one while it shows.
        f.host.setVisible (true);
        f.host.addToDesktop (0);
        f.row (1).onClick();
        EXPECT_TRUE (f.panel.sourceSelector->menuVisible.get());
        EXPECT_EQ (f.host.sceneEdit.selectedLayer.get(), 1);
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (until ([&] { return ! f.panel.sourceSelector->menuVisible.get(); }));
        EXPECT_EQ (f.host.sceneEdit.selectedLayer.get(), -1);
        f.host.removeFromDesktop();
    }

    TEST (CompositionPanel, AddButtonLocksForHalfASecondAndStopsAtFiveLayers)
    {
        CompositionOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.reportLayers ({ 0 });
        f.bindScene (1);
        auto& add = *f.panel.addButton;
        ASSERT_TRUE (add.isVisible());
        EXPECT_FALSE (f.row (0).reorderHandle.isVisible()) << "a single layer has no handle";

        // Timed from the click: a busy machine can only make the lock look longer.
        const auto clicked = juce::Time::getMillisecondCounterHiRes();
        add.triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_FALSE (add.isEnabled());
        EXPECT_FALSE (f.panel.editable.get());
        EXPECT_EQ (f.c.sentSinceLastLook(), lines ({ "/show/addSceneLayer i:2 s:" }));
        EXPECT_TRUE (until ([&] { return add.isEnabled(); }, 30000));
        EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - clicked, 450.0) << "locked for half a second";
        EXPECT_FLOAT_EQ (add.getAlpha(), 1.0f);

        f.reportLayers ({ 0, 1, 2, 3, 4 });
        EXPECT_FALSE (add.isEnabled());
        EXPECT_NEAR (add.getAlpha(), 0.5f, 0.01f);
        EXPECT_TRUE (f.row (0).reorderHandle.isVisible());
        f.reportLayers ({ 0, 1, 2, 3 });
        EXPECT_TRUE (add.isEnabled());
    }

    TEST (CompositionPanel, DraggingARowSwapsAtOnceAndReleaseSendsOneMove)
    {
        CompositionOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.reportLayers ({ 0, 1, 2 });
        f.bindScene (1);
        auto& second = f.row (1);
        auto& handle = second.reorderHandle;
        const auto firstY = f.row (0).getY(), secondY = second.getY();
        ASSERT_LT (firstY, secondY);

        const auto at = [&] (int dy) { return testsupport::pointerEvent (handle, handle, { 5, 5 }, { 5, 5 + dy }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)); };

        // In place: nothing is sent and the row snaps back.
        second.mouseDown (at (0));
        EXPECT_TRUE (second.dragging.get());
        second.mouseDrag (at (4));
        second.mouseDrag (at (0));
        second.mouseUp (at (0));
        EXPECT_FALSE (second.dragging.get());
        EXPECT_EQ (second.getY(), secondY);
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());
        EXPECT_EQ (f.host.sceneEdit.selectedLayer.get(), -1) << "a drag never clicks the row";

        // Above the upper neighbour: the two swap places at once; release asks for one move.
        second.mouseDown (at (0));
        second.mouseDrag (at (-20));
        EXPECT_EQ (second.order.get(), 0);
        EXPECT_EQ (f.row (0).order.get(), 1);
        EXPECT_EQ (f.row (0).getY(), secondY) << "the neighbour jumps to the freed row";
        second.mouseUp (at (-20));
        EXPECT_EQ (f.c.sentSinceLastLook(), lines ({ "/show/moveSceneLayer i:2 i:2 i:1" }));
        EXPECT_FALSE (f.panel.editable.get());
    }

    TEST (CompositionPanel, ClicksSelectAndRightClickOpensTheSourceMenu)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();
        ASSERT_TRUE (testsupport::keepMenusOpen());

        CompositionOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.reportLayers ({ 0, 1 });
        f.bindScene (1);
        f.host.setVisible (true);
        f.host.addToDesktop (0);
        auto& menu = *f.panel.sourceSelector;

        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        f.row (1).onClick();
        EXPECT_EQ (f.host.sceneEdit.selectedLayer.get(), 1);
        EXPECT_TRUE (f.row (1).selected.get());
        EXPECT_FALSE (f.row (0).selected.get());
        EXPECT_FALSE (menu.menuVisible.get());

        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
        f.row (0).onClick();
        juce::ModifierKeys::currentModifiers = {};
        EXPECT_EQ (f.host.sceneEdit.selectedLayer.get(), 0);
        EXPECT_TRUE (menu.menuVisible.get());
        EXPECT_EQ (menu.layerIndex, 0);
        EXPECT_EQ (menu.sceneIndex, 1);

        // Input 2 as the layer's source goes out once.
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (until ([&] { return ! menu.menuVisible.get(); }));
        menu.sceneIndex = 1;
        menu.layerIndex = 0;
        menu.menuItemChosen (2);
        EXPECT_EQ (f.c.sentSinceLastLook(), lines ({ "/show/scene/2/layer/1/source s:videoInput", "/show/scene/2/layer/1/source_file s:2" }));
        EXPECT_EQ (f.row (0).sourceText.get(), "IN 2");
        f.host.removeFromDesktop();
    }

    TEST (CompositionPanel, DroppedClipsKeepOneVideoClipPerScene)
    {
        CompositionOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.reportLayers ({ 0, 1 });
        f.c.mirror().scenes[1].layers[0].source = MultiLayerSource (3, 0, "intro.mp4");
        f.bindScene (1);
        f.c.sentSinceLastLook();

        // Another ".MP4" into the scene: the message, nothing sent, nothing changed.
        f.row (1).fileDropped ("second.MP4");
        EXPECT_TRUE (f.dialogues.isVisible());
        EXPECT_EQ (f.dialogues.getMessage().getText(), "ONLY ONE VIDEO CLIP PER SCENE");
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());
        EXPECT_EQ (f.editScene().layers[1].source.get().kind, 0);
        f.dialogues.getFirstButton().triggerClick();
        testsupport::drainMessageLoop();

        // The same clip again on its own layer, and a picture anywhere, are allowed.
        f.row (0).fileDropped ("intro.mp4");
        f.row (1).fileDropped ("logo.png");
        EXPECT_EQ (f.editScene().layers[1].source.get(), MultiLayerSource (3, 0, "logo.png"));
        EXPECT_EQ (f.c.sentSinceLastLook(), lines ({ "/show/scene/2/layer/2/source s:mediaFile", "/show/scene/2/layer/2/source_file s:logo.png" }))
            << "the picture once, the unchanged clip not again";
        EXPECT_EQ (f.row (1).sourceText.get(), "logo.png");
    }

    TEST (CompositionPanel, PtzRowRecallsThePresetOnItsCameraOnce)
    {
        CompositionOnConsole f;
        ASSERT_TRUE (f.c.ok);
        auto& m = f.c.mirror();
        m.videoInputs[3].type = QuenlorTypes::VideoSourceType (9);
        f.reportLayers ({ 0, 1 });
        m.scenes[1].layers[1].source = MultiLayerSource (1, 3, {});
        f.bindScene (1);
        std::vector<int> recalled;
        auto recalls = m.ndiSources[1].ptz.ptzLoadPreset.connect ([&] (int p) { recalled.push_back (p); });
        f.c.sentSinceLastLook();

        auto& ptzRow = f.row (1);
        EXPECT_TRUE (ptzRow.ptzAvailable.get());
        EXPECT_FALSE (f.row (0).ptzAvailable.get());
        EXPECT_FALSE (ptzRow.presetButtons[0]->isVisible()) << "shown only while selected";

        f.host.sceneEdit.selectedLayer = 1;
        EXPECT_EQ (ptzRow.preferredHeight.get(), 49);
        EXPECT_TRUE (ptzRow.presetButtons[3]->isVisible());
        EXPECT_TRUE (ptzRow.presetButtons[0]->getToggleState()) << "no preset yet";

        ptzRow.presetButtons[3]->triggerClick();   // "3"
        testsupport::drainMessageLoop();
        EXPECT_EQ (f.c.sentSinceLastLook(), lines ({ "/show/scene/2/layer/2/ptzPreset s:2", "/show/ndisource/1/ptzLoadPreset s:2" }));
        EXPECT_EQ (recalled, std::vector<int> { 2 });
        EXPECT_TRUE (ptzRow.presetButtons[3]->getToggleState());

        // The console's own report of a preset is shown and recalls nothing.
        ASSERT_TRUE (f.c.reportAndRoute (0, { audiopages::msg ("/show/scene/2/layer/2/ptzPreset", { juce::String ("5") }) }));
        EXPECT_EQ (ptzRow.ptzPreset.get(), 5);
        EXPECT_EQ (recalled.size(), 1u);
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());

        f.panel.resized();
        ptzRow.sourceButton.setVisible (true);   // as while the pointer is over the row
        ptzRow.deleteButton.setVisible (true);
        picture (f.panel, "composition-custom-scene-ptz.png");
    }

    TEST (CompositionPanel, RowsFollowTheirOwnLayerAcrossGaps)
    {
        CompositionOnConsole f;
        ASSERT_TRUE (f.c.ok);
        auto& m = f.c.mirror();
        f.reportLayers ({ 0, 2, 5 });
        m.scenes[1].layers[0].source = MultiLayerSource (1, 0, {});
        m.scenes[1].layers[2].source = MultiLayerSource (1, 1, {});
        m.scenes[1].layers[5].source = MultiLayerSource (2, 1, {});   // song.WAV
        m.scenes[1].layers[2].ptzPreset = 4;
        f.bindScene (1);

        ASSERT_EQ (f.panel.getLayerButtons().size(), 3u);
        const std::pair<int, const char*> expected[] = { { 0, "IN 1" }, { 2, "IN 2" }, { 5, "SELECT" } };

        for (size_t n = 0; n < 3; ++n)
        {
            EXPECT_EQ (f.row (n).getLayerIndex(), expected[n].first);
            EXPECT_EQ (f.row (n).sourceText.get(), expected[n].second) << n;
        }

        EXPECT_EQ (f.row (1).ptzPreset.get(), 4) << "layer 2's preset, not slot 1's";
        EXPECT_EQ (f.row (0).ptzPreset.get(), -1);

        // A rename by the console shows at once.
        ASSERT_TRUE (f.c.reportAndRoute (0, { audiopages::msg ("/videoIn/2/name", { juce::String ("Pulpit") }) }));
        EXPECT_EQ (f.row (1).sourceText.get(), "Pulpit");

        // A preset report for layer 5 reaches layer 5's row only.
        m.scenes[1].layers[5].ptzPreset = 6;
        EXPECT_EQ (f.row (2).ptzPreset.get(), 6);
        EXPECT_EQ (f.row (1).ptzPreset.get(), 4);

        // Kinds the rows show: a clip slot by name, a file by its name, nothing as "-".
        m.scenes[1].layers[0].source = MultiLayerSource (2, 0, {});
        m.scenes[1].layers[2].source = MultiLayerSource (3, 0, "folder/still.png");
        m.scenes[1].layers[5].source = MultiLayerSource();
        EXPECT_EQ (f.row (0).sourceText.get(), "clip.mp4");
        EXPECT_EQ (f.row (1).sourceText.get(), "still.png");
        EXPECT_EQ (f.row (2).sourceText.get(), "-");

        // Deleting layer 5 empties it at once; the rows are rebuilt from the console's state.
        f.c.sentSinceLastLook();
        f.host.sceneEdit.selectedLayer = 5;
        f.row (2).deleteClicked();
        EXPECT_EQ (f.c.sentSinceLastLook(), lines ({ "/show/deleteSceneLayer i:2 i:6" }));
        EXPECT_EQ (f.panel.getLayerButtons().size(), 2u);
        EXPECT_EQ (f.host.sceneEdit.selectedLayer.get(), -1);
        testsupport::drainMessageLoop();
    }

    TEST (CompositionPanel, DestroyedWithItsMenusOpenWritesNothing)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();
        ASSERT_TRUE (testsupport::keepMenusOpen());

        CompositionOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.reportLayers ({ 0, 1 });
        f.c.mirror().scenes[1].layout = 0;
        f.bindScene (1);
        f.host.setVisible (true);
        f.host.addToDesktop (0);

        auto panel = std::make_unique<CompositionPanel> (VideoConsoleHandle (f.c.session(), f.host.selectedDevice), f.host.sceneEdit, f.dialogues);
        f.host.addAndMakeVisible (*panel);
        panel->setBounds (300, 20, 260, 400);
        panel->active = true;
        f.c.sentSinceLastLook();

        auto& selector = *panel->selector;
        selector.mouseDown (testsupport::dragEventAt (selector, { 40, 30 }, { 40, 30 }));
        ASSERT_TRUE (selector.menuVisible.get());
        testsupport::drainMessageLoop();
        ASSERT_NE (testsupport::openMenu(), nullptr) << "the menu shows as its owner goes";
        panel.reset();

        // The menu's answer comes after its owner has gone and finds no one.
        testsupport::drainMessageLoop();
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());
        EXPECT_EQ (f.editScene().layout.get(), 0);

        auto second = std::make_unique<CompositionPanel> (VideoConsoleHandle (f.c.session(), f.host.selectedDevice), f.host.sceneEdit, f.dialogues);
        f.host.addAndMakeVisible (*second);
        second->setBounds (300, 20, 260, 400);
        second->active = true;
        second->showSourceMenu (1);
        ASSERT_TRUE (second->sourceSelector->menuVisible.get());
        testsupport::drainMessageLoop();
        ASSERT_NE (testsupport::openMenu(), nullptr) << "the menu shows as its owner goes";
        second.reset();
        testsupport::drainMessageLoop();
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());
        f.host.removeFromDesktop();
    }

    TEST (LayerRows, WhatARowAcceptsAndItsLockedAndPtzStates)
    {
        const std::pair<const char*, bool> drops[] = {
            { "VLZMEDIA#clip.MP4", true },
            { "VLZMEDIA#logo.png", true },
            { "VLZMEDIA#photo.JPEG", true },
            { "VLZMEDIA#song.wav", false },
            { "vlzmedia#clip.mp4", false },
            { "VLZMEDIA#", false },
            { "VLZMEDIA#../x.mp4", false },
            { "VLZMEDIA#a/b.mp4", false },
            { "clip.mp4", false },
        };

        for (const auto& [text, accepted] : drops)
            EXPECT_EQ (isLayerMediaDescription (text), accepted) << text;

        // A row while locked: the handle at half alpha, its buttons refuse clicks.
        Property<bool> editable { true };
        Property<int> layout { -1 };
        juce::ComponentDragger dragger;
        juce::ComponentBoundsConstrainer constrainer;
        LayerButton row ({}, juce::Colour (0xff1fd6efu), &editable, &layout, &dragger, &constrainer, 2, 0);
        int deletes = 0;
        auto counting = row.deleteClicked.connect ([&] { ++deletes; });
        editable = false;
        EXPECT_NEAR (row.reorderHandle.getAlpha(), 0.5f, 0.01f);
        row.deleteButton.triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (deletes, 0);
        editable = true;
        row.deleteButton.triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (deletes, 1);

        // A selected row with a camera: 49 px and "8" is preset 7.
        row.ptzAvailable = true;
        row.selected = true;
        EXPECT_EQ (row.preferredHeight.get(), 49);
        row.presetButtons[8]->triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (row.ptzPreset.get(), 7);
        row.selected = false;
        EXPECT_EQ (row.preferredHeight.get(), 24);
    }

    TEST (CompositionLook, MenuRowsAndIconBoxes)
    {
        CompositionLookAndFeel look;
        int w = 0, h = 0;
        look.getIdealPopupMenuItemSize ({}, false, 20, w, h);
        EXPECT_EQ (std::pair (w, h), std::pair (119, 41)) << "a row of icons";
        look.getIdealPopupMenuItemSize ({}, true, 20, w, h);
        EXPECT_EQ (h, 2);

        // A named row (a template group, CUSTOM) is wide enough for its whole name after the
        // inset, the icon and the gap, and before the submenu arrow.
        for (const auto* name : { "CUSTOM", "Picture in picture" })
        {
            look.getIdealPopupMenuItemSize (name, false, 20, w, h);
            const auto text = (int) std::ceil (look.getPopupMenuFont().getStringWidthFloat (name));
            EXPECT_GE (w, std::max (119, 17 + 48 + 28 + text + 15 + 7)) << name;
            EXPECT_EQ (h, 41);
        }

        const juce::Rectangle<int> row (0, 0, 119, 41);
        EXPECT_EQ (CompositionLookAndFeel::iconBoxOf (row, false), juce::Rectangle<int> (35, 7, 48, 27)) << "a picture row: centred";
        EXPECT_EQ (CompositionLookAndFeel::iconBoxOf (row, true), juce::Rectangle<int> (17, 7, 48, 27)) << "after the 17 px inset";
        EXPECT_EQ (CompositionLookAndFeel::iconBoxOf ({ 0, 0, 40, 41 }, true).getX(), 17 + (23 - 48) / 2) << "centred in too little room";

        // A ticked row's text is yellow; a disabled one's at half alpha.
        const auto textColourOf = [&] (bool active, bool ticked) {
            juce::Image image (juce::Image::ARGB, 119, 41, true);
            {
                juce::Graphics g (image);
                look.drawPopupMenuItem (g, row, false, active, false, ticked, false, "WWWWWW", {}, nullptr, nullptr);
            }
            juce::Colour strongest;

            for (int y = 0; y < 41; ++y)
                for (int x = 0; x < 119; ++x)
                    if (image.getPixelAt (x, y).getAlpha() > strongest.getAlpha())
                        strongest = image.getPixelAt (x, y);

            return strongest;
        };

        const auto ticked = textColourOf (true, true);
        EXPECT_GT (ticked.getRed(), 200);
        EXPECT_GT (ticked.getGreen(), 200);
        EXPECT_LT (ticked.getBlue(), 60);
        EXPECT_NEAR (textColourOf (false, false).getAlpha(), 128, 8);
    }
}
