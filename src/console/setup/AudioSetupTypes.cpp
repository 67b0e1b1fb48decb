#include "console/setup/AudioSetupTypes.h"

#include "model/tables/InputSourceNames.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace AudioSetup
{
    SourceRecords makeSourceRecords (SyncTree* tree)
    {
        SourceRecords sources;
        sources.reserve ((size_t) InputSources::numSourceTypes);

        for (int i = 0; i < InputSources::numSourceTypes; ++i)
            sources.push_back (std::make_unique<VlSyncTypes::InputSource> (tree, i));

        return sources;
    }

    VlSyncTypes::InputSource* findSource (SourceRecords& sources, int type) noexcept
    {
        if (type < 0 || type >= (int) sources.size())
            return nullptr;

        return sources[(size_t) type].get();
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
                inUse = inUse || source->inputColour.getValue() == candidate;

            if (! inUse)
                return candidate;
        }

        return std::nullopt;
    }

    void giveFreeColourIfUnset (SourceRecords& sources, int type, bool writeNow)
    {
        auto* source = findSource (sources, type);

        if (source == nullptr || ! isUnsetColour (source->inputColour.getValue()))
            return;

        if (auto colour = firstFreeColour (sources))
        {
            if (writeNow)
                source->inputColour.setValueNow (*colour);
            else
                source->inputColour.setValue (*colour);
        }
    }

    bool isCarried (const VlSyncTypes::ConsoleChannels& channels, int type)
    {
        for (auto& channel : channels)
            if (sourceOf (*channel) == type)
                return true;

        return false;
    }
}
