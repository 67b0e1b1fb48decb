#include "engine/groups/ChannelGroups.h"
#include "engine/groups/ChannelReads.h"

#include "model/ConsoleIds.h"

#include <algorithm>

namespace VlSyncTypes
{
    namespace
    {
        namespace ids = ConsoleIds;

        const SyncTreePath& channelPath()
        {
            static const SyncTreePath p { ids::CHANNEL };
            return p;
        }

        /** Moves every property to the same node of the path, each keeping its name. A value
            written to a record and not yet in the tree goes to the node it was written for before
            the record moves (re-reading would drop it, or send it to the new node).
        */
        template <typename... Properties>
        void moveEachTo (int index, const SyncTreePath& path, Properties&... properties)
        {
            ((properties.handleUpdateNowIfNeeded(), properties.rebind (index, path, properties.getName())), ...);
        }
    }

    Channel::Channel (SyncTree* t, int i)
        : channelTalkbackEnable (t, i, channelPath(), ids::channelTalkbackEnable, false),
          channelOutputMute (t, i, channelPath(), ids::channelOutputMute, false),
          channelWirelessMute (t, i, channelPath(), ids::channelWirelessMute, false),
          channelCueEnable (t, i, channelPath(), ids::channelCueEnable, false),
          channelInputSource (t, i, channelPath(), ids::channelInputSource, InputSourceType {}),
          channelListenSource (t, i, channelPath(), ids::channelListenSource, 0),
          channelDepth (t, i, channelPath(), ids::channelDepth, 0.0f),
          channelSparkle (t, i, channelPath(), ids::channelSparkle, 0.0f),
          channelPunch (t, i, channelPath(), ids::channelPunch, 0.0f),
          channelBypassProcessing (t, i, channelPath(), ids::channelBypassProcessing, false),
          channelAdvancedProcessing (t, i, channelPath(), ids::channelAdvancedProcessing, false),
          channelCurrentFxPreset (t, i, channelPath(), ids::channelCurrentFxPreset, 0),
          processing (t, i)
    {
    }

    void Channel::setChannelIndex (int i)
    {
        moveEachTo (i, channelPath(), channelTalkbackEnable, channelOutputMute, channelWirelessMute, channelCueEnable,
                    channelInputSource, channelListenSource, channelDepth, channelSparkle, channelPunch, channelBypassProcessing,
                    channelAdvancedProcessing, channelCurrentFxPreset);
        processing.forEachMember ([i] (auto& member) { moveEachTo (i, channelPath(), member); });
    }

    void showChannel (std::shared_ptr<Channel>& record, SyncTree* source, int channelIndex)
    {
        if (record != nullptr)
            record->setChannelIndex (channelIndex);
        else
            record = std::make_shared<Channel> (source, channelIndex);
    }

    //==============================================================================
    CurrentChannel::CurrentChannel (SyncTree* t)
        : Channel (t, 0),
          systemChannelSelected (t, { ids::SYSTEM }, ids::systemChannelSelected, 0)
    {
        systemChannelSelected.addPriorityListener (this);
        setChannelIndex (systemChannelSelected.getValue());
    }

    CurrentChannel::~CurrentChannel()
    {
        systemChannelSelected.removeListener (this);
    }

    void CurrentChannel::syncPropertyChanged (SyncPropertyBase<int>* property)
    {
        if (property == &systemChannelSelected)
            setChannelIndex (systemChannelSelected.getValue());
    }

    std::unique_ptr<CurrentChannel> makeCurrentChannel (SyncTree* source)
    {
        return std::make_unique<CurrentChannel> (source);
    }

    //==============================================================================
    Mix::Mix (SyncTree* t, int sourceIndex, int mixIndex)
        : Mix (t, sourceIndex * mixesPerSource + mixIndex, SyncTreePath { ids::MIX })
    {
    }

    Mix::Mix (SyncTree* t, int i, const SyncTreePath& path)
        : mixLevelWithAnchor (t, i, path, ids::mixLevelWithAnchor, LevelWithAnchorT {}),
          mixLink (t, i, path, ids::mixLink, false),
          mixLinkRequest (t, i, path, ids::mixLinkRequest, false),
          mixUnlinkRequest (t, i, path, ids::mixUnlinkRequest, false),
          mixMute (t, i, path, ids::mixMute, false),
          mixDisabled (t, i, path, ids::mixDisabled, false)
    {
    }

    std::unique_ptr<SyncProperty<InputSourceType>> makeChannelInputSource (SyncTree* t, int i)
    {
        return std::make_unique<SyncProperty<InputSourceType>> (t, i, channelPath(), ids::channelInputSource, InputSourceType {});
    }

    std::unique_ptr<SyncProperty<int>> makeInputSipCallSlot (SyncTree* t, int i)
    {
        return std::make_unique<SyncProperty<int>> (t, i, SyncTreePath { ids::INPUTSOURCE }, ids::inputSipCallSlot, 0);
    }

    InputSource::InputSource (SyncTree* t, int i)
        : inputColour (t, i, { ids::INPUTSOURCE }, ids::inputColour, juce::Colour()),
          inputDigitalGain (t, i, { ids::INPUTSOURCE }, ids::inputDigitalGain, 0),
          inputInstrumentGain (t, i, { ids::INPUTSOURCE }, ids::inputInstrumentGain, 0),
          inputMicrophoneGain (t, i, { ids::INPUTSOURCE }, ids::inputMicrophoneGain, 0),
          inputPower (t, i, { ids::INPUTSOURCE }, ids::inputPower, 0),
          inputPhaseFlip (t, i, { ids::INPUTSOURCE }, ids::inputPhaseFlip, false),
          inputType (t, i, { ids::INPUTSOURCE }, ids::inputType, InputModeType {}),
          inputMicrophoneType (t, i, { ids::INPUTSOURCE }, ids::inputMicrophoneType, InputComboType {}),
          inputWirelessSN (t, i, { ids::INPUTSOURCE }, ids::inputWirelessSN, {}),
          inputSipCallSlot (t, i, { ids::INPUTSOURCE }, ids::inputSipCallSlot, 0)
    {
        for (int m = 0; m < Mix::mixesPerSource; ++m)
            mixes[(size_t) m].emplace (t, i, m);
    }

    void Mix::rebind (int sourceIndex, int mixIndex)
    {
        const auto child = sourceIndex * mixesPerSource + mixIndex;
        moveEachTo (child, SyncTreePath { ids::MIX }, mixLevelWithAnchor, mixLink, mixLinkRequest, mixUnlinkRequest, mixMute, mixDisabled);
    }

    void InputSource::rebind (int i)
    {
        moveEachTo (i, SyncTreePath { ids::INPUTSOURCE }, inputColour, inputDigitalGain, inputInstrumentGain, inputMicrophoneGain, inputPower,
                    inputPhaseFlip, inputType, inputMicrophoneType, inputWirelessSN, inputSipCallSlot);

        for (int m = 0; m < Mix::mixesPerSource; ++m)
            mixes[(size_t) m]->rebind (i, m);
    }

    //==============================================================================
    std::unique_ptr<ConsoleChannels> makeConsoleChannels (SyncTree* source)
    {
        auto channels = std::make_unique<ConsoleChannels>();

        for (int i = 0; i < numConsoleChannels; ++i)
            (*channels)[(size_t) i].emplace (source, i);

        return channels;
    }

    void clearChannelsUsingSources (SyncTree* source, const std::vector<int>& sources)
    {
        const auto listed = [&sources] (int s) { return std::find (sources.begin(), sources.end(), s) != sources.end(); };

        SyncProperty<InputSourceType> channelSource (source, 0, channelPath(), ids::channelInputSource, InputSourceType {});

        for (int i = 0; i < numConsoleChannels; ++i)
        {
            // One reading decides every rule, so releasing cannot change which apply.
            const int a = channelSource.getValue();

            const bool release = listed (a)
                              || (listed (4) && (a == 0 || a == 1))
                              || (listed (5) && (a == 1 || a == 2))
                              || (listed (6) && (a == 2 || a == 3));

            if (release)
                channelSource.setValueNow (inputSourceNone);

            // No move past the last channel: a node at that position would be created.
            if (i + 1 < numConsoleChannels)
                channelSource.rebind (i + 1, channelPath(), ids::channelInputSource);
        }
    }

    int callSlotIndexOfSource (int sourceValue) noexcept
    {
        if (sourceValue >= inputSourceFirstCallSlot && sourceValue <= inputSourceLastCallSlot)
            return sourceValue - inputSourceFirstCallSlot;

        return -1;
    }
}
