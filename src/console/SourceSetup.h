#pragma once

#include "console/setup/SourceBlockDigital.h"
#include "console/setup/SourceBlockVLBase.h"
#include "console/calling/SIPNavigation.h"
#include "engine/groups/ChannelGroups.h"
#include "model/ConsoleStateRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

enum class VLT2UIMode : int;
class ChanPadsDisplay;
class SIPCallingDisplay;
class SourceBlockMic;
class SourceBlockUSB2;
struct SIPHostProperties;

namespace VlSyncTypes
{
    class SoundPads;
}

/** What the source setup hands on to its blocks, its pads display and its calling display. */
struct SourceSetupInputs
{
    SourceBlockReferences blocks;
    SIPHostProperties& network;
    OutputRoutingTargets routing;
    /** The property engine's product code on the USB 2 port and whether that device has a pad. */
    Property<int>& hostedProductCode;
    Property<bool>& hostedProduct26or28;
    /** The current channel's source and its input type, and the microphone selector's value. */
    Property<InputSourceType>& currentSourceType;
    Property<InputModeType>& currentInputMode;
    Property<int>& micType;
    VlSyncTypes::SoundPads& pads;
    SyncProperty<int>& selectedBank;
    Property<VLT2UIMode>& uiMode;
    /** Shows the calling window, its page stack, and the input its level control shows. */
    sigslot::signal_st<bool>& callingVisibilityRequest;
    SIPUtils::SIPConfigNavigation& sipConfigNavigation;
    SourceState& callingInput;
};

/** The source area of the channel configuration dialog: one block per kind of source, all
    built at once and stacked over the whole panel; only the block of the source the selected
    channel carries is visible. It follows the console's selected channel and that channel's
    source on its own. A press in any block but the calling display asks the dialog's pop-up
    parts to close. The variants add the microphone block and the pads display (and, on the
    compact console, the headset block). Message thread only. */
class SourceSetupBase : public juce::Component,
                        protected SyncPropertyBase<int>::Listener,
                        protected SyncPropertyBase<InputSourceType>::Listener
{
public:
    SourceSetupBase (SyncTree& tree, sigslot::signal_st<>& dismissSignal, Property<juce::Colour>& sourceColour,
                     sigslot::signal_st<juce::Colour>& colourSignal, const juce::String& displayName, const SourceSetupInputs& inputs);
    ~SourceSetupBase() override;

    /** Shows the block of the shown channel's source and hides the others. */
    virtual void updateVisibleBlock();

    /** The block visible now; null when none is. */
    juce::Component* getVisibleBlock() const;
    SourceBlockDigital* getDigitalBlock (int source) const;
    SourceBlockUSB2& getUsb2Block() noexcept { return *usb2Block; }
    SIPCallingDisplay& getCallingDisplay() noexcept { return *callingDisplay; }
    ChanPadsDisplay* getPadsDisplay() const noexcept { return padsDisplay.get(); }
    SourceBlockMic* getMicBlock() const noexcept { return micBlock.get(); }

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;

protected:
    /** Adds a block as a hidden child whose presses reach the panel. */
    void addBlock (juce::Component& block);
    /** The shown channel's source; -1 while no channel is shown. */
    int getShownSource() const;
    std::vector<juce::Component*> getBlocks() const;

    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>*) override;
    /** Follows the console's selected channel and shows its source's block; a channel below 0
        (none reported) leaves the panel as it is. The variants call it once they are built,
        so that a console which already has a channel selected shows it from the start. */
    void showSelectedChannel();

    SyncTree& tree;
    sigslot::signal_st<>& dismissSignal;
    sigslot::signal_st<juce::Colour>& colourSignal;
    const SourceSetupInputs inputs;
    std::unique_ptr<VlSyncTypes::CurrentChannel> currentChannel;
    /** The shown channel's source: all the panel follows of the channel. */
    std::unique_ptr<SyncProperty<InputSourceType>> shownChannelSource;

    std::vector<std::unique_ptr<SourceBlockDigital>> digitalBlocks;
    std::unique_ptr<SourceBlockUSB2> usb2Block;
    std::unique_ptr<SIPCallingDisplay> callingDisplay;
    std::unique_ptr<ChanPadsDisplay> padsDisplay;
    std::unique_ptr<SourceBlockMic> micBlock;

private:
    sigslot::scoped_connection colourConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceSetupBase)
};

/** The main console's source setup: its microphone block serves inputs 0 to 6. */
class SourceSetupVLT2 : public SourceSetupBase
{
public:
    SourceSetupVLT2 (SyncTree& tree, sigslot::signal_st<>& dismissSignal, Property<juce::Colour>& sourceColour,
                     sigslot::signal_st<juce::Colour>& colourSignal, const SourceSetupInputs& inputs);

    void updateVisibleBlock() override;
};

/** The compact console's source setup: input 2 is its headset input, with a block of its own. */
class SourceSetupBrisa : public SourceSetupBase
{
public:
    SourceSetupBrisa (SyncTree& tree, sigslot::signal_st<>& dismissSignal, Property<juce::Colour>& sourceColour,
                      sigslot::signal_st<juce::Colour>& colourSignal, const SourceSetupInputs& inputs);
    ~SourceSetupBrisa() override;

    SourceBlockHeadset& getHeadsetBlock() noexcept { return *headsetBlock; }

    void updateVisibleBlock() override;
    void resized() override;

private:
    std::unique_ptr<SourceBlockHeadset> headsetBlock;
};
