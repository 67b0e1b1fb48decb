#include "engine/session/MirrorBinding.h"

#include "core/RecordMembers.h"

#include <memory>

namespace
{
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
void prepareMainConsoleMixer (ConsoleMixerMirror& record) { takeMixer (record, ConsoleFamily::mainConsole); }

void prepareStreamer (StreamerMixerMirror& record)
{
    takeMixer (record, ConsoleFamily::streamer);
    RecordMembers::copy (RecordMembers::baseOf<StreamerSystem> (record), StreamerSystem {});
}

void prepareConsoleState (ConsoleState& record) { RecordMembers::copy (record, ConsoleState {}); }
