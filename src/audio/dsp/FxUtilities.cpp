#include "audio/dsp/FxUtilities.h"

#include <algorithm>
#include <cmath>

float gainToDecibels (float gain)
{
    if (gain < gainFloor)
        return -100.0f;

    return 20.0f * std::log10 (gain);
}

float decibelsToGain (float decibels)
{
    return std::pow (10.0f, decibels / 20.0f);
}

double AttackSmoothing::timeInSeconds (float normalisedTime)
{
    return std::pow (10.0, 2.0 * (double) normalisedTime) * 0.0001;
}

void AttackSmoothing::setTime (float normalisedTime)
{
    attack = normalisedTime;
    const auto time = (float) timeInSeconds (normalisedTime);
    coefficient = std::min (1.0f, 8.0f / (time * sampleRate));
}

void AttackSmoothing::setSampleRate (float newRate)
{
    sampleRate = newRate;
    setTime (attack);
}

float ReleaseSmoothing::lengthInSamples() const
{
    return (float) (std::pow (40.0, (double) release) * 0.05 * (double) sampleRate);
}

void ReleaseSmoothing::update()
{
    const auto n = lengthInSamples();

    switch (mode)
    {
        case 0:
            coefficient = 6.0f / n;
            step = 24.0f / n;
            break;

        case 1:
            coefficient = 0.5f;
            step = 7.0f / n;
            break;

        case 2:
            coefficient = 1.0f - std::pow (10.0f, -2.0f / n);
            step = 0.01f;
            break;

        default:
            break;
    }
}
