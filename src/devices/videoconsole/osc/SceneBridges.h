#pragma once

#include "devices/videoconsole/model/ShowRecords.h"
#include "devices/videoconsole/osc/OscPropertyBridge.h"
#include "transport/osc/OscConnection.h"

#include <memory>
#include <vector>

// Scenes and layers on the wire: "/show/scene/<s>/<key>" and "/show/scene/<s>/layer/<l>/<key>"
// with the 1-based scene and layer numbers, each value one string argument both ways.

namespace VideoConsoleOsc
{
    /** The scene number of the model's extra scene record on the wire is this + 1 (1000); the
        console never reports it, as received scene numbers above 7 are not applied. */
    inline constexpr int extraSceneIndex = 999;

    /** A 0-based model index as its 1-based wire number (saturating, never overflowing). */
    int oneBased (int index) noexcept;

    /** "/show/scene/<scene + 1>/" */
    juce::String sceneAddress (int sceneIndex);

    /** "/show/scene/<scene + 1>/layer/<layer + 1>/" */
    juce::String layerAddress (int sceneIndex, int layerIndex);

    bool sendSceneValue (Osc::Connection& connection, int sceneIndex, const juce::String& key, const juce::String& value);
    bool sendLayerValue (Osc::Connection& connection, int sceneIndex, int layerIndex, const juce::String& key,
                         const juce::String& value);

    /** "source" with the kind's first name, then "source_file" with the source file text. */
    void sendLayerSource (Osc::Connection& connection, int sceneIndex, int layerIndex, int kind,
                          const juce::String& sourceFile);

    // The value texts of the scene and layer keys that are not plain texts.

    /** The 1-based layout number as decimal text. */
    juce::String layoutText (int layout);

    /** Empty text gives 0; otherwise the decimal value minus 1 (so text that is not a number
        gives -1). */
    int layoutFromText (const juce::String& text);

    /** The 32-bit ARGB value in lower-case hexadecimal digits, without leading zeros. */
    juce::String colourText (juce::Colour colour);

    /** The hexadecimal digits of the text read in order as a 32-bit ARGB value: other
        characters are skipped, only the last eight digits count, no digit gives 0. */
    juce::Colour colourFromText (const juce::String& text);

    /** Empty text gives -1 (no preset); otherwise the decimal value. */
    int ptzPresetFromText (const juce::String& text);
}

/** The bridges of one layer of a scene. A layer whose `index` is -1 is an empty slot: it sends
    its name, source and transform only while it is in use, its preset always. A transform
    changed while `transformSendHold` is true (a drag) is not sent; the current one is sent
    once when the hold drops. */
class LayerBridgeSet
{
public:
    LayerBridgeSet (QuenlorTypes::LayerInfo& layer, int sceneIndex, int layerIndex, Osc::Connection& connection);

    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> name;
    std::unique_ptr<OSCPropertyBridge<MultiLayerSource, MultiLayerSource>> source;
    std::unique_ptr<OSCPropertyBridge<QuenlorTypes::TransformInfo, QuenlorTypes::TransformInfo>> transform;
    std::unique_ptr<OSCPropertyBridge<int, int>> ptzPreset;
    sigslot::scoped_connection sendHoldConnection;

private:
    JUCE_DECLARE_NON_COPYABLE (LayerBridgeSet)
};

/** The bridges of one scene record and its ten layers, and the scene's layer commands: adding
    a layer (only while fewer than ten are in use), deleting one (its slot is freed at once,
    whether or not the link is open) and moving one. */
class SceneBridgeSet
{
public:
    SceneBridgeSet (QuenlorTypes::SceneInfo& scene, int sceneIndex, Osc::Connection& connection);

    struct BorderBridges
    {
        std::unique_ptr<OSCPropertyBridge<bool, bool>> enable;
        std::unique_ptr<OSCPropertyBridge<int, int>> size;
        std::unique_ptr<OSCPropertyBridge<juce::Colour, juce::Colour>> colour;
    };

    const int sceneIndex;
    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> name;
    std::unique_ptr<OSCPropertyBridge<int, int>> layout;
    BorderBridges border;
    std::unique_ptr<OSCPropertyBridge<float, float>> cornerRadius;
    sigslot::scoped_connection addLayerConnection, deleteLayerConnection, moveLayerConnection;
    std::vector<std::unique_ptr<LayerBridgeSet>> layers;

private:
    JUCE_DECLARE_NON_COPYABLE (SceneBridgeSet)
};
