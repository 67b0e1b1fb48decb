#pragma once

#include "ui/toolkit/lookandfeel/CorvaneLookAndFeel.h"

#include <memory>

/** Confirmation and warning boxes with a coloured icon at the top and large buttons
    coloured by their text ("Cancel" outlined grey, "Continue" blue, "Reset" red, ...).

    The look-and-feel has one icon: each alert window it makes takes the icon over, so alert
    windows made from it must be gone before it is deleted. */
class AlertWindowLookAndFeel : public CorvaneLookAndFeel
{
public:
    /** Takes the icon, recolours its yellow to the warning red and sizes it. */
    AlertWindowLookAndFeel (std::unique_ptr<juce::Drawable> icon, int iconWidth, int iconHeight);
    ~AlertWindowLookAndFeel() override;

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    juce::Array<int> getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>&) override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowMessageFont() override;

    /** The window both confirmation looks build: the associated component's look-and-feel,
        the icon taken over from any earlier window (when there is one), and one button
        answering 1 to Return and Escape, or two: the dismissing one first (0, Escape), the
        confirming one last (1, Return). */
    static std::unique_ptr<juce::AlertWindow> createIconAlertWindow (const juce::String& title, const juce::String& message,
                                                                     const juce::String& button1, const juce::String& button2,
                                                                     juce::MessageBoxIconType iconType, int numButtons,
                                                                     juce::Component* associatedComponent, juce::Drawable* icon);

    /** Where the icon goes in an alert window of that size: centred across, and centred in
        a 60-pixel band 15 pixels below the top. */
    static juce::Rectangle<int> getIconBounds (int windowWidth, int windowHeight, int iconWidth, int iconHeight);

    /** The width a button whose text matches no known text gets. */
    static constexpr int defaultButtonWidth = 172;

    const juce::Drawable* getIcon() const noexcept { return icon.get(); }

private:
    std::unique_ptr<juce::Drawable> icon;
    int iconWidth, iconHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertWindowLookAndFeel)
};
