#include "devices/usbmic/ClLumo2.h"
#include "devices/usbmic/KvUsbPlus.h"
#include "engine/session/BaseSessionInfo.h"
#include "support/MicrophoneSession.h"
#include "devices/usbmic/UsbMicBench.h"
#include "devices/usbmic/YdMicro.h"

#include <gtest/gtest.h>

using testsupport::MicrophoneSession;
using usbmictest::UsbMicFixture;
using Sets = std::vector<std::pair<std::uint8_t, std::uint8_t>>;

namespace
{
    bool interfaceEventually (const std::function<bool()>& condition, int ms = (int) testsupport::eventTimeout.count())
    {
        return testsupport::runMessageLoopUntil (condition, std::chrono::milliseconds (ms));
    }

    Sets setsOf (const peers::SimulatedUsbMicrophone& mic, std::uint8_t number)
    {
        Sets sets;

        for (auto& s : mic.getSets())
            if (s.first == number)
                sets.push_back (s);

        return sets;
    }

    std::vector<int> readNumbers (const peers::SimulatedUsbMicrophone& mic)
    {
        std::vector<int> numbers;

        for (auto& p : mic.getLog())
            if (p.reportId == mic.settingReportId() && p.payload[1] == 1)
                numbers.push_back (p.payload[0]);

        return numbers;
    }
}

//==============================================================================
TEST (YdMicro, HandOverReadsTheSevenSettingsAndSendsNothingBack)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (35);
    const std::pair<std::uint8_t, std::uint8_t> deviceSettings[] = { { 0, 1 }, { 1, 1 }, { 2, 40 }, { 3, 1 }, { 4, 2 }, { 5, 1 }, { 6, 90 } };

    for (auto [n, v] : deviceSettings)
        mic->setSetting (n, v);

    s.start();
    auto& record = s.recordOf (*mic);

    EXPECT_EQ (readNumbers (*mic), (std::vector<int> { 0, 1, 2, 5, 6, 3, 4 }));
    EXPECT_EQ (record.microphone.channelMode.get(), MicrophoneTypes::Split);
    EXPECT_TRUE (record.microphone.inputLevel[0].enabled.get());
    EXPECT_EQ (record.microphone.inputLevel[0].level.get(), 40);
    EXPECT_EQ (record.microphone.highPassFilter[0].get(), 1);
    EXPECT_EQ (record.microphone.highPassFilter[1].get(), 2);
    EXPECT_TRUE (record.microphone.inputLevel[1].enabled.get());
    EXPECT_EQ (record.microphone.inputLevel[1].level.get(), 90);
    EXPECT_EQ (s.session->getYdMicroChannelModeById (s.keyOf (*mic)).get(), MicrophoneTypes::Split);

    // Nothing is written back, not even by the timer's first ticks.
    testsupport::runMessageLoopFor (std::chrono::milliseconds (120));
    EXPECT_TRUE (mic->getSets().empty());
}

TEST (YdMicro, ALevelDragSendsOnlyItsLatestValue)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (35);
    s.start();
    auto& level = s.recordOf (*mic).microphone.inputLevel[0].level;

    for (int v = 10; v <= 60; v += 2)
        level.set ((juce::uint8) v);

    ASSERT_TRUE (interfaceEventually ([&] { return ! setsOf (*mic, 2).empty(); }));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (150));
    EXPECT_EQ (setsOf (*mic, 2), (Sets { { 2, 60 } }));

    // 255 marks an empty slot: it never travels.
    mic->clearLog();
    level.set (255);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (150));
    EXPECT_TRUE (setsOf (*mic, 2).empty());
}

TEST (YdMicro, ChannelModeDrivesTheSecondSwitch)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (35);
    mic->setSetting (0, 1);
    mic->setSetting (5, 1);
    mic->setSetting (6, 77);
    s.start();

    auto& mode = s.session->getYdMicroChannelModeById (s.keyOf (*mic));
    ASSERT_EQ (mode.get(), MicrophoneTypes::Split);

    mode.set (MicrophoneTypes::StereoInput1);
    s.settle();
    EXPECT_EQ (mic->getSets(), (Sets { { 0, 2 }, { 5, 0 } }));
    EXPECT_FALSE (s.recordOf (*mic).microphone.inputLevel[1].enabled.get());

    mic->clearLog();
    mode.set (MicrophoneTypes::Split);
    s.settle();
    EXPECT_EQ (mic->getSets(), (Sets { { 0, 1 }, { 6, 77 }, { 5, 1 } }));
}

TEST (YdMicro, ASecondHighPassChangeReachesTheDeviceOnce)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (35);
    s.start();

    s.recordOf (*mic).microphone.highPassFilter[1].set (HighPassFiltrable (1));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (120));

    EXPECT_EQ (mic->getSets(), (Sets { { 4, 1 } }));
    EXPECT_EQ (mic->getSetting (4), 1);
}

TEST (YdMicro, KeepAliveGoesOutOnTheFirstTickThenOnceASecond)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (35);
    s.start();

    YdMicro model (s.devices, 0, 0);
    model.deviceId.set (MicrophoneSession::idOf (*mic));

    ASSERT_TRUE (interfaceEventually ([&] { return setsOf (*mic, 7).size() >= 2; }));

    std::vector<std::chrono::steady_clock::time_point> times;
    for (auto& p : mic->getLog())
        if (p.payload[0] == 7 && p.payload[1] == 0)
            times.push_back (p.arrived);

    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds> (times[1] - times[0]).count();
    EXPECT_GE (gap, 950);
    EXPECT_LE (gap, 1200);
    EXPECT_EQ (setsOf (*mic, 7)[0].second, 0);
}

class YdMicroAlone : public UsbMicFixture
{
};

TEST_F (YdMicroAlone, AnotherProductsIdOpensNothing)
{
    auto other = plug (53, { 1, 2, 3 }, "KV");
    YdMicro model (registry(), 0, 0);
    const auto opensBefore = other->device->getTotalOpens();

    model.deviceId.set (idOf (*other));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (150));

    EXPECT_EQ (model.getConnectedId(), -1);
    EXPECT_EQ (other->device->getTotalOpens(), opensBefore);
    EXPECT_TRUE (other->getLog().empty());
}

//==============================================================================
TEST (KvUsbPlus, TheSessionsModelNeverSendsTheLevel)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (53);
    s.start();
    auto& record = s.recordOf (*mic);

    record.microphone.inputLevel[0].level.set (42);
    record.microphone.inputLevel[0].enabled.set (true);
    record.microphone.inputLevel[0].level.set (43);
    s.settle();

    EXPECT_TRUE (setsOf (*mic, 4).empty());
    EXPECT_EQ (setsOf (*mic, 3), (Sets { { 3, 1 } }));
}

TEST (KvUsbPlus, TheSaveRequestRelaysToOneSaveCommand)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (53);
    s.start();
    mic->clearLog();

    s.recordOf (*mic).microphone.modelFlags.kvUsbPlus.request();
    s.settle();

    EXPECT_EQ (setsOf (*mic, 10), (Sets { { 10, 0 } }));
}

TEST (KvUsbPlus, ProcessorReadsOnActivationAndSendsOnlyAChangedThreshold)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (53);
    s.start();

    std::set<int> modulesRead;
    for (auto& p : mic->getProcessorRequests())
        if (p.payload[1] == 3)
            modulesRead.insert (p.payload[0]);

    EXPECT_EQ (modulesRead, (std::set<int> { 0, 1, 2, 3 }));

    auto& gate = s.recordOf (*mic).microphone.aphexFx[0].noiseGate;
    mic->clearLog();
    auto g = gate.get();
    g.threshold = -33.0f;
    gate.set (g);
    s.settle();

    auto requests = mic->getProcessorRequests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].payload[2], 1);
    const auto word = AphexFxCoding::toQ31 (AphexFxCoding::decibelsToGain (-33.0f));
    EXPECT_EQ (std::vector<std::uint8_t> (requests[0].payload.begin() + 3, requests[0].payload.begin() + 7),
               (std::vector<std::uint8_t> { (std::uint8_t) word, (std::uint8_t) (word >> 8), (std::uint8_t) (word >> 16), (std::uint8_t) (word >> 24) }));

    mic->clearLog();
    gate.forceSet (g);
    s.settle();
    EXPECT_TRUE (mic->getProcessorRequests().empty());
}

TEST (KvUsbPlus, KeepAliveRunsEveryHundredMilliseconds)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (53);
    s.start();

    // The first goes out at hand-over, before the settings are read.
    std::vector<int> numbers;
    for (auto& p : mic->getLog())
        if (p.reportId == mic->settingReportId())
            numbers.push_back (p.payload[0]);

    ASSERT_GE (numbers.size(), 4u);
    EXPECT_EQ (std::vector<int> (numbers.begin(), numbers.begin() + 4), (std::vector<int> { 6, 1, 3, 4 }));

    EXPECT_TRUE (interfaceEventually ([&] { return setsOf (*mic, 6).size() >= 4; }, 1000));
}

//==============================================================================
TEST (ClLumo2, SwitchesAndHighPassFollowBothWays)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (28, { 1, 0, 3 });
    mic->setSetting (0, 1);
    mic->setSetting (1, 1);
    mic->setSetting (2, 0);
    s.start();

    auto& switches = s.session->getClLumo2PropertyById (s.keyOf (*mic));
    auto& record = s.recordOf (*mic);
    EXPECT_TRUE (switches[0].get());
    EXPECT_FALSE (switches[1].get());
    EXPECT_EQ (record.microphone.highPassFilter[0].get(), 1);

    mic->clearLog();
    switches[0].set (false);
    switches[1].set (true);
    switches[2].set (true);
    record.microphone.highPassFilter[0].set (HighPassFiltrable (0));
    s.settle();
    EXPECT_EQ (mic->getSets(), (Sets { { 0, 0 }, { 2, 1 }, { 5, 1 }, { 1, 0 } }));

    // The device's own values come back with a new hand-over.
    mic->setSetting (2, 0);
    s.recordOf (*mic).device->deviceId.forceSet (MicrophoneSession::idOf (*mic));
    s.settle();
    EXPECT_FALSE (switches[1].get());
    EXPECT_FALSE (switches[2].get());
}

class ClLumo2Alone : public UsbMicFixture
{
};

TEST_F (ClLumo2Alone, AKvUsbPlusIdOpensNothingAndStopsTheTimer)
{
    auto lumo = plug (28, { 1, 0, 3 }, "LUMO");
    auto kv = plug (53, { 1, 2, 3 }, "KV");

    ClLumo2 model (registry(), 0, 0);
    model.deviceId.set (idOf (*lumo));
    ASSERT_TRUE (interfaceEventually ([&] { return setsOf (*lumo, 6).size() >= 1; }));

    kv->clearLog();
    const auto opens = kv->device->getTotalOpens();
    model.deviceId.set (idOf (*kv));

    // A poll of the first device already under way when the id changed may still finish.
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
    lumo->clearLog();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (1200));

    EXPECT_EQ (kv->device->getTotalOpens(), opens);
    EXPECT_TRUE (kv->getLog().empty());
    EXPECT_TRUE (lumo->getLog().empty());
}

//==============================================================================
TEST (MicrophoneSlots, TheFirstEndpointVolumeFollowsItsInputDevice)
{
    struct Case
    {
        std::uint16_t productId;
        int endpoints;
    };

    for (auto c : { Case { 35, 2 }, Case { 53, 1 }, Case { 28, 1 } })
    {
        SCOPED_TRACE (c.productId);
        MicrophoneSession s;
        auto mic = s.plugMicrophone (c.productId, { 1, 0, 5 });
        auto control = s.soundCards.addUsbCard (1, getHidVendorIds().maker, c.productId, "MIC1");
        s.start();
        auto& record = s.recordOf (*mic);

        ASSERT_TRUE (interfaceEventually ([&] { return record.microphone.endpointVolume[0].available.get(); }));
        EXPECT_EQ (record.microphone.endpointVolume[0].level.get(), c.endpoints == 2 ? 3.0f : 3.0f);
        EXPECT_EQ (record.microphone.endpointVolume[0].maximum.get(), 24.0f);

        if (c.endpoints == 2)
        {
            ASSERT_TRUE (interfaceEventually ([&] { return record.microphone.endpointVolume[1].available.get(); }));
            EXPECT_EQ (record.microphone.endpointVolume[1].level.get(), 6.0f);
        }
        else
        {
            EXPECT_FALSE (record.microphone.endpointVolume[1].available.get());
        }

        control->levels[0] = 10.0f;
        EXPECT_TRUE (interfaceEventually ([&] { return record.microphone.endpointVolume[0].level.get() == 10.0f; }));

        record.microphone.endpointVolume[0].level.set (-6.0f);
        ASSERT_FALSE (control->writes.empty());
        EXPECT_EQ (control->writes.back().second, -6.0f);
    }
}
