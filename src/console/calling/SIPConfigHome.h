#pragma once

#include "console/calling/CallingClock.h"
#include "console/calling/SIPCallState.h"
#include "console/calling/SIPNavigation.h"
#include "engine/CorvaneEngine.h"
#include "engine/groups/CallingGroups.h"
#include "engine/groups/ChannelGroups.h"
#include "model/SyncProperty.h"
#include "ui/toolkit/widgets/CommonButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>

/** One of the console's three call slots on the calling window's home page: its number, a
    status box and the one action that fits the slot's state (assign it to a fader, make a
    call, cancel a call being set up, disconnect). Everything shown comes from the console's
    slot properties and the nine channels' sources. Message thread. */
class RingloSlot : public juce::Component,
                   private SyncPropertyBase<int>::Listener,
                   private SyncPropertyBase<InputSourceType>::Listener,
                   private SyncPropertyBase<juce::String>::Listener
{
public:
    /** The action button: a two-line caption on a gradient plate that darkens while pressed. */
    class SipSlotButton : public juce::Button
    {
    public:
        SipSlotButton (int sourceType, SyncTree* tree, SIPSlotProperties& slot);

        /** Rebuilds caption and colours from the slot's call status. */
        void updateContent();

        const juce::AttributedString& getCaption() const noexcept { return caption; }
        juce::Colour getTopColour() const noexcept { return topColour; }
        juce::Colour getBottomColour() const noexcept { return bottomColour; }

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        int sourceType;
        SyncTree* tree;
        SIPSlotProperties& slot;
        juce::AttributedString caption;
        juce::Colour topColour, bottomColour;
    };

    /** sourceType is the slot's mixer source, 16 to 18. */
    RingloSlot (int sourceType, SyncTree* tree, sigslot::signal_st<bool>& visibilityRequest, VlSyncTypes::SIPCalling& calling,
                SIPUtils::SIPConfigNavigation& navigationStack, Property<int>& selectedSlot);
    ~RingloSlot() override;

    Property<SIPUtils::SlotState> slotState { SIPUtils::SlotState::NotAssigned };

    void updateState();
    void slotStateChanged (SIPUtils::SlotState state);
    /** One step of the connecting caption. */
    void timerCallback();

    int getSlotIndex() const noexcept { return sourceType - 16; }
    const juce::AttributedString& getStatusCaption() const noexcept { return caption; }
    SipSlotButton& getButton() noexcept { return *button; }
    juce::Label& getNumberLabel() noexcept { return numberLabel; }
    juce::Rectangle<int> getStatusBox() const noexcept { return statusBox; }
    const std::array<juce::Rectangle<int>, 3>& getQualityBars() const noexcept { return bars; }
    juce::Colour getQualityColour() const noexcept { return qualityColour; }
    bool isTicking() const { return tick->isRunning(); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>*) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;
    void updateQualityColour();
    bool showsQualityBars() const;

    int sourceType;
    SyncTree* tree;
    sigslot::signal_st<bool>& visibilityRequest;
    VlSyncTypes::SIPCalling& calling;
    SIPUtils::SIPConfigNavigation& navigationStack;
    Property<int>& selectedSlot;

    std::array<std::optional<VlSyncTypes::Channel>, VlSyncTypes::numConsoleChannels> channels;
    SIPSlotProperties slot;
    std::unique_ptr<SipSlotButton> button;
    juce::Label numberLabel;
    juce::AttributedString caption;
    juce::Rectangle<int> statusBox;
    std::array<juce::Rectangle<int>, 3> bars;
    juce::Colour qualityColour;
    int dots = 0;
    std::unique_ptr<SIPUtils::CallingClock::Tick> tick;
    sigslot::scoped_connection stateConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RingloSlot)
};

/** The calling window's home page: the three slot tiles side by side, and below a divider
    the "Advanced" and "Hosting" buttons, usable only while the console allows hosting.
    "Advanced" leads to the console's Ringlo settings page, so it is also usable only while
    the console's firmware offers that page. Message thread. */
class SIPConfigHome : public juce::Component,
                      private SyncPropertyBase<bool>::Listener,
                      private SyncPropertyBase<juce::String>::Listener
{
public:
    SIPConfigHome (SyncTree* tree, sigslot::signal_st<bool>& visibilityRequest, Property<VLT2UIMode>& selectedHomePage,
                   Property<int>& selectedConfigTab, Property<int>& selectedConfigButton, SIPUtils::SIPConfigNavigation& navigationStack,
                   Property<int>& selectedSlot, VlSyncTypes::SIPCalling& calling);
    ~SIPConfigHome() override;

    RingloSlot& getSlot (int index) noexcept { return *slots[(size_t) index]; }
    BasicVLButton& getAdvancedButton() noexcept { return advancedButton; }
    BasicVLButton& getHostingButton() noexcept { return hostingButton; }
    juce::Rectangle<int> getDivider() const noexcept { return divider; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;
    void updateButtonsEnabled();

    VlSyncTypes::SIPCalling& calling;
    /** The console's word for its firmware ([SYSTEM] "systemFirmwareVersion"). */
    SyncProperty<juce::String> firmwareVersion;
    BasicVLButton advancedButton, hostingButton;
    std::array<std::unique_ptr<RingloSlot>, 3> slots;
    juce::Rectangle<int> divider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPConfigHome)
};
