#pragma once

#include <juce_core/juce_core.h>

/** Addresses, places and accounts that belong to the deployment, not to the code: each is a
    key of the application settings file, with the default below until a value is stored. The
    defaults of addresses and places are empty: nothing is fetched, opened or written until a
    value is configured. */
namespace SettingsDefaults
{
    struct Setting
    {
        const char* key;
        const char* defaultValue;
    };

    /** The maker's update server: host (and port and any base path), without a scheme; the
        manifests are fetched from below it over HTTPS only. */
    inline constexpr Setting updateServer { "UpdateServer", "" };

    /** The online explanation of a wireless receiver's gain modes. */
    inline constexpr Setting gainModeHelpPage { "GainModeHelpPage", "" };

    /** The online explanation of the PESKA system's gain modes (the gain assistance). */
    inline constexpr Setting peskaGainModeHelpPage { "PeskaGainModeHelpPage", "" };

    /** The online explanation of the gain assistance of the SARN system's second transmitter. */
    inline constexpr Setting tovimoHelpPage { "TovimoHelpPage", "" };

    /** The maker's support-contact page, offered at the end of the wireless diagnostics. */
    inline constexpr Setting wirelessSupportPage { "WirelessSupportPage", "" };

    /** The video console's base folder for shows, logos and log archives. Empty means the
        default of the SFTP account (videoConsoleBaseFolderFor), so changing the account moves
        it unless a folder was set. */
    inline constexpr Setting videoConsoleBaseFolder { "VideoConsoleBaseFolder", "" };

    /** The account the video console's SFTP service logs in. */
    inline constexpr Setting videoConsoleSftpUser { "VideoConsoleSftpUser", "weston" };

    /** The private key for that login: the path of a file that only the user may read
        (mode 0600). Empty means that no login is attempted. The key itself is never stored
        in the settings. */
    inline constexpr Setting videoConsoleSftpKeyFile { "VideoConsoleSftpKeyFile", "" };

    /** The user name of the video console's preview stream. With neither a user nor a password
        the stream's address carries no credential. */
    inline constexpr Setting videoConsoleStreamUser { "VideoConsoleStreamUser", "" };

    /** The preview stream's password: the path of a file that only the user may read (mode
        0600), whose first line is the password. The password itself is never stored in the
        settings. */
    inline constexpr Setting videoConsoleStreamPasswordFile { "VideoConsoleStreamPasswordFile", "" };

    /** Where the video preview's "TROUBLESHOOT HELP" link leads. */
    inline constexpr Setting videoConsolePreviewHelpPage { "VideoConsolePreviewHelpPage", "" };

    /** Where the modified source code of the audio consoles' and of the video console's
        firmware is published. Shown as text at the end of the open-source notices, never
        opened; the defaults are placeholders until the real archives are known. */
    inline constexpr Setting audioNoticesSourceArchive { "AudioNoticesSourceArchive", "https://source-archive.example.com/audio-consoles" };
    inline constexpr Setting videoNoticesSourceArchive { "VideoNoticesSourceArchive", "https://source-archive.example.com/video-console" };

    /** The settings whose defaults are empty and reach nothing by themselves (the notices'
        archives, which are only shown, have placeholder defaults). */
    inline constexpr Setting all[] { updateServer, gainModeHelpPage, peskaGainModeHelpPage, tovimoHelpPage, wirelessSupportPage, videoConsoleBaseFolder, videoConsoleSftpUser,
                                     videoConsoleSftpKeyFile, videoConsoleStreamUser, videoConsoleStreamPasswordFile,
                                     videoConsolePreviewHelpPage };

    // Texts the calling pages only show and encode, never open, so they have neutral
    // defaults under the reserved example domain rather than empty ones.

    /** The calling service's join page, to which a console's code is appended for the QR
        codes of the hosting pages; it ends in "/". */
    inline constexpr Setting webJoinAddress { "WebJoinAddress", "https://join.example.com/" };

    /** The calling service's web host name that the hosting pages show after "on ". */
    inline constexpr Setting webJoinHostText { "WebJoinHostText", "join.example.com" };

    /** The base folder in effect: the one configured, or "/home/" + the account +
        "/Documents/Zorv/VLZ/". */
    inline juce::String videoConsoleBaseFolderFor (const juce::String& configuredFolder, const juce::String& account)
    {
        return configuredFolder.isNotEmpty() ? configuredFolder : "/home/" + account + "/Documents/Zorv/VLZ/";
    }

    struct IntSetting
    {
        const char* key;
        int defaultValue;
    };

    /** The number the video console's factory reset must carry: the console resets only
        when it matches the one configured on the console. */
    inline constexpr IntSetting videoConsoleFactoryResetCode { "VideoConsoleFactoryResetCode", 0 };
}
