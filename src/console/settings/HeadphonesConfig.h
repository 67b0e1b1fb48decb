#pragma once

#include "core/Property_Base.h"
#include "model/SystemAndOutputProperties.h"
#include "ui/toolkit/lookandfeel/FaderLookAndFeels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class VLDialogPopup;

/** The headphone outputs the console reports, 0 to 3. */
using HeadphoneOutputs = decltype (DeviceStateProperties::headphones);

/** The colour strip of one headphone output: a slider over the 16 palette colours (the four
    accent colours, then the twelve channel colours). Moving it writes the output's colour;
    a colour arriving for that output moves it. It listens to all four outputs' colours and
    acts on the one `pickerOutput` names. */
class HeadphoneColorPicker : public juce::Component,
                             private juce::Slider::Listener,
                             private SyncPropertyBase<juce::Colour>::Listener
{
public:
    static constexpr int numColours = 16;

    HeadphoneColorPicker (HeadphoneOutputs& outputs, Property<int>& pickerOutput);
    ~HeadphoneColorPicker() override;

    /** The palette index under a slider value: 0 below 0, else the whole part of at most 15. */
    static int colourIndexOf (double sliderValue) noexcept;
    /** Moves the slider to the middle of the colour's segment (the first for a colour outside
        the palette); the slider tells its listeners later. */
    void showColour (juce::Colour colour);
    juce::Colour getPaletteColour (int index) const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    HeadphoneOutputs& outputs;
    Property<int>& pickerOutput;
    ColorsSliderLookAndFeel lookAndFeel;

public:
    juce::Slider slider;

private:
    void sliderValueChanged (juce::Slider*) override;
    void syncPropertyChanged (SyncPropertyBase<juce::Colour>*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeadphoneColorPicker)
};

/** The window holding the colour strip; a child of the page, opened under an output's row. */
class HeadphoneColorPopup : public juce::DialogWindow
{
public:
    HeadphoneColorPopup (HeadphoneOutputs& outputs, Property<int>& pickerOutput);
    ~HeadphoneColorPopup() override;

    HeadphoneColorPicker picker;

    void resized() override;
    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeadphoneColorPopup)
};

/** The headphone page of the device configuration: for each output its number in the output's
    colour, a colour picker button and three type buttons (the maker's headphones, high and low
    sensitivity). Leaving high sensitivity makes the output louder, so it asks first.

    The console's records hold every value; the page writes them and follows them. The model
    variants differ only in the number of outputs. Message thread only. */
class HeadphonesConfig : public juce::Component,
                         private juce::Button::Listener,
                         private SyncPropertyBase<HeadphonesType>::Listener,
                         private SyncPropertyBase<juce::Colour>::Listener
{
public:
    /** One type button: a framed gradient plate with the type's picture; the sensitivity
        pictures turn dark grey while not selected. */
    class HeadphoneTypeButton : public juce::Button
    {
    public:
        explicit HeadphoneTypeButton (int type);

        void setSelected (bool selected);
        bool isSelectedType() const noexcept { return selected; }

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        const int type;
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBox;
        juce::Colour topColour, bottomColour;

    private:
        bool selected = false;
    };

    /** The colour picker button: its icon shows while the pointer is over it or over the
        output's number. */
    class PickerButton : public juce::Button
    {
    public:
        PickerButton();

        /** The icon's opacity now: 0 while neither it nor the number is under the pointer. */
        float getIconOpacity (bool isOver, bool isDown) const noexcept;

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBox;
        bool labelHovered = false;
    };

    static constexpr int maxOutputs = DeviceStateProperties::numHeadphones;

    HeadphonesConfig (HeadphoneOutputs& outputs, Property<bool>& settingsAccessible, int numberOfOutputs);
    ~HeadphonesConfig() override;

    /** The output whose colour the picker edits. */
    Property<int> pickerOutput { 0 };
    /** Emitting it hides the colour picker. */
    sigslot::signal_st<> closePicker;

    int getNumOutputs() const noexcept { return numOutputs; }

    /** Sets an output's type, asking first when that takes it off high sensitivity. */
    void setHeadphoneType (HeadphoneProperties& output, HeadphonesType type);
    /** Builds the controls of every output again. */
    void buildOutputs();

    HeadphoneTypeButton& getTypeButton (int type, int output) const { return *typeButtons[(size_t) type][(size_t) output]; }
    PickerButton& getPickerButton (int output) const { return *pickerButtons[(size_t) output]; }
    juce::Label& getNumberLabel (int output) { return numberLabels[(size_t) output]; }
    VLDialogPopup& getWarningDialog() const noexcept { return *warningDialog; }
    HeadphoneColorPopup& getColourPopup() const noexcept { return *colourPopup; }
    juce::Rectangle<int> getTitleArea (int type) const { return titleAreas[(size_t) type]; }
    juce::Rectangle<int> getPopupArea (int output) const { return popupAreas[(size_t) output]; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void syncPropertyChanged (SyncPropertyBase<HeadphonesType>*) override;
    void syncPropertyChanged (SyncPropertyBase<juce::Colour>*) override;
    void typeChanged (int output);
    void colourChanged (int output);
    void setButtonsAccessible (bool accessible);
    HeadphoneProperties& output (int index) const { return *outputs[(size_t) index]; }

    HeadphoneOutputs& outputs;
    Property<bool>& settingsAccessible;
    const int numOutputs;
    std::array<std::vector<std::unique_ptr<HeadphoneTypeButton>>, 3> typeButtons;
    std::array<juce::String, 3> typeTitles;
    std::array<juce::Rectangle<int>, 3> titleAreas;
    std::array<juce::Label, maxOutputs> numberLabels;
    std::vector<std::unique_ptr<PickerButton>> pickerButtons;
    std::unique_ptr<VLDialogPopup> warningDialog;
    std::unique_ptr<HeadphoneColorPopup> colourPopup;
    std::array<juce::Rectangle<int>, maxOutputs> popupAreas;
    sigslot::scoped_connection accessibleConnection, closeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeadphonesConfig)
};

/** The main console's four headphone outputs. */
class HeadphonesConfigVLT2 : public HeadphonesConfig
{
public:
    HeadphonesConfigVLT2 (HeadphoneOutputs& outputRecords, Property<bool>& accessible)
        : HeadphonesConfig (outputRecords, accessible, 4)
    {
    }
};

/** The compact console's two headphone outputs. */
class HeadphonesConfigBrisa : public HeadphonesConfig
{
public:
    HeadphonesConfigBrisa (HeadphoneOutputs& outputRecords, Property<bool>& accessible)
        : HeadphonesConfig (outputRecords, accessible, 2)
    {
    }
};
