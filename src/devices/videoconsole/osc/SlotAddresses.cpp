// Stream profiles, media slots and overlay slots as the console reports them:
// "/show/stream/<n>/<key>", "/show/MediaFiles/<n>/<key>" and "/show/OverlayFiles/<n>/<key>",
// and its media details on "/mediameta".

#include "devices/videoconsole/osc/SlotAddresses.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/VlzShow.h"
#include "devices/videoconsole/osc/MediaSlotBridges.h"
#include "devices/videoconsole/osc/OscSend.h"
#include "devices/videoconsole/osc/StreamProfileBridges.h"
#include "model/tables/VideoConsoleKeys.h"
#include "transport/osc/OscArguments.h"

namespace VideoConsoleOsc
{
    SlotAddresses::SlotAddresses (QuenlorInfo& modelToUse, Osc::Connection& connectionToUse)
        : model (modelToUse), connection (connectionToUse)
    {
        for (int i = 0; i < (int) model.mediaFiles.size(); ++i)
            mediaSlotBridges.push_back (std::make_unique<MediaSlotBridgeSet> (model.mediaFiles[(size_t) i], i, connection));

        for (int i = 0; i < (int) model.overlays.size(); ++i)
            overlaySlotBridges.push_back (std::make_unique<OverlaySlotBridgeSet> (model.overlays[(size_t) i], i, connection));

        auto& streams = model.streamList.streams;

        for (int i = 0; i < (int) streams.size(); ++i)
            streamBridges.push_back (std::make_unique<StreamProfileBridgeSet> (streams[(size_t) i], i, model.streamList, connection));

        mediaMetaDataBridge = std::make_unique<MediaMetaDataBridge> (model.mediaMetaData, connection);
    }

    SlotAddresses::~SlotAddresses() = default;

    MediaSlotBridgeSet* SlotAddresses::mediaSlotBridgesOf (int slot) const
    {
        return juce::isPositiveAndBelow (slot, (int) mediaSlotBridges.size()) ? mediaSlotBridges[(size_t) slot].get() : nullptr;
    }

    OverlaySlotBridgeSet* SlotAddresses::overlaySlotBridgesOf (int slot) const
    {
        return juce::isPositiveAndBelow (slot, (int) overlaySlotBridges.size()) ? overlaySlotBridges[(size_t) slot].get() : nullptr;
    }

    //==============================================================================
    bool SlotAddresses::handleStreamMessage (juce::String rest, const juce::OSCMessage& message)
    {
        auto& list = model.streamList;
        auto& streams = list.streams;

        if (rest == "clear")
        {
            list.streamClearInProgress.set (true);

            for (auto& profile : streams)
                if (profile.id.value != -1)
                    profile.id.set (-1);

            list.streamClearInProgress.set (false);
            return true;
        }

        if (rest == "add" || rest == "delete")
            return false;

        const auto index = zeroBased (takeLeadingIndex (rest));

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
    bool SlotAddresses::sendMediaFileCommand (int slot, const juce::String& key, const juce::String& value)
    {
        return sendOscMessage (connection, mediaFileAddress (slot) + "/" + key, { value });
    }

    bool SlotAddresses::handleMediaFilesMessage (juce::String rest, const juce::OSCMessage& message)
    {
        const auto slot = zeroBased (takeLeadingIndex (rest));

        if (juce::isPositiveAndBelow (slot, (int) mediaSlotBridges.size()) && VideoConsoleKeys::mediaFileAttributeNames.contains (rest))
            applyMediaFileKey (slot, rest, getOscStringArgument (message, 0));

        return true;
    }

    bool SlotAddresses::applyMediaFileKey (int slot, const juce::String& key, const juce::String& value)
    {
        auto* bridges = mediaSlotBridgesOf (slot);
        return bridges != nullptr && bridges->applyKey (key, value);
    }

    void SlotAddresses::applyShowMediaFiles (const VlzShow& show)
    {
        const auto files = juce::jmin (show.fileLists[VlzShow::MediaFiles].files.size(), mediaSlotBridges.size());

        for (size_t j = 0; j < files; ++j)
            for (const auto& key : VideoConsoleKeys::mediaFileAttributeNames)
                applyMediaFileKey ((int) j, key, show.getMediaFileAttribute (j, key));
    }

    void SlotAddresses::applyShowStreams (const VlzShow& show)
    {
        auto& list = model.streamList;
        list.streamClearInProgress.set (true);

        for (size_t i = 0; i < streamBridges.size(); ++i)
        {
            auto& bridges = *streamBridges[i];
            bridges.enabled->setFromWire (show.getStreamBoolAttribute (i, "enabled"));
            bridges.name->setFromWire (show.getStreamAttribute (i, "name"));
            bridges.server->setFromWire (show.getStreamAttribute (i, "server"));
            bridges.streamKey->setFromWire (show.getStreamAttribute (i, "stream_key"));

            if (const auto bitRate = show.getStreamAttribute (i, "bit_rate"); bitRate.isNotEmpty())
                bridges.bitRate->setFromWire (bitRate);

            list.streams[i].id.set (i < show.streams.size() ? (int) i : -1);
        }

        list.streamClearInProgress.set (false);

        const auto firstRate = VideoConsoleKeys::streamQualityNames.valueOf (show.getStreamAttribute (0, "bit_rate"));
        list.streamQuality.set (QuenlorTypes::StreamQuality (firstRate.value_or (1)));
    }

    bool SlotAddresses::handleOverlayFilesMessage (juce::String rest, const juce::OSCMessage& message)
    {
        const auto slot = zeroBased (takeLeadingIndex (rest));

        if (auto* bridges = overlaySlotBridgesOf (slot); bridges != nullptr && VideoConsoleKeys::overlayFileAttributeNames.contains (rest))
            bridges->applyKey (rest, getOscStringArgument (message, 0));

        return true;
    }

    bool SlotAddresses::handleMediaMetaMessage (const juce::OSCMessage& message)
    {
        mediaMetaDataBridge->handleMessage (message);
        return true;
    }
}
