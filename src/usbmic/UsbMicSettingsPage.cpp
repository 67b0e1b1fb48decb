#include "usbmic/UsbMicSettingsPage.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "usbmic/LevelControls.h"

#include <cmath>

std::optional<juce::uint8> endpointLevelPercent (const EndpointVolumeState& endpoint, float levelDb)
{
    const auto minimum = endpoint.minimum.get();
    const auto maximum = endpoint.maximum.get();

    if (! endpoint.available.get() || ! (maximum > minimum) || std::isnan (levelDb))
        return {};

    const auto percent = (levelDb - minimum) / (maximum - minimum) * 100.0f;
    return (juce::uint8) juce::jlimit (0.0f, 100.0f, percent);
}

std::optional<float> endpointLevelDecibels (const EndpointVolumeState& endpoint, juce::uint8 percent)
{
    const auto minimum = endpoint.minimum.get();
    const auto maximum = endpoint.maximum.get();

    if (! endpoint.available.get() || ! (maximum > minimum))
        return {};

    const auto p = (float) juce::jmin ((int) percent, 100);
    return std::round (p / 100.0f * (maximum - minimum) + minimum);
}

//==============================================================================
UsbMicSettingsPage::UsbMicSettingsPage (MicrophoneHandle s, juce::int32 pageKind)
    : records (s),
      kind (pageKind)
{
}

UsbMicSettingsPage::~UsbMicSettingsPage()
{
    jassert (! deviceUid.get().isDevice());
}

void UsbMicSettingsPage::followDevice()
{
    // One path for a new device: the record has moved to it already.
    movedConnection = device.moved.connect ([this] {
        stopTimer();
        deviceChanged();
    });
}

void UsbMicSettingsPage::releaseDevice()
{
    deviceUid.set (noDeviceUID);
    movedConnection.disconnect();
    stopTimer();
    deviceConnections.clear();
}

void UsbMicSettingsPage::addRow (juce::Component& control, juce::Label& caption, const juce::String& text)
{
    caption.setText (text, juce::dontSendNotification);
    caption.setFont (getFontWithPointHeight (11.0f, false));
    caption.setJustificationType (juce::Justification::centredTop);
    caption.setAccessible (false);
    caption.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (caption);

    control.setDescription (text);
    addAndMakeVisible (control);

    rows.push_back ({ &control, &caption });
}

void UsbMicSettingsPage::listenTo (std::initializer_list<juce::Button*> buttons)
{
    for (auto* b : buttons)
        b->addListener (this);
}

void UsbMicSettingsPage::colourSquareButtons (std::initializer_list<ColouredDrawableButton*> buttons)
{
    for (auto* b : buttons)
    {
        b->setColours (getColour (14), getColour (14), getColour (22), getColour (14));
        b->repaint();
    }
}

void UsbMicSettingsPage::showEndpointLevel (InputLevelControl& control, EndpointVolumeState& endpoint, float levelDb)
{
    if (const auto percent = endpointLevelPercent (endpoint, levelDb))
        whileShowingLevel ([&] { control.level.set (*percent); });
}

void UsbMicSettingsPage::sendEndpointLevel (EndpointVolumeState& endpoint, juce::uint8 percent)
{
    if (showingLevel)
        return;

    if (const auto levelDb = endpointLevelDecibels (endpoint, percent))
        endpoint.level.set (*levelDb);
}

void UsbMicSettingsPage::takePageHeight()
{
    setSize (getWidth(), pageHeight);
}

//==============================================================================
void UsbMicSettingsPage::paint (juce::Graphics& g)
{
    g.fillAll (getColour (14));
}

void UsbMicSettingsPage::resized()
{
    int shown = 0;

    for (const auto& row : rows)
        if (row.control->isVisible())
            ++shown;

    auto x = (getWidth() - (controlPitch * shown - (controlPitch - controlSize))) / 2;

    for (const auto& row : rows)
    {
        // A hidden control takes no place, and neither does its caption.
        row.caption->setVisible (row.control->isVisible());

        if (! row.control->isVisible())
            continue;

        row.control->setBounds (x, controlTop, controlSize, controlSize);

        const auto& caption = *row.caption;
        const auto textWidth = (int) std::ceil (getLookAndFeel().getLabelFont (*row.caption).getStringWidthFloat (caption.getText()));
        const auto captionWidth = juce::jmax (controlSize, textWidth + 5);
        row.caption->setBounds (x + (controlSize - captionWidth) / 2, captionTop, captionWidth, captionHeight);

        x += controlPitch;
    }
}

void UsbMicSettingsPage::lookAndFeelChanged()
{
    for (const auto& row : rows)
        row.caption->setColour (juce::Label::textColourId, getColour (64));

    colourControls();
}
