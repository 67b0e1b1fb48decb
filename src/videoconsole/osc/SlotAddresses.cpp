// Stream profiles, media slots and overlay slots as the console reports them:
// "/show/stream/<n>/<key>", "/show/MediaFiles/<n>/<key>" and "/show/OverlayFiles/<n>/<key>".

#include "model/tables/VideoConsoleKeys.h"
#include "transport/osc/OscArguments.h"
#include "videoconsole/osc/OscSend.h"
#include "videoconsole/osc/QuenlorOscRemoteControl.h"

//==============================================================================
void QuenlorOscRemoteControl::createMediaSlotBridges()
{
    for (int i = 0; i < (int) mediaFiles.size(); ++i)
        mediaSlotBridges.push_back (std::make_unique<MediaSlotBridgeSet> (mediaFiles[(size_t) i], i, oscConnection));
}

void QuenlorOscRemoteControl::createOverlaySlotBridges()
{
    for (int i = 0; i < (int) overlays.size(); ++i)
        overlaySlotBridges.push_back (std::make_unique<OverlaySlotBridgeSet> (overlays[(size_t) i], i, oscConnection));
}

void QuenlorOscRemoteControl::createStreamBridges()
{
    auto& streams = streamList.streams;

    for (int i = 0; i < (int) streams.size(); ++i)
        streamBridges.push_back (std::make_unique<StreamProfileBridgeSet> (streams[(size_t) i], i, streamList, oscConnection));
}

//==============================================================================
bool QuenlorOscRemoteControl::handleStreamMessage (const juce::String& subAddress, const juce::OSCMessage& message)
{
    auto rest = subAddress.substring (7);   // after "stream/"
    auto& streams = streamList.streams;

    if (rest == "clear")
    {
        streamList.streamClearInProgress.set (true);

        for (auto& profile : streams)
            if (profile.id.value != -1)
                profile.id.set (-1);

        streamList.streamClearInProgress.set (false);
        return true;
    }

    if (rest == "add" || rest == "delete")
        return false;

    const auto index = VideoConsoleOsc::zeroBased (takeLeadingIndex (rest));

    // Numbers past the last profile are refused like those before the first.
    if (! juce::isPositiveAndBelow (index, (int) streams.size()))
        return false;

    auto& bridges = *streamBridges[(size_t) index];
    const auto value = getOscStringArgument (message, 0);

    if (rest == "enabled")
        bridges.enabled->setFromWire (value == "true");
    else if (rest == "name")
        bridges.name->setFromWire (value);
    else if (rest == "server")
        bridges.server->setFromWire (value);
    else if (rest == "stream_key")
        bridges.streamKey->setFromWire (value);

    // Any message naming a profile makes it present.
    streams[(size_t) index].id.set (index);
    return true;
}

//==============================================================================
bool QuenlorOscRemoteControl::sendMediaFileCommand (int slot, const juce::String& key, const juce::String& value)
{
    return sendMessage (VideoConsoleOsc::mediaFileAddress (slot) + "/" + key, { value });
}

bool QuenlorOscRemoteControl::handleMediaFilesMessage (const juce::String& subAddress, const juce::OSCMessage& message)
{
    auto rest = subAddress.substring (11);   // after "MediaFiles/"
    const auto slot = VideoConsoleOsc::zeroBased (takeLeadingIndex (rest));

    if (juce::isPositiveAndBelow (slot, (int) mediaSlotBridges.size()) && VideoConsoleKeys::mediaFileAttributeNames.contains (rest))
        applyMediaFileKey (slot, rest, getOscStringArgument (message, 0));

    return true;
}

bool QuenlorOscRemoteControl::applyMediaFileKey (int slot, const juce::String& key, const juce::String& value)
{
    return juce::isPositiveAndBelow (slot, (int) mediaSlotBridges.size()) && mediaSlotBridges[(size_t) slot]->applyKey (key, value);
}

bool QuenlorOscRemoteControl::handleOverlayFilesMessage (const juce::String& subAddress, const juce::OSCMessage& message)
{
    auto rest = subAddress.substring (13);   // after "OverlayFiles/"
    const auto slot = VideoConsoleOsc::zeroBased (takeLeadingIndex (rest));

    if (juce::isPositiveAndBelow (slot, (int) overlaySlotBridges.size())
        && VideoConsoleKeys::overlayFileAttributeNames.contains (rest))
        overlaySlotBridges[(size_t) slot]->applyKey (rest, getOscStringArgument (message, 0));

    return true;
}
