#include "devices/videoconsole/model/AudioProcessingGroups.h"

void ChannelProcessingProperties::resetToDefaults()
{
    // A new section's values, with every processor but the high-pass filter and the panning
    // turned on and the gate's range at 91.
    ChannelProcessingProperties values;

    for (auto* on : { &values.eq.on, &values.eq.lowOn, &values.eq.midOn, &values.eq.highOn, &values.noiseGate.on,
                      &values.compressor.on, &values.deesser.on, &values.exciter.on })
        on->value = true;

    values.noiseGate.range.value = 91.0f;

    // What the reset keeps goes into the values as it is here, so the assignment, member by
    // member in declaration order and each only where it differs, leaves it alone.
    values.dsp = dsp;
    values.hpf.spareFlag1 = hpf.spareFlag1;
    values.hpf.spareFlag2 = hpf.spareFlag2;
    values.noiseGate.hold = noiseGate.hold;
    values.noiseGate.hysteresis = noiseGate.hysteresis;

    *this = values;
}
