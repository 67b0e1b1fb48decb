#pragma once

#include "console/calling/CallingClock.h"
#include "console/calling/SIPCallButtons.h"
#include "console/calling/SIPCallState.h"
#include "console/calling/SIPNavigation.h"
#include "engine/groups/CallingGroups.h"
#include "engine/groups/ChannelGroups.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "model/ConsoleStateRecords.h"
#include "ui/toolkit/widgets/CommonButtons.h"
#include "ui/toolkit/widgets/InputGainSetup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The calling panel of a channel whose source is one of the console's call slots: it follows
    the console's selected channel to the slot behind the channel's source and shows that
    slot's call: an idle slot with "Join a call", a call being set up with an animated caption
    and "Disconnect", a connected call with its peer, the input's level and "Disconnect", and
    a failed call with its reason for two seconds, after which it clears the failure on the
    console. Message thread. */
class SIPCallingDisplay : public juce::Component,
                          private SyncPropertyBase<int>::Listener,
                          private SyncPropertyBase<InputSourceType>::Listener,
                          private SyncPropertyBase<juce::String>::Listener
{
public:
    /** The input model is the application-side record of the channel's input; its digital
        gain is the level shown while a call is connected. */
    SIPCallingDisplay (SyncTree* tree, SIPUtils::SIPConfigNavigation& navigationStack, sigslot::signal_st<bool>& visibilityRequest,
                       SourceState& inputModel);
    ~SIPCallingDisplay() override;

    /** What the display shows. */
    Property<SIPUtils::SlotState> slotState { SIPUtils::SlotState::NotAssigned };

    void updateState();
    void slotStateChanged (SIPUtils::SlotState state);
    void showLevel();
    void stepLevel (int delta);
    /** One step of the connecting caption. */
    void timerCallback();

    const juce::AttributedString& getCaption() const noexcept { return caption; }
    juce::Rectangle<int> getCaptionArea() const noexcept { return captionArea; }
    juce::Rectangle<int> getLogoArea() const noexcept { return logoArea; }
    SIPUtils::SIPJoinCallButton& getCallButton() noexcept { return callButton; }
    BasicVLButton& getDisconnectButton() noexcept { return disconnectButton; }
    InputGainSetup& getLevelControl() noexcept { return level; }
    /** The slot shown; -1 while none is bound. */
    int getBoundSlot() const noexcept { return boundSlot; }
    bool isTicking() const { return tick->isRunning(); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>*) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;

    void followSelectedChannel();
    void followCallSlot();
    int callStatus() const;

    SyncTree* tree;
    SIPUtils::SIPConfigNavigation& navigationStack;
    sigslot::signal_st<bool>& visibilityRequest;
    SourceState& inputModel;

    SIPHostProperties network;
    std::unique_ptr<VlSyncTypes::CurrentChannel> currentChannel;
    /** The call slot of the selected channel's source: one value rather than the source's whole
        record. While the channel carries no input source it stays, unfollowed, to be moved. */
    std::unique_ptr<SyncProperty<int>> sourceCallSlot;
    bool followingSource = false;
    std::unique_ptr<SIPSlotProperties> slot;
    int boundSlot = -1;
    /** Counts the slot bindings, so that a failure's fall-back knows its slot is still bound. */
    int slotBinding = 0;

    juce::AttributedString caption;
    juce::Rectangle<int> captionArea, logoArea;
    std::unique_ptr<juce::Drawable> logo;
    int connectingStep = 0;
    SIPUtils::SIPJoinCallButton callButton;
    BasicVLButton disconnectButton;
    InputGainSetup level;
    std::unique_ptr<SIPUtils::CallingClock::Tick> tick;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPCallingDisplay)
};
