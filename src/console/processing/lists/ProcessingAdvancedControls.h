#pragma once

#include "processors/ChannelProcessorType.h"
#include "model/ConsoleStateRecords.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class BubbleTag;
class DeviceConfigPropertyButton;
class SyncTree;

namespace VlSyncTypes
{
    class CurrentChannel;
}

/** The advanced view of a channel's processing: one round row per processor, lit while the
    processor is on. Hovering a row shows its name tag; clicking it opens the processor's page
    (it sets `selectedProcessor`), or, for some microphones on the console's USB host input,
    switches that processor of the microphone. The rows show the record in use, which the
    variants choose: the channel's own or the hosted device's.

    The list keeps no processing state: rows follow the record through bindings and signals,
    and a click never sets a row. Message thread only. */
class ProcessingAdvancedControls : public juce::Component,
                                   protected juce::Timer
{
public:
    enum Row
    {
        highPassRow,
        deesserRow,
        noiseGateRow,
        compressorRow,
        equaliserRow,
        exciterRow,
        bigBottomRow,
        panningRow,
        highBoostRow,
        numRows
    };

    ProcessingAdvancedControls (Property<ChannelProcessorType>& selectedProcessor, ChannelState& channelProcessing,
                                ChannelState& hostedDeviceProcessing, Property<int>& hostedDeviceProductId);
    ~ProcessingAdvancedControls() override;

    /** Recomputes usesHostedDevice. */
    virtual void updateRecordSelection() = 0;

    void connectToChannel();
    void disconnectFromChannel();
    void showAllRows();
    void setupRows();
    void updateRowValues();
    void setBypassed (bool bypassed);

    ChannelState& recordInUse() const noexcept { return usesHostedDevice ? hostedDeviceProcessing : channelProcessing; }
    bool isUsingHostedDevice() const noexcept { return usesHostedDevice; }
    /** The hosted product id as the list compares it (its low 16 bits). */
    int hostedProduct() const noexcept { return hostedDeviceProductId.get() & 0xffff; }

    DeviceConfigPropertyButton& getRow (int row) const { return *rows[(size_t) row]; }
    BubbleTag& getBubble (int row) const { return *bubbles[(size_t) row]; }
    const juce::String& getLastAnnounced() const noexcept { return lastAnnounced; }
    bool isHoverCheckRunning() const noexcept { return isTimerRunning(); }

    /** Whether this application's window is the foreground one; tests replace it (under Xvfb
        the answer never changes). */
    std::function<bool()> isForegroundProcess = [] { return juce::Process::isForegroundProcess(); };

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void resized() override;

protected:
    void timerCallback() override;
    void onProcessorSelected (ChannelProcessorType processor);
    void hideAllBubbles();

    bool usesHostedDevice = false;
    bool hidePanningOnWireless = false;
    Property<ChannelProcessorType>& selectedProcessor;
    ChannelState& channelProcessing;
    ChannelState& hostedDeviceProcessing;
    Property<int>& hostedDeviceProductId;

private:
    void updateHover (const juce::MouseEvent&);
    void placeRow (int row, juce::Rectangle<int> cell);
    bool togglesHostedProcessors() const;

    std::array<std::unique_ptr<DeviceConfigPropertyButton>, numRows> rows;
    std::array<std::unique_ptr<BubbleTag>, numRows> bubbles;
    juce::String lastAnnounced;
    sigslot::scoped_connection noiseGateConnection, compressorConnection, exciterConnection, bigBottomConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessingAdvancedControls)
};

/** The main and compact consoles' list: the hosted device's record while the current channel
    is the USB host input and the device has processing of its own. */
class ProcessingAdvancedControlsVL : public ProcessingAdvancedControls,
                                     private SyncPropertyBase<int>::Listener
{
public:
    ProcessingAdvancedControlsVL (SyncTree* device, Property<ChannelProcessorType>& selectedProcessor, sigslot::signal_st<>& pressed,
                                  Property<int>& hostedDeviceProductId, Property<bool>& hostedInputSelected,
                                  ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing,
                                  Property<bool>& hostedDeviceHasProcessing);
    ~ProcessingAdvancedControlsVL() override;

    void updateRecordSelection() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void syncPropertyChanged (SyncPropertyBase<int>*) override;

    sigslot::signal_st<>& pressed;
    Property<bool>& hostedDeviceHasProcessing;
    Property<bool>& hostedInputSelected;
    std::unique_ptr<VlSyncTypes::CurrentChannel> currentChannel;
    sigslot::scoped_connection selectedConnection, productConnection, inputConnection, processingConnection;
};

/** The streamer console's list: the hosted device's record while the source type is 6. Its
    rows stay hidden until the source type first changes. */
class ProcessingAdvancedControlsPK : public ProcessingAdvancedControls
{
public:
    ProcessingAdvancedControlsPK (Property<int>& sourceType, Property<ChannelProcessorType>& selectedProcessor,
                                  ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing,
                                  Property<int>& hostedDeviceProductId);
    ~ProcessingAdvancedControlsPK() override;

    void updateRecordSelection() override;

private:
    Property<int>& sourceType;
    sigslot::scoped_connection selectedConnection, sourceConnection;
};
