// The tiles driven through their own components: pressing, the gear, identify, name editing,
// the waiting bar, the update tiles, and a console plugged and unplugged under the main
// component. Kinds this configuration never admits are driven on slot records the tests fill.

#include "peers/ShellOnSimulatedBus.h"
#include "support/MouseEvents.h"

#include "app/MainComponent.h"
#include "core/FirmwareVersion.h"
#include "devices/SyncTreeDevice.h"
#include "devices/videoconsole/discovery/NetworkAdapters.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "model/ConsoleTypes.h"
#include "peers/SimulatedConsole.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;

    /** Types into the open editor as a keyboard would: through its input filter. */
    void type (juce::TextEditor& editor, const juce::String& text)
    {
        for (auto c : text)
            editor.insertTextAtCaret (juce::String::charToString (c));
    }

    void pressReturn (juce::TextEditor& editor)
    {
        // The editor tells its label on the message loop.
        editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        testsupport::drainMessageLoop();
    }
}

TEST (DeviceTiles, PressingAConsoleSelectsItAndPicksThePageModeByTransferMode)
{
    peers::ShellOnSimulatedBus f;
    auto console = f.plugConsole (0x30, "VT2-A");
    f.start();
    auto& sidebar = f.showSidebar();
    const DeviceUID key { peers::ShellOnSimulatedBus::idOf (console), DeviceKind::mainConsole };
    auto& record = f.session().findSessionInfo (key);
    auto* tile = peers::ShellOnSimulatedBus::findTile<Velmaro2Device> (sidebar.getList(), key);
    ASSERT_NE (tile, nullptr);

    struct Row
    {
        TransferModeType transferMode;
        bool mounted;
        int expectedMode;
    };

    const Row rows[] = { { transferModeStorageFolderFound, true, 2 },
                         { transferModeStorageFolderFound, false, 2 },
                         { transferModePadFolderFound, false, 3 },
                         { transferModeNone, false, 0 } };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.expectedMode);
        f.engine->selectedDevice.set (noDeviceUID);
        f.engine->audioSetupDevice.set (noDeviceUID);
        f.engine->uiMode.set ((VLT2UIMode) 7);
        record.console.transferMode.set (r.transferMode);
        record.console.mountedVolumePath.set (r.mounted ? f.temp.getFullPathName() : juce::String());

        testsupport::click (*tile);
        EXPECT_EQ (f.engine->selectedDevice.get(), key);
        EXPECT_EQ (f.engine->audioSetupDevice.get(), key);
        EXPECT_EQ ((int) f.engine->uiMode.get(), r.expectedMode);
    }

    // A press on the memory-card tile inside the selected console opens its recordings.
    record.console.transferMode.set (transferModeStorageFolderFound);
    record.console.mountedVolumePath.set (f.temp.getFullPathName());
    ASSERT_NE (tile->getStorageTile(), nullptr);
    f.engine->uiMode.set (VLT2UIMode::defaultPage);
    testsupport::click (*tile, tile->getStorageTile()->getBounds().getCentre());
    EXPECT_EQ ((int) f.engine->uiMode.get(), 2);
}

TEST (DeviceTiles, UpdateTilesAskForTheFirmwareOrTheApplicationUpdate)
{
    for (const auto& n : NetworkAdapters::listInterfaceNames())
        ASSERT_EQ (n, "lo") << "discovery broadcasts on every interface: run inside scripts/in-sandbox";

    // This application supports video consoles from 1.2.0 to below 2.0.0.
    const peers::ShellOnSimulatedBus::SupportedVideoConsoles supported ("1.2.0", "2.0.0");
    peers::ShellOnSimulatedBus f;
    auto old = f.plugConsole (0x30, "OLD", { 1, 0, 0 });
    f.discoverVideoConsoles();
    peers::VideoConsoleDiscoveryPeer newer ("127.0.0.2"), older ("127.0.0.3");
    newer.setReplyText (peers::VideoConsoleDiscoveryPeer::replyXml ("Newer", "ZS2", "3.0.0"));
    older.setReplyText (peers::VideoConsoleDiscoveryPeer::replyXml ("Older", "ZS3", "1.0.0"));
    ASSERT_TRUE (newer.start());
    ASSERT_TRUE (older.start());
    f.start();
    ASSERT_TRUE (f.waitForVideoConsoles (2));

    auto& sidebar = f.showSidebar();

    int firmwareRequests = 0, appRequests = 0;
    sigslot::scoped_connection c1 = f.firmwareUpdateRequested.connect ([&] { ++firmwareRequests; });
    sigslot::scoped_connection c2 = f.appUpdateRequired.connect ([&] { ++appRequests; });

    struct Row
    {
        DeviceUID key;
        bool appUpdate;
        juce::uint32 badge;
        const char* firmwareText;
    };

    const Row rows[] = {
        { { peers::ShellOnSimulatedBus::idOf (old), DeviceKind::mainConsole }, false, 0xffff0000, "Firmware v1.0.0" },
        { { QuenlorDevices::parseIPv4 ("127.0.0.2"), DeviceKind::videoConsole }, true, 0xffff9900, "Firmware v3.0.0" },
        { { QuenlorDevices::parseIPv4 ("127.0.0.3"), DeviceKind::videoConsole }, false, 0xffff0000, "Firmware v1.0.0" },
    };

    for (const auto& r : rows)
    {
        auto* tile = peers::ShellOnSimulatedBus::findTile<OutdatedDevice> (sidebar.getList(), r.key);
        ASSERT_NE (tile, nullptr);
        EXPECT_EQ (tile->isAppUpdateNeeded(), r.appUpdate);
        EXPECT_EQ (tile->getUpdateBadgeColour(), juce::Colour (r.badge));
        EXPECT_EQ (tile->getFirmwareLabel().getText(), r.firmwareText);

        const auto before = std::pair (firmwareRequests, appRequests);
        testsupport::click (*tile);
        EXPECT_EQ (appRequests - before.second, r.appUpdate ? 1 : 0);
        EXPECT_EQ (firmwareRequests - before.first, r.appUpdate ? 0 : 1);
    }

    testsupport::renderToPng (sidebar, "sidebar-update-tiles.png");
}

TEST (DeviceTiles, TheGearOfTheSelectedTransmitterTogglesItsSettings)
{
    peers::ShellOnSimulatedBus f;
    f.start();
    auto& transmitter = f.fillSlot ({ 601, DeviceKind::sarnTransmitter }, "Guest", "TX-601");
    auto& receiver = f.fillSlot ({ 602, DeviceKind::sarnReceiver }, "Desk", "RX-602");
    auto& sidebar = f.showSidebar();
    auto* txTile = peers::ShellOnSimulatedBus::findTile<CorvaneDevice> (sidebar.getList(), transmitter.uid);
    auto* rxTile = peers::ShellOnSimulatedBus::findTile<CorvaneDevice> (sidebar.getList(), receiver.uid);
    ASSERT_NE (txTile, nullptr);
    ASSERT_NE (rxTile, nullptr);

    EXPECT_FALSE (txTile->getSettingsButton().isVisible());
    testsupport::click (*txTile);
    EXPECT_EQ (f.engine->selectedDevice.get(), transmitter.uid);
    EXPECT_TRUE (txTile->getSettingsButton().isVisible());

    txTile->getSettingsButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (f.engine->audioSetupDevice.get(), transmitter.uid);
    EXPECT_TRUE (txTile->getSettingsButton().getToggleState());
    testsupport::renderToPng (*txTile, "sidebar-transmitter-gear-on.png");

    txTile->getSettingsButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (f.engine->audioSetupDevice.get(), noDeviceUID);
    EXPECT_FALSE (txTile->getSettingsButton().getToggleState());

    // A receiver has no gear, even when selected.
    f.engine->selectedDevice.set (receiver.uid);
    EXPECT_FALSE (rxTile->getSettingsButton().isVisible());
    EXPECT_FALSE (txTile->getSettingsButton().isVisible());
}

TEST (DeviceTiles, PressingThePictureIdentifiesForAtLeastTheHoldTime)
{
    peers::ShellOnSimulatedBus f;
    f.start();
    auto& transmitter = f.fillSlot ({ 701, DeviceKind::sarnTransmitter }, "Guest", "TX-701");
    auto& receiver = f.fillSlot ({ 702, DeviceKind::sarnReceiver }, "Desk", "RX-702");
    auto& microphone = f.fillSlot ({ 703, DeviceKind::clLumo2 }, "Mic", "MIC-703");
    auto& sidebar = f.showSidebar();
    auto* tile = peers::ShellOnSimulatedBus::findTile<CorvaneDevice> (sidebar.getList(), transmitter.uid);
    ASSERT_NE (tile, nullptr);
    auto& picture = tile->getImageButton();
    auto& identify = transmitter.wireless.transmitterIdentify;

    // A 200 ms click identifies until the hold time has passed since the press.
    const auto pressedAt = juce::Time::getCurrentTime();
    const auto startMs = juce::Time::getMillisecondCounter();
    tile->mouseDown (testsupport::mouseEventAt (*tile, picture, { 10, 10 }, pressedAt, pressedAt));
    EXPECT_TRUE (identify.get());
    EXPECT_EQ (f.engine->selectedDevice.get(), transmitter.uid);

    // JUCE's hold timer can fire early (on a busy machine, by more than a tenth of a second):
    // an early call does not end the identify.
    static_cast<juce::MultiTimer&> (*tile).timerCallback (CorvaneDevice::holdTimerId);
    EXPECT_TRUE (identify.get());
    testsupport::runMessageLoopFor (200ms);
    tile->mouseUp (testsupport::mouseEventAt (*tile, picture, { 10, 10 }, pressedAt, pressedAt + juce::RelativeTime::milliseconds (200)));
    EXPECT_TRUE (identify.get());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! identify.get(); }, 30s));
    EXPECT_GE (juce::Time::getMillisecondCounter() - startMs, (juce::uint32) CorvaneDevice::identifyHoldMs);

    // Held for 3 s: still identifying after the hold time while the button is down, off on release.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto heldAt = juce::Time::getCurrentTime();
    tile->mouseDown (testsupport::mouseEventAt (*tile, picture, { 10, 10 }, heldAt, heldAt));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (CorvaneDevice::identifyHoldMs + 300));
    EXPECT_TRUE (identify.get());
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    tile->mouseUp (testsupport::mouseEventAt (*tile, picture, { 10, 10 }, heldAt, heldAt + juce::RelativeTime::seconds (3.0)));
    EXPECT_FALSE (identify.get());

    // A press elsewhere on the tile, a receiver's picture: no identify. A microphone of kind 25
    // has its own switch.
    tile->mouseDown (testsupport::mouseEventAt (*tile, *tile, { 200, 60 }, heldAt, heldAt));
    EXPECT_FALSE (identify.get());

    auto* rxTile = peers::ShellOnSimulatedBus::findTile<CorvaneDevice> (sidebar.getList(), receiver.uid);
    ASSERT_NE (rxTile, nullptr);
    rxTile->mouseDown (testsupport::mouseEventAt (*rxTile, rxTile->getImageButton(), { 10, 10 }, heldAt, heldAt));
    EXPECT_EQ (f.engine->selectedDevice.get(), receiver.uid);
    EXPECT_FALSE (receiver.wireless.transmitterIdentify.get());

    auto* micTile = peers::ShellOnSimulatedBus::findTile<CorvaneDevice> (sidebar.getList(), microphone.uid);
    ASSERT_NE (micTile, nullptr);
    micTile->mouseDown (testsupport::mouseEventAt (*micTile, micTile->getImageButton(), { 10, 10 }, heldAt, heldAt));
    EXPECT_TRUE (microphone.microphone.modelFlags.microphoneIdentify.get());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! microphone.microphone.modelFlags.microphoneIdentify.get(); }, 30s));
}

TEST (DeviceTiles, NameEditingKeepsToTheAllowedNamesAndSurvivesARebuild)
{
    peers::ShellOnSimulatedBus f;
    f.start();
    auto& transmitter = f.fillSlot ({ 801, DeviceKind::sarnTransmitter }, "Guest", "TX-801");
    auto& receiver = f.fillSlot ({ 802, DeviceKind::sarnReceiver }, "Desk", "RX-802");
    auto& sidebar = f.showSidebar();
    auto* tile = peers::ShellOnSimulatedBus::findTile<CorvaneDevice> (sidebar.getList(), transmitter.uid);
    ASSERT_NE (tile, nullptr);
    auto& label = tile->getNameLabel();
    EXPECT_TRUE (label.isEditableOnDoubleClick());

    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ({}, false);
    type (*editor, "Stage left.é mic_2-B");
    EXPECT_EQ (editor->getText(), "Stageleftmic_2-B");
    type (*editor, "abcdefghij");
    EXPECT_EQ (editor->getText(), "Stageleftmic_2-Babcde");   // 21 characters at most
    EXPECT_EQ (tile->getDeviceName(), "Stageleftmic_2-Babcde");
    pressReturn (*editor);
    EXPECT_EQ (transmitter.name.get(), "Stageleftmic_2-Babcde");
    EXPECT_EQ (label.getText(), "Stageleftmic_2-Babcde");

    // An empty name stores and shows the kind's default name.
    label.showEditor();
    label.getCurrentTextEditor()->setText ({}, false);
    pressReturn (*label.getCurrentTextEditor());
    EXPECT_EQ (transmitter.name.get(), "Wireless SARN");
    EXPECT_EQ (label.getText(), "Wireless SARN");

    // A name being typed into the selected tile survives a rebuild of the list.
    f.engine->selectedDevice.set (transmitter.uid);
    label.showEditor();
    label.getCurrentTextEditor()->setText ({}, false);
    type (*label.getCurrentTextEditor(), "Half");
    f.refreshDevices();
    auto* rebuilt = peers::ShellOnSimulatedBus::findTile<CorvaneDevice> (sidebar.getList(), transmitter.uid);
    ASSERT_NE (rebuilt, nullptr);
    ASSERT_NE (rebuilt->getNameLabel().getCurrentTextEditor(), nullptr);
    EXPECT_EQ (rebuilt->getDeviceName(), "Half");
    type (*rebuilt->getNameLabel().getCurrentTextEditor(), "way");
    pressReturn (*rebuilt->getNameLabel().getCurrentTextEditor());
    EXPECT_EQ (transmitter.name.get(), "Halfway");

    // A transmitter whose storage is being mounted cannot be renamed; a receiver always can.
    transmitter.wireless.massStorageState.set (massStorageSwitching);
    EXPECT_FALSE (rebuilt->getNameLabel().isEditableOnDoubleClick());
    transmitter.wireless.statusText.set ("/media/tx");
    EXPECT_TRUE (rebuilt->getNameLabel().isEditableOnDoubleClick());
    EXPECT_TRUE (peers::ShellOnSimulatedBus::findTile<CorvaneDevice> (sidebar.getList(), receiver.uid)->getNameLabel().isEditableOnDoubleClick());
}

TEST (DeviceTiles, AWiredDeviceWaitsBehindTheBarUntilItAnswersOrFifteenSeconds)
{
    peers::ShellOnSimulatedBus f;
    peers::SimulatedConsole::Options options;
    options.serialNumber = "VT2-WAIT";
    peers::SimulatedConsole console (f.bus, options);
    f.start();
    const DeviceUID key { console.getDeviceId(), DeviceKind::mainConsole };
    auto& record = f.session().findSessionInfo (key);
    ASSERT_TRUE (record.connected.get());

    // The plain tile on the console's record: its tree has not arrived, so it waits.
    CorvaneDevice tile (&f.session(), &record, f.engine->hidDevices.get(), &f.engine->selectedDevice, &f.engine->audioSetupDevice);
    tile.setBounds (0, 0, 311, 90);
    EXPECT_FALSE (tile.isEnabled());
    EXPECT_TRUE (tile.getWaitingBar().isVisible());
    EXPECT_EQ (tile.getWaitingBar().getBounds(), juce::Rectangle<int> (34, 75, 60, 10));
    testsupport::renderToPng (tile, "sidebar-tile-waiting.png");

    testsupport::click (tile);
    EXPECT_EQ (f.engine->selectedDevice.get(), noDeviceUID);   // disabled: the press is ignored

    record.console.attached.set (true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return tile.isEnabled(); }, 30s));
    EXPECT_TRUE (f.session().isDeviceConnected (key));
    EXPECT_FALSE (tile.getWaitingBar().isVisible());

    // One that never answers is let go after 15 s.
    auto silent = f.plugConsole (0x4F, "SILENT");
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return f.session().findSessionInfo ({ peers::ShellOnSimulatedBus::idOf (silent), DeviceKind::compactConsole }).connected.get(); }, 30s));
    auto& silentRecord = f.session().findSessionInfo ({ peers::ShellOnSimulatedBus::idOf (silent), DeviceKind::compactConsole });
    CorvaneDevice waiting (&f.session(), &silentRecord, f.engine->hidDevices.get(), &f.engine->selectedDevice,
                           &f.engine->audioSetupDevice);
    EXPECT_FALSE (waiting.isEnabled());
    testsupport::runMessageLoopFor (200ms);
    EXPECT_FALSE (waiting.isEnabled());
    waiting.waitStartMs -= CorvaneDevice::maxWaitMs;
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return waiting.isEnabled(); }, 30s));
    EXPECT_FALSE (waiting.getWaitingBar().isVisible());
}

TEST (DeviceTiles, TheMainComponentsListFollowsConsolesPluggedAndUnplugged)
{
    peers::ShellOnSimulatedBus f;
    f.start();
    Property<bool> dimmed { false };
    sigslot::signal_st<> restart;
    Property<juce::Colour> sidebarColour;
    MainComponent main (*f.engine, f.session(), *f.settings, *f.watcher, dimmed, restart, f.session().getSyncClient(),
                        *f.engine->soundPads, *f.engine->shows, *f.engine->storageVolumes, *f.engine->deviceState, sidebarColour);
    auto& list = main.getSidebar().getList();

    EXPECT_EQ (main.getSidebar().getBounds(), juce::Rectangle<int> (0, 0, 311, 649));
    EXPECT_EQ (list.getTiles().size(), 0);
    EXPECT_EQ (sidebarColour.get(), getColour (32));

    auto console = f.plugConsole (0x30, "VT2-PLUG");
    const DeviceUID key { peers::ShellOnSimulatedBus::idOf (console), DeviceKind::mainConsole };
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return peers::ShellOnSimulatedBus::findTile<Velmaro2Device> (list, key) != nullptr; }, 30s));
    EXPECT_EQ (sidebarColour.get(), getColour (28));
    testsupport::renderToPng (main, "main-component-with-console.png");

    f.bus->unplug (console);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return list.getTiles().isEmpty(); }, 30s));
    EXPECT_EQ (sidebarColour.get(), getColour (32));

    // A console below the required firmware appears as an update tile.
    auto old = f.plugConsole (0x30, "VT2-OLD", { 1, 0, 0 });
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return peers::ShellOnSimulatedBus::findTile<OutdatedDevice> (list, { peers::ShellOnSimulatedBus::idOf (old), DeviceKind::mainConsole }) != nullptr; }, 30s));
}
