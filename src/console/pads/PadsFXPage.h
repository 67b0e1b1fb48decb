#pragma once

#include "console/pads/PadEffectSwitches.h"
#include "console/pads/TriggerModeButton.h"
#include "core/Property_Base.h"
#include "model/EffectsParameters.h"
#include "model/SoundPads.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class DeviceConfigButton;
class SyncTree;

/** The page of a voice-effect pad: "Latching" and "Momentary", on the consoles with several
    microphone inputs a row of input buttons, and six effect buttons lit while their effect is
    on in the pad's set. An effect button does not switch its effect: it opens the chooser on
    that effect's editor by setting the selected effect.

    The page follows the selected pad; it looks the pad's set up (never makes it) each time it
    rebinds. Without a pad the buttons do nothing and keep how they are lit. The base holds the
    logic; the variants add the input row and lay the page out. Message thread only. */
class PadsFXPage : public juce::Component,
                   protected juce::Button::Listener,
                   private SyncPropertyBase<VlSyncTypes::Pad::TriggerMode>::Listener,
                   private SyncPropertyBase<bool>::Listener,
                   private SyncPropertyBase<int>::Listener
{
public:
    /** selectedEffect: the effect whose editor the chooser shows, 6 for none. */
    PadsFXPage (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex, Property<int>& selectedEffect, SyncTree& syncTree);
    ~PadsFXPage() override;

    /** Binds the page to the pad of that index and to its set (-1: none). */
    void setPad (int padIndex);
    /** Shows the pad's trigger mode; a latching pad that is off is switched on. */
    void updateTriggerButtons();

    TriggerModeButton& getMomentaryButton() const noexcept { return *momentaryButton; }
    TriggerModeButton& getLatchingButton() const noexcept { return *latchingButton; }
    DeviceConfigButton& getEffectButton (int effectIndex) const { return *effectButtons[(size_t) effectIndex]; }
    const juce::Label& getCaption (int effectIndex) const { return captions[(size_t) effectIndex]; }
    int getNumInputButtons() const noexcept { return (int) inputButtons.size(); }
    DeviceConfigButton& getInputButton (int i) const { return *inputButtons[(size_t) i]; }
    juce::Rectangle<int> getContentBounds() const noexcept { return contentBounds; }
    juce::Rectangle<int> getExclusiveGroupBounds() const noexcept { return exclusiveGroupBounds; }
    juce::Rectangle<int> getDividerBounds() const noexcept { return dividerBounds; }
    const std::shared_ptr<VlSyncTypes::Pad>& getPad() const noexcept { return currentPad; }
    const std::shared_ptr<VlSyncEffects::EffectsParameters<0>>& getEffects() const noexcept { return currentEffects; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** A trigger or effect button of a bound pad. */
    void buttonClicked (juce::Button*) override;
    /** True while a pad is selected and bound: only then do the buttons act. */
    bool isPadBound() const noexcept;
    /** Lights the input button of the pad's "padEffectInput". */
    void showInput();
    /** Lays out one of the grid's two halves: the three effect buttons from `first`, each of
        `buttonHeight` rows, with their captions of `captionHeight` rows below them. */
    void layoutEffectRow (int first, int x, const std::array<int, 3>& columns, int buttonY, int buttonHeight, int captionHeight);

    std::shared_ptr<VlSyncTypes::Pad> currentPad;
    std::vector<std::unique_ptr<DeviceConfigButton>> inputButtons;
    std::array<std::unique_ptr<DeviceConfigButton>, PadEffectSwitches::count> effectButtons;
    std::array<juce::Label, PadEffectSwitches::count> captions;
    juce::Rectangle<int> contentBounds, exclusiveGroupBounds, dividerBounds;

private:
    void syncPropertyChanged (SyncPropertyBase<VlSyncTypes::Pad::TriggerMode>*) override { updateTriggerButtons(); }
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void releasePad();
    void releaseEffects();

    std::shared_ptr<VlSyncEffects::EffectsParameters<0>> currentEffects;
    SyncTree& syncTree;
    VlSyncTypes::SoundPads& pads;
    Property<int>& selectedPadIndex;
    Property<int>& selectedEffect;
    std::unique_ptr<TriggerModeButton> momentaryButton, latchingButton;
    sigslot::scoped_connection selectedPadConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadsFXPage)
};

/** The consoles with microphone inputs: the input row, the divider under it and the 363-wide
    grid. An input button writes "padEffectInput", even when it already holds its value. */
class PadsFXPageVL : public PadsFXPage
{
public:
    void paint (juce::Graphics&) override;

protected:
    using PadsFXPage::PadsFXPage;

    void createInputButtons (int count);
    /** Lays the input row out in `slotsPerButton` × count slots, leaving `skippedSlots` empty
        at its left, then the grid under it. */
    void layoutInputsAndGrid (int slotsPerButton, int skippedSlots);
    /** The divider and the grid, on what is left under the input row. */
    void layoutEffectGrid (juce::Rectangle<int> area);

    void buttonClicked (juce::Button*) override;
};

/** The main console: inputs 1 to 4. */
class PadsFXPageVLT2 : public PadsFXPageVL
{
public:
    PadsFXPageVLT2 (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex, Property<int>& selectedEffect, SyncTree& syncTree);

    void resized() override;
};

/** The compact console: inputs 1 and 2, in the middle two of four slots. */
class PadsFXPageBrisa : public PadsFXPageVL
{
public:
    PadsFXPageBrisa (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex, Property<int>& selectedEffect, SyncTree& syncTree);

    void resized() override;
};

/** The streamer (both firmware generations): no inputs, no divider, a 400-wide grid. */
class PadsFXPagePlektra : public PadsFXPage
{
public:
    using PadsFXPage::PadsFXPage;

    void resized() override;
};
