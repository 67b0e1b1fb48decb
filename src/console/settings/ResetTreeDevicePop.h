#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

/** The warning before a console's factory reset. A stand-in until the window is built. */
class ResetTreeDevicePop : public PlaceholderPopup
{
public:
    ResetTreeDevicePop() : PlaceholderPopup ("ResetTreeDevicePop") {}
};
