#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The "Profile" label and the drop-down button on the streamer audio setup page: the button
    shows the current custom mix's name (coloured while the console's mix differs from it)
    and toggles the profile list. */
class CustomMixesSelector : public juce::Component
{
public:
    /** The name on a left part with two triangles on a strip at the right. */
    class OpenPopupButton : public juce::Button
    {
    public:
        OpenPopupButton (Property<juce::String>& currentCustomMixName, Property<bool>& customMixModified);

        void resized() override;
        void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

        const juce::Label& getLabel() const noexcept { return label; }

    private:
        juce::Label label;
        juce::Rectangle<int> leftPart, rightStrip, labelArea;
        juce::Rectangle<float> upTriangle, downTriangle;
        sigslot::scoped_connection nameConnection, modifiedConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OpenPopupButton)
    };

    CustomMixesSelector (Property<bool>& popupShown, Property<juce::String>& currentCustomMixName, Property<bool>& customMixModified);

    void resized() override;

    juce::Label label;
    OpenPopupButton button;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomMixesSelector)
};
