#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <unordered_map>

/** Paths and keys of the update manifests on the maker's update server. */
namespace UpdateManifestKeys
{
    /** Manifest values carry host and path without a scheme; this goes in front. */
    inline const juce::String httpsPrefix { "https://" };

    //==============================================================================
    // Manifest paths below the update server's address (a setting). The application's
    // manifest is also the main console's.
    inline const juce::String devicesManifestPath { "zorv-devices-manifest.json" };
    inline const juce::String applicationManifestPath { "manifest.json" };
    inline const juce::String compactConsoleManifestPath { "vlt2-mini-manifest.json" };

    /** The update-server setting, read for its form. */
    struct UpdateServer
    {
        /** "host" or "host:port"; empty when the setting was refused. */
        juce::String hostAndPort;
        /** Why the setting was refused, in words for the user; empty when it was accepted. */
        juce::String problem;

        bool isValid() const noexcept { return hostAndPort.isNotEmpty(); }
    };

    /** The one reader of the update-server setting. Accepted: a bare host or host:port
        (a name, an IPv4 address or a bracketed IPv6 address), optionally after "https://"
        and before a closing "/". Refused, with the reason: an empty setting, any other
        scheme, user info, a path, a query, and anything that is not a host name or port. */
    UpdateServer readUpdateServerSetting (const juce::String& setting);

    /** The address of a manifest: "https://", the server's host and port, "/", the path.
        Empty when readUpdateServerSetting refuses the setting. */
    juce::String manifestAddress (const juce::String& serverSetting, const juce::String& path);

    //==============================================================================
    // Release channel keys of a product's version entry in a manifest (the consoles'
    // released channel is "master-version", most other products' "main-version").
    inline const juce::String mainVersionKey { "main-version" };
    inline const juce::String masterVersionKey { "master-version" };
    inline const juce::String betaVersionKey { "beta-version" };
    inline const juce::String closedBetaVersionKey { "closedbeta-version" };
    inline const juce::String testingVersionKey { "testing-version" };
    inline const juce::String developmentVersionKey { "development-version" };
    inline const juce::String developmentTestingVersionKey { "developmentTesting-version" };

    //==============================================================================
    // The fields of a version entry: the consoles' operating system, or another product's
    // firmware.
    inline const juce::String osVersionKey { "os-version" };
    inline const juce::String osUrlKey { "os-URL" };
    inline const juce::String osMd5Key { "os-md5" };
    inline const juce::String updateVersionKey { "update-version" };
    inline const juce::String firmwareUrlKey { "firmware-URL" };
    inline const juce::String firmwareMd5Key { "firmware-md5" };

    //==============================================================================
    /** The release channels as the firmware updaters number them, each with the key of its
        version entry: 0 "master-version", 1 "beta-version", 2 "testing-version",
        3 "development-version", 4 "developmentTesting-version". */
    const std::unordered_map<int, juce::String>& releaseChannelKeys();

    /** The key of a channel number; empty for a number without a channel. */
    juce::String releaseChannelKey (int channel);

    /** The channel number of a key found in a manifest. */
    std::optional<int> releaseChannelNumber (const juce::String& key);

    //==============================================================================
    // The video console's two manifests (the standard console and its board variant): one
    // object per release channel holding the image's version, address and MD5 digest, and
    // the minimum console version under siblingMinimumVersionKey.
    inline const juce::String videoConsoleManifestPath { "vlz/vlz-update-manifest.json" };
    inline const juce::String videoConsoleVariantManifestPath { "vlz/vlzpeska-update-manifest.json" };
    inline const juce::String fullVersionKey { "full-version" };
    inline const juce::String fullUrlKey { "full-URL" };
    inline const juce::String fullMd5Key { "full-md5" };

    /** Read from the video console's manifest entry by its firmware updater. */
    inline const juce::String siblingMinimumVersionKey { "minimum-version-corvane" };

    //==============================================================================
    // The application's own entry, read by the application update check: entry, platform,
    // channel (main, beta or this closed beta), then updateVersionKey and the package's
    // address and checksum.
    inline const juce::String appManifestEntryKey { "vl-app-manifest" };
    inline const juce::String appPlatformKey { "windows" };
    inline const juce::String appClosedBetaVersionKey { "closed-v1-beta-version" };
    inline const juce::String appDownloadUrlKey { "download-URL" };
    inline const juce::String appDownloadMd5Key { "download-md5" };
    /** Under the application's entry: per application version, the newest video console
        firmware it supports, for the standard console and for the board variant. */
    inline const juce::String maxVideoConsoleMapKey { "max-vlz-map" };
    inline const juce::String maxVideoConsoleVersionKey { "maximum-vlz-version" };
    inline const juce::String maxVariantVideoConsoleVersionKey { "maximum-vlzs-version" };
}
