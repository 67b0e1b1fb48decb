#pragma once

#include <juce_graphics/juce_graphics.h>

// The small value types and enumerations that members of the video console model hold. They
// live in QuenlorTypes so that light headers can use them; QuenlorInfo names each of them as
// its own (QuenlorInfo::TransformInfo and so on), which is how the rest of the program spells
// them.
//
// Every enumeration is stored as a 32-bit integer. Where the console has texts for the values
// they are in VideoConsoleKeys; the others travel as integers.

namespace QuenlorTypes
{
    enum OnAirModeType : int
    {};
    enum SwitchingModeType : int
    {};
    enum TransitionType : int
    {};
    enum TransitionSubType : int
    {};
    enum VideoOutputType : int
    {};

    enum KeyModeType : int
    {
        keyModeNone = 0,
        keyModeChroma = 1,
        keyModeLuma = 2
    };

    /** 0 "tcp", 3 "multicast"; 1 and 2 have no text. */
    enum NDIConnectionType : int
    {};
    enum NDISenderHxType : int
    {};
    enum NDISenderVideoCodecType : int
    {};
    enum NDISenderBitrateType : int
    {};
    enum NDISenderAudioCodecType : int
    {};

    /** A video input's source type; -1 while it has none. */
    enum VideoSourceType : int
    {
        videoSourceNone = -1
    };

    enum LanguageType : int
    {};

    /** The value developerUpdateMode also opens the settings document's "Developer" section. */
    enum VlzUpdateMode : int
    {
        developerUpdateMode = 3
    };

    enum UsbRoleType : int
    {};
    enum HeadphoneType : int
    {};
    enum MultitrackType : int
    {};
    enum PgmRecordQuality : int
    {};
    enum OutputMixSelection : int
    {};
    enum TransitionMode : int
    {};
    enum AudioDelayUnit : int
    {};
    enum LogsStateType : int
    {};
    enum LockType : int
    {};

    /** What the OSC link derives from the console's status reports (2 is never produced). */
    enum ConnectionStatus : int
    {
        notConnected = 0,
        connecting = 1,
        connected = 3
    };

    enum WifiOpMode : int
    {};
    enum AutoSwitchingMinHold : int
    {};
    enum AutoSwitchingPriority : int
    {};
    enum StreamQuality : int
    {};
    enum LogoJustification : int
    {};

    /** 0 to 13 the console's 14 mixes; noMix for none. No member of the model holds it. */
    enum MixType : int
    {
        noMix = 14
    };

    /** The audio source selectors of the pages hold it; no member of the model does. */
    enum AudioSourceType : int
    {};

    //==============================================================================
    /** The programme picture's frame, which transforms place pictures in. */
    inline const juce::Rectangle<int> frameRectangle { 0, 0, 1920, 1080 };

    /** Where a layer or overlay picture sits in the frame. Thirteen 32-bit fields: three
        rectangles and a final value. The editors of the video pages replace `target`. */
    struct TransformInfo
    {
        juce::Rectangle<int> rect = frameRectangle;
        juce::Rectangle<float> rectF = frameRectangle.toFloat();
        juce::Rectangle<int> target = frameRectangle;
        float value = 0.0f;

        /** All thirteen fields equal: the integers exactly, the floats as floats (a NaN equals
            nothing, -0.0 equals 0.0). */
        bool operator== (const TransformInfo& other) const noexcept;
        bool operator!= (const TransformInfo& other) const noexcept { return ! operator== (other); }

        /** The OSC form: the three rectangles as "x y w h", then the value, joined by " | ".
            parseBarSeparatedTriple reads it back. Written the same in every locale. */
        juce::String toWireText() const;
    };

    /** The wired network configuration; mode 0 takes the address by DHCP, any other value is
        a static address. */
    struct DHCPInfo
    {
        int mode = 0;
        juce::String address;
        juce::String netmask { "255.255.255.0" };
        juce::String gateway;
        juce::String dns1;
        juce::String dns2;

        bool operator== (const DHCPInfo&) const = default;
    };

    /** Three fields the console defines; the model holds one and nothing reads it. */
    struct ColumnInfo
    {
        int first = 0;
        int second = 0;
        int third = 0;

        bool operator== (const ColumnInfo&) const = default;
    };

    /** The four integers of the console's "sceneTransitionStatus" report, in order. */
    struct TransitionStatusInfo
    {
        int first = -1;
        int second = -1;
        int third = 0;
        int fourth = 0;

        bool operator== (const TransitionStatusInfo&) const = default;
    };

    /** One element of the current picture-in-picture layout: a MultiLayerSource kind and a
        name. */
    struct PipLayoutElement
    {
        int kind = 0;
        juce::String name;

        bool operator== (const PipLayoutElement&) const = default;
    };

    /** One network found by the console's Wi-Fi scan; `signal` is 0 to 1. */
    struct WifiAccessPoint
    {
        juce::String ssid;
        bool connected = false;
        bool secured = false;
        float signal = 0.0f;

        bool operator== (const WifiAccessPoint&) const = default;
    };

    /** The console's own access point. */
    struct WifiHotspot
    {
        juce::String ssid;
        juce::String password;
        bool enabled = false;

        bool operator== (const WifiHotspot&) const = default;
    };
}

/** What a media slot does when its clip ends: `type` 0 none, 1 loop, 2 a video input, 3 a
    scene, 4 a media file; `index` says which input, scene or file. */
struct MediaPlayMode
{
    int type = 0;
    int index = 0;

    bool operator== (const MediaPlayMode&) const = default;
};

/** The sound pads' types that the video console's media slots use. */
struct NimboPad
{
    /** 0 "toggle", 1 "hold", 2 "oneshot" (VideoConsoleKeys::pressModeTypeNames). */
    enum PressModeType : int
    {
        toggle = 0,
        hold = 1,
        oneshot = 2
    };
};

/** The console's button mode, as it reports it on "/uiButtonMode". */
enum eButtonMode : int
{};
