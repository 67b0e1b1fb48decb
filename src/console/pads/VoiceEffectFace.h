#pragma once

#include "console/processors/EffectFace.h"
#include "model/EffectsParameters.h"

#include <memory>

/** What the megaphone, pitch shift, robot and voice disguise editors share: each is bound to
    a pad's whole set of effects, since robot, voice disguise and pitch shift exclude one
    another. Message thread only. */
class VoiceEffectFace : public EffectFace
{
public:
    /** Shows and edits this set from now on; null unbinds. */
    void bind (std::shared_ptr<VlSyncEffects::EffectsParameters<0>> set);
    void unbind() { bind (nullptr); }
    const std::shared_ptr<VlSyncEffects::EffectsParameters<0>>& getParameters() const noexcept { return parameters; }

    /** Before one of robot, voice disguise and pitch shift is switched on: the other two go
        off, in the order given, each written at once and only when it is on. */
    static void switchOff (SyncProperty<bool>& first, SyncProperty<bool>& second);

protected:
    using EffectFace::EffectFace;

    /** A set was bound: link the controls to it (bindControls). */
    virtual void bindTo (VlSyncEffects::EffectsParameters<0>&) = 0;

private:
    std::shared_ptr<VlSyncEffects::EffectsParameters<0>> parameters;
};
