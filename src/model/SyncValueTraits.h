#pragma once

#include "core/BoundedNumbers.h"
#include "core/TextUtilities.h"

#include <juce_graphics/juce_graphics.h>

#include <limits>
#include <type_traits>

/** How one value type is held in a tree property and read back from it.

    Each specialisation gives `toVar` (the value in its tree form) and `fromVar` (JUCE's own
    conversion from whatever var the tree holds, so an int read from a text property parses the
    text). Enumerations travel as their enumerator's number; a structured type specialises this
    template beside its own definition.

    A console may send a double, a 64-bit integer or text for a number the application keeps
    as an integer; JUCE casts a double as it is (undefined for a NaN, an infinity or a value
    past the integer's range), cuts a 64-bit integer to its low bits and wraps a long run of
    digits, so each is clamped into the range instead (a NaN reads as 0). A double past the
    float range reads as the infinity of its sign. Every reading of a console's number (a
    property, a signal, a node read directly) goes through these. */
template <typename T, typename Enable = void>
struct SyncValueTraits
{
    static_assert (sizeof (T) == 0, "SyncValueTraits has no tree form for this type");
};

template <>
struct SyncValueTraits<bool>
{
    static juce::var toVar (bool v) { return v; }
    static bool fromVar (const juce::var& v) { return static_cast<bool> (v); }
};

template <>
struct SyncValueTraits<juce::int64>
{
    static juce::var toVar (juce::int64 v) { return v; }
    static juce::int64 fromVar (const juce::var& v)
    {
        if (v.isDouble())
            return (juce::int64) Bounded::toInt64 ((double) v);

        // JUCE's own reading wraps a long run of digits, or negates the smallest number.
        if (v.isString())
            return parseLeadingInteger (v.toString());

        return static_cast<juce::int64> (v);
    }
};

template <>
struct SyncValueTraits<int>
{
    static juce::var toVar (int v) { return v; }
    static int fromVar (const juce::var& v)
    {
        constexpr auto lo = std::numeric_limits<int>::min();
        constexpr auto hi = std::numeric_limits<int>::max();

        if (v.isDouble())
            return Bounded::toInt ((double) v, lo, hi);

        if (v.isInt64() || v.isString())
            return Bounded::toInt (SyncValueTraits<juce::int64>::fromVar (v), lo, hi);

        return static_cast<int> (v);
    }
};

template <>
struct SyncValueTraits<float>
{
    static juce::var toVar (float v) { return static_cast<double> (v); }
    static float fromVar (const juce::var& v) { return Bounded::toFloat (static_cast<double> (v)); }
};

template <>
struct SyncValueTraits<double>
{
    static juce::var toVar (double v) { return v; }
    static double fromVar (const juce::var& v) { return static_cast<double> (v); }
};

template <>
struct SyncValueTraits<juce::String>
{
    static juce::var toVar (const juce::String& v) { return v; }
    static juce::String fromVar (const juce::var& v) { return v.toString(); }
};

/** A colour is text: its 32-bit ARGB value in lower-case hexadecimal without leading zeros. */
template <>
struct SyncValueTraits<juce::Colour>
{
    static juce::var toVar (juce::Colour c)
    {
        return juce::String::toHexString (c.getARGB());
    }

    static juce::Colour fromVar (const juce::var& v)
    {
        return juce::Colour (static_cast<juce::uint32> (v.toString().getHexValue32()));
    }
};

template <typename E>
struct SyncValueTraits<E, std::enable_if_t<std::is_enum_v<E>>>
{
    static juce::var toVar (E v) { return static_cast<int> (v); }
    static E fromVar (const juce::var& v) { return static_cast<E> (SyncValueTraits<int>::fromVar (v)); }
};
