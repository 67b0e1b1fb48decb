#include "app/firmware/FirmwareUpdateLookAndFeel.h"

#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"

namespace
{
    constexpr juce::uint32 panelColour = 0xffc4c4c4;

    void setButtonColours (juce::TextButton& button, juce::uint32 colour, juce::uint32 text)
    {
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (colour));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (text));
    }

    std::unique_ptr<juce::Drawable> loadHeaderImage()
    {
        const auto* resource = VelmaroResources::find ("updates/wireless-header.png");

        if (resource == nullptr)
            return nullptr;

        auto image = std::make_unique<juce::DrawableImage>();
        image->setImage (juce::ImageFileFormat::loadFrom (resource->data, resource->size));
        return image;
    }
}

//==============================================================================
FirmwareUpdateComponent::WirelessWarning::WirelessWarning()
    : headerImage (loadHeaderImage()),
      warningIcon (VelmaroResources::createDrawable ("updates/warning.svg"))
{
    setButtonColours (readyButton, 0xff5394f6, 0xffffffff);
    setButtonColours (notAllButton, 0xff7a7a7a, 0xffffffff);
    setButtonColours (goBackButton, 0xff7a7a7a, 0xff000000);
    setButtonColours (continueButton, 0xffc20000, 0xffffffff);

    for (auto* button : { &readyButton, &notAllButton, &goBackButton, &continueButton })
    {
        button->addListener (this);
        addChildComponent (*button);
    }

    connections.emplace_back (mode.changed.connect ([this] (ModeType m) { onModeChanged (m); }));
    connections.emplace_back (shown.changed.connect ([this] (bool b) { onShownChanged (b); }));
    onModeChanged (mode.get());
}

FirmwareUpdateComponent::WirelessWarning::~WirelessWarning()
{
    connections.clear();

    for (auto* button : { &readyButton, &notAllButton, &goBackButton, &continueButton })
        button->removeListener (this);
}

void FirmwareUpdateComponent::WirelessWarning::onModeChanged (ModeType m)
{
    readyButton.setVisible (m == Instructions);
    notAllButton.setVisible (m == Instructions);
    goBackButton.setVisible (m == CompatibilityRisk);
    continueButton.setVisible (m == CompatibilityRisk);
    repaint();
}

void FirmwareUpdateComponent::WirelessWarning::onShownChanged (bool isShown)
{
    // Every visit starts on the first page.
    if (isShown)
        mode.set (Instructions);

    setVisible (isShown);
}

void FirmwareUpdateComponent::WirelessWarning::buttonClicked (juce::Button* button)
{
    if (button == &readyButton || button == &continueButton)
        continueRequested();
    else if (button == &notAllButton)
        mode.set (CompatibilityRisk);
    else if (button == &goBackButton)
        shown.set (false);
}

void FirmwareUpdateComponent::WirelessWarning::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    g.fillAll (juce::Colour (panelColour));

    const auto headerHeight = juce::jmin (h, 127);

    if (headerImage != nullptr)
        headerImage->drawWithin (g, juce::Rectangle<int> (0, 0, w, headerHeight).toFloat(), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (juce::Colours::black);

    if (mode.get() == Instructions)
    {
        struct Row
        {
            const char* text;
            bool bold;
        };

        const Row rows[] = {
            { "All ZORV wireless devices will need to be on the latest firmware versions to work correctly together.", false },
            { "For Wireless Dravik make sure your 2 mics (TXs) are out of the case and connected to the receiver (RX).", true },
            { "For all other devices, you may connect them all now, or update them all individually.", false },
        };

        auto top = headerHeight + 25;

        for (const auto& row : rows)
        {
            g.setFont (getFontWithPointHeight (14.0f, row.bold));
            g.drawMultiLineText (row.text, (w - 400) / 2, top + 15, 400, juce::Justification::centred);
            top += 32 + 15;
        }

        return;
    }

    if (warningIcon != nullptr)
        warningIcon->drawWithin (g, { 39.0f, 161.0f, 57.0f, 50.0f }, juce::RectanglePlacement::centred, 1.0f);

    const auto textWidth = juce::jmax (0, w - 166);
    g.setFont (getFontWithPointHeight (14.0f, true));
    g.drawText ("This may cause compatibility problems", 127, 148, textWidth, 20, juce::Justification::centredLeft, true);

    g.setFont (getFontWithPointHeight (12.0f, false));
    g.drawMultiLineText ("Wireless devices that are not all updated to the latest firmware version may cause unexpected behaviour.", 127,
                         148 + 20 + 13 + 10, textWidth, juce::Justification::centredLeft, 3.0f);
}

void FirmwareUpdateComponent::WirelessWarning::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    notAllButton.setBounds (39, h - 55, w - 78, 39);
    goBackButton.setBounds (notAllButton.getBounds());
    readyButton.setBounds (39, h - 100, w - 78, 39);
    continueButton.setBounds (readyButton.getBounds());
}

//==============================================================================
bool FirmwareUpdateComponent::LookAndFeel::isDisabledWithParents (const juce::Component& c)
{
    for (auto* p = &c; p != nullptr; p = p->getParentComponent())
        if (! p->isEnabled())
            return true;

    return false;
}

void FirmwareUpdateComponent::LookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height, bool,
                                                          int thumbStartPosition, int thumbSize, bool, bool)
{
    g.setColour (juce::Colour (0xffd9d9d9));
    g.fillRoundedRectangle (juce::Rectangle<int> (x, y, width, height).toFloat(), 3.0f);
    g.setColour (juce::Colour (0xff747474));
    g.fillRoundedRectangle (juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize).toFloat(), 3.0f);
}

void FirmwareUpdateComponent::LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                                                 bool, bool shouldDrawButtonAsDown)
{
    auto colour = backgroundColour;

    if (shouldDrawButtonAsDown)
        colour = colour.darker (0.1f);

    if (isDisabledWithParents (button))
        colour = colour.withAlpha (0.5f);

    g.setColour (colour);
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), 4.0f);
}

void FirmwareUpdateComponent::LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    auto colour = button.findColour (shouldDrawButtonAsDown ? juce::TextButton::textColourOffId : juce::TextButton::textColourOnId);

    if (isDisabledWithParents (button))
        colour = colour.withAlpha ((juce::uint8) 0x80);

    g.setColour (colour);
    g.setFont (getFont (juce::jmax (15.0f, (float) button.getHeight() * 0.5f), true));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1, 1.0f);
}

juce::AlertWindow* FirmwareUpdateComponent::LookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                                            const juce::String& button1, const juce::String& button2,
                                                                            const juce::String&, juce::MessageBoxIconType iconType, int,
                                                                            juce::Component* associatedComponent)
{
    auto* window = new juce::AlertWindow (title, message, iconType, associatedComponent);
    window->setColour (juce::AlertWindow::textColourId, juce::Colours::black);
    window->setLookAndFeel (this);
    window->addButton (button1, 0, juce::KeyPress (juce::KeyPress::escapeKey));
    window->addButton (button2, 1, juce::KeyPress (juce::KeyPress::returnKey));
    return window;
}

void FirmwareUpdateComponent::LookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& window, const juce::Rectangle<int>&,
                                                         juce::TextLayout& textLayout)
{
    g.fillAll (juce::Colour (panelColour));
    textLayout.draw (g, juce::Rectangle<int> (0, 10, window.getWidth(), window.getHeight() - alertButtonHeight - 10).toFloat());
}

juce::Array<int> FirmwareUpdateComponent::LookAndFeel::getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>& buttons)
{
    juce::Array<int> widths;

    for (auto* button : buttons)
    {
        const auto colour = juce::Colour (button->getButtonText() == juce::translate ("Yes") ? 0xffc20000 : 0xff7a7a7a);
        button->setColour (juce::TextButton::buttonColourId, colour);
        button->setColour (juce::TextButton::buttonOnColourId, colour);
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        button->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        widths.add (alertButtonWidth);
    }

    return widths;
}

int FirmwareUpdateComponent::LookAndFeel::getAlertWindowButtonHeight()
{
    return alertButtonHeight;
}

juce::Font FirmwareUpdateComponent::LookAndFeel::getAlertWindowTitleFont()
{
    return getFont (18.0f, true);
}

juce::Font FirmwareUpdateComponent::LookAndFeel::getAlertWindowMessageFont()
{
    return getFont (18.0f, false);
}

juce::Font FirmwareUpdateComponent::LookAndFeel::getAlertWindowFont()
{
    return getFont (18.0f, false);
}
