#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

class SyncTree;

/** Whether the console can host calls, with the switch that turns hosting on; the channel
    processing page shows it for a calling channel. A stand-in until the panel is built: it
    shows its name. */
class SIPHostControl : public PlaceholderPage
{
public:
    explicit SIPHostControl (SyncTree* /*tree*/) : PlaceholderPage ("SIPHostControl") {}
};
