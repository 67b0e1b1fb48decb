#pragma once

#include "peers/SimulatedHid.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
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

        Firmware updates, when the model has a loader (the admitted list's loader product id):
        - 0x52 on report 0 or 2 makes it leave and return under its loader id with the same
          serial; in the loader 0x49 answers the block size the test set, 0x45 (block index)
          is answered 0x45 'A', each report-3 block "P" 'A' (or 'N' for a refused one), and
          0x52 brings it back under its own id with the version the test set. 0x55 is answered
          with the test's status. A model without a loader (34) takes 0x49, 0x57 and the blocks
          in place.
        - Product 35 takes its image while it runs: 0x57 with the length ('W' 'A'), chunks on
          report 4 (each but the last acknowledged 'C' with the running count), the final
          'W' 'A', then 0x52: it leaves and returns with the version the test set.
        - Told to, it leaves the bus for good on the arrival of a given block or chunk, at a
          point of its own however fast the transfer runs.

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
        /** The registry's id of the interface now on the bus (it changes in the loader). */
        int getDeviceId() const;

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
        /** From now on answers wait until releaseAnswers, which delivers them in order to
            the device as plugged then; an answer held past its request's time-out is one
            that never came. */
        void holdAnswers();
        void releaseAnswers();

        std::vector<Packet> getLog() const;
        void clearLog();
        /** The setting requests that set (byte 1 is 0), as (number, value) pairs, in order. */
        std::vector<std::pair<std::uint8_t, std::uint8_t>> getSets() const;
        /** The processor requests only. */
        std::vector<Packet> getProcessorRequests() const;

        std::uint8_t settingReportId() const noexcept { return productId == 35 ? 10 : 8; }
        std::uint8_t processorReportId() const noexcept { return productId == 35 ? 6 : 4; }

        //==============================================================================
        struct Update
        {
            /** The loader's answer to 0x49 (0 makes the transfer fail). */
            std::uint16_t blockSize = 64;
            /** The firmware it runs after a completed update. */
            std::array<int, 3> versionAfter { 1, 0, 6 };
            /** The loader's firmware version while in the loader (read by the extra-image rule). */
            std::array<int, 3> loaderVersion { 1, 0, 3 };
            /** The block index answered 'N' (-1 for none); counts from 0. */
            int refusedBlock = -1;
            /** The status 0x55 is answered with. */
            std::uint8_t extraStatus = 0x41;
            /** A restart into the loader is ignored: the device stays where it is. */
            bool ignoresRestart = false;
            /** Product 35: the next this many transfers end with 'W' 'N'. */
            int refusedTransfers = 0;
            /** Product 35: the next this many transfers are never confirmed. */
            int unconfirmedTransfers = 0;
            /** Product 35: the first acknowledgement of each transfer carries a wrong count
                before the right one. */
            bool wrongCountFirst = false;
            /** How long it is away while it restarts. */
            int restartMs = 30;
            /** The block index (product 35: the chunk, counting from 0) on whose arrival it
                leaves the bus for good, neither taking nor answering it; -1 for never. */
            int leavesAt = -1;
        };

        void setUpdateBehaviour (const Update& behaviour);
        /** Leaves and returns in its loader now (as a device left there by an earlier update). */
        void restartIntoLoader();
        bool isInLoader() const;
        std::uint16_t getCurrentProductId() const;
        /** It has left the bus on the block or chunk it was told to leave on. */
        bool hasLeft() const;
        /** What the loader wrote, by block index (blocks as sent, padding included). */
        std::map<int, std::vector<std::uint8_t>> getFlashedBlocks() const;
        /** Product 35: every chunk as it arrived (the length word dropped), in order. */
        std::vector<std::vector<std::uint8_t>> getReceivedChunks() const;
        /** The restart commands taken, with the report id each came on. */
        std::vector<std::uint8_t> getRestartReportIds() const;
        /** The command codes of report 2, in order. */
        std::vector<std::uint8_t> getUpdateCommands() const;

    private:
        void onOutput (SimulatedHidDevice& d, const SimulatedHidDevice::Report& report);
        /** True when the report belonged to the update. */
        bool onUpdateReport (SimulatedHidDevice& d, const SimulatedHidDevice::Report& report);
        void restartAs (std::uint16_t newProductId, std::array<int, 3> version, bool loader);
        /** From now on nothing is taken or answered, and it is unplugged for good. */
        void leave();
        void answer (SimulatedHidDevice& d, std::uint8_t reportId, std::vector<std::uint8_t> payload);
        void applyIdentity (std::uint16_t pid, std::array<int, 3> version);

        SimulatedHidBus& bus;
        const std::uint16_t productId;
        const std::uint16_t loaderProductId;
        SimulatedHidDeviceSpec spec;
        Update update;
        bool inLoader = false;
        bool takingExtra = false;
        int nextInPlaceBlock = 0;
        int currentBlock = 0;
        std::uint32_t otaExpected = 0, otaReceived = 0;
        bool otaWrongCountSent = false;
        bool leaving = false, left = false;
        std::map<int, std::vector<std::uint8_t>> flashed;
        std::vector<std::vector<std::uint8_t>> chunks;
        std::vector<std::uint8_t> restartReports;
        std::vector<std::uint8_t> updateCommands;
        std::vector<std::thread> restarters;
        // Held while the interface is unplugged or replaced.
        std::recursive_mutex plugLock;

        mutable std::mutex lock;
        std::map<std::uint8_t, std::uint8_t> settings;
        std::array<std::uint8_t, 3> voice {};
        std::map<std::pair<std::uint8_t, int>, std::vector<std::uint8_t>> registers;
        std::map<std::uint8_t, std::vector<std::uint8_t>> blocks;
        std::set<std::uint8_t> refused;
        bool silent = false;
        int answerDelayMs = 0;
        bool holding = false;
        std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> held;
        std::vector<Packet> log;
    };
}
