#include "console/pads/PadFileDrops.h"

#include "engine/PadAssigner.h"
#include "model/ConsoleState.h"
#include "engine/session/ConsoleHandle.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace PadFileDrops
{
    bool accepts (const juce::StringArray& files, bool dropsEnabled, ConsoleHandle records, DeviceUID deviceKey,
                  juce::AudioFormatManager& formatManager)
    {
        if (! dropsEnabled)
            return false;

        auto& state = records.stateOf (deviceKey);

        if (state.transferMode.get() != transferModePadFolderFound || state.mountedVolumePath.get().isEmpty())
            return false;

        if (files.size() != 1 || ! juce::File::isAbsolutePath (files[0]))
            return false;

        const juce::File file (files[0]);

        return file.existsAsFile() && file.getSize() > 0 && formatManager.findFormatForFileExtension (file.getFileExtension()) != nullptr;
    }

    juce::String shownName (const juce::String& path)
    {
        // The path is split by the platform's own rules, never by a hard-coded separator.
        return juce::File::isAbsolutePath (path) ? juce::File (path).getFileNameWithoutExtension() : juce::String();
    }

    void startAssignment (PadAssigner& assigner, Property<int>& pendingAssignmentPad, DeviceUID deviceKey, int padIndex,
                          const juce::String& path)
    {
        if (assigner.getState() != PadAssigner::idle)
            return;

        pendingAssignmentPad.set (padIndex);
        assigner.assignSoundFile (deviceKey, padIndex, path);

        // Nothing started (the pad's own sound again): nothing is pending. A request refused at
        // once has been answered already.
        if (assigner.getState() == PadAssigner::idle && pendingAssignmentPad.get() == padIndex)
            pendingAssignmentPad.set (-1);
    }
}
