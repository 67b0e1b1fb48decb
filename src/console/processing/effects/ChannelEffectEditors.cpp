#include "console/processing/effects/ChannelEcho.h"
#include "console/processing/effects/ChannelReverb.h"

#include "model/ConsoleIds.h"

namespace
{
    /** A channel's effects node: child `channel` of the "EFFECTS_PARAMETERS" nodes. */
    const SyncTreePath& channelEffectsPath()
    {
        static const SyncTreePath path { ConsoleIds::EFFECTS_PARAMETERS };
        return path;
    }
}

ChannelEcho::ChannelEcho (SyncTree* tree, VlSyncTypes::CurrentChannel* currentChannel)
    : EchoFace ({ "Low Cut", "High Cut" }),
      source (tree),
      follower (*currentChannel, [this] (int channel) { bindToChannel (channel); })
{
}

ChannelEcho::~ChannelEcho() = default;

void ChannelEcho::bindToChannel (int channel)
{
    bind (std::make_shared<VlSyncEffects::Echo<0>> (source, channelEffectsPath(), channel));
}

//==============================================================================
ChannelReverb::ChannelReverb (SyncTree* tree, VlSyncTypes::CurrentChannel* currentChannel)
    : ReverbFace ({ "Low Cut", "Hight Cut", "Size Slider" }),
      source (tree),
      follower (*currentChannel, [this] (int channel) { bindToChannel (channel); })
{
}

ChannelReverb::~ChannelReverb() = default;

void ChannelReverb::bindToChannel (int channel)
{
    bind (std::make_shared<VlSyncEffects::Reverb<0>> (source, channelEffectsPath(), channel));
}
