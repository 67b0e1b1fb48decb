#include "devices/endpoints/CommsInputDevice.h"
#include "devices/usbmic/ClLumo2.h"
#include "devices/usbmic/KvUsbPlus.h"
#include "engine/session/BaseSessionInfo.h"
#include "support/MicrophoneSession.h"
#include "devices/usbmic/TalvoUsb.h"
#include "devices/usbmic/UsbMicBench.h"
#include "devices/usbmic/XSeries.h"
#include "devices/usbmic/YdMicro.h"
#include "updates/firmware/HidFirmwareDevices.h"
#include "support/MessageThreadWatch.h"

#include <gtest/gtest.h>

using testsupport::MicrophoneSession;
using usbmictest::UsbMicFixture;

namespace
{
    bool eventually (const std::function<bool()>& condition, int ms = (int) testsupport::eventTimeout.count())
    {
        return testsupport::runMessageLoopUntil (condition, std::chrono::milliseconds (ms));
    }

    std::vector<int> settingReads (const peers::SimulatedUsbMicrophone& mic)
    {
        std::vector<int> numbers;

        for (auto& p : mic.getLog())
            if (p.reportId != mic.processorReportId() && p.payload[1] == 1 && p.payload[0] != 78)
                numbers.push_back (p.payload[0] == 12 ? 120 + p.payload[2] : p.payload[0]);

        return numbers;
    }
}

//==============================================================================
TEST (TalvoUsb, ConnectingReadsEverything)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (74);
    mic->setSetting (8, 1);
    mic->setSetting (3, 1);
    mic->setSetting (4, 50);
    mic->setSetting (1, 2);
    mic->setVoiceControl (0, 30);
    mic->setVoiceControl (1, 40);
    mic->setVoiceControl (2, 50);
    mic->setSetting (11, 1);
    mic->setSetting (13, 1);
    s.start();
    auto& record = s.recordOf (*mic);

    // The voice controls, then the mute and the settings; the processor's four modules too.
    EXPECT_EQ (settingReads (*mic), (std::vector<int> { 120, 121, 122, 11, 13, 8, 3, 4, 1 }));
    EXPECT_EQ (mic->getProcessorRequests().size(), 20u);

    EXPECT_TRUE (record.microphone.modelFlags.talvoUsb[1].get());
    EXPECT_TRUE (record.microphone.inputLevel[0].enabled.get());
    EXPECT_EQ (record.microphone.inputLevel[0].level.get(), 50);
    EXPECT_EQ (record.microphone.highPassFilter[0].get(), 1);
    EXPECT_EQ (record.microphone.depthSparklePunch.depth.get(), 30);
    EXPECT_EQ (record.microphone.depthSparklePunch.sparkle.get(), 40);
    EXPECT_EQ (record.microphone.depthSparklePunch.punch.get(), 50);
    EXPECT_TRUE (record.microphone.depthSparklePunch.advancedProcessing.get());
    EXPECT_TRUE (record.microphone.depthSparklePunch.processingOn.get());
    EXPECT_EQ (record.microphone.aphexFx[0].compressor.get().mode, 2);

    // Nothing read was sent back.
    EXPECT_TRUE (mic->getSets().empty());

    // A high-pass value above 1 goes out as 1.
    record.microphone.highPassFilter[0].set (HighPassFiltrable (2));
    s.settle();
    EXPECT_EQ (mic->getSetting (1), 1);
}

TEST (TalvoUsb, AMutePollThatReadTheOldStateNeverUndoesTheUsersChange)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (74);
    s.start();
    auto& mute = s.recordOf (*mic).microphone.modelFlags.talvoUsb[1];

    // Slow answers: polls that read the old state are under way while the change waits.
    mic->setAnswerDelay (300);
    mute.set (true);
    ASSERT_TRUE (eventually ([&] { return mic->getSetting (8) == 1; }));
    s.settle();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (700));
    EXPECT_TRUE (mute.get());

    // The microphone's own button: the record follows, and nothing is echoed back.
    mic->setAnswerDelay (0);
    mic->setSetting (8, 0);
    EXPECT_TRUE (eventually ([&] { return ! mute.get(); }));

    std::vector<std::pair<std::uint8_t, std::uint8_t>> muteSets;
    for (auto& set : mic->getSets())
        if (set.first == 8)
            muteSets.push_back (set);

    EXPECT_EQ (muteSets, (std::vector<std::pair<std::uint8_t, std::uint8_t>> { { 8, 1 } }));
}

TEST (TalvoUsb, PunchDrivesCompressorAndGateOnTheMessageThread)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (74);
    s.start();
    auto& record = s.recordOf (*mic);
    auto* model = s.modelOf<TalvoUsb> (*mic);
    ASSERT_NE (model, nullptr);

    bool offMessageThread = false;
    sigslot::scoped_connection watch = model->fxProperties.compressor.changed.connect ([&] (const CompressorParams&) {
        offMessageThread = offMessageThread || ! juce::MessageManager::getInstance()->isThisTheMessageThread();
    });

    struct Case
    {
        std::uint8_t punch;
        float threshold, makeUpGain, gateThreshold, range;
    };

    for (auto c : { Case { 100, -30.0f, 3.0f, -35.0f, -13.0f }, Case { 0, -14.0f, 0.0f, -45.0f, 0.0f } })
    {
        SCOPED_TRACE ((int) c.punch);
        record.microphone.depthSparklePunch.punch.set (c.punch);
        s.settle();
        EXPECT_EQ (mic->getVoiceControl (2), c.punch);

        ASSERT_TRUE (eventually ([&] { return record.microphone.aphexFx[0].compressor.get().threshold == c.threshold; }));
        const auto compressor = record.microphone.aphexFx[0].compressor.get();
        const auto gate = record.microphone.aphexFx[0].noiseGate.get();
        EXPECT_EQ (compressor.enabled, 1);
        EXPECT_FLOAT_EQ (compressor.makeUpGain, c.makeUpGain);
        EXPECT_FLOAT_EQ (gate.threshold, c.gateThreshold);
        EXPECT_FLOAT_EQ (gate.range, c.range);
        EXPECT_EQ (gate.enabled, 0);
    }

    EXPECT_FALSE (offMessageThread);
}

TEST (TalvoUsb, AdvancedOffResetsTheBlocksAndPresetsTheControls)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (74);
    mic->setSetting (11, 1);
    s.start();
    auto& voice = s.recordOf (*mic).microphone.depthSparklePunch;
    ASSERT_TRUE (voice.advancedProcessing.get());

    // In advanced mode a control is still sent, but drives no block.
    const auto before = s.recordOf (*mic).microphone.aphexFx[0].bigBottom.get();
    voice.depth.set (10);
    s.settle();
    EXPECT_EQ (mic->getVoiceControl (0), 10);
    EXPECT_EQ (s.recordOf (*mic).microphone.aphexFx[0].bigBottom.get(), before);

    voice.advancedProcessing.set (false);
    s.settle();
    EXPECT_EQ (mic->getSetting (11), 0);
    EXPECT_EQ (voice.depth.get(), 75);
    EXPECT_EQ (voice.sparkle.get(), 80);
    EXPECT_EQ (voice.punch.get(), 70);
    EXPECT_EQ (mic->getVoiceControl (0), 75);
    EXPECT_EQ (mic->getVoiceControl (1), 80);
    EXPECT_EQ (mic->getVoiceControl (2), 70);

    // The mapping follows: depth 75 drives the enhancer to 67.5.
    EXPECT_TRUE (eventually ([&] { return s.recordOf (*mic).microphone.aphexFx[0].bigBottom.get().drive == 67.5f; }));
}

TEST (TalvoUsb, AReturnFromAnUpdateRestoresTheFactorySettings)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (74);
    mic->setSetting (1, 1);
    mic->setSetting (13, 0);
    s.startMarkable();
    const auto key = s.keyOf (*mic);

    s.resetMarks().push_back (key.id);
    s.session->removeDevice (key);
    s.session->connectDevice (key);
    s.settle();
    auto& record = s.recordOf (*mic);

    EXPECT_TRUE (s.resetMarks().empty());
    EXPECT_EQ (record.microphone.highPassFilter[0].get(), 0);
    EXPECT_EQ (mic->getSetting (1), 0);
    EXPECT_EQ (record.microphone.depthSparklePunch.depth.get(), 75);
    EXPECT_EQ (mic->getVoiceControl (1), 80);
    EXPECT_TRUE (record.microphone.depthSparklePunch.processingOn.get());
    EXPECT_EQ (mic->getSetting (13), 1);

    const auto compressor = record.microphone.aphexFx[0].compressor.get();
    EXPECT_EQ (compressor.ratio, 2.0f);
    EXPECT_EQ (compressor.release, 21.0f);
    EXPECT_EQ (record.microphone.aphexFx[0].noiseGate.get().enabled, 0);
}

//==============================================================================
TEST (KV1FifthGen, ConnectingReadsAndTheFloatModeReachesItsFlag)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (84);
    mic->setSetting (1, 2);
    mic->setVoiceControl (0, 11);
    s.start();
    auto& record = s.recordOf (*mic);

    EXPECT_EQ (settingReads (*mic), (std::vector<int> { 120, 121, 122, 11, 13, 1 }));
    EXPECT_EQ (record.microphone.highPassFilter[0].get(), 2);
    EXPECT_EQ (record.microphone.depthSparklePunch.depth.get(), 11);

    auto& floatMode = s.session->getFloatModeById (s.keyOf (*mic));
    EXPECT_FALSE (floatMode.get());
    mic->setSetting (78, 1);
    EXPECT_TRUE (eventually ([&] { return floatMode.get(); }));
    EXPECT_TRUE (record.microphone.modelFlags.kv1FifthGen.get());

    // The status read goes out on report 2 and is never sent as a setting.
    bool onReportTwo = false;
    for (auto& p : mic->getLog())
        onReportTwo = onReportTwo || (p.payload[0] == 78 && p.reportId == 2);

    EXPECT_TRUE (onReportTwo);

    mic->setSilent (true);
    EXPECT_TRUE (eventually ([&] { return ! floatMode.get(); }));
}

TEST (KV1FifthGen, ItsMarkUnderTheFirstProductCodeRestoresTheFactorySettingsOnReattach)
{
    MicrophoneSession s;
    auto mic = s.plugMicrophone (84, { 1, 2, 3 }, "KV1-9");
    s.startMarkable();
    const auto key = s.keyOf (*mic);
    auto& record = s.recordOf (*mic);

    // Its own id is not the mark: nothing happens.
    s.resetMarks() = { key.id };
    s.session->detachDevice (key.id);
    s.session->reattachDevice (key.id);
    s.settle();
    EXPECT_EQ (s.resetMarks(), std::vector<int> { key.id });
    EXPECT_NE (record.microphone.depthSparklePunch.sparkle.get(), 74);

    s.resetMarks() = { hashDeviceIdentity (getHidVendorIds().maker, 0x4C, "KV1-9") };
    s.session->detachDevice (key.id);
    s.session->reattachDevice (key.id);
    s.settle();

    EXPECT_TRUE (s.resetMarks().empty());
    EXPECT_EQ (record.microphone.depthSparklePunch.depth.get(), 70);
    EXPECT_EQ (record.microphone.depthSparklePunch.sparkle.get(), 74);
    EXPECT_EQ (mic->getVoiceControl (2), 70);
    EXPECT_FALSE (record.microphone.depthSparklePunch.processingOn.get());
    EXPECT_EQ (record.inputDevices[0]->levelDb.get(), 24.0f);
    EXPECT_EQ (record.microphone.endpointVolume[0].level.get(), 24.0f);
}

TEST (KV1FifthGen, AnUpdateOfEitherProductCodeEndsWithTheFactorySettings)
{
    for (const std::uint16_t productId : { 0x4C, 0x54 })
    {
        SCOPED_TRACE (productId);
        MicrophoneSession s;
        HidFirmwareDevices adapter (s.devices);
        s.makeUpdater = [&] { return std::make_unique<GenericFirmwareUpdater> (&adapter, nullptr, nullptr, GenericFirmwareUpdater::Options {}); };
        auto mic = s.plugMicrophone (productId, { 1, 1, 3 }, "KV1-9");
        mic->setVoiceControl (1, 5);
        mic->setSetting (13, 1);
        s.start();
        auto& record = s.recordOf (*mic);
        ASSERT_EQ (record.microphone.depthSparklePunch.sparkle.get(), 5);

        // The updater takes the microphone, then gives it back.
        s.updater->deviceId.set (MicrophoneSession::idOf (*mic));
        s.updater->stateChanged (FirmwareUpdater::State::Starting);
        s.updater->finished (FirmwareUpdater::State::Succeeded);
        s.settle();

        EXPECT_EQ (record.microphone.depthSparklePunch.sparkle.get(), 74);
        EXPECT_EQ (mic->getVoiceControl (1), 74);
        EXPECT_FALSE (record.microphone.depthSparklePunch.processingOn.get());
        EXPECT_EQ (mic->getSetting (13), 0);
        EXPECT_EQ (record.inputDevices[0]->levelDb.get(), 24.0f);
    }
}

//==============================================================================
class MicrophoneTeardown : public UsbMicFixture
{
};

TEST_F (MicrophoneTeardown, UnpluggingMidExchangeAndDestroyingEveryModelEndsItsThreadsInTime)
{
    struct Case
    {
        std::uint16_t productId;
        std::function<std::unique_ptr<CommsTargeteable> (HidDevices&)> build;
    };

    const Case cases[] = {
        { 35, [] (HidDevices& d) { return std::make_unique<YdMicro> (d, 1, 0); } },
        { 53, [] (HidDevices& d) { return std::make_unique<KvUsbPlus> (d, 1, 0, true); } },
        { 28, [] (HidDevices& d) { return std::make_unique<ClLumo2> (d, 1, 0); } },
        { 74, [] (HidDevices& d) { return std::make_unique<TalvoUsb> (d, true, 0); } },
        { 84, [] (HidDevices& d) { return std::make_unique<KV1FifthGen> (d, true); } },
        { 51, [] (HidDevices& d) { return std::make_unique<Bensa100> (d, true, 0); } },
        { 58, [] (HidDevices& d) { return std::make_unique<Crell50> (d, true, 0); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.productId);
        auto mic = plug (c.productId, { 1, 0, 5 }, "GONE" + juce::String (c.productId));
        registry().scanDevices();

        auto model = c.build (registry());
        model->deviceId.set (idOf (*mic));

        // The timer's next exchange waits for an answer that never comes.
        mic->setSilent (true);
        ASSERT_TRUE (eventually ([&] { return mic->getLog().size() > 0 && ! mic->getLog().empty(); }));
        const auto logged = mic->getLog().size();
        ASSERT_TRUE (eventually ([&] { return mic->getLog().size() > logged; }));
        mic->unplug();

        EXPECT_LT (testsupport::callHeldMs ([&] { model.reset(); }), 2500.0);
    }
}
