#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A plain coloured shape placed behind or between widgets: panels, separators, frames and
    swatches. Its colour is observable, so a page can set or bind it and the shape repaints.
    Message thread only. */
class FillComponent : public juce::Component
{
public:
    enum Shape
    {
        rectangle = 0,
        roundedRectangle = 1,
        ellipse = 2
    };

    /** Any other shape draws nothing. */
    FillComponent (juce::Colour colour, int shape, float cornerSize);
    ~FillComponent() override;

    Property<juce::Colour> colour;

    /** The margin left free on every side; owners write it directly. */
    int inset = 0;

    /** The area filled at the current size. */
    juce::Rectangle<int> getFillArea() const;

    void paint (juce::Graphics&) override;

private:
    void colourChanged (juce::Colour);

    int shape;
    float cornerSize;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FillComponent)
};
