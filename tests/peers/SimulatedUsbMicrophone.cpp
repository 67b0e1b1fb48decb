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
    }

    SimulatedUsbMicrophone::SimulatedUsbMicrophone (SimulatedHidBus& b, std::uint16_t pid, std::array<int, 3> firmware,
                                                    const juce::String& serial)
        : bus (b), productId (pid)
    {
        spec.productId = pid;
        spec.serialNumber = serial;
        spec.versionNumber = (std::uint16_t) ((firmware[0] << 8) | (firmware[1] << 4) | firmware[2]);
        spec.inputReports = { { 2, reportLength }, { 4, reportLength }, { 6, reportLength }, { 8, reportLength }, { 10, reportLength } };
        spec.outputReports = spec.inputReports;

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
        unplug();
    }

    void SimulatedUsbMicrophone::unplug()
    {
        if (device != nullptr)
        {
            device->setOutputHandler (nullptr);
            bus.unplug (device);
        }
    }

    void SimulatedUsbMicrophone::replug()
    {
        unplug();
        device = bus.plug (spec);
        device->setOutputHandler ([this] (SimulatedHidDevice& d, const SimulatedHidDevice::Report& r) { onOutput (d, r); });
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

        if (in.size() < 3)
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
