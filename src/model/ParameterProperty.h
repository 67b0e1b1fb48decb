#pragma once

#include "model/SyncProperty.h"

#include <cmath>

/** Continuous processing parameters. The console keeps each one in its tree as a normalised
    position between 0 and 1; the application shows and edits it in its own unit (dB, ms, Hz,
    ratio, percent, pan position). A ParameterProperty is the synchronised property of that
    position which also knows the parameter's unit range and curve.

    Nine kinds differ only in the curve from 0..1 onto the unit range and in the text. Every
    conversion clamps the stored position to 0..1 first. Texts always carry a decimal point,
    whatever the user's number formatting.

    The owner sets the range right after construction (setRange) and never changes it; it
    keeps minimum < maximum, and minimum > 0 for the logarithmic kinds. */
namespace VlSyncEffects
{
    namespace detail
    {
        /** Into [0, 1]; a NaN counts as 0, so no curve is ever fed one. */
        inline float clamp01 (float x) noexcept
        {
            return x > 1.0f ? 1.0f : (x >= 0.0f ? x : 0.0f);
        }

        /** Halves away from zero. */
        inline int nearest (float x) noexcept
        {
            return (int) std::lround (x);
        }

        /** printf's "%W.Pf" of the value, always with a decimal point. */
        juce::String formatFixed (double value, int width, int precision);

        /** printf's "%d", right-aligned in `width`. */
        juce::String formatInt (int value, int width = 0);
    }

    //==============================================================================
    template <typename P = SyncProperty<float>>
    class ParameterProperty : public P
    {
    public:
        using P::P;

        /** Unit value at the normalised 0 (at 1 for the gate range). */
        float minimum = 0.0f;
        /** Unit value at the normalised 1 (at 0 for the gate range). */
        float maximum = 1.0f;
        /** The step the owner declares for the parameter. */
        float interval = 0.01f;

        virtual void setRange (float newMinimum, float newMaximum, float newInterval)
        {
            minimum = newMinimum;
            maximum = newMaximum;
            interval = newInterval;
        }

        /** The current value in the parameter's unit. */
        virtual float getDisplayValue() const { return displayValueFor (this->getValue()); }

        /** The unit value of a normalised position (the position need not be stored). */
        virtual float displayValueFor (float normalised) const
        {
            return minimum + span() * detail::clamp01 (normalised);
        }

        /** The normalised position, in [0, 1], of a unit value; stores nothing. */
        virtual float toNormalised (float unitValue) const
        {
            return detail::clamp01 ((unitValue - minimum) / span());
        }

        /** The current value as text in the parameter's unit; `relative` matters to the gate
            range only. */
        virtual juce::String getDisplayText (bool relative) const
        {
            juce::ignoreUnused (relative);

            if (minimum == 0.0f && maximum == 100.0f)
                return detail::formatInt ((int) getDisplayValue()) + "%";

            return detail::formatFixed (getDisplayValue(), 3, 2);
        }

    protected:
        float span() const noexcept { return maximum - minimum; }
    };

    //==============================================================================
    /** A pan position: the unit range 0..100 shown as -100 (left) .. 100 (right). */
    template <typename P = SyncProperty<float>>
    class PanProperty : public ParameterProperty<P>
    {
    public:
        using ParameterProperty<P>::ParameterProperty;

        float displayValueFor (float normalised) const override
        {
            const auto g = detail::nearest (this->minimum + this->span() * detail::clamp01 (normalised));
            return (float) (2 * (g - 50));
        }

        juce::String getDisplayText (bool) const override
        {
            const auto c = detail::nearest (this->getDisplayValue());

            if (c == 0)
                return "C";

            return (c < 0 ? "L: " + detail::formatInt (-c) : "R: " + detail::formatInt (c)) + "%";
        }
    };

    /** A filter slope in whole dB per octave. */
    template <typename P = SyncProperty<float>>
    class SlopeProperty : public ParameterProperty<P>
    {
    public:
        using ParameterProperty<P>::ParameterProperty;

        float displayValueFor (float normalised) const override
        {
            return (float) detail::nearest (this->minimum + this->span() * detail::clamp01 (normalised));
        }

        juce::String getDisplayText (bool) const override
        {
            return detail::formatInt ((int) this->getDisplayValue()) + "dB/Oct";
        }
    };

    /** A gain or threshold in dB; the position is first rounded to hundredths. */
    template <typename P = SyncProperty<float>>
    class GainProperty : public ParameterProperty<P>
    {
    public:
        using ParameterProperty<P>::ParameterProperty;

        float displayValueFor (float normalised) const override
        {
            // Rounded before it is clamped; anything beyond -1..2 rounds to a clamped end anyway,
            // and keeping it there keeps the rounding within an int.
            const auto v = std::isnan (normalised) ? 0.0f : juce::jlimit (-1.0f, 2.0f, normalised);
            const auto q = detail::clamp01 ((float) detail::nearest (100.0f * v) / 100.0f);
            return this->minimum + this->span() * q;
        }

        juce::String getDisplayText (bool) const override
        {
            return detail::formatFixed (this->getDisplayValue(), 3, 1) + "dB";
        }
    };

    /** The gate's range: the unit value falls from `maximum` at 0 to `minimum` at 1 along a
        square-root curve, in whole dB. Shown either as the value or relative to 100. */
    template <typename P = SyncProperty<float>>
    class GateRangeProperty : public ParameterProperty<P>
    {
    public:
        using ParameterProperty<P>::ParameterProperty;

        float displayValueFor (float normalised) const override
        {
            const auto n = detail::clamp01 (normalised);
            return (float) detail::nearest (this->minimum + this->span() * std::sqrt (1.0f - n));
        }

        float toNormalised (float unitValue) const override
        {
            // Clamped before squaring, so a value below the minimum gives 1 as it should,
            // not a position on the mirrored half of the parabola.
            const auto r = detail::clamp01 ((unitValue - this->minimum) / this->span());
            return detail::clamp01 (1.0f - r * r);
        }

        juce::String getDisplayText (bool relative) const override
        {
            if (! relative)
                return detail::formatFixed (this->getDisplayValue(), 3, 1) + "dB";

            if (this->getDisplayValue() == 100.0f)
                return detail::formatFixed (0.0, 3, 1) + "dB";

            return "-" + detail::formatFixed (100.0f - this->getDisplayValue(), 3, 1) + "dB";
        }
    };

    /** The square-law kinds: minimum + span · n². */
    template <typename P = SyncProperty<float>>
    class SquareLawParameterProperty : public ParameterProperty<P>
    {
    public:
        using ParameterProperty<P>::ParameterProperty;

        float displayValueFor (float normalised) const override
        {
            const auto n = detail::clamp01 (normalised);
            return this->minimum + this->span() * n * n;
        }

        float toNormalised (float unitValue) const override
        {
            // A value below the minimum gives the square root of a negative number: NaN, which
            // clamps to nothing, so take 0 first.
            const auto r = (unitValue - this->minimum) / this->span();
            return detail::clamp01 (std::sqrt (r > 0.0f ? r : 0.0f));
        }
    };

    /** A ratio along the square curve. */
    template <typename P = SyncProperty<float>>
    class RatioProperty : public SquareLawParameterProperty<P>
    {
    public:
        using SquareLawParameterProperty<P>::SquareLawParameterProperty;

        juce::String getDisplayText (bool) const override
        {
            return detail::formatFixed (this->getDisplayValue(), 2, 1) + " : 1";
        }
    };

    /** A frequency along the square curve. */
    template <typename P = SyncProperty<float>>
    class FrequencyProperty : public SquareLawParameterProperty<P>
    {
    public:
        using SquareLawParameterProperty<P>::SquareLawParameterProperty;

        juce::String getDisplayText (bool) const override
        {
            return detail::formatFixed (this->getDisplayValue(), 0, this->span() < 10.0f ? 2 : 1) + "Hz";
        }
    };

    //==============================================================================
    /** The logarithmic kinds: minimum · 10^(decades · n), decades = log10 (maximum / minimum). */
    template <typename P = SyncProperty<float>>
    class LogarithmicParameterProperty : public ParameterProperty<P>
    {
    public:
        using ParameterProperty<P>::ParameterProperty;

        /** The number of decades the curve spans (4 for 0.1..1000). */
        float decades = 1.0f;

        void setRange (float newMinimum, float newMaximum, float newInterval) override
        {
            ParameterProperty<P>::setRange (newMinimum, newMaximum, newInterval);
            decades = std::log10 (newMaximum / newMinimum);
        }

        float displayValueFor (float normalised) const override
        {
            return this->minimum * std::pow (10.0f, decades * detail::clamp01 (normalised));
        }

        float toNormalised (float unitValue) const override
        {
            if (! (unitValue > 0.0f))
                return 0.0f;

            return detail::clamp01 (std::log10 (unitValue / this->minimum) / decades);
        }
    };

    template <typename P = SyncProperty<float>>
    class AttackProperty : public LogarithmicParameterProperty<P>
    {
    public:
        using LogarithmicParameterProperty<P>::LogarithmicParameterProperty;

        juce::String getDisplayText (bool) const override
        {
            return detail::formatFixed (this->getDisplayValue(), 3, 2) + "ms";
        }
    };

    template <typename P = SyncProperty<float>>
    class ReleaseProperty : public LogarithmicParameterProperty<P>
    {
    public:
        using LogarithmicParameterProperty<P>::LogarithmicParameterProperty;

        juce::String getDisplayText (bool) const override
        {
            return detail::formatFixed (this->getDisplayValue(), 4, 1) + "ms";
        }
    };

    template <typename P = SyncProperty<float>>
    class DeesserFrequencyProperty : public LogarithmicParameterProperty<P>
    {
    public:
        using LogarithmicParameterProperty<P>::LogarithmicParameterProperty;

        juce::String getDisplayText (bool) const override
        {
            return detail::formatFixed (this->getDisplayValue(), 0, 1) + "Hz";
        }
    };
}
