#include "console/streamer/PlektraDeviceSettings.h"

#include "console/settings/BrightnessConfig.h"
#include "console/settings/SettingsLabels.h"
#include "console/streamer/StreamerDrawing.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

PlektraDeviceSettings::SettingsButton::SettingsButton (const juce::String& caption) : juce::Button (caption)
{
    setUpLabel (*this, label, 16.0f, caption, getColour (64));
    setDescription (caption);
    setOpaque (false);
}

void PlektraDeviceSettings::SettingsButton::resized() { label.setBounds (getLocalBounds()); }

void PlektraDeviceSettings::SettingsButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    g.setGradientFill (juce::ColourGradient::vertical (streamerdrawing::pressed (getColour (137), isButtonDown), 0.0f,
                                                       streamerdrawing::pressed (getColour (138), isButtonDown), (float) getHeight()));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
}

//==============================================================================
PlektraDeviceSettings::PlektraDeviceSettings (BrightnessProperties& brightness, sigslot::signal_st<bool>& accessibility,
                                              sigslot::signal_st<bool>& reset, sigslot::signal_st<bool>& info)
    : resetButton (juce::translate ("Reset Device")),
      infoButton (juce::translate ("Device Information")),
      resetRequest (reset),
      infoRequest (info),
      guiProperties (brightness),
      buttonBrightness (std::make_unique<ButtonBrightnessComponent> (brightness))
{
    setOpaque (false);
    addAndMakeVisible (*buttonBrightness);

    guiProperties.inactiveButtonsBrightness.addListener (this);
    guiProperties.activeButtonsBrightness.addListener (this);

    titleLabel.setFont (getFontWithPointHeight (28.0f, true));
    titleLabel.setText (juce::translate ("Device Configuration | Plektra"), juce::dontSendNotification);
    titleLabel.setEditable (false);
    titleLabel.setColour (juce::Label::textColourId, getColour (64));
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (titleLabel);

    resetButton.onClick = [this] { resetRequest (true); };
    infoButton.onClick = [this] { infoRequest (true); };
    addAndMakeVisible (resetButton);
    addAndMakeVisible (infoButton);

    accessibilityChanged = accessibility.connect ([this] (bool accessible) { setAccessible (accessible); });

    // The console's levels as they are now: a page built on a tree that is already there
    // hears of neither.
    syncPropertyChanged (&guiProperties.inactiveButtonsBrightness);
    syncPropertyChanged (&guiProperties.activeButtonsBrightness);
}

PlektraDeviceSettings::~PlektraDeviceSettings()
{
    accessibilityChanged.disconnect();
    guiProperties.activeButtonsBrightness.removeListener (this);
    guiProperties.inactiveButtonsBrightness.removeListener (this);
}

void PlektraDeviceSettings::syncPropertyChanged (SyncPropertyBase<int>* changed)
{
    // The control moves its thumbs; only a thumb the user drags writes back.
    if (changed == &guiProperties.inactiveButtonsBrightness)
        buttonBrightness->inactiveValue.set (guiProperties.inactiveButtonsBrightness.getValue());
    else if (changed == &guiProperties.activeButtonsBrightness)
        buttonBrightness->activeValue.set (guiProperties.activeButtonsBrightness.getValue());
}

void PlektraDeviceSettings::resized()
{
    const auto w = getWidth();
    auto area = getLocalBounds();
    const auto take = [&area] (int height) { return area.removeFromTop (juce::jmin (height, area.getHeight())); };

    titleLabel.setBounds (take (104).withTrimmedLeft (juce::jmin (37, w)));
    bandArea = take (382);

    const auto controlY = bandArea.getY() + 40 + (juce::jmax (0, bandArea.getHeight() - 80) - 73) / 2;
    buttonBrightness->setBounds (100, controlY, juce::jmax (0, w - 200), 73);

    take (24);
    const auto row = take (47);
    const auto centre = (int) (w * 0.5);
    resetButton.setBounds (centre - 233, row.getY(), 228, row.getHeight());
    infoButton.setBounds (centre + 5, row.getY(), 228, row.getHeight());
}

void PlektraDeviceSettings::paint (juce::Graphics& g)
{
    if (bandArea.isEmpty())
        return;

    g.setGradientFill (juce::ColourGradient::vertical (getColour (137), (float) bandArea.getY(), getColour (138), (float) bandArea.getBottom()));
    g.fillRect (bandArea);
}
