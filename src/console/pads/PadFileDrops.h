#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PadAssigner;
class ConsoleHandle;

namespace juce
{
    class AudioFormatManager;
}

/** What a pad tile and the sound page ask of a file dragged onto them. */
namespace PadFileDrops
{
    /** True only when drops are enabled, the console of `deviceKey` is in Transfer Mode with
        its pad storage reachable, and exactly one file is dragged that exists, is not empty
        and has an extension a registered audio format claims. */
    bool accepts (const juce::StringArray& files, bool dropsEnabled, ConsoleHandle records, DeviceUID deviceKey,
                  juce::AudioFormatManager& formatManager);

    /** The name shown while a file is dragged: the file's name up to its last dot. */
    juce::String shownName (const juce::String& path);

    /** Hands the file to the assigner for the pad. The pad is the editor's pending one only
        while the assigner works on this file: nothing is pending when the assigner is busy
        (it ignores the request) or starts nothing, so that no later report, of another
        pad's job, is taken for this pad's. */
    void startAssignment (PadAssigner& assigner, Property<int>& pendingAssignmentPad, DeviceUID deviceKey, int padIndex,
                          const juce::String& path);
}
