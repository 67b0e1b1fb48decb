#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

enum class VLT2UIMode : int;
class Plektra;
class SyncTree;

/** The streamer console's quick setup on its home page. A stand-in until it is built: it
    shows its name. The model is null while the selected streamer has none. */
class PlektraQuickSetup : public PlaceholderPage
{
public:
    PlektraQuickSetup (SyncTree& /*syncTree*/, Property<VLT2UIMode>& /*pageSelector*/, sigslot::signal_st<bool>& /*presentationInfoRequest*/,
                       Plektra* /*model*/)
        : PlaceholderPage ("PlektraQuickSetup")
    {
    }
};
