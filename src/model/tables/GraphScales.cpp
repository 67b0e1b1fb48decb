#include "model/tables/GraphScales.h"

namespace GraphScales
{
    float positionOf (const std::vector<float>& scale, float levelDb)
    {
        jassert (scale.size() >= 4 && scale.size() % 2 == 0);

        if (scale.size() < 2 || levelDb < scale[0])
            return 0.0f;

        for (size_t i = 2; i + 1 < scale.size(); i += 2)
        {
            const auto level0 = scale[i - 2], pos0 = scale[i - 1];
            const auto level1 = scale[i], pos1 = scale[i + 1];

            if (levelDb < level1)
                return pos0 + (pos1 - pos0) * (levelDb - level0) / (level1 - level0);
        }

        return 1.0f;
    }
}
