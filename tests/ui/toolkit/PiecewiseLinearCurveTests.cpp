#include "ui/toolkit/widgets/PiecewiseLinearCurve.h"

#include <gtest/gtest.h>

namespace
{
    PiecewiseLinearCurve levelCurve()
    {
        return PiecewiseLinearCurve ({ { -60.0f, 0.0f }, { -40.0f, 0.04f }, { -24.0f, 0.232f }, { -12.0f, 0.424f }, { -6.0f, 0.616f }, { -3.0f, 0.808f }, { 0.0f, 1.0f } });
    }
}

TEST (PiecewiseLinearCurve, LevelCurveMapsDecibelsToHeights)
{
    const auto curve = levelCurve();

    struct Case
    {
        float x;
        float expected;
    };
    const Case cases[] = {
        { -100.0f, 0.0f },
        { -60.0f, 0.0f },
        { -50.0f, 0.02f },
        { -40.0f, 0.04f },
        { -18.0f, 0.328f },
        { -3.0f, 0.808f },
        { -1.5f, 0.904f },
        { 0.0f, 1.0f },
        { 6.0f, 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (curve.getValue (c.x), c.expected, 1.0e-5f) << "x = " << c.x;
}

TEST (PiecewiseLinearCurve, EndsAreZeroAndOneNotTheEndPointsOwnY)
{
    // End points that are not 0 and 1 still give the constants outside the inner segments.
    const PiecewiseLinearCurve curve ({ { 0.0f, 0.25f }, { 10.0f, 0.75f } });

    EXPECT_EQ (curve.getValue (-0.001f), 0.0f);
    EXPECT_FLOAT_EQ (curve.getValue (0.0f), 0.25f);
    EXPECT_FLOAT_EQ (curve.getValue (5.0f), 0.5f);
    EXPECT_EQ (curve.getValue (10.0f), 1.0f);
}

TEST (PiecewiseLinearCurve, SinglePointIsAStep)
{
    const PiecewiseLinearCurve curve ({ { 3.0f, 0.5f } });

    EXPECT_EQ (curve.getValue (2.99f), 0.0f);
    EXPECT_EQ (curve.getValue (3.0f), 1.0f);
    EXPECT_EQ (curve.getValue (100.0f), 1.0f);
}

TEST (PiecewiseLinearCurve, InnerPointTakesTheSegmentStartingThere)
{
    // A step at x = 1: the segment that starts at the inner point decides its value.
    const PiecewiseLinearCurve curve ({ { 0.0f, 0.0f }, { 1.0f, 0.2f }, { 1.0f, 0.8f }, { 2.0f, 1.0f } });

    EXPECT_FLOAT_EQ (curve.getValue (1.0f), 0.8f);
}
