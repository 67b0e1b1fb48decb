#pragma once

#include "console/calling/SIPNavigation.h"
#include "engine/groups/CallingGroups.h"
#include "engine/groups/ChannelGroups.h"
#include "ui/toolkit/widgets/CommonButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>

// The three pages that answer a call coming in: who is calling (accept or decline), which of
// the console's three call slots takes the call, and whether to end the call a chosen slot
// carries to put the new one there. The caller's name and address come from the remote party:
// they are drawn as text and never read for anything else. Message thread.

/** "Incoming Connection", the caller, and the accept and decline buttons. */
class SIPIncomingCall : public juce::Component,
                        private juce::Button::Listener,
                        private SyncPropertyBase<juce::String>::Listener
{
public:
    SIPIncomingCall (SyncTree* tree, SIPUtils::SIPConfigNavigation& navigationStack, VlSyncTypes::SIPCalling& calling);
    ~SIPIncomingCall() override;

    const juce::String& getCallerText() const noexcept { return callerText; }
    int getCallId() const noexcept { return callId; }
    DrawableVLButton& getAcceptButton() noexcept { return *acceptButton; }
    DrawableVLButton& getDeclineButton() noexcept { return *declineButton; }
    juce::Rectangle<int> getCallerArea() const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;

    SIPUtils::SIPConfigNavigation& navigationStack;
    VlSyncTypes::SIPCalling& calling;
    std::unique_ptr<DrawableVLButton> acceptButton, declineButton;
    juce::String callerText;
    int callId = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPIncomingCall)
};

/** The choice of the slot that takes the call: one button per slot, which accepts the call
    into a ready slot, offers to replace the call of a busy one, or leads to the fader
    assignment of a slot no channel carries; and "Drop" to decline. */
class SIPIncomingSlotAssign : public juce::Component,
                              private juce::Button::Listener,
                              private SyncPropertyBase<juce::String>::Listener,
                              private SyncPropertyBase<InputSourceType>::Listener
{
public:
    SIPIncomingSlotAssign (SyncTree* tree, SIPUtils::SIPConfigNavigation& navigationStack, sigslot::signal_st<bool>& visibilityRequest,
                           VlSyncTypes::SIPCalling& calling, Property<int>& selectedSlot);
    ~SIPIncomingSlotAssign() override;

    /** Sets slot n's button look and action and its status text from the channels' sources
        and the slot's call state. */
    void evaluateSlot (int slot);

    const juce::String& getCallerText() const noexcept { return callerText; }
    int getCallId() const noexcept { return callId; }
    BasicVLButton& getSlotButton (int slot) noexcept { return *slotButtons[(size_t) slot]; }
    const juce::String& getStatusText (int slot) const noexcept { return statusTexts[(size_t) slot]; }
    juce::Rectangle<int> getStatusArea (int slot) const noexcept { return statusAreas[(size_t) slot]; }
    BasicVLButton& getDropButton() noexcept { return *dropButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>*) override;
    void readNotice();
    void acceptInto (int slot);

    SyncTree* tree;
    SIPUtils::SIPConfigNavigation& navigationStack;
    sigslot::signal_st<bool>& visibilityRequest;
    VlSyncTypes::SIPCalling& calling;
    Property<int>& selectedSlot;

    std::array<std::optional<VlSyncTypes::Channel>, VlSyncTypes::numConsoleChannels> channels;
    std::array<std::unique_ptr<SIPSlotProperties>, 3> slots;
    std::unique_ptr<BasicVLButton> dropButton;
    std::array<std::unique_ptr<BasicVLButton>, 3> slotButtons;
    std::array<juce::String, 3> statusTexts;
    juce::Rectangle<int> titleArea, promptArea, callerArea;
    std::array<juce::Rectangle<int>, 3> statusAreas;
    juce::String callerText;
    int callId = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPIncomingSlotAssign)
};

/** Offers to end the call of the selected slot and put the caller in its place. */
class SIPReplaceSlot : public juce::Component,
                       private SyncPropertyBase<juce::String>::Listener
{
public:
    SIPReplaceSlot (SyncTree* tree, SIPUtils::SIPConfigNavigation& navigationStack, VlSyncTypes::SIPCalling& calling,
                    Property<int>& selectedSlot);
    ~SIPReplaceSlot() override;

    const juce::String& getCallerText() const noexcept { return callerText; }
    /** The text shown for the selected slot. */
    juce::AttributedString buildText() const;
    BasicVLButton& getBackButton() noexcept { return *backButton; }
    BasicVLButton& getReplaceButton() noexcept { return *replaceButton; }
    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;
    void replace();

    SIPUtils::SIPConfigNavigation& navigationStack;
    VlSyncTypes::SIPCalling& calling;
    Property<int>& selectedSlot;
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconArea, textArea;
    std::unique_ptr<BasicVLButton> backButton, replaceButton;
    std::array<std::unique_ptr<SIPSlotProperties>, 3> slots;
    juce::String callerText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPReplaceSlot)
};
