#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Vertical scales of the processor graphs: pairs of (level in dB, position from 0 at the
    bottom to 1 at the top). */
namespace GraphScales
{
    inline const std::vector<float> deEsser { -12.0f, 0.0f, 12.0f, 1.0f };
    inline const std::vector<float> equaliser { -12.0f, 0.0f, 12.0f, 1.0f };
    inline const std::vector<float> highPass { -60.0f, 0.0f, 60.0f, 1.0f };
    inline const std::vector<float> noiseGate { -60.0f, 0.0f, 6.0f, 1.0f };

    /** The position of a level: 0 below the first point, 1 at or above the last, linear
        between neighbouring points. */
    float positionOf (const std::vector<float>& scale, float levelDb);
}
