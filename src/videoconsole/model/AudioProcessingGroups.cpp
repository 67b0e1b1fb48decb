#include "videoconsole/model/AudioProcessingGroups.h"

void ChannelProcessingProperties::resetToDefaults()
{
    // Every value that the reset gives back is the constructor's, read from default records.
    const EqPropertyGroup e;
    eq.on.set (true);
    eq.lowGain = e.lowGain;
    eq.midGain = e.midGain;
    eq.highGain = e.highGain;
    eq.lowShelf = e.lowShelf;
    eq.midBell = e.midBell;
    eq.highBell = e.highBell;
    eq.lowQ = e.lowQ;
    eq.midQ = e.midQ;
    eq.highQ = e.highQ;
    eq.lowOn.set (true);
    eq.midOn.set (true);
    eq.highOn.set (true);

    const HighPassPropertyGroup h;
    hpf.on.set (false);
    hpf.frequency = h.frequency;
    hpf.slope = h.slope;

    const NoiseGatePropertyGroup g;
    noiseGate.on.set (true);
    noiseGate.threshold = g.threshold;
    noiseGate.range.set (91.0f);
    noiseGate.attack = g.attack;
    noiseGate.release = g.release;

    const CompressorPropertyGroup c;
    compressor.on.set (true);
    compressor.threshold = c.threshold;
    compressor.ratio = c.ratio;
    compressor.attack = c.attack;
    compressor.release = c.release;
    compressor.gain = c.gain;

    const DeesserPropertyGroup d;
    deesser.on.set (true);
    deesser.threshold = d.threshold;
    deesser.ratio = d.ratio;
    deesser.attack = d.attack;
    deesser.release = d.release;
    deesser.frequency = d.frequency;
    deesser.gain = d.gain;

    const ExciterPropertyGroup x;
    exciter.on.set (true);
    exciter.aEMix = x.aEMix;
    exciter.aETune = x.aETune;
    exciter.bBDrive = x.bBDrive;
    exciter.bBTune = x.bBTune;

    const PanningPropertyGroup p;
    panning.on.set (false);
    panning.pan = p.pan;
    panning.panL = p.panL;
    panning.panR = p.panR;
}

//==============================================================================
void bindProcessingBlockProperties (AudioProcessingPropertyBlock& from, AudioProcessingPropertyBlock& to, BindingConnections* list)
{
    bindProperties (from.depth, to.depth, list);
    bindProperties (from.sparkle, to.sparkle, list);
    bindProperties (from.punch, to.punch, list);
    bindProperties (from.advanced, to.advanced, list);
    bindProperties (from.enabled, to.enabled, list);
}

void unbindProcessingBlockProperties (AudioProcessingPropertyBlock& from, AudioProcessingPropertyBlock& to)
{
    unbindProperties (from.depth, to.depth);
    unbindProperties (from.sparkle, to.sparkle);
    unbindProperties (from.punch, to.punch);
    unbindProperties (from.advanced, to.advanced);
    unbindProperties (from.enabled, to.enabled);
}

namespace
{
    template <typename Fn>
    void eqMembers (EqPropertyGroup& from, EqPropertyGroup& to, Fn&& fn)
    {
        fn (from.on, to.on);
        fn (from.lowOn, to.lowOn);
        fn (from.lowShelf, to.lowShelf);
        fn (from.lowGain, to.lowGain);
        fn (from.lowQ, to.lowQ);
        fn (from.midOn, to.midOn);
        fn (from.midBell, to.midBell);
        fn (from.midGain, to.midGain);
        fn (from.midQ, to.midQ);
        fn (from.highOn, to.highOn);
        fn (from.highBell, to.highBell);
        fn (from.highGain, to.highGain);
        fn (from.highQ, to.highQ);
    }

    template <typename Fn>
    void noiseGateMembers (NoiseGatePropertyGroup& from, NoiseGatePropertyGroup& to, Fn&& fn)
    {
        fn (from.on, to.on);
        fn (from.threshold, to.threshold);
        fn (from.attack, to.attack);
        fn (from.hold, to.hold);
        fn (from.release, to.release);
        fn (from.range, to.range);
        fn (from.hysteresis, to.hysteresis);
    }

    template <typename Fn>
    void compressorMembers (CompressorPropertyGroup& from, CompressorPropertyGroup& to, Fn&& fn)
    {
        fn (from.on, to.on);
        fn (from.threshold, to.threshold);
        fn (from.ratio, to.ratio);
        fn (from.attack, to.attack);
        fn (from.release, to.release);
        fn (from.gain, to.gain);
    }

    template <typename Fn>
    void deesserMembers (DeesserPropertyGroup& from, DeesserPropertyGroup& to, Fn&& fn)
    {
        fn (from.on, to.on);
        fn (from.threshold, to.threshold);
        fn (from.ratio, to.ratio);
        fn (from.attack, to.attack);
        fn (from.release, to.release);
        fn (from.gain, to.gain);
        fn (from.frequency, to.frequency);
    }

    template <typename Fn>
    void exciterMembers (ExciterPropertyGroup& from, ExciterPropertyGroup& to, Fn&& fn)
    {
        fn (from.on, to.on);
        fn (from.aETune, to.aETune);
        fn (from.aEMix, to.aEMix);
        fn (from.bBDrive, to.bBDrive);
        fn (from.bBTune, to.bBTune);
    }

    auto binder (BindingConnections* list)
    {
        return [list] (auto& a, auto& b) { bindProperties (a, b, list); };
    }

    const auto unbinder = [] (auto& a, auto& b) { unbindProperties (a, b); };
}

void bindEqProperties (EqPropertyGroup& from, EqPropertyGroup& to, BindingConnections* list) { eqMembers (from, to, binder (list)); }
void unbindEqProperties (EqPropertyGroup& from, EqPropertyGroup& to) { eqMembers (from, to, unbinder); }

void bindHighPassProperties (HighPassPropertyGroup& from, HighPassPropertyGroup& to, BindingConnections* list)
{
    bindProperties (from.on, to.on, list);
    bindProperties (from.frequency, to.frequency, list);
    bindProperties (from.slope, to.slope, list);
}

void bindNoiseGateProperties (NoiseGatePropertyGroup& from, NoiseGatePropertyGroup& to) { noiseGateMembers (from, to, binder (nullptr)); }
void unbindNoiseGateProperties (NoiseGatePropertyGroup& from, NoiseGatePropertyGroup& to) { noiseGateMembers (from, to, unbinder); }
void bindCompressorProperties (CompressorPropertyGroup& from, CompressorPropertyGroup& to) { compressorMembers (from, to, binder (nullptr)); }
void unbindCompressorProperties (CompressorPropertyGroup& from, CompressorPropertyGroup& to) { compressorMembers (from, to, unbinder); }
void bindDeesserProperties (DeesserPropertyGroup& from, DeesserPropertyGroup& to, BindingConnections* list) { deesserMembers (from, to, binder (list)); }
void unbindDeesserProperties (DeesserPropertyGroup& from, DeesserPropertyGroup& to) { deesserMembers (from, to, unbinder); }
void bindExciterProperties (ExciterPropertyGroup& from, ExciterPropertyGroup& to) { exciterMembers (from, to, binder (nullptr)); }
void unbindExciterProperties (ExciterPropertyGroup& from, ExciterPropertyGroup& to) { exciterMembers (from, to, unbinder); }

void bindPanningProperties (PanningPropertyGroup& from, PanningPropertyGroup& to, BindingConnections* list)
{
    bindProperties (from.on, to.on, list);
    bindProperties (from.pan, to.pan, list);
    bindProperties (from.panL, to.panL, list);
    bindProperties (from.panR, to.panR, list);
}
