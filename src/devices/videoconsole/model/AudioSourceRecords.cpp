#include "devices/videoconsole/model/AudioSourceRecords.h"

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
        if (submixes[i].link.get() && submixes[i].mute.get() != muted)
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

template <int NumMixes>
void AudioInputSource<NumMixes>::resetToDefaults()
{
    RecordMembers::resetToDefaults (*this, [] (auto& s) { return std::tuple_cat (inputMembers (s), std::tie (s.submixes)); });
    processing.resetToDefaults();
}

template <int NumMixes>
void AudioInputSource<NumMixes>::bindTo (AudioInputSource& to)
{
    RecordMembers::bind (*this, to);
}

template <int NumMixes>
void AudioInputSource<NumMixes>::unbindFrom (AudioInputSource& to)
{
    RecordMembers::unbind (*this, to);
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
