#include "audio/dsp/Limiter.h"

#include <algorithm>
#include <cmath>

Limiter::Limiter()
{
    params.changed.connect ([this] (const Params& p) { setParams (p); });
    sampleRate.changed.connect ([this] (double rate) { setSampleRate (rate); });
    numChannels.changed.connect ([this] (std::uint64_t n) { setNumChannels (n); });

    attackSmoothing.sampleRate = 48000.0f;
    releaseSmoothing.sampleRate = 48000.0f;
    setParams (params.get());

    // Both 0 here, so no delay line yet.
    if (sampleRate.get() != 0.0)
        setSampleRate (sampleRate.get());

    setNumChannels (numChannels.get());
}

void Limiter::setParams (const Params& p)
{
    attackSmoothing.setTime (p.attack);
    releaseSmoothing.setTime (p.release);
    thresholdDb = p.threshold * 24.0f - 12.0f;
    ceilingDb = p.ceiling * 20.0f - 20.0f;
    noOvershootBelow = std::pow (10.0f, -(thresholdDb + 1.0f) / 20.0f);
    gainEnvelope = envelope;
    gain = std::pow (10.0f, (ceilingDb - envelope) / 20.0f);
}

void Limiter::setSampleRate (double rate)
{
    // The release keeps its values until the next parameter change.
    releaseSmoothing.setSampleRate ((float) rate);
    attackSmoothing.setSampleRate ((float) rate);
}

void Limiter::setNumChannels (std::uint64_t n)
{
    delayLines.clear();

    for (std::uint64_t i = 0; i < n; ++i)
    {
        auto line = std::make_unique<std::array<float, ringSize>>();
        line->fill (0.0f);
        delayLines.push_back (std::move (line));
    }
}

float Limiter::gainForPeak (float peak)
{
    // Below the knee the overshoot is 0 whatever the logarithm says; most samples are.
    float over = 0.0f;

    if (peak > noOvershootBelow)
    {
        const auto peakDb = peak < gainFloor ? -100.0f : 20.0f * std::log10 (peak);
        over = std::max (0.0f, peakDb + thresholdDb + 1.0f);
    }

    slowEnvelope = over >= slowEnvelope ? 0.9999f * slowEnvelope + 0.0001f * over
                                        : 0.99995f * slowEnvelope + 0.00005f * over;

    if (over >= envelope)
    {
        const auto a = attackSmoothing.coefficient;
        envelope = (1.0f - a) * envelope + a * over;
        hold = envelope;
    }
    else
    {
        const auto r = releaseSmoothing.coefficient;
        envelope = (1.0f - r) * envelope + r * hold;
        hold = std::max (hold - releaseSmoothing.step, slowEnvelope);
    }

    if (envelope != gainEnvelope)
    {
        gainEnvelope = envelope;
        gain = std::pow (10.0f, (ceilingDb - envelope) / 20.0f);
    }

    return gain;
}

void Limiter::process (juce::AudioBuffer<float>& buffer)
{
    const auto channels = std::min (buffer.getNumChannels(), (int) delayLines.size());
    const auto numSamples = buffer.getNumSamples();

    if (channels == 0)
        return;

    float* data[2] = {};
    float* lines[2] = {};
    const bool stereo = channels == 2;

    for (int c = 0; c < std::min (channels, 2); ++c)
    {
        data[c] = buffer.getWritePointer (c);
        lines[c] = delayLines[(size_t) c]->data();
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const auto readIndex = (std::uint8_t) ((writeIndex - delaySamples) & (ringSize - 1));
        float peak = 0.0f;
        float g = 1.0f;

        if (stereo)
        {
            // The common case, without the per-channel loops.
            const auto l = data[0][i], r = data[1][i];
            lines[0][writeIndex] = l;
            lines[1][writeIndex] = r;
            peak = std::max (std::abs (l), std::abs (r));
            g = gainForPeak (peak);
            data[0][i] = g * lines[0][readIndex];
            data[1][i] = g * lines[1][readIndex];
        }
        else
        {
            for (int c = 0; c < channels; ++c)
            {
                auto* d = buffer.getWritePointer (c);
                (*delayLines[(size_t) c])[writeIndex] = d[i];
                peak = std::max (peak, std::abs (d[i]));
            }

            g = gainForPeak (peak);

            for (int c = 0; c < channels; ++c)
                buffer.getWritePointer (c)[i] = g * (*delayLines[(size_t) c])[readIndex];
        }

        writeIndex = (std::uint8_t) ((writeIndex + 1) & (ringSize - 1));
    }
}
