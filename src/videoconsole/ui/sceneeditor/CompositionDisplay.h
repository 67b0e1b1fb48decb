#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class TransformEditor;
struct SceneEdit;

namespace QuenlorTypes
{
    struct LayerInfo;
}

/** The composition layer of the scene builder's picture, canvas-sized (1920 x 1080): where each
    used layer of the edited scene sits, from the console's layout template or, in a free layout,
    from the layers' own transforms; the hovered and selected layers highlighted; and in a free
    layout an editor on the selected layer. Message thread only; must not outlive the
    `SceneEdit` or the `Session`. */
class CompositionDisplay : public juce::Component
{
public:
    /** The rectangle of one used layer, outlined while highlighted. */
    class LayerDisplay : public juce::Component
    {
    public:
        explicit LayerDisplay (int layerIndex);
        ~LayerDisplay() override;

        void paint (juce::Graphics&) override;

        Property<bool> highlighted { false };
        const int layerIndex;

    private:
        sigslot::scoped_connection highlightConnection;
    };

    /** A layer of a free layout: it follows the layer's transform. */
    class CustomLayerDisplay : public LayerDisplay
    {
    public:
        CustomLayerDisplay (QuenlorTypes::LayerInfo& layer, int layerIndex);
        ~CustomLayerDisplay() override;

    private:
        void updateBounds();

        QuenlorTypes::LayerInfo& layer;
        std::vector<sigslot::scoped_connection> connections;
    };

    CompositionDisplay (const VideoConsoleHandle&, SceneEdit&);
    ~CompositionDisplay() override;

    void paintOverChildren (juce::Graphics&) override;

    Property<bool> active { false };

    /** True while a layer of a free layout is dragged: the safe-area guides show. */
    Property<bool> editable { false };

    TransformEditor& getLayerEditor() noexcept { return *layerEditor; }
    const std::vector<std::unique_ptr<LayerDisplay>>& getLayerDisplays() const noexcept { return layerDisplays; }

    void rebuildLayers();
    void selectLayer (int layerIndex);
    void updateEditable();
    void updateLayerHighlights();
    void refreshAll();

    /** How many connections to the edited scene the display holds. */
    size_t sceneConnectionCount() const noexcept;

private:
    void onActiveChanged (bool);

    VideoConsoleHandle console;
    SceneEdit& edit;
    std::vector<std::unique_ptr<LayerDisplay>> layerDisplays;
    std::unique_ptr<TransformEditor> layerEditor;
    std::vector<sigslot::scoped_connection> fixedConnections, sceneConnections, layerConnections, selectedConnections;
};
