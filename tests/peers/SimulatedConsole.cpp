#include "peers/SimulatedConsole.h"

#include "transport/Sync.h"
#include "transport/sync/HidSyncFraming.h"
#include "transport/sync/SyncMessageFormat.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace peers
{
    namespace
    {
        constexpr std::uint8_t reportToApplication = 4;
        constexpr std::uint8_t reportFromApplication = 3;
    }

    class SimulatedConsole::Core : public std::enable_shared_from_this<Core>
    {
    public:
        Core (std::shared_ptr<SimulatedHidBus> b, Options o)
            : bus (std::move (b)),
              options (std::move (o)),
              vendorId (getHidVendorIds().maker),
              tree (buildConsoleTree (options.shape.value_or (ConsoleTreeShape::forProduct (options.productId))))
        {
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
        }

        //==============================================================================
        void plug()
        {
            const std::scoped_lock sl (lock);

            if (getDevice() != nullptr)
                return;

            SimulatedHidDeviceSpec spec;
            spec.vendorId = vendorId;
            spec.productId = options.productId;
            spec.serialNumber = options.serialNumber;
            spec.inputReports = { { reportToApplication, HidSyncFraming::payloadBytes } };
            spec.outputReports = { { reportFromApplication, HidSyncFraming::payloadBytes } };

            auto device = bus->plug (spec);
            std::weak_ptr<Core> weak = shared_from_this();

            device->setOutputHandler ([weak] (SimulatedHidDevice&, const SimulatedHidDevice::Report& report)
            {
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

        std::uint16_t getProductId() const noexcept  { return options.productId; }

        int getDeviceId() const
        {
            return hashDeviceIdentity (vendorId, options.productId, options.serialNumber);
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
        mutable std::mutex lock;        // the tree, the link, the reassembly and the records
        int fullSyncRequests = 0;
        int rejectedMessages = 0;
        std::vector<juce::MemoryBlock> receivedChanges;
        std::vector<juce::MemoryBlock> sentMessages;

        mutable std::mutex sendLock;    // the outgoing reports and the current device
        int sentReports = 0;

        bool isIdle() const
        {
            const std::scoped_lock sl (sendLock);
            return pending.empty() && ! reportInFlight;
        }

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
        }

        // Under `lock`.
        void transmit (juce::MemoryBlock message)
        {
            if (filter && ! filter (message))
                return;

            sentMessages.push_back (message);

            HidSyncFraming::frameMessage (message.getData(), message.getSize(), [this] (juce::MemoryBlock&& report)
            {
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

        /** Sends the queued reports one at a time, paced like a USB link. */
        void sendLoop()
        {
            const auto interval = std::chrono::microseconds (options.reportIntervalMicroseconds);

            for (;;)
            {
                PendingReport report;
                std::shared_ptr<SimulatedHidDevice> device;

                {
                    std::unique_lock lk (sendLock);
                    sendChanged.wait (lk, [this] { return stopping || ! pending.empty(); });

                    if (stopping)
                        return;

                    report = std::move (pending.front());
                    pending.pop_front();
                    device = currentDevice;
                    reportInFlight = true;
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

    void SimulatedConsole::plug()                   { core->plug(); }
    void SimulatedConsole::unplug()                 { core->unplug(); }
    bool SimulatedConsole::isPlugged() const        { return core->getDevice() != nullptr; }
    int SimulatedConsole::getDeviceId() const       { return core->getDeviceId(); }
    std::shared_ptr<SimulatedHidDevice> SimulatedConsole::getHidDevice() const  { return core->getDevice(); }

    std::uint16_t SimulatedConsole::getProductId() const noexcept  { return core->getProductId(); }

    void SimulatedConsole::setProperty (const SyncTreePath& path, int position, const juce::Identifier& name, const juce::var& value)
    {
        core->setProperty (path, position, name, value);
    }

    juce::var SimulatedConsole::getProperty (const SyncTreePath& path, int position, const juce::Identifier& name) const
    {
        return core->getProperty (path, position, name);
    }

    juce::ValueTree SimulatedConsole::copyTree() const                      { return core->copyTree(); }
    void SimulatedConsole::sendFullState()                                  { core->sendFullState(); }
    void SimulatedConsole::sendMessage (const juce::MemoryBlock& message)  { core->sendMessage (message); }

    void SimulatedConsole::sendReport (std::uint8_t reportId, std::vector<std::uint8_t> payload)
    {
        core->sendReport (reportId, std::move (payload));
    }

    void SimulatedConsole::setOutgoingFilter (OutgoingFilter filter)  { core->setOutgoingFilter (std::move (filter)); }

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

    bool SimulatedConsole::isIdle() const  { return core->isIdle(); }
}
