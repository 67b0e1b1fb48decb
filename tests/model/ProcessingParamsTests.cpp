#include "model/ConsoleStateRecords.h"
#include "model/ProcessingParams.h"
#include "support/PropertyEmissions.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

    CompressorParams compressor (int mode, float threshold = -20.0f, float firstValue = -18.0f, std::uint8_t enabled = 1)
    {
        CompressorParams p;
        p.mode = mode;
        p.modeOneValues = { firstValue, 3.0f, 0.3f, 0.2f, 0.2f, 2.0f };
        p.threshold = threshold;
        p.ratio = 3.0f;
        p.attack = 0.7f;
        p.release = 21.0f;
        p.makeUpGain = 2.0f;
        p.enabled = enabled;
        return p;
    }
}

TEST (ProcessingParams, CompressorComparesOnlyTheLayoutInForce)
{
    struct Case
    {
        const char* what;
        CompressorParams a, b;
        bool equal;
    };

    auto withOption = [] (CompressorParams p, std::uint8_t option) { p.modeOneOption = option; return p; };
    auto withNaNThreshold = [] (CompressorParams p) { p.threshold = notANumber; return p; };
    auto withNaNFirstValue = [] (CompressorParams p) { p.modeOneValues[0] = notANumber; return p; };

    const Case cases[] = {
        { "mode 2, differing only in the first layout", compressor (2, -20, -18), compressor (2, -20, -30), true },
        { "mode 1, differing in the first layout", compressor (1, -20, -18), compressor (1, -20, -30), false },
        { "mode 1, differing in its option", compressor (1), withOption (compressor (1), 1), false },
        { "mode 1, differing only in the second layout", compressor (1, -20), compressor (1, -40), true },
        { "mode 2, differing in the second layout", compressor (2, -20), compressor (2, -40), false },
        { "mode 0 compares only mode and switch", compressor (0, -20, -18), compressor (0, -40, -30), true },
        { "mode 0, switch differs", compressor (0, -20, -18, 1), compressor (0, -20, -18, 0), false },
        { "mode 1 against mode 2 with the same values", compressor (1), compressor (2), false },
        { "mode 2 against mode 1 with the same values", compressor (2), compressor (1), false },
        { "mode 0 against mode 3", compressor (0), compressor (3), false },
        { "mode 3 against itself", compressor (3), compressor (3), false },
        { "a NaN in the layout in force", withNaNThreshold (compressor (2)), withNaNThreshold (compressor (2)), false },
        { "a NaN in the layout not in force", withNaNFirstValue (compressor (2)), withNaNFirstValue (compressor (2)), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.a == c.b, c.equal);
        EXPECT_EQ (c.a != c.b, ! c.equal);
    }
}

TEST (ProcessingParams, OtherRecordsCompareEveryFieldAndNaNNeverEquals)
{
    NoiseGateParams g { 1, -40.0f, 30.0f, 0.05f, 0.2f, -9.0f, 0.2f };
    EXPECT_EQ (g, g);

    auto h = g;
    h.hysteresis = 0.3f;
    EXPECT_NE (g, h);
    h = g;
    h.enabled = 0;
    EXPECT_NE (g, h);
    h = g;
    h.range = notANumber;
    EXPECT_NE (h, h);

    AuralExciterParams e { 1, 59.0f, 3705.0f, 200.0f };
    auto e2 = e;
    EXPECT_EQ (e, e2);
    e2.aux = 110.0f;
    EXPECT_NE (e, e2);

    BigBottomParams b { 1, 59.0f, 158.0f, 110.0f };
    auto b2 = b;
    b2.drive = notANumber;
    EXPECT_NE (b2, b2);
    EXPECT_NE (b, b2);
}

TEST (ProcessingParams, SettingARecordHoldingNaNAlwaysEmits)
{
    Property<NoiseGateParams> gate;
    testsupport::PropertyEmissions<NoiseGateParams> counter (gate);

    NoiseGateParams p;
    p.threshold = notANumber;
    gate.set (p);
    gate.set (p);
    EXPECT_EQ (counter.count(), 2);

    Property<CompressorParams> comp;
    testsupport::PropertyEmissions<CompressorParams> compCounter (comp);
    comp.set (compressor (3));
    comp.set (compressor (3));
    EXPECT_EQ (compCounter.count(), 2);
}

TEST (ProcessingParams, CompressorDefaultsWriteOnlyTheLayoutInForce)
{
    using M1 = std::array<float, 6>;
    using M2 = std::array<float, 5>;

    struct Case
    {
        std::uint16_t product;
        std::optional<M1> modeOne;
        std::optional<M2> modeTwo;
    };

    const Case cases[] = {
        { 26, M1 { -20, 3.0f, 0.7f, 0.21f, 0.21f, 2.0f }, std::nullopt },
        { 27, M1 { -20, 3.0f, 0.7f, 0.21f, 0.21f, 2.0f }, std::nullopt },
        { 28, M1 { -20, 3.0f, 0.7f, 0.21f, 0.21f, 2.0f }, M2 { -20, 3.0f, 0.7f, 21.0f, 2.0f } },
        { 35, M1 { -18, 3.0f, 0.7f, 0.21f, 0.21f, 2.0f }, std::nullopt },
        { 51, std::nullopt, M2 { -25, 2.0f, 0.7f, 21.0f, 3.0f } },
        { 54, std::nullopt, M2 { -25, 2.0f, 0.7f, 21.0f, 3.0f } },
        { 59, std::nullopt, M2 { -24, 3.0f, 0.7f, 21.0f, 3.0f } },
        { 63, std::nullopt, M2 { -24, 3.0f, 0.7f, 21.0f, 3.0f } },
        { 61, std::nullopt, M2 { -25, 2.0f, 0.7f, 21.0f, 2.0f } },
        { 84, std::nullopt, M2 { -25, 2.0f, 0.7f, 21.0f, 2.0f } },
        { 74, M1 { -25, 2.0f, 0.7f, 0.21f, 0.21f, 2.0f }, M2 { -25, 2.0f, 0.7f, 21.0f, 2.0f } },
        { 21, M1 { -18, 3.0f, 0.3f, 0.2f, 0.2f, 2.0f }, M2 { -20, 3.0f, 0.7f, 21.0f, 2.0f } },
        { 0, M1 { -18, 3.0f, 0.3f, 0.2f, 0.2f, 2.0f }, M2 { -20, 3.0f, 0.7f, 21.0f, 2.0f } },
        { 0xffff, M1 { -18, 3.0f, 0.3f, 0.2f, 0.2f, 2.0f }, M2 { -20, 3.0f, 0.7f, 21.0f, 2.0f } },
    };

    // A starting record whose every value differs from any default.
    auto start = [] (int mode) {
        CompressorParams p;
        p.mode = mode;
        p.modeOneValues = { 1, 2, 3, 4, 5, 6 };
        p.modeOneOption = 1;
        p.threshold = p.ratio = p.attack = p.release = p.makeUpGain = 99.0f;
        p.enabled = 1;
        return p;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("product " + std::to_string (c.product));

        for (int mode : { 0, 1, 2 })
        {
            SCOPED_TRACE ("mode " + std::to_string (mode));
            Property<CompressorParams> prop { start (mode) };
            testsupport::PropertyEmissions<CompressorParams> counter (prop);

            applyDefaultCompressorParams (prop, c.product);
            const auto p = prop.get();

            EXPECT_EQ (p.mode, mode);
            EXPECT_EQ (p.enabled, 1);

            const bool m1Written = mode == 1 && c.modeOne.has_value();
            const bool m2Written = mode == 2 && c.modeTwo.has_value();

            EXPECT_EQ (p.modeOneValues, m1Written ? *c.modeOne : start (mode).modeOneValues);
            EXPECT_EQ (p.modeOneOption, m1Written ? 0 : 1);

            const M2 second { p.threshold, p.ratio, p.attack, p.release, p.makeUpGain };
            EXPECT_EQ (second, m2Written ? *c.modeTwo : (M2 { 99, 99, 99, 99, 99 }));

            EXPECT_EQ (counter.count(), (m1Written || m2Written) ? 1 : 0);

            applyDefaultCompressorParams (prop, c.product);   // a second time emits nothing
            EXPECT_EQ (counter.count(), (m1Written || m2Written) ? 1 : 0);
        }
    }
}

TEST (ProcessingParams, GateExciterAndBigBottomDefaultsPerProduct)
{
    struct Case
    {
        std::uint16_t product;
        std::array<float, 6> gate;        // threshold, attack, hold, release, range, hysteresis
        std::array<float, 3> exciter;     // mix, tune, aux
        std::array<float, 3> bigBottom;   // drive, tune, aux
    };

    const Case cases[] = {
        { 26, { -45, 6, 0.1f, 0.4f, -25, 0.2f }, { 59, 3705, 200 }, { 59, 158, 110 } },
        { 28, { -42, 6, 0.1f, 0.4f, -9, 0.2f }, { 59, 3705, 200 }, { 59, 158, 110 } },
        { 29, { -42, 6, 0.1f, 0.4f, -9, 0.2f }, { 59, 3705, 200 }, { 59, 158, 110 } },
        { 35, { -42, 6, 0.1f, 0.4f, -25, 0.2f }, { 59, 3360, 200 }, { 59, 158, 110 } },
        { 52, { -40, 30, 0.05f, 0.2f, -9, 0.2f }, { 85, 3500, 200 }, { 80, 90, 110 } },
        { 62, { -40, 30, 0.05f, 0.2f, -9, 0.2f }, { 85, 3500, 200 }, { 80, 90, 110 } },
        { 60, { -38, 30, 0.05f, 0.2f, -9, 0.2f }, { 66.6f, 3500, 200 }, { 63, 90, 110 } },
        { 77, { -38, 30, 0.05f, 0.2f, -9, 0.2f }, { 66.6f, 3500, 200 }, { 63, 90, 110 } },
        { 75, { -38, 0.3f, 0.05f, 0.2f, -9, 0.2f }, { 70, 3500, 200 }, { 65, 90, 110 } },
        { 21, { -42, 0.8f, 0.08f, 0.21f, -9, 0.5f }, { 49, 3516, 200 }, { 62, 131, 220 } },
        { 85, { -42, 0.8f, 0.08f, 0.21f, -9, 0.5f }, { 49, 3516, 200 }, { 62, 131, 220 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("product " + std::to_string (c.product));

        Property<NoiseGateParams> gate { NoiseGateParams { 1, 0, 0, 0, 0, 0, 0 } };
        Property<AuralExciterParams> exciter { AuralExciterParams { 0, 0, 0, 0 } };
        Property<BigBottomParams> bigBottom { BigBottomParams { 1, 0, 0, 0 } };
        testsupport::PropertyEmissions<NoiseGateParams> gateCounter (gate);

        for (int pass = 0; pass < 2; ++pass)
        {
            applyDefaultNoiseGateParams (gate, c.product);
            applyDefaultAuralExciterParams (exciter, c.product);
            applyDefaultBigBottomParams (bigBottom, c.product);
        }

        EXPECT_EQ (gateCounter.count(), 1);

        const auto g = gate.get();
        EXPECT_EQ (g.enabled, 1);
        EXPECT_EQ ((std::array<float, 6> { g.threshold, g.attack, g.hold, g.release, g.range, g.hysteresis }), c.gate);

        const auto e = exciter.get();
        EXPECT_EQ (e.enabled, 0);
        EXPECT_EQ ((std::array<float, 3> { e.mix, e.tune, e.aux }), c.exciter);

        const auto b = bigBottom.get();
        EXPECT_EQ (b.enabled, 1);
        EXPECT_EQ ((std::array<float, 3> { b.drive, b.tune, b.aux }), c.bigBottom);
    }
}

TEST (ProcessingParams, AphexFxPropertiesStartAllZero)
{
    AphexFxProperties fx;
    EXPECT_EQ (fx.compressor.get().mode, 0);
    EXPECT_EQ (fx.compressor.get().enabled, 0);
    EXPECT_EQ (fx.noiseGate.get(), NoiseGateParams {});
    EXPECT_EQ (fx.auralExciter.get(), AuralExciterParams {});
    EXPECT_EQ (fx.bigBottom.get(), BigBottomParams {});
}

//==============================================================================
TEST (ConsoleStateRecords, NewRecordsHoldTheirInitialValues)
{
    ChannelState c;
    for (auto* sw : { &c.hpf.on, &c.hpf.spareFlag1, &c.hpf.spareFlag2, &c.eq.on, &c.eq.lowOn, &c.eq.midOn, &c.eq.highOn,
                      &c.deesser.on, &c.panning.on, &c.advancedProcessing, &c.processingOn })
        EXPECT_FALSE (sw->get());

    EXPECT_EQ (c.eq.lowShelf.get(), 100.0f);
    EXPECT_EQ (c.eq.midBell.get(), 400.0f);
    EXPECT_EQ (c.eq.highBell.get(), 10000.0f);
    for (auto* gain : { &c.eq.lowGain, &c.eq.midGain, &c.eq.highGain })
        EXPECT_EQ (gain->get(), 0.0f);

    EXPECT_EQ (c.panning.pan.get(), 50.0f);
    EXPECT_EQ (c.panning.panL.get(), 0.0f);
    EXPECT_EQ (c.panning.panR.get(), 100.0f);
    EXPECT_EQ (c.hpf.frequency.get(), 70.0f);
    EXPECT_EQ (c.hpf.slope.get(), 12.0f);
    EXPECT_EQ (c.deesser.release.get(), 210.0f);
    EXPECT_EQ (c.depth.get(), 0);
    EXPECT_EQ (c.compressor.get().mode, 0);

    SourceState s;
    EXPECT_EQ (s.usbHostOnUsb2.get(), 65535);
    EXPECT_EQ (s.inputMicrophoneType.get(), 0);

    GuiState gui;
    EXPECT_EQ ((int) gui.eqParamModeMid.get(), 0);
}

TEST (ConsoleStateRecords, DepthSparklePunchBindingFollowsBothWaysUntilUnbound)
{
    DepthSparklePunchInfo a, b;
    a.depth.set (40);
    a.processingOn.set (true);

    std::vector<sigslot::scoped_connection> connections;
    a.bindTo (b, connections);
    EXPECT_EQ (connections.size(), 10u);
    EXPECT_EQ (b.depth.get(), 40);   // the other takes this record's values now
    EXPECT_TRUE (b.processingOn.get());

    b.depth.set (12);
    EXPECT_EQ (a.depth.get(), 12);
    a.sparkle.set (77);
    EXPECT_EQ (b.sparkle.get(), 77);
    b.advancedProcessing.set (true);
    EXPECT_TRUE (a.advancedProcessing.get());

    a.unbindFrom (b);
    a.depth.set (1);
    EXPECT_EQ (b.depth.get(), 12);
    b.punch.set (9);
    EXPECT_EQ (a.punch.get(), 0);
}
