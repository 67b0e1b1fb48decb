// The scene control column on the mirror of a simulated video console held in a session slot,
// hosted by the GL host as the scene builder will host it: what it shows for each kind of
// selection, its buttons and confirmations, its acknowledgements, the fade-to-black section
// and the accordion of editor sections.

#include "engine/session/VideoConsoleHandle.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/NeedsDisplay.h"
#include "support/RepaintRecorder.h"
#include "support/SceneBuilderStandIn.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"
#include "videoconsole/ui/media/MediaPanel.h"
#include "videoconsole/ui/media/MediaSlotEdit.h"
#include "videoconsole/ui/sceneeditor/CompositionPanel.h"
#include "videoconsole/ui/sceneeditor/ControlPanel.h"
#include "videoconsole/ui/sceneeditor/FadeToBlackPanel.h"
#include "videoconsole/ui/sceneeditor/KeyingPanel.h"
#include "videoconsole/ui/sceneeditor/KeyingState.h"
#include "videoconsole/ui/sceneeditor/OverlayEditState.h"
#include "videoconsole/ui/sceneeditor/PTZPanel.h"
#include "videoconsole/ui/sceneeditor/SceneAudioPanel.h"
#include "videoconsole/ui/sceneeditor/VideoSourcePanel.h"

#include <gtest/gtest.h>

namespace controlpaneltests
{
    using audiopages::until;
    using Mode = UIVideoModeType;

    /** The column of a scene builder on the console of slot 0 (a second console waits in slot 1),
        with the builder's editing records, each bound to the console's record it edits. */
    struct ColumnOnConsole
    {
        explicit ColumnOnConsole (int consoles = 1) : c (consoles)
        {
            if (! c.ok)
                return;

            host.setLookAndFeel (&lookAndFeel);
            host.addAndMakeVisible (*panel);
            panel->setBounds (0, 0, 300, 720);
            host.addChildComponent (dialogues);
            dialogues.setBounds (0, 0, 1280, 720);
            host.selectedDevice = c.key();
        }

        ~ColumnOnConsole()
        {
            bindings.clear();
            host.chooseScene (c.mirror(), -1);
            panel.reset();
            host.setLookAndFeel (nullptr);
        }

        QuenlorInfo& m() { return c.mirror(); }

        void editScene (int selected, int sceneIndex, Mode mode = Mode::SceneEdit)
        {
            m().selectedItem = selected;
            host.chooseScene (m(), sceneIndex);
            host.uiVideoMode = mode;
        }

        void editInput (int input, int type)
        {
            bindings.clear();
            m().videoInputs[(size_t) input].type = QuenlorTypes::VideoSourceType (type);
            m().videoInputs[(size_t) input].bindTo (keying.input, &bindings);
            m().selectedItem = input - 65;
            host.uiVideoMode = Mode::VideoInputEdit;
        }

        void editMedia (int slot, const juce::String& path)
        {
            bindings.clear();
            auto& file = m().mediaFiles[(size_t) slot];
            file.filePath = path;
            file.name = juce::File::createFileWithoutCheckingPath (path).getFileName();
            file.bindTo (media.slot, &bindings);
            media.slotIndex = slot;
            m().selectedItem = slot - 1065;
            host.uiVideoMode = Mode::MediaFileEdit;
        }

        void editOverlay (int slot, const juce::String& name)
        {
            bindings.clear();
            auto& o = m().overlays[(size_t) slot];
            o.name = name;
            o.source = MultiLayerSource (3, 0, name);
            o.bindTo (overlay.overlay, &bindings);
            overlay.selectedOverlay = slot;
            m().selectedItem = slot - 2065;
            host.uiVideoMode = Mode::OverlayEdit;
        }

        /** What the column shows, by name, in one fixed order. */
        std::vector<juce::String> shown()
        {
            std::vector<juce::String> names;
            auto& p = *panel;

            auto add = [&names] (bool visible, const char* name) {
                if (visible)
                    names.push_back (name);
            };

            add (p.title.isVisible(), "title");
            add (p.nameEditor.isVisible(), "name");

            for (const auto g : { ToggleGroup::InputSource, ToggleGroup::MultiSource, ToggleGroup::Key, ToggleGroup::CameraControls,
                                  ToggleGroup::PtzControls, ToggleGroup::Media, ToggleGroup::Overlay, ToggleGroup::SceneAudio })
                if (p.getToggle (g).isVisible())
                    names.push_back (p.getToggle (g).text.get());

            add (p.deleteButton.isVisible(), "DELETE");
            add (p.reassignButton.isVisible(), "REASSIGN");
            add (p.cancelButton.isVisible(), "CANCEL");
            add (p.emptyScenePanel->isVisible(), "empty scene");
            add (p.newSceneMessage->isVisible(), "new scene");
            add (p.movePanel->isVisible(), "move");
            add (p.inspectPanel->isVisible(), "inspect");
            add (p.fadeToBlackPanel->isVisible(), "fade to black");
            return names;
        }

        audiopages::ConsolesInSlots c;
        testsupport::SceneBuilderStandIn host { 1280, 720 };
        VLZephanLookAndFeel lookAndFeel;
        KeyingState keying;
        MediaSlotEdit media;
        OverlayEditState overlay;
        QuenlorTypes::NDISourceInfo camera;
        ControlPanel::MediaDroppedSignal mediaDropped;
        VLZephanDialogues dialogues;
        std::vector<sigslot::scoped_connection> bindings;
        std::unique_ptr<ControlPanel> panel = std::make_unique<ControlPanel> (VideoConsoleHandle (c.session(), host.selectedDevice), host.sceneEdit, keying, media, overlay, camera, host.uiVideoMode, host.moveMode, host.inspectMode, mediaDropped, dialogues);
    };

    using Names = std::vector<juce::String>;

    juce::File picture (juce::Component& c, const juce::String& name)
    {
        return testsupport::renderOverBackground (c, name, juce::Colours::black);
    }

    bool anyLineStartsWith (const std::vector<juce::String>& lines, const juce::String& start)
    {
        return std::any_of (lines.begin(), lines.end(), [&] (const juce::String& l) { return l.startsWith (start); });
    }

    //==============================================================================
    TEST (ControlPanel, EmptySceneSlotOffersTemplateAndCustomAndCancelGoesBack)
    {
        ColumnOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.editScene (1, 1);
        f.editScene (4, 4, Mode::EmptyScene);

        EXPECT_EQ (f.shown(), (Names { "title", "CANCEL", "empty scene" }));
        EXPECT_EQ (f.panel->title.getText(), "SELECT TYPE");
        EXPECT_EQ (f.panel->emptyScenePanel->templateButton.getButtonText(), "TEMPLATE");
        EXPECT_EQ (f.panel->emptyScenePanel->customButton.getButtonText(), "CUSTOM");
        picture (*f.panel, "control-panel-select-type.png");

        f.c.sentSinceLastLook();
        testsupport::triggerClickAndDrain (f.panel->cancelButton);
        EXPECT_TRUE (until ([&f] { return f.m().selectedItem.get() == 1; }));
    }

    TEST (ControlPanel, TemplateMakesTheConsoleBuildTheSceneOnceThenReannouncesTheSelection)
    {
        ColumnOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.m().selectedItem = 4;
        f.host.sceneEdit.sceneIndex = 4;
        f.host.uiVideoMode = Mode::EmptyScene;
        f.c.sentSinceLastLook();

        int changing = 0, changed = 0;
        std::vector<int> values;
        auto a = f.m().selectedItem.changing.connect ([&] (int v) { ++changing; values.push_back (v); });
        auto b = f.m().selectedItem.changed.connect ([&] (int v) { ++changed; values.push_back (v); });
        auto template5 = 0;
        auto t = f.m().addTemplateScene.connect ([&template5] (int s) { template5 += s == 4 ? 1 : 100; });

        testsupport::triggerClickAndDrain (f.panel->emptyScenePanel->templateButton);
        ASSERT_TRUE (until ([&] { return template5 > 0; }));
        EXPECT_EQ (template5, 1);
        EXPECT_EQ (changing, 1);
        EXPECT_EQ (changed, 1);
        EXPECT_EQ (values, (std::vector<int> { 4, 4 }));

        // The console builds scene 5 from its template and selects it, once.
        const auto sent = f.c.sentSinceLastLook (0, 400);
        const auto all = juce::StringArray (sent.data(), (int) sent.size()).joinIntoString ("\n");
        EXPECT_EQ (std::count (sent.begin(), sent.end(), "/show/scene/5/layout s:1"), 1) << all;
        EXPECT_EQ (std::count (sent.begin(), sent.end(), "/show/current s:scene i:5"), 1) << all;
        EXPECT_FALSE (anyLineStartsWith (sent, "/show/scene/4/")) << all;

        auto custom = 0;
        auto u = f.m().addCustomScene.connect ([&custom] (int s) { custom += s == 4 ? 1 : 100; });
        testsupport::triggerClickAndDrain (f.panel->emptyScenePanel->customButton);
        EXPECT_EQ (custom, 1);
        EXPECT_EQ (template5, 1);
        EXPECT_EQ (changed, 2);
    }

    TEST (ControlPanel, SceneShowsItsNameAndCompositionAndARenameIsSentOnceAsTyped)
    {
        ColumnOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.editScene (1, 1);

        EXPECT_EQ (f.shown(), (Names { "name", "MULTISOURCE", "SCENE AUDIO", "DELETE", "REASSIGN" }));
        EXPECT_EQ (f.panel->nameEditor.defaultName.get(), "SCENE B");
        EXPECT_EQ (f.panel->toggleGroup.get(), ToggleGroup::MultiSource);
        EXPECT_TRUE (f.panel->getToggle (ToggleGroup::MultiSource).state.get());
        EXPECT_TRUE (f.panel->compositionPanel->active.get());
        EXPECT_TRUE (f.panel->compositionPanel->isVisible());
        picture (*f.panel, "control-panel-scene.png");

        f.c.sentSinceLastLook();

        for (const auto* typed : { "INTERVIEW", "it's \"live\" / 50%d" })
        {
            f.panel->nameEditor.name = juce::String::fromUTF8 (typed);
            const auto sent = f.c.sentSinceLastLook();
            ASSERT_EQ (sent.size(), 1u) << typed;
            EXPECT_EQ (sent[0], "/show/scene/2/name s:" + juce::String::fromUTF8 (typed));
            EXPECT_EQ (f.m().scenes[1].name.get(), juce::String::fromUTF8 (typed));
        }
    }

    TEST (ControlPanel, SceneModeWithoutASceneIsANewScene)
    {
        ColumnOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.editScene (-1, -1);

        EXPECT_EQ (f.shown(), (Names { "title", "MULTISOURCE", "new scene" }));
        EXPECT_EQ (f.panel->title.getText(), "NEW SCENE");
        picture (*f.panel, "control-panel-new-scene.png");
    }

    TEST (ControlPanel, VideoInputShowsItsSectionsAndTheCameraOnesOnlyForNetworkCameras)
    {
        ColumnOnConsole f;
        ASSERT_TRUE (f.c.ok);
        const Names plain { "name", "INPUT SOURCE", "KEY", "SCENE AUDIO" };
        const Names camera { "name", "INPUT SOURCE", "KEY", "CAMERA CONTROLS", "PTZ CONTROLS", "SCENE AUDIO" };

        for (const auto& [type, expected] : std::vector<std::pair<int, Names>> {
                 { -1, plain }, { 0, plain }, { 7, plain }, { 8, camera }, { 11, camera }, { 12, plain } })
        {
            f.editInput (2, type);
            EXPECT_EQ (f.shown(), expected) << "type " << type;
            EXPECT_EQ (f.panel->nameEditor.defaultName.get(), "CAM-3");
            EXPECT_EQ (f.panel->toggleGroup.get(), ToggleGroup::InputSource);
            EXPECT_TRUE (f.panel->videoSourcePanel->isVisible());
        }

        f.editInput (2, 8);
        picture (*f.panel, "control-panel-input.png");

        f.panel->getToggle (ToggleGroup::Key).state = true;
        EXPECT_TRUE (f.panel->keyingPanel->active.get());
        EXPECT_TRUE (f.panel->keyingPanel->isVisible());
        EXPECT_FALSE (f.panel->videoSourcePanel->isVisible());
        EXPECT_EQ (f.panel->content.getHeight(), f.panel->keyingPanel->preferredHeight.get());
        picture (*f.panel, "control-panel-keying.png");
    }

    TEST (ControlPanel, MediaSlotShowsDeleteOnlyWithAFileAndSceneAudioOnlyForVideo)
    {
        ColumnOnConsole f;
        ASSERT_TRUE (f.c.ok);

        for (const auto& [path, expected] : std::vector<std::pair<const char*, Names>> {
                 { "/media/clip.mp4", { "name", "MEDIA", "SCENE AUDIO", "DELETE", "REASSIGN" } },
                 { "/media/song.WAV", { "name", "MEDIA", "DELETE", "REASSIGN" } },
                 { "/", { "name", "MEDIA" } },
                 { "", { "name", "MEDIA" } } })
        {
            f.editMedia (2, path);
            EXPECT_EQ (f.shown(), expected) << path;
            EXPECT_EQ (f.panel->nameEditor.defaultName.get(), "MEDIA C");
            EXPECT_EQ (f.panel->toggleGroup.get(), ToggleGroup::Media);
        }

        f.editMedia (2, "/media/clip.mp4");
        EXPECT_TRUE (f.panel->mediaPanel->active.get());
        EXPECT_TRUE (f.panel->mediaPanel->isVisible());
        EXPECT_EQ (f.panel->mediaPanel->selectedDevice.get(), f.c.key());
        EXPECT_EQ (f.panel->content.getHeight(), f.panel->mediaPanel->preferredHeight.get());
        picture (*f.panel, "control-panel-media.png");
    }

    TEST (ControlPanel, DeletingAnOverlayAsksThenClearsItOnceAndAcknowledges)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        ColumnOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.editOverlay (0, "x");
        EXPECT_EQ (f.shown(), (Names { "name", "OVERLAY", "DELETE", "REASSIGN" }));
        EXPECT_EQ (f.panel->nameEditor.defaultName.get(), "OVERLAY A");
        picture (*f.panel, "control-panel-overlay.png");
        f.c.sentSinceLastLook();

        testsupport::triggerClickAndDrain (f.panel->deleteButton);
        ASSERT_TRUE (f.dialogues.isVisible());
        EXPECT_EQ (f.dialogues.getMessage().getText(), "ARE YOU SURE YOU WANT TO DELETE\nOVERLAY A \"x\"?");
        EXPECT_EQ (f.dialogues.getFirstButton().getButtonText(), "DELETE");
        EXPECT_EQ (f.dialogues.getSecondButton().getButtonText(), "CANCEL");

        testsupport::triggerClickAndDrain (f.dialogues.getSecondButton());
        testsupport::drainMessageLoop();
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());
        EXPECT_FALSE (f.panel->deletedPanel->isVisible());
        EXPECT_EQ (f.m().overlays[0].name.get(), "x");

        testsupport::triggerClickAndDrain (f.panel->deleteButton);
        testsupport::triggerClickAndDrain (f.dialogues.getFirstButton());
        ASSERT_TRUE (until ([&f] { return f.panel->deletedPanel->isVisible(); }));
        const auto shownAt = juce::Time::getMillisecondCounter();
        picture (*f.panel, "control-panel-deleted.png");

        const auto sent = f.c.sentSinceLastLook();
        EXPECT_EQ (sent.size(), 1u) << juce::StringArray (sent.data(), (int) sent.size()).joinIntoString ("\n");
        EXPECT_TRUE (anyLineStartsWith (sent, "/show/OverlayFiles/1"));

        ASSERT_TRUE (until ([&f] { return ! f.panel->deletedPanel->isVisible(); }, 30000));
        const auto upFor = (int) (juce::Time::getMillisecondCounter() - shownAt);
        EXPECT_GE (upFor, ControlPanel::acknowledgementMs - 100);
    }

    TEST (ControlPanel, PanelDestroyedWhileAnAcknowledgementIsUpLeavesNothingBehind)
    {
        ColumnOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.editOverlay (1, "logo.png");
        testsupport::triggerClickAndDrain (f.panel->deleteButton);
        testsupport::triggerClickAndDrain (f.dialogues.getFirstButton());
        ASSERT_TRUE (until ([&f] { return f.panel->deletedPanel->isVisible(); }));
        f.m().menuSelected = "menuSavedScene";
        ASSERT_TRUE (f.panel->savedPanel->isVisible());

        f.panel.reset();
        // Both delayed hidings run with the panel gone.
        testsupport::runMessageLoopUntil ([] { return false; }, std::chrono::milliseconds (ControlPanel::acknowledgementMs + 300));
        SUCCEED();
    }

    TEST (ControlPanel, DeleteOutsideTheSlotsAsksNothing)
    {
        ColumnOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.editOverlay (0, "x");
        f.c.sentSinceLastLook();
        f.overlay.selectedOverlay = 9;
        f.host.uiVideoMode = Mode::OverlayEdit;
        ASSERT_TRUE (f.panel->deleteButton.isVisible());

        testsupport::triggerClickAndDrain (f.panel->deleteButton);
        EXPECT_FALSE (f.dialogues.isVisible());
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());
    }

    TEST (ControlPanel, ReassignPromptsToMoveAndCancelReturns)
    {
        ColumnOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.editMedia (2, "/media/clip.mp4");
        const auto normal = f.shown();

        testsupport::triggerClickAndDrain (f.panel->reassignButton);
        EXPECT_TRUE (f.host.moveMode.get());
        EXPECT_EQ (f.shown(), (Names { "title", "MEDIA", "SCENE AUDIO", "CANCEL", "move" }));
        EXPECT_EQ (f.panel->title.getText(), "MOVE");
        EXPECT_EQ (f.panel->movePanel->prompt.get(), "SELECT A MEDIA BUTTON TO\n MOVE AND SWAP.");
        picture (*f.panel, "control-panel-move.png");

        testsupport::triggerClickAndDrain (f.panel->cancelButton);
        EXPECT_FALSE (f.host.moveMode.get());
        EXPECT_EQ (f.shown(), normal);
    }

    TEST (ControlPanel, SavedShowsOncePerReportedSave)
    {
        ColumnOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.editScene (1, 1);
        int shows = 0;

        struct VisibilityCount : juce::ComponentListener
        {
            int& n;
            explicit VisibilityCount (int& count) : n (count) {}
            void componentVisibilityChanged (juce::Component& c) override { n += c.isVisible() ? 1 : 0; }
        } counter (shows);

        f.panel->savedPanel->addComponentListener (&counter);
        ASSERT_TRUE (f.c.reportAndRoute (0, { audiopages::msg ("/menuSelected", { juce::String ("menuSavedScene") }) }));

        EXPECT_TRUE (f.panel->savedPanel->isVisible());
        picture (*f.panel, "control-panel-saved.png");
        ASSERT_TRUE (until ([&f] { return ! f.panel->savedPanel->isVisible(); }, 30000));
        ASSERT_TRUE (f.c.reportAndRoute (0, { audiopages::msg ("/menuSelected", { juce::String ("menuSavedScene") }) }));
        EXPECT_EQ (shows, 1);
        f.panel->savedPanel->removeComponentListener (&counter);
    }

    TEST (ControlPanel, InspectModeWithNothingSelectedShowsTheHintInGreen)
    {
        ColumnOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.editScene (-1, -1, Mode::Idle);
        f.host.inspectMode = true;

        EXPECT_EQ (f.shown(), (Names { "inspect" }));
        EXPECT_EQ (f.panel->title.findColour (juce::Label::textColourId), juce::Colour (0xff1fef81u));
        EXPECT_EQ (f.panel->nameEditor.getLabel().findColour (juce::Label::textColourId), juce::Colour (0xff1fef81u));
        picture (*f.panel, "control-panel-inspect.png");

        f.host.inspectMode = false;
        EXPECT_EQ (f.panel->title.findColour (juce::Label::textColourId), juce::Colours::white);

        // An empty slot inspected: the hint alone, not the scene type chooser under it.
        f.editScene (3, 3, Mode::EmptyScene);
        f.host.inspectMode = true;
        EXPECT_EQ (f.shown(), (Names { "inspect" }));
        f.host.inspectMode = false;
        EXPECT_EQ (f.shown(), (Names { "title", "CANCEL", "empty scene" }));
    }

    TEST (ControlPanel, SelectionOutsideEveryRangeShowsTheIdleViewAndSendsNothing)
    {
        ColumnOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.c.sentSinceLastLook();

        for (const auto item : { 7, -70, -1100, -3000 })
            for (const auto mode : { Mode::Idle, Mode::SceneEdit, Mode::VideoInputEdit })
            {
                f.m().selectedItem = item;
                f.host.uiVideoMode = Mode::Idle;
                f.host.uiVideoMode = mode;
                EXPECT_FALSE (f.panel->nameEditor.isVisible()) << item;
                EXPECT_FALSE (f.panel->deleteButton.isVisible()) << item;
                EXPECT_FALSE (f.panel->getToggle (ToggleGroup::InputSource).isVisible()) << item;
                EXPECT_FALSE (f.panel->getToggle (ToggleGroup::SceneAudio).isVisible()) << item;
            }

        EXPECT_TRUE (f.c.sentSinceLastLook().empty());
    }

    TEST (ControlPanel, LongOrControlCharacterNamesAreDrawnFitted)
    {
        ColumnOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.editScene (1, 1);

        for (const auto& name : { juce::String::repeatedString ("W", 10000), juce::String ("A\tB\nC\x01"
                                                                                           "D\x1b") })
        {
            ASSERT_TRUE (f.c.reportAndRoute (0, { audiopages::msg ("/show/scene/2/name", { name }) }));
            EXPECT_EQ (f.panel->nameEditor.name.get(), name.substring (0, 20000));
            const auto image = f.panel->createComponentSnapshot (f.panel->getLocalBounds());
            EXPECT_EQ (image.getWidth(), 300);
        }

        picture (*f.panel, "control-panel-long-name.png");
    }

    TEST (ControlPanel, NoConsoleOrABlockedModeShowsOnlyTheBackground)
    {
        ColumnOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.editScene (1, 1);

        for (const auto mode : { Mode::SceneSetup, Mode::KeyingSetup })
        {
            f.host.uiVideoMode = mode;
            EXPECT_EQ (f.shown(), Names {});
        }

        f.editScene (1, 1);
        f.host.selectedDevice = noDeviceUID;
        f.host.uiVideoMode = Mode::Idle;
        f.host.uiVideoMode = Mode::SceneEdit;
        EXPECT_EQ (f.shown(), Names {});
    }

    //==============================================================================
    TEST (ControlPanel, FadeToBlackSwitchFollowsTheConsolesSettingBothWays)
    {
        ColumnOnConsole f (2);
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.c.reportAndRoute (0, { audiopages::msg ("/show/FtbEnable", { 0 }) }));
        ASSERT_TRUE (f.c.reportAndRoute (1, { audiopages::msg ("/show/FtbEnable", { 1 }) }));
        f.c.sentSinceLastLook (0);
        f.c.sentSinceLastLook (1);
        auto& ftb = *f.panel->fadeToBlackPanel;
        auto& sw = ftb.ftbSwitch;

        f.editScene (-1, -1, Mode::FadeToBlack);
        EXPECT_EQ (f.shown(), (Names { "title", "fade to black" }));
        EXPECT_EQ (f.panel->title.getText(), "FADE TO BLACK");
        EXPECT_TRUE (ftb.active.get());
        EXPECT_FALSE (sw.state.get());
        picture (*f.panel, "control-panel-fade-to-black.png");

        testsupport::click (sw);
        EXPECT_EQ (f.c.sentSinceLastLook (0), (std::vector<juce::String> { "/show/FtbEnable i:1" }));

        ASSERT_TRUE (f.c.reportAndRoute (0, { audiopages::msg ("/show/FtbEnable", { 0 }) }));
        EXPECT_FALSE (sw.state.get());

        f.host.selectedDevice = f.c.key (1);
        EXPECT_TRUE (sw.state.get());
        testsupport::click (sw);
        EXPECT_EQ (f.c.sentSinceLastLook (1), (std::vector<juce::String> { "/show/FtbEnable i:0" }));
        EXPECT_TRUE (f.c.sentSinceLastLook (0).empty());

        f.host.uiVideoMode = Mode::Idle;
        EXPECT_FALSE (ftb.isVisible());
        ASSERT_TRUE (f.c.reportAndRoute (1, { audiopages::msg ("/show/FtbEnable", { 1 }) }));
        EXPECT_FALSE (sw.state.get());
        f.host.uiVideoMode = Mode::FadeToBlack;
        EXPECT_TRUE (sw.state.get());
        EXPECT_TRUE (f.c.sentSinceLastLook (1).empty());
    }

    TEST (FadeToBlackPanel, ShortPanelGivesTheWarningNoHeight)
    {
        testsupport::SessionOnSimulatedBus s;
        s.start();
        FadeToBlackPanel panel (VideoConsoleHandle (*s.session));

        for (const auto& [height, iconY, iconH, warningH] : std::vector<std::tuple<int, int, int, int>> {
                 { 300, 82, 17, 60 }, { 130, 82, 17, 27 }, { 103, 82, 17, 0 }, { 90, 82, 8, 0 }, { 40, 40, 0, 0 } })
        {
            panel.setSize (240, height);
            EXPECT_EQ (panel.getIconArea(), juce::Rectangle<int> (0, iconY, 17, iconH)) << height;
            EXPECT_EQ (panel.getWarningArea().getHeight(), warningH) << height;
            EXPECT_EQ (panel.ftbSwitch.getY(), std::min (37, height)) << height;
        }
    }

    //==============================================================================
    TEST (ControlPanel, OneSectionOpenAtATime)
    {
        ColumnOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.editInput (1, 9);
        auto& p = *f.panel;

        p.getToggle (ToggleGroup::PtzControls).state = true;
        EXPECT_EQ (p.toggleGroup.get(), ToggleGroup::PtzControls);
        EXPECT_FALSE (p.getToggle (ToggleGroup::InputSource).state.get());
        EXPECT_FALSE (p.videoSourcePanel->isVisible());
        EXPECT_TRUE (p.ptzPanel->active.get());

        p.getToggle (ToggleGroup::SceneAudio).state = true;
        EXPECT_EQ (p.toggleGroup.get(), ToggleGroup::SceneAudio);
        EXPECT_FALSE (p.ptzPanel->active.get());
        EXPECT_TRUE (p.sceneAudioPanel->active.get());

        p.getToggle (ToggleGroup::SceneAudio).state = false;
        EXPECT_EQ (p.toggleGroup.get(), ToggleGroup::None);

        for (size_t g = 0; g < 8; ++g)
            EXPECT_FALSE (p.getToggle ((ToggleGroup) g).state.get()) << g;

        EXPECT_FALSE (p.sceneAudioPanel->active.get());
        EXPECT_TRUE (p.viewport.getBounds().isEmpty());
    }

    TEST (ControlPanel, TallEditorScrollsAndTheLastTwoTogglesStayAtTheBottom)
    {
        ColumnOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.editInput (1, 9);
        auto& p = *f.panel;
        auto& ptz = p.getToggle (ToggleGroup::PtzControls);
        auto& audio = p.getToggle (ToggleGroup::SceneAudio);

        // A short column: the input source editor takes what is left and scrolls, and the two
        // last toggles keep their places above the column's end (the height less 9).
        p.setSize (300, 300);
        ASSERT_EQ (p.toggleGroup.get(), ToggleGroup::InputSource);
        EXPECT_EQ (ptz.getBounds(), juce::Rectangle<int> (9, 291 - 67, 282, 29));
        EXPECT_EQ (audio.getBounds(), juce::Rectangle<int> (9, 291 - 29, 282, 29));
        EXPECT_EQ (p.viewport.getBounds(), juce::Rectangle<int> (9, p.getToggle (ToggleGroup::InputSource).getBottom(), 290, 145));
        // A network input's source editor is 240 tall (its stream rows).
        EXPECT_EQ (p.content.getHeight(), 240);
        EXPECT_TRUE (p.viewport.getVerticalScrollBar().isVisible());
        picture (p, "control-panel-input-short.png");

        // The PTZ editor is taller than any column: it scrolls below its own toggle, and the
        // view keeps its place when laid out again.
        p.setSize (300, 720);
        ptz.state = true;
        EXPECT_EQ (p.viewport.getY(), ptz.getBottom());
        EXPECT_EQ (p.viewport.getBottom(), audio.getY());
        EXPECT_EQ (p.content.getHeight(), 570);
        EXPECT_LT (p.viewport.getHeight(), 570);
        p.viewport.setViewPosition (0, 50);
        p.resized();
        EXPECT_EQ (p.viewport.getViewPositionY(), 50);
        picture (p, "control-panel-ptz-scrolled.png");

        // A short editor lets clicks through to the toggles laid out under it.
        p.getToggle (ToggleGroup::InputSource).state = true;
        auto& key = p.getToggle (ToggleGroup::Key);
        ASSERT_TRUE (p.viewport.getBounds().intersects (key.getBounds()));
        EXPECT_EQ (p.getComponentAt (key.getBounds().getCentre()), &key);
        auto* hit = p.getComponentAt (p.viewport.getPosition() + juce::Point<int> (20, 20));
        EXPECT_TRUE (hit == p.videoSourcePanel.get() || p.videoSourcePanel->isParentOf (hit));
    }

    //==============================================================================
    TEST (ControlPanelOverlays, ShortColumnMovesTheCircleUpAndNarrowsTheWord)
    {
        using Layout = ControlPanelOverlays::AcknowledgementLayout;

        // height: the circle's top and the word's box.
        for (const auto& [height, circleY, wordY, wordH] : std::vector<std::tuple<int, int, int, int>> {
                 { 720, 183, 305, 30 },   // room for everything
                 { 325, 183, 305, 20 },   // the word gets 20 pixels
                 { 240, 160, 240, 0 },    // 46 short: the circle moves up by 23
                 { 183, 132, 183, 0 },
                 { 100, 49, 100, 0 } })
        {
            const auto l = Layout::at (300, height);
            EXPECT_EQ (l.circle, juce::Rectangle<int> (98, circleY, 103, 103)) << height;
            EXPECT_EQ (l.word, juce::Rectangle<int> (0, wordY, 300, wordH)) << height;
        }

        ControlPanelOverlays::DeletedPanel deleted;
        ControlPanelOverlays::SavedPanel saved;
        VLZephanLookAndFeel lookAndFeel;
        saved.setLookAndFeel (&lookAndFeel);

        for (auto* c : { (juce::Component*) &deleted, (juce::Component*) &saved })
            c->setSize (300, 318);

        picture (deleted, "control-panel-deleted-short.png");
        picture (saved, "control-panel-saved-short.png");
        saved.setLookAndFeel (nullptr);
    }

    TEST (ControlPanelOverlays, PromptChangeRepaintsTheMoveOverlay)
    {
        ControlPanelOverlays::MovePanel move;
        move.setSize (282, 400);
        move.setVisible (true);
        auto& recorder = testsupport::RepaintRecorder::attachTo (move);

        move.prompt = "SELECT A SCENE BUTTON TO\nMOVE AND SWAP.";
        EXPECT_FALSE (recorder.isEmpty());

        recorder.clear();
        move.prompt = "SELECT A SCENE BUTTON TO\nMOVE AND SWAP.";
        EXPECT_TRUE (recorder.isEmpty());

        // The prompt is drawn around its baseline in the accent colour.
        move.setCachedComponentImage (nullptr);
        const auto image = move.createComponentSnapshot (move.getLocalBounds());
        auto accentPixels = 0;

        for (int y = ControlPanelOverlays::MovePanel::promptBaseline - 40; y < ControlPanelOverlays::MovePanel::promptBaseline + 30; ++y)
            for (int x = 0; x < 282; ++x)
                accentPixels += image.getPixelAt (x, y).getBlue() > 150 ? 1 : 0;

        EXPECT_GT (accentPixels, 50);
    }
}
