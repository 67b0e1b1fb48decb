#include "peers/SimulatedWireless.h"

#include "core/DelayedCall.h"
#include "transport/hid/HidModels.h"
#include "support/MessageThreadWatch.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace peers
{
    namespace
    {
        namespace Command = WirelessProtocol::Command;
        namespace Letter = WirelessProtocol::Letter;
        namespace Parameter = WirelessProtocol::TransmitterParameter;

        double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

        bool isOneOfProducts (std::uint16_t productId, std::initializer_list<std::uint16_t> products)
        {
            return std::find (products.begin(), products.end(), productId) != products.end();
        }

        /** Command 61's codes, written out here apart from the application's table. */
        std::uint8_t ledCodeOfBrightness (std::uint8_t brightness)
        {
            switch (brightness)
            {
                case 254: return 1;
                case 1: return 2;
                case 2: return 3;
                default: return 0;
            }
        }

        std::uint8_t brightnessOfLedCode (std::uint8_t code)
        {
            constexpr std::uint8_t byCode[] { 223, 254, 1, 2 };
            return code < 4 ? byCode[code] : (std::uint8_t) 223;
        }

        juce::String unitName (std::uint16_t productId, bool receiver)
        {
            if (isOneOfProducts (productId, { 86, 88, 95, 97 }))
                return receiver ? "SARN RX" : "SARN TX";

            if (isOneOfProducts (productId, { 68, 70 }))
                return receiver ? "PESKA RX" : "PESKA TX";

            if (isOneOfProducts (productId, { 105, 106, 125, 129 }))
                return receiver ? "DRAVIK RX" : "DRAVIK TX";

            if (isOneOfProducts (productId, { 110, 112 }))
                return receiver ? "VANTOREL II RX" : "VANTOREL II TX";

            if (isOneOfProducts (productId, { 61, 99 }))
                return "QUILLET";

            return receiver ? "LUMO II RX" : "LUMO II TX";
        }

        /** Commands that are only ever written, whatever byte 1 holds. */
        bool isWriteOnly (std::uint8_t c)
        {
            return c == Command::firstThrough || c == Command::firstThrough + 1 || c == Command::outputSwitch
                || c == Command::firstRefresh || c == Command::firstRefresh + 1 || (c >= Command::firstTimeout && c <= Command::firstHighPass + 1)
                || c == Command::noiseReduction;
        }
    }

    std::vector<std::uint8_t> SimulatedWireless::statusBlock (const WirelessProtocol::TransmitterStatus& t)
    {
        // Laid out here byte by byte, apart from the application's parser, so that a test on
        // this receiver checks where the parser looks.
        std::vector<std::uint8_t> b (statusBlockLength, 0);
        const auto put = [&b] (size_t offset, std::uint32_t value, size_t bytes) {
            for (size_t i = 0; i < bytes; ++i)
                b[offset + i] = (std::uint8_t) (value >> (8 * i));
        };

        put (0, t.serial, 4);
        put (8, t.firmwareWord, 2);
        b[14] = t.muteLock;
        b[15] = t.recordingEnabled;
        b[16] = t.recordingFormat;
        b[17] = t.alwaysRecording;
        b[18] = t.ledBrightness;
        b[20] = t.markerMode;
        b[21] = t.lavalierGain;
        b[22] = t.batteryLevel;
        put (23, t.productId, 2);
        b[25] = t.gainAssistMode;
        b[26] = t.manualRecording;
        b[27] = t.gainAssistLevel;
        b[28] = t.flags;
        return b;
    }

    bool SimulatedWireless::Packet::isParameterWrite() const
    {
        const bool writeOnly = isWriteOnly (bytes.size() > 0 ? bytes[0] : 0) && ! (toLetterPolled && bytes[0] == Command::outputSwitch);
        return reportId == WirelessProtocol::parameterReport && bytes.size() > 1 && (bytes[1] != 1 || (toReceiver && writeOnly));
    }

    bool SimulatedWireless::Packet::isParameterRead() const
    {
        return reportId == WirelessProtocol::parameterReport && bytes.size() > 1 && ! isParameterWrite();
    }

    SimulatedWireless::SimulatedWireless (std::shared_ptr<SimulatedHidBus> b, Options options) : bus (std::move (b))
    {
        // Only the LUMO II line below 2.3.3 and the PESKA line below 1.1.1 talk in short
        // packets; every other unit always uses 36 bytes.
        const auto p = options.productId;
        const auto version = options.firmware.toNumber();
        const bool sarn = isOneOfProducts (p, { 86, 88, 95, 97 });
        const bool shortPackets = (isOneOfProducts (p, { 45, 46 }) && version < 0x020303) || (isOneOfProducts (p, { 68, 70 }) && version < 0x010101);
        packetLength = shortPackets ? WirelessProtocol::legacyPacketLength : WirelessProtocol::packetLength;

        if (options.parameterReportLength > 0)
            packetLength = options.parameterReportLength;

        if (options.secondVendor)
            spec.vendorId = getHidVendorIds().second;

        spec.productId = options.productId;
        spec.serialNumber = options.serial;
        spec.versionNumber = WirelessProtocol::encodeFirmwareWord (options.firmware);
        spec.usagePages = { 0xFF00 };
        spec.inputReports = { { WirelessProtocol::letterReport, WirelessProtocol::letterLength },
                              { WirelessProtocol::parameterReport, packetLength },
                              { WirelessProtocol::identityReport, WirelessProtocol::identityLength } };
        spec.outputReports = spec.inputReports;

        if (options.takesUpdates)
        {
            // What the update mode answers on report 1 is longer than a letter answer.
            spec.inputReports[WirelessProtocol::letterReport] = 60;
            spec.outputReports.insert ({ { 3, 16 }, { 5, 1072 }, { 7, 1536 } });
        }

        batterySetAt = clockSetAt = nowMs();
        clockBase = 1'700'000'000u;
        setName (unitName (p, isReceiver()));
        // [mode, value]: a SARN receiver knows modes 1 (manual) to 4, the others start coarse.
        registers[Command::outputGain] = sarn && isReceiver() ? std::vector<std::uint8_t> { 1, 6 } : std::vector<std::uint8_t> { 0, 1 };

        if (isLetterPolled())
            registers[62] = { 10 };   // the lowest output gain

        if (sarn)
            registers[40] = { 6, 0, 0, 0, 0 };   // 30 frames, no real time, at 0
        registers[12] = { WirelessDeviceTypes::ledsBright };

        attach (bus->plug (spec));
    }

    SimulatedWireless::~SimulatedWireless()
    {
        self.reset();
        unplug();
    }

    void SimulatedWireless::setMassStorageSwitch (int delayMs, std::function<void()> shown, bool leavesBus)
    {
        const std::scoped_lock sl (lock);
        massStorageDelayMs = delayMs;
        massStorageShown = std::move (shown);
        massStorageLeavesBus = leavesBus;
    }

    void SimulatedWireless::attach (const std::shared_ptr<SimulatedHidDevice>& d)
    {
        {
            const std::scoped_lock sl (lock);
            device = d;
        }

        d->setOutputHandler ([this] (SimulatedHidDevice& target, const SimulatedHidDevice::Report& report) { handle (target, report); });
    }

    std::shared_ptr<SimulatedHidDevice> SimulatedWireless::getDevice() const
    {
        const std::scoped_lock sl (lock);
        return device;
    }

    void SimulatedWireless::unplug()
    {
        auto d = getDevice();

        if (d != nullptr && d->isPlugged())
        {
            d->setOutputHandler ({});
            bus->unplug (d);
        }
    }

    void SimulatedWireless::replug()
    {
        unplug();

        {
            // A unit that restarts has stopped searching: each slot reads what it holds.
            const std::scoped_lock sl (lock);

            for (int n = 0; n < 2; ++n)
                if (std::exchange (searchStartedAt[(size_t) n], -1.0) >= 0.0)
                    registers[(std::uint8_t) (Command::firstPairing + n)] = {
                        (std::uint8_t) (transmitters[(size_t) n].productId != 0 ? WirelessDeviceTypes::paired : WirelessDeviceTypes::notPaired)
                    };
        }

        attach (bus->plug (spec));
    }

    //==============================================================================
    std::vector<std::uint8_t> SimulatedWireless::getRegister (std::uint8_t command) const
    {
        const std::scoped_lock sl (lock);
        auto it = registers.find (command);
        auto value = it != registers.end() ? it->second : std::vector<std::uint8_t>();
        value.resize (std::max<size_t> (value.size(), 1), 0);
        return value;
    }

    void SimulatedWireless::setRegister (std::uint8_t command, std::vector<std::uint8_t> value)
    {
        const std::scoped_lock sl (lock);

        // A pairing state the test reports stands: the slot's search, if any, is over.
        if (command == Command::firstPairing || command == Command::firstPairing + 1)
            searchStartedAt[(size_t) (command - Command::firstPairing)] = -1.0;

        registers[command] = std::move (value);
    }

    void SimulatedWireless::setName (const juce::String& name)
    {
        std::array<std::uint8_t, WirelessProtocol::textFieldLength> field {};
        WirelessProtocol::encodeTextField (name, field);
        setRegister (Command::name, { field.begin(), field.end() });
    }

    void SimulatedWireless::setBattery (std::uint8_t percent, int periodMs)
    {
        const std::scoped_lock sl (lock);
        battery = percent;
        drainPeriodMs = periodMs;
        batterySetAt = nowMs();
    }

    std::uint8_t SimulatedWireless::batteryNow() const
    {
        if (drainPeriodMs <= 0)
            return battery;

        const auto drained = (int) ((nowMs() - batterySetAt) / drainPeriodMs);
        return (std::uint8_t) std::max (0, (int) battery - drained);
    }

    void SimulatedWireless::setClock (juce::uint32 seconds)
    {
        const std::scoped_lock sl (lock);
        clockBase = seconds;
        clockSetAt = nowMs();
    }

    juce::uint32 SimulatedWireless::getClock() const
    {
        const std::scoped_lock sl (lock);
        return clockBase + (juce::uint32) ((nowMs() - clockSetAt) / 1000.0);
    }

    void SimulatedWireless::setModeFlag (bool on)
    {
        const std::scoped_lock sl (lock);
        modeFlag = on;
    }

    bool SimulatedWireless::getModeFlag() const
    {
        const std::scoped_lock sl (lock);
        return modeFlag;
    }

    void SimulatedWireless::setUpdateNeeded (bool needed)
    {
        const std::scoped_lock sl (lock);
        updateNeeded = needed;
    }

    void SimulatedWireless::setRfid (juce::uint32 value)
    {
        const std::scoped_lock sl (lock);
        rfid = value;
    }

    juce::uint32 SimulatedWireless::getRfid() const
    {
        const std::scoped_lock sl (lock);
        return rfid;
    }

    void SimulatedWireless::setRfidFixed (bool fixed)
    {
        const std::scoped_lock sl (lock);
        rfidFixed = fixed;
    }

    bool SimulatedWireless::isButtonReportOn() const
    {
        return getByte (buttonReportControl) != 0;
    }

    bool SimulatedWireless::pressButtons (std::uint8_t mask)
    {
        auto d = getDevice();

        if (! isButtonReportOn() || d == nullptr || ! d->isPlugged())
            return false;

        std::vector<std::uint8_t> report ((size_t) packetLength, 0);
        report[0] = buttonReportControl - 1;
        report[1] = WirelessProtocol::accepted;
        report[2] = mask;
        d->pushInputReport (WirelessProtocol::parameterReport, std::move (report));
        return true;
    }

    void SimulatedWireless::setAnswering (bool shouldAnswer)
    {
        const std::scoped_lock sl (lock);
        answering = shouldAnswer;
    }

    void SimulatedWireless::setAnswerDelay (int milliseconds)
    {
        const std::scoped_lock sl (lock);
        answerDelayMs = milliseconds;
    }

    void SimulatedWireless::setRefused (std::set<std::uint8_t> commands)
    {
        const std::scoped_lock sl (lock);
        refused = std::move (commands);
    }

    WirelessProtocol::TransmitterStatus SimulatedWireless::transmitterInContact (std::uint16_t productId, std::uint32_t serial, FirmwareVersion firmware)
    {
        WirelessProtocol::TransmitterStatus status;
        status.serial = serial;
        status.productId = productId;
        status.firmwareWord = WirelessProtocol::encodeFirmwareWord (firmware);
        status.batteryLevel = 50;
        status.ledBrightness = WirelessDeviceTypes::ledsBright;
        status.muteLock = 1;
        status.gainAssistMode = 2;
        status.gainAssistLevel = 20;
        return status;
    }

    bool SimulatedWireless::isReceiver() const noexcept
    {
        return isOneOfProducts (spec.productId, { 46, 70, 88, 97, 106, 112, 125, 129 });
    }

    bool SimulatedWireless::isLetterPolled() const noexcept
    {
        return isOneOfProducts (spec.productId, { 106, 125, 129 });
    }

    void SimulatedWireless::setChargeCase (bool inCase, juce::uint32 caseNumber)
    {
        setRegister (Command::chargeCase, { (std::uint8_t) (inCase ? 1 : 0), (std::uint8_t) caseNumber, (std::uint8_t) (caseNumber >> 8),
                                            (std::uint8_t) (caseNumber >> 16), (std::uint8_t) (caseNumber >> 24) });
    }

    void SimulatedWireless::setSafetyChannel (bool on)
    {
        setRegister (Command::safetyChannel, { (std::uint8_t) (on ? 1 : 0) });
    }

    void SimulatedWireless::setTransmitter (int n, const WirelessProtocol::TransmitterStatus& status)
    {
        const std::scoped_lock sl (lock);
        transmitters[(size_t) n] = status;
    }

    WirelessProtocol::TransmitterStatus SimulatedWireless::getTransmitter (int n) const
    {
        const std::scoped_lock sl (lock);
        return transmitters[(size_t) n];
    }

    std::uint8_t SimulatedWireless::getTransmitterNoiseReduction (int n) const
    {
        const std::scoped_lock sl (lock);
        return noiseReduction[(size_t) n];
    }

    void SimulatedWireless::offerForPairing (const WirelessProtocol::TransmitterStatus& status, int foundAfterMs)
    {
        const std::scoped_lock sl (lock);
        pairingCandidate = status;
        candidateFoundAfterMs = foundAfterMs;
    }

    void SimulatedWireless::setPairingWindow (int milliseconds)
    {
        const std::scoped_lock sl (lock);
        pairingWindowMs = milliseconds;
    }

    bool SimulatedWireless::isPairing (int n) const
    {
        const std::scoped_lock sl (lock);
        return searchStartedAt[(size_t) n] >= 0.0;
    }

    void SimulatedWireless::advanceSearch (int n)
    {
        auto& started = searchStartedAt[(size_t) n];

        if (started < 0.0)
            return;

        const auto searched = nowMs() - started;
        auto& state = registers[(std::uint8_t) (Command::firstPairing + n)];

        if (pairingCandidate.productId != 0 && searched >= candidateFoundAfterMs)
        {
            // Found: the transmitter is in this slot now, and no longer waiting to pair.
            transmitters[(size_t) n] = std::exchange (pairingCandidate, {});
            state = { WirelessDeviceTypes::paired };
            started = -1.0;
        }
        else if (searched >= pairingWindowMs)
        {
            state = { (std::uint8_t) (transmitters[(size_t) n].productId != 0 ? WirelessDeviceTypes::paired : WirelessDeviceTypes::notPaired) };
            started = -1.0;
        }
    }

    //==============================================================================
    std::vector<SimulatedWireless::Packet> SimulatedWireless::getPackets() const
    {
        const std::scoped_lock sl (lock);
        return packets;
    }

    void SimulatedWireless::clearPackets()
    {
        const std::scoped_lock sl (lock);
        packets.clear();
    }

    std::vector<SimulatedWireless::Packet> SimulatedWireless::getWrites (std::uint8_t command) const
    {
        std::vector<Packet> found;

        for (auto& p : getPackets())
            if (p.isParameterWrite() && p.bytes[0] == command)
                found.push_back (p);

        return found;
    }

    int SimulatedWireless::countParameterWrites() const
    {
        const auto all = getPackets();
        return (int) std::count_if (all.begin(), all.end(), [] (const Packet& p) { return p.isParameterWrite(); });
    }

    int SimulatedWireless::countReads (std::uint8_t command) const
    {
        const auto all = getPackets();
        return (int) std::count_if (all.begin(), all.end(), [command] (const Packet& p) { return p.isParameterRead() && p.bytes[0] == command; });
    }

    int SimulatedWireless::countLetters (std::uint8_t letter) const
    {
        const auto all = getPackets();
        return (int) std::count_if (all.begin(), all.end(), [letter] (const Packet& p) {
            return p.reportId == WirelessProtocol::letterReport && ! p.bytes.empty() && p.bytes[0] == letter;
        });
    }

    void SimulatedWireless::setPacketListener (std::function<void (const Packet&)> l)
    {
        const std::scoped_lock sl (lock);
        listener = std::move (l);
    }

    //==============================================================================
    void SimulatedWireless::handle (SimulatedHidDevice& target, const SimulatedHidDevice::Report& report)
    {
        Packet packet { report.reportId, report.payload, nowMs(), isReceiver(), isLetterPolled() };
        packet.writerKeptOffMs = testsupport::threadwatch::runQueueMs (testsupport::threadwatch::currentThreadId());
        std::function<void (const Packet&)> notify;
        std::vector<std::uint8_t> reply;
        bool replies = false;
        std::uint8_t replyReport = report.reportId;
        int delayMs = 0;

        {
            const std::scoped_lock sl (lock);
            packets.push_back (packet);
            notify = listener;
            delayMs = answerDelayMs;

            if (answering && ! report.payload.empty())
            {
                if (report.reportId == WirelessProtocol::parameterReport)
                {
                    reply = answerParameter (report.payload);
                    replies = true;
                }
                else if (report.reportId == WirelessProtocol::letterReport)
                {
                    reply = answerLetter (report.payload, replies);
                }
                else if (report.reportId == WirelessProtocol::identityReport)
                {
                    reply.assign ((size_t) WirelessProtocol::identityLength, 0);
                    reply[1] = WirelessProtocol::accepted;

                    if (report.payload.size() >= 7)
                    {
                        if (report.payload[1] == 0 && ! rfidFixed)
                            rfid = (juce::uint32) report.payload[3] | ((juce::uint32) report.payload[4] << 8)
                                 | ((juce::uint32) report.payload[5] << 16) | ((juce::uint32) report.payload[6] << 24);

                        for (int i = 0; i < 4; ++i)
                            reply[(size_t) (3 + i)] = (std::uint8_t) (rfid >> (8 * i));
                    }

                    replies = true;
                }
            }
        }

        if (notify)
            notify (packet);

        int switchDelayMs = -1;

        {
            const std::scoped_lock sl (lock);

            if (report.reportId == WirelessProtocol::letterReport && ! report.payload.empty()
                && report.payload[0] == (std::uint8_t) WirelessProtocol::Letter::massStorage)
                switchDelayMs = massStorageDelayMs;
        }

        // The unit leaves the bus as its storage turns into a drive (or keeps its place on it).
        if (switchDelayMs >= 0)
            juce::MessageManager::callAsync ([weak = std::weak_ptr<SimulatedWireless*> (self), switchDelayMs] {
                callAfterDelay (switchDelayMs, [weak] {
                    if (auto alive = weak.lock())
                    {
                        auto& unit = **alive;
                        std::function<void()> shown;
                        bool leaves = true;

                        {
                            const std::scoped_lock l (unit.lock);
                            shown = unit.massStorageShown;
                            leaves = unit.massStorageLeavesBus;
                        }

                        if (leaves)
                            unit.unplug();

                        if (shown)
                            shown();
                    }
                });
            });

        if (replies && delayMs > 0)
            target.pushInputReportAfter (delayMs, replyReport, std::move (reply));
        else if (replies)
            target.pushInputReport (replyReport, std::move (reply));
    }

    std::vector<std::uint8_t> SimulatedWireless::answerParameter (const std::vector<std::uint8_t>& request)
    {
        std::vector<std::uint8_t> reply ((size_t) packetLength, 0);
        const auto command = request[0];
        reply[0] = command;

        if (refused.count (command) != 0)
        {
            reply[1] = 'R';
            return reply;
        }

        reply[1] = WirelessProtocol::accepted;
        const Packet asPacket { WirelessProtocol::parameterReport, request, 0, isReceiver(), isLetterPolled() };

        if (asPacket.isParameterWrite())
        {
            writeRegister (request);
            return reply;
        }

        const auto value = readRegister (command, request.size() > 2 ? request[2] : 0);
        std::copy_n (value.begin(), std::min (value.size(), reply.size() - 2), reply.begin() + 2);
        return reply;
    }

    std::vector<std::uint8_t> SimulatedWireless::readRegister (std::uint8_t command, std::uint8_t)
    {
        if (command == Command::battery)
            return { batteryNow() };

        if (command == Command::clock)
        {
            const auto seconds = clockBase + (juce::uint32) ((nowMs() - clockSetAt) / 1000.0);
            return { (std::uint8_t) seconds, (std::uint8_t) (seconds >> 8), (std::uint8_t) (seconds >> 16), (std::uint8_t) (seconds >> 24) };
        }

        if (isReceiver() && (command == Command::firstStatus || command == Command::firstStatus + 1))
        {
            advanceSearch (command - Command::firstStatus);
            return statusBlock (transmitters[(size_t) (command - Command::firstStatus)]);
        }

        if (isReceiver() && ! isLetterPolled() && (command == Command::firstPairing || command == Command::firstPairing + 1))
            advanceSearch (command - Command::firstPairing);

        auto it = registers.find (command);
        return it != registers.end() ? it->second : std::vector<std::uint8_t> {};
    }

    void SimulatedWireless::writeRegister (const std::vector<std::uint8_t>& request)
    {
        const auto command = request[0];
        std::vector<std::uint8_t> value (request.begin() + 2, request.end());

        if (command == Command::clock)
        {
            clockBase = (juce::uint32) value[0] | ((juce::uint32) value[1] << 8) | ((juce::uint32) value[2] << 16) | ((juce::uint32) value[3] << 24);
            clockSetAt = nowMs();
            return;
        }

        if (isReceiver() && (command == Command::firstThrough || command == Command::firstThrough + 1))
        {
            // A transmitter's own parameter, through this receiver.
            auto& tx = transmitters[(size_t) (command - Command::firstThrough)];
            const auto v = value.empty() ? (std::uint8_t) 0 : value[0];

            switch (request[1])
            {
                case Parameter::recordingEnabled: tx.recordingEnabled = v; break;
                case Parameter::lavalierGain: tx.lavalierGain = v; break;
                case Parameter::muteLock: tx.muteLock = v; break;
                case Parameter::recordingFormat: tx.recordingFormat = v; break;
                case Parameter::ledBrightness: tx.ledBrightness = v; break;
                case Parameter::alwaysRecording: tx.alwaysRecording = v; break;
                case Parameter::markerMode: tx.markerMode = v; break;
                case Parameter::manualRecording: tx.manualRecording = v; break;
                default: break;
            }

            return;
        }

        if (isReceiver() && ! isLetterPolled() && (command == Command::firstPairing || command == Command::firstPairing + 1))
        {
            const auto n = (size_t) (command - Command::firstPairing);
            const auto v = value.empty() ? (std::uint8_t) 0 : value[0];

            if (v == WirelessDeviceTypes::pairing)
            {
                searchStartedAt[n] = nowMs();
                registers[command] = { WirelessDeviceTypes::pairing };
            }
            else if (v == WirelessDeviceTypes::notPaired)
            {
                // A search is cancelled; a paired slot lets its transmitter go.
                if (searchStartedAt[n] < 0.0)
                    transmitters[n] = {};

                searchStartedAt[n] = -1.0;
                registers[command] = { (std::uint8_t) (transmitters[n].productId != 0 ? WirelessDeviceTypes::paired : WirelessDeviceTypes::notPaired) };
            }

            return;
        }

        if (command == Command::codedLeds)
        {
            // [target, code]: the device's own code is what a read of 61 gives; targets 1
            // and 2 are a Dravik receiver's transmitters.
            if (value.size() >= 2 && value[0] == 0)
                registers[command] = { value[1] };
            else if (value.size() >= 2 && isLetterPolled() && (value[0] == 1 || value[0] == 2))
                transmitters[(size_t) (value[0] - 1)].ledBrightness = brightnessOfLedCode (value[1]);

            return;
        }

        if (command == Command::noiseReduction)
        {
            // [81, transmitter 1 or 2, mode].
            if (isLetterPolled() && (request[1] == 1 || request[1] == 2) && ! value.empty())
                noiseReduction[(size_t) (request[1] - 1)] = value[0];

            return;
        }

        registers[command] = std::move (value);
    }

    std::vector<std::uint8_t> SimulatedWireless::answerLetter (const std::vector<std::uint8_t>& request, bool& reply)
    {
        std::vector<std::uint8_t> answer ((size_t) WirelessProtocol::letterLength, 0);
        const auto letter = request[0];
        answer[0] = letter;
        answer[1] = refused.count (letter) != 0 ? 'R' : WirelessProtocol::accepted;
        reply = true;

        switch (letter)
        {
            case Letter::readModeFlag:
                answer[2] = modeFlag ? 1 : 0;
                break;
            case Letter::setModeFlag:
                modeFlag = true;
                reply = false;
                break;
            case Letter::clearModeFlag:
                modeFlag = false;
                reply = request.size() > 1 && request[1] == 1;
                break;
            case Letter::massStorage:
                reply = false;
                break;
            case Letter::otaRunning:
                answer[2] = updateNeeded ? 1 : 0;
                break;
            case Letter::updateFlag:
                answer[2] = updateNeeded ? 1 : 0;
                break;
            case Letter::batteryProfile:
            case Letter::batteryProfileRepair:
            case Letter::format:
            case Letter::startPairing:
                break;
            case Letter::transmitterStatus:
                reply = isLetterPolled();

                if (reply && request.size() > 1 && (request[1] == 1 || request[1] == 2))
                    putLetterStatus (request[1] - 1, answer);

                break;
            default:
                reply = false;
                break;
        }

        return answer;
    }

    void SimulatedWireless::putLetterStatus (int n, std::vector<std::uint8_t>& answer) const
    {
        // From byte 2: the version word (4 bytes), 3 unused bytes, then battery, LED code and
        // noise reduction. A slot without a transmitter answers zeros.
        const auto& t = transmitters[(size_t) n];

        if (t.productId == 0)
            return;

        for (size_t i = 0; i < 4; ++i)
            answer[2 + i] = (std::uint8_t) ((std::uint32_t) t.firmwareWord >> (8 * i));

        answer[9] = t.batteryLevel;
        answer[10] = ledCodeOfBrightness (t.ledBrightness);
        answer[11] = noiseReduction[(size_t) n];
    }
}
