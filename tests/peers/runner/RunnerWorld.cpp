#include "RunnerWorld.h"

#include "RunnerState.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "engine/CorvaneEngine.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/VideoConsoleOptions.h"
#include "peers/LoopbackSshd.h"
#include "peers/QuietVideoConsoles.h"
#include "support/WavFiles.h"
#include "updates/GenericFirmwareUpdater.h"

#include <sys/stat.h>

namespace runner
{
    std::optional<DeviceArgument> DeviceArgument::parse (const juce::String& productText, const juce::String& firmwareText,
                                                         const juce::String& serialText, const juce::String& updatedText,
                                                         const juce::String& flag)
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

    void VideoConsoleAcceptor::run()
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

    void World::linkSlot (peers::SimulatedWireless& unit, int n, const WirelessProtocol::TransmitterStatus& status)
    {
        unit.setTransmitter (n, status);
        unit.setRegister ((std::uint8_t) (WirelessProtocol::Command::firstPairing + n),
                          { (std::uint8_t) (status.productId != 0 ? WirelessDeviceTypes::paired : WirelessDeviceTypes::notPaired) });
    }

    peers::SimulatedWireless* World::normalUnit (const juce::String& serial) const
    {
        const auto w = wirelessUnits.find (serial);
        return w != wirelessUnits.end() ? w->second->getNormal() : nullptr;
    }

    void World::showTransmitterStorage (const juce::String& serial)
    {
        const auto id = serial.paddedLeft ('0', 8).toUpperCase();
        const auto root = transmitterDrives.mount ("tx-" + serial, 17 + 16 * transmitterDriveCount++, id.substring (0, 4) + "-" + id.substring (4));

        for (int n = 1; n <= 2; ++n)
            testsupport::writeWav (root.getChildFile ("REC000" + juce::String (n) + ".WAV"), 48000.0, 2, 48000,
                                   [] (int, juce::int64) { return 0.0f; });
    }

    World::~World()
    {
        acceptor.stopThread (5000);
        videoConsoles.clear();
        microphones.clear();
        wirelessUnits.clear();
        consoles.clear();
    }

    bool World::plug (const DeviceArgument& c)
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

    bool World::setPlugged (const juce::String& serial, bool plugged)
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

    juce::File World::consoleKey() const
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".velmaro-runner/console_key");
    }

    std::optional<juce::String> World::addVideoConsole (const juce::String& address, const juce::String& firmware, bool bare)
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

    bool World::removeVideoConsole (const juce::String& address)
    {
        const std::scoped_lock sl (acceptor.lock);
        return videoConsoles.erase (address) != 0;
    }

    std::optional<DeviceUID> World::keyOf (const juce::String& name) const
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

    void World::reachConsoleFiles (VideoConsoleOptions& v)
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

    CorvaneEngineOptions World::makeEngineOptions()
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
}
