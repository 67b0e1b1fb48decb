#include "console/calling/SIPCallOptions.h"

#include "engine/groups/CallingGroups.h"

#include <array>

namespace
{
    struct Option
    {
        const char* stored;
        const char* display;
        int value;
    };

    // clang-format off
    constexpr std::array<Option, SIPUtils::numCodecs> codecs { {
        { "opus", "Opus", 0 },
        { "G722", "G722", 0 },
        { "PCMA", "G711a", 0 },
        { "PCMU", "G711u", 0 },
        { "L16", "PCM", 0 },
    } };

    constexpr std::array<Option, SIPUtils::numBitrates> bitrates { {
        { "8000", "8kbp/s", 8000 },
        { "16000", "16kbp/s", 16000 },
        { "32000", "32kbp/s", 32000 },
        { "64000", "64kbp/s", 64000 },
        { "128000", "128kbp/s", 128000 },
        { "256000", "256kbp/s", 256000 },
        { "510000", "510kbp/s", 510000 },
    } };
    // clang-format on

    template <size_t N>
    juce::String optionText (const std::array<Option, N>& table, int index, bool display)
    {
        if (index < 0 || index >= (int) N)
            return {};

        return display ? table[(size_t) index].display : table[(size_t) index].stored;
    }

    template <size_t N>
    int indexOfStored (const std::array<Option, N>& table, const juce::String& text)
    {
        for (size_t i = 0; i < N; ++i)
            if (text == table[i].stored)
                return (int) i;

        return (int) N;
    }

    template <size_t N>
    int indexOfLabel (const std::array<Option, N>& table, const juce::String& label)
    {
        for (size_t i = 0; i < N; ++i)
            if (label == table[i].display)
                return (int) i;

        return -1;
    }

    void showOptionMenu (juce::PopupMenu& menu, const juce::StringArray& labels, int currentIndex, std::function<void (int)> callback)
    {
        for (int i = 0; i < labels.size(); ++i)
            menu.addItem (i + 1, labels[i], true, i == currentIndex);

        menu.showMenuAsync (juce::PopupMenu::Options(), [cb = std::move (callback)] (int chosen) {
            if (cb)
                cb (chosen);
        });
    }

    template <size_t N>
    juce::StringArray labelsOf (const std::array<Option, N>& table)
    {
        juce::StringArray labels;

        for (const auto& option : table)
            labels.add (option.display);

        return labels;
    }
}

namespace SIPUtils
{
    juce::String codecToString (int index, bool display) { return optionText (codecs, index, display); }
    int codecFromString (const juce::String& text) { return indexOfStored (codecs, text); }

    int bitrateToIndex (int bitsPerSecond)
    {
        for (size_t i = 0; i < bitrates.size(); ++i)
            if (bitrates[i].value == bitsPerSecond)
                return (int) i;

        return numBitrates;
    }

    int indexToBitrate (int index)
    {
        return index >= 0 && index < numBitrates ? bitrates[(size_t) index].value : 0;
    }

    juce::String bitrateToString (int index, bool display) { return optionText (bitrates, index, display); }

    int transportFromString (const juce::String& text)
    {
        for (int i = 0; i < numTransports; ++i)
            if (text == sipTransportToString (i, false))
                return i;

        return numTransports;
    }

    juce::String codecWordForLabel (const juce::String& label)
    {
        return codecToString (indexOfLabel (codecs, label), false);
    }

    juce::String transportWordForLabel (const juce::String& label)
    {
        for (int i = 0; i < numTransports; ++i)
            if (label == sipTransportToString (i, true))
                return sipTransportToString (i, false);

        return {};
    }

    std::optional<int> bitrateForLabel (const juce::String& label)
    {
        const auto index = indexOfLabel (bitrates, label);
        return index < 0 ? std::nullopt : std::optional<int> (bitrates[(size_t) index].value);
    }

    void showCodecMenu (juce::PopupMenu& menu, int currentIndex, std::function<void (int)> callback)
    {
        showOptionMenu (menu, labelsOf (codecs), currentIndex, std::move (callback));
    }

    void showBitrateMenu (juce::PopupMenu& menu, int currentIndex, std::function<void (int)> callback)
    {
        showOptionMenu (menu, labelsOf (bitrates), currentIndex, std::move (callback));
    }

    void showTransportMenu (juce::PopupMenu& menu, int currentIndex, std::function<void (int)> callback)
    {
        juce::StringArray labels;

        for (int i = 0; i < numTransports; ++i)
            labels.add (sipTransportToString (i, true));

        showOptionMenu (menu, labels, currentIndex, std::move (callback));
    }
}
