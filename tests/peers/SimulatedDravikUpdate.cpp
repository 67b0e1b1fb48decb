#include "peers/SimulatedDravikUpdate.h"

#include "devices/wireless/WirelessProtocol.h"
#include "transport/hid/HidModels.h"

#include <algorithm>

namespace peers
{
    namespace
    {
        std::uint16_t dravikVersionNumber (FirmwareVersion v)
        {
            return (std::uint16_t) ((v.major << 8) | ((v.minor & 0x0F) << 4) | (v.patch & 0x0F));
        }

        constexpr std::uint8_t dravikAccepted = 'A';
        constexpr std::uint8_t dravikRefused = 'N';
        constexpr std::uint8_t transmitterImageReport = 0x41;
        constexpr std::uint8_t receiverImageReport = 7;
    }

    SimulatedDravikUpdateMode::SimulatedDravikUpdateMode (std::shared_ptr<SimulatedHidBus> b, Options o)
        : bus (std::move (b)), options (std::move (o)), firmware { options.transmitters[0], options.transmitters[1], options.firmware }
    {
        spec.productId = options.productId;
        spec.serialNumber = options.serial;
        spec.usagePages = { 0xFF00 };
        spec.inputReports = { { inputReport, inputLength } };
        spec.outputReports = { { 1, 16 }, { transmitterImageReport, 2016 }, { receiverImageReport, receiverBlockBytes } };
        attach();
    }

    SimulatedDravikUpdateMode::~SimulatedDravikUpdateMode()
    {
        actions.stop();
        unplug();
    }

    void SimulatedDravikUpdateMode::attach()
    {
        std::shared_ptr<SimulatedHidDevice> d;

        {
            const std::scoped_lock sl (lock);

            if (stayAway)
                return;

            spec.versionNumber = dravikVersionNumber (firmware[receiver]);
            d = bus->plug (spec);
            device = d;
        }

        d->setOutputHandler ([this] (SimulatedHidDevice& target, const SimulatedHidDevice::Report& report) { handle (target, report); });
    }

    int SimulatedDravikUpdateMode::getDeviceId() const
    {
        const std::scoped_lock sl (lock);
        return hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber);
    }

    void SimulatedDravikUpdateMode::unplug()
    {
        std::shared_ptr<SimulatedHidDevice> d;

        {
            const std::scoped_lock sl (lock);
            d = device;
        }

        if (d != nullptr && d->isPlugged())
        {
            // Waits for a call of the handler still running, so nothing reaches a peer that goes.
            d->setOutputHandler ({});
            bus->unplug (d);
        }
    }

    void SimulatedDravikUpdateMode::unplugAfterBlocks (int count)
    {
        const std::scoped_lock sl (lock);
        unplugBlocks = count;
    }

    //==============================================================================
    FirmwareVersion SimulatedDravikUpdateMode::getFirmware (int unit) const
    {
        const std::scoped_lock sl (lock);
        return firmware[(size_t) unit];
    }

    std::vector<std::uint8_t> SimulatedDravikUpdateMode::getImage (int unit) const
    {
        const std::scoped_lock sl (lock);
        return images[(size_t) unit];
    }

    std::vector<SimulatedDravikUpdateMode::Block> SimulatedDravikUpdateMode::getBlocks() const
    {
        const std::scoped_lock sl (lock);
        return blocks;
    }

    std::vector<int> SimulatedDravikUpdateMode::getInstalled() const
    {
        const std::scoped_lock sl (lock);
        return installed;
    }

    void SimulatedDravikUpdateMode::setTransmitterSilent (int n, bool s)
    {
        const std::scoped_lock sl (lock);
        silent[(size_t) n] = s;
    }

    void SimulatedDravikUpdateMode::refuse (std::uint8_t letter, int times)
    {
        const std::scoped_lock sl (lock);
        refusals[letter] = times;
    }

    void SimulatedDravikUpdateMode::setBlockOffsets (std::vector<std::uint32_t> offsets)
    {
        const std::scoped_lock sl (lock);
        blockOffsets = std::move (offsets);
    }

    void SimulatedDravikUpdateMode::stopAt (std::uint32_t imageBytes, std::uint8_t status)
    {
        const std::scoped_lock sl (lock);
        stopBytes = imageBytes;
        stopStatus = status;
    }

    std::vector<SimulatedDravikUpdateMode::Heard> SimulatedDravikUpdateMode::getHeard() const
    {
        const std::scoped_lock sl (lock);
        return heard;
    }

    std::string SimulatedDravikUpdateMode::getLetters() const
    {
        const std::scoped_lock sl (lock);
        std::string letters;

        for (const auto& h : heard)
            if (h.reportId == 1)
                letters += (char) h.letter;

        return letters;
    }

    int SimulatedDravikUpdateMode::countCommands (std::uint8_t letter) const
    {
        const std::scoped_lock sl (lock);
        return (int) std::count_if (heard.begin(), heard.end(), [letter] (const Heard& h) { return h.reportId == 1 && h.letter == letter; });
    }

    //==============================================================================
    void SimulatedDravikUpdateMode::handle (SimulatedHidDevice& d, const SimulatedHidDevice::Report& report)
    {
        bool leave = false;

        {
            const std::scoped_lock sl (lock);
            const auto& p = report.payload;
            const bool command = report.reportId == 1 && p.size() >= 2;
            heard.push_back ({ report.reportId, command ? p[0] : (std::uint8_t) 0, command ? p[1] : (std::uint8_t) 0, (int) p.size() });

            if (command)
                handleCommand (d, p);
            else if (report.reportId == transmitterImageReport)
                handleBlock (d, updateUnit == firstTransmitter || updateUnit == secondTransmitter ? updateUnit : -1, p);
            else if (report.reportId == receiverImageReport)
                handleBlock (d, updateUnit == receiver ? receiver : -1, p);

            leave = report.reportId != 1 && unplugBlocks >= 0 && (int) blocks.size() >= unplugBlocks;
            stayAway = stayAway || leave;
        }

        if (leave)
            unplug();
    }

    bool SimulatedDravikUpdateMode::takeRefusal (std::uint8_t letter)
    {
        auto it = refusals.find (letter);

        if (it == refusals.end() || it->second == 0)
            return false;

        if (it->second > 0)
            --it->second;

        return true;
    }

    void SimulatedDravikUpdateMode::handleCommand (SimulatedHidDevice& d, const std::vector<std::uint8_t>& p)
    {
        const auto letter = p[0];
        const int n = p[1];
        std::vector<std::uint8_t> answer (inputLength, 0);
        answer[0] = letter;
        answer[1] = takeRefusal (letter) ? dravikRefused : dravikAccepted;
        const bool accepted = answer[1] == dravikAccepted;
        const bool transmitterNumber = n == 1 || n == 2;

        switch (letter)
        {
            case 'U':
                if (transmitterNumber && silent[(size_t) (n - 1)])
                    return;

                if (transmitterNumber && firmware[(size_t) (n - 1)] != FirmwareVersion {})
                {
                    const std::uint32_t word = WirelessProtocol::encodeFirmwareWord (firmware[(size_t) (n - 1)]);

                    for (size_t i = 0; i < 4; ++i)
                        answer[2 + i] = (std::uint8_t) (word >> (8 * i));
                }

                break;

            case 'T':
                if (accepted && transmitterNumber && firmware[(size_t) (n - 1)] != FirmwareVersion {})
                {
                    updateUnit = n - 1;
                    transmitterOffset = 0;
                    images[(size_t) updateUnit].clear();
                }
                else
                {
                    answer[1] = dravikRefused;
                }

                break;

            case '5':
                answer[2] = accepted && (updateUnit == firstTransmitter || updateUnit == secondTransmitter) ? (std::uint8_t) (updateUnit + 1) : 0;
                break;

            case 'O':
                if (accepted)
                {
                    updateUnit = receiver;
                    nextOffset = 0;
                    images[receiver].clear();
                }

                break;

            case 'R':
            {
                // A unit that took an image runs it from its restart on.
                if (updateUnit >= 0 && received[(size_t) updateUnit])
                {
                    firmware[(size_t) updateUnit] = options.installs;
                    installed.push_back (updateUnit);
                }

                received = {};
                updateUnit = -1;

                if (device != nullptr && device->isPlugged())
                {
                    // Called from its own handler, with the peer's lock held: the bus lock is free.
                    device->setOutputHandler ({});
                    bus->unplug (device);
                }

                actions.later (options.reenumerateMs, [this] { attach(); });
                return;
            }

            default:
                return;
        }

        d.pushInputReport (inputReport, answer);
    }

    void SimulatedDravikUpdateMode::handleBlock (SimulatedHidDevice& d, int unit, const std::vector<std::uint8_t>& p)
    {
        std::vector<std::uint8_t> answer (inputLength, 0);

        // Image data while nothing (or another unit) is in update mode is refused.
        if (unit < 0)
        {
            answer[0] = 'F';
            d.pushInputReport (inputReport, answer);
            return;
        }

        const bool toReceiver = unit == receiver;
        const auto offset = toReceiver ? nextOffset : transmitterOffset;
        blocks.push_back ({ unit, offset, p });

        auto& image = images[(size_t) unit];
        image.resize (std::max<size_t> (image.size(), offset + p.size()), 0);
        std::copy (p.begin(), p.end(), image.begin() + offset);
        received[(size_t) unit] = true;

        if (stopBytes > 0 && offset + p.size() >= stopBytes)
        {
            answer[0] = 'S';
            answer[1] = stopStatus;
            d.pushInputReport (inputReport, answer);
            return;
        }

        answer[0] = 'A';

        if (toReceiver)
        {
            if (! blockOffsets.empty())
            {
                nextOffset = blockOffsets.front();
                blockOffsets.erase (blockOffsets.begin());
            }
            else
            {
                nextOffset = offset + (std::uint32_t) p.size();
            }

            for (size_t i = 0; i < 4; ++i)
                answer[2 + i] = (std::uint8_t) (nextOffset >> (8 * (3 - i)));
        }
        else
        {
            transmitterOffset = offset + (std::uint32_t) p.size();
        }

        d.pushInputReport (inputReport, answer);
    }
}
