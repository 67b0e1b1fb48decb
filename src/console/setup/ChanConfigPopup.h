#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

/** The channel configuration window of the current channel. A stand-in until the window is
    built: it shows its name. */
class ChanConfigPopup : public PlaceholderPopup
{
public:
    /** The three signals are the preset prompts' answers, which the window acts on. */
    ChanConfigPopup (Property<int>& /*mixType*/, sigslot::signal_st<>& /*advancedOffConfirmed*/, sigslot::signal_st<>& /*savePresetRequested*/,
                     sigslot::signal_st<>& /*presetDeleteConfirmed*/)
        : PlaceholderPopup ("ChanConfigPopup")
    {
    }
};
