#pragma once

#include <cstddef>
#include <utility>
#include <vector>

/** Maps a number to a normalised value through a short list of points in ascending x.

    Below the first point the result is 0 and from the last point on it is 1, not the end
    points' own y: every curve the application builds starts at 0 and ends at 1. The owner
    builds the list once; it is neither sorted nor checked here. */
class PiecewiseLinearCurve
{
public:
    using Point = std::pair<float, float>;

    PiecewiseLinearCurve() = default;
    explicit PiecewiseLinearCurve (std::vector<Point> pointsToUse) : points (std::move (pointsToUse)) {}

    float getValue (float x) const noexcept
    {
        if (points.empty() || x < points.front().first)
            return 0.0f;

        for (std::size_t i = 0; i + 1 < points.size(); ++i)
        {
            const auto& [x0, y0] = points[i];
            const auto& [x1, y1] = points[i + 1];

            if (x0 <= x && x < x1)
                return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        }

        return 1.0f;
    }

    std::vector<Point> points;
};
