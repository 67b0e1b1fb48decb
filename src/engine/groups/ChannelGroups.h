#pragma once

#include "model/ChannelSyncProperties.h"
#include "model/ConsoleTypes.h"
#include "model/SyncSignal.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

// The application-side views of one console channel and one console input source, bound by
// node type, child index and property name to the tree of a synchronisation source (the
// session's client). They show whichever console that source mirrors, and follow it across
// full synchronisations. Construct, use and destroy on the message thread.

namespace VlSyncTypes
{
    /** One mixer channel: the "CHANNEL" node at the channel's index (0 to 8). */
    struct Channel
    {
        Channel (SyncTree* source, int channelIndex);
        virtual ~Channel() = default;

        /** Points every member at another channel: listeners and defaults stay, and each
            member reads its new node and tells its listeners as for a tree change. */
        void setChannelIndex (int channelIndex);

        SyncProperty<bool> channelTalkbackEnable;
        SyncProperty<bool> channelOutputMute;
        SyncProperty<bool> channelWirelessMute;
        SyncProperty<bool> channelCueEnable;
        SyncProperty<InputSourceType> channelInputSource;
        SyncProperty<int> channelListenSource;
        SyncProperty<float> channelDepth;
        SyncProperty<float> channelSparkle;
        SyncProperty<float> channelPunch;
        SyncProperty<bool> channelBypassProcessing;
        SyncProperty<bool> channelAdvancedProcessing;
        SyncProperty<int> channelCurrentFxPreset;
        ChannelSyncProperties processing;

        JUCE_DECLARE_NON_COPYABLE (Channel)
    };

    /** Points a view at channel channelIndex of source, building the record only the first
        time: a record moves rather than being built again, since every property built and
        destroyed registers with the whole mirror. */
    void showChannel (std::shared_ptr<Channel>& record, SyncTree* source, int channelIndex);

    /** The channel the console has selected ("systemChannelSelected" under "SYSTEM"). It
        hears the selection first, so its members already show the new channel when the
        selection's ordinary listeners run. Made by makeCurrentChannel. */
    class CurrentChannel : public SyncPropertyBase<int>::Listener,
                           public Channel
    {
    public:
        explicit CurrentChannel (SyncTree* source);
        ~CurrentChannel() override;

        void syncPropertyChanged (SyncPropertyBase<int>* property) override;

        SyncProperty<int> systemChannelSelected;
    };

    std::unique_ptr<CurrentChannel> makeCurrentChannel (SyncTree* source);

    /** One mix of one input source: the console keeps one flat list of "MIX" nodes, 13 per
        source, so the node is child sourceIndex * 13 + mixIndex. */
    struct Mix
    {
        using LevelWithAnchorT = MixLevelWithAnchorT;

        static constexpr int mixesPerSource = 13;

        Mix (SyncTree* source, int sourceIndex, int mixIndex);

        /** Points every member at mix mixIndex of another source: listeners and defaults
            stay, and each member reads its new node and tells its listeners. */
        void rebind (int sourceIndex, int mixIndex);

        SyncProperty<LevelWithAnchorT> mixLevelWithAnchor;
        SyncProperty<bool> mixLink;
        /** Requests to the console: link or unlink the mix. */
        SyncSignal<bool> mixLinkRequest;
        SyncSignal<bool> mixUnlinkRequest;
        SyncProperty<bool> mixMute;
        SyncProperty<bool> mixDisabled;

    private:
        Mix (SyncTree* source, int childIndex, const SyncTreePath& path);

        JUCE_DECLARE_NON_COPYABLE (Mix)
    };

    /** One input source: the "INPUTSOURCE" node at the source's index, with its 13 mixes. */
    struct InputSource
    {
        InputSource (SyncTree* source, int sourceIndex);

        /** Points the record, its 13 mixes included, at another source, as Mix::rebind does. */
        void rebind (int sourceIndex);

        SyncProperty<juce::Colour> inputColour;
        SyncProperty<int> inputDigitalGain;
        SyncProperty<int> inputInstrumentGain;
        SyncProperty<int> inputMicrophoneGain;
        SyncProperty<int> inputPower;
        SyncProperty<bool> inputPhaseFlip;
        SyncProperty<InputModeType> inputType;
        SyncProperty<InputComboType> inputMicrophoneType;
        SyncProperty<juce::String> inputWirelessSN;
        SyncProperty<int> inputSipCallSlot;
        std::array<std::optional<Mix>, Mix::mixesPerSource> mixes;

        JUCE_DECLARE_NON_COPYABLE (InputSource)
    };

    /** The nine mixer channels, 0 to 8. */
    static constexpr int numConsoleChannels = 9;
    using ConsoleChannels = std::array<std::optional<Channel>, numConsoleChannels>;

    std::unique_ptr<ConsoleChannels> makeConsoleChannels (SyncTree* source);

    /** Releases (sets to -1, written to the tree at once) every channel whose source is one of
        `sources`, or is covered by a paired input among them: 4 covers 0 and 1, 5 covers 1 and
        2, 6 covers 2 and 3. The pages call it before they give a channel a source. */
    void clearChannelsUsingSources (SyncTree* source, const std::vector<int>& sources);

    /** The call slot (0 to 2) of sources 16 to 18; -1 for any other source. */
    int callSlotIndexOfSource (int sourceValue) noexcept;
}
