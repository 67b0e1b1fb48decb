#include "peers/SimulatedWirelessLoader.h"
#include "peers/SimulatedWirelessUnit.h"
#include "transport/hid/HidDevices.h"
#include "updates/GenericFirmwareUpdater.h"
#include "updates/SimulatedUnitUpdate.h"
#include "updates/firmware/HidFirmwareDevices.h"
#include "updates/firmware/usb/DefaultFirmwareUpdater.h"
#include "updates/firmware/wireless/WirelessModelUpdaters.h"
#include "updates/manifests/BuiltInFirmware.h"

#include "support/MessageLoop.h"
#include "support/WirelessTestUpdater.h"

namespace wirelessModelUpdatersTests
{
    using namespace std::chrono_literals;
    using Unit = peers::SimulatedWirelessUpdateMode;
    using UpdaterState = FirmwareUpdater::State;
    using Bytes = std::vector<std::uint8_t>;

    using LineArchive = testsupport::WirelessLineArchive;

    /** Wireless units in update mode on the simulated bus, updated through the generic
        updater's own dispatch (no test updater behind it). */
    class WirelessModelUpdate : public SimulatedUnitUpdate<Unit>
    {
    protected:
        void TearDown() override
        {
            SimulatedUnitUpdate::TearDown();
            setFlashLoaderPrograms ({}, {});
        }

        void plug (Unit::Options options) { plugUnit (options); }

        void start (const juce::String& devicesManifest = {})
        {
            GenericFirmwareUpdater::Options o;
            o.secondVendorId = getHidVendorIds().second;
            o.wirelessTiming = testsupport::quickWirelessTiming();
            startGenericUpdater (devicesManifest, o);
        }

        /** Serves the archive and names it in a devices manifest entry for the object. */
        juce::String serve (const juce::MemoryBlock& zip, const juce::String& object, const juce::String& channel)
        {
            const auto file = server.scratchFolder().getChildFile ("line.zip");
            file.replaceWithData (zip.getData(), zip.getSize());
            server.serveFile ("fw/line.zip", file);
            server.serveText ("fw/line.md5", md5Of (file) + "\n");
            return "{\"" + object + "\":{\"" + channel + "\":{\"update-version\":\"9.9.9\",\"firmware-URL\":\"" + fwUrl ("line.zip")
                 + "\",\"firmware-md5\":\"" + fwUrl ("line.md5") + "\"}}}";
        }

        Bytes assembledMainImage() const { return assembled (unit->getBlocks()); }

        static Bytes assembled (const std::vector<Unit::Block>& blocks)
        {
            Bytes image;

            for (const auto& block : blocks)
            {
                image.resize (std::max<size_t> (image.size(), block.offset + block.bytes.size()), 0);
                std::copy (block.bytes.begin(), block.bytes.end(), image.begin() + block.offset);
            }

            return image;
        }
    };

    TEST_F (WirelessModelUpdate, EachWirelessProductGetsItsLinesUpdater)
    {
        struct Case
        {
            std::uint16_t productId;
            std::function<bool (FirmwareUpdater*)> isLine;
        };

        const Case cases[] = {
            { 30, [] (FirmwareUpdater* u) { return dynamic_cast<WLumo2FirmwareUpdater*> (u) != nullptr; } },
            { 42, [] (FirmwareUpdater* u) { return dynamic_cast<WLumo2FirmwareUpdater*> (u) != nullptr; } },
            { 68, [] (FirmwareUpdater* u) { return dynamic_cast<WPeskaFirmwareUpdater*> (u) != nullptr; } },
            { 86, [] (FirmwareUpdater* u) { return dynamic_cast<WSarnFirmwareUpdater*> (u) != nullptr; } },
            { 97, [] (FirmwareUpdater* u) { return dynamic_cast<WLumo3FirmwareUpdater*> (u) != nullptr; } },
            { 99, [] (FirmwareUpdater* u) { return dynamic_cast<QuilletFirmwareUpdater*> (u) != nullptr; } },
            { 110, [] (FirmwareUpdater* u) { return dynamic_cast<VantorelIIFirmwareUpdater*> (u) != nullptr; } },
            // Under the maker's vendor id, 61 is a microphone.
            { 61, [] (FirmwareUpdater* u) { return dynamic_cast<DefaultFirmwareUpdater*> (u) != nullptr; } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.productId);
            plug ({ c.productId, "D" + juce::String (c.productId) });
            start();
            generic->deviceId.set (unit->getDeviceId());
            EXPECT_TRUE (c.isLine (generic->getModelUpdater()));
            generic->deviceId.set (-1);
            testsupport::drainMessageLoop();
            generic.reset();
        }
    }

    TEST_F (WirelessModelUpdate, ASarnTransmitterIsUpdatedFromItsVerifiedDownload)
    {
        plug ({ 86, "SARN-TX" });
        const LineArchive line;
        start (serve (line.zip(), "wsarn-manifest", "master-version"));

        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });
        EXPECT_EQ (unit->getLetters(), "OhANNAZ7YR");

        for (const auto& [address, bytes] : line.nordic)
            EXPECT_EQ (unit->readMemory (true, address, (std::uint32_t) bytes.size()), bytes);

        const auto image = assembledMainImage();
        ASSERT_GE (image.size(), line.main.size());
        EXPECT_TRUE (std::equal (line.main.begin(), line.main.end(), image.begin()));
    }

    TEST_F (WirelessModelUpdate, EachLineTakesItsOwnMainImageFromItsVerifiedDownload)
    {
        struct Case
        {
            std::uint16_t productId;
            bool secondVendor;
            const char* object;
            const char* channel;
            const char* mainName;
            const char* decoyName;
            /** A unit that leaves the bus in update mode and comes back. */
            int reattachMs;
            /** Whether its new firmware is started with "7" before "Y". */
            bool startsWithSeven;
        };

        const Case cases[] = {
            { 68, false, "wpeska-manifest", "master-version", "wpeska_tx_1.47_test_ota.bin", "wpeska_rx_1.47_test_ota.bin", 0, true },
            { 70, false, "wpeska-manifest", "master-version", "wpeska_rx_1.47_test_ota.bin", "wpeska_tx_1.47_test_ota.bin", 0, true },
            { 110, false, "zorvlinkii-manifest", "main-version", "vrii_tx_1.00_test_ota.bin", "vrii_rx_1.00_test_ota.bin", 300, false },
            { 112, false, "zorvlinkii-manifest", "main-version", "vrii_rx_1.00_test_ota.bin", "vrii_tx_1.00_test_ota.bin", 0, false },
            // Transmitters both: only the transmitter names count, each product its own.
            { 99, false, "quillet-manifest", "master-version", "quillet_tx_1.07_test_ota.bin", "torven_tx_1.07_test_ota.bin", 0, true },
            { 61, true, "torventx-manifest", "master-version", "torven_tx_1.07_test_ota.bin", "quillet_tx_1.07_test_ota.bin", 0, true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.productId);
            Unit::Options options { c.productId, "U" + juce::String (c.productId) };
            options.secondVendor = c.secondVendor;
            plug (options);
            unit->setReattachAfterUpdateMode (c.reattachMs);

            LineArchive line;
            const bool receiverUnit = c.productId == 70 || c.productId == 112;
            line.nordicName = receiverUnit ? "wlumo2.5_nordic_rx_0.25_test.hex" : "wlumo2.5_nordic_tx_0.25_test.hex";
            line.mainName = c.mainName;
            line.decoyName = c.decoyName;
            outcome.clear();
            start (serve (line.zip(), c.object, c.channel));

            ASSERT_TRUE (runUpdate());
            EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });
            EXPECT_EQ (unit->countCommands (1, '7'), c.startsWithSeven ? 1 : 0);

            for (const auto& [address, bytes] : line.nordic)
                EXPECT_EQ (unit->readMemory (true, address, (std::uint32_t) bytes.size()), bytes);

            const auto image = assembledMainImage();
            ASSERT_GE (image.size(), line.main.size());
            EXPECT_TRUE (std::equal (line.main.begin(), line.main.end(), image.begin()));

            generic.reset();
            data.reset();
        }
    }

    TEST_F (WirelessModelUpdate, WithoutAnArchiveTheUnitIsNeverPutIntoUpdateMode)
    {
        // No manifest entry and no built-in archive; then a built-in one registered.
        plug ({ 86, "SARN-TX" });
        start();
        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Failed });
        EXPECT_EQ (unit->countCommands (1, 'O'), 0);
        EXPECT_TRUE (generic->failureReason.get().isNotEmpty());

        outcome.clear();
        setBuiltInArchive ("WSarn_1.33_f0cc905.zip", LineArchive().zip());
        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });
    }

    TEST_F (WirelessModelUpdate, ALumo2TransmitterRunsTheFlashLoaderAndIsFollowedWhenItReturnsUnderItsApplicationId)
    {
        plug ({ 30, "LUMO-30", { 2, 1, 0 } });
        const auto starter = testsupport::randomBytes (76, 11), loader = testsupport::randomBytes (9872, 12);
        setFlashLoaderPrograms ({ starter.data(), starter.size() }, { loader.data(), loader.size() });

        LineArchive line;
        line.mainName = "wlumo2_tx_2.50_test_ota.bin";
        setBuiltInArchive (WLumo2FirmwareUpdater::currentArchiveName, line.zip());
        start();

        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });
        EXPECT_EQ (unit->getProductId(), 45);
        EXPECT_EQ (unit->getLoaderPrograms(), (std::vector<Bytes> { starter, loader }));

        for (const auto& [address, bytes] : line.flash)
            EXPECT_EQ (unit->readMemory (false, address, (std::uint32_t) bytes.size()), bytes);
    }

    TEST_F (WirelessModelUpdate, ALumo2BelowTwoWithoutTheIntermediateArchiveFailsBeforeUpdateMode)
    {
        plug ({ 45, "LUMO-45", { 1, 9, 3 } });
        const auto starter = testsupport::randomBytes (76, 11), loader = testsupport::randomBytes (9872, 12);
        setFlashLoaderPrograms ({ starter.data(), starter.size() }, { loader.data(), loader.size() });
        setBuiltInArchive (WLumo2FirmwareUpdater::currentArchiveName, LineArchive().zip());
        start();

        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Failed });
        EXPECT_EQ (unit->countCommands (1, 'O'), 0);
    }

    TEST_F (WirelessModelUpdate, AUnitInNormalModeIsHandedToUpdateModeAndReturnsWithItsNewVersion)
    {
        // The unit starts as the application answers it, so the update's own "O" has to move
        // it into update mode, and its "Y" back out.
        struct Case
        {
            std::uint16_t productId;
            FirmwareVersion from;
            std::uint16_t returnsAs;
            const char* letters;
        };

        const Case cases[] = {
            { 86, { 1, 2, 0 }, 86, "OhANNAZ7Y" },
            // Flashed through the loader; comes back under its application id.
            { 30, { 2, 1, 0 }, 45, "OUFVPVANNAZ7Y" },
        };

        const auto starter = testsupport::randomBytes (76, 11), loader = testsupport::randomBytes (9872, 12);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.productId);
            peers::SimulatedWirelessUnit handed (bus, { { c.productId, "N" + juce::String (c.productId), c.from }, { 2, 5, 0 } });
            registry = std::make_unique<HidDevices> (bus->createBackend());
            adapter = std::make_unique<HidFirmwareDevices> (*registry);
            outcome.clear();

            LineArchive line;

            if (c.productId == 86)
            {
                start (serve (line.zip(), "wsarn-manifest", "master-version"));
            }
            else
            {
                setFlashLoaderPrograms ({ starter.data(), starter.size() }, { loader.data(), loader.size() });
                line.mainName = "wlumo2_tx_2.50_test_ota.bin";
                setBuiltInArchive (WLumo2FirmwareUpdater::currentArchiveName, line.zip());
                start();
            }

            generic->deviceId.set (handed.getDeviceId());
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return ! outcome.empty(); }, 40s));
            EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&handed] { return handed.getNormal() != nullptr; }, 30s));

            EXPECT_EQ (handed.getUpdatesTaken(), 1);
            EXPECT_EQ (handed.getProductId(), c.returnsAs);
            EXPECT_EQ (handed.getNormal()->getSpec().productId, c.returnsAs);
            EXPECT_EQ (handed.getNormal()->getSpec().versionNumber, WirelessProtocol::encodeFirmwareWord ({ 2, 5, 0 }));

            // The update mode heard the whole update, the restart after it went to the unit
            // back in normal mode.
            ASSERT_NE (handed.getUpdateMode(), nullptr);
            EXPECT_EQ (handed.getUpdateMode()->getLetters(), c.letters);
            EXPECT_FALSE (handed.getUpdateMode()->getDevice()->isPlugged());

            for (const auto& [address, bytes] : line.nordic)
                EXPECT_EQ (handed.getUpdateMode()->readMemory (true, address, (std::uint32_t) bytes.size()), bytes);

            const auto image = assembled (handed.getUpdateMode()->getBlocks());
            ASSERT_GE (image.size(), line.main.size());
            EXPECT_TRUE (std::equal (line.main.begin(), line.main.end(), image.begin()));

            generic.reset();
            data.reset();
            adapter.reset();
            registry.reset();
        }
    }
}
