#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

class SyncTree;

/** The haptics page of the device configuration. A stand-in until the page is built: it shows its name. */
class HapticsConfig : public PlaceholderPage
{
public:
    explicit HapticsConfig (SyncTree& /*syncTree*/) : PlaceholderPage ("HapticsConfig") {}
};
