#include "videoconsole/ui/kit/VLZephanLookAndFeelWithTitlebar.h"

#include "engine/session/SlotIdentity.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/kit/DisplayText.h"
#include "videoconsole/ui/kit/VLZephanMainMenu.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/kit/WindowButtons.h"

#include <algorithm>
#include <cmath>

VLZephanLookAndFeelWithTitlebar::CustomPanel::CustomPanel (const VideoConsoleHandle* handle)
    : juce::Button ({}),
      console (handle != nullptr ? std::optional<VideoConsoleHandle> (*handle) : std::nullopt),
      separator (std::make_unique<FillComponent> (juce::Colours::white, FillComponent::rectangle, 3.0f)),
      divider (std::make_unique<FillComponent> (juce::Colour (0xff383838u), FillComponent::rectangle, 3.0f)),
      menu (std::make_unique<VLZephanMainMenu> (handle))
{
    setInterceptsMouseClicks (false, true);

    nameLabel.setFont (makeVideoFont (20.0f));
    nameLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    nameLabel.setJustificationType (juce::Justification::centredLeft);

    for (juce::Component* c : { (juce::Component*) separator.get(), (juce::Component*) &nameLabel, (juce::Component*) divider.get() })
    {
        c->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (c);
    }

    addAndMakeVisible (*menu);

    // The name is the slot's, not the console model's: it is taken again at each move.
    if (console.has_value())
        deviceConnection = console->moved().connect ([this] { onDeviceChanged(); });

    onDeviceChanged();
}

VLZephanLookAndFeelWithTitlebar::CustomPanel::~CustomPanel() = default;

void VLZephanLookAndFeelWithTitlebar::CustomPanel::onDeviceChanged()
{
    nameConnection.disconnect();

    if (! console.has_value() || console->key() == noDeviceUID)
        return;

    auto& record = console->identity();
    // The name is the console's own text: shown on one line, never interpreted.
    nameLabel.setText (DisplayText::toSingleLine (record.name.get()), juce::dontSendNotification);
    nameConnection = record.name.changed.connect (
        [this] (const juce::String& name) { nameLabel.setText (DisplayText::toSingleLine (name), juce::dontSendNotification); });
}

void VLZephanLookAndFeelWithTitlebar::CustomPanel::resized()
{
    const auto width = getWidth(), height = getHeight();
    separator->setBounds (0, (height - 20) / 2, 2, 20);
    nameLabel.setBounds (6, 0, std::max (0, width - 6), height);
    const auto menuWidth = std::min (69, nameLabel.getWidth());
    // The menu lies over the label's right end: a long name ends before it.
    nameLabel.setBorderSize ({ 0, 0, 0, menuWidth + 2 });
    menu->setBounds (width - menuWidth, 0, menuWidth, height);
    divider->setBounds (menu->getX() - 2, 0, 2, height);
}

//==============================================================================
VLZephanLookAndFeelWithTitlebar::VLZephanLookAndFeelWithTitlebar (const VideoConsoleHandle* c)
    : console (c != nullptr ? std::optional<VideoConsoleHandle> (*c) : std::nullopt),
      logo (VelmaroResources::createDrawable ("video/wordmark.svg"))
{
}

VLZephanLookAndFeelWithTitlebar::~VLZephanLookAndFeelWithTitlebar() = default;

void VLZephanLookAndFeelWithTitlebar::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                                  int titleSpaceX, int titleSpaceW, const juce::Image*,
                                                                  bool drawTitleTextOnLeft)
{
    g.fillAll (juce::Colour (0xff2c2c2cu));

    if (logo != nullptr)
        logo->drawWithin (g, { 98.0f, 3.0f, 199.0f, 34.0f }, juce::RectanglePlacement::centred, 1.0f);

    // The buttons take the left, so the title space is about a pixel: the name is for the
    // system's task list, and drawn here only as JUCE's title bars do.
    const auto font = makeVideoFont (25.0f);
    const auto textWidth = std::min ((int) std::ceil (font.getStringWidthFloat (window.getName())), titleSpaceW);
    auto textX = drawTitleTextOnLeft ? titleSpaceX : std::max (titleSpaceX, (w - textWidth) / 2);

    if (textX + textWidth > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textWidth;

    g.setColour (juce::Colours::black);
    g.setFont (font);
    g.drawText (window.getName(), textX, 0, textWidth, h, juce::Justification::centredLeft, true);
}

juce::Button* VLZephanLookAndFeelWithTitlebar::createDocumentWindowButton (int buttonType)
{
    // JUCE's interface hands the new button to the window, which owns it.
    std::unique_ptr<juce::Button> button;

    if (buttonType == juce::DocumentWindow::closeButton)
        button = std::make_unique<VLZCloseButton>();
    else if (buttonType == juce::DocumentWindow::minimiseButton)
        button = std::make_unique<VLZMinimiseButton>();
    else if (buttonType == juce::DocumentWindow::maximiseButton)
        button = std::make_unique<CustomPanel> (console.has_value() ? &*console : nullptr);

    return button.release();
}

void VLZephanLookAndFeelWithTitlebar::positionDocumentWindowButtons (juce::DocumentWindow&, int x, int y, int w, int h,
                                                                     juce::Button* minimiseButton, juce::Button* maximiseButton,
                                                                     juce::Button* closeButton, bool)
{
    juce::Rectangle<int> bar (x, y, w, h);
    const auto iconY = y + (h - 16) / 2;
    bar.removeFromLeft (20);

    const auto close = bar.removeFromLeft (16);
    if (closeButton != nullptr)
        closeButton->setBounds (close.getX(), iconY, close.getWidth(), 16);

    bar.removeFromLeft (14);
    const auto minimise = bar.removeFromLeft (16);
    if (minimiseButton != nullptr)
        minimiseButton->setBounds (minimise.getX(), iconY, minimise.getWidth(), 16);

    bar.removeFromLeft (237);
    if (maximiseButton != nullptr)
        maximiseButton->setBounds (bar);
}

juce::Rectangle<int> VLZephanLookAndFeelWithTitlebar::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                                        juce::Rectangle<int> parentArea)
{
    const auto w = (int) std::ceil (makeVideoFont (14.0f).getStringWidthFloat (tipText)) + 10, h = 20;
    const auto x = screenPos.x > parentArea.getCentreX() ? screenPos.x - w - 12 : screenPos.x + 24;
    const auto y = screenPos.y > parentArea.getCentreY() ? screenPos.y - 26 : screenPos.y + 6;
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void VLZephanLookAndFeelWithTitlebar::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (juce::Colour (0xff313131u));
    g.setFont (makeVideoFont (14.0f));
    g.setColour (juce::Colours::white);
    g.drawText (text, 0, 0, width, height, juce::Justification::centred, true);
}
