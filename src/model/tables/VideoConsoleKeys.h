#pragma once

#include "model/tables/ValueTextTable.h"

#include <vector>

/** The vocabulary of the video console: keys and OSC address pieces, the texts of its
    enumerations on the wire and in stored files, and the attribute names accepted for the
    parts of a show. */
namespace VideoConsoleKeys
{
    //==============================================================================
    // Video input kinds.
    inline const juce::String videoInputNone { "none" };
    inline const juce::String videoInputHdmi { "hdmi" };
    inline const juce::String videoInputUvc { "uvc" };
    inline const juce::String videoInputNdi { "ndi" };

    //==============================================================================
    // Enumeration texts.
    inline const ValueTextTable keyModeTypeNames { { 0, "none" }, { 1, "chroma" }, { 2, "luma" } };

    // clang-format off
    inline const ValueTextTable videoOutputTypeNames { { 0, "off" }, { 1, "program" }, { 2, "preview" }, { 3, "multi" },
                                                       { 4, "camera1" }, { 5, "camera2" }, { 6, "camera3" },
                                                       { 7, "camera4" }, { 8, "camera5" }, { 9, "camera6" } };
    // clang-format on

    inline const ValueTextTable ndiSenderHxTypeNames { { 0, "h2" }, { 1, "h3" } };
    inline const ValueTextTable ndiSenderVideoCodecTypeNames { { 0, "h264" }, { 1, "h265" } };
    inline const ValueTextTable ndiSenderBitrateTypeNames { { 0, "low" }, { 1, "med" }, { 2, "high" } };
    inline const ValueTextTable ndiSenderAudioCodecTypeNames { { 0, "aac" }, { 1, "pcm" } };

    /** 1 and 2 have no text. */
    inline const ValueTextTable ndiConnectionTypeNames { { 0, "tcp" }, { 3, "multicast" } };

    inline const ValueTextTable wbModeTypeNames { { 0, "auto" }, { 1, "indoor" }, { 2, "outdoor" }, { 3, "oneshot" }, { 4, "manual" } };

    inline const ValueTextTable switchingModeTypeNames { { 0, "instant" }, { 1, "preview" }, { 2, "studioLeft" }, { 3, "studioRight" } };

    inline const ValueTextTable onAirModeTypeNames { { 0, "stream" }, { 1, "record" }, { 2, "recordStream" } };

    inline const ValueTextTable transitionTypeNames { { 0, "cut" }, { 1, "fade" }, { 2, "dip" }, { 3, "wipe" }, { 4, "effect" }, { 5, "stinger" } };

    // clang-format off
    inline const ValueTextTable transitionSubTypeNames { { 0, "none" }, { 1, "dipBlack" }, { 2, "leftright" },
                                                         { 3, "top_bottom" }, { 4, "box_tl" }, { 5, "box_tr" },
                                                         { 6, "box_br" }, { 7, "box_bl" }, { 8, "corners" },
                                                         { 9, "barndoor-v" }, { 10, "barndoor-h" },
                                                         { 11, "diagonal_1" }, { 12, "diagonal_2" } };
    // clang-format on

    inline const ValueTextTable streamQualityNames { { 0, "stream_low" }, { 1, "stream_medium" }, { 2, "stream_high" } };

    inline const ValueTextTable logoJustificationNames { { 0, "topLeft" }, { 1, "topRight" }, { 2, "bottomLeft" }, { 3, "bottomRight" } };

    inline const ValueTextTable pressModeTypeNames { { 0, "toggle" }, { 1, "hold" }, { 2, "oneshot" } };

    /** Stands in for a transition text that is empty or "none" (the text of value 1). */
    inline const juce::String defaultTransitionName { transitionTypeNames.textOf (1) };

    /** A stored or received transition text, with an empty one and "none" read as the
        default transition. */
    juce::String transitionNameOrDefault (const juce::String& text);

    //==============================================================================
    // Keying, per video source: the key's seven, the chroma keyer's twelve and the luma
    // keyer's fifteen.
    inline const juce::String engHue { "eng_hue" };
    inline const juce::String engA { "eng_a" };
    inline const juce::String engB { "eng_b" };
    inline const juce::String engKeyLift { "eng_key_lift" };
    inline const juce::String engKeyGain { "eng_key_gain" };
    inline const juce::String engLumaSup { "eng_luma_sup" };
    inline const juce::String engLumaComp { "eng_luma_comp" };
    inline const juce::String engChromaYcbcrGainX { "eng_chroma_YCBCR_gain_X" };
    inline const juce::String engChromaYcbcrGainY { "eng_chroma_YCBCR_gain_Y" };
    inline const juce::String engChromaYcbcrGainZ { "eng_chroma_YCBCR_gain_Z" };
    inline const juce::String engChromaLift { "eng_chroma_lift" };
    inline const juce::String engChromaBoxInvert { "eng_chroma_box_invert" };
    inline const juce::String engChromaBoxGain { "eng_chroma_box_gain" };
    inline const juce::String engChromaBoxSoftness { "eng_chroma_box_softness" };
    inline const juce::String engChromaBoxEdgeX { "eng_chroma_box_edge_X" };
    inline const juce::String engChromaBoxEdgeY { "eng_chroma_box_edge_Y" };
    inline const juce::String engChromaBoxEdgeW { "eng_chroma_box_edge_W" };
    inline const juce::String engChromaBoxEdgeH { "eng_chroma_box_edge_H" };
    inline const juce::String engChromaBoxEdgeCorners { "eng_chroma_box_edge_corners" };

    inline const juce::String engLumaKeyLift { "eng_luma_key_lift" };
    inline const juce::String engLumaKeyGain { "eng_luma_key_gain" };
    inline const juce::String engLumaBoxGain { "eng_luma_box_gain" };
    inline const juce::String engLumaYcbcrGainX { "eng_luma_YCBCR_gain_X" };
    inline const juce::String engLumaYcbcrGainY { "eng_luma_YCBCR_gain_Y" };
    inline const juce::String engLumaYcbcrGainZ { "eng_luma_YCBCR_gain_Z" };
    inline const juce::String engLumaLift { "eng_luma_lift" };
    inline const juce::String engLumaBoxSoftness { "eng_luma_box_softness" };
    inline const juce::String engLumaBoxEdgeX { "eng_luma_box_edge_X" };
    inline const juce::String engLumaBoxEdgeY { "eng_luma_box_edge_Y" };
    inline const juce::String engLumaBoxEdgeW { "eng_luma_box_edge_W" };
    inline const juce::String engLumaBoxEdgeH { "eng_luma_box_edge_H" };
    inline const juce::String engLumaBoxEdgeCorners { "eng_luma_box_edge_corners" };
    inline const juce::String engLumaKeyInvert { "eng_luma_key_invert" };
    inline const juce::String engLumaMatteMode { "eng_luma_matte_mode" };

    //==============================================================================
    // Scenes and layers.
    inline const juce::String cornerRadius { "cornerRadius" };

    //==============================================================================
    // Camera control (PTZ) of an NDI source.
    inline const juce::String ptzEnabled { "ptzEnabled" };
    inline const juce::String ptzSupported { "ptzSupported" };
    inline const juce::String ptzUp { "ptzUp" };
    inline const juce::String ptzUpRight { "ptzUpRight" };
    inline const juce::String ptzRight { "ptzRight" };
    inline const juce::String ptzDownRight { "ptzDownRight" };
    inline const juce::String ptzDown { "ptzDown" };
    inline const juce::String ptzDownLeft { "ptzDownLeft" };
    inline const juce::String ptzLeft { "ptzLeft" };
    inline const juce::String ptzUpLeft { "ptzUpLeft" };
    inline const juce::String ptzAutoFocus { "ptzAutoFocus" };
    inline const juce::String ptzFocus { "ptzFocus" };
    inline const juce::String ptzZoomIn { "ptzZoomIn" };
    inline const juce::String ptzZoomOut { "ptzZoomOut" };
    inline const juce::String ptzZoomSpeed { "ptzZoomSpeed" };
    inline const juce::String ptzWBMode { "ptzWBMode" };   // a wbModeTypeNames text
    inline const juce::String ptzWBRed { "ptzWBRed" };
    inline const juce::String ptzWBlue { "ptzWBlue" };   // the console spells it with one B
    inline const juce::String ptzWBOneShot { "ptzWBOneShot" };
    inline const juce::String ptzExpAuto { "ptzExpAuto" };
    inline const juce::String ptzExpIris { "ptzExpIris" };
    inline const juce::String ptzExpGain { "ptzExpGain" };
    inline const juce::String ptzExpShutterSpeed { "ptzExpShutterSpeed" };
    inline const juce::String ptzPanTiltSpeed { "ptzPanTiltSpeed" };
    inline const juce::String ptzLastKnownPreset { "ptzLastKnownPreset" };
    inline const juce::String ptzSavePreset { "ptzSavePreset" };
    inline const juce::String ptzLoadPreset { "ptzLoadPreset" };
    inline const juce::String ptzPreset { "ptzPreset" };

    //==============================================================================
    // NDI sender, groups, multicast, discovery, bridge and source entries.
    inline const juce::String outputType { "outputType" };   // a videoOutputTypeNames text
    inline const juce::String connection { "connection" };   // an ndiConnectionTypeNames text
    inline const juce::String hx { "hx" };
    inline const juce::String videoCodec { "videoCodec" };
    inline const juce::String bitrate { "bitrate" };
    inline const juce::String audioCodec { "audioCodec" };
    inline const juce::String groupNames { "groupNames" };
    inline const juce::String multicastIP { "multicastIP" };
    inline const juce::String multicastNetmask { "multicastNetmask" };
    inline const juce::String multicastTTL { "multicastTTL" };
    inline const juce::String discoveryEnable { "discoveryEnable" };
    inline const juce::String discoveryIP { "discoveryIP" };
    inline const juce::String bridgeEnable { "bridgeEnable" };
    inline const juce::String bridgeName { "bridgeName" };
    inline const juce::String bridgeIP { "bridgeIP" };
    inline const juce::String bridgePort { "bridgePort" };
    inline const juce::String bridgeEncryptionKey { "bridgeEncryptionKey" };
    inline const juce::String bridgeApply { "bridgeApply" };
    inline const juce::String nameAndAddress { "nameAndAddress" };

    //==============================================================================
    // OSC address pieces.
    inline const juce::String showImportingAddress { "/show/importing" };
    inline const juce::String showExportingAddress { "/show/exporting" };
    inline const juce::String deviceTargetLockedAddress { "/device/target_locked" };
    inline const juce::String ndiSourceSection { "ndisource/" };
    inline const juce::String ndiSenderSection { "ndisender/" };
    inline const juce::String ndiReceiverSection { "ndireceiver/" };
    inline const juce::String ndiGeneralSection { "ndigeneral/" };
    inline const juce::String ndiStreamsAddress { "/ndistreams" };
    inline const juce::String developerAddress { "/developer/" };
    inline const juce::String mediaMetaAddress { "/mediameta" };

    //==============================================================================
    /** An ordered list of attribute names with an exact, case-sensitive membership test. */
    class AttributeList
    {
    public:
        AttributeList (std::initializer_list<juce::String> names) : entries (names) {}

        bool contains (const juce::String& name) const
        {
            for (const auto& e : entries)
                if (e == name)
                    return true;

            return false;
        }

        size_t size() const noexcept { return entries.size(); }
        auto begin() const noexcept { return entries.begin(); }
        auto end() const noexcept { return entries.end(); }
        const juce::String& operator[] (size_t i) const { return entries[i]; }

    private:
        std::vector<juce::String> entries;
    };

    // Built after cornerRadius and ptzPreset, whose copies they end with.
    inline const AttributeList sceneAttributeNames { "name", "layout", "border_enable", "border_size", "border_colour",
                                                     cornerRadius };

    inline const AttributeList layerAttributeNames { "name", "source", "source_file", "transform", ptzPreset };

    inline const AttributeList mediaFileAttributeNames { "name", "file_path", "media_in_start", "media_in_end",
                                                         "media_out_start", "media_out_end", "press_mode", "replay",
                                                         "next_scene_type" };

    inline const AttributeList overlayFileAttributeNames { "name", "file_path", "source", "source_file", "transform",
                                                           "transition", "transition_time" };
}
