#include "console/settings/DeviceDialogParts.h"

#include "console/settings/SettingsLabels.h"
#include "ui/toolkit/theme/ColourTheme.h"

DeviceDialogButton::DeviceDialogButton (const juce::String& captionText, juce::Colour backgroundColour, juce::Colour textColour)
    : juce::Button (captionText),
      background (backgroundColour)
{
    setUpLabel (*this, caption, 16.0f, captionText, textColour, LabelWeight::bold);
    setDescription (captionText);
}

DeviceDialogButton::~DeviceDialogButton() = default;

void DeviceDialogButton::resized()
{
    caption.setBounds (getLocalBounds());
}

void DeviceDialogButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    g.setColour (shouldDrawButtonAsDown ? background.darker (0.4f) : background);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}

void paintDeviceDialogPanel (juce::Graphics& g, juce::Rectangle<int> panelArea)
{
    const auto top = getColour (130);
    g.setGradientFill (juce::ColourGradient::vertical (top, (float) panelArea.getY(), top.darker (0.4f), (float) panelArea.getBottom()));
    g.fillRoundedRectangle (panelArea.toFloat(), 12.0f);
}

//==============================================================================
DeviceDialogWindow::DeviceDialogWindow (int width, int height, Property<bool>& accessible)
    // Escape is not the window's: it goes through the show signal like the buttons.
    // Not put on the desktop: the main component makes it its child at once.
    : juce::DialogWindow ({}, getColour (2), false, false),
      fixedWidth (width),
      fixedHeight (height),
      contentAccessibleFlag (accessible)
{
    setOpaque (false);
    setResizable (false, false);
    setTitleBarHeight (0);
    setDropShadowEnabled (false);
    setVisible (false);

    showConnection = showSignal.connect ([this] (bool shown) { setShown (shown); });
}

DeviceDialogWindow::~DeviceDialogWindow()
{
    showConnection.disconnect();
    clearContentComponent();
    ownedPanel.reset();
}

void DeviceDialogWindow::adoptPanel (std::unique_ptr<juce::Component> panelToShow)
{
    ownedPanel = std::move (panelToShow);
    setContentNonOwned (ownedPanel.get(), false);
    resized();
}

void DeviceDialogWindow::setShown (bool shown)
{
    contentAccessibleFlag.set (! shown);

    if (shown)
        aboutToShow();

    setVisible (shown);

    if (shown && isShowing())
        grabKeyboardFocus();
}

bool DeviceDialogWindow::escapeKeyPressed()
{
    if (! isVisible())
        return false;

    showSignal (false);
    return true;
}

void DeviceDialogWindow::closeButtonPressed()
{
    // The panel's buttons close the dialog; the window's own control never does.
}

void DeviceDialogWindow::paint (juce::Graphics& g)
{
    g.fillAll (getColour (0).withAlpha ((juce::uint8) 128));
}

void DeviceDialogWindow::resized()
{
    if (ownedPanel != nullptr)
        ownedPanel->setBounds ((getWidth() - fixedWidth) / 2, (getHeight() - fixedHeight) / 2, fixedWidth, fixedHeight);
}
