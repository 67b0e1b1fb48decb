#include "console/pads/EffectsPopup.h"

#include "console/pads/EchoInterface.h"
#include "console/pads/MegaPhoneInterface.h"
#include "console/pads/PitchShiftInterface.h"
#include "console/pads/ReverbInterface.h"
#include "console/pads/RobotInterface.h"
#include "console/pads/VoiceDisguiseInterface.h"
#include "console/pads/VoiceEffectFace.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

#include <algorithm>

EffectsComponent::DoneButton::DoneButton() : juce::Button ({})
{
    setOpaque (false);
    setDescription ("Done");
}

void EffectsComponent::DoneButton::paintButton (juce::Graphics& g, bool, bool down)
{
    g.setColour (juce::Colour (down ? 0xff141414u : 0xff1d1d1du));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
    g.setColour (getColour (down ? 70 : 64));
    g.setFont (getFontWithPointHeight (12.0f, false));
    g.drawText (getDescription(), getLocalBounds(), juce::Justification::centred, true);
}

//==============================================================================
EffectsComponent::EffectsComponent (Property<int>& selectedPadIndex, Property<int>& effectIndex, SyncTree& consoleTree,
                                    SyncArray::Indexed<VlSyncTypes::Pad>& pads)
    : tree (consoleTree),
      selectedEffect (effectIndex)
{
    setOpaque (false);

    for (int i = 0; i < PadEffectSwitches::count; ++i)
    {
        auto& button = buttons[(size_t) i];
        button = std::make_unique<DeviceConfigButton>();
        PadEffectSwitches::setUp (*button, i, 0);
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    // The editors never make a set: ours is made first, here and on every later selection,
    // since the selection's listeners are called in the order they connected.
    padConnection = selectedPadIndex.changed.connect ([this] (int index) { setPad (index); });
    setPad (selectedPadIndex.get());

    auto* source = &tree;
    editors = { std::make_unique<ReverbInterface> (source, selectedPadIndex, pads),
                std::make_unique<EchoInterface> (source, selectedPadIndex, pads),
                std::make_unique<MegaPhoneInterface> (source, selectedPadIndex, pads),
                std::make_unique<RobotInterface> (source, selectedPadIndex, pads),
                std::make_unique<VoiceDisguiseInterface> (source, selectedPadIndex, pads),
                std::make_unique<PitchShiftInterface> (source, selectedPadIndex, pads) };

    for (auto& editor : editors)
        addChildComponent (*editor);

    doneButton = std::make_unique<DoneButton>();
    doneButton->onClick = [this] { selectedEffect.set (PadEffectSwitches::none); };
    addAndMakeVisible (*doneButton);

    effectConnection = selectedEffect.changed.connect ([this] (int type) { showEditor (type); });
    showEditor (selectedEffect.get());
}

EffectsComponent::~EffectsComponent()
{
    effectConnection.disconnect();
    padConnection.disconnect();
    release();
    doneButton.reset();

    for (auto it = editors.rbegin(); it != editors.rend(); ++it)
        it->reset();
}

void EffectsComponent::release()
{
    if (currentEffects != nullptr)
        for (int i = 0; i < PadEffectSwitches::count; ++i)
            PadEffectSwitches::onOffOf (*currentEffects, i).removeListener (this);

    currentEffects.reset();
}

void EffectsComponent::setPad (int padIndex)
{
    if (padIndex < 0)
        return;

    // Only long enough to find or make the set: it stays bound to its node afterwards.
    VlSyncTypes::PadEffects sets (&tree);
    release();
    currentEffects = sets.getOrAdd (padIndex);

    for (int i = 0; i < PadEffectSwitches::count; ++i)
        PadEffectSwitches::onOffOf (*currentEffects, i).addListener (this);

    showSwitches();
}

void EffectsComponent::showEditor (int effectIndex)
{
    for (int i = 0; i < PadEffectSwitches::count; ++i)
        editors[(size_t) i]->setVisible (i == effectIndex);
}

void EffectsComponent::buttonClicked (juce::Button* clicked)
{
    if (currentEffects == nullptr)
        return;

    const auto found = std::find_if (buttons.begin(), buttons.end(), [clicked] (const auto& b) { return b.get() == clicked; });

    if (found == buttons.end())
        return;

    const auto effectIndex = (int) std::distance (buttons.begin(), found);

    // The first press only shows the effect's editor.
    if (selectedEffect.get() != effectIndex)
    {
        selectedEffect.set (effectIndex);
        return;
    }

    auto& onOff = PadEffectSwitches::onOffOf (*currentEffects, effectIndex);

    if (PadEffectSwitches::isExclusive (effectIndex) && ! onOff.getValue())
    {
        std::array<SyncProperty<bool>*, 2> others {};
        auto next = others.begin();

        for (int other = PadEffectSwitches::robot; other <= PadEffectSwitches::pitchShift; ++other)
            if (other != effectIndex)
                *next++ = &PadEffectSwitches::onOffOf (*currentEffects, other);

        VoiceEffectFace::switchOff (*others[0], *others[1]);
    }

    onOff.toggle();
}

void EffectsComponent::syncPropertyChanged (SyncPropertyBase<bool>*)
{
    showSwitches();
}

void EffectsComponent::showSwitches()
{
    if (currentEffects == nullptr)
        return;

    for (int i = 0; i < PadEffectSwitches::count; ++i)
    {
        buttons[(size_t) i]->setActive (PadEffectSwitches::onOffOf (*currentEffects, i).getValue());
        buttons[(size_t) i]->repaint();
    }
}

void EffectsComponent::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto left = (w - 548) / 2;
    const auto header = std::min (h, 104);
    const auto top = (header - 79) / 2;

    for (int i = 0; i < PadEffectSwitches::count; ++i)
        buttons[(size_t) i]->setBounds (left + 98 * i, top + 11, 57, 57);

    exclusiveGroupBounds = { left + 285, top + 3, 270, 73 };

    const auto editorHeight = std::min (h - header, 244);

    for (auto& editor : editors)
        editor->setBounds (0, header, w, editorHeight);

    const auto below = header + editorHeight;
    doneButton->setBounds ((w - 118) / 2, below + (h - below - 39) / 2, 118, 39);
}

void EffectsComponent::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (getColour (131), 0.0f, getColour (130), bounds.getHeight()));
    g.fillRoundedRectangle (bounds, 8.0f);
    g.setColour (getColour (0).withAlpha ((juce::uint8) 0x33));
    g.fillRoundedRectangle (exclusiveGroupBounds.toFloat(), 4.0f);
}

//==============================================================================
EffectsPopup::EffectsPopup (Property<int>& selectedPadIndex, Property<int>& selectedEffect, SyncTree& tree,
                            SyncArray::Indexed<VlSyncTypes::Pad>& pads)
    // Not put on the desktop: the main component makes it its child at once.
    : juce::DialogWindow ({}, getColour (2), true, false, 1.0f),
      content (std::make_unique<EffectsComponent> (selectedPadIndex, selectedEffect, tree, pads))
{
    setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, false);
    setOpaque (false);
    setDraggable (false);
    setResizable (false, false);
    setContentNonOwned (content.get(), false);
    content->setSize (EffectsComponent::contentWidth, EffectsComponent::contentHeight);
    setVisible (false);

    showConnection = showSignal.connect ([this] (bool shown) { setVisible (shown); });
}

EffectsPopup::~EffectsPopup()
{
    showConnection.disconnect();
    clearContentComponent();
    content.reset();
}

void EffectsPopup::resized()
{
    content->setBounds ((getWidth() - EffectsComponent::contentWidth) / 2, (getHeight() - EffectsComponent::contentHeight) / 2,
                        EffectsComponent::contentWidth, EffectsComponent::contentHeight);
}

void EffectsPopup::paint (juce::Graphics& g)
{
    g.fillAll (getColour (0).withAlpha ((juce::uint8) 0x66));
}
