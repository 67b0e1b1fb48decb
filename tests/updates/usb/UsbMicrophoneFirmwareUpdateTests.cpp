#include "peers/SimulatedUsbMicrophone.h"
#include "support/MessageLoop.h"
#include "transport/hid/HidDevices.h"
#include "updates/GenericFirmwareUpdater.h"
#include "updates/firmware/HidFirmwareDevices.h"
#include "updates/firmware/usb/DefaultFirmwareUpdater.h"
#include "updates/firmware/usb/OtaFirmwareUpdater.h"
#include "updates/manifests/BuiltInFirmware.h"
#include "updates/manifests/FirmwareDataOTA.h"

#include <gtest/gtest.h>

namespace usbFirmwareUpdateTests
{
    using namespace std::chrono_literals;
    using Mic = peers::SimulatedUsbMicrophone;
    using UpdaterState = FirmwareUpdater::State;
    using Bytes = std::vector<std::uint8_t>;

    Bytes imageBytes (size_t length, int seed)
    {
        Bytes bytes (length);
        juce::Random random (seed);

        for (auto& b : bytes)
            b = (std::uint8_t) random.nextInt (256);

        return bytes;
    }

    juce::MemoryBlock blockOf (const Bytes& bytes) { return { bytes.data(), bytes.size() }; }

    /** The updates shortened: a 3 s period, quick slices and pauses. */
    UsbFirmwareUpdateTiming quickTiming()
    {
        UsbFirmwareUpdateTiming t;
        t.sliceIntervalMs = 20;
        t.watchdogMs = 3000;
        t.extraRestartPauseMs = 50;
        t.openPauseMs = 20;
        t.ackMs = 1000;
        t.ackRoundMs = 200;
        t.confirmationMs = 400;
        return t;
    }

    /** Simulated microphones on the application's HID registry, updated through the generic
        updater with images registered as built in (no manifest applies). */
    class UsbMicrophoneUpdate : public ::testing::Test
    {
    protected:
        void SetUp() override { setHidVendorIds (HidVendorIds {}); }

        void TearDown() override
        {
            generic.reset();
            data.reset();
            adapter.reset();
            registry.reset();
            mics.clear();
            clearBuiltInFirmwareImages();
            setHidVendorIds (HidVendorIds {});
        }

        Mic& plug (std::uint16_t productId, std::array<int, 3> firmware, Mic::Update behaviour = {}, const juce::String& serial = "MIC1")
        {
            mics.push_back (std::make_unique<Mic> (*bus, productId, firmware, serial));
            mics.back()->setUpdateBehaviour (behaviour);

            if (registry != nullptr)
                registry->scanDevices();

            return *mics.back();
        }

        void start()
        {
            registry = std::make_unique<HidDevices> (bus->createBackend());
            adapter = std::make_unique<HidFirmwareDevices> (*registry);
            data = std::make_unique<FirmwareDataOTA> (false, juce::String(), juce::String(), juce::String(), false, false);

            GenericFirmwareUpdater::Options o;
            o.makerVendorId = getHidVendorIds().maker;
            o.usbTiming = timing;
            generic = std::make_unique<GenericFirmwareUpdater> (adapter.get(), data.get(), nullptr, o);
            generic->finished.connect ([this] (UpdaterState s) {
                outcome.push_back (s);
                reasons.add (generic->failureReason.get());
            });
            registry->deviceRemoved.connect ([this] (int id) { removedIds.push_back (id); });
        }

        /** Runs one update of the microphone; false when it did not end in time. */
        bool runUpdate (Mic& mic, std::chrono::milliseconds timeout = 20s)
        {
            outcome.clear();
            generic->deviceId.set (mic.getDeviceId());
            const bool ended = testsupport::runMessageLoopUntil ([this] { return ! outcome.empty(); }, timeout);
            testsupport::runMessageLoopFor (50ms);
            return ended;
        }

        /** The image the loader holds: its blocks joined in index order. */
        static Bytes flashedImage (const Mic& mic)
        {
            Bytes all;

            for (auto& [index, block] : mic.getFlashedBlocks())
                all.insert (all.end(), block.begin(), block.end());

            return all;
        }

        static int countOf (const Bytes& commands, std::uint8_t code)
        {
            return (int) std::count (commands.begin(), commands.end(), code);
        }

        static Bytes withoutBlockCommands (const Bytes& commands)
        {
            Bytes rest;
            std::copy_if (commands.begin(), commands.end(), std::back_inserter (rest), [] (std::uint8_t c) { return c != 0x45; });
            return rest;
        }

        UsbFirmwareUpdateTiming timing = quickTiming();
        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        std::vector<std::unique_ptr<Mic>> mics;
        std::unique_ptr<HidDevices> registry;
        std::unique_ptr<HidFirmwareDevices> adapter;
        std::unique_ptr<FirmwareDataOTA> data;
        std::unique_ptr<GenericFirmwareUpdater> generic;
        std::vector<UpdaterState> outcome;
        juce::StringArray reasons;
        std::vector<int> removedIds;
    };

    //==============================================================================
    TEST_F (UsbMicrophoneUpdate, TheDispatchBuildsTheLoaderUpdaterForMicrophonesAndTheOtaUpdaterForTheInterface)
    {
        auto& bensa = plug (51, { 1, 0, 5 }, {}, "B");
        auto& interface = plug (35, { 1, 2, 0 }, {}, "I");
        auto& peska = plug (34, { 1, 0, 0 }, {}, "P");
        start();

        generic->deviceId.set (bensa.getDeviceId());
        EXPECT_NE (dynamic_cast<DefaultFirmwareUpdater*> (generic->getModelUpdater()), nullptr);
        generic->deviceId.set (peska.getDeviceId());
        EXPECT_NE (dynamic_cast<DefaultFirmwareUpdater*> (generic->getModelUpdater()), nullptr);
        generic->deviceId.set (interface.getDeviceId());
        EXPECT_NE (dynamic_cast<OtaFirmwareUpdater*> (generic->getModelUpdater()), nullptr);
        generic->deviceId.set (-1);
        EXPECT_EQ (generic->getModelUpdater(), nullptr);
        testsupport::drainMessageLoop();
    }

    TEST_F (UsbMicrophoneUpdate, TheLoaderTakesEveryBlockPaddedWithFFAndTheMicrophoneReturnsWithItsNewVersion)
    {
        struct Case
        {
            size_t imageBytes;
            int blocks;
        };

        start();

        for (const auto c : { Case { 64 * 3 + 10, 4 }, Case { 64 * 4, 4 } })
        {
            SCOPED_TRACE (c.imageBytes);
            const auto image = imageBytes (c.imageBytes, (int) c.imageBytes);
            setBuiltInFirmwareImage (51, false, blockOf (image));
            auto& mic = plug (51, { 1, 0, 5 }, {}, "B" + juce::String (c.imageBytes));

            ASSERT_TRUE (runUpdate (mic));
            EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded }) << reasons.joinIntoString ("; ");

            // Into the loader on report 2, information, one block command per block, back out.
            const auto commands = mic.getUpdateCommands();
            EXPECT_EQ (withoutBlockCommands (commands), (Bytes { 0x52, 0x49, 0x52 }));
            EXPECT_EQ (countOf (commands, 0x45), c.blocks);
            EXPECT_EQ (mic.getRestartReportIds(), (Bytes { 2, 2 }));

            auto expected = image;
            expected.resize ((size_t) c.blocks * 64, 0xFF);
            EXPECT_EQ (flashedImage (mic), expected);

            // Back under its own id with the new version; the updater lets go of it.
            EXPECT_EQ (mic.getCurrentProductId(), 51);
            const auto info = registry->getDeviceInfo (mic.getDeviceId());
            ASSERT_TRUE (info.has_value());
            EXPECT_EQ ((FirmwareVersion { info->versionMajor, info->versionMinor, info->versionPatch }), (FirmwareVersion { 1, 0, 6 }));
            EXPECT_EQ (generic->deviceId.get(), -1);
            EXPECT_EQ (generic->getModelUpdater(), nullptr);
            EXPECT_DOUBLE_EQ (generic->progress.get(), 1.0);
        }
    }

    TEST_F (UsbMicrophoneUpdate, TheRestartGoesOnTheReportItsModelAndFirmwareTake)
    {
        struct Case
        {
            std::uint16_t productId;
            std::array<int, 3> firmware;
            std::uint8_t reportId;
        };

        start();

        for (const auto& c : { Case { 10, { 1, 2, 3 }, 0 }, Case { 21, { 1, 1, 9 }, 2 }, Case { 21, { 1, 1, 8 }, 0 }, Case { 58, { 1, 0, 0 }, 2 } })
        {
            SCOPED_TRACE (juce::String (c.productId) + " at " + juce::String (c.firmware[1]) + juce::String (c.firmware[2]));
            setBuiltInFirmwareImage (c.productId, false, blockOf (imageBytes (100, 1)));
            auto& mic = plug (c.productId, c.firmware, {}, "R" + juce::String (c.productId) + juce::String (c.firmware[2]));

            ASSERT_TRUE (runUpdate (mic));
            EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded }) << reasons.joinIntoString ("; ");
            ASSERT_FALSE (mic.getRestartReportIds().empty());
            EXPECT_EQ (mic.getRestartReportIds().front(), c.reportId);
        }
    }

    TEST_F (UsbMicrophoneUpdate, AModelWithoutALoaderIsUpdatedInPlaceAndItsRefusedLastBlockStillCounts)
    {
        const auto image = imageBytes (64 * 2 + 5, 3);
        setBuiltInFirmwareImage (34, false, blockOf (image));
        Mic::Update behaviour;
        behaviour.refusedBlock = 2;
        auto& mic = plug (34, { 1, 0, 0 }, behaviour);
        start();

        ASSERT_TRUE (runUpdate (mic));
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded }) << reasons.joinIntoString ("; ");

        // No restart, no block commands; the length goes after the information.
        EXPECT_EQ (mic.getUpdateCommands(), (Bytes { 0x49, 0x57 }));
        const auto log = mic.getLog();
        const auto length = std::find_if (log.begin(), log.end(), [] (const Mic::Packet& p) { return p.reportId == 2 && p.payload[0] == 0x57; });
        ASSERT_NE (length, log.end());
        EXPECT_EQ (length->payload[1] | (length->payload[2] << 8), (int) image.size());
        EXPECT_EQ (mic.getFlashedBlocks().size(), 3u);
    }

    TEST_F (UsbMicrophoneUpdate, AnUpdateThatCannotBeFlashedEndsFailed)
    {
        struct Case
        {
            const char* name;
            std::uint16_t productId;
            std::array<int, 3> firmware;
            size_t imageBytes;
            Mic::Update behaviour;
            Bytes commands;
        };

        const auto refusing = [] (int block) { Mic::Update u; u.refusedBlock = block; return u; };
        const auto withBlockSize = [] (std::uint16_t size) { Mic::Update u; u.blockSize = size; return u; };
        Mic::Update stuck;
        stuck.ignoresRestart = true;

        const Case cases[] = {
            // The transfer stops at the refused block; the loader is not told to restart.
            { "refused block", 51, { 1, 0, 5 }, 64 * 4, refusing (1), { 0x52, 0x49, 0x45, 0x45 } },
            { "block size 0", 51, { 1, 0, 5 }, 200, withBlockSize (0), { 0x52, 0x49 } },
            { "loader never reached", 51, { 1, 0, 5 }, 200, stuck, { 0x52 } },
            // 65,536 blocks of one byte: the 16-bit index would wrap; refused before anything is written.
            { "65536 blocks", 51, { 1, 0, 5 }, 65536, withBlockSize (1), { 0x52, 0x49 } },
            { "too old to start", 28, { 0, 9, 9 }, 200, {}, {} },
            { "no image", 51, { 1, 0, 5 }, 0, {}, {} },
        };

        start();
        int serial = 0;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            clearBuiltInFirmwareImages();

            if (c.imageBytes > 0)
                setBuiltInFirmwareImage (c.productId, false, blockOf (imageBytes (c.imageBytes, 5)));

            auto& mic = plug (c.productId, c.firmware, c.behaviour, "F" + juce::String (++serial));
            const auto began = juce::Time::getMillisecondCounter();

            ASSERT_TRUE (runUpdate (mic));
            EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Failed });
            EXPECT_TRUE (reasons[reasons.size() - 1].isNotEmpty());
            EXPECT_EQ (mic.getUpdateCommands(), c.commands);
            EXPECT_EQ (generic->deviceId.get(), -1);

            if (juce::String (c.name) == "loader never reached")
            {
                EXPECT_GE (juce::Time::getMillisecondCounter() - began, timing.watchdogMs);
            }
        }
    }

    TEST_F (UsbMicrophoneUpdate, AnOldLoaderTakesTheExtraImageFirstAndThenItsOwn)
    {
        struct Case
        {
            std::uint8_t extraStatus;
        };

        const auto extra = imageBytes (36592, 7);
        setExtraLoaderImage (blockOf (extra));
        setBuiltInFirmwareImage (26, false, blockOf (imageBytes (300, 8)));
        timing.watchdogMs = 8000;
        start();

        // Accepted, the loader restarts into the extra image; declined ("N"), it stays and
        // the update moves on without waiting.
        for (const std::uint8_t status : { 0x41, 0x4E })
        {
            SCOPED_TRACE (status);
            Mic::Update behaviour;
            behaviour.loaderVersion = { 1, 0, 1 };
            behaviour.extraStatus = status;
            behaviour.versionAfter = { 2, 1, 3 };
            auto& mic = plug (26, { 2, 0, 0 }, behaviour, "X" + juce::String (status));

            ASSERT_TRUE (runUpdate (mic, 30s));
            EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded }) << reasons.joinIntoString ("; ");

            const auto extraBlocks = (int) (extra.size() + 63) / 64;
            const auto ownBlocks = (300 + 63) / 64;
            EXPECT_EQ (withoutBlockCommands (mic.getUpdateCommands()), (Bytes { 0x52, 0x49, 0x55, 0x52, 0x49, 0x52 }));
            EXPECT_EQ (countOf (mic.getUpdateCommands(), 0x45), extraBlocks + ownBlocks);
            // Below 2.0.2 it takes its first restart on report 0.
            EXPECT_EQ (mic.getRestartReportIds().front(), 0);
            EXPECT_EQ (mic.getCurrentProductId(), 26);
        }
    }

    TEST_F (UsbMicrophoneUpdate, AnExtraImageThatIsMissingOrRefusedEndsTheUpdateBeforeTheLoaderGoesOn)
    {
        setExtraLoaderImage (blockOf (imageBytes (36592, 7)));
        setBuiltInFirmwareImage (26, false, blockOf (imageBytes (300, 8)));
        setBuiltInFirmwareImage (27, false, blockOf (imageBytes (300, 8)));
        start();

        // Already in its old loader when the update was prepared: no extra image is loaded,
        // and the loader is never asked to take one.
        {
            Mic::Update behaviour;
            behaviour.loaderVersion = { 1, 0, 1 };
            auto& mic = plug (26, { 2, 0, 0 }, behaviour, "IN-LOADER");
            mic.restartIntoLoader();
            registry->scanDevices();

            ASSERT_TRUE (runUpdate (mic));
            EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Failed });
            EXPECT_EQ (mic.getUpdateCommands(), (Bytes { 0x49 }));
        }

        // A refused block of the extra image: the loader is not restarted into a partial one.
        {
            Mic::Update behaviour;
            behaviour.loaderVersion = { 1, 0, 1 };
            behaviour.refusedBlock = 0;
            auto& mic = plug (26, { 2, 0, 0 }, behaviour, "REFUSED-EXTRA");

            ASSERT_TRUE (runUpdate (mic));
            EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Failed });
            EXPECT_EQ (mic.getUpdateCommands(), (Bytes { 0x52, 0x49, 0x55, 0x45 }));
        }
    }

    //==============================================================================
    TEST_F (UsbMicrophoneUpdate, TheInterfaceTakesItsImageInAcknowledgedChunksRestartsAndIsFoundAgain)
    {
        struct Case
        {
            size_t imageBytes;
            std::vector<size_t> chunks;
            bool wrongCountFirst;
        };

        start();
        int serial = 0;

        for (const auto& c : { Case { 2048, { 1024, 1024 }, false }, Case { 1025, { 1024, 1 }, false }, Case { 3000, { 1024, 1024, 952 }, true } })
        {
            SCOPED_TRACE (c.imageBytes);
            const auto image = imageBytes (c.imageBytes, 9);
            setBuiltInFirmwareImage (35, false, blockOf (image));
            Mic::Update behaviour;
            behaviour.wrongCountFirst = c.wrongCountFirst;
            behaviour.versionAfter = { 1, 2, 2 };
            auto& mic = plug (35, { 1, 2, 0 }, behaviour, "O" + juce::String (++serial));
            removedIds.clear();

            ASSERT_TRUE (runUpdate (mic));
            EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded }) << reasons.joinIntoString ("; ");

            const auto chunks = mic.getReceivedChunks();
            std::vector<size_t> sizes;
            Bytes received;

            for (auto& chunk : chunks)
            {
                sizes.push_back (chunk.size());
                received.insert (received.end(), chunk.begin(), chunk.end());
            }

            EXPECT_EQ (sizes, c.chunks);
            EXPECT_EQ (received, image);

            // Every chunk report is the full 1026 bytes, however short its chunk.
            for (auto& p : mic.getLog())
                if (p.reportId == 4)
                {
                    EXPECT_EQ (p.payload.size(), 1026u);
                }

            EXPECT_EQ (mic.getUpdateCommands(), (Bytes { 0x57, 0x52 }));
            ASSERT_FALSE (removedIds.empty());
            EXPECT_EQ (removedIds.front(), mic.getDeviceId());
            const auto info = registry->getDeviceInfo (mic.getDeviceId());
            ASSERT_TRUE (info.has_value());
            EXPECT_EQ (info->versionPatch, 2);
        }
    }

    TEST_F (UsbMicrophoneUpdate, TheInterfaceIsTriedFourTimesEachWithAFreshPeriodThenFails)
    {
        // Each unconfirmed attempt waits out its confirmation; four of them outlast one period.
        timing.watchdogMs = 1200;
        timing.confirmationMs = 500;
        setBuiltInFirmwareImage (35, false, blockOf (imageBytes (1500, 2)));
        Mic::Update behaviour;
        behaviour.unconfirmedTransfers = 100;
        auto& mic = plug (35, { 1, 2, 0 }, behaviour);
        start();

        ASSERT_TRUE (runUpdate (mic));
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Failed });
        EXPECT_EQ (mic.getUpdateCommands(), (Bytes (4, 0x57)));
        EXPECT_EQ (mic.getReceivedChunks().size(), 8u);
    }

    TEST_F (UsbMicrophoneUpdate, UnpluggedMidTransferBothUpdatersEndFailedInTime)
    {
        // The microphone leaves on the arrival of this block (or chunk) itself, so the image
        // is left incomplete however fast the transfer runs: a test that unplugged it once it
        // saw some blocks could come too late on a busy machine, after the whole image and
        // the restart, and see the returning device's rightful success.
        constexpr int leavesAt = 21;
        start();

        for (const std::uint16_t pid : { 51, 35 })
        {
            SCOPED_TRACE (pid);
            setBuiltInFirmwareImage (pid, false, blockOf (imageBytes (256 * 1024, 4)));
            Mic::Update behaviour;
            behaviour.leavesAt = leavesAt;
            auto& mic = plug (pid, { 1, 0, 5 }, behaviour, "U" + juce::String (pid));

            outcome.clear();
            generic->deviceId.set (mic.getDeviceId());
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return mic.hasLeft(); }, 30s));

            // The microphone stays gone for good: the updater's own limits (its watchdog the
            // longest) must end the run, well within ten times the watchdog; an updater stuck
            // on the missing device never ends.
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return ! outcome.empty(); }, std::chrono::milliseconds (10 * timing.watchdogMs)))
                << "the updater outlived ten times its watchdog of " << timing.watchdogMs << " ms";
            EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Failed });

            // It left in the middle: the blocks before the one it left on, and none after.
            const auto taken = pid == OtaFirmwareUpdater::productId ? mic.getReceivedChunks().size() : mic.getFlashedBlocks().size();
            EXPECT_EQ (taken, (size_t) leavesAt);
        }
    }
}
