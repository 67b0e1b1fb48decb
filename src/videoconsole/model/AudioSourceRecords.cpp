#include "videoconsole/model/AudioSourceRecords.h"

template <int NumMixes>
AudioInputSource<NumMixes>::AudioInputSource()
{
    auto& links = sendLinks.connections;
    links.reserve (NumMixes + 1);

    // Before send 0 stores its new mute, so the linked sends are muted first.
    links.emplace_back (submixes[0].mute.changing.connect ([this] (bool muted) { propagateMainMute (muted); }));

    for (int i = 0; i < NumMixes; ++i)
        links.emplace_back (submixes[(size_t) i].link.changed.connect ([this, i] (bool linked) { applySendLink (i, linked); }));
}

template <int NumMixes>
void AudioInputSource<NumMixes>::propagateMainMute (bool muted)
{
    for (size_t i = 1; i < submixes.size(); ++i)
        if (submixes[i].link.value && submixes[i].mute.value != muted)
            submixes[i].mute.set (muted);
}

template <int NumMixes>
void AudioInputSource<NumMixes>::applySendLink (int send, bool linked)
{
    auto& s = submixes[(size_t) send];

    if (linked)
    {
        s.level = submixes[0].level;
        s.mute = submixes[0].mute;
    }
    else
    {
        s.mute = s.disabled;
    }
}

namespace
{
    namespace AudioSourceBinding
    {
        // The processing section is bound group by group through the groups' own binders; the
        // high-pass spare flags stay apart, and the high-pass and panning groups are unbound here.
        struct Join : RecordMembers::Bind
        {
            using RecordMembers::Bind::operator();

            void operator() (ChannelProcessingProperties& p, ChannelProcessingProperties& q) const
            {
                bindProcessingBlockProperties (p.dsp, q.dsp, nullptr);
                bindCompressorProperties (p.compressor, q.compressor);
                bindDeesserProperties (p.deesser, q.deesser, nullptr);
                bindNoiseGateProperties (p.noiseGate, q.noiseGate);
                bindHighPassProperties (p.hpf, q.hpf, nullptr);
                bindEqProperties (p.eq, q.eq, nullptr);
                bindExciterProperties (p.exciter, q.exciter);
                bindPanningProperties (p.panning, q.panning, nullptr);
            }
        };

        struct Part : RecordMembers::Unbind
        {
            using RecordMembers::Unbind::operator();

            void operator() (ChannelProcessingProperties& p, ChannelProcessingProperties& q) const
            {
                unbindProcessingBlockProperties (p.dsp, q.dsp);
                unbindCompressorProperties (p.compressor, q.compressor);
                unbindDeesserProperties (p.deesser, q.deesser);
                unbindNoiseGateProperties (p.noiseGate, q.noiseGate);
                unbindProperties (p.hpf.on, q.hpf.on);
                unbindProperties (p.hpf.frequency, q.hpf.frequency);
                unbindProperties (p.hpf.slope, q.hpf.slope);
                unbindEqProperties (p.eq, q.eq);
                unbindExciterProperties (p.exciter, q.exciter);
                unbindProperties (p.panning.on, q.panning.on);
                unbindProperties (p.panning.pan, q.panning.pan);
                unbindProperties (p.panning.panL, q.panning.panL);
                unbindProperties (p.panning.panR, q.panning.panR);
            }
        };
    }
}

template <int NumMixes>
void AudioInputSource<NumMixes>::resetToDefaults()
{
    RecordMembers::resetToDefaults (*this, [] (auto& s) { return std::tuple_cat (inputMembers (s), std::tie (s.submixes)); });
    processing.resetToDefaults();
}

template <int NumMixes>
void AudioInputSource<NumMixes>::bindTo (AudioInputSource& to)
{
    RecordMembers::walk (*this, to, AudioSourceBinding::Join {});
}

template <int NumMixes>
void AudioInputSource<NumMixes>::unbindFrom (AudioInputSource& to)
{
    RecordMembers::walk (*this, to, AudioSourceBinding::Part {});
}

template struct AudioInputSource<14>;

namespace QuenlorTypes
{
    void WirelessAudioSourceInfo::bindTo (WirelessAudioSourceInfo& target) { RecordMembers::bind (*this, target); }
    void WirelessAudioSourceInfo::unbindFrom (WirelessAudioSourceInfo& target) { RecordMembers::unbind (*this, target); }

    void AudioSource::resetToDefaults()
    {
        AudioInputSource<14>::resetToDefaults();
        RecordMembers::resetToDefaults (*this, [] (auto& s) { return std::tuple_cat (membersOf (s), std::tie (s.txRfId)); });
    }
}
