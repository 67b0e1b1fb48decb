#pragma once

#include "console/calling/SIPNavigation.h"
#include "engine/groups/CallingGroups.h"
#include "engine/groups/ChannelGroups.h"
#include "ui/toolkit/widgets/CommonButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

struct SourceState;

namespace SIPUtils
{
    /** The console's nineteen input sources (0 to 18), whose input modes the fader tiles show:
        the source records of the console the page is for, the slot's own, which its model
        keeps in step with the console's tree. */
    using FaderInputSources = std::array<SourceState, 19>;
}

/** One mixer channel on the fader assignment page: what its fader carries, drawn as the
    source's icon (an input's mode icon with its number badges for the inputs and the linked
    pairs), and whether the user has picked it. Follows the channel's source and every input's
    mode. Message thread. */
class FaderSlotItem : public juce::Button,
                      private SyncPropertyBase<InputSourceType>::Listener
{
public:
    /** `channelSource` is the channel's source number in the console's tree. */
    FaderSlotItem (bool compactModel, int channelIndex, SyncProperty<InputSourceType>& channelSource,
                   SIPUtils::FaderInputSources& inputSources);
    ~FaderSlotItem() override;

    Property<bool> selected { false };

    int getChannelIndex() const noexcept { return channelIndex; }

    /** What the tile draws, for the tile's current source. */
    bool hasMainIcon() const noexcept { return mainIcon != nullptr; }
    /** The single badge's number, or the pair's two; 0 where there is none. */
    int getBadgeNumber() const noexcept { return badgeNumber; }
    std::pair<int, int> getPairNumbers() const noexcept { return pairNumbers; }
    /** Which picture the main icon is: "mode-0" to "mode-3", "headset", "source-7" to "source-18", or empty. */
    const juce::String& getMainIconName() const noexcept { return mainIconName; }
    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>*) override;
    void rebuildIcons();

    const bool compactModel;
    const int channelIndex;
    SyncProperty<InputSourceType>& channelSource;
    SIPUtils::FaderInputSources& inputSources;

    /** The source and the mode its icons were built for; a change of anything else keeps them. */
    std::pair<int, int> shownKey { -2, -2 };
    std::unique_ptr<juce::Drawable> mainIcon, badge, pairLeft, pairRight;
    juce::String mainIconName;
    int badgeNumber = 0;
    std::pair<int, int> pairNumbers { 0, 0 };
    juce::Rectangle<int> iconArea, badgeArea, pairLeftArea, pairRightArea;
    sigslot::scoped_connection selectionRepaint;
    std::vector<sigslot::scoped_connection> inputTypeConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FaderSlotItem)
};

/** The calling window's page that puts a Ringlo slot on a fader: one tile per channel the
    console offers; the user picks one and "Reassign Fader" gives that channel the chosen
    slot's source. Reached from an incoming call, it also accepts the call on the slot and
    leaves the window for that channel; reached from a home tile's "Assign to Fader", it
    leaves the window for the audio setup page, whose strip shows the slot. The variants
    choose the channels and the width of their strip. Message thread. */
class SIPFaderAssign : public juce::Component,
                       private juce::Button::Listener
{
public:
    ~SIPFaderAssign() override;

    int getNumTiles() const noexcept { return tiles.size(); }
    FaderSlotItem& getTile (int index) { return *tiles[index]; }
    BasicVLButton& getReassignButton() noexcept { return reassignButton; }
    juce::Rectangle<int> getTextBand() const noexcept { return textBand; }
    juce::Rectangle<int> getTileRow() const noexcept { return tileRow; }

    /** The page's heading, ending in the slot's number. */
    juce::AttributedString getHeading() const;
    /** The source records the tiles show: those of the console the page is for. */
    SIPUtils::FaderInputSources& getInputSources() const noexcept { return inputSources; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** `inputSources` are the source records of the console the page is for (the slot's,
        through the console handle); the page keeps none of its own. */
    SIPFaderAssign (SyncTree* tree, SIPUtils::FaderInputSources& inputSources, SIPUtils::SIPConfigNavigation& navigationStack,
                    Property<int>& selectedSlot, sigslot::signal_st<bool>& visibilityRequest, sigslot::signal_st<int>& channelRequest);

    /** One tile per channel 0 to 8, in order; the hidden channels are laid out nowhere. */
    void buildTiles (bool compactModel, const std::vector<int>& hiddenChannels);
    /** The visible tiles, 70 px wide and 4 px apart, from the left of a strip of this width
        centred in the tile row. */
    void layOutTiles (int stripWidth);

private:
    void buttonClicked (juce::Button*) override;
    void select (int channelIndex);

    SIPUtils::SIPConfigNavigation& navigationStack;
    Property<int>& selectedSlot;
    sigslot::signal_st<bool>& visibilityRequest;
    sigslot::signal_st<int>& channelRequest;

    VlSyncTypes::SIPCalling calling;
    /** The channels' source numbers: the tree's, as the slot's channel records do not hold them. */
    std::array<std::unique_ptr<SyncProperty<InputSourceType>>, VlSyncTypes::numConsoleChannels> channelSources;
    SIPUtils::FaderInputSources& inputSources;
    juce::OwnedArray<FaderSlotItem> tiles;
    BasicVLButton reassignButton;
    juce::Rectangle<int> textBand, tileRow;
    sigslot::scoped_connection slotRepaint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPFaderAssign)
};

/** The main console's page: all nine channels. */
class SIPFaderAssignVLT2 : public SIPFaderAssign
{
public:
    static constexpr int stripWidth = 662;

    SIPFaderAssignVLT2 (SyncTree* tree, SIPUtils::FaderInputSources& inputSources, SIPUtils::SIPConfigNavigation& navigationStack,
                        Property<int>& selectedSlot,
                        sigslot::signal_st<bool>& visibilityRequest, sigslot::signal_st<int>& channelRequest);

    void resized() override;
};

/** The compact console's page: channels 4 and 5 are not offered; its input 3 is the headset. */
class SIPFaderAssignBrisa : public SIPFaderAssign
{
public:
    static constexpr int stripWidth = 514;

    SIPFaderAssignBrisa (SyncTree* tree, SIPUtils::FaderInputSources& inputSources, SIPUtils::SIPConfigNavigation& navigationStack,
                         Property<int>& selectedSlot,
                         sigslot::signal_st<bool>& visibilityRequest, sigslot::signal_st<int>& channelRequest);

    void resized() override;
};
