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
