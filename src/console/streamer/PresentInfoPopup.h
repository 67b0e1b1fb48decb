#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

/** The presentation mode's information. A stand-in until the window is built. */
class PresentInfoPopup : public PlaceholderPopup
{
public:
    PresentInfoPopup() : PlaceholderPopup ("PresentInfoPopup") {}
};
