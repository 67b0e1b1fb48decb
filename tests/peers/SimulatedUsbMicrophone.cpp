#include "peers/SimulatedUsbMicrophone.h"

#include "devices/usbmic/AphexFxCoding.h"

#include <juce_events/juce_events.h>

namespace peers
{
    namespace
    {
        constexpr std::uint8_t microphoneAccepted = 0x41;
        constexpr std::uint8_t refusedAnswer = 0x4E;
        constexpr int reportLength = 63;
        constexpr std::uint8_t voiceCommand = 12;
        constexpr std::uint8_t statusCommand = 78;
        constexpr std::uint8_t allProcessorRequests = 255;
        constexpr std::uint16_t noLoader = 0xFFFF;
        constexpr std::uint16_t otaProduct = 35;

        std::uint16_t loaderIdOf (std::uint16_t productId)
        {
            for (const auto& model : getMasterModels())
                if (model.productId == productId && model.vendorId == getHidVendorIds().maker)
                    return model.altProductId;

            return noLoader;
        }

        std::uint16_t versionNumberOf (std::array<int, 3> v) { return (std::uint16_t) ((v[0] << 8) | (v[1] << 4) | v[2]); }

        std::uint32_t littleEndian32 (const std::vector<std::uint8_t>& bytes, size_t at)
        {
            return (std::uint32_t) bytes[at] | ((std::uint32_t) bytes[at + 1] << 8) | ((std::uint32_t) bytes[at + 2] << 16)
                 | ((std::uint32_t) bytes[at + 3] << 24);
        }

        std::vector<std::uint8_t> acknowledgement (std::uint32_t count)
        {
            std::vector<std::uint8_t> ack (15, 0);
            ack[0] = 0x43;

            for (int i = 0; i < 4; ++i)
                ack[(size_t) (6 + i)] = (std::uint8_t) (count >> (8 * i));

            return ack;
        }
    }

    SimulatedUsbMicrophone::SimulatedUsbMicrophone (SimulatedHidBus& b, std::uint16_t pid, std::array<int, 3> firmware,
                                                    const juce::String& serial)
        : bus (b), productId (pid), loaderProductId (loaderIdOf (pid))
    {
        spec.productId = pid;
        spec.serialNumber = serial;
        spec.versionNumber = versionNumberOf (firmware);
        spec.inputReports = { { 2, reportLength }, { 4, reportLength }, { 6, reportLength }, { 8, reportLength }, { 10, reportLength } };
        spec.outputReports = spec.inputReports;
        // The loaders' restart (report 0 on older models) and image blocks; the interface's chunks.
        spec.outputReports[0] = reportLength;
        spec.outputReports[3] = 255;

        if (pid == otaProduct)
            spec.outputReports[4] = 1026;

        // A gate that holds sensible times, so a first read-out needs no repair.
        for (std::uint8_t chain = 0; chain < 2; ++chain)
        {
            const auto address = (std::uint8_t) (chain * 4 + 1);
            setRegisterWord (address, 3, AphexFxCoding::toQ31 (AphexFxCoding::secondsToRate (0.1f)));
            setRegisterWord (address, 4, AphexFxCoding::toQ31 (AphexFxCoding::secondsToRate (0.2f)));
        }

        replug();
    }

    SimulatedUsbMicrophone::~SimulatedUsbMicrophone()
    {
        std::vector<std::thread> running;

        {
            std::scoped_lock sl (lock);
            running = std::move (restarters);
        }

        for (auto& t : running)
            t.join();

        unplug();
    }

    void SimulatedUsbMicrophone::unplug()
    {
        std::scoped_lock sl (plugLock);

        if (device != nullptr)
        {
            device->setOutputHandler (nullptr);
            bus.unplug (device);
        }
    }

    void SimulatedUsbMicrophone::replug()
    {
        std::scoped_lock sl (plugLock);

        if (device != nullptr)
        {
            device->setOutputHandler (nullptr);
            bus.unplug (device);
        }

        SimulatedHidDeviceSpec now;

        {
            std::scoped_lock l (lock);
            now = spec;
        }

        auto plugged = bus.plug (now);
        plugged->setOutputHandler ([this] (SimulatedHidDevice& d, const SimulatedHidDevice::Report& r) { onOutput (d, r); });
        std::scoped_lock l (lock);
        device = plugged;
    }

    int SimulatedUsbMicrophone::getDeviceId() const
    {
        std::scoped_lock sl (lock);
        return hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber);
    }

    //==============================================================================
    void SimulatedUsbMicrophone::setUpdateBehaviour (const Update& behaviour)
    {
        std::scoped_lock sl (lock);
        update = behaviour;
    }

    bool SimulatedUsbMicrophone::isInLoader() const
    {
        std::scoped_lock sl (lock);
        return inLoader;
    }

    std::uint16_t SimulatedUsbMicrophone::getCurrentProductId() const
    {
        std::scoped_lock sl (lock);
        return spec.productId;
    }

    bool SimulatedUsbMicrophone::hasLeft() const
    {
        std::scoped_lock sl (lock);
        return left;
    }

    std::map<int, std::vector<std::uint8_t>> SimulatedUsbMicrophone::getFlashedBlocks() const
    {
        std::scoped_lock sl (lock);
        return flashed;
    }

    std::vector<std::vector<std::uint8_t>> SimulatedUsbMicrophone::getReceivedChunks() const
    {
        std::scoped_lock sl (lock);
        return chunks;
    }

    std::vector<std::uint8_t> SimulatedUsbMicrophone::getRestartReportIds() const
    {
        std::scoped_lock sl (lock);
        return restartReports;
    }

    std::vector<std::uint8_t> SimulatedUsbMicrophone::getUpdateCommands() const
    {
        std::scoped_lock sl (lock);
        return updateCommands;
    }

    void SimulatedUsbMicrophone::restartIntoLoader()
    {
        unplug();

        {
            std::scoped_lock sl (lock);
            spec.productId = loaderProductId;
            spec.versionNumber = versionNumberOf (update.loaderVersion);
            inLoader = true;
        }

        replug();
    }

    void SimulatedUsbMicrophone::restartAs (std::uint16_t newProductId, std::array<int, 3> version, bool loader)
    {
        // Called with the lock held, from the bus's writer: the device leaves and returns on a
        // thread of its own, since the writer may not call back into the bus.
        const int awayMs = update.restartMs;
        restarters.emplace_back ([this, newProductId, version, loader, awayMs] {
            // Its answer, when it gives one, is out before it leaves.
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
            unplug();
            std::this_thread::sleep_for (std::chrono::milliseconds (awayMs));

            {
                std::scoped_lock sl (lock);
                spec.productId = newProductId;
                spec.versionNumber = versionNumberOf (version);
                inLoader = loader;
                nextInPlaceBlock = 0;
            }

            replug();
        });
    }

    void SimulatedUsbMicrophone::leave()
    {
        // Called with the lock held, from the bus's writer, which may not call back into the bus.
        leaving = true;
        restarters.emplace_back ([this] {
            unplug();
            std::scoped_lock sl (lock);
            left = true;
        });
    }

    bool SimulatedUsbMicrophone::onUpdateReport (SimulatedHidDevice& d, const SimulatedHidDevice::Report& report)
    {
        const auto& in = report.payload;
        const bool ota = productId == otaProduct;
        const bool inPlace = loaderProductId == noLoader && ! ota;
        std::vector<std::uint8_t> out;
        std::vector<std::vector<std::uint8_t>> extraAnswers;
        bool confirmAfter = false;

        {
            std::scoped_lock sl (lock);

            if (report.reportId == 3 && (inLoader || inPlace))
            {
                const int index = inPlace ? nextInPlaceBlock++ : currentBlock;

                if (index == update.leavesAt)
                {
                    leave();
                    return true;
                }

                flashed[index].assign (in.begin(), in.begin() + std::min<size_t> (in.size(), update.blockSize));
                out = { 0x50, (std::uint8_t) (index == update.refusedBlock ? refusedAnswer : microphoneAccepted) };
            }
            else if (report.reportId == 4 && ota)
            {
                if ((int) chunks.size() == update.leavesAt)
                {
                    leave();
                    return true;
                }

                const auto n = (size_t) (in[0] | (in[1] << 8));
                chunks.emplace_back (in.begin() + 2, in.begin() + 2 + std::min (n, in.size() - 2));
                otaReceived += (std::uint32_t) n;

                if (otaReceived < otaExpected)
                {
                    if (update.wrongCountFirst && ! otaWrongCountSent)
                    {
                        otaWrongCountSent = true;
                        extraAnswers.push_back (acknowledgement (otaReceived + 1));
                    }

                    out = acknowledgement (otaReceived);
                }
                else if (update.refusedTransfers > 0)
                {
                    --update.refusedTransfers;
                    out = { 0x57, refusedAnswer };
                }
                else if (update.unconfirmedTransfers > 0)
                {
                    --update.unconfirmedTransfers;
                    return true;
                }
                else
                    out = { 0x57, microphoneAccepted };
            }
            else if ((report.reportId == 0 || report.reportId == 2) && ! in.empty() && in[0] == 0x52)
            {
                restartReports.push_back (report.reportId);
                updateCommands.push_back (in[0]);

                if (ota)
                    restartAs (productId, update.versionAfter, false);
                else if (inLoader && takingExtra)
                {
                    // The extra image renews the loader; it returns to the loader, now current.
                    takingExtra = false;
                    update.loaderVersion = { 1, 0, 3 };
                    restartAs (loaderProductId, update.loaderVersion, true);
                }
                else if (inLoader)
                    restartAs (productId, update.versionAfter, false);
                else if (loaderProductId != noLoader && ! update.ignoresRestart)
                    restartAs (loaderProductId, update.loaderVersion, true);

                return true;
            }
            else if (report.reportId == 2 && ! in.empty() && (in[0] == 0x49 || in[0] == 0x45 || in[0] == 0x55 || in[0] == 0x57))
            {
                updateCommands.push_back (in[0]);
                out = { in[0], microphoneAccepted };

                if (in[0] == 0x49)
                    out.insert (out.end(), { 0, 0, (std::uint8_t) (update.blockSize & 0xFF), (std::uint8_t) (update.blockSize >> 8) });
                else if (in[0] == 0x45)
                    currentBlock = in[1] | (in[2] << 8);
                else if (in[0] == 0x55)
                {
                    out[1] = update.extraStatus;
                    takingExtra = true;

                    // Accepted, the loader restarts to take the extra image; declined, it stays.
                    if (update.extraStatus == microphoneAccepted)
                        restartAs (loaderProductId, update.loaderVersion, true);
                }
                else if (ota)
                {
                    otaExpected = littleEndian32 (in, 1);
                    otaReceived = 0;
                    otaWrongCountSent = false;

                    // Nothing to receive: the confirmation follows at once.
                    if (otaExpected == 0)
                        confirmAfter = true;
                }
            }
            else
                return false;

            const auto* mm = juce::MessageManager::getInstanceWithoutCreating();
            log.push_back ({ report.reportId, in, std::chrono::steady_clock::now(), mm != nullptr && mm->isThisTheMessageThread() });
        }

        for (auto& a : extraAnswers)
            answer (d, 2, std::move (a));

        answer (d, 2, std::move (out));

        if (confirmAfter)
            answer (d, 2, { 0x57, microphoneAccepted });

        return true;
    }

    //==============================================================================
    void SimulatedUsbMicrophone::setSetting (std::uint8_t number, std::uint8_t value)
    {
        std::scoped_lock sl (lock);
        settings[number] = value;
    }

    std::uint8_t SimulatedUsbMicrophone::getSetting (std::uint8_t number) const
    {
        std::scoped_lock sl (lock);
        auto it = settings.find (number);
        return it != settings.end() ? it->second : 0;
    }

    void SimulatedUsbMicrophone::setVoiceControl (int index, std::uint8_t value)
    {
        std::scoped_lock sl (lock);
        voice[(size_t) index] = value;
    }

    std::uint8_t SimulatedUsbMicrophone::getVoiceControl (int index) const
    {
        std::scoped_lock sl (lock);
        return voice[(size_t) index];
    }

    std::vector<std::uint8_t> SimulatedUsbMicrophone::getRegister (std::uint8_t address, int index) const
    {
        std::scoped_lock sl (lock);
        auto it = registers.find ({ address, index });
        return it != registers.end() ? it->second : std::vector<std::uint8_t> (25, 0);
    }

    void SimulatedUsbMicrophone::setRegister (std::uint8_t address, int index, std::vector<std::uint8_t> bytes)
    {
        bytes.resize (25, 0);
        std::scoped_lock sl (lock);
        registers[{ address, index }] = std::move (bytes);
    }

    void SimulatedUsbMicrophone::setRegisterWord (std::uint8_t address, int index, std::int32_t word)
    {
        const auto u = (std::uint32_t) word;
        setRegister (address, index, { (std::uint8_t) u, (std::uint8_t) (u >> 8), (std::uint8_t) (u >> 16), (std::uint8_t) (u >> 24) });
    }

    std::vector<std::uint8_t> SimulatedUsbMicrophone::getBlock (std::uint8_t address) const
    {
        std::scoped_lock sl (lock);
        auto it = blocks.find (address);
        return it != blocks.end() ? it->second : std::vector<std::uint8_t> (26, 0);
    }

    void SimulatedUsbMicrophone::setBlock (std::uint8_t address, std::vector<std::uint8_t> bytes)
    {
        bytes.resize (26, 0);
        std::scoped_lock sl (lock);
        blocks[address] = std::move (bytes);
    }

    void SimulatedUsbMicrophone::refuse (std::uint8_t number, bool shouldRefuse)
    {
        std::scoped_lock sl (lock);

        if (shouldRefuse)
            refused.insert (number);
        else
            refused.erase (number);
    }

    void SimulatedUsbMicrophone::setSilent (bool shouldBeSilent)
    {
        std::scoped_lock sl (lock);
        silent = shouldBeSilent;
    }

    void SimulatedUsbMicrophone::setAnswerDelay (int milliseconds)
    {
        std::scoped_lock sl (lock);
        answerDelayMs = milliseconds;
    }

    void SimulatedUsbMicrophone::holdAnswers()
    {
        std::scoped_lock sl (lock);
        holding = true;
    }

    void SimulatedUsbMicrophone::releaseAnswers()
    {
        std::scoped_lock pl (plugLock);
        std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> waiting;

        {
            std::scoped_lock sl (lock);
            holding = false;
            waiting.swap (held);
        }

        if (device != nullptr)
            for (auto& [reportId, payload] : waiting)
                device->pushInputReport (reportId, std::move (payload));
    }

    std::vector<SimulatedUsbMicrophone::Packet> SimulatedUsbMicrophone::getLog() const
    {
        std::scoped_lock sl (lock);
        return log;
    }

    void SimulatedUsbMicrophone::clearLog()
    {
        std::scoped_lock sl (lock);
        log.clear();
    }

    std::vector<std::pair<std::uint8_t, std::uint8_t>> SimulatedUsbMicrophone::getSets() const
    {
        std::vector<std::pair<std::uint8_t, std::uint8_t>> sets;

        for (auto& p : getLog())
            if (p.reportId != processorReportId() && p.payload.size() >= 3 && p.payload[1] == 0)
                sets.emplace_back (p.payload[0], p.payload[0] == voiceCommand ? p.payload[3] : p.payload[2]);

        return sets;
    }

    std::vector<SimulatedUsbMicrophone::Packet> SimulatedUsbMicrophone::getProcessorRequests() const
    {
        std::vector<Packet> requests;

        for (auto& p : getLog())
            if (p.reportId == processorReportId())
                requests.push_back (p);

        return requests;
    }

    //==============================================================================
    void SimulatedUsbMicrophone::answer (SimulatedHidDevice& d, std::uint8_t reportId, std::vector<std::uint8_t> payload)
    {
        int delay = 0;

        {
            std::scoped_lock sl (lock);

            if (silent)
                return;

            if (holding)
            {
                held.emplace_back (reportId, std::move (payload));
                return;
            }

            delay = answerDelayMs;
        }

        if (delay > 0)
            d.pushInputReportAfter (delay, reportId, std::move (payload));
        else
            d.pushInputReport (reportId, std::move (payload));
    }

    void SimulatedUsbMicrophone::onOutput (SimulatedHidDevice& d, const SimulatedHidDevice::Report& report)
    {
        const auto& in = report.payload;

        {
            // On its way off the bus: what still reaches it is lost.
            std::scoped_lock sl (lock);

            if (leaving)
                return;
        }

        if (in.size() < 3 || onUpdateReport (d, report))
            return;

        std::vector<std::uint8_t> out (28, 0);
        out[0] = in[0];

        {
            std::scoped_lock sl (lock);
            const auto* mm = juce::MessageManager::getInstanceWithoutCreating();
            log.push_back ({ report.reportId, in, std::chrono::steady_clock::now(), mm != nullptr && mm->isThisTheMessageThread() });

            if (report.reportId == processorReportId())
            {
                out[1] = refused.count (allProcessorRequests) > 0 ? refusedAnswer : microphoneAccepted;
                const auto address = in[0];
                const int index = in[2];

                switch (in[1])
                {
                    case 0:
                        blocks[address].assign (in.begin() + 2, in.begin() + std::min<size_t> (in.size(), 28));
                        break;
                    case 1:
                    {
                        auto it = blocks.find (address);
                        if (it != blocks.end())
                            std::copy (it->second.begin(), it->second.begin() + std::min<size_t> (it->second.size(), 26), out.begin() + 2);
                        break;
                    }
                    case 2:
                        registers[{ address, index }].assign (in.begin() + 3, in.begin() + std::min<size_t> (in.size(), 28));
                        break;
                    case 3:
                    {
                        auto it = registers.find ({ address, index });
                        if (it != registers.end())
                            std::copy (it->second.begin(), it->second.begin() + std::min<size_t> (it->second.size(), 26), out.begin() + 2);
                        break;
                    }
                    default:
                        out[1] = refusedAnswer;
                        break;
                }
            }
            else
            {
                const auto number = in[0];
                const bool isSet = in[1] == 0;
                out[1] = refused.count (number) > 0 ? refusedAnswer : microphoneAccepted;
                out.resize (27);

                if (number == voiceCommand && in.size() >= 4)
                {
                    const auto index = (size_t) std::min<int> (in[2], 2);

                    if (isSet && out[1] == microphoneAccepted)
                        voice[index] = in[3];

                    out[2] = in[2];
                    out[3] = voice[index];
                }
                else if (number != statusCommand || ! isSet)
                {
                    if (isSet && out[1] == microphoneAccepted)
                        settings[number] = in[2];

                    out[2] = settings[number];
                }
            }
        }

        answer (d, report.reportId, std::move (out));
    }
}
