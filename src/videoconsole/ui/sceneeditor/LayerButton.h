#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** One layer of the edited scene in the composition section: its template element name and
    its source, a handle that drags it to another row, source and delete buttons while the
    pointer is over it (custom layouts), a drop target for media files, and for a PTZ camera
    a row of nine preset buttons. It only raises signals and changes its own properties; the
    composition panel writes the model. Message thread only. */
class LayerButton : public juce::TextButton,
                    public juce::DragAndDropTarget
{
public:
    /** The pointers are the panel's and the scene's and must outlive the row. */
    LayerButton (const juce::String& label, juce::Colour highlight, Property<bool>* editable, Property<int>* layout,
                 juce::ComponentDragger* dragger, juce::ComponentBoundsConstrainer* constrainer, juce::int64 layerCount,
                 int layerIndex);
    ~LayerButton() override;

    static constexpr int rowHeight = 24, rowWithPresetsHeight = 49;

    Property<int> preferredHeight { 0 };
    Property<bool> ptzAvailable { false };
    Property<bool> selected { false };
    Property<bool> dragging { false };
    Property<juce::String> sourceText;
    Property<int> ptzPreset { -1 };   // -1 none, 0..7 presets 1..8
    Property<int> order { -1 };

    sigslot::signal<> deleteClicked, sourceClicked;
    sigslot::signal<juce::String> fileDropped;
    sigslot::signal<> entered, exited;

    /** The layer's own index in its scene, which this row shows. */
    int getLayerIndex() const noexcept { return layerIndex; }
    const juce::String& getLabel() const noexcept { return label; }

    void setSelected (bool isSelected);
    void updateHoverButtons();
    void updatePresetRow();
    void showPtzPreset (int preset);
    void setEditable (bool isEditable);
    void onLayoutChanged (int layout);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;
    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    juce::DrawableButton reorderHandle { "reorder", juce::DrawableButton::ImageStretched };
    juce::DrawableButton sourceButton { "source", juce::DrawableButton::ImageStretched };
    juce::DrawableButton deleteButton { "delete", juce::DrawableButton::ImageStretched };
    std::vector<std::unique_ptr<juce::TextButton>> presetButtons;

private:
    void setDragHoverColours (bool hovering);

    Property<bool>* editable;
    Property<int>* layout;
    juce::ComponentDragger* dragger;
    juce::ComponentBoundsConstrainer* constrainer;
    juce::String label;
    juce::Colour highlight;
    juce::int64 layerCount;
    int layerIndex;
    juce::String dragHoverName;
    sigslot::scoped_connection editableConnection;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (LayerButton)
};

/** The "+" above the layer rows of a custom layout. */
class AddLayerButton : public juce::Button
{
public:
    AddLayerButton();
    ~AddLayerButton() override;

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;
};

/** Whether a media library drag carries a picture or a video clip. */
bool isLayerMediaDescription (const juce::String& description);
