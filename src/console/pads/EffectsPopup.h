#pragma once

#include "console/pads/PadEffectSwitches.h"
#include "core/Property_Base.h"
#include "model/EffectsParameters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class DeviceConfigButton;
class SyncTree;

/** The voice effects of the selected effect pad: six round effect buttons over one effect
    editor at a time, and "Done". A button shows its effect's editor; pressed again while
    that editor shows, it switches the effect on or off, robot, voice disguise and pitch
    shift switching the other two off first. Which editor shows follows the selected effect
    (0 to 5, anything else none), which "Done" sets to none.

    It is bound to the set of the last pad selected (a negative index keeps the binding) and
    makes that set when the pad has none, before the editors look for it. Message thread. */
class EffectsComponent : public juce::Component,
                         private juce::Button::Listener,
                         private SyncPropertyBase<bool>::Listener
{
public:
    /** Closes the chooser: a dark rounded plate with "Done". */
    class DoneButton : public juce::Button
    {
    public:
        DoneButton();
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    static constexpr int contentWidth = 781, contentHeight = 428;

    /** The pads array and the tree must outlive the component. */
    EffectsComponent (Property<int>& selectedPadIndex, Property<int>& selectedEffect, SyncTree& tree,
                      SyncArray::Indexed<VlSyncTypes::Pad>& pads);
    ~EffectsComponent() override;

    /** Binds the pad's set, made when it has none; a negative index changes nothing. */
    void setPad (int padIndex);
    /** Shows the editor of that effect (0 to 5) and hides the others; any other value hides all. */
    void showEditor (int effectIndex);

    DeviceConfigButton& getEffectButton (int effectIndex) const { return *buttons[(size_t) effectIndex]; }
    juce::Component& getEditor (int effectIndex) const { return *editors[(size_t) effectIndex]; }
    DoneButton& getDoneButton() const noexcept { return *doneButton; }
    const std::shared_ptr<VlSyncEffects::EffectsParameters<0>>& getEffects() const noexcept { return currentEffects; }
    juce::Rectangle<int> getExclusiveGroupBounds() const noexcept { return exclusiveGroupBounds; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void release();
    void showSwitches();

    std::shared_ptr<VlSyncEffects::EffectsParameters<0>> currentEffects;
    SyncTree& tree;
    Property<int>& selectedEffect;
    std::array<std::unique_ptr<DeviceConfigButton>, PadEffectSwitches::count> buttons;
    juce::Rectangle<int> exclusiveGroupBounds;
    std::array<std::unique_ptr<juce::Component>, PadEffectSwitches::count> editors;
    std::unique_ptr<DoneButton> doneButton;
    sigslot::scoped_connection effectConnection, padConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsComponent)
};

/** The chooser's window: a child over the whole main component, never a window of its own,
    that dims what lies under it and centres the chooser. `showSignal` shows and hides it;
    Escape and the close button do nothing, only "Done" closes it. Message thread. */
class EffectsPopup : public juce::DialogWindow
{
public:
    EffectsPopup (Property<int>& selectedPadIndex, Property<int>& selectedEffect, SyncTree& tree,
                  SyncArray::Indexed<VlSyncTypes::Pad>& pads);
    ~EffectsPopup() override;

    /** true shows the window, false hides it. */
    sigslot::signal_st<bool> showSignal;

    EffectsComponent& getContent() const noexcept { return *content; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void closeButtonPressed() override {}
    bool escapeKeyPressed() override { return true; }

private:
    std::unique_ptr<EffectsComponent> content;
    sigslot::scoped_connection showConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsPopup)
};
