#include "devices/StorageVolumes.h"
#include "devices/wireless/WirelessProtocol.h"
#include "engine/jobs/WLumo2Checker.h"
#include "peers/FakeStorage.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using testsupport::runMessageLoopUntil;

namespace
{
    /** One unit on a bus of its own, with a checker on its own background thread, so that
        the cases of a table run side by side (a stage lasts five seconds at least). */
    struct CheckerBench
    {
        explicit CheckerBench (peers::SimulatedWireless::Options options = { 45, "A1B" })
        {
            setHidVendorIds (HidVendorIds {});
            unit = std::make_unique<peers::SimulatedWireless> (bus, options);
            devices.scanDevices();
            thread.startThread();
            checker.progress.changed.connect ([this] (double p) { progress.push_back (p); });
            checker.finished.connect ([this] (int s) {
                finalState = s;
                deviceIdThen = checker.deviceId.get();
                stageThen = checker.getStage();
                endedAt = juce::Time::getMillisecondCounterHiRes();
            });
        }

        ~CheckerBench() { thread.stopThread (5000); }

        int unitId() const
        {
            const auto& spec = unit->getSpec();
            return hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber);
        }

        void start (int stage, int firstState)
        {
            checker.deviceId.set (unitId());
            startedAt = juce::Time::getMillisecondCounterHiRes();
            checker.start (stage, firstState);

            // The value a run begins at, whether or not it had to change.
            if (progress.empty())
                progress.push_back (checker.progress.get());
        }

        bool ended() const { return finalState != -1; }
        double runMs() const { return endedAt - startedAt; }

        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        HidDevices devices { bus->createBackend() };
        std::unique_ptr<peers::SimulatedWireless> unit;
        juce::TimeSliceThread thread { "Corvane Background" };
        WLumo2Checker checker { devices, thread };

        std::vector<double> progress;
        int finalState = -1, deviceIdThen = 0, stageThen = -1;
        double startedAt = 0, endedAt = 0;
    };

    /** Holds a checker's thread between two of its steps while the test acts: the thread
        runs its clients one at a time, so nothing the checker asks is under way meanwhile. */
    struct SliceGate : juce::TimeSliceClient
    {
        explicit SliceGate (juce::TimeSliceThread& t) : thread (t) { t.addTimeSliceClient (this); }

        int useTimeSlice() override
        {
            entered.signal();

            while (! opened.wait (20) && ! thread.threadShouldExit())
            {
            }

            return -1;   // once only
        }

        void open() { opened.signal(); }

        juce::TimeSliceThread& thread;
        juce::WaitableEvent entered, opened;
    };

    bool allEnded (const std::vector<std::unique_ptr<CheckerBench>>& benches, std::chrono::milliseconds timeout)
    {
        return runMessageLoopUntil (
            [&] { return std::all_of (benches.begin(), benches.end(), [] (auto& b) { return b->ended(); }); }, timeout);
    }

    struct StageCase
    {
        const char* what;
        std::function<void (peers::SimulatedWireless&)> prepare;
        int finalState;
        juce::StringArray errors;
        /** The stage ran its whole length (at least 5 s). */
        bool whole;
    };

    void runStageCases (int stage, int firstState, const std::vector<StageCase>& cases)
    {
        std::vector<std::unique_ptr<CheckerBench>> benches;

        for (auto& c : cases)
        {
            benches.push_back (std::make_unique<CheckerBench>());
            c.prepare (*benches.back()->unit);
            benches.back()->start (stage, firstState);
        }

        ASSERT_TRUE (allEnded (benches, std::chrono::seconds (60)));

        for (size_t i = 0; i < cases.size(); ++i)
        {
            const auto& c = cases[i];
            const auto& b = *benches[i];
            SCOPED_TRACE (c.what);
            EXPECT_EQ (b.finalState, c.finalState);
            EXPECT_EQ (b.checker.getErrors(), c.errors);
            EXPECT_EQ (b.deviceIdThen, -1);
            EXPECT_EQ (b.stageThen, WLumo2Checker::noStage);

            // A stage cut short ends before its time is over, by the checker's own clock.
            if (c.whole)
                EXPECT_GE (b.runMs(), (double) WLumo2Checker::stageMs);
            else
                EXPECT_LT (*std::max_element (b.progress.begin(), b.progress.end()), 1.0);
        }
    }
}

TEST (WirelessChecker, IntegrityStageRecordsTheFlagsItFindsAndFailsWithoutAnAnswer)
{
    const auto nothing = [] (peers::SimulatedWireless&) {};

    runStageCases (WLumo2Checker::integrityStage, WLumo2Checker::QueryUpdateFlag,
                   {
                       { "nothing set", nothing, WLumo2Checker::Finished, {}, true },
                       { "update wanted: the flag and the over-the-air update",
                         [] (peers::SimulatedWireless& u) { u.setUpdateNeeded (true); },
                         WLumo2Checker::Finished,
                         { "Firmware update flag set.", "OTA running." },
                         true },
                       { "'8' unanswered", [] (peers::SimulatedWireless& u) { u.setRefused ({ '8' }); }, WLumo2Checker::Failed, { "Comms failure." }, false },
                       { "'6' unanswered", [] (peers::SimulatedWireless& u) { u.setRefused ({ '6' }); }, WLumo2Checker::Failed, { "Comms failure." }, false },
                   });
}

TEST (WirelessChecker, IntegrityProgressRisesFromZeroByATenthPerSlice)
{
    CheckerBench b;
    b.start (WLumo2Checker::integrityStage, WLumo2Checker::QueryUpdateFlag);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return b.ended(); }, std::chrono::milliseconds (30000)));

    ASSERT_GE (b.progress.size(), 8u);
    EXPECT_EQ (b.progress.front(), 0.0);

    for (size_t i = 1; i < b.progress.size(); ++i)
    {
        const auto step = b.progress[i] - b.progress[i - 1];
        EXPECT_GT (step, 0.05) << i;
        EXPECT_LT (step, 0.25) << i;
    }

    EXPECT_GE (b.progress.back(), 0.95);
}

TEST (WirelessChecker, MemoryStageRepairsWhatItCanAndRecordsTheRest)
{
    runStageCases (WLumo2Checker::memoryStage, WLumo2Checker::CheckBatteryProfile,
                   {
                       { "a valid RFID", [] (peers::SimulatedWireless& u) { u.setRfid (0x12345678); }, WLumo2Checker::Finished, {}, true },
                       { "a blank RFID, written anew", [] (peers::SimulatedWireless& u) { u.setRfid (0xFFFF0000); }, WLumo2Checker::Finished, {}, true },
                       { "an RFID that stays blank",
                         [] (peers::SimulatedWireless& u) {
                             u.setRfid (0xFFFF0000);
                             u.setRfidFixed (true);
                         },
                         WLumo2Checker::Finished,
                         { "Invalid RFID." },
                         true },
                       { "a battery profile neither valid nor repaired",
                         [] (peers::SimulatedWireless& u) {
                             u.setRfid (0x12345678);
                             u.setRefused ({ 'w', 'v' });
                         },
                         WLumo2Checker::Finished,
                         { "Invalid battery profile." },
                         true },
                   });
}

TEST (WirelessChecker, ABlankRfidIsReplacedByAValidOneAndReadBack)
{
    CheckerBench b;
    b.unit->setRfid (0xFFFF0000);
    b.start (WLumo2Checker::memoryStage, WLumo2Checker::CheckBatteryProfile);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return b.ended(); }, std::chrono::milliseconds (30000)));

    EXPECT_FALSE (WLumo2Checker::isInvalidRfid (b.unit->getRfid()));

    // Read, written once (value in bytes 3 to 6, the rest zero), read again.
    std::vector<int> identity;
    std::vector<std::uint8_t> written;

    for (auto& p : b.unit->getPackets())
        if (p.reportId == WirelessProtocol::identityReport)
        {
            identity.push_back (p.bytes[1]);

            if (p.bytes[1] == 0)
                written = p.bytes;
        }

    EXPECT_EQ (identity, (std::vector<int> { 1, 0, 1 }));
    ASSERT_EQ (written.size(), (size_t) WirelessProtocol::identityLength);
    const auto rfid = b.unit->getRfid();
    EXPECT_EQ (written[3], (std::uint8_t) rfid);
    EXPECT_EQ (written[6], (std::uint8_t) (rfid >> 24));
    EXPECT_TRUE (std::all_of (written.begin() + 7, written.end(), [] (auto v) { return v == 0; }));
}

TEST (WirelessChecker, AUnitThatLeavesDuringAStageFailsItAsNotConnected)
{
    // The unit leaves between two of the checker's steps, as one pulled out while the checker
    // waits for its next step: a unit pulled out in the middle of a request fails that
    // request instead ("Comms failure."), however rarely that happens.
    std::vector<std::unique_ptr<SliceGate>> gates;
    std::vector<std::unique_ptr<CheckerBench>> benches;

    for (auto [stage, first] : { std::pair { WLumo2Checker::integrityStage, WLumo2Checker::QueryUpdateFlag },
                                 std::pair { WLumo2Checker::memoryStage, WLumo2Checker::CheckBatteryProfile } })
    {
        benches.push_back (std::make_unique<CheckerBench>());
        benches.back()->unit->setRfid (0x12345678);
        benches.back()->start (stage, first);
    }

    // Gone once the stage is under way.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return benches[0]->progress.size() >= 3 && benches[1]->progress.size() >= 3; }));

    for (auto& b : benches)
    {
        gates.push_back (std::make_unique<SliceGate> (b->thread));
        ASSERT_TRUE (gates.back()->entered.wait (30000));
        b->unit->unplug();
        b->devices.scanDevices();
        gates.back()->open();
    }

    ASSERT_TRUE (allEnded (benches, std::chrono::seconds (30)));

    // Failed at its next step, before the stage's time was over.
    for (auto& b : benches)
    {
        EXPECT_EQ (b->finalState, WLumo2Checker::Failed);
        EXPECT_EQ (b->checker.getErrors(), juce::StringArray ("Device not connected."));
        EXPECT_LT (b->progress.back(), 1.0);
    }
}

TEST (WirelessChecker, AStorageRunFindsTheUnitsVolumeBySerialOrGivesUpAfterTenSeconds)
{
    peers::FakeRemovableDrives drives;
    RemovableVolumes::setSystem (drives.volumes);
    drives.mount ("other", 1, "0000-0A1C");

    std::vector<std::unique_ptr<CheckerBench>> benches;
    benches.push_back (std::make_unique<CheckerBench> (peers::SimulatedWireless::Options { 45, "A1B" }));
    benches.push_back (std::make_unique<CheckerBench> (peers::SimulatedWireless::Options { 45, "C0DE" }));

    for (auto& b : benches)
        b->start (WLumo2Checker::memoryStage, WLumo2Checker::MountStorage);

    // The volume of the first appears once the unit has been told to show it.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return benches[0]->checker.getState() == WLumo2Checker::DetectStorage; }));
    drives.mount ("tx", 2, "0000-0A1B");

    ASSERT_TRUE (allEnded (benches, std::chrono::seconds (60)));
    RemovableVolumes::setSystem (nullptr);

    EXPECT_EQ (benches[0]->finalState, WLumo2Checker::Finished);
    EXPECT_TRUE (benches[0]->checker.getErrors().isEmpty());
    EXPECT_GE (benches[0]->runMs(), (double) WLumo2Checker::storageLookFromMs);

    // Found, not given up on: the two started together, and the one whose volume came ended
    // before the one that waited out the limit. The order holds however slowly both ran.
    EXPECT_LT (benches[0]->endedAt, benches[1]->endedAt) << "found, not given up on";

    EXPECT_EQ (benches[1]->finalState, WLumo2Checker::Failed);
    EXPECT_EQ (benches[1]->checker.getErrors(), juce::StringArray ("Mass Storage detection error."));
    EXPECT_GE (benches[1]->runMs(), 10000.0);

    for (auto& b : benches)
        EXPECT_NE (std::find (b->progress.begin(), b->progress.end(), -1.0), b->progress.end());
}

TEST (WirelessChecker, AButtonHeldAtTheStartCountsOnlyAfterItWasReleased)
{
    // A Quillet's second button (type 12) is bit 2 of its report.
    CheckerBench b (peers::SimulatedWireless::Options { 99, "Q1" });
    b.start (WLumo2Checker::buttonStage, 12);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return b.checker.getState() == WLumo2Checker::WaitForButtonPress; }));
    EXPECT_TRUE (b.unit->isButtonReportOn());

    const auto pressAndWait = [&] (std::uint8_t mask) {
        EXPECT_TRUE (b.unit->pressButtons (mask));
        testsupport::runMessageLoopFor (std::chrono::milliseconds (150));
    };

    pressAndWait (0x04);   // held from before the test
    pressAndWait (0x04);
    EXPECT_FALSE (b.ended());

    pressAndWait (0x00);   // released
    pressAndWait (0x02);   // another button
    EXPECT_FALSE (b.ended());

    EXPECT_TRUE (b.unit->pressButtons (0x04));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return b.ended(); }, std::chrono::milliseconds (30000)));
    EXPECT_EQ (b.finalState, WLumo2Checker::Finished);
    EXPECT_TRUE (b.checker.getErrors().isEmpty());
    EXPECT_FALSE (b.unit->isButtonReportOn());
}

TEST (WirelessChecker, CancelEndsAButtonTestAndTurnsTheReportOff)
{
    CheckerBench b;
    b.start (WLumo2Checker::buttonStage, 11);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return b.checker.getState() == WLumo2Checker::WaitForButtonPress; }));
    EXPECT_TRUE (b.unit->isButtonReportOn());

    b.checker.cancel();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return b.ended(); }, std::chrono::milliseconds (30000)));

    EXPECT_EQ (b.finalState, WLumo2Checker::Cancelled);
    EXPECT_EQ (b.deviceIdThen, -1);
    EXPECT_EQ (b.stageThen, WLumo2Checker::noStage);
    EXPECT_FALSE (b.unit->isButtonReportOn());
}

TEST (WirelessChecker, AButtonTestOnAUnitThatRefusesItsReportFails)
{
    CheckerBench b;
    b.unit->setRefused ({ peers::SimulatedWireless::buttonReportControl });
    b.start (WLumo2Checker::buttonStage, 11);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return b.ended(); }, std::chrono::milliseconds (30000)));

    EXPECT_EQ (b.finalState, WLumo2Checker::Failed);
    EXPECT_EQ (b.checker.getErrors(), juce::StringArray ("Could not enable button bridge."));
}
