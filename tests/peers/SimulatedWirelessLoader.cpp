#include "peers/SimulatedWirelessLoader.h"

#include "transport/hid/HidModels.h"

#include <zlib.h>

#include <algorithm>

namespace peers
{
    namespace
    {
        double loaderNowMs() { return juce::Time::getMillisecondCounterHiRes(); }

        std::uint32_t loaderLittleEndian (const std::vector<std::uint8_t>& p, size_t at)
        {
            return (std::uint32_t) p[at] | ((std::uint32_t) p[at + 1] << 8) | ((std::uint32_t) p[at + 2] << 16) | ((std::uint32_t) p[at + 3] << 24);
        }

        void loaderPutLittleEndian (std::vector<std::uint8_t>& p, size_t at, std::uint32_t v)
        {
            for (size_t i = 0; i < 4; ++i)
                p[at + i] = (std::uint8_t) (v >> (8 * i));
        }

        void loaderPutBigEndian (std::vector<std::uint8_t>& p, size_t at, std::uint32_t v)
        {
            for (size_t i = 0; i < 4; ++i)
                p[at + i] = (std::uint8_t) (v >> (8 * (3 - i)));
        }

        constexpr std::uint8_t acceptedByte = 'A';
        constexpr std::uint8_t refusedByte = 'N';
        constexpr int loaderBlockBytes = 1536;
    }

    SimulatedWirelessUpdateMode::SimulatedWirelessUpdateMode (std::shared_ptr<SimulatedHidBus> b, Options o)
        : bus (std::move (b)), options (std::move (o))
    {
        spec.serialNumber = options.serial;

        if (options.secondVendor)
            spec.vendorId = getHidVendorIds().second;

        spec.versionNumber = (std::uint16_t) ((options.firmware.major << 8) | ((options.firmware.minor & 0x0F) << 4) | (options.firmware.patch & 0x0F));
        spec.usagePages = { 0xFF00 };
        spec.inputReports = { { inputReport, inputLength } };
        spec.outputReports = { { 1, 16 }, { 3, 16 }, { 5, 1072 }, { 7, 1536 } };

        if (options.handedOver != nullptr)
            takeOver (options.handedOver);
        else
            attach (options.productId);
    }

    void SimulatedWirelessUpdateMode::takeOver (const std::shared_ptr<SimulatedHidDevice>& d)
    {
        {
            const std::scoped_lock sl (lock);
            spec.productId = options.productId;
            device = d;
        }

        // May run inside the normal unit's handler: a handler may replace itself.
        d->setOutputHandler ([this] (SimulatedHidDevice& target, const SimulatedHidDevice::Report& report) { handle (target, report); });
    }

    void SimulatedWirelessUpdateMode::hear (const SimulatedHidDevice::Report& report)
    {
        if (auto d = getDevice())
            handle (*d, report);
    }

    SimulatedWirelessUpdateMode::~SimulatedWirelessUpdateMode()
    {
        actions.stop();
        unplug();
    }

    void SimulatedWirelessUpdateMode::attach (std::uint16_t productId)
    {
        std::shared_ptr<SimulatedHidDevice> d;

        {
            const std::scoped_lock sl (lock);

            if (stayAway)
                return;

            spec.productId = productId;
            d = bus->plug (spec);
            device = d;
        }

        d->setOutputHandler ([this] (SimulatedHidDevice& target, const SimulatedHidDevice::Report& report) { handle (target, report); });
    }

    int SimulatedWirelessUpdateMode::getDeviceId() const
    {
        const std::scoped_lock sl (lock);
        return hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber);
    }

    std::uint16_t SimulatedWirelessUpdateMode::getProductId() const
    {
        const std::scoped_lock sl (lock);
        return spec.productId;
    }

    std::shared_ptr<SimulatedHidDevice> SimulatedWirelessUpdateMode::getDevice() const
    {
        const std::scoped_lock sl (lock);
        return device;
    }

    void SimulatedWirelessUpdateMode::unplug()
    {
        auto d = getDevice();

        if (d != nullptr && d->isPlugged())
        {
            // Waits for a call of the handler still running, so nothing reaches a peer that goes.
            d->setOutputHandler ({});
            bus->unplug (d);
        }
    }

    void SimulatedWirelessUpdateMode::replug()
    {
        unplug();

        {
            const std::scoped_lock sl (lock);
            stayAway = false;
        }

        attach (getProductId());
    }

    void SimulatedWirelessUpdateMode::unplugOn (std::uint8_t reportId, std::uint8_t letter)
    {
        const std::scoped_lock sl (lock);
        unplugTriggers.emplace_back (reportId, letter);
    }

    void SimulatedWirelessUpdateMode::unplugAfterBlocks (int count)
    {
        const std::scoped_lock sl (lock);
        unplugBlocks = count;
    }

    //==============================================================================
    std::vector<std::uint8_t> SimulatedWirelessUpdateMode::readMemory (bool nordic, std::uint32_t address, std::uint32_t length) const
    {
        const std::scoped_lock sl (lock);
        return readRange (nordic ? nordicMemory : flashMemory, address, length);
    }

    std::vector<std::uint8_t> SimulatedWirelessUpdateMode::readRange (const std::map<std::uint32_t, std::uint8_t>& memory,
                                                                      std::uint32_t address, std::uint32_t length)
    {
        std::vector<std::uint8_t> bytes (length, 0xFF);

        for (auto it = memory.lower_bound (address); it != memory.end() && it->first < address + length; ++it)
            bytes[it->first - address] = it->second;

        return bytes;
    }

    void SimulatedWirelessUpdateMode::writeMemory (bool nordic, std::uint32_t address, const std::vector<std::uint8_t>& bytes)
    {
        const std::scoped_lock sl (lock);
        auto& memory = nordic ? nordicMemory : flashMemory;

        for (size_t i = 0; i < bytes.size(); ++i)
            memory[address + (std::uint32_t) i] = bytes[i];
    }

    std::vector<SimulatedWirelessUpdateMode::Range> SimulatedWirelessUpdateMode::getChecks (bool nordic) const
    {
        const std::scoped_lock sl (lock);
        return nordic ? nordicChecks : flashChecks;
    }

    std::vector<SimulatedWirelessUpdateMode::Range> SimulatedWirelessUpdateMode::getWrites (bool nordic) const
    {
        const std::scoped_lock sl (lock);
        return nordic ? nordicWrites : flashWrites;
    }

    std::vector<std::vector<std::uint8_t>> SimulatedWirelessUpdateMode::getLoaderPrograms() const
    {
        const std::scoped_lock sl (lock);
        return loaderPrograms;
    }

    std::vector<SimulatedWirelessUpdateMode::Block> SimulatedWirelessUpdateMode::getBlocks() const
    {
        const std::scoped_lock sl (lock);
        return blocks;
    }

    bool SimulatedWirelessUpdateMode::isInUpdateMode() const
    {
        const std::scoped_lock sl (lock);
        return updateMode;
    }

    void SimulatedWirelessUpdateMode::refuse (std::uint8_t reportId, std::uint8_t letter, int times)
    {
        const std::scoped_lock sl (lock);
        refusals[{ reportId, letter }] = times;
    }

    void SimulatedWirelessUpdateMode::ignore (std::uint8_t reportId, std::uint8_t letter)
    {
        const std::scoped_lock sl (lock);
        ignored.emplace_back (reportId, letter);
    }

    void SimulatedWirelessUpdateMode::setCredits (Credits mode)
    {
        const std::scoped_lock sl (lock);
        credits = mode;
    }

    void SimulatedWirelessUpdateMode::setWritesCorrupted (bool corrupted)
    {
        const std::scoped_lock sl (lock);
        writesCorrupted = corrupted;
    }

    void SimulatedWirelessUpdateMode::setResumeOffset (std::uint32_t offset)
    {
        const std::scoped_lock sl (lock);
        resumeOffset = offset;
    }

    void SimulatedWirelessUpdateMode::setBlockOffsets (std::vector<std::uint32_t> offsets)
    {
        const std::scoped_lock sl (lock);
        blockOffsets = std::move (offsets);
    }

    void SimulatedWirelessUpdateMode::stopAt (std::uint32_t imageBytes, std::uint8_t status)
    {
        const std::scoped_lock sl (lock);
        stopBytes = imageBytes;
        stopStatus = status;
    }

    void SimulatedWirelessUpdateMode::setReattachAfterUpdateMode (int milliseconds)
    {
        const std::scoped_lock sl (lock);
        reattachMs = milliseconds;
    }

    void SimulatedWirelessUpdateMode::setLoaderStartPolls (int polls)
    {
        const std::scoped_lock sl (lock);
        loaderPolls = polls;
    }

    std::vector<SimulatedWirelessUpdateMode::Heard> SimulatedWirelessUpdateMode::getHeard() const
    {
        const std::scoped_lock sl (lock);
        return heard;
    }

    int SimulatedWirelessUpdateMode::countCommands (std::uint8_t reportId, std::uint8_t letter) const
    {
        const std::scoped_lock sl (lock);
        return (int) std::count_if (heard.begin(), heard.end(), [&] (const Heard& h) { return h.reportId == reportId && h.letter == letter; });
    }

    std::string SimulatedWirelessUpdateMode::getLetters() const
    {
        const std::scoped_lock sl (lock);
        std::string letters;

        for (const auto& h : heard)
            if (h.reportId == 1 || h.reportId == 3)
                letters += (char) h.letter;

        return letters;
    }

    void SimulatedWirelessUpdateMode::clearHeard()
    {
        const std::scoped_lock sl (lock);
        heard.clear();
    }

    //==============================================================================
    void SimulatedWirelessUpdateMode::handle (SimulatedHidDevice& d, const SimulatedHidDevice::Report& report)
    {
        bool leave = false;

        {
            const std::scoped_lock sl (lock);
            const auto letter = report.payload.empty() ? (std::uint8_t) 0 : report.payload[0];
            const bool hasLetter = report.reportId == 1 || report.reportId == 3;
            heard.push_back ({ report.reportId, hasLetter ? letter : (std::uint8_t) 0,
                               std::vector<std::uint8_t> (report.payload.begin(), report.payload.begin() + (long) std::min<size_t> (report.payload.size(), 16)),
                               loaderNowMs() });

            const auto key = std::make_pair (report.reportId, letter);

            if (hasLetter && std::find (ignored.begin(), ignored.end(), key) != ignored.end())
                return;

            switch (report.reportId)
            {
                case 1: handleCommand (d, report.payload); break;
                case 3: handleLoader (d, report.payload); break;
                case 5: handleBulk (d, report.payload); break;
                case 7: handleBlock (d, report.payload); break;
                default: break;
            }

            leave = hasLetter && std::find (unplugTriggers.begin(), unplugTriggers.end(), key) != unplugTriggers.end();

            if (report.reportId == 7 && unplugBlocks >= 0 && (int) blocks.size() >= unplugBlocks)
                leave = true;

            // A unit handed over from normal mode goes back to it with its new firmware.
            if (report.reportId == 1 && letter == 'Y' && options.started)
                leave = true;

            // Gone for good: a return it had planned does not happen.
            stayAway = stayAway || leave;
        }

        if (leave)
            unplug();

        if (report.reportId == 1 && ! report.payload.empty() && report.payload[0] == 'Y' && options.started)
            options.started();
    }

    bool SimulatedWirelessUpdateMode::takeRefusal (std::uint8_t reportId, std::uint8_t letter)
    {
        auto it = refusals.find ({ reportId, letter });

        if (it == refusals.end() || it->second <= 0)
            return false;

        --it->second;
        return true;
    }

    void SimulatedWirelessUpdateMode::handleCommand (SimulatedHidDevice& d, const std::vector<std::uint8_t>& p)
    {
        const auto letter = p[0];
        std::vector<std::uint8_t> answer (inputLength, 0);
        answer[0] = letter;
        answer[1] = takeRefusal (1, letter) ? refusedByte : acceptedByte;

        switch (letter)
        {
            case 'O':
                if (answer[1] == acceptedByte)
                {
                    updateMode = true;
                    nextOffset = resumeOffset;
                    loaderReady = false;
                    loaderPrograms.clear();
                    loaderFrame.clear();
                    loaderPutBigEndian (answer, 2, resumeOffset);
                }

                d.pushInputReport (inputReport, answer);

                // It leaves a moment after its answer has gone out.
                if (answer[1] == acceptedByte && reattachMs > 0)
                {
                    const auto productId = spec.productId;
                    const auto awayMs = reattachMs;

                    later (50, [this, productId, awayMs] {
                        unplug();
                        later (awayMs, [this, productId] { attach (productId); });
                    });
                }

                break;

            case 'S':
            case '7':
            case 'a':
            case 'b':
            case 'h':
                d.pushInputReport (inputReport, answer);
                break;

            case 'R':
                updateMode = false;
                leaveAndReturn (options.reenumerateMs, spec.productId);
                break;

            case 'Z':
                updateMode = false;
                leaveAndReturn (options.reenumerateMs, spec.productId == 30 ? 45 : spec.productId == 31 ? 46
                                                                                                        : spec.productId);
                break;

            case 'Y':
                updateMode = false;
                break;

            default:
                break;
        }
    }

    void SimulatedWirelessUpdateMode::handleLoader (SimulatedHidDevice& d, const std::vector<std::uint8_t>& p)
    {
        const auto letter = p[0];
        std::vector<std::uint8_t> answer (inputLength, 0);
        answer[0] = letter;
        answer[1] = takeRefusal (3, letter) ? refusedByte : acceptedByte;

        if (answer[1] != acceptedByte)
        {
            d.pushInputReport (inputReport, answer);
            return;
        }

        switch (letter)
        {
            case 'U':
                if (p[1] != 0x53)
                    answer[1] = refusedByte;

                loaderPrograms.clear();
                loaderFrame.clear();
                d.pushInputReport (inputReport, answer);
                break;

            case 'F':
                if (loaderPolls > 0)
                    --loaderPolls;
                else
                    answer[2] = loaderReady ? 1 : 0;

                d.pushInputReport (inputReport, answer);
                break;

            case 'N':
            case 'P':
            {
                const auto start = loaderLittleEndian (p, 1);
                const auto length = loaderLittleEndian (p, 5);
                const bool noData = p[10] == 1;
                d.pushInputReport (inputReport, answer);

                if (noData)
                {
                    std::vector<std::uint8_t> ack (inputLength, 0);
                    ack[0] = letter;
                    ack[1] = acceptedByte;
                    d.pushInputReport (inputReport, ack);
                    break;
                }

                segmentOpen = true;
                segmentNordic = letter == 'N';
                segmentStart = start;
                segmentLength = length;
                segmentData.clear();
                pushCredit (d);
                break;
            }

            case 'A':
            case 'V':
            {
                const auto address = loaderLittleEndian (p, 1);
                const auto length = loaderLittleEndian (p, 5);
                const bool nordic = letter == 'A';
                (nordic ? nordicChecks : flashChecks).push_back ({ address, length });

                const auto bytes = readRange (nordic ? nordicMemory : flashMemory, address, length);
                loaderPutLittleEndian (answer, 2, (std::uint32_t) crc32 (0L, bytes.data(), (uInt) bytes.size()));
                d.pushInputReport (inputReport, answer);
                break;
            }

            default:
                break;
        }
    }

    void SimulatedWirelessUpdateMode::pushCredit (SimulatedHidDevice& d)
    {
        if (credits == Credits::none)
            return;

        const auto received = (std::uint32_t) segmentData.size();
        std::vector<std::uint8_t> credit (inputLength, 0);
        credit[0] = 'C';
        loaderPutLittleEndian (credit, 2, received);
        loaderPutLittleEndian (credit, 6, received);   // written as soon as received
        loaderPutLittleEndian (credit, 10, credits == Credits::ownAddress ? segmentStart : credits == Credits::anyAddress ? 0u
                                                                                                                          : segmentStart + 0x10000);
        d.pushInputReport (inputReport, credit);
    }

    void SimulatedWirelessUpdateMode::handleBulk (SimulatedHidDevice& d, const std::vector<std::uint8_t>& p)
    {
        if (segmentOpen)
        {
            const auto n = std::min<size_t> ((size_t) (p[0] | (p[1] << 8)), p.size() - 2);
            segmentData.insert (segmentData.end(), p.begin() + 2, p.begin() + 2 + (long) n);

            if (segmentData.size() < segmentLength)
            {
                pushCredit (d);
                return;
            }

            segmentOpen = false;
            segmentData.resize (segmentLength);

            if (writesCorrupted && ! segmentData.empty())
                segmentData[0] ^= 0x5A;

            auto& memory = segmentNordic ? nordicMemory : flashMemory;

            for (size_t i = 0; i < segmentData.size(); ++i)
                memory[segmentStart + (std::uint32_t) i] = segmentData[i];

            (segmentNordic ? nordicWrites : flashWrites).push_back ({ segmentStart, segmentLength });

            std::vector<std::uint8_t> ack (inputLength, 0);
            ack[0] = segmentNordic ? 'N' : 'P';
            ack[1] = acceptedByte;
            loaderPutLittleEndian (ack, 2, segmentStart);
            d.pushInputReport (inputReport, ack);
            return;
        }

        // A loader program: its length, its bytes, then their XOR.
        loaderFrame.insert (loaderFrame.end(), p.begin(), p.end());

        if (loaderFrame.size() < 2)
            return;

        const size_t length = (size_t) (loaderFrame[0] | (loaderFrame[1] << 8));

        if (loaderFrame.size() < length + 3)
            return;

        std::uint8_t check = 0;

        for (size_t i = 0; i < length; ++i)
            check ^= loaderFrame[2 + i];

        if (check == loaderFrame[2 + length])
        {
            loaderPrograms.emplace_back (loaderFrame.begin() + 2, loaderFrame.begin() + 2 + (long) length);
            loaderReady = loaderPrograms.size() >= 2;

            std::vector<std::uint8_t> ack (inputLength, 0);
            ack[0] = 'L';
            ack[1] = acceptedByte;
            d.pushInputReport (inputReport, ack);
        }

        loaderFrame.clear();
    }

    void SimulatedWirelessUpdateMode::handleBlock (SimulatedHidDevice& d, const std::vector<std::uint8_t>& p)
    {
        blocks.push_back ({ nextOffset, p });

        std::vector<std::uint8_t> answer (inputLength, 0);

        if (stopBytes > 0 && nextOffset + loaderBlockBytes >= stopBytes)
        {
            answer[0] = 'S';
            answer[1] = stopStatus;
            d.pushInputReport (inputReport, answer);
            return;
        }

        if (! blockOffsets.empty())
        {
            nextOffset = blockOffsets.front();
            blockOffsets.erase (blockOffsets.begin());
        }
        else
        {
            nextOffset += loaderBlockBytes;
        }

        answer[0] = 'A';
        loaderPutBigEndian (answer, 2, nextOffset);
        d.pushInputReport (inputReport, answer);
    }

    //==============================================================================
    void SimulatedWirelessUpdateMode::leaveAndReturn (int awayMs, std::uint16_t productId)
    {
        // Called with the peer's lock held, from its own handler: the bus lock is free.
        if (device != nullptr && device->isPlugged())
        {
            device->setOutputHandler ({});
            bus->unplug (device);
        }

        later (awayMs, [this, productId] { attach (productId); });
    }
}
