// The console page root on the engine of a simulated HID bus: the page set built for each
// console family, the page shown for each page mode, the title bar's Back, and the lock-outs
// raised by a synchronised console.

#include "console/VLT2HomePanel.h"
#include "console/VlT2Settings.h"
#include "console/pads/CustomizePadsPage.h"
#include "console/settings/DeviceConfigPanel.h"
#include "console/setup/AudioSetupPanel.h"
#include "console/streamer/PlektraAudioSetup.h"
#include "console/streamer/PlektraDeviceSettings.h"
#include "engine/session/ConsoleHandle.h"
#include "engine/session/DeviceKinds.h"
#include "peers/ConsolePageLinkTargets.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "support/Snapshot.h"
#include "transport/sync/SyncMultiClient.h"
#include "ui/toolkit/dialogs/LockoutOverlays.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    namespace ids = ConsoleIds;

    struct RootOnSimulatedBus : peers::ShellOnSimulatedBus,
                                peers::ConsolePageLinkTargets
    {
        // The streamer's pad page changes with its firmware 1.1.5: the streamer is held (taken
        // into a slot) from 1.1.0 on, so that the rows on either side of it have a console.
        RootOnSimulatedBus() { resetFirmwareVersionTable (makeStartupFirmwareVersionRows (requiredFirmware, requiredFirmware, { 1, 1, 0 })); }

        ~RootOnSimulatedBus() { root.reset(); }

        VlT2Settings& build()
        {
            root = std::make_unique<VlT2Settings> (*engine, ConsoleHandle { session() }, session().getSyncClient(), links());
            root->setSize (1000, 649);
            return *root;
        }

        /** A bare console of that product and firmware, its key, and the root's pages for it. */
        DeviceUID plugAndSelect (juce::uint16 productId, const juce::String& serial, FirmwareVersion firmware = requiredFirmware)
        {
            auto device = plugConsole (productId, serial, firmware);
            // Under the key the session holds it by, once a slot holds it: the pages work on held
            // consoles only.
            const auto key = makeDeviceUID (productId, idOf (device));
            testsupport::runMessageLoopUntil ([&] { return session().findHeldSessionInfo (key) != nullptr; }, 5s);
            engine->selectedDevice.set (key);
            return key;
        }

        void setMode (int mode) { engine->uiMode.set ((VLT2UIMode) mode); }

        std::unique_ptr<VlT2Settings> root;
    };

    juce::String padsPageName (VlT2Settings& root)
    {
        auto* page = root.getPadsPage();

        if (dynamic_cast<CustomizePadsPageVLT2*> (page) != nullptr)
            return "CustomizePadsPageVLT2";
        if (dynamic_cast<CustomizePadsPageBrisa*> (page) != nullptr)
            return "CustomizePadsPageBrisa";
        if (dynamic_cast<CustomizePadsPagePlektra*> (page) != nullptr)
            return "CustomizePadsPagePlektra";
        if (dynamic_cast<CustomizePadsPagePlektra_Legacy*> (page) != nullptr)
            return "CustomizePadsPagePlektra_Legacy";

        return "none";
    }

    template <typename T>
    bool isA (const juce::Component* c)
    {
        return dynamic_cast<const T*> (c) != nullptr;
    }
}

TEST (ConsolePageRoot, TheAudioSetupPageWorksOnTheSourceRecordsOfTheConsoleItIsFor)
{
    RootOnSimulatedBus f;
    f.start();
    auto& root = f.build();

    const auto main = f.plugAndSelect (48, "M1");
    ASSERT_NE (root.getAudioSetupPanel(), nullptr);
    EXPECT_EQ (&root.getAudioSetupPanel()->getSourceRecords(), &f.session().getConsoleMixer (main).channels);

    const auto compact = f.plugAndSelect (79, "B1");
    ASSERT_NE (root.getAudioSetupPanel(), nullptr);
    EXPECT_EQ (&root.getAudioSetupPanel()->getSourceRecords(), &f.session().getConsoleMixer (compact).channels);
    EXPECT_NE (&f.session().getConsoleMixer (main).channels, &f.session().getConsoleMixer (compact).channels)
        << "each console's page has its own slot's records";
}

TEST (ConsolePageRoot, BuildsThePageSetOfTheSelectedConsolesFamily)
{
    struct Row
    {
        juce::uint16 productId;
        FirmwareVersion firmware;
        bool mainAudio, compactAudio, streamerHome, streamerAudio;
        juce::String padsPage;
    };

    RootOnSimulatedBus f;
    f.start();
    auto& root = f.build();
    int serial = 0;

    for (auto row : { Row { 48, { 1, 2, 3 }, true, false, false, false, "CustomizePadsPageVLT2" },
                      Row { 79, { 1, 2, 3 }, false, true, false, false, "CustomizePadsPageBrisa" },
                      Row { 56, { 1, 1, 4 }, false, false, true, true, "CustomizePadsPagePlektra_Legacy" },
                      Row { 56, { 1, 1, 5 }, false, false, true, true, "CustomizePadsPagePlektra" },
                      Row { 85, { 1, 2, 0 }, false, false, true, true, "CustomizePadsPagePlektra" },
                      Row { 120, { 1, 2, 3 }, true, false, false, false, "CustomizePadsPageVLT2" } })
    {
        f.plugAndSelect (row.productId, "C" + juce::String (serial++), row.firmware);
        const auto trace = juce::String (row.productId) + " " + row.firmware.toString();

        EXPECT_EQ (root.productCode.get(), row.productId) << trace;
        ASSERT_NE (root.getHomePage(), nullptr) << trace;
        EXPECT_EQ (isA<VLT2HomePanelPlektra> (root.getHomePage()), row.streamerHome) << trace;
        EXPECT_EQ (isA<VLT2HomePanelVLT2Brisa> (root.getHomePage()), ! row.streamerHome) << trace;
        EXPECT_EQ (isA<AudioSetupPanelVLT2> (root.getAudioSetupPanel()), row.mainAudio) << trace;
        EXPECT_EQ (isA<AudioSetupPanelBrisa> (root.getAudioSetupPanel()), row.compactAudio) << trace;
        EXPECT_EQ (root.getPlektraAudioSetup() != nullptr, row.streamerAudio) << trace;
        EXPECT_EQ (padsPageName (root), row.padsPage) << trace;
        EXPECT_EQ (root.getHomePage()->getBounds(), root.getLocalBounds()) << trace;
        EXPECT_TRUE (root.getHomePage()->isVisible()) << trace;
    }

    // A key that is no HID device: no page at all, and every mode shows nothing.
    f.engine->selectedDevice.set ({ 4242, DeviceKind::mainConsole });
    EXPECT_EQ (root.getHomePage(), nullptr);
    EXPECT_EQ (root.getAudioSetupPanel(), nullptr);
    EXPECT_EQ (root.getPadsPage(), nullptr);

    for (int mode = 0; mode <= 4; ++mode)
    {
        f.setMode (mode);
        EXPECT_FALSE (root.getDeviceConfigPanel().isVisible()) << mode;
        EXPECT_FALSE (root.getPlektraDeviceSettings().isVisible()) << mode;
    }
}

TEST (ConsolePageRoot, TheStreamersDeviceSettingsAreHiddenFromScreenReadersOnlyWhileAnOverlayCoversThePages)
{
    RootOnSimulatedBus f;
    f.start();
    auto& root = f.build();
    f.plugAndSelect (56, "PK-1", { 1, 1, 5 });
    auto& page = root.getPlektraDeviceSettings();

    for (bool shown : { true, false, true, false })
    {
        root.overlayShown (shown);
        EXPECT_EQ (page.isAccessible(), ! shown) << shown;
    }
}

TEST (ConsolePageRoot, PageModesShowOnePageEachAndTransferShowsNone)
{
    struct Expect
    {
        bool home, audio, plektraAudio, pads, config, plektraSettings;
    };

    RootOnSimulatedBus f;
    f.start();
    auto& root = f.build();

    const std::vector<Expect> mixing { { true, false, false, false, false, false }, { false, true, false, false, false, false }, { false, false, false, false, false, false }, { false, false, false, true, false, false }, { false, false, false, false, true, false } };
    const std::vector<Expect> streamer { { true, false, false, false, false, false }, { false, false, true, false, false, false }, { false, false, false, false, false, false }, { false, false, false, true, false, false }, { false, false, false, false, false, true } };

    auto check = [&] (const std::vector<Expect>& table, const juce::String& family) {
        for (int mode = 0; mode <= 4; ++mode)
        {
            f.setMode (mode);
            const auto& e = table[(size_t) mode];
            const auto trace = family + " mode " + juce::String (mode);
            EXPECT_EQ (root.getHomePage()->isVisible(), e.home) << trace;
            EXPECT_EQ (root.getAudioSetupPanel() != nullptr && root.getAudioSetupPanel()->isVisible(), e.audio) << trace;
            EXPECT_EQ (root.getPlektraAudioSetup() != nullptr && root.getPlektraAudioSetup()->isVisible(), e.plektraAudio) << trace;
            EXPECT_EQ (root.getPlektraAudioSetup() != nullptr && root.getPlektraAudioSetup()->pageShown.get(), e.plektraAudio) << trace;
            EXPECT_EQ (root.getPadsPage()->isVisible(), e.pads) << trace;
            EXPECT_EQ (root.getDeviceConfigPanel().isVisible(), e.config) << trace;
            EXPECT_EQ (root.getDeviceConfigPanel().shown.get(), e.config) << trace;
            EXPECT_EQ (root.getPlektraDeviceSettings().isVisible(), e.plektraSettings) << trace;
        }
    };

    f.plugAndSelect (48, "MAIN");
    check (mixing, "main");

    // A compact console after the main one: its own pages, still in the mode left set (4).
    f.plugAndSelect (79, "COMPACT");
    EXPECT_EQ (padsPageName (root), "CustomizePadsPageBrisa");
    EXPECT_TRUE (root.getDeviceConfigPanel().isVisible());
    check (mixing, "compact");

    f.plugAndSelect (56, "STREAMER");
    check (streamer, "streamer");

    // The configuration pages re-read both selections before they are shown.
    f.plugAndSelect (48, "MAIN-2");
    f.setMode (0);
    std::vector<int> announced;
    sigslot::scoped_connection tab = f.configTab.changed.connect ([&] (int v) { announced.push_back (v); });
    sigslot::scoped_connection page = f.configButton.changed.connect ([&] (int v) { announced.push_back (v); });
    f.setMode (4);
    EXPECT_EQ (announced, (std::vector<int> { 1, 7 }));

    // Leaving the mode closes the pads page's dialog.
    f.setMode (3);
    root.getPadsPage()->clearDialog->visibilityRequest (true);
    EXPECT_TRUE (root.getPadsPage()->clearDialog->isVisible());
    f.setMode (0);
    EXPECT_FALSE (root.getPadsPage()->clearDialog->isVisible());
}

TEST (ConsolePageRoot, BackLeavesThePadsAndTransferPagesAndClearsTheConfigurationFlag)
{
    RootOnSimulatedBus f;
    f.start();
    auto& root = f.build();
    const auto key = f.plugAndSelect (48, "BACK");
    auto& transferMode = f.session().getConsoleState (key).transferMode;
    int padsLeft = 0, transferLeft = 0;
    sigslot::scoped_connection a = root.padsLeaveSignal.connect ([&] { ++padsLeft; });
    sigslot::scoped_connection b = f.transferPageSignal.connect ([&] { ++transferLeft; });

    struct Row
    {
        int mode, padsLeft, transferLeft;
        TransferModeType transferAfter;
    };

    for (auto row : { Row { 0, 0, 0, transferModeStorageFolderFound }, Row { 1, 0, 0, transferModeStorageFolderFound },
                      Row { 4, 0, 0, transferModeStorageFolderFound }, Row { 3, 1, 0, transferModeNone },
                      Row { 2, 0, 1, transferModeNone } })
    {
        padsLeft = transferLeft = 0;
        f.setMode (row.mode);
        transferMode.set (transferModeStorageFolderFound);
        root.getDeviceConfigPanel().shown.set (true);
        f.engine->backRequested();
        EXPECT_FALSE (root.getDeviceConfigPanel().shown.get()) << row.mode;
        EXPECT_EQ (padsLeft, row.padsLeft) << row.mode;
        EXPECT_EQ (transferLeft, row.transferLeft) << row.mode;
        EXPECT_EQ (transferMode.get(), row.transferAfter) << row.mode;
    }
}

TEST (ConsolePageRoot, OnlyTheSelectedConsoleIsAttachedAndLockOutsFollowTheConsole)
{
    RootOnSimulatedBus f;
    peers::SimulatedConsole first (f.bus, peers::SimulatedConsole::Options::withSmallTree (0x30, "VT2-LOCK"));
    peers::SimulatedConsole second (f.bus, peers::SimulatedConsole::Options::withSmallTree (0x4F, "BRISA-LOCK"));
    f.start();
    const DeviceUID firstKey { first.getDeviceId(), DeviceKind::mainConsole };
    const DeviceUID secondKey { second.getDeviceId(), DeviceKind::compactConsole };
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return f.session().findSessionInfo (firstKey).connected.get() && f.session().findSessionInfo (secondKey).connected.get(); }, 30s));
    auto& root = f.build();
    int dialogCloses = 0;
    sigslot::scoped_connection c = f.channelConfigShowSignal.connect ([&] (bool shown) { dialogCloses += shown ? 0 : 1; });

    f.engine->selectedDevice.set (secondKey);
    f.engine->selectedDevice.set (firstKey);
    EXPECT_TRUE (f.session().getConsoleState (firstKey).attached.get());
    EXPECT_FALSE (f.session().getConsoleState (secondKey).attached.get());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.session().getConsoleState (firstKey).synchronised.get(); }, 30s));

    auto consoleSets = [&] (const juce::Identifier& node, const juce::Identifier& property, const juce::var& value) {
        first.setProperty ({ node }, -1, property, value);
    };

    // The console at rest: nothing recorded, imported or exported.
    consoleSets (ids::RECORDER, ids::recordState, 0);
    consoleSets (ids::PADRECORDER, ids::padRecordState, 0);
    consoleSets (ids::SHOWCONTROL, ids::showControlImport, -1);
    consoleSets (ids::SHOWCONTROL, ids::showControlLockoutCorvane, false);
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            return ! root.getRecordingLockout().isVisible() && ! root.getShowImportLockout().isVisible()
                && ! root.getShowExportLockout().isVisible();
        },
        30s));
    dialogCloses = 0;

    consoleSets (ids::SHOWCONTROL, ids::showControlImport, 0);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return root.getShowImportLockout().isVisible(); }, 30s));
    EXPECT_EQ (root.getShowImportLockout().getBounds(), root.getLocalBounds());
    testsupport::renderToPng (root, "console-root-show-import-lockout.png");
    consoleSets (ids::SHOWCONTROL, ids::showControlImport, -1);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! root.getShowImportLockout().isVisible(); }, 30s));

    consoleSets (ids::SHOWCONTROL, ids::showControlLockoutCorvane, true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return root.getShowExportLockout().isVisible(); }, 30s));
    consoleSets (ids::SHOWCONTROL, ids::showControlLockoutCorvane, false);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! root.getShowExportLockout().isVisible(); }, 30s));

    // Recording closes the channel dialog and locks the pages until it ends.
    consoleSets (ids::RECORDER, ids::recordState, 2);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return root.getRecordingLockout().isVisible(); }, 30s));
    EXPECT_GE (dialogCloses, 1);
    testsupport::renderToPng (root, "console-root-recording-lockout.png");
    consoleSets (ids::RECORDER, ids::recordState, 0);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! root.getRecordingLockout().isVisible(); }, 30s));
    consoleSets (ids::PADRECORDER, ids::padRecordState, 1);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return root.getRecordingLockout().isVisible(); }, 30s));
    consoleSets (ids::PADRECORDER, ids::padRecordState, 0);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! root.getRecordingLockout().isVisible(); }, 30s));

    testsupport::renderToPng (root, "console-root-main-home.png");
}

TEST (ConsolePageRoot, LockOutsAtOnceShowOneAtATimeInTheirOrder)
{
    RootOnSimulatedBus f;
    peers::SimulatedConsole console (f.bus, peers::SimulatedConsole::Options::withSmallTree (0x30, "VT2-LOCKS"));
    auto consoleSets = [&] (const juce::Identifier& node, const juce::Identifier& property, const juce::var& value) {
        console.setProperty ({ node }, -1, property, value);
    };

    consoleSets (ids::RECORDER, ids::recordState, 0);
    consoleSets (ids::PADRECORDER, ids::padRecordState, 0);
    consoleSets (ids::SHOWCONTROL, ids::showControlImport, -1);
    consoleSets (ids::SHOWCONTROL, ids::showControlLockoutCorvane, false);
    f.start();
    const DeviceUID key { console.getDeviceId(), DeviceKind::mainConsole };
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.session().findSessionInfo (key).connected.get(); }, 30s));
    auto& root = f.build();
    f.engine->selectedDevice.set (key);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.session().getConsoleState (key).synchronised.get(); }, 30s));

    LockoutOverlays* const lockOuts[] = { &root.getRecordingLockout(), &root.getShowImportLockout(), &root.getShowExportLockout() };

    // The index of the one lock-out shown, -1 for none; -2 when more than one is.
    auto shown = [&] {
        int index = -1;

        for (int i = 0; i < 3; ++i)
            if (lockOuts[i]->isVisible())
                index = index == -1 ? i : -2;

        return index;
    };

    auto settlesOn = [&] (int expected) {
        return testsupport::runMessageLoopUntil ([&] { return shown() == expected; }, 5s) && ! testsupport::runMessageLoopUntil ([&] { return shown() != expected; }, 300ms);
    };

    // Raised last to first: each one that comes before takes the place of the one shown.
    consoleSets (ids::SHOWCONTROL, ids::showControlLockoutCorvane, true);
    ASSERT_TRUE (settlesOn (2));
    consoleSets (ids::SHOWCONTROL, ids::showControlImport, 0);
    ASSERT_TRUE (settlesOn (1));
    consoleSets (ids::RECORDER, ids::recordState, 1);
    ASSERT_TRUE (settlesOn (0));
    testsupport::renderToPng (root, "console-root-lockouts-recording-over-import-and-export.png");

    // As each ends, the next in order shows; a pad recording still counts as recording.
    consoleSets (ids::PADRECORDER, ids::padRecordState, 1);
    consoleSets (ids::RECORDER, ids::recordState, 0);
    EXPECT_TRUE (settlesOn (0));
    consoleSets (ids::PADRECORDER, ids::padRecordState, 0);
    ASSERT_TRUE (settlesOn (1));
    testsupport::renderToPng (root, "console-root-lockouts-import-after-recording.png");
    consoleSets (ids::SHOWCONTROL, ids::showControlImport, -1);
    ASSERT_TRUE (settlesOn (2));
    consoleSets (ids::SHOWCONTROL, ids::showControlLockoutCorvane, false);
    EXPECT_TRUE (settlesOn (-1));
}
