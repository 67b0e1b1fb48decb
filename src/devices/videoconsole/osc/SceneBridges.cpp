#include "devices/videoconsole/osc/SceneBridges.h"

#include "devices/videoconsole/model/TextForms.h"
#include "devices/videoconsole/osc/OscSend.h"
#include "model/tables/VideoConsoleNames.h"

#include <limits>

namespace VideoConsoleOsc
{
    int oneBased (int index) noexcept
    {
        return index == std::numeric_limits<int>::max() ? index : index + 1;
    }

    juce::String sceneAddress (int sceneIndex)
    {
        return "/show/scene/" + juce::String (oneBased (sceneIndex)) + "/";
    }

    juce::String layerAddress (int sceneIndex, int layerIndex)
    {
        return sceneAddress (sceneIndex) + "layer/" + juce::String (oneBased (layerIndex)) + "/";
    }

    bool sendSceneValue (Osc::Connection& connection, int sceneIndex, const juce::String& key, const juce::String& value)
    {
        return sendOscMessage (connection, sceneAddress (sceneIndex) + key, { value });
    }

    bool sendLayerValue (Osc::Connection& connection, int sceneIndex, int layerIndex, const juce::String& key,
                         const juce::String& value)
    {
        return sendOscMessage (connection, layerAddress (sceneIndex, layerIndex) + key, { value });
    }

    void sendLayerSource (Osc::Connection& connection, int sceneIndex, int layerIndex, int kind,
                          const juce::String& sourceFile)
    {
        sendLayerValue (connection, sceneIndex, layerIndex, "source", VideoConsoleNames::layerSourceTypeName (kind));
        sendLayerValue (connection, sceneIndex, layerIndex, "source_file", sourceFile);
    }

    juce::String layoutText (int layout)
    {
        return juce::String ((juce::int64) layout + 1);
    }

    int layoutFromText (const juce::String& text)
    {
        if (text.isEmpty())
            return 0;

        const auto n = (juce::int64) parseLeadingInt (text) - 1;
        return (int) juce::jmax<juce::int64> (n, std::numeric_limits<int>::min());
    }

    juce::String colourText (juce::Colour colour)
    {
        return juce::String::toHexString ((int) colour.getARGB());
    }

    juce::Colour colourFromText (const juce::String& text)
    {
        juce::uint32 argb = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto digit = juce::CharacterFunctions::getHexDigitValue (p.getAndAdvance());

            if (digit >= 0)
                argb = (argb << 4) | (juce::uint32) digit;
        }

        return juce::Colour (argb);
    }

    int ptzPresetFromText (const juce::String& text)
    {
        return text.isEmpty() ? -1 : parseLeadingInt (text);
    }
}

namespace
{
    bool allLayersUsed (const QuenlorTypes::SceneInfo& scene)
    {
        for (const auto& layer : scene.layers)
            if (layer.index.value == -1)
                return false;

        return true;
    }
}

//==============================================================================
LayerBridgeSet::LayerBridgeSet (QuenlorTypes::LayerInfo& layer, int sceneIndex, int layerIndex,
                                Osc::Connection& connection)
{
    auto* l = &layer;
    auto* c = &connection;

    const auto inUse = [l] { return l->index.value != -1; };

    name = std::make_unique<OSCPropertyBridge<juce::String, juce::String>> (
        layer.name, [=] (const juce::String& v) {
            if (inUse())
                VideoConsoleOsc::sendLayerValue (*c, sceneIndex, layerIndex, "name", v);
        });

    source = std::make_unique<OSCPropertyBridge<MultiLayerSource, MultiLayerSource>> (
        layer.source, [=] (const MultiLayerSource& v) {
            if (inUse())
                VideoConsoleOsc::sendLayerSource (*c, sceneIndex, layerIndex, v.kind, v.getDisplayName());
        });

    const auto sendTransform = [=] (const QuenlorTypes::TransformInfo& v) {
        if (inUse() && ! l->transformSendHold.value)
            VideoConsoleOsc::sendLayerValue (*c, sceneIndex, layerIndex, "transform", v.toWireText());
    };

    transform = std::make_unique<OSCPropertyBridge<QuenlorTypes::TransformInfo, QuenlorTypes::TransformInfo>> (
        layer.transform, sendTransform);

    ptzPreset = std::make_unique<OSCPropertyBridge<int, int>> (layer.ptzPreset, [=] (const int& v) {
        VideoConsoleOsc::sendLayerValue (*c, sceneIndex, layerIndex, "ptzPreset", juce::String (v));
    });

    // The drag is over: the console gets the transform the drag ended on.
    sendHoldConnection = layer.transformSendHold.changed.connect ([=] (const bool& held) {
        if (! held)
            sendTransform (l->transform.value);
    });
}

//==============================================================================
SceneBridgeSet::SceneBridgeSet (QuenlorTypes::SceneInfo& scene, int index, Osc::Connection& connection)
    : sceneIndex (index)
{
    auto* s = &scene;
    auto* c = &connection;

    const auto sender = [c, index] (const juce::String& key) {
        return [c, index, key] (const juce::String& value) { VideoConsoleOsc::sendSceneValue (*c, index, key, value); };
    };

    name = std::make_unique<OSCPropertyBridge<juce::String, juce::String>> (scene.name, sender ("name"));

    layout = std::make_unique<OSCPropertyBridge<int, int>> (scene.layout, [send = sender ("layout")] (const int& v) {
        send (VideoConsoleOsc::layoutText (v));
    });

    border.enable = std::make_unique<OSCPropertyBridge<bool, bool>> (
        scene.borderEnable, [send = sender ("border_enable")] (const bool& v) { send (VideoConsoleOsc::boolText (v)); });

    border.size = std::make_unique<OSCPropertyBridge<int, int>> (
        scene.borderSize, [send = sender ("border_size")] (const int& v) { send (juce::String (v)); });

    border.colour = std::make_unique<OSCPropertyBridge<juce::Colour, juce::Colour>> (
        scene.borderColour, [send = sender ("border_colour")] (const juce::Colour& v) { send (VideoConsoleOsc::colourText (v)); });

    cornerRadius = std::make_unique<OSCPropertyBridge<float, float>> (
        scene.cornerRadius, [send = sender ("cornerRadius")] (const float& v) { send (formatGeneralFloat (v)); });

    addLayerConnection = scene.addLayer.connect ([s, c, index] {
        if (allLayersUsed (*s))
            return;

        VideoConsoleOsc::sendOscMessage (*c, "/show/addSceneLayer", { VideoConsoleOsc::oneBased (index), juce::String() });
    });

    deleteLayerConnection = scene.deleteLayer.connect ([s, c, index] (int layer) {
        // Freed at once, so the pages show the slot empty before the console answers.
        if (juce::isPositiveAndBelow (layer, (int) s->layers.size()))
            s->layers[(size_t) layer].index.set (-1);

        VideoConsoleOsc::sendOscMessage (*c, "/show/deleteSceneLayer", { VideoConsoleOsc::oneBased (index), VideoConsoleOsc::oneBased (layer) });
    });

    moveLayerConnection = scene.moveLayer.connect ([c, index] (std::pair<int, int> fromTo) {
        VideoConsoleOsc::sendOscMessage (*c, "/show/moveSceneLayer", { VideoConsoleOsc::oneBased (index), VideoConsoleOsc::oneBased (fromTo.first), VideoConsoleOsc::oneBased (fromTo.second) });
    });

    for (size_t i = 0; i < scene.layers.size(); ++i)
        layers.push_back (std::make_unique<LayerBridgeSet> (scene.layers[i], index, (int) i, connection));
}
