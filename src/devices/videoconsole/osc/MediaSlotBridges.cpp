#include "devices/videoconsole/osc/MediaSlotBridges.h"

#include "core/TextUtilities.h"
#include "devices/videoconsole/model/TextForms.h"
#include "devices/videoconsole/osc/OscSend.h"
#include "devices/videoconsole/osc/SceneBridges.h"
#include "model/tables/VideoConsoleKeys.h"
#include "model/tables/VideoConsoleNames.h"
#include "transport/osc/OscArguments.h"

namespace VideoConsoleOsc
{
    juce::String mediaFileAddress (int slot) { return "/show/MediaFiles/" + juce::String ((juce::int64) slot + 1); }
    juce::String overlayFileAddress (int slot) { return "/show/OverlayFiles/" + juce::String ((juce::int64) slot + 1); }

    juce::OSCMessage makeMediaFileMessage (int slot, const juce::String& key, const juce::String& value)
    {
        juce::OSCMessage m { juce::OSCAddressPattern (mediaFileAddress (slot) + "/" + key) };
        addOscArgumentFromVar (m, value);
        return m;
    }

    juce::OSCMessage makeOverlayFileMessage (int slot, const juce::String& key, const juce::String& value)
    {
        juce::OSCMessage m { juce::OSCAddressPattern (overlayFileAddress (slot) + "/" + key) };
        addOscArgumentFromVar (m, value);
        return m;
    }

    juce::String baseNameOf (const juce::String& fileName)
    {
        const auto dot = fileName.lastIndexOfChar ('.');
        return dot > 0 ? fileName.substring (0, dot) : juce::String();
    }

    juce::String mediaPlayModeText (const MediaPlayMode& mode)
    {
        if (! VideoConsoleNames::sourceKindNames().contains (mode.type))
            return {};

        return VideoConsoleNames::toText ({ mode.type, mode.index });
    }

    MediaPlayMode parseMediaPlayMode (const juce::String& text)
    {
        const auto id = VideoConsoleNames::parseSourceIdentifier (text);
        return { id.kind, id.index };
    }

    float pointFromText (const juce::String& text, float whenEmpty)
    {
        return text.isEmpty() ? whenEmpty : parseLeadingFloat (text);
    }

    juce::var parseMetaDataValue (const juce::String& text)
    {
        // JUCE's parser recurses once per level, and reads a number's digits and its
        // exponent's into fixed-size integers without a limit: a value from the console that
        // it could not read safely is void.
        if (! isWithinJsonParserLimits (text, maximumMetaDataDepth))
            return {};

        // Any JSON value, not only an object or an array; anything else gives void.
        return juce::JSON::fromString (text);
    }
}

//==============================================================================
MediaSlotBridgeSet::MediaSlotBridgeSet (QuenlorTypes::MediaFileInfo& slot, int slotIndex, Osc::Connection& connection)
{
    auto* c = &connection;
    auto* s = &slot;

    const auto send = [c, slotIndex] (const juce::String& key, const juce::String& value) {
        c->send (VideoConsoleOsc::makeMediaFileMessage (slotIndex, key, value));
    };

    const auto text = [send] (const char* key) { return [send, k = juce::String (key)] (const juce::String& v) { send (k, v); }; };

    // A point is held back while the editor trims.
    const auto point = [send, s] (const char* key) {
        return [send, s, k = juce::String (key)] (const float& v) {
            if (! s->trimSendHold.value)
                send (k, formatGeneralFloat (v));
        };
    };

    name = std::make_unique<OSCPropertyBridge<juce::String, juce::String>> (slot.name, text ("name"));
    filePath = std::make_unique<OSCPropertyBridge<juce::String, juce::String>> (slot.filePath, text ("file_path"));
    mediaInStart = std::make_unique<OSCPropertyBridge<float, float>> (slot.mediaInStart, point ("media_in_start"));
    mediaInEnd = std::make_unique<OSCPropertyBridge<float, float>> (slot.mediaInEnd, point ("media_in_end"));
    mediaOutStart = std::make_unique<OSCPropertyBridge<float, float>> (slot.mediaOutStart, point ("media_out_start"));
    mediaOutEnd = std::make_unique<OSCPropertyBridge<float, float>> (slot.mediaOutEnd, point ("media_out_end"));

    pressMode = std::make_unique<OSCPropertyBridge<NimboPad::PressModeType, juce::String>> (
        slot.pressMode,
        [send] (const NimboPad::PressModeType& v) { send ("press_mode", VideoConsoleKeys::pressModeTypeNames.textOf ((int) v)); },
        &VideoConsoleKeys::pressModeTypeNames);

    replay = std::make_unique<OSCPropertyBridge<bool, bool>> (slot.replay, [send] (const bool& v) { send ("replay", VideoConsoleOsc::boolText (v)); });

    nextSceneType = std::make_unique<OSCPropertyBridge<MediaPlayMode, MediaPlayMode>> (
        slot.nextSceneType, [send] (const MediaPlayMode& v) { send ("next_scene_type", VideoConsoleOsc::mediaPlayModeText (v)); });

    // The trim is over: the console gets the points it ended on (all four for a sound file,
    // whose in end and out start the console uses too).
    holdConnection = slot.trimSendHold.changed.connect ([send, s] (const bool& held) {
        if (held)
            return;

        send ("media_in_start", formatGeneralFloat (s->mediaInStart.value));
        send ("media_out_end", formatGeneralFloat (s->mediaOutEnd.value));

        if (s->filePath.value.endsWithIgnoreCase (".WAV"))
        {
            send ("media_in_end", formatGeneralFloat (s->mediaInEnd.value));
            send ("media_out_start", formatGeneralFloat (s->mediaOutStart.value));
        }
    });
}

bool MediaSlotBridgeSet::applyKey (const juce::String& key, const juce::String& value)
{
    if (key == "name")
        name->setFromWire (value);
    else if (key == "file_path")
        filePath->setFromWire (value);
    else if (key == "media_in_start")
        mediaInStart->setFromWire (VideoConsoleOsc::pointFromText (value, 0.0f));
    else if (key == "media_in_end")
        mediaInEnd->setFromWire (VideoConsoleOsc::pointFromText (value, 0.0f));
    else if (key == "media_out_start")
        mediaOutStart->setFromWire (VideoConsoleOsc::pointFromText (value, 1.0f));
    else if (key == "media_out_end")
        mediaOutEnd->setFromWire (VideoConsoleOsc::pointFromText (value, 1.0f));
    else if (key == "press_mode")
        pressMode->setFromWire (value.isEmpty() ? VideoConsoleKeys::pressModeTypeNames.textOf (0) : value);
    else if (key == "replay")
        replay->setFromWire (value == "true");
    else if (key == "next_scene_type")
        nextSceneType->setFromWire (VideoConsoleOsc::parseMediaPlayMode (value));
    else
        return false;

    return true;
}

//==============================================================================
OverlaySlotBridgeSet::OverlaySlotBridgeSet (QuenlorTypes::OverlayInfo& slot, int slotIndex, Osc::Connection& connection)
{
    auto* c = &connection;
    auto* s = &slot;

    const auto send = [c, slotIndex] (const juce::String& key, const juce::String& value) {
        c->send (VideoConsoleOsc::makeOverlayFileMessage (slotIndex, key, value));
    };

    name = std::make_unique<OSCPropertyBridge<juce::String, juce::String>> (slot.name, [send] (const juce::String& v) { send ("name", v); });

    source = std::make_unique<OSCPropertyBridge<MultiLayerSource, MultiLayerSource>> (
        slot.source, [send] (const MultiLayerSource& v) {
            send ("source", VideoConsoleNames::layerSourceTypeName (v.kind));
            send ("source_file", v.getDisplayName());
        });

    const auto sendTransform = [send, s] (const QuenlorTypes::TransformInfo& v) {
        if (! s->transformSendHold.value)
            send ("transform", v.toWireText());
    };

    transform = std::make_unique<OSCPropertyBridge<QuenlorTypes::TransformInfo, QuenlorTypes::TransformInfo>> (slot.transform,
                                                                                                               sendTransform);

    transition = std::make_unique<OSCPropertyBridge<bool, bool>> (slot.fadeEnable,
                                                                  [send] (const bool& v) { send ("transition", v ? "fade" : "cut"); });

    transitionTime = std::make_unique<OSCPropertyBridge<int, int>> (slot.fadeMs,
                                                                    [send] (const int& v) { send ("transition_time", juce::String (v)); });

    holdConnection = slot.transformSendHold.changed.connect ([s, sendTransform] (const bool& held) {
        if (! held)
            sendTransform (s->transform.value);
    });
}

bool OverlaySlotBridgeSet::applyKey (const juce::String& key, const juce::String& value)
{
    if (key == "name")
        name->setFromWire (value);
    else if (key == "source")
        pendingSourceName = value;
    else if (key == "source_file")
        source->setFromWire (MultiLayerSource::fromName (pendingSourceName, value));
    else if (key == "file_path")
        source->setFromWire (MultiLayerSource (3, 0, value));
    else if (key == "transform")
        transform->setFromWire (parseBarSeparatedTriple (value));
    else if (key == "transition")
        transition->setFromWire (value == "fade");
    else if (key == "transition_time")
        transitionTime->setFromWire (value.isEmpty() ? 500 : parseLeadingInt (value));
    else
        return false;

    return true;
}

//==============================================================================
MediaMetaDataBridge::MediaMetaDataBridge (Property<Map>& metaData, Osc::Connection& connection)
{
    auto* c = &connection;

    bridge = std::make_unique<OSCPropertyBridge<Map, Map>> (metaData, [c] (const Map& map) {
        juce::OSCMessage m { juce::OSCAddressPattern (VideoConsoleKeys::mediaMetaAddress) };

        for (const auto& [key, value] : map)
        {
            m.addString (key);
            m.addString (juce::JSON::toString (value, true, 15));
        }

        c->send (m);
    });
}

bool MediaMetaDataBridge::handleMessage (const juce::OSCMessage& message)
{
    if (message.getAddressPattern().toString() != VideoConsoleKeys::mediaMetaAddress)
        return false;

    Map map;

    for (int i = 0; i + 1 < message.size(); i += 2)
        map.insert_or_assign (getOscStringArgument (message, i), VideoConsoleOsc::parseMetaDataValue (getOscStringArgument (message, i + 1)));

    bridge->setFromWire (map);
    return true;
}
