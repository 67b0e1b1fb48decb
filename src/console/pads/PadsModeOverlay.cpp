#include "console/pads/PadsModeOverlay.h"

#include "model/ConsoleState.h"
#include "engine/session/ConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

PadsModeOverlay::PadsModeOverlay (ConsoleHandle s, Property<DeviceUID>& key)
    : icon (VelmaroResources::createDrawable ("pads/transfer-mode.svg")),
      continueButton (juce::translate ("Continue")),
      records (s),
      deviceKey (key)
{
    continueButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffd6d6d6u));
    continueButton.setColour (juce::TextButton::textColourOffId, getColour (0));
    continueButton.setColour (juce::TextButton::textColourOnId, getColour (0));
    continueButton.onClick = [this] { continuePressed(); };

    // Nothing below can be used while the console is not in Transfer Mode.
    setInterceptsMouseClicks (true, true);
    addAndMakeVisible (continueButton);
    visibilityConnection = visibilityRequested.connect ([this] (bool visible) { setVisible (visible); });
}

PadsModeOverlay::~PadsModeOverlay() = default;

void PadsModeOverlay::setMessage (const juce::String& text)
{
    message = text;
    repaint();
}

void PadsModeOverlay::setContinueDescription (const juce::String& text)
{
    continueButton.setDescription (text);
}

void PadsModeOverlay::continuePressed()
{
    auto& transferMode = records.stateOf (deviceKey.get()).transferMode;

    if (transferMode.get() != transferModePadFolderFound)
        transferMode.set (transferModePadFolderFound);
}

juce::Point<int> PadsModeOverlay::boxOrigin() const noexcept
{
    return { (getWidth() - boxWidth) / 2, (getHeight() - boxHeight) / 2 };
}

void PadsModeOverlay::resized()
{
    const auto o = boxOrigin();
    continueButton.setBounds (o.x + 29, o.y + 186, 278, 34);
}

void PadsModeOverlay::paint (juce::Graphics& g)
{
    const auto o = boxOrigin();

    g.fillAll (getColour (0).withAlpha ((juce::uint8) 0x80));
    g.setColour (getColour (131));
    g.fillRoundedRectangle ((float) o.x, (float) o.y, (float) boxWidth, (float) boxHeight, 12.0f);

    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<float> ((float) o.x + 145.0f, (float) o.y + 16.0f, 46.0f, 39.0f),
                          juce::RectanglePlacement::centred, 1.0f);

    g.setColour (juce::Colour (0xff2b2b2bu));
    g.fillRect (o.x, o.y + 71, boxWidth, 1);
    g.setColour (juce::Colour (0xff505050u));
    g.fillRect (o.x, o.y + 72, boxWidth, 1);

    g.setColour (getColour (64));
    g.setFont (getFontWithPointHeight (18.0f, false));
    g.drawMultiLineText (message, o.x + 13, o.y + 110, 310, juce::Justification::centred);
}
