#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The text a media file of the video console is dragged with, between the media library,
    the media and overlay slots, the source pickers and the pads: "VLZMEDIA#" and the file's
    name with its extension. */
juce::String makeMediaDragText (const juce::String& fileName);

/** The file name a drag description carries, or an empty text when the drag is not a media
    file: not a text, no "VLZMEDIA#" at its start (compared exactly), no name after it, or a
    name that could step out of the media folder ("/", "..") or holds control characters.
    When acceptedExtensions is not empty the name must also end with one of them, compared
    without regard to case. */
juce::String readMediaDragText (const juce::var& description, const std::vector<juce::String>& acceptedExtensions = {});
