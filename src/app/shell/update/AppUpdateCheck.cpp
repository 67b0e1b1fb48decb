#include "app/shell/update/AppUpdateCheck.h"

#include "updates/manifests/UpdateManifestKeys.h"
#include "updates/manifests/UpdateManifests.h"

namespace AppUpdateCheck
{
    namespace
    {
        /** The manifest's "a.b.c", a missing part reading 0 ("3.1" is 3.1.0): unlike the shell's
            version texts, where anything but three parts is no version. */
        FirmwareVersion readPaddedVersion (const juce::String& text)
        {
            auto parts = juce::StringArray::fromTokens (text, ".", "");

            while (parts.size() < 3)
                parts.add ("0");

            return FirmwareVersion::fromString (parts.joinIntoString ("."));
        }
    }

    FirmwareVersion readLatestAppVersion (const juce::String& manifestText)
    {
        using namespace UpdateManifestKeys;
        const auto manifest = parseManifest (manifestText);

        if (manifest.isVoid())
            return {};

        return readPaddedVersion (
            readManifestText (manifest, { appManifestEntryKey, appPlatformKey, mainVersionKey, updateVersionKey }));
    }

    juce::String readMaxVideoConsoleVersion (const juce::String& appVersionText, const juce::String& manifestText, bool secondVariant)
    {
        using namespace UpdateManifestKeys;
        const auto manifest = parseManifest (manifestText);

        if (manifest.isVoid())
            return {};

        return readManifestText (manifest, { appManifestEntryKey, maxVideoConsoleMapKey, appVersionText,
                                             secondVariant ? maxVariantVideoConsoleVersionKey : maxVideoConsoleVersionKey });
    }
}
