#include "model/tables/InputSourceNames.h"

#include <array>

namespace
{
    struct SourceNames
    {
        const char* id;
        const char* display;
    };

    // clang-format off
    constexpr std::array<SourceNames, InputSources::numSourceTypes> names { {
        { "COMBO1",    "COMBO1" },
        { "COMBO2",    "COMBO2" },
        { "COMBO3",    "COMBO3" },
        { "COMBO4",    "COMBO4" },
        { "COMBO5",    "COMBO5" },
        { "COMBO6",    "COMBO6" },
        { "COMBO7",    "COMBO7" },
        { "USB1Main",  "USB 1" },
        { "USB1Comm",  "Chat" },
        { "USB2Main",  "USB 2" },
        { "Bluetooth", "Bluetooth" },
        { "Sounds",    "NIMBO Pads" },
        { "Game",      "Game" },
        { "Music",     "Music" },
        { "VirtualA",  "A" },
        { "VirtualB",  "B" },
        { "Cloud1",    "Ringlo 1" },
        { "Cloud2",    "Ringlo 2" },
        { "Cloud3",    "Ringlo 3" },
    } };
    // clang-format on

    bool inRange (int type) noexcept { return type >= 0 && type < InputSources::numSourceTypes; }

    /** The inputs (0 to 3) a source needs, as a bit set. */
    unsigned inputsOf (int type) noexcept
    {
        if (type >= 0 && type <= 3)
            return 1u << type;

        if (InputSources::isPair (type))
            return 3u << (type - InputSources::firstPair);

        return 0;
    }
}

namespace InputSources
{
    bool overlap (int a, int b) noexcept
    {
        return a != b && (inputsOf (a) & inputsOf (b)) != 0;
    }
}

juce::String getSourceIdName (int type)
{
    return inRange (type) ? juce::String (names[(size_t) type].id) : juce::String();
}

juce::String getSourceDisplayName (int type)
{
    return inRange (type) ? juce::String (names[(size_t) type].display) : juce::String();
}

int sourceTypeFromName (const juce::String& name)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (name == names[i].id)
            return (int) i;

    return -1;
}
