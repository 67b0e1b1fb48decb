// The pad editor in the application's main window on a simulated console: Transfer Mode
// through the overlay, the console's drive found by the session, type tabs written to the
// console, and a dropped sound copied onto the console's pad storage with the progress overlay.

#include "peers/ConsoleStorage.h"
#include "peers/MainWindowOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "support/TempFolder.h"
#include "support/WavFiles.h"

#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "console/VLT2HomePanel.h"
#include "console/VlT2Settings.h"
#include "console/pads/CustomizePadsPage.h"
#include "engine/PadAssigner.h"
#include "engine/session/DeviceKinds.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/dialogs/ProgressOverlay.h"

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
            session().setStorageVolumes (storage.volumes);
            showWindow();
            window->setSize (1280, 760);
            key = { console->getDeviceId(), DeviceKind::mainConsole };

            if (! testsupport::runMessageLoopUntil ([&] { return session().findSessionInfo (key).connected.get(); }, 10s))
                return false;

            engine->selectedDevice.set (key);

            if (! testsupport::runMessageLoopUntil ([&] { return session().getConsoleState (key).treeReady.get(); }, 15s))
                return false;

            // The first bank is on the console's screen.
            console->setProperty ({ ids::GUI }, -1, ids::selectedBank, 0);
            return testsupport::runMessageLoopUntil ([&] { return engine->selectedBank->getValue() == 0; }, 5s);
        }

        MainComponent& main() { return window->getMainComponent(); }

        VlT2Settings& root()
        {
            return dynamic_cast<VlT2Settings&> (*main().getRightPanel().getSettingsPage().getPages().vlT2.component);
        }

        CustomizePadsPage& page() { return *root().getPadsPage(); }
        ConsoleState& state() { return session().getConsoleState (key); }

        /** The console's position of the "PAD" node with this index; -1 when it has none. */
        int consolePosition (int padIndex)
        {
            const auto pads = console->copyTree().getChildWithName (ids::SOUNDPADS);

            for (int i = 0; i < pads.getNumChildren(); ++i)
                if (pads.getChild (i)[ids::padIdx] == juce::var (padIndex))
                    return i;

            return -1;
        }

        juce::var consolePad (int padIndex, const juce::Identifier& property)
        {
            const auto position = consolePosition (padIndex);
            return position < 0 ? juce::var() : console->getProperty ({ ids::SOUNDPADS, ids::PAD }, position, property);
        }

        void snapshot (const juce::String& name)
        {
            testsupport::runMessageLoopFor (200ms);
            testsupport::renderToPng (main(), name);
        }

        std::unique_ptr<peers::SimulatedConsole> console;
        peers::ConsoleStorage storage;
        DeviceUID key;
    };
}

TEST (PadEditorEndToEnd, TransferModeTypeTabsAndADroppedSoundReachTheConsole)
{
    PadEditorWindow f;
    ASSERT_TRUE (f.startAndSelect());

    // "Customize NIMBO Pads": the editor, covered until the console is in Transfer Mode.
    auto& padsButton = f.root().getHomePage()->getPadsButton();
    testsupport::click (padsButton, { padsButton.getWidth() / 2, padsButton.getHeight() / 2 });
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.page().isShowing(); }, 5s));
    auto& overlay = f.page().getTransferOverlay();
    EXPECT_TRUE (overlay.isShowing());
    f.snapshot ("pad-editor-e2e-overlay.png");

    // "Continue": the console goes into Transfer Mode, its drive is found, the overlay goes.
    auto& next = overlay.getContinueButton();
    testsupport::click (next, { next.getWidth() / 2, next.getHeight() / 2 });
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return peers::isInTransferMode (*f.console); }, 5s));
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return f.state().padsFolder.get() == peers::padStorageOf (*f.console).getFullPathName(); }, 10s));
    EXPECT_FALSE (overlay.isVisible());

    // A click on an empty slot makes a sound pad; the "Effects" tab makes it an effect pad:
    // one "padType" and the effect defaults reach the console.
    f.page().getBankPanel()->padClicked (5);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePad (5, ids::padType) == juce::var (1); }, 5s));
    testsupport::runMessageLoopFor (200ms);
    f.console->clearReceived();

    auto& effects = f.page().getTab (Pad::padTypeEffect);
    testsupport::click (effects, { effects.getWidth() / 2, effects.getHeight() / 2 });
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePad (5, ids::padName) == juce::var ("Effect6"); }, 5s));
    testsupport::runMessageLoopFor (300ms);
    const auto writesOf = [&] (const juce::Identifier& property, const juce::var& value) {
        const auto all = peers::propertyChanges (f.console->getReceivedChanges(), property);
        return std::count_if (all.begin(), all.end(), [&] (const peers::PropertyChange& c) { return c.value == value; });
    };
    EXPECT_EQ (writesOf (ids::padType, 2), 1);
    EXPECT_EQ (writesOf (ids::padName, "Effect6"), 1);
    EXPECT_EQ (f.consolePad (5, ids::padEffectTriggerMode), juce::var (1));
    EXPECT_EQ (f.consolePad (5, ids::padEffectInput), juce::var (0));
    EXPECT_TRUE (f.page().getTypePage (Pad::padTypeEffect)->isVisible());

    // The console changes the pad's type itself: the editor follows.
    f.console->setProperty ({ ids::SOUNDPADS, ids::PAD }, f.consolePosition (5), ids::padType, 3);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.page().getTypePage (Pad::padTypeMixer)->isVisible(); }, 5s));
    EXPECT_FALSE (f.page().getTypePage (Pad::padTypeEffect)->isVisible());
    EXPECT_TRUE (f.page().getTab (Pad::padTypeMixer).isSelectedType());

    // A WAV dropped on pad 7 (index 6): the progress overlay, the file on the console's
    // storage, and the pad's path once the console has remounted.
    testsupport::ScopedTempFolder sources;
    const auto wav = sources.file ("Snare Hit.wav");
    ASSERT_TRUE (testsupport::writeWav (wav, 44100.0, 2, 44100 * 20, [] (int c, juce::int64 i) { return 0.2f * std::sin (0.02f * (float) (i + c)); }));

    f.page().pendingAssignmentPad.set (6);
    f.page().getBankPanel()->padFileDropped (std::make_pair (6, wav.getFullPathName()));
    EXPECT_TRUE (f.main().getProgressOverlay().isVisible());
    f.snapshot ("pad-editor-e2e-assigning.png");

    const auto stored = peers::padStorageOf (*f.console).getChildFile ("7").getChildFile ("sound.wav");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePad (6, ids::padFilePath) == juce::var ("/Application/emmc-data/pads/7/sound.wav"); }, 20s));
    EXPECT_EQ (stored.getSize(), wav.getSize());
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.consolePad (6, ids::padName) == juce::var ("Snare Hit"); }, 5s))
        << "the name follows the path: " << f.consolePad (6, ids::padName).toString();
    EXPECT_EQ (peers::remountRequests (*f.console), 1);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! f.main().getProgressOverlay().isVisible(); }, 5s));
    EXPECT_EQ (f.main().effectsIndex.get(), 6) << "the assigned pad is the one being edited";
    f.snapshot ("pad-editor-e2e-assigned.png");
}
