#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

class SyncTree;

/** The Ringlo calling advanced settings page of the device configuration. A stand-in until the page is built: it shows its name. */
class SIPAdvanced : public PlaceholderPage
{
public:
    explicit SIPAdvanced (SyncTree& /*syncTree*/) : PlaceholderPage ("SIPAdvanced") {}
};
