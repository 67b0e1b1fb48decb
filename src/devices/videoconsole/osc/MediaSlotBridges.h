#pragma once

#include "devices/videoconsole/model/ShowRecords.h"
#include "devices/videoconsole/osc/OscPropertyBridge.h"
#include "transport/osc/OscConnection.h"

#include <memory>
#include <unordered_map>

// The media slots on "/show/MediaFiles/<n>/<key>" and the overlay slots on
// "/show/OverlayFiles/<n>/<key>" (n = 1 to 7), each value one string argument both ways, and
// the console's media details on "/mediameta".

namespace VideoConsoleOsc
{
    inline constexpr int mediaSlotCount = 7;
    inline constexpr int overlaySlotCount = 7;

    juce::String mediaFileAddress (int slot);     // "/show/MediaFiles/<slot + 1>"
    juce::String overlayFileAddress (int slot);   // "/show/OverlayFiles/<slot + 1>"

    /** "/show/MediaFiles/<slot + 1>/<key>" with the value as one string argument. */
    juce::OSCMessage makeMediaFileMessage (int slot, const juce::String& key, const juce::String& value);
    juce::OSCMessage makeOverlayFileMessage (int slot, const juce::String& key, const juce::String& value);

    /** The file name without its last "." and what follows; "" without a "." or when the only
        "." is the first character. */
    juce::String baseNameOf (const juce::String& fileName);

    /** "none", "loop", or "videoIn", "scene", "media" with "@" and the target; "" for a mode
        outside the table. */
    juce::String mediaPlayModeText (const MediaPlayMode& mode);

    /** The mode named before the first "@" (0 when none is) and the number after it (0 when
        there is none). */
    MediaPlayMode parseMediaPlayMode (const juce::String& text);

    /** A point as the console takes it: empty text gives the default, anything else its
        leading decimal number (0 when it has none). */
    float pointFromText (const juce::String& text, float whenEmpty);

    /** Nested arrays and objects deeper than this read as void. */
    inline constexpr int maximumMetaDataDepth = 64;

    /** JSON text as a var: void for text that is not JSON, nests deeper than the limit or
        holds a number too long for the parser (isWithinJsonParserLimits). */
    juce::var parseMetaDataValue (const juce::String& text);
}

/** The bridges of one media slot. Its four points are not sent while `trimSendHold` is true;
    when it drops, the in start and out end are sent, and for a .wav file the in end and out
    start as well. */
class MediaSlotBridgeSet
{
public:
    MediaSlotBridgeSet (QuenlorTypes::MediaFileInfo& slot, int slotIndex, Osc::Connection& connection);

    /** One key with its text value, applied without echo; false for a key of no media slot. */
    bool applyKey (const juce::String& key, const juce::String& value);

    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> name, filePath;
    std::unique_ptr<OSCPropertyBridge<float, float>> mediaInStart, mediaInEnd, mediaOutStart, mediaOutEnd;
    std::unique_ptr<OSCPropertyBridge<NimboPad::PressModeType, juce::String>> pressMode;
    std::unique_ptr<OSCPropertyBridge<bool, bool>> replay;
    std::unique_ptr<OSCPropertyBridge<MediaPlayMode, MediaPlayMode>> nextSceneType;
    sigslot::scoped_connection holdConnection;

private:
    JUCE_DECLARE_NON_COPYABLE (MediaSlotBridgeSet)
};

/** The bridges of one overlay slot, with its own pending source kind: a "source" waits for
    the slot's next "source_file". The transform is not sent while `transformSendHold` is
    true and is sent once when it drops; a received one is applied either way. */
class OverlaySlotBridgeSet
{
public:
    OverlaySlotBridgeSet (QuenlorTypes::OverlayInfo& slot, int slotIndex, Osc::Connection& connection);

    /** One key with its text value, applied without echo; false for a key of no overlay. */
    bool applyKey (const juce::String& key, const juce::String& value);

    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> name;
    std::unique_ptr<OSCPropertyBridge<MultiLayerSource, MultiLayerSource>> source;
    std::unique_ptr<OSCPropertyBridge<QuenlorTypes::TransformInfo, QuenlorTypes::TransformInfo>> transform;
    std::unique_ptr<OSCPropertyBridge<bool, bool>> transition;
    std::unique_ptr<OSCPropertyBridge<int, int>> transitionTime;
    sigslot::scoped_connection holdConnection;
    juce::String pendingSourceName;

private:
    JUCE_DECLARE_NON_COPYABLE (OverlaySlotBridgeSet)
};

/** The console's media details: every change of the map goes out as one "/mediameta" with
    each key followed by its value as compact JSON; a received one replaces the whole map
    without echo. */
class MediaMetaDataBridge
{
public:
    using Map = std::unordered_map<juce::String, juce::var>;

    MediaMetaDataBridge (Property<Map>& metaData, Osc::Connection& connection);

    /** Takes "/mediameta" (string pairs; an odd last key is dropped) and declines the rest. */
    bool handleMessage (const juce::OSCMessage& message);

    std::unique_ptr<OSCPropertyBridge<Map, Map>> bridge;

private:
    JUCE_DECLARE_NON_COPYABLE (MediaMetaDataBridge)
};
