#include "console/processing/lists/PresetSelector.h"

#include "console/processing/lists/ChannelPresets.h"
#include "engine/groups/ChannelGroups.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    constexpr int rowHeight = 53;
    constexpr int rowPitch = 57;

    /** The preset text form has no escape for its separator: names never hold it. */
    constexpr juce::juce_wchar separator = '|';

    struct NoSeparatorFilter : public juce::TextEditor::InputFilter
    {
        juce::String filterNewText (juce::TextEditor&, const juce::String& newInput) override
        {
            return newInput.removeCharacters (juce::String::charToString (separator));
        }
    };
}

//==============================================================================
PresetSelector::DeletePresetButton::DeletePresetButton()
    : juce::Button ({}),
      icon (VelmaroResources::createDrawable ("processing/trash.svg"))
{
    setOpaque (false);
}

PresetSelector::DeletePresetButton::~DeletePresetButton() = default;

void PresetSelector::DeletePresetButton::resized()
{
    iconArea = { (getWidth() - 13) / 2, (getHeight() - 17) / 2, 13, 17 };
}

void PresetSelector::DeletePresetButton::paintButton (juce::Graphics& g, bool, bool down)
{
    if (icon != nullptr)
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, down ? 0.5f : 1.0f);
}

//==============================================================================
PresetSelector::PresetItem::PresetItem (SyncTree* device, int presetId, std::shared_ptr<VlSyncTypes::FxPreset> element,
                                        VlSyncTypes::CurrentChannel& current, bool canDelete, VlSyncTypes::FxPresets& presets)
    : juce::Button ({}),
      id (presetId),
      preset (element),
      currentChannel (current),
      deletable (canDelete),
      deleteButton (std::make_unique<DeletePresetButton>()),
      fxPresets (presets)
{
    setOpaque (false);

    for (int c = 0; c < (int) channels.size(); ++c)
    {
        channels[(size_t) c] = std::make_unique<VlSyncTypes::Channel> (device, c);
        channels[(size_t) c]->channelCurrentFxPreset.addListener (this);
    }

    const auto editable = id > ChannelPresets::lastFactoryPresetId;
    nameLabel.setFont (getFontWithPointHeight (16.5f, false));
    nameLabel.setColour (juce::Label::textWhenEditingColourId, getColour (65));
    nameLabel.setEditable (false, editable, true);
    nameLabel.setInterceptsMouseClicks (editable, false);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setAccessible (false);
    nameLabel.addListener (this);
    nameLabel.addMouseListener (this, false);
    addAndMakeVisible (nameLabel);

    if (deletable)
    {
        deleteButton->setDescription (juce::translate ("Delete preset"));
        deleteButton->onClick = [this] { requestDelete(); };
        addAndMakeVisible (*deleteButton);
    }

    if (element != nullptr)
    {
        nameLabel.setText (element->fxPresetContents.getValue().name, juce::dontSendNotification);
        element->fxPresetContents.addListener (this);
    }

    setSelected (false);
    labelTextChanged (&nameLabel);
}

PresetSelector::PresetItem::~PresetItem()
{
    deleteRequested.disconnect_all();
    nameLabel.removeListener (this);
    nameLabel.removeMouseListener (this);

    if (auto element = preset.lock())
        element->fxPresetContents.removeListener (this);

    for (auto& c : channels)
        c->channelCurrentFxPreset.removeListener (this);
}

void PresetSelector::PresetItem::requestDelete()
{
    const auto element = preset.lock();

    if (element == nullptr)
        return;

    deleteRequested (element->fxPresetIdx.getValue());

    // The channels lose this preset at once, whatever the user answers.
    for (auto& c : channels)
        if (c->channelCurrentFxPreset.getValue() == id)
            c->channelCurrentFxPreset.setValue (-1);
}

void PresetSelector::PresetItem::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    const auto c = currentChannel.systemChannelSelected.getValue();

    // Only the console's nine channels carry a current preset.
    if (c < 0 || c >= (int) channels.size())
        return;

    if (property == &channels[(size_t) c]->channelCurrentFxPreset)
        setSelected (property->getValue() == id);
}

void PresetSelector::PresetItem::syncPropertyChanged (SyncPropertyBase<VlSyncEffects::ChannelProcessingPreset>* property)
{
    nameLabel.setText (property->getValue().name, juce::dontSendNotification);
    resized();
    repaint();
}

void PresetSelector::PresetItem::labelTextChanged (juce::Label*)
{
    setDescription (juce::translate ("Preset") + " " + nameLabel.getText());
    deleteButton->setDescription (juce::translate ("Delete preset") + " " + nameLabel.getText());
}

void PresetSelector::PresetItem::editorShown (juce::Label*, juce::TextEditor& editor)
{
    editor.setInputFilter (new NoSeparatorFilter(), true);
}

void PresetSelector::PresetItem::setSelected (bool isSelected)
{
    selected = isSelected;
    nameLabel.setColour (juce::Label::textColourId, getColour (isSelected ? 65 : 64));

    if (auto* icon = deleteButton->getIcon())
    {
        if (isSelected)
            icon->replaceColour (getColour (1), getColour (0));
        else
            icon->replaceColour (getColour (0), getColour (1));
    }

    deleteButton->repaint();
    repaint();
}

void PresetSelector::PresetItem::mouseUp (const juce::MouseEvent&)
{
    // One click per release, wherever it ends; the button's own release handling would add a
    // second one.
    setState (juce::Button::buttonNormal);
    triggerClick();
}

void PresetSelector::PresetItem::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto trashWidth = juce::jmin (w, 42);
    deleteButton->setBounds (w - trashWidth, 0, trashWidth, h);

    const auto left = w - trashWidth;
    const auto margin = juce::jmin (left, 42);
    const auto rest = left - margin;
    const auto font = nameLabel.getFont();
    const auto labelWidth = juce::jmin (rest, (int) std::ceil (font.getStringWidthFloat (nameLabel.getText())) + 20);
    const auto labelHeight = juce::jmin (h, (int) font.getHeight() + 10);
    nameLabel.setBounds (margin + (rest - labelWidth) / 2, (h - labelHeight) / 2, labelWidth, labelHeight);
}

void PresetSelector::PresetItem::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (getColour (selected ? 113 : 111));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.5f);
}

//==============================================================================
PresetSelector::PresetSelector (SyncTree* tree, sigslot::signal_st<bool>& deletePrompt, sigslot::signal_st<>& deleteConfirmed,
                                sigslot::signal_st<bool>& overwritePrompt, sigslot::signal_st<OverwriteActions>& overwriteRequest,
                                VlSyncTypes::FxPresets& presets)
    : device (tree),
      fxPresets (presets),
      currentChannel (VlSyncTypes::makeCurrentChannel (tree)),
      deletePromptShown (deletePrompt),
      overwritePromptShown (overwritePrompt),
      overwriteRequested (overwriteRequest)
{
    setOpaque (false);
    fxPresets.addListener (this);

    addAndMakeVisible (viewport);
    content.setVisible (true);
    viewport.setViewedComponent (&content, false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
    viewport.setScrollBarsShown (true, false, false, false);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, getColour (93));
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::backgroundColourId, getColour (92));

    currentChannel->systemChannelSelected.addListener (this);
    confirmConnection = deleteConfirmed.connect ([this] { onConfirmDelete(); });
    rebuild();
}

PresetSelector::~PresetSelector()
{
    currentChannel->systemChannelSelected.removeListener (this);
    confirmConnection.disconnect();
    fxPresets.removeListener (this);
    itemConnections.clear();

    while (! items.empty())
        items.pop_back();

    viewport.setViewedComponent (nullptr, false);
}

PresetSelector::PresetItem* PresetSelector::findItem (int id) const
{
    for (auto& item : items)
        if (item->getId() == id)
            return item.get();

    return nullptr;
}

void PresetSelector::syncArrayChanged (SyncArray::Indexed<VlSyncTypes::FxPreset>*)
{
    rebuild();
}

void PresetSelector::rebuild()
{
    itemConnections.clear();

    while (! items.empty())
        items.pop_back();

    for (auto id : ChannelPresets::presetIds (fxPresets))
    {
        auto item = std::make_unique<PresetItem> (device, id, fxPresets.get (id), *currentChannel,
                                                  id > ChannelPresets::lastFactoryPresetId, fxPresets);
        itemConnections.emplace_back (item->deleteRequested.connect ([this] (int presetId) { onDeleteRequested (presetId); }));
        item->addListener (this);
        item->getNameLabel().addListener (this);
        content.addAndMakeVisible (*item);
        items.push_back (std::move (item));
    }

    syncPropertyChanged (&currentChannel->systemChannelSelected);
    resized();
}

void PresetSelector::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    if (property != &currentChannel->systemChannelSelected)
        return;

    const auto index = property->getValue();

    // No current channel: the last one stays the target and keeps its highlight.
    if (index < 0)
        return;

    VlSyncTypes::showChannel (channel, device, index);

    const auto current = channel->channelCurrentFxPreset.getValue();

    for (auto& item : items)
        item->setSelected (item->getId() == current);
}

void PresetSelector::buttonClicked (juce::Button* button)
{
    if (channel == nullptr)
        return;

    for (auto& item : items)
        if (item.get() == button)
            return applyPreset (item->getId(), fxPresets.get (item->getId()));
}

void PresetSelector::applyPreset (int id, const std::shared_ptr<VlSyncTypes::FxPreset>& element)
{
    if (element == nullptr || channel == nullptr)
        return;

    const auto applied = ChannelPresets::applyToChannel (device, *channel, element->fxPresetContents.getValue(), id,
                                                         ChannelPresets::Purpose::apply);
    jassert (applied);   // a preset with a value of the wrong kind is invalid data and is not applied
    juce::ignoreUnused (applied);
}

void PresetSelector::onDeleteRequested (int id)
{
    if (fxPresets.get (id) == nullptr)
        return;

    pendingDeleteId = id;
    deletePromptShown (true);
}

void PresetSelector::onConfirmDelete()
{
    if (pendingDeleteId == -1)
        return;

    const auto id = pendingDeleteId;
    pendingDeleteId = -1;

    if (fxPresets.get (id) != nullptr)
        fxPresets.remove (id);
}

void PresetSelector::labelTextChanged (juce::Label* label)
{
    for (auto& item : items)
    {
        if (&item->getNameLabel() == label)
        {
            renamePreset (*item);
            return;
        }
    }
}

void PresetSelector::renamePreset (PresetItem& item)
{
    const auto b = item.getId();
    const auto element = fxPresets.get (b);

    if (b <= ChannelPresets::lastFactoryPresetId || element == nullptr)
        return;

    const auto oldName = element->fxPresetContents.getValue().name;
    const auto newName = item.getNameLabel().getText();

    if (newName.containsChar (separator))
    {
        item.getNameLabel().setText (oldName, juce::dontSendNotification);
        return;
    }

    const auto t = ChannelPresets::findIdByName (fxPresets, newName);

    if (t < 0)
    {
        if (newName != oldName)
        {
            auto value = element->fxPresetContents.getValue();
            value.name = newName;
            element->fxPresetContents.setValueNow (value);
            resized();
        }

        return;
    }

    if (t == b)
        return;

    if (t <= ChannelPresets::lastFactoryPresetId)
    {
        item.getNameLabel().setText (oldName, juce::dontSendNotification);
        resized();
        return;
    }

    // The answer comes later, when the rows may have been rebuilt: everything is looked up
    // again by id, and nothing runs once the selector is gone.
    juce::Component::SafePointer<PresetSelector> safe (this);

    auto overwrite = [safe, b, t, newName] {
        if (safe == nullptr)
            return;

        auto& presets = safe->fxPresets;

        if (auto renamed = presets.get (b))
        {
            auto value = renamed->fxPresetContents.getValue();

            if (presets.get (t) != nullptr)
                presets.remove (t);

            value.name = newName;
            renamed->fxPresetContents.setValue (value);
        }

        safe->overwritePromptShown (false);
    };

    auto keep = [safe, b] {
        if (safe == nullptr)
            return;

        if (auto* row = safe->findItem (b))
            if (auto kept = safe->fxPresets.get (b))
                row->getNameLabel().setText (kept->fxPresetContents.getValue().name, juce::dontSendNotification);

        safe->overwritePromptShown (false);
    };

    overwriteRequested (OverwriteActions { overwrite, keep });
    overwritePromptShown (true);
}

void PresetSelector::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    viewport.setBounds (7, 5, juce::jmax (0, w - 14), juce::jmax (0, h - 10));

    const auto rowWidth = viewport.getWidth() - viewport.getScrollBarThickness() - 7;

    for (size_t i = 0; i < items.size(); ++i)
        items[i]->setBounds (0, rowPitch * (int) i, rowWidth, rowHeight);

    content.setSize (viewport.getWidth(), juce::jmax (0, rowPitch * (int) items.size() - 4));
}
