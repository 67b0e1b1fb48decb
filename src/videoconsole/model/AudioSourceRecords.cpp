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

template <int NumMixes>
void AudioInputSource<NumMixes>::resetToDefaults()
{
    enabled.set (false);
    position.set (-1);
    name.set ({});
    level.set (0);
    listen.set (false);
    type.set (inputComboNone);
    p48.set (false);

    for (auto& s : submixes)
        s = SubmixSend();

    processing.resetToDefaults();
}

template <int NumMixes>
void AudioInputSource<NumMixes>::bindTo (AudioInputSource& to)
{
    bindProperties (enabled, to.enabled);
    bindProperties (position, to.position);
    bindProperties (name, to.name);
    bindProperties (level, to.level);
    bindProperties (listen, to.listen);
    bindProperties (type, to.type);
    bindProperties (p48, to.p48);
    bindProperties (sceneMute, to.sceneMute);
    bindProperties (sceneMuteMs, to.sceneMuteMs);

    for (size_t i = 0; i < submixes.size(); ++i)
    {
        bindProperties (submixes[i].level, to.submixes[i].level);
        bindProperties (submixes[i].mute, to.submixes[i].mute);
        bindProperties (submixes[i].disabled, to.submixes[i].disabled);
        bindProperties (submixes[i].link, to.submixes[i].link);
    }

    auto& p = processing;
    bindProcessingBlockProperties (p.dsp, to.processing.dsp, nullptr);
    bindCompressorProperties (p.compressor, to.processing.compressor);
    bindDeesserProperties (p.deesser, to.processing.deesser, nullptr);
    bindNoiseGateProperties (p.noiseGate, to.processing.noiseGate);
    bindHighPassProperties (p.hpf, to.processing.hpf, nullptr);
    bindEqProperties (p.eq, to.processing.eq, nullptr);
    bindExciterProperties (p.exciter, to.processing.exciter);
    bindPanningProperties (p.panning, to.processing.panning, nullptr);
}

template <int NumMixes>
void AudioInputSource<NumMixes>::unbindFrom (AudioInputSource& to)
{
    unbindProperties (enabled, to.enabled);
    unbindProperties (position, to.position);
    unbindProperties (name, to.name);
    unbindProperties (level, to.level);
    unbindProperties (listen, to.listen);
    unbindProperties (type, to.type);
    unbindProperties (p48, to.p48);
    unbindProperties (sceneMute, to.sceneMute);
    unbindProperties (sceneMuteMs, to.sceneMuteMs);

    for (size_t i = 0; i < submixes.size(); ++i)
    {
        unbindProperties (submixes[i].level, to.submixes[i].level);
        unbindProperties (submixes[i].mute, to.submixes[i].mute);
        unbindProperties (submixes[i].disabled, to.submixes[i].disabled);
        unbindProperties (submixes[i].link, to.submixes[i].link);
    }

    auto& p = processing;
    auto& q = to.processing;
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

template struct AudioInputSource<14>;

namespace QuenlorTypes
{
    void WirelessAudioSourceInfo::resetToDefaults()
    {
        *this = WirelessAudioSourceInfo();
    }

    void AudioSource::resetToDefaults()
    {
        AudioInputSource<14>::resetToDefaults();
        wireless.resetToDefaults();
        usbHosting = UsbHostingAudioSourceInfo();
        txRfId.set ({});
    }
}
