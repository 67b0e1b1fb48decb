#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/sceneeditor/BordersPanel.h"
#include "videoconsole/ui/sceneeditor/CompositionLookAndFeel.h"
#include "videoconsole/ui/sceneeditor/CompositionSelector.h"
#include "videoconsole/ui/sceneeditor/LayerButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class LayerSourceSelector;
class QuenlorInfo;
class VLZephanDialogues;
struct SceneEdit;

/** The scene builder's composition section for one scene of the selected console: the layout
    template, or for a custom scene its layers (order, sources, PTZ presets, deletion), and the
    scene's borders. It reads and writes the scene edit and the console's mirror model, bound
    while `active` is true. Rows are matched to layers by each layer's own index, never by
    their place in the list, since a deleted layer leaves a gap until the console repacks.
    Message thread only. */
class CompositionPanel : public juce::Component,
                         private juce::Button::Listener,
                         private juce::ComponentListener,
                         private juce::AsyncUpdater,
                         private juce::Timer
{
public:
    using LayerButton = ::LayerButton;
    using AddLayerButton = ::AddLayerButton;
    using CompositionSelector = ::CompositionSelector;
    using BordersPanel = ::BordersPanel;
    using ColourPicker = ::ColourPicker;
    using SwatchButton = ::SwatchButton;
    using ColourButton = ::ColourButton;
    using ThicknessSpinner = ::ThicknessSpinner;
    using CornersSpinner = ::CornersSpinner;

    /** All three must outlive the panel. */
    CompositionPanel (const VideoConsoleHandle&, SceneEdit& edit, VLZephanDialogues& dialogues);
    ~CompositionPanel() override;

    /** A custom scene holds at most this many layers made by the user. */
    static constexpr int maxUserLayers = 5;
    static constexpr int lockAfterRequestMs = 500;

    Property<bool> active { false };
    Property<int> requiredHeight { 0 };
    Property<bool> editable { true };
    sigslot::signal<juce::String> sourceMessage;

    void setActive (bool isActive);
    void clearConnections();
    void onLayoutChanged (int layout);
    void onSceneIndexChanged();
    void onEditableChanged (bool isEditable);
    void onSourceMenuVisible (bool visible);
    void rebuildLayerButtons();
    void updateSelection (int selectedLayer);
    void updateLayerSources();
    void updatePtzAvailability();
    void updateAddButton();
    void layoutHeight();
    void setLayerValue (int layerIndex, int preset);
    void assignLayerSource (int layerIndex, const juce::String& fileName);
    void removeLayer (int layerIndex);
    void commitLayerMove (int layerIndex);
    void showSourceMenu (int layerIndex);
    void showSourceMessage (const juce::String& text);

    void resized() override;

    /** The rows, in the order of the scene's slots. */
    const std::vector<std::unique_ptr<LayerButton>>& getLayerButtons() const noexcept { return layerButtons; }

    juce::Label layoutLabel;
    FillComponent separator { juce::Colour (0xff6c6c6cu), FillComponent::rectangle, 3.0f };
    std::unique_ptr<CompositionSelector> selector;
    std::unique_ptr<AddLayerButton> addButton;
    juce::Component layerContainer;
    std::unique_ptr<LayerSourceSelector> sourceSelector;
    std::unique_ptr<BordersPanel> bordersPanel;

private:
    void buttonClicked (juce::Button*) override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void handleAsyncUpdate() override;
    /** The lock after a request ends: the panel's own timer, so it stops with the panel. */
    void timerCallback() override;

    LayerButton* rowOfLayer (int layerIndex) const;
    void onRowClicked (int layerIndex);
    void writeRowPreset (int layerIndex, int preset);
    void bindToModel();
    void currentMoved();

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    SceneEdit& edit;
    VLZephanDialogues& dialogues;
    std::unique_ptr<CompositionLookAndFeel> lookAndFeel;
    std::vector<std::unique_ptr<LayerButton>> layerButtons;

    // Rows replaced by a rebuild that may have been started by one of their own signals: they
    // are deleted from the message loop, never inside that signal.
    std::vector<std::unique_ptr<LayerButton>> retiredButtons;
    juce::ComponentDragger dragger;
    juce::ComponentBoundsConstrainer constrainer;
    int lastDragY = -1;
    /** When the lock began (juce::Time::getMillisecondCounterHiRes). */
    double lockedAtMs = 0.0;

    std::vector<sigslot::scoped_connection> ownConnections, modelConnections;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CompositionPanel)
    JUCE_DECLARE_NON_COPYABLE (CompositionPanel)
};
