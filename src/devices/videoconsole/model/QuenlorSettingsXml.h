#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <utility>

class QuenlorInfo;

namespace cereal
{
    class XMLInputArchive;
}

/** Reads the settings sections of a show document, as the console sends them wrapped in a
    "cereal" root, into a model: video inputs, overlays, NDI sources, sender, receiver and
    general settings, the developer section and the audio mixer. Each section is read by the
    version it carries; a section that is incomplete or holds a value that does not convert is
    set back as a whole (the audio mixer recovers inside itself) and the others still load.

    The text comes from the console: it is checked as XML (well-formed, nested at most
    PeerXml::maxDepth deep) before the archive parses it, numbers are read the same in every
    locale, and nothing thrown inside leaves the call. A list keeps at most the model's places
    (its further entries are read, not kept, with one log line), so no count in the text sizes
    anything. False when the text is no such document or lacks the audio mixer; the sections
    before the audio mixer stay loaded then. Message thread only.

    `checkedAlready`: the text was written by this application from a tree that PeerXml has
    parsed (well-formed and within the depth), so the check is not made again. */
bool loadQuenlorSettingsXml (QuenlorInfo& info, const std::string& text, bool checkedAlready = false) noexcept;

/** The root reader over an archive that stands on a "cereal" root: the model's version, then
    every section in the console's order. False when the audio mixer is missing. Throws only
    what the archive throws for its own state. */
bool loadQuenlorSettingsSections (cereal::XMLInputArchive& archive, QuenlorInfo& info);

/** The video source id (0 to 11, -1 for none) of a kind word and a number from 1 to 4: "hdmi"
    gives 0 to 3, "uvc" 4 to 7, "ndi" 8 to 11. Kinds compare exactly; the number is read as a
    leading decimal integer (no digits read as 0). */
int videoSourceIdFromName (const juce::String& kind, const juce::String& number);

/** videoSourceIdFromName of the first and second word; a missing word counts as empty. */
int videoSourceIdFromWords (const juce::StringArray& words);

/** The inverse of videoSourceIdFromName: kind word and number text, or "none" and an empty
    number for any id outside 0 to 11. */
std::pair<juce::String, juce::String> videoSourceKindAndNumber (int id);

/** The NDI output type of its word, 0 for a word of no type. */
int ndiOutputTypeFromName (const juce::String& word);

/** The NDI connection of its word, 0 for a word of no connection. */
int ndiConnectionFromName (const juce::String& word);
