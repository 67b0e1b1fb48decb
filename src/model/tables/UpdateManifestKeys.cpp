#include "model/tables/UpdateManifestKeys.h"

namespace UpdateManifestKeys
{
    juce::String manifestAddress (const juce::String& serverAddress, const juce::String& path)
    {
        auto server = serverAddress.trim();

        if (server.startsWithIgnoreCase ("https://"))
            server = server.substring (8);

        server = server.trimCharactersAtEnd ("/");

        // Manifests decide what gets installed: they come over HTTPS or not at all.
        if (server.isEmpty() || server.contains ("://"))
            return {};

        return "https://" + server + "/" + path;
    }

    const std::unordered_map<int, juce::String>& releaseChannelKeys()
    {
        static const std::unordered_map<int, juce::String> keys {
            { 0, "master-version" },
            { 1, "beta-version" },
            { 2, "testing-version" },
            { 3, "development-version" },
            { 4, "developmentTesting-version" },
        };

        return keys;
    }

    juce::String releaseChannelKey (int channel)
    {
        const auto it = releaseChannelKeys().find (channel);
        return it != releaseChannelKeys().end() ? it->second : juce::String();
    }

    std::optional<int> releaseChannelNumber (const juce::String& key)
    {
        for (const auto& [number, k] : releaseChannelKeys())
            if (k == key)
                return number;

        return std::nullopt;
    }
}
