#pragma once

#include "model/SoundPads.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The icon of a pad type, in the pad's colour: sound waves (sound), "FX" (voice effect),
    faders (mixer action), the MIDI word mark and a telephone (call). An empty pad has no icon,
    or a plus sign when `plusForEmpty` is set; other types have none. The channel dialog's pads
    display and the pad editor both draw them. Message thread only. */
std::unique_ptr<juce::Drawable> makePadTypeIcon (VlSyncTypes::Pad::PadTypeIds type, juce::Colour padColour, bool plusForEmpty = false);
