#include "ui/toolkit/dialogs/ResetDeviceLockout.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <algorithm>

namespace
{
    void setUpOverlayLabel (juce::Label& label, float pointHeight)
    {
        label.setFont (getFontWithPointHeight (pointHeight, false));
        label.setColour (juce::Label::textColourId, getColour (64));
        label.setJustificationType (juce::Justification::centred);
        label.setEditable (false, false, false);
        label.setOpaque (false);
        label.setAccessible (false);
    }
}

//==============================================================================
ResetDeviceComp::DoneButton::DoneButton() : juce::Button ({})
{
    setUpOverlayLabel (label, 19.0f);
    label.setInterceptsMouseClicks (false, false);
    label.setText (juce::translate ("Done!"), juce::dontSendNotification);
    addAndMakeVisible (label);
    setDescription (label.getText());
}

ResetDeviceComp::DoneButton::~DoneButton() = default;

void ResetDeviceComp::DoneButton::resized()
{
    label.setBounds (getLocalBounds());
}

void ResetDeviceComp::DoneButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    g.setColour (juce::Colour (shouldDrawButtonAsDown ? 0xff3b629du : 0xff538addu));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
}

//==============================================================================
ResetDeviceComp::ResetDeviceComp (DevicePresence* s, Property<DevicePresence::UID>* selected, sigslot::signal<bool>* request)
    : session (s),
      selectedDevice (selected),
      visibilityRequest (request),
      doneButton (std::make_unique<DoneButton>()),
      body (std::make_unique<MultilineLabel>())
{
    setUpOverlayLabel (heading, 21.0f);
    addAndMakeVisible (heading);

    progressBar.setPercentageDisplay (false);
    progressBar.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xffffffffu));
    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff65c979u));
    progressBar.setInterceptsMouseClicks (false, false);
    addChildComponent (progressBar);

    addChildComponent (*doneButton);

    body->setFontPointHeight (16.0f);
    body->setMaximumLines (2);
    addAndMakeVisible (*body);

    visibilityConnection = visibilityRequest->connect ([this] (bool shown) { visibilityChanged (shown); });
    doneButton->onClick = [this] { (*visibilityRequest) (false); };
}

ResetDeviceComp::~ResetDeviceComp() = default;

void ResetDeviceComp::showTexts (const juce::String& headingText, const juce::String& bodyText)
{
    heading.setText (juce::translate (headingText), juce::dontSendNotification);
    body->setText (juce::translate (bodyText));
    setDescription (heading.getText() + " " + body->getText());
}

void ResetDeviceComp::visibilityChanged (bool shown)
{
    if (! shown)
    {
        resetDevice = {};
        deviceChangedConnection.disconnect();
        return;
    }

    resetDevice = selectedDevice->value;
    deviceChangedConnection = session->deviceListChanged.connect ([this] (DevicePresence::UID uid) { deviceChanged (uid); });

    showTexts ("Resetting Device", "Please do not disconnect or turn off your device\nwhile your device is being reset.");
    progressBar.setVisible (true);
    doneButton->setVisible (false);
}

void ResetDeviceComp::deviceChanged (DevicePresence::UID uid)
{
    if (uid != resetDevice)
        return;

    // The same device going away during the reset is expected; only its return counts.
    const auto connected = session->getConnectedDeviceUIDs();

    if (std::find (connected.begin(), connected.end(), resetDevice) == connected.end())
        return;

    showTexts ("Reset Complete", "Device Reset completed successfully.");
    progressBar.setVisible (false);
    doneButton->setVisible (true);
}

void ResetDeviceComp::resized()
{
    auto area = getLocalBounds();
    const auto band = area.removeFromBottom (juce::jmin (area.getHeight(), 81));

    progressBar.setBounds (juce::Rectangle<int> (344, 24).withCentre (band.getCentre()));
    doneButton->setBounds (juce::Rectangle<int> (200, 37).withCentre (band.getCentre()));

    body->setBounds (area.removeFromBottom (juce::jmin (area.getHeight(), 72)));
    heading.setBounds (area.removeFromBottom (juce::jmin (area.getHeight(), 30)));
}

void ResetDeviceComp::paint (juce::Graphics& g)
{
    g.setColour (getColour (33));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 13.0f);
}

//==============================================================================
ResetDeviceLockout::ResetDeviceLockout (DevicePresence* session, Property<DevicePresence::UID>* selectedDevice,
                                        SyncPropertyBase<bool>& request)
    // Not put on the desktop: the owner makes it a child of the main component at once.
    : juce::DialogWindow ({}, getColour (2), false, false, 1.0f),
      resetRequested (&request)
{
    panel = std::make_unique<ResetDeviceComp> (session, selectedDevice, &visibilityRequest);

    setOpaque (false);
    setDraggable (false);
    setResizable (false, false);
    setContentNonOwned (panel.get(), false);
    panel->setSize (468, 206);

    resetRequested->addListener (this);
    visibilityRequest.connect ([this] (bool shown) { setVisible (shown); });

    if (resetRequested->getValue())
        visibilityRequest (true);
}

ResetDeviceLockout::~ResetDeviceLockout()
{
    resetRequested->removeListener (this);
    clearContentComponent();
    panel.reset();
}

void ResetDeviceLockout::syncPropertyChanged (SyncPropertyBase<bool>* property)
{
    // Only a request turning on matters: the overlay stays up until Done is pressed.
    if (property == resetRequested && property->getValue())
        visibilityRequest (true);
}

void ResetDeviceLockout::resized()
{
    panel->setBounds ((getWidth() - 468) / 2, (getHeight() - 206) / 2, 468, 206);
}

void ResetDeviceLockout::paint (juce::Graphics& g)
{
    g.fillAll (getColour (0).withAlpha ((juce::uint8) 0x80));
}

void ResetDeviceLockout::closeButtonPressed()
{
}
