#include "model/tables/SettingsKeys.h"

namespace SettingsKeys
{
    juce::File getSettingsFolder()
    {
        // JUCE's own Linux default for a properties file is ~/<folder>, and its application
        // data folder ignores XDG_CONFIG_HOME; the XDG rule is what users expect.
        const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
        const auto base = juce::File::isAbsolutePath (configHome) ? juce::File (configHome) : juce::File ("~/.config");
        return base.getChildFile (folderName);
    }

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
