#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

/** The voice-effect chooser of a pad. A stand-in until the window is built: it shows its name. */
class EffectsPopup : public PlaceholderPopup
{
public:
    /** effectsPopupType: 6 is none. */
    EffectsPopup (Property<int>& /*effectsIndex*/, Property<int>& /*effectsPopupType*/) : PlaceholderPopup ("EffectsPopup") {}
};
