#pragma once

#include "peers/SimulatedHid.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace peers
{
    /** A USB microphone or interface with a signal processor, on the simulated HID bus.

        It answers, each on the report id it was asked on:
        - the 27-byte setting requests (report 10 for product 35, 8 otherwise; report 2 for
          the status read 78): byte 0 the number, byte 1 0 to set and 1 to read, byte 2 the
          value; the voice controls (number 12) carry an index in byte 2 and the value in
          byte 3. The answer echoes the number, has 'A' in byte 1 and the value in byte 2
          (byte 3 for number 12).
        - the 28-byte processor requests (report 6 for product 35, 4 otherwise): byte 0 the
          chain's module address, byte 1 the operation (0 write all, 1 read all, 2 write one,
          3 read one), then the parameter index and its bytes. Each module keeps a register
          per parameter and one block.

        Every request is logged with the time it arrived. Everything here may be called from
        any thread.

        A typical test:
            auto bus = peers::SimulatedHidBus::create();
            peers::SimulatedUsbMicrophone mic (*bus, 53);
            HidDevices devices (bus->createBackend()); */
    class SimulatedUsbMicrophone
    {
    public:
        struct Packet
        {
            std::uint8_t reportId = 0;
            std::vector<std::uint8_t> payload;
            std::chrono::steady_clock::time_point arrived;
            /** Sent from the message thread (which then waits for the answer). */
            bool fromMessageThread = false;
        };

        /** Plugs the device now; the firmware version is major, minor, patch (below 16). */
        SimulatedUsbMicrophone (SimulatedHidBus& bus, std::uint16_t productId, std::array<int, 3> firmware = { 1, 2, 3 },
                                const juce::String& serial = "MIC1");
        ~SimulatedUsbMicrophone();

        std::shared_ptr<SimulatedHidDevice> device;

        void unplug();
        /** Plugs a fresh interface with the same identity (its registers are kept). */
        void replug();

        //==============================================================================
        /** The settings by number (1 to 10, 78); 0 until set. */
        void setSetting (std::uint8_t number, std::uint8_t value);
        std::uint8_t getSetting (std::uint8_t number) const;
        /** The voice controls by index (0 depth, 1 sparkle, 2 punch). */
        void setVoiceControl (int index, std::uint8_t value);
        std::uint8_t getVoiceControl (int index) const;

        /** The bytes last written to a processor register (module address, parameter index). */
        std::vector<std::uint8_t> getRegister (std::uint8_t address, int index) const;
        void setRegister (std::uint8_t address, int index, std::vector<std::uint8_t> bytes);
        void setRegisterWord (std::uint8_t address, int index, std::int32_t word);
        std::vector<std::uint8_t> getBlock (std::uint8_t address) const;
        void setBlock (std::uint8_t address, std::vector<std::uint8_t> bytes);

        //==============================================================================
        /** Answers with 'N' instead of 'A' for the setting number (or every processor
            request when the number is 255). */
        void refuse (std::uint8_t number, bool shouldRefuse = true);
        /** No answer at all from now on (writes still succeed). */
        void setSilent (bool shouldBeSilent);
        /** Answers arrive this much later. */
        void setAnswerDelay (int milliseconds);

        std::vector<Packet> getLog() const;
        void clearLog();
        /** The setting requests that set (byte 1 is 0), as (number, value) pairs, in order. */
        std::vector<std::pair<std::uint8_t, std::uint8_t>> getSets() const;
        /** The processor requests only. */
        std::vector<Packet> getProcessorRequests() const;

        std::uint8_t settingReportId() const noexcept { return productId == 35 ? 10 : 8; }
        std::uint8_t processorReportId() const noexcept { return productId == 35 ? 6 : 4; }

    private:
        void onOutput (SimulatedHidDevice& d, const SimulatedHidDevice::Report& report);
        void answer (SimulatedHidDevice& d, std::uint8_t reportId, std::vector<std::uint8_t> payload);

        SimulatedHidBus& bus;
        const std::uint16_t productId;
        SimulatedHidDeviceSpec spec;

        mutable std::mutex lock;
        std::map<std::uint8_t, std::uint8_t> settings;
        std::array<std::uint8_t, 3> voice {};
        std::map<std::pair<std::uint8_t, int>, std::vector<std::uint8_t>> registers;
        std::map<std::uint8_t, std::vector<std::uint8_t>> blocks;
        std::set<std::uint8_t> refused;
        bool silent = false;
        int answerDelayMs = 0;
        std::vector<Packet> log;
    };
}
