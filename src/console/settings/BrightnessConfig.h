#pragma once

#include "core/Property_Base.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

struct BrightnessProperties;
class BrightnessConfigLookAndFeel;

/** A new look-and-feel for one of the brightness sliders (each slider owns its own). */
std::unique_ptr<BrightnessConfigLookAndFeel> makeBrightnessLookAndFeel();

/** The console's brightness levels on a slider: 8 to 255 in steps of 2.55 under the hand,
    while a level the console holds (`isConsoleLevel`) keeps its own value, so that a value
    between two steps is neither shown nor written back as another. */
juce::NormalisableRange<double> makeBrightnessRange (std::function<bool (double)> isConsoleLevel);

//==============================================================================
/** What the two brightness sliders share: a caption under an icon on the left, then the
    slider between a low and a high brightness icon. Each slider has its own look-and-feel. */
class BrightnessSliderRow : public juce::Component,
                            protected juce::Slider::Listener
{
public:
    /** An embedded picture and the size it is drawn at. */
    struct Artwork
    {
        const char* path;
        int width, height;
    };

    ~BrightnessSliderRow() override;

    juce::Slider& getSlider() noexcept { return slider; }

    void resized() override;
    void paint (juce::Graphics&) override;

protected:
    /** The owner sets the slider's range once its own values exist. */
    BrightnessSliderRow (juce::Slider::SliderStyle style, const juce::String& captionText, const juce::String& description, Artwork rowIcon,
                         Artwork lowIcon, Artwork highIcon);

    juce::Slider slider;

private:
    juce::Label caption;
    std::array<Artwork, 3> artwork;
    std::array<std::unique_ptr<juce::Drawable>, 3> icons;
    std::array<juce::Rectangle<int>, 3> iconAreas;
    std::unique_ptr<BrightnessConfigLookAndFeel> lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrightnessSliderRow)
};

/** The screen brightness: a slider the owner enables while automatic brightness is off. The
    owner copies the console's level into `brightness`; the slider writes as it moves. */
class DisplayBrightnessComponent : public BrightnessSliderRow
{
public:
    explicit DisplayBrightnessComponent (BrightnessProperties& brightnessProperties);

    Property<bool> enabled { false };
    Property<int> brightness { 0 };

    /** Slots of the two values. */
    void showBrightness (int level);
    void showEnabled (bool isEnabled);

private:
    void sliderValueChanged (juce::Slider*) override;

    BrightnessProperties& properties;
    sigslot::scoped_connection enabledConnection, brightnessConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisplayBrightnessComponent)
};

//==============================================================================
/** The buttons' L.E.D. levels: one slider with a thumb for inactive buttons and one for
    active ones. The owner copies the console's two levels into `inactiveValue` and
    `activeValue`; moving either thumb writes both, the unmoved one as the console holds it.
    Knows nothing of the page it sits on. */
class ButtonBrightnessComponent : public BrightnessSliderRow
{
public:
    explicit ButtonBrightnessComponent (BrightnessProperties& brightnessProperties);

    Property<int> inactiveValue { 0 };
    Property<int> activeValue { 0 };

    /** Slot of either value: places both thumbs at once. */
    void showLevels (int);

private:
    void sliderValueChanged (juce::Slider*) override;

    BrightnessProperties& properties;
    double placedMin = 0.0, placedMax = 0.0;
    sigslot::scoped_connection inactiveConnection, activeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonBrightnessComponent)
};

/** Connects a member of the component taking an int to the signal; the caller keeps the
    connection as long as the component lives. */
sigslot::scoped_connection connectButtonBrightnessSlot (sigslot::signal_st<int>& signal, void (ButtonBrightnessComponent::*slot) (int),
                                                        ButtonBrightnessComponent& component);

//==============================================================================
/** One choice of how long the screen waits before it dims (0: never). It shows itself chosen
    whenever the console's value equals its own and writes its value when pressed. */
class DimAfterButton : public juce::Button,
                       private SyncPropertyBase<int>::Listener
{
public:
    DimAfterButton (SyncProperty<int>& dimAfterSeconds, int seconds);
    ~DimAfterButton() override;

    /** "Dim after 30 seconds", "Dim after 1 minute", "Dim after 5 minutes", "Dim after Never". */
    static juce::String describe (int seconds);

    int getSeconds() const noexcept { return seconds; }
    bool isSelectedChoice() const noexcept { return selected; }
    juce::Label& getNumberLabel() noexcept { return number; }
    juce::Label& getUnitLabel() noexcept { return unit; }

    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void showSelection();

    SyncProperty<int>& dimAfter;
    const bool never;
    const int seconds;
    juce::Label number, unit;
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DimAfterButton)
};

/** The row of dim-after choices: 30 seconds, 1, 5, 15 and 30 minutes, never. Knows nothing
    of the page it sits on. */
class DimAfterComponent : public juce::Component
{
public:
    static constexpr std::array<int, 6> choices { 30, 60, 300, 900, 1800, 0 };

    explicit DimAfterComponent (BrightnessProperties& brightnessProperties);
    ~DimAfterComponent() override;

    DimAfterButton& getButton (size_t index) const { return *buttons[index]; }

    void resized() override;
    void paint (juce::Graphics&) override;

private:
    std::array<std::unique_ptr<DimAfterButton>, 6> buttons;
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconArea;
    juce::Label caption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DimAfterComponent)
};

//==============================================================================
/** The brightness page of the device configuration: automatic brightness, the screen's
    level, the buttons' two levels and when the screen dims. It follows the console's values
    whoever changes them. Message thread only. */
class BrightnessConfig : public juce::Component,
                         private SyncPropertyBase<bool>::Listener,
                         private SyncPropertyBase<int>::Listener,
                         private juce::Button::Listener
{
public:
    /** The switch: on while the console brightens its screen by itself. It never flips on a
        click; its owner writes the change and the switch follows the console. */
    class AutoBrightSwitch : public juce::Button,
                             private SyncPropertyBase<bool>::Listener
    {
    public:
        explicit AutoBrightSwitch (BrightnessProperties& brightnessProperties);
        ~AutoBrightSwitch() override;

        juce::Rectangle<float> getKnob() const noexcept { return knob; }

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        void syncPropertyChanged (SyncPropertyBase<bool>*) override;

        SyncProperty<bool>& autoBrightness;
        juce::Rectangle<float> body, leftCap, rightCap, knob;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoBrightSwitch)
    };

    explicit BrightnessConfig (BrightnessProperties& brightnessProperties);
    ~BrightnessConfig() override;

    AutoBrightSwitch& getSwitch() noexcept { return autoSwitch; }
    DisplayBrightnessComponent& getDisplay() noexcept { return display; }
    ButtonBrightnessComponent& getButtons() noexcept { return buttons; }
    DimAfterComponent& getDimAfter() noexcept { return dimAfter; }

    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void buttonClicked (juce::Button*) override;

    BrightnessProperties& properties;
    juce::Label caption;
    AutoBrightSwitch autoSwitch;
    DimAfterComponent dimAfter;
    ButtonBrightnessComponent buttons;
    DisplayBrightnessComponent display;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrightnessConfig)
};
