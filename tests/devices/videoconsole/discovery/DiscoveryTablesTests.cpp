// The rules of discovery that need no network: keys, broadcast addresses, reply parsing, the
// interface layer on a fake sysfs, and the table's rules played cycle by cycle.

#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "support/MessageLoop.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    using Reply = QuenlorDevices::Reply;

    /** A discovery object that sees no interface: nothing is sent, and the table is fed by
        hand. */
    std::unique_ptr<QuenlorDevices> offlineDevices()
    {
        QuenlorDevices::Options options;
        options.interfaces = [] { return std::vector<NetworkAdapters::InterfaceAddress>(); };
        return std::make_unique<QuenlorDevices> (options);
    }

    juce::String reply (const juce::String& attributes)
    {
        return "<ZorvDevice " + attributes + "/>";
    }

    /** Every signal of the object, as "added 2130706434" lines. */
    struct SignalLog
    {
        explicit SignalLog (QuenlorDevices& d)
        {
            const auto add = [this] (const char* what) { return [this, what] (int key) { lines.add (juce::String (what) + " " + juce::String (key)); }; };
            connections.emplace_back (d.deviceAdded.connect (add ("added")));
            connections.emplace_back (d.deviceRemoved.connect (add ("removed")));
            connections.emplace_back (d.deviceNameChanged.connect (add ("name")));
            connections.emplace_back (d.deviceUpdateModeChanged.connect (add ("mode")));
        }

        juce::StringArray take() { return std::exchange (lines, {}); }

        juce::StringArray lines;
        std::vector<sigslot::scoped_connection> connections;
    };

    const int keyOf2 = QuenlorDevices::parseIPv4 ("127.0.0.2");
    const int keyOf3 = QuenlorDevices::parseIPv4 ("127.0.0.3");
    juce::String line (const char* what, int key) { return juce::String (what) + " " + juce::String (key); }
}

TEST (DiscoveryKeys, DottedTextGivesTheKeyWithTheFirstOctetOnTop)
{
    struct Case
    {
        const char* text;
        juce::uint32 key;
    };

    for (const auto& c : { Case { "192.168.1.20", 0xC0A80114u }, Case { "10.0.0", 0 }, Case { "127.0.0.1", 0x7F000001u },
                           Case { "300.1.2.3", 0x2C010203u },   // the first number's high bits fall out
                           Case { "1.2.3.260", 0x01020304u },   // the others give their low byte
                           Case { " 1. 2.3.4", 0x01020304u }, Case { "1.2.3.4 trailing", 0x01020304u }, Case { "a.b.c.d", 0 },
                           Case { "", 0 }, Case { "1..2.3", 0 }, Case { "99999999999999999999.0.0.1", 0x00000001u } })
        EXPECT_EQ ((juce::uint32) QuenlorDevices::parseIPv4 (c.text), c.key) << c.text;
}

TEST (DiscoveryKeys, BroadcastAddressIsTheAddressOrTheInvertedMask)
{
    struct Case
    {
        const char* address;
        const char* netmask;
        const char* broadcast;
    };

    for (const auto& c : { Case { "169.254.10.2", "255.255.0.0", "169.254.255.255" },
                           Case { "192.168.1.20", "255.255.255.0", "192.168.1.255" },
                           Case { "127.0.0.1", "255.0.0.0", "127.255.255.255" },
                           Case { "127.0.0.1", "255.255.255.255", "127.0.0.1" }, Case { "0.0.0.0", "255.255.255.255", "0.0.0.0" } })
        EXPECT_EQ (QuenlorDevices::makeBroadcastAddress (c.address, c.netmask).toString(), c.broadcast) << c.address;
}

TEST (DiscoveryReplies, AttributesFillTheRecordWithTheirDefaultsAndLimits)
{
    const auto parse = [] (const juce::String& text) { return QuenlorDevices::parseDeviceReply ({ "10.0.0.7", text, QuenlorDevices::wifi }); };

    const auto full = parse (reply ("name=\"Studio\" serial_no=\"S1\" sw_version=\"2.1\" updateMode=\"beta\" device_model=\"2\" simulator=\"0\""));
    EXPECT_EQ (full.name, "Studio");
    EXPECT_EQ (full.ipAddress, "10.0.0.7");
    EXPECT_EQ (full.serialNumber, "S1");
    EXPECT_EQ (full.softwareVersion, "2.1");
    EXPECT_EQ (full.updateMode, "beta");
    EXPECT_EQ (full.deviceModel, 2);
    EXPECT_TRUE (full.isSimulator) << "presence alone counts";
    EXPECT_EQ (full.connectionType, (int) QuenlorDevices::wifi);

    struct Case
    {
        const char* modelText;
        int model;
    };

    for (const auto& c : { Case { "device_model=\"7\"", 3 }, Case { "device_model=\"-2\"", 0 }, Case { "device_model=\"x\"", 0 }, Case { "", 0 } })
        EXPECT_EQ (parse (reply (c.modelText)).deviceModel, c.model) << c.modelText;

    const auto bare = parse (reply ("updateMode=\"\""));
    EXPECT_EQ (bare.updateMode, "master-version");
    EXPECT_FALSE (bare.isSimulator);

    const auto notXml = parse ("hello");
    EXPECT_EQ (notXml, QuenlorDevices::DeviceRecord {});
    EXPECT_EQ (notXml.deviceModel, 3);
    EXPECT_EQ (QuenlorDevices::getReplyUpdateMode ({ "1.2.3.4", "hello", 3 }), "master-version");
    EXPECT_EQ (QuenlorDevices::getReplyName ({ "1.2.3.4", "hello", 3 }), "");
}

TEST (DiscoveryReplies, DeepOrBrokenXmlReadsAsNoReply)
{
    const auto deep = juce::String::repeatedString ("<a>", 100000);

    for (const auto& text : { deep, juce::String ("<a name=\"x\">"), juce::String ("<!-- only -->"), juce::String() })
        EXPECT_EQ (QuenlorDevices::parseDeviceReply ({ "1.2.3.4", text, 0 }), QuenlorDevices::DeviceRecord {}) << text.substring (0, 20);
}

TEST (DiscoveryReplies, Utf8CheckRefusesStrayBytesCutSequencesAndCodesAboveTheRange)
{
    struct Case
    {
        std::string bytes;
        bool accepted;
    };

    for (const auto& c : { Case { "plain", true }, Case { "caf\xc3\xa9", true }, Case { "\xf0\x9f\x8e\xa5", true },
                           Case { "\xc0\x80", true },       // overlong: not refused here
                           Case { "\xed\xa0\x80", true },   // a surrogate: not refused here
                           Case { "\x80", false }, Case { "caf\xc3", false }, Case { "\xe2\x82", false },
                           Case { "\xf4\x90\x80\x80", false },   // above U+10FFFF
                           Case { "\xf8\x88\x80\x80\x80", false }, Case { "\xc3x", false } })
        EXPECT_EQ (QuenlorDevices::isWellBuiltUtf8 (c.bytes.data(), (int) c.bytes.size()), c.accepted) << juce::String::toHexString (c.bytes.data(), (int) c.bytes.size());
}

//==============================================================================
TEST (DiscoveryTable, FirstReplyAddsLaterOnesChangeNameAndUpdateMode)
{
    auto devices = offlineDevices();
    SignalLog log (*devices);

    devices->applyReplies ({ { "127.0.0.2", reply ("name=\"One\" serial_no=\"A\""), 3 } });
    EXPECT_EQ (log.take(), juce::StringArray (line ("added", keyOf2)));
    ASSERT_TRUE (devices->findDevice (keyOf2).has_value());
    EXPECT_EQ (devices->findDevice (keyOf2)->updateMode, "master-version");

    // The same reply again changes nothing.
    devices->applyReplies ({ { "127.0.0.2", reply ("name=\"One\" serial_no=\"A\" updateMode=\"master-version\""), 3 } });
    EXPECT_TRUE (log.take().isEmpty());

    // A later reply without the update mode empties it; a new name is announced.
    devices->applyReplies ({ { "127.0.0.2", reply ("name=\"Renamed\" serial_no=\"A\""), 3 } });
    EXPECT_EQ (log.take(), juce::StringArray (line ("name", keyOf2), line ("mode", keyOf2)));
    EXPECT_EQ (devices->findDevice (keyOf2)->name, "Renamed");
    EXPECT_EQ (devices->findDevice (keyOf2)->updateMode, "");

    // A new version is a console that restarted with other firmware: it is announced as one
    // that left and a new one, with its record read afresh from the answer.
    devices->applyReplies ({ { "127.0.0.2", reply ("name=\"Renamed\" serial_no=\"B\" sw_version=\"9\" updateMode=\"beta\""), 1 } });
    EXPECT_EQ (log.take(), juce::StringArray (line ("removed", keyOf2), line ("added", keyOf2)));
    ASSERT_TRUE (devices->findDevice (keyOf2).has_value());
    EXPECT_EQ (devices->findDevice (keyOf2)->softwareVersion, "9");
    EXPECT_EQ (devices->findDevice (keyOf2)->serialNumber, "B");
    EXPECT_EQ (devices->findDevice (keyOf2)->updateMode, "beta");
    EXPECT_EQ (devices->findDevice (keyOf2)->connectionType, 1);

    // Nothing but the version, the name and the mode follows a known console.
    devices->applyReplies ({ { "127.0.0.2", reply ("name=\"Renamed\" serial_no=\"C\" sw_version=\"9\" updateMode=\"beta\" device_model=\"2\""), 3 } });
    EXPECT_TRUE (log.take().isEmpty());
    EXPECT_EQ (devices->findDevice (keyOf2)->serialNumber, "B");
    EXPECT_EQ (devices->findDevice (keyOf2)->deviceModel, 0);
}

TEST (DiscoveryTable, SameSerialElsewhereIsIgnoredButTwoConsolesWithoutSerialsAreTwo)
{
    auto devices = offlineDevices();
    SignalLog log (*devices);

    devices->applyReplies ({ { "127.0.0.2", reply ("name=\"One\" serial_no=\"A\""), 3 } });
    devices->applyReplies ({ { "127.0.0.3", reply ("name=\"One again\" serial_no=\"A\""), 3 } });
    EXPECT_EQ (log.take(), juce::StringArray (line ("added", keyOf2)));

    auto unserialled = offlineDevices();
    SignalLog log2 (*unserialled);
    unserialled->applyReplies ({ { "127.0.0.2", reply ("name=\"One\""), 3 }, { "127.0.0.3", reply ("name=\"Two\""), 3 } });
    EXPECT_EQ (log2.take(), juce::StringArray (line ("added", keyOf2), line ("added", keyOf3)));
}

TEST (DiscoveryTable, RepliesWithoutAnXmlRootAddNothing)
{
    auto devices = offlineDevices();
    SignalLog log (*devices);

    devices->applyReplies ({ { "127.0.0.2", "not a console", 3 }, { "127.0.0.3", "", 3 } });
    EXPECT_TRUE (log.take().isEmpty());
    EXPECT_TRUE (devices->getDevices().empty());
}

TEST (DiscoveryTable, SimulatorGoesWithItsFirstSilentCycleOthersWithTheirLivenessLink)
{
    auto devices = offlineDevices();
    SignalLog log (*devices);

    devices->applyReplies ({ { "127.0.0.2", reply ("name=\"Sim\" simulator=\"0\""), 3 }, { "127.0.0.3", reply ("name=\"Real\""), 3 } });
    log.take();

    devices->applyReplies ({});
    EXPECT_EQ (log.take(), juce::StringArray (line ("removed", keyOf2)));
    EXPECT_TRUE (devices->findDevice (keyOf3).has_value());

    devices->applyLiveHosts ({ "127.0.0.3" });
    EXPECT_TRUE (log.take().isEmpty());

    devices->applyLiveHosts ({});
    EXPECT_EQ (log.take(), juce::StringArray (line ("removed", keyOf3)));
    EXPECT_FALSE (devices->findDevice (keyOf3).has_value());

    // A console that keeps answering comes back with the next cycle.
    devices->applyReplies ({ { "127.0.0.3", reply ("name=\"Real\""), 3 } });
    EXPECT_EQ (log.take(), juce::StringArray (line ("added", keyOf3)));
}

TEST (DiscoveryTable, LiveHostsNeverRemoveASimulator)
{
    auto devices = offlineDevices();
    SignalLog log (*devices);
    devices->applyReplies ({ { "127.0.0.2", reply ("name=\"Sim\" simulator=\"\""), 3 } });
    log.take();

    devices->applyLiveHosts ({});
    EXPECT_TRUE (log.take().isEmpty());
}

//==============================================================================
TEST (DiscoveryAdapters, InterfacesOnAFakeSysfsGiveTypesAndBroadcastAddresses)
{
    const auto sysfs = testsupport::createUniqueTempFolder ("fake-sysfs");
    const auto makeInterface = [&] (const char* name, const char* type, const char* marker = nullptr) {
        auto folder = sysfs.getChildFile (name);
        folder.createDirectory();
        folder.getChildFile ("type").replaceWithText (juce::String (type) + "\n");

        if (marker != nullptr)
            folder.getChildFile (marker).createDirectory();
    };

    makeInterface ("eth0", "1");
    makeInterface ("wlan0", "1", "wireless");
    makeInterface ("wlp2s0", "1", "phy80211");
    makeInterface ("lo", "772");
    makeInterface ("tun0", "65534");

    QuenlorDevices::Options options;
    options.sysfsRoot = sysfs;
    options.interfaces = [] {
        return std::vector<NetworkAdapters::InterfaceAddress> {
            { "eth0", "169.254.10.2", "255.255.0.0" },
            { "wlan0", "192.168.1.20", "255.255.255.0" },
            { "wlp2s0", "10.1.2.3", "255.0.0.0" },
            { "lo", "127.0.0.1", "255.0.0.0" },
            { "tun0", "10.8.0.1", "255.255.255.0" },
            { "gone", "", "255.0.0.0" },
            { "zero", "0.0.0.0", "255.255.255.0" },
            { "host", "127.0.0.1", "255.255.255.255" },
            { "everything", "0.0.0.0", "0.0.0.0" },
            { "../eth0", "10.9.9.9", "255.255.255.0" },
        };
    };

    const auto adapters = QuenlorDevices::readNetworkAdapters (options);
    juce::StringArray seen;

    for (const auto& a : adapters)
        seen.add (a.address.toString() + " " + a.broadcastAddress.toString() + " " + juce::String (a.type) + " "
                  + juce::String (QuenlorDevices::connectionTypeOf (a)));

    EXPECT_EQ (seen, juce::StringArray ({ "169.254.10.2 169.254.255.255 0 2", "192.168.1.20 192.168.1.255 1 1", "10.1.2.3 10.255.255.255 1 1",
                                          "127.0.0.1 127.255.255.255 2 3", "10.8.0.1 10.8.0.255 2 3", "10.9.9.9 10.9.9.255 2 3" }));

    EXPECT_EQ (QuenlorDevices::connectionTypeOf ({ juce::IPAddress ("192.168.1.20"), {}, NetworkAdapters::ethernet }), (int) QuenlorDevices::ethernet);
    sysfs.deleteRecursively();
}
