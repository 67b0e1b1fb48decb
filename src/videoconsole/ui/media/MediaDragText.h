#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The text a drag from the media library carries: the prefix, then the file's name with its
    extension. */
juce::String makeMediaDragText (const juce::String& fileName);

/** The file name a media drag text carries; nothing when the text lacks the prefix (compared
    case-sensitively) or names no plain file: empty, holding "/", "\\" or "..", or a control
    character. */
std::optional<juce::String> readMediaDragText (const juce::String& text);
