#pragma once

#include "core/Property_Base.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class SyncTree;

/** A coloured mix profile button for one value of the console's mix preset (0 Streaming,
    1 Presentation, 2 Video Call, 3 Gaming, -1 Custom). Its owner drives `selected`. */
class MixProfileButton : public juce::Button
{
public:
    explicit MixProfileButton (int presetValue);

    /** "Streaming", "Presentation", "Video Call", "Gaming", "Custom"; empty for other values. */
    static juce::String textFor (int presetValue);
    /** Theme colours 254 to 258 in that order; theme colour 2 for other values. */
    static juce::Colour colourFor (int presetValue);

    void resized() override;
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    const int preset;
    Property<bool> selected { false };
    juce::Label label;
    const juce::Colour fillColour;

private:
    sigslot::scoped_connection repaintOnSelection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixProfileButton)
};

/** The row of the five profile buttons: a click sets the console's mix preset, and the
    button of the console's value is the selected one. */
class MixProfileSelector : public juce::Component,
                           private SyncPropertyBase<int>::Listener
{
public:
    static constexpr std::array<int, 5> presetValues { 0, 1, 2, 3, -1 };
    static constexpr int buttonWidth = 159;
    static constexpr int buttonGap = 10;

    explicit MixProfileSelector (SyncTree& consoleTree);
    ~MixProfileSelector() override;

    void resized() override;

    MixProfileButton& getButton (int index) noexcept { return *buttons[(size_t) index]; }

    SyncProperty<int> mixPreset;

private:
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void showSelection (int value);

    std::array<std::unique_ptr<MixProfileButton>, presetValues.size()> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixProfileSelector)
};
