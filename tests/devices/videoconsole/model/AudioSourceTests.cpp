#include "devices/videoconsole/model/QuenlorInfo.h"
#include "support/EmissionLog.h"

#include <gtest/gtest.h>

using testsupport::EmissionLog;

TEST (VideoConsoleAudioSources, MutingTheMainSendMutesLinkedSendsBeforeItStores)
{
    QuenlorInfo::AudioSource source;
    source.submixes[4].link.set (false);
    source.submixes[4].mute.set (false);

    // Everything but sends 3 and 5 leaves the link, so only those two follow.
    for (size_t i = 1; i < source.submixes.size(); ++i)
        if (i != 3 && i != 5)
            source.submixes[i].link.set (false);

    EmissionLog log;
    log.watch (source.submixes[0].mute, "send0.mute");
    log.watch (source.submixes[3].mute, "send3.mute");
    log.watch (source.submixes[4].mute, "send4.mute");
    log.watch (source.submixes[5].mute, "send5.mute");

    bool send0StillUnmutedWhenSend3Muted = false;
    source.submixes[3].mute.changed.connect ([&] (bool) { send0StillUnmutedWhenSend3Muted = ! source.submixes[0].mute.value; });

    source.submixes[0].mute.set (true);

    // The source's own link runs first among send 0's before-change slots.
    EXPECT_EQ (log.entries, (std::vector<std::string> { "send3.mute~", "send3.mute", "send5.mute~", "send5.mute",
                                                        "send0.mute~", "send0.mute" }));
    EXPECT_TRUE (send0StillUnmutedWhenSend3Muted);
    EXPECT_TRUE (source.submixes[3].mute.value && source.submixes[5].mute.value);
    EXPECT_FALSE (source.submixes[4].mute.value);
}

TEST (VideoConsoleAudioSources, UnlinkingMutesADisabledSendAndRelinkingFollowsTheMainSend)
{
    QuenlorInfo::AudioSource source;
    source.submixes[0].level.set (-6.0f);
    source.submixes[0].mute.set (true);
    source.submixes[2].disabled.set (true);

    source.submixes[2].mute.set (false);
    source.submixes[2].link.set (false);
    EXPECT_TRUE (source.submixes[2].mute.value);

    source.submixes[7].link.set (false);   // not disabled: unmuted
    EXPECT_FALSE (source.submixes[7].mute.value);

    source.submixes[0].mute.set (false);
    source.submixes[2].level.set (3.0f);
    source.submixes[2].link.set (true);
    EXPECT_EQ (source.submixes[2].level.value, -6.0f);
    EXPECT_FALSE (source.submixes[2].mute.value);
}

TEST (VideoConsoleAudioSources, ACopyTakesEveryValueButNoSendLinks)
{
    QuenlorInfo::AudioSource source;
    source.name.set ("Host");
    source.submixes[6].level.set (-3.0f);
    source.processing.compressor.ratio.set (4.0f);
    source.wireless.batteryLevel.set (80);
    source.txRfId.set ("tx-1");

    int slotsSeen = 0;
    source.name.changed.connect ([&] (const std::string&) { ++slotsSeen; });

    QuenlorInfo::AudioSource copy (source);
    EXPECT_EQ (copy.name.value, "Host");
    EXPECT_EQ (copy.submixes[6].level.value, -3.0f);
    EXPECT_EQ (copy.processing.compressor.ratio.value, 4.0f);
    EXPECT_EQ (copy.wireless.batteryLevel.value, 80);
    EXPECT_EQ (copy.txRfId.value, "tx-1");

    copy.name.set ("Guest");
    EXPECT_EQ (slotsSeen, 0);

    // Inside the copy nothing follows send 0.
    copy.submixes[0].mute.set (true);
    EXPECT_FALSE (copy.submixes[1].mute.value);

    // Assigned back, the source's own links act as its send 0 changes.
    source = copy;
    EXPECT_TRUE (source.submixes[0].mute.value);
    EXPECT_EQ (source.name.value, "Guest");
    EXPECT_EQ (slotsSeen, 1);
}

TEST (VideoConsoleAudioSources, ResetTurnsProcessorsOnAndKeepsWhatItDoesNotName)
{
    QuenlorInfo::AudioSource source;
    EXPECT_EQ (source.processing.noiseGate.range.value, 9.0f);

    source.enabled.set (true);
    source.name.set ("Mic");
    source.type.set (InputComboType (3));
    source.sceneMute.set (true);
    source.sceneMuteMs.set (250);
    source.processing.dsp.depth.set (7);
    source.processing.hpf.spareFlag1.set (true);
    source.processing.hpf.on.set (true);
    source.processing.noiseGate.hold.set (10.0f);
    source.processing.noiseGate.hysteresis.set (0.5f);
    source.processing.panning.on.set (true);
    source.processing.eq.lowGain.set (6.0f);
    source.submixes[9].link.set (false);
    source.submixes[9].level.set (-20.0f);
    source.submixes[0].level.set (-2.0f);
    source.wireless.connected.set (true);
    source.usbHosting.pid.set (0x1234);
    source.txRfId.set ("tx");
    source.index.set (12);
    source.version = 1;

    source.resetToDefaults();

    const auto& p = source.processing;
    EXPECT_FALSE (source.enabled.value);
    EXPECT_TRUE (source.name.value.empty());
    EXPECT_EQ (source.type.value, inputComboNone);
    EXPECT_TRUE (source.sceneMute.value);
    EXPECT_EQ (source.sceneMuteMs.value, 250u);
    EXPECT_EQ (p.dsp.depth.value, 7);
    EXPECT_TRUE (p.hpf.spareFlag1.value);
    EXPECT_EQ (p.noiseGate.hold.value, 10.0f);
    EXPECT_EQ (p.noiseGate.hysteresis.value, 0.5f);
    EXPECT_EQ (p.noiseGate.range.value, 91.0f);
    EXPECT_EQ (p.eq.lowGain.value, 0.0f);
    EXPECT_TRUE (p.eq.on.value && p.eq.lowOn.value && p.eq.midOn.value && p.eq.highOn.value);
    EXPECT_TRUE (p.noiseGate.on.value && p.compressor.on.value && p.deesser.on.value && p.exciter.on.value);
    EXPECT_FALSE (p.hpf.on.value || p.panning.on.value);
    EXPECT_TRUE (source.submixes[9].link.value);
    EXPECT_EQ (source.submixes[9].level.value, 0.0f);
    EXPECT_FALSE (source.wireless.connected.value);
    EXPECT_EQ (source.wireless.autoGainMode.value, 2);
    EXPECT_EQ (source.usbHosting.pid.value, 0);
    EXPECT_TRUE (source.txRfId.value.empty());
    EXPECT_EQ (source.index.value, 12);
    EXPECT_EQ (source.version, 1);

    // Once reset, a second reset finds nothing to change.
    EmissionLog log;
    log.watch (source.processing.eq.on, "eq.on");
    log.watch (source.processing.noiseGate.range, "gate.range");
    log.watch (source.submixes[0].mute, "send0.mute");
    log.watch (source.submixes[9].level, "send9.level");
    log.watch (source.wireless.type, "wireless.type");
    log.watch (source.position, "position");
    source.resetToDefaults();
    EXPECT_TRUE (log.entries.empty());
}

TEST (VideoConsoleAudioSources, AudioSettingsAssignPairwiseAndKeepTheirLengths)
{
    QuenlorInfo::AudioSettings defaults, settings;
    EXPECT_EQ (defaults.version, 9);
    EXPECT_EQ (defaults.scenesAudioMasks.size(), 7u);
    EXPECT_EQ (defaults.mediaAudioMasks.size(), 7u);
    EXPECT_EQ (defaults.inputsAudioMasks.size(), 6u);

    std::vector<int> selections;
    for (auto& s : defaults.outputMixSelections)
        selections.push_back (s.value);
    EXPECT_EQ (selections, (std::vector<int> { 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0 }));

    settings.fixedLevel.set (true);
    settings.scenesAudioMasks[0].set (5);
    settings.version = 6;

    EmissionLog log;
    log.watch (settings.fixedLevel, "fixedLevel");
    log.watch (settings.phones1type, "phones1type");
    log.watch (settings.outputMixSelections[4], "mix4");

    for (size_t i = 0; i < settings.scenesAudioMasks.size(); ++i)
        log.watch (settings.scenesAudioMasks[i], "scene" + std::to_string (i));
    for (size_t i = 0; i < settings.inputsAudioMasks.size(); ++i)
        log.watch (settings.inputsAudioMasks[i], "input" + std::to_string (i));

    auto* firstMask = &settings.scenesAudioMasks[0];
    settings = defaults;

    EXPECT_EQ (log.entries, (std::vector<std::string> { "fixedLevel~", "fixedLevel", "scene0~", "scene0" }));
    EXPECT_EQ (settings.version, 6);
    EXPECT_EQ (&settings.scenesAudioMasks[0], firstMask);
}
