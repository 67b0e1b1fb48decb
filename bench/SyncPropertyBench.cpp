#include "model/ConsoleIds.h"
#include "model/SyncProperty.h"
#include "peers/SimulatedConsoleTree.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
    namespace ids = ConsoleIds;

    struct NodeSchema
    {
        SyncTreePath path;
        int count;   // -1: a node that occurs once
        std::vector<juce::Identifier> properties;
    };

    /** A console-sized tree: 24 channels, mixes and inputs, 64 pads, the singletons. */
    std::vector<NodeSchema> consoleSchema()
    {
        // clang-format off
        return {
            { { ids::CHANNEL }, 24, { ids::channelInputSource, ids::channelListenSource, ids::channelTalkbackEnable, ids::channelOutputMute,
                                     ids::channelWirelessMute, ids::channelCueEnable, ids::channelBypassProcessing, ids::channelAdvancedProcessing,
                                     ids::channelCurrentFxPreset, ids::channelDepth, ids::channelSparkle, ids::channelPunch, ids::compressorOn,
                                     ids::compressorThreshold, ids::compressorRatio, ids::compressorAttack, ids::compressorRelease, ids::compressorGain,
                                     ids::deesserOn, ids::deesserThreshold, ids::deesserRatio, ids::deesserAttack, ids::deesserRelease, ids::deesserGain,
                                     ids::deesserFrequency, ids::eqOn, ids::eqLowOn, ids::eqLowShelf, ids::eqLowGain, ids::eqLowQ, ids::eqMidOn,
                                     ids::eqMidBell, ids::eqMidGain, ids::eqMidQ, ids::eqHighOn, ids::eqHighBell, ids::eqHighGain, ids::eqHighQ,
                                     ids::hpfOn, ids::hpfLowerOn, ids::hpfHigherOn, ids::hpfFrequency, ids::hpfSlope, ids::noiseGateOn,
                                     ids::noiseGateThreshold, ids::noiseGateAttack, ids::noiseGateHold, ids::noiseGateRelease, ids::noiseGateRange,
                                     ids::noiseGateHysteresis, ids::aphexOn, ids::aphexAETune, ids::aphexAEMix, ids::aphexBBDrive, ids::aphexBBTune,
                                     ids::channelPanOn, ids::channelPan, ids::channelPanL, ids::channelPanR } },
            { { ids::EFFECTS_PARAMETERS }, 24, { ids::effectsIdx, ids::reverbOn, ids::reverbMix, ids::reverbLowCut, ids::reverbHighCut, ids::reverbModel,
                                                ids::echoOn, ids::echoLowCut, ids::echoHighCut, ids::echoDelay, ids::echoMix, ids::echoDecay,
                                                ids::pitchShiftOn, ids::pitchShiftSemitones, ids::distortionOn, ids::distortionIntensity,
                                                ids::robotOn, ids::robotMix, ids::robotLevel, ids::voiceDisguiseOn } },
            { { ids::MIX }, 24, { ids::mixLevelWithAnchor, ids::mixLink, ids::mixLinkRequest, ids::mixUnlinkRequest, ids::mixMute, ids::mixDisabled } },
            { { ids::INPUTSOURCE }, 24, { ids::inputColour, ids::inputDigitalGain, ids::inputInstrumentGain, ids::inputMicrophoneGain, ids::inputPower,
                                         ids::inputPhaseFlip, ids::inputType, ids::inputMicrophoneType, ids::inputWirelessSN, ids::inputSipCallSlot } },
            { { ids::PLEKTRASTREAMMIX }, 19, { ids::streammixmixLevel } },
            { { ids::HEADPHONE }, 4, { ids::headphoneType, ids::headphoneColour } },
            { { ids::MIXMINUSES }, 13, { ids::outputMixMinus } },
            { { ids::PHYSICALINTERFACE, ids::FADER }, 8, { ids::faderLevel } },
            { { ids::OUTPUT }, -1, { ids::outputMonAutoMute, ids::outputMonAutoMuteActive, ids::outputMonMute, ids::outputMonFixed, ids::outputMonLevel,
                                    ids::outputBTAutoMute, ids::outputBTAutoMuteActive, ids::outputBTMute, ids::outputBTLevel, ids::outputMultiMode,
                                    ids::outputMultiBypass, ids::outputPrefader, ids::recordingCompressionQuality, ids::recordingMultitrackMode,
                                    ids::recordingProcessingBypass } },
            { { ids::SYSTEM }, -1, { ids::systemMidiControl, ids::systemChannelSelected, ids::systemFirmwareVersion, ids::systemSerialNumber,
                                    ids::systemDateTime24h, ids::systemDateTimezone, ids::systemBetaMode, ids::systemHapticSetting,
                                    ids::systemRecButtonSetting, ids::transferModeType, ids::boardType, ids::usbHostOnUsb2, ids::presenterMode } },
            { { ids::SOUNDPADS, ids::PAD }, 64, { ids::padIdx, ids::padActive, ids::padType, ids::padName, ids::padColourIndex, ids::padProgress,
                                                 ids::padFilePath, ids::padPlayMode, ids::padLoop, ids::padReplay, ids::padEnvStart, ids::padEnvFadeIn,
                                                 ids::padEnvFadeOut, ids::padEnvStop, ids::padIsInternal, ids::padGain, ids::padMixerMode,
                                                 ids::padMixerTriggerMode, ids::padMixerCensorCustom, ids::padMixerCensorFilePath,
                                                 ids::padMixerFadeInSeconds, ids::padMixerFadeOutSeconds, ids::padMixerFadeExcludeHost,
                                                 ids::padMixerBackChannelMic2, ids::padMixerBackChannelMic3, ids::padMixerBackChannelMic4,
                                                 ids::padMixerBackChannelUsb1Comms, ids::padMixerBackChannelUsb2Main, ids::padMixerBackChannelBluetooth,
                                                 ids::padMixerBackChannelRinglo1, ids::padMixerBackChannelRinglo2, ids::padMixerBackChannelRinglo3,
                                                 ids::padEffectInput, ids::padEffectTriggerMode, ids::padSIPPhoneBookEntry, ids::padSIPCallSlot,
                                                 ids::padTriggerMode, ids::padTriggerSend, ids::padTriggerType, ids::padTriggerCustom,
                                                 ids::padTriggerControl, ids::padTriggerChannel, ids::padTriggerOn, ids::padTriggerOff } },
        };
        // clang-format on
    }

    /** The console's full tree, every property present, and one int property bound to each
        (node, identifier) pair of it, 5000 in all. */
    struct BoundConsole
    {
        static constexpr size_t numProperties = 5000;

        BoundConsole() : console (buildDeviceTree())
        {
            console.sendFullState();
            console.dispatchPendingMessages();

            for (const auto& node : consoleSchema())
                for (int i = 0; i < std::max (1, node.count); ++i)
                    for (const auto& id : node.properties)
                        if (properties.size() < numProperties)
                            properties.push_back (std::make_unique<SyncProperty<int>> (&console, node.count < 0 ? -1 : i, node.path, id, 0));
        }

        static juce::ValueTree buildDeviceTree()
        {
            juce::ValueTree root (ids::Velmaro);
            int value = 1;

            for (const auto& node : consoleSchema())
                for (int i = 0; i < std::max (1, node.count); ++i)
                {
                    auto parent = getOrCreateParentByPath (node.path, root, nullptr);
                    juce::ValueTree child (node.path.back());

                    for (const auto& id : node.properties)
                        child.setProperty (id, value++, nullptr);

                    parent.appendChild (child, nullptr);
                }

            return root;
        }

        peers::SimulatedConsoleTree console;
        std::vector<std::unique_ptr<SyncProperty<int>>> properties;
    };
}

static void sync_reattach_5000_ms (benchmark::State& state)
{
    BoundConsole bound;

    if (bound.properties.size() != BoundConsole::numProperties)
    {
        state.SkipWithError ("the console schema binds fewer properties than measured");
        return;
    }

    double totalMs = 0.0;
    int rounds = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        bound.console.sendFullState();   // the new root arrives; the re-attachment is what we time
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        bound.console.dispatchPendingMessages();
        totalMs += std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        ++rounds;
    }

    benchmark::DoNotOptimize (bound.properties.back()->getValue());
    state.counters["value"] = totalMs / rounds;
    state.SetLabel ("ms");
}
BENCHMARK (sync_reattach_5000_ms)->Iterations (20)->Unit (benchmark::kMillisecond);

static void sync_getvalue_ns (benchmark::State& state)
{
    BoundConsole bound;
    auto& p = *bound.properties[1234];

    for (auto _ : state)
        benchmark::DoNotOptimize (p.getValue());
}
BENCHMARK (sync_getvalue_ns);
