#pragma once

#include "model/BridgeConversions.h"
#include "model/ChannelSyncProperties.h"
#include "model/ConsoleStateRecords.h"

#include <memory>

// The bridges that keep a console model's application-side records in step with the console
// tree, both ways. Each object is bound to one fixed source or channel for its whole life and
// is switched by its `active` flag: true builds its property bridges and takes the tree's
// values into the record at once, false destroys them (the record keeps its last values).
// The console models drive `active` from their `synchronised` state.
//
// Everything here runs on the message thread.

/** What every input source has: its digital gain. */
class SourceSyncTreeBridgeBase
{
public:
    SourceSyncTreeBridgeBase (SyncTree* tree, SourceState* state, int sourceIndex);
    virtual ~SourceSyncTreeBridgeBase();

    /** Destroys the bridges, then (on) builds them again, each one pushed from the tree. */
    virtual void setActive (bool on);

    Property<bool> active { false };

protected:
    /** For the destructors of the kinds: the base destructor can no longer reach them. */
    void deactivateBeforeDestruction();

    SyncTree* const tree;
    SourceState* const state;
    const int sourceIndex;

private:
    std::unique_ptr<SyncTreePropertyBridge<int, int>> digitalGainBridge;
    sigslot::scoped_connection activeConnection;

    JUCE_DECLARE_NON_COPYABLE (SourceSyncTreeBridgeBase)
};

//==============================================================================
/** The fields of a source that a console family may lack: its two flags. A field left out is
    neither sent nor taken from the tree, and keeps whatever the record holds. */
struct SourceBridgeFields
{
    bool mixLink = true;
    bool phaseFlip = true;
};

/** An input source: its mix level and link, power, phase, gains and microphone type, and its
    colour and input mode. The colour goes to the tree at once: a page that colours a source
    and then gives it a channel has the console take the colour first. */
class SourceSyncTreeBridge : public SourceSyncTreeBridgeBase
{
public:
    using Fields = SourceBridgeFields;

    /** tenMixLayout: the source's [MIX] node is at 10 × the source index (the streamer
        console) rather than 13 × (the main console). */
    SourceSyncTreeBridge (SyncTree* tree, SourceState* state, int sourceIndex, bool tenMixLayout, Fields fields = {});
    ~SourceSyncTreeBridge() override;

    void setActive (bool on) override;

    SyncProperty<VlSyncTypes::MixLevelWithAnchorT> mixLevelLocation;
    SyncProperty<bool> mixLinkLocation;

private:
    const Fields fields;
    std::unique_ptr<SyncTreePropertyBridge<float, VlSyncTypes::MixLevelWithAnchorT>> mixLevelBridge;
    std::unique_ptr<SyncTreePropertyBridge<bool, bool>> mixLinkBridge;
    std::unique_ptr<SyncTreePropertyBridge<bool, int>> powerBridge;
    std::unique_ptr<SyncTreePropertyBridge<bool, bool>> phaseFlipBridge;
    std::unique_ptr<SyncTreePropertyBridge<int, int>> instrumentGainBridge;
    std::unique_ptr<SyncTreePropertyBridge<int, int>> microphoneGainBridge;
    std::unique_ptr<SyncTreePropertyBridge<int, InputComboType>> microphoneTypeBridge;
    std::unique_ptr<SyncTreePropertyBridge<juce::Colour, juce::Colour>> colourBridge;
    std::unique_ptr<SyncTreePropertyBridge<InputModeType, InputModeType>> inputTypeBridge;
};

//==============================================================================
/** The source hosted on the second USB port: its digital gain and the hosting value. */
class Usb2HostedSyncTreeBridge : public SourceSyncTreeBridgeBase
{
public:
    Usb2HostedSyncTreeBridge (SyncTree* tree, SourceState* state, int sourceIndex);
    ~Usb2HostedSyncTreeBridge() override;

    void setActive (bool on) override;

private:
    std::unique_ptr<SyncTreePropertyBridge<int, int>> usbHostBridge;
    std::unique_ptr<SyncTreePropertyBridge<bool, int>> padBridge;
};

//==============================================================================
/** The display mode of each equaliser band. */
class GuiSyncTreeBridge
{
public:
    GuiSyncTreeBridge (SyncTree* tree, GuiState* state);
    ~GuiSyncTreeBridge();

    void setActive (bool on);

    Property<bool> active { false };

    SyncProperty<VlSyncTypes::EqParam::EQParamMode> highModeLocation;
    SyncProperty<VlSyncTypes::EqParam::EQParamMode> midModeLocation;
    SyncProperty<VlSyncTypes::EqParam::EQParamMode> lowModeLocation;

private:
    using ModeBridge = SyncTreePropertyBridge<VlSyncTypes::EqParam::EQParamMode, VlSyncTypes::EqParam::EQParamMode>;

    GuiState* const state;
    std::unique_ptr<ModeBridge> highModeBridge, midModeBridge, lowModeBridge;
    sigslot::scoped_connection activeConnection;

    JUCE_DECLARE_NON_COPYABLE (GuiSyncTreeBridge)
};

//==============================================================================
/** A mixer channel: its voice controls, its processing switches, the high-pass, equaliser,
    de-esser and pan values field by field, and the compressor, noise gate, exciter and big
    bottom records mapped by hand onto the channel's processing properties. */
class ChannelSyncTreeBridge : public SyncPropertyBase<float>::Listener,
                              public SyncPropertyBase<bool>::Listener
{
public:
    /** Which of the high-pass group's members are bridged: all five, or (filterOnly) the
        switch, frequency and slope, leaving the two band switches to the record and the tree
        each on its own. */
    enum class HighPass
    {
        allFive,
        filterOnly
    };

    ChannelSyncTreeBridge (SyncTree* tree, ChannelState* state, int channelIndex, HighPass highPass = HighPass::allFive);
    ~ChannelSyncTreeBridge() override;

    void setActive (bool on);

    /** Takes the high-pass, de-esser, equaliser and pan values from the tree again (called
        when the record's advanced-processing switch changes). */
    void refreshGroupBridges();

    Property<bool> active { false };

    // Tree to record, for the properties behind the four processing records.
    void syncPropertyChanged (SyncPropertyBase<float>* changed) override;
    void syncPropertyChanged (SyncPropertyBase<bool>* changed) override;
    void syncPropertyValueChanged (SyncPropertyBase<float>*, const float&) override {}
    void syncPropertyValueChanged (SyncPropertyBase<bool>*, const bool&) override {}

    // Record to tree: each writes only the properties whose value differs.
    void onCompressorParamsChanged (const CompressorParams& p);
    void onNoiseGateParamsChanged (const NoiseGateParams& p);
    void onExciterParamsChanged (const AuralExciterParams& p);
    void onBigBottomParamsChanged (const BigBottomParams& p);

    class BridgeGroup;

private:
    CompressorParams compressorFromTree() const;
    NoiseGateParams noiseGateFromTree() const;
    AuralExciterParams exciterFromTree() const;
    BigBottomParams bigBottomFromTree() const;
    void removeParameterListeners();

    /** Calls fn with every processing property behind the four records. */
    template <typename Fn>
    void forEachRecordProperty (Fn&& fn);

    SyncTree* const tree;
    ChannelState* const state;
    const int channelIndex;
    const HighPass highPass;

public:
    /** The channel's processing properties: the locations of the group bridges and the
        properties behind the four processing records. Declared before the bridges, whose
        converters refer to them, so it outlives them. */
    ChannelSyncProperties channelProperties;

private:
    std::unique_ptr<SyncTreePropertyBridge<unsigned char, float>> depthBridge, sparkleBridge, punchBridge;
    std::unique_ptr<SyncTreePropertyBridge<bool, bool>> advancedProcessingBridge, bypassProcessingBridge;
    std::unique_ptr<BridgeGroup> highPassBridges, equaliserBridges, deesserBridges, panBridges;

    sigslot::scoped_connection compressorConnection, noiseGateConnection, exciterConnection,
        bigBottomConnection, advancedProcessingConnection, activeConnection;

    JUCE_DECLARE_NON_COPYABLE (ChannelSyncTreeBridge)
};
