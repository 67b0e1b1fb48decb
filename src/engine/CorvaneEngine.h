#pragma once

#include "audio/devices/AudioDeviceTypeFactory.h"
#include "core/Property_Base.h"
#include "devices/endpoints/CaptureMixer.h"
#include "devices/videoconsole/discovery/DiscoveryOptions.h"
#include "engine/UsbDetection.h"
#include "engine/groups/ConsoleWideGroupSet.h"
#include "core/DeviceUID.h"
#include "transport/hid/HidBackend.h"
#include "updates/net/HttpsOptions.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace juce
{
    class AudioDeviceManager;
    class AudioFormatManager;
}

class ApplicationSettings;
class AudioExporter;
class CorvaneAudioCallback;
class CorvaneAppUpdater;
class CorvaneContents;
class CorvaneSession;
class CurrentConsole;
class DeviceSelection;
class FilePlayer;
class FirmwareDataOTA;
class FirmwareVolumes;
class GenericFirmwareUpdater;
struct GenericFirmwareUpdaterOptions;
struct VideoConsoleOptions;
class HidDevices;
class HidFirmwareDevices;
class PadAssigner;
class RescanningDeviceType;
class WLumo2BackUp;
class WLumo2Checker;
class WLumo2DiskFormatter;
class WLumo2FactoryResetter;

/** The page mode of the main console's pages. 0 is the default page; the console pages give
    the other numbers their meaning. */
enum class VLT2UIMode : int
{
    defaultPage = 0,
    /** A console shows its recordings in place of its settings. */
    transferPage = 2
};

/** What the output callback knows of the open output device. */
struct AudioDeviceState
{
    Property<double> sampleRate { 0.0 };
    /** Reset to 0 whenever a device starts. */
    Property<juce::uint64> counter { 0 };
    Property<juce::uint64> outputChannels { 0 };
    Property<juce::uint64> bufferSize { 0 };
    Property<juce::uint64> inputLatency { 0 };
    Property<juce::uint64> outputLatency { 0 };
    /** Not written by the engine. */
    Property<juce::String> label;
};

/** What the engine reaches the system through; tests replace them. */
struct CorvaneEngineOptions
{
    /** The HID bus; null: the platform's. */
    std::unique_ptr<HidBackend> hidBackend;
    /** The audio output devices (a fresh type for every rescan); empty: ALSA's. */
    AudioDeviceTypeFactory audioDeviceTypes;
    /** Where USB devices are listed. */
    juce::File sysfsRoot = Usb::defaultSysfsRoot();
    CaptureEndpointAccess captureEndpoints;
    /** Between two attempts to open the output device (one second in the application). */
    int outputRetryIntervalMs = 1000;
    /** Where the session's video console discovery looks (every interface of the computer). */
    QuenlorDiscoveryOptions videoConsoleDiscovery;
    /** How the video console updater reaches the update server (the application's choice of
        certificate authorities), and the folder of its image; empty: the default private one. */
    HttpsOptions updateHttps;
    juce::File videoConsoleDownloadFolder;
    /** The drives a console in mass-storage mode shows up among; null: the system's. */
    std::shared_ptr<FirmwareVolumes> firmwareVolumes;
    /** Adjusts the USB firmware updater's options (its timing) before it is built. */
    std::function<void (GenericFirmwareUpdaterOptions&)> adjustFirmwareUpdater;
    /** Adjusts the video consoles' options (their SFTP login) after the settings are read. */
    std::function<void (VideoConsoleOptions&)> adjustVideoConsoles;
};

/** The application's working parts once start-up has passed its checks: the audio output and
    the player, the audio formats, the background thread with the exporter, the HID registry
    and the firmware updater, the device session, the USB watcher the sidebar follows, and the
    console-wide synchronised groups the console pages read (its ConsoleWideGroupSet, built on
    the session's one synchronisation client, so they follow whichever console it mirrors).

    It opens the output device named by the settings' outputDevice at 48 kHz (44.1 kHz when
    that fails), 1024 samples, stereo, trying once a second, ten times after every change of
    the setting; while it is closed the player's files are parked.

    The members are public: the shell and the pages read them. Message thread; no UI. */
class CorvaneEngine : private juce::Timer,
                      public ConsoleWideGroupSet
{
public:
    static constexpr int retryIntervalMs = 1000;
    static constexpr int maxOpenAttempts = 10;
    /** -12 dB. */
    static constexpr float playerGain = 0.2511890f;
    static constexpr std::uint16_t usbWatcherProductId = 0x006D;
    /** How long the destructor lets the console's "transfer mode none" go out. */
    static constexpr int transferModeFlushMs = 500;

    using Options = CorvaneEngineOptions;

    /** The settings and the suspended flag outlive the engine; the update check and the
        firmware manifests are kept for the pages. Builds everything and starts opening the
        output device. */
    CorvaneEngine (ApplicationSettings& settings, CorvaneAppUpdater* appUpdater, FirmwareDataOTA* firmwareData,
                   Property<bool>& appSuspended, Options options = {});
    ~CorvaneEngine() override;

    //==============================================================================
    /** The device the sidebar selected; the property engine follows it. */
    Property<DeviceUID> selectedDevice;
    /** The device whose settings container and audio-setup overlay are shown. */
    Property<DeviceUID> audioSetupDevice;
    Property<VLT2UIMode> uiMode { VLT2UIMode::defaultPage };
    Property<bool> pagesAccessible { true };
    Property<bool> appSettingsVisible { false };
    Property<juce::String> busyText;
    sigslot::signal_st<> backRequested;

    ApplicationSettings* const settings;
    /** The player's files while the output is being reopened. */
    juce::StringArray savedPlayerFiles;
    /** Ticks since the output was last requested. */
    int openAttempts = 0;

    const std::unique_ptr<AudioDeviceState> audioState;
    const std::unique_ptr<juce::AudioDeviceManager> deviceManager;
    std::shared_ptr<juce::AudioFormatManager> formats;
    /** "Corvane Background": the exporter, the player's reading. */
    std::unique_ptr<juce::TimeSliceThread> backgroundThread;
    std::unique_ptr<AudioExporter> exporter;
    std::unique_ptr<HidDevices> hidDevices;
    /** The firmware updater's view of the HID registry and of the computer's drives. */
    std::unique_ptr<HidFirmwareDevices> firmwareDevices;
    std::shared_ptr<FirmwareVolumes> firmwareVolumes;
    std::unique_ptr<GenericFirmwareUpdater> firmwareUpdater;
    /** The wireless transmitters' jobs, on the background thread; the session follows the
        formatter, so they are built before it and go after it. */
    std::unique_ptr<WLumo2BackUp> wirelessBackUp;
    std::unique_ptr<WLumo2DiskFormatter> wirelessDiskFormatter;
    std::unique_ptr<WLumo2Checker> wirelessChecker;
    std::unique_ptr<WLumo2FactoryResetter> wirelessFactoryResetter;
    std::unique_ptr<CorvaneSession> session;
    /** Tells whatever holds a device that the selection left it (core/DeviceSelection.h). */
    std::unique_ptr<DeviceSelection> deviceSelection;
    /** The console the window's console pages show, one for all of them: the selected key's
        slot's console record, referred to (engine/session/CurrentConsole.h). */
    std::unique_ptr<CurrentConsole> currentConsole;
    std::unique_ptr<FilePlayer> player;
    std::unique_ptr<CorvaneContents> contents;
    /** Puts sound files on the selected console's pads, on its own thread. */
    std::unique_ptr<PadAssigner> padAssigner;
    /** The maker's consoles as plain USB devices; the sidebar follows it. */
    std::unique_ptr<Usb::FilteredDetector> usbWatcher;
    CorvaneAppUpdater* const appUpdater;
    FirmwareDataOTA* const firmwareData;
    /** How the update server is reached (the application's certificate authorities). */
    const HttpsOptions updateHttps;

    /** Lets the player add its block to every block of the output device. */
    const std::unique_ptr<CorvaneAudioCallback> audioCallback;

    //==============================================================================
    /** Restarts the output: parks the player's files, closes the device and tries again
        once a second. The name is not used: the device is always the settings' one. */
    void setOutputDevice (const juce::String& ignoredName);

    /** One attempt to open the settings' output device; true when it is open. */
    bool tryOpenOutputDevice();

    /** Whether an open is still being tried. */
    bool isOpeningOutput() const noexcept { return isTimerRunning(); }

private:
    void timerCallback() override;
    void registerFormats();

    /** The device manager's one device type, owned by the manager. */
    RescanningDeviceType* outputTypes = nullptr;
    const int outputRetryIntervalMs;
    sigslot::scoped_connection outputDeviceConnection;

    JUCE_DECLARE_NON_COPYABLE (CorvaneEngine)
};
