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

    /** The streamer model's values of the same meaning, in the order of the record's system
        list. The connected microphone is the device's report alone: it reaches the record and
        never goes back. */
    template <typename Op>
    void pairStreamerSystem (StreamerMixerMirror& record, Plektra& model, const Op& op)
    {
        const void* const reportedOnly = &record.wirelessMicrophone;

        RecordMembers::forEachPair (std::tie (model.presenterMode, model.presenterSoftware, model.emergencyMute, model.connectedMicrophoneType,
                                              model.transmitterTrelvo, model.transmitterPad),
                                    StreamerMixerMirror::systemMembersOf (record), [&op, reportedOnly] (auto& source, auto& target) {
                                        if (&target == reportedOnly)
                                            op.reported (source, target);
                                        else
                                            op (source, target);
                                    });
    }

    //==============================================================================
    /** The hosted second-USB source: its hosting value, its digital gain and its pad. */
    template <typename Source>
    auto followedHostedMembers (Source& s)
    {
        return std::tie (s.usbHostOnUsb2, s.inputDigitalGain, s.inputPower);
    }

    /** The high-pass switch, frequency and slope, the equaliser, the de-esser and the pan. */
    void copyFilterAndGroups (ChannelState& record, const ChannelState& initial)
    {
        RecordMembers::copy (HighPassPropertyGroup::filterMembersOf (record.hpf), HighPassPropertyGroup::filterMembersOf (initial.hpf));
        RecordMembers::copy (record.eq, initial.eq);
        RecordMembers::copy (record.deesser, initial.deesser);
        RecordMembers::copy (record.panning, initial.panning);
    }

    /** Each field a console follows in its tree takes a newly built record's value, through
        its comparing set; the regular channels keep their voice controls, their processing
        blocks and their two band switches, the extra channel only its voice controls. */
    template <int sources, int channels>
    void takeMixer (MixerRecords<sources, channels>& record, ConsoleFamily family)
    {
        const auto initial = std::make_unique<MixerRecords<sources, channels>>();

        // A source's colour and input mode start again too, so no page shows the last
        // console's while the new one's tree has not arrived.
        for (size_t i = 0; i < record.channels.size(); ++i)
        {
            RecordMembers::copy (followedSourceMembers (record.channels[i], family), followedSourceMembers (initial->channels[i], family));
            RecordMembers::copy (SourceState::lookMembersOf (record.channels[i]), SourceState::lookMembersOf (initial->channels[i]));
        }

        for (size_t i = 0; i < record.processing.size(); ++i)
            copyFilterAndGroups (record.processing[i], initial->processing[i]);

        RecordMembers::copy (followedHostedMembers (record.hostedChannel), followedHostedMembers (initial->hostedChannel));

        auto& extra = record.extraProcessing;
        RecordMembers::copy (RecordMembers::baseOf<AphexFxProperties> (extra), RecordMembers::baseOf<AphexFxProperties> (initial->extraProcessing));
        RecordMembers::copy (HighPassPropertyGroup::spareFlagsOf (extra.hpf), HighPassPropertyGroup::spareFlagsOf (initial->extraProcessing.hpf));
        copyFilterAndGroups (extra, initial->extraProcessing);

        RecordMembers::copy (record.eqModes, initial->eqModes);
    }
}

//==============================================================================
void bindStreamerSystem (StreamerMixerMirror& record, Plektra& model) { pairStreamerSystem (record, model, Join {}); }
void unbindStreamerSystem (StreamerMixerMirror& record, Plektra& model) { pairStreamerSystem (record, model, Part {}); }

void prepareMainConsoleMixer (ConsoleMixerMirror& record) { takeMixer (record, ConsoleFamily::mainConsole); }
void prepareStreamerMixer (StreamerMixerMirror& record) { takeMixer (record, ConsoleFamily::streamer); }
void prepareConsoleState (ConsoleState& record) { RecordMembers::copy (record, ConsoleState {}); }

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
