// Scenes and layers as the console reports them: "/show/scene/<s>/<key>" and
// "/show/scene/<s>/layer/<l>/<key>", each value one string argument.

#include "model/tables/VideoConsoleKeys.h"
#include "transport/osc/OscArguments.h"
#include "videoconsole/model/TextForms.h"
#include "videoconsole/osc/QuenlorOscRemoteControl.h"

namespace
{
    constexpr int sceneCount = 7;
    constexpr int layerCount = 10;

    /** Scene keys the console sends that the model does not keep. */
    bool isIgnoredSceneKey (const juce::String& key)
    {
        return key == "next_scene_type" || key == "next_scene" || key == "transition" || key == "transition_time";
    }
}

//==============================================================================
void QuenlorOscRemoteControl::createSceneBridges()
{
    for (int i = 0; i < (int) scenes.size(); ++i)
        sceneBridges.push_back (std::make_unique<SceneBridgeSet> (scenes[(size_t) i], i, oscConnection));

    extraSceneBridges = std::make_unique<SceneBridgeSet> (scratchScene, VideoConsoleOsc::extraSceneIndex, oscConnection);
}

SceneBridgeSet* QuenlorOscRemoteControl::sceneBridgesOf (int scene) const
{
    return juce::isPositiveAndBelow (scene, (int) sceneBridges.size()) ? sceneBridges[(size_t) scene].get() : nullptr;
}

QuenlorInfo::SceneInfo* QuenlorOscRemoteControl::sceneRecordOf (int scene)
{
    return juce::isPositiveAndBelow (scene, (int) scenes.size()) ? &scenes[(size_t) scene] : nullptr;
}

//==============================================================================
bool QuenlorOscRemoteControl::sendSceneCommand (int scene, const juce::String& key, const juce::String& value)
{
    return VideoConsoleOsc::sendSceneValue (oscConnection, scene, key, value);
}

bool QuenlorOscRemoteControl::sendSceneLayerCommand (int scene, int layer, const juce::String& key, const juce::String& value)
{
    return VideoConsoleOsc::sendLayerValue (oscConnection, scene, layer, key, value);
}

void QuenlorOscRemoteControl::sendLayerSource (int scene, int layer, int kind, const juce::String& sourceFile)
{
    VideoConsoleOsc::sendLayerSource (oscConnection, scene, layer, kind, sourceFile);
}

//==============================================================================
bool QuenlorOscRemoteControl::handleSceneMessage (juce::String subAddress, const juce::OSCMessage& message)
{
    auto path = subAddress.substring (6);   // after "scene/"
    const auto scene = takeLeadingIndex (path);

    if (scene < 1 || scene > sceneCount)
        return true;

    const auto value = getOscStringArgument (message, 0);

    if (VideoConsoleKeys::sceneAttributeNames.contains (path))
    {
        applySceneKey (scene - 1, path, value);
        return true;
    }

    if (isIgnoredSceneKey (path) || ! path.startsWith ("layer/"))
        return true;

    path = path.substring (6);   // after "layer/"

    if (path.startsWith ("clear"))
    {
        clearSceneLayers (scene - 1);
        return true;
    }

    const auto layer = takeLeadingIndex (path);

    if (layer < 1 || layer > layerCount)
        return true;

    applyLayerKey (scene - 1, layer - 1, path, value);

    // Any message about a layer, known key or not, marks its slot as used.
    scenes[(size_t) scene - 1].layers[(size_t) layer - 1].index.set (layer - 1);
    return true;
}

bool QuenlorOscRemoteControl::applySceneKey (int scene, const juce::String& key, const juce::String& value)
{
    auto* bridges = sceneBridgesOf (scene);

    if (bridges == nullptr || ! VideoConsoleKeys::sceneAttributeNames.contains (key))
        return false;

    if (key == "name")
    {
        bridges->name->setFromWire (value);
    }
    else if (key == "layout")
    {
        bridges->layout->setFromWire (VideoConsoleOsc::layoutFromText (value));
    }
    else if (key == "border_enable")
    {
        bridges->border.enable->setFromWire (value == "true");
    }
    else if (key == "border_size")
    {
        bridges->border.size->setFromWire (parseLeadingInt (value));
    }
    else if (key == "border_colour")
    {
        // The scene editor holds the colour while the user picks one.
        if (! scenes[(size_t) scene].borderColourReceiveHold.value)
            bridges->border.colour->setFromWire (VideoConsoleOsc::colourFromText (value));
    }
    else if (key == VideoConsoleKeys::cornerRadius)
    {
        bridges->cornerRadius->setFromWire (parseLeadingFloat (value));
    }

    return true;
}

bool QuenlorOscRemoteControl::applyLayerKey (int scene, int layer, const juce::String& key, const juce::String& value)
{
    auto* bridges = sceneBridgesOf (scene);

    if (bridges == nullptr || ! juce::isPositiveAndBelow (layer, (int) bridges->layers.size()))
        return true;

    auto& layerBridges = *bridges->layers[(size_t) layer];

    if (key == "source_file")
    {
        layerBridges.source->setFromWire (MultiLayerSource::fromName (pendingLayerSourceName, value));
    }
    else if (key == "name")
    {
        layerBridges.name->setFromWire (value);
    }
    else if (key == "source")
    {
        pendingLayerSourceName = value;
    }
    else if (key == "transform")
    {
        // A drag under way wins over what the console last knew.
        if (! scenes[(size_t) scene].layers[(size_t) layer].transformSendHold.value)
            layerBridges.transform->setFromWire (parseBarSeparatedTriple (value));
    }
    else if (key == VideoConsoleKeys::ptzPreset)
    {
        layerBridges.ptzPreset->setFromWire (VideoConsoleOsc::ptzPresetFromText (value));
    }

    return true;
}

// Straight to the model, not through the bridges' receive path: once a layer's index is -1 it
// sends nothing but its preset, so the only messages this causes are "ptzPreset" "-1" for the
// layers that had a preset. The scene's holds announce the whole clear once.
void QuenlorOscRemoteControl::clearSceneLayers (int scene)
{
    auto* sceneRecord = sceneRecordOf (scene);

    if (sceneRecord == nullptr)
        return;

    const auto appearanceScope = sceneRecord->appearanceHold->hold();
    const auto layerScope = sceneRecord->layerHold->hold();

    for (auto& layer : sceneRecord->layers)
    {
        layer.index.set (-1);
        layer.name.set ({});
        layer.transform.set ({});
        layer.transformSendHold.set (false);
        layer.source.set ({});
        layer.ptzPreset.set (-1);
    }
}
