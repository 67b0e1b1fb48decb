#include "console/settings/BrightnessConfig.h"

#include "console/settings/SettingsLabels.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "ui/toolkit/lookandfeel/FaderLookAndFeels.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"

#include <cmath>

namespace
{
    // The width of the captions' column on the left of every row.
    constexpr int brightnessCaptionColumn = 146;

    void drawBrightnessIcon (juce::Graphics& g, juce::Drawable* icon, juce::Rectangle<int> area)
    {
        if (icon != nullptr)
            icon->drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}

std::unique_ptr<BrightnessConfigLookAndFeel> makeBrightnessLookAndFeel()
{
    return std::make_unique<BrightnessConfigLookAndFeel>();
}

juce::NormalisableRange<double> makeBrightnessRange (std::function<bool (double)> isConsoleLevel)
{
    // The steps are those of a single-precision 2.55.
    constexpr double step = (double) 2.55f;

    juce::NormalisableRange<double> range (
        8.0, 255.0, [] (double start, double end, double proportion) { return start + proportion * (end - start); },
        [] (double start, double end, double v) { return (v - start) / (end - start); },
        [isConsoleLevel = std::move (isConsoleLevel)] (double start, double end, double v) {
            if (! isConsoleLevel (v))
                v = start + step * std::floor ((v - start) / step + 0.5);

            return juce::jlimit (start, end, v);
        });
    range.interval = step;
    return range;
}

//==============================================================================
BrightnessSliderRow::BrightnessSliderRow (juce::Slider::SliderStyle style, const juce::String& captionText, const juce::String& description,
                                          Artwork rowIcon, Artwork lowIcon, Artwork highIcon)
    : slider (style, juce::Slider::NoTextBox),
      artwork { rowIcon, lowIcon, highIcon },
      lookAndFeel (makeBrightnessLookAndFeel())
{
    setUpLabel (*this, caption, 16.0f, captionText, getColour (64));

    for (size_t i = 0; i < icons.size(); ++i)
        icons[i] = loadIcon (artwork[i].path);

    slider.setLookAndFeel (lookAndFeel.get());
    slider.addListener (this);
    slider.setWantsKeyboardFocus (true);
    slider.setMouseClickGrabsKeyboardFocus (true);
    slider.setDescription (description);
    addAndMakeVisible (slider);
}

BrightnessSliderRow::~BrightnessSliderRow()
{
    slider.removeListener (this);
    slider.setLookAndFeel (nullptr);
}

void BrightnessSliderRow::resized()
{
    auto bounds = getLocalBounds();
    auto captionColumn = bounds.removeFromLeft (juce::jmin (bounds.getWidth(), brightnessCaptionColumn));
    const auto iconStrip = captionColumn.removeFromTop (juce::jmin (captionColumn.getHeight(), artwork[0].height));
    const auto lowColumn = bounds.removeFromLeft (juce::jmin (bounds.getWidth(), 40));
    const auto highColumn = bounds.removeFromRight (juce::jmin (bounds.getWidth(), 80)).removeFromLeft (40);
    const juce::Rectangle<int> places[] { iconStrip, lowColumn, highColumn };

    for (size_t i = 0; i < iconAreas.size(); ++i)
        iconAreas[i] = juce::Rectangle<int> (artwork[i].width, artwork[i].height).withCentre (places[i].getCentre());

    caption.setBounds (captionColumn);
    slider.setBounds (bounds);
}

void BrightnessSliderRow::paint (juce::Graphics& g)
{
    for (size_t i = 0; i < icons.size(); ++i)
        drawBrightnessIcon (g, icons[i].get(), iconAreas[i]);
}

//==============================================================================
DisplayBrightnessComponent::DisplayBrightnessComponent (BrightnessProperties& p)
    : BrightnessSliderRow (juce::Slider::LinearHorizontal, juce::translate ("Display"), juce::translate ("Display brightness"),
                           { "settings/brightness-display.svg", 58, 37 }, { "settings/brightness-low.svg", 18, 18 },
                           { "settings/brightness-high.svg", 37, 37 }),
      properties (p)
{
    slider.setNormalisableRange (makeBrightnessRange ([this] (double v) { return v == (double) brightness.get(); }));

    enabledConnection = enabled.changed.connect ([this] (bool e) { showEnabled (e); });
    brightnessConnection = brightness.changed.connect ([this] (int b) { showBrightness (b); });
    showEnabled (enabled.get());
    showBrightness (brightness.get());
}

void DisplayBrightnessComponent::showBrightness (int level)
{
    slider.setValue (level, juce::dontSendNotification);
}

void DisplayBrightnessComponent::showEnabled (bool isEnabled)
{
    slider.setInterceptsMouseClicks (isEnabled, isEnabled);
    slider.setAlpha (isEnabled ? 1.0f : 0.4f);
}

void DisplayBrightnessComponent::sliderValueChanged (juce::Slider*)
{
    properties.screenBrightness.setValueNow (juce::roundToInt (slider.getValue()));
}

//==============================================================================
ButtonBrightnessComponent::ButtonBrightnessComponent (BrightnessProperties& p)
    : BrightnessSliderRow (juce::Slider::TwoValueHorizontal, juce::translate ("Buttons"), juce::translate ("Buttons' L.E.D. brightness"),
                           { "settings/brightness-buttons.svg", 48, 44 }, { "settings/brightness-buttons-low.svg", 28, 28 },
                           { "settings/brightness-buttons-high.svg", 28, 28 }),
      properties (p)
{
    slider.setNormalisableRange (
        makeBrightnessRange ([this] (double v) { return v == (double) inactiveValue.get() || v == (double) activeValue.get(); }));

    inactiveConnection = connectButtonBrightnessSlot (inactiveValue.changed, &ButtonBrightnessComponent::showLevels, *this);
    activeConnection = connectButtonBrightnessSlot (activeValue.changed, &ButtonBrightnessComponent::showLevels, *this);
    showLevels (0);
}

void ButtonBrightnessComponent::showLevels (int)
{
    // Both thumbs together: placing one alone clamps it to where the other one still is, so
    // a new minimum above the old maximum would be lost (and written back at the next drag).
    slider.setMinAndMaxValues (inactiveValue.get(), activeValue.get(), juce::dontSendNotification);
    placedMin = slider.getMinValue();
    placedMax = slider.getMaxValue();
}

void ButtonBrightnessComponent::sliderValueChanged (juce::Slider*)
{
    // A thumb still where the console's value put it writes that value, not its position.
    const auto minNow = slider.getMinValue();
    const auto maxNow = slider.getMaxValue();
    const auto inactive = minNow == placedMin ? inactiveValue.get() : juce::roundToInt (minNow);
    const auto active = maxNow == placedMax ? activeValue.get() : juce::roundToInt (maxNow);

    properties.inactiveButtonsBrightness.setValueNow (inactive);
    properties.activeButtonsBrightness.setValueNow (active);
}

sigslot::scoped_connection connectButtonBrightnessSlot (sigslot::signal_st<int>& signal, void (ButtonBrightnessComponent::*slot) (int),
                                                        ButtonBrightnessComponent& component)
{
    return signal.connect ([slot, &component] (int v) { (component.*slot) (v); });
}

//==============================================================================
DimAfterButton::DimAfterButton (SyncProperty<int>& dimAfterSeconds, int secondsValue)
    : juce::Button ({}),
      dimAfter (dimAfterSeconds),
      never (secondsValue == 0),
      seconds (secondsValue)
{
    setOpaque (false);

    if (! never)
        setUpLabel (*this, number, 16.0f, juce::String (seconds >= 60 ? seconds / 60 : seconds), getColour (64));

    setUpLabel (*this, unit, 12.0f, juce::translate (never ? "Never" : (seconds >= 60 ? "min" : "sec")), getColour (64));
    setDescription (describe (seconds));
    onClick = [this] { dimAfter.setValue (seconds); };

    dimAfter.addListener (this);
    // The console's value as it is now, without an announcement.
    showSelection();
}

DimAfterButton::~DimAfterButton()
{
    dimAfter.removeListener (this);
}

juce::String DimAfterButton::describe (int s)
{
    if (s == 0)
        return juce::translate ("Dim after " + juce::translate ("Never"));

    const auto numberText = juce::String (s >= 60 ? s / 60 : s);
    const char* ending = s < 60 ? " seconds" : (s == 60 ? " minute" : " minutes");
    return juce::translate ("Dim after " + numberText + ending);
}

void DimAfterButton::showSelection()
{
    selected = dimAfter.getValue() == seconds;
    const auto colour = getColour (selected ? 65 : 64);
    number.setColour (juce::Label::textColourId, colour);
    unit.setColour (juce::Label::textColourId, colour);
    repaint();
}

void DimAfterButton::syncPropertyChanged (SyncPropertyBase<int>*)
{
    showSelection();

    if (selected && isShowing())
        Announcements::post (*this, getDescription() + juce::translate (" selected."));
}

void DimAfterButton::resized()
{
    if (never)
    {
        unit.setBounds (getLocalBounds());
        return;
    }

    const auto half = getHeight() / 2;
    const auto numberHeight = juce::jmin (half, 14);
    number.setBounds (0, half - numberHeight, getWidth(), numberHeight);
    unit.setBounds (0, half, getWidth(), getHeight() - half);
}

void DimAfterButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto outline = getLocalBounds().toFloat();
    g.setColour (getColour (1));
    g.fillRoundedRectangle (outline, 4.0f);

    const auto inner = juce::Rectangle<float> (2.0f, 2.0f, juce::jmax (0.0f, outline.getWidth() - 4.0f), juce::jmax (0.0f, outline.getHeight() - 4.0f));
    g.setColour (getColour (selected ? 1 : 0));
    g.fillRoundedRectangle (inner, 4.0f);
}

//==============================================================================
DimAfterComponent::DimAfterComponent (BrightnessProperties& p)
    : icon (loadIcon ("settings/dim-after.svg"))
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        buttons[i] = std::make_unique<DimAfterButton> (p.screenDimAfterSeconds, choices[i]);
        addAndMakeVisible (*buttons[i]);
    }

    setUpLabel (*this, caption, 16.0f, juce::translate ("Dim After"), getColour (64));
}

DimAfterComponent::~DimAfterComponent() = default;

void DimAfterComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    auto column = getLocalBounds().removeFromLeft (juce::jmin (w, brightnessCaptionColumn));
    iconArea = juce::Rectangle<int> (28, 28).withCentre ({ column.getCentreX(), 14 });
    column.removeFromTop (juce::jmin (column.getHeight(), 28));
    caption.setBounds (column);

    constexpr int buttonWidth = 57;
    const auto gap = juce::jmax (0, (w - brightnessCaptionColumn - 48 - (int) buttons.size() * buttonWidth) / 5);

    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (brightnessCaptionColumn + (int) i * (buttonWidth + gap), 0, buttonWidth, juce::jmin (h, 42));
}

void DimAfterComponent::paint (juce::Graphics& g)
{
    drawBrightnessIcon (g, icon.get(), iconArea);
}

//==============================================================================
BrightnessConfig::AutoBrightSwitch::AutoBrightSwitch (BrightnessProperties& p)
    : juce::Button ({}),
      autoBrightness (p.autoBrightness)
{
    setOpaque (false);
    autoBrightness.addListener (this);
    setToggleState (autoBrightness.getValue(), juce::dontSendNotification);
    setDescription (juce::translate ("Automatic brightness"));
}

BrightnessConfig::AutoBrightSwitch::~AutoBrightSwitch()
{
    autoBrightness.removeListener (this);
}

void BrightnessConfig::AutoBrightSwitch::syncPropertyChanged (SyncPropertyBase<bool>*)
{
    const auto on = autoBrightness.getValue();
    setToggleState (on, juce::dontSendNotification);

    if (isShowing())
        Announcements::post (*this, getDescription() + juce::translate (on ? " on" : " off"));

    resized();
    repaint();
}

void BrightnessConfig::AutoBrightSwitch::resized()
{
    const auto cx = (float) getWidth() * 0.5f;
    const auto cy = (float) getHeight() * 0.5f;
    body = { cx - 11.5f, cy - 13.0f, 23.0f, 26.0f };
    leftCap = { cx - 24.5f, cy - 13.0f, 26.0f, 26.0f };
    rightCap = { cx - 1.5f, cy - 13.0f, 26.0f, 26.0f };
    knob = juce::Rectangle<float> (22.0f, 22.0f).withCentre ({ getToggleState() ? cx + 11.0f : cx - 11.0f, cy });
}

void BrightnessConfig::AutoBrightSwitch::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (getToggleState() ? getColour (64) : getColour (64).darker (0.6f));
    g.fillRect (body);
    g.fillEllipse (leftCap);
    g.fillEllipse (rightCap);
    g.setColour (getColour (0));
    g.fillEllipse (knob);
}

//==============================================================================
BrightnessConfig::BrightnessConfig (BrightnessProperties& p)
    : properties (p),
      autoSwitch (p),
      dimAfter (p),
      buttons (p),
      display (p)
{
    properties.autoBrightness.addListener (this);
    properties.screenBrightness.addListener (this);
    properties.inactiveButtonsBrightness.addListener (this);
    properties.activeButtonsBrightness.addListener (this);

    setUpLabel (*this, caption, 18.0f, juce::translate ("Automatic Brightness"), getColour (64), LabelWeight::regular,
                juce::Justification::centredLeft);
    autoSwitch.addListener (this);
    addAndMakeVisible (autoSwitch);
    addAndMakeVisible (dimAfter);
    addAndMakeVisible (buttons);
    addAndMakeVisible (display);

    // What the console holds now, automatic brightness included: a page built on a tree that
    // is already there hears of none of it.
    display.enabled.set (! properties.autoBrightness.getValue());
    display.brightness.set (properties.screenBrightness.getValue());
    buttons.inactiveValue.set (properties.inactiveButtonsBrightness.getValue());
    buttons.activeValue.set (properties.activeButtonsBrightness.getValue());
}

BrightnessConfig::~BrightnessConfig()
{
    autoSwitch.removeListener (this);
    properties.autoBrightness.removeListener (this);
    properties.screenBrightness.removeListener (this);
    properties.inactiveButtonsBrightness.removeListener (this);
    properties.activeButtonsBrightness.removeListener (this);
}

void BrightnessConfig::syncPropertyChanged (SyncPropertyBase<bool>*)
{
    display.enabled.set (! properties.autoBrightness.getValue());
}

void BrightnessConfig::syncPropertyChanged (SyncPropertyBase<int>* changed)
{
    if (changed == &properties.screenBrightness)
        display.brightness.set (properties.screenBrightness.getValue());
    else if (changed == &properties.inactiveButtonsBrightness)
        buttons.inactiveValue.set (properties.inactiveButtonsBrightness.getValue());
    else if (changed == &properties.activeButtonsBrightness)
        buttons.activeValue.set (properties.activeButtonsBrightness.getValue());
}

void BrightnessConfig::buttonClicked (juce::Button*)
{
    properties.autoBrightness.setValueNow (! autoSwitch.getToggleState());
}

void BrightnessConfig::resized()
{
    auto area = getLocalBounds();
    const auto take = [&area] (int height) { return area.removeFromTop (juce::jmin (area.getHeight(), height)); };

    take (48);
    auto switchRow = take (26);
    autoSwitch.setBounds (switchRow.removeFromLeft (juce::jmin (switchRow.getWidth(), brightnessCaptionColumn)));
    caption.setBounds (switchRow);
    take (50);
    display.setBounds (take (71));
    take (29);
    buttons.setBounds (take (73));
    take (36);
    dimAfter.setBounds (take (55));
}
