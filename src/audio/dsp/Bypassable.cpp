#include "audio/dsp/Bypassable.h"

Bypassable::Bypassable()
{
    bypassAmount.target.forceSet (1.0f);
    bypassAmount.current = 1.0f;

    bypassed.changed.connect ([this] (bool) { update(); });
    bypassOverride.changed.connect ([this] (bool) { update(); });
    bypassMode.changed.connect ([this] (BypassMode mode) { setBypassModeAtomic (mode); });
    bypassMode.forceSet (initial);
}

void Bypassable::setBypassModeAtomic (BypassMode mode)
{
    bypassModeAtomic.store ((int) mode);
}

void Bypassable::update()
{
    bypassAmount.target.set (bypassed.get() || bypassOverride.get() ? 1.0f : 0.0f);
    bypassMode.set (followSwitches);
}
