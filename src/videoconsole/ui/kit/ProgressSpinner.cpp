#include "videoconsole/ui/kit/ProgressSpinner.h"

#include <algorithm>
#include <cmath>

ProgressSpinner::ProgressSpinner (juce::Colour arc, juce::Colour track, float ratio)
    : arcColour (arc),
      trackColour (track),
      thicknessRatio (ratio)
{
    runningConnection = running.changed.connect ([this] (bool on) { onRunningChanged (on); });
    setVisible (false);
}

ProgressSpinner::~ProgressSpinner()
{
    stopTimer();
}

void ProgressSpinner::onRunningChanged (bool on)
{
    if (on)
    {
        lastTick = juce::Time::currentTimeMillis();
        startTimer (50);
    }
    else
    {
        stopTimer();
        arcStart = sweep = rotation = 0.0f;
        shrinking = false;
    }

    setVisible (on);
}

void ProgressSpinner::timerCallback()
{
    const auto now = juce::Time::currentTimeMillis();
    const auto dt = (float) (now - lastTick);
    lastTick = now;

    const auto fullTurn = juce::MathConstants<float>::twoPi;
    sweep += (shrinking ? -1.0f : 1.0f) * dt * juce::MathConstants<float>::pi / 4000.0f;
    sweep = std::clamp (sweep, 0.0f, fullTurn);

    if (sweep >= fullTurn)
        shrinking = true;
    else if (sweep <= 0.0f)
        shrinking = false;

    rotation = std::fmod (rotation + dt * fullTurn / 3000.0f, fullTurn);
    repaint();
}

void ProgressSpinner::drawArc (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour colour, float from, float to,
                               float thickness) const
{
    if (bounds.getWidth() <= 0.0f)
        return;

    juce::Path segment;
    segment.addPieSegment (bounds, from, to, std::max (0.0f, (bounds.getWidth() - 2.0f * thickness) / bounds.getWidth()));
    g.setColour (colour);
    g.fillPath (segment);
}

void ProgressSpinner::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto thickness = bounds.getWidth() * thicknessRatio;

    if (trackColour.getAlpha() != 0)
        drawArc (g, bounds, trackColour, 0.0f, juce::MathConstants<float>::twoPi, thickness);

    g.addTransform (juce::AffineTransform::rotation (rotation, bounds.getWidth() / 2.0f, bounds.getHeight() / 2.0f));
    drawArc (g, bounds, arcColour, arcStart, sweep, thickness);
}
