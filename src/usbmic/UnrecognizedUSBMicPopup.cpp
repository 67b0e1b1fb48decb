#include "usbmic/UnrecognizedUSBMicPopup.h"

#include "model/SystemAndOutputProperties.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CommonButtons.h"

UnrecognizedUSBMicComponent::UnrecognizedUSBMicComponent (sigslot::signal_st<bool>& showRequest)
    : warningIcon (VelmaroResources::createDrawable ("usbmic/warning.svg")),
      dismissButton (std::make_unique<BasicVLButton> (juce::translate ("Dismiss"), getColour (118), getColour (118)))
{
    jassert (warningIcon != nullptr);
    dismissButton->onClick = [&showRequest] { showRequest (false); };
    addAndMakeVisible (*dismissButton);
}

UnrecognizedUSBMicComponent::~UnrecognizedUSBMicComponent() = default;

juce::Button& UnrecognizedUSBMicComponent::getDismissButton() noexcept { return *dismissButton; }

juce::String UnrecognizedUSBMicComponent::getNoticeText()
{
    return juce::translate ("The firmware of your USB device is not fully compatible.\n"
                            "Please update your firmware using Corvane to continue.");
}

void UnrecognizedUSBMicComponent::resized()
{
    auto rest = getLocalBounds();
    rest.removeFromTop (juce::jmin (rest.getHeight(), 20));
    iconArea = rest.removeFromTop (juce::jmin (rest.getHeight(), 75));
    textArea = rest.removeFromTop (juce::jmin (rest.getHeight(), 150));

    const auto w = getWidth();
    const auto margin = (int) (0.3 * w);
    dismissButton->setBounds (margin, textArea.getBottom(), juce::jmax (0, w - 2 * margin), juce::jmax (0, juce::jmin (rest.getHeight(), 50)));
}

void UnrecognizedUSBMicComponent::paint (juce::Graphics& g)
{
    g.setColour (getColour (0));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);

    if (warningIcon != nullptr)
        warningIcon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (getColour (64));
    g.setFont (getFont (1.0f, false).withPointHeight (18.0f));
    g.drawFittedText (getNoticeText(), textArea, juce::Justification::centred, 2);
}

//==============================================================================
UnrecognizedUSBMicPopup::UnrecognizedUSBMicPopup (SyncTree& consoleTree, Property<bool>* flag)
    // Not put on the desktop: the main component makes it its child at once.
    : juce::DialogWindow ("Unrecognized USB Mic Popup", getColour (2), false, false),
      mainViewFlag (flag),
      recordingControl (std::make_unique<SystemSettingsProperties> (&consoleTree)),
      content (std::make_unique<UnrecognizedUSBMicComponent> (showRequest))
{
    setOpaque (false);
    setResizable (false, false);
    setTitleBarHeight (0);
    setTitleBarButtonsRequired (0, false);
    setDropShadowEnabled (false);
    setContentNonOwned (content.get(), false);
    setVisible (false);

    recordingControl->usbHostUnsupportedFirmware.addListener (this);
    showConnection = showRequest.connect ([this] (bool b) { show (b); });
}

UnrecognizedUSBMicPopup::~UnrecognizedUSBMicPopup()
{
    showConnection.disconnect();
    recordingControl->usbHostUnsupportedFirmware.removeListener (this);
    clearContentComponent();
    content.reset();
    recordingControl.reset();
}

void UnrecognizedUSBMicPopup::syncPropertyChanged (SyncPropertyBase<bool>* property)
{
    // Only a change to true asks again; a false leaves a shown notice until it is dismissed.
    if (property == &recordingControl->usbHostUnsupportedFirmware && property->getValue())
        showRequest (true);
}

void UnrecognizedUSBMicPopup::show (bool shouldShow)
{
    if (mainViewFlag != nullptr && mainViewFlag->get() != ! shouldShow)
        mainViewFlag->set (! shouldShow);

    setVisible (shouldShow);
}

void UnrecognizedUSBMicPopup::resized()
{
    using Box = UnrecognizedUSBMicComponent;
    content->setBounds ((getWidth() - Box::boxWidth) / 2, (getHeight() - Box::boxHeight) / 2, Box::boxWidth, Box::boxHeight);
}

void UnrecognizedUSBMicPopup::paint (juce::Graphics& g)
{
    g.fillAll (getColour (0).withAlpha ((juce::uint8) 0x99));
}
