#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The pop-up of the colour filter: twelve colour swatches and "All". 84 x 212. */
class ColourFilterCallout : public juce::Component
{
public:
    class Button : public juce::Button
    {
    public:
        Button (Property<int>& filterColour, sigslot::signal_st<>& closeCallout, int index);
        ~Button() override;

        void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
        void resized() override;
        void clicked() override;

    private:
        Property<int>& filterColour;
        sigslot::signal_st<>& closeCallout;
        const int index;
        juce::ColourGradient gradient;
        sigslot::scoped_connection repaintConnection;
    };

    ColourFilterCallout (Property<int>& filterColour, sigslot::signal_st<>& closeCallout);
    ~ColourFilterCallout() override;

    /** Closes a pop-up still open, then opens this one in a call-out box so that it seems to
        drop from the area (screen coordinates). */
    void show (juce::Rectangle<int> screenArea);
    /** Closes the box holding the pop-up; the pop-up itself stays with its filter. */
    void dismiss();

    Button& getSwatch (int index) noexcept { return *swatches[(size_t) index]; }
    juce::TextButton& getAllButton() noexcept { return allButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    Property<int>& filterColour;
    sigslot::signal_st<>& closeCallout;
    std::unique_ptr<juce::Drawable> funnel, triangle;
    std::vector<std::unique_ptr<Button>> swatches;
    juce::TextButton allButton { "All" };
    sigslot::scoped_connection closeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourFilterCallout)
};

//==============================================================================
/** The button of the selection bar that limits the list to one colour tag ("All": no limit). */
class ColourFilter : public juce::Component
{
public:
    ColourFilter();
    ~ColourFilter() override;

    /** -1 no filter, else the colour tag shown. */
    Property<int> filterColour { -1 };
    /** Closes the pop-up. */
    sigslot::signal_st<> closeCallout;

    ColourFilterCallout& getCallout() noexcept { return *callout; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    std::unique_ptr<juce::Drawable> funnel, arrow;
    std::unique_ptr<ColourFilterCallout> callout;
    sigslot::scoped_connection repaintConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourFilter)
};
