#include "peers/SimulatedConsole.h"

#include "peers/SyncChanges.h"

#include "model/ConsoleIds.h"
#include "model/ConsoleNames.h"

#include "model/sync/Sync.h"
#include "transport/sync/HidSyncFraming.h"
#include "updates/firmware/console/Velmaro2FirmwareUpdater.h"
#include "model/sync/SyncMessageFormat.h"

#include <juce_cryptography/juce_cryptography.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace peers
{
    namespace
    {
        constexpr std::uint8_t reportToApplication = 4;
        constexpr std::uint8_t reportFromApplication = 3;

        // Firmware update commands and their replies travel in report 1 both ways.
        constexpr std::uint8_t updateReport = 1;
        constexpr int updateReportBytes = 63;

        constexpr std::uint8_t volumeIdCommand = 0x56;
        constexpr std::uint8_t massStorageCommand = 0x4D;
        constexpr std::uint8_t fullUpdateCommand = 0x52;
        constexpr std::uint8_t installCommand = 0x55;
        constexpr std::uint8_t accepted = 0x41;
        constexpr std::uint8_t refused = 0x4E;

        /** The HID release number the console reports: major, then minor and patch a nibble each. */
        std::uint16_t toReleaseNumber (FirmwareVersion version)
        {
            jassert (version.minor < 16 && version.patch < 16);
            return (std::uint16_t) ((version.major << 8) | ((version.minor & 0x0F) << 4) | (version.patch & 0x0F));
        }

        /** The version text inside a firmware archive (member "VERSION" of a gzip'd tar). */
        juce::String readArchiveVersion (const juce::File& archive)
        {
            auto file = std::make_unique<juce::FileInputStream> (archive);

            if (! file->openedOk())
                return {};

            juce::GZIPDecompressorInputStream tar (file.release(), true, juce::GZIPDecompressorInputStream::gzipFormat);

            for (;;)
            {
                char header[512] {};

                if (tar.read (header, 512) != 512 || header[0] == 0)
                    return {};

                const juce::String name (juce::CharPointer_UTF8 (header), (size_t) strnlen (header, 100));
                const auto size = juce::String (juce::CharPointer_UTF8 (header + 124), (size_t) strnlen (header + 124, 12)).trim();
                juce::int64 bytes = 0;

                for (auto c : size)
                    bytes = bytes * 8 + (c - '0');

                const auto padded = (bytes + 511) / 512 * 512;

                if (name == "VERSION" || name == "./VERSION")
                {
                    juce::MemoryBlock content;
                    tar.readIntoMemoryBlock (content, (ssize_t) bytes);
                    return content.toString().trim();
                }

                tar.skipNextBytes (padded);
            }
        }
    }

    class SimulatedConsole::Core : public std::enable_shared_from_this<Core>
    {
    public:
        Core (std::shared_ptr<SimulatedHidBus> b, Options o)
            : bus (std::move (b)),
              options (std::move (o)),
              vendorId (getHidVendorIds().maker),
              productId (options.productId),
              tree (buildConsoleTree (options.shape.value_or (ConsoleTreeShape::forProduct (options.productId))))
        {
            firmwareVersion = options.firmwareVersion;
            mounted = options.update.mountedAtStart;
            // Plugged in, it is at rest: a test that needs it busy (resetting, recording,
            // importing a show) sets that itself.
            settleAtRest (tree);
            // Its system says the firmware it runs, as its USB version does.
            tree.getChildWithName (ConsoleIds::SYSTEM).setProperty (ConsoleIds::systemFirmwareVersion, firmwareVersion.toString(), nullptr);
            drive.createDirectory();
            link = std::make_unique<TreeLink> (*this);
            sender = std::thread ([this] { sendLoop(); });
        }

        ~Core()
        {
            jassert (! sender.joinable());
        }

        /** Ends the sending thread and leaves the bus. Called by the owner before letting go. */
        void shutDown()
        {
            {
                const std::scoped_lock sl (sendLock);
                stopping = true;
            }

            sendChanged.notify_all();

            if (sender.joinable())
                sender.join();

            unplug();
            drive.deleteRecursively();
        }

        //==============================================================================
        void plug()
        {
            const std::scoped_lock sl (lock);

            if (getDevice() != nullptr)
                return;

            SimulatedHidDeviceSpec spec;
            spec.vendorId = vendorId;
            spec.productId = productId;
            spec.serialNumber = options.serialNumber;
            spec.versionNumber = toReleaseNumber (firmwareVersion);
            spec.inputReports = { { reportToApplication, HidSyncFraming::payloadBytes }, { updateReport, updateReportBytes } };
            spec.outputReports = { { reportFromApplication, HidSyncFraming::payloadBytes }, { updateReport, updateReportBytes } };

            auto device = bus->plug (spec);
            std::weak_ptr<Core> weak = shared_from_this();

            device->setOutputHandler ([weak] (SimulatedHidDevice&, const SimulatedHidDevice::Report& report) {
                if (auto core = weak.lock())
                    core->handleOutputReport (report);
            });

            reassembler.reset();

            const std::scoped_lock sendSl (sendLock);
            currentDevice = device;
        }

        void unplug()
        {
            std::shared_ptr<SimulatedHidDevice> device;

            {
                const std::scoped_lock sl (lock);
                reassembler.reset();
                mounted = false;   // its drive goes with the cable

                const std::scoped_lock sendSl (sendLock);
                device = std::move (currentDevice);
                currentDevice = nullptr;
                pending.clear();
            }

            if (device != nullptr)
            {
                device->setOutputHandler (nullptr);
                bus->unplug (device);
            }
        }

        std::shared_ptr<SimulatedHidDevice> getDevice() const
        {
            const std::scoped_lock sl (sendLock);
            return currentDevice;
        }

        std::uint16_t getProductId() const noexcept { return productId; }

        int getDeviceId() const
        {
            return hashDeviceIdentity (vendorId, productId, options.serialNumber);
        }

        //==============================================================================
        void setProperty (const SyncTreePath& path, int position, const juce::Identifier& name, const juce::var& value)
        {
            const std::scoped_lock sl (lock);
            auto node = findOrCreateNode (path, position);
            node.setProperty (name, value, nullptr);
        }

        juce::var getProperty (const SyncTreePath& path, int position, const juce::Identifier& name) const
        {
            const std::scoped_lock sl (lock);
            auto node = findNode (path, position);
            return node.isValid() ? node.getProperty (name) : juce::var();
        }

        juce::ValueTree copyTree() const
        {
            const std::scoped_lock sl (lock);
            return tree.createCopy();
        }

        void sendFullState()
        {
            const std::scoped_lock sl (lock);
            link->sendFullSyncCallback();
        }

        void sendMessage (const juce::MemoryBlock& message)
        {
            const std::scoped_lock sl (lock);
            transmit (message);
        }

        void sendReport (std::uint8_t reportId, std::vector<std::uint8_t> payload)
        {
            enqueue (reportId, std::move (payload));
        }

        void setOutgoingFilter (OutgoingFilter f)
        {
            const std::scoped_lock sl (lock);
            filter = std::move (f);
        }

        //==============================================================================
        mutable std::mutex lock;   // the tree, the link, the reassembly and the records
        int fullSyncRequests = 0;
        int rejectedMessages = 0;
        std::vector<juce::MemoryBlock> receivedChanges;
        std::vector<juce::MemoryBlock> sentMessages;

        mutable std::mutex sendLock;   // the outgoing reports and the current device
        int sentReports = 0;

        bool isIdle() const
        {
            const std::scoped_lock sl (sendLock);
            return pending.empty() && ! reportInFlight;
        }

        //==============================================================================
        std::vector<FirmwareVolumes::Volume> listVolumes() const
        {
            const std::scoped_lock sl (lock);
            auto volumes = otherVolumes;

            if (mounted && getDevice() != nullptr)
                volumes.push_back ({ drive, options.update.driveSerial });

            std::sort (volumes.begin(), volumes.end(), [] (const FirmwareVolumes::Volume& a, const FirmwareVolumes::Volume& b) {
                return a.root.getFullPathName() < b.root.getFullPathName();
            });

            return volumes;
        }

        void ejectVolume (const juce::File& root)
        {
            const std::scoped_lock sl (lock);

            if (root == drive)
                mounted = false;
        }

        const juce::File drive { juce::File::createTempFile ("velmaro-console-drive") };

        // Guarded by `lock`: the update side.
        FirmwareVersion firmwareVersion;
        bool mounted = false;
        std::vector<std::uint8_t> updateCommands;
        std::function<void (std::uint8_t)> commandObserver;
        std::vector<FirmwareVolumes::Volume> otherVolumes;
        juce::String installProblem;
        int installsToRefuse = 0;
        int installAttempts = 0;

    private:
        /** The console's own synchroniser: everything that changes its tree goes out, except
            what it is applying from the application. */
        struct TreeLink : public juce::ValueTreeSynchroniser
        {
            explicit TreeLink (Core& c) : juce::ValueTreeSynchroniser (c.tree), core (c) {}

            void stateChanged (const void* data, size_t numBytes) override
            {
                if (! core.applying)
                    core.transmit (juce::MemoryBlock (data, numBytes));
            }

            Core& core;
        };

        // Called on the registry's writer thread, for each report the application writes.
        void handleOutputReport (const SimulatedHidDevice::Report& report)
        {
            if (report.reportId == updateReport)
            {
                if (! report.payload.empty())
                    handleUpdateCommand (report.payload[0]);

                return;
            }

            if (report.reportId != reportFromApplication)
                return;

            const std::scoped_lock sl (lock);

            if (auto message = reassembler.addReport (report.payload.data(), report.payload.size()))
                handleMessage (*message);
        }

        void handleMessage (const juce::MemoryBlock& message)
        {
            if (message.isEmpty())
                return;

            if (message == fullSyncRequest())
            {
                ++fullSyncRequests;
                link->sendFullSyncCallback();
                return;
            }

            if (! SyncMessageFormat::isWellFormed (message.getData(), message.getSize()))
            {
                ++rejectedMessages;
                return;
            }

            receivedChanges.push_back (message);
            const juce::ScopedValueSetter<bool> svs (applying, true);

            if (SyncMessageFormat::isFullState (message.getData(), message.getSize()))
            {
                link.reset();
                tree = juce::ValueTree::readFromData (message.begin() + 1, message.getSize() - 1);
                link = std::make_unique<TreeLink> (*this);
                return;
            }

            juce::ValueTreeSynchroniser::applyChange (tree, message.getData(), message.getSize(), nullptr);
            followPairingRequests (message);
            followStorageRequests (message);
        }

        /** Transfer Mode shows the pad storage on the drive; a remount request is answered
            after a while by reporting the flag false again, as the console's own change.
            Under `lock`. */
        void followStorageRequests (const juce::MemoryBlock& message)
        {
            const auto change = decodePropertyChange (message);

            if (! change.has_value())
                return;

            if (change->property == ConsoleIds::transferModeType.toString() && (int) change->value == 2)
            {
                const auto pads = drive.getChildFile (ConsoleNames::padsFolderName);

                for (int i = 1; i <= padFolderCount; ++i)
                    pads.getChildFile (juce::String (i)).createDirectory();
            }
            else if (change->property == ConsoleIds::remountPadStorage.toString() && (bool) change->value)
            {
                schedule (remountDelayMs, [this] {
                    const std::scoped_lock l (lock);
                    findOrCreateNode ({ ConsoleIds::SYSTEM }, -1).setProperty (ConsoleIds::remountPadStorage, false, nullptr);
                });
            }
        }

        /** The receiver's answers to the application's pairing requests: run later, as the
            console's own changes. Under `lock`. */
        void followPairingRequests (const juce::MemoryBlock& message)
        {
            const auto change = decodePropertyChange (message);

            if (! change.has_value())
                return;

            if (change->property == ConsoleIds::radioPair.toString() && change->value.isInt() && (int) change->value >= 0)
            {
                const int source = change->value;
                schedule (options.pairing.delayMs, [this, source] {
                    const std::scoped_lock l (lock);
                    completePairing (source);
                });
            }
            else if (change->property == ConsoleIds::radioUnpair.toString() && change->value.toString().isNotEmpty())
            {
                const auto serial = change->value.toString();
                schedule (0, [this, serial] {
                    const std::scoped_lock l (lock);
                    forgetTransmitter (serial);
                });
            }
        }

        // Under `lock`.
        void completePairing (int source)
        {
            namespace ids = ConsoleIds;
            auto radio = findOrCreateNode ({ ids::RADIO }, -1);

            for (auto record : radio)
            {
                if (! record.hasType (ids::RADIOTX) || record[ids::txDeviceSN].toString().isNotEmpty())
                    continue;

                const auto serial = options.pairing.serialPrefix + juce::String (++transmittersPaired);
                record.setProperty (ids::txDeviceSN, serial, nullptr);
                record.setProperty (ids::txDeviceType, options.pairing.deviceType, nullptr);
                record.setProperty (ids::txConnected, true, nullptr);
                findOrCreateNode ({ ids::INPUTSOURCE }, source).setProperty (ids::inputWirelessSN, serial, nullptr);

                const auto previous = SyncSignalRecord::decode (radio[ids::radioPaired]);
                radio.setProperty (ids::radioPaired, SyncSignalRecord { source, ! (bool) previous.toggle }.serialise(), nullptr);
                break;
            }

            radio.setProperty (ids::radioPair, -1, nullptr);
        }

        // Under `lock`.
        void forgetTransmitter (const juce::String& serial)
        {
            namespace ids = ConsoleIds;

            for (auto record : findOrCreateNode ({ ids::RADIO }, -1))
            {
                if (record.hasType (ids::RADIOTX) && record[ids::txDeviceSN].toString() == serial)
                {
                    record.setProperty (ids::txDeviceSN, juce::String(), nullptr);
                    record.setProperty (ids::txConnected, false, nullptr);
                    record.setProperty (ids::txDeviceType, -1, nullptr);
                }
            }
        }

        int transmittersPaired = 0;

        /** Its pad storage in Transfer Mode: one folder per pad. */
        static constexpr int padFolderCount = 64;
        /** How long it takes to remount its pad storage when asked. */
        static constexpr int remountDelayMs = 100;

        void handleUpdateCommand (std::uint8_t code)
        {
            std::function<void (std::uint8_t)> observer;

            {
                const std::scoped_lock sl (lock);
                observer = commandObserver;
            }

            if (observer)
                observer (code);

            const std::scoped_lock sl (lock);
            updateCommands.push_back (code);

            const auto& behaviour = options.update;

            if (! behaviour.answerCommands)
                return;

            switch (code)
            {
                case volumeIdCommand:
                    reply (accepted, behaviour.reportedVolumeId);
                    break;

                case fullUpdateCommand:
                    reply (accepted);
                    break;

                case massStorageCommand:
                    reply (behaviour.massStorageReply);

                    if (behaviour.massStorageReply == accepted && behaviour.mountsOnRequest)
                    {
                        schedule (behaviour.mountDelayMs, [this] {
                            const std::scoped_lock l (lock);
                            mounted = getDevice() != nullptr;
                        });
                    }

                    break;

                case installCommand:
                {
                    FirmwareVersion newVersion;
                    ++installAttempts;
                    installProblem = checkPackage (newVersion);

                    if (installProblem.isEmpty() && installsToRefuse > 0)
                    {
                        --installsToRefuse;
                        installProblem = "refused as the test asked";
                    }

                    if (installProblem.isNotEmpty())
                    {
                        reply (refused);
                        break;
                    }

                    reply (accepted);

                    // Installing: gone from the bus for a while, then back with the new system.
                    schedule (behaviour.leaveDelayMs, [this] { unplug(); });

                    schedule (behaviour.leaveDelayMs + behaviour.absentMs, [this, newVersion] {
                        {
                            const std::scoped_lock l (lock);
                            firmwareVersion = newVersion;
                            findOrCreateNode ({ ConsoleIds::SYSTEM }, -1)
                                .setProperty (ConsoleIds::systemFirmwareVersion, newVersion.toString(), nullptr);

                            if (options.update.productIdAfterInstall != 0)
                                productId = options.update.productIdAfterInstall;
                        }

                        plug();
                    });

                    break;
                }

                default:
                    reply (refused);
                    break;
            }
        }

        // Under `lock`.
        void reply (std::uint8_t first, const juce::String& text = {})
        {
            std::vector<std::uint8_t> payload ((size_t) updateReportBytes, 0);
            payload[0] = first;

            for (int i = 0; i < text.length() && i < updateReportBytes - 1; ++i)
                payload[(size_t) i + 1] = (std::uint8_t) text[i];

            enqueue (updateReport, std::move (payload));
        }

        // Under `lock`: what the console's own installer checks before it takes a package.
        juce::String checkPackage (FirmwareVersion& newVersion) const
        {
            const auto md5File = drive.getChildFile ("archive.md5");
            const auto archive = drive.getChildFile ("archive.tar.gz");

            if (! md5File.existsAsFile() || ! archive.existsAsFile())
                return "no package on the drive";

            if (md5File.loadFileAsString().trim().toLowerCase() != juce::MD5 (archive).toHexString())
                return "package does not match its checksum";

            newVersion = FirmwareVersion::fromString (readArchiveVersion (archive));

            if (newVersion.isZero())
                return "no version in the package";

            return {};
        }

        /** Runs the event on the sending thread once the delay has passed. */
        void schedule (int delayMs, std::function<void()> event)
        {
            {
                const std::scoped_lock sl (sendLock);
                events.emplace (std::chrono::steady_clock::now() + std::chrono::milliseconds (delayMs), std::move (event));
            }

            sendChanged.notify_all();
        }

        // Under `lock`.
        void transmit (juce::MemoryBlock message)
        {
            if (filter && ! filter (message))
                return;

            sentMessages.push_back (message);

            HidSyncFraming::frameMessage (message.getData(), message.getSize(), [this] (juce::MemoryBlock&& report) {
                const auto* bytes = static_cast<const std::uint8_t*> (report.getData());
                enqueue (reportToApplication, std::vector<std::uint8_t> (bytes, bytes + report.getSize()));
            });
        }

        void enqueue (std::uint8_t reportId, std::vector<std::uint8_t> payload)
        {
            {
                const std::scoped_lock sl (sendLock);

                if (currentDevice == nullptr)
                    return;

                pending.push_back ({ reportId, std::move (payload) });
            }

            sendChanged.notify_all();
        }

        /** Sends the queued reports one at a time, paced like a USB link, and runs the
            scheduled events when they are due. */
        void sendLoop()
        {
            const auto interval = std::chrono::microseconds (options.reportIntervalMicroseconds);

            for (;;)
            {
                PendingReport report;
                std::shared_ptr<SimulatedHidDevice> device;
                std::function<void()> event;

                {
                    std::unique_lock lk (sendLock);

                    for (;;)
                    {
                        if (stopping)
                            return;

                        if (! events.empty() && events.begin()->first <= std::chrono::steady_clock::now())
                        {
                            event = std::move (events.begin()->second);
                            events.erase (events.begin());
                            break;
                        }

                        if (! pending.empty())
                            break;

                        if (events.empty())
                            sendChanged.wait (lk);
                        else
                            sendChanged.wait_until (lk, events.begin()->first);
                    }

                    if (! event)
                    {
                        report = std::move (pending.front());
                        pending.pop_front();
                        device = currentDevice;
                        reportInFlight = true;
                    }
                }

                if (event)
                {
                    event();
                    continue;
                }

                if (device != nullptr)
                    device->pushInputReport (report.reportId, std::move (report.payload));

                {
                    const std::scoped_lock sl (sendLock);
                    ++sentReports;
                    reportInFlight = false;
                }

                std::this_thread::sleep_for (interval);
            }
        }

        juce::ValueTree findNode (const SyncTreePath& path, int position) const
        {
            if (path.empty())
                return tree;

            auto parent = findParentByPath (path, tree);

            if (! parent.isValid())
                return {};

            return position < 0 ? parent.getChildWithName (path.back())
                                : findChildWithIndex (parent, path.back(), position);
        }

        juce::ValueTree findOrCreateNode (const SyncTreePath& path, int position)
        {
            if (position < 0)
                return getOrCreateChildByPath (path, tree, nullptr);

            auto parent = getOrCreateParentByPath (path, tree, nullptr);

            for (;;)
            {
                if (auto node = findChildWithIndex (parent, path.back(), position); node.isValid())
                    return node;

                parent.appendChild (juce::ValueTree (path.back()), nullptr);
            }
        }

        struct PendingReport
        {
            std::uint8_t reportId = 0;
            std::vector<std::uint8_t> payload;
        };

        std::shared_ptr<SimulatedHidBus> bus;
        const Options options;
        const std::uint16_t vendorId;
        std::atomic<std::uint16_t> productId;

        // Guarded by `lock`.
        juce::ValueTree tree;
        std::unique_ptr<TreeLink> link;
        HidSyncFraming::Reassembler reassembler;
        OutgoingFilter filter;
        bool applying = false;

        // Guarded by `sendLock`.
        std::condition_variable sendChanged;
        std::deque<PendingReport> pending;
        std::shared_ptr<SimulatedHidDevice> currentDevice;
        std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> events;
        bool reportInFlight = false;
        bool stopping = false;

        std::thread sender;
    };

    //==============================================================================
    SimulatedConsole::SimulatedConsole (std::shared_ptr<SimulatedHidBus> bus)
        : SimulatedConsole (std::move (bus), Options {})
    {
    }

    SimulatedConsole::SimulatedConsole (std::shared_ptr<SimulatedHidBus> bus, Options options)
    {
        const bool plugNow = options.plugged;
        core = std::make_shared<Core> (std::move (bus), std::move (options));

        if (plugNow)
            core->plug();
    }

    SimulatedConsole::~SimulatedConsole()
    {
        core->shutDown();
    }

    void SimulatedConsole::plug() { core->plug(); }
    void SimulatedConsole::unplug() { core->unplug(); }
    bool SimulatedConsole::isPlugged() const { return core->getDevice() != nullptr; }
    int SimulatedConsole::getDeviceId() const { return core->getDeviceId(); }
    std::shared_ptr<SimulatedHidDevice> SimulatedConsole::getHidDevice() const { return core->getDevice(); }

    std::uint16_t SimulatedConsole::getProductId() const noexcept { return core->getProductId(); }

    void SimulatedConsole::setProperty (const SyncTreePath& path, int position, const juce::Identifier& name, const juce::var& value)
    {
        core->setProperty (path, position, name, value);
    }

    juce::var SimulatedConsole::getProperty (const SyncTreePath& path, int position, const juce::Identifier& name) const
    {
        return core->getProperty (path, position, name);
    }

    juce::ValueTree SimulatedConsole::copyTree() const { return core->copyTree(); }
    void SimulatedConsole::sendFullState() { core->sendFullState(); }
    void SimulatedConsole::sendMessage (const juce::MemoryBlock& message) { core->sendMessage (message); }

    void SimulatedConsole::sendReport (std::uint8_t reportId, std::vector<std::uint8_t> payload)
    {
        core->sendReport (reportId, std::move (payload));
    }

    void SimulatedConsole::setOutgoingFilter (OutgoingFilter filter) { core->setOutgoingFilter (std::move (filter)); }

    int SimulatedConsole::getFullSyncRequestCount() const
    {
        const std::scoped_lock sl (core->lock);
        return core->fullSyncRequests;
    }

    std::vector<juce::MemoryBlock> SimulatedConsole::getReceivedChanges() const
    {
        const std::scoped_lock sl (core->lock);
        return core->receivedChanges;
    }

    int SimulatedConsole::getRejectedMessageCount() const
    {
        const std::scoped_lock sl (core->lock);
        return core->rejectedMessages;
    }

    void SimulatedConsole::clearReceived()
    {
        const std::scoped_lock sl (core->lock);
        core->receivedChanges.clear();
        core->fullSyncRequests = 0;
        core->rejectedMessages = 0;
    }

    std::vector<juce::MemoryBlock> SimulatedConsole::getSentMessages() const
    {
        const std::scoped_lock sl (core->lock);
        return core->sentMessages;
    }

    int SimulatedConsole::getSentReportCount() const
    {
        const std::scoped_lock sl (core->sendLock);
        return core->sentReports;
    }

    bool SimulatedConsole::isIdle() const { return core->isIdle(); }

    //==============================================================================
    FirmwareVersion SimulatedConsole::getFirmwareVersion() const
    {
        const std::scoped_lock sl (core->lock);
        return core->firmwareVersion;
    }

    juce::File SimulatedConsole::getDriveFolder() const { return core->drive; }

    bool SimulatedConsole::isDriveMounted() const
    {
        const std::scoped_lock sl (core->lock);
        return core->mounted;
    }

    void SimulatedConsole::addOtherVolume (const juce::File& root, const juce::String& serial)
    {
        const std::scoped_lock sl (core->lock);
        core->otherVolumes.push_back ({ root, serial });
    }

    std::vector<std::uint8_t> SimulatedConsole::getUpdateCommands() const
    {
        const std::scoped_lock sl (core->lock);
        return core->updateCommands;
    }

    bool SimulatedConsole::hasReceivedUpdateCommand (std::uint8_t code) const
    {
        const auto commands = getUpdateCommands();
        return std::find (commands.begin(), commands.end(), code) != commands.end();
    }

    void SimulatedConsole::setUpdateCommandObserver (std::function<void (std::uint8_t)> observer)
    {
        const std::scoped_lock sl (core->lock);
        core->commandObserver = std::move (observer);
    }

    void SimulatedConsole::refuseNextInstalls (int count)
    {
        const std::scoped_lock l (core->lock);
        core->installsToRefuse = count;
    }

    int SimulatedConsole::getInstallAttempts() const
    {
        const std::scoped_lock l (core->lock);
        return core->installAttempts;
    }

    juce::String SimulatedConsole::getInstallProblem() const
    {
        const std::scoped_lock sl (core->lock);
        return core->installProblem;
    }

    Velmaro2UpdateTiming SimulatedConsole::quickUpdateTiming (juce::uint32 volumeLimitMs)
    {
        Velmaro2UpdateTiming t;
        t.volumeLimitMs = volumeLimitMs;
        t.stepLimitMs = 8000;
        t.sliceIntervalMs = 10;
        t.commandReplyTimeoutMs = 300;
        t.volumeIdRetryDelayMs = 50;
        t.volumeIdRereadMs = 30;
        t.ejectDelayMs = 10;
        t.installDurationMs = 1000;
        return t;
    }

    std::vector<FirmwareVolumes::Volume> SimulatedConsole::listVolumes() { return core->listVolumes(); }
    void SimulatedConsole::ejectVolume (const juce::File& root) { core->ejectVolume (root); }
}
