#include "videoconsole/ui/sceneeditor/CompositionDisplay.h"

#include "core/BoundedNumbers.h"
#include "devices/videoconsole/device/QuenlorLayouts.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/sceneeditor/CompositionSelector.h"
#include "videoconsole/ui/sceneeditor/SafeAreaGuides.h"
#include "videoconsole/ui/sceneeditor/SceneEdit.h"
#include "videoconsole/ui/transform/TransformEditor.h"
#include "videoconsole/ui/transform/TransformHandles.h"

CompositionDisplay::LayerDisplay::LayerDisplay (int index) : layerIndex (index)
{
    setInterceptsMouseClicks (false, false);
    highlightConnection = highlighted.changed.connect ([this] (bool) { repaint(); });
}

CompositionDisplay::LayerDisplay::~LayerDisplay() = default;

void CompositionDisplay::LayerDisplay::paint (juce::Graphics& g)
{
    if (! highlighted.get())
        return;

    g.setColour (juce::Colour (0x991fd6efu));
    g.drawRect (getLocalBounds(), 12);
}

CompositionDisplay::CustomLayerDisplay::CustomLayerDisplay (QuenlorTypes::LayerInfo& l, int index) : LayerDisplay (index), layer (l)
{
    connections.emplace_back (layer.transform.changed.connect ([this] (const QuenlorTypes::TransformInfo&) { updateBounds(); }));
    updateBounds();
}

CompositionDisplay::CustomLayerDisplay::~CustomLayerDisplay() = default;

void CompositionDisplay::CustomLayerDisplay::updateBounds()
{
    // A transform with a negative size draws nothing; any other is placed within bounds.
    const auto b = layer.transform.get().target;
    setBounds (b.getWidth() < 0 || b.getHeight() < 0 ? juce::Rectangle<int>() : TransformHandles::onScreen (b));
    repaint();
}

CompositionDisplay::CompositionDisplay (const VideoConsoleHandle& s, SceneEdit& e) : console (s), edit (e), layerEditor (std::make_unique<TransformEditor> (0))
{
    addChildComponent (*layerEditor);
    setSize (1920, 1080);
    fixedConnections.emplace_back (active.changed.connect ([this] (bool on) { onActiveChanged (on); }));
    fixedConnections.emplace_back (editable.changed.connect ([this] (bool) { repaint(); }));
    fixedConnections.emplace_back (layerEditor->dragging.changed.connect ([this] (bool) { updateEditable(); }));
    fixedConnections.emplace_back (layerEditor->guidePath.changed.connect ([this] (const juce::Path&) { repaint(); }));
}

CompositionDisplay::~CompositionDisplay()
{
    selectedConnections.clear();
    layerConnections.clear();
    sceneConnections.clear();
    fixedConnections.clear();
    layerEditor.reset();
    layerDisplays.clear();
}

size_t CompositionDisplay::sceneConnectionCount() const noexcept
{
    return sceneConnections.size() + layerConnections.size() + selectedConnections.size();
}

void CompositionDisplay::onActiveChanged (bool on)
{
    sceneConnections.clear();
    layerConnections.clear();

    if (! on)
    {
        selectLayer (-1);
        return;
    }

    sceneConnections.emplace_back (edit.scene.layout.changed.connect ([this] (int) { refreshAll(); }));
    sceneConnections.emplace_back (edit.selectedLayer.changed.connect ([this] (int l) { selectLayer (l); }));
    sceneConnections.emplace_back (edit.hoveredLayer.changed.connect ([this] (int) { updateLayerHighlights(); }));
    sceneConnections.emplace_back (edit.sceneIndex.changed.connect ([this] (int) { rebuildLayers(); }));

    for (auto& layer : edit.scene.layers)
        layerConnections.emplace_back (layer.index.changed.connect ([this] (int) { rebuildLayers(); }));

    rebuildLayers();
    selectLayer (edit.selectedLayer.get());
}

void CompositionDisplay::rebuildLayers()
{
    for (auto& d : layerDisplays)
        removeChildComponent (d.get());

    layerDisplays.clear();

    const int layout = edit.scene.layout.get();
    const QuenlorLayouts::Layout* layoutTemplate = nullptr;

    if (layout != -1)
        layoutTemplate = findLayoutTemplate (console.layouts(), layout);

    for (int i = 0; i < (int) edit.scene.layers.size(); ++i)
    {
        auto& layer = edit.scene.layers[(size_t) i];

        if (layer.index.get() == -1)
            continue;

        if (layout == -1)
        {
            layerDisplays.push_back (std::make_unique<CustomLayerDisplay> (layer, i));
            continue;
        }

        auto d = std::make_unique<LayerDisplay> (i);
        const int n = layoutTemplate != nullptr ? (int) layoutTemplate->rectangles.size() : 0;

        if (i < n)
        {
            // A saved scene lists its template's rectangles from the back.
            // The catalogue's numbers are the console's: the crop's size is taken in double, so
            // no difference or product of them overflows on its way to a pixel.
            const auto& r = layoutTemplate->rectangles[(size_t) (edit.sceneIndex.get() == -1 ? i : n - 1 - i)];
            const auto scaled = [&r] (int from, int to) { return Bounded::length (((double) to - (double) from) * (double) r.scale); };
            d->setBounds (Bounded::pixel (r.left), Bounded::pixel (r.top), scaled (r.cropL, r.cropR), scaled (r.cropT, r.cropB));
        }

        layerDisplays.push_back (std::move (d));
    }

    for (auto it = layerDisplays.rbegin(); it != layerDisplays.rend(); ++it)
        addAndMakeVisible (it->get());

    selectLayer (edit.selectedLayer.get());
}

void CompositionDisplay::selectLayer (int l)
{
    selectedConnections.clear();
    auto& editor = *layerEditor;
    editor.cancelDrag();
    editor.editMode.set (moveLayer);
    bool show = false;

    if (edit.scene.layout.get() == -1)
    {
        TransformEditState::Targets targets;

        for (int i = 0; i < (int) edit.scene.layers.size(); ++i)
            if (i != l && edit.scene.layers[(size_t) i].index.get() != -1)
                targets.push_back (edit.scene.layers[(size_t) i].transform.get().target);

        editor.snapTargets.set (targets);
        show = juce::isPositiveAndBelow (l, (int) edit.scene.layers.size());

        if (show)
        {
            auto& layer = edit.scene.layers[(size_t) l];
            bindProperties (layer.transform, editor.transform, &selectedConnections);
            selectedConnections.emplace_back (editor.dragging.changed.connect (&Property<bool>::set, &layer.transformSendHold));
        }
    }

    // Shown only while active: an inactive display holds nothing of the scene.
    show = show && active.get();

    if (! show)
        selectedConnections.clear();

    editor.shown.set (show);

    if (show)
    {
        editor.toFront (true);
    }

    updateLayerHighlights();
}

void CompositionDisplay::updateEditable() { editable.set (edit.scene.layout.get() == -1 && layerEditor->dragging.get()); }

void CompositionDisplay::updateLayerHighlights()
{
    const bool templateLayout = edit.scene.layout.get() != -1;

    // Each display is matched by its own layer, not by its place in the list.
    for (auto& d : layerDisplays)
        d->highlighted.set (d->layerIndex == edit.hoveredLayer.get() || (templateLayout && d->layerIndex == edit.selectedLayer.get()));
}

void CompositionDisplay::refreshAll()
{
    rebuildLayers();
    updateEditable();
    updateLayerHighlights();
}

void CompositionDisplay::paintOverChildren (juce::Graphics& g)
{
    if (editable.get())
        drawSafeAreaGuides (g, getLocalBounds());

    const auto guides = layerEditor->guidePath.get();

    if (! guides.isEmpty())
    {
        g.setColour (juce::Colour (0xffff0000u));
        g.fillPath (guides);
    }
}
