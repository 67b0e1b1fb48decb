#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

class SyncTree;

/** The metering page of the device configuration. A stand-in until the page is built: it shows its name. */
class MeteringConfig : public PlaceholderPage
{
public:
    explicit MeteringConfig (SyncTree& /*syncTree*/) : PlaceholderPage ("MeteringConfig") {}
};
