// The pad editor in the application's main window on a simulated console: Transfer Mode
// through the overlay, the console's drive found by the session, type tabs written to the
// console, and a dropped sound copied onto the console's pad storage with the progress overlay.

#include "peers/ConsoleStorage.h"
#include "peers/MainWindowOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "peers/SyncChanges.h"
#include "support/AnnouncementLog.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/RepaintRecorder.h"
#include "support/Snapshot.h"
#include "support/TempFolder.h"
#include "support/WavFiles.h"
#include "engine/session/StorageVolumeWatch.h"

#include "app/shell/TaskProgress.h"
#include "audio/streams/FilePlayer.h"
#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "console/VLT2HomePanel.h"
#include "console/VlT2Settings.h"
#include "console/pads/CustomizePadsPage.h"
#include "console/pads/BackChannelPage.h"
#include "console/pads/EchoInterface.h"
#include "console/pads/EffectsPopup.h"
#include "console/pads/MegaPhoneInterface.h"
#include "console/pads/MixerFadePage.h"
#include "console/pads/PitchShiftInterface.h"
#include "console/pads/ReverbInterface.h"
#include "console/pads/RobotInterface.h"
#include "console/pads/VoiceDisguiseInterface.h"
#include "console/pads/PadsFXPage.h"
#include "console/pads/PadsMixerPage.h"
#include "console/pads/PadsSoundPage.h"
#include "engine/PadAssigner.h"
#include "engine/session/DeviceKinds.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/dialogs/FileChoosers.h"
#include "ui/toolkit/dialogs/ProgressOverlay.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    using Pad = VlSyncTypes::Pad;
    namespace ids = ConsoleIds;

    struct PadEditorWindow : peers::MainWindowOnSimulatedBus
    {
        bool startAndSelect()
        {
            auto o = peers::SimulatedConsole::Options::withSmallTree (0x30, "PADS-E2E");
            o.firmwareVersion = { 1, 6, 0 };
            console = std::make_unique<peers::SimulatedConsole> (bus, o);
            storage.add (*console);
            start();
            session().getStorageVolumeWatch().setStorageVolumes (storage.volumes);
            showWindow();
            window->setSize (1280, 760);
            key = { console->getDeviceId(), DeviceKind::mainConsole };

            if (! testsupport::runMessageLoopUntil ([&] { return session().findSessionInfo (key).connected.get(); }, 10s))
                return false;

            engine->selectedDevice.set (key);

            if (! testsupport::runMessageLoopUntil ([&] { return session().getConsoleState (key).synchronised.get(); }, 15s))
                return false;

            // The first bank is on the console's screen.
            console->setProperty ({ ids::GUI }, -1, ids::selectedBank, 0);
            return testsupport::runMessageLoopUntil ([&] { return engine->selectedBank->getValue() == 0; }, 5s);
        }

        MainComponent& main() { return window->getMainComponent(); }

        VlT2Settings& root()
        {
            return dynamic_cast<VlT2Settings&> (*main().getRightPanel().getSettingsPage().getPage (&SettingsModelPages::vlT2));
        }

        CustomizePadsPage& page() { return *root().getPadsPage(); }
        ConsoleState& state() { return session().getConsoleState (key); }

        /** The console's position of the child of the list whose index property holds the pad's index;
            -1 when it has none. */
        int positionIn (const juce::Identifier& list, const juce::Identifier& indexProperty, int padIndex)
        {
            const auto nodes = console->copyTree().getChildWithName (list);

            for (int i = 0; i < nodes.getNumChildren(); ++i)
                if (nodes.getChild (i)[indexProperty] == juce::var (padIndex))
                    return i;

            return -1;
        }

        /** The console's position of the "PAD" node with this index; -1 when it has none. */
        int consolePosition (int padIndex) { return positionIn (ids::SOUNDPADS, ids::padIdx, padIndex); }

        juce::var consolePad (int padIndex, const juce::Identifier& property)
        {
            const auto position = consolePosition (padIndex);
            return position < 0 ? juce::var() : console->getProperty ({ ids::SOUNDPADS, ids::PAD }, position, property);
        }

        /** How often the console was sent this value of the property since it last cleared its log. */
        long writesOf (const juce::Identifier& property, const juce::var& value)
        {
            const auto all = peers::propertyChanges (console->getReceivedChanges(), property);
            return std::count_if (all.begin(), all.end(), [&] (const peers::PropertyChange& c) { return c.value == value; });
        }

        long writesOf (const juce::Identifier& property)
        {
            return (long) peers::propertyChanges (console->getReceivedChanges(), property).size();
        }

        /** "Customize NIMBO Pads", then "Continue": the editor, the console in Transfer Mode. */
        bool openEditorInTransferMode()
        {
            auto& padsButton = root().getHomePage()->getPadsButton();
            testsupport::click (padsButton, { padsButton.getWidth() / 2, padsButton.getHeight() / 2 });

            if (! testsupport::runMessageLoopUntil ([&] { return page().isShowing(); }, 5s))
                return false;

            auto& next = page().getTransferOverlay().getContinueButton();
            testsupport::click (next, { next.getWidth() / 2, next.getHeight() / 2 });
            return testsupport::runMessageLoopUntil ([&] { return peers::isInTransferMode (*console); }, 5s)
                && testsupport::runMessageLoopUntil ([&] { return state().mountedVolumePath.get() == peers::padStorageOf (*console).getFullPathName(); },
                                                     10s);
        }

        PadButton& tile (int position)
        {
            page().getBankPanel()->flushRebuild();
            return *page().getBankPanel()->getPadButtons()[(size_t) position];
        }

        void snapshot (const juce::String& name)
        {
            testsupport::runMessageLoopFor (200ms);
            testsupport::renderToPng (main(), name);
        }

        /** The console's position of the effects node of this pad; -1 when it has none. */
        int consoleEffectsPosition (int padIndex) { return positionIn (ids::PADEFFECTS, ids::effectsIdx, padIndex); }

        juce::var consoleEffect (int padIndex, const juce::Identifier& property)
        {
            const auto position = consoleEffectsPosition (padIndex);
            return position < 0 ? juce::var() : console->getProperty ({ ids::PADEFFECTS, ids::EFFECTS_PARAMETERS }, position, property);
        }

        void setConsoleEffect (int padIndex, const juce::Identifier& property, const juce::var& value)
        {
            console->setProperty ({ ids::PADEFFECTS, ids::EFFECTS_PARAMETERS }, consoleEffectsPosition (padIndex), property, value);
        }

        /** Pad 3 made an effect pad through the editor, which selects it. */
        bool makeThirdPadAnEffectPad()
        {
            page().onBankPadClicked (2);
            page().setPadType (Pad::padTypeEffect);
            return testsupport::runMessageLoopUntil ([&] { return consolePad (2, ids::padType) == juce::var ((int) Pad::padTypeEffect); }, 5s)
                && testsupport::runMessageLoopUntil ([&] { return consoleEffectsPosition (2) >= 0; }, 5s);
        }

        PadsFXPage& effectPage() { return dynamic_cast<PadsFXPage&> (*page().getTypePage (Pad::padTypeEffect)); }
        EffectsPopup& chooserWindow() { return main().getPopUps().get<EffectsPopup>(); }
        EffectsComponent& chooser() { return chooserWindow().getContent(); }

        /** A click on an empty slot makes a sound pad; the type's tab makes it a pad of that type. */
        bool makePadByItsTab (int position, int type)
        {
            auto& slot = tile (position);
            testsupport::click (slot, { slot.getWidth() / 2, slot.getHeight() / 2 });

            if (! testsupport::runMessageLoopUntil ([&] { return consolePad (position, ids::padType) == juce::var (1); }, 15s))
                return false;

            auto& tab = page().getTab (type);
            testsupport::click (tab, { tab.getWidth() / 2, tab.getHeight() / 2 });
            return testsupport::runMessageLoopUntil ([&] { return consolePad (position, ids::padType) == juce::var (type); }, 15s);
        }

        bool makeEffectPadByItsTab (int position)
        {
            return makePadByItsTab (position, Pad::padTypeEffect)
                && testsupport::runMessageLoopUntil ([&] { return effectPage().isShowing() && effectPage().getEffects() != nullptr; }, 5s);
        }

        /** The console's changes of these properties since it last cleared its log, in order. */
        std::vector<juce::String> writesAmong (std::initializer_list<const juce::Identifier*> properties)
        {
            std::vector<juce::String> order;

            for (auto& c : peers::propertyChanges (console->getReceivedChanges()))
                for (auto* p : properties)
                    if (c.property == p->toString())
                        order.push_back (c.property + "=" + c.value.toString());

            return order;
        }

        std::unique_ptr<peers::SimulatedConsole> console;
        peers::ConsoleStorage storage;
        DeviceUID key;
    };

    void press (juce::Component& c) { testsupport::click (c, { c.getWidth() / 2, c.getHeight() / 2 }); }
}

TEST (PadEditorEndToEnd, TransferModeTypeTabsAndADroppedSoundReachTheConsole)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    PadEditorWindow f;
    ASSERT_TRUE (f.startAndSelect());

    // "Customize NIMBO Pads": the editor, covered until the console is in Transfer Mode.
    auto& padsButton = f.root().getHomePage()->getPadsButton();
    testsupport::click (padsButton, { padsButton.getWidth() / 2, padsButton.getHeight() / 2 });
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.page().isShowing(); }, 30s));
    auto& overlay = f.page().getTransferOverlay();
    EXPECT_TRUE (overlay.isShowing());
    f.snapshot ("pad-editor-e2e-overlay.png");

    // "Continue": the console goes into Transfer Mode, its drive is found, the overlay goes.
    auto& next = overlay.getContinueButton();
    testsupport::click (next, { next.getWidth() / 2, next.getHeight() / 2 });
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return peers::isInTransferMode (*f.console); }, 30s));
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return f.state().mountedVolumePath.get() == peers::padStorageOf (*f.console).getFullPathName(); }, 30s));
    EXPECT_FALSE (overlay.isVisible());

    // A click on an empty slot makes a sound pad; the "Effects" tab makes it an effect pad:
    // one "padType" and the effect defaults reach the console.
    auto& panel = *f.page().getBankPanel();
    panel.flushRebuild();
    auto& tile = *panel.getPadButtons()[5];
    testsupport::click (tile, { tile.getWidth() / 2, tile.getHeight() / 2 });
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePad (5, ids::padType) == juce::var (1); }, 30s));
    testsupport::runMessageLoopFor (200ms);
    f.console->clearReceived();

    auto& effects = f.page().getTab (Pad::padTypeEffect);
    testsupport::click (effects, { effects.getWidth() / 2, effects.getHeight() / 2 });
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePad (5, ids::padName) == juce::var ("Effect6"); }, 30s));
    testsupport::runMessageLoopFor (1s);
    EXPECT_EQ (f.writesOf (ids::padType, 2), 1);
    EXPECT_EQ (f.writesOf (ids::padName, "Effect6"), 1);
    EXPECT_EQ (f.consolePad (5, ids::padEffectTriggerMode), juce::var (1));
    EXPECT_EQ (f.consolePad (5, ids::padEffectInput), juce::var (0));
    EXPECT_TRUE (f.page().getTypePage (Pad::padTypeEffect)->isVisible());

    // The console changes the pad's type itself: the editor follows.
    f.console->setProperty ({ ids::SOUNDPADS, ids::PAD }, f.consolePosition (5), ids::padType, 3);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.page().getTypePage (Pad::padTypeMixer)->isVisible(); }, 30s));
    EXPECT_FALSE (f.page().getTypePage (Pad::padTypeEffect)->isVisible());
    EXPECT_TRUE (f.page().getTab (Pad::padTypeMixer).isSelectedType());

    // A WAV dropped on pad 7 (index 6): the progress overlay, the file on the console's
    // storage, and the pad's path once the console has remounted.
    testsupport::ScopedTempFolder sources;
    const auto wav = sources.file ("Snare Hit.wav");
    ASSERT_TRUE (testsupport::writeWav (wav, 44100.0, 2, 44100 * 20, [] (int c, juce::int64 i) { return 0.2f * std::sin (0.02f * (float) (i + c)); }));

    panel.flushRebuild();
    panel.getPadButtons()[6]->filesDropped ({ wav.getFullPathName() }, 10, 10);
    EXPECT_TRUE (f.main().getTaskProgress().getOverlay().isVisible());
    f.snapshot ("pad-editor-e2e-assigning.png");

    const auto stored = peers::padStorageOf (*f.console).getChildFile ("7").getChildFile ("sound.wav");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePad (6, ids::padFilePath) == juce::var ("/Application/emmc-data/pads/7/sound.wav"); }, 30s));
    EXPECT_EQ (stored.getSize(), wav.getSize());
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePad (6, ids::padName) == juce::var ("Snare Hit"); }, 30s))
        << "the name follows the path: " << f.consolePad (6, ids::padName).toString();
    EXPECT_EQ (peers::remountRequests (*f.console), 1);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! f.main().getTaskProgress().getOverlay().isVisible(); }, 30s));
    EXPECT_EQ (f.main().effectsIndex.get(), 6) << "the assigned pad is the one being edited";
    f.snapshot ("pad-editor-e2e-assigned.png");
}

TEST (PadEditorEndToEnd, TheBankPanelAndTheSoundPageEditThePadsOnTheConsole)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    PadEditorWindow f;
    ASSERT_TRUE (f.startAndSelect());
    ASSERT_TRUE (f.openEditorInTransferMode());
    auto& panel = *f.page().getBankPanel();

    // A WAV dropped on the empty tile of pad 5 makes it a sound pad; the file lands in the
    // console's pad folder.
    testsupport::ScopedTempFolder sources;
    const auto wav = sources.file ("Door_Knock.wav");
    ASSERT_TRUE (testsupport::writeWav (wav, 48000.0, 2, 48000, [] (int c, juce::int64 i) { return 0.3f * std::sin (0.01f * (float) (i + c)); }));
    ASSERT_EQ (f.tile (4).getPad(), nullptr);
    ASSERT_TRUE (f.tile (4).isInterestedInFileDrag ({ wav.getFullPathName() }));
    f.tile (4).filesDropped ({ wav.getFullPathName() }, 10, 10);
    const auto stored = peers::padStorageOf (*f.console).getChildFile ("5").getChildFile ("sound.wav");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePad (4, ids::padFilePath) == juce::var ("/Application/emmc-data/pads/5/sound.wav"); }, 30s));
    EXPECT_EQ (stored.getSize(), wav.getSize());
    EXPECT_EQ (f.consolePad (4, ids::padType), juce::var (1));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! f.main().getTaskProgress().getOverlay().isVisible(); }, 30s));

    // Pressing its tile selects it in the editor: the sound page shows.
    auto& tile = f.tile (4);
    f.main().effectsIndex.set (-1);
    testsupport::click (tile, { tile.getWidth() / 2, tile.getHeight() / 2 });
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.main().effectsIndex.get() == 4; }));
    auto& soundPage = dynamic_cast<PadsSoundPage&> (*f.page().getTypePage (Pad::padTypeSound));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return soundPage.isShowing() && soundPage.getExportButton().isEnabled(); }));
    testsupport::runMessageLoopFor (1s);
    f.console->clearReceived();

    // A rename writes "padName" once; the label and tile follow the console.
    auto& label = panel.getNameLabel();
    label.showEditor();
    ASSERT_NE (label.getCurrentTextEditor(), nullptr);
    label.getCurrentTextEditor()->setText ("Door_Knock_2");
    label.hideEditor (false);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePad (4, ids::padName) == juce::var ("Door_Knock_2"); }, 30s));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.tile (4).getText() == "Door Knock 2"; }, 30s));
    testsupport::runMessageLoopFor (1s);
    EXPECT_EQ (f.writesOf (ids::padName), 1);
    EXPECT_EQ (label.getText(), "Door_Knock_2");

    // The colour slider writes "padColourIndex" once.
    panel.getColourSlider().setValue (7.4, juce::sendNotificationSync);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePad (4, ids::padColourIndex) == juce::var (7); }, 30s));
    testsupport::runMessageLoopFor (1s);
    EXPECT_EQ (f.writesOf (ids::padColourIndex), 1);

    // "Export" copies the sound into the chosen folder.
    testsupport::ScopedTempFolder exports;
    FileChoosers::Result answer;
    const auto previous = FileChoosers::setPresenter ([&] (const FileChoosers::Request&, FileChoosers::Result r) { answer = std::move (r); });
    auto& exportButton = soundPage.getExportButton();
    testsupport::click (exportButton, { exportButton.getWidth() / 2, exportButton.getHeight() / 2 });
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return answer != nullptr; }));
    answer (exports.folder);
    FileChoosers::setPresenter (previous);
    const auto exported = exports.folder.getChildFile ("Door_Knock_2.wav");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return exported.getSize() == wav.getSize(); }, 30s));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! f.main().getTaskProgress().getOverlay().isVisible(); }, 30s));

    // The console plays the pad: name and progress from the console redraw the tile.
    auto& repaints = testsupport::RepaintRecorder::attachTo (f.tile (4));
    f.console->setProperty ({ ids::SOUNDPADS, ids::PAD }, f.consolePosition (4), ids::padActive, true);
    f.console->setProperty ({ ids::SOUNDPADS, ids::PAD }, f.consolePosition (4), ids::padProgress, 0.5);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return repaints.wholeRepaints >= 2; }, 30s));
    f.tile (4).setCachedComponentImage (nullptr);
    f.console->setProperty ({ ids::SOUNDPADS, ids::PAD }, f.consolePosition (4), ids::padName, "Knock");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.tile (4).getText() == "Knock"; }, 30s));
    f.snapshot ("pad-editor-e2e-bank-panel.png");

    // A full resynchronisation announces every property again: colours and the pad's active
    // state stay as they are.
    f.console->setProperty ({ ids::SOUNDPADS, ids::PAD }, f.consolePosition (4), ids::padActive, false);
    testsupport::runMessageLoopFor (1s);
    f.console->clearReceived();
    f.console->sendFullState();
    testsupport::runMessageLoopFor (3s);
    EXPECT_EQ (f.writesOf (ids::padColourIndex), 0);
    EXPECT_EQ (f.writesOf (ids::padActive), 0);
    EXPECT_EQ (f.consolePad (4, ids::padColourIndex), juce::var (7));
    EXPECT_EQ (f.consolePad (4, ids::padActive), juce::var (false));

    // "Clear" clears the pad through the assigner: its sound is gone from the console's storage.
    f.main().effectsIndex.set (4);
    testsupport::runMessageLoopFor (100ms);
    panel.getClearButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.page().clearDialog->isVisible(); }));
    f.page().clearDialog->component->getFirstButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePosition (4) < 0; }, 30s));
    EXPECT_FALSE (stored.exists());
    EXPECT_EQ (f.main().effectsIndex.get(), -1);
}

TEST (PadEditorEndToEnd, CancelWhileTheConsoleRemountsKeepsTheNewSoundOnThePad)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    PadEditorWindow f;
    ASSERT_TRUE (f.startAndSelect());
    ASSERT_TRUE (f.openEditorInTransferMode());

    // The console takes its time to remount: its answer is held back.
    f.console->setOutgoingFilter ([] (juce::MemoryBlock& m) {
        const auto change = peers::decodePropertyChange (m);
        return ! (change.has_value() && change->property == ids::remountPadStorage.toString());
    });

    testsupport::ScopedTempFolder sources;
    const auto wav = sources.file ("Cymbal.wav");
    ASSERT_TRUE (testsupport::writeWav (wav, 44100.0, 2, 44100 * 2, [] (int c, juce::int64 i) { return 0.2f * std::sin (0.03f * (float) (i + c)); }));
    ASSERT_EQ (f.tile (4).getPad(), nullptr);
    f.tile (4).filesDropped ({ wav.getFullPathName() }, 10, 10);

    auto& assigner = *f.engine->padAssigner;
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return assigner.getState() == PadAssigner::waitingForRemount; }, 30s));
    auto& overlay = f.main().getTaskProgress().getOverlay();
    ASSERT_TRUE (overlay.isVisible());
    f.snapshot ("pad-editor-e2e-remount-wait.png");

    // "Cancel" now: the copy is whole and in place, so the pad takes it and the overlay goes.
    overlay.getPanel().getButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! overlay.isVisible(); }, 30s));

    const auto stored = peers::padStorageOf (*f.console).getChildFile ("5").getChildFile ("sound.wav");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePad (4, ids::padFilePath) == juce::var ("/Application/emmc-data/pads/5/sound.wav"); }, 30s));
    EXPECT_EQ (stored.getSize(), wav.getSize());
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePad (4, ids::padName) == juce::var ("Cymbal"); }, 30s));
    EXPECT_EQ (assigner.getState(), PadAssigner::idle);
}

TEST (PadEditorEndToEnd, ThePadEffectEditorsWriteTheSelectedEffectPadsSetOnce)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    PadEditorWindow f;
    ASSERT_TRUE (f.startAndSelect());
    ASSERT_TRUE (f.openEditorInTransferMode());

    // Pad 3 becomes an effect pad; the two editors follow the editor's selection.
    f.page().onBankPadClicked (2);
    f.page().setPadType (Pad::padTypeEffect);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePad (2, ids::padType) == juce::var ((int) Pad::padTypeEffect); }, 30s));

    EchoInterface echo (&f.session().getSyncClient(), f.main().effectsIndex, *f.engine->soundPads);
    ReverbInterface reverb (&f.session().getSyncClient(), f.main().effectsIndex, *f.engine->soundPads);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return echo.isBound() && reverb.isBound(); }, 30s));
    EXPECT_EQ (echo.getBinding().getEffects()->effectsIdx.getValue(), 2);
    testsupport::runMessageLoopFor (500ms);
    f.console->clearReceived();

    auto consoleSet = [&] (const juce::Identifier& property) {
        for (const auto& node : f.console->copyTree().getChildWithName (ids::PADEFFECTS))
            if (node[ids::effectsIdx] == juce::var (2))
                return node[property];

        return juce::var();
    };

    echo.levelKnob.setValue (0.8, juce::sendNotificationSync);
    reverb.sizeKnob.setValue (1.0, juce::sendNotificationSync);
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return std::abs ((double) consoleSet (ids::echoMix) - 0.8) < 1e-6 && std::abs ((double) consoleSet (ids::reverbModel) - 0.2) < 1e-6; }, 30s));
    testsupport::runMessageLoopFor (500ms);
    EXPECT_EQ (f.writesOf (ids::echoMix), 1);
    EXPECT_EQ (f.writesOf (ids::reverbModel), 1);

    echo.setSize (781, 244);
    reverb.setSize (781, 244);
    testsupport::renderToPng (echo, "e2e-pad-echo-editor.png");
    testsupport::renderToPng (reverb, "e2e-pad-reverb-editor.png");
}

TEST (PadEditorEndToEnd, TheVoiceEffectEditorsWriteOnceAndSwitchEachOtherOffOnTheConsole)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    PadEditorWindow f;
    ASSERT_TRUE (f.startAndSelect());
    ASSERT_TRUE (f.openEditorInTransferMode());
    ASSERT_TRUE (f.makeThirdPadAnEffectPad());

    auto* tree = &f.session().getSyncClient();
    MegaPhoneInterface megaphone (tree, f.main().effectsIndex, *f.engine->soundPads);
    PitchShiftInterface pitch (tree, f.main().effectsIndex, *f.engine->soundPads);
    RobotInterface robot (tree, f.main().effectsIndex, *f.engine->soundPads);
    VoiceDisguiseInterface disguise (tree, f.main().effectsIndex, *f.engine->soundPads);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return megaphone.isBound() && pitch.isBound() && robot.isBound() && disguise.isBound(); }, 30s));
    EXPECT_EQ (robot.getBinding().getEffects()->effectsIdx.getValue(), 2);
    testsupport::runMessageLoopFor (500ms);
    f.console->clearReceived();

    // On the main window, where a switch's new state is announced.
    for (auto* editor : std::initializer_list<juce::Component*> { &megaphone, &pitch, &robot, &disguise })
    {
        f.main().addAndMakeVisible (editor);
        editor->setBounds (0, 0, 781, 244);
    }

    // Each power control writes its own flag once: the console then holds the other state.
    testsupport::AnnouncementLog log;
    const auto flipOnce = [&] (EffectPowerSwitch& power, const juce::Identifier& property) {
        SCOPED_TRACE (property.toString());
        const auto before = power.getState();
        ASSERT_EQ (f.consoleEffect (2, property), juce::var (before));
        f.console->clearReceived();
        power.triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consoleEffect (2, property) == juce::var (! before); }, 30s));
        testsupport::runMessageLoopFor (300ms);
        EXPECT_EQ (f.writesOf (property), 1);
        EXPECT_EQ (power.getState(), ! before);
        EXPECT_EQ (log.texts[log.texts.size() - 1], before ? "Power switch is Off. Click to turn on." : "Power switch is On. Click to turn off.");
    };

    flipOnce (megaphone.getPowerSwitch(), ids::distortionOn);
    flipOnce (pitch.getPowerSwitch(), ids::pitchShiftOn);
    flipOnce (robot.getPowerSwitch(), ids::robotOn);
    flipOnce (disguise.getPowerSwitch(), ids::voiceDisguiseOn);

    // With robot and disguise on, pitch shift on: both reach the console off before it.
    f.setConsoleEffect (2, ids::pitchShiftOn, false);
    f.setConsoleEffect (2, ids::robotOn, true);
    f.setConsoleEffect (2, ids::voiceDisguiseOn, true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return ! pitch.getPowerSwitch().getState() && robot.getPowerSwitch().getState() && disguise.getPowerSwitch().getState(); }, 30s));
    f.console->clearReceived();
    pitch.getPowerSwitch().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consoleEffect (2, ids::pitchShiftOn) == juce::var (true); }, 30s));
    testsupport::runMessageLoopFor (300ms);
    std::vector<juce::String> order;

    for (auto& c : peers::propertyChanges (f.console->getReceivedChanges()))
        order.push_back (c.property + "=" + c.value.toString());

    EXPECT_EQ (order, (std::vector<juce::String> { "robotOn=0", "voiceDisguiseOn=0", "pitchShiftOn=1" }));
    EXPECT_FALSE (robot.getPowerSwitch().getState());
    EXPECT_FALSE (disguise.getPowerSwitch().getState());

    // The console changes every parameter: each editor shows it and writes nothing back.
    f.console->clearReceived();
    f.setConsoleEffect (2, ids::distortionIntensity, 2.0 / 9.0);
    f.setConsoleEffect (2, ids::pitchShiftSemitones, 3.6);
    f.setConsoleEffect (2, ids::robotMix, 0.6666667);
    f.setConsoleEffect (2, ids::voiceDisguiseOn, true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return pitch.valueLabel.getText() == "+3.6" && disguise.getPowerSwitch().getState(); }, 30s));
    EXPECT_TRUE (pitch.getPowerSwitch().getState()) << "a console change switches nothing else off";
    testsupport::runMessageLoopFor (500ms);
    EXPECT_NEAR (megaphone.intensityKnob.getValue(), 2.0 / 9.0, 1e-6);
    EXPECT_TRUE (robot.getTypeButton (2).isSelected());
    EXPECT_EQ (pitch.coarseKnob.getValue(), 4.0);

    for (auto* property : { &ids::distortionIntensity, &ids::pitchShiftSemitones, &ids::robotMix, &ids::voiceDisguiseOn })
        EXPECT_EQ (f.writesOf (*property), 0) << property->toString();

    EXPECT_NEAR ((double) f.consoleEffect (2, ids::pitchShiftSemitones), 3.6, 1e-6);

    testsupport::renderToPng (megaphone, "e2e-pad-megaphone-editor.png");
    testsupport::renderToPng (pitch, "e2e-pad-pitchshift-editor.png");
    testsupport::renderToPng (robot, "e2e-pad-robot-editor.png");
    testsupport::renderToPng (disguise, "e2e-pad-disguise-editor.png");
}

TEST (PadEditorEndToEnd, TheEffectPageOpensTheChooserWhichSwitchesThePadsEffectsOnTheConsole)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    PadEditorWindow f;
    ASSERT_TRUE (f.startAndSelect());
    ASSERT_TRUE (f.openEditorInTransferMode());
    ASSERT_TRUE (f.makeEffectPadByItsTab (5));
    auto& page = f.effectPage();
    auto& window = f.chooserWindow();
    auto& chooser = f.chooser();
    EXPECT_EQ (page.getEffects()->effectsIdx.getValue(), 5);
    EXPECT_FALSE (window.isVisible());
    EXPECT_TRUE (f.engine->pagesAccessible.get());
    f.snapshot ("effect-pad-page-main-e2e.png");

    // The page's "Echo" opens the chooser over the dimmed window, on the echo editor.
    press (page.getEffectButton (1));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return window.isShowing(); }, 30s));
    EXPECT_EQ (window.getBounds(), f.main().getLocalBounds());
    EXPECT_TRUE (chooser.getEditor (1).isVisible());
    EXPECT_FALSE (f.engine->pagesAccessible.get());
    ASSERT_NE (chooser.getEffects(), nullptr);
    EXPECT_EQ (chooser.getEffects()->effectsIdx.getValue(), 5);

    // A second press on the chooser's echo writes "echoOn" once; the page follows the console.
    testsupport::runMessageLoopFor (300ms);
    f.console->clearReceived();
    press (chooser.getEffectButton (1));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consoleEffect (5, ids::echoOn) == juce::var (true); }, 30s));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.getEffectButton (1).isActive(); }, 30s));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (f.writesOf (ids::echoOn), 1);

    // Robot on reaches the console after disguise and pitch shift off.
    f.setConsoleEffect (5, ids::voiceDisguiseOn, true);
    f.setConsoleEffect (5, ids::pitchShiftOn, true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return chooser.getEffectButton (4).isActive() && chooser.getEffectButton (5).isActive() && page.getEffectButton (5).isActive(); }, 30s));
    f.console->clearReceived();
    press (chooser.getEffectButton (3));
    press (chooser.getEffectButton (3));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consoleEffect (5, ids::robotOn) == juce::var (true); }, 30s));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (f.writesAmong ({ &ids::robotOn, &ids::voiceDisguiseOn, &ids::pitchShiftOn }),
               (std::vector<juce::String> { "voiceDisguiseOn=0", "pitchShiftOn=0", "robotOn=1" }));
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return page.getEffectButton (3).isActive() && ! page.getEffectButton (4).isActive() && ! page.getEffectButton (5).isActive(); }, 30s));

    // Looked at: the chooser with each editor.
    const char* names[] { "reverb", "echo", "megaphone", "robot", "disguise", "pitch" };

    for (int i = 0; i < 6; ++i)
    {
        f.main().effectsPopupType.set (i);
        f.snapshot (juce::String ("effects-chooser-") + names[i] + "-e2e.png");
    }

    // "Done" closes it and gives the pages back.
    press (chooser.getDoneButton());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! window.isVisible(); }, 30s));
    EXPECT_TRUE (f.engine->pagesAccessible.get());
    EXPECT_EQ (f.main().effectsPopupType.get(), 6);

    // Opened again, then the console leaves Transfer Mode: closed, the pages given back.
    press (page.getEffectButton (0));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return window.isVisible() && ! f.engine->pagesAccessible.get(); }, 30s));
    f.console->setProperty ({ ids::SYSTEM }, -1, ids::transferModeType, 0);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! window.isVisible(); }, 30s));
    EXPECT_TRUE (f.engine->pagesAccessible.get());
}

TEST (PadEditorEndToEnd, SelectingAnotherEffectPadRebindsTheChooserItsEditorsAndThePage)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    PadEditorWindow f;
    ASSERT_TRUE (f.startAndSelect());
    ASSERT_TRUE (f.openEditorInTransferMode());
    ASSERT_TRUE (f.makeEffectPadByItsTab (5));
    ASSERT_TRUE (f.makeEffectPadByItsTab (6));
    f.setConsoleEffect (5, ids::reverbOn, true);
    f.setConsoleEffect (6, ids::reverbOn, false);
    f.setConsoleEffect (6, ids::pitchShiftOn, true);

    const auto boundTo = [&] (int pad) {
        for (int i = 0; i < 6; ++i)
        {
            auto* face = dynamic_cast<EffectFace*> (&f.chooser().getEditor (i));

            if (face == nullptr || ! face->isBound())
                return false;
        }

        auto& reverb = dynamic_cast<ReverbInterface&> (f.chooser().getEditor (0));
        auto& robot = dynamic_cast<RobotInterface&> (f.chooser().getEditor (3));
        return f.chooser().getEffects() != nullptr && f.chooser().getEffects()->effectsIdx.getValue() == pad
            && f.effectPage().getEffects() != nullptr && f.effectPage().getEffects()->effectsIdx.getValue() == pad
            && reverb.getBinding().getEffects() != nullptr && reverb.getBinding().getEffects()->effectsIdx.getValue() == pad
            && robot.getBinding().getEffects() != nullptr && robot.getBinding().getEffects()->effectsIdx.getValue() == pad;
    };

    for (int pad : { 5, 6, 5 })
    {
        SCOPED_TRACE (pad);
        auto& slot = f.tile (pad);
        press (slot);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.main().effectsIndex.get() == pad && boundTo (pad); }, 30s));
        ASSERT_TRUE (testsupport::runMessageLoopUntil (
            [&] { return f.effectPage().getEffectButton (0).isActive() == (pad == 5) && f.chooser().getEffectButton (5).isActive() == (pad == 6); }, 30s));
    }

    f.snapshot ("effect-pad-page-rebound-e2e.png");
}

TEST (PadEditorEndToEnd, TheMixerPageWritesEachSettingOnceAndFollowsTheConsole)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    PadEditorWindow f;
    ASSERT_TRUE (f.startAndSelect());
    ASSERT_TRUE (f.openEditorInTransferMode());

    // Pad 6 made a mixer pad by its tab.
    ASSERT_TRUE (f.makePadByItsTab (5, Pad::padTypeMixer));
    auto& page = dynamic_cast<PadsMixerPage&> (*f.page().getTypePage (Pad::padTypeMixer));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.isShowing() && page.getPad() != nullptr; }, 30s));
    auto& strip = dynamic_cast<MixModeSelectorVLT2&> (*page.getSelector());
    const auto setConsolePad = [&] (const juce::Identifier& property, const juce::var& value) {
        f.console->setProperty ({ ids::SOUNDPADS, ids::PAD }, f.consolePosition (5), property, value);
    };
    const auto settle = [&] {
        testsupport::runMessageLoopFor (400ms);
        f.console->clearReceived();
    };
    settle();

    // A tile writes the mode once; the page follows the console's report.
    press (*strip.findItem (2));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePad (5, ids::padMixerMode) == juce::var (2); }, 30s));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.getFadePage()->isVisible(); }, 30s));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (f.writesOf (ids::padMixerMode), 1);

    // Typed fade times and the exclude toggle each write once.
    settle();
    page.getFadePage()->getFadeInLabel().setText ("2.5", juce::sendNotificationSync);
    press (page.getFadePage()->getExcludeToggle());
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return f.consolePad (5, ids::padMixerFadeInSeconds) == juce::var (2.5) && (bool) f.consolePad (5, ids::padMixerFadeExcludeHost); }, 30s));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (f.writesOf (ids::padMixerFadeInSeconds), 1);
    EXPECT_EQ (f.writesOf (ids::padMixerFadeExcludeHost), 1);
    f.snapshot ("mixer-pad-page-fade-e2e.png");

    // The console moves the pad to Back Channel: the strip glides there, the sub-page swaps.
    settle();
    setConsolePad (ids::padMixerMode, 3);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.getBackChannelPage()->isVisible() && strip.isGliding(); }, 30s));
    EXPECT_FALSE (page.getFadePage()->isVisible());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! strip.isGliding(); }, 30s));
    EXPECT_EQ (strip.getViewport().getViewPositionX(), strip.getGlideTarget());
    EXPECT_TRUE (strip.findItem (3)->isSelected());

    auto& backChannel = *page.getBackChannelPage();
    press (backChannel.getSourceButton (2));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return (bool) f.consolePad (5, ids::padMixerBackChannelBluetooth); }, 30s));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return backChannel.getSourceButton (2).isOn(); }, 30s));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (f.writesOf (ids::padMixerBackChannelBluetooth), 1);
    EXPECT_EQ (f.writesOf (ids::padMixerMode), 0) << "the console's change is not written back";
    f.snapshot ("mixer-pad-page-back-channel-e2e.png");

    // Ducking: a drag writes the console-wide depth, within -12 to 0.
    setConsolePad (ids::padMixerMode, 4);
    f.console->setProperty ({ ids::DUCKER }, -1, ids::duckerDepth, -6.0);
    auto& depth = page.getDepthLabel();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return depth.isVisible() && depth.getText() == "-6.0"; }, 30s));
    settle();
    const juce::Point<int> start { depth.getWidth() / 2, depth.getHeight() / 2 };
    depth.mouseDown (testsupport::dragEventAt (depth, start, start));
    depth.mouseDrag (testsupport::dragEventAt (depth, start, start.translated (0, -44)));
    depth.mouseDrag (testsupport::dragEventAt (depth, start, start.translated (0, -500)));
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return std::abs ((double) f.console->getProperty ({ ids::DUCKER }, -1, ids::duckerDepth)) < 1e-6; }, 30s));
    testsupport::runMessageLoopFor (300ms);

    for (auto& c : peers::propertyChanges (f.console->getReceivedChanges(), ids::duckerDepth))
        EXPECT_TRUE ((double) c.value >= -12.0 && (double) c.value <= 0.0) << c.value.toString();

    f.snapshot ("mixer-pad-page-ducking-e2e.png");

    // Console changes of every setting are shown with no write back.
    settle();
    f.console->setProperty ({ ids::DUCKER }, -1, ids::duckerDepth, -3.0);
    setConsolePad (ids::padMixerBackChannelRinglo1, true);
    setConsolePad (ids::padMixerFadeOutSeconds, 1.5);
    setConsolePad (ids::padMixerFadeExcludeHost, false);
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            return depth.getText() == "-3.0" && backChannel.getSourceButton (3).isOn() && page.getFadePage()->getFadeOutLabel().getText() == "1.5"
                && ! page.getFadePage()->getExcludeToggle().isActive();
        },
        30s));
    testsupport::runMessageLoopFor (500ms);
    EXPECT_TRUE (peers::propertyChanges (f.console->getReceivedChanges()).empty());

    // A recording playing through the shared player keeps playing when the console moves the
    // pad off censor.
    setConsolePad (ids::padMixerMode, 0);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.getCensorPage().isVisible(); }, 30s));
    testsupport::ScopedTempFolder recordings;
    const auto wav = recordings.file ("Interview.wav");
    ASSERT_TRUE (testsupport::writeWav (wav, 48000.0, 2, 48000 * 20, [] (int c, juce::int64 i) { return 0.1f * std::sin (0.01f * (float) (i + c)); }));
    auto& player = *f.engine->player;
    player.files.set (juce::StringArray (wav.getFullPathName()));
    player.play();
    ASSERT_TRUE (player.playing.get());
    setConsolePad (ids::padMixerMode, 1);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.getShownText().isNotEmpty() && ! page.getCensorPage().isVisible(); }, 30s));
    f.snapshot ("mixer-pad-page-hushwire-e2e.png");
    EXPECT_TRUE (player.playing.get());
    EXPECT_EQ (player.files.get(), juce::StringArray (wav.getFullPathName()));
    player.stop();
}

TEST (PadEditorEndToEnd, TheCensorPageLoadsPreviewsAndClearsTheCustomSound)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    PadEditorWindow f;
    ASSERT_TRUE (f.startAndSelect());
    ASSERT_TRUE (f.openEditorInTransferMode());

    // Pad 6 made a mixer pad by its tab; mixer pads start on censor.
    ASSERT_TRUE (f.makePadByItsTab (5, Pad::padTypeMixer));
    auto& mixer = dynamic_cast<PadsMixerPage&> (*f.page().getTypePage (Pad::padTypeMixer));
    f.console->setProperty ({ ids::SOUNDPADS, ids::PAD }, f.consolePosition (5), ids::padMixerMode, 0);
    auto& censor = mixer.getCensorPage();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return censor.isShowing() && censor.getPad() != nullptr; }, 30s));
    testsupport::runMessageLoopFor (400ms);
    f.console->clearReceived();
    f.snapshot ("censor-page-beep-e2e.png");

    // "Custom" writes the flag once; the console's change flips the buttons back, not written back.
    press (censor.getCustomButton());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return (bool) f.consolePad (5, ids::padMixerCensorCustom); }, 30s));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return censor.getCustomButton().isSelected() && censor.getLoadButton().isEnabled(); }, 30s));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (f.writesOf (ids::padMixerCensorCustom), 1);
    f.console->clearReceived();
    f.console->setProperty ({ ids::SOUNDPADS, ids::PAD }, f.consolePosition (5), ids::padMixerCensorCustom, false);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return censor.getBeepButton().isSelected(); }, 30s));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (f.writesOf (ids::padMixerCensorCustom), 0);
    f.console->setProperty ({ ids::SOUNDPADS, ids::PAD }, f.consolePosition (5), ids::padMixerCensorCustom, true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return censor.getCustomButton().isSelected(); }, 30s));

    // A WAV chosen through the seam lands in the pad's folder; the path follows the remount.
    testsupport::ScopedTempFolder sources;
    const auto wav = sources.file ("Bleep.wav");
    ASSERT_TRUE (testsupport::writeWav (wav, 48000.0, 2, 48000 * 10, [] (int c, juce::int64 i) { return 0.2f * std::sin (0.03f * (float) (i + c)); }));
    FileChoosers::Request asked;
    const auto previous = FileChoosers::setPresenter ([&] (const FileChoosers::Request& r, FileChoosers::Result answer) {
        asked = r;
        answer (wav);
    });
    press (censor.getLoadButton());
    FileChoosers::setPresenter (previous);
    EXPECT_EQ (asked.title, "Please select a file to import");
    const auto stored = peers::padStorageOf (*f.console).getChildFile ("6").getChildFile ("sound.wav");
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return f.consolePad (5, ids::padFilePath) == juce::var ("/Application/emmc-data/pads/6/sound.wav"); }, 30s));
    EXPECT_EQ (stored.getSize(), wav.getSize());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! f.main().getTaskProgress().getOverlay().isVisible(); }, 30s));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return censor.getPlayButton().isEnabled(); }, 30s));

    // Play previews it through the real player: its progress moves the scrubber.
    auto& player = *f.engine->player;
    press (censor.getPlayButton());
    ASSERT_TRUE (player.playing.get());
    EXPECT_EQ (player.files.get(), juce::StringArray (stored.getFullPathName()));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return censor.getScrubber().getPosition() > 0.0f; }, 30s));
    f.snapshot ("censor-page-previewing-e2e.png");

    // Switching the console page stops the preview.
    f.root().sectionSelectionChanged();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! player.playing.get(); }, 30s));
    EXPECT_TRUE (player.files.get().isEmpty());

    // "Clear" empties the pad's path and names it.
    f.main().effectsIndex.set (5);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return censor.getPad() != nullptr && censor.getClearButton().isEnabled(); }, 30s));
    press (censor.getClearButton());
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return f.consolePad (5, ids::padFilePath).toString().isEmpty() && f.consolePad (5, ids::padName) == juce::var ("Mixer6"); }, 30s));
    EXPECT_FALSE (stored.exists());
}
