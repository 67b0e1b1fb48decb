#pragma once

#include "core/RecordMembers.h"
#include "devices/videoconsole/model/HoldableOnChange.h"
#include "devices/videoconsole/model/ModelEvent.h"
#include "devices/videoconsole/model/MultiLayerSource.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"

#include <array>
#include <memory>
#include <tuple>
#include <utility>

// The show's records: scenes with their layers, media file slots, overlays and NDI sources.
// Each lists its members once (RecordMembers), for assignment, reset and the mirror binding.
// Assigning a record stores member by member in list order, each value only where it differs;
// events and holds are not copied, and a record with holds announces each of them once at the
// end of an assignment, changed or not. A copy has fresh signals and holds of its own. Events
// are grouped by what the mirror binding does with them, as in MemberRecords.h.

namespace QuenlorTypes
{
    /** One layer of a scene. */
    struct LayerInfo
    {
        /** The layer's position in the scene; -1 while the layer is empty. */
        Property<int> index { -1 };
        Property<juce::String> name;
        Property<TransformInfo> transform;

        /** While true the link does not send `transform` (a drag is under way). */
        Property<bool> transformSendHold { false };
        Property<MultiLayerSource> source;
        Property<int> ptzPreset { -1 };

        template <typename Self>
        static auto membersOf (Self& s)
        {
            return std::tie (s.index, s.name, s.transform, s.transformSendHold, s.source, s.ptzPreset);
        }
    };

    struct SceneInfo
    {
        SceneInfo();
        SceneInfo (const SceneInfo& other);
        SceneInfo& operator= (const SceneInfo& other);

        /** The two-way link to the same record of the mirror model (this record's values win);
            with a list, every connection goes into it. */
        void bindTo (SceneInfo& target, std::vector<sigslot::scoped_connection>* list = nullptr);
        void unbindFrom (SceneInfo& target);

        Property<juce::String> name;
        Property<int> layout { -1 };
        Property<bool> borderEnable { false };
        Property<int> borderSize { 2 };
        Property<juce::Colour> borderColour { juce::Colour (0xff2c2c2c) };

        /** While true, border colours received from the console are ignored. */
        Property<bool> borderColourReceiveHold { false };

        /** True while the border thickness is being dragged. The application's own: never sent,
            copied or bound. */
        Property<bool> borderAdjusting { false };
        Property<float> cornerRadius { 0.0f };
        std::array<LayerInfo, 10> layers;

        /** Fed by every layer's index and source. */
        std::shared_ptr<HoldableOnChange> layerHold;

        ModelEvent<> addLayer;
        ModelEvent<int> deleteLayer;
        ModelEvent<std::pair<int, int>> moveLayer;

        /** Fed by the border and corner values and every layer's transform and source. */
        std::shared_ptr<HoldableOnChange> appearanceHold;

        /** Assigned under appearanceHold only. */
        template <typename Self>
        static auto nameAndLayout (Self& s) { return std::tie (s.name, s.layout); }

        /** The border and corner values, all of which feed appearanceHold. */
        template <typename Self>
        static auto borderMembers (Self& s)
        {
            return std::tie (s.borderEnable, s.borderSize, s.borderColour, s.borderColourReceiveHold, s.cornerRadius);
        }

        /** Assigned under both holds. */
        template <typename Self>
        static auto layersAndBorder (Self& s) { return std::tuple_cat (std::tie (s.layers), borderMembers (s)); }

        template <typename Self>
        static auto membersOf (Self& s) { return std::tuple_cat (nameAndLayout (s), layersAndBorder (s)); }

        template <typename Self>
        static auto commandsOf (Self& s) { return std::tie (s.addLayer, s.deleteLayer, s.moveLayer); }

        template <typename Self>
        static auto eventsOf (Self& s) { return commandsOf (s); }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.borderAdjusting, s.layerHold, s.appearanceHold); }
    };

    struct MediaFileInfo
    {
        MediaFileInfo();
        MediaFileInfo (const MediaFileInfo& other);
        MediaFileInfo& operator= (const MediaFileInfo& other);

        /** The two-way link to the same record of the mirror model (this record's values win);
            with a list, every connection goes into it. */
        void bindTo (MediaFileInfo& target, std::vector<sigslot::scoped_connection>* list = nullptr);
        void unbindFrom (MediaFileInfo& target);

        Property<juce::String> name;
        Property<juce::String> filePath;
        Property<float> mediaInStart { 0.0f };
        Property<float> mediaInEnd { 0.0f };
        Property<float> mediaOutStart { 1.0f };
        Property<float> mediaOutEnd { 1.0f };
        Property<NimboPad::PressModeType> pressMode { NimboPad::toggle };
        Property<bool> replay { false };
        Property<MediaPlayMode> nextSceneType;
        Property<bool> auxFlag { false };
        Property<float> auxValue { 0.0f };

        /** While true the four trim points are not sent; they are sent when it turns false. */
        Property<bool> trimSendHold { false };

        /** Fed by filePath and nextSceneType. */
        std::shared_ptr<HoldableOnChange> hold;

        template <typename Self>
        static auto membersOf (Self& s)
        {
            return std::tie (s.name, s.filePath, s.mediaInStart, s.mediaInEnd, s.mediaOutStart, s.mediaOutEnd, s.pressMode,
                             s.replay, s.nextSceneType, s.auxFlag, s.auxValue, s.trimSendHold);
        }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.hold); }
    };

    struct OverlayInfo
    {
        OverlayInfo();
        OverlayInfo (const OverlayInfo& other);
        OverlayInfo& operator= (const OverlayInfo& other);

        /** The two-way link to the same record of the mirror model (this record's values win);
            with a list, every connection goes into it. */
        void bindTo (OverlayInfo& target, std::vector<sigslot::scoped_connection>* list = nullptr);
        void unbindFrom (OverlayInfo& target);

        /** Assigns a default record. */
        void resetToDefaults() { RecordMembers::resetToDefaults (*this); }

        Property<juce::String> name;
        Property<MultiLayerSource> source;
        Property<TransformInfo> transform;
        Property<bool> fadeEnable { true };
        Property<int> fadeMs { 500 };
        Property<bool> transformSendHold { false };

        /** Fed by source and transform. */
        std::shared_ptr<HoldableOnChange> hold;

        template <typename Self>
        static auto membersOf (Self& s)
        {
            return std::tie (s.name, s.source, s.transform, s.fadeEnable, s.fadeMs, s.transformSendHold);
        }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.hold); }
    };

    /** Camera control of an NDI source. */
    struct NDIPtzInfo
    {
        /** 0 "auto", 1 "indoor", 2 "outdoor", 3 "oneshot", 4 "manual". */
        enum WBModeType : int
        {};

        Property<bool> ptzSupported { false };

        /** Up, up-right, right, down-right, down, down-left, left, up-left. */
        std::array<Property<bool>, 8> move;
        Property<bool> ptzAutoFocus { false };
        Property<float> ptzFocus { 0.0f };
        Property<bool> ptzZoomIn { false };
        Property<bool> ptzZoomOut { false };
        Property<float> ptzZoomSpeed { 0.5f };
        Property<WBModeType> ptzWBMode { WBModeType (3) };
        Property<float> ptzWBRed { 0.5f };
        Property<float> ptzWBlue { 0.5f };
        ModelEvent<> ptzWBOneShot;
        Property<bool> ptzExpAuto { true };
        Property<float> ptzExpIris { 0.5f };
        Property<float> ptzExpGain { 0.5f };
        Property<float> ptzExpShutterSpeed { 0.5f };
        Property<float> ptzPanTiltSpeed { 0.5f };
        Property<int> ptzLastKnownPreset { -1 };
        ModelEvent<int> ptzSavePreset;
        ModelEvent<int> ptzLoadPreset;

        template <typename Self>
        static auto membersOf (Self& s)
        {
            return std::tie (s.ptzSupported, s.move, s.ptzAutoFocus, s.ptzFocus, s.ptzZoomIn, s.ptzZoomOut, s.ptzZoomSpeed,
                             s.ptzWBMode, s.ptzWBRed, s.ptzWBlue, s.ptzExpAuto, s.ptzExpIris, s.ptzExpGain,
                             s.ptzExpShutterSpeed, s.ptzPanTiltSpeed, s.ptzLastKnownPreset);
        }

        template <typename Self>
        static auto lastCommandsOf (Self& s) { return std::tie (s.ptzWBOneShot, s.ptzSavePreset, s.ptzLoadPreset); }

        template <typename Self>
        static auto eventsOf (Self& s) { return lastCommandsOf (s); }
    };

    struct NDISourceInfo
    {
        NDISourceInfo() = default;
        NDISourceInfo (const NDISourceInfo& other);

        /** nameAndAddress, ptzEnabled, then the camera control; `version` is not copied. */
        NDISourceInfo& operator= (const NDISourceInfo& other);

        /** The two-way link to the same record of the mirror model (this record's values win);
            with a list, every connection goes into it. */
        void bindTo (NDISourceInfo& target, std::vector<sigslot::scoped_connection>* list = nullptr);
        void unbindFrom (NDISourceInfo& target);

        /** Assigns a default record. */
        void resetToDefaults() { RecordMembers::resetToDefaults (*this); }

        int version = 2;

        /** The source's name and network address. */
        Property<std::pair<juce::String, juce::String>> nameAndAddress;
        Property<bool> ptzEnabled { false };
        NDIPtzInfo ptz;

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.nameAndAddress, s.ptzEnabled, s.ptz); }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.version); }
    };

    static_assert (RecordMembers::listsEveryMember<LayerInfo>());
    static_assert (RecordMembers::listsEveryMember<SceneInfo>());
    static_assert (RecordMembers::listsEveryMember<MediaFileInfo>());
    static_assert (RecordMembers::listsEveryMember<OverlayInfo>());
    static_assert (RecordMembers::listsEveryMember<NDIPtzInfo>());
    static_assert (RecordMembers::listsEveryMember<NDISourceInfo>());
}

/** Whether an overlay shows nothing: no source kind, or a file name that is empty or "/". */
bool hasNoSource (const QuenlorTypes::OverlayInfo& overlay);

/** Whether a media slot's path is empty or "/". */
bool isRootPath (const QuenlorTypes::MediaFileInfo& slot);

/** Whether no layer of the scene is in use (every layer's index is -1). */
bool allLayersUnused (const QuenlorTypes::SceneInfo& scene);
