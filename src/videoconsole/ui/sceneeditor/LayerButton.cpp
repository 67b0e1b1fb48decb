#include "videoconsole/ui/sceneeditor/LayerButton.h"

#include "devices/videoconsole/model/SourceNames.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/kit/MediaDragText.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr juce::uint32 rowTextColour = 0xffb7b7b7, rowAccent = 0xff1fd6ef;

    std::unique_ptr<juce::Drawable> layerRowIcon (const char* name, juce::Colour from, juce::Colour to)
    {
        auto icon = VelmaroResources::createDrawable (juce::String ("sceneeditor/") + name + ".svg");

        if (icon == nullptr)
            return std::make_unique<juce::DrawableComposite>();

        icon->replaceColour (from, to);
        return icon;
    }
}

bool isLayerMediaDescription (const juce::String& description)
{
    auto extensions = getImageFileExtensions();
    const auto& video = getVideoFileExtensions();
    extensions.insert (extensions.end(), video.begin(), video.end());
    return readMediaDragText (description, extensions).isNotEmpty();
}

//==============================================================================
LayerButton::LayerButton (const juce::String& l, juce::Colour h, Property<bool>* e, Property<int>* lay, juce::ComponentDragger* d,
                          juce::ComponentBoundsConstrainer* c, juce::int64 count, int index)
    : editable (e), layout (lay), dragger (d), constrainer (c), label (l), highlight (h), layerCount (count), layerIndex (index)
{
    setTriggeredOnMouseDown (true);
    setComponentID (CorvaneStyles::outlinedStyle);
    setColour (textColourOffId, juce::Colour (rowTextColour));
    setColour (textColourOnId, highlight);
    setColour (buttonColourId, juce::Colours::black);
    setColour (buttonOnColourId, juce::Colours::black);
    getProperties().set (CorvaneStyles::fontSizeKey, 14.0);
    getProperties().set (CorvaneStyles::cornerSizeKey, 3.0);

    {
        const auto icon = layerRowIcon ("reorder-handle", juce::Colours::black, juce::Colour (rowTextColour));
        const auto on = layerRowIcon ("reorder-handle", juce::Colours::black, juce::Colour (rowAccent));
        reorderHandle.setImages (icon.get(), icon.get(), icon.get(), icon.get(), on.get());
        reorderHandle.setMouseCursor (juce::MouseCursor::TopEdgeResizeCursor);
        addAndMakeVisible (reorderHandle);
    }
    {
        const auto icon = layerRowIcon ("layer-source", juce::Colours::black, juce::Colours::black);
        const auto on = layerRowIcon ("layer-source", juce::Colours::white, juce::Colour (rowAccent));
        sourceButton.setImages (icon.get(), icon.get(), icon.get(), icon.get(), on.get());
        sourceButton.onClick = [this] { sourceClicked(); };
        addAndMakeVisible (sourceButton);
    }
    {
        const auto icon = layerRowIcon ("layer-delete", juce::Colours::black, juce::Colour (0xfffb4c41u));
        deleteButton.setImages (icon.get());
        deleteButton.onClick = [this] { deleteClicked(); };
        addAndMakeVisible (deleteButton);
    }

    for (int v = -1; v <= 7; ++v)
    {
        auto b = std::make_unique<juce::TextButton> (v == -1 ? juce::String (juce::CharPointer_UTF8 ("\xe2\x97\x8f")) : juce::String (v + 1));
        b->setColour (textColourOffId, juce::Colours::white);
        b->setColour (textColourOnId, juce::Colour (0xff375266u));
        b->setColour (buttonColourId, juce::Colour (0xff375266u));
        b->setColour (buttonOnColourId, juce::Colours::white);

        if (v == -1)
            b->getProperties().set (CorvaneStyles::symbolsKey, true);

        b->getProperties().set (CorvaneStyles::fontSizeKey, v == -1 ? 8.0 : 12.0);
        b->getProperties().set (CorvaneStyles::cornerSizeKey, 2.14);
        b->onClick = [this, v] { ptzPreset.set (v); };
        addChildComponent (*b);
        presetButtons.push_back (std::move (b));
    }

    // The row hears its children's pointer: the handle drags it, and the hover follows the
    // pointer over the small buttons. Not itself: it would hear its own presses twice.
    for (auto* child : getChildren())
        child->addMouseListener (this, false);

    connections.emplace_back (ptzAvailable.changed.connect ([this] (bool) { updatePresetRow(); }));
    connections.emplace_back (ptzPreset.changed.connect ([this] (int v) { showPtzPreset (v); }));
    connections.emplace_back (selected.changed.connect ([this] (bool s) { setSelected (s); }));
    connections.emplace_back (sourceText.changed.connect ([this] (const juce::String& t) { setButtonText (t); }));
    editableConnection = editable->changed.connect ([this] (bool isEditable) { setEditable (isEditable); });

    setButtonText (sourceText.get());
    onLayoutChanged (layout->get());
    showPtzPreset (ptzPreset.get());
    setEditable (editable->get());
}

LayerButton::~LayerButton()
{
    editableConnection.disconnect();
    connections.clear();

    for (auto* child : getChildren())
        child->removeMouseListener (this);
}

void LayerButton::onLayoutChanged (int newLayout)
{
    reorderHandle.setVisible (newLayout == -1 && layerCount > 1);
    setSelected (selected.get());
    updateHoverButtons();
}

void LayerButton::setSelected (bool s)
{
    setToggleState (s, juce::dontSendNotification);
    const auto custom = s && layout->get() == -1;
    reorderHandle.setToggleState (custom, juce::dontSendNotification);
    sourceButton.setToggleState (custom, juce::dontSendNotification);
    updatePresetRow();
}

void LayerButton::updatePresetRow()
{
    const auto shown = selected.get() && ptzAvailable.get();

    for (auto& b : presetButtons)
        b->setVisible (shown);

    preferredHeight.set (shown ? rowWithPresetsHeight : rowHeight);
}

void LayerButton::showPtzPreset (int v)
{
    for (size_t n = 0; n < presetButtons.size(); ++n)
        presetButtons[n]->setToggleState ((int) n == v + 1, juce::dontSendNotification);
}

void LayerButton::setEditable (bool e)
{
    reorderHandle.setEnabled (e);
    reorderHandle.setAlpha (e ? 1.0f : 0.5f);
    sourceButton.setEnabled (e);
    deleteButton.setEnabled (e);
}

void LayerButton::updateHoverButtons()
{
    bool hovered = false;

    for (auto& source : juce::Desktop::getInstance().getMouseSources())
    {
        auto* under = source.getComponentUnderMouse();
        const auto over = under != nullptr && (under == this || isParentOf (under));
        hovered = hovered || (over && (source.isDragging() || ! source.isTouch()));
    }

    const auto shown = hovered && layout->get() == -1;
    sourceButton.setVisible (shown);
    deleteButton.setVisible (shown);
}

void LayerButton::mouseEnter (const juce::MouseEvent&)
{
    updateHoverButtons();
    entered();
}

void LayerButton::mouseExit (const juce::MouseEvent&)
{
    updateHoverButtons();
    exited();
}

void LayerButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == &reorderHandle)
    {
        if (! reorderHandle.isEnabled())
            return;

        toFront (true);
        dragging.set (true);
        dragger->startDraggingComponent (this, e);
    }
    else if (e.eventComponent == this)
    {
        juce::TextButton::mouseDown (e);
    }
}

void LayerButton::mouseDrag (const juce::MouseEvent& e)
{
    if (e.eventComponent == &reorderHandle && dragging.get())
        dragger->dragComponent (this, e, constrainer);
    else if (e.eventComponent == this)
        juce::TextButton::mouseDrag (e);
}

void LayerButton::mouseUp (const juce::MouseEvent& e)
{
    // A drag never clicks the row.
    if (! dragging.get() && e.eventComponent == this)
        juce::TextButton::mouseUp (e);

    if (e.eventComponent == this || e.eventComponent == &reorderHandle)
        dragging.set (false);
}

void LayerButton::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto top = std::min (h, rowHeight);
    reorderHandle.setBounds (0, 0, std::min (w, 20), top);

    auto remaining = w;
    const auto deleteSide = std::min (top, remaining);
    deleteButton.setBounds (w - deleteSide, 0, deleteSide, deleteSide);
    remaining -= deleteSide;
    const auto sourceSide = std::min (top, remaining);
    sourceButton.setBounds (w - deleteSide - sourceSide, 0, sourceSide, sourceSide);

    const auto n = (int) presetButtons.size();
    const auto bw = std::max (0, std::min (20, w - 7)), bh = std::max (0, std::min (18, h - rowHeight));
    const auto gap = (double) (w - 20 * n) / (double) (n + 1);

    for (int k = 0; k < n; ++k)
        presetButtons[(size_t) k]->setBounds (juce::roundToInt (gap + k * (gap + 20.0)), rowHeight, bw, bh);
}

void LayerButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto on = getToggleState();
    getLookAndFeel().drawButtonBackground (g, *this, findColour (on ? buttonOnColourId : buttonColourId), isHighlighted, isDown);

    juce::Rectangle<int> area (0, 0, getWidth(), std::min (getHeight(), rowHeight));
    const auto font = makeVideoFont (16.0f);
    g.setFont (font);

    if (label.isNotEmpty())
    {
        g.setColour (on ? highlight : juce::Colour (rowTextColour));
        g.drawText (label, juce::Rectangle<int> (8, 0, getWidth() - 16, area.getHeight()), juce::Justification::centredLeft, true);
        const auto labelWidth = (int) std::ceil (font.getStringWidthFloat (label));
        const auto skip = 8 + std::min (area.getWidth(), labelWidth + 8);
        area.removeFromLeft (std::min (skip, area.getWidth()));
    }

    auto justification = juce::Justification (juce::Justification::centred);

    if (layout->get() == -1)
        area = area.withTrimmedLeft (std::min (47, area.getWidth())).withTrimmedRight (std::min (47, std::max (0, area.getWidth() - 47)));
    else if (font.getStringWidthFloat (getButtonText()) > (float) area.getWidth())
        justification = juce::Justification::centredLeft;

    auto colour = findColour (on ? textColourOnId : textColourOffId);
    const auto* parent = getParentComponent();

    if (! isEnabled() || (parent != nullptr && ! parent->isEnabled()))
        colour = colour.withMultipliedAlpha (0.5f);

    g.setColour (colour);
    g.drawFittedText (getButtonText(), area, justification, 1, 1.0f);
}

//==============================================================================
void LayerButton::setDragHoverColours (bool hovering)
{
    setColour (textColourOffId, juce::Colour (rowTextColour));
    setColour (buttonColourId, hovering ? juce::Colour (0xff6c6c6cu) : juce::Colours::black);
    setColour (buttonOnColourId, hovering ? juce::Colour (0xff6c6c6cu) : juce::Colours::black);
}

bool LayerButton::isInterestedInDragSource (const SourceDetails& details)
{
    return isLayerMediaDescription (details.description.toString());
}

void LayerButton::itemDragEnter (const SourceDetails& details)
{
    setDragHoverColours (true);
    dragHoverName = readMediaDragText (details.description);
    setButtonText (dragHoverName);
    repaint();
}

void LayerButton::itemDragExit (const SourceDetails&)
{
    setDragHoverColours (false);
    dragHoverName = {};
    setButtonText (sourceText.get());
    repaint();
}

void LayerButton::itemDropped (const SourceDetails&)
{
    setDragHoverColours (false);
    const auto name = dragHoverName;
    dragHoverName = {};
    repaint();
    fileDropped (name);
}

//==============================================================================
AddLayerButton::AddLayerButton() : juce::Button ({}) {}
AddLayerButton::~AddLayerButton() = default;

void AddLayerButton::paintButton (juce::Graphics& g, bool isHighlighted, bool)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);

    if (! isHighlighted)
    {
        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle (1.0f, 1.0f, std::max (0.0f, w - 2.0f), std::max (0.0f, h - 2.0f), 3.0f);
    }

    g.setColour (isHighlighted ? juce::Colours::black : juce::Colours::white);
    g.setFont (makeVideoFont (18.0f));
    g.drawText ("+", getLocalBounds().reduced (1), juce::Justification::centred, false);
}
