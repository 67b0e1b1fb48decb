#include "videoconsole/ui/sceneeditor/CompositionPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/SourceNames.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/pickers/VideoSourceSelector.h"
#include "videoconsole/ui/sceneeditor/SceneEdit.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
    constexpr juce::uint32 compositionAccent = 0xff1fd6ef;

    bool isPtzCameraType (int type) noexcept { return type >= 8 && type <= 11; }

    QuenlorTypes::LayerInfo* sceneLayerWithIndex (QuenlorTypes::SceneInfo& scene, int index)
    {
        if (index == -1)
            return nullptr;

        for (auto& layer : scene.layers)
            if (layer.index.get() == index)
                return &layer;

        return nullptr;
    }

    /** The camera record a layer's source reaches, when it is an input fed by a PTZ camera. */
    QuenlorTypes::NDISourceInfo* ptzCameraOf (QuenlorInfo& model, const MultiLayerSource& source)
    {
        if (source.kind != 1 || ! juce::isPositiveAndBelow (source.index, (int) model.videoInputs.size()))
            return nullptr;

        const auto type = (int) model.videoInputs[(size_t) source.index].type.get();
        return isPtzCameraType (type) ? &model.ndiSources[(size_t) (type - 8)] : nullptr;
    }
}

CompositionPanel::CompositionPanel (const VideoConsoleHandle& s, SceneEdit& e, VLZephanDialogues& d)
    : console (s), current (console.info()), edit (e), dialogues (d), lookAndFeel (std::make_unique<CompositionLookAndFeel>())
{
    constrainer.setMinimumSize (0, 0);
    constrainer.setMaximumSize (0x3fffffff, 0x3fffffff);

    layoutLabel.setText (juce::translate ("LAYOUT"), juce::dontSendNotification);
    layoutLabel.setBorderSize ({});
    layoutLabel.setFont (makeVideoFont (16.0f));
    layoutLabel.setColour (juce::Label::textColourId, juce::Colour (0xff6c6c6cu));
    layoutLabel.setJustificationType (juce::Justification::centredLeft);

    selector = std::make_unique<CompositionSelector> (console, &edit);
    addButton = std::make_unique<AddLayerButton>();
    sourceSelector = std::make_unique<LayerSourceSelector> (console, sourceMessage);
    bordersPanel = std::make_unique<BordersPanel> (edit, active);

    addAndMakeVisible (layoutLabel);
    addAndMakeVisible (separator);
    addAndMakeVisible (*selector);
    addAndMakeVisible (*addButton);
    addButton->addListener (this);
    addAndMakeVisible (layerContainer);
    addAndMakeVisible (*bordersPanel);

    if (&getLookAndFeel() != lookAndFeel.get())
        setLookAndFeel (lookAndFeel.get());

    ownConnections.emplace_back (active.changed.connect ([this] (bool a) { setActive (a); }));
    ownConnections.emplace_back (editable.changed.connect ([this] (bool v) { onEditableChanged (v); }));
    ownConnections.emplace_back (sourceSelector->menuVisible.changed.connect ([this] (bool v) { onSourceMenuVisible (v); }));
    ownConnections.emplace_back (sourceMessage.connect ([this] (const juce::String& t) { showSourceMessage (t); }));
}

CompositionPanel::~CompositionPanel()
{
    stopTimer();
    cancelPendingUpdate();
    clearConnections();
    ownConnections.clear();
    addButton->removeListener (this);

    for (auto& b : layerButtons)
        b->removeComponentListener (this);

    layerContainer.removeAllChildren();
    layerButtons.clear();
    retiredButtons.clear();

    // The children go before the look-and-feel they draw with.
    bordersPanel.reset();
    sourceSelector.reset();
    selector.reset();
    addButton.reset();
    setLookAndFeel (nullptr);
}

//==============================================================================
void CompositionPanel::setActive (bool isActive)
{
    clearConnections();

    if (isActive)
        bindToModel();
}

void CompositionPanel::clearConnections() { modelConnections.clear(); }

void CompositionPanel::currentMoved()
{
    // The layer selected was the last console's; the rows take the names and cameras of this
    // one's templates and inputs.
    edit.selectedLayer.set (-1);
    rebuildLayerButtons();
}

void CompositionPanel::bindToModel()
{
    // The window's current console, bound once: it announces what differs when it moves.
    auto& info = current;
    auto& c = modelConnections;
    c.emplace_back (console.moved().connect ([this] { currentMoved(); }));
    c.emplace_back (edit.sceneIndex.changed.connect ([this] (int) { onSceneIndexChanged(); }));

    for (auto& input : info.videoInputs)
    {
        c.emplace_back (input.type.changed.connect ([this] (QuenlorTypes::VideoSourceType) { updatePtzAvailability(); }));
        c.emplace_back (input.name.changed.connect ([this] (const juce::String&) { updateLayerSources(); }));
    }

    for (auto& camera : info.ndiSources)
        c.emplace_back (camera.ptzEnabled.changed.connect ([this] (bool) { updatePtzAvailability(); }));

    c.emplace_back (edit.scene.layout.changed.connect ([this] (int layout) { onLayoutChanged (layout); }));
    c.emplace_back (edit.selectedLayer.changed.connect ([this] (int sel) { updateSelection (sel); }));

    onLayoutChanged (edit.scene.layout.get());
    updateSelection (edit.selectedLayer.get());
    edit.selectedLayer.set (-1);
    rebuildLayerButtons();

    for (auto& layer : edit.scene.layers)
    {
        c.emplace_back (layer.ptzPreset.changed.connect ([this, &layer] (int v) { setLayerValue (layer.index.get(), v); }));
        c.emplace_back (layer.source.changed.connect ([this] (const MultiLayerSource&) {
            updatePtzAvailability();
            updateLayerSources();
        }));
        c.emplace_back (layer.name.changed.connect ([this] (const juce::String&) { updateLayerSources(); }));
        c.emplace_back (layer.index.changed.connect ([this] (int) { rebuildLayerButtons(); }));
        setLayerValue (layer.index.get(), layer.ptzPreset.get());
    }
}

//==============================================================================
void CompositionPanel::onLayoutChanged (int layout)
{
    const auto isTemplate = layout != -1;
    layoutLabel.setVisible (isTemplate);
    separator.setVisible (isTemplate);
    selector->setVisible (isTemplate);
    addButton->setVisible (! isTemplate);
    bordersPanel->cornersVisible.set (isTemplate);

    if (isTemplate)
        edit.selectedLayer.set (-1);

    for (auto& b : layerButtons)
        b->onLayoutChanged (layout);

    rebuildLayerButtons();
    layoutHeight();
}

void CompositionPanel::onSceneIndexChanged()
{
    edit.selectedLayer.set (-1);
    rebuildLayerButtons();
}

void CompositionPanel::rebuildLayerButtons()
{
    for (auto& b : layerButtons)
    {
        b->removeComponentListener (this);
        retiredButtons.push_back (std::move (b));
    }

    layerContainer.removeAllChildren();
    layerButtons.clear();

    if (! retiredButtons.empty())
        triggerAsyncUpdate();

    auto& scene = edit.scene;
    const auto layout = scene.layout.get();
    const auto sceneIndex = edit.sceneIndex.get();
    const auto count = (juce::int64) std::count_if (scene.layers.begin(), scene.layers.end(),
                                                    [] (const QuenlorTypes::LayerInfo& l) { return l.index.get() != -1; });

    juce::StringArray names;

    if (sceneIndex == -1 || layout != -1)
        if (const auto* t = findLayoutTemplate (console.layouts(), layout))
            for (const auto& r : t->rectangles)
                names.add (r.name);

    if (sceneIndex != -1)
        std::reverse (names.begin(), names.end());

    for (auto& layer : scene.layers)
    {
        const auto i = layer.index.get();

        if (i == -1)
            continue;

        auto row = std::make_unique<LayerButton> (juce::isPositiveAndBelow (i, names.size()) ? names[i] : juce::String(),
                                                  juce::Colour (compositionAccent), &editable, &scene.layout, &dragger, &constrainer,
                                                  count, i);
        auto& b = *row;
        b.ptzPreset.set (layer.ptzPreset.get());
        b.onClick = [this, i] { onRowClicked (i); };
        b.deleteClicked.connect ([this, i] { removeLayer (i); });
        b.sourceClicked.connect ([this, i] { showSourceMenu (i); });
        b.fileDropped.connect ([this, i] (const juce::String& name) { assignLayerSource (i, name); });
        b.dragging.changed.connect ([this, i, &b] (bool d) {
            // The direction of the first step is measured from where the drag began.
            if (d)
                lastDragY = b.getY();
            else
                commitLayerMove (i);
        });
        b.entered.connect ([this, i] { edit.hoveredLayer.set (i); });
        b.exited.connect ([this] { edit.hoveredLayer.set (-1); });
        b.ptzPreset.changed.connect ([this, i] (int v) { writeRowPreset (i, v); });
        b.preferredHeight.changed.connect ([this] (int) { layoutHeight(); });
        layerContainer.addAndMakeVisible (b);
        layerButtons.push_back (std::move (row));
    }

    const auto reversed = sceneIndex != -1 && layout != -1;

    for (size_t n = 0; n < layerButtons.size(); ++n)
    {
        layerButtons[n]->order.set (reversed ? (int) count - 1 - (int) n : (int) n);
        layerButtons[n]->addComponentListener (this);
    }

    bordersPanel->setVisible (sceneIndex != -1);
    updateSelection (edit.selectedLayer.get());
    updateLayerSources();
    updatePtzAvailability();
    updateAddButton();
    layoutHeight();
}

void CompositionPanel::handleAsyncUpdate() { retiredButtons.clear(); }

CompositionPanel::LayerButton* CompositionPanel::rowOfLayer (int layerIndex) const
{
    for (auto& b : layerButtons)
        if (b->getLayerIndex() == layerIndex)
            return b.get();

    return nullptr;
}

void CompositionPanel::onRowClicked (int i)
{
    if (edit.scene.layout.get() == -1)
    {
        edit.selectedLayer.set (i);

        if (! juce::ModifierKeys::currentModifiers.isRightButtonDown())
            return;
    }

    showSourceMenu (i);
}

void CompositionPanel::showSourceMenu (int i)
{
    if (auto* row = rowOfLayer (i))
        sourceSelector->show (*row, edit.sceneIndex.get(), i);
}

void CompositionPanel::onSourceMenuVisible (bool visible)
{
    if (edit.scene.layout.get() != -1)
        edit.selectedLayer.set (visible ? sourceSelector->layerIndex : -1);
}

void CompositionPanel::writeRowPreset (int i, int v)
{
    auto* layer = sceneLayerWithIndex (edit.scene, i);

    // A preset the layer already holds (the console's own report coming back through the row)
    // recalls nothing.
    if (layer == nullptr || layer->ptzPreset.get() == v)
        return;

    layer->ptzPreset.set (v);

    if (! console.isHeld())
        return;

    if (auto* camera = ptzCameraOf (current, layer->source.get()))
        camera->ptz.ptzLoadPreset (v);
}

void CompositionPanel::setLayerValue (int layerIndex, int preset)
{
    if (auto* row = rowOfLayer (layerIndex))
        row->ptzPreset.set (preset);
}

void CompositionPanel::assignLayerSource (int i, const juce::String& name)
{
    auto& info = current;
    const auto message = checkOneVideoClipPerScene (info, 3, name, edit.sceneIndex.get(), i);

    if (message.isNotEmpty())
    {
        sourceMessage (message);
        return;
    }

    if (auto* layer = sceneLayerWithIndex (edit.scene, i))
        layer->source.set (MultiLayerSource (3, 0, name));
}

void CompositionPanel::showSourceMessage (const juce::String& text)
{
    auto icon = VelmaroResources::createDrawable ("video/settings/warning.svg");
    dialogues.showDialogue (
        text, juce::translate ("DISMISS"), {},
        [safe = juce::Component::SafePointer<CompositionPanel> (this)] {
            if (safe != nullptr)
                safe->rebuildLayerButtons();
        },
        nullptr, juce::Colour (compositionAccent), juce::Colour (0x00000000u), std::move (icon), 54, 47);
}

void CompositionPanel::buttonClicked (juce::Button* b)
{
    if (b != addButton.get())
        return;

    edit.scene.addLayer();
    editable.set (false);
}

void CompositionPanel::removeLayer (int i)
{
    if (i != -1 && edit.selectedLayer.get() == i)
        edit.selectedLayer.set (-1);

    edit.scene.deleteLayer (i);
    editable.set (false);
}

void CompositionPanel::onEditableChanged (bool e)
{
    updateAddButton();

    if (! e)
    {
        lockedAtMs = juce::Time::getMillisecondCounterHiRes();
        startTimer (lockAfterRequestMs);
    }
}

void CompositionPanel::timerCallback()
{
    // The timer thread counts a new timer from its own last wake-up, so the first call can
    // come early: the lock holds for its whole time all the same.
    const auto left = lockAfterRequestMs - (juce::Time::getMillisecondCounterHiRes() - lockedAtMs);

    if (left >= 1.0)
    {
        startTimer (juce::jmax (1, (int) std::ceil (left)));
        return;
    }

    stopTimer();
    editable.set (true);
}

void CompositionPanel::updateAddButton()
{
    const auto enabled = editable.get() && (int) layerButtons.size() < maxUserLayers;
    addButton->setEnabled (enabled);
    addButton->setAlpha (enabled ? 1.0f : 0.5f);
}

void CompositionPanel::updateSelection (int sel)
{
    const auto custom = edit.scene.layout.get() == -1 && edit.sceneIndex.get() != -1;

    for (auto& b : layerButtons)
        b->selected.set (custom && b->getLayerIndex() == sel);
}

void CompositionPanel::updatePtzAvailability()
{
    const auto custom = edit.scene.layout.get() == -1;
    const auto held = console.isHeld();

    for (auto& b : layerButtons)
    {
        const auto* layer = sceneLayerWithIndex (edit.scene, b->getLayerIndex());
        const auto available = custom && held && layer != nullptr && ptzCameraOf (current, layer->source.get()) != nullptr;
        b->ptzAvailable.set (available);
    }
}

void CompositionPanel::updateLayerSources()
{
    auto& info = current;

    for (auto& b : layerButtons)
    {
        const auto* layer = sceneLayerWithIndex (edit.scene, b->getLayerIndex());

        if (layer == nullptr)
            continue;

        const auto source = layer->source.get();
        juce::String text;

        if (source.kind == 1 && juce::isPositiveAndBelow (source.index, (int) info.videoInputs.size()))
        {
            text = info.videoInputs[(size_t) source.index].name.get();
        }
        else if (source.kind == 2 && juce::isPositiveAndBelow (source.index, (int) info.mediaFiles.size()))
        {
            const auto& slot = info.mediaFiles[(size_t) source.index];
            text = isAudioFileName (slot.filePath.get()) ? juce::translate ("SELECT") : slot.name.get();
        }
        else if (source.kind == 3)
        {
            text = source.getFileName();
        }

        b->sourceText.set (text.isEmpty() ? juce::String ("-") : text);
    }
}

//==============================================================================
void CompositionPanel::componentMovedOrResized (juce::Component& c, bool wasMoved, bool)
{
    auto* dragged = dynamic_cast<LayerButton*> (&c);

    if (! wasMoved || dragged == nullptr || ! dragged->dragging.get())
        return;

    const auto newY = c.getY();
    const auto movingUp = newY < lastDragY;
    lastDragY = newY;

    std::map<int, size_t> byKey;

    for (size_t n = 0; n < layerButtons.size(); ++n)
    {
        const auto& b = *layerButtons[n];
        const auto isDragged = &b == dragged;
        auto key = movingUp ? (isDragged ? b.getY() : b.getBottom()) : (isDragged ? b.getBottom() : b.getY());

        while (byKey.count (key) != 0)
            key += movingUp ? -1 : 1;

        byKey[key] = n;
    }

    int k = 0;

    for (const auto& [key, n] : byKey)
        layerButtons[n]->order.set (k++);

    resized();
}

void CompositionPanel::commitLayerMove (int i)
{
    lastDragY = -1;
    edit.selectedLayer.set (-1);
    auto* dragged = rowOfLayer (i);

    if (dragged == nullptr)
        return;

    std::map<int, int> byY;

    for (auto& b : layerButtons)
        if (b.get() != dragged)
            byY[b->getY()] = b->getLayerIndex();

    auto key = dragged->getY();

    while (byY.count (key) != 0)
        ++key;

    byY[key] = i;

    // The row's new place names the layer index it takes: the index of the row that held
    // that place, counted by the layers' own indices (they may have gaps).
    std::vector<int> indices;

    for (auto& b : layerButtons)
        indices.push_back (b->getLayerIndex());

    std::sort (indices.begin(), indices.end());
    size_t position = 0;

    for (const auto& [y, index] : byY)
    {
        if (index == i)
            break;

        ++position;
    }

    const auto to = position < indices.size() ? indices[position] : i;

    if (to != i)
    {
        edit.scene.moveLayer (std::pair<int, int> { i, to });
        editable.set (false);
    }
    else
    {
        for (size_t n = 0; n < layerButtons.size(); ++n)
            layerButtons[n]->order.set ((int) n);

        resized();
    }
}

//==============================================================================
void CompositionPanel::resized()
{
    const auto w = std::max (0, getWidth() - 2);
    int y = 0;

    if (layoutLabel.isVisible())
    {
        layoutLabel.setBounds (0, 0, w, 19);
        y = 19;
    }

    if (separator.isVisible())
    {
        separator.setBounds (0, y, w, 1);
        y += 1;
    }

    if (selector->isVisible())
    {
        selector->setBounds (0, y + 12, w, 63);
        y += 75;
    }

    if (addButton->isVisible())
    {
        addButton->setBounds (0, y + 9, w, 24);
        y += 33;
    }

    std::vector<LayerButton*> inOrder;

    for (auto& b : layerButtons)
        inOrder.push_back (b.get());

    std::stable_sort (inOrder.begin(), inOrder.end(), [] (auto* a, auto* b) { return a->order.get() < b->order.get(); });
    int sum = 0;

    for (auto* b : inOrder)
    {
        const auto h = b->preferredHeight.get();

        if (! b->dragging.get())
            b->setBounds (0, sum + 9, w, h);

        sum += h + 9;
    }

    layerContainer.setBounds (0, y, w, sum);
    constrainer.setMinimumOnscreenAmounts (sum, w, sum, w);

    if (bordersPanel->isVisible())
        bordersPanel->setBounds (0, y + sum + 13, w, bordersPanel->cornersVisible.get() ? 149 : 115);
}

void CompositionPanel::layoutHeight()
{
    auto h = (layoutLabel.isVisible() ? 28 : 9) + (separator.isVisible() ? 1 : 0) + (selector->isVisible() ? 75 : 0)
           + (addButton->isVisible() ? 33 : 0);

    for (auto& b : layerButtons)
        h += b->preferredHeight.get() + 9;

    h += bordersPanel->isVisible() ? (bordersPanel->cornersVisible.get() ? 171 : 137) : 22;
    requiredHeight.set (h);
    resized();
}
