#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The look and texts of a progress panel. Two looks are equal when everything shown is
    equal and neither carries a callback: a look with callbacks always counts as new, so
    setting it again always takes its callbacks over. */
struct ProgressLookAndFeel
{
    juce::String title;
    juce::Font titleFont;
    juce::Colour titleColour;

    juce::String message;
    juce::Font messageFont;
    juce::Colour messageColour;

    juce::Colour barBackground;
    juce::Colour barForeground;

    juce::Colour background;
    float cornerRadius = 0.0f;   // 0: a plain rectangle

    bool showButton = false;
    juce::String buttonText;
    juce::Colour buttonTextColour;
    juce::Colour buttonColour;

    /** Run when the button is clicked. */
    std::function<void()> onButton;
    /** Run when the mouse is released on the panel outside the button. */
    std::function<void()> onClick;

    bool operator== (const ProgressLookAndFeel& other) const;
    bool operator!= (const ProgressLookAndFeel& other) const { return ! operator== (other); }
};

//==============================================================================
/** The panel of a progress overlay: title, message, progress bar and an optional button,
    all driven by the overlay's observable values. Nominally 400 x 126. */
class ProgressComponent : public juce::Component,
                          private juce::Button::Listener
{
public:
    ProgressComponent (Property<ProgressLookAndFeel>* look, Property<bool>* showBar, Property<double>* progress);
    ~ProgressComponent() override;

    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }
    const juce::Label& getMessageLabel() const noexcept { return messageLabel; }
    const juce::ProgressBar& getProgressBar() const noexcept { return progressBar; }
    juce::TextButton& getButton() noexcept { return button; }
    double getDisplayedProgress() const noexcept { return progress; }

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void applyLook (ProgressLookAndFeel);
    void showBarChanged (bool);
    void progressChanged (double);

    Property<ProgressLookAndFeel>* look;
    Property<bool>* showBar;
    Property<double>* progressSource;

    juce::Label titleLabel;
    juce::Label messageLabel;
    double progress = 0.0;
    juce::ProgressBar progressBar { progress };
    juce::TextButton button;

    sigslot::scoped_connection lookConnection, showBarConnection, progressConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressComponent)
};

//==============================================================================
/** Darkens its owner's whole area and shows a progress panel. The owner adds it as a
    hidden child covering its area, shows and hides it with setVisible, and drives it by
    setting the four values below (a negative progress shows the endless animation). */
class ProgressOverlay : public juce::Component
{
public:
    ProgressOverlay();
    ~ProgressOverlay() override;

    Property<ProgressLookAndFeel> look;
    Property<bool> showBar { false };
    Property<double> progress { -1.0 };
    Property<juce::Rectangle<int>> panelBounds;

    ProgressComponent& getPanel() noexcept { return *panel; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<ProgressComponent> panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressOverlay)
};
