#pragma once

#include "core/RecordMembers.h"
#include "devices/videoconsole/model/HoldableOnChange.h"
#include "devices/videoconsole/model/MultiLayerSource.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"

#include <cstdint>
#include <memory>
#include <tuple>

namespace QuenlorTypes
{
    /** One video input of the console: who it is and how it is keyed.

        The keyer values fall into three groups (key, chroma, luma), each announced through its
        own hold. Setting an observed member directly announces its group at once; assigning a
        whole record holds the groups and announces each once at the end, changed or not.
        Keyer values are stored as given, without ranges. A copy has its own holds and fresh
        signals. */
    struct VideoInput
    {
        VideoInput();
        VideoInput (const VideoInput& other);

        /** Every value member by member, each set only where it differs; `version` and the
            holds are not copied. Holds taken in the order key, chroma, luma and ended in
            reverse. */
        VideoInput& operator= (const VideoInput& other);

        /** The two-way link to the same record of the mirror model (this record's values win);
            with a list, every connection goes into it. */
        void bindTo (VideoInput& target, std::vector<sigslot::scoped_connection>* list = nullptr);
        void unbindFrom (VideoInput& target);

        /** Assigns a default record. */
        void resetToDefaults() { RecordMembers::resetToDefaults (*this); }

        int version = 1;
        Property<int> index { -1 };
        Property<juce::String> name;
        Property<VideoSourceType> type { videoSourceNone };
        Property<juce::String> standard;

        Property<KeyModeType> keyMode { keyModeNone };
        Property<std::uint32_t> keyColour { 0x00ff00 };   // 0xRRGGBB
        std::shared_ptr<HoldableOnChange> keyHold;        // fed by keyMode and keyColour only
        Property<bool> keyAdvanced { false };
        Property<MultiLayerSource> keyLayer;
        Property<bool> keyBypass { false };

        Property<float> chromaHue { 3.92699f };
        Property<float> chromaA { 0.25f };
        Property<float> chromaB { 0.0f };
        Property<float> chromaKeyLift { 0.0f };
        Property<float> chromaKeyGain { 12.0f };
        Property<float> chromaLumaSup { 0.0f };
        Property<float> chromaLumaComp { 0.0f };
        Property<float> chromaYcbcrGainX { 1.0f };
        Property<float> chromaYcbcrGainY { 1.0f };
        Property<float> chromaYcbcrGainZ { 1.0f };
        Property<float> chromaLift { 0.0f };
        Property<bool> chromaBoxInvert { true };
        Property<float> chromaBoxGain { 0.0f };
        Property<float> chromaBoxSoftness { 0.0f };
        Property<float> chromaBoxEdgeX { 0.0f };
        Property<float> chromaBoxEdgeY { 0.0f };
        Property<float> chromaBoxEdgeWidth { 1.0f };
        Property<float> chromaBoxEdgeHeight { 1.0f };
        Property<float> chromaBoxEdgeCornerRadius { 0.0f };
        std::shared_ptr<HoldableOnChange> chromaHold;   // fed by the nineteen chroma values

        Property<float> lumaKeyLift { 0.0f };
        Property<float> lumaKeyGain { 1.0f };
        Property<float> lumaYcbcrGainX { 1.0f };
        Property<float> lumaYcbcrGainY { 1.0f };
        Property<float> lumaYcbcrGainZ { 1.0f };
        Property<float> lumaLift { 0.0f };
        Property<float> lumaBoxGain { 0.0f };
        Property<float> lumaBoxSoftness { 0.0f };
        Property<float> lumaBoxEdgeX { 0.0f };
        Property<float> lumaBoxEdgeY { 0.0f };
        Property<float> lumaBoxEdgeWidth { 1.0f };
        Property<float> lumaBoxEdgeHeight { 1.0f };
        Property<float> lumaBoxEdgeCornerRadius { 0.0f };
        Property<bool> lumaKeyInvert { false };
        Property<bool> lumaMatteMode { false };
        std::shared_ptr<HoldableOnChange> lumaHold;   // fed by the fifteen luma values

        // The members in four groups, each assigned in this order and the last three under
        // their holds; the chroma and luma groups feed their holds in the same order.
        template <typename Self>
        static auto identityMembers (Self& s) { return std::tie (s.index, s.name, s.type, s.standard); }

        template <typename Self>
        static auto keyMembers (Self& s) { return std::tie (s.keyMode, s.keyColour, s.keyAdvanced, s.keyLayer, s.keyBypass); }

        template <typename Self>
        static auto chromaMembers (Self& s)
        {
            return std::tie (s.chromaHue, s.chromaA, s.chromaB, s.chromaKeyLift, s.chromaKeyGain, s.chromaLumaSup,
                             s.chromaLumaComp, s.chromaYcbcrGainX, s.chromaYcbcrGainY, s.chromaYcbcrGainZ, s.chromaLift,
                             s.chromaBoxInvert, s.chromaBoxGain, s.chromaBoxSoftness, s.chromaBoxEdgeX, s.chromaBoxEdgeY,
                             s.chromaBoxEdgeWidth, s.chromaBoxEdgeHeight, s.chromaBoxEdgeCornerRadius);
        }

        /** The luma box gain right after the luma key gain. */
        template <typename Self>
        static auto lumaMembers (Self& s)
        {
            return std::tie (s.lumaKeyLift, s.lumaKeyGain, s.lumaBoxGain, s.lumaYcbcrGainX, s.lumaYcbcrGainY,
                             s.lumaYcbcrGainZ, s.lumaLift, s.lumaBoxSoftness, s.lumaBoxEdgeX, s.lumaBoxEdgeY,
                             s.lumaBoxEdgeWidth, s.lumaBoxEdgeHeight, s.lumaBoxEdgeCornerRadius, s.lumaKeyInvert,
                             s.lumaMatteMode);
        }

        template <typename Self>
        static auto membersOf (Self& s)
        {
            return std::tuple_cat (identityMembers (s), keyMembers (s), chromaMembers (s), lumaMembers (s));
        }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.version, s.keyHold, s.chromaHold, s.lumaHold); }
    };

    static_assert (RecordMembers::listsEveryMember<VideoInput>());
}
