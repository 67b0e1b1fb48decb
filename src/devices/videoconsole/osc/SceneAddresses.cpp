// Scenes and layers as the console reports them: "/show/scene/<s>/<key>" and
// "/show/scene/<s>/layer/<l>/<key>", each value one string argument.

#include "devices/videoconsole/osc/SceneAddresses.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/TextForms.h"
#include "devices/videoconsole/model/VlzShow.h"
#include "devices/videoconsole/osc/SceneBridges.h"
#include "model/tables/VideoConsoleKeys.h"
#include "transport/osc/OscArguments.h"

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

namespace VideoConsoleOsc
{
    QuenlorTypes::SceneInfo* sceneRecordOf (QuenlorInfo& model, int scene)
    {
        return juce::isPositiveAndBelow (scene, (int) model.scenes.size()) ? &model.scenes[(size_t) scene] : nullptr;
    }

    //==============================================================================
    SceneAddresses::SceneAddresses (QuenlorInfo& modelToUse, Osc::Connection& connectionToUse)
        : model (modelToUse), connection (connectionToUse)
    {
        for (int i = 0; i < (int) model.scenes.size(); ++i)
            sceneBridges.push_back (std::make_unique<SceneBridgeSet> (model.scenes[(size_t) i], i, connection));

        extraSceneBridges = std::make_unique<SceneBridgeSet> (model.scratchScene, extraSceneIndex, connection);
    }

    SceneAddresses::~SceneAddresses() = default;

    SceneBridgeSet* SceneAddresses::sceneBridgesOf (int scene) const
    {
        return juce::isPositiveAndBelow (scene, (int) sceneBridges.size()) ? sceneBridges[(size_t) scene].get() : nullptr;
    }

    //==============================================================================
    bool SceneAddresses::sendSceneCommand (int scene, const juce::String& key, const juce::String& value)
    {
        return sendSceneValue (connection, scene, key, value);
    }

    bool SceneAddresses::sendSceneLayerCommand (int scene, int layer, const juce::String& key, const juce::String& value)
    {
        return sendLayerValue (connection, scene, layer, key, value);
    }

    void SceneAddresses::sendLayerSource (int scene, int layer, int kind, const juce::String& sourceFile)
    {
        VideoConsoleOsc::sendLayerSource (connection, scene, layer, kind, sourceFile);
    }

    //==============================================================================
    bool SceneAddresses::handleSceneMessage (juce::String path, const juce::OSCMessage& message)
    {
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
        model.scenes[(size_t) scene - 1].layers[(size_t) layer - 1].index.set (layer - 1);
        return true;
    }

    bool SceneAddresses::applySceneKey (int scene, const juce::String& key, const juce::String& value)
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
            bridges->layout->setFromWire (layoutFromText (value));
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
            if (! model.scenes[(size_t) scene].borderColourReceiveHold.value)
                bridges->border.colour->setFromWire (colourFromText (value));
        }
        else if (key == VideoConsoleKeys::cornerRadius)
        {
            bridges->cornerRadius->setFromWire (parseLeadingFloat (value));
        }

        return true;
    }

    bool SceneAddresses::applyLayerKey (int scene, int layer, const juce::String& key, const juce::String& value)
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
            if (! model.scenes[(size_t) scene].layers[(size_t) layer].transformSendHold.value)
                layerBridges.transform->setFromWire (parseBarSeparatedTriple (value));
        }
        else if (key == VideoConsoleKeys::ptzPreset)
        {
            layerBridges.ptzPreset->setFromWire (ptzPresetFromText (value));
        }

        return true;
    }

    void SceneAddresses::applyShowScenes (const VlzShow& show)
    {
        const auto present = juce::jmin ((int) show.scenes.size(), sceneCount);

        for (int i = 0; i < sceneCount; ++i)
        {
            for (const auto& key : VideoConsoleKeys::sceneAttributeNames)
                applySceneKey (i, key, show.getSceneAttribute ((size_t) i, key));

            auto& layers = model.scenes[(size_t) i].layers;
            const auto layersInShow = i < present ? show.getLayerCount ((size_t) i) : 0;

            for (int j = 0; j < (int) layers.size(); ++j)
            {
                if (i < present)
                    for (const auto& key : VideoConsoleKeys::layerAttributeNames)
                        applyLayerKey (i, j, key, show.getLayerAttribute ((size_t) i, (size_t) j, key));

                layers[(size_t) j].index.set (j < layersInShow ? j : -1);
            }
        }
    }

    // Straight to the model, not through the bridges' receive path: once a layer's index is -1
    // it sends nothing of its name, transform or source. Its preset, which a layer sends
    // whatever its index, is taken as the console's own word, so the clear the console reported
    // sends it nothing back. The scene's holds announce the whole clear once.
    void SceneAddresses::clearSceneLayers (int scene)
    {
        auto* sceneRecord = sceneRecordOf (model, scene);

        if (sceneRecord == nullptr)
            return;

        const auto appearanceScope = sceneRecord->appearanceHold->hold();
        const auto layerScope = sceneRecord->layerHold->hold();

        auto* bridges = sceneBridgesOf (scene);

        for (size_t j = 0; j < sceneRecord->layers.size(); ++j)
        {
            auto& layer = sceneRecord->layers[j];
            layer.index.set (-1);
            layer.name.set ({});
            layer.transform.set ({});
            layer.transformSendHold.set (false);
            layer.source.set ({});

            if (bridges != nullptr && j < bridges->layers.size())
                bridges->layers[j]->ptzPreset->setFromWire (-1);
            else
                layer.ptzPreset.set (-1);
        }
    }
}
