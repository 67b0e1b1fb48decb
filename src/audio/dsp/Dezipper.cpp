#include "audio/dsp/Dezipper.h"

#include <cmath>
#include <cstring>

Property_Base<std::recursive_mutex, double>& sharedDezipperRate()
{
    static Property_Base<std::recursive_mutex, double> rate (48000.0);
    return rate;
}

DezipperControlBase::DezipperControlBase()
{
    setSampleRate (sharedDezipperRate().get());
}

void DezipperControlBase::storeCoefficients (float b)
{
    const Coefficients pair { b, 1.0f - b };
    std::uint64_t packed = 0;
    static_assert (sizeof (pair) == sizeof (packed));
    std::memcpy (&packed, &pair, sizeof (packed));
    coefficients.store (packed);
}

DezipperControlBase::Coefficients DezipperControlBase::loadCoefficients() const
{
    const auto packed = coefficients.load();
    Coefficients pair;
    std::memcpy (&pair, &packed, sizeof (pair));
    return pair;
}

void DezipperControlBase::setSampleRate (double fs)
{
    sharedDezipperRate().set (fs);

    float b = 0.0f;

    if (fs == 0.0)
        b = 0.0f;
    else if (time == 0.0)
        b = 1.0f;
    else
    {
        const auto omega = 1.0 / (fs / (double) divisor.get() * time);
        const auto c = std::cos (omega);
        b = (float) (c - 1.0 + std::sqrt (c * c - 4.0 * c + 3.0));
    }

    storeCoefficients (b);
}

namespace
{
    void applyConstantGain (const float* in, float* out, int numSamples, float gain)
    {
        if (gain == 1.0f)
        {
            if (in != out)
                std::memmove (out, in, (size_t) numSamples * sizeof (float));
        }
        else if (gain == 0.0f)
        {
            std::memset (out, 0, (size_t) numSamples * sizeof (float));
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
                out[i] = in[i] * gain;
        }
    }
}

void DezipperControlBase::processMono (const float* in, float* out, int numSamples)
{
    const auto [b, oneMinusB] = loadCoefficients();
    const auto goal = target.value;
    int i = 0;

    for (; i < numSamples && current != goal; ++i)
        out[i] = in[i] * advance (b, oneMinusB, goal);

    applyConstantGain (in + i, out + i, numSamples - i, current);
}

void DezipperControlBase::processStereo (const float* in1, const float* in2, float* out1, float* out2, int numSamples)
{
    const auto [b, oneMinusB] = loadCoefficients();
    const auto goal = target.value;
    int i = 0;

    for (; i < numSamples && current != goal; ++i)
    {
        const auto g = advance (b, oneMinusB, goal);
        out1[i] = in1[i] * g;
        out2[i] = in2[i] * g;
    }

    applyConstantGain (in1 + i, out1 + i, numSamples - i, current);
    applyConstantGain (in2 + i, out2 + i, numSamples - i, current);
}
