#include "peers/SimulatedWirelessLoader.h"
#include "transport/hid/HidDevices.h"
#include "updates/GenericFirmwareUpdater.h"
#include "updates/SimulatedUnitUpdate.h"
#include "updates/firmware/HidFirmwareDevices.h"
#include "updates/manifests/BuiltInFirmware.h"

#include "support/CaseNames.h"
#include "support/MessageLoop.h"
#include "support/WirelessTestUpdater.h"
#include "support/MessageThreadWatch.h"

namespace wirelessFirmwareUpdateTests
{
    using namespace std::chrono_literals;
    using Unit = peers::SimulatedWirelessUpdateMode;
    using Segment = WirelessFirmwareUpdater::Segment;
    using UpdaterState = FirmwareUpdater::State;
    using Bytes = std::vector<std::uint8_t>;

    /** What a test archive holds: a Nordic image of two segments, a flash image and a main image. */
    struct TestFirmware
    {
        std::map<std::uint32_t, Bytes> nordic { { 0x1000, testsupport::randomBytes (700, 1) }, { 0x3100, testsupport::randomBytes (300, 2) } };
        std::map<std::uint32_t, Bytes> flash { { 0x20000, testsupport::randomBytes (2000, 3) } };
        Bytes main = testsupport::randomBytes (4 * 1536 + 700, 4);
        std::string nordicText;

        TestFirmware() { nordicText = testsupport::intelHexText (nordic); }

        juce::MemoryBlock zip (bool transmitter = true) const
        {
            const juce::String side = transmitter ? "tx" : "rx";
            return testsupport::zipArchive ({
                { "Release_Notes.txt", testsupport::asBlock ("notes") },
                { "wlumo2.5_nordic_" + side + "_0.25_test.hex", testsupport::asBlock (nordicText) },
                { juce::String (transmitter ? "VeskoPp" : "VeskoFp") + "-no-nrf_v0020.spihex", testsupport::asBlock (testsupport::intelHexText (flash)) },
                { "wtest_" + side + "_1.00_test_ota.bin", juce::MemoryBlock (main.data(), main.size()) },
            });
        }
    };

    /** A wireless unit in update mode on the simulated bus, reached through the application's
        HID registry, and the update driven as the application drives it. */
    class WirelessUpdate : public SimulatedUnitUpdate<Unit>
    {
    protected:
        void TearDown() override
        {
            updater.reset();
            SimulatedUnitUpdate::TearDown();
            updaterThread.stopThread (5000);
            setFlashLoaderPrograms ({}, {});
        }

        void plug (Unit::Options options = {})
        {
            plugUnit (options);
            ASSERT_TRUE (adapter->getDeviceInfo (unit->getDeviceId()).has_value());
        }

        /** An updater on its own, for the unit-side operations. */
        void makeBareUpdater (juce::MemoryBlock zip = TestFirmware().zip())
        {
            testsupport::WirelessTestUpdater::Switches s;
            s.archive = [zip] { return std::make_unique<juce::MemoryInputStream> (zip, true); };
            updater = std::make_unique<testsupport::WirelessTestUpdater> (adapter.get(), &updaterThread, nullptr, getHidVendorIds().maker,
                                                                          timing, s);
            updater->deviceId.set (unit->getDeviceId());
            updater->prepareFirmware (unit->getDeviceId());
            updater->openDeviceHandle();
        }

        /** The generic updater with the test model updater behind it. */
        void startGeneric (testsupport::WirelessTestUpdater::Switches s, juce::String devicesManifest = {})
        {
            GenericFirmwareUpdater::Options o;
            o.modelUpdaterFactory = [this, s] (const FirmwareDeviceInfo&, FirmwareDevices* d, juce::TimeSliceThread* t, FirmwareDataOTA* fd) {
                return std::make_unique<testsupport::WirelessTestUpdater> (d, t, fd, getHidVendorIds().maker, timing, s);
            };
            startGenericUpdater (devicesManifest, o);
            generic->progress.changed.connect ([this] (double p) { progressSeen.push_back (p); });
            generic->target.changed.connect ([this] (const juce::String& t) { targets.add (t); });
        }

        testsupport::WirelessTestUpdater::Switches withArchive (juce::MemoryBlock zip)
        {
            testsupport::WirelessTestUpdater::Switches s;
            s.archive = [zip] { return std::make_unique<juce::MemoryInputStream> (zip, true); };
            return s;
        }

        bool runUpdate (std::chrono::milliseconds timeout = 30s) { return SimulatedUnitUpdate::runUpdate (timeout); }

        Bytes assembledMainImage() const
        {
            Bytes image;

            for (const auto& block : unit->getBlocks())
            {
                image.resize (std::max<size_t> (image.size(), block.offset + block.bytes.size()), 0);
                std::copy (block.bytes.begin(), block.bytes.end(), image.begin() + block.offset);
            }

            return image;
        }

        WirelessUpdateTiming timing = testsupport::quickWirelessTiming();
        juce::TimeSliceThread updaterThread { "Firmware Updater" };
        std::unique_ptr<testsupport::WirelessTestUpdater> updater;
        std::vector<double> progressSeen;
        juce::StringArray targets;
    };

    //==============================================================================
    TEST_F (WirelessUpdate, ASegmentIsWrittenAndVerifiedInWholePages)
    {
        plug();
        makeBareUpdater();

        Segment onAPage;
        onAPage.start = 0x1000;
        onAPage.end = 0x1000 + 300;
        onAPage.data = testsupport::randomBytes (300, 7);
        const auto original = onAPage.data;

        ASSERT_TRUE (updater->writeSegment (onAPage, true));
        ASSERT_EQ (unit->getWrites (true).size(), 1u);
        EXPECT_EQ (unit->getWrites (true)[0].address, 0x1000u);
        EXPECT_EQ (unit->getWrites (true)[0].length, 512u);
        ASSERT_EQ (onAPage.data.size(), 512u);
        EXPECT_TRUE (std::equal (original.begin(), original.end(), onAPage.data.begin()));
        EXPECT_TRUE (std::all_of (onAPage.data.begin() + 300, onAPage.data.end(), [] (auto b) { return b == 0xFF; }));

        bool matches = false;
        ASSERT_TRUE (updater->verifySegment (onAPage.start, onAPage.data, true, matches));
        EXPECT_TRUE (matches);
        EXPECT_EQ (unit->getChecks (true).back().length, 512u);
        EXPECT_EQ (unit->readMemory (true, 0x1000, 300), original);

        // Started inside a page: erased bytes go in front, from the page's start.
        Segment offPage;
        offPage.start = 0x2010;
        offPage.end = 0x2020;
        offPage.data = testsupport::randomBytes (16, 8);
        ASSERT_TRUE (updater->writeSegment (offPage, true));
        EXPECT_EQ (unit->getWrites (true).back().address, 0x2000u);
        EXPECT_EQ (unit->getWrites (true).back().length, 256u);
        EXPECT_EQ (unit->readMemory (true, 0x2000, 16), Bytes (16, 0xFF));
    }

    TEST_F (WirelessUpdate, RunsThatShareAPageAreOneSegmentSoNeitherErasesTheOther)
    {
        plug();
        makeBareUpdater();

        const std::map<std::uint32_t, Bytes> runs { { 0x1010, testsupport::randomBytes (16, 20) },
                                                    { 0x1080, testsupport::randomBytes (16, 21) },
                                                    { 0x1200, testsupport::randomBytes (10, 22) },
                                                    { 0x13FE, testsupport::randomBytes (4, 23) } };
        juce::MemoryInputStream text (testsupport::asBlock (testsupport::intelHexText (runs)), true);
        std::vector<Segment> segments;
        ASSERT_TRUE (updater->readImageSegments (text, segments));

        ASSERT_EQ (segments.size(), 3u);
        EXPECT_EQ (segments[0].start, 0x1000u);
        EXPECT_EQ (segments[0].end, 0x1090u);
        EXPECT_EQ (segments[0].data[0x20], 0xFF);   // the gap, erased
        EXPECT_EQ (segments[1].start, 0x1200u);
        EXPECT_EQ (segments[1].end, 0x120Au);
        EXPECT_EQ (segments[2].start, 0x1300u);
        EXPECT_EQ (segments[2].end, 0x1402u);
        EXPECT_EQ (segments[2].startPage, 0x13u);
        EXPECT_EQ (segments[2].endPage, 0x14u);

        for (auto& segment : segments)
            ASSERT_TRUE (updater->writeSegment (segment, true));

        for (const auto& [address, bytes] : runs)
            EXPECT_EQ (unit->readMemory (true, address, (std::uint32_t) bytes.size()), bytes) << address;

        // A damaged record rejects the whole image.
        juce::MemoryInputStream damaged (testsupport::asBlock (":0100000041FF\n" + testsupport::intelHexText (runs)), true);
        EXPECT_FALSE (updater->readImageSegments (damaged, segments));
    }

    TEST_F (WirelessUpdate, AnOddFlashSegmentIsVerifiedWithOneErasedByteMore)
    {
        plug();
        makeBareUpdater();

        auto bytes = testsupport::randomBytes (301, 9);
        unit->writeMemory (false, 0x400, bytes);
        unit->writeMemory (true, 0x400, bytes);

        bool matches = false;
        ASSERT_TRUE (updater->verifySegment (0x400, bytes, false, matches));
        EXPECT_TRUE (matches);
        EXPECT_EQ (bytes.size(), 301u);
        EXPECT_EQ (unit->getChecks (false).back().length, 302u);

        ASSERT_TRUE (updater->verifySegment (0x400, bytes, true, matches));
        EXPECT_TRUE (matches);
        EXPECT_EQ (unit->getChecks (true).back().length, 301u);

        bytes[5] ^= 1;
        ASSERT_TRUE (updater->verifySegment (0x400, bytes, true, matches));
        EXPECT_FALSE (matches);
    }

    struct CreditCase
    {
        const char* name;
        Unit::Credits credits;
        bool written;
    };

    class WirelessCredits : public WirelessUpdate, public ::testing::WithParamInterface<CreditCase>
    {
    };

    TEST_P (WirelessCredits, OnlyCreditForThisSegmentOrAnyLetsDataGo)
    {
        plug();
        makeBareUpdater();
        unit->setCredits (GetParam().credits);

        Segment big;
        big.start = 0x10000;
        big.end = 0x10000 + 40000;
        big.data = testsupport::randomBytes (40000, 10);
        EXPECT_EQ (updater->writeSegment (big, true), GetParam().written);
        EXPECT_EQ (unit->getWrites (true).size(), GetParam().written ? 1u : 0u);
    }

    INSTANTIATE_TEST_SUITE_P (Credits, WirelessCredits,
                              ::testing::Values (CreditCase { "OwnAddress", Unit::Credits::ownAddress, true },
                                                 CreditCase { "AddressZero", Unit::Credits::anyAddress, true },
                                                 CreditCase { "AnotherSegment", Unit::Credits::otherAddress, false },
                                                 CreditCase { "None", Unit::Credits::none, false }),
                              testsupport::namedCases<CreditCase> ([] (const CreditCase& c) { return juce::String (c.name); }));

    TEST_F (WirelessUpdate, ARefusedSecondPrepareIsAskedAgainHalfASecondLater)
    {
        timing.secondPrepareDelayMs = 500;
        plug();
        makeBareUpdater();
        unit->refuse (1, 'b', 1);

        ASSERT_TRUE (updater->prepareNextPass());
        EXPECT_EQ (unit->getLetters(), "abb");

        std::vector<double> times;

        for (const auto& h : unit->getHeard())
            if (h.letter == 'b')
                times.push_back (h.timeMs);

        ASSERT_EQ (times.size(), 2u);
        EXPECT_GE (times[1] - times[0], 495.0);

        unit->clearHeard();
        unit->refuse (1, 'b', 2);
        EXPECT_FALSE (updater->prepareNextPass());
        EXPECT_EQ (unit->getLetters(), "abb");
    }

    TEST_F (WirelessUpdate, TheResetDropsTheReader)
    {
        plug();
        makeBareUpdater();
        unit->ignore (1, 'R');   // stays on the bus, so only the reader can lose the report

        const int id = unit->getDeviceId();
        registry->openDevice (id);   // the test's own open keeps the device open after the reset
        std::array<std::uint8_t, 60> buffer {};

        unit->getDevice()->pushInputReport (Unit::inputReport, { 'x', 'A' });
        EXPECT_TRUE (registry->readReport (id, buffer.data(), 60, 200));

        ASSERT_TRUE (updater->resetDevice());
        EXPECT_EQ (unit->countCommands (1, 'R'), 1);

        unit->getDevice()->pushInputReport (Unit::inputReport, { 'x', 'A' });
        EXPECT_FALSE (registry->readReport (id, buffer.data(), 60, 200));
        registry->closeDevice (id);
    }

    TEST_F (WirelessUpdate, BlocksFollowTheUnitsOffsetsAndTheTailGoesOutPadded)
    {
        plug();
        const TestFirmware firmware;
        makeBareUpdater (firmware.zip());
        ASSERT_EQ (updater->getRole(), 1);

        unit->setResumeOffset (1536);
        unit->setBlockOffsets ({ 0, 4 * 1536 });
        ASSERT_TRUE (updater->enterUpdateMode());
        ASSERT_TRUE (updater->uploadMainImage());

        const auto blocks = unit->getBlocks();
        ASSERT_EQ (blocks.size(), 3u);
        EXPECT_EQ (blocks[0].offset, 1536u);
        EXPECT_EQ (blocks[1].offset, 0u);
        EXPECT_EQ (blocks[2].offset, 4u * 1536u);

        for (const auto& block : blocks)
        {
            ASSERT_EQ (block.bytes.size(), 1536u);
            const auto inImage = std::min<size_t> (1536, firmware.main.size() - block.offset);
            EXPECT_TRUE (std::equal (block.bytes.begin(), block.bytes.begin() + (long) inImage, firmware.main.begin() + block.offset));
            EXPECT_TRUE (std::all_of (block.bytes.begin() + (long) inImage, block.bytes.end(), [] (auto b) { return b == 0xFF; }));
        }

        EXPECT_EQ (blocks[2].bytes[700], 0xFF);
    }

    TEST_F (WirelessUpdate, AUnitThatAsksForBlocksAgainIsGivenUpAndOneAheadOfTheImageGetsNone)
    {
        plug();
        TestFirmware firmware;
        firmware.main = testsupport::randomBytes (3 * 1536, 5);
        makeBareUpdater (firmware.zip());

        // 400 answers that ask for the first block again: six blocks go, twice the image.
        unit->setBlockOffsets (std::vector<std::uint32_t> (400, 0));
        ASSERT_TRUE (updater->enterUpdateMode());
        EXPECT_FALSE (updater->uploadMainImage());
        EXPECT_EQ (unit->getBlocks().size(), 6u);

        // A unit that asks to resume past the image's end holds another image: it gets nothing.
        unit->setBlockOffsets ({});
        unit->setResumeOffset (5 * 1536);
        ASSERT_TRUE (updater->enterUpdateMode());
        EXPECT_FALSE (updater->uploadMainImage());
        EXPECT_EQ (unit->getBlocks().size(), 6u);

        // At the image's end it has it all.
        unit->setResumeOffset (3 * 1536);
        ASSERT_TRUE (updater->enterUpdateMode());
        EXPECT_TRUE (updater->uploadMainImage());
        EXPECT_EQ (unit->getBlocks().size(), 6u);
    }

    TEST_F (WirelessUpdate, AMainUploadBegunLongAfterTheUnitsLastAnswerSendsTheWholeImage)
    {
        // As after a long flash write: the unit last answered longer ago than the watchdog
        // waits when the main image starts, and then answers every block at once.
        timing.watchdogMs = 1000;
        plug();
        TestFirmware firmware;
        firmware.main = testsupport::randomBytes (3 * 1536, 6);
        makeBareUpdater (firmware.zip());
        ASSERT_TRUE (updater->enterUpdateMode());
        testsupport::runMessageLoopFor (std::chrono::milliseconds (timing.watchdogMs + 200));

        EXPECT_TRUE (updater->uploadMainImage());
        EXPECT_EQ (unit->getBlocks().size(), 3u);
    }

    struct StopCase
    {
        const char* name;
        std::uint8_t status;
        bool succeeds;
    };

    class WirelessUploadStop : public WirelessUpdate, public ::testing::WithParamInterface<StopCase>
    {
    };

    TEST_P (WirelessUploadStop, OnlyAUnitThatHasItAllCountsAsUpdated)
    {
        plug();
        const TestFirmware firmware;
        makeBareUpdater (firmware.zip());
        unit->stopAt ((std::uint32_t) firmware.main.size(), GetParam().status);

        ASSERT_TRUE (updater->enterUpdateMode());
        EXPECT_EQ (updater->uploadMainImage(), GetParam().succeeds);
        EXPECT_EQ (unit->getBlocks().size(), 5u);   // the tail too
    }

    INSTANTIATE_TEST_SUITE_P (Statuses, WirelessUploadStop,
                              ::testing::Values (StopCase { "Done", 'D', true }, StopCase { "Ok", 'O', true }, StopCase { "Ready", 'R', true },
                                                 StopCase { "Failed", 'F', false }, StopCase { "Invalid", 'I', false },
                                                 StopCase { "Other", 'Q', false }),
                              testsupport::namedCases<StopCase> ([] (const StopCase& c) { return juce::String (c.name); }));

    //==============================================================================
    TEST_F (WirelessUpdate, ATransmitterIsUpdatedFromTheVerifiedDownload)
    {
        plug();
        const TestFirmware firmware;
        const auto zipFile = server.scratchFolder().getChildFile ("wireless.zip");
        const auto zip = firmware.zip();
        ASSERT_TRUE (zipFile.replaceWithData (zip.getData(), zip.getSize()));
        server.serveFile ("fw/wireless.zip", zipFile);
        server.serveText ("fw/wireless.md5", md5Of (zipFile) + "\n");

        startGeneric ({}, "{\"wlumo2-manifest\":{\"main-version\":{\"update-version\":\"9.9.9\",\"firmware-URL\":\"" + fwUrl ("wireless.zip")
                              + "\",\"firmware-md5\":\"" + fwUrl ("wireless.md5") + "\"}}}");
        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });

        // Update mode, the Nordic write of both (erased) segments, the main image, the switch,
        // the start of the new firmware, and the reset that ends every pass.
        EXPECT_EQ (unit->getLetters(), "OhAANNANAZ7YR");

        for (const auto& [address, bytes] : firmware.nordic)
            EXPECT_EQ (unit->readMemory (true, address, (std::uint32_t) bytes.size()), bytes);

        auto image = assembledMainImage();
        ASSERT_GE (image.size(), firmware.main.size());
        EXPECT_TRUE (std::equal (firmware.main.begin(), firmware.main.end(), image.begin()));
        EXPECT_FALSE (unit->isInUpdateMode());

        EXPECT_TRUE (targets.contains ("TX"));
        const auto nordicDone = std::find (progressSeen.begin(), progressSeen.end(), 0.75);
        ASSERT_NE (nordicDone, progressSeen.end());
        EXPECT_TRUE (std::any_of (nordicDone, progressSeen.end(), [] (double p) { return p > 0.75 && p < 1.0; }));
        EXPECT_EQ (progressSeen.back(), 1.0);
        EXPECT_EQ (generic->deviceId.get(), -1);
        EXPECT_EQ (generic->getModelUpdater(), nullptr);
    }

    TEST_F (WirelessUpdate, TheFlashLoaderRunsFirstWhenTheModelNeedsIt)
    {
        plug();
        const TestFirmware firmware;
        const auto starter = testsupport::randomBytes (76, 11), loader = testsupport::randomBytes (9872, 12);
        setFlashLoaderPrograms ({ starter.data(), starter.size() }, { loader.data(), loader.size() });
        unit->setLoaderStartPolls (2);

        auto s = withArchive (firmware.zip());
        s.flashLoader = true;
        startGeneric (s);
        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });

        EXPECT_EQ (unit->getLoaderPrograms(), (std::vector<Bytes> { starter, loader }));
        EXPECT_EQ (unit->getLetters(), "OUFFFVPVhAANNANAZ7YR");

        for (const auto& [address, bytes] : firmware.flash)
            EXPECT_EQ (unit->readMemory (false, address, (std::uint32_t) bytes.size()), bytes);

        EXPECT_NE (std::find (progressSeen.begin(), progressSeen.end(), 0.125), progressSeen.end());
        EXPECT_NE (std::find (progressSeen.begin(), progressSeen.end(), 0.5), progressSeen.end());
    }

    TEST_F (WirelessUpdate, SegmentsThatAlreadyMatchAreNotWrittenAgain)
    {
        plug();
        const TestFirmware firmware;
        const auto& first = *firmware.nordic.begin();
        unit->writeMemory (true, first.first, first.second);

        startGeneric (withArchive (firmware.zip()));
        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });

        const auto writes = unit->getWrites (true);
        ASSERT_EQ (writes.size(), 1u);
        EXPECT_EQ (writes[0].address, 0x3100u);

        // With everything in place, nothing is written at all.
        unit->clearHeard();
        outcome.clear();
        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });
        EXPECT_EQ (unit->getWrites (true).size(), 1u);
        EXPECT_EQ (unit->getLetters(), "OhAAZ7YR");
    }

    struct FailureCase
    {
        const char* name;
        std::function<void (Unit&, testsupport::WirelessTestUpdater::Switches&)> arrange;
        /** What the unit hears before the pass ends (and the reset that ends it). */
        std::function<void (const Unit&)> check;
    };

    class WirelessUpdateFailure : public WirelessUpdate, public ::testing::WithParamInterface<FailureCase>
    {
    };

    TEST_P (WirelessUpdateFailure, EndsFailedWithTheUnitOutOfUpdateMode)
    {
        plug();
        auto s = withArchive (TestFirmware().zip());
        GetParam().arrange (*unit, s);
        startGeneric (s);

        ASSERT_TRUE (runUpdate (60s));
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Failed });
        EXPECT_TRUE (generic->failureReason.get().isNotEmpty());
        EXPECT_FALSE (unit->isInUpdateMode());
        EXPECT_EQ (unit->getLetters().back(), 'R');

        if (GetParam().check)
            GetParam().check (*unit);
    }

    std::vector<FailureCase> failureCases()
    {
        using Switches = testsupport::WirelessTestUpdater::Switches;
        const auto never = [] (char letter) { return [letter] (const Unit& u) { EXPECT_EQ (u.countCommands (1, (std::uint8_t) letter), 0); }; };

        return {
            { "AnUnsupportedProduct", [] (Unit&, Switches& s) { s.products = { 46 }; }, [] (const Unit& u) { EXPECT_EQ (u.getLetters(), "R"); } },
            { "NoArchive", [] (Unit&, Switches& s) { s.archive = nullptr; }, never ('O') },
            { "NoFlashLoaderPrograms", [] (Unit&, Switches& s) { s.flashLoader = true; }, never ('O') },
            { "UpdateModeRefusedSixTimes", [] (Unit& u, Switches&) { u.refuse (1, 'O', 6); },
              [] (const Unit& u) {
                  EXPECT_EQ (u.countCommands (1, 'O'), 6);
                  EXPECT_EQ (u.countCommands (1, 'R'), 6);   // five resets and retries, and the end of the pass
              } },
            { "ACreditThatNeverComes", [] (Unit& u, Switches&) { u.setCredits (Unit::Credits::none); }, never ('Z') },
            { "ACheckThatNeverMatches", [] (Unit& u, Switches&) { u.setWritesCorrupted (true); },
              [] (const Unit& u) {
                  EXPECT_EQ (u.countCommands (1, 'O'), 6);
                  EXPECT_EQ (u.countCommands (1, 'Z'), 0);
              } },
            { "ADamagedHexEntry",
              [] (Unit&, Switches& s) {
                  TestFirmware firmware;
                  firmware.nordicText[20] = firmware.nordicText[20] == '0' ? '1' : '0';
                  const auto zip = firmware.zip();
                  s.archive = [zip] { return std::make_unique<juce::MemoryInputStream> (zip, true); };
              },
              [] (const Unit& u) {
                  EXPECT_TRUE (u.getWrites (true).empty());
                  EXPECT_TRUE (u.getBlocks().empty());
              } },
            { "AMainUploadTheUnitRejects", [] (Unit& u, Switches&) { u.stopAt (1, 'F'); },
              [] (const Unit& u) { EXPECT_EQ (u.countCommands (1, 'Z'), 0); } },
            { "AHexEntryWithoutItsEndRecord",
              [] (Unit&, Switches& s) {
                  TestFirmware firmware;
                  firmware.nordicText = firmware.nordicText.substr (0, firmware.nordicText.rfind (":00000001FF"));
                  const auto zip = firmware.zip();
                  s.archive = [zip] { return std::make_unique<juce::MemoryInputStream> (zip, true); };
              },
              [] (const Unit& u) {
                  EXPECT_TRUE (u.getWrites (true).empty());
                  EXPECT_TRUE (u.getBlocks().empty());
              } },
            { "AHexImageAtTheTopOfTheAddressSpace",
              [] (Unit&, Switches& s) {
                  TestFirmware firmware;
                  firmware.nordic = { { 0xfffffff0u, testsupport::randomBytes (16, 7) } };
                  firmware.nordicText = testsupport::intelHexText (firmware.nordic);
                  const auto zip = firmware.zip();
                  s.archive = [zip] { return std::make_unique<juce::MemoryInputStream> (zip, true); };
              },
              [] (const Unit& u) {
                  EXPECT_TRUE (u.getChecks (true).empty()) << "refused before the unit is asked anything";
                  EXPECT_TRUE (u.getWrites (true).empty());
              } },
            { "AHexImageWiderThanAUnit",
              [] (Unit&, Switches& s) {
                  TestFirmware firmware;
                  firmware.nordic = { { 0x1000, testsupport::randomBytes (16, 8) },
                                      { 0x1000 + WirelessFirmwareUpdater::maxImageBytes, testsupport::randomBytes (16, 9) } };
                  firmware.nordicText = testsupport::intelHexText (firmware.nordic);
                  const auto zip = firmware.zip();
                  s.archive = [zip] { return std::make_unique<juce::MemoryInputStream> (zip, true); };
              },
              [] (const Unit& u) { EXPECT_TRUE (u.getWrites (true).empty()); } },
            { "AUnitThatKeepsAskingForTheFirstBlock", [] (Unit& u, Switches&) { u.setBlockOffsets (std::vector<std::uint32_t> (4000, 0)); },
              [] (const Unit& u) {
                  // Each of the six attempts sends at most twice the image's five blocks.
                  EXPECT_LE (u.getBlocks().size(), 6u * 2u * 5u);
                  EXPECT_EQ (u.countCommands (1, 'Z'), 0);
              } },
        };
    }

    INSTANTIATE_TEST_SUITE_P (Failures, WirelessUpdateFailure, ::testing::ValuesIn (failureCases()),
                              testsupport::namedCases<FailureCase> ([] (const FailureCase& c) { return juce::String (c.name); }));

    struct VanishCase
    {
        const char* name;
        std::uint8_t reportId;
        std::uint8_t letter;
    };

    class WirelessUnitVanishes : public WirelessUpdate, public ::testing::WithParamInterface<VanishCase>
    {
    };

    TEST_P (WirelessUnitVanishes, AtAnyStepTheWatchdogEndsThePass)
    {
        plug();
        auto s = withArchive (TestFirmware().zip());

        if (GetParam().reportId == 7)
            unit->unplugAfterBlocks (2);
        else
            unit->unplugOn (GetParam().reportId, GetParam().letter);

        startGeneric (s);
        ASSERT_TRUE (runUpdate (60s));
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Failed });
        EXPECT_EQ (generic->getModelUpdater(), nullptr);
    }

    INSTANTIATE_TEST_SUITE_P (Steps, WirelessUnitVanishes,
                              ::testing::Values (VanishCase { "UpdateMode", 1, 'O' }, VanishCase { "Prepare", 1, 'h' },
                                                 VanishCase { "Check", 3, 'A' }, VanishCase { "Write", 3, 'N' },
                                                 VanishCase { "MainBlocks", 7, 0 }, VanishCase { "Switch", 1, 'Z' },
                                                 VanishCase { "Start", 1, '7' }),
                              testsupport::namedCases<VanishCase> ([] (const VanishCase& c) { return juce::String (c.name); }));

    TEST_F (WirelessUpdate, GoingAwayInTheMiddleOfAWaitStopsTheWorkerAtOnce)
    {
        timing.creditMs = 15000;
        plug();
        unit->setCredits (Unit::Credits::none);
        startGeneric (withArchive (TestFirmware().zip()));

        generic->deviceId.set (unit->getDeviceId());
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return unit->countCommands (3, 'N') > 0; }, 30s));
        testsupport::runMessageLoopFor (200ms);

        EXPECT_LT (testsupport::callHeldMs ([&] { generic.reset(); }), 1000.0);
    }

    TEST_F (WirelessUpdate, PausingHoldsTheWatchdog)
    {
        plug();
        startGeneric (withArchive (TestFirmware().zip()));
        generic->paused.set (true);
        generic->deviceId.set (unit->getDeviceId());

        // Away for longer than the watchdog allows, while paused.
        unit->unplug();
        testsupport::runMessageLoopFor (std::chrono::milliseconds (timing.watchdogMs + 700));
        unit->replug();
        testsupport::runMessageLoopFor (600ms);
        EXPECT_EQ (unit->countCommands (1, 'O'), 0);
        EXPECT_TRUE (outcome.empty());

        generic->paused.set (false);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return ! outcome.empty(); }, 30s));
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });
    }

    TEST_F (WirelessUpdate, ASecondPassIsPreparedAndTheUpdateReportsOnce)
    {
        plug();
        auto s = withArchive (TestFirmware().zip());
        s.passes = 2;
        startGeneric (s);

        ASSERT_TRUE (runUpdate());
        testsupport::runMessageLoopFor (300ms);
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });
        EXPECT_EQ (unit->getLetters(), "OhAANNANAZ7YRabOhAAZ7YR");
    }

    TEST_F (WirelessUpdate, AUnitThatComesBackUnderItsApplicationIdIsFollowed)
    {
        plug ({ 30, "W30" });
        startGeneric (withArchive (TestFirmware().zip()));

        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });
        EXPECT_EQ (unit->getProductId(), 45);
        EXPECT_EQ (unit->getLetters(), "OhAANNANAZ7YR");
    }

    TEST_F (WirelessUpdate, Product110IsLookedForAgainAfterSixSecondsAndGetsNoStartCommand)
    {
        plug ({ 110, "W110" });
        unit->setReattachAfterUpdateMode (300);
        startGeneric (withArchive (TestFirmware().zip()));

        ASSERT_TRUE (runUpdate (60s));
        EXPECT_EQ (outcome, std::vector<UpdaterState> { UpdaterState::Succeeded });
        EXPECT_EQ (unit->getLetters(), "OhAANNANAZYR");

        const auto heard = unit->getHeard();
        const auto o = std::find_if (heard.begin(), heard.end(), [] (const auto& h) { return h.letter == 'O'; });
        ASSERT_NE (o, heard.end());
        ASSERT_NE (std::next (o), heard.end());
        // The unit notes the "O" when it reads it, which on a loaded machine can be a little
        // after the updater's six seconds began.
        EXPECT_GE (std::next (o)->timeMs - o->timeMs, 5900.0);
    }
}
