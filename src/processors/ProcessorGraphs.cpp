#include "processors/ProcessorGraphs.h"

#include "core/BoundedNumbers.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace
{
    constexpr float sampleRate = 48000.0f;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    const juce::Colour zeroLineGrey { 0x805f5f5fu };

    void strokeMitered (juce::Graphics& g, const juce::Path& path)
    {
        g.strokePath (path, juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    void strokeRounded (juce::Graphics& g, const juce::Path& path)
    {
        g.strokePath (path, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    void dashedLine (juce::Graphics& g, float y, float width, float dash)
    {
        const float dashes[] = { dash, dash };
        g.drawDashedLine ({ 0.0f, y, width, y }, dashes, 2, 4.0f);
    }

    void fillDot (juce::Graphics& g, juce::Point<float> centre, float diameter)
    {
        g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
    }

    /** A response across a graph width pixels wide on the frequency axis, a point every step
        pixels from the left edge; yAt gives a frequency's height. */
    template <typename YAt>
    juce::Path frequencyCurve (int width, int step, YAt&& yAt)
    {
        juce::Path curve;

        for (int x = 0; x <= width; x += step)
        {
            const juce::Point<float> p ((float) x, yAt (FrequencyAxis::frequencyAt ((float) x, (float) width)));

            if (x == 0)
                curve.startNewSubPath (p);
            else
                curve.lineTo (p);
        }

        return curve;
    }
}

float processorGraphDecibels (float gain) noexcept
{
    return gain < 0.00001f ? -100.0f : 20.0f * std::log10 (gain);
}

//==============================================================================
BiquadCoefficients BiquadCoefficients::peaking (float frequency, float gainDb, float q) noexcept
{
    // A band with no frequency or no width has no defined section: it stays neutral.
    if (! (frequency > 0.0f) || ! (q > 0.0f))
        return {};

    const auto a = std::pow (10.0f, gainDb / 40.0f);
    const auto w0 = twoPi * frequency / sampleRate;
    const auto alpha = std::sin (w0) / (2.0f * q);
    const auto a0 = 1.0f + alpha / a;

    BiquadCoefficients c;
    c.b0 = (1.0f + alpha * a) / a0;
    c.b1 = -2.0f * std::cos (w0) / a0;
    c.b2 = (1.0f - alpha * a) / a0;
    c.a1 = -2.0f * std::cos (w0) / a0;
    c.a2 = (1.0f - alpha / a) / a0;
    return c;
}

BiquadCoefficients BiquadCoefficients::highPass (float frequency) noexcept
{
    const auto w0 = twoPi * frequency / sampleRate;
    const auto alpha = std::sin (w0) / 1.4142f;
    const auto a0 = 1.0f + alpha;
    const auto cosW0 = std::cos (w0);

    BiquadCoefficients c;
    c.b0 = (1.0f + cosW0) / 2.0f / a0;
    c.b1 = -(1.0f + cosW0) / a0;
    c.b2 = c.b0;
    c.a1 = -2.0f * cosW0 / a0;
    c.a2 = (1.0f - alpha) / a0;
    return c;
}

float BiquadCoefficients::magnitudeAt (float frequency) const noexcept
{
    const auto z = std::polar (1.0f, twoPi * frequency / sampleRate);
    const auto numerator = b0 * z * z + b1 * z + b2;
    const auto denominator = z * z + a1 * z + a2;
    return std::abs (numerator / denominator);
}

float FrequencyAxis::frequencyAt (float x, float width) noexcept
{
    return 20.0f * std::pow (1100.0f, x / width);
}

float FrequencyAxis::xOf (float frequency, float width) noexcept
{
    return width * std::log (frequency / 20.0f) / std::log (1100.0f);
}

//==============================================================================
EqGraph::EqGraph (juce::uint32 c) : colour (c)
{
    for (auto* on : { &lowOn, &midOn, &highOn })
        on->changed.connect ([this] (bool) { repaint(); });

    for (auto* f : { &lowFrequency, &lowQ, &lowGain, &midFrequency, &midQ, &midGain, &highFrequency, &highQ, &highGain })
        f->changed.connect ([this] (float) { recompute(); });
}

void EqGraph::recompute()
{
    low = BiquadCoefficients::peaking (lowFrequency.get(), lowGain.get(), lowQ.get());
    mid = BiquadCoefficients::peaking (midFrequency.get(), midGain.get(), midQ.get());
    high = BiquadCoefficients::peaking (highFrequency.get(), highGain.get(), highQ.get());
    repaint();
}

float EqGraph::magnitudeAt (float frequency) const noexcept
{
    auto m = 1.0f;

    if (lowOn.get())
        m *= low.magnitudeAt (frequency);
    if (midOn.get())
        m *= mid.magnitudeAt (frequency);
    if (highOn.get())
        m *= high.magnitudeAt (frequency);

    return m;
}

float EqGraph::yOf (float decibels) const noexcept
{
    const auto h = (float) getHeight();
    return h - h * decibelScale.getValue (decibels);
}

void EqGraph::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto fw = (float) w;

    g.setColour (zeroLineGrey);
    dashedLine (g, (float) getHeight() / 2.0f, fw, 8.0f);

    g.setColour (colour);
    strokeRounded (g, frequencyCurve (w, 1, [this] (float f) { return yOf (processorGraphDecibels (magnitudeAt (f))); }));

    const std::pair<const Property<bool>*, const Property<float>*> bands[] = {
        { &highOn, &highFrequency }, { &midOn, &midFrequency }, { &lowOn, &lowFrequency }
    };

    // A band without a frequency yet has no place on the axis: no dot.
    for (const auto& [on, frequency] : bands)
        if (on->get() && frequency->get() > 0.0f)
            fillDot (g, { FrequencyAxis::xOf (frequency->get(), fw), yOf (processorGraphDecibels (magnitudeAt (frequency->get()))) }, 15.0f);
}

//==============================================================================
HighPassGraph::HighPassGraph (juce::uint32 c) : colour (c)
{
    frequency.changed.connect ([this] (float f) {
        section = BiquadCoefficients::highPass (f);
        repaint();
    });
    slope.changed.connect ([this] (float) { repaint(); });
}

float HighPassGraph::magnitudeAt (float f) const noexcept
{
    return std::pow (section.magnitudeAt (f), slope.get() / 6.0f);
}

float HighPassGraph::yOf (float decibels) const noexcept
{
    const auto h = (float) getHeight();
    return h - h * decibelScale.getValue (decibels);
}

void HighPassGraph::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.setColour (zeroLineGrey);
    g.fillRect (1, (h - 4) / 2, w - 2, 4);

    g.setColour (colour);
    strokeRounded (g, frequencyCurve (w, 3, [this] (float f) { return yOf (processorGraphDecibels (magnitudeAt (f))); }));
}

//==============================================================================
DeesserGraph::DeesserGraph (juce::uint32 c) : colour (c)
{
    enabled.changed.connect ([this] (bool) { rebuild(); });

    for (auto* f : { &threshold, &ratio, &frequency })
        f->changed.connect ([this] (float) { rebuild(); });
}

void DeesserGraph::rebuild()
{
    const auto w = getWidth();

    if (! enabled.get() || w == 0)
        return;

    const auto h = getHeight();
    const auto fh = (float) h;
    const auto third = h / 3;
    const auto margin = (h - third) / 2;
    const auto offset = (float) (h / 2) - ((float) (third - 20) / 60.0f * (threshold.get() + 60.0f) + (float) (margin - 10));

    section = BiquadCoefficients::peaking (frequency.get(), -ratio.get(), 1.7f);

    const auto yAt = [&] (float f) { return fh - fh * decibelScale.getValue (processorGraphDecibels (section.magnitudeAt (f))) - offset; };

    curvePath = frequencyCurve (w, 3, yAt);

    dotPosition = { FrequencyAxis::xOf (frequency.get(), (float) w), yAt (frequency.get()) };
    repaint();
}

void DeesserGraph::paint (juce::Graphics& g)
{
    g.setColour (colour);
    strokeMitered (g, curvePath);
    fillDot (g, dotPosition, 20.0f);
}

//==============================================================================
CompressorGraph::CompressorGraph (juce::uint32 c) : colour (c)
{
    for (auto* p : { &threshold, &ratio, &gain, &level })
        p->changed.connect ([this] (float) { rebuildCurve(); });
}

float CompressorGraph::xOf (float decibels) const noexcept
{
    return ((float) getWidth() - 20.0f) / 66.0f * (decibels + 60.0f) + 10.0f;
}

float CompressorGraph::yOf (float decibels) const noexcept
{
    const auto h = (float) getHeight();
    return h - 10.0f - (h - 20.0f) / 66.0f * (decibels + 60.0f);
}

void CompressorGraph::rebuildCurve()
{
    curvePath.clear();

    if (ratio.get() == 0.0f)
        return;

    const auto t = threshold.get();
    const auto r = ratio.get();
    const auto levelDecibels = processorGraphDecibels (level.get());
    const juce::Point<float> knee0 (xOf (t), 0.0f);
    auto knee = knee0;

    juce::Point<float> first, last;
    auto firstOutput = 0.0f;
    auto addedRightOfKnee = false;
    auto dotMatched = false;

    for (int i = -60; i <= 6; ++i)
    {
        const auto in = (float) i;
        const auto out = (in < t ? in : (in - t) / r + t) + gain.get();
        const juce::Point<float> p (xOf (in), yOf (out));

        if (std::abs (p.x - knee.x) <= 2.0f)
            knee.y = p.y;

        if (i == -60)
        {
            curvePath.startNewSubPath (p);
            first = p;
            firstOutput = out;
        }
        else if (std::abs (p.x - knee.x) >= 40.0f)
        {
            if (p.x > knee.x && ! addedRightOfKnee)
            {
                curvePath.quadraticTo (knee, p);
                addedRightOfKnee = true;
            }

            curvePath.lineTo (p);
        }

        if (showLevelDot && std::abs (out - levelDecibels) <= 2.0f)
        {
            dotPosition = p;
            dotMatched = true;
        }

        last = p;
    }

    if (! addedRightOfKnee)
        curvePath.quadraticTo (knee, last);

    if (showLevelDot)
    {
        if (! dotMatched)
            dotPosition = levelDecibels > firstOutput ? last : first;

        juce::Point<float> onCurve;
        curvePath.getNearestPoint (dotPosition, onCurve, juce::AffineTransform(), 0.6f);
        dotPosition = onCurve;
    }

    repaint();
}

void CompressorGraph::paint (juce::Graphics& g)
{
    g.setColour (colour);
    strokeMitered (g, curvePath);

    if (showLevelDot)
        fillDot (g, dotPosition, 20.0f);
}

void CompressorGraph::resized()
{
    rebuildCurve();
}

//==============================================================================
NoiseGateGraph::NoiseGateGraph (juce::uint32 c) : colour (c)
{
    active.changed.connect ([this] (bool on) { setActive (on); });
}

NoiseGateGraph::~NoiseGateGraph()
{
    stopTimer();
}

void NoiseGateGraph::setActive (bool on)
{
    if (! on)
    {
        thresholdConnection.disconnect();
        hysteresisConnection.disconnect();
        stopTimer();
        return;
    }

    // A graph narrower than one step still keeps one sample, so a step always has one to drop.
    const auto n = std::max (1, getWidth() / 3);
    history.assign ((size_t) n, { (float) getHeight(), false });

    thresholdConnection = threshold.changed.connect ([this] (float) { updateThresholdLines(); });
    hysteresisConnection = hysteresis.changed.connect ([this] (float) { updateThresholdLines(); });
    updateThresholdLines();
    startTimer (5000 / n);
}

void NoiseGateGraph::updateThresholdLines()
{
    const auto h = (float) getHeight();
    thresholdY = h / 70.0f * (6.0f - threshold.get());
    closeY = h / 70.0f * (6.0f - (threshold.get() - 30.0f * hysteresis.get()));
    repaint();
}

void NoiseGateGraph::timerCallback()
{
    if (! history.empty())
        history.erase (history.begin());

    const auto h = (float) getHeight();
    const auto y = h - h * decibelScale.getValue (processorGraphDecibels (level.get()));
    const auto open = thresholdY > y || (gateOpen && y < closeY);

    history.push_back ({ y, open });
    gateOpen = open;
    repaint();
}

void NoiseGateGraph::paint (juce::Graphics& g)
{
    juce::Path openPath, closedPath;
    auto x = 0.0f;
    auto previousOpen = false;

    for (size_t i = 0; i < history.size(); ++i, x += 3.0f)
    {
        const auto& entry = history[i];
        const juce::Point<float> p (x, entry.y);
        auto& path = entry.open ? openPath : closedPath;

        if (i == 0)
        {
            path.startNewSubPath (p);
        }
        else if (entry.open == previousOpen)
        {
            path.lineTo (p);
        }
        else
        {
            // The run that ends reaches the new run's first point, so the trace stays whole.
            (previousOpen ? openPath : closedPath).lineTo (p);
            path.startNewSubPath (p);
        }

        previousOpen = entry.open;
    }

    g.setColour (colour);
    strokeMitered (g, openPath);
    g.setColour (juce::Colours::white);
    strokeMitered (g, closedPath);

    const auto w = (float) getWidth();
    g.setColour (juce::Colour (0xffeaeaeau));
    dashedLine (g, thresholdY, w, 8.0f);
    dashedLine (g, closeY, w, 2.0f);
}

//==============================================================================
AphexExciterGraph::AphexExciterGraph (juce::uint32 c) : colour (c)
{
    bottomOn.changed.connect ([this] (bool) { rebuildCurve (false, true, false); });
    bottomTune.changed.connect ([this] (float) { rebuildCurve (false, true, false); });
    auralOn.changed.connect ([this] (bool) { rebuildCurve (false, false, true); });
    auralTune.changed.connect ([this] (float) { rebuildCurve (false, false, true); });
    bottomDrive.changed.connect ([this] (float) { rebuildCurve (true, false, false); });
    auralHarmonics.changed.connect ([this] (float) { rebuildCurve (true, false, false); });
    level.changed.connect ([this] (float l) {
        const auto previous = levelDb;
        levelDb = processorGraphDecibels (l);

        if (std::abs (levelDb - previous) >= 0.1f)
            rebuildCurve (false, false, false);
    });
}

void AphexExciterGraph::rebuildCurve (bool keepAll, bool keepAural, bool keepBottom)
{
    const auto w = getWidth();
    const auto fw = (float) w;
    const auto mid = (float) getHeight() / 2.0f;
    const auto a = (float) getHeight() / 3.0f;
    const auto bottomEnd = 0.4f * fw * bottomTune.get() + 10.0f;
    const auto auralStart = fw - 10.0f - 0.4f * fw * (1.0f - auralTune.get());
    const auto s = juce::jlimit (0.25f, 1.0f, (levelDb + 60.0f) / 66.0f);

    // One value per drawn point: a wider graph gets more, the ones already drawn stay.
    const auto points = (size_t) std::max (0, w) / 10 + 1;
    if (noiseValues.size() < points)
        noiseValues.resize (points, 0.0f);

    juce::Path path;
    path.startNewSubPath (0.0f, mid);

    for (size_t i = 0; i < points; ++i)
    {
        const auto t = (float) (i * 10);
        const auto inBottom = t < bottomEnd && bottomOn.get();
        const auto inAural = t > auralStart && auralOn.get();
        auto c = (inBottom || inAural) ? noiseValues[i] : 0.0f;

        if (! keepAll && ((inBottom && ! keepBottom) || (inAural && ! keepAural)))
            c = random.nextFloat();

        noiseValues[i] = c;
        const auto amplitude = inBottom ? a * bottomDrive.get() : inAural ? a * auralHarmonics.get()
                                                                          : a;
        path.lineTo (t, mid - amplitude * c * s);
    }

    curvePath = path.createPathWithRoundedCorners (6.0f);
    repaint();
}

void AphexExciterGraph::paint (juce::Graphics& g)
{
    g.setColour (colour);
    strokeMitered (g, curvePath);
}

//==============================================================================
PanningGraph::PanningGraph (juce::uint32 c) : colour (c)
{
    stereo.changed.connect ([this] (bool) { repaint(); });

    const std::pair<Property<float>*, int*> inputs[] = { { &pan, &panPercent }, { &left, &leftPercent }, { &right, &rightPercent } };

    for (const auto& [input, percent] : inputs)
    {
        // Start from the inputs' own values, so an input that never changes still draws
        // where it stands (a left of 0 is fully left, not the centre).
        *percent = toPercent (input->get());
        input->changed.connect ([this, percentField = percent] (float position) {
            *percentField = toPercent (position);
            repaint();
        });
    }
}

int PanningGraph::toPercent (float position) noexcept
{
    // The console's position of any size, an infinity or a NaN: from fully left to fully right.
    return Bounded::toInt (std::round (position * 100.0f), 0, 100) * 2 - 100;
}

void PanningGraph::paint (juce::Graphics& g)
{
    const auto areaWidth = std::max (getWidth() - 30, 0);
    const auto areaHeight = std::max (getHeight() - 30, 0);

    const auto drawBar = [&g] (juce::Rectangle<int> bar, int percent) {
        const auto half = bar.getWidth() / 2;
        const auto leftWidth = std::max (half - 1, 0);
        const auto rightWidth = std::max (bar.getWidth() - half - 1, 0);

        if (percent < 0)
        {
            const auto n = std::min ((int) std::floor ((float) -percent / 100.0f * (float) leftWidth), leftWidth);
            g.fillRect (bar.getX() + leftWidth - n, bar.getY(), n, bar.getHeight());
        }
        else if (percent > 0)
        {
            const auto n = std::min ((int) std::floor ((float) percent / 100.0f * (float) rightWidth), rightWidth);
            g.fillRect (bar.getRight() - rightWidth, bar.getY(), n, bar.getHeight());
        }
    };

    g.setColour (colour);

    if (stereo.get())
    {
        const juce::Rectangle<int> top (15, (areaHeight - 2 * barHeight) / 2 + 15, areaWidth, barHeight);
        drawBar (top, leftPercent);
        drawBar (top.translated (0, barHeight), rightPercent);
    }
    else
    {
        drawBar ({ 15, (areaHeight - barHeight) / 2 + 15, areaWidth, barHeight }, panPercent);
    }

    g.setColour (juce::Colour (0xff414141u));
    g.fillRect (15 + (areaWidth - 2) / 2, 15, 2, areaHeight);
}
