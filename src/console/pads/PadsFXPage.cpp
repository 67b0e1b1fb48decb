#include "console/pads/PadsFXPage.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

#include <algorithm>

namespace
{
    using Pad = VlSyncTypes::Pad;

    /** The three columns of a grid `width` wide: a third, a third and the rest. */
    std::array<int, 3> effectGridColumns (int width) { return { width / 3, width / 3, width - 2 * (width / 3) }; }

    /** A width that keeps a box of `nominal` centred in `available`: one more when their
        difference is odd. */
    int effectPageCentredWidth (int nominal, int available) { return nominal + ((available - nominal) % 2 != 0 ? 1 : 0); }
}

PadsFXPage::PadsFXPage (VlSyncTypes::SoundPads& padArray, Property<int>& selected, Property<int>& effectIndex, SyncTree& tree)
    : syncTree (tree),
      pads (padArray),
      selectedPadIndex (selected),
      selectedEffect (effectIndex),
      momentaryButton (std::make_unique<TriggerModeButton> (Pad::triggerModeMomentary)),
      latchingButton (std::make_unique<TriggerModeButton> (Pad::triggerModeLatching))
{
    setOpaque (false);

    for (auto* trigger : { momentaryButton.get(), latchingButton.get() })
    {
        trigger->addListener (this);
        addAndMakeVisible (*trigger);
    }

    for (int i = 0; i < PadEffectSwitches::count; ++i)
    {
        auto& button = effectButtons[(size_t) i];
        button = std::make_unique<DeviceConfigButton>();
        PadEffectSwitches::setUp (*button, i, 2);
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    for (int i = 0; i < PadEffectSwitches::count; ++i)
    {
        auto& caption = captions[(size_t) i];
        caption.setOpaque (false);
        caption.setEditable (false, false, false);
        caption.setAccessible (false);
        caption.setInterceptsMouseClicks (false, false);
        caption.setColour (juce::Label::textColourId, getColour (64));
        caption.setJustificationType (juce::Justification::centred);
        caption.setText (juce::translate (PadEffectSwitches::captionOf (i)), juce::dontSendNotification);
        caption.setFont (getFontWithPointHeight (13.5f, false));
        addAndMakeVisible (caption);
    }

    selectedPadConnection = selectedPadIndex.changed.connect ([this] (int index) { setPad (index); });
    setPad (selectedPadIndex.get());
}

PadsFXPage::~PadsFXPage()
{
    selectedPadConnection.disconnect();
    releasePad();
    releaseEffects();
}

bool PadsFXPage::isPadBound() const noexcept
{
    return selectedPadIndex.get() != -1 && currentPad != nullptr;
}

void PadsFXPage::releasePad()
{
    if (currentPad != nullptr)
    {
        currentPad->padEffectTriggerMode.removeListener (this);
        currentPad->padEffectInput.removeListener (this);
    }

    currentPad.reset();
}

void PadsFXPage::releaseEffects()
{
    if (currentEffects != nullptr)
        for (int i = 0; i < PadEffectSwitches::count; ++i)
            PadEffectSwitches::onOffOf (*currentEffects, i).removeListener (this);

    currentEffects.reset();
}

void PadsFXPage::setPad (int padIndex)
{
    releasePad();

    if (padIndex != -1)
    {
        currentPad = pads.get (padIndex);

        if (currentPad != nullptr)
        {
            currentPad->padEffectTriggerMode.addListener (this);
            currentPad->padEffectInput.addPriorityListener (this);
            updateTriggerButtons();
            syncPropertyChanged (&currentPad->padEffectInput);
        }
    }

    // Looked up, never made: the chooser makes a pad's set, and the page finds it when the
    // selection is announced again.
    VlSyncTypes::PadEffects sets (&syncTree);
    releaseEffects();
    currentEffects = sets.get (padIndex);

    if (currentEffects != nullptr)
    {
        for (int i = 0; i < PadEffectSwitches::count; ++i)
            PadEffectSwitches::onOffOf (*currentEffects, i).addListener (this);

        for (int i = 0; i < PadEffectSwitches::count; ++i)
            syncPropertyChanged (&PadEffectSwitches::onOffOf (*currentEffects, i));
    }
}

void PadsFXPage::updateTriggerButtons()
{
    if (isPadBound())
    {
        const auto mode = currentPad->padEffectTriggerMode.getValue();
        momentaryButton->setSelected (mode == Pad::triggerModeMomentary);
        latchingButton->setSelected (mode == Pad::triggerModeLatching);

        // A latching effect pad is heard from the moment it is chosen.
        if (mode == Pad::triggerModeLatching && ! currentPad->padActive.getValue())
            currentPad->padActive.setValue (true);
    }

    repaint();
}

void PadsFXPage::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    if (currentPad != nullptr && property == &currentPad->padEffectInput)
        showInput();
}

void PadsFXPage::showInput()
{
    if (currentPad == nullptr || inputButtons.empty())
        return;

    // An input outside 0 to 3, or one this console has no button for, lights none.
    const auto input = currentPad->padEffectInput.getValue();

    for (size_t i = 0; i < inputButtons.size(); ++i)
    {
        inputButtons[i]->setActive (input == std::min ((int) i, 3));
        inputButtons[i]->repaint();
    }
}

void PadsFXPage::syncPropertyChanged (SyncPropertyBase<bool>* property)
{
    if (currentEffects == nullptr)
        return;

    for (int i = 0; i < PadEffectSwitches::count; ++i)
    {
        if (property == &PadEffectSwitches::onOffOf (*currentEffects, i))
        {
            effectButtons[(size_t) i]->setActive (property->getValue());
            effectButtons[(size_t) i]->repaint();
        }
    }
}

void PadsFXPage::buttonClicked (juce::Button* button)
{
    if (! isPadBound())
        return;

    auto& mode = currentPad->padEffectTriggerMode;

    if (button == momentaryButton.get())
    {
        if (mode.getValue() != Pad::triggerModeMomentary)
            mode.setValue (Pad::triggerModeMomentary);

        return;
    }

    if (button == latchingButton.get())
    {
        if (mode.getValue() != Pad::triggerModeLatching)
            mode.setValue (Pad::triggerModeLatching);

        return;
    }

    // The chooser opens on the effect; the effect itself is not switched.
    for (int i = 0; i < PadEffectSwitches::count; ++i)
        if (button == effectButtons[(size_t) i].get())
            selectedEffect.set (i);
}

void PadsFXPage::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto available = std::max (0, w - 36);
    const auto momentaryWidth = std::min (available, 280);
    momentaryButton->setBounds (18 + available - momentaryWidth, 28, momentaryWidth, 46);
    latchingButton->setBounds (18, 28, std::min (available - momentaryWidth, 280), 46);
    contentBounds = { 0, 74, w, h - 74 };
}

void PadsFXPage::layoutEffectRow (int first, int x, const std::array<int, 3>& columns, int buttonY, int buttonHeight, int captionHeight)
{
    for (int c = 0; c < 3; ++c)
    {
        effectButtons[(size_t) (first + c)]->setBounds (x, buttonY, columns[(size_t) c], buttonHeight);
        captions[(size_t) (first + c)].setBounds (x, buttonY + buttonHeight, columns[(size_t) c], captionHeight);
        x += columns[(size_t) c];
    }
}

void PadsFXPage::paint (juce::Graphics& g)
{
    g.setColour (getColour (139).withAlpha ((juce::uint8) 128));
    g.fillRoundedRectangle (exclusiveGroupBounds.toFloat(), 4.0f);
}

//==============================================================================
void PadsFXPageVL::createInputButtons (int count)
{
    for (int i = 0; i < count; ++i)
    {
        auto button = std::make_unique<DeviceConfigButton>();
        PadEffectSwitches::setUpInput (*button, i);
        button->addListener (this);
        addChildComponent (*button);
        inputButtons.push_back (std::move (button));
    }

    for (auto& button : inputButtons)
        button->setVisible (true);

    // The page bound its pad before the row existed.
    showInput();
}

void PadsFXPageVL::buttonClicked (juce::Button* button)
{
    PadsFXPage::buttonClicked (button);

    if (! isPadBound())
        return;

    for (size_t i = 0; i < inputButtons.size(); ++i)
        if (button == inputButtons[i].get())
            currentPad->padEffectInput.setValue (std::min ((int) i, 3));
}

void PadsFXPageVL::layoutInputsAndGrid (int slotsPerButton, int skippedSlots)
{
    const auto area = contentBounds;

    if (area.getWidth() < 1 || area.getHeight() < 1)
        return;

    const auto rowHeight = std::min (area.getHeight(), 145);
    const auto rowWidth = effectPageCentredWidth (484, area.getWidth());
    const auto rowX = area.getX() + (area.getWidth() - 484) / 2;
    const auto slots = std::max (1, slotsPerButton * (int) inputButtons.size());
    const auto slotWidth = rowWidth / slots;

    for (size_t i = 0; i < inputButtons.size(); ++i)
    {
        const auto slotX = rowX + (skippedSlots + (int) i) * slotWidth;
        inputButtons[i]->setBounds (slotX + (slotWidth - 62) / 2, area.getY() + (rowHeight - 62) / 2, 62, 62);
    }

    layoutEffectGrid (area.withTrimmedTop (rowHeight));
}

void PadsFXPageVL::layoutEffectGrid (juce::Rectangle<int> area)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    if (w < 1 || h < 1)
        return;

    const auto dividerRows = std::min (h, 2);
    dividerBounds = { x + (w - 420) / 2, y, effectPageCentredWidth (420, w), dividerRows };

    const auto rest = h - dividerRows;
    const auto topSkip = std::min (rest, 56);
    const auto bottomSkip = std::min (rest - topSkip, 80);
    const auto gridHeight = std::max (0, rest - topSkip - bottomSkip);
    const auto upper = gridHeight / 2, lower = gridHeight - gridHeight / 2;

    const auto x0 = x + (w - 363) / 2;
    const auto gridWidth = effectPageCentredWidth (363, w);
    const auto columns = effectGridColumns (gridWidth);

    const auto y0 = y + 2 + 56;
    const auto upperButtons = std::min (upper, 62);
    layoutEffectRow (0, x0, columns, y0, upperButtons, std::min (upper - upperButtons, 20));

    const auto y1 = y0 + upper;
    const auto lowerCaptions = std::min (lower, 20);
    const auto lowerButtons = std::min (lower - lowerCaptions, 62);
    layoutEffectRow (3, x0, columns, y1 + lower - lowerCaptions - lowerButtons, lowerButtons, lowerCaptions);

    const auto panelInset = std::min (lower, 25);
    exclusiveGroupBounds = { x0, y1 + panelInset - 10, gridWidth, std::max (0, lower - panelInset + 20) };
}

void PadsFXPageVL::paint (juce::Graphics& g)
{
    g.setColour (getColour (139));
    g.fillRect (dividerBounds);
    PadsFXPage::paint (g);
}

//==============================================================================
PadsFXPageVLT2::PadsFXPageVLT2 (VlSyncTypes::SoundPads& p, Property<int>& selected, Property<int>& effectIndex, SyncTree& tree)
    : PadsFXPageVL (p, selected, effectIndex, tree)
{
    createInputButtons (4);
}

void PadsFXPageVLT2::resized()
{
    PadsFXPage::resized();
    layoutInputsAndGrid (1, 0);
}

PadsFXPageBrisa::PadsFXPageBrisa (VlSyncTypes::SoundPads& p, Property<int>& selected, Property<int>& effectIndex, SyncTree& tree)
    : PadsFXPageVL (p, selected, effectIndex, tree)
{
    createInputButtons (2);
}

void PadsFXPageBrisa::resized()
{
    PadsFXPage::resized();
    layoutInputsAndGrid (2, 1);
}

//==============================================================================
void PadsFXPagePlektra::resized()
{
    PadsFXPage::resized();

    for (auto& button : inputButtons)
        button->setVisible (false);

    const auto x = contentBounds.getX(), y = contentBounds.getY(), w = contentBounds.getWidth(), h = contentBounds.getHeight();

    if (w < 1 || h < 1)
        return;

    const auto used = (int) (h * 0.85);
    const auto top = y + (h - used) / 2;
    const auto topSkip = std::min (used, 56);
    const auto bottomSkip = std::min (used - topSkip, 80);
    const auto half = std::max (0, used - topSkip - bottomSkip) / 2;

    const auto x0 = x + w / 2 - 200;
    const std::array<int, 3> columns { 133, 133, 134 };

    const auto y0 = top + topSkip;
    const auto upperButtons = std::min (half, 82);
    layoutEffectRow (0, x0, columns, y0, upperButtons, std::min (half - upperButtons, 20));

    const auto y1 = y0 + half;
    const auto lowerCaptions = std::min (half, 20);
    const auto lowerButtons = std::min (half - lowerCaptions, 82);
    layoutEffectRow (3, x0, columns, y1 + half - lowerCaptions - lowerButtons, lowerButtons, lowerCaptions);

    const auto panelInset = std::min (half, 25);
    exclusiveGroupBounds = { x0, y1 + panelInset - 10, 400, std::max (0, half - panelInset + 20) };
}
