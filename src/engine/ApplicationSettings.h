#pragma once

#include "core/Property_Base.h"
#include "transport/hid/HidVendorIds.h"
#include "updates/manifests/UpdateManifests.h"

#include "core/DurableWriter.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

#include <vector>

class OutputDeviceWatcher;

/** The user's persistent choices: one properties file, "Velmaro App.settings" in the settings
    folder (SettingsKeys::getSettingsFolder), and an observable per setting. A page changes a
    setting by setting its observable, which writes itself into the file; the file is saved
    three seconds after the last change and when the settings are destroyed.

    The file is written as JUCE writes it (a temporary sibling, then a rename), so a save that
    is cut short leaves the previous file whole. It is readable by the user only (0600, in a
    0700 folder). A file that exists but cannot be read is moved aside, never overwritten by
    the defaults: "<name>.unreadable" beside it.

    Message thread only. The output device watcher must outlive the settings. */
class ApplicationSettings : public juce::ApplicationProperties,
                            private juce::Timer
{
public:
    /** Only 0 has a meaning yet; other stored numbers are kept as read. */
    enum class AppearanceType : int
    {
        standard = 0
    };

    static constexpr int millisecondsBeforeSaving = 3000;

    explicit ApplicationSettings (OutputDeviceWatcher& outputDevices);
    ~ApplicationSettings() override;

    Property<AppearanceType> appearance { AppearanceType::standard };
    /** Always "en"; never stored. */
    Property<juce::String> language;
    /** Follows the system's default output; a stored device is taken while it is present. */
    Property<juce::String> outputDevice;
    Property<juce::String> localContentsPath;
    Property<juce::String> velmaro2Ip;
    Property<int> velmaro2Port { 1234 };
    /** The application version whose update the user declined; empty for none. */
    Property<juce::String> skipCorvaneUpdate { "0.0.0" };
    Property<bool> dontAskAutomount { false };
    Property<bool> dontCheckManifest { false };
    Property<bool> dontShowQNAutoSwitching { false };
    Property<juce::String> lastQNMediaPath;
    Property<juce::String> plektraCustomMix;

    // Settings of the deployment (SettingsDefaults and HidVendorIds hold their keys and
    // defaults). They are stored only once they are changed.

    /** The maker's update server (host, port, base path; no scheme). Empty: nothing fetched. */
    Property<juce::String> updateServer;
    Property<juce::String> gainModeHelpPage;
    Property<juce::String> peskaGainModeHelpPage;
    Property<juce::String> tovimoHelpPage;
    Property<juce::String> wirelessSupportPage;
    Property<juce::String> videoConsoleBaseFolder;
    Property<juce::String> videoConsoleSftpUser;
    /** The path of the private key file (mode 0600) of the video console's login; the key
        itself is never stored here. */
    Property<juce::String> videoConsoleSftpKeyFile;
    Property<juce::String> videoConsoleStreamUser;
    /** The path of the preview stream's password file (mode 0600); never the password. */
    Property<juce::String> videoConsoleStreamPasswordFile;
    Property<juce::String> videoConsolePreviewHelpPage;
    Property<juce::String> audioNoticesSourceArchive;
    Property<juce::String> videoNoticesSourceArchive;
    Property<juce::String> webJoinAddress;
    Property<juce::String> webJoinHostText;
    Property<int> makerVendorId { HidVendorIds::defaultMakerVendorId };
    Property<int> secondVendorId { HidVendorIds::defaultSecondVendorId };

    /** The two vendor ids as the HID registry takes them. */
    HidVendorIds getHidVendorIds() const;

    /** Where the update manifests are fetched from (the system's certificate authorities). */
    UpdateServerSettings getUpdateServerSettings() const;

    /** The settings file. */
    juce::File getFile() const;

    /** Where an unreadable file was moved at construction; none when there was none. */
    const juce::File& getSetAsideFile() const noexcept { return setAsideFile; }

    /** Saves now when anything changed since the last save and waits for the disk; false
        when saving failed. The timed saves do not wait: they hand the text to a writer of
        their own, so the message thread never waits on the disk. */
    bool flush();

private:
    void timerCallback() override;
    bool saveInBackground();

    void setAsideUnreadableFile();
    void writeBack (const juce::String& key, const juce::var& value);

    /** Reads the property from the file through its observable, then connects its
        write-back; with writeNow the value read is also written back at once. */
    template <typename T>
    void load (Property<T>& property, const juce::String& key, const T& valueWhenAbsent, bool writeNow);

    juce::File setAsideFile;
    std::vector<sigslot::scoped_connection> connections;

    // Set by the writer's thread when a save did not reach the disk: the next save writes again.
    std::atomic<bool> lastWriteFailed { false };
    DurableWriter writer;

    JUCE_DECLARE_NON_COPYABLE (ApplicationSettings)
};
