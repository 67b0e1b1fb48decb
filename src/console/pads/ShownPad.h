#pragma once

#include "model/SoundPads.h"

#include <memory>

/** Moves a pad sub-page to pad padIndex of pads: a negative index keeps the pad it shows; any
    other lets the shown pad go (release) and takes the new one. True when the page now shows
    a pad, whose properties it then listens to. */
template <typename Release>
bool moveToPad (VlSyncTypes::SoundPads& pads, int padIndex, std::shared_ptr<VlSyncTypes::Pad>& shown, Release&& release)
{
    if (padIndex < 0)
        return false;

    release();
    shown = pads.get (padIndex);
    return shown != nullptr;
}
