#include "devices/videoconsole/model/FrameRateTable.h"

#include <cmath>
#include <limits>

const std::map<int, float>& getFrameRateTable()
{
    static const std::map<int, float> table { { 23, 23.98f }, { 24, 24.0f }, { 25, 25.0f }, { 29, 29.97f }, { 30, 30.0f }, { 50, 50.0f }, { 59, 59.94f }, { 60, 60.0f } };
    return table;
}

namespace
{
    /** The length of one frame in milliseconds, or 0 for an unknown code. */
    float frameMilliseconds (int frameRateCode)
    {
        const auto& table = getFrameRateTable();
        const auto found = table.find (frameRateCode);
        return found == table.end() ? 0.0f : 1000.0f / found->second;
    }

    /** Rounds half away from zero; a result outside int (a float cast to int there is
        undefined) is held at the nearest end. */
    int roundedToInt (float value)
    {
        const auto r = std::round (value);

        if (r >= (float) std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();

        if (r <= (float) std::numeric_limits<int>::min())
            return std::numeric_limits<int>::min();

        return (int) r;
    }
}

int millisecondsToFrames (int milliseconds, int frameRateCode)
{
    const auto frame = frameMilliseconds (frameRateCode);
    return frame == 0.0f ? 0 : roundedToInt ((float) milliseconds / frame);
}

int framesToMilliseconds (int frames, int frameRateCode)
{
    const auto frame = frameMilliseconds (frameRateCode);
    return frame == 0.0f ? 0 : roundedToInt ((float) frames * frame);
}
