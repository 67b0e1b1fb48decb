#include "peers/SimulatedDravikUpdate.h"
#include "transport/hid/HidDevices.h"
#include "updates/GenericFirmwareUpdater.h"
#include "updates/SimulatedUnitUpdate.h"
#include "updates/firmware/HidFirmwareDevices.h"
#include "updates/firmware/wireless/WDravikFirmwareUpdater.h"
#include "updates/manifests/BuiltInFirmware.h"

#include "support/MessageLoop.h"
#include "support/WirelessTestUpdater.h"

namespace dravikFirmwareUpdateTests
{
    using namespace std::chrono_literals;
    using Receiver = peers::SimulatedDravikUpdateMode;
    using UpdaterState = FirmwareUpdater::State;
    using Bytes = std::vector<std::uint8_t>;

    constexpr int tx1 = Receiver::firstTransmitter, tx2 = Receiver::secondTransmitter, rx = Receiver::receiver;
    const FirmwareVersion published { 2, 1, 0 }, older { 2, 0, 5 }, newer { 2, 2, 0 }, none {};

    WirelessUpdateTiming quickDravikTiming()
    {
        WirelessUpdateTiming t;
        t.sliceIntervalMs = 10;
        t.dravikWatchdogMs = 3000;
        t.queryReplyMs = 300;
        t.dravikCommandReplyMs = 500;
        t.queryRetryMs = 20;
        t.readyPollMs = 10;
        t.blockReplyMs = 500;
        // Long enough for the receiver to leave the bus and for the registry to list it again.
        t.afterRestartMs = 700;
        t.receiverRebootMs = 50;
        t.transmitterRebootMs = 50;
        t.afterSuccessMs = 20;
        return t;
    }

    /** A Dravik archive: the transmitter image and the three receiver images, none of them
        a whole number of blocks long. */
    struct DravikArchive
    {
        Bytes transmitter = testsupport::randomBytes (3 * 2016 + 500, 31);
        Bytes receiver = testsupport::randomBytes (4 * 1536 + 300, 32);
        Bytes cameraKitReceiver = testsupport::randomBytes (2 * 1536 + 100, 33);
        Bytes compactReceiver = testsupport::randomBytes (3 * 1536 + 7, 34);
        bool withReceiverImage = true;

        juce::MemoryBlock zip() const
        {
            std::vector<std::pair<juce::String, juce::MemoryBlock>> entries {
                { "wd_tx_2.10_test.bin", block (transmitter) },
                { "wd_camrx_2.10_test.bin", block (cameraKitReceiver) },
                { "wd_crx_2.10_test.bin", block (compactReceiver) },
            };

            if (withReceiverImage)
                entries.push_back ({ "wd_rx_2.10_test.bin", block (receiver) });

            return testsupport::zipArchive (entries);
        }

        static juce::MemoryBlock block (const Bytes& b) { return { b.data(), b.size() }; }
    };

    /** The image as a unit receives it: padded with erased bytes to whole blocks. */
    Bytes padded (Bytes image, size_t blockLength)
    {
        image.resize ((image.size() + blockLength - 1) / blockLength * blockLength, 0xFF);
        return image;
    }

    /** A Dravik receiver with its transmitters on the simulated bus, updated through the
        generic updater from a verified download. */
    class DravikUpdate : public SimulatedUnitUpdate<Receiver>
    {
    protected:
        void plug (Receiver::Options options) { plugUnit (options); }

        void start (const juce::String& devicesManifest = {})
        {
            GenericFirmwareUpdater::Options o;
            o.secondVendorId = getHidVendorIds().second;
            o.wirelessTiming = quickDravikTiming();
            startGenericUpdater (devicesManifest, o);
            generic->target.changed.connect ([this] (const juce::String& t) {
                if (t.isNotEmpty() && (targets.isEmpty() || targets[targets.size() - 1] != t))
                    targets.add (t);
            });
        }

        /** Serves the archive at 2.1.0 under the receiver product's manifest object. */
        juce::String serve (const juce::MemoryBlock& zip, const juce::String& object = "wdravik-manifest", bool goodChecksum = true)
        {
            const auto file = server.scratchFolder().getChildFile ("dravik.zip");
            file.replaceWithData (zip.getData(), zip.getSize());
            server.serveFile ("fw/dravik.zip", file);
            server.serveText ("fw/dravik.md5", (goodChecksum ? md5Of (file) : juce::String::repeatedString ("0", 32)) + "\n");
            return "{\"" + object + "\":{\"main-version\":{\"update-version\":\"" + published.toString() + "\",\"firmware-URL\":\""
                 + fwUrl ("dravik.zip") + "\",\"firmware-md5\":\"" + fwUrl ("dravik.md5") + "\"}}}";
        }

        int countBlocks (int part) const
        {
            const auto blocks = receiver->getBlocks();
            return (int) std::count_if (blocks.begin(), blocks.end(), [part] (const auto& b) { return b.unit == part; });
        }

        /** The simulated receiver, as the tests name it. */
        std::unique_ptr<Receiver>& receiver = unit;
        juce::StringArray targets;
    };

    TEST_F (DravikUpdate, AnOutdatedFirstTransmitterIsFlashedWholeBeforeTheReceiver)
    {
        plug ({ 106, "DR1", { 0, 3, 0 }, { older, published } });
        const DravikArchive images;
        start (serve (images.zip()));

        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });
        EXPECT_EQ (receiver->getInstalled(), (std::vector<int> { tx1, rx }));
        EXPECT_EQ (targets, juce::StringArray ({ "TX1", "RX" }));
        EXPECT_EQ (receiver->countCommands ('T'), 1);
        EXPECT_EQ (receiver->getFirmware (tx1), published);

        // Every byte went, the last piece padded to a whole block.
        EXPECT_EQ (receiver->getImage (tx1), padded (images.transmitter, 2016));
        EXPECT_EQ (receiver->getImage (rx), padded (images.receiver, 1536));
        EXPECT_EQ (generic->progress.get(), 1.0);
        EXPECT_EQ (generic->deviceId.get(), -1);
    }

    TEST_F (DravikUpdate, OnlyTransmittersBehindThePublishedVersionAreFlashed)
    {
        struct Case
        {
            const char* what;
            std::array<FirmwareVersion, 2> transmitters;
            bool firstSilent;
            std::vector<int> installed;
        };

        const Case cases[] = {
            { "an empty slot and a current one", { none, published }, false, { rx } },
            { "current and newer", { published, newer }, false, { rx } },
            { "only the second behind: the receiver follows it", { published, older }, false, { tx2, rx } },
            { "one that does not answer is flashed", { published, published }, true, { tx1, rx } },
        };

        const DravikArchive images;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            plug ({ 106, "DR1", { 0, 3, 0 }, c.transmitters });
            receiver->setTransmitterSilent (0, c.firstSilent);
            outcome.clear();
            start (serve (images.zip()));

            ASSERT_TRUE (runUpdate());
            EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });
            EXPECT_EQ (receiver->getInstalled(), c.installed);
            generic.reset();
            data.reset();
        }
    }

    TEST_F (DravikUpdate, EachReceiverProductTakesItsOwnImage)
    {
        const DravikArchive images;

        struct Case
        {
            std::uint16_t productId;
            const char* object;
            Bytes image;
        };

        const Case cases[] = {
            { 106, "wdravik-manifest", images.receiver },
            { 125, "wdravik-crx-manifest", images.compactReceiver },
            { 129, "wdravik-camkit-manifest", images.cameraKitReceiver },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.productId);
            plug ({ c.productId, "DR" + juce::String (c.productId) });
            outcome.clear();
            start (serve (images.zip(), c.object));
            generic->deviceId.set (receiver->getDeviceId());
            EXPECT_NE (dynamic_cast<WDravikFirmwareUpdater*> (generic->getModelUpdater()), nullptr);

            ASSERT_TRUE (waitForOutcome());
            EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });
            EXPECT_EQ (receiver->getImage (rx), padded (c.image, 1536));
            generic.reset();
            data.reset();
        }
    }

    TEST_F (DravikUpdate, AReceiverBelowTheOldestSupportedFirmwareFailsBeforeAnythingIsSent)
    {
        plug ({ 106, "DR1", { 0, 2, 9 }, { older, older } });
        start (serve (DravikArchive().zip()));

        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Failed });
        EXPECT_EQ (receiver->getLetters(), "");
        EXPECT_TRUE (generic->failureReason.get().isNotEmpty());
    }

    TEST_F (DravikUpdate, AForcedFullUpdateFlashesEveryPartOnceAndTheNextUpdateAsksAgain)
    {
        plug ({ 106, "DR1", { 0, 3, 0 }, { published, published } });
        const DravikArchive images;
        start (serve (images.zip()));

        // Before the download has finished, so before the update starts.
        generic->deviceId.set (receiver->getDeviceId());
        generic->forceFullUpdate();
        ASSERT_TRUE (waitForOutcome());
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });
        EXPECT_EQ (receiver->getInstalled(), (std::vector<int> { tx1, tx2, rx }));
        EXPECT_EQ (receiver->countCommands ('T'), 2);

        outcome.clear();
        generic.reset();
        data.reset();
        start (serve (images.zip()));
        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });
        EXPECT_EQ (receiver->getInstalled(), (std::vector<int> { tx1, tx2, rx, rx }));
    }

    TEST_F (DravikUpdate, AUnitThatStopsTheTransferEndsThePartByItsStatus)
    {
        struct Case
        {
            std::uint8_t status;
            UpdaterState outcome;
            int updateModeEntries;
        };

        const Case cases[] = {
            { 'D', UpdaterState::Succeeded, 1 },
            { 'R', UpdaterState::Succeeded, 1 },
            // A failed part is tried again after a restart, four times.
            { 'F', UpdaterState::Failed, 5 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE ((char) c.status);
            plug ({ 106, "DR1" });
            receiver->stopAt (2 * 1536, c.status);
            outcome.clear();
            start (serve (DravikArchive().zip()));

            // From the first part on, after the download's own figures.
            std::vector<double> figures;
            generic->progress.changed.connect ([this, &figures] (double p) {
                if (generic->target.get().isNotEmpty())
                    figures.push_back (p);
            });

            ASSERT_TRUE (runUpdate());
            EXPECT_EQ (outcome, std::vector<UpdaterState> { c.outcome });
            EXPECT_EQ (receiver->countCommands ('O'), c.updateModeEntries);
            EXPECT_EQ (countBlocks (rx), 2 * c.updateModeEntries);

            // The part ended at the stop, not with the figure of a whole image.
            const auto firstRestart = std::find (figures.begin(), figures.end(), -1.0);
            EXPECT_EQ (std::find (figures.begin(), firstRestart, 1.0), firstRestart);
            generic.reset();
            data.reset();
        }
    }

    TEST_F (DravikUpdate, TheReceiverChoosesItsOffsetsButOneThatKeepsMovingBackFailsThePart)
    {
        {
            SCOPED_TRACE ("back once");
            plug ({ 106, "DR1" });
            receiver->setBlockOffsets ({ 1536, 0 });
            start (serve (DravikArchive().zip()));

            ASSERT_TRUE (runUpdate());
            EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });
            std::vector<std::uint32_t> offsets;

            for (const auto& b : receiver->getBlocks())
                offsets.push_back (b.offset);

            EXPECT_EQ (offsets, (std::vector<std::uint32_t> { 0, 1536, 0, 1536, 3072, 4608, 6144 }));
            generic.reset();
            data.reset();
        }

        {
            SCOPED_TRACE ("back for ever");
            plug ({ 106, "DR1" });
            receiver->setBlockOffsets (std::vector<std::uint32_t> (1000, 0));
            outcome.clear();
            start (serve (DravikArchive().zip()));

            ASSERT_TRUE (runUpdate());
            EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Failed });
            // Twice the image's five blocks per attempt, five attempts.
            EXPECT_EQ (countBlocks (rx), 5 * 2 * 5);
        }
    }

    TEST_F (DravikUpdate, ATransmitterThatFailsThreeTimesIsLeftOutAndTheUpdateGoesOn)
    {
        plug ({ 106, "DR1", { 0, 3, 0 }, { older, published } });
        receiver->refuse ('T', -1);
        start (serve (DravikArchive().zip()));

        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });
        EXPECT_EQ (receiver->countCommands ('T'), 3);
        EXPECT_EQ (receiver->getInstalled(), std::vector<int> { rx });
        EXPECT_EQ (receiver->getFirmware (tx1), older);
    }

    TEST_F (DravikUpdate, TheFifthFailureEndsTheUpdateWithALastRestart)
    {
        plug ({ 106, "DR1" });
        receiver->refuse ('O', -1);
        start (serve (DravikArchive().zip()));

        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Failed });
        EXPECT_EQ (receiver->countCommands ('O'), 5);
        EXPECT_EQ (receiver->countCommands ('R'), 5);
        EXPECT_EQ (receiver->getLetters().back(), 'R');
        EXPECT_TRUE (receiver->getInstalled().empty());
    }

    TEST_F (DravikUpdate, WithoutItsImagesTheReceiverIsNeverPutIntoUpdateMode)
    {
        DravikArchive withoutReceiverImage;
        withoutReceiverImage.withReceiverImage = false;

        struct Case
        {
            const char* what;
            std::function<juce::String()> manifest;
        };

        const Case cases[] = {
            { "no archive at all", [] { return juce::String(); } },
            { "an archive without the receiver's image", [&] { return serve (withoutReceiverImage.zip()); } },
            { "an archive that fails its checksum", [this] { return serve (DravikArchive().zip(), "wdravik-manifest", false); } },
            { "an archive that is not there", [this] { return serve (DravikArchive().zip()).replace ("dravik.zip", "missing.zip"); } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            plug ({ 106, "DR1", { 0, 3, 0 }, { older, older } });
            outcome.clear();
            start (c.manifest());

            ASSERT_TRUE (runUpdate());
            EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Failed });
            EXPECT_EQ (receiver->countCommands ('O') + receiver->countCommands ('T') + receiver->countCommands ('R'), 0);
            EXPECT_TRUE (receiver->getBlocks().empty());
            generic.reset();
            data.reset();
        }
    }

    TEST_F (DravikUpdate, AReceiverUnpluggedMidPartOrAnUpdaterReplacedMidUpdateEndsCleanly)
    {
        {
            SCOPED_TRACE ("unplugged");
            plug ({ 106, "DR1" });
            receiver->unplugAfterBlocks (2);
            start (serve (DravikArchive().zip()));

            ASSERT_TRUE (runUpdate());
            EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Failed });
            generic.reset();
            data.reset();
        }

        {
            SCOPED_TRACE ("replaced");
            plug ({ 106, "DR2", { 0, 3, 0 }, { older, older } });
            outcome.clear();
            start (serve (DravikArchive().zip()));
            generic->deviceId.set (receiver->getDeviceId());
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return ! receiver->getBlocks().empty(); }, 30s));

            // The worker is mid-part: the updater goes, and what it had posted finds nothing.
            generic->deviceId.set (-1);
            EXPECT_EQ (generic->getModelUpdater(), nullptr);
            testsupport::runMessageLoopFor (300ms);
            EXPECT_TRUE (outcome.empty());
        }
    }
}
