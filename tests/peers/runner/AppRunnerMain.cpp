// The application runner: the real Velmaro App on a simulated HID bus, driven by lines on its
// standard input (see peers/AppRunnerProcess.h for the commands and what it prints).

#include "app/CorvaneApplication.h"
#include "app/MainComponent.h"
#include "app/shell/DeviceOverlays.h"
#include "app/shell/update/AppUpdateFlow.h"
#include "app/MainWindow.h"
#include "app/windows/OnboardRecordingsWindow.h"
#include "app/shell/TitleBar.h"
#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "app/shell/PopUpHost.h"
#include "app/shell/sidebar/ConsoleTiles.h"
#include "app/shell/sidebar/DeviceList.h"
#include "app/shell/sidebar/SidebarPanel.h"
#include "app/SiblingApps.h"
#include "core/RecordMembers.h"
#include "devices/CommsTargeteable.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/session/CorvaneSession.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/DeviceModels.h"
#include "engine/session/StorageVolumeWatch.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleOptions.h"
#include "app/shell/update/CorvaneUpdateWindow.h"
#include "console/VLT2HomePanel.h"
#include "console/VlT2Settings.h"
#include "console/ChanConfigPopup.h"
#include "console/SourceSetup.h"
#include "console/calling/SIPCallingDisplay.h"
#include "console/setup/ChanPadsDisplay.h"
#include "console/setup/SourceBlockDigital.h"
#include "console/setup/SourceBlockMic.h"
#include "console/setup/SourceBlockPK.h"
#include "model/ConsoleIds.h"
#include "console/streamer/PlektraConfigPopup.h"
#include "console/streamer/SourceSetupPK.h"
#include "console/calling/SIPNavigation.h"
#include "console/pads/CustomizePadsPage.h"
#include "console/pads/PadsModeOverlay.h"
#include "console/settings/DeviceConfigPanel.h"
#include "console/settings/MultitrackConfig.h"
#include "console/streamer/PlektraAudioSetup.h"
#include "peers/ConsoleDrives.h"
#include "peers/FakeStorage.h"
#include "peers/FakeAudioDevices.h"
#include "peers/FakeSoundCards.h"
#include "peers/LoopbackSshd.h"
#include "peers/QuietVideoConsoles.h"
#include "peers/SimulatedConsole.h"
#include "peers/SimulatedHid.h"
#include "peers/SimulatedUsbMicrophone.h"
#include "peers/SimulatedVideoConsole.h"
#include "support/ScreenCapture.h"
#include "peers/SimulatedVideoConsoleFull.h"
#include "peers/SimulatedWireless.h"
#include "peers/SimulatedWirelessUnit.h"
#include "peers/SyncChanges.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "UiCommands.h"
#include "audio/recordings/CorvaneContents.h"
#include "recordings/ui/RecordingListPanel.h"
#include "recordings/ui/Recordings.h"
#include "recordings/ui/RecordingsPanel.h"
#include "recordings/ui/ExportPanel.h"
#include "recordings/ui/TransportPanel.h"
#include "recordings/ui/WaveformPanel.h"
#include "audio/streams/FilePlayer.h"
#include "ui/toolkit/widgets/Announcements.h"
#include "ui/toolkit/widgets/WaveformThumbnail.h"
#include "engine/ApplicationSettings.h"
#include "support/MessageThreadWatch.h"
#include "support/MouseEvents.h"
#include "support/WavFiles.h"
#include "ui/toolkit/dialogs/FileChoosers.h"
#include "ui/toolkit/dialogs/LockoutOverlays.h"
#include "ui/toolkit/dialogs/MessageBoxes.h"
#include "ui/toolkit/dialogs/ResetDeviceLockout.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "updates/GenericFirmwareUpdater.h"
#include "updates/manifests/AppUpdater.h"
#include "updates/manifests/BuiltInFirmware.h"
#include "updates/manifests/FirmwareDataOTA.h"
#include "app/firmware/FirmwareUpdateLookAndFeel.h"
#include "app/firmware/FirmwareUpdateRows.h"
#include "app/firmware/FirmwareUpdateWindow.h"
#include "devices/videoconsole/discovery/NetworkAdapters.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"
#include "engine/session/VideoConsoleSlots.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeelWithTitlebar.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/media/MediaLibraryPanel.h"
#include "videoconsole/ui/sceneeditor/ControlPanel.h"
#include "videoconsole/ui/sceneeditor/PadsPanel.h"
#include "videoconsole/ui/sceneeditor/VideoPanel.h"
#include "devices/videoconsole/shows/QuenlorSFTPClient.h"
#include "videoconsole/ui/media/MediaFileComponent.h"
#include "videoconsole/ui/settings/QuenlorDeviceConfig.h"
#include "videoconsole/ui/settings/QuenlorSettings.h"
#include "videoconsole/ui/kit/QuenlorShowButton.h"
#include "videoconsole/ui/kit/QuenlorShowComponent.h"
#include "videoconsole/ui/kit/QuenlorShowWindow.h"
#include "videoconsole/ui/settings/QuenlorInfoPanel.h"
#include "videoconsole/ui/settings/QuenlorStreamProfiles.h"
#include "videoconsole/ui/settings/QuenlorSystemPanel.h"
#include "videoconsole/ui/windows/VLZephanSceneBuilderComponent.h"
#include "videoconsole/ui/windows/VLZephanSceneBuilderWindow.h"

#include <juce_cryptography/juce_cryptography.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <deque>
#include <map>
#include <typeinfo>
#include <mutex>
#include <string>

#include <sys/stat.h>

namespace
{
    std::mutex outputLock;

    void emit (const juce::String& line)
    {
        std::scoped_lock sl (outputLock);
        std::fputs ((line + "\n").toRawUTF8(), stdout);
        std::fflush (stdout);
    }

    juce::String keyText (DeviceUID key)
    {
        return juce::String (key.id) + ":" + juce::String (key.kind);
    }

    /** Reports the first paint of whatever it is put into. */
    class PaintProbe : public juce::Component
    {
    public:
        PaintProbe()
        {
            setInterceptsMouseClicks (false, false);
            setOpaque (false);
        }

        void paint (juce::Graphics&) override
        {
            if (std::exchange (reported, true))
                return;

            if (auto* top = getTopLevelComponent())
                emit ("painted " + juce::String (top->getWidth()) + " " + juce::String (top->getHeight()));
        }

    private:
        bool reported = false;
    };

    /** A USB device to plug: its product id (hex, with "@2" under the second vendor id),
        firmware and serial number, and for a wireless unit the firmware an update gives it. */
    struct DeviceArgument
    {
        std::uint16_t productId = 0x30;
        bool secondVendor = false;
        FirmwareVersion firmware;
        juce::String serial;
        FirmwareVersion updatedFirmware { 9, 9, 9 };
        /** The unit says it needs an update until it runs the updated firmware. */
        bool asksForUpdate = false;

        static std::optional<DeviceArgument> parse (const juce::String& productText, const juce::String& firmwareText,
                                                    const juce::String& serialText, const juce::String& updatedText = {},
                                                    const juce::String& flag = {})
        {
            DeviceArgument c;
            c.productId = (std::uint16_t) productText.upToFirstOccurrenceOf ("@", false, false).getHexValue32();
            c.secondVendor = productText.endsWith ("@2");
            c.firmware = FirmwareVersion::fromString (firmwareText);
            c.serial = serialText;

            if (updatedText.isNotEmpty())
                c.updatedFirmware = FirmwareVersion::fromString (updatedText);

            c.asksForUpdate = flag == "asks";

            if (flag.isNotEmpty() && ! c.asksForUpdate)
                return std::nullopt;

            if (c.productId == 0 || c.serial.isEmpty())
                return std::nullopt;

            return c;
        }
    };

    /** A video console on loopback: its OSC side, its discovery answers, and unless started
        bare its show, files and picture. */
    using VideoConsole = peers::FullVideoConsole;

    /** Lets the application's OSC link into each video console, as the console accepts it. */
    class VideoConsoleAcceptor : public juce::Thread
    {
    public:
        explicit VideoConsoleAcceptor (std::map<juce::String, std::unique_ptr<VideoConsole>>& c)
            : juce::Thread ("Runner Video Consoles"), consoles (c)
        {
        }

        ~VideoConsoleAcceptor() override { stopThread (5000); }

        void run() override
        {
            while (! threadShouldExit())
            {
                {
                    const std::scoped_lock sl (lock);

                    for (auto& [address, console] : consoles)
                        if (console->osc.hasPendingClient())
                            console->osc.acceptClient (0);
                }

                wait (50);
            }
        }

        /** Held while the list of consoles changes. */
        std::mutex lock;

    private:
        std::map<juce::String, std::unique_ptr<VideoConsole>>& consoles;
    };

    /** The simulated world the application runs in. Message thread. */
    struct World
    {
        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        std::map<juce::String, std::unique_ptr<peers::SimulatedConsole>> consoles;
        std::map<juce::String, std::unique_ptr<peers::SimulatedWirelessUnit>> wirelessUnits;
        std::map<juce::String, std::unique_ptr<peers::SimulatedUsbMicrophone>> microphones;
        std::map<juce::String, std::unique_ptr<VideoConsole>> videoConsoles;
        VideoConsoleAcceptor acceptor { videoConsoles };
        peers::FakeAudioSystem audio;
        /** The microphones' sound cards, with their capture volumes. */
        peers::FakeSoundCards soundCards;
        juce::File sysfs;
        /** The consoles' drives, where the firmware updater finds them in mass-storage mode. */
        std::shared_ptr<peers::ConsoleDrives> drives = std::make_shared<peers::ConsoleDrives>();
        /** Video consoles are discovered as the application does (inside the sandbox only). */
        bool discover = false;
        /** Where a USB transmitter told to show its storage shows it: a vfat volume whose id
            is its serial number, holding test-made recordings, in the storage layer's fakes
            (mount table, sysfs, volume ids) that the application's session reads. */
        peers::FakeRemovableDrives transmitterDrives;
        int transmitterDriveCount = 0;
        /** From the mass-storage command to the transmitter leaving the bus. */
        static constexpr int transmitterSwitchMs = 400;

        /** What the wireless units' threads share with the message thread: the transmitters
            each receiver has in radio contact (given again to a unit that comes back from an
            update), and the serials in the order their units entered update mode. */
        std::mutex wirelessLock;
        std::map<juce::String, std::map<int, WirelessProtocol::TransmitterStatus>> links;
        juce::StringArray updateOrder;
        /** Units whose next update mode leaves the bus after this many main-image blocks. */
        std::map<juce::String, int> pullAfterBlocks;
        /** The battery level a unit reports (given again to a unit that comes back). */
        std::map<juce::String, std::uint8_t> batteries;
        /** The USB transmitters that stay on the bus beside the drive their storage shows. */
        juce::StringArray storageStaysOnBus;

        /** A transmitter in radio contact with the receiver's slot n is one paired in that
            slot: the slot reports it, and reads as paired. */
        static void linkSlot (peers::SimulatedWireless& unit, int n, const WirelessProtocol::TransmitterStatus& status)
        {
            unit.setTransmitter (n, status);
            unit.setRegister ((std::uint8_t) (WirelessProtocol::Command::firstPairing + n),
                              { (std::uint8_t) (status.productId != 0 ? WirelessDeviceTypes::paired : WirelessDeviceTypes::notPaired) });
        }

        /** The normal-mode unit of that serial now on the bus, or null. */
        peers::SimulatedWireless* normalUnit (const juce::String& serial) const
        {
            const auto w = wirelessUnits.find (serial);
            return w != wirelessUnits.end() ? w->second->getNormal() : nullptr;
        }

        /** The storage of the transmitter with this serial appears as a drive. */
        void showTransmitterStorage (const juce::String& serial)
        {
            const auto id = serial.paddedLeft ('0', 8).toUpperCase();
            const auto root = transmitterDrives.mount ("tx-" + serial, 17 + 16 * transmitterDriveCount++, id.substring (0, 4) + "-" + id.substring (4));

            for (int n = 1; n <= 2; ++n)
                testsupport::writeWav (root.getChildFile ("REC000" + juce::String (n) + ".WAV"), 48000.0, 2, 48000,
                                       [] (int, juce::int64) { return 0.0f; });
        }

        ~World()
        {
            acceptor.stopThread (5000);
            videoConsoles.clear();
            microphones.clear();
            wirelessUnits.clear();
            consoles.clear();
        }

        /** Plugs the device of that product (again, when its serial was plugged before); false
            for a product no simulated device plays. */
        bool plug (const DeviceArgument& c)
        {
            if (setPlugged (c.serial, true))
                return true;

            const auto kind = deviceKindForProductCode (c.productId);

            if (isWirelessKind (kind))
            {
                // A unit that takes updates: in normal mode until the updater puts it into
                // update mode, then back with the new firmware.
                peers::SimulatedWirelessUnit::Options o;
                o.normal = { c.productId, c.serial, c.firmware, c.secondVendor };
                o.newFirmware = c.updatedFirmware;
                o.preparesNormal = [this, c, usbTransmitter = isUsbTransmitterKind (kind)] (peers::SimulatedWireless& unit) {
                    const auto& serial = c.serial;

                    if (c.asksForUpdate)
                        unit.setUpdateNeeded (unit.getSpec().versionNumber != WirelessProtocol::encodeFirmwareWord (c.updatedFirmware));

                    const std::scoped_lock sl (wirelessLock);

                    if (usbTransmitter)
                        unit.setMassStorageSwitch (
                            transmitterSwitchMs, [this, serial] { showTransmitterStorage (serial); },
                            ! storageStaysOnBus.contains (serial));

                    for (const auto& [n, status] : links[serial])
                        linkSlot (unit, n, status);

                    if (const auto battery = batteries.find (serial); battery != batteries.end())
                        unit.setBattery (battery->second);
                };
                o.updateModeEntered = [this, serial = c.serial] (peers::SimulatedWirelessUpdateMode& updateMode) {
                    const std::scoped_lock sl (wirelessLock);
                    updateOrder.add (serial);

                    if (const auto pull = pullAfterBlocks.find (serial); pull != pullAfterBlocks.end())
                    {
                        updateMode.unplugAfterBlocks (pull->second);
                        pullAfterBlocks.erase (pull);
                    }
                };
                wirelessUnits[c.serial] = std::make_unique<peers::SimulatedWirelessUnit> (bus, o);
                return true;
            }

            if (isUsbMicrophoneKind (kind))
            {
                // Its sound card first, as the kernel shows it before the HID interface.
                soundCards.addUsbCard ((int) microphones.size() + 1, getHidVendorIds().maker, c.productId, c.serial);
                microphones[c.serial] = std::make_unique<peers::SimulatedUsbMicrophone> (
                    *bus, c.productId, std::array<int, 3> { c.firmware.major, c.firmware.minor, c.firmware.patch }, c.serial);
                return true;
            }

            if (! isConsoleProductId (c.productId))
                return false;

            peers::SimulatedConsole::Options o;
            o.productId = c.productId;
            o.serialNumber = c.serial;
            o.firmwareVersion = c.firmware;

            // Each console's drive carries a volume serial of its own.
            const auto index = juce::String::toHexString ((int) consoles.size() + 1).paddedLeft ('0', 4).toUpperCase();
            o.update.reportedVolumeId = "C0DE-" + index;
            o.update.driveSerial = "C0DE" + index;
            o.update.absentMs = 500;
            auto console = std::make_unique<peers::SimulatedConsole> (bus, o);
            drives->add (*console);
            consoles[c.serial] = std::move (console);
            return true;
        }

        /** Pulls or plugs again the USB device of that serial; false when none was plugged. */
        bool setPlugged (const juce::String& serial, bool plugged)
        {
            if (auto it = consoles.find (serial); it != consoles.end())
                plugged ? it->second->plug() : it->second->unplug();
            else if (auto w = wirelessUnits.find (serial); w != wirelessUnits.end())
                plugged ? w->second->replug() : w->second->unplug();
            else if (auto m = microphones.find (serial); m != microphones.end())
                plugged ? m->second->replug() : m->second->unplug();
            else
                return false;

            return true;
        }

        /** The one key the application logs in to every video console's files with, and where
            it keeps their host keys (in the runner's home). */
        juce::File consoleKey() const
        {
            return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".velmaro-runner/console_key");
        }

        /** The port every video console serves its files on (each at its own address). */
        int consoleFilesPort = 0;

        /** A video console at a loopback address (empty: a free one), answering discovery
            with its name and the firmware version, with the studio show, its files and its
            picture unless bare; its address, or nothing when it cannot listen there or the
            application does not discover (its answers would reach the discovery tests beside
            the runner, whose lock only --discover takes). */
        std::optional<juce::String> addVideoConsole (const juce::String& address, const juce::String& firmware, bool bare)
        {
            if (! discover || (address.isNotEmpty() && ! address.startsWith ("127.")) || videoConsoles.count (address) != 0)
                return std::nullopt;

            peers::FullVideoConsole::Options o;
            o.address = address;
            o.firmware = firmware;
            o.content = ! bare;
            o.filesPort = consoleFilesPort;
            o.clientKey = consoleKey().getSiblingFile (consoleKey().getFileName() + ".pub").loadFileAsString();
            auto console = std::make_unique<VideoConsole> (o);

            if (! console->start())
                return std::nullopt;

            // What it could not start is said, not hidden: a test reading its files would
            // otherwise wait for nothing.
            for (const auto& problem : console->problems())
                emit ("console problem " + console->getAddress() + " " + problem);

            const auto at = console->getAddress();
            const std::scoped_lock sl (acceptor.lock);
            videoConsoles[at] = std::move (console);

            if (! acceptor.isThreadRunning())
                acceptor.startThread();

            return at;
        }

        /** Stops the video console at that address: it answers nothing more. */
        bool removeVideoConsole (const juce::String& address)
        {
            const std::scoped_lock sl (acceptor.lock);
            return videoConsoles.erase (address) != 0;
        }

        /** The session key of what was plugged under the name (a serial, or a video console's
            address). */
        std::optional<DeviceUID> keyOf (const juce::String& name) const
        {
            const auto identity = [] (const peers::SimulatedHidDeviceSpec& spec) {
                return makeDeviceUID (spec.productId, hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber));
            };

            if (auto it = consoles.find (name); it != consoles.end())
                return makeDeviceUID (it->second->getProductId(), it->second->getDeviceId());

            if (auto w = wirelessUnits.find (name); w != wirelessUnits.end())
                return makeDeviceUID (w->second->getProductId(), w->second->getDeviceId());

            if (auto m = microphones.find (name); m != microphones.end() && m->second->device != nullptr)
                return identity (m->second->device->getSpec());

            if (videoConsoles.count (name) != 0)
                return DeviceUID { QuenlorDevices::parseIPv4 (name), DeviceKind::videoConsole };

            return std::nullopt;
        }

        /** Makes the key and picks the port, then points the consoles' file clients at them:
            each console serves its own base folder to sessions started in it. */
        void reachConsoleFiles (VideoConsoleOptions& v)
        {
            const auto key = consoleKey();
            key.getParentDirectory().createDirectory();
            ::chmod (key.getParentDirectory().getFullPathName().toRawUTF8(), 0700);

            if (! key.existsAsFile())
                peers::LoopbackSshd::makeKey (key);

            consoleFilesPort = peers::freeLoopbackPort();
            v.device.sftp.privateKeyFile = key;
            v.device.sftp.knownHostsFile = key.getSiblingFile ("known_hosts");
            v.device.sftp.port = consoleFilesPort;
            v.device.sftp.baseFolder = peers::FullVideoConsole::baseFolderSetting;
            v.device.sftpUser = peers::LoopbackSshd::servedUserName();
        }

        CorvaneEngineOptions makeEngineOptions()
        {
            CorvaneEngineOptions o;
            o.hidBackend = bus->createBackend();
            o.audioDeviceTypes = [this] { return audio.createType(); };
            o.sysfsRoot = sysfs;
            o.captureEndpoints = soundCards.access();
            // Start-up runs beside the discovery tests: unless asked to, the runner finds no
            // video console. Asked to, it keeps the application's own discovery options, and
            // logs in to the consoles' files with the runner's key.
            if (! discover)
                o.videoConsoleDiscovery = peers::quietDiscovery();
            else
                o.adjustVideoConsoles = [this] (VideoConsoleOptions& v) { reachConsoleFiles (v); };
            o.firmwareVolumes = drives;

            o.adjustFirmwareUpdater = [] (GenericFirmwareUpdaterOptions& u) {
                // A simulated console installs in a moment.
                u.consoleTiming.sliceIntervalMs = 10;
                u.consoleTiming.commandReplyTimeoutMs = 500;
                u.consoleTiming.volumeIdRetryDelayMs = 50;
                u.consoleTiming.volumeIdRereadMs = 30;
                u.consoleTiming.ejectDelayMs = 10;
                u.consoleTiming.volumeLimitMs = 5000;
                u.consoleTiming.stepLimitMs = 15000;
                u.consoleTiming.installDurationMs = 1000;
                // A simulated wireless unit answers at once and restarts in a moment; the
                // waits for it to leave the bus and come back stay long enough for the
                // registry to see it go and list it again. What only bounds a failure (the
                // watchdog, the waits for an answer) stays as long as the product's, so a
                // loaded machine's slow answer is not taken for a dead unit.
                u.wirelessTiming.sliceIntervalMs = 10;
                u.wirelessTiming.reattachDelayMs = 700;
                u.wirelessTiming.afterSwitchMs = 700;
                u.wirelessTiming.beforeRestartMs = 50;
                u.wirelessTiming.afterResetMs = 700;
                u.wirelessTiming.afterStartMs = 50;
                u.wirelessTiming.passEndMs = 50;
                u.wirelessTiming.secondPrepareDelayMs = 50;
            };
            return o;
        }
    };

    /** Products the runner's table holds back below a version (--required). */
    std::map<std::uint16_t, FirmwareVersion> requiredVersions;

    /** The product's filter admits the console families only. The runner also plugs wireless
        units and microphones, so for its own run it admits every product the session builds a
        model for, none held back for its firmware version unless asked to. */
    void admitEveryModelledProduct()
    {
        auto rows = getFirmwareVersionTable();

        for (std::uint32_t productId = 1; productId <= 0xFFFF; ++productId)
        {
            const auto kind = deviceKindForProductCode (productId);

            if (kind != DeviceKind::none && ! isConsoleKind (kind) && findDeviceModelRow (kind) != nullptr
                && ! hasFirmwareVersionRow ((std::uint16_t) productId))
                rows.push_back ({ (std::uint16_t) productId, requiredVersions[(std::uint16_t) productId], {}, {}, false });
        }

        resetFirmwareVersionTable (rows);
    }

    World* world = nullptr;

    /** What the next file or folder chooser answers (none: cancelled). */
    juce::File chooserAnswer;
    CorvaneApplication* application = nullptr;
    std::unique_ptr<PaintProbe> probe;

    void attachToStartedApplication()
    {
        if (application == nullptr || application->mainWindow == nullptr)
            return;

        probe = std::make_unique<PaintProbe>();
        probe->setBounds (0, 0, 1, 1);
        application->mainWindow->getMainComponent().addAndMakeVisible (*probe);
    }

    /** Reports, once, the first paint of the video console's settings page with the console's
        link up, timed from when it was installed. */
    class VideoPageProbe : public juce::Component
    {
    public:
        VideoPageProbe (Session& s, DeviceUID k) : session (s), key (k), start (juce::Time::getMillisecondCounterHiRes())
        {
            setInterceptsMouseClicks (false, false);
            setOpaque (false);
            // The page may have painted before the link came up: it paints once more then.
            linkWatch = session.findSessionInfo (key).video.oscLinkUp.changed.connect ([this] (bool) { repaint(); });
        }

        void paint (juce::Graphics&) override
        {
            if (reported || ! session.findSessionInfo (key).video.oscLinkUp.get())
                return;

            reported = true;
            emit ("video shown " + juce::String (juce::Time::getMillisecondCounterHiRes() - start, 1));
        }

    private:
        Session& session;
        const DeviceUID key;
        const double start;
        bool reported = false;
        sigslot::scoped_connection linkWatch;
    };

    std::unique_ptr<VideoPageProbe> videoPageProbe;

    void watchVideoPage (MainComponent& main, Session& session, DeviceUID key)
    {
        // Built now if the console's page was never shown: the click builds it anyway.
        auto* page = main.getRightPanel().getSettingsPage().getPage (&SettingsModelPages::quenlor);

        if (page == nullptr)
            return;

        videoPageProbe = std::make_unique<VideoPageProbe> (session, key);
        videoPageProbe->setBounds (0, 0, 1, 1);
        page->addAndMakeVisible (*videoPageProbe);
    }

    void answerFirmwareWindow (const juce::StringArray& words, CorvaneApplication* app);
    /** What a device received from the application since the last clear: a console's
        synchroniser messages (a property change by its name, anything else as "tree"), a
        wireless unit's parameter writes (by command number), a microphone's setting writes
        (by setting number). */
    juce::StringArray writesReceived (const juce::String& serial, bool clear)
    {
        juce::StringArray names;

        if (auto c = world->consoles.find (serial); c != world->consoles.end())
        {
            for (const auto& message : c->second->getReceivedChanges())
                names.add (peers::decodePropertyChange (message).has_value() ? peers::decodePropertyChange (message)->property
                                                                             : juce::String ("tree"));

            if (clear)
                c->second->clearReceived();
        }
        else if (auto* unit = world->normalUnit (serial))
        {
            for (const auto& packet : unit->getPackets())
                if (packet.isParameterWrite())
                    names.add ("c" + juce::String ((int) packet.bytes[0]));

            if (clear)
                unit->clearPackets();
        }
        else if (auto m = world->microphones.find (serial); m != world->microphones.end())
        {
            for (const auto& [number, value] : m->second->getSets())
                names.add ("s" + juce::String ((int) number));

            if (clear)
                m->second->clearLog();
        }

        return names;
    }

    void answerDeviceSwitch (const juce::StringArray& words, CorvaneApplication* app)
    {
        const auto& command = words[0];
        auto* main = (app != nullptr && app->mainWindow != nullptr) ? &app->mainWindow->getMainComponent() : nullptr;
        auto* root = main != nullptr ? dynamic_cast<VlT2Settings*> (main->getRightPanel().getSettingsPage().getPage (&SettingsModelPages::vlT2))
                                     : nullptr;

        if (command == "writes" && (words.size() == 2 || (words.size() == 3 && words[2] == "clear")))
        {
            // writes <serial> [clear]: "writes <serial> <n> <name,...|->".
            const auto names = writesReceived (words[1], words.size() == 3);
            emit ("writes " + words[1] + " " + juce::String (names.size()) + " " + (names.isEmpty() ? "-" : names.joinIntoString (",")));
        }
        else if (command == "question")
        {
            // question usb: on the device configuration's multitrack page, the USB output's
            // pre-fader choice, which asks "Apply this setting now?"; question apply presses
            // its Apply; question alone prints "question <shown 0|1>".
            if (root == nullptr)
            {
                emit ("question -");
                return;
            }

            auto& panel = root->getDeviceConfigPanel();
            auto& dialog = panel.getApplyDialog();

            if (words.size() == 2 && words[1] == "usb")
            {
                main->configTab.set (0);
                main->configButton.set ((int) ConfigButtonType::Multitrack);

                // Clicked at once, as a user's clicks are delivered: each needs the one before.
                const auto clickCentre = [] (juce::Component& c) { testsupport::click (c, { c.getWidth() / 2, c.getHeight() / 2 }); };

                if (auto* page = dynamic_cast<MultitrackConfig*> (panel.getPage (ConfigButtonType::Multitrack)))
                {
                    clickCentre (page->getDestinationButton (1));
                    clickCentre (*page->getUSBOutPanel().getParts().buttons[1]);
                }
            }
            else if (words.size() == 2 && words[1] == "apply")
            {
                testsupport::click (dialog.component->getFirstButton(), { 5, 5 });
            }

            emit ("question " + juce::String (dialog.isVisible() ? 1 : 0));
        }
        else if (command == "popups")
        {
            // The windows over the main component that show now, by class.
            juce::StringArray shown;

            if (main != nullptr)
                for (auto* child : main->getChildren())
                    if (child->isVisible() && child != &main->getSidebar() && child != &main->getRightPanel())
                        shown.add (typeid (*child).name());

            emit ("popups " + (shown.isEmpty() ? juce::String ("-") : shown.joinIntoString (",")));
        }
    }

    /** dialog: "dialog <shown 0|1> <strips> <block> <w> <h> <parts>" of the selected console's
        channel configuration dialog: the streamer's strips that show themselves selected (one
        digit per strip, 1 selected, or "-" on a mixing console), the source block its left
        column shows (mic, inst, headset, wifi, usb2, digital, pads, calling, other or -), that
        block's size and how many components show inside it.
        transfer <serial>: "transfer <serial> <the console's transferModeType, or ->". */
    void answerConsoleDialog (const juce::StringArray& words, CorvaneApplication* app)
    {
        if (words[0] == "transfer")
        {
            auto it = world->consoles.find (words[1]);
            const auto value = it != world->consoles.end() ? it->second->getProperty ({ ConsoleIds::SYSTEM }, -1, ConsoleIds::transferModeType)
                                                           : juce::var();
            emit ("transfer " + words[1] + " " + (value.isVoid() ? juce::String ("-") : value.toString()));
            return;
        }

        auto* main = (app != nullptr && app->mainWindow != nullptr) ? &app->mainWindow->getMainComponent() : nullptr;

        if (main == nullptr)
        {
            emit ("dialog -");
            return;
        }

        auto* root = dynamic_cast<VlT2Settings*> (main->getRightPanel().getSettingsPage().getPage (&SettingsModelPages::vlT2));
        auto* streamer = root != nullptr && app->engine->selectedDevice.get().kind == DeviceKind::streamerConsole ? root->getPlektraAudioSetup()
                                                                                                                  : nullptr;
        bool shown = false;
        juce::String strips ("-"), name ("-");
        juce::Component* block = nullptr;

        if (streamer != nullptr)
        {
            strips.clear();

            for (auto& button : streamer->onOffButtons)
                strips << (button->on.get() ? "1" : "0");

            auto& popUp = main->getPopUps().get<PlektraConfigPopup>();
            auto& setup = popUp.getContent().getSourceSetup();
            shown = popUp.isShowing();
            block = setup.getVisibleBlock();
            const std::pair<juce::Component*, const char*> names[] { { &setup.getMicBlock(), "mic" }, { &setup.getInstBlock(), "inst" }, { &setup.getHeadsetBlock(), "headset" }, { &setup.getWifiBlock(), "wifi" }, { &setup.getUsb2Block(), "usb2" } };

            for (const auto& [candidate, text] : names)
                if (candidate == block)
                    name = text;
        }
        else
        {
            auto& popUp = main->getPopUps().get<ChanConfigPopup>();
            shown = popUp.isShowing();

            if (auto* content = popUp.getContent())
            {
                auto& setup = content->getSourceSetup();
                block = setup.getVisibleBlock();

                if (block != nullptr)
                    name = block == setup.getMicBlock()                         ? "mic"
                         : block == setup.getPadsDisplay()                      ? "pads"
                         : block == &setup.getUsb2Block()                       ? "usb2"
                         : block == &setup.getCallingDisplay()                  ? "calling"
                         : dynamic_cast<SourceBlockDigital*> (block) != nullptr ? "digital"
                                                                                : "other";
            }
        }

        if (block != nullptr && name == "-")
            name = "other";

        int parts = 0;
        const std::function<void (juce::Component&)> count = [&] (juce::Component& c) {
            for (auto* child : c.getChildren())
                if (child->isVisible() && ! child->getBounds().isEmpty())
                {
                    ++parts;
                    count (*child);
                }
        };

        if (block != nullptr && block->isShowing())
            count (*block);

        emit ("dialog " + juce::String (shown ? 1 : 0) + " " + strips + " " + name + " " + juce::String (block != nullptr ? block->getWidth() : 0) + " "
              + juce::String (block != nullptr ? block->getHeight() : 0) + " " + juce::String (parts));
    }

    juce::String describePage (CorvaneApplication* app);
    void answerRecordingPlayback (const juce::String& line, const juce::StringArray& words, CorvaneApplication* app);
    void answerAppUpdate (const juce::StringArray& words, CorvaneApplication* app);
    void answerSceneBuilder (const juce::StringArray& words, CorvaneApplication* app);
    void answerShowWindow (const juce::String& line, const juce::StringArray& words, CorvaneApplication* app);
    void answerVideoConsoleSide (const juce::StringArray& words);
    void answerAlert (const juce::StringArray& words);
    QuenlorSettings* shownVideoPage (CorvaneApplication* app);
    void answerDeviceSwitch (const juce::StringArray& words, CorvaneApplication* app);
    bool writeSnapshot (juce::Component& c, const juce::File& file);

    /** The runner's watch of the message thread ("watch start", "watch longest"); it goes
        before the message manager does. */
    struct MessageWatch : public juce::DeletedAtShutdown
    {
        testsupport::MessageThreadWatch watch;
    };

    MessageWatch* messageWatch = nullptr;

    void answer (const juce::String& line)
    {
        auto words = juce::StringArray::fromTokens (line, " ", "");
        words.removeEmptyStrings();

        if (words.isEmpty())
            return;

        const auto command = words[0];
        auto* app = application;
        auto* session = (app != nullptr && app->engine != nullptr) ? app->engine->session.get() : nullptr;

        if (command == "plug" && words.size() >= 4 && words.size() <= 6)
        {
            const auto c = DeviceArgument::parse (words[1], words[2], words[3], words[4], words[5]);
            emit (c.has_value() && world->plug (*c) ? "plug " + c->serial : juce::String ("plug -"));
        }
        else if ((command == "unplug" || command == "replug") && words.size() == 2)
        {
            world->setPlugged (words[1], command == "replug");
            emit (command + " " + words[1]);
        }
        else if (command == "video" && words.size() == 1)
        {
            // The video consoles holding a slot: their address, slot and name.
            juce::StringArray out;

            for (int i = 0; session != nullptr && i < Session::slotCount; ++i)
                if (auto& slot = session->getSlot (i); ! slot.isFree() && slot.uid.kind == DeviceKind::videoConsole)
                    out.add (slot.video.ipAddress.get() + ":" + juce::String (i) + ":" + slot.name.get());

            emit ("video " + out.joinIntoString (" "));
        }
        else if (command == "video" && words.size() == 3 && words[1] == "stop")
        {
            emit ("video stop " + juce::String (world->removeVideoConsole (words[2]) ? 1 : 0));
        }
        else if (command == "video" && words.size() == 3 && words[1] == "clients")
        {
            // How many OSC links the console holds (it accepts one at a time).
            const std::scoped_lock sl (world->acceptor.lock);
            const auto it = world->videoConsoles.find (words[2]);
            emit ("video clients " + juce::String (it != world->videoConsoles.end() && it->second->osc.hasClient() ? 1 : 0));
        }
        else if (command == "video" && words.size() == 3 && words[1] == "log")
        {
            // Everything the console received, in order: "video log <count>|<message>|...".
            const std::scoped_lock sl (world->acceptor.lock);
            const auto it = world->videoConsoles.find (words[2]);
            juce::StringArray lines;

            if (it != world->videoConsoles.end())
                for (const auto& r : it->second->osc.received())
                    lines.add (peers::SimulatedVideoConsole::describe (r.message));

            emit ("video log " + juce::String (lines.size()) + (lines.isEmpty() ? juce::String() : "|" + lines.joinIntoString ("|")));
        }
        else if (command == "video" && words.size() == 3 && words[1] == "tasks")
        {
            // The file tasks the application has queued for that console and not yet started.
            const auto key = world->keyOf (words[2]);
            const auto held = session != nullptr && key.has_value() && session->findHeldSessionInfo (*key) != nullptr;
            emit ("video tasks " + (held ? juce::String (session->getVideoConsoles().getDevice<QuenlorSFTPClient> (*key).getTaskCount()) : juce::String ("-")));
        }
        else if (command == "video" && words.size() == 4 && words[1] == "refuse")
        {
            // The console's file side refuses (1) or allows again (0) writing into its media
            // folder, as a card gone read-only.
            const std::scoped_lock sl (world->acceptor.lock);
            const auto it = world->videoConsoles.find (words[2]);
            const auto folder = it != world->videoConsoles.end() ? it->second->getMediaFolder() : juce::File();
            const auto done = folder.isDirectory() && ::chmod (folder.getFullPathName().toRawUTF8(), words[3] == "1" ? 0555 : 0755) == 0;
            emit ("video refuse " + juce::String (done ? 1 : 0));
        }
        else if (command == "video" && words.size() == 3 && words[1] == "system")
        {
            // The device configuration's system page on one of its panels, as its tab and
            // its side buttons choose them.
            const std::map<juce::String, QuenlorSystemPanel::Mode> modes { { "date", QuenlorSystemPanel::Mode::DateAndTime },
                                                                           { "storage", QuenlorSystemPanel::Mode::Storage },
                                                                           { "bluetooth", QuenlorSystemPanel::Mode::Bluetooth },
                                                                           { "info", QuenlorSystemPanel::Mode::Info } };
            auto* page = shownVideoPage (app);
            const auto mode = modes.find (words[2]);
            const auto shown = page != nullptr && mode != modes.end();

            if (shown)
            {
                page->getDeviceConfig().getSystemPanel().mode.set (mode->second);
                app->mainWindow->getMainComponent().videoUiMode.set (7);
            }

            emit ("video system " + juce::String (shown ? 1 : 0));
        }
        else if (command == "video" && words.size() == 2 && words[1] == "logs")
        {
            // The information panel's logs button pressed (it shows no text to click by).
            auto* page = shownVideoPage (app);
            auto* info = page != nullptr ? dynamic_cast<QuenlorSystemPanel::InfoPanel*> (page->getDeviceConfig().getSystemPanel().getSubPanels()[3]) : nullptr;
            const auto pressed = info != nullptr && info->isShowing() && info->getLogsButton().isEnabled();

            if (pressed)
                info->getLogsButton().triggerClick();

            emit ("video logs " + juce::String (pressed ? 1 : 0));
        }
        else if (command == "video" && words.size() == 2 && words[1] == "profiles")
        {
            // The stream profiles page: whether it shows, its rows, what its name and server
            // fields hold, how many characters its key field holds (never the key) and whether
            // Save is enabled.
            auto* page = shownVideoPage (app);

            if (page == nullptr)
            {
                emit ("video profiles -");
                return;
            }

            auto& profiles = page->getStreamProfiles();
            juce::StringArray rows;

            for (auto& row : profiles.getRows())
                rows.add (row->getName());

            emit ("video profiles " + juce::String (profiles.isShowing() ? 1 : 0) + "|" + rows.joinIntoString (",") + "|" + profiles.getNameEditor().getText() + "|"
                  + profiles.getServerEditor().getText() + "|" + juce::String (profiles.getStreamKeyEditor().getTotalNumChars()) + "|"
                  + juce::String (profiles.getSaveButton().isEnabled() ? 1 : 0));
        }
        else if (command == "video" && words.size() == 4 && words[1] == "lock")
        {
            // The console reports its lock.
            const std::scoped_lock sl (world->acceptor.lock);
            const auto it = world->videoConsoles.find (words[2]);
            const auto sent = it != world->videoConsoles.end()
                           && it->second->osc.report ("/device/target_locked", { juce::OSCArgument (words[3].getIntValue()) });
            emit ("video lock " + juce::String (sent ? 1 : 0));
        }
        else if (command == "unit" && words.size() == 2)
        {
            // A wireless unit: its session key, product id, firmware, the updates it took,
            // whether it is in update mode and plugged, and the letters its last update mode
            // heard.
            const auto w = world->wirelessUnits.find (words[1]);

            if (w == world->wirelessUnits.end())
            {
                emit ("unit " + words[1] + " -");
            }
            else
            {
                auto& unit = *w->second;
                const auto* updateMode = unit.getUpdateMode();
                const auto letters = updateMode != nullptr ? juce::String (updateMode->getLetters()) : juce::String();
                emit ("unit " + words[1] + " " + keyText (*world->keyOf (words[1])) + " " + juce::String (unit.getProductId()) + " " + unit.getFirmware().toString() + " "
                      + juce::String (unit.getUpdatesTaken()) + " " + juce::String (unit.isInUpdateMode() ? 1 : 0) + " "
                      + juce::String (unit.isPlugged() ? 1 : 0) + " " + (letters.isEmpty() ? juce::String ("-") : letters));
            }
        }
        else if (command == "memory" && words.size() == 6)
        {
            // What the n-th update mode (from 1) of a wireless unit holds: its Nordic or
            // flash memory, or the main image as its blocks laid it out, from that address
            // (hex) for that many bytes, as an MD5.
            const auto w = world->wirelessUnits.find (words[1]);
            const auto* updateMode = w != world->wirelessUnits.end() ? w->second->getUpdateMode (words[2].getIntValue() - 1) : nullptr;
            const auto address = (std::uint32_t) words[4].getHexValue64();
            const auto length = (std::uint32_t) juce::jmax (0, words[5].getIntValue());
            std::vector<std::uint8_t> bytes;

            if (updateMode != nullptr && words[3] == "main")
            {
                bytes.assign (length, 0xFF);

                for (const auto& block : updateMode->getBlocks())
                    for (size_t i = 0; i < block.bytes.size(); ++i)
                        if (const auto at = (std::uint64_t) block.offset + i; at >= address && at < (std::uint64_t) address + length)
                            bytes[(size_t) (at - address)] = block.bytes[i];
            }
            else if (updateMode != nullptr && (words[3] == "nordic" || words[3] == "flash"))
            {
                bytes = updateMode->readMemory (words[3] == "nordic", address, length);
            }

            emit ("memory " + (updateMode != nullptr ? juce::MD5 (bytes.data(), bytes.size()).toHexString() : juce::String ("-")));
        }
        else if (command == "pull" && words.size() == 3)
        {
            // The unit's next update mode leaves the bus after that many main-image blocks,
            // as a unit pulled out mid-update does.
            const auto known = world->wirelessUnits.count (words[1]) != 0;

            if (known)
            {
                const std::scoped_lock sl (world->wirelessLock);
                world->pullAfterBlocks[words[1]] = words[2].getIntValue();
            }

            emit ("pull " + words[1] + " " + juce::String (known ? 1 : 0));
        }
        else if (command == "updated")
        {
            // The wireless units in the order they entered update mode.
            const std::scoped_lock sl (world->wirelessLock);
            emit ("updated " + world->updateOrder.joinIntoString (","));
        }
        else if (command == "tiles")
        {
            // The sidebar's visible tiles: key, "outdated" (with its badge colour) or
            // "device", and an outdated tile's name.
            juce::StringArray out;

            if (auto* window = app != nullptr ? app->mainWindow.get() : nullptr)
            {
                for (auto* tile : window->getMainComponent().getSidebar().getList().getTiles())
                {
                    if (! tile->isVisible())
                        continue;

                    if (auto* outdated = dynamic_cast<OutdatedDevice*> (tile))
                        out.add (keyText (tile->uid) + ":outdated:" + outdated->getUpdateBadgeColour().toDisplayString (false) + ":"
                                 + outdated->getNameLabel().getText());
                    else
                        out.add (keyText (tile->uid) + ":device::");
                }
            }

            emit ("tiles " + out.joinIntoString ("|"));
        }
        else if (command == "busy")
        {
            // The main window's progress overlay: shown, and its text.
            auto* window = app != nullptr ? app->mainWindow.get() : nullptr;
            auto* overlay = window != nullptr ? &window->getMainComponent().getPopUps().get<VLZProgressOverlay>() : nullptr;
            emit ("busy " + juce::String (overlay != nullptr && overlay->isVisible() ? 1 : 0) + " |"
                  + (overlay != nullptr ? overlay->message.get() : juce::String()) + "|");
        }
        else if (command == "link" && (words.size() == 4 || words.size() == 5))
        {
            // A transmitter (its product code, 0 for none; its firmware, 1.2.3 unless given)
            // comes into radio contact with the receiver's slot 1 or 2, or leaves it.
            bool linked = false;

            if (auto* unit = world->normalUnit (words[1]); unit != nullptr && (words[2] == "1" || words[2] == "2"))
            {
                const auto product = (std::uint16_t) words[3].getIntValue();
                const auto n = words[2].getIntValue() - 1;
                const auto firmware = words.size() == 5 ? FirmwareVersion::fromString (words[4]) : FirmwareVersion { 1, 2, 3 };
                const auto status = product != 0 ? peers::SimulatedWireless::transmitterInContact (product, 0, firmware)
                                                 : WirelessProtocol::TransmitterStatus {};

                {
                    const std::scoped_lock sl (world->wirelessLock);
                    world->links[words[1]][n] = status;
                }

                if (unit->isReceiver())
                    World::linkSlot (*unit, n, status);
                else
                    unit->setTransmitter (n, status);

                linked = true;
            }

            emit ("link " + words[1] + " " + juce::String (linked ? 1 : 0));
        }
        else if (command == "offer" && (words.size() == 3 || words.size() == 4))
        {
            // A transmitter of that product (0: none) in pairing mode near the receiver: its
            // next search finds it.
            auto* unit = world->normalUnit (words[1]);

            if (unit != nullptr)
            {
                const auto product = (std::uint16_t) words[2].getIntValue();
                const auto firmware = words.size() == 4 ? FirmwareVersion::fromString (words[3]) : FirmwareVersion { 1, 2, 3 };
                unit->offerForPairing (product != 0 ? peers::SimulatedWireless::transmitterInContact (product, 0x5a17, firmware)
                                                    : WirelessProtocol::TransmitterStatus {});
            }

            emit ("offer " + words[1] + " " + juce::String (unit != nullptr ? 1 : 0));
        }
        else if (command == "searching" && words.size() == 2)
        {
            // Whether each slot of the receiver searches for a transmitter now.
            auto* unit = world->normalUnit (words[1]);
            emit ("searching " + words[1] + " "
                  + (unit != nullptr ? juce::String (unit->isPairing (0) ? 1 : 0) + " " + juce::String (unit->isPairing (1) ? 1 : 0)
                                     : juce::String ("-")));
        }
        else if (command == "pairwindow" && words.size() == 3)
        {
            // How long the receiver searches without finding a transmitter.
            auto* unit = world->normalUnit (words[1]);

            if (unit != nullptr)
                unit->setPairingWindow (words[2].getIntValue());

            emit ("pairwindow " + words[1] + " " + juce::String (unit != nullptr ? 1 : 0));
        }
        else if (command == "battery" && words.size() == 3)
        {
            // The battery level the plugged wireless unit reports, now and once it comes back.
            auto* unit = world->normalUnit (words[1]);

            if (unit != nullptr)
            {
                const auto percent = (std::uint8_t) juce::jlimit (0, 100, words[2].getIntValue());

                {
                    const std::scoped_lock sl (world->wirelessLock);
                    world->batteries[words[1]] = percent;
                }

                unit->setBattery (percent);
            }

            emit ("battery " + words[1] + " " + juce::String (unit != nullptr ? 1 : 0));
        }
        else if (command == "storagestays" && words.size() == 2)
        {
            // The USB transmitter of that serial, not plugged yet: told to show its storage, it
            // shows the drive and keeps its place on the HID bus.
            bool taken = false;

            if (world->wirelessUnits.count (words[1]) == 0)
            {
                const std::scoped_lock sl (world->wirelessLock);
                taken = world->storageStaysOnBus.addIfNotAlreadyThere (words[1]);
            }

            emit ("storagestays " + words[1] + " " + juce::String (taken ? 1 : 0));
        }
        else if (command == "letters" && words.size() == 3 && words[2].length() == 1)
        {
            // The letter commands of that kind the wireless unit received since its writes
            // were last cleared.
            const auto* unit = world->normalUnit (words[1]);
            emit ("letters " + words[1] + " " + (unit != nullptr ? juce::String (unit->countLetters ((std::uint8_t) words[2][0])) : juce::String ("-")));
        }
        else if (command == "video" && (words.size() == 3 || (words.size() == 4 && words[3] == "bare")))
        {
            // A video console at that loopback address, or a free one, for discovery to find
            // (with --discover only). "current" is the firmware the application supports, so the console is
            // not held back for an update; "bare" leaves its show, files and picture out.
            const auto firmware = words[2] == "current" ? juce::String (CorvaneApplication::videoConsoleReferenceVersion) : words[2];
            const auto address = world->addVideoConsole (words[1] == "auto" ? juce::String() : words[1], firmware, words.size() == 4);
            emit ("video " + address.value_or ("-") + " " + juce::String (address.has_value() ? 1 : 0));
        }
        else if (command == "slots" || command == "models")
        {
            juce::StringArray out;

            if (session != nullptr)
            {
                for (int i = 0; i < Session::slotCount; ++i)
                {
                    auto& slot = session->getSlot (i);

                    if (slot.isFree())
                        continue;

                    if (command == "slots")
                        out.add (keyText (slot.uid));
                    else
                        out.add (slot.device != nullptr ? juce::String (slot.device->deviceId.get()) : "none");
                }
            }

            emit (command + " " + out.joinIntoString (" "));
        }
        else if (command == "held")
        {
            // Plugged consoles that hold no slot because their firmware must be updated first.
            juce::StringArray out;

            if (session != nullptr)
            {
                for (auto& [serial, console] : world->consoles)
                {
                    if (! console->isPlugged())
                        continue;

                    const auto id = console->getDeviceId();
                    bool inSlot = false;

                    for (int i = 0; i < Session::slotCount; ++i)
                        inSlot = inSlot || session->getSlot (i).uid.id == id;

                    if (! inSlot && isHidDeviceUpdatable (id, session->getHidDevices()))
                        out.add (keyText (makeDeviceUID (console->getProductId(), id)));
                }
            }

            emit ("held " + out.joinIntoString (" "));
        }
        else if (command == "suspended")
        {
            emit ("suspended " + juce::String (app != nullptr && app->isSuspended.get() ? 1 : 0));
        }
        else if (command == "window")
        {
            auto& desktop = juce::Desktop::getInstance();
            int visibleWindows = 0;

            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* c = desktop.getComponent (i); c != nullptr && c->isVisible())
                    ++visibleWindows;

            const auto* window = app != nullptr ? app->mainWindow.get() : nullptr;
            const auto bounds = window != nullptr ? window->getScreenBounds() : juce::Rectangle<int>();
            emit ("window " + juce::String (window != nullptr && window->isVisible() ? 1 : 0) + " "
                  + juce::String (bounds.getWidth()) + " " + juce::String (bounds.getHeight()) + " "
                  + juce::String (visibleWindows) + " " + juce::String (bounds.getX()) + " " + juce::String (bounds.getY()));
        }
        else if (command == "click" && words.size() == 2)
        {
            // Through the real buttons of the title bar, as a click would go.
            juce::Button* button = nullptr;

            if (auto* window = app != nullptr ? app->mainWindow.get() : nullptr)
            {
                if (words[1] == "close")
                    button = window->getCloseButton();
                else if (words[1] == "minimise")
                    button = window->getMinimiseButton();
            }

            if (button != nullptr)
                button->triggerClick();

            emit ("click " + words[1] + " " + juce::String (button != nullptr ? 1 : 0));
        }
        else if (command == "watch" && words.size() == 2 && words[1] == "start")
        {
            if (messageWatch == nullptr)
                messageWatch = new MessageWatch();   // deleted at shutdown

            messageWatch->watch.reset();
            emit ("watch start 1");
        }
        else if (command == "watch" && words.size() == 2 && words[1] == "longest")
        {
            emit ("watch longest " + (messageWatch != nullptr ? juce::String (messageWatch->watch.longestWaitMs(), 1) : juce::String ("-")));
        }
        else if (command == "keptoff")
        {
            // Asked on the message thread.
            auto total = testsupport::threadwatch::runQueueMs (testsupport::threadwatch::currentThreadId());

            for (int i = 1; i < words.size(); ++i)
                for (auto id : testsupport::threadwatch::threadsNamed (words[i].toStdString()))
                    total += testsupport::threadwatch::runQueueMs (id);

            emit ("keptoff " + juce::String (total, 1));
        }
        else if (command == "lock")
        {
            emit ("lock " + juce::String (app != nullptr && app->instanceLock != nullptr && app->instanceLock->isHeld() ? 1 : 0));
        }
        else if (command == "updater")
        {
            const auto* updater = app != nullptr ? app->appUpdater.get() : nullptr;
            emit ("updater " + juce::String (updater != nullptr && updater->isUpdateOffered() ? 1 : 0) + " "
                  + juce::String (updater != nullptr && updater->isWorkerThreadRunning() ? 1 : 0));
        }
        else if (command == "firmware")
        {
            const auto* data = app != nullptr ? app->firmwareData.get() : nullptr;
            emit ("firmware " + juce::String (data != nullptr && data->isOtaEnabled() ? 1 : 0));
        }
        else if (command == "restart")
        {
            if (app != nullptr)
                app->restartSignal();

            emit ("restart 1");
        }
        else if (command == "press" && words.size() == 3 && words[1] == "video")
        {
            // A click on the video console's tile; "video shown <ms>" follows once its settings
            // page has painted with the console's link up.
            bool pressed = false;
            const auto key = world->keyOf (words[2]);

            if (auto* window = app != nullptr ? app->mainWindow.get() : nullptr; window != nullptr && key.has_value())
            {
                watchVideoPage (window->getMainComponent(), *session, *key);

                for (auto* tile : window->getMainComponent().getSidebar().getList().getTiles())
                {
                    if (tile->uid == *key && ! pressed)
                    {
                        testsupport::click (*tile, { tile->getWidth() - 20, tile->getHeight() / 2 });
                        pressed = true;
                    }
                }
            }

            emit ("press video " + words[2] + " " + juce::String (pressed ? 1 : 0));
        }
        else if (command == "onboard" && app != nullptr && app->mainWindow != nullptr)
        {
            // The onboard recordings prompt: its state and layout, or a press of its box or
            // of Continue.
            auto& main = app->mainWindow->getMainComponent();
            auto& prompt = main.getPopUps().get<OnboardRecordingsWindow>();
            auto& content = prompt.getContent();

            auto press = [] (juce::Button& b) { testsupport::click (b, b.getLocalBounds().getCentre()); };

            if (words.size() == 2 && words[1] == "tick")
                press (content.getDontAskToggle());
            else if (words.size() == 2 && words[1] == "continue")
                press (content.getContinueButton());

            auto rect = [] (juce::Rectangle<int> r) {
                return juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " " + juce::String (r.getHeight());
            };

            emit ("onboard " + juce::String (prompt.isOpen.get() ? 1 : 0) + " " + juce::String (prompt.isOnDesktop() && prompt.isVisible() ? 1 : 0)
                  + " " + juce::String (content.getDontAskToggle().getToggleState() ? 1 : 0) + " "
                  + juce::String (main.getPopUps().getDimmer().isVisible() ? 1 : 0) + " " + rect (prompt.getScreenBounds()) + " "
                  + rect (content.getBounds()) + " " + rect (content.getDontAskToggle().getBounds()) + " "
                  + rect (content.getContinueButton().getBounds()) + " " + juce::String (app->settings->dontAskAutomount.get() ? 1 : 0));
        }
        else if (command == "storage" && words.size() == 2 && words[1] == "volumes" && session != nullptr)
        {
            juce::StringArray roots;

            for (int i = 0; i < Session::slotCount; ++i)
                if (session->getSlot (i).uid.kind == DeviceKind::storageVolume)
                    roots.add (keyText (session->getSlot (i).uid) + ":" + session->getSlot (i).volumePath.get());

            emit ("storage volumes " + roots.joinIntoString (" "));
        }
        else if (command == "storage" && words.size() == 2 && session != nullptr)
        {
            // A USB transmitter's switch to mass storage: its state, whether it holds a slot,
            // its volume's root, and the mass-storage commands it received.
            const auto key = world->keyOf (words[1]);
            auto* record = key.has_value() ? session->findHeldSessionInfo (*key) : nullptr;
            const auto* unit = world->normalUnit (words[1]);
            const auto commands = unit != nullptr ? unit->countLetters ('Q') : 0;

            emit ("storage " + words[1] + " " + juce::String (record != nullptr ? (int) record->wireless.massStorageState.get() : -1) + " "
                  + juce::String (commands) + " |" + (record != nullptr ? record->wireless.statusText.get() : juce::String()) + "|");
        }
        else if (command == "press" && words.size() == 2)
        {
            // A click on the device's tile in the sidebar (a console's, held back or not, is
            // found by its id alone).
            bool pressed = false;
            const auto key = world->keyOf (words[1]);

            if (auto* window = app != nullptr ? app->mainWindow.get() : nullptr; window != nullptr && key.has_value())
            {
                for (auto* tile : window->getMainComponent().getSidebar().getList().getTiles())
                {
                    const auto matches = tile->uid == *key || (isConsoleKind (key->kind) && tile->uid.id == key->id);

                    if (matches && ! pressed)
                    {
                        testsupport::click (*tile, { tile->getWidth() - 20, tile->getHeight() / 2 });
                        pressed = true;
                    }
                }
            }

            emit ("press " + words[1] + " " + juce::String (pressed ? 1 : 0));
        }
        else if (command == "where" && words.size() == 2)
        {
            // Where the device's tile in the sidebar is on the screen, for a click through the
            // display.
            juce::String bounds ("-");
            const auto key = world->keyOf (words[1]);

            if (auto* window = app != nullptr ? app->mainWindow.get() : nullptr; window != nullptr && key.has_value())
                for (auto* tile : window->getMainComponent().getSidebar().getList().getTiles())
                    if (bounds == "-" && tile->isShowing() && (tile->uid == *key || (isConsoleKind (key->kind) && tile->uid.id == key->id)))
                    {
                        const auto r = tile->getScreenBounds();
                        bounds = juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " " + juce::String (r.getHeight());
                    }

            emit ("where " + words[1] + " " + bounds);
        }
        else if (command == "settings" && words.size() == 2)
        {
            // The settings of a selected device that opens on its recordings, as the title
            // bar's settings button shows them.
            const auto key = world->keyOf (words[1]);
            const auto shown = app != nullptr && app->engine != nullptr && key.has_value() && app->engine->selectedDevice.get() == *key;

            if (shown)
                app->engine->audioSetupDevice.set (*key);

            emit ("settings " + words[1] + " " + juce::String (shown ? 1 : 0));
        }
        else if (command == "back")
        {
            // Through the title bar's own Back button.
            juce::Button* back = nullptr;

            if (auto* window = app != nullptr ? app->mainWindow.get() : nullptr)
                if (auto* panel = dynamic_cast<CorvaneLookAndFeelWithTitlebar::CustomPanel*> (window->getMaximiseButton()))
                    back = &panel->getBackButton();

            const auto shown = back != nullptr && back->isShowing() && back->isEnabled();

            if (shown)
                back->triggerClick();

            emit ("back " + juce::String (shown ? 1 : 0));
        }
        else if ((command == "hold" || command == "release") && words.size() == 2)
        {
            // The console keeps its reports to itself, or sends its whole state at last.
            if (auto it = world->consoles.find (words[1]); it != world->consoles.end())
            {
                if (command == "hold")
                {
                    it->second->setOutgoingFilter ([] (juce::MemoryBlock&) { return false; });
                }
                else
                {
                    it->second->setOutgoingFilter ({});
                    it->second->sendFullState();
                }
            }

            emit (command + " " + words[1]);
        }
        else if (command == "console" && words.size() == 5)
        {
            // The console changes one of its own values, as a user on it would: "true" and
            // "false" are flags, a whole number is a number, anything else text.
            const auto& text = words[4];
            const juce::var value = text == "true" || text == "false" ? juce::var (text == "true")
                                  : text.containsOnly ("-0123456789") ? juce::var (text.getIntValue())
                                                                      : juce::var (text);
            auto it = world->consoles.find (words[1]);

            if (it != world->consoles.end())
                it->second->setProperty ({ juce::Identifier (words[2]) }, -1, juce::Identifier (words[3]), value);

            emit ("console " + words[1] + " " + juce::String (it != world->consoles.end() ? 1 : 0));
        }
        else if (command == "plektrainfo" && app != nullptr && app->mainWindow != nullptr)
        {
            // As the streamer's device page asks for its information pop-up.
            app->mainWindow->getMainComponent().plektraInfoRequested (true);
            emit ("plektrainfo 1");
        }
        else if (command == "mode" && words.size() == 2 && app != nullptr && app->engine != nullptr)
        {
            app->engine->uiMode.set ((VLT2UIMode) words[1].getIntValue());
            emit ("mode " + words[1]);
        }
        else if (command == "config" && words.size() == 3 && app != nullptr && app->mainWindow != nullptr)
        {
            // The device configuration's tab, then its page, as the tab row and the selector set them.
            auto& main = app->mainWindow->getMainComponent();
            main.configTab.set (words[1].getIntValue());
            main.configButton.set (words[2].getIntValue());
            emit ("config " + words[1] + " " + words[2]);
        }
        else if (command == "channel" && words.size() == 2 && app != nullptr && app->mainWindow != nullptr)
        {
            // As a channel strip's gear asks for it: the streamer's strips name the channel
            // they configure (after the channel is selected on the console, as only the selected
            // strip's gear can be pressed), the mixing consoles' strips ask for their window.
            auto& main = app->mainWindow->getMainComponent();
            const auto channel = words[1].getIntValue();
            auto* root = dynamic_cast<VlT2Settings*> (main.getRightPanel().getSettingsPage().getPage (&SettingsModelPages::vlT2));
            auto* streamer = root != nullptr && app->engine->selectedDevice.get().kind == DeviceKind::streamerConsole ? root->getPlektraAudioSetup()
                                                                                                                      : nullptr;

            if (streamer != nullptr)
            {
                if (channel >= 0 && channel < (int) streamer->onOffButtons.size())
                    streamer->onOffButtons[(size_t) channel]->triggerClick();

                main.streamerConfigIndex.set (channel);
            }
            else
            {
                main.channelConfigRequested (channel);
            }

            emit ("channel " + words[1]);
        }
        else if (command == "calling" && words.size() == 2 && app != nullptr && app->mainWindow != nullptr)
        {
            // The calling window on its home page, as a Ringlo strip's configuration opens it,
            // or closed.
            auto& main = app->mainWindow->getMainComponent();

            if (words[1] == "open")
                main.sipConfigNavigation.set ({ SIPUtils::SIPConfigNav::Home });

            main.callingWindowRequested (words[1] == "open");
            emit ("calling " + words[1]);
        }
        else if (command == "appsettings" && words.size() == 2 && app != nullptr && app->engine != nullptr)
        {
            // The application settings page, shown or hidden as its title-bar button does.
            app->engine->appSettingsVisible.set (words[1] == "1");
            emit ("appsettings " + words[1]);
        }
        else if (command == "local" && words.size() == 2 && app != nullptr && app->engine != nullptr)
        {
            // Local Recordings on this folder, selected as its tile would select it.
            app->settings->localContentsPath.set (words[1]);
            app->engine->selectedDevice.set (localRecordingsUID);
            emit ("local " + words[1]);
        }
        else if (command == "drive" && words.size() == 3 && session != nullptr)
        {
            // What the storage layer does once a console in transfer mode shows its drive:
            // the console's recordings folder, "Velmaro" on that drive.
            bool found = false;

            for (auto key : session->getConnectedDeviceUIDs())
                if (isConsoleKind (key.kind) && juce::String (key.id) == words[1])
                {
                    session->getConsoleState (key).padsFolder.set (words[2]);
                    found = true;
                }

            emit ("drive " + juce::String (found ? 1 : 0));
        }
        else if (command == "pads" && (words.size() == 2 || words.size() == 3) && app != nullptr && app->mainWindow != nullptr)
        {
            // The console's pad editor: "open" presses its home button, then the Transfer Mode
            // prompt's Continue; an index and a type select that pad and give it the type, as
            // its tile and its type tab do.
            auto* root = dynamic_cast<VlT2Settings*> (
                app->mainWindow->getMainComponent().getRightPanel().getSettingsPage().getPage (&SettingsModelPages::vlT2));
            auto* pads = root != nullptr ? root->getPadsPage() : nullptr;
            const auto centre = [] (juce::Component& c) { return juce::Point<int> { c.getWidth() / 2, c.getHeight() / 2 }; };

            if (pads != nullptr && words[1] == "open")
            {
                testsupport::click (root->getHomePage()->getPadsButton(), centre (root->getHomePage()->getPadsButton()));
                testsupport::click (pads->getTransferOverlay().getContinueButton(), centre (pads->getTransferOverlay().getContinueButton()));
            }
            else if (pads != nullptr && words.size() == 3)
            {
                pads->onBankPadClicked (words[1].getIntValue());
                pads->setPadType (words[2].getIntValue());
            }

            emit ("pads " + juce::String (pads != nullptr ? 1 : 0));
        }
        else if (command == "continue")
        {
            // The transfer-mode prompt's Continue.
            auto* page = (app != nullptr && app->mainWindow != nullptr) ? app->mainWindow->getMainComponent().getRecordingsPanel() : nullptr;

            if (page != nullptr)
                page->getOverlay().getContinueButton().triggerClick();

            emit ("continue " + juce::String (page != nullptr ? 1 : 0));
        }
        else if (command == "recordings")
        {
            // The recordings page: shown, its status text, its rows and headers, the transfer
            // prompt and the Delete button.
            juce::String reply ("recordings -");

            if (auto* page = (app != nullptr && app->mainWindow != nullptr) ? app->mainWindow->getMainComponent().getRecordingsPanel() : nullptr)
            {
                auto& list = page->getListPanel().getRecordings();
                const auto& label = page->getStatusLabel();
                reply = "recordings " + juce::String (page->isVisible() ? 1 : 0) + " " + juce::String ((int) list.getItems().size()) + " "
                      + juce::String ((int) list.getShows().size()) + " " + juce::String (page->getOverlay().isVisible() ? 1 : 0) + " "
                      + juce::String (app->engine->contents->loading.get() ? 1 : 0) + " |"
                      + (label.isVisible() ? label.getText() : juce::String()) + "|";
            }

            emit (reply);
        }
        else if (command == "shell")
        {
            juce::StringArray out;

            if (auto* window = app != nullptr ? app->mainWindow.get() : nullptr)
            {
                auto& main = window->getMainComponent();
                auto& panel = main.getRightPanel();
                out.add (keyText (app->engine->selectedDevice.get()));
                out.add (keyText (app->engine->audioSetupDevice.get()));
                out.add (juce::String ((int) app->engine->uiMode.get()));
                out.add (juce::String (main.getPopUps().get<SyncingOverlay>().isVisible() ? 1 : 0));
                out.add (juce::String (main.getPopUps().get<NoDevicesOverlay>().isVisible() ? 1 : 0));
                out.add (juce::String (panel.getHint().isVisible() ? 1 : 0));
                out.add (juce::String (panel.getSettingsPage().isVisible() ? 1 : 0));
                out.add (juce::String (main.getMultipleDevicesAlert() != nullptr ? 1 : 0));
                int tiles = 0;

                for (auto* tile : main.getSidebar().getList().getTiles())
                    tiles += tile->isVisible() ? 1 : 0;

                out.add (juce::String (tiles));

                // The consoles attached for synchronisation.
                juce::StringArray attached;

                for (auto key : session->getConnectedDeviceUIDs())
                    if (isConsoleKind (key.kind) && session->getConsoleState (key).attached.get())
                        attached.add (juce::String (key.id));

                out.add (attached.isEmpty() ? "-" : attached.joinIntoString (","));

                // The video console's settings page, when it shows: its class and its console.
                const auto& quenlor = panel.getSettingsPage().getPages().quenlor.component;
                auto* videoPage = dynamic_cast<QuenlorSettings*> (quenlor.get());
                out.add (videoPage != nullptr && videoPage->isShowing() ? "QuenlorSettings@" + keyText (videoPage->deviceUid.get())
                                                                        : juce::String ("-"));
            }

            emit ("shell " + out.joinIntoString (" "));
        }
        else if (command == "page")
        {
            emit ("page " + describePage (app));
        }
        else if (command == "dismiss")
        {
            auto* alert = (app != nullptr && app->mainWindow != nullptr) ? app->mainWindow->getMainComponent().getMultipleDevicesAlert() : nullptr;

            if (alert != nullptr)
                alert->exitModalState (0);

            emit ("dismiss " + juce::String (alert != nullptr ? 1 : 0));
        }
        else if (command == "row" || command == "key" || command == "transport" || command == "player" || command == "waveform"
                 || command == "seek" || command == "audio")
        {
            answerRecordingPlayback (line, words, app);
        }
        else if (command == "chooser" && words.size() >= 2)
        {
            // The file or folder the choosers answer with from now on ("cancel": none).
            const auto path = line.fromFirstOccurrenceOf ("chooser ", false, false).trim();
            chooserAnswer = path == "cancel" ? juce::File() : juce::File (path);
            emit ("chooser set");
        }
        else if (command == "ui" && words.size() >= 2)
        {
            answerUi (words, line, emit);
        }
        else if (command == "tile" || command == "builder" || command == "screen")
        {
            answerSceneBuilder (words, app);
        }
        else if (command == "writes" || command == "question" || command == "popups")
        {
            answerDeviceSwitch (words, app);
        }
        else if (command == "dialog" || (command == "transfer" && words.size() == 2))
        {
            answerConsoleDialog (words, app);
        }
        else if (command == "video" && words.size() >= 4 && (words[1] == "report" || words[1] == "received"))
        {
            answerVideoConsoleSide (words);
        }
        else if (command == "alert")
        {
            answerAlert (words);
        }
        else if (command == "fw" && words.size() >= 2)
        {
            answerFirmwareWindow (words, app);
        }
        else if (command == "app" && words.size() >= 2)
        {
            answerAppUpdate (words, app);
        }
        else if (command == "refuse" && words.size() == 3)
        {
            // The console refuses its next installs, whatever the package.
            if (auto it = world->consoles.find (words[1]); it != world->consoles.end())
                it->second->refuseNextInstalls (words[2].getIntValue());

            emit ("refuse " + words[1]);
        }
        else if (command == "installs" && words.size() == 2)
        {
            auto it = world->consoles.find (words[1]);
            emit ("installs " + words[1] + " "
                  + (it != world->consoles.end() ? juce::String (it->second->getInstallAttempts()) + " " + it->second->getFirmwareVersion().toString()
                                                 : juce::String ("- -")));
        }
        else if (command == "show" && words.size() >= 2)
        {
            answerShowWindow (line, words, app);
        }
        else if (command == "snap" && words.size() == 2)
        {
            // The main window's content, as a PNG at the path.
            bool written = false;

            if (auto* window = app != nullptr ? app->mainWindow.get() : nullptr)
                written = writeSnapshot (window->getMainComponent(), juce::File (words[1]));

            emit ("snap " + juce::String (written ? 1 : 0));
        }
        else if (command == "quit")
        {
            if (app != nullptr)
                app->systemRequestedQuit();
            else
                juce::JUCEApplicationBase::quit();
        }
        else
        {
            emit ("unknown " + command);
        }
    }

    /** The recordings page's player, waveform and transport, and what the fake output heard. */
    void answerRecordingPlayback (const juce::String& line, const juce::StringArray& words, CorvaneApplication* app)
    {
        const auto command = words[0];
        auto* window = app != nullptr ? app->mainWindow.get() : nullptr;
        auto* page = window != nullptr ? window->getMainComponent().getRecordingsPanel() : nullptr;

        if (page == nullptr || app->engine == nullptr)
        {
            emit (command + " -");
            return;
        }

        auto& player = *app->engine->player;
        auto& library = *app->engine->contents;
        auto& waveform = page->getWaveformPanel();
        auto& transport = waveform.getTransport();

        if (command == "row")
        {
            // row <name>: a click on the row that shows this name.
            const auto name = line.fromFirstOccurrenceOf (" ", false, false).trim();
            bool clicked = false;

            // A press on the row as the list hears it; the row then takes the keyboard focus, as a
            // click on it gives it.
            for (auto& item : page->getListPanel().getRecordings().getItems())
            {
                if (! clicked && item->getNameLabel().getText() == name && item->isShowing())
                {
                    // Rows open with a height animation, and a row above may still reach into this
                    // one until the list lays them out again: a press lands on a row once it has its
                    // height and the list finds this row, not another, under the pressed point.
                    const juce::Point<int> at { item->getWidth() - 30, 20 };
                    const auto& items = page->getListPanel().getRecordings().getItems();
                    const auto pressFindsThisRow = [&] {
                        const auto point = item->getPosition() + at;

                        for (auto& other : items)
                            if (other->isVisible() && other->getBounds().contains (point))
                                return other.get() == item.get();

                        return false;
                    };
                    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 3000.0;

                    while ((item->getHeight() < 40 || ! pressFindsThisRow()) && juce::Time::getMillisecondCounterHiRes() < deadline)
                        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

                    const auto now = juce::Time::getCurrentTime();
                    page->getListPanel().getRecordings().mouseDown (testsupport::mouseEventAt (*item, *item, at, now, now));
                    item->grabKeyboardFocus();
                    clicked = true;
                }
            }

            emit ("row " + juce::String (clicked ? 1 : 0));
        }
        else if (command == "key" && words.size() == 2 && words[1] == "space")
        {
            // The key goes where the system's would: to the focused component, up its parents.
            // On a display that other windows share, one of them may have taken the focus from
            // this window since the last row press, and the focus went with it: the loaded row
            // takes it back, as the user's click on it would have kept it.
            const auto& items = page->getListPanel().getRecordings().getItems();
            const auto selected = library.selectedIndex.get();

            if (juce::Component::getCurrentlyFocusedComponent() == nullptr && selected >= 0 && selected < (int) items.size())
                items[(size_t) selected]->grabKeyboardFocus();

            auto* peer = window->getPeer();
            const auto consumed = peer != nullptr && peer->handleKeyPress (juce::KeyPress (' ', juce::ModifierKeys(), ' '));
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            emit ("key " + juce::String (consumed ? 1 : 0) + " " + (focused != nullptr ? juce::String (typeid (*focused).name()) : "-"));
        }
        else if (command == "transport" && words.size() == 2)
        {
            std::map<juce::String, juce::Button*> buttons { { "play", &transport.getPlayPauseButton() },
                                                            { "back", &transport.getJumpBackButton() },
                                                            { "forward", &transport.getJumpForwardsButton() },
                                                            { "next", &transport.getNextMarkerButton() },
                                                            { "previous", &transport.getPreviousMarkerButton() },
                                                            { "search", &transport.getMarkerSearchButton() },
                                                            { "zoomin", &waveform.getZoomInButton() },
                                                            { "zoomout", &waveform.getZoomOutButton() } };
            auto* button = buttons.count (words[1]) != 0 ? buttons[words[1]] : nullptr;
            // The click is delivered through the message queue, before the next command.
            const auto pressed = button != nullptr && button->isShowing() && button->isEnabled();

            if (pressed)
                button->triggerClick();

            emit ("transport " + juce::String (pressed ? 1 : 0));
        }
        else if (command == "player")
        {
            emit ("player " + juce::String (player.playing.get() ? 1 : 0) + " " + juce::String ((juce::int64) player.getPosition()) + " "
                  + juce::String ((juce::int64) player.getLengthInSamples()) + " " + juce::String (player.sampleRate.get()) + " "
                  + juce::String (library.selectedIndex.get()) + " |" + player.files.get()[0] + "|");
        }
        else if (command == "waveform")
        {
            auto& thumbnail = waveform.getThumbnail();
            const auto flag = [] (bool b) { return juce::String (b ? 1 : 0); };
            juce::StringArray out { "waveform",
                                    flag (waveform.isShowing()),
                                    flag (thumbnail.isVisible()),
                                    flag (waveform.getUnavailableLabel().isVisible()),
                                    flag (waveform.getTimeline().isVisible()),
                                    juce::String (thumbnail.playheadX.get()),
                                    juce::String ((juce::int64) thumbnail.position.get()),
                                    juce::String (waveform.zoom.get()),
                                    juce::String (waveform.getMinimumZoom()),
                                    juce::String (waveform.getMaximumZoom()),
                                    flag (transport.getPreviousMarkerButton().isEnabled()),
                                    flag (transport.getNextMarkerButton().isEnabled()),
                                    juce::String ((juce::int64) library.selectionStart.get()),
                                    juce::String ((juce::int64) library.selectionEnd.get()) };
            emit (out.joinIntoString (" ") + " |" + page->getExportPanel().getExportButton().getButtonText() + "|"
                  + waveform.getElapsedLabel().getText() + "|");
        }
        else if (command == "seek" && words.size() == 2)
        {
            waveform.seek (words[1].getDoubleValue());
            emit ("seek " + juce::String ((juce::int64) player.getPosition()));
        }
        else if (command == "audio" && words.size() == 2)
        {
            // audio clear: forget what the output heard; audio <file>: write its first channel
            // there as raw 32-bit floats.
            if (words[1] == "clear")
            {
                world->audio.clearRecording();
                emit ("audio 0");
                return;
            }

            const auto recorded = world->audio.getRecordedOutput();
            const auto& first = recorded.empty() ? std::vector<float>() : recorded[0];
            juce::File file (words[1]);
            file.deleteFile();
            juce::FileOutputStream out (file);
            const auto written = out.openedOk() && out.write (first.data(), first.size() * sizeof (float));
            emit ("audio " + juce::String (written ? (juce::int64) first.size() : (juce::int64) -1));
        }
        else
        {
            emit (command + " -");
        }
    }

    /** "<model page shown in settings, or ->|<lock-outs shown over the window, comma-separated>". */
    juce::String describePage (CorvaneApplication* app)
    {
        auto* window = app != nullptr ? app->mainWindow.get() : nullptr;

        if (window == nullptr)
            return "-|";

        auto& main = window->getMainComponent();
        auto& settings = main.getRightPanel().getSettingsPage();
        const auto& pages = settings.getPages();
        const std::pair<const char*, const SettingsModelPage*> named[] {
            { "ydMicro", &pages.ydMicro },
            { "vlT2", &pages.vlT2 },
            { "clLumo2", &pages.clLumo2 },
            { "kvUsbPlus", &pages.kvUsbPlus },
            { "wLumo2", &pages.wLumo2 },
            { "wPeska", &pages.wPeska },
            { "wDravik", &pages.wDravik },
            { "wSarn", &pages.wSarn },
            { "txPairing1", &pages.txPairing1 },
            { "txPairing2", &pages.txPairing2 },
            { "talvoUsb", &pages.talvoUsb },
            { "kv1FifthGen", &pages.kv1FifthGen },
            { "quenlor", &pages.quenlor },
        };
        juce::String shown ("-");

        for (const auto& [name, page] : named)
            if (page->component != nullptr && page->component->isShowing())
                shown = name;

        juce::StringArray lockouts;
        std::function<void (juce::Component&)> collect = [&] (juce::Component& c) {
            if (! c.isVisible())
                return;

            if (auto* reset = dynamic_cast<ResetDeviceLockout*> (&c))
                lockouts.add (reset->getPanel().getHeading().getText());
            else if (auto* lockout = dynamic_cast<LockoutOverlays*> (&c))
                lockouts.add (lockout->getDescription());

            for (auto* child : c.getChildren())
                collect (*child);
        };
        collect (main);
        return shown + "|" + lockouts.joinIntoString (",");
    }

    bool writeSnapshot (juce::Component& c, const juce::File& file)
    {
        const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    }

    /** The row's controls as letters: U update, R retry, E erase, T tick, P progress bar,
        F failed, N not connected, C checking the battery, B battery low. */
    juce::String rowState (FirmwareUpdateComponent::Item& row)
    {
        juce::String letters;
        letters << (row.getUpdateButton().isVisible() ? "U" : "") << (row.getRetryButton().isVisible() ? "R" : "")
                << (row.getEraseUpdateButton().isVisible() ? "E" : "") << (row.getTick().isVisible() ? "T" : "")
                << (row.getProgressBar().isVisible() ? "P" : "") << (row.failed.get() ? "F" : "") << (row.connected.get() ? "" : "N")
                << (row.getCheckState() == 1 ? "C" : "") << (row.batteryLow.get() ? "B" : "");
        return keyText (row.uid) + ":" + row.getCurrentVersionText() + ":" + row.getLatestVersionText() + ":" + (letters.isEmpty() ? "-" : letters);
    }

    FirmwareUpdateComponent::Item* findRow (FirmwareUpdateComponent& content, const juce::String& serialOrKey)
    {
        int id = serialOrKey.getIntValue();

        if (auto it = world->consoles.find (serialOrKey); it != world->consoles.end())
            id = it->second->getDeviceId();
        else if (auto w = world->wirelessUnits.find (serialOrKey); w != world->wirelessUnits.end())
            id = w->second->getDeviceId();

        for (auto& row : content.getItems())
            if (row->uid.id == id)
                return row.get();

        return nullptr;
    }

    /** fw open | rows | update <serial or id> | retry <serial or id> | reason <serial or id>
        | all | ready | close | snap <png> | window: the firmware update window. */
    void answerFirmwareWindow (const juce::StringArray& words, CorvaneApplication* app)
    {
        auto* window = app != nullptr ? app->mainWindow.get() : nullptr;
        const auto what = words[1];

        if (window == nullptr)
        {
            emit ("fw " + what + " 0");
            return;
        }

        auto& main = window->getMainComponent();
        auto& fw = main.getPopUps().get<FirmwareUpdateWindow>();
        auto& content = fw.getContent();

        if (what == "open")
        {
            main.firmwareUpdateRequested();
            emit ("fw open 1");
        }
        else if (what == "rows")
        {
            juce::StringArray rows;

            for (auto& row : content.getItems())
                rows.add (rowState (*row));

            emit ("fw rows " + juce::String (fw.open.get() ? 1 : 0) + " " + juce::String (fw.busy.get() ? 1 : 0) + " "
                  + juce::String (content.getCloseButton().isEnabled() ? 1 : 0) + " " + juce::String (content.getUpdateAllButton().isEnabled() ? 1 : 0)
                  + " " + (rows.isEmpty() ? juce::String ("-") : rows.joinIntoString (",")) + " |" + content.getTitleLabel().getText() + "|"
                  + content.getSubtitleLabel().getText());
        }
        else if ((what == "update" || what == "retry") && words.size() == 3)
        {
            auto* row = findRow (content, words[2]);
            auto* button = row == nullptr ? nullptr : (what == "update" ? &row->getUpdateButton() : &row->getRetryButton());
            const auto pressed = button != nullptr && button->isVisible() && button->isEnabled();

            if (pressed)
                button->triggerClick();

            emit ("fw " + what + " " + juce::String (pressed ? 1 : 0));
        }
        else if (what == "all" || what == "close")
        {
            auto& button = what == "all" ? content.getUpdateAllButton() : content.getCloseButton();
            const auto pressed = button.isEnabled();

            if (pressed)
                button.triggerClick();

            emit ("fw " + what + " " + juce::String (pressed ? 1 : 0));
        }
        else if (what == "ready")
        {
            // The wireless warning's "I have my wireless devices ready", while it shows.
            auto& warning = content.getWirelessWarning();
            const auto shown = warning.shown.get() && warning.isVisible();

            if (shown)
                warning.getReadyButton().triggerClick();

            emit ("fw ready " + juce::String (shown ? 1 : 0));
        }
        else if (what == "snap" && words.size() == 3)
        {
            emit ("fw snap " + juce::String (writeSnapshot (content, juce::File (words[2])) ? 1 : 0));
        }
        else if (what == "reason" && words.size() == 3)
        {
            // Why the row's last update failed, as its second line and help text give it.
            auto* row = findRow (content, words[2]);
            emit ("fw reason " + (row != nullptr ? "|" + row->failureReason.get() + "|" : juce::String ("-")));
        }
        else if (what == "window")
        {
            const auto b = fw.getScreenBounds();
            emit ("fw window " + juce::String (fw.isOnDesktop() && fw.isVisible() ? 1 : 0) + " " + juce::String (content.getWidth()) + " "
                  + juce::String (content.getHeight()) + " " + juce::String (main.getPopUps().getDimmer().isVisible() ? 1 : 0) + " "
                  + juce::String (b.getWidth()));
        }
        else
        {
            emit ("fw " + what + " 0");
        }
    }

    /** app prompt | press 1|2 | window | close: the application update prompt and its box. */
    /** The video console's settings page while it shows. */
    QuenlorSettings* shownVideoPage (CorvaneApplication* app)
    {
        if (app == nullptr || app->mainWindow == nullptr)
            return nullptr;

        auto* page = dynamic_cast<QuenlorSettings*> (
            app->mainWindow->getMainComponent().getRightPanel().getSettingsPage().getPages().quenlor.component.get());
        return page != nullptr && page->isShowing() ? page : nullptr;
    }

    /** Scene pad n (0 to 6) of the window, or null. */
    ScenePadButton* scenePadOf (VLZephanSceneBuilderWindow* window, const juce::String& n)
    {
        if (window == nullptr || ! n.containsOnly ("0123456789") || n.isEmpty() || n.getIntValue() >= PadsPanel::scenePadCount)
            return nullptr;

        return &window->getContent().getPads().getScenePad (n.getIntValue());
    }

    /** The slots connected to a console model's records that the scene builder and its panels
        follow: the selection, modes and layout, and every scene, media, overlay, input and
        network camera record. */
    size_t connectionsOn (QuenlorInfo& m)
    {
        size_t n = 0;
        const auto add = [&n] (auto& property) -> decltype (property.changed.slot_count(), void()) { n += property.changed.slot_count(); };

        RecordMembers::visit (m.scenes, add);
        RecordMembers::visit (m.mediaFiles, add);
        RecordMembers::visit (m.overlays, add);
        RecordMembers::visit (m.videoInputs, add);
        RecordMembers::visit (m.ndiSources, add);
        add (m.unsavedScene);
        add (m.uiButtonMode);
        add (m.menuSelected);
        add (m.selectedItem);
        add (m.switchingMode);
        add (m.previewCurrent);
        add (m.sceneTransitionStatus);
        add (m.deviceSettings.pipLayout.pipLayoutType);
        add (m.deviceSettings.pipLayout.pipLayouts);
        return n;
    }

    /** What the scene builder's content went through, timed: its mode ("mode:<n>@<ms>~<off>"),
        its pads' move flag ("move:<0|1>@<ms>~<off>") and the runner's pad presses
        ("press@<ms>~<off>"). <off> is how long, in all, the message thread and the toolkit's
        timer thread had so far been ready to run but kept off the processors: between two
        events, the share of the time that the machine's load, not the application, took. It
        starts following the content the first time it is asked. */
    struct BuilderTrail
    {
        juce::String take (VLZephanSceneBuilderWindow* window)
        {
            watch (window);
            return std::exchange (events, {}).joinIntoString (" ");
        }

        void watch (VLZephanSceneBuilderWindow* window)
        {
            if (window != nullptr && watched.getComponent() != &window->getContent())
            {
                auto& content = window->getContent();
                watched = &content;
                connections.clear();
                connections.emplace_back (content.mode.changed.connect ([this] (UIVideoModeType m) { note ("mode:" + juce::String ((int) m)); }));
                connections.emplace_back (
                    content.getPads().moveMode.changed.connect ([this] (bool on) { note ("move:" + juce::String (on ? 1 : 0)); }));
            }
        }

        void note (const juce::String& what)
        {
            // Noted on the message thread; the timer thread may start after the first note.
            auto keptOff = testsupport::threadwatch::runQueueMs (testsupport::threadwatch::currentThreadId());

            for (auto id : testsupport::threadwatch::threadsNamed ("JUCE Timer"))
                keptOff += testsupport::threadwatch::runQueueMs (id);

            events.add (what + "@" + juce::String (juce::Time::getMillisecondCounterHiRes(), 1) + "~" + juce::String (keptOff, 1));
        }

        juce::Component::SafePointer<juce::Component> watched;
        std::vector<sigslot::scoped_connection> connections;
        juce::StringArray events;
    };

    BuilderTrail builderTrail;

    /** The video console's menu page, the scene builder window it opens, and the X display. */
    /** What the runner's file choosers answer, in turn; once they are used up, a cancel. */
    std::deque<juce::File> chooserAnswers;
    bool chooserAnswersInstalled = false;

    /** The next file chooser answers that file or folder. */
    void answerNextChooser (const juce::File& answer)
    {
        if (! chooserAnswersInstalled)
        {
            chooserAnswersInstalled = true;
            FileChoosers::setPresenter ([] (const FileChoosers::Request&, FileChoosers::Result result) {
                juce::File next;

                if (! chooserAnswers.empty())
                {
                    next = chooserAnswers.front();
                    chooserAnswers.pop_front();
                }

                result (next);
            });
        }

        chooserAnswers.push_back (answer);
    }

    /** The video settings page's show tile and its window. "show open": a click on the tile.
        "show logo <path>": Change pressed, the chooser answering that file. "show import|export
        <folder>": Import or Export pressed, the chooser answering that folder (Import asks
        first). "show overlay": the window's progress overlay, "show overlay <shown> <finished>
        |<message>|". */
    void answerShowWindow (const juce::String& line, const juce::StringArray& words, CorvaneApplication* app)
    {
        auto* page = shownVideoPage (app);
        auto* tile = page != nullptr ? &page->getShowButton() : nullptr;
        auto* component = tile != nullptr ? &tile->getShowWindow().getShowComponent() : nullptr;

        if (words[1] == "open" && words.size() == 2)
        {
            const auto pressed = tile != nullptr && tile->isShowing() && tile->isEnabled();

            if (pressed)
                testsupport::click (*tile, tile->getLocalBounds().getCentre());

            emit ("show open " + juce::String (pressed ? 1 : 0));
        }
        else if (words[1] == "logo" && words.size() >= 3)
        {
            const auto pressed = component != nullptr && component->isShowing() && component->getChangeButton().isEnabled();

            if (pressed)
            {
                answerNextChooser (juce::File (line.fromFirstOccurrenceOf ("logo ", false, false).trim()));
                component->getChangeButton().triggerClick();
            }

            emit ("show logo " + juce::String (pressed ? 1 : 0));
        }
        else if ((words[1] == "import" || words[1] == "export") && words.size() >= 3 && component != nullptr)
        {
            auto& button = words[1] == "import" ? component->getImportButton() : component->getExportButton();
            const auto pressed = component->isShowing() && button.isEnabled();

            // Clicked at once (not posted), so that its chooser is answered before the next command.
            if (pressed)
            {
                answerNextChooser (juce::File (line.fromFirstOccurrenceOf (words[1] + " ", false, false).trim()));
                testsupport::click (button, button.getLocalBounds().getCentre());
            }

            emit ("show " + words[1] + " " + juce::String (pressed ? 1 : 0));
        }
        else if (words[1] == "overlay" && words.size() == 2 && component != nullptr)
        {
            auto& overlay = component->getProgressOverlay();
            emit ("show overlay " + juce::String (overlay.shown.get() ? 1 : 0) + " " + juce::String (overlay.finished.get() ? 1 : 0) + " |"
                  + overlay.message.get() + "|");
        }
        else
        {
            emit ("show -");
        }
    }

    void answerSceneBuilder (const juce::StringArray& words, CorvaneApplication* app)
    {
        auto* page = shownVideoPage (app);
        auto* window = page != nullptr ? dynamic_cast<VLZephanSceneBuilderWindow*> (&page->getSceneBuilderWindow()) : nullptr;

        if (words[0] == "tile" && words.size() == 2)
        {
            const std::map<juce::String, QuenlorSettings::Tile> tiles {
                { "config", QuenlorSettings::deviceConfigurationTile },
                { "scene", QuenlorSettings::sceneBuilderTile },
                { "mixer", QuenlorSettings::audioMixerTile },
                { "auto", QuenlorSettings::autoSwitchingTile },
                { "profiles", QuenlorSettings::streamProfilesTile },
            };
            const auto it = tiles.find (words[1]);
            const auto pressed = page != nullptr && it != tiles.end() && page->getTile (it->second).isEnabled();

            if (pressed)
            {
                auto& tile = page->getTile (it->second);
                testsupport::click (tile, tile.getLocalBounds().getCentre());
            }

            emit ("tile " + words[1] + " " + juce::String (pressed ? 1 : 0));
        }
        else if (words[0] == "screen" && words.size() == 2)
        {
            // The pixels the X server shows (the GL preview included), as a PNG at the path.
            const juce::File file (words[1]);
            file.getParentDirectory().createDirectory();
            emit ("screen " + juce::String (testsupport::captureScreen (file) ? 1 : 0));
        }
        else if (words[0] == "builder" && words.size() == 1)
        {
            if (window == nullptr)
            {
                emit ("builder -");
                return;
            }

            auto& content = window->getContent();
            const auto shown = window->isOnDesktop() && window->isVisible();
            const auto bounds = content.getScreenBounds();
            const auto uid = window->deviceUID.get();
            juce::StringArray out { "builder", juce::String (shown ? 1 : 0), juce::String (bounds.getX()), juce::String (bounds.getY()),
                                    juce::String (bounds.getWidth()), juce::String (bounds.getHeight()),
                                    uid == noDeviceUID ? juce::String ("-") : keyText (uid), juce::String ((int) content.mode.get()),
                                    juce::String (content.inspectMode.get() ? 1 : 0), juce::String (content.getDialogues().isVisible() ? 1 : 0),
                                    juce::String (content.getVideoPanel().openGLSupported.get() ? 1 : 0),
                                    juce::String (content.getDimLayer().isVisible() ? 1 : 0),
                                    juce::String (content.getProgressOverlay().isVisible() ? 1 : 0),
                                    juce::String (uid != noDeviceUID ? window->getConsole().on (uid).info().selectedItem.get() : -1),
                                    juce::String (content.getPads().mediaMode.get() ? 1 : 0),
                                    juce::String (content.getPads().moveMode.get() ? 1 : 0),
                                    juce::String (content.getPads().overlayMode.get() ? 1 : 0) };

            // The size the content lays itself out at (whatever it is scaled to on the screen),
            // the whole window on the screen, and the user area of the display it is on.
            const auto frame = window->getScreenBounds();
            const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (frame);
            const auto area = display != nullptr ? display->userArea : juce::Rectangle<int>();

            for (auto v : { content.getWidth(), content.getHeight(), frame.getX(), frame.getY(), frame.getWidth(), frame.getHeight(), area.getX(),
                            area.getY(), area.getWidth(), area.getHeight() })
                out.add (juce::String (v));

            emit (out.joinIntoString (" "));
        }
        else if (words[0] == "builder" && words.size() == 2 && words[1] == "trail")
        {
            emit ("builder trail " + builderTrail.take (window));
        }
        else if (words[0] == "builder" && words.size() == 2 && words[1] == "reassign")
        {
            // The editor's REASSIGN, which puts the pads in move mode.
            auto* button = window != nullptr ? &window->getContent().getControlPanel().reassignButton : nullptr;
            const auto pressed = button != nullptr && button->isShowing();

            if (pressed)
                testsupport::click (*button, button->getLocalBounds().getCentre());

            emit ("builder reassign " + juce::String (pressed ? 1 : 0));
        }
        else if (words[0] == "builder" && words.size() == 4 && words[1] == "drop")
        {
            // A media library file dragged onto scene pad n and let go there, as JUCE's drag
            // and drop offers it: the pad may refuse it.
            auto* pad = scenePadOf (window, words[2]);
            const juce::DragAndDropTarget::SourceDetails details { juce::String (ScenePadButton::mediaDragPrefix) + words[3],
                                                                   window != nullptr ? &window->getContent().getMediaLibrary() : nullptr,
                                                                   pad != nullptr ? pad->getLocalBounds().getCentre() : juce::Point<int>() };
            const auto taken = pad != nullptr && pad->isShowing() && pad->isInterestedInDragSource (details);

            if (taken)
            {
                pad->itemDragEnter (details);
                pad->itemDropped (details);
            }

            emit ("builder drop " + juce::String (taken ? 1 : 0));
        }
        else if (words[0] == "builder" && words.size() == 4 && words[1] == "play")
        {
            // Media slot n playing at that progress (the console reports neither; the model
            // keeps both for the pads), and where its pad is on the screen.
            auto* pad = scenePadOf (window, words[2]);

            if (pad == nullptr || window->deviceUID.get() == noDeviceUID)
            {
                emit ("builder play -");
                return;
            }

            auto& slot = window->getConsole().info().mediaFiles[(size_t) words[2].getIntValue()];
            slot.auxValue.set (words[3].getFloatValue());
            slot.auxFlag.set (true);
            const auto r = pad->getScreenBounds();
            emit ("builder play " + juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " "
                  + juce::String (r.getHeight()));
        }
        else if (words[0] == "builder" && words.size() == 3 && words[1] == "links")
        {
            // The connections held on that console's model by whoever follows it, page or not.
            auto* session = app != nullptr && app->engine != nullptr ? app->engine->session.get() : nullptr;
            const auto key = world->keyOf (words[2]);
            emit ("builder links "
                  + (session != nullptr && key.has_value() ? juce::String ((juce::int64) connectionsOn (session->getVideoConsoles().findQuenlorInfo (*key)))
                                                           : juce::String ("-")));
        }
        else if (words[0] == "builder" && words.size() == 2 && words[1] == "title")
        {
            // The console's name in the window's title bar: its length and where it is drawn.
            auto* panel = window != nullptr ? dynamic_cast<VLZephanLookAndFeelWithTitlebar::CustomPanel*> (window->getMaximiseButton()) : nullptr;

            if (panel == nullptr)
            {
                emit ("builder title -");
                return;
            }

            auto& label = panel->getNameLabel();
            const auto r = label.getScreenBounds();
            emit ("builder title " + juce::String (label.getText().length()) + " " + juce::String (r.getX()) + " " + juce::String (r.getY())
                  + " " + juce::String (r.getWidth()) + " " + juce::String (r.getHeight()));
        }
        else if (words[0] == "builder" && words.size() == 2 && words[1] == "cancel")
        {
            // The setup dialogue's CANCEL SETUP.
            auto* dialogues = window != nullptr ? &window->getContent().getDialogues() : nullptr;
            const auto pressed = dialogues != nullptr && dialogues->isShowing() && dialogues->getFirstButton().isShowing();

            if (pressed)
                dialogues->getFirstButton().triggerClick();

            emit ("builder cancel " + juce::String (pressed ? 1 : 0));
        }
        else if (words[0] == "builder" && words.size() == 3 && words[1] == "delete")
        {
            // The delete button of the media library's row of that file.
            auto* library = window != nullptr ? &window->getContent().getMediaLibrary() : nullptr;
            const auto found = library != nullptr && library->getRows().count (words[2]) != 0;

            if (found)
                library->getRows().at (words[2])->deleteRequested();

            emit ("builder delete " + juce::String (found ? 1 : 0));
        }
        else if (words[0] == "builder" && words.size() == 2 && words[1] == "rows")
        {
            auto* library = window != nullptr ? &window->getContent().getMediaLibrary() : nullptr;
            juce::StringArray names;

            if (library != nullptr)
                for (auto* row : library->getVisibleRows())
                    names.add (row->item.get().name + row->item.get().extension);

            emit ("builder rows " + names.joinIntoString (","));
        }
        else if (words[0] == "builder" && words.size() == 2 && (words[1] == "dialogue" || words[1] == "confirm"))
        {
            // The window's question: shown, and its message; confirm presses its first button.
            auto* dialogues = window != nullptr ? &window->getContent().getDialogues() : nullptr;
            const auto shown = dialogues != nullptr && dialogues->isShowing();

            if (words[1] == "confirm")
            {
                if (shown)
                    dialogues->getFirstButton().triggerClick();

                emit ("builder confirm " + juce::String (shown ? 1 : 0));
                return;
            }

            emit ("builder dialogue " + juce::String (shown ? 1 : 0) + "|" + (shown ? dialogues->getMessage().getText().replace ("\n", "\\n") : juce::String()));
        }
        else if (words[0] == "builder" && words.size() == 3 && words[1] == "upload")
        {
            // A file dropped on the media library from the desktop.
            auto* library = window != nullptr ? &window->getContent().getMediaLibrary() : nullptr;

            if (library != nullptr)
                library->filesDropped ({ words[2] }, 0, 0);

            emit ("builder upload " + juce::String (library != nullptr ? 1 : 0));
        }
        else if (words[0] == "builder" && words.size() == 2 && words[1] == "close")
        {
            // The window's own close button.
            if (window != nullptr)
                window->closeButtonPressed();

            emit ("builder close " + juce::String (window != nullptr ? 1 : 0));
        }
        else if (words[0] == "builder" && words.size() == 3 && (words[1] == "scene" || words[1] == "input"))
        {
            // A click on scene pad n (0 to 6) or input pad n (0 to 5).
            const auto n = words[2].getIntValue();
            juce::Component* pad = nullptr;

            if (words[1] == "scene")
                pad = scenePadOf (window, words[2]);
            else if (window != nullptr && words[2].containsOnly ("0123456789") && n < PadsPanel::inputPadCount)
                pad = &window->getContent().getPads().getInputPad (n);

            if (pad != nullptr && pad->isShowing())
            {
                builderTrail.watch (window);
                builderTrail.note ("press");
                testsupport::click (*pad, pad->getLocalBounds().getCentre());
            }
            else
            {
                pad = nullptr;
            }

            emit ("builder " + words[1] + " " + juce::String (pad != nullptr ? 1 : 0));
        }
        else
        {
            emit (words[0] + " 0");
        }
    }

    /** The simulated video console's own side: a message it reports, or what it received. */
    void answerVideoConsoleSide (const juce::StringArray& words)
    {
        const auto it = world->videoConsoles.find (words[2]);
        auto* osc = it != world->videoConsoles.end() ? &it->second->osc : nullptr;

        if (words[1] == "report")
        {
            // Arguments as "i:<int>", "f:<float>" or "s:<text>" ("_" in a text is a space).
            juce::OSCMessage message { juce::OSCAddressPattern (words[3]) };
            auto valid = osc != nullptr && words[3].startsWith ("/");

            for (int i = 4; i < words.size() && valid; ++i)
            {
                const auto tag = words[i].upToFirstOccurrenceOf (":", false, false);
                const auto value = words[i].fromFirstOccurrenceOf (":", false, false);

                if (tag == "i")
                    message.addInt32 (value.getIntValue());
                else if (tag == "f")
                    message.addFloat32 (value.getFloatValue());
                else if (tag == "s")
                    message.addString (value.replaceCharacter ('_', ' '));
                else
                    valid = false;
            }

            emit ("video report " + juce::String (valid && osc->report (message) ? 1 : 0));
        }
        else
        {
            // "video received <count>|<message>|<message>..." of the messages to that address.
            juce::StringArray lines;

            if (osc != nullptr)
                for (const auto& r : osc->received())
                    if (r.address == words[3])
                        lines.add (peers::SimulatedVideoConsole::describe (r.message));

            emit ("video received " + juce::String (lines.size()) + (lines.isEmpty() ? juce::String() : "|" + lines.joinIntoString ("|")));
        }
    }

    /** alert | alert press <button text>: the message box open over a window, as JUCE's
        asynchronous boxes show it. */
    void answerAlert (const juce::StringArray& words)
    {
        juce::AlertWindow* open = nullptr;
        auto* manager = juce::ModalComponentManager::getInstance();

        for (int i = 0; i < manager->getNumModalComponents() && open == nullptr; ++i)
            open = dynamic_cast<juce::AlertWindow*> (manager->getModalComponent (i));

        if (words.size() >= 3 && words[1] == "press")
        {
            const auto text = words.joinIntoString (" ", 2);
            juce::Button* found = nullptr;

            for (auto* child : open != nullptr ? open->getChildren() : juce::Array<juce::Component*>())
                if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
                    found = b;

            if (found != nullptr)
                found->triggerClick();

            emit ("alert press " + juce::String (found != nullptr ? 1 : 0));
            return;
        }

        emit ("alert " + juce::String (open != nullptr ? 1 : 0) + "|" + (open != nullptr ? open->getDescription().replace ("\n", "\\n") : juce::String()));
    }

    void answerAppUpdate (const juce::StringArray& words, CorvaneApplication* app)
    {
        auto* window = app != nullptr ? app->mainWindow.get() : nullptr;
        const auto what = words[1];

        if (window == nullptr)
        {
            emit ("app " + what + " 0");
            return;
        }

        auto& main = window->getMainComponent();
        auto& prompt = main.getAppUpdate().getPrompt();

        if (what == "prompt")
        {
            emit ("app prompt " + juce::String (prompt.isVisible() ? 1 : 0) + " " + prompt.component->getTitle().replace ("\n", "/") + "|"
                  + prompt.component->getSecondButton().getText());
        }
        else if (what == "press" && words.size() == 3)
        {
            auto& button = words[2] == "1" ? static_cast<juce::Button&> (prompt.component->getFirstButton())
                                           : static_cast<juce::Button&> (prompt.component->getSecondButton());
            const auto pressed = prompt.isVisible();

            if (pressed)
                button.triggerClick();

            emit ("app press " + juce::String (pressed ? 1 : 0));
        }
        else if (what == "window" || what == "close")
        {
            auto* box = main.getAppUpdate().getWindow();

            if (box == nullptr)
            {
                emit ("app " + what + " 0");
                return;
            }

            auto& content = box->getContent();

            if (what == "close")
            {
                content.getButton().triggerClick();
                emit ("app close 1");
                return;
            }

            emit ("app window " + juce::String (box->isVisible() ? 1 : 0) + " " + juce::String (content.progress, 3) + "|"
                  + content.getLabel().getText() + "|" + content.getButton().getText());
        }
        else
        {
            emit ("app " + what + " 0");
        }
    }

    /** Reads commands and hands them to the message thread; the end of the input quits. */
    class CommandReader : public juce::Thread
    {
    public:
        CommandReader() : juce::Thread ("Runner Commands") {}

        void run() override
        {
            std::string line;

            while (! threadShouldExit() && std::getline (std::cin, line))
                if (! post ([text = juce::String (line)] { answer (text.trim()); }))
                    return;

            if (! threadShouldExit())
                post ([] { answer ("quit"); });
        }

        /** Ends the posting before the message manager goes: the reader may still be reading
            (input that ends as the application quits), and cannot be stopped while it does. */
        struct Closing : public juce::DeletedAtShutdown
        {
            ~Closing() override
            {
                const std::scoped_lock sl (postLock);
                posting = false;
            }
        };

    private:
        static bool post (std::function<void()> f)
        {
            const std::scoped_lock sl (postLock);
            return posting && juce::MessageManager::callAsync (std::move (f));
        }

        static inline std::mutex postLock;
        static inline bool posting = true;
    };

    /** An empty window of the application's size, to compare start-up times with. */
    class EmptyApplication : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override { return "Velmaro Empty Window"; }
        const juce::String getApplicationVersion() override { return "1.0"; }
        bool moreThanOneInstanceAllowed() override { return true; }

        void initialise (const juce::String&) override
        {
            window = std::make_unique<juce::DocumentWindow> ("Empty", juce::Colours::black, juce::DocumentWindow::allButtons);
            content = std::make_unique<juce::Component>();
            content->setSize (MainComponent::defaultWidth, MainComponent::defaultHeight);
            probe = std::make_unique<PaintProbe>();
            probe->setBounds (0, 0, 1, 1);
            content->addAndMakeVisible (*probe);
            window->setContentNonOwned (content.get(), true);
            window->centreWithSize (window->getWidth(), window->getHeight());
            window->setVisible (true);
        }

        void shutdown() override
        {
            window = nullptr;
            content = nullptr;
            probe = nullptr;
        }

    private:
        std::unique_ptr<juce::DocumentWindow> window;
        std::unique_ptr<juce::Component> content;
    };

    CorvaneApplicationOptions runnerOptions;
    bool emptyWindow = false;

    juce::JUCEApplicationBase* createRunnerApplication()
    {
        if (emptyWindow)
            return std::make_unique<EmptyApplication>().release();

        auto app = std::make_unique<CorvaneApplication> (runnerOptions);
        application = app.get();
        return app.release();
    }
}

int main (int argc, char* argv[])
{
    std::signal (SIGPIPE, SIG_IGN);

    World simulated;
    world = &simulated;

    auto sysfsFolder = juce::File::createTempFile ("velmaro-runner-sysfs");
    sysfsFolder.createDirectory();
    simulated.sysfs = sysfsFolder;
    simulated.audio.setOutputs ({ peers::FakeOutputSpec { "Speakers" } });

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        const juce::String next = i + 1 < argc ? juce::String (argv[i + 1]) : juce::String();

        if ((arg == "--console" || arg == "--device") && next.isNotEmpty())
        {
            auto parts = juce::StringArray::fromTokens (next, ":", "");

            if (auto c = parts.size() == 3 ? DeviceArgument::parse (parts[0], parts[1], parts[2]) : std::nullopt)
                simulated.plug (*c);

            ++i;
        }
        else if (arg == "--discover" || arg == "--discover-video-consoles")
        {
            simulated.discover = true;
        }
        else if (arg == "--ca" && next.isNotEmpty())
        {
            HttpsOptions https;
            https.caBundle = next;
            runnerOptions.https = https;
            ++i;
        }
        else if (arg == "--downloads" && next.isNotEmpty())
        {
            runnerOptions.downloadFolder = juce::File (next);
            ++i;
        }
        else if (arg == "--own-lock-timeout" && next.isNotEmpty())
        {
            runnerOptions.ownLockTimeoutMs = next.getIntValue();
            ++i;
        }
        else if (arg == "--empty")
        {
            emptyWindow = true;
        }
        else if (arg == "--required" && next.contains (":"))
        {
            requiredVersions[(std::uint16_t) next.upToFirstOccurrenceOf (":", false, false).getHexValue32()] =
                FirmwareVersion::fromString (next.fromFirstOccurrenceOf (":", false, false));
            ++i;
        }
        else if (arg == "--built-in-archive" && next.isNotEmpty())
        {
            // An archive the build does not carry, under its file's name.
            const juce::File file (next);
            juce::MemoryBlock bytes;

            if (file.loadFileAsData (bytes))
                setBuiltInArchive (file.getFileName(), bytes);

            ++i;
        }
        else if (arg == "--flash-loader" && next.contains (","))
        {
            // The flash loader's starter and loader programs, as two files.
            juce::MemoryBlock starter, loader;

            if (juce::File (next.upToFirstOccurrenceOf (",", false, false)).loadFileAsData (starter)
                && juce::File (next.fromFirstOccurrenceOf (",", false, false)).loadFileAsData (loader))
                setFlashLoaderPrograms (starter, loader);

            ++i;
        }
    }

    // Discovery broadcasts on every interface: only inside the sandbox, where loopback is the
    // only one, and never beside the discovery tests, which would hear each other's consoles.
    std::unique_ptr<peers::DiscoveryTestLock> discoveryLock;

    if (simulated.discover)
    {
        for (const auto& name : NetworkAdapters::listInterfaceNames())
        {
            if (name != "lo")
            {
                std::fputs (("--discover broadcasts on every interface: run inside scripts/in-sandbox (found " + name + ")\n").toRawUTF8(),
                            stderr);
                sysfsFolder.deleteRecursively();
                return 2;
            }
        }

        discoveryLock = std::make_unique<peers::DiscoveryTestLock>();
    }

    runnerOptions.makeEngineOptions = [] { return world->makeEngineOptions(); };
    // A transmitter's drive is looked up among the simulated ones.
    RemovableVolumes::setSystem (simulated.transmitterDrives.volumes);
    runnerOptions.onLifecycleStep = [] (const juce::String& step) {
        // The application's table is built by now and the HID registry is not.
        if (step == "engine")
            admitEveryModelledProduct();

        emit ("step " + step);

        if (step == "running")
        {
            // The session scans the simulated drives, not the computer's.
            if (application != nullptr && application->engine != nullptr)
                application->engine->session->getStorageVolumeWatch().setStorageVolumes (world->transmitterDrives.deviceVolumes);

            attachToStartedApplication();
        }
    };

    // What a screen reader would be told.
    Announcements::setPresenter ([] (juce::Component&, const juce::String& text) { emit ("announce " + text); });

    // A file or folder chooser is answered with what the test chose ("chooser <path>"), or
    // cancelled, a moment later, as a user would.
    FileChoosers::setPresenter ([] (const FileChoosers::Request& request, FileChoosers::Result result) {
        emit ("chooser " + request.title + "|" + (request.folders ? "folder" : "file"));
        juce::Timer::callAfterDelay (100, [result, choice = chooserAnswer] { result (choice); });
    });

    setMessageBoxPresenter ([] (const MessageBoxRequest& request) {
        emit ("messagebox " + request.title + "|" + request.message.replace ("\n", "\\n"));
        return 0;
    });

    // The reader posts to the message manager: it must exist before the reader runs, not be
    // created by the application's start-up while the reader already posts.
    juce::MessageManager::getInstance();
    new CommandReader::Closing();   // deleted by JUCE's shutdown, before the message manager

    CommandReader reader;
    reader.startThread();

    juce::JUCEApplicationBase::createInstance = &createRunnerApplication;
    const auto result = juce::JUCEApplicationBase::main (argc, (const char**) argv);

    application = nullptr;
    probe = nullptr;
    videoPageProbe = nullptr;
    simulated.consoles.clear();
    sysfsFolder.deleteRecursively();
    discoveryLock.reset();
    emit ("exit " + juce::String (result));

    // The reader may be blocked on the input, which only the parent can end: leave without
    // waiting for it.
    std::fflush (stdout);
    std::_Exit (result);
}
