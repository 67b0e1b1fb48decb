#include "engine/session/MirrorBinding.h"

#include "core/RecordMembers.h"
#include "devices/Plektra.h"

#include <memory>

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
    };

    struct Part : RecordMembers::Unbind
    {
        using RecordMembers::Unbind::operator();

        template <typename T>
        void reported (Property<T>& source, Property<T>& target) const
        {
            source.changed.disconnect (&Property<T>::forceSet, &target);
        }
    };

    /** The model's values of the same meaning, in the order of the record's list. */
    template <typename Op>
    void pairConsoleState (ConsoleState& record, SyncTreeDevice& model, const Op& op)
    {
        RecordMembers::walkPairs (std::tie (model.attached, model.synchronised, model.transferMode, model.mountedVolumePath,
                                            model.outputMultiMode, model.usbHostOnUsb2),
                                  ConsoleState::membersOf (record), op);
    }

    template <typename Op>
    void pairStreamerSystem (StreamerMixerMirror& record, Plektra& model, const Op& op)
    {
        op (model.presenterMode, record.presenterMode);
        op (model.presenterSoftware, record.presenterSoftware);
        op (model.emergencyMute, record.emergencyMute);
        op.reported (model.connectedMicrophoneType, record.wirelessMicrophone);
        op (model.transmitterTrelvo, record.gainAssistMode);
        op (model.transmitterPad, record.transmitterPad);
    }

    //==============================================================================
    /** Gives each target the source's value through its comparing set, as a binding does
        first, and joins nothing. A pair is (initial values, record). */
    struct Take
    {
        template <typename L, typename T>
        void operator() (const Property_Base<L, T>& initial, Property_Base<L, T>& target) const
        {
            target.set (initial.get());
        }
    };

    /** Which of a source record's flags a console family has. */
    enum class SourceFamily
    {
        mainConsole,
        streamer
    };

    /** The mix level, the family's own flag (the streamer's link, the main console's phase)
        and the input's controls; the hosting value is the hosted source's alone. */
    void takeSource (const SourceState& initial, SourceState& record, SourceFamily family)
    {
        Take take;
        take (initial.mixLevelWithAnchor, record.mixLevelWithAnchor);

        if (family == SourceFamily::streamer)
            take (initial.mixLink, record.mixLink);
        else
            take (initial.inputPhaseFlip, record.inputPhaseFlip);

        RecordMembers::walkPairs (SourceState::inputMembersOf (initial), SourceState::inputMembersOf (record), take);
    }

    /** The hosted second-USB source: its hosting value, its digital gain and its pad. */
    void takeHostedSource (const SourceState& initial, SourceState& record)
    {
        RecordMembers::walkPairs (std::tie (initial.usbHostOnUsb2, initial.inputDigitalGain, initial.inputPower),
                                  std::tie (record.usbHostOnUsb2, record.inputDigitalGain, record.inputPower), Take {});
    }

    /** The high-pass switch, frequency and slope, the equaliser, the de-esser and the pan. */
    void takeFilterAndGroups (const ChannelState& initial, ChannelState& record)
    {
        RecordMembers::walkPairs (HighPassPropertyGroup::filterMembersOf (initial.hpf), HighPassPropertyGroup::filterMembersOf (record.hpf), Take {});
        RecordMembers::walk (initial.eq, record.eq, Take {});
        RecordMembers::walk (initial.deesser, record.deesser, Take {});
        RecordMembers::walk (initial.panning, record.panning, Take {});
    }

    /** The regular channels keep their voice controls, their processing blocks and their
        two band switches; the extra channel keeps only its voice controls. */
    template <int sources, int channels>
    void takeMixer (MixerRecords<sources, channels>& record, SourceFamily family)
    {
        const auto initial = std::make_unique<MixerRecords<sources, channels>>();

        for (size_t i = 0; i < record.channels.size(); ++i)
            takeSource (initial->channels[i], record.channels[i], family);

        for (size_t i = 0; i < record.processing.size(); ++i)
            takeFilterAndGroups (initial->processing[i], record.processing[i]);

        takeHostedSource (initial->hostedChannel, record.hostedChannel);

        auto& extra = record.extraProcessing;
        RecordMembers::walk (RecordMembers::baseOf<AphexFxProperties> (initial->extraProcessing), RecordMembers::baseOf<AphexFxProperties> (extra), Take {});
        RecordMembers::walkPairs (HighPassPropertyGroup::spareFlagsOf (initial->extraProcessing.hpf), HighPassPropertyGroup::spareFlagsOf (extra.hpf), Take {});
        takeFilterAndGroups (initial->extraProcessing, extra);

        RecordMembers::walk (initial->eqModes, record.eqModes, Take {});
    }
}

//==============================================================================
void bindConsoleState (ConsoleState& record, SyncTreeDevice& model) { pairConsoleState (record, model, Join {}); }
void unbindConsoleState (ConsoleState& record, SyncTreeDevice& model) { pairConsoleState (record, model, Part {}); }

void bindStreamerSystem (StreamerMixerMirror& record, Plektra& model) { pairStreamerSystem (record, model, Join {}); }
void unbindStreamerSystem (StreamerMixerMirror& record, Plektra& model) { pairStreamerSystem (record, model, Part {}); }

void prepareMainConsoleMixer (ConsoleMixerMirror& record) { takeMixer (record, SourceFamily::mainConsole); }
void prepareStreamerMixer (StreamerMixerMirror& record) { takeMixer (record, SourceFamily::streamer); }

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
