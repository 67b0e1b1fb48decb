#include "engine/UsbDetection.h"
#include "peers/FakeUsbSysfs.h"
#include "support/MessageLoop.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    struct Recorded
    {
        char kind;   // 'a' arrival, 'r' removal
        Usb::Device device;
    };

    struct UsbDetection : public ::testing::Test
    {
        juce::File temp = testsupport::createUniqueTempFolder ("usb-sysfs");
        peers::FakeUsbSysfs sysfs { temp };
        std::vector<Recorded> events;

        ~UsbDetection() override { temp.deleteRecursively(); }

        /** A root hub, an external hub with a serial number at port 4 and, on its port 2, a
            console with an audio interface and a network interface. */
        void plugDeskSetup()
        {
            sysfs.addRootHub (1);
            sysfs.addDevice ("1-4", { "05e3", "0610", "6060", "USB2.1 Hub", "HUB-SERIAL" });
            sysfs.addDevice ("1-4.2", { "1234", "006d", "0102", "Velmaro Console", "VC-0001" });
            sysfs.addInterface ("1-4.2", 0, "Audio Control", "snd-usb-audio");
            sysfs.addInterface ("1-4.2", 1, "", "cdc_ncm");
        }

        void record (Usb::FilteredDetector& d)
        {
            d.deviceArrived.connect ([this] (const Usb::Device& device) { events.push_back ({ 'a', device }); });
            d.deviceRemoved.connect ([this] (const Usb::Device& device) { events.push_back ({ 'r', device }); });
        }

        static std::optional<Usb::Device> find (const std::vector<Usb::Device>& list, const juce::String& description)
        {
            for (const auto& d : list)
                if (d.description == description)
                    return d;

            return std::nullopt;
        }
    };
}

TEST_F (UsbDetection, ListsEachDeviceAndInterfaceWithItsParentsSerial)
{
    plugDeskSetup();
    Usb::FilteredDetector detector ({}, temp);
    const auto list = detector.getDevices();

    // The root hub, the hub, the console and its two interfaces, in kernel-name order.
    ASSERT_EQ (list.size(), 5u);

    const auto root = find (list, "xHCI Host Controller");
    const auto hub = find (list, "USB2.1 Hub");
    const auto console = find (list, "Velmaro Console");
    const auto audio = find (list, "Audio Control");
    ASSERT_TRUE (root && hub && console && audio);

    EXPECT_EQ (root->parentId, "");
    EXPECT_EQ (hub->parentId, "0000:00:14.1");
    EXPECT_EQ (console->parentId, "HUB-SERIAL");
    EXPECT_EQ (console->vendorId, 0x1234);
    EXPECT_EQ (console->productId, 0x006d);
    EXPECT_EQ (console->revision, 0x0102);

    // An interface carries its device's ids and names its own device as parent.
    EXPECT_EQ (audio->parentId, "VC-0001");
    EXPECT_EQ (audio->productId, 0x006d);
    EXPECT_EQ (audio->revision, 0x0102);

    const auto ncm = std::find_if (list.begin(), list.end(), [] (const auto& d) { return d.description.contains ("UsbNcm"); });
    ASSERT_NE (ncm, list.end());
    EXPECT_EQ (ncm->parentId, "VC-0001");

    // Same ids, different texts: different entries.
    EXPECT_NE (audio->id, ncm->id);
    EXPECT_NE (audio->id, console->id);
}

TEST_F (UsbDetection, ParentWithoutSerialIsNamedByItsKernelNameAndMissingRevisionReadsZero)
{
    sysfs.addRootHub (2);
    sysfs.addDevice ("2-1", { "0bda", "5411", "0101", "Hub", "" });
    sysfs.addDevice ("2-1.3", { "1234", "00a0", "", "Microphone", "" });

    Usb::FilteredDetector detector ({}, temp);
    const auto mic = find (detector.getDevices(), "Microphone");
    ASSERT_TRUE (mic);
    EXPECT_EQ (mic->parentId, "2-1");
    EXPECT_EQ (mic->revision, 0);
    EXPECT_EQ (mic->productId, 0x00a0);
}

TEST_F (UsbDetection, DevicesPresentAtStartSignalNothingAndAPlugSignalsOnce)
{
    plugDeskSetup();
    Usb::FilteredDetector detector ({}, temp);
    record (detector);

    detector.getDetector().checkForChanges();
    EXPECT_TRUE (events.empty());

    sysfs.addDevice ("1-4.3", { "1234", "006e", "0100", "Second Console", "VC-0002" });
    detector.getDetector().checkForChanges();
    detector.getDetector().checkForChanges();

    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].kind, 'a');
    EXPECT_EQ (events[0].device.description, "Second Console");
}

TEST_F (UsbDetection, ReplugOnTheSamePortKeepsTheIdAndSignalsNothing)
{
    plugDeskSetup();
    Usb::FilteredDetector detector ({}, temp);
    record (detector);

    sysfs.remove ("1-4.2");
    plugDeskSetup();   // back between two polls, same serial, same hub
    detector.getDetector().checkForChanges();

    EXPECT_TRUE (events.empty());
}

TEST_F (UsbDetection, DeviceMovedToAnotherHubIsRemovedThenArrives)
{
    plugDeskSetup();
    sysfs.addDevice ("1-5", { "2109", "2817", "0100", "Other Hub", "HUB-2" });
    Usb::FilteredDetector detector ({ { 0x1234 }, { 0x006d }, {} }, temp);
    record (detector);

    const auto before = detector.getDevices();
    sysfs.remove ("1-4.2");
    sysfs.addDevice ("1-5.1", { "1234", "006d", "0102", "Velmaro Console", "VC-0001" });
    sysfs.addInterface ("1-5.1", 0, "Audio Control", "snd-usb-audio");
    sysfs.addInterface ("1-5.1", 1, "", "cdc_ncm");
    detector.getDetector().checkForChanges();

    // The device itself changes parent; its interfaces keep theirs (the device's serial), so
    // only the device is signalled: a removal first, then an arrival.
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].kind, 'r');
    EXPECT_EQ (events[0].device.parentId, "HUB-SERIAL");
    EXPECT_EQ (events[1].kind, 'a');
    EXPECT_EQ (events[1].device.parentId, "HUB-2");
    EXPECT_EQ (before.size(), 3u);
}

TEST_F (UsbDetection, AnInterfaceWhoseNetworkDriverBindsLaterIsSeenAgainAsUsbNcm)
{
    sysfs.addRootHub (1);
    sysfs.addDevice ("1-2", { "1234", "006d", "0102", "Velmaro Console", "VC-0001" });
    sysfs.addInterface ("1-2", 1, "CDC Network Control Model (NCM)");
    Usb::FilteredDetector detector ({}, temp);
    record (detector);

    // The kernel binds the driver a moment after the interface appears.
    sysfs.bindDriver ("1-2:1.1", "cdc_ncm");
    detector.getDetector().checkForChanges();

    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].kind, 'r');
    EXPECT_EQ (events[0].device.description, "CDC Network Control Model (NCM)");
    EXPECT_EQ (events[1].kind, 'a');
    EXPECT_TRUE (events[1].device.description.contains ("UsbNcm"));
}

TEST_F (UsbDetection, FiltersPassListedVendorsProductsAndParents)
{
    plugDeskSetup();
    sysfs.addDevice ("1-4.3", { "1234", "0070", "0100", "Other Console", "VC-0003" });
    sysfs.addDevice ("1-4.4", { "abcd", "006d", "0100", "Foreign", "F-1" });

    struct Case
    {
        Usb::DeviceFilter filter;
        juce::StringArray expected;
    };

    const Case cases[] {
        // An empty product list passes every product of the listed vendors.
        { { { 0x1234 }, {}, {} }, { "Velmaro Console", "Audio Control", "UsbNcm Host Device", "Other Console" } },
        { { { 0x1234 }, { 0x0070 }, {} }, { "Other Console" } },
        { { {}, { 0x006d }, {} }, { "Velmaro Console", "Audio Control", "UsbNcm Host Device", "Foreign" } },
        // A parent list keeps what hangs below those parents: here the console's interfaces.
        { { {}, {}, { "VC-0001" } }, { "Audio Control", "UsbNcm Host Device" } },
    };

    for (const auto& c : cases)
    {
        Usb::FilteredDetector detector (c.filter, temp);
        juce::StringArray names;

        for (const auto& d : detector.getDevices())
            names.add (d.description);

        EXPECT_EQ (names, c.expected) << c.expected.joinIntoString (", ");
    }
}

TEST_F (UsbDetection, FilteredDetectorsShareOnePollerThatOutlivesTheFirst)
{
    sysfs.addRootHub (1);
    auto first = std::make_unique<Usb::FilteredDetector> (Usb::DeviceFilter {}, temp);
    Usb::FilteredDetector second ({ { 0x1234 }, {}, {} }, temp);
    record (second);

    EXPECT_EQ (&first->getDetector(), &second.getDetector());

    first.reset();
    sysfs.addDevice ("1-1", { "1234", "006d", "0100", "Console", "S1" });

    // The shared poller still runs on its one-second timer.
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return ! events.empty(); }, std::chrono::milliseconds (30000)));
    EXPECT_EQ (events[0].kind, 'a');
    EXPECT_EQ (events[0].device.description, "Console");
}

TEST (UsbDeviceHash, IsThe31BasedHashOfTheCodePoints)
{
    EXPECT_EQ (Usb::hashDeviceText (""), 0);
    EXPECT_EQ (Usb::hashDeviceText ("abc"), 96354);
    // A code point beyond 16 bits counts once, not as two UTF-16 halves.
    EXPECT_EQ (Usb::hashDeviceText (juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xa4"))), 0x1F3A4);
}
