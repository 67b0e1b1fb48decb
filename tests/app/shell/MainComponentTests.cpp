// The main component on the engine of a simulated HID bus: its overlays, the device selection
// rules, Back, the pending selection and settings requests.

#include "peers/ShellOnSimulatedBus.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include "app/MainComponent.h"
#include "app/shell/DeviceOverlays.h"
#include "app/shell/PresetPrompts.h"
#include "app/shell/update/AppUpdateFlow.h"
#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "app/shell/sidebar/DeviceList.h"
#include "app/shell/sidebar/SidebarPanel.h"
#include "app/windows/FactoryResetWindow.h"
#include "console/calling/SIPCallRatingPopup.h"
#include "console/calling/SIPConfigPopup.h"
#include "console/pads/EffectsPopup.h"
#include "console/ChanConfigPopup.h"
#include "console/settings/LicencesTreeDevicePop.h"
#include "console/settings/ResetTreeDevicePop.h"
#include "console/streamer/PlektraInfoPop.h"
#include "console/streamer/PresentInfoPopup.h"
#include "usbmic/AppSettings.h"
#include "usbmic/audiosetup/AudioSetupOverlay.h"
#include "usbmic/UnrecognizedUSBMicPopup.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"
#include "app/windows/OnboardRecordingsWindow.h"
#include "ui/toolkit/dialogs/ResetDeviceLockout.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "app/firmware/FirmwareUpdateWindow.h"
#include "wireless/WirelessDiagnosticsComponent.h"
#include "wireless/WirelessDiagnosticsWindow.h"
#include "app/Translations.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "model/ConsoleState.h"
#include "model/ConsoleIds.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/TransmitterSlots.h"
#include "audio/streams/FilePlayer.h"
#include "peers/SimulatedConsole.h"
#include "peers/SimulatedWireless.h"
#include "engine/FirmwareVersionTable.h"
#include "audio/recordings/CorvaneContents.h"
#include "support/WavFiles.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;

    /** The engine on the simulated bus with the whole main component over it. */
    struct MainOnSimulatedBus : peers::ShellOnSimulatedBus
    {
        MainComponent& showMain()
        {
            loadTranslations ("en");
            main = std::make_unique<MainComponent> (*engine, session(), *settings, *watcher, dimmed, restart, session().getSyncClient(),
                                                    *engine->soundPads, *engine->shows, *engine->storageVolumes, *engine->deviceState,
                                                    sidebarColour);
            main->wallClock = [this] { return now; };
            return *main;
        }

        ~MainOnSimulatedBus()
        {
            main.reset();
            juce::LocalisedStrings::setCurrentMappings (nullptr);
        }

        Property<DeviceUID>& selected() { return engine->selectedDevice; }
        Property<DeviceUID>& settingsDevice() { return engine->audioSetupDevice; }

        Property<bool> dimmed { false };
        sigslot::signal_st<> restart;
        juce::int64 now = 100000;
        std::unique_ptr<MainComponent> main;
    };

    peers::SimulatedConsole::Options consoleOptions (const juce::String& serial)
    {
        peers::SimulatedConsole::Options options;
        options.serialNumber = serial;
        return options;
    }
}

TEST (SyncingOverlay, LaysOutTitleLabelAndButtonDownToASmallHeight)
{
    struct Row
    {
        int height;
        juce::Rectangle<int> label, button;
    };

    // At 150 px the label has no height and the 80 px button moves up by half of what is missing.
    for (auto row : { Row { 649, { 0, 255, 889, 20 }, { 404, 295, 80, 80 } }, Row { 150, { 0, 150, 889, 0 }, { 404, 110, 80, 80 } },
                      Row { 300, { 0, 255, 889, 20 }, { 404, 258, 80, 80 } } })
    {
        SyncingOverlay overlay;
        overlay.setSize (889, row.height);
        EXPECT_EQ (overlay.getLabel().getBounds(), row.label) << row.height;
        EXPECT_EQ (overlay.getButton().getBounds(), row.button) << row.height;
    }
}

TEST (SyncingOverlay, RetriesOnlyAfterAFailureAndShowingAgainClearsIt)
{
    SyncingOverlay overlay;
    overlay.setSize (889, 649);
    int retries = 0;
    sigslot::scoped_connection c = overlay.retryRequested.connect ([&] { ++retries; });

    overlay.shown.set (true);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_FALSE (overlay.getLabel().isVisible());
    overlay.getButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (retries, 0);
    testsupport::renderToPng (overlay, "main-syncing-overlay.png");

    overlay.failureText.set ("The console did not answer");
    EXPECT_TRUE (overlay.getLabel().isVisible());
    EXPECT_EQ (overlay.getLabel().getText(), "The console did not answer");
    overlay.getButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (retries, 1);
    testsupport::renderToPng (overlay, "main-syncing-overlay-failure.png");

    overlay.shown.set (false);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (overlay.failureText.get().isEmpty());
    EXPECT_FALSE (overlay.getLabel().isVisible());
}

TEST (MainComponent, CoversTheWindowWhileNoDeviceIsListedAndKeepsLocalRecordingsSelected)
{
    MainOnSimulatedBus f;
    f.start();
    auto& main = f.showMain();
    auto& noDevices = main.getPopUps().get<NoDevicesOverlay>();

    EXPECT_TRUE (noDevices.isVisible());
    EXPECT_EQ (noDevices.getBounds(), main.getLocalBounds());
    testsupport::renderToPng (main, "main-no-devices.png");

    // Narrower than the picture: still drawn, partly off the left edge.
    main.setSize (300, 649);
    EXPECT_EQ (noDevices.getBounds(), juce::Rectangle<int> (0, 0, 300, 649));
    EXPECT_EQ (main.getPopUps().get<SyncingOverlay>().getBounds(), juce::Rectangle<int> (300, 0, 0, 649));
    testsupport::renderToPng (main, "main-no-devices-300.png");
    main.setSize (MainComponent::defaultWidth, MainComponent::defaultHeight);

    f.settings->localContentsPath.set (f.temp.getFullPathName());
    EXPECT_FALSE (noDevices.isVisible());
    f.selected().set (localRecordingsUID);
    EXPECT_EQ (f.settingsDevice().get(), DeviceUID());

    // A console's arrival and departure refresh the list; the local folder stays selected.
    auto console = f.plugConsole (0x30, "VT2-LOCAL");
    const DeviceUID key { peers::ShellOnSimulatedBus::idOf (console), DeviceKind::mainConsole };
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.deviceList().size() == 1; }, 30s));
    f.main->refreshDeviceList();
    EXPECT_EQ (f.selected().get(), localRecordingsUID);
    f.bus->unplug (console);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.deviceList().empty(); }, 30s));
    f.main->refreshDeviceList();
    EXPECT_EQ (f.selected().get(), localRecordingsUID);
    EXPECT_NE (f.selected().get(), key);

    // Without the folder the list is empty again: the selection goes and the overlay returns.
    f.settings->localContentsPath.set ({});
    EXPECT_EQ (f.selected().get(), DeviceUID());
    EXPECT_TRUE (noDevices.isVisible());
}

TEST (MainComponent, SelectingAConsoleSynchronisesItAndTheSecondDetachesTheFirst)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    MainOnSimulatedBus f;
    peers::SimulatedConsole first (f.bus, consoleOptions ("VT2-FIRST"));
    f.start();
    auto& main = f.showMain();
    const DeviceUID firstKey { first.getDeviceId(), DeviceKind::mainConsole };

    EXPECT_FALSE (main.getPopUps().get<NoDevicesOverlay>().isVisible());
    auto& firstState = f.session().getConsoleState (firstKey);
    EXPECT_FALSE (firstState.attached.get());

    f.selected().set (firstKey);
    EXPECT_TRUE (firstState.attached.get());
    EXPECT_EQ (f.settingsDevice().get(), firstKey);
    EXPECT_EQ (main.getPopUps().get<SyncingOverlay>().isVisible(), ! firstState.synchronised.get());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return firstState.synchronised.get(); }, 30s));
    EXPECT_FALSE (main.getPopUps().get<SyncingOverlay>().isVisible());

    peers::SimulatedConsole second (f.bus, consoleOptions ("VT2-SECOND"));
    const DeviceUID secondKey { second.getDeviceId(), DeviceKind::mainConsole };
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.session().findSessionInfo (secondKey).connected.get(); }, 30s));
    auto& secondState = f.session().getConsoleState (secondKey);

    f.selected().set (secondKey);
    EXPECT_FALSE (firstState.attached.get());
    EXPECT_TRUE (secondState.attached.get());
    EXPECT_EQ (f.settingsDevice().get(), secondKey);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return secondState.synchronised.get() && ! main.getPopUps().get<SyncingOverlay>().isVisible(); }, 30s));

    // Unplugged, the selected console is deselected at the next refresh.
    second.unplug();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.selected().get() == DeviceUID(); }, 30s));
    EXPECT_EQ (f.settingsDevice().get(), DeviceUID());
}

TEST (MainComponent, SelectionDerivesTheSettingsDevice)
{
    MainOnSimulatedBus f;
    f.start();
    f.showMain();

    struct Row
    {
        DeviceUID selected, settings;
    };

    // Every selection drops the selected recording of the previous device.
    f.engine->contents->selectedIndex.set (0);
    f.selected().set ({ 5, 4 });
    EXPECT_EQ (f.engine->contents->selectedIndex.get(), -1);

    for (auto row : { Row { { 5, 11 }, {} }, Row { { 5, 6 }, {} }, Row { { 5, 4 }, {} }, Row { localRecordingsUID, {} },
                      Row { { 5, 8 }, { 5, 8 } }, Row { { 5, 5 }, { 5, 5 } }, Row { { 5, 32 }, { 5, 32 } } })
    {
        f.selected().set (row.selected);
        EXPECT_EQ (f.settingsDevice().get(), row.settings) << row.selected.kind;
    }
}

TEST (MainComponent, BackStepsOutOfPageModesThenClearsTheSelections)
{
    MainOnSimulatedBus f;
    auto console = f.plugConsole (0x30, "VT2-BACK");
    f.start();
    auto& main = f.showMain();
    const DeviceUID key { peers::ShellOnSimulatedBus::idOf (console), DeviceKind::mainConsole };

    f.selected().set (key);
    f.engine->uiMode.set ((VLT2UIMode) 2);
    f.engine->backRequested();
    EXPECT_EQ (f.engine->uiMode.get(), VLT2UIMode::defaultPage);
    EXPECT_EQ (f.selected().get(), key);
    EXPECT_EQ (f.settingsDevice().get(), key);
    f.engine->backRequested();
    EXPECT_EQ (f.selected().get(), DeviceUID());
    EXPECT_EQ (f.settingsDevice().get(), DeviceUID());

    // The video console steps out of its own page mode first.
    f.selected().set ({ 9, 32 });
    main.videoUiMode.set (3);
    main.goBack();
    EXPECT_EQ (main.videoUiMode.get(), 0);
    EXPECT_EQ (f.selected().get(), DeviceUID (9, 32));
    main.goBack();
    EXPECT_EQ (f.selected().get(), DeviceUID());

    // A transmitter without a recognised product code keeps its selection; a storage
    // volume (no settings device) is cleared.
    f.selected().set ({ 9, 8 });
    main.goBack();
    EXPECT_EQ (f.settingsDevice().get(), DeviceUID());
    EXPECT_EQ (f.selected().get(), DeviceUID (9, 8));
    f.selected().set ({ 9, 4 });
    main.goBack();
    EXPECT_EQ (f.selected().get(), DeviceUID());
}

TEST (MainComponent, APendingSelectionIsAppliedAfterASecondOrDroppedAtItsLimit)
{
    MainOnSimulatedBus f;
    auto console = f.plugConsole (0x30, "VT2-PENDING");
    f.start();
    auto& main = f.showMain();
    const DeviceUID key { peers::ShellOnSimulatedBus::idOf (console), DeviceKind::mainConsole };

    main.pendingSelection.set (key);
    EXPECT_EQ (main.selectionRequestTime.get(), f.now);
    f.now += 999;
    main.timerCallback();
    EXPECT_EQ (f.selected().get(), DeviceUID());
    f.now += 1;
    main.timerCallback();
    EXPECT_EQ (f.selected().get(), key);
    EXPECT_EQ (f.settingsDevice().get(), key);
    EXPECT_EQ (main.pendingSelection.get(), DeviceUID());

    struct Row
    {
        DeviceUID pending;
        int stillWaitingAt, droppedAt;
    };

    // Never listed: waited for until the limit, then dropped without a selection.
    for (auto row : { Row { { 4242, 1 }, 2999, 3000 }, Row { { 4242, 6 }, 9999, 10000 }, Row { { 4242, 11 }, 9999, 10000 } })
    {
        f.selected().set ({});
        main.pendingSelection.set (row.pending);
        const auto start = f.now;
        f.now = start + row.stillWaitingAt;
        main.timerCallback();
        EXPECT_EQ (main.pendingSelection.get(), row.pending) << row.pending.kind;
        f.now = start + row.droppedAt;
        main.timerCallback();
        EXPECT_EQ (main.pendingSelection.get(), DeviceUID()) << row.pending.kind;
        EXPECT_EQ (f.selected().get(), DeviceUID()) << row.pending.kind;
    }
}

TEST (MainComponent, ASettingsRequestGoesToTheFirstListedDeviceOfItsKind)
{
    MainOnSimulatedBus f;
    auto console = f.plugConsole (0x30, "VT2-CONFIG");
    f.start();
    auto& main = f.showMain();
    const DeviceUID key { peers::ShellOnSimulatedBus::idOf (console), DeviceKind::mainConsole };

    main.configRequest.set ({ DeviceUID (1, DeviceKind::mainConsole), true });
    main.refreshDeviceList();
    EXPECT_EQ (f.selected().get(), key);
    EXPECT_EQ (f.settingsDevice().get(), key);
    EXPECT_EQ (main.configButton.get(), 5);
    EXPECT_FALSE (main.configRequest.get().second);

    // A request of a kind nobody lists waits.
    main.configRequest.set ({ DeviceUID (1, DeviceKind::compactConsole), true });
    main.refreshDeviceList();
    EXPECT_TRUE (main.configRequest.get().second);
}

TEST (MainComponent, TheMultipleConsolesSignalBringsItsAlert)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    MainOnSimulatedBus f;
    f.start();
    auto& main = f.showMain();
    main.setVisible (true);

    auto findAlert = [&main] { return main.getMultipleDevicesAlert(); };

    f.session().multipleConsolesConnected();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return findAlert() != nullptr; }, 30s));
    auto* alert = findAlert();
    EXPECT_EQ (alert->getName(), "Multiple Devices Detected");
    EXPECT_EQ (alert->getNumButtons(), 1);
    testsupport::renderToPng (*alert, "main-multiple-devices-alert.png");
    alert->exitModalState (0);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return findAlert() == nullptr; }, 30s));
}

TEST (MainComponent, SpaceTogglesThePlayerOnlyForOneSelectedRecording)
{
    MainOnSimulatedBus f;
    f.start();
    auto& main = f.showMain();
    auto& player = *f.engine->player;
    const auto wav = f.temp.getChildFile ("take.wav");
    ASSERT_TRUE (testsupport::writeWav (wav, 48000.0, 2, 48000, [] (int, juce::int64) { return 0.0f; }));

    struct Row
    {
        const char* what;
        juce::KeyPress key;
        bool loaded;
        int selectedIndex;
        bool dimmed, consumed;
    };

    const juce::KeyPress space (' ');
    for (auto row : { Row { "one recording", space, true, 0, false, true }, Row { "shift", juce::KeyPress (' ', juce::ModifierKeys::shiftModifier, 0), true, 0, false, false },
                      Row { "ctrl", juce::KeyPress (' ', juce::ModifierKeys::ctrlModifier, 0), true, 0, false, false },
                      Row { "alt", juce::KeyPress (' ', juce::ModifierKeys::altModifier, 0), true, 0, false, false },
                      Row { "no recording", space, true, -1, false, false }, Row { "several", space, true, -2, false, false },
                      Row { "dimmed", space, true, 0, true, false }, Row { "nothing loaded", space, false, 0, false, false },
                      Row { "another key", juce::KeyPress ('a'), true, 0, false, false } })
    {
        player.files.set (row.loaded ? juce::StringArray { wav.getFullPathName() } : juce::StringArray {});
        f.engine->contents->selectedIndex.set (row.selectedIndex);
        f.dimmed.set (row.dimmed);
        const auto wasPlaying = player.playing.get();
        EXPECT_EQ (main.keyPressed (row.key), row.consumed) << row.what;
        EXPECT_EQ (player.playing.get(), row.consumed ? ! wasPlaying : wasPlaying) << row.what;
        player.stop();
    }
}

TEST (MainComponent, DeviceEventsRebuildTheListOnlyWhileNoUpdateOrResetRuns)
{
    struct Row
    {
        const char* what;
        std::function<Property<bool>&(MainComponent&)> busy;
    };

    const Row rows[] = {
        { "firmware update", [] (MainComponent& m) -> Property<bool>& { return m.getPopUps().get<FirmwareUpdateWindow>().busy; } },
        { "factory reset", [] (MainComponent& m) -> Property<bool>& { return m.getPopUps().get<FactoryResetWindow>().isBusy; } },
    };

    for (const auto& row : rows)
    {
        MainOnSimulatedBus f;
        f.start();
        auto& main = f.showMain();
        int rebuilds = 0;
        sigslot::scoped_connection c = main.refreshDevices.connect ([&] { ++rebuilds; });

        f.session().deviceListChanged (DeviceUID { 5, 1 });
        EXPECT_EQ (rebuilds, 1) << row.what;

        // Busy: the devices the job restarts come and go without a rebuild.
        row.busy (main).set (true);
        const auto whileBusy = rebuilds;
        f.session().deviceListChanged (DeviceUID { 5, 1 });
        f.session().getTransmitters().transmitterRemoved (DeviceUID { 6, 22 });
        f.session().updateRequired (DeviceUID { 7, 24 });
        EXPECT_EQ (rebuilds, whileBusy) << row.what;

        // Idle again: that change itself rebuilds, and so does the next event.
        row.busy (main).set (false);
        EXPECT_EQ (rebuilds, whileBusy + 1) << row.what;
        f.session().deviceListChanged (DeviceUID { 5, 1 });
        EXPECT_EQ (rebuilds, whileBusy + 2) << row.what;
    }
}

TEST (MainComponent, WindowsOverTheMainWindowDimItAndResetAndDiagnosticsPauseTheIntake)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    struct Row
    {
        const char* what;
        std::function<Property<bool>&(MainComponent&)> open;
        bool pausesIntake;
    };

    const Row rows[] = {
        { "firmware update", [] (MainComponent& m) -> Property<bool>& { return m.getPopUps().get<FirmwareUpdateWindow>().open; }, false },
        { "factory reset", [] (MainComponent& m) -> Property<bool>& { return m.getPopUps().get<FactoryResetWindow>().isOpen; }, true },
        { "wireless diagnostics", [] (MainComponent& m) -> Property<bool>& { return m.getPopUps().get<WirelessDiagnosticsWindow>().isOpen; }, true },
        { "onboard recordings", [] (MainComponent& m) -> Property<bool>& { return m.getPopUps().get<OnboardRecordingsWindow>().isOpen; }, false },
    };

    MainOnSimulatedBus f;
    f.start();
    auto& main = f.showMain();

    for (const auto& row : rows)
    {
        row.open (main).set (true);
        EXPECT_TRUE (f.dimmed.get()) << row.what;
        EXPECT_TRUE (main.getPopUps().getDimmer().isVisible()) << row.what;
        EXPECT_EQ (main.getPopUps().getDimmer().getBounds(), main.getLocalBounds()) << row.what;
        EXPECT_EQ (f.session().deviceIntakePaused.get(), row.pausesIntake) << row.what;

        row.open (main).set (false);
        EXPECT_FALSE (f.dimmed.get()) << row.what;
        EXPECT_FALSE (main.getPopUps().getDimmer().isVisible()) << row.what;
        EXPECT_FALSE (f.session().deviceIntakePaused.get()) << row.what;
    }
}

TEST (MainComponent, RequestsPutTheirWindowOnTheDesktopAndClosingUndims)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    MainOnSimulatedBus f;
    f.start();
    auto& main = f.showMain();
    f.settings->localContentsPath.set (f.temp.getFullPathName());

    struct Row
    {
        const char* what;
        std::function<void()> request;
        std::function<juce::Component&()> window;
        std::function<Property<bool>&()> open;
        std::function<void()> close;
    };

    const Row rows[] = {
        { "firmware update", [&] { main.firmwareUpdateRequested(); }, [&]() -> juce::Component& { return main.getPopUps().get<FirmwareUpdateWindow>(); },
          [&]() -> Property<bool>& { return main.getPopUps().get<FirmwareUpdateWindow>().open; },
          [&] { main.getPopUps().get<FirmwareUpdateWindow>().getContent().getCloseButton().triggerClick(); } },
        { "wireless diagnostics", [&] { main.wirelessDiagnosticsRequested(); },
          [&]() -> juce::Component& { return main.getPopUps().get<WirelessDiagnosticsWindow>(); },
          [&]() -> Property<bool>& { return main.getPopUps().get<WirelessDiagnosticsWindow>().isOpen; },
          [&] { main.getPopUps().get<WirelessDiagnosticsWindow>().getContent().closeRequested(); } },
        { "factory reset", [&] { main.factoryResetRequested(); }, [&]() -> juce::Component& { return main.getPopUps().get<FactoryResetWindow>(); },
          [&]() -> Property<bool>& { return main.getPopUps().get<FactoryResetWindow>().isOpen; },
          [&] { main.getPopUps().get<FactoryResetWindow>().getContent().getCancelButton().triggerClick(); } },
    };

    for (const auto& row : rows)
    {
        row.request();
        auto& window = row.window();
        EXPECT_TRUE (window.isOnDesktop()) << row.what;
        EXPECT_TRUE (window.isVisible()) << row.what;
        EXPECT_TRUE (window.isAlwaysOnTop()) << row.what;
        EXPECT_TRUE (row.open().get()) << row.what;
        EXPECT_TRUE (f.dimmed.get()) << row.what;

        // A second request while shown keeps the one window.
        row.request();
        EXPECT_TRUE (window.isOnDesktop()) << row.what;

        if (juce::String (row.what) == "firmware update")
        {
            testsupport::renderToPng (main, "main-dimmed-under-firmware-window.png");
            testsupport::renderToPng (window, "main-firmware-window.png");
        }

        row.close();
        testsupport::drainMessageLoop();
        EXPECT_FALSE (row.open().get()) << row.what;
        EXPECT_FALSE (window.isOnDesktop()) << row.what;
        EXPECT_FALSE (f.dimmed.get()) << row.what;
    }
}

TEST (MainComponent, SelectingAVideoConsoleOpensItsLinkUntilItIsUpAndRetriesAfterAFailure)
{
    MainOnSimulatedBus f;
    f.start();
    auto& main = f.showMain();
    auto& first = f.fillSlot ({ 3201, DeviceKind::videoConsole }, "Studio");
    auto& second = f.fillSlot ({ 3202, DeviceKind::videoConsole }, "Booth");
    f.main->refreshDeviceList();

    int firstOpens = 0, firstCloses = 0, secondOpens = 0, secondCloses = 0;
    sigslot::scoped_connection c1 = first.video.connectRequested.connect ([&] { ++firstOpens; });
    sigslot::scoped_connection c2 = first.video.disconnectRequested.connect ([&] { ++firstCloses; });
    sigslot::scoped_connection c3 = second.video.connectRequested.connect ([&] { ++secondOpens; });
    sigslot::scoped_connection c4 = second.video.disconnectRequested.connect ([&] { ++secondCloses; });
    auto& overlay = main.getPopUps().get<SyncingOverlay>();

    f.selected().set (first.uid);
    EXPECT_EQ (firstOpens, 1);
    EXPECT_EQ (secondCloses, 1);
    EXPECT_EQ (f.settingsDevice().get(), first.uid);
    EXPECT_TRUE (overlay.isVisible());

    // The link comes up: the page shows.
    first.video.oscLinkUp.set (true);
    EXPECT_FALSE (overlay.isVisible());

    // It drops with a reason: the overlay offers a retry, which opens the link again.
    first.video.oscLinkUp.set (false);
    first.video.oscDisconnected ("Connection refused");
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.failureText.get(), "Connection refused");
    overlay.getButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (overlay.failureText.get(), "");
    EXPECT_EQ (firstOpens, 2);

    // Selecting the other console closes the first's link and stops following it.
    f.selected().set (second.uid);
    EXPECT_EQ (firstCloses, 1);
    EXPECT_EQ (secondOpens, 1);
    first.video.oscLinkUp.set (true);
    EXPECT_TRUE (overlay.isVisible());
    second.video.oscLinkUp.set (true);
    EXPECT_FALSE (overlay.isVisible());

    // Back on the video console's page mode, then Back again clears the selection.
    main.videoUiMode.set (2);
    main.goBack();
    EXPECT_EQ (main.videoUiMode.get(), 0);
    EXPECT_EQ (f.selected().get(), second.uid);
    main.goBack();
    EXPECT_EQ (f.selected().get(), DeviceUID());
    EXPECT_EQ (secondCloses, 2);
}

TEST (MainComponent, PopUpWindowsFollowTheirRequestsAndIgnoreTheValuesThatMeanNothing)
{
    MainOnSimulatedBus f;
    f.start();
    auto& main = f.showMain();
    auto& effects = main.getPopUps().get<EffectsPopup>();

    // 6 is no effect: it closes an open window and does nothing to a closed one.
    main.effectsPopupType.set (6);
    EXPECT_FALSE (effects.isVisible());
    main.effectsPopupType.set (2);
    EXPECT_TRUE (effects.isVisible());
    EXPECT_EQ (effects.getBounds(), main.getLocalBounds());
    EXPECT_FALSE (f.engine->pagesAccessible.get());
    int shows = 0;
    sigslot::scoped_connection c = effects.showSignal.connect ([&] (bool) { ++shows; });
    main.effectsPopupType.set (3);
    EXPECT_EQ (shows, 0);
    main.effectsPopupType.set (6);
    EXPECT_FALSE (effects.isVisible());
    EXPECT_TRUE (f.engine->pagesAccessible.get());

    // The notices window opens on list 1 or 2 only.
    auto& notices = main.getPopUps().get<LicencesTreeDevicePop>();
    for (unsigned char list : { 0, 3 })
    {
        main.noticesRequested.set (list);
        EXPECT_FALSE (notices.isVisible()) << (int) list;
    }

    main.noticesRequested.set (2);
    EXPECT_TRUE (notices.isVisible());
    EXPECT_TRUE (notices.getContent().getEditor (true).isVisible());
    EXPECT_FALSE (notices.getContent().getEditor (false).isVisible());
    notices.showSignal (false);
    main.noticesRequested.set (1);
    EXPECT_TRUE (notices.isVisible());
    EXPECT_TRUE (notices.getContent().getEditor (false).isVisible());
    EXPECT_FALSE (notices.getContent().getEditor (true).isVisible());

    // The info windows follow their requests; the call-rating window closes whatever the value.
    struct Row
    {
        sigslot::signal_st<bool>& request;
        juce::Component& window;
    };

    for (auto row : { Row { main.presentationInfoRequested, main.getPopUps().get<PresentInfoPopup>() }, Row { main.resetInfoRequested, main.getPopUps().get<ResetTreeDevicePop>() },
                      Row { main.plektraInfoRequested, main.getPopUps().get<PlektraInfoPop>() } })
    {
        row.request (true);
        EXPECT_TRUE (row.window.isVisible());
        row.request (false);
        EXPECT_FALSE (row.window.isVisible());
    }

    // A channel's gear opens the channel window over the whole window; leaving the audio
    // setup page or closing the call rating closes it.
    auto& channel = main.getPopUps().get<ChanConfigPopup>();
    f.engine->uiMode.set (VLT2UIMode (1));
    main.channelConfigRequested (3);
    EXPECT_TRUE (channel.isVisible());
    EXPECT_EQ (channel.getBounds(), main.getLocalBounds());
    f.engine->uiMode.set (VLT2UIMode (3));
    EXPECT_FALSE (channel.isVisible());
    main.channelConfigRequested (2);
    EXPECT_TRUE (channel.isVisible());

    auto& rating = main.getPopUps().get<SIPCallRatingPopup>();
    rating.setVisible (true);
    main.callRatingCloseRequested (true);
    EXPECT_FALSE (rating.isVisible());
    EXPECT_FALSE (channel.isVisible());

    // The card's own request shows it and closes the channel window; false hides it again.
    main.channelConfigRequested (2);
    ASSERT_TRUE (channel.isVisible());
    rating.visibilityRequest (true);
    EXPECT_TRUE (rating.isVisible());
    EXPECT_FALSE (channel.isVisible());
    EXPECT_EQ (rating.getBounds(), main.getPopUps().get<SIPConfigPopup>().getBounds());
    rating.visibilityRequest (false);
    EXPECT_FALSE (rating.isVisible());

    // The application settings page over the right-hand area.
    f.engine->appSettingsVisible.set (true);
    EXPECT_TRUE (main.getPopUps().get<AppSettings>().isVisible());
    EXPECT_EQ (main.getPopUps().get<AppSettings>().getX(), SidebarPanel::maxWidth);
    f.engine->appSettingsVisible.set (false);
    EXPECT_FALSE (main.getPopUps().get<AppSettings>().isVisible());
}

TEST (MainComponent, TheEnginesBusyTextShowsTheVideoProgressOverlayOverTheWholeWindow)
{
    MainOnSimulatedBus f;
    f.start();
    auto& main = f.showMain();
    auto& busy = main.getPopUps().get<VLZProgressOverlay>();
    const auto overlays = [&main] {
        int n = 0;
        for (auto* child : main.getChildren())
            n += dynamic_cast<VLZProgressOverlay*> (child) != nullptr ? 1 : 0;
        return n;
    };
    EXPECT_FALSE (busy.isVisible());

    // Shown over everything, with an indeterminate bar and no CLOSE.
    f.engine->busyText.set ("Loading...");
    EXPECT_TRUE (busy.isVisible());
    EXPECT_TRUE (busy.shown.get());
    EXPECT_FALSE (busy.finished.get());
    EXPECT_EQ (busy.message.get(), "Loading...");
    EXPECT_EQ (busy.progress.get(), -1.0f);
    EXPECT_TRUE (busy.getProgressBar().isVisible());
    EXPECT_FALSE (busy.getCloseButton().isVisible());
    EXPECT_EQ (busy.getBounds(), main.getLocalBounds());
    EXPECT_EQ (main.getIndexOfChildComponent (&busy), main.getNumChildComponents() - 1);
    testsupport::renderToPng (main, "main-video-progress-overlay.png");

    // A text that arrives while it is shown replaces the message in the same overlay, and a
    // notice left finished becomes progress again.
    busy.finished.set (true);
    f.engine->busyText.set ("Importing show");
    EXPECT_TRUE (busy.isVisible());
    EXPECT_FALSE (busy.finished.get());
    EXPECT_TRUE (busy.getProgressBar().isVisible());
    EXPECT_EQ (busy.message.get(), "Importing show");
    EXPECT_EQ (overlays(), 1);

    f.engine->busyText.set ({});
    EXPECT_FALSE (busy.isVisible());
    EXPECT_FALSE (busy.shown.get());
}

TEST (MainComponent, TheResetLockOutCoversTheWindowUntilTheResetConsoleIsBack)
{
    MainOnSimulatedBus f;
    peers::SimulatedConsole console (f.bus, consoleOptions ("VT2-RESET"));
    f.start();
    auto& main = f.showMain();
    auto& lockout = main.getPopUps().get<ResetDeviceLockout>();
    auto& panel = lockout.getPanel();
    const DeviceUID key { console.getDeviceId(), DeviceKind::mainConsole };

    EXPECT_FALSE (lockout.isVisible());
    EXPECT_EQ (lockout.getBounds(), main.getLocalBounds());
    EXPECT_EQ (main.getIndexOfChildComponent (&lockout), main.getIndexOfChildComponent (&main.getPopUps().get<AudioSetupOverlay>()) + 1);

    f.selected().set (key);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.session().getConsoleState (key).synchronised.get(); }, 30s));

    // The console asks to be reset: the window is covered while it restarts.
    console.setProperty ({ ConsoleIds::SYSTEM }, -1, ConsoleIds::updateResetDeviceRequested, true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return lockout.isVisible(); }, 30s));
    EXPECT_EQ (panel.getHeading().getText(), "Resetting Device");
    EXPECT_TRUE (panel.getProgressBar().isVisible());
    EXPECT_FALSE (panel.getDoneButton().isVisible());
    testsupport::renderToPng (main, "main-reset-lockout.png");

    // Gone and back: the same console in the session again ends the reset.
    console.unplug();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! f.session().findSessionInfo (key).connected.get(); }, 30s));
    EXPECT_TRUE (lockout.isVisible());
    EXPECT_EQ (panel.getHeading().getText(), "Resetting Device");
    console.plug();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel.getHeading().getText() == "Reset Complete"; }, 30s));
    EXPECT_TRUE (panel.getDoneButton().isVisible());
    EXPECT_FALSE (panel.getProgressBar().isVisible());
    testsupport::renderToPng (main, "main-reset-lockout-complete.png");

    panel.getDoneButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_FALSE (lockout.isVisible());
}

TEST (MainComponent, AResetRequestedBeforeTheWindowIsBuiltShowsTheLockOutAtOnce)
{
    MainOnSimulatedBus f;
    f.start();
    f.engine->systemUpdate->updateResetDeviceRequested.setValue (true);
    auto& main = f.showMain();
    EXPECT_TRUE (main.getPopUps().get<ResetDeviceLockout>().isVisible());
}

TEST (MainComponent, TheMicrophoneNoticeTakesTheChannelWindowsPlaceWhileItIsUp)
{
    MainOnSimulatedBus f;
    f.start();
    auto& main = f.showMain();
    auto& notice = main.getPopUps().get<UnrecognizedUSBMicPopup>();
    auto& channel = main.getPopUps().get<ChanConfigPopup>();
    auto& selectedChannel = main.getPropertyEngine().currentChannel->systemChannelSelected;

    struct Row
    {
        int consoleChannel;
        bool channelWindowOpen, channelWindowAfterDismiss;
    };

    // Only a window the notice covered comes back, and only for a selected channel.
    for (auto row : { Row { 2, true, true }, Row { 0, true, true }, Row { -1, true, false }, Row { 0, false, false } })
    {
        selectedChannel.setValue (row.consoleChannel);
        main.channelConfigShowSignal (row.channelWindowOpen);
        notice.showRequest (true);
        EXPECT_TRUE (notice.isVisible()) << row.consoleChannel;
        EXPECT_FALSE (channel.isVisible()) << row.consoleChannel;
        EXPECT_FALSE (f.engine->pagesAccessible.get()) << row.consoleChannel;

        notice.getContent().getDismissButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_FALSE (notice.isVisible()) << row.consoleChannel;
        EXPECT_EQ (channel.isVisible(), row.channelWindowAfterDismiss) << row.consoleChannel;
        // The pages are free again unless the channel window came back over them.
        EXPECT_EQ (f.engine->pagesAccessible.get(), ! row.channelWindowAfterDismiss) << row.consoleChannel;
        main.channelConfigShowSignal (false);
    }
}

TEST (MainComponent, ANewSelectionClosesThePopUpsAndTheApplicationSettingsPage)
{
    MainOnSimulatedBus f;
    f.start();
    auto& main = f.showMain();
    f.settings->localContentsPath.set (f.temp.getFullPathName());

    auto openEverything = [&] {
        main.effectsPopupType.set (2);
        main.channelConfigShowSignal (true);
        main.getPopUps().get<SIPConfigPopup>().visibilityRequest (true);
        main.getPopUps().get<SIPCallRatingPopup>().setVisible (true);
        main.getAppUpdate().getPrompt().visibilityRequest (true);
        main.getPopUps().get<PresetSavePrompt>().visibilityRequest (true);
        main.getPopUps().get<PresetDeletePrompt>().visibilityRequest (true);
        f.engine->appSettingsVisible.set (true);
    };

    openEverything();
    ASSERT_TRUE (main.getPopUps().get<EffectsPopup>().isVisible());
    ASSERT_TRUE (main.getPopUps().get<AppSettings>().isVisible());
    ASSERT_TRUE (main.getPopUps().get<PresetSavePrompt>().isVisible());
    ASSERT_TRUE (main.getPopUps().get<PresetDeletePrompt>().isVisible());
    f.selected().set (localRecordingsUID);

    for (auto* window : std::initializer_list<juce::Component*> { &main.getPopUps().get<EffectsPopup>(), &main.getPopUps().get<ChanConfigPopup>(), &main.getPopUps().get<SIPConfigPopup>(),
                                                                  &main.getPopUps().get<SIPCallRatingPopup>(), &main.getAppUpdate().getPrompt(), &main.getPopUps().get<PresetSavePrompt>(),
                                                                  &main.getPopUps().get<PresetDeletePrompt>(), &main.getPopUps().get<AppSettings>() })
        EXPECT_FALSE (window->isVisible()) << window->getName();

    // The title bar's toggle follows: its next press opens the page again.
    EXPECT_FALSE (f.engine->appSettingsVisible.get());
    EXPECT_TRUE (f.engine->pagesAccessible.get());

    struct Row
    {
        const char* what;
        std::function<void()> action;
    };

    // The application settings page also goes with a new settings device, Back, and a list
    // that turns empty.
    const Row rows[] = {
        { "settings device", [&] { f.settingsDevice().set ({ 7, 5 }); } },
        { "back", [&] { main.goBack(); } },
        { "empty list", [&] { f.settings->localContentsPath.set ({}); } },
    };

    for (const auto& row : rows)
    {
        f.engine->appSettingsVisible.set (true);
        row.action();
        EXPECT_FALSE (main.getPopUps().get<AppSettings>().isVisible()) << row.what;
        EXPECT_FALSE (f.engine->appSettingsVisible.get()) << row.what;
    }
}

TEST (MainComponent, AReceiverIsDeselectedAtTheRefreshThatFindsItsTransmitterNeedingAnUpdate)
{
    MainOnSimulatedBus f;
    auto rows = makeStartupFirmwareVersionRows (f.requiredFirmware, f.requiredFirmware, f.requiredFirmware);
    rows.push_back ({ 45, { 2, 5, 0 }, {}, {}, false });
    rows.push_back ({ 46, { 0, 0, 0 }, {}, {}, false });
    resetFirmwareVersionTable (rows);

    WirelessProtocol::TransmitterStatus transmitter;
    transmitter.serial = 77;
    transmitter.productId = 45;
    transmitter.firmwareWord = WirelessProtocol::encodeFirmwareWord ({ 2, 5, 0 });

    auto rx = std::make_unique<peers::SimulatedWireless> (f.bus, peers::SimulatedWireless::Options { 46, "RX1" });
    rx->setRegister (16, { 'T', 'x', 'B' });
    f.start();
    auto& main = f.showMain();
    const DeviceUID receiver { f.idOf (rx->getDevice()), DeviceKind::lumo2Receiver };
    const DeviceUID second { receiver.id, DeviceKind::secondTransmitterThroughReceiver };
    auto held = [&] (DeviceUID k) { return f.session().findHeldSessionInfo (k) != nullptr; };

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return held (receiver); }, 30s));
    f.selected().set (receiver);

    // A transmitter with current firmware joins: the refresh keeps the receiver.
    rx->setTransmitter (1, transmitter);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return held (second); }, 30s));
    testsupport::drainMessageLoop();
    EXPECT_EQ (f.selected().get(), receiver);

    // It comes back with older firmware.
    rx->setTransmitter (1, {});
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! held (second); }, 30s));
    EXPECT_EQ (f.selected().get(), receiver);
    transmitter.firmwareWord = WirelessProtocol::encodeFirmwareWord ({ 2, 4, 9 });
    rx->setTransmitter (1, transmitter);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.selected().get() == DeviceUID(); }, 30s));

    main.setVisible (false);
    f.main.reset();
    f.engine.reset();
}

TEST (MainComponent, AUnitStillAskedAboutItsFirmwareShowsNoUpdateTileAndItsFirstPressOpensItsPage)
{
    // A LUMO II receiver that answers late: the session asks it whether it needs an update
    // before it takes it up, and the list is rebuilt meanwhile.
    MainOnSimulatedBus f;
    auto rows = makeStartupFirmwareVersionRows (peers::ShellOnSimulatedBus::requiredFirmware, peers::ShellOnSimulatedBus::requiredFirmware,
                                                peers::ShellOnSimulatedBus::requiredFirmware);
    rows.push_back ({ 46, {}, {}, {}, false });
    resetFirmwareVersionTable (rows);
    f.start();
    auto& main = f.showMain();
    int updateWindowRequests = 0;
    sigslot::scoped_connection requests = main.firmwareUpdateRequested.connect ([&] { ++updateWindowRequests; });

    peers::SimulatedWireless rx (f.bus, peers::SimulatedWireless::Options { 46, "RX1" });
    rx.setAnswerDelay (500);
    f.engine->hidDevices->scanDevices();
    const auto key = makeDeviceUID (46, hashDeviceIdentity (rx.getSpec().vendorId, 46, rx.getSpec().serialNumber));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.session().isAskingWhetherUpdateNeeded (key.id); }, 30s));

    const auto tileOf = [&]() -> DeviceComponent* {
        for (auto* tile : main.getSidebar().getList().getTiles())
            if (tile->uid == key)
                return tile;

        return nullptr;
    };

    main.refreshDevices();
    testsupport::drainMessageLoop();
    EXPECT_EQ (tileOf(), nullptr);

    // Once it has answered it is taken up, and its own tile opens its page at the first press.
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return tileOf() != nullptr; }, 30s));
    EXPECT_FALSE (f.session().isAskingWhetherUpdateNeeded (key.id));
    auto* tile = tileOf();
    testsupport::click (*tile, { tile->getWidth() - 20, tile->getHeight() / 2 });
    testsupport::drainMessageLoop();
    EXPECT_EQ (f.selected().get(), key);
    EXPECT_EQ (f.settingsDevice().get(), key);
    EXPECT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return main.getRightPanel().getSettingsPage().getPages().wLumo2.component->isVisible(); }, 30s));
    EXPECT_EQ (updateWindowRequests, 0);
}
