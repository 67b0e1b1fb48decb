#pragma once

#include "audio/dsp/Dezipper.h"
#include "core/Property_Base.h"

#include <atomic>

/** A bypass with a click-free crossfade. An effect mixes
    out = processed x (1 - amount) + dry x amount, where amount ramps over about 20 ms to 1
    while bypassed and to 0 otherwise. A new effect starts bypassed and fully dry. */
class Bypassable
{
public:
    enum BypassMode
    {
        /** The bypass follows bypassed and bypassOverride. */
        followSwitches = 1,
        /** Nothing has switched the bypass yet. */
        initial = 2
    };

    Bypassable();
    virtual ~Bypassable() = default;

    Property<bool> bypassed { true };
    Property<bool> bypassOverride { false };
    FxDezipperControl bypassAmount;
    Property<BypassMode> bypassMode { initial };

    /** The mode as the audio thread reads it. */
    BypassMode getBypassModeAtomic() const { return (BypassMode) bypassModeAtomic.load(); }

protected:
    virtual void setBypassModeAtomic (BypassMode mode);
    virtual void update();

private:
    std::atomic<int> bypassModeAtomic { initial };
};
