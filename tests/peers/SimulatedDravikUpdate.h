#pragma once

#include "core/FirmwareVersion.h"
#include "peers/LaterActions.h"
#include "peers/SimulatedHid.h"

#include <juce_core/juce_core.h>

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace peers
{
    /** A Wireless Dravik receiver (product 106, 125 or 129; 105 too) on the simulated HID
        bus as the firmware updater meets it, with its two transmitters behind it. It answers
        the commands of report 1: "U" with a transmitter's version word (0 for an empty slot),
        "T" and "5" (a transmitter into update mode, and whether it is ready), "O" (itself
        into update mode) and "R" (restart: it leaves the bus and comes back; a unit that took
        an image runs the new version from then on). Transmitter images arrive by number on
        report 0x41 and are answered "A"; its own image arrives on report 7 in 1536-byte
        blocks, each answered with the offset of the block it wants next. Every report it
        hears is logged; its answers and failures can be scripted.

        A typical test:
            auto bus = peers::SimulatedHidBus::create();
            peers::SimulatedDravikUpdateMode rx (bus, { 106, "DR1" });
            HidDevices devices (bus->createBackend());
            ...
            EXPECT_EQ (rx.getLetters(), "UUO...R"); */
    class SimulatedDravikUpdateMode
    {
    public:
        /** The units behind the receiver, by the number the updater gives them less one. */
        static constexpr int firstTransmitter = 0, secondTransmitter = 1, receiver = 2;

        struct Options
        {
            std::uint16_t productId = 106;
            juce::String serial = "DR1";
            FirmwareVersion firmware { 0, 3, 0 };
            /** 0.0.0: the slot has no transmitter. */
            std::array<FirmwareVersion, 2> transmitters { FirmwareVersion { 2, 1, 0 }, FirmwareVersion { 2, 1, 0 } };
            /** What a unit runs once it has taken an image and restarted. */
            FirmwareVersion installs { 2, 1, 0 };
            /** How long the receiver is away after "R". */
            int reenumerateMs = 60;
        };

        struct Heard
        {
            std::uint8_t reportId = 0;
            /** Byte 0 of a command, 0 for image data. */
            std::uint8_t letter = 0;
            std::uint8_t argument = 0;
            int length = 0;
        };

        struct Block
        {
            int unit = receiver;
            std::uint32_t offset = 0;
            std::vector<std::uint8_t> bytes;
        };

        static constexpr std::uint8_t inputReport = 1;
        static constexpr int inputLength = 16;
        static constexpr int receiverBlockBytes = 1536;

        SimulatedDravikUpdateMode (std::shared_ptr<SimulatedHidBus> bus, Options options);
        ~SimulatedDravikUpdateMode();

        int getDeviceId() const;
        void unplug();
        /** Leaves the bus once this many image blocks have arrived, and stays away. */
        void unplugAfterBlocks (int count);

        //==============================================================================
        FirmwareVersion getFirmware (int unit) const;
        /** The image a unit received, as assembled from its blocks. */
        std::vector<std::uint8_t> getImage (int unit) const;
        std::vector<Block> getBlocks() const;
        /** The units that restarted into a new image, in order. */
        std::vector<int> getInstalled() const;

        //==============================================================================
        /** The transmitter (0 or 1) gets no answer to "U" while it is silent. */
        void setTransmitterSilent (int n, bool silent);
        /** The next requests of a letter are refused ('N' in byte 1); -1: every one. */
        void refuse (std::uint8_t letter, int times);
        /** The offsets the replies to the next receiver blocks ask for; afterwards each reply
            asks for the block after the one just received. */
        void setBlockOffsets (std::vector<std::uint32_t> offsets);
        /** Once a received block reaches this many bytes of an image, the unit stops the
            transfer with "S" and the status letter. */
        void stopAt (std::uint32_t imageBytes, std::uint8_t status);

        //==============================================================================
        std::vector<Heard> getHeard() const;
        /** Letters of report 1 in the order heard. */
        std::string getLetters() const;
        int countCommands (std::uint8_t letter) const;

    private:
        void attach();
        void handle (SimulatedHidDevice& device, const SimulatedHidDevice::Report& report);
        void handleCommand (SimulatedHidDevice& device, const std::vector<std::uint8_t>& p);
        void handleBlock (SimulatedHidDevice& device, int unit, const std::vector<std::uint8_t>& p);
        bool takeRefusal (std::uint8_t letter);

        std::shared_ptr<SimulatedHidBus> bus;
        const Options options;
        SimulatedHidDeviceSpec spec;

        mutable std::mutex lock;
        std::shared_ptr<SimulatedHidDevice> device;
        std::array<FirmwareVersion, 3> firmware;
        std::array<std::vector<std::uint8_t>, 3> images;
        std::array<bool, 3> received {};
        std::array<bool, 2> silent {};
        /** The unit in update mode; -1 for none, and a transmitter that is not ready yet. */
        int updateUnit = -1;
        std::uint32_t transmitterOffset = 0, nextOffset = 0;
        std::vector<std::uint32_t> blockOffsets;
        std::uint32_t stopBytes = 0;
        std::uint8_t stopStatus = 0;
        int unplugBlocks = -1;
        bool stayAway = false;
        std::map<std::uint8_t, int> refusals;
        std::vector<Block> blocks;
        std::vector<Heard> heard;
        std::vector<int> installed;

        // Coming back to the bus.
        LaterActions actions;
    };
}
