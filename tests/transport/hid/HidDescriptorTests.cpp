#include "transport/hid/HidModels.h"
#include "transport/hid/HidReportDescriptor.h"
#include "transport/hid/HidSysfs.h"
#include "transport/hid/HidrawBackend.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{
    // A console's vendor interface: output report 3 and input report 4 of 255 bytes on page
    // 0xFF00, and a consumer-control collection with a 16-bit input report 5.
    const std::vector<std::uint8_t> consoleDescriptor {
        0x06, 0x00, 0xFF,         // Usage Page (Vendor 0xFF00)
        0x09, 0x01,               // Usage (1)
        0xA1, 0x01,               // Collection (Application)
        0x85, 0x03,               //   Report ID (3)
        0x15, 0x00,               //   Logical Minimum (0)
        0x26, 0xFF, 0x00,         //   Logical Maximum (255)
        0x75, 0x08,               //   Report Size (8)
        0x96, 0xFF, 0x00,         //   Report Count (255)
        0x09, 0x02,               //   Usage (2)
        0x91, 0x02,               //   Output (Data, Var, Abs)
        0x85, 0x04,               //   Report ID (4)
        0x96, 0xFF, 0x00,         //   Report Count (255)
        0x09, 0x03,               //   Usage (3)
        0x81, 0x02,               //   Input (Data, Var, Abs)
        0xC0,                     // End Collection
        0x05, 0x0C,               // Usage Page (Consumer)
        0x09, 0x01,               // Usage (Consumer Control)
        0xA1, 0x01,               // Collection (Application)
        0x85, 0x05,               //   Report ID (5)
        0x15, 0x00,               //   Logical Minimum (0)
        0x25, 0x01,               //   Logical Maximum (1)
        0x75, 0x01,               //   Report Size (1)
        0x95, 0x10,               //   Report Count (16)
        0x09, 0xE9, 0x09, 0xEA,   //   Usage (Volume Up), Usage (Volume Down)
        0x81, 0x02,               //   Input (Data, Var, Abs)
        0xC0,                     // End Collection
    };

    // A three-button boot mouse: no report ids at all.
    // clang-format off
    const std::vector<std::uint8_t> mouseDescriptor {
        0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00,
        0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x15, 0x00, 0x25, 0x01,
        0x95, 0x03, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x05,
        0x81, 0x01, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x15, 0x81,
        0x25, 0x7F, 0x75, 0x08, 0x95, 0x02, 0x81, 0x06, 0xC0, 0xC0,
    };
    // clang-format on

    // An extended usage names its own page; Push and Pop restore the report size.
    // clang-format off
    const std::vector<std::uint8_t> extendedUsageDescriptor {
        0x0B, 0x01, 0x00, 0x00, 0xFF,   // Usage (0xFF00:0001), extended
        0xA1, 0x01,                     // Collection (Application)
        0x85, 0x09,                     //   Report ID (9)
        0x75, 0x08, 0x95, 0x1A,         //   Report Size (8), Report Count (26)
        0xA4,                           //   Push
        0x75, 0x10, 0x95, 0x01,         //   Report Size (16), Report Count (1)
        0x81, 0x02,                     //   Input: 2 bytes
        0xB4,                           //   Pop: back to 26 x 8 bits
        0x91, 0x02,                     //   Output: 26 bytes
        0xFE, 0x02, 0x10, 0xAA, 0xBB,   //   a long item, skipped
        0xC0,
    };
    // clang-format on
}

TEST (HidReportDescriptorParser, FindsEveryTopLevelPageAndReportLength)
{
    auto console = parseHidReportDescriptor (consoleDescriptor);
    ASSERT_TRUE (console.has_value());
    EXPECT_EQ (console->topLevelUsagePages, (std::vector<std::uint16_t> { 0xFF00, 0x000C }));
    EXPECT_TRUE (console->reportLengths.usesReportIds);
    EXPECT_EQ (console->reportLengths.inputPayloadLengths, (std::map<std::uint8_t, int> { { 4, 255 }, { 5, 2 } }));
    EXPECT_EQ (console->reportLengths.outputPayloadLengths, (std::map<std::uint8_t, int> { { 3, 255 } }));
    EXPECT_EQ (console->reportLengths.getInputReportByteLength(), 256);
    EXPECT_EQ (console->reportLengths.getOutputReportByteLength(), 256);
    EXPECT_EQ (console->reportLengths.getOutputPayloadLength (3), 255);

    auto mouse = parseHidReportDescriptor (mouseDescriptor);
    ASSERT_TRUE (mouse.has_value());
    EXPECT_EQ (mouse->topLevelUsagePages, (std::vector<std::uint16_t> { 0x0001 }));
    EXPECT_FALSE (mouse->reportLengths.usesReportIds);
    EXPECT_EQ (mouse->reportLengths.inputPayloadLengths, (std::map<std::uint8_t, int> { { 0, 3 } }));
    EXPECT_EQ (mouse->reportLengths.getOutputReportByteLength(), 0);

    auto extended = parseHidReportDescriptor (extendedUsageDescriptor);
    ASSERT_TRUE (extended.has_value());
    EXPECT_EQ (extended->topLevelUsagePages, (std::vector<std::uint16_t> { 0xFF00 }));
    EXPECT_EQ (extended->reportLengths.inputPayloadLengths, (std::map<std::uint8_t, int> { { 9, 2 } }));
    EXPECT_EQ (extended->reportLengths.outputPayloadLengths, (std::map<std::uint8_t, int> { { 9, 26 } }));
}

TEST (HidReportDescriptorParser, RejectsMalformedDescriptors)
{
    const std::vector<std::vector<std::uint8_t>> malformed {
        { 0x06, 0x00 },                                                               // item cut short
        { 0xA1, 0x01, 0x09, 0x01 },                                                   // collection never ended
        { 0xC0 },                                                                     // end without collection
        { 0xB4 },                                                                     // pop without push
        { 0x85, 0x00 },                                                               // report id 0 is reserved
        { 0xFE, 0x05, 0x00, 0x01 },                                                   // long item cut short
        { 0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02 },   // absurd size
    };

    for (auto& bytes : malformed)
        EXPECT_FALSE (parseHidReportDescriptor (bytes).has_value());

    // An empty descriptor is well-formed and declares nothing.
    auto empty = parseHidReportDescriptor (std::vector<std::uint8_t> {});
    ASSERT_TRUE (empty.has_value());
    EXPECT_TRUE (empty->topLevelUsagePages.empty());
}

//==============================================================================
namespace
{
    /** A sysfs tree laid out as the kernel does for one composite USB device with
        interfaces 0, 1 and 3, the last of which carries a HID device and its hidraw node. */
    class FakeSysfs : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            root = fs::path (tempRoot.getFullPathName().toStdString());
            const auto usbDevice = root / "devices/pci0000:00/0000:00:14.0/usb1/1-2";

            for (auto [name, number] : { std::pair { "1-2:1.0", "00" }, { "1-2:1.1", "01" }, { "1-2:1.3", "03" } })
            {
                fs::create_directories (usbDevice / name);
                write (usbDevice / name / "bInterfaceNumber", std::string (number) + "\n");
            }

            fs::create_directories (usbDevice / "power");   // not an interface

            hidDevice = usbDevice / "1-2:1.3/0003:1234:0030.0007";
            fs::create_directories (hidDevice / "hidraw/hidraw5");
            write (hidDevice / "report_descriptor", std::string (consoleDescriptor.begin(), consoleDescriptor.end()));
            fs::create_directory_symlink ("../../../0003:1234:0030.0007", hidDevice / "hidraw/hidraw5/device");

            fs::create_directories (root / "class/hidraw");
            fs::create_directory_symlink (fs::relative (hidDevice / "hidraw/hidraw5", root / "class/hidraw"),
                                          root / "class/hidraw/hidraw5");
            interfaceDir = usbDevice;
        }

        void TearDown() override
        {
            tempRoot.deleteRecursively();
        }

        static void write (const fs::path& file, const std::string& content)
        {
            juce::File (file.string()).replaceWithData (content.data(), content.size());
        }

        juce::File tempRoot { juce::File::createTempFile ("sysfs") };
        fs::path root, hidDevice, interfaceDir;
    };
}

TEST_F (FakeSysfs, ReadsTheHidrawNodesDescriptorThroughItsDeviceLink)
{
    HidSysfs sysfs (juce::File (root.string()));

    auto summary = sysfs.readReportDescriptor ("hidraw5");
    ASSERT_TRUE (summary.has_value());
    EXPECT_EQ (summary->topLevelUsagePages, (std::vector<std::uint16_t> { 0xFF00, 0x000C }));
    EXPECT_EQ (summary->reportLengths.outputPayloadLengths.at (3), 255);

    EXPECT_FALSE (sysfs.readReportDescriptor ("hidraw6").has_value());
    EXPECT_FALSE (sysfs.readReportDescriptor ("../hidraw5").has_value());

    // A descriptor longer than the kernel ever gives is refused rather than cut.
    write (hidDevice / "report_descriptor", std::string (5000, '\0'));
    EXPECT_FALSE (sysfs.readReportDescriptor ("hidraw5").has_value());
}

TEST_F (FakeSysfs, FindsTheCompanionInterfaceAmongTheCompositeDevicesChildren)
{
    HidSysfs sysfs (juce::File (root.string()));

    // The first interface (0) is the named one for "MI_00".
    EXPECT_EQ (sysfs.findCompanionInterface ("hidraw5", "MI_00"),
               juce::String ((fs::canonical (interfaceDir) / "1-2:1.0").string()));

    // Otherwise the first interface's next sibling is taken, whatever its number.
    EXPECT_EQ (sysfs.findCompanionInterface ("hidraw5", companionInterfaceName (0x30)),
               juce::String ((fs::canonical (interfaceDir) / "1-2:1.1").string()));

    EXPECT_EQ (sysfs.findCompanionInterface ("hidraw9", "MI_00"), "");
}

TEST (HidSysfsPaths, OnlyHidrawNodesNameANode)
{
    EXPECT_EQ (HidSysfs::nodeNameFromPath ("/dev/hidraw12"), "hidraw12");
    EXPECT_EQ (HidSysfs::nodeNameFromPath ("/dev/hidraw"), "");
    EXPECT_EQ (HidSysfs::nodeNameFromPath ("/dev/hidraw1x"), "");
    EXPECT_EQ (HidSysfs::nodeNameFromPath ("/etc/passwd"), "");
}

TEST (HidrawBackend, RunsHereWithoutAnyOfTheMakersDevices)
{
    HidrawBackend backend;

    // Whatever HID devices this machine has, none is the maker's.
    for (auto& found : backend.enumerate())
        EXPECT_FALSE (isAdmittedModel (found.vendorId, found.productId) && ! found.usagePages.empty());

    EXPECT_EQ (backend.open ("/dev/hidraw-does-not-exist"), nullptr);
    EXPECT_EQ (backend.open ("/etc/passwd"), nullptr);

    HidDevices registry;
    EXPECT_TRUE (registry.getDeviceIds().empty());
    registry.scanDevices();
    EXPECT_TRUE (registry.getDeviceIds().empty());
}
