#include "engine/CorvaneEngine.h"

#include "audio/devices/RescanningDeviceType.h"
#include "audio/export/AudioExporter.h"
#include "audio/formats/KpxAudioFormat.h"
#include "audio/formats/KpzAudioFormat.h"
#include "audio/formats/LameAudioFormat.h"
#include "audio/formats/WavFormat.h"
#include "audio/streams/FilePlayer.h"
#include "core/BoundedNumbers.h"
#include "core/DeviceSelection.h"
#include "core/TextUtilities.h"
#include "engine/ApplicationSettings.h"
#include "engine/CorvaneAudioCallback.h"
#include "engine/jobs/WLumo2Checker.h"
#include "engine/jobs/WLumo2FactoryResetter.h"
#include "engine/jobs/WirelessJobs.h"
#include "engine/PadAssigner.h"
#include "engine/session/CorvaneSession.h"
#include "engine/session/CurrentConsole.h"
#include "engine/session/VideoConsoleOptions.h"
#include "model/SystemAndOutputProperties.h"
#include "model/tables/SettingsDefaults.h"
#include "audio/recordings/CorvaneContents.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "transport/sync/SyncMultiClient.h"
#include "updates/GenericFirmwareUpdater.h"
#include "updates/firmware/FirmwareVolumes.h"
#include "updates/firmware/HidFirmwareDevices.h"

#include <limits>

//==============================================================================
CorvaneAudioCallback::CorvaneAudioCallback (AudioDeviceState& s, FilePlayer& p) : state (s), player (p)
{
}

void CorvaneAudioCallback::audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputChannelData,
                                                             int numOutputChannels, int numSamples,
                                                             const juce::AudioIODeviceCallbackContext&)
{
    // The device's own channels, wrapped without a copy (and without allocating).
    juce::AudioBuffer<float> output (outputChannelData, numOutputChannels, numSamples);
    output.clear();
    player.readNextBlock (output);
}

void CorvaneAudioCallback::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    if (device == nullptr)
        return;

    state.sampleRate.set (device->getCurrentSampleRate());
    state.counter.set (0);
    state.outputChannels.set ((juce::uint64) device->getActiveOutputChannels().countNumberOfSetBits());
    state.bufferSize.set ((juce::uint64) juce::jmax (0, device->getCurrentBufferSizeSamples()));
    state.inputLatency.set ((juce::uint64) juce::jmax (0, device->getInputLatencyInSamples()));
    state.outputLatency.set ((juce::uint64) juce::jmax (0, device->getOutputLatencyInSamples()));
}

//==============================================================================
namespace
{
    std::unique_ptr<HidDevices> makeHidDevices (const ApplicationSettings& settings, std::unique_ptr<HidBackend> backend)
    {
        // The registry admits the vendor ids of the settings. Start-up has usually applied
        // them already and then cut the admitted models down to the firmware table: setting
        // the same ids again would admit every model once more.
        if (getHidVendorIds() != settings.getHidVendorIds())
            setHidVendorIds (settings.getHidVendorIds());
        return std::make_unique<HidDevices> (backend != nullptr ? std::move (backend) : createPlatformHidBackend());
    }

    GenericFirmwareUpdater::Options updaterOptions (const ApplicationSettings& settings, const CorvaneEngineOptions& engineOptions)
    {
        GenericFirmwareUpdater::Options o;
        o.makerVendorId = settings.getHidVendorIds().maker;
        o.secondVendorId = settings.getHidVendorIds().second;

        if (engineOptions.adjustFirmwareUpdater)
            engineOptions.adjustFirmwareUpdater (o);

        return o;
    }

    VideoConsoleOptions videoConsoleOptions (ApplicationSettings& settings, CorvaneEngineOptions& engineOptions)
    {
        VideoConsoleOptions o;
        o.discovery = std::move (engineOptions.videoConsoleDiscovery);
        o.updates.server = settings.getUpdateServerSettings();
        o.updates.server.https = engineOptions.updateHttps;

        if (engineOptions.videoConsoleDownloadFolder != juce::File())
            o.updates.downloadFolder = engineOptions.videoConsoleDownloadFolder;

        o.device.sftp.privateKeyFile = settings.videoConsoleSftpKeyFile.get().isNotEmpty()
                                         ? juce::File (settings.videoConsoleSftpKeyFile.get())
                                         : juce::File();
        o.device.sftp.baseFolder = settings.videoConsoleBaseFolder.get();
        o.device.sftpUser = settings.videoConsoleSftpUser.get();

        const auto& reset = SettingsDefaults::videoConsoleFactoryResetCode;
        const auto* user = settings.getUserSettings();
        o.device.factoryResetCode = user != nullptr && user->containsKey (reset.key)
                                      ? Bounded::toInt (parseLeadingInteger (user->getValue (reset.key)), std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
                                      : reset.defaultValue;

        if (engineOptions.adjustVideoConsoles)
            engineOptions.adjustVideoConsoles (o);

        return o;
    }

    Usb::DeviceFilter consoleFilter (const ApplicationSettings& settings)
    {
        return { { settings.getHidVendorIds().maker }, { CorvaneEngine::usbWatcherProductId }, {} };
    }
}

CorvaneEngine::CorvaneEngine (ApplicationSettings& s, CorvaneAppUpdater* updater, FirmwareDataOTA* manifests,
                              Property<bool>& appSuspended, Options options)
    : settings (&s),
      audioState (std::make_unique<AudioDeviceState>()),
      deviceManager (std::make_unique<juce::AudioDeviceManager>()),
      formats (std::make_shared<juce::AudioFormatManager>()),
      backgroundThread (std::make_unique<juce::TimeSliceThread> ("Corvane Background")),
      exporter (std::make_unique<AudioExporter> (*backgroundThread, *formats)),
      hidDevices (makeHidDevices (s, std::move (options.hidBackend))),
      firmwareDevices (std::make_unique<HidFirmwareDevices> (*hidDevices)),
      firmwareVolumes (options.firmwareVolumes != nullptr ? std::move (options.firmwareVolumes)
                                                          : std::shared_ptr<FirmwareVolumes> (std::make_shared<SystemFirmwareVolumes>())),
      firmwareUpdater (std::make_unique<GenericFirmwareUpdater> (firmwareDevices.get(), manifests, firmwareVolumes.get(),
                                                                 updaterOptions (s, options))),
      wirelessBackUp (std::make_unique<WLumo2BackUp> (*hidDevices, *backgroundThread)),
      wirelessDiskFormatter (std::make_unique<WLumo2DiskFormatter> (*hidDevices, *backgroundThread)),
      wirelessChecker (std::make_unique<WLumo2Checker> (*hidDevices, *backgroundThread)),
      wirelessFactoryResetter (std::make_unique<WLumo2FactoryResetter> (*hidDevices, *backgroundThread)),
      session (std::make_unique<CorvaneSession> (*hidDevices, *firmwareUpdater, appSuspended, options.captureEndpoints,
                                                 videoConsoleOptions (s, options), *wirelessDiskFormatter)),
      deviceSelection (std::make_unique<DeviceSelection> (selectedDevice, *session)),
      currentConsole (std::make_unique<CurrentConsole> (ConsoleHandle { *session }, selectedDevice)),
      player (std::make_unique<FilePlayer> (*backgroundThread, *formats, playerGain)),
      contents (std::make_unique<CorvaneContents> (formats)),
      usbWatcher (std::make_unique<Usb::FilteredDetector> (consoleFilter (s), options.sysfsRoot)),
      appUpdater (updater),
      firmwareData (manifests),
      updateHttps (options.updateHttps),
      audioCallback (std::make_unique<CorvaneAudioCallback> (*audioState, *player)),
      outputRetryIntervalMs (options.outputRetryIntervalMs)
{
    auto types = std::make_unique<RescanningDeviceType> (std::move (options.audioDeviceTypes));
    outputTypes = types.get();
    deviceManager->addAudioDeviceType (std::move (types));

    registerFormats();
    padAssigner = std::make_unique<PadAssigner> (*session, *formats);

    audioState->sampleRate.bindTo (player->sampleRate);
    audioState->bufferSize.bindTo (player->blockSize);

    backgroundThread->startThread (juce::Thread::Priority::normal);

    // The console-wide groups, on the session's synchronisation client.
    buildGroups (&session->getSyncClient());

    outputDeviceConnection = settings->outputDevice.changed.connect ([this] (const juce::String& name) { setOutputDevice (name); });
    setOutputDevice (settings->outputDevice.get());
}

CorvaneEngine::~CorvaneEngine()
{
    stopTimer();
    outputDeviceConnection.disconnect();

    // A console left in transfer mode would keep its drive to the computer: back to none
    // now, before anything goes.
    if (systemState != nullptr && systemState->transferMode.getValue() != transferModeNone)
    {
        systemState->transferMode.setValueNow (transferModeNone);

        // The session's teardown stops the console's connection, which drops what it has not
        // sent yet: let this one message go out first.
        if (auto connection = session->getSyncClient().getActiveConnection())
            connection->waitUntilSent (transferModeFlushMs);
    }

    deviceManager->removeAudioCallback (audioCallback.get());
    deviceManager->closeAudioDevice();

    releaseGroups();

    usbWatcher.reset();
    padAssigner.reset();
    contents.reset();
    player.reset();
    currentConsole.reset();
    session.reset();
    wirelessFactoryResetter.reset();
    wirelessChecker.reset();
    wirelessDiskFormatter.reset();
    wirelessBackUp.reset();
    firmwareUpdater.reset();
    firmwareVolumes.reset();
    firmwareDevices.reset();
    hidDevices.reset();
    exporter.reset();

    // Every client has left: the thread ends by itself, never by being killed.
    backgroundThread->signalThreadShouldExit();
    backgroundThread->notify();
    backgroundThread->waitForThreadToExit (-1);
    backgroundThread.reset();

    // A recordings scan left behind on a drive that stopped answering holds the formats until
    // it ends: they are not cleared under it.
    formats.reset();
}

void CorvaneEngine::registerFormats()
{
    // The recording formats are never the default; the WAV format in the framework's place is.
    formats->registerFormat (std::make_unique<zorv::LAMEEncoderAudioFormat>().release(), false);
    formats->registerFormat (std::make_unique<zorv::KPXEncoderAudioFormat>().release(), false);
    formats->registerFormat (std::make_unique<zorv::KPZEncoderAudioFormat>().release(), false);

    // The framework's basic formats, with the application's WAV format for its own.
    formats->registerFormat (std::make_unique<zorv::WavAudioFormat>().release(), true);
    formats->registerFormat (std::make_unique<juce::AiffAudioFormat>().release(), false);
#if JUCE_USE_FLAC
    formats->registerFormat (std::make_unique<juce::FlacAudioFormat>().release(), false);
#endif
#if JUCE_USE_OGGVORBIS
    formats->registerFormat (std::make_unique<juce::OggVorbisAudioFormat>().release(), false);
#endif
}

//==============================================================================
void CorvaneEngine::setOutputDevice (const juce::String&)
{
    stopTimer();

    // Parked only when there is something to park: a second request while the output is
    // still closed must not replace the parked files by the empty list.
    if (const auto current = player->files.get(); ! current.isEmpty())
        savedPlayerFiles = current;

    player->files.set ({});

    deviceManager->removeAudioCallback (audioCallback.get());
    deviceManager->closeAudioDevice();

    openAttempts = 0;
    startTimer (outputRetryIntervalMs);
}

void CorvaneEngine::timerCallback()
{
    if (tryOpenOutputDevice())
    {
        stopTimer();
        deviceManager->addAudioCallback (audioCallback.get());

        // The parked files come back only to a player nobody has given files since: what a
        // page loaded while the output was opening is the newer choice. Given back once, so a
        // later change of output never brings back files the user has since let go.
        if (! savedPlayerFiles.isEmpty() && player->files.get().isEmpty())
            player->files.set (savedPlayerFiles);

        savedPlayerFiles.clear();
    }

    if (++openAttempts >= maxOpenAttempts)
        stopTimer();
}

bool CorvaneEngine::tryOpenOutputDevice()
{
    // A device plugged in since the last attempt is only found by a fresh scan; nothing of
    // the old list is open now.
    if (deviceManager->getCurrentAudioDevice() == nullptr)
        outputTypes->rescan();

    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = settings->outputDevice.get();
    setup.inputDeviceName = {};
    setup.sampleRate = 48000.0;
    setup.bufferSize = 1024;
    setup.inputChannels.clear();
    setup.useDefaultInputChannels = true;
    setup.outputChannels = 0b11;
    setup.useDefaultOutputChannels = true;

    auto error = deviceManager->initialise (0, 2, nullptr, false, {}, &setup);

    if (error.isNotEmpty())
    {
        setup.sampleRate = 44100.0;
        error = deviceManager->initialise (0, 2, nullptr, false, {}, &setup);
    }

    return error.isEmpty();
}
