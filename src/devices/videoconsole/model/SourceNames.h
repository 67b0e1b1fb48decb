#pragma once

#include <juce_core/juce_core.h>

#include <string_view>
#include <vector>

// Display names of the video console's inputs, scenes and outputs, and the recognition of
// media files by their extension. Pure functions over tables built once.

/** "HDMI 1" to "HDMI 4" for 0 to 3, "USB 1", "USB 2", "USB 4", "USB 5" for 4 to 7 (there is no
    USB 3), "NETWORK 1" to "NETWORK 4" for 8 to 11, "NONE" for any other number. */
juce::String getVideoInputName (int input);

/** True for the network inputs, 8 to 11. */
bool isNetworkVideoInput (int input) noexcept;

/** The text an output's source number travels as ("off", "program", "preview", "multi",
    "camera1" to "camera6" for 0 to 9); "off" for a number outside the table. */
juce::String getOutputSourceName (int source);

/** The display name of one of the console's 14 output mixes (QuenlorTypes::MixType 0 to 13:
    "LIVE MIX", "HEADPHONE 1", ..., "NETWORK"); empty for noMix (14) and any other number. */
juce::String getMixName (int mix);

/** "SCENE A" for index 0, "SCENE B" for 1, and so on by character code. */
juce::String getSceneName (unsigned int sceneIndex);

/** The media file extensions, lower case with their dot, built once. */
const std::vector<juce::String>& getAudioFileExtensions();
const std::vector<juce::String>& getImageFileExtensions();
const std::vector<juce::String>& getVideoFileExtensions();

/** Whether an extension (with its dot) is in the list, ignoring case. */
bool isAudioFile (const juce::String& extension);
bool isImageFile (const juce::String& extension);
bool isVideoFile (const juce::String& extension);

/** Whether a file name's extension is in the list, ignoring case. The extension runs from the
    name's last "." to its end; a name with no "." or whose only "." is its first character
    counts as all extension. */
bool isAudioFileName (const juce::String& name);
bool isImageFileName (const juce::String& name);

/** Whether a path ends, ignoring case, with one of the extensions (each with its dot). */
bool hasExtension (const std::vector<juce::String>& extensions, const juce::String& path);

/** The text cut to at most 248 bytes without splitting a UTF-8 character; shorter text is
    returned whole. */
std::string_view truncateUtf8 (std::string_view text) noexcept;
