#pragma once

#include <juce_osc/juce_osc.h>

#include <memory>
#include <vector>

class MediaMetaDataBridge;
class MediaSlotBridgeSet;
class OverlaySlotBridgeSet;
class QuenlorInfo;
class StreamProfileBridgeSet;
class VlzShow;

namespace Osc
{
    class Connection;
}

namespace VideoConsoleOsc
{
    /** The console's numbered slots: the bridge sets of its 25 stream profiles, 7 media slots
        and 7 overlay slots and of its media details, and the receive handlers of
        "/show/stream/<n>/<key>", "/show/MediaFiles/<n>/<key>", "/show/OverlayFiles/<n>/<key>"
        and "/mediameta", each slot value one string argument. Received values are applied
        without echo. The model and the connection must outlive it. */
    class SlotAddresses
    {
    public:
        SlotAddresses (QuenlorInfo& model, Osc::Connection& connection);
        ~SlotAddresses();

        /** The address after "/show/stream/". False for "add", "delete" and profile numbers
            outside 1 to 25, which touch nothing. */
        bool handleStreamMessage (juce::String rest, const juce::OSCMessage& message);

        bool sendMediaFileCommand (int slot, const juce::String& key, const juce::String& value);

        /** The addresses after "/show/MediaFiles/" and "/show/OverlayFiles/". Always handled;
            slot numbers outside 1 to 7 and unknown keys apply nothing. */
        bool handleMediaFilesMessage (juce::String rest, const juce::OSCMessage& message);
        bool handleOverlayFilesMessage (juce::String rest, const juce::OSCMessage& message);

        /** One media slot key with its text value, applied without echo; false for other
            keys. */
        bool applyMediaFileKey (int slot, const juce::String& key, const juce::String& value);

        /** The first seven "MediaFiles" entries of a show document, every media key of each;
            the slots past the show's files keep their values. */
        void applyShowMediaFiles (const VlzShow& show);

        /** The stream profiles of a show document, refilled under streamClearInProgress:
            each profile the show has takes its texts and flag (its bit rate only when given)
            and its place as id; the others are cleared and marked absent (-1). The stream
            quality follows the first stream's bit rate (medium when there is none or it names
            no quality). */
        void applyShowStreams (const VlzShow& show);

        /** "/mediameta". Always handled. */
        bool handleMediaMetaMessage (const juce::OSCMessage& message);

        /** The bridges of the 0-based slot; nullptr outside 0 to 6. */
        MediaSlotBridgeSet* mediaSlotBridgesOf (int slot) const;
        OverlaySlotBridgeSet* overlaySlotBridgesOf (int slot) const;

    private:
        QuenlorInfo& model;
        Osc::Connection& connection;

        std::vector<std::unique_ptr<MediaSlotBridgeSet>> mediaSlotBridges;
        std::vector<std::unique_ptr<OverlaySlotBridgeSet>> overlaySlotBridges;
        std::vector<std::unique_ptr<StreamProfileBridgeSet>> streamBridges;
        std::unique_ptr<MediaMetaDataBridge> mediaMetaDataBridge;

        JUCE_DECLARE_NON_COPYABLE (SlotAddresses)
    };
}
