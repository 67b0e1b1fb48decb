// The video console's audio families over loopback: a change of a bridged value goes out as
// exactly one message; a report in either form sets the value, which does not go back.

#include "devices/videoconsole/osc/VideoConsoleLink.h"

#include <functional>
#include <limits>
#include <set>

namespace
{
    using Model = QuenlorInfo;
    using Console = peers::SimulatedVideoConsole;

    struct SendRow
    {
        const char* expected;   // as Console::describe writes it
        std::function<void (Model&)> change;
    };

    struct ReceiveRow
    {
        juce::OSCMessage report;   // in the address form
        std::function<bool (Model&)> holds;
    };

    juce::OSCArgument str (const char* text) { return juce::OSCArgument (juce::String::fromUTF8 (text)); }

    juce::OSCMessage msg (const juce::String& address, std::initializer_list<juce::OSCArgument> arguments = {})
    {
        return Console::message (address, arguments);
    }

    /** Every audio value of the model that a stray message could reach, as one text. */
    juce::String audioFingerprint (Model& m)
    {
        juce::String text;

        for (auto& s : m.audioSources)
        {
            text << (int) s.enabled.get() << s.level.get() << s.name.get() << (int) s.type.get() << (int) s.sceneMuteMs.get() << ";";

            for (auto& send : s.submixes)
                text << send.level.get() << (int) send.mute.get() << (int) send.disabled.get() << (int) send.link.get();

            auto& p = s.processing;
            text << (int) p.eq.on.get() << p.eq.lowGain.get() << (int) p.hpf.on.get() << p.compressor.threshold.get() << (int) p.dsp.depth.get()
                 << (int) s.wireless.batteryLevel.get() << (int) s.usbHosting.pid.get() << "|";
        }

        text << (int) m.masterZazorudaz.on.get() << m.masterAudioDelayValueMs.get() << (int) m.masterAudioDelayDisplayUnit.get();
        return text;
    }

    const std::vector<SendRow>& sendRows()
    {
        static const std::vector<SendRow> rows {
            { "/audioSource/1/enable i:1", [] (Model& m) { m.audioSources[0].enabled.set (true); } },
            { "/audioSource/33/name s:Guest", [] (Model& m) { m.audioSources[32].name.set ("Guest"); } },
            { "/audioSource/3/level i:-12", [] (Model& m) { m.audioSources[2].level.set (-12); } },
            { "/audioSource/4/type i:11", [] (Model& m) { m.audioSources[3].type.set (InputComboType (11)); } },
            { "/audioSource/6/scene_mute_ms i:250", [] (Model& m) { m.audioSources[5].sceneMuteMs.set (250); } },
            { "/audioSource/7/scene_mute_ms i:-1", [] (Model& m) { m.audioSources[6].sceneMuteMs.set (4294967295u); } },
            { "/audioSource/8/reset f:0", [] (Model& m) { m.audioSources[7].reset(); } },
            { "/audioSource/9/position i:4", [] (Model& m) { m.audioSources[8].position.set (4); } },
            { "/submix/phones1/5/level f:0.75", [] (Model& m) { m.audioSources[4].submixes[1].level.set (0.75f); } },
            { "/submix/ndi/1/disabled i:1", [] (Model& m) { m.audioSources[0].submixes[13].disabled.set (true); } },
            { "/submix/usb3Hosted/2/link i:0", [] (Model& m) { m.audioSources[1].submixes[9].link.set (false); } },
            { "/wirelessAudioSource/4/remote_mute i:1", [] (Model& m) { m.audioSources[3].wireless.remoteMute.set (true); } },
            { "/wirelessAudioSource/5/gain_assist i:1", [] (Model& m) { m.audioSources[4].wireless.autoGainMode.set (WirelessDeviceTypes::GainAssistMode (1)); } },
            { "/usbHostingAudioSource/24/hfboost i:1", [] (Model& m) { m.audioSources[23].usbHosting.hfboost.set (true); } },
            { "/usbHostingAudioSource/29/hpf i:2", [] (Model& m) { m.audioSources[28].usbHosting.hpf.set (HighPassFiltrable (2)); } },
            { "/usbHostingAudioSource/25/pid i:65535", [] (Model& m) { m.audioSources[24].usbHosting.pid.set (65535); } },
            { "/audioProcessing/3/comp/threshold f:-18.5", [] (Model& m) { m.audioSources[2].processing.compressor.threshold.set (-18.5f); } },
            { "/audioProcessing/1/eq/low_on i:1", [] (Model& m) { m.audioSources[0].processing.eq.lowOn.set (true); } },
            { "/audioProcessing/5/eq/high_freq f:8000", [] (Model& m) { m.audioSources[4].processing.eq.highBell.set (8000.0f); } },
            { "/audioProcessing/33/dsp/depth i:200", [] (Model& m) { m.audioSources[32].processing.dsp.depth.set (200); } },
            { "/audioProcessing/2/dsp/processing i:1", [] (Model& m) { m.audioSources[1].processing.dsp.processingOn.set (true); } },
            { "/audioProcessing/2/hpf/freq f:120", [] (Model& m) { m.audioSources[1].processing.hpf.frequency.set (120.0f); } },
            { "/audioProcessing/2/gate/hysteresis f:0.5", [] (Model& m) { m.audioSources[1].processing.noiseGate.hysteresis.set (0.5f); } },
            { "/audioProcessing/2/deesser/freq f:6000", [] (Model& m) { m.audioSources[1].processing.deesser.frequency.set (6000.0f); } },
            { "/audioProcessing/2/aphex/bb_drive f:60", [] (Model& m) { m.audioSources[1].processing.exciter.bBDrive.set (60.0f); } },
            { "/audioProcessing/2/pan/panr f:90", [] (Model& m) { m.audioSources[1].processing.panning.panR.set (90.0f); } },
            { "/masterAudioProcessing/comp/ratio f:4", [] (Model& m) { m.masterZazorudaz.ratio.set (4.0f); } },
            { "/masterAudioProcessing/delay/value_ms i:120", [] (Model& m) { m.masterAudioDelayValueMs.set (120); } },
            { "/masterAudioProcessing/delay/display_unit i:0", [] (Model& m) { m.masterAudioDelayDisplayUnit.set (Model::AudioDelayUnit (0)); } },
            { "/audio_settings/usb_multi i:2", [] (Model& m) { m.audioSettings.usbMulti.set (Model::MultitrackType (2)); } },
            { "/audio_settings/fixed_level i:1", [] (Model& m) { m.audioSettings.fixedLevel.set (true); } },
            { "/audio_settings/pgm_record_mode i:1", [] (Model& m) { m.audioSettings.pgmRecordMode.set (Model::PgmRecordQuality (1)); } },
            { "/audio_settings/outputmix_selection i:4 i:1", [] (Model& m) { m.audioSettings.outputMixSelections[3].set (Model::OutputMixSelection (1)); } },
            { "/audio_settings/media_audio_mask i:2 i:3 i:1", [] (Model& m) { m.audioSettings.mediaAudioMasks[2].set (0x100000003ull); } },
            { "/audio_settings/scene_audio_mask i:6 i:-1 i:-2147483648", [] (Model& m) { m.audioSettings.scenesAudioMasks[6].set (0x80000000ffffffffull); } },
        };

        return rows;
    }

    const std::vector<ReceiveRow>& receiveRows()
    {
        static const std::vector<ReceiveRow> rows {
            { msg ("/audioSource/1/enable", { 2 }), [] (Model& m) { return m.audioSources[0].enabled.get(); } },
            { msg ("/audioSource/1/enable", { 1.0f }), [] (Model& m) { return ! m.audioSources[0].enabled.get(); } },
            { msg ("/audioSource/3/level", { -12 }), [] (Model& m) { return m.audioSources[2].level.get() == -12; } },
            { msg ("/audioSource/3/level", { str ("5") }), [] (Model& m) { return m.audioSources[2].level.get() == 0; } },
            { msg ("/audioSource/33/name", { str ("Gäst") }), [] (Model& m) { return m.audioSources[32].name.get() == "G\xc3\xa4st"; } },
            { msg ("/audioSource/6/scene_mute_ms", { -1 }), [] (Model& m) { return m.audioSources[5].sceneMuteMs.get() == 4294967295u; } },
            { msg ("/audioSource/4/type", { 42 }), [] (Model& m) { return (int) m.audioSources[3].type.get() == 42; } },
            { msg ("/submix/phones1/3/mute", { 1 }), [] (Model& m) { return m.audioSources[2].submixes[1].mute.get(); } },
            { msg ("/submix/monitor/6/level", { 0.5f }), [] (Model& m) { return m.audioSources[5].submixes[3].level.get() == 0.5f; } },
            { msg ("/submix/monitor/6/level", { 7 }), [] (Model& m) { return m.audioSources[5].submixes[3].level.get() == 0.0f; } },
            { msg ("/wirelessAudioSource/4/battery_level", { 80 }), [] (Model& m) { return m.audioSources[3].wireless.batteryLevel.get() == 80; } },
            { msg ("/wirelessAudioSource/5/state", { 7 }), [] (Model& m) { return (int) m.audioSources[4].wireless.state.get() == 7; } },
            { msg ("/wirelessAudioSource/5/charging", { 1.0f }), [] (Model& m) { return ! m.audioSources[4].wireless.charging.get(); } },
            { msg ("/usbHostingAudioSource/24/pid", { 70000 }), [] (Model& m) { return m.audioSources[23].usbHosting.pid.get() == 4464; } },
            { msg ("/usbHostingAudioSource/29/hfboost", { 1 }), [] (Model& m) { return m.audioSources[28].usbHosting.hfboost.get() && ! m.audioSources[28].usbHosting.pad.get(); } },
            { msg ("/usbHostingAudioSource/28/pad", { 1 }), [] (Model& m) { return m.audioSources[27].usbHosting.pad.get() && ! m.audioSources[27].usbHosting.hfboost.get(); } },
            { msg ("/audioProcessing/1/eq/low_gain", { -3.5f }), [] (Model& m) { return m.audioSources[0].processing.eq.lowGain.get() == -3.5f; } },
            { msg ("/audioProcessing/33/hpf/on", { 1 }), [] (Model& m) { return m.audioSources[32].processing.hpf.on.get(); } },
            { msg ("/audioProcessing/2/dsp/depth", { 300 }), [] (Model& m) { return m.audioSources[1].processing.dsp.depth.get() == 44; } },
            { msg ("/audioProcessing/2/dsp/sparkle", { -1 }), [] (Model& m) { return m.audioSources[1].processing.dsp.sparkle.get() == 255; } },
            { msg ("/audioProcessing/2/dsp/advanced", { 1.0f }), [] (Model& m) { return ! m.audioSources[1].processing.dsp.advancedProcessing.get(); } },
            { msg ("/audioProcessing/2/comp/threshold", { 3 }), [] (Model& m) { return m.audioSources[1].processing.compressor.threshold.get() == 0.0f; } },
            { msg ("/audioProcessing/2/gate/range", { 80.0f }), [] (Model& m) { return m.audioSources[1].processing.noiseGate.range.get() == 80.0f; } },
            { msg ("/masterAudioProcessing/comp/ratio", { 3.0f }), [] (Model& m) { return m.masterZazorudaz.ratio.get() == 3.0f; } },
            { msg ("/masterAudioProcessing/delay/value_ms", { 40 }), [] (Model& m) { return m.masterAudioDelayValueMs.get() == 40; } },
            { msg ("/masterAudioProcessing/delay/display_unit", { 5 }), [] (Model& m) { return (int) m.masterAudioDelayDisplayUnit.get() == 5; } },
            { msg ("/audio_settings/usb_multi", { 2 }), [] (Model& m) { return (int) m.audioSettings.usbMulti.get() == 2; } },
            { msg ("/audio_settings/phones2type", { 7 }), [] (Model& m) { return (int) m.audioSettings.phones2type.get() == 7; } },
            { msg ("/audio_settings/fixed_level", { 1.0f }), [] (Model& m) { return ! m.audioSettings.fixedLevel.get(); } },
            { msg ("/audio_settings/outputmix_selection", { 0, 2 }), [] (Model& m) { return (int) m.audioSettings.outputMixSelections[0].get() == 2; } },
            { msg ("/audio_settings/outputmix_selection", { 20, 9 }), [] (Model& m) { return (int) m.audioSettings.outputMixSelections[12].get() == 3; } },
            { msg ("/audio_settings/scene_audio_mask", { 9, -1, 0 }), [] (Model& m) { return m.audioSettings.scenesAudioMasks[6].get() == 0xffffffffull; } },
            { msg ("/audio_settings/scene_audio_mask", { -4, 5, 0 }), [] (Model& m) { return m.audioSettings.scenesAudioMasks[0].get() == 5; } },
            { msg ("/audio_settings/input_audio_mask", { 7, 1, 1 }), [] (Model& m) { return m.audioSettings.inputsAudioMasks[5].get() == 0x100000001ull; } },
            { msg ("/audio_settings/mics_disabled", { 1 }), [] (Model&) { return true; } },
        };

        return rows;
    }

    class AudioOverOsc : public VideoConsoleLink
    {
    protected:
        /** Reports every row in the form given and checks its value; nothing goes back. */
        void receiveTable (bool argumentForm)
        {
            const auto sentBefore = console.receivedCount();

            for (const auto& row : receiveRows())
            {
                const auto report = argumentForm ? Console::toArgumentForm (row.report) : row.report;
                SCOPED_TRACE (Console::describe (report).toStdString());
                ASSERT_TRUE (console.report (report));
                routed();
                EXPECT_TRUE (row.holds (remote->model));
            }

            EXPECT_TRUE (quiet());
            EXPECT_EQ (console.receivedCount(), sentBefore) << "a report is never sent back";
        }
    };
}

TEST_F (AudioOverOsc, EachChangeSendsExactlyOneMessageWithItsAddressTagsAndValue)
{
    ASSERT_TRUE (quiet()) << "building the bridges sends nothing";

    for (const auto& row : sendRows())
    {
        SCOPED_TRACE (row.expected);
        row.change (remote->model);
        EXPECT_EQ (nextSent(), row.expected);
        EXPECT_EQ (console.untakenCount(), 0u);
    }

    // Setting a value it holds sends nothing; nor do sources without the wireless or
    // USB-hosted families.
    remote->model.audioSources[0].enabled.set (true);
    remote->model.audioSettings.pgmRecordMode.set (Model::PgmRecordQuality (1));
    remote->model.audioSources[0].wireless.type.set (WirelessMicrophoneType (2));
    remote->model.audioSources[22].usbHosting.pid.set (7);
    remote->model.audioSources[29].usbHosting.hfboost.set (true);
    EXPECT_TRUE (quiet());
}

TEST_F (AudioOverOsc, ReportsInTheAddressFormSetTheModelAndNothingGoesBack)
{
    receiveTable (false);
}

TEST_F (AudioOverOsc, ReportsInTheArgumentFormSetTheModelAndNothingGoesBack)
{
    receiveTable (true);
}

TEST_F (AudioOverOsc, FollowOnChangesOfAReportAreSentButTheReportedValueIsNot)
{
    // Source 2's sends all follow its stream send, except the two unlinked here.
    auto& source = remote->model.audioSources[1];
    source.submixes[3].link.set (false);
    source.submixes[9].link.set (false);
    EXPECT_EQ (nextSent(), "/submix/monitor/2/link i:0");
    EXPECT_EQ (nextSent(), "/submix/usb3Hosted/2/link i:0");

    for (const auto form : { Console::AudioForm::address, Console::AudioForm::arguments })
    {
        for (const auto muted : { 1, 0 })
        {
            const auto report = msg ("/submix/stream/2/mute", { muted });
            ASSERT_TRUE (console.report (form == Console::AudioForm::address ? report : Console::toArgumentForm (report)));
            routed();
            ASSERT_EQ (source.submixes[0].mute.get(), muted == 1);

            for (const auto* mix : { "phones1", "phones2", "recording", "bluetooth", "usb1", "usb1chat", "usbsecondary", "usb4Hosted",
                                     "hdmiOutputA", "hdmiOutputB", "ndi" })
                EXPECT_EQ (nextSent(), "/submix/" + juce::String (mix) + "/2/mute i:" + juce::String (muted));

            EXPECT_TRUE (quiet()) << "neither the stream send's own mute nor the unlinked sends go back";
            EXPECT_FALSE (source.submixes[3].mute.get());
        }
    }

    // A page that writes in reaction to a report is heard by the console too.
    auto reaction = source.level.changed.connect ([&] (int level) { source.listen.set (level > 0); });
    ASSERT_TRUE (console.report (msg ("/audioSource/2/level", { 5 })));
    routed();
    EXPECT_EQ (nextSent(), "/audioSource/2/listen i:1");
    EXPECT_TRUE (quiet());
}

TEST_F (AudioOverOsc, EventsAreEmittedOnceAndNotSentBack)
{
    int resets = 0, links = 0;
    auto a = remote->model.audioSources[7].reset.connect ([&] { ++resets; });
    auto b = remote->model.audioSources[0].link.connect ([&] { ++links; });

    console.report (msg ("/audioSource/8/reset"));
    console.report (msg ("/audioSource", { 0, str ("link"), str ("anything") }));
    routed();

    EXPECT_EQ (resets, 1);
    EXPECT_EQ (links, 1);
    EXPECT_TRUE (quiet());
}

TEST_F (AudioOverOsc, MessagesNamingNoSourceMixKindOrKeyAreNotTakenAndTouchNothing)
{
    const auto before = audioFingerprint (remote->model);

    const juce::OSCMessage refused[] = {
        msg ("/audioSource/34/level", { 5 }),
        msg ("/audioSource/0/level", { 5 }),
        msg ("/audioSource/-1/level", { 5 }),
        msg ("/audioSource/4294967297/level", { 5 }),
        msg ("/audioSource", { 33, str ("level"), 5 }),
        msg ("/audioSource", { -1, str ("level"), 5 }),
        msg ("/audioSource", { 1.0f, str ("level"), 5 }),
        msg ("/audioSource", { 1, 5 }),
        msg ("/audioSource/7"),
        msg ("/audioSource/"),
        msg ("/audioSource/1/Enable", { 1 }),
        msg ("/audiosource/1/level", { 5 }),
        msg ("/audioSources/1/level", { 5 }),
        msg ("/submix/phones1/34/mute", { 1 }),
        msg ("/submix/Stream/1/mute", { 1 }),
        msg ("/submix/phones1/1/volume", { 1 }),
        msg ("/submix", { str ("monitor"), 33, str ("mute"), 1 }),
        msg ("/submix", { 3, 1, str ("mute"), 1 }),
        msg ("/submix2/phones1/1/mute", { 1 }),
        msg ("/wirelessAudioSource/1/battery_level", { 9 }),
        msg ("/wirelessAudioSource/4/charge", { 1 }),
        msg ("/usbHostingAudioSource/23/pid", { 9 }),
        msg ("/usbHostingAudioSource/30/pid", { 9 }),
        msg ("/audioProcessing/34/eq/on", { 1 }),
        msg ("/audioProcessing/0/eq/on", { 1 }),
        msg ("/audioProcessing/1/EQ/on", { 1 }),
        msg ("/audioProcessing/1/delay/on", { 1 }),
        msg ("/audioProcessing/1/hpf/range", { 1 }),
        msg ("/audioProcessing/5"),
        msg ("/audioProcessing", { 40, str ("eq"), str ("on"), 1 }),
        msg ("/masterAudioProcessing/gate/on", { 1 }),
        msg ("/masterAudioProcessing/delay"),
        msg ("/masterAudioProcessing", { str ("comp"), str ("makeup"), 1.0f }),
        msg ("/audio_settings/phones1type/2", { 1 }),
        msg ("/audio_settings/PHONES1TYPE", { 1 }),
    };

    for (const auto& m : refused)
        EXPECT_FALSE (remote->audioBridges->handleMessage (m.getAddressPattern().toString(), m)
                      || remote->audioSettingsBridges->handleMessage (m.getAddressPattern().toString(), m))
            << Console::describe (m);

    EXPECT_EQ (audioFingerprint (remote->model), before);
    EXPECT_TRUE (quiet());
}

TEST_F (AudioOverOsc, AMirrorBoundToTheModelCrossesEachWayOnce)
{
    // The pages' model is the one the remote control works on.
    auto& mirror = remote->model;

    // A page writes the model: the console hears it once.
    mirror.audioSources[4].submixes[2].level.set (0.25f);
    EXPECT_EQ (nextSent(), "/submix/phones2/5/level f:0.25");
    EXPECT_TRUE (quiet());

    // The console reports: the model changes once, nothing goes back.
    int notices = 0;
    auto watch = mirror.audioSources[9].level.changed.connect ([&] (int) { ++notices; });
    console.report (msg ("/audioSource/10/level", { -6 }));
    console.report (msg ("/audioSource", { 9, str ("level"), -6 }));
    routed();
    EXPECT_EQ (mirror.audioSources[9].level.get(), -6);
    EXPECT_EQ (notices, 1);

    // A report that the model's send links spread: every linked send's mute goes out, the
    // reported one never.
    console.report (msg ("/submix/stream/2/mute", { 1 }));
    routed();
    EXPECT_TRUE (mirror.audioSources[1].submixes[4].mute.get());

    std::set<juce::String> expected, sent;

    for (const auto* mix : { "phones1", "phones2", "monitor", "recording", "bluetooth", "usb1", "usb1chat", "usbsecondary", "usb3Hosted",
                             "usb4Hosted", "hdmiOutputA", "hdmiOutputB", "ndi" })
        expected.insert ("/submix/" + juce::String (mix) + "/2/mute i:1");

    for (auto m = nextSent (300); m.isNotEmpty(); m = nextSent (300))
        sent.insert (m);

    EXPECT_EQ (sent, expected);
    EXPECT_TRUE (quiet());
}

TEST_F (AudioOverOsc, TheConsoleReportsWhatItKeptAfterARefreshInEitherForm)
{
    remote->model.audioSources[2].level.set (-9);
    remote->model.audioSettings.usbMulti.set (Model::MultitrackType (1));
    ASSERT_EQ (nextSent(), "/audioSource/3/level i:-9");
    ASSERT_EQ (nextSent(), "/audio_settings/usb_multi i:1");

    // Another application instance would see the console's values: here the model is put
    // back and the console's report restores it, in the argument form.
    remote->oscConnection.sendingEnabled = false;
    remote->model.audioSources[2].level.set (0);
    remote->model.audioSettings.usbMulti.set (Model::MultitrackType (0));
    remote->oscConnection.sendingEnabled = true;

    console.setAudioForm (Console::AudioForm::arguments);
    remote->model.deviceSettings.refresh();
    ASSERT_TRUE (until ([&] { return remote->model.audioSources[2].level.get() == -9 && (int) remote->model.audioSettings.usbMulti.get() == 1; }));
}
