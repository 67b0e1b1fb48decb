#include "updates/manifests/UpdateManifestKeys.h"

namespace UpdateManifestKeys
{
    namespace
    {
        bool isHostName (const juce::String& host)
        {
            // Labels of letters, digits and hyphens, separated by dots (an IPv4 address is one).
            if (host.isEmpty() || host.startsWithChar ('.') || host.endsWithChar ('.') || host.contains (".."))
                return false;

            return host.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-");
        }

        bool isIpv6Literal (const juce::String& address)
        {
            return address.contains (":") && address.containsOnly ("0123456789abcdefABCDEF:.");
        }

        bool isPort (const juce::String& port)
        {
            return port.isNotEmpty() && port.length() <= 5 && port.containsOnly ("0123456789")
                && port.getIntValue() >= 1 && port.getIntValue() <= 65535;
        }
    }

    UpdateServer readUpdateServerSetting (const juce::String& setting)
    {
        auto refuse = [] (const juce::String& why) { return UpdateServer { {}, why }; };
        auto text = setting.trim();

        if (text.isEmpty())
            return refuse ("No update server is set");

        // Manifests decide what gets installed: they come over HTTPS or not at all.
        if (const auto schemeEnd = text.indexOf ("://"); schemeEnd >= 0)
        {
            const auto scheme = text.substring (0, schemeEnd);

            if (! scheme.equalsIgnoreCase ("https"))
                return refuse ("The update server is reached over HTTPS only, not \"" + scheme + "\"");

            text = text.substring (schemeEnd + 3);
        }

        text = text.trimCharactersAtEnd ("/");

        if (text.containsChar ('@'))
            return refuse ("The update server setting must not hold a user name or password");

        if (text.containsAnyOf ("/?#\\"))
            return refuse ("The update server setting names a host and port only, without a path");

        if (text.isEmpty())
            return refuse ("The update server setting names no host");

        juce::String host, port;

        if (text.startsWithChar ('['))
        {
            const auto close = text.indexOfChar (']');

            if (close < 0 || ! isIpv6Literal (text.substring (1, close)))
                return refuse ("\"" + text + "\" is not a host name or address");

            host = text.substring (0, close + 1);
            const auto rest = text.substring (close + 1);

            if (rest.isNotEmpty() && ! rest.startsWithChar (':'))
                return refuse ("\"" + text + "\" is not a host name or address");

            port = rest.substring (1);

            if (rest.isNotEmpty() && ! isPort (port))
                return refuse ("The update server's port must be a number from 1 to 65535");
        }
        else
        {
            host = text.upToFirstOccurrenceOf (":", false, false);

            if (! isHostName (host))
                return refuse ("\"" + text + "\" is not a host name or address");

            if (text.containsChar (':'))
            {
                port = text.fromFirstOccurrenceOf (":", false, false);

                if (! isPort (port))
                    return refuse ("The update server's port must be a number from 1 to 65535");
            }
        }

        return { port.isNotEmpty() ? host + ":" + port : host, {} };
    }

    juce::String manifestAddress (const juce::String& serverSetting, const juce::String& path)
    {
        const auto server = readUpdateServerSetting (serverSetting);
        return server.isValid() ? httpsPrefix + server.hostAndPort + "/" + path : juce::String();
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
