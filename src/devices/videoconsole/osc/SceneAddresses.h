#pragma once

#include <juce_osc/juce_osc.h>

#include <memory>
#include <vector>

class QuenlorInfo;
class SceneBridgeSet;
class VlzShow;

namespace QuenlorTypes
{
    struct SceneInfo;
}

namespace Osc
{
    class Connection;
}

namespace VideoConsoleOsc
{
    /** The model's scene record of the 0-based index; nullptr outside 0 to 6. */
    QuenlorTypes::SceneInfo* sceneRecordOf (QuenlorInfo& model, int scene);

    /** The scenes and their layers: the bridge sets of the model's seven scenes and of its
        scratch scene (sent as scene number 1000), and the receive handler of
        "/show/scene/<s>/<key>" and "/show/scene/<s>/layer/<l>/<key>", each value one string
        argument. Received values are applied without echo. The model and the connection must
        outlive it. */
    class SceneAddresses
    {
    public:
        SceneAddresses (QuenlorInfo& model, Osc::Connection& connection);
        ~SceneAddresses();

        bool sendSceneCommand (int scene, const juce::String& key, const juce::String& value);
        bool sendSceneLayerCommand (int scene, int layer, const juce::String& key, const juce::String& value);
        void sendLayerSource (int scene, int layer, int kind, const juce::String& sourceFile);

        /** The address after "/show/scene/". Always handled; scene numbers outside 1 to 7 and
            layer numbers outside 1 to 10 apply nothing. */
        bool handleSceneMessage (juce::String path, const juce::OSCMessage& message);

        /** One scene key with its text value, applied without echo. False for a key that is
            not a scene key. */
        bool applySceneKey (int scene, const juce::String& key, const juce::String& value);

        /** One layer key with its text value, applied without echo. A "source" is held until
            the next "source_file", which applies both. Every key counts as handled. */
        bool applyLayerKey (int scene, int layer, const juce::String& key, const juce::String& value);

        /** The scenes of a show document: every scene key of the seven scenes (empty for a
            scene the show lacks), the ten layers' keys of each scene it has, and each layer's
            index: its place while the scene has that layer, else -1. */
        void applyShowScenes (const VlzShow& show);

    private:
        SceneBridgeSet* sceneBridgesOf (int scene) const;
        void clearSceneLayers (int scene);

        QuenlorInfo& model;
        Osc::Connection& connection;

        std::vector<std::unique_ptr<SceneBridgeSet>> sceneBridges;
        std::unique_ptr<SceneBridgeSet> extraSceneBridges;

        /** The source kind name of the last "source" received, for the next "source_file".
            One per console, not per layer: the console sends the two back to back. */
        juce::String pendingLayerSourceName;

        JUCE_DECLARE_NON_COPYABLE (SceneAddresses)
    };
}
