#include "ui/toolkit/lookandfeel/AlertWindowLookAndFeel.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <algorithm>
#include <vector>

namespace
{
    struct ButtonStyle
    {
        // Owned: a braced list of texts would die with the expression that built the table.
        std::vector<const char*> texts;
        bool outlined;
        juce::Colour fill;
        int width;
    };

    // The first row whose text (translated) equals the button's decides its look.
    std::vector<ButtonStyle> buttonStyles()
    {
        return {
            { { "Cancel" }, true, juce::Colour (0xff5a5a5au), 172 },
            { { "Continue", "Download", "Replace" }, false, getColour (43), 172 },
            { { "Dismiss" }, false, juce::Colour (0xffff0055u), 350 },
            { { "OK" }, false, juce::Colour (0xff308fffu), 350 },
            { { "Reset", "Erase", "Eject" }, false, juce::Colour (0xffff0055u), 172 },
        };
    }
}

AlertWindowLookAndFeel::AlertWindowLookAndFeel (std::unique_ptr<juce::Drawable> i, int w, int h)
    : icon (std::move (i)),
      iconWidth (w),
      iconHeight (h)
{
    if (icon != nullptr)
    {
        icon->replaceColour (juce::Colour (0xffffdf37u), juce::Colour (0xffff0055u));
        icon->setSize (iconWidth, iconHeight);
    }
}

AlertWindowLookAndFeel::~AlertWindowLookAndFeel()
{
    icon.reset();
}

juce::Rectangle<int> AlertWindowLookAndFeel::getIconBounds (int windowWidth, int windowHeight, int w, int h)
{
    const auto top = juce::jmin (windowHeight, 15);
    const auto band = juce::jmin (windowHeight - top, 60);
    return { (windowWidth - w) / 2, top + (band - h) / 2, w, h };
}

std::unique_ptr<juce::AlertWindow> AlertWindowLookAndFeel::createIconAlertWindow (const juce::String& title, const juce::String& message,
                                                                                  const juce::String& button1, const juce::String& button2,
                                                                                  juce::MessageBoxIconType iconType, int numButtons,
                                                                                  juce::Component* associatedComponent, juce::Drawable* icon)
{
    auto window = std::make_unique<juce::AlertWindow> (title, message, iconType, associatedComponent);

    if (associatedComponent != nullptr)
        window->setLookAndFeel (&associatedComponent->getLookAndFeel());

    if (icon != nullptr)
        window->addAndMakeVisible (*icon);   // taken over from any earlier window

    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    const juce::KeyPress enter (juce::KeyPress::returnKey);

    if (numButtons == 1)
    {
        window->addButton (button1, 1, escape, enter);
    }
    else if (numButtons == 2)
    {
        window->addButton (button1, 0, escape);
        window->addButton (button2, 1, enter);
    }

    return window;
}

juce::AlertWindow* AlertWindowLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                              const juce::String& button1, const juce::String& button2,
                                                              const juce::String&, juce::MessageBoxIconType iconType,
                                                              int numButtons, juce::Component* associatedComponent)
{
    auto window = createIconAlertWindow (title, message, button1, button2, iconType, numButtons, associatedComponent, icon.get());

    if (icon != nullptr)
        icon->setBounds (getIconBounds (window->getWidth(), window->getHeight(), iconWidth, iconHeight));

    // JUCE takes ownership of the window it asked for.
    return window.release();
}

void AlertWindowLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                           juce::TextLayout& textLayout)
{
    g.setColour (juce::Colour (0xff232323u));
    g.fillRect (0, 0, alert.getWidth(), alert.getHeight());

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, textArea.translated (0, 15).toFloat());
}

juce::Array<int> AlertWindowLookAndFeel::getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>& buttons)
{
    const auto styles = buttonStyles();
    juce::Array<int> widths;

    for (auto* button : buttons)
    {
        button->setComponentID (CorvaneStyles::diagnosticsStyle);
        auto width = defaultButtonWidth;

        for (const auto& style : styles)
        {
            const auto matches = std::any_of (style.texts.begin(), style.texts.end(),
                                              [button] (const char* key) { return button->getButtonText() == juce::translate (key); });

            if (! matches)
                continue;

            if (style.outlined)
                button->setComponentID (CorvaneStyles::outlinedStyle);

            button->getProperties().set (CorvaneStyles::fontSizeKey, 14.0);
            button->getProperties().set (CorvaneStyles::cornerSizeKey, 10.0);
            button->setColour (juce::TextButton::buttonColourId, style.fill);
            button->setColour (juce::TextButton::buttonOnColourId, style.fill);
            button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffffffu));
            button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffffffu));
            width = style.width;
            break;
        }

        widths.add (width);
    }

    return widths;
}

int AlertWindowLookAndFeel::getAlertWindowButtonHeight()
{
    return 42;
}

juce::Font AlertWindowLookAndFeel::getAlertWindowMessageFont()
{
    return getFontWithPointHeight (16.0f, true);
}
