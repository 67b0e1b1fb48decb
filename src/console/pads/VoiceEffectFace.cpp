#include "console/pads/VoiceEffectFace.h"

void VoiceEffectFace::bind (std::shared_ptr<VlSyncEffects::EffectsParameters<0>> set)
{
    releaseControls();
    parameters = std::move (set);

    if (parameters != nullptr)
        bindTo (*parameters);
}

void VoiceEffectFace::switchOff (SyncProperty<bool>& first, SyncProperty<bool>& second)
{
    for (auto* p : { &first, &second })
        if (p->getValue())
            p->setValueNow (false);
}
