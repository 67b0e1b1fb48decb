#pragma once

#include "processors/ChannelProcessorType.h"
#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

class SyncTree;

/** The effects view of a console channel (echo or reverb). A stand-in until the view is
    built: it shows its name. */
class ChannelEffects : public PlaceholderPage
{
public:
    ChannelEffects (SyncTree* /*device*/, Property<ChannelFXTypes>& /*type*/) : PlaceholderPage ("ChannelEffects") {}
};
