#include "devices/usbmic/UsbMicBench.h"
#include "devices/usbmic/XSeries.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "support/MicrophoneSession.h"
#include "updates/firmware/HidFirmwareDevices.h"

#include <gtest/gtest.h>

using testsupport::MicrophoneSession;
using usbmictest::UsbMicFixture;

namespace
{
    using XSets = std::vector<std::pair<std::uint8_t, std::uint8_t>>;

    bool xSoon (const std::function<bool()>& condition, int ms = (int) testsupport::eventTimeout.count())
    {
        return testsupport::runMessageLoopUntil (condition, std::chrono::milliseconds (ms));
    }

    /** The setting numbers read, in order. */
    std::vector<int> xReadsOf (const peers::SimulatedUsbMicrophone& mic)
    {
        std::vector<int> numbers;

        for (auto& p : mic.getLog())
            if (p.reportId == mic.settingReportId() && p.payload[1] == 1)
                numbers.push_back (p.payload[0]);

        return numbers;
    }

    XSets xSetsOf (const peers::SimulatedUsbMicrophone& mic, std::uint8_t number)
    {
        XSets sets;

        for (auto& s : mic.getSets())
            if (s.first == number)
                sets.push_back (s);

        return sets;
    }

    /** Where each request of the number arrived, in ms after the first request logged. */
    std::vector<double> xTimesOf (const peers::SimulatedUsbMicrophone& mic, std::uint8_t number, bool read)
    {
        std::vector<double> times;
        const auto log = mic.getLog();

        for (auto& p : log)
            if (p.payload[0] == number && p.payload[1] == (read ? 1 : 0))
                times.push_back (std::chrono::duration<double, std::milli> (p.arrived - log.front().arrived).count());

        return times;
    }
}

//==============================================================================
TEST (XSeries, EachProductGetsItsModelWhichReadsItsSettingsAndRunsNoTimer)
{
    struct Case
    {
        std::uint16_t productId;
        juce::int32 kind;
        std::vector<int> reads;
        std::function<bool (CommsTargeteable*)> isModel;
        std::function<std::array<Property<bool>, 2>&(BaseSessionInfo&)> flags;
    };

    const Case cases[] = {
        { 51, DeviceKind::bensa100, { 8, 1, 3, 4 }, [] (CommsTargeteable* m) { return dynamic_cast<Bensa100*> (m) != nullptr; }, [] (BaseSessionInfo& r) -> std::array<Property<bool>, 2>& { return r.microphone.modelFlags.bensa100; } },
        { 58, DeviceKind::crell50, { 1, 3, 4, 2 }, [] (CommsTargeteable* m) { return dynamic_cast<Crell50*> (m) != nullptr; }, [] (BaseSessionInfo& r) -> std::array<Property<bool>, 2>& { return r.microphone.modelFlags.crell50; } },
        { 62, DeviceKind::korrin50, { 8, 1, 3, 4 }, [] (CommsTargeteable* m) { return dynamic_cast<Korrin50*> (m) != nullptr; }, [] (BaseSessionInfo& r) -> std::array<Property<bool>, 2>& { return r.microphone.modelFlags.korrin50; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.productId);
        MicrophoneSession s;
        auto mic = s.plugMicrophone (c.productId);
        mic->setSetting (1, 3);
        mic->setSetting (3, 1);
        mic->setSetting (4, 40);
        mic->setSetting (8, 1);
        mic->setSetting (2, 1);
        s.start();
        auto& record = s.recordOf (*mic);

        EXPECT_EQ (s.keyOf (*mic).kind, c.kind);
        EXPECT_TRUE (c.isModel (record.device.get()));
        EXPECT_EQ (xReadsOf (*mic), c.reads);

        // Not clamped, unlike the Talvo USB's.
        EXPECT_EQ (record.microphone.highPassFilter[0].get(), 3);
        EXPECT_TRUE (record.microphone.inputLevel[0].enabled.get());
        EXPECT_EQ (record.microphone.inputLevel[0].level.get(), 40);
        EXPECT_TRUE (c.flags (record)[0].get());
        EXPECT_TRUE (mic->getSets().empty());

        // No keep-alive value: nothing is polled and nothing kept alive.
        mic->clearLog();
        testsupport::runMessageLoopFor (std::chrono::milliseconds (1200));
        EXPECT_TRUE (mic->getLog().empty());

        // The record's changes reach the microphone; switch 3 on sends its level first.
        record.microphone.inputLevel[0].enabled.set (false);
        s.settle();
        mic->clearLog();
        record.microphone.inputLevel[0].level.set (55);
        record.microphone.inputLevel[0].enabled.set (true);
        c.flags (record)[1].set (true);
        record.microphone.highPassFilter[0].set (HighPassFiltrable (2));
        s.settle();
        EXPECT_EQ (mic->getSets(), (XSets { { 4, 55 }, { 4, 55 }, { 3, 1 }, { 5, 1 }, { 1, 2 } }));
    }
}

TEST (XSeries, AReadOutFailingAtCommandThreeStoresNothingAndKeepsSettingFive)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (58);
    mic->setSetting (1, 1);
    mic->setSetting (3, 1);
    mic->setSetting (4, 20);
    mic->setSetting (2, 1);
    s.start();
    auto& record = s.recordOf (*mic);
    auto* model = s.modelOf<Crell50> (*mic);
    ASSERT_NE (model, nullptr);
    ASSERT_TRUE (model->setting2.get());

    record.microphone.modelFlags.crell50[1].set (true);
    s.settle();
    mic->setSetting (1, 0);
    mic->setSetting (3, 0);
    mic->setSetting (4, 90);
    mic->setSetting (2, 0);
    mic->refuse (3);
    mic->clearLog();

    model->readAll();
    ASSERT_TRUE (model->waitForRequests (3000));
    s.settle();

    EXPECT_EQ (xReadsOf (*mic), (std::vector<int> { 1, 3, 2 }));
    EXPECT_EQ (record.microphone.highPassFilter[0].get(), 1);
    EXPECT_TRUE (record.microphone.inputLevel[0].enabled.get());
    EXPECT_EQ (record.microphone.inputLevel[0].level.get(), 20);
    EXPECT_TRUE (model->setting5.get());
    // The Crell-50's own read comes after the base read-out, whatever became of it.
    EXPECT_FALSE (record.microphone.modelFlags.crell50[0].get());

    // A complete one stores everything and puts setting 5 back.
    mic->refuse (3, false);
    model->readAll();
    ASSERT_TRUE (model->waitForRequests (3000));
    s.settle();
    EXPECT_EQ (record.microphone.highPassFilter[0].get(), 0);
    EXPECT_EQ (record.microphone.inputLevel[0].level.get(), 90);
    EXPECT_FALSE (record.microphone.modelFlags.crell50[1].get());
    // Stored, not sent.
    EXPECT_TRUE (xSetsOf (*mic, 5).empty());
}

TEST (XSeries, TheReloadRequestSendsCommandNineAndReadsEverythingAgain)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (62);
    s.start();
    auto& record = s.recordOf (*mic);
    mic->setSetting (4, 77);
    mic->setSetting (8, 1);
    mic->clearLog();

    record.microphone.aphexFx[0].reloadRequested();
    s.settle();

    EXPECT_EQ (xSetsOf (*mic, 9), (XSets { { 9, 0 } }));
    EXPECT_EQ (xReadsOf (*mic), (std::vector<int> { 8, 1, 3, 4 }));
    EXPECT_EQ (record.microphone.inputLevel[0].level.get(), 77);
    EXPECT_TRUE (record.microphone.modelFlags.korrin50[0].get());

    // Refused, nothing is read again.
    mic->refuse (9);
    mic->clearLog();
    record.microphone.aphexFx[0].reloadRequested();
    s.settle();
    EXPECT_TRUE (xReadsOf (*mic).empty());
}

TEST (XSeries, ABensaUpdatedFromBelowOneZeroSixAsksForItsResetOnceOnReturn)
{
    struct Case
    {
        std::array<int, 3> firmware;
        std::size_t resets;
    };

    for (const auto& c : { Case { { 1, 0, 5 }, 1 }, Case { { 1, 0, 6 }, 0 } })
    {
        SCOPED_TRACE (c.firmware[2]);
        MicrophoneSession s;
        HidFirmwareDevices adapter (s.devices);
        s.makeUpdater = [&] { return std::make_unique<GenericFirmwareUpdater> (&adapter, nullptr, nullptr, GenericFirmwareUpdater::Options {}); };
        auto mic = s.plugMicrophone (51, c.firmware, "B100-1");
        s.start();
        mic->clearLog();

        s.updater->deviceId.set (MicrophoneSession::idOf (*mic));
        s.updater->stateChanged (FirmwareUpdater::State::Starting);
        s.updater->finished (FirmwareUpdater::State::Succeeded);
        s.settle();

        // Asked first, then everything is read.
        EXPECT_EQ (xSetsOf (*mic, 9).size(), c.resets);
        EXPECT_EQ (xReadsOf (*mic), (std::vector<int> { 8, 1, 3, 4 }));

        if (c.resets > 0)
        {
            EXPECT_EQ (mic->getLog().front().payload[0], 9);
        }

        // Once: the next return asks for nothing.
        const auto key = s.keyOf (*mic);
        s.session->detachDevice (key.id);
        s.session->reattachDevice (key.id);
        s.settle();
        EXPECT_EQ (xSetsOf (*mic, 9).size(), c.resets);
    }
}

TEST (XSeries, AMarkFoundWhenTheModelIsBuiltAsksForTheResetOnItsFirstConnection)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (58);
    s.startMarkable();
    const auto key = s.keyOf (*mic);

    s.resetMarks().push_back (key.id);
    s.session->removeDevice (key);
    mic->clearLog();
    s.session->connectDevice (key);
    s.settle();

    EXPECT_TRUE (s.resetMarks().empty());
    EXPECT_EQ (xSetsOf (*mic, 9), (XSets { { 9, 0 } }));
    EXPECT_FALSE (s.modelOf<Crell50> (*mic)->resetOnConnect.get());
}

//==============================================================================
class XSeriesWithKeepAlive : public UsbMicFixture
{
};

TEST_F (XSeriesWithKeepAlive, PollsTheMuteEveryHalfSecondAndKeepsAliveAtMostOncePerSecond)
{
    auto mic = plug (51);
    registry().scanDevices();
    Bensa100 model (registry(), false, 0x107);
    model.deviceId.set (idOf (*mic));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (2700));

    const auto polls = xTimesOf (*mic, 8, true);
    const auto keepAlives = xTimesOf (*mic, 6, false);

    // The read-out's own mute read, then one every 500 ms.
    ASSERT_GE (polls.size(), 5u);
    for (size_t i = 2; i < polls.size(); ++i)
        EXPECT_NEAR (polls[i] - polls[i - 1], 500.0, 150.0);

    ASSERT_GE (keepAlives.size(), 2u);
    for (size_t i = 1; i < keepAlives.size(); ++i)
        EXPECT_GE (keepAlives[i] - keepAlives[i - 1], 900.0);

    EXPECT_EQ (xSetsOf (*mic, 6).front().second, 0x07);

    // Once it lets its microphone go, the timer stops.
    model.deviceId.set (-1);
    mic->clearLog();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (700));
    EXPECT_TRUE (mic->getLog().empty());
}

TEST_F (XSeriesWithKeepAlive, TheMuteTravelsOnceEachWayAndAUserChangeDropsOneStalePoll)
{
    auto mic = plug (62);
    registry().scanDevices();
    Korrin50 model (registry(), false, 1);
    Property<bool> page { false };
    bindProperties (page, model.inputMute);
    model.deviceId.set (idOf (*mic));
    ASSERT_TRUE (model.waitForRequests (3000));

    // Slow answers: polls that read the old state are under way while the change waits.
    mic->setAnswerDelay (300);
    page.set (true);
    ASSERT_TRUE (eventually ([&] { return mic->getSetting (8) == 1; }));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (800));
    EXPECT_TRUE (page.get());

    // The microphone's own button: the page follows, nothing is echoed back.
    mic->setAnswerDelay (0);
    mic->setSetting (8, 0);
    EXPECT_TRUE (xSoon ([&] { return ! page.get(); }));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (600));
    EXPECT_EQ (xSetsOf (*mic, 8), (XSets { { 8, 1 } }));

    unbindProperties (page, model.inputMute);
}

TEST_F (XSeriesWithKeepAlive, AModelHandedAnotherProductStaysIdle)
{
    auto other = plug (74);
    registry().scanDevices();
    Crell50 model (registry(), false, 1);
    model.resetOnConnect.set (true);
    model.deviceId.set (idOf (*other));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (700));

    EXPECT_TRUE (other->getLog().empty());
    EXPECT_EQ (model.getConnectedId(), -1);
    EXPECT_FALSE (model.resetOnConnect.get());
}
