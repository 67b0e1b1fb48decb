#pragma once

#include "console/setup/SourceBlockBase.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "model/WirelessTypes.h"

#include <memory>

class PairDeviceButton;
class GainAssistAndPadButton;
class MultilineLabel;

/** What every source block of the main and compact consoles is built on: the console's tree
    and the property engine's groups for the current channel, its source and the device on the
    USB 2 port. The source setup hands the same references to each block it builds. */
struct SourceBlockReferences
{
    SyncTree* tree;
    /** The current channel's source, whose power, phase, three gains and microphone type are
        the console's own (the engine's record refers to the console's). */
    SelectedChannelProperties& currentInput;
    /** The device on the USB 2 port: its gain is inputDigitalGain (source 9's digital gain on
        the console), its pad inputPower. */
    SelectedChannelProperties& hostedDevice;
    /** The current channel carries source 9 (USB 2). */
    Property<bool>& sourceIsNine;
    /** The device on USB 2 is one of the known products. */
    Property<bool>& hostedKnownProduct;
    /** The device on USB 2 is the Talvo USB (74). */
    Property<bool>& hostedProduct74;
    /** The colour of the current channel's source. */
    Property<juce::Colour>& currentColour;
    RadioProperties& radio;

    /** The engine's groups on the console tree they mirror. */
    static SourceBlockReferences of (SyncTree* tree, CorvanePropertyEngine& engine, RadioProperties& radio)
    {
        return { tree,
                 engine.currentChannelProperties,
                 engine.hostedChannelProperties,
                 engine.sourceIsNine,
                 engine.hostedKnownProduct,
                 engine.hostedProduct74,
                 engine.currentColour,
                 radio };
    }
};

/** The base of the main and compact consoles' source blocks: the references every block is
    given, the console's selected channel, and the slots and flags of the wireless display
    that the microphone block fills. The listener callbacks do nothing here.

    It follows "systemChannelSelected" alone rather than a whole channel record: only the
    microphone block reads the selection, and a full record per block would rebind every
    channel property of every block on each channel change. Message thread only. */
class SourceBlockVLBase : public SourceBlockBase,
                          public SyncPropertyBase<int>::Listener,
                          public SyncPropertyBase<bool>::Listener,
                          public SyncPropertyBase<InputSourceType>::Listener,
                          public SyncPropertyBase<juce::String>::Listener,
                          public SyncPropertyBase<WirelessDeviceTypes::GainAssistMode>::Listener,
                          public SyncPropertyBase<WirelessMicrophoneType>::Listener
{
public:
    explicit SourceBlockVLBase (const SourceBlockReferences& references);
    ~SourceBlockVLBase() override;

    /** Shows and hides the kind's children. */
    virtual void updateControls() {}

    int getSourceType() const noexcept { return sourceType; }
    bool isShowingMessage() const noexcept { return showMessage; }
    bool isShowingGainWhileWireless() const noexcept { return showGainWhileWireless; }
    bool isShowingGainAssist() const noexcept { return showGainAssist; }

    PairDeviceButton* getPairButton() const noexcept { return pairButton.get(); }
    GainAssistAndPadButton* getGainAssistButton() const noexcept { return gainAssistButton.get(); }
    MultilineLabel* getMessage() const noexcept { return message.get(); }

    void syncPropertyChanged (SyncPropertyBase<int>*) override {}
    void syncPropertyChanged (SyncPropertyBase<bool>*) override {}
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>*) override {}
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override {}
    void syncPropertyChanged (SyncPropertyBase<WirelessDeviceTypes::GainAssistMode>*) override {}
    void syncPropertyChanged (SyncPropertyBase<WirelessMicrophoneType>*) override {}

protected:
    const SourceBlockReferences refs;

    /** "systemChannelSelected": the channel under configuration, -1 for none. */
    SyncProperty<int> currentChannel;

    /** The shown channel's "channelInputSource" and its source's "inputWirelessSN"; filled
        by the microphone block only. */
    std::unique_ptr<SyncProperty<InputSourceType>> shownChannel;
    std::unique_ptr<SyncProperty<juce::String>> shownSource;

    /** The shown channel's source as last read; -1 at first. */
    int sourceType = -1;

    std::unique_ptr<PairDeviceButton> pairButton;
    std::unique_ptr<GainAssistAndPadButton> gainAssistButton;
    std::unique_ptr<MultilineLabel> message;

    bool showMessage = false;
    bool showGainWhileWireless = false;
    bool showGainAssist = false;

    JUCE_DECLARE_NON_COPYABLE (SourceBlockVLBase)
};
