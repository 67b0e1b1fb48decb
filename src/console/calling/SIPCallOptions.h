#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

// The three options of a SIP call (codec, bit rate, transport) as the calling pages hold them:
// small indices, the stored words that the console and the commands carry, and the labels
// that the pages show. Stored words are matched exactly, case included.

namespace SIPUtils
{
    inline constexpr int numCodecs = 5;
    inline constexpr int numBitrates = 7;
    inline constexpr int numTransports = 4;

    /** 0..4 give "opus", "G722", "PCMA", "PCMU", "L16", or shown "Opus", "G722", "G711a",
        "G711u", "PCM"; any other index gives the empty text. */
    juce::String codecToString (int index, bool display);
    /** The index of a stored codec word; any other text gives 5. */
    int codecFromString (const juce::String& text);

    /** The index of a rate in bit/s (8000 to 510000); any other value gives 7. */
    int bitrateToIndex (int bitsPerSecond);
    /** The rate of an index; any other index gives 0. */
    int indexToBitrate (int index);
    /** "8000" .. "510000", or shown "8kbp/s" .. "510kbp/s"; any other index gives "". */
    juce::String bitrateToString (int index, bool display);

    /** The index of a stored transport word ("auto", "udp", "tcp", "tls"); any other text gives 4.
        The words themselves come from sipTransportToString. */
    int transportFromString (const juce::String& text);

    /** The stored word or number of a label shown on a page; any other label gives the empty
        word (or none). */
    juce::String codecWordForLabel (const juce::String& label);
    juce::String transportWordForLabel (const juce::String& label);
    std::optional<int> bitrateForLabel (const juce::String& label);

    /** Each fills the menu the caller gives with its table's labels (item id = index + 1, every
        item enabled, the current index ticked; none when it is outside the table) and shows it
        asynchronously at the mouse position. The callback gets the chosen id, 0 when the menu
        is dismissed. */
    void showCodecMenu (juce::PopupMenu& menu, int currentIndex, std::function<void (int)> callback);
    void showBitrateMenu (juce::PopupMenu& menu, int currentIndex, std::function<void (int)> callback);
    void showTransportMenu (juce::PopupMenu& menu, int currentIndex, std::function<void (int)> callback);
}
