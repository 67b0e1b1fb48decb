#include "updates/manifests/UpdateManifestKeys.h"

namespace UpdateManifestKeys
{
    juce::String manifestAddress (const juce::String& serverAddress, const juce::String& path)
    {
        auto server = serverAddress.trim();

        if (server.startsWithIgnoreCase (httpsPrefix))
            server = server.substring (httpsPrefix.length());

        server = server.trimCharactersAtEnd ("/");

        // Manifests decide what gets installed: they come over HTTPS or not at all.
        if (server.isEmpty() || server.contains ("://"))
            return {};

        return httpsPrefix + server + "/" + path;
    }

    const std::unordered_map<int, juce::String>& releaseChannelKeys()
    {
        static const std::unordered_map<int, juce::String> keys {
            { 0, masterVersionKey },
            { 1, betaVersionKey },
            { 2, testingVersionKey },
            { 3, developmentVersionKey },
            { 4, developmentTestingVersionKey },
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
