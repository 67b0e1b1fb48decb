#include "audio/dsp/FxBase.h"
#include "audio/dsp/FxUtilities.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    struct PassThroughFx : FxBase
    {
        PassThroughFx() : FxBase ("Pass") {}
    };
}

TEST (EffectFramework, GainToDecibelsHasAFloorAtMinus100)
{
    EXPECT_FLOAT_EQ (gainToDecibels (0.000009f), -100.0f);
    EXPECT_FLOAT_EQ (gainToDecibels (0.0f), -100.0f);
    EXPECT_FLOAT_EQ (gainToDecibels (1.0f), 0.0f);
    EXPECT_NEAR (gainToDecibels (0.5f), -6.0206f, 1.0e-3f);
}

TEST (EffectFramework, ParametersMapNormalisedValuesIntoTheirTargets)
{
    RatioControl ratio;
    RatioParameter ratioParameter (ratio);
    ratioParameter.setValue (0.6667f);
    EXPECT_NEAR (1.0f / (1.0f - ratio.slope), 5.0f, 0.01f);
    EXPECT_NEAR (ratio.slope, 0.8f, 1.0e-3f);
    ratioParameter.setValue (1.0f);
    EXPECT_FLOAT_EQ (ratio.slope, 0.9f);
    EXPECT_FLOAT_EQ (ratioParameter.getValue(), 1.0f);

    DecibelControl level { 0.0f, -60.0f, 60.0f, -60.0f, 0.001f };
    DecibelControlParameter levelParameter ("Threshold", level, 0.25f);
    levelParameter.setValue (25.0f / 60.0f);
    EXPECT_NEAR (level.db, -35.0f, 1.0e-4f);
    EXPECT_NEAR (level.linear, std::pow (10.0f, -35.0f / 20.0f), 1.0e-6f);
    EXPECT_FLOAT_EQ (levelParameter.getDefaultValue(), 0.25f);
    EXPECT_EQ (levelParameter.getName (4), "Thre");

    KneeControl knee;
    CompressorKneeParameter kneeParameter (knee);
    kneeParameter.setValue (0.7f);
    EXPECT_TRUE (knee.softKnee);
    EXPECT_FLOAT_EQ (knee.kneeWidth, 10.0f);
    kneeParameter.setValue (0.5f);
    EXPECT_FALSE (knee.softKnee);
    EXPECT_FLOAT_EQ (knee.kneeWidth, 1.0f);
}

TEST (EffectFramework, AttackAndReleaseTimesMapToCoefficients)
{
    AttackSmoothing attack;
    attack.sampleRate = 48000.0f;
    attack.setTime (1.0f);
    EXPECT_NEAR (attack.coefficient, 8.0f / 480.0f, 1.0e-5f);
    attack.setTime (0.0f);
    EXPECT_FLOAT_EQ (attack.coefficient, 1.0f);
    attack.setTime (1.0f);
    attack.setSampleRate (96000.0f);
    EXPECT_NEAR (attack.coefficient, 8.0f / 960.0f, 1.0e-5f);

    struct Case
    {
        int mode;
        float t;
        float coefficient;
        float step;
    };
    const Case cases[] = {
        { 0, 0.0f, 6.0f / 2400.0f, 24.0f / 2400.0f },
        { 1, 0.0f, 0.5f, 7.0f / 2400.0f },
        { 1, 1.0f, 0.5f, 7.0f / 96000.0f },
        { 2, 0.0f, 1.0f - std::pow (10.0f, -1.0f / 1200.0f), 0.01f },
    };

    for (const auto& c : cases)
    {
        ReleaseSmoothing release (c.mode);
        release.sampleRate = 48000.0f;
        release.setTime (c.t);
        EXPECT_NEAR (release.coefficient, c.coefficient, 1.0e-7f) << "mode " << c.mode;
        EXPECT_NEAR (release.step, c.step, 1.0e-7f) << "mode " << c.mode;
    }

    // A new rate waits for the next update.
    ReleaseSmoothing release (1);
    release.setTime (0.0f);
    release.setSampleRate (44100.0f);
    EXPECT_NEAR (release.step, 7.0f / 2400.0f, 1.0e-7f);
    release.update();
    EXPECT_NEAR (release.step, 7.0f / 2205.0f, 1.0e-7f);
}

TEST (EffectFramework, NewEffectStartsDryAndRampsToProcessedOverAbout20ms)
{
    PassThroughFx fx;
    fx.prepareToPlay (48000.0, 512);

    EXPECT_TRUE (fx.bypassed.get());
    EXPECT_FLOAT_EQ (fx.bypassAmount.getCurrent(), 1.0f);
    EXPECT_EQ (fx.getBypassModeAtomic(), Bypassable::initial);
    EXPECT_EQ (fx.getName(), "Pass");
    ASSERT_NE (fx.getBypassParameter(), nullptr);
    EXPECT_EQ (fx.getBypassParameter()->getName (100), "Bypass");

    fx.bypassed.set (false);
    EXPECT_FLOAT_EQ (fx.bypassAmount.target.get(), 0.0f);
    EXPECT_EQ (fx.getBypassModeAtomic(), Bypassable::followSwitches);

    // One time constant (20 ms) leaves about 1/e of the way; ten leave nothing.
    for (int i = 0; i < 960; ++i)
        fx.bypassAmount.advance();

    EXPECT_NEAR (fx.bypassAmount.getCurrent(), std::exp (-1.0f), 0.05f);

    for (int i = 0; i < 9600; ++i)
        fx.bypassAmount.advance();

    EXPECT_LT (fx.bypassAmount.getCurrent(), 1.0e-3f);

    // The Bypass parameter switches it back.
    fx.getBypassParameter()->setValue (1.0f);
    EXPECT_TRUE (fx.bypassed.get());
    EXPECT_FLOAT_EQ (fx.bypassAmount.target.get(), 1.0f);
}

TEST (EffectFramework, DezipperRampsThenAppliesAConstantGainAndReachesItsTarget)
{
    FxDezipperControl dezipper;
    dezipper.setSampleRate (48000.0);
    EXPECT_DOUBLE_EQ (sharedDezipperRate().get(), 48000.0);
    dezipper.current = 0.0f;
    dezipper.target.set (1.0f);

    std::vector<float> in (48000, 0.5f), left (48000), right (48000);
    dezipper.processStereo (in.data(), in.data(), left.data(), right.data(), (int) in.size());

    EXPECT_LT (left[10], 0.01f);
    EXPECT_GT (left[5000], 0.49f);
    EXPECT_EQ (left, right);
    EXPECT_FALSE (dezipper.isRamping());

    // Once there, a gain of 1 copies and 0 clears.
    dezipper.processMono (in.data(), left.data(), 100);
    EXPECT_FLOAT_EQ (left[99], 0.5f);
    dezipper.target.set (0.0f);
    dezipper.current = 0.0f;
    dezipper.processMono (in.data(), left.data(), 100);
    EXPECT_FLOAT_EQ (left[50], 0.0f);
}
