#pragma once

#include "model/ParameterProperty.h"
#include "model/PropertyBridge.h"

/** The conversions the console models install on their tree bridges in place of the
    defaults. */
namespace BridgeConversions
{
    /** A processing parameter shown in its unit: the model holds the unit value, the tree the
        normalised position of `parameter`'s curve and range. The unit value is computed from
        the wire value the bridge was given, not read back from `parameter`: both are bound to
        the same tree property, and `parameter` may not have heard of the change yet. */
    template <typename Parameter>
    void installProcessingParameter (SyncTreePropertyBridge<float, float>& bridge, const Parameter& parameter)
    {
        bridge.toWire = [&parameter] (const float& m) { return parameter.toNormalised (m); };
        bridge.fromWire = [&parameter] (const float& w) { return parameter.displayValueFor (w); };
    }

    /** The byte of a percentage the tree holds as a fraction of 1: the hundredfold truncated
        toward zero. A whole percentage written as m / 100 comes back a hair below m for some
        m (53 / 100 · 100 is 52.999996 in single precision), so the truncation allows a
        thousandth of a percent of slack rather than turn 53 into 52. */
    inline unsigned char percentageByteOf (float fraction) noexcept
    {
        const auto x = fraction * 100.0f;
        return lowByteOf (x >= 0.0f ? x + 0.001f : x - 0.001f);
    }

    /** A percentage held as a byte, the tree holding it as a fraction of 1. */
    inline void installPercentageByte (SyncTreePropertyBridge<unsigned char, float>& bridge)
    {
        bridge.toWire = [] (const unsigned char& m) { return (float) m / 100.0f; };
        bridge.fromWire = [] (const float& w) { return percentageByteOf (w); };
    }

    /** A switch the tree holds the other way round. */
    inline void installInvertedSwitch (SyncTreePropertyBridge<bool, bool>& bridge)
    {
        bridge.toWire = [] (const bool& m) { return ! m; };
        bridge.fromWire = [] (const bool& w) { return ! w; };
    }

    /** A microphone type: anything outside -1..12 goes to the tree as -1 (no type). */
    inline void installInputType (SyncTreePropertyBridge<int, InputComboType>& bridge)
    {
        bridge.toWire = [] (const int& m) {
            return (m >= inputComboNone && m <= inputComboLast) ? static_cast<InputComboType> (m) : inputComboNone;
        };
        bridge.fromWire = [] (const InputComboType& w) { return static_cast<int> (w); };
    }

    /** A mix level that keeps the tree's anchor: the new level goes out with the anchor that
        `location` (bound to the same tree property) currently holds. */
    inline void installMixLevelKeepingAnchor (SyncTreePropertyBridge<float, VlSyncTypes::MixLevelWithAnchorT>& bridge,
                                              const SyncPropertyBase<VlSyncTypes::MixLevelWithAnchorT>& location)
    {
        bridge.toWire = [&location] (const float& m) {
            auto w = location.getValue();
            w.level = m;
            return w;
        };
        bridge.fromWire = [] (const VlSyncTypes::MixLevelWithAnchorT& w) { return std::get<float> (w.level); };
    }
}
