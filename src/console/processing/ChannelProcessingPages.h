#pragma once

#include "console/processors/ChannelProcessorType.h"
#include "model/ConsoleTypes.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

#include <array>
#include <functional>

class SyncTree;
struct SelectedChannelProperties;

namespace VlSyncTypes
{
    class FxPresets;
}

/** The two actions of the preset overwrite question: "Overwrite", then "Cancel". */
using OverwriteActions = std::array<std::function<void()>, 2>;

/** The processing overview of a console channel in the channel configuration dialog. A
    stand-in until the page is built: it shows its name. */
class SourceProcessingVL : public PlaceholderPage
{
public:
    SourceProcessingVL (SyncTree* /*device*/, sigslot::signal_st<>& /*leaveAdvancedRequested*/, sigslot::signal_st<>& /*clearRequested*/,
                        sigslot::signal_st<>& /*pressed*/, VlSyncTypes::FxPresets& /*fxPresets*/,
                        Property<ChannelProcessorType>& /*selectedProcessor*/, Property<int>& /*mixType*/,
                        Property<int>& /*hostedDeviceProductId*/, Property<bool>& /*hostedInputSelected*/,
                        Property<InputSourceType>& /*inputSourceType*/, SelectedChannelProperties& /*channelProcessing*/,
                        SelectedChannelProperties& /*hostedDeviceProcessing*/, Property<bool>& /*hostedDeviceHasProcessing*/,
                        Property<ChannelFXTypes>& /*fxType*/, sigslot::signal_st<>& /*deleteConfirmed*/,
                        sigslot::signal_st<bool>& /*overwritePromptShown*/, sigslot::signal_st<OverwriteActions>& /*overwriteRequested*/,
                        sigslot::signal_st<>& /*savePresetRequested*/)
        : PlaceholderPage ("SourceProcessingVL")
    {
    }
};

/** The effects view of a console channel (echo or reverb). A stand-in until the view is
    built: it shows its name. */
class ChannelEffects : public PlaceholderPage
{
public:
    ChannelEffects (SyncTree* /*device*/, Property<ChannelFXTypes>& /*type*/) : PlaceholderPage ("ChannelEffects") {}
};
