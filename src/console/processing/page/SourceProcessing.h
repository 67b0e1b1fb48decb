#pragma once

#include "console/calling/SIPNavigation.h"
#include "console/calling/SIPWebJoin.h"
#include "console/processing/lists/PresetSelector.h"
#include "console/processing/page/ProcessingTabs.h"
#include "processors/ChannelProcessorType.h"
#include "engine/CorvaneEngine.h"
#include "model/ConsoleStateRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class EffectsBasicControls;
class ProcessingAdvancedControls;
class ProcessingBasicControls;
class SIPHostControl;

namespace VlSyncTypes
{
    struct Channel;
    class CurrentChannel;
}

/** The processing view of one mixer channel: its basic knobs or its advanced processor list,
    a switch that bypasses the channel's processing and one between basic and advanced
    processing. The page holds no processing state: its switches and lists are bound to the
    engine's channel records, and its preset operations write the channel's synchronised
    properties. Message thread only. */
class SourceProcessing : public juce::Component,
                         protected juce::Button::Listener
{
public:
    SourceProcessing (SyncTree* device, ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing,
                      Property<int>& hostedDeviceProductId, VlSyncTypes::FxPresets& fxPresets, sigslot::signal_st<>& clearRequested);
    ~SourceProcessing() override;

    /** Leaving advanced processing with "Clear": the channel on show takes the default preset
        (id 1), processing on. Nothing happens without that preset or a channel. */
    void resetToDefaultPreset();

    AdvancedToggleButton& getAdvancedToggle() const { return *advancedToggle; }
    ProcessingBypassButton& getBypassButton() const { return *bypassButton; }
    ProcessingBasicControls& getBasicControls() const { return *basicControls; }
    ProcessingAdvancedControls& getAdvancedControls() const { return *advancedControls; }
    /** The channel on show; null until the page first learns the current channel. */
    VlSyncTypes::Channel* getChannel() const noexcept { return channel.get(); }

protected:
    void buttonClicked (juce::Button*) override {}

    /** Undoes the bypass switch's binding and the processingOn watch for both records. */
    void unbindBypass();
    /** Binds the record's processingOn two-way to the bypass switch and watches it. */
    void bindBypass (ChannelState& record, std::function<void (bool)> onProcessingOnChanged);

    SyncTree* device;
    ChannelState& channelProcessing;
    ChannelState& hostedDeviceProcessing;
    Property<int>& hostedDeviceProductId;
    VlSyncTypes::FxPresets& fxPresets;
    std::shared_ptr<VlSyncTypes::Channel> channel;
    std::unique_ptr<AdvancedToggleButton> advancedToggle;
    std::unique_ptr<ProcessingBypassButton> bypassButton;
    std::unique_ptr<ProcessingBasicControls> basicControls;
    std::unique_ptr<ProcessingAdvancedControls> advancedControls;
    sigslot::scoped_connection clearConnection, processingOnConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceProcessing)
};

//==============================================================================
/** The main and compact consoles' page. Tabs turn its area into the processing view, the
    channel's effects, the preset list, or the calling host control of a calling channel; it
    follows the console's current channel, its source and the device on the USB host input. */
class SourceProcessingVL : public SourceProcessing,
                           private SyncPropertyBase<int>::Listener
{
public:
    SourceProcessingVL (SyncTree* device, sigslot::signal_st<bool>& leaveAdvancedRequested, sigslot::signal_st<>& clearRequested,
                        sigslot::signal_st<>& pressed, VlSyncTypes::FxPresets& fxPresets, Property<ChannelProcessorType>& selectedProcessor,
                        Property<int>& hostedDeviceProductId, Property<bool>& hostedInputSelected,
                        Property<InputSourceType>& inputSourceType, ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing,
                        Property<bool>& hostedDeviceHasProcessing, sigslot::signal_st<bool>& configurationShown,
                        Property<VLT2UIMode>& pageSelection, sigslot::signal_st<bool>& ringloConfigurationShown,
                        SIPUtils::SIPConfigNavigation& ringloNavigation, Property<ChannelFXTypes>& selectedEffect,
                        sigslot::signal_st<bool>& deletePromptShown, sigslot::signal_st<>& deleteConfirmed,
                        sigslot::signal_st<bool>& overwritePromptShown, sigslot::signal_st<OverwriteActions>& overwriteRequested,
                        sigslot::signal_st<>& savePresetRequested, SIPUtils::WebJoinSettings webJoin);
    ~SourceProcessingVL() override;

    Property<SrcProcMode> viewMode { srcProcProcessing };
    /** Follows the record in use's advanced switch both ways. */
    Property<bool> advancedOn { false };

    /** Saves the channel's processing as a new preset named "Custom", "Custom1", ... */
    void addPreset();
    /** The record the page binds to now: the hosted device's while the current channel is the
        USB host input and the device has processing of its own. */
    ChannelState& recordInUse() const;

    ProcessingTab& getProcessingTab() const { return *processingTab; }
    BasicTab& getEffectsTab() const { return *effectsTab; }
    PresetsTab& getPresetsTab() const { return *presetsTab; }
    RingloTab& getRingloTab() const { return *ringloTab; }
    AddPresetButton& getAddPresetButton() const { return *addPresetButton; }
    GoToTab& getPadsLink() const { return *padsLink; }
    GoToTab& getRingloLink() const { return *ringloLink; }
    SIPHostControl& getHostControl() const { return *hostControl; }
    EffectsBasicControls& getEffectsControls() const { return *effectsControls; }
    PresetSelector& getPresetSelector() const { return *presetSelector; }
    juce::Rectangle<int> getGapArea() const noexcept { return gapArea; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void followCurrentChannel();
    void refreshEnablement();
    void applyMode (SrcProcMode mode);
    void connectToRecord();
    void onProcessingOnChanged (bool active);
    void setMode (SrcProcMode mode);

    std::unique_ptr<VlSyncTypes::CurrentChannel> currentChannel;
    Property<InputSourceType>& inputSourceType;
    Property<bool>& hostedDeviceHasProcessing;
    Property<bool>& hostedInputSelected;
    sigslot::signal_st<>& pressed;
    sigslot::signal_st<bool>& leaveAdvancedRequested;
    sigslot::signal_st<bool>& configurationShown;
    Property<VLT2UIMode>& pageSelection;
    sigslot::signal_st<bool>& ringloConfigurationShown;
    SIPUtils::SIPConfigNavigation& ringloNavigation;
    std::unique_ptr<ProcessingTab> processingTab;
    std::unique_ptr<BasicTab> effectsTab;
    std::unique_ptr<PresetsTab> presetsTab;
    std::unique_ptr<RingloTab> ringloTab;
    std::unique_ptr<AddPresetButton> addPresetButton;
    std::unique_ptr<GoToTab> padsLink, ringloLink;
    std::unique_ptr<SIPHostControl> hostControl;
    std::unique_ptr<EffectsBasicControls> effectsControls;
    std::unique_ptr<PresetSelector> presetSelector;
    juce::Rectangle<int> gapArea;
    juce::String customName;
    std::vector<sigslot::scoped_connection> connections;
};

//==============================================================================
/** The streamer console's page: no tabs, a "Processing" title bar. Its host owns the source
    type of the channel being configured, the advanced mode and the leave-advanced prompt. */
class SourceProcessingPK : public SourceProcessing
{
public:
    SourceProcessingPK (SyncTree* device, ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing,
                        VlSyncTypes::FxPresets& fxPresets, sigslot::signal_st<>& clearRequested, Property<int>& sourceType,
                        Property<bool>& leaveAdvancedPrompt, Property<bool>& advancedMode, Property<int>& hostedDeviceProductId,
                        Property<ChannelProcessorType>& selectedProcessor);
    ~SourceProcessingPK() override;

    /** Shows the list the mode asks for and binds the bypass switch to the source's record;
        a source type other than 0 to 3 and 6 leaves the page unbound. */
    void connectSignals();

    juce::Rectangle<int> getTitleBar() const noexcept { return titleBar; }
    /** The record the bypass switch is bound to; null while unbound. */
    ChannelState* getBoundRecord() const noexcept { return boundRecord; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void onProcessingOnChanged (bool active);

    Property<int>& sourceType;
    Property<bool>& leaveAdvancedPrompt;
    Property<bool>& advancedMode;
    ChannelState* boundRecord = nullptr;
    juce::Rectangle<int> titleBar;
    /** Counts runs of connectSignals, so that a run that restarted itself stops. */
    int rebindGeneration = 0;
    std::vector<sigslot::scoped_connection> connections;
};
