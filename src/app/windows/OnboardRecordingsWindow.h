#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

/** Asks whether to mount a transmitter's onboard recordings. A stand-in until the window is
    built: it shows its name and closes. */
class OnboardRecordingsWindow : public PlaceholderWindow
{
public:
    OnboardRecordingsWindow() : PlaceholderWindow ("OnboardRecordingsWindow") { followOpenFlag (isOpen); }

    /** True while the prompt is shown. */
    Property<bool> isOpen { false };
};
