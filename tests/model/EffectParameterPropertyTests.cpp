#include "model/ConsoleIds.h"
#include "model/ParameterProperty.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace ids = ConsoleIds;
namespace effectParameterPropertyTests
{
    using namespace VlSyncEffects;

    namespace
    {
        enum class Kind
        {
            linear,
            pan,
            slope,
            gain,
            gateRange,
            ratio,
            frequency,
            attack,
            release,
            deesserFrequency
        };

        const char* nameOf (Kind k)
        {
            // clang-format off
        switch (k)
        {
            case Kind::linear:           return "ParameterProperty";
            case Kind::pan:              return "PanProperty";
            case Kind::slope:            return "SlopeProperty";
            case Kind::gain:             return "GainProperty";
            case Kind::gateRange:        return "GateRangeProperty";
            case Kind::ratio:            return "RatioProperty";
            case Kind::frequency:        return "FrequencyProperty";
            case Kind::attack:           return "AttackProperty";
            case Kind::release:          return "ReleaseProperty";
            case Kind::deesserFrequency: return "DeesserFrequencyProperty";
        }
            // clang-format on

            return "?";
        }

        /** A parameter of the given kind on a tree that has no root yet: its value lives in the
            cache alone, which is all the conversions read. */
        struct ParameterFixture
        {
            peers::SimulatedConsoleTree tree;

            std::unique_ptr<ParameterProperty<>> make (Kind kind, float minimum, float maximum)
            {
                auto p = create (kind);
                p->setRange (minimum, maximum, 0.01f);
                return p;
            }

        private:
            std::unique_ptr<ParameterProperty<>> create (Kind kind)
            {
                auto args = std::make_tuple (&tree, 0, SyncTreePath { ids::CHANNEL }, ids::compressorThreshold, 0.0f);

                auto build = [&args]<typename T> (T*) -> std::unique_ptr<ParameterProperty<>> {
                    return std::apply ([] (auto&&... a) { return std::make_unique<T> (a...); }, args);
                };

                switch (kind)
                {
                    case Kind::linear: return build ((ParameterProperty<>*) nullptr);
                    case Kind::pan: return build ((PanProperty<>*) nullptr);
                    case Kind::slope: return build ((SlopeProperty<>*) nullptr);
                    case Kind::gain: return build ((GainProperty<>*) nullptr);
                    case Kind::gateRange: return build ((GateRangeProperty<>*) nullptr);
                    case Kind::ratio: return build ((RatioProperty<>*) nullptr);
                    case Kind::frequency: return build ((FrequencyProperty<>*) nullptr);
                    case Kind::attack: return build ((AttackProperty<>*) nullptr);
                    case Kind::release: return build ((ReleaseProperty<>*) nullptr);
                    case Kind::deesserFrequency: return build ((DeesserFrequencyProperty<>*) nullptr);
                }

                return {};
            }
        };

        struct TextCase
        {
            Kind kind;
            float minimum, maximum;
            float normalised;
            float display;              // expected display value
            const char* text;           // expected text (relative false)
            const char* relativeText;   // expected text with relative true (only the gate range differs)
        };

        const TextCase textCases[] = {
            // Pan positions
            { Kind::pan, 0, 100, 0.5f, 0.0f, "C", "C" },
            { Kind::pan, 0, 100, 0.0f, -100.0f, "L: 100%", "L: 100%" },
            { Kind::pan, 0, 100, 1.0f, 100.0f, "R: 100%", "R: 100%" },
            { Kind::pan, 0, 100, 0.51f, 2.0f, "R: 2%", "R: 2%" },
            { Kind::pan, 0, 100, 0.49f, -2.0f, "L: 2%", "L: 2%" },
            // The gate range, absolute and relative to 100
            { Kind::gateRange, 0, 100, 0.3f, 84.0f, "84.0dB", "-16.0dB" },
            { Kind::gateRange, 0, 100, 0.0f, 100.0f, "100.0dB", "0.0dB" },
            { Kind::gateRange, 0, 100, 1.0f, 0.0f, "0.0dB", "-100.0dB" },
            // Gains: the position is rounded to hundredths first
            { Kind::gain, -60, 0, 0.6667f, -19.8f, "-19.8dB", "-19.8dB" },
            { Kind::gain, -60, 0, 1.004f, 0.0f, "0.0dB", "0.0dB" },
            { Kind::gain, -12, 12, 0.5f, 0.0f, "0.0dB", "0.0dB" },
            // Square-law curves
            { Kind::frequency, 20, 200, 0.52705f, 70.0f, "70.0Hz", "70.0Hz" },
            { Kind::frequency, 1, 5, 0.5f, 2.0f, "2.00Hz", "2.00Hz" },
            { Kind::ratio, 1.5f, 4.5f, 0.40825f, 2.0f, "2.0 : 1", "2.0 : 1" },
            // Logarithmic curves
            { Kind::attack, 0.1f, 10, 0.42255f, 0.7f, "0.70ms", "0.70ms" },
            { Kind::release, 5, 200, 0.38903f, 21.0f, "21.0ms", "21.0ms" },
            { Kind::release, 5, 200, 0.0f, 5.0f, " 5.0ms", " 5.0ms" },
            { Kind::deesserFrequency, 1000, 8000, 0.77398f, 5000.0f, "5000.0Hz", "5000.0Hz" },
            // Whole steps
            { Kind::slope, 6, 24, 1.0f / 3.0f, 12.0f, "12dB/Oct", "12dB/Oct" },
            // The linear base: percent for exactly 0..100, two decimals otherwise
            { Kind::linear, 0, 100, 0.555f, 55.5f, "55%", "55%" },
            { Kind::linear, 0.1f, 10, 0.0202f, 0.29998f, "0.30", "0.30" },
            { Kind::linear, 0, 1, 0.2f, 0.2f, "0.20", "0.20" },
        };

        juce::String describe (const TextCase& c)
        {
            return juce::String (nameOf (c.kind)) + " " + juce::String (c.minimum) + ".." + juce::String (c.maximum)
                 + " at " + juce::String (c.normalised, 5);
        }
    }

    TEST (EffectParameterProperty, DisplayValuesAndTextsFollowEachKindsCurve)
    {
        ParameterFixture f;

        for (const auto& c : textCases)
        {
            SCOPED_TRACE (describe (c));
            auto p = f.make (c.kind, c.minimum, c.maximum);
            p->setValueNow (c.normalised);

            EXPECT_NEAR (p->getDisplayValue(), c.display, std::max (0.01f, std::abs (c.display) * 1e-5f));
            EXPECT_EQ (p->getDisplayText (false), juce::String (c.text));
            EXPECT_EQ (p->getDisplayText (true), juce::String (c.relativeText));
        }
    }

    TEST (EffectParameterProperty, TextsKeepADecimalPointUnderADecimalCommaLocale)
    {
        ParameterFixture f;

        std::vector<std::unique_ptr<ParameterProperty<>>> properties;

        for (const auto& c : textCases)
        {
            properties.push_back (f.make (c.kind, c.minimum, c.maximum));
            properties.back()->setValueNow (c.normalised);
        }

        testsupport::DecimalCommaLocale comma;
        ASSERT_TRUE (comma.isActive()) << "could not switch to a decimal-comma locale";

        // The formatting the texts would naively use does follow the locale now.
        ASSERT_EQ (juce::String::formatted ("%3.1f", 84.0), "84,0");

        for (size_t i = 0; i < properties.size(); ++i)
        {
            SCOPED_TRACE (describe (textCases[i]));
            EXPECT_EQ (properties[i]->getDisplayText (false), juce::String (textCases[i].text));
            EXPECT_EQ (properties[i]->getDisplayText (true), juce::String (textCases[i].relativeText));
        }
    }

    TEST (EffectParameterProperty, StoredPositionsBeyondTheRangeDisplayAsItsEnds)
    {
        ParameterFixture f;

        // clang-format off
    const struct { Kind kind; float minimum, maximum; } kinds[] = {
        { Kind::linear, 0.1f, 10 }, { Kind::pan, 0, 100 }, { Kind::slope, 6, 24 }, { Kind::gain, -60, 0 },
        { Kind::gateRange, 0, 100 }, { Kind::ratio, 1.5f, 4.5f }, { Kind::frequency, 20, 200 },
        { Kind::attack, 0.1f, 1000 }, { Kind::release, 50, 2000 }, { Kind::deesserFrequency, 1000, 8000 },
    };
        // clang-format on

        for (const auto& k : kinds)
        {
            SCOPED_TRACE (nameOf (k.kind));
            auto p = f.make (k.kind, k.minimum, k.maximum);

            p->setValueNow (1.0f);
            const auto top = p->getDisplayValue();
            const auto topText = p->getDisplayText (true);
            p->setValueNow (1.5f);
            EXPECT_EQ (p->getDisplayValue(), top);
            EXPECT_EQ (p->getDisplayText (true), topText);

            p->setValueNow (0.0f);
            const auto bottom = p->getDisplayValue();
            p->setValueNow (-0.2f);
            EXPECT_EQ (p->getDisplayValue(), bottom);

            // toNormalised: beyond the end at 1 gives 1, beyond the end at 0 gives 0, whichever
            // way round the kind maps its range.
            const bool inverted = k.kind == Kind::gateRange;
            const auto far = k.maximum + (k.maximum - k.minimum);
            EXPECT_EQ (p->toNormalised (far), inverted ? 0.0f : 1.0f);

            const auto below = k.minimum > 0 ? k.minimum / 2 : k.minimum - 10;
            EXPECT_EQ (p->toNormalised (below), inverted ? 1.0f : 0.0f);
        }
    }

    TEST (EffectParameterProperty, ToNormalisedInvertsTheDisplayCurve)
    {
        ParameterFixture f;

        const struct
        {
            Kind kind;
            float minimum, maximum;
            float unitValue;
            float tolerance;
        } cases[] = {
            { Kind::linear, 0.1f, 10, 0.3f, 1e-5f },
            { Kind::ratio, 1.5f, 4.5f, 2.0f, 1e-4f },
            { Kind::frequency, 20, 200, 70.0f, 1e-3f },
            { Kind::attack, 0.1f, 1000, 30.0f, 1e-3f },
            { Kind::release, 5, 200, 21.0f, 1e-3f },
            { Kind::deesserFrequency, 1000, 8000, 4816.0f, 0.1f },
            // The rounding kinds come back to their own steps
            { Kind::gain, -60, 0, -45.0f, 1e-4f },
            { Kind::gateRange, 0, 100, 84.0f, 0.0f },
            { Kind::slope, 6, 24, 12.0f, 0.0f },
            { Kind::pan, 0, 100, 75.0f, 0.0f },   // 75 on the 0..100 scale shows as R 50
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (nameOf (c.kind));
            auto p = f.make (c.kind, c.minimum, c.maximum);
            const auto n = p->toNormalised (c.unitValue);
            EXPECT_GE (n, 0.0f);
            EXPECT_LE (n, 1.0f);
            p->setValueNow (n);

            const auto expected = c.kind == Kind::pan ? 2.0f * (c.unitValue - 50.0f) : c.unitValue;
            EXPECT_NEAR (p->getDisplayValue(), expected, c.tolerance);
            EXPECT_EQ (p->displayValueFor (n), p->getDisplayValue());
        }
    }

    TEST (EffectParameterProperty, LogarithmicKindsSpanTheirDecades)
    {
        ParameterFixture f;
        auto attack = f.make (Kind::attack, 0.1f, 1000);
        auto* log = dynamic_cast<AttackProperty<>*> (attack.get());
        ASSERT_NE (log, nullptr);
        EXPECT_FLOAT_EQ (log->decades, 4.0f);

        // A stored NaN shows the bottom of the range rather than poisoning the curve.
        attack->setValueNow (std::numeric_limits<float>::quiet_NaN());
        EXPECT_FLOAT_EQ (attack->getDisplayValue(), 0.1f);
        EXPECT_EQ (attack->toNormalised (-3.0f), 0.0f);
        EXPECT_EQ (attack->toNormalised (0.0f), 0.0f);
    }
}
