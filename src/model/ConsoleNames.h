#pragma once

#include "model/CustomMixProfile.h"

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

/** Fixed names and texts shared by the console pages, the console storage search and the
    streamer console's mix pages. */
namespace ConsoleNames
{
    /** The display name of a dragged source, keyed by the source's drop key ("_0" ... "_18"
        for the extended sources, "1" ... "7" for the plain inputs and linked pairs). */
    const std::map<juce::String, juce::String>& getInputDisplayNames();

    inline const juce::String velmaroTarsen2ModelName { "Velmaro Tarsen II" };
    inline const juce::String velmaroBrisaModelName { "Velmaro Brisa" };

    /** The folder at the root of a drive that marks it as a console's storage. */
    inline const juce::String storageFolderName { "Velmaro" };
    /** The folder at the root of a drive that marks it as a console's pad storage. */
    inline const juce::String padsFolderName { "pads" };

    inline const juce::String stereoMixLabel { "Stereo Mix" };

    /** Warnings of the console's USB input settings: moving into the extended group of
        USB input modes, and moving out of it. */
    inline const juce::String usbModeEnterExtendedWarning { "USB audio will be interrupted\nto apply this change." };
    inline const juce::String usbModeLeaveExtendedWarning { "All extended inputs will be unassigned.\nUSB audio will be interrupted\nto apply this change." };

    inline const juce::String wirelessLumo2Name { "Wireless LUMO II" };
    inline const juce::String wirelessPeskaName { "Wireless PESKA" };
    inline const juce::String wirelessSarnName { "Wireless SARN" };
    inline const juce::String wirelessLumoName { "Wireless LUMO" };
    inline const juce::String wirelessDravikName { "Wireless Dravik" };
    inline const juce::String quilletName { "Quillet" };
    inline const juce::String zorvLink2Name { "ZORVLink II" };

    /** A pair of channel indexes is set up differently when either index is at or above this. */
    inline constexpr int channelThreshold = 6;
}

/** The streamer console's built-in mix presets. */
namespace StreamerMixPresets
{
    const CustomMixProfile& streaming();
    const CustomMixProfile& presentation();
    const CustomMixProfile& videoCall();
    const CustomMixProfile& gaming();
    const CustomMixProfile& custom();

    /** "Streaming", "Presentation", "Video Call", "Gaming", in that order. */
    const std::vector<CustomMixProfile>& getPresetList();
}
