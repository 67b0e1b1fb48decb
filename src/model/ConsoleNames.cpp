#include "model/ConsoleNames.h"

#include <initializer_list>

namespace ConsoleNames
{
    const std::map<juce::String, juce::String>& getInputDisplayNames()
    {
        static const std::map<juce::String, juce::String> names {
            { "_0", "Input 1" },
            { "_1", "Input 2" },
            { "_2", "Input 3" },
            { "_3", "Input 4" },
            { "_4", "Linked inputs 1 and 2" },
            { "_5", "Linked inputs 2 and 3" },
            { "_6", "Linked inputs 3 and 4" },
            { "_7", "USB 1" },
            { "_8", "USB Chat" },
            { "_9", "USB 2" },
            { "_10", "Bluetooth" },
            { "_11", "Sounds" },
            { "_12", "Game" },
            { "_13", "Music" },
            { "_14", "Virtual A" },
            { "_15", "Virtual B" },
            { "_16", "Ringlo 1" },
            { "_17", "Ringlo 2" },
            { "_18", "Ringlo 3" },
            { "1", "Input 1" },
            { "2", "Input 2" },
            { "3", "Input 3" },
            { "4", "Input 4" },
            { "5", "Linked inputs 1 and 2" },
            { "6", "Linked inputs 2 and 3" },
            { "7", "Linked inputs 3 and 4" },
        };

        return names;
    }
}

namespace StreamerMixPresets
{
    namespace
    {
        // Every level at the default and every link set, except the keys named.
        CustomMixProfile makePreset (const char* name,
                                     std::initializer_list<const char*> silentLevels,
                                     std::initializer_list<const char*> unlinkedSources)
        {
            CustomMixProfile p;
            p.name = name;
            p.levels.fill (CustomMixProfile::defaultLevel);
            p.links.fill (true);

            for (int i = 0; i < CustomMixProfile::numLevels; ++i)
                for (auto* key : silentLevels)
                    if (CustomMixProfile::customMixLevelKey (i) == key)
                        p.levels[(size_t) i] = 0.0f;

            for (int i = 0; i < CustomMixProfile::numSources; ++i)
                for (auto* key : unlinkedSources)
                    if (CustomMixProfile::customMixLinkKey (i) == key)
                        p.links[(size_t) i] = false;

            return p;
        }
    }

    const CustomMixProfile& streaming()
    {
        static const auto p = makePreset ("Streaming", {}, {});
        return p;
    }

    const CustomMixProfile& presentation()
    {
        static const auto p = makePreset ("Presentation", { "padsStream", "padsHdphn" }, {});
        return p;
    }

    const CustomMixProfile& videoCall()
    {
        static const auto p = makePreset ("Video Call",
                                          { "usb1Stream", "hdmiStream", "usb2Stream", "hdmiHdphn", "usb2Hdphn" },
                                          { "usb1Link" });
        return p;
    }

    const CustomMixProfile& gaming()
    {
        static const auto p = makePreset ("Gaming", { "usb1Stream", "hdmiStream" }, { "usb1Link", "hdmiLink" });
        return p;
    }

    const CustomMixProfile& custom()
    {
        static const auto p = makePreset ("Custom", {}, {});
        return p;
    }

    const std::vector<CustomMixProfile>& getPresetList()
    {
        static const std::vector<CustomMixProfile> list { streaming(), presentation(), videoCall(), gaming() };
        return list;
    }
}
