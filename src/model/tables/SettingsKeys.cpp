#include "model/tables/SettingsKeys.h"

namespace SettingsKeys
{
    const std::vector<Key>& all()
    {
        static const std::vector<Key> keys {
            { appearance, Type::integer, 0, false },
            { outputDevice, Type::text, "", false },
            { localContentsPath, Type::text, "", false },
            { velmaro2Ip, Type::text, "", true },
            { velmaro2Port, Type::integer, 1234, true },
            { skipCorvaneUpdate, Type::text, "", true },
            { dontAskAutomount, Type::boolean, false, true },
            { dontCheckManifest, Type::boolean, false, true },
            { dontShowQNAutoSwitching, Type::boolean, false, true },
            { lastQNMediaPath, Type::text, "", true },
            { plektraCustomMix, Type::text, "", true },
        };

        return keys;
    }

    const Key* find (const juce::String& name)
    {
        for (const auto& key : all())
            if (key.name == name)
                return &key;

        return nullptr;
    }
}
