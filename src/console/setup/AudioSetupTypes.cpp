#include "console/setup/AudioSetupTypes.h"

#include "model/ConsoleIds.h"
#include "model/tables/InputSourceNames.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace AudioSetup
{
    static_assert (std::tuple_size_v<SourceRecords> == (size_t) InputSources::numSourceTypes);

    SourceState* findSource (SourceRecords& sources, int type) noexcept
    {
        if (type < 0 || type >= (int) sources.size())
            return nullptr;

        return &sources[(size_t) type];
    }

    bool isUnsetColour (juce::Colour colour) noexcept
    {
        return colour.isTransparent() || colour == juce::Colours::black;
    }

    std::optional<juce::Colour> firstFreeColour (const SourceRecords& sources)
    {
        for (int i = 0; i < numChannelColours; ++i)
        {
            const auto candidate = getChannelColour (i);
            bool inUse = false;

            for (auto& source : sources)
                inUse = inUse || source.inputColour.get() == candidate;

            if (! inUse)
                return candidate;
        }

        return std::nullopt;
    }

    void giveFreeColourIfUnset (SourceRecords& sources, int type)
    {
        auto* source = findSource (sources, type);

        if (source == nullptr || ! isUnsetColour (source->inputColour.get()))
            return;

        if (auto colour = firstFreeColour (sources))
            source->inputColour.set (*colour);
    }

    void reapplyMicrophoneType (SyncTree* tree, int type)
    {
        SyncProperty<InputComboType> microphoneType (tree, type, { ConsoleIds::INPUTSOURCE }, ConsoleIds::inputMicrophoneType, InputComboType {});
        microphoneType.setValueNow (inputComboNone);
        microphoneType.setValueNow ((InputComboType) 0);
    }

    bool isCarried (const VlSyncTypes::ConsoleChannels& channels, int type)
    {
        for (auto& channel : channels)
            if (sourceOf (*channel) == type)
                return true;

        return false;
    }
}
