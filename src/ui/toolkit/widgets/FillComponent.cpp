#include "ui/toolkit/widgets/FillComponent.h"

FillComponent::FillComponent (juce::Colour c, int s, float corner)
    : colour (c),
      shape (s),
      cornerSize (corner)
{
    colour.changed.connect (&FillComponent::colourChanged, this);
}

FillComponent::~FillComponent() = default;

void FillComponent::colourChanged (juce::Colour)
{
    repaint();
}

juce::Rectangle<int> FillComponent::getFillArea() const
{
    return { inset, inset, juce::jmax (0, getWidth() - 2 * inset), juce::jmax (0, getHeight() - 2 * inset) };
}

void FillComponent::paint (juce::Graphics& g)
{
    g.setColour (colour.value);
    const auto area = getFillArea();

    switch (shape)
    {
        case rectangle: g.fillRect (area); break;
        case roundedRectangle: g.fillRoundedRectangle (area.toFloat(), cornerSize); break;
        case ellipse: g.fillEllipse (area.toFloat()); break;
        default: break;
    }
}
