// The device list over real peers: the session and HID registry with simulated consoles (the
// firmware gate holding one back), simulated video consoles found by discovery on loopback
// (so these run inside scripts/in-sandbox only), and a fake sysfs tree for the USB watcher.

#include "peers/ShellOnSimulatedBus.h"
#include "support/MouseEvents.h"

#include "devices/videoconsole/discovery/NetworkAdapters.h"
#include "peers/VideoConsoleDiscoveryPeer.h"

#include <gtest/gtest.h>

namespace
{
    struct ConsolePlug
    {
        juce::uint16 productId;
        const char* serial;
        FirmwareVersion firmware = peers::ShellOnSimulatedBus::requiredFirmware;
    };

    struct UsbPlug
    {
        const char* kernelName;
        const char* serial;
        bool ncmDriver = true;
    };

    /** Supported: from 1.0.0 to below 2.0.0. */
    struct VideoConsole
    {
        const char* address;
        const char* serial;
        const char* version = "3.0.0";
    };

    struct Case
    {
        const char* what;
        std::vector<ConsolePlug> consoles;
        std::vector<UsbPlug> usbDevices;
        std::vector<VideoConsole> videoConsoles;
        /** Slots the test fills by hand: {id, kind}. */
        std::vector<DeviceUID> filledSlots;
        /** "usb", "hid <serial>", "session <serial>", "video <address>", "session video <address>"
            or "session <id>:<kind>". */
        std::vector<juce::String> expected;
    };

    juce::String addressOf (int key)
    {
        const auto k = (juce::uint32) key;
        return juce::String ((k >> 24) & 0xff) + "." + juce::String ((k >> 16) & 0xff) + "." + juce::String ((k >> 8) & 0xff) + "."
             + juce::String (k & 0xff);
    }

    /** Names each entry by where the list took it from and what it is. */
    std::vector<juce::String> describe (peers::ShellOnSimulatedBus& f, const std::vector<DeviceUID>& list)
    {
        const auto sessionKeys = f.session().getConnectedDeviceUIDs();
        std::vector<juce::String> out;

        for (const auto& key : list)
        {
            if (key == usbVideoConsolePlaceholderUID)
            {
                out.push_back ("usb");
                continue;
            }

            const auto fromSession = std::find (sessionKeys.begin(), sessionKeys.end(), key) != sessionKeys.end();

            if (key.kind == DeviceKind::videoConsole)
                out.push_back ((fromSession ? "session video " : "video ") + addressOf (key.id));
            else if (const auto info = f.engine->hidDevices->getDeviceInfo (key.id))
                out.push_back ((fromSession ? "session " : "hid ") + info->serialNumber);
            else
                out.push_back ("session " + juce::String (key.id) + ":" + juce::String (key.kind));
        }

        return out;
    }
}

TEST (DeviceList, ListsEachDeviceOnceFromTheRightSourceInListOrder)
{
    const peers::ShellOnSimulatedBus::SupportedVideoConsoles supported ("1.0.0", "2.0.0");

    // clang-format off
    const Case cases[] = {
        { "a connected console is listed once, from the session",
          { { 0x30, "A" } }, {}, {}, {}, { "session A" } },
        { "a console held back by the firmware gate is listed from the HID side",
          { { 0x30, "OLD", { 1, 2, 2 } } }, {}, {}, {}, { "hid OLD" } },
        { "but not while another console is connected",
          { { 0x30, "A" }, { 0x4F, "OLD", { 1, 0, 0 } } }, {}, {}, {}, { "session A" } },
        { "two USB network adapters with one serial give one placeholder",
          {}, { { "1-2", "ZS100" }, { "1-3", "ZS100" } }, {}, {}, { "usb" } },
        { "an adapter that is not the USB network driver gives none",
          {}, { { "1-2", "ZS100", false } }, {}, {}, {} },
        { "a discovered console whose serial begins the adapter's removes its placeholder",
          {}, { { "1-2", "zs100-0001" } }, { { "127.0.0.2", "ZS100" } }, {}, { "video 127.0.0.2" } },
        { "placeholders, then held-back devices, then discovered consoles, then the session's",
          { { 0x30, "OLD", { 1, 0, 0 } } }, { { "1-2", "ZS900" } }, { { "127.0.0.3", "ZS300" } },
          { { 77, DeviceKind::sarnReceiver } }, { "usb", "hid OLD", "video 127.0.0.3", "session 77:10" } },
        { "a video console the session holds is listed from it",
          {}, {}, { { "127.0.0.2", "ZS200", "1.5.0" } }, { { 77, DeviceKind::sarnReceiver } },
          { "session 77:10", "session video 127.0.0.2" } },
        { "transmitters seen through their receivers are never listed",
          {}, {}, {}, { { 77, DeviceKind::sarnReceiver }, { 77, 22 }, { 77, 23 } }, { "session 77:10" } },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        peers::ShellOnSimulatedBus f;

        for (const auto& plug : c.consoles)
            f.plugConsole (plug.productId, plug.serial, plug.firmware);

        for (const auto& usb : c.usbDevices)
            f.addUsbNetworkDevice (usb.kernelName, usb.serial, usb.ncmDriver);

        std::vector<std::unique_ptr<peers::VideoConsoleDiscoveryPeer>> consolePeers;

        if (! c.videoConsoles.empty())
        {
            for (const auto& n : NetworkAdapters::listInterfaceNames())
                ASSERT_EQ (n, "lo") << "discovery broadcasts on every interface: run inside scripts/in-sandbox";

            f.discoverVideoConsoles();

            for (const auto& v : c.videoConsoles)
            {
                auto& peer = *consolePeers.emplace_back (std::make_unique<peers::VideoConsoleDiscoveryPeer> (v.address));
                peer.setReplyText (peers::VideoConsoleDiscoveryPeer::replyXml ("Zephan", v.serial, v.version));
                ASSERT_TRUE (peer.start());
            }
        }

        f.start();

        for (const auto& key : c.filledSlots)
            f.fillSlot (key);

        ASSERT_TRUE (f.waitForVideoConsoles (c.videoConsoles.size()));
        EXPECT_EQ (describe (f, f.deviceList()), c.expected);
    }
}

TEST (DeviceList, DiscoveredVideoConsolesKeepTheOrderTheyWereFoundIn)
{
    const peers::ShellOnSimulatedBus::SupportedVideoConsoles supported ("1.0.0", "2.0.0");

    for (const auto& n : NetworkAdapters::listInterfaceNames())
        ASSERT_EQ (n, "lo") << "discovery broadcasts on every interface: run inside scripts/in-sandbox";

    peers::ShellOnSimulatedBus f;
    f.discoverVideoConsoles();
    f.start();

    // Found one after the other, the later one with the lower address; both too new for a
    // slot, so the list takes them from discovery.
    std::vector<std::unique_ptr<peers::VideoConsoleDiscoveryPeer>> consolePeers;

    for (const auto* address : { "127.0.0.9", "127.0.0.2", "127.0.0.5" })
    {
        auto& peer = *consolePeers.emplace_back (std::make_unique<peers::VideoConsoleDiscoveryPeer> (address));
        peer.setReplyText (peers::VideoConsoleDiscoveryPeer::replyXml ("Zephan", juce::String ("ZS") + address, "3.0.0"));
        ASSERT_TRUE (peer.start());
        ASSERT_TRUE (f.waitForVideoConsoles (consolePeers.size()));
    }

    EXPECT_EQ (describe (f, f.deviceList()), (std::vector<juce::String> { "video 127.0.0.9", "video 127.0.0.2", "video 127.0.0.5" }));
}

TEST (DeviceList, DefaultNamesBadgesAndPictures)
{
    struct Row
    {
        int kind;
        const char* defaultName;
        const char* badge;
        bool battery, gear;
    };

    // clang-format off
    const Row rows[] = {
        { 5,  "Wireless LUMO II", "RX", true,  false },
        { 6,  "Wireless LUMO II", "TX", true,  true  },
        { 9,  "",                 "",   false, false },
        { 11, "Wireless SARN",    "TX", true,  true  },
        { 13, "Wireless LUMO",    "RX", true,  false },
        { 14, "Quillet",          "TX", true,  true  },
        { 15, "Wireless Dravik",  "",   false, false },
        { 21, "",                 "",   true,  true  },
        { 19, "ZORVLink II",      "RX", true,  false },
        { 24, "",                 "",   false, false },
        { 32, "VelmaroZephan",    "",   false, false },
    };
    // clang-format on

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.kind);
        EXPECT_EQ (getDefaultDeviceName ({}, r.kind), r.defaultName);
        EXPECT_EQ (getDefaultDeviceName ("Mine", r.kind), "Mine");
        EXPECT_EQ (getRxTxLabel (r.kind), r.badge);
        EXPECT_EQ (createRxTxBadgeDrawable (r.kind) != nullptr, juce::String (r.badge).isNotEmpty());
        EXPECT_EQ (showsBattery (r.kind), r.battery);
        EXPECT_EQ (hasSettingsButton (r.kind), r.gear);
    }

    peers::ShellOnSimulatedBus f;
    auto console = f.plugConsole (0x55, "S");
    f.start();

    // Pictures: a representative product for the kind, the registry's product for the rest,
    // nothing for an unknown device of such a kind.
    auto& hid = *f.engine->hidDevices;
    EXPECT_NE (createDeviceKindDrawable ({ 1, DeviceKind::chargeCase }, hid, f.session()), nullptr);
    EXPECT_NE (createDeviceKindDrawable ({ 1, DeviceKind::storageVolume }, hid, f.session()), nullptr);
    EXPECT_NE (createDeviceKindDrawable ({ 1, DeviceKind::videoConsole }, hid, f.session()), nullptr);
    EXPECT_NE (createDeviceKindDrawable ({ peers::ShellOnSimulatedBus::idOf (console), 22 }, hid, f.session()), nullptr);
    EXPECT_EQ (createDeviceKindDrawable ({ 12345, 22 }, hid, f.session()), nullptr);
}
