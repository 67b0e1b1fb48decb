#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

/** The streamer console's information. A stand-in until the window is built. */
class PlektraInfoPop : public PlaceholderPopup
{
public:
    PlektraInfoPop() : PlaceholderPopup ("PlektraInfoPop") {}
};
