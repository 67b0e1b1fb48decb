#pragma once

#include "model/SyncValueTraits.h"

#include <variant>

// Value types of the console tree. Enumerations travel as their enumerator's number (an int);
// the console defines what most numbers mean, so only the numbers the application acts on are
// named here. Every enumeration has an int underlying type, so any number the console sends
// is a valid value.

/** [SYSTEM] "transferModeType". */
enum TransferModeType : int
{
    transferModeNone = 0,
    transferModeStorageFolderFound = 1,   // the console's "Velmaro" folder is on a computer drive
    transferModePadFolderFound = 2        // its "pads" folder is
};

/** [SYSTEM] "systemRecButtonSetting". */
enum RecButtonMode : int
{
    recButtonPressToPause = 0,   // a press pauses the recording, press and hold stops it
    recButtonPressToStop = 1     // a press stops it, press and hold pauses it
};

/** [GUI] "metering": how the console draws its level meters. */
enum MeteringType : int
{
    meteringDefault = 0,    // markers at regular intervals and the unity level
    meteringBroadcast = 1   // dBFS markers and a gain-reduction meter on every channel
};

/** [SYSTEM] "systemHapticSetting". */
enum HapticMode : int
{
    hapticOff = 0,
    hapticOnHold = 1,   // while a control is held
    hapticAlways = 2
};

/** [HEADPHONE] "headphoneType". */
enum HeadphonesType : int
{
    headphonesZorv = 0,
    headphonesHighSensitivity = 1,
    headphonesLowSensitivity = 2
};

/** [MIXMINUSES] "outputMixMinus". */
enum MixMinusType : int
{
    mixMinusMainMix = 0,
    mixMinusMixMinus = 1,
    mixMinusCustom = 2,
    mixMinusCustomAlternative = 3
};

/** [OUTPUT] "outputMultiMode" and "recordingMultitrackMode". */
enum OutputMultiModeType : int
{
    outputMultiOff = 0,
    outputMultiPreFader = 1,   // processing and fader positions excluded from the multitrack
    outputMultiPostFader = 2   // all processing and fader positions included
};

/** [OUTPUT] "recordingCompressionQuality". */
enum CompressionQualityType : int
{};

/** [CHANNEL] "channelInputSource": the input source a channel takes, -1 for none. 4, 5 and
    6 are the paired inputs that cover inputs 0 and 1, 1 and 2, 2 and 3; 16, 17 and 18 are
    the three call slots. */
enum InputSourceType : int
{
    inputSourceNone = -1,
    inputSourceFirstCallSlot = 16,
    inputSourceLastCallSlot = 18
};

/** [INPUTSOURCE] "inputType": the mode of an input; 4 while no source is known. */
enum InputModeType : int
{
    inputModeUnknown = 4
};

/** [INPUTSOURCE] "inputMicrophoneType": -1 (no type) to 12. */
enum InputComboType : int
{
    inputComboNone = -1,
    inputComboLast = 12
};

namespace VlBoardConfig
{
    /** [SYSTEM] "boardType". */
    enum HostType : int
    {};
}

namespace VlSyncTypes
{
    namespace EqParam
    {
        /** [GUI] "eqParamModeLow", "eqParamModeMid", "eqParamModeHigh". */
        enum EQParamMode : int
        {};
    }

    namespace MiscSystem
    {
        /** [SYSTEM] "presenterSoftware". */
        enum PresenterSoftwareType : int
        {};
    }

    /** A mix level and the anchor that goes with it; [MIX] "mixLevelWithAnchor". The mix
        record names it Mix::LevelWithAnchorT.

        In the tree it is text: each part that holds a float as one token, the tokens
        joined by "|" (the default is "-1|-1"). Reading a part that holds nothing throws
        std::bad_variant_access. */
    struct MixLevelWithAnchorT
    {
        std::variant<float> level { -1.0f };
        std::variant<float> anchor { -1.0f };

        /** Part by part, exactly: two empty parts are equal, a NaN equals nothing. */
        bool operator== (const MixLevelWithAnchorT& other) const noexcept;
        bool operator!= (const MixLevelWithAnchorT& other) const noexcept { return ! operator== (other); }

        juce::String toString() const;

        /** Text without "|" gives the default; a missing or non-numeric token gives 0. */
        static MixLevelWithAnchorT fromString (const juce::String& text);
    };
}

template <>
struct SyncValueTraits<VlSyncTypes::MixLevelWithAnchorT>
{
    static juce::var toVar (const VlSyncTypes::MixLevelWithAnchorT& v) { return v.toString(); }
    static VlSyncTypes::MixLevelWithAnchorT fromVar (const juce::var& v) { return VlSyncTypes::MixLevelWithAnchorT::fromString (v.toString()); }
};
