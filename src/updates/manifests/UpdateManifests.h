#pragma once

#include "core/FirmwareVersion.h"
#include "updates/manifests/UpdateManifestKeys.h"
#include "updates/net/HttpsOptions.h"

#include <juce_core/juce_core.h>

/** How the maker's manifests are fetched and how a USB product id turns into manifest keys
    (the paths and keys themselves are UpdateManifestKeys). */
namespace UpdateManifests
{
    /** The longest a manifest fetch may take when the options set no limit. */
    inline constexpr int defaultManifestTimeoutMs = 10000;

    bool isMainConsoleProduct (int productId);
    bool isCompactConsoleProduct (int productId);
    bool isStreamerConsoleProduct (int productId);
}

/** The object name of a product in the device manifest; empty when it has none. */
juce::String getManifestName (int productId);

juce::String getReleaseChannelKey (int productId, bool testing, bool beta);
juce::String getUrlKey (int productId);
juce::String getMd5Key (int productId);
juce::String getVersionKey (int productId);

bool isConsoleProduct (int productId);
bool hasManifestEntry (int productId);

/** The body served at https://<hostAndPath> when the answer is 200, else empty. */
juce::String fetchManifestJson (const juce::String& hostAndPath, const HttpsOptions& options);

/** Where manifests are fetched from. */
struct UpdateServerSettings
{
    /** The update-server setting: host or host:port of the maker's update server, perhaps
        after "https://" (UpdateManifestKeys::readUpdateServerSetting). Empty: nothing is
        fetched. */
    juce::String updateServer;
    HttpsOptions https;
};

/** The three manifest texts the application reads at start-up; empty where a fetch failed. */
struct ManifestTexts
{
    juce::String devices;
    juce::String mainConsole;
    juce::String compactConsole;
    /** Why nothing was fetched: the update-server setting was refused (empty or malformed). */
    juce::String settingProblem;
};

/** Fetches the three manifests from the server the setting names; nothing at all when the
    setting is refused. */
ManifestTexts fetchUpdateManifests (const UpdateServerSettings& settings);

/** The devices manifest alone (the application update check reads it again); empty when
    the setting is refused or the fetch fails. */
juce::String fetchDevicesManifest (const UpdateServerSettings& settings);

/** Parses a manifest text; a void var when it is empty, not JSON, or more than JUCE's parser
    can read safely (isWithinJsonParserLimits). */
juce::var parseManifest (const juce::String& text);

/** The text at a chain of object keys; empty when any step is missing or not an object. */
juce::String readManifestText (const juce::var& manifest, std::initializer_list<juce::String> path);
