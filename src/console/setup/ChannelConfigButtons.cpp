#include "console/setup/ChannelConfigButtons.h"

#include "console/setup/AudioSetupArtwork.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CommonButtons.h"

namespace
{
    /** The switch's width, taken from the right of a toggle; narrower toggles are all switch. */
    constexpr int switchWidth = 78;

    void toggle (Property<bool>& state)
    {
        state.set (! state.get());
    }
}

void setUpPassiveLabel (juce::Label& label, float pointHeight, juce::Colour colour)
{
    label.setFont (getFontWithPointHeight (pointHeight, false));
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.setInterceptsMouseClicks (false, false);
    label.setAccessible (false);
}

//==============================================================================
ConfigToggleBase::ConfigToggleBase (sigslot::signal_st<juce::Colour>& colourSignal)
    : switchButton (std::make_unique<OnOffButton> (state))
{
    switchButton->onClick = [this] { toggle (state); };
    addAndMakeVisible (*switchButton);
    colourConnection = colourSignal.connect ([this] (juce::Colour c) { setOnColour (c); });
}

ConfigToggleBase::~ConfigToggleBase() = default;

void ConfigToggleBase::setOnColour (juce::Colour colour)
{
    onColour = colour;
    switchButton->setOnColour (colour);
}

void ConfigToggleBase::setSwitchDescription (const juce::String& text)
{
    switchButton->setDescription (text);
}

void ConfigToggleBase::resized()
{
    const auto s = juce::jmin (getWidth(), switchWidth);
    switchButton->setBounds (getWidth() - s, 0, s, getHeight());
    textArea = { 0, 0, getWidth() - s, getHeight() };

    // The switch's shading spans its height: give it again at the new size.
    if (! onColour.isTransparent())
        switchButton->setOnColour (onColour);
}

MicConfigToggle::MicConfigToggle (sigslot::signal_st<juce::Colour>& colourSignal, const juce::String& text)
    : ConfigToggleBase (colourSignal)
{
    setUpPassiveLabel (label, 18.5f, getColour (1));
    label.setText (text, juce::dontSendNotification);
    addAndMakeVisible (label);
}

void MicConfigToggle::resized()
{
    ConfigToggleBase::resized();
    label.setBounds (textArea);
}

//==============================================================================
InstToggle::InstToggle (Property<int>& type)
    : switchButton (std::make_unique<OnOffButton> (state)),
      micType (type),
      icon (AudioSetupArtwork::instrumentPlug())
{
    micTypeConnection = micType.changed.connect ([this] (int t) { followMicType (t); });
    switchButton->onClick = [this] {
        const auto next = micType.get() == 1 ? 3 : 1;

        if (next != micType.get())
            micType.set (next);
    };
    addAndMakeVisible (*switchButton);
    setDescription ("Instrument Toggle");
    followMicType (micType.get());
}

InstToggle::~InstToggle() = default;

void InstToggle::followMicType (int type)
{
    state.set (type == 1);
    onColour = juce::Colour (type == 1 ? instrumentColour : otherColour);
    switchButton->setOnColour (onColour);
}

void InstToggle::resized()
{
    const auto s = juce::jmin (getWidth(), switchWidth);
    textArea = { 0, 0, getWidth() - s, getHeight() };
    switchButton->setBounds (getWidth() - s, 0, s, getHeight());
    switchButton->setOnColour (onColour);
}

void InstToggle::paint (juce::Graphics& g)
{
    if (icon != nullptr)
        icon->drawWithin (g, textArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
ConfigTextButton::ConfigTextButton (Shade s, float pointHeight)
    : juce::Button ({}),
      baseColour (getColour (112)),
      shade (s)
{
    setOpaque (false);
    label.setOpaque (false);
    setUpPassiveLabel (label, pointHeight, getColour (64));
    addAndMakeVisible (label);
}

ConfigTextButton::~ConfigTextButton() = default;

void ConfigTextButton::setText (const juce::String& newText)
{
    label.setText (newText, juce::dontSendNotification);
    setDescription (newText);
}

std::pair<juce::Colour, juce::Colour> ConfigTextButton::getGradientColours (bool highlighted) const
{
    constexpr float fiveSevenths = 0.71428573f, tenElevenths = 0.9090909f, fiveSixths = 0.8333333f;

    switch (shade)
    {
        case Shade::darkOnHover:
        {
            const auto top = highlighted ? scaledColour (baseColour, fiveSevenths) : baseColour;
            return { top, scaledColour (top, fiveSevenths) };
        }

        case Shade::slightOnHover:
        {
            const auto top = highlighted ? scaledColour (baseColour, tenElevenths) : baseColour;
            return { top, scaledColour (top, fiveSevenths) };
        }

        case Shade::lightened:
        default:
        {
            const auto top = lightenedColour (baseColour, highlighted ? fiveSixths : fiveSevenths);
            return { top, scaledColour (top, fiveSixths) };
        }
    }
}

void ConfigTextButton::resized()
{
    label.setBounds (getLocalBounds());
}

void ConfigTextButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto [top, bottom] = getGradientColours (highlighted);
    g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, bottom, (float) getHeight()));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}

OutputRoutButton::OutputRoutButton() : ConfigTextButton (Shade::darkOnHover, 18.5f)
{
    setText (juce::translate ("Output Routing"));
}

ConfigurePadsButton::ConfigurePadsButton() : ConfigTextButton (Shade::lightened, 14.0f)
{
    setText (juce::translate ("Configure NIMBO Pads"));
}

PairDeviceButton::PairDeviceButton() : ConfigTextButton (Shade::slightOnHover, 18.5f) {}

GainAssistAndPadButton::GainAssistAndPadButton() : ConfigTextButton (Shade::slightOnHover, 18.5f) {}

void GainAssistAndPadButton::setActive (bool active)
{
    baseColour = getColour (active ? 113 : 112);
    label.setColour (juce::Label::textColourId, getColour (active ? 65 : 64));
    repaint();
}
