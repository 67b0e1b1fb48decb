#include "videoconsole/model/AudioProcessingGroups.h"

void ChannelProcessingProperties::resetToDefaults()
{
    using ProcessingGroups::assignMembers;

    // Each group takes a new group's values, with the processors' switches turned on; the
    // members the reset does not give back are kept.
    EqPropertyGroup e;
    e.on.value = e.lowOn.value = e.midOn.value = e.highOn.value = true;
    assignMembers (eq, e);

    assignMembers (hpf, HighPassPropertyGroup(), hpf.spareFlag1, hpf.spareFlag2);

    NoiseGatePropertyGroup g;
    g.on.value = true;
    g.range.value = 91.0f;
    assignMembers (noiseGate, g, noiseGate.hold, noiseGate.hysteresis);

    CompressorPropertyGroup c;
    c.on.value = true;
    assignMembers (compressor, c);

    DeesserPropertyGroup d;
    d.on.value = true;
    assignMembers (deesser, d);

    ExciterPropertyGroup x;
    x.on.value = true;
    assignMembers (exciter, x);

    assignMembers (panning, PanningPropertyGroup());
}

//==============================================================================
void bindProcessingBlockProperties (AudioProcessingPropertyBlock& from, AudioProcessingPropertyBlock& to, BindingConnections* list) { ProcessingGroups::bindGroup (from, to, list); }
void unbindProcessingBlockProperties (AudioProcessingPropertyBlock& from, AudioProcessingPropertyBlock& to) { ProcessingGroups::unbindGroup (from, to); }
void bindEqProperties (EqPropertyGroup& from, EqPropertyGroup& to, BindingConnections* list) { ProcessingGroups::bindGroup (from, to, list); }
void unbindEqProperties (EqPropertyGroup& from, EqPropertyGroup& to) { ProcessingGroups::unbindGroup (from, to); }

void bindHighPassProperties (HighPassPropertyGroup& from, HighPassPropertyGroup& to, BindingConnections* list)
{
    ProcessingGroups::bindEach (HighPassPropertyGroup::filterMembersOf (from), HighPassPropertyGroup::filterMembersOf (to), list);
}

void bindNoiseGateProperties (NoiseGatePropertyGroup& from, NoiseGatePropertyGroup& to) { ProcessingGroups::bindGroup (from, to, nullptr); }
void unbindNoiseGateProperties (NoiseGatePropertyGroup& from, NoiseGatePropertyGroup& to) { ProcessingGroups::unbindGroup (from, to); }
void bindCompressorProperties (CompressorPropertyGroup& from, CompressorPropertyGroup& to) { ProcessingGroups::bindGroup (from, to, nullptr); }
void unbindCompressorProperties (CompressorPropertyGroup& from, CompressorPropertyGroup& to) { ProcessingGroups::unbindGroup (from, to); }
void bindDeesserProperties (DeesserPropertyGroup& from, DeesserPropertyGroup& to, BindingConnections* list) { ProcessingGroups::bindGroup (from, to, list); }
void unbindDeesserProperties (DeesserPropertyGroup& from, DeesserPropertyGroup& to) { ProcessingGroups::unbindGroup (from, to); }
void bindExciterProperties (ExciterPropertyGroup& from, ExciterPropertyGroup& to) { ProcessingGroups::bindGroup (from, to, nullptr); }
void unbindExciterProperties (ExciterPropertyGroup& from, ExciterPropertyGroup& to) { ProcessingGroups::unbindGroup (from, to); }
void bindPanningProperties (PanningPropertyGroup& from, PanningPropertyGroup& to, BindingConnections* list) { ProcessingGroups::bindGroup (from, to, list); }
