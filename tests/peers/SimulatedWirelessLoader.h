#pragma once

#include "core/FirmwareVersion.h"
#include "peers/LaterActions.h"
#include "peers/SimulatedHid.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace peers
{
    /** A wireless receiver or transmitter on the simulated HID bus as the firmware updater
        meets it: short commands on report 1 ("S", "O", "R", "Z", "Y", "7", "a", "b", "h"),
        loader commands on report 3 ("U", "F", "N", "P", "A", "V"), bulk data on report 5
        and main-image blocks on report 7. It holds a Nordic and a flash memory (erased bytes
        read 0xFF) whose ranges it answers with their CRC-32, grants credit for segment data
        as a real unit does, runs the flash loader once both loader programs have arrived
        intact, and asks for main-image blocks by offset. Every report it hears is logged.

        "R" makes it leave the bus and come back; "Z" too, under its application product id
        (product 30 comes back as 45, 31 as 46). Its answers and failures can be scripted.

        A typical test:
            auto bus = peers::SimulatedHidBus::create();
            peers::SimulatedWirelessUpdateMode unit (bus, { 45, "W1" });
            HidDevices devices (bus->createBackend());
            ...
            EXPECT_EQ (unit.countCommands (1, 'O'), 1); */
    class SimulatedWirelessUpdateMode
    {
    public:
        struct Options
        {
            std::uint16_t productId = 45;
            juce::String serial = "W1";
            FirmwareVersion firmware { 2, 5, 0 };
            /** How long the unit is away after "R" or "Z". */
            int reenumerateMs = 60;
            /** Under the second vendor id instead of the maker's. */
            bool secondVendor = false;
            /** The interface of a unit in normal mode that this one takes over as the unit
                enters update mode, instead of plugging one of its own (see
                SimulatedWirelessUnit). Its identity is this unit's. */
            std::shared_ptr<SimulatedHidDevice> handedOver;
            /** Set: "Y" makes the unit leave the bus for good, and this is called then, from
                the unit's handler with its lock free. It must not destroy the unit there. */
            std::function<void()> started;
        };

        enum class Credits
        {
            /** Credit reports name the segment being written. */
            ownAddress,
            /** Credit reports carry address 0 (any segment). */
            anyAddress,
            /** Credit reports name another segment's address. */
            otherAddress,
            none
        };

        struct Heard
        {
            std::uint8_t reportId = 0;
            std::uint8_t letter = 0;
            std::vector<std::uint8_t> payload;
            double timeMs = 0;
        };

        struct Block
        {
            std::uint32_t offset = 0;
            std::vector<std::uint8_t> bytes;
        };

        struct Range
        {
            std::uint32_t address = 0, length = 0;
        };

        static constexpr std::uint8_t inputReport = 1;
        static constexpr int inputLength = 60;

        SimulatedWirelessUpdateMode (std::shared_ptr<SimulatedHidBus> bus, Options options);
        ~SimulatedWirelessUpdateMode();

        /** The id the registry gives the unit as it is plugged now. */
        int getDeviceId() const;
        std::uint16_t getProductId() const;
        std::shared_ptr<SimulatedHidDevice> getDevice() const;

        void unplug();
        void replug();
        /** Handles a report heard before the unit took its interface over (the command that
            put it into update mode). */
        void hear (const SimulatedHidDevice::Report& report);
        /** Leaves the bus right after hearing this command (report id and letter). */
        void unplugOn (std::uint8_t reportId, std::uint8_t letter);
        /** Leaves the bus once this many main-image blocks have arrived. */
        void unplugAfterBlocks (int count);

        //==============================================================================
        /** Memory as written; erased bytes read 0xFF. */
        std::vector<std::uint8_t> readMemory (bool nordic, std::uint32_t address, std::uint32_t length) const;
        void writeMemory (bool nordic, std::uint32_t address, const std::vector<std::uint8_t>& bytes);
        /** The ranges the unit was asked to check, and to write, in order. */
        std::vector<Range> getChecks (bool nordic) const;
        std::vector<Range> getWrites (bool nordic) const;
        /** The loader programs that arrived with a good check byte. */
        std::vector<std::vector<std::uint8_t>> getLoaderPrograms() const;
        std::vector<Block> getBlocks() const;
        bool isInUpdateMode() const;

        //==============================================================================
        /** The next n requests of a letter are refused ('N' in byte 1). */
        void refuse (std::uint8_t reportId, std::uint8_t letter, int times);
        /** Requests of a letter get no answer at all. */
        void ignore (std::uint8_t reportId, std::uint8_t letter);
        void setCredits (Credits mode);
        /** Every write lands with its first byte changed, so its check never matches. */
        void setWritesCorrupted (bool corrupted);
        /** The offset "O" names, where the main upload resumes. */
        void setResumeOffset (std::uint32_t offset);
        /** The offsets the replies to the next blocks ask for; afterwards each reply asks for
            the block after the one just received. */
        void setBlockOffsets (std::vector<std::uint32_t> offsets);
        /** Once a received block reaches this many bytes of the image, the unit stops the
            upload with "S" and the status letter. */
        void stopAt (std::uint32_t imageBytes, std::uint8_t status);
        /** Leaves the bus after "O" and comes back after this long (0: stays). */
        void setReattachAfterUpdateMode (int milliseconds);
        /** How many "F" requests answer "not running yet" before the loader runs. */
        void setLoaderStartPolls (int polls);

        //==============================================================================
        std::vector<Heard> getHeard() const;
        int countCommands (std::uint8_t reportId, std::uint8_t letter) const;
        /** Letters of reports 1 and 3 in the order heard (bulk and block reports left out). */
        std::string getLetters() const;
        void clearHeard();

    private:
        void attach (std::uint16_t productId);
        void takeOver (const std::shared_ptr<SimulatedHidDevice>& d);
        void handle (SimulatedHidDevice& device, const SimulatedHidDevice::Report& report);
        void handleCommand (SimulatedHidDevice& device, const std::vector<std::uint8_t>& p);
        void handleLoader (SimulatedHidDevice& device, const std::vector<std::uint8_t>& p);
        void handleBulk (SimulatedHidDevice& device, const std::vector<std::uint8_t>& p);
        void handleBlock (SimulatedHidDevice& device, const std::vector<std::uint8_t>& p);
        void pushCredit (SimulatedHidDevice& device);
        /** Erased bytes read 0xFF. */
        static std::vector<std::uint8_t> readRange (const std::map<std::uint32_t, std::uint8_t>& memory, std::uint32_t address,
                                                    std::uint32_t length);
        bool takeRefusal (std::uint8_t reportId, std::uint8_t letter);
        void leaveAndReturn (int awayMs, std::uint16_t productId);
        void later (int delayMs, std::function<void()> action) { actions.later (delayMs, std::move (action)); }

        std::shared_ptr<SimulatedHidBus> bus;
        const Options options;
        SimulatedHidDeviceSpec spec;

        mutable std::mutex lock;
        std::shared_ptr<SimulatedHidDevice> device;
        std::map<std::uint32_t, std::uint8_t> nordicMemory, flashMemory;
        std::vector<Range> nordicChecks, flashChecks, nordicWrites, flashWrites;
        std::vector<std::vector<std::uint8_t>> loaderPrograms;
        std::vector<std::uint8_t> loaderFrame;
        std::vector<Block> blocks;
        std::vector<Heard> heard;
        std::map<std::pair<std::uint8_t, std::uint8_t>, int> refusals;
        std::vector<std::pair<std::uint8_t, std::uint8_t>> ignored, unplugTriggers;
        Credits credits = Credits::ownAddress;
        bool writesCorrupted = false, updateMode = false;
        std::uint32_t resumeOffset = 0, nextOffset = 0;
        std::vector<std::uint32_t> blockOffsets;
        std::uint32_t stopBytes = 0;
        std::uint8_t stopStatus = 0;
        int reattachMs = 0, loaderPolls = 0, unplugBlocks = -1;
        bool loaderReady = false, stayAway = false;

        // The segment being written.
        bool segmentOpen = false, segmentNordic = false;
        std::uint32_t segmentStart = 0, segmentLength = 0;
        std::vector<std::uint8_t> segmentData;

        // Delayed actions (coming back to the bus).
        LaterActions actions;
    };
}
