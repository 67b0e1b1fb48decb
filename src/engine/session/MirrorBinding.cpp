#include "engine/session/MirrorBinding.h"

#include "devices/Plektra.h"
#include "devices/VelmaroTarsen2.h"

#include <tuple>
#include <utility>

namespace
{
    // The pair lists below are written once and walked by both directions: Join binds each
    // pair, Part undoes it. A pair is (source, target).
    struct Join
    {
        template <typename T>
        void operator() (Property<T>& source, Property<T>& target) const
        {
            bindProperties (source, target);
        }

        void processing (AphexFxProperties& target, AphexFxProperties& source) const { bindAphexFxProperties (target, source); }
    };

    struct Part
    {
        template <typename T>
        void operator() (Property<T>& source, Property<T>& target) const
        {
            unbindProperties (source, target);
        }

        void processing (AphexFxProperties& target, AphexFxProperties& source) const { unbindAphexFxProperties (target, source); }
    };

    template <typename Op>
    void pairConsoleState (ConsoleState& record, SyncTreeDevice& model, const Op& op)
    {
        op (model.attached, record.attached);
        op (model.synchronised, record.treeReady);
        op (model.transferMode, record.transferMode);
        op (model.mountedVolumePath, record.padsFolder);
        op (model.outputMultiMode, record.outputMultiMode);
        op (model.usbHostOnUsb2, record.usbHostOnUsb2);
    }

    /** Which of a source record's nine values a console family joins. */
    enum class SourceFamily
    {
        mainConsole,
        streamer
    };

    template <typename Op>
    void pairSource (SourceState& record, SourceState& model, SourceFamily family, const Op& op)
    {
        // The main console leaves the link flag and the hosting value alone, the streamer the
        // phase flag and the hosting value: the other family's console has no such control.
        op (model.mixLevelWithAnchor, record.mixLevelWithAnchor);

        if (family == SourceFamily::streamer)
            op (model.mixLink, record.mixLink);

        op (model.inputPower, record.inputPower);

        if (family == SourceFamily::mainConsole)
            op (model.inputPhaseFlip, record.inputPhaseFlip);

        op (model.inputMicrophoneType, record.inputMicrophoneType);
        op (model.inputMicrophoneGain, record.inputMicrophoneGain);
        op (model.inputInstrumentGain, record.inputInstrumentGain);
        op (model.inputDigitalGain, record.inputDigitalGain);
    }

    /** The hosted second-USB source: its hosting value, then its digital gain. */
    template <typename Op>
    void pairHostedSource (SourceState& record, SourceState& model, const Op& op)
    {
        op (model.usbHostOnUsb2, record.usbHostOnUsb2);
        op (model.inputDigitalGain, record.inputDigitalGain);
    }

    /** The voice controls, with the record as the source. */
    template <typename Op>
    void pairVoiceFromRecord (DepthSparklePunchInfo& record, DepthSparklePunchInfo& model, const Op& op)
    {
        op (record.depth, model.depth);
        op (record.sparkle, model.sparkle);
        op (record.punch, model.punch);
        op (record.advancedProcessing, model.advancedProcessing);
        op (record.processingOn, model.processingOn);
    }

    template <typename Op>
    void pairEqualiserDeesserPan (ChannelState& record, ChannelState& model, const Op& op)
    {
        op (model.eqOn, record.eqOn);
        op (model.eqLowOn, record.eqLowOn);
        op (model.eqLowShelf, record.eqLowShelf);
        op (model.eqLowGain, record.eqLowGain);
        op (model.eqLowQ, record.eqLowQ);
        op (model.eqMidOn, record.eqMidOn);
        op (model.eqMidBell, record.eqMidBell);
        op (model.eqMidGain, record.eqMidGain);
        op (model.eqMidQ, record.eqMidQ);
        op (model.eqHighOn, record.eqHighOn);
        op (model.eqHighBell, record.eqHighBell);
        op (model.eqHighGain, record.eqHighGain);
        op (model.eqHighQ, record.eqHighQ);

        op (model.deesserOn, record.deesserOn);
        op (model.deesserThreshold, record.deesserThreshold);
        op (model.deesserRatio, record.deesserRatio);
        op (model.deesserAttack, record.deesserAttack);
        op (model.deesserRelease, record.deesserRelease);
        op (model.deesserGain, record.deesserGain);
        op (model.deesserFrequency, record.deesserFrequency);

        op (model.channelPanOn, record.channelPanOn);
        op (model.channelPan, record.channelPan);
        op (model.channelPanL, record.channelPanL);
        op (model.channelPanR, record.channelPanR);
    }

    /** One mixer channel: voice controls and processing blocks from the record (the model
        relays its reload request to the record), the high-pass switch and its frequency and
        slope from the model; its two band switches are not joined. */
    template <typename Op>
    void pairChannel (ChannelState& record, ChannelState& model, const Op& op)
    {
        pairVoiceFromRecord (record, model, op);
        op.processing (model, record);

        op (model.hpfOn, record.hpfOn);
        op (model.hpfFrequency, record.hpfFrequency);
        op (model.hpfSlope, record.hpfSlope);

        pairEqualiserDeesserPan (record, model, op);
    }

    /** The extra channel: its processing blocks from the model without a relay, all five
        high-pass values, then the voice controls from the record. */
    template <typename Op>
    void pairExtraChannel (ChannelState& record, ChannelState& model, const Op& op)
    {
        op (model.compressor, record.compressor);
        op (model.noiseGate, record.noiseGate);
        op (model.auralExciter, record.auralExciter);
        op (model.bigBottom, record.bigBottom);

        op (model.hpfOn, record.hpfOn);
        op (model.hpfFrequency, record.hpfFrequency);
        op (model.hpfSlope, record.hpfSlope);
        op (model.hpfLowerOn, record.hpfLowerOn);
        op (model.hpfHigherOn, record.hpfHigherOn);

        pairEqualiserDeesserPan (record, model, op);
        pairVoiceFromRecord (record, model, op);
    }

    template <typename Op>
    void pairEqModes (GuiState& record, GuiState& model, const Op& op)
    {
        op (model.eqParamModeHigh, record.eqParamModeHigh);
        op (model.eqParamModeMid, record.eqParamModeMid);
        op (model.eqParamModeLow, record.eqParamModeLow);
    }

    template <typename Op>
    void pairMainConsole (ConsoleMixerMirror& record, VelmaroTarsen2& model, const Op& op)
    {
        for (size_t i = 0; i < record.channels.size(); ++i)
            pairSource (record.channels[i], model.sources[i], SourceFamily::mainConsole, op);

        for (size_t i = 0; i < record.processing.size(); ++i)
            pairChannel (record.processing[i], model.channels[i], op);

        pairHostedSource (record.hostedChannel, model.hostedSource, op);
        pairExtraChannel (record.extraProcessing, model.extraChannel, op);
        pairEqModes (record.eqModes, model.gui, op);
    }

    template <typename Op>
    void pairStreamer (StreamerMixerMirror& record, Plektra& model, const Op& op)
    {
        op (model.presenterMode, record.presenterMode);
        op (model.presenterSoftware, record.presenterSoftware);
        op (model.emergencyMute, record.emergencyMute);
        op (model.connectedMicrophoneType, record.wirelessMicrophone);
        op (model.transmitterTrelvo, record.gainAssistMode);
        op (model.transmitterPad, record.transmitterPad);

        for (size_t i = 0; i < record.channels.size(); ++i)
            pairSource (record.channels[i], model.sources[i], SourceFamily::streamer, op);

        for (size_t i = 0; i < record.processing.size(); ++i)
            pairChannel (record.processing[i], model.channels[i], op);

        pairHostedSource (record.hostedChannel, model.hostedSource, op);
        pairExtraChannel (record.extraProcessing, model.extraChannel, op);
        pairEqModes (record.eqModes, model.gui, op);
    }

    static_assert (ConsoleMixerMirror::numChannels == VelmaroTarsen2::numSources);
    static_assert (ConsoleMixerMirror::numProcessing == VelmaroTarsen2::numChannels);
    static_assert (StreamerMixerMirror::numSlots == Plektra::numSlots);
}

//==============================================================================
void bindConsoleState (ConsoleState& record, SyncTreeDevice& model) { pairConsoleState (record, model, Join {}); }
void unbindConsoleState (ConsoleState& record, SyncTreeDevice& model) { pairConsoleState (record, model, Part {}); }

void bindMainConsoleMirror (ConsoleMixerMirror& record, VelmaroTarsen2& model) { pairMainConsole (record, model, Join {}); }
void unbindMainConsoleMirror (ConsoleMixerMirror& record, VelmaroTarsen2& model) { pairMainConsole (record, model, Part {}); }

void bindPlektraMirror (StreamerMixerMirror& record, Plektra& model) { pairStreamer (record, model, Join {}); }
void unbindPlektraMirror (StreamerMixerMirror& record, Plektra& model) { pairStreamer (record, model, Part {}); }

void bindAphexFxProperties (AphexFxProperties& target, AphexFxProperties& source)
{
    bindProperties (source.compressor, target.compressor);
    bindProperties (source.noiseGate, target.noiseGate);
    bindProperties (source.auralExciter, target.auralExciter);
    bindProperties (source.bigBottom, target.bigBottom);

    target.connection = target.reloadRequested.connect ([&source] { source.reloadRequested(); });
}

void unbindAphexFxProperties (AphexFxProperties& target, AphexFxProperties& source)
{
    unbindProperties (source.compressor, target.compressor);
    unbindProperties (source.noiseGate, target.noiseGate);
    unbindProperties (source.auralExciter, target.auralExciter);
    unbindProperties (source.bigBottom, target.bigBottom);

    target.connection.disconnect();
}

//==============================================================================
namespace MirrorGroups
{
    namespace
    {
        template <typename... S, typename... T>
        void bindEach (std::tuple<S&...> source, std::tuple<T&...> target, Connections* connections)
        {
            [&]<size_t... I> (std::index_sequence<I...>)
            {
                (bindProperties (std::get<I> (source), std::get<I> (target), connections), ...);
            }
            (std::index_sequence_for<S...>());
        }

        template <typename... S, typename... T>
        void unbindEach (std::tuple<S&...> source, std::tuple<T&...> target)
        {
            [&]<size_t... I> (std::index_sequence<I...>)
            {
                (unbindProperties (std::get<I> (source), std::get<I> (target)), ...);
            }
            (std::index_sequence_for<S...>());
        }

        auto gateMembers (ChannelState& c) { return std::tie (c.hpfOn, c.hpfFrequency, c.hpfSlope); }
    }

    void bindGateProperties (ChannelState& s, ChannelState& t, Connections* c) { bindEach (gateMembers (s), gateMembers (t), c); }
    void unbindGateProperties (ChannelState& s, ChannelState& t) { unbindEach (gateMembers (s), gateMembers (t)); }

    void bindEqProperties (ChannelState& s, ChannelState& t, Connections* c) { bindEach (s.equaliserMembers(), t.equaliserMembers(), c); }
    void unbindEqProperties (ChannelState& s, ChannelState& t) { unbindEach (s.equaliserMembers(), t.equaliserMembers()); }

    void bindProcessorProperties (ChannelState& s, ChannelState& t, Connections* c) { bindEach (s.deesserMembers(), t.deesserMembers(), c); }
    void unbindProcessorProperties (ChannelState& s, ChannelState& t) { unbindEach (s.deesserMembers(), t.deesserMembers()); }

    void bindCompressorProperties (ChannelState& s, ChannelState& t, Connections* c) { bindEach (s.panMembers(), t.panMembers(), c); }
    void unbindCompressorProperties (ChannelState& s, ChannelState& t) { unbindEach (s.panMembers(), t.panMembers()); }
}
