#include "devices/videoconsole/model/SourceNames.h"

#include <algorithm>
#include <map>

namespace
{
    bool listHolds (const std::vector<juce::String>& list, const juce::String& extension)
    {
        return std::any_of (list.begin(), list.end(),
                            [&] (const juce::String& e) { return e.equalsIgnoreCase (extension); });
    }

    juce::String extensionOf (const juce::String& name)
    {
        const auto dot = name.lastIndexOfChar ('.');
        return dot > 0 ? name.substring (dot) : name;
    }
}

juce::String getVideoInputName (int input)
{
    static const juce::StringArray names { "HDMI 1", "HDMI 2", "HDMI 3", "HDMI 4", "USB 1", "USB 2",
                                           "USB 4", "USB 5", "NETWORK 1", "NETWORK 2", "NETWORK 3", "NETWORK 4" };

    return juce::isPositiveAndBelow (input, names.size()) ? names[input] : juce::String ("NONE");
}

bool isNetworkVideoInput (int input) noexcept
{
    return input >= 8 && input <= 11;
}

juce::String getMixName (int mix)
{
    static const juce::StringArray names { "LIVE MIX", "HEADPHONE 1", "HEADPHONE 2", "MONITOR", "RECORDING", "BLUETOOTH", "USB 1",
                                           "USB 1 CHAT", "USB 2", "USB 4", "USB 5", "HDMI A", "HDMI B", "NETWORK" };

    return juce::isPositiveAndBelow (mix, names.size()) ? names[mix] : juce::String();
}

juce::String getOutputSourceName (int source)
{
    static const std::map<int, juce::String> names { { 0, "off" }, { 1, "program" }, { 2, "preview" }, { 3, "multi" }, { 4, "camera1" }, { 5, "camera2" }, { 6, "camera3" }, { 7, "camera4" }, { 8, "camera5" }, { 9, "camera6" } };

    const auto it = names.find (source);
    return it != names.end() ? it->second : names.at (0);
}

juce::String getSceneName (unsigned int sceneIndex)
{
    auto code = (juce::uint64) 'A' + sceneIndex;

    // Past the end of Unicode, or a surrogate, is no character at all.
    if (code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        code = 0xfffd;

    return "SCENE " + juce::String::charToString ((juce::juce_wchar) code);
}

const std::vector<juce::String>& getAudioFileExtensions()
{
    static const std::vector<juce::String> list { ".wav" };
    return list;
}

const std::vector<juce::String>& getImageFileExtensions()
{
    static const std::vector<juce::String> list { ".png", ".jpg", ".jpeg" };
    return list;
}

const std::vector<juce::String>& getVideoFileExtensions()
{
    static const std::vector<juce::String> list { ".mp4" };
    return list;
}

bool isAudioFile (const juce::String& extension) { return listHolds (getAudioFileExtensions(), extension); }
bool isImageFile (const juce::String& extension) { return listHolds (getImageFileExtensions(), extension); }
bool isVideoFile (const juce::String& extension) { return listHolds (getVideoFileExtensions(), extension); }

bool isAudioFileName (const juce::String& name) { return isAudioFile (extensionOf (name)); }
bool isImageFileName (const juce::String& name) { return isImageFile (extensionOf (name)); }

bool hasExtension (const std::vector<juce::String>& extensions, const juce::String& path)
{
    return std::any_of (extensions.begin(), extensions.end(), [&path] (const juce::String& e) { return path.endsWithIgnoreCase (e); });
}

std::string_view truncateUtf8 (std::string_view text) noexcept
{
    constexpr size_t maxBytes = 248;

    if (text.size() <= maxBytes)
        return text;

    auto cut = maxBytes;

    while (cut > 0 && ((unsigned char) text[cut] & 0xc0) == 0x80)
        --cut;

    return text.substr (0, cut);
}
