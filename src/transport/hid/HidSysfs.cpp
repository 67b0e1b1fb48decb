#include "transport/hid/HidSysfs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
    // sysfs descriptors are at most 4096 bytes (HID_MAX_DESCRIPTOR_SIZE); read a little more
    // so an over-long file is noticed rather than cut short.
    constexpr size_t maxDescriptorBytes = 4096;

    int readInterfaceNumber (const fs::path& interfaceDir)
    {
        const auto text = juce::File (interfaceDir.string()).getChildFile ("bInterfaceNumber").loadFileAsString().trim();
        return text.isEmpty() ? -1 : text.getHexValue32();
    }
}

HidSysfs::HidSysfs (juce::File r) : root (std::move (r)) {}

juce::String HidSysfs::nodeNameFromPath (const juce::String& path)
{
    const auto name = path.fromLastOccurrenceOf ("/", false, false);

    if (! name.startsWith ("hidraw") || ! name.substring (6).containsOnly ("0123456789") || name.length() == 6)
        return {};

    return name;
}

juce::File HidSysfs::hidDeviceDirectory (const juce::String& node) const
{
    if (node.isEmpty() || node.containsAnyOf ("/\\") || node == "." || node == "..")
        return {};

    return root.getChildFile ("class/hidraw").getChildFile (node).getChildFile ("device");
}

std::optional<HidReportDescriptorSummary> HidSysfs::readReportDescriptor (const juce::String& node) const
{
    const auto deviceDir = hidDeviceDirectory (node);

    if (deviceDir == juce::File())
        return std::nullopt;

    juce::FileInputStream in (deviceDir.getChildFile ("report_descriptor"));

    if (! in.openedOk())
        return std::nullopt;

    // sysfs files report a size of 4096 whatever they hold: read to the end.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, (ssize_t) maxDescriptorBytes + 1);

    if (bytes.getSize() == 0 || bytes.getSize() > maxDescriptorBytes)
        return std::nullopt;

    return parseHidReportDescriptor (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
}

juce::String HidSysfs::findCompanionInterface (const juce::String& node, const juce::String& interfaceName) const
{
    const auto deviceDir = hidDeviceDirectory (node);

    if (deviceDir == juce::File())
        return {};

    std::error_code ec;
    const auto hidDevice = fs::canonical (deviceDir.getFullPathName().toStdString(), ec);

    if (ec)
        return {};

    const auto usbInterface = hidDevice.parent_path();
    const auto usbDevice = usbInterface.parent_path();

    if (readInterfaceNumber (usbInterface) < 0)
        return {};

    // The USB device's interfaces are the children named "<device>:<config>.<number>".
    const auto prefix = usbDevice.filename().string() + ":";
    std::vector<std::pair<int, fs::path>> interfaces;

    for (auto& entry : fs::directory_iterator (usbDevice, ec))
    {
        const auto name = entry.path().filename().string();

        if (name.rfind (prefix, 0) == 0 && entry.is_directory (ec))
            if (const auto number = readInterfaceNumber (entry.path()); number >= 0)
                interfaces.emplace_back (number, entry.path());
    }

    if (interfaces.empty())
        return {};

    std::sort (interfaces.begin(), interfaces.end());

    const auto wanted = interfaceName.fromFirstOccurrenceOf ("_", false, false).getHexValue32();
    auto chosen = interfaces.front();

    if (chosen.first != wanted && interfaces.size() > 1)
        chosen = interfaces[1];

    return juce::String (chosen.second.string());
}
