// The sidebar as the application shows it, rendered to PNGs under build/test-images (look at
// them), and its list, selection and bottom bar.

#include "peers/ShellOnSimulatedBus.h"
#include "support/MouseEvents.h"

#include "devices/videoconsole/discovery/NetworkAdapters.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "model/ConsoleIds.h"
#include "model/ConsoleTypes.h"
#include "peers/SimulatedConsole.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
    constexpr juce::uint64 gib = juce::uint64 (1) << 30;

    VlSyncTypes::StorageVolume::State_t volumeState (juce::uint64 capacity, juce::uint64 freeBytes, bool flagB, bool flagC = false)
    {
        VlSyncTypes::StorageVolume::State_t s;
        s.entries[0] = capacity;
        s.entries[1] = freeBytes;
        s.entries[3] = flagB;
        s.entries[4] = flagC;
        return s;
    }

    /** Simulated video consoles on loopback, answering the session's discovery: make them
        before starting the engine. */
    struct VideoConsolePeers
    {
        VideoConsolePeers (peers::ShellOnSimulatedBus& f, std::vector<std::pair<juce::String, juce::String>> addressesAndVersions)
        {
            for (const auto& n : NetworkAdapters::listInterfaceNames())
                EXPECT_EQ (n, "lo") << "discovery broadcasts on every interface: run inside scripts/in-sandbox";

            f.discoverVideoConsoles();

            for (const auto& [address, version] : addressesAndVersions)
            {
                auto& peer = *consolePeers.emplace_back (std::make_unique<peers::VideoConsoleDiscoveryPeer> (address));
                peer.setReplyText (peers::VideoConsoleDiscoveryPeer::replyXml ("Zephan " + address.getLastCharacters (1), "ZS" + address,
                                                                               version));
                EXPECT_TRUE (peer.start());
            }
        }

        std::vector<std::unique_ptr<peers::VideoConsoleDiscoveryPeer>> consolePeers;
    };
}

TEST (Sidebar, EmptyListLeavesTheViewportFillingTheColumn)
{
    peers::ShellOnSimulatedBus f;
    f.start();
    f.sidebarColour.set (getColour (32));
    auto& sidebar = f.showSidebar();

    EXPECT_EQ (sidebar.getList().getHeight(), 0);
    EXPECT_EQ (sidebar.getViewport().getBounds(), sidebar.getLocalBounds());
    EXPECT_FALSE (sidebar.getOtherDevices().isVisible());
    testsupport::renderToPng (sidebar, "sidebar-empty.png");
}

TEST (Sidebar, TwoConsolesAndTheUpdateTileOfADiscoveredVideoConsole)
{
    peers::ShellOnSimulatedBus f;
    auto a = f.plugConsole (0x30, "VT2-A");
    auto b = f.plugConsole (0x55, "PLK-B");
    // The video console is newer than this application supports: it must update first.
    const peers::ShellOnSimulatedBus::SupportedVideoConsoles supported ("1.0.0", "1.3.0");
    VideoConsolePeers video (f, { { "127.0.0.2", "1.4.0" } });
    f.start();
    ASSERT_TRUE (f.waitForVideoConsoles (1));

    auto& sidebar = f.showSidebar();
    const auto& tiles = sidebar.getList().getTiles();
    ASSERT_EQ (tiles.size(), 3);

    auto* update = dynamic_cast<OutdatedDevice*> (tiles[0]);
    ASSERT_NE (update, nullptr);
    EXPECT_EQ (update->uid, (DeviceUID { QuenlorDevices::parseIPv4 ("127.0.0.2"), DeviceKind::videoConsole }));
    EXPECT_EQ (update->getNameLabel().getText(), "Zephan 2");
    EXPECT_EQ (update->getFirmwareLabel().getText(), "Firmware v1.4.0");
    EXPECT_EQ (update->getConnectionLabel().getText(), "IP 127.0.0.2");
    EXPECT_EQ (update->getHeight(), 90);

    // Stacked with 1 px gaps: 90, then two consoles of 97.
    EXPECT_NE (dynamic_cast<Velmaro2Device*> (tiles[1]), nullptr);
    EXPECT_NE (dynamic_cast<Velmaro2Device*> (tiles[2]), nullptr);
    EXPECT_EQ (tiles[1]->getBounds(), juce::Rectangle<int> (0, 91, 311, 97));
    EXPECT_EQ (tiles[2]->getBounds(), juce::Rectangle<int> (0, 189, 311, 97));
    EXPECT_EQ (sidebar.getList().getHeight(), 287);
    EXPECT_EQ (tiles[1]->uid.id, peers::ShellOnSimulatedBus::idOf (a));
    EXPECT_EQ (tiles[2]->uid.id, peers::ShellOnSimulatedBus::idOf (b));

    testsupport::renderToPng (sidebar, "sidebar-two-consoles-video-update.png");
}

TEST (Sidebar, ASelectedConsoleGrowsByItsVolumesAndMemoryCardAboveTheBar)
{
    peers::ShellOnSimulatedBus f;
    peers::SimulatedConsole::Options options;
    options.serialNumber = "VT2-A";
    peers::SimulatedConsole console (f.bus, options);
    f.addUsbNetworkDevice ("1-2", "ZS-USB");
    f.start();
    f.fillSlot ({ 501, DeviceKind::sarnTransmitter }, "Host", "TX-501").wireless.batteryLevel.set (80);

    const DeviceUID key { console.getDeviceId(), DeviceKind::mainConsole };
    auto& record = f.session().findSessionInfo (key);
    ASSERT_TRUE (record.connected.get());
    record.name.set ("Studio Desk");
    record.console.attached.set (true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.session().isDeviceConnected (key); }, std::chrono::seconds (30)));

    // The console reports its two volumes.
    auto report = [&] (int index, const VlSyncTypes::StorageVolume::State_t& state) {
        console.setProperty ({ ConsoleIds::SYSTEM, ConsoleIds::STORAGEVOLUME }, index, ConsoleIds::storageVolumeState, state.toString());
        ASSERT_TRUE (testsupport::runMessageLoopUntil (
            [&] { return (*f.engine->storageVolumes)[index].storageVolumeState.getValue() == state; }, std::chrono::seconds (30)));
    };

    report (0, volumeState (64 * gib, 16 * gib, true));
    report (1, volumeState (128 * gib, 0, true, false));
    record.console.transferMode.set (transferModeStorageFolderFound);
    record.console.mountedVolumePath.set (f.temp.getChildFile ("Velmaro").getFullPathName());

    auto& sidebar = f.showSidebar();
    testsupport::renderToPng (sidebar, "sidebar-console-list.png");
    f.engine->selectedDevice.set (key);

    auto* tile = peers::ShellOnSimulatedBus::findTile<Velmaro2Device> (sidebar.getList(), key);
    ASSERT_NE (tile, nullptr);
    EXPECT_EQ (tile->getHeight(), 260);
    ASSERT_NE (tile->getVolumeRow (0), nullptr);
    ASSERT_NE (tile->getVolumeRow (1), nullptr);
    EXPECT_EQ (tile->getVolumeRow (1)->getBounds(), juce::Rectangle<int> (0, 119, 311, 22));
    ASSERT_NE (tile->getStorageTile(), nullptr);
    EXPECT_EQ (tile->getStorageTile()->getBounds(), juce::Rectangle<int> (0, 163, 311, 97));
    EXPECT_EQ (tile->getStorageTile()->getDescription(), "microSD MicroSD");

    // Only the selected tile stays; the viewport shows it and the bar counts the others.
    for (auto* other : sidebar.getList().getTiles())
        EXPECT_EQ (other->isVisible(), other == tile);

    EXPECT_EQ (sidebar.getList().selectedTileBounds.get(), juce::Rectangle<int> (0, 0, 311, 260));
    EXPECT_EQ (sidebar.getViewport().getBounds(), juce::Rectangle<int> (0, 0, 311, 261));
    ASSERT_TRUE (sidebar.getOtherDevices().isVisible());
    EXPECT_EQ (sidebar.getOtherDevices().otherDeviceCount.get(), 2);
    EXPECT_EQ (sidebar.getOtherDevices().getText(), "other devices connected");
    EXPECT_EQ (sidebar.getOtherDevices().getBounds(), juce::Rectangle<int> (0, 649 - 80, 311, 80));

    testsupport::renderToPng (sidebar, "sidebar-selected-console.png");

    // The console takes its second volume away and leaves transfer mode: 97 + 22 + 22.
    report (1, volumeState (0, 0, false));
    EXPECT_EQ (tile->getHeight(), 238);
    EXPECT_EQ (tile->getVolumeRow (1), nullptr);
    record.console.transferMode.set (transferModeNone);
    EXPECT_EQ (tile->getHeight(), 141);
    EXPECT_EQ (sidebar.getViewport().getHeight(), 142);

    // The bar clears the selection; pressed again, it does nothing.
    testsupport::click (sidebar.getOtherDevices());
    EXPECT_EQ (f.engine->selectedDevice.get(), noDeviceUID);
    EXPECT_FALSE (sidebar.getOtherDevices().isVisible());
    EXPECT_EQ (tile->getHeight(), 97);
    EXPECT_EQ (sidebar.getViewport().getBounds(), sidebar.getLocalBounds());
    testsupport::click (sidebar.getOtherDevices());
    EXPECT_EQ (f.engine->selectedDevice.get(), noDeviceUID);
}

TEST (Sidebar, VolumeRowShowsUsedAndTotalGigabytes)
{
    peers::ShellOnSimulatedBus f;
    f.start();
    auto& volume = (*f.engine->storageVolumes)[0];

    struct Row
    {
        VlSyncTypes::StorageVolume::State_t state;
        int used, total, bar;
        const char* description;
    };

    const Row rows[] = {
        { volumeState (64 * gib, 16 * gib, false), 48, 64, 99, "48 GB used of 64 GB total" },
        { volumeState (0, 0, false), 0, 0, 0, "0 GB used of 0 GB total" },
        { volumeState (0, 0, true), 0, 0, 133, "0 GB used of 0 GB total" },              // the full state fills the bar
        { volumeState (8 * gib, 9 * gib, false), 0, 8, 0, "0 GB used of 8 GB total" },   // more free than capacity
        // A console's largest byte counts are more gigabytes than an int holds: the row stays at the largest.
        { volumeState (~juce::uint64 (0), 0, false), 2147483647, 2147483647, 133, "2147483647 GB used of 2147483647 GB total" },
    };

    Velmaro2Device::VolumeInfo info (volume, 0);
    info.setSize (311, 22);

    for (const auto& r : rows)
    {
        // No console holds the volume here: the row reads the value when told to.
        volume.storageVolumeState.setValueNow (r.state);
        info.update();
        EXPECT_EQ (info.getUsedGB(), r.used);
        EXPECT_EQ (info.getTotalGB(), r.total);
        EXPECT_EQ (info.getUsedBarWidth(), r.bar);
        EXPECT_EQ (info.getDescription(), r.description);
    }

    volume.storageVolumeState.setValueNow (volumeState (64 * gib, 16 * gib, false));
    info.update();
    testsupport::renderToPng (info, "sidebar-volume-row-48-of-64.png");
}

TEST (Sidebar, LocalRecordingsAloneKeepsTheBarHidden)
{
    peers::ShellOnSimulatedBus f;
    f.start();
    f.settings->localContentsPath.set (f.temp.getChildFile ("Recordings").getFullPathName());
    auto& sidebar = f.showSidebar();

    const auto& tiles = sidebar.getList().getTiles();
    ASSERT_EQ (tiles.size(), 1);
    auto* folder = dynamic_cast<StorageDevice*> (tiles[0]);
    ASSERT_NE (folder, nullptr);
    EXPECT_EQ (folder->uid, localRecordingsUID);
    EXPECT_EQ (folder->displayText, "Local Recordings");
    EXPECT_EQ (folder->getBounds(), juce::Rectangle<int> (0, 0, 311, 97));

    testsupport::renderToPng (sidebar, "sidebar-local-recordings.png");

    testsupport::click (*folder);
    EXPECT_EQ (f.engine->selectedDevice.get(), localRecordingsUID);
    EXPECT_FALSE (sidebar.getOtherDevices().isVisible());

    // Clearing the folder setting rebuilds the list without it.
    f.settings->localContentsPath.set ({});
    EXPECT_EQ (sidebar.getList().getTiles().size(), 0);
}

TEST (Sidebar, RemovableDrivesAreNumberedInListOrder)
{
    peers::ShellOnSimulatedBus f;
    f.start();
    f.fillSlot ({ 301, DeviceKind::storageVolume });
    f.fillSlot ({ 302, DeviceKind::storageVolume });
    auto& sidebar = f.showSidebar();

    auto* first = peers::ShellOnSimulatedBus::findTile<StorageDevice> (sidebar.getList(), { 301, DeviceKind::storageVolume });
    auto* second = peers::ShellOnSimulatedBus::findTile<StorageDevice> (sidebar.getList(), { 302, DeviceKind::storageVolume });
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (first->displayText, "Removable Storage 1");
    EXPECT_EQ (second->displayText, "Removable Storage 2");
    EXPECT_EQ (second->getDescription(), "Removable Storage 2 USB");

    // Two entries: a selection leaves one other, in the singular.
    testsupport::click (*second);
    EXPECT_EQ (sidebar.getOtherDevices().otherDeviceCount.get(), 1);
    EXPECT_EQ (sidebar.getOtherDevices().getText(), "other device connected");
    testsupport::renderToPng (sidebar, "sidebar-removable-drive-selected.png");
}

TEST (Sidebar, AChargeCaseSeatsItsDevice)
{
    peers::ShellOnSimulatedBus f;
    f.start();
    f.fillSlot ({ 401, DeviceKind::chargeCase }, "Case", "CASE-1");
    auto& transmitter = f.fillSlot ({ 402, DeviceKind::sarnTransmitter }, "Guest", "TX-402");
    transmitter.wireless.inChargeCase.set (true);
    transmitter.wireless.chargeCaseId.set ("CASE-1");
    transmitter.wireless.batteryLevel.set (55);

    auto& sidebar = f.showSidebar();
    const auto& tiles = sidebar.getList().getTiles();
    ASSERT_EQ (tiles.size(), 1);
    auto* chargeCase = dynamic_cast<WSarnCCDevice*> (tiles[0]);
    ASSERT_NE (chargeCase, nullptr);
    EXPECT_EQ (chargeCase->slot2Device.get(), transmitter.uid);
    EXPECT_EQ (chargeCase->getHeight(), 160);
    ASSERT_NE (chargeCase->getSlotTile (1), nullptr);
    EXPECT_EQ (chargeCase->getSlotTile (1)->getBounds(), juce::Rectangle<int> (0, 70, 311, 90));

    testsupport::renderToPng (sidebar, "sidebar-charge-case.png");

    // Selecting the seated transmitter leaves the case visible, its slot white on black text.
    testsupport::click (*chargeCase->getSlotTile (1));
    EXPECT_EQ (f.engine->selectedDevice.get(), transmitter.uid);
    EXPECT_TRUE (chargeCase->isVisible());
    EXPECT_EQ (sidebar.getList().getHeight(), 161);
    EXPECT_EQ (chargeCase->getSlotTile (1)->textColour.get(), juce::Colours::black);
    EXPECT_EQ (chargeCase->getSlotTile (1)->backgroundTop.get(), juce::Colours::white);
    EXPECT_TRUE (chargeCase->getSlotTile (1)->getSettingsButton().isVisible());
    testsupport::renderToPng (sidebar, "sidebar-charge-case-selected.png");
}

TEST (Sidebar, ADeviceAloneWithTheOnlyCaseIsSeatedInTheCaseNotInAnUpdateTile)
{
    // The case's identity is not known yet; the device is seated in the only case. A held-back
    // console listed before it has an empty key text too and must not take it.
    peers::ShellOnSimulatedBus f;
    f.plugConsole (0x30, "OLD", { 1, 0, 0 });
    f.start();
    f.fillSlot ({ 401, DeviceKind::chargeCase }, "Case", "CASE-1");
    auto& receiver = f.fillSlot ({ 403, DeviceKind::sarnReceiver }, "Desk RX", "RX-403");
    receiver.wireless.inChargeCase.set (true);

    auto& sidebar = f.showSidebar();
    const auto& tiles = sidebar.getList().getTiles();
    ASSERT_EQ (tiles.size(), 2);
    EXPECT_NE (dynamic_cast<OutdatedDevice*> (tiles[0]), nullptr);
    auto* chargeCase = dynamic_cast<WSarnCCDevice*> (tiles[1]);
    ASSERT_NE (chargeCase, nullptr);
    EXPECT_EQ (chargeCase->slot1Device.get(), receiver.uid);
    EXPECT_EQ (chargeCase->getHeight(), 160);
}
