#include "ui/toolkit/widgets/MeterComponent.h"

#include <cmath>

namespace
{
    // Worked out once, in single precision like the levels themselves.
    const float silenceThreshold = std::pow (10.0f, -5.0f);
}

MeterComponent::MeterComponent (int meterOrientation)
    : orientation (meterOrientation)
{
    isStereo.changed.connect ([this] (bool stereo) {
        channelCount = stereo ? 2 : 1;
        resized();
    });

    barGap.changed.connect ([this] (int) { resized(); });
    colours.changed.connect ([this] (const ColoursInfo&) { updateColours(); });

    channelCount = isStereo.value ? 2 : 1;
    resized();
    updateColours();
}

MeterComponent::~MeterComponent()
{
    stopTimer();
}

float MeterComponent::toDecibels (float linear) noexcept
{
    if (linear < silenceThreshold)
        return -100.0f;

    return 20.0f * std::log10 (linear);
}

float MeterComponent::toProportion (float linear, bool offsetByMaximum, bool limitBelow) const
{
    const auto [minimum, maximum] = rangeDb.value;

    // A range without extent has no scale to place a level on.
    if (! (maximum > minimum))
        return 0.0f;

    auto db = toDecibels (linear);

    if (offsetByMaximum)
        db += maximum;

    db = limitBelow ? juce::jlimit (minimum, maximum, db) : juce::jmin (db, maximum);
    return (db - minimum) / (maximum - minimum);
}

void MeterComponent::applyUpdate (std::array<float, 2>& stored, float first, float second)
{
    const auto& bar = bars[0];
    const auto length = (float) (orientation == horizontal ? bar.getWidth() : bar.getHeight());

    const auto changed1 = std::abs (stored[0] - first) * length >= 1.0f;
    const auto changed2 = isStereo.value && std::abs (stored[1] - second) * length >= 1.0f;

    if (! changed1 && ! changed2)
        return;

    stored = { first, second };

    if (changed1 && changed2)
    {
        if (bars[0].isEmpty())
            repaint (bars[1]);
        else if (bars[1].isEmpty())
            repaint (bars[0]);
        else
            repaint (bars[0].getUnion (bars[1]));
    }
    else
    {
        repaint (changed1 ? bars[0] : bars[1]);
    }
}

void MeterComponent::setLevels (std::pair<float, float> linearLevels)
{
    const auto inverted = isInverted.value;
    const auto q1 = toProportion (linearLevels.first, inverted, true);
    const auto q2 = toProportion (linearLevels.second, inverted, true);

    const auto s1 = (! isStereo.value && monoShowsLouderChannel.value) ? juce::jmax (q1, q2) : q1;
    applyUpdate (levels, s1, q2);
}

void MeterComponent::setNormalisedLevels (std::pair<float, float> linearPeaks)
{
    applyUpdate (peakLevels, toProportion (linearPeaks.first, false, false), toProportion (linearPeaks.second, false, false));
}

juce::Rectangle<int> MeterComponent::getLevelRectangle (juce::Rectangle<int> bar, float proportion) const
{
    if (orientation == horizontal)
    {
        const auto n = juce::jmin (bar.getWidth(), (int) ((float) bar.getWidth() * proportion));
        return isInverted.value ? juce::Rectangle<int> (bar.getRight() - n, bar.getY(), n, bar.getHeight())
                                : juce::Rectangle<int> (bar.getX(), bar.getY(), n, bar.getHeight());
    }

    const auto n = juce::jmin (bar.getHeight(), (int) ((float) bar.getHeight() * proportion));
    return isInverted.value ? juce::Rectangle<int> (bar.getX(), bar.getY(), bar.getWidth(), n)
                            : juce::Rectangle<int> (bar.getX(), bar.getBottom() - n, bar.getWidth(), n);
}

juce::Rectangle<int> MeterComponent::getPeakRectangle (juce::Rectangle<int> bar, float peak) const
{
    // Always measured from the low end, whatever the inversion.
    const auto thickness = peakLineThickness.value;

    if (orientation == horizontal)
        return { bar.getX() + (int) ((float) bar.getWidth() * peak), bar.getY(), thickness, bar.getHeight() };

    return { bar.getX(), bar.getHeight() - (int) ((float) bar.getHeight() * peak), bar.getWidth(), thickness };
}

void MeterComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    bars[0] = { 0, 0, w, h };

    if (isStereo.value)
    {
        if (orientation == horizontal)
        {
            const auto half = juce::jmin (h, (h - barGap.value) / 2);
            bars[0] = { 0, 0, w, half };
            bars[1] = { 0, h - half, w, half };
        }
        else
        {
            const auto half = juce::jmin (w, (w - barGap.value) / 2);
            bars[0] = { 0, 0, half, h };
            bars[1] = { w - half, 0, half, h };
        }
    }

    rebuildImages();
}

void MeterComponent::rebuildImages()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto& c = colours.value;

    if (orientation == horizontal)
    {
        barGradient = juce::ColourGradient (c.low, 0.0f, 0.0f, c.high, w, 0.0f, false);

        for (const auto& stop : c.stops)
            barGradient.addColour ((double) stop.position, stop.colour);
    }
    else
    {
        barGradient = juce::ColourGradient (c.high, 0.0f, 0.0f, c.low, 0.0f, h, false);

        for (const auto& stop : c.stops)
            barGradient.addColour ((double) (1.0f - stop.position), stop.colour);
    }

    backgroundImage.reset();
    const auto hasBackground = c.background.getAlpha() != 0;

    if (getWidth() > 0 && getHeight() > 0)
    {
        backgroundImage = std::make_unique<juce::Image> (hasBackground ? juce::Image::RGB : juce::Image::ARGB,
                                                         getWidth(), getHeight(), true);
        juce::Graphics g (*backgroundImage);

        if (hasBackground)
            g.fillAll (c.background);

        g.setColour (c.track);

        for (int i = 0; i < channelCount; ++i)
            g.fillRect (bars[(size_t) i]);
    }

    barImage.reset();
    const auto& bar = bars[0];

    if (bar.getWidth() > 0 && bar.getHeight() > 0)
    {
        barImage = std::make_unique<juce::Image> (juce::Image::RGB, bar.getWidth(), bar.getHeight(), true);
        juce::Graphics g (*barImage);
        g.setGradientFill (barGradient);
        g.fillRect (getLevelRectangle (barImage->getBounds(), 1.0f));
    }
}

void MeterComponent::updateColours()
{
    setOpaque (colours.value.background.getAlpha() != 0);
    rebuildImages();
    repaint();
}

void MeterComponent::paint (juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (1.0f);

    if (backgroundImage != nullptr)
        g.drawImageAt (*backgroundImage, 0, 0);

    if (barImage == nullptr)
        return;

    for (int i = 0; i < channelCount; ++i)
    {
        const auto& bar = bars[(size_t) i];

        {
            juce::Graphics::ScopedSaveState clip (g);

            if (g.reduceClipRegion (getLevelRectangle (bar, levels[(size_t) i])))
                g.drawImageAt (*barImage, bar.getX(), bar.getY());
        }

        if (peakLevels[(size_t) i] > 0.0f)
        {
            juce::Graphics::ScopedSaveState clip (g);

            if (g.reduceClipRegion (getPeakRectangle (bar, peakLevels[(size_t) i])))
                g.drawImageAt (*barImage, bar.getX(), bar.getY());
        }
    }
}

void MeterComponent::timerCallback()
{
    if (++testCounter > 100)
        testCounter = 0;

    for (auto& level : testLevels)
    {
        level *= 0.9f;

        if (testCounter == 0)
            level = juce::jmax (level, juce::Random::getSystemRandom().nextFloat());
    }

    setLevels ({ testLevels[0], testLevels[1] });
    setNormalisedLevels ({ juce::jmin (1.0f, testLevels[0] + 0.05f), juce::jmin (1.0f, testLevels[1] + 0.05f) });
}
