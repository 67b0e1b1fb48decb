#include "devices/endpoints/CaptureMixer.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace
{
    namespace fs = std::filesystem;

    juce::String readAttribute (const fs::path& file)
    {
        return juce::File (juce::String (file.string())).loadFileAsString().trim();
    }

    std::optional<int> cardNumberOf (const juce::String& entryName)
    {
        if (! entryName.startsWith ("card"))
            return {};

        const auto digits = entryName.substring (4);

        if (digits.isEmpty() || ! digits.containsOnly ("0123456789") || digits.length() > 6)
            return {};

        return digits.getIntValue();
    }

    /** The USB device above a card's interface: the nearest directory that has an idVendor. */
    std::optional<fs::path> usbDeviceOf (const fs::path& cardDirectory)
    {
        std::error_code error;
        auto directory = fs::canonical (cardDirectory / "device", error);

        if (error)
            return {};

        for (int level = 0; level < 3 && ! directory.empty(); ++level)
        {
            if (fs::is_regular_file (directory / "idVendor", error) && fs::is_regular_file (directory / "idProduct", error))
                return directory;

            if (directory == directory.parent_path())
                break;

            directory = directory.parent_path();
        }

        return {};
    }

    bool sameHexId (const juce::String& text, juce::uint16 id)
    {
        return text.isNotEmpty() && text.length() <= 4 && text.containsOnly ("0123456789abcdefABCDEF") && text.getHexValue32() == (int) id;
    }
}

UsbSoundCards::UsbSoundCards (juce::File sysfsRoot) : root (std::move (sysfsRoot)) {}

std::optional<int> UsbSoundCards::findCard (juce::uint16 vendorId, juce::uint16 productId, const juce::String& serialNumber) const
{
    const fs::path soundClass (root.getChildFile ("class/sound").getFullPathName().toStdString());
    std::vector<int> matches;
    std::error_code error;

    for (fs::directory_iterator it (soundClass, error), end; ! error && it != end; it.increment (error))
    {
        const auto number = cardNumberOf (juce::String (it->path().filename().string()));

        if (! number.has_value())
            continue;

        const auto device = usbDeviceOf (it->path());

        if (! device.has_value())
            continue;

        if (sameHexId (readAttribute (*device / "idVendor"), vendorId) && sameHexId (readAttribute (*device / "idProduct"), productId) && readAttribute (*device / "serial") == serialNumber.trim())
            matches.push_back (*number);
    }

    if (matches.empty())
        return {};

    return *std::min_element (matches.begin(), matches.end());
}
