#include "videoconsole/ui/audio/USBHostingPanels.h"

#include "core/BoundedNumbers.h"
#include "model/tables/UsbProductNames.h"
#include "processors/ParameterRotary.h"
#include "resources/VelmaroResources.h"
#include "videoconsole/ui/kit/VideoFonts.h"

juce::String getUsbHostedDeviceName (std::uint16_t productId)
{
    return juce::String (UsbProductNames::nameOf (productId, &UsbProductNames::Row::videoConsole));
}

//==============================================================================
USBHostingTypePanel::USBHostingTypePanel()
{
    productConnection = productId.changed.connect ([this] (std::uint16_t id) {
        deviceName = getUsbHostedDeviceName (id);
        repaint();
    });
}

USBHostingTypePanel::~USBHostingTypePanel() = default;

void USBHostingTypePanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff3a3a3au));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
    g.setColour (juce::Colours::white);
    g.setFont (makeVideoFont (14.0f));
    g.drawText (deviceName.toUpperCase(), getLocalBounds(), juce::Justification::centred, true);
}

//==============================================================================
USBHostingHPFPanel::USBHostingHPFPanel() : toggle (std::make_unique<ToggleWithHold> (nullptr, 0))
{
    toggle->onColour = juce::Colour (0xffbdff00u);
    titleLabel.setText ("HPF", juce::dontSendNotification);

    for (auto [label, colour] : { std::pair { &titleLabel, 0xffffffffu }, std::pair { &valueLabel, 0xff6c6c6cu } })
    {
        label->setBorderSize ({});
        label->setFont (makeVideoFont (14.0f));
        label->setJustificationType (juce::Justification::centredLeft);
        label->setColour (juce::Label::textColourId, juce::Colour (colour));
    }

    // Every click lands on the panel itself.
    for (auto* c : std::initializer_list<juce::Component*> { toggle.get(), &titleLabel, &valueLabel })
    {
        c->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*c);
    }

    connections.emplace_back (offers150Hz.changed.connect ([this] (bool) { refresh(); }));
    connections.emplace_back (lowStepIs60Hz.changed.connect ([this] (bool) { refresh(); }));
    connections.emplace_back (state.changed.connect ([this] (HighPassFiltrable) { refresh(); }));
    refresh();
}

USBHostingHPFPanel::~USBHostingHPFPanel() = default;

void USBHostingHPFPanel::refresh()
{
    const auto s = (int) state.get();
    toggle->setToggleState (s != 0, juce::dontSendNotification);

    if (s == 0)
        valueLabel.setText (juce::translate ("OFF").toUpperCase(), juce::dontSendNotification);
    else if (s == 1)
        valueLabel.setText (lowStepIs60Hz.get() ? "60Hz" : "75Hz", juce::dontSendNotification);
    else if (s == 2)
        valueLabel.setText ("150Hz", juce::dontSendNotification);
}

void USBHostingHPFPanel::mouseDown (const juce::MouseEvent&)
{
    // A value outside the steps (the console's own, any int) also goes back to off.
    const auto steps = (size_t) (offers150Hz.get() ? 2 : 1);
    const auto current = Bounded::index ((int) state.get(), steps);
    state.set (HighPassFiltrable (current.has_value() ? (int) *current + 1 : 0));
}

void USBHostingHPFPanel::resized()
{
    auto area = getLocalBounds();
    toggle->setBounds (area.removeFromLeft (juce::jmin (area.getWidth(), 22)));
    area.removeFromLeft (6);
    titleLabel.setBounds (area.removeFromLeft (29));
    area.removeFromLeft (6);
    valueLabel.setBounds (area);
}

//==============================================================================
USBHostUpdateRequiredOverlay::USBHostUpdateRequiredOverlay() : icon (VelmaroResources::createDrawable ("videoaudio/usb-warning.svg")) {}

USBHostUpdateRequiredOverlay::~USBHostUpdateRequiredOverlay() = default;

void USBHostUpdateRequiredOverlay::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.fillAll (juce::Colour (0xff171717u));

    if (icon != nullptr)
    {
        const auto left = h - 50;
        const auto y = left >= 70 ? 50 : 50 - (70 - left) / 2;
        icon->drawWithin (g, juce::Rectangle<int> ((w - 70) / 2, y, 70, 70).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }

    const auto textArea = juce::Rectangle<int> (0, 150, w, juce::jmax (0, h - 150));
    g.setColour (juce::Colours::white);
    g.setFont (makeVideoFont (18.0f));
    g.drawFittedText (juce::translate ("The firmware of your USB device is not fully compatible.\n"
                                       "Please update your firmware using Velmaro App to continue."),
                      textArea, juce::Justification::centredTop, 2, 1.0f);
}
