#pragma once

#include "core/FirmwareVersion.h"
#include "devices/wireless/WirelessProtocol.h"
#include "peers/SimulatedHid.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace peers
{
    /** A wireless receiver or transmitter on the simulated HID bus: Wireless LUMO II receiver
        (product 46) or transmitter (45), Wireless SARN receiver (88, or 97 without timecode)
        or transmitter (86, or 95), Wireless PESKA receiver (70) or transmitter (68), Wireless
        Dravik receiver (106, 125 and 129, the last two with a second output gain) or
        transmitter (105), Vantorel II receiver (112) or transmitter (110), or the Quillet
        microphone (99, or 61 under the second vendor id).

        It answers the parameter channel (report 9; 36-byte packets, 27 for a LUMO II unit
        below firmware 2.3.3 and a PESKA unit below 1.1.1, which is also the length of the
        report it declares) from one register per command, the letter channel (report 1) and
        the identity channel (report 15). Its battery drains and its clock runs by themselves.
        A receiver builds the status blocks of its two transmitter slots (commands 11 and 12)
        from their states, which writes through the receiver (commands 13 and 14) change. It
        pairs as a unit does: 1 written to a slot's pairing state (command 24 or 25) starts a
        search, which reads 1 until the transmitter offered for pairing (offerForPairing) is
        found in that slot (2) or the search window ends without one (0); 0 written cancels a
        search, or unpairs a paired slot; a unit that restarts ends its search; a
        Dravik receiver reports them to the letter 'U' instead, and keeps what commands 61
        (LED code) and 81 (noise reduction) write for them. Every packet written to it is
        logged. A SARN unit keeps its timecode settings (command 40) as five bytes, its charge
        case (command 32) as a flag and a number, and its safety channel (command 7) in
        registers the test sets like the device's own buttons would.

        A typical test:
            auto bus = peers::SimulatedHidBus::create();
            peers::SimulatedWireless tx (bus, { 45, "TX1" });
            HidDevices devices (bus->createBackend());
            ...
            EXPECT_EQ (tx.countWrites (12), 1); */
    class SimulatedWireless
    {
    public:
        struct Options
        {
            std::uint16_t productId = 45;
            juce::String serial = "W1";
            FirmwareVersion firmware { 2, 5, 0 };
            /** Under the second vendor id instead of the maker's. */
            bool secondVendor = false;
            /** The parameter report's length (and packet length) when not 0: a unit that
                declares a longer report than its firmware's packets. */
            int parameterReportLength = 0;
            /** Declares the update mode's reports as well (a longer report 1 and the loader,
                bulk and block reports), as a unit that can be put into update mode. */
            bool takesUpdates = false;
        };

        struct Packet
        {
            std::uint8_t reportId = 0;
            /** As the device received it (padded to its report's length). */
            std::vector<std::uint8_t> bytes;
            /** juce::Time::getMillisecondCounterHiRes at arrival. */
            double timeMs = 0;
            /** Sent to a receiver, whose write-only commands may carry 1 in byte 1. */
            bool toReceiver = false;
            /** Sent to a Dravik receiver, which reads command 20 (its routing) as well. */
            bool toLetterPolled = false;
            /** How long the writing thread had so far been ready to run but kept off the
                processors (milliseconds): between two packets, the machine's load's share. */
            double writerKeptOffMs = 0;

            bool isParameterWrite() const;
            bool isParameterRead() const;
        };

        SimulatedWireless (std::shared_ptr<SimulatedHidBus> bus, Options options);
        ~SimulatedWireless();

        std::shared_ptr<SimulatedHidDevice> getDevice() const;
        const SimulatedHidDeviceSpec& getSpec() const { return spec; }
        /** The parameter packet length this firmware talks in. */
        int getPacketLength() const noexcept { return packetLength; }

        /** Leaves the bus, and comes back as the same device. */
        void unplug();
        void replug();

        //==============================================================================
        /** The value bytes of a command's register. */
        std::vector<std::uint8_t> getRegister (std::uint8_t command) const;
        std::uint8_t getByte (std::uint8_t command) const { return getRegister (command)[0]; }
        void setRegister (std::uint8_t command, std::vector<std::uint8_t> value);
        void setName (const juce::String& name);

        /** The battery falls by one percent every period (never below 0); 0 stops it. */
        void setBattery (std::uint8_t percent, int drainPeriodMs = 0);
        /** The clock counts on from here, one second per second. */
        void setClock (juce::uint32 seconds);
        juce::uint32 getClock() const;

        void setModeFlag (bool on);
        bool getModeFlag() const;
        /** What the update queries answer: "update needed" makes '6' answer 1. */
        void setUpdateNeeded (bool needed);
        void setRfid (juce::uint32 value);
        juce::uint32 getRfid() const;
        /** Writes of the RFID value are accepted but change nothing (a unit whose value stays). */
        void setRfidFixed (bool fixed);

        /** Whether the unit reports its buttons (command 29 turned the report on). */
        bool isButtonReportOn() const;
        /** The buttons now held, as the unit reports them while its button report is on:
            one report 9 led by 28 with the mask in byte 2. False (nothing sent) while the
            report is off. */
        bool pressButtons (std::uint8_t mask);

        /** No answer at all while false (requests are still logged). */
        void setAnswering (bool answering);
        /** Answers arrive this much later (a unit that answers late). */
        void setAnswerDelay (int milliseconds);
        /** Requests of these parameter commands (or letters) are answered with a refusal. */
        void setRefused (std::set<std::uint8_t> commands);
        /** The value bytes of a status block as this receiver answers commands 11 and 12:
            bytes 0 to 28 are used, the rest of what the packet carries is zero. */
        static std::vector<std::uint8_t> statusBlock (const WirelessProtocol::TransmitterStatus& status);
        static constexpr int statusBlockLength = 34;
        /** The command that turns the button report on (value byte 1) or off; the reports
            themselves are led by the command before it. */
        static constexpr std::uint8_t buttonReportControl = 29;

        /** The unit sits in (or leaves) the charge case numbered caseNumber; the application
            names the case by that number in hexadecimal. */
        void setChargeCase (bool inCase, juce::uint32 caseNumber);
        /** The safety channel switched at the receiver itself. */
        void setSafetyChannel (bool on);
        /** Receivers answer the status blocks of their two transmitter slots. */
        bool isReceiver() const noexcept;
        /** Dravik receivers report their transmitters to the letter 'U'. */
        bool isLetterPolled() const noexcept;

        /** The status of a transmitter in radio contact, at half battery, with its LEDs bright,
            its mute locked and its gain assist manual at 20. */
        static WirelessProtocol::TransmitterStatus transmitterInContact (std::uint16_t productId, std::uint32_t serial, FirmwareVersion firmware);

        /** A receiver's transmitter slot n (0 or 1); product id 0 means none is linked. */
        void setTransmitter (int n, const WirelessProtocol::TransmitterStatus& status);
        WirelessProtocol::TransmitterStatus getTransmitter (int n) const;
        /** What command 81 last wrote for transmitter n (0 or 1) of a Dravik receiver. */
        std::uint8_t getTransmitterNoiseReduction (int n) const;

        /** A transmitter in pairing mode near the receiver (product id 0: none): the next search
            takes it into the searching slot, foundAfterMs after the search began. */
        void offerForPairing (const WirelessProtocol::TransmitterStatus& status, int foundAfterMs = 1500);
        /** How long a search goes on without finding a transmitter before the unit gives up. */
        void setPairingWindow (int milliseconds);
        static constexpr int defaultPairingWindowMs = 30000;
        /** Whether slot n (0 or 1) is searching now. */
        bool isPairing (int n) const;

        //==============================================================================
        std::vector<Packet> getPackets() const;
        void clearPackets();
        /** Parameter writes of a command. */
        std::vector<Packet> getWrites (std::uint8_t command) const;
        int countWrites (std::uint8_t command) const { return (int) getWrites (command).size(); }
        int countParameterWrites() const;
        int countReads (std::uint8_t command) const;
        /** Letter requests of a letter. */
        int countLetters (std::uint8_t letter) const;

        /** Called for every packet, on the writer's thread, outside the peer's lock. */
        void setPacketListener (std::function<void (const Packet&)> listener);

        /** A USB transmitter told to show its storage ('Q') leaves the bus this long after
            the command (unless it stays on the bus beside its drive), and then shown runs on
            the message thread (where a test mounts the unit's volume). Without it the command
            changes nothing. */
        void setMassStorageSwitch (int delayMs, std::function<void()> shown, bool leavesBus = true);

    private:
        void attach (const std::shared_ptr<SimulatedHidDevice>& device);
        void handle (SimulatedHidDevice& device, const SimulatedHidDevice::Report& report);
        std::vector<std::uint8_t> answerParameter (const std::vector<std::uint8_t>& request);
        std::vector<std::uint8_t> readRegister (std::uint8_t command, std::uint8_t index);
        /** Ends or completes slot n's search as its time says (under the lock). */
        void advanceSearch (int n);
        void writeRegister (const std::vector<std::uint8_t>& request);
        std::vector<std::uint8_t> answerLetter (const std::vector<std::uint8_t>& request, bool& reply);
        void putLetterStatus (int n, std::vector<std::uint8_t>& answer) const;
        std::uint8_t batteryNow() const;

        std::shared_ptr<SimulatedHidBus> bus;
        SimulatedHidDeviceSpec spec;
        int packetLength = WirelessProtocol::packetLength;

        mutable std::mutex lock;
        std::shared_ptr<SimulatedHidDevice> device;
        std::map<std::uint8_t, std::vector<std::uint8_t>> registers;
        std::array<WirelessProtocol::TransmitterStatus, 2> transmitters {};
        std::array<std::uint8_t, 2> noiseReduction {};
        /** When each slot's search began (nowMs), or a negative time while it does not search. */
        std::array<double, 2> searchStartedAt { -1.0, -1.0 };
        WirelessProtocol::TransmitterStatus pairingCandidate {};
        int candidateFoundAfterMs = 1500;
        int pairingWindowMs = defaultPairingWindowMs;
        std::uint8_t battery = 80;
        int drainPeriodMs = 0;
        double batterySetAt = 0;
        juce::uint32 clockBase = 0;
        double clockSetAt = 0;
        bool modeFlag = false, updateNeeded = false, answering = true, rfidFixed = false;
        int answerDelayMs = 0;
        juce::uint32 rfid = 0;
        std::set<std::uint8_t> refused;
        std::vector<Packet> packets;
        std::function<void (const Packet&)> listener;
        int massStorageDelayMs = -1;
        std::function<void()> massStorageShown;
        bool massStorageLeavesBus = true;
        /** Held by the switch's delayed step: it does nothing once the peer has gone. */
        std::shared_ptr<SimulatedWireless*> self = std::make_shared<SimulatedWireless*> (this);
    };
}
