#include "console/pads/PadBankPanel.h"

#include "console/streamer/PresentationSelector.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/FaderLookAndFeels.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <cmath>

namespace
{
    struct EditPadLook
    {
        const char* caption;
        const char* icon;
        int iconWidth;
        bool translated;
    };

    EditPadLook lookOf (int kind)
    {
        switch (kind)
        {
            case 0: return { "Icon", "pads/pencil.svg", 28, true };
            case 1: return { "Pin", "pads/pencil.svg", 26, true };
            default: return { "Clear", "pads/bin.svg", 30, false };
        }
    }

    void setUpIconButton (ColouredDrawableButton& button, const char* iconName)
    {
        // The icons keep their own colours on the panel's gradient.
        button.setColours ({}, {}, {}, {});
        button.setOpaque (false);
        button.edgeIndentFactor.set (0.0f);
        setButtonImagesWithColours (button, VelmaroResources::createDrawable (iconName), VelmaroResources::createDrawable (iconName), {}, {},
                                    {});
    }
}

//==============================================================================
PadBankPanel::EditPadButton::EditPadButton (int k)
    : juce::Button ({}),
      kind (k)
{
    const auto look = lookOf (kind);
    icon = VelmaroResources::createDrawable (look.icon);
    iconBounds.setSize (look.iconWidth, 26);

    caption.setText (look.translated ? juce::translate (look.caption) : juce::String (look.caption), juce::dontSendNotification);
    caption.setFont (getFontWithPointHeight (12.0f, false));
    caption.setColour (juce::Label::textColourId, getColour (64));
    caption.setJustificationType (juce::Justification::centred);
    caption.setEditable (false, false, false);
    caption.setInterceptsMouseClicks (false, false);
    caption.setAccessible (false);
    addAndMakeVisible (caption);
    setDescription (caption.getText());
}

void PadBankPanel::EditPadButton::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto captionHeight = std::min (h, (int) (caption.getFont().getHeight() + 2.0f));
    caption.setBounds (0, h - captionHeight, w, captionHeight);
    iconBounds.setPosition (w / 2 - iconBounds.getWidth() / 2, (h - captionHeight) / 2 - iconBounds.getHeight() / 2);
}

void PadBankPanel::EditPadButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    const auto opacity = isButtonDown || ! isEnabled() ? 0.4f : 1.0f;

    if (icon != nullptr)
        icon->drawWithin (g, iconBounds.toFloat(), juce::RectanglePlacement::centred, opacity);

    caption.setColour (juce::Label::textColourId, getColour (64).withMultipliedAlpha (opacity));
}

//==============================================================================
PadBankPanel::PadBankPanel (VlSyncTypes::SoundPads& padArray, Property<int>& selected, sigslot::signal_st<bool>& clearDialog,
                            SyncProperty<int>& bank, ConsoleHandle s, Property<DeviceUID>& key, juce::AudioFormatManager& formats,
                            sigslot::signal_st<std::pair<int, juce::String>>& fileDropped, Property<bool>& dropsEnabled,
                            Property<bool>* presenter, sigslot::signal_st<bool>& overlay, int pads_, int perBank,
                            int banks)
    : padCount (pads_),
      padsPerBank (perBank),
      bankCount (banks),
      pads (padArray),
      selectedPadIndex (selected),
      clearDialogVisibility (clearDialog),
      selectedBank (bank),
      records (s),
      deviceKey (key),
      formatManager (formats),
      padFileDropped (fileDropped),
      fileDropsEnabled (dropsEnabled),
      presenterMode (presenter),
      overlayVisibility (overlay)
{
    pads.addListener (this);
    selectedBank.addListener (this);

    nameLabel.setFont (getFontWithPointHeight (18.0f, false));
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setOpaque (false);
    nameLabel.setEditable (false, true, false);
    nameLabel.addListener (this);
    addAndMakeVisible (nameLabel);

    colourSliderLookAndFeel = std::make_unique<ColorsSliderLookAndFeel>();
    colourSliderLookAndFeel->setSelectedIndex (-1);
    colourSlider.addListener (this);
    colourSlider.setRange (0.0, 12.0, 0.1);
    colourSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    colourSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    colourSlider.setLookAndFeel (colourSliderLookAndFeel.get());
    colourSlider.setDescription (juce::translate ("Pad color selector"));
    addAndMakeVisible (colourSlider);

    setUpIconButton (renameButton, "pads/pencil.svg");
    renameButton.addListener (this);
    addChildComponent (renameButton);

    clearButton.addListener (this);
    addAndMakeVisible (clearButton);

    setUpIconButton (previousBankButton, "pads/chevron-left.svg");
    setUpIconButton (nextBankButton, "pads/chevron-right.svg");
    previousBankButton.setDescription (juce::translate ("Decrement sound bank"));
    nextBankButton.setDescription (juce::translate ("Increment sound bank"));
    previousBankButton.addListener (this);
    nextBankButton.addListener (this);
    addAndMakeVisible (previousBankButton);
    addAndMakeVisible (nextBankButton);

    bankLabel.setFont (getFontWithPointHeight (18.0f, false));
    bankLabel.setJustificationType (juce::Justification::centred);
    bankLabel.setColour (juce::Label::textColourId, getColour (64));
    addAndMakeVisible (bankLabel);

    selectedPadConnection = selectedPadIndex.changed.connect ([this] (int i) { selectedPadChanged (i); });
    overlayConnection = overlayVisibility.connect ([this] (bool covered) { setEnabled (! covered); });
    tileConnections.emplace_back (padNameChanged.connect ([this] (const juce::String&) { updateNameLabel(); }));
    tileConnections.emplace_back (padColourChanged.connect ([this] (int c) { showPadColour (c); }));

    selectedPadChanged (selectedPadIndex.get());
    updateBankLabel();
}

PadBankPanel::~PadBankPanel()
{
    cancelPendingUpdate();
    selectedPadConnection.disconnect();
    overlayConnection.disconnect();
    colourSlider.setLookAndFeel (nullptr);
    pads.removeListener (this);
    selectedBank.removeListener (this);
    padButtons.clear();
    tileConnections.clear();
}

std::shared_ptr<VlSyncTypes::Pad> PadBankPanel::selectedPad() const
{
    return pads.get (selectedPadIndex.get());
}

//==============================================================================
void PadBankPanel::rebuildPadButtons()
{
    triggerAsyncUpdate();
}

void PadBankPanel::handleAsyncUpdate()
{
    presentationMode = readPresentationMode();

    for (auto& tile : padButtons)
        removeChildComponent (tile.get());

    padButtons.clear();

    const auto first = getShownBank() * padsPerBank;

    for (int i = first; i < first + padsPerBank; ++i)
    {
        auto tile = std::make_unique<PadButton> (pads.get (i), i, selectedPadIndex, padNameChanged, padColourChanged, records, deviceKey,
                                                 formatManager, padFileDropped, fileDropsEnabled, presentationMode);

        if (! presentationMode)
            tile->onClick = [this, i] { padClicked (i); };

        addAndMakeVisible (*tile);
        padButtons.push_back (std::move (tile));
    }

    resized();
}

void PadBankPanel::setNameEditable (bool typed)
{
    nameLabel.setEditable (false, true, false);
    renameButton.setVisible (typed);
    resized();
}

void PadBankPanel::selectedPadChanged (int index)
{
    const auto pad = pads.get (index);

    if (pad != nullptr)
    {
        updateNameLabel();
        setNameEditable (pad->padType.getValue() != VlSyncTypes::Pad::padTypeNone);
        showPadColour (pad->padColourIndex.getValue());
    }

    clearButton.setEnabled (pad != nullptr);
    colourSlider.setEnabled (pad != nullptr);
    colourSlider.setAlpha (pad != nullptr ? 1.0f : 0.5f);

    // The shade marks every tile but the selected one.
    for (auto& tile : padButtons)
        tile->repaint();
}

void PadBankPanel::updateNameLabel()
{
    const auto pad = selectedPad();
    nameLabel.setText (pad != nullptr ? pad->padName.getValue() : juce::String(), juce::dontSendNotification);
    nameLabel.setDescription (juce::translate ("Pad name ") + nameLabel.getText());
    renameButton.setDescription (juce::translate ("Rename ") + nameLabel.getText() + juce::translate (" pad"));
    repaint();
}

void PadBankPanel::showPadColour (int colourIndex)
{
    if ((int) colourSlider.getValue() == colourIndex)
        return;

    // Only shown: the slider writes the colour when the user moves it, never when it follows.
    colourSlider.setValue (juce::jlimit (0.0, 11.9, colourIndex + 0.5), juce::dontSendNotification);
}

void PadBankPanel::updateBankLabel()
{
    bankLabel.setText (juce::String (getShownBank() + 1), juce::dontSendNotification);
    bankLabel.setDescription (juce::translate ("Current bank"));
    rebuildPadButtons();
}

//==============================================================================
int PadBankPanel::lastUsedBank (int banks, int perBank) const
{
    for (int k = banks - 1; k >= 1; --k)
        for (int i = k * perBank; i < (k + 1) * perBank; ++i)
            if (pads.contains (i))
                return k;

    return 0;
}

int PadBankPanel::getShownBank() const { return juce::jlimit (0, juce::jmax (0, bankCount - 1), selectedBank.getValue()); }

int PadBankPanel::nextBank (int current, bool up, int banks, int perBank) const
{
    if (current < 0 || current >= banks)
        return 0;

    const auto limit = lastUsedBank (banks, perBank) + 1;
    const auto candidate = up ? current + 1 : current - 1;

    if (candidate < 0)
        return limit == banks ? limit - 1 : limit;

    if (candidate > limit || candidate == banks)
        return 0;

    return candidate;
}

//==============================================================================
void PadBankPanel::buttonClicked (juce::Button* button)
{
    if (button == &previousBankButton || button == &nextBankButton)
        selectedBank.setValue (nextBank (getShownBank(), button == &nextBankButton, bankCount, padsPerBank));
    else if (button == &renameButton)
        nameLabel.showEditor();
    else if (button == &clearButton)
        clearDialogVisibility (true);
}

void PadBankPanel::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &colourSlider)
        return;

    const auto c = juce::jlimit (0, numChannelColours - 1, (int) colourSlider.getValue());

    if (auto pad = selectedPad())
    {
        pad->padColourIndex.setValue (c);
        repaint();
    }
}

void PadBankPanel::editorShown (juce::Label*, juce::TextEditor& editor)
{
    editor.setJustification (juce::Justification::centred);
}

void PadBankPanel::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    if (auto pad = selectedPad())
        pad->padName.setValue (editor.getText());

    resized();
}

void PadBankPanel::syncArrayChanged (SyncArray::Indexed<VlSyncTypes::Pad>*)
{
    rebuildPadButtons();
}

void PadBankPanel::syncPropertyChanged (SyncPropertyBase<int>*)
{
    updateBankLabel();
}

//==============================================================================
void PadBankPanel::layoutHeader()
{
    const auto w = getWidth(), h = getHeight();
    auto middle = getLocalBounds();
    auto top = middle.removeFromTop (std::min (h, 141));
    top.removeFromTop (42);
    const auto sliderRow = top.removeFromTop (20);
    const auto band = top;

    bankArea = middle.removeFromBottom (std::min (36, middle.getHeight()));

    const auto dx = (w - 221) / 2, dy = (middle.getHeight() - 457) / 2;
    gridArea = { middle.getX() + dx, middle.getY() + dy, std::max (0, middle.getWidth() - 2 * dx),
                 std::max (0, middle.getHeight() - 2 * dy) };

    const auto gridW = gridArea.getWidth();
    const auto bandInset = (band.getHeight() - 46) / 2;
    clearButton.setBounds (gridArea.getX() + gridW / 3, band.getY() + bandInset, gridW - 2 * (gridW / 3),
                           std::max (0, band.getHeight() - 2 * bandInset));

    const auto textWidth = (int) std::ceil (nameLabel.getFont().getStringWidthFloat (nameLabel.getText()));
    const auto labelWidth = std::max (std::min (textWidth, w - 50), 117);
    nameLabel.setBounds (w / 2 - labelWidth / 2, 0, labelWidth, 42);
    renameButton.setBounds (nameLabel.getRight(), 42 / 2 - 12, 25, 25);
    colourSlider.setBounds (26, 42, std::max (w - 52, 0), sliderRow.getHeight());

    if (! padButtons.empty())
    {
        padHeight = (gridArea.getHeight() - 42) / 4;
        padWidth = (gridW - 14) / 2;
    }
}

void PadBankPanel::layoutPresentationSelector (juce::Component* selector)
{
    gridArea.removeFromTop (std::min (gridArea.getHeight(), padHeight / 2));
    const auto strip = gridArea.removeFromBottom (std::min (gridArea.getHeight(), padHeight));

    if (selector != nullptr)
        selector->setBounds (strip);
}

void PadBankPanel::layoutPadGrid()
{
    auto area = gridArea;
    auto left = area.removeFromLeft (std::min (area.getWidth(), padWidth));
    auto right = area.removeFromRight (std::min (area.getWidth(), padWidth));
    const auto half = padsPerBank / 2;

    for (int i = 0; i < padsPerBank; ++i)
    {
        auto& column = i < half ? left : right;

        if (i != 0 && i != half)
            column.removeFromTop (std::min (14, column.getHeight()));

        const auto cell = column.removeFromTop (std::min (padHeight, column.getHeight()));

        if (i < (int) padButtons.size())
            padButtons[(size_t) i]->setBounds (cell);
    }

    auto controls = bankArea.reduced ((bankArea.getWidth() - 90) / 2, (bankArea.getHeight() - 25) / 2);
    const auto third = controls.getWidth() / 3;
    previousBankButton.setBounds (controls.removeFromLeft (third));
    nextBankButton.setBounds (controls.removeFromRight (third));
    bankLabel.setBounds (controls);
}

void PadBankPanelVLT2::resized()
{
    layoutHeader();
    layoutPadGrid();
}

void PadBankPanelBrisa::resized()
{
    layoutHeader();
    layoutPadGrid();
}

//==============================================================================
void PadBankPanelStreamer::attachPresentation (bool showSelector, sigslot::signal_st<bool>& overlayShown)
{
    if (presenterMode == nullptr)
        return;

    presentationSelector = std::make_unique<PresentationSelector> (*presenterMode, overlayShown);

    if (showSelector)
        addAndMakeVisible (*presentationSelector);

    presenterModeConnection = presenterMode->changed.connect ([this] (bool) { rebuildPadButtons(); });
    rebuildPadButtons();
}

bool PadBankPanelStreamer::readPresentationMode() const
{
    return presenterMode != nullptr && presenterMode->get();
}

void PadBankPanelStreamer::resized()
{
    layoutHeader();
    layoutPresentationSelector (presentationSelector.get());
    layoutPadGrid();
}
