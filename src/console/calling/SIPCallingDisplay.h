#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

class SyncTree;
struct SelectedChannelProperties;

/** The Ringlo call slot of the channel on screen in the channel configuration dialog. A
    stand-in until the display is built: it shows its name. */
class SIPCallingDisplay : public PlaceholderPage
{
public:
    /** `visibilityRequest` shows the calling window; `inputModel` is the channel's input. */
    SIPCallingDisplay (SyncTree& /*tree*/, sigslot::signal_st<bool>& /*visibilityRequest*/, SelectedChannelProperties& /*inputModel*/)
        : PlaceholderPage ("SIPCallingDisplay")
    {
    }
};
