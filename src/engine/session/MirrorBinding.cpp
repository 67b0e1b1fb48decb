#include "engine/session/MirrorBinding.h"

#include "core/RecordMembers.h"
#include "devices/Plektra.h"
#include "devices/VelmaroTarsen2.h"

namespace
{
    // The pair lists below are written once and walked by both directions: Join binds each
    // pair, Part undoes it. A pair is (source, target).
    struct Join : RecordMembers::Bind
    {
        using RecordMembers::Bind::operator();

        /** A value the device only reports: it reaches the record, never the other way. */
        template <typename T>
        void reported (Property<T>& source, Property<T>& target) const
        {
            source.bindTo (target);
        }

        void processing (AphexFxProperties& target, AphexFxProperties& source) const { bindAphexFxProperties (target, source); }
    };

    struct Part : RecordMembers::Unbind
    {
        using RecordMembers::Unbind::operator();

        template <typename T>
        void reported (Property<T>& source, Property<T>& target) const
        {
            source.changed.disconnect (&Property<T>::forceSet, &target);
        }

        void processing (AphexFxProperties& target, AphexFxProperties& source) const { unbindAphexFxProperties (target, source); }
    };

    /** The model's values of the same meaning, in the order of the record's list. */
    template <typename Op>
    void pairConsoleState (ConsoleState& record, SyncTreeDevice& model, const Op& op)
    {
        RecordMembers::walkPairs (std::tie (model.attached, model.synchronised, model.transferMode, model.mountedVolumePath,
                                            model.outputMultiMode, model.usbHostOnUsb2),
                                  ConsoleState::membersOf (record), op);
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
        else
            op (model.inputPhaseFlip, record.inputPhaseFlip);

        RecordMembers::walkPairs (SourceState::inputMembersOf (model), SourceState::inputMembersOf (record), op);
    }

    /** The hosted second-USB source: its hosting value, its digital gain and its pad. */
    template <typename Op>
    void pairHostedSource (SourceState& record, SourceState& model, const Op& op)
    {
        op (model.usbHostOnUsb2, record.usbHostOnUsb2);
        op (model.inputDigitalGain, record.inputDigitalGain);
        op (model.inputPower, record.inputPower);
    }

    /** The voice controls, with the record as the source. */
    template <typename Op>
    void pairVoiceFromRecord (DepthSparklePunchInfo& record, DepthSparklePunchInfo& model, const Op& op)
    {
        RecordMembers::walk (record, model, op);
    }

    /** The four processing blocks, with the model as the source. */
    template <typename Op>
    void pairBlocksFromModel (AphexFxProperties& model, AphexFxProperties& record, const Op& op)
    {
        RecordMembers::walk (model, record, op);
    }

    template <typename Op>
    void pairEqualiserDeesserPan (ChannelState& record, ChannelState& model, const Op& op)
    {
        RecordMembers::walk (model.eq, record.eq, op);
        RecordMembers::walk (model.deesser, record.deesser, op);
        RecordMembers::walk (model.panning, record.panning, op);
    }

    template <typename Op>
    void pairHighPassFilter (ChannelState& record, ChannelState& model, const Op& op)
    {
        RecordMembers::walkPairs (HighPassPropertyGroup::filterMembersOf (model.hpf), HighPassPropertyGroup::filterMembersOf (record.hpf), op);
    }

    /** One mixer channel: voice controls and processing blocks from the record (the model
        relays its reload request to the record), the high-pass switch and its frequency and
        slope from the model; its two band switches are not joined. */
    template <typename Op>
    void pairChannel (ChannelState& record, ChannelState& model, const Op& op)
    {
        pairVoiceFromRecord (record, model, op);
        op.processing (model, record);
        pairHighPassFilter (record, model, op);
        pairEqualiserDeesserPan (record, model, op);
    }

    /** The extra channel: its processing blocks from the model without a relay, all five
        high-pass values, then the voice controls from the record. */
    template <typename Op>
    void pairExtraChannel (ChannelState& record, ChannelState& model, const Op& op)
    {
        pairBlocksFromModel (model, record, op);

        pairHighPassFilter (record, model, op);
        RecordMembers::walkPairs (HighPassPropertyGroup::spareFlagsOf (model.hpf), HighPassPropertyGroup::spareFlagsOf (record.hpf), op);

        pairEqualiserDeesserPan (record, model, op);
        pairVoiceFromRecord (record, model, op);
    }

    /** The sources, channels, hosted source, extra channel and equaliser display modes, which
        both mixer mirrors hold in the shape of their console model's. */
    template <typename Mirror, typename Model, typename Op>
    void pairMixer (Mirror& record, Model& model, SourceFamily family, const Op& op)
    {
        for (size_t i = 0; i < record.channels.size(); ++i)
            pairSource (record.channels[i], model.sources[i], family, op);

        for (size_t i = 0; i < record.processing.size(); ++i)
            pairChannel (record.processing[i], model.channels[i], op);

        pairHostedSource (record.hostedChannel, model.hostedSource, op);
        pairExtraChannel (record.extraProcessing, model.extraChannel, op);
        RecordMembers::walk (model.gui, record.eqModes, op);
    }

    template <typename Op>
    void pairStreamer (StreamerMixerMirror& record, Plektra& model, const Op& op)
    {
        op (model.presenterMode, record.presenterMode);
        op (model.presenterSoftware, record.presenterSoftware);
        op (model.emergencyMute, record.emergencyMute);
        op.reported (model.connectedMicrophoneType, record.wirelessMicrophone);
        op (model.transmitterTrelvo, record.gainAssistMode);
        op (model.transmitterPad, record.transmitterPad);

        pairMixer (record, model, SourceFamily::streamer, op);
    }

    static_assert (ConsoleMixerMirror::numChannels == VelmaroTarsen2::numSources);
    static_assert (ConsoleMixerMirror::numProcessing == VelmaroTarsen2::numChannels);
    static_assert (StreamerMixerMirror::numSlots == Plektra::numSlots);
}

//==============================================================================
void bindConsoleState (ConsoleState& record, SyncTreeDevice& model) { pairConsoleState (record, model, Join {}); }
void unbindConsoleState (ConsoleState& record, SyncTreeDevice& model) { pairConsoleState (record, model, Part {}); }

void bindMainConsoleMirror (ConsoleMixerMirror& record, VelmaroTarsen2& model) { pairMixer (record, model, SourceFamily::mainConsole, Join {}); }
void unbindMainConsoleMirror (ConsoleMixerMirror& record, VelmaroTarsen2& model) { pairMixer (record, model, SourceFamily::mainConsole, Part {}); }

void bindPlektraMirror (StreamerMixerMirror& record, Plektra& model) { pairStreamer (record, model, Join {}); }
void unbindPlektraMirror (StreamerMixerMirror& record, Plektra& model) { pairStreamer (record, model, Part {}); }

void bindAphexFxProperties (AphexFxProperties& target, AphexFxProperties& source)
{
    RecordMembers::bind (source, target);
    target.connection = target.reloadRequested.connect ([&source] { source.reloadRequested(); });
}

void unbindAphexFxProperties (AphexFxProperties& target, AphexFxProperties& source)
{
    RecordMembers::unbind (source, target);
    target.connection.disconnect();
}

//==============================================================================
namespace MirrorGroups
{
    void bindGateProperties (ChannelState& s, ChannelState& t, Connections* c)
    {
        RecordMembers::bind (HighPassPropertyGroup::filterMembersOf (s.hpf), HighPassPropertyGroup::filterMembersOf (t.hpf), c);
    }

    void unbindGateProperties (ChannelState& s, ChannelState& t)
    {
        RecordMembers::unbind (HighPassPropertyGroup::filterMembersOf (s.hpf), HighPassPropertyGroup::filterMembersOf (t.hpf));
    }

    void bindEqProperties (ChannelState& s, ChannelState& t, Connections* c) { RecordMembers::bind (s.eq, t.eq, c); }
    void unbindEqProperties (ChannelState& s, ChannelState& t) { RecordMembers::unbind (s.eq, t.eq); }

    void bindProcessorProperties (ChannelState& s, ChannelState& t, Connections* c) { RecordMembers::bind (s.deesser, t.deesser, c); }
    void unbindProcessorProperties (ChannelState& s, ChannelState& t) { RecordMembers::unbind (s.deesser, t.deesser); }

    void bindCompressorProperties (ChannelState& s, ChannelState& t, Connections* c) { RecordMembers::bind (s.panning, t.panning, c); }
    void unbindCompressorProperties (ChannelState& s, ChannelState& t) { RecordMembers::unbind (s.panning, t.panning); }
}
