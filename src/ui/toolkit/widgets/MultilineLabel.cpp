#include "ui/toolkit/widgets/MultilineLabel.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <cmath>

MultilineLabel::MultilineLabel()
    : textColour (getColour (64))
{
    setOpaque (false);
}

MultilineLabel::~MultilineLabel() = default;

void MultilineLabel::setText (const juce::String& newText)
{
    text = newText;
    setDescription (newText);
    repaint();
}

void MultilineLabel::setFontPointHeight (float height)
{
    fontPointHeight = height;
    repaint();
}

void MultilineLabel::setMaximumLines (int lines)
{
    maximumLines = lines;
    repaint();
}

void MultilineLabel::setJustification (int justificationFlags)
{
    justification = justificationFlags;
    repaint();
}

void MultilineLabel::setBold (bool shouldBeBold)
{
    bold = shouldBeBold;
    repaint();
}

void MultilineLabel::setTextColour (juce::Colour colour)
{
    textColour = colour;
    repaint();
}

juce::Font MultilineLabel::getFont() const
{
    return getFontWithPointHeight (fontPointHeight, bold);
}

int MultilineLabel::getLineCount() const
{
    if (maximumLines > 0)
        return maximumLines;

    const auto rowHeight = (int) std::ceil (getFont().getHeight());
    return rowHeight > 0 ? getHeight() / rowHeight : 0;
}

void MultilineLabel::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto lines = getLineCount();

    if (lines <= 0)
        return;

    g.setFont (getFont());
    g.setColour (textColour);
    g.drawFittedText (text, getLocalBounds(), juce::Justification (justification), lines, 0.0f);
}
