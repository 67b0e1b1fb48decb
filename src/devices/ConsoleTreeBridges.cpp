#include "devices/ConsoleTreeBridges.h"

namespace ids = ConsoleIds;

namespace
{
    using FloatBridge = SyncTreePropertyBridge<float, float>;
    using SwitchBridge = SyncTreePropertyBridge<bool, bool>;

    /** Builds a bridge on a fresh tree property and takes the tree's value into the model. */
    template <typename M, typename W, typename Install>
    std::unique_ptr<SyncTreePropertyBridge<M, W>> makeBridge (Property<M>& model, SyncTree* tree, int index,
                                                              const juce::Identifier& nodeType,
                                                              const juce::Identifier& name, W defaultValue,
                                                              Install&& install)
    {
        auto b = std::make_unique<SyncTreePropertyBridge<M, W>> (model, tree, index, SyncTreePath { nodeType },
                                                                 name, defaultValue);
        install (*b);
        b->pushFromTree();
        return b;
    }

    template <typename M, typename W>
    std::unique_ptr<SyncTreePropertyBridge<M, W>> makeBridge (Property<M>& model, SyncTree* tree, int index,
                                                              const juce::Identifier& nodeType,
                                                              const juce::Identifier& name, W defaultValue)
    {
        return makeBridge (model, tree, index, nodeType, name, defaultValue, [] (auto&) {});
    }

    /** A location bridge with its values unchanged, pushed from the tree. */
    template <typename M, typename W>
    std::unique_ptr<SyncTreePropertyBridge<M, W>> makeLocationBridge (Property<M>& model, const SyncPropertyBase<W>& location)
    {
        auto b = std::make_unique<SyncTreePropertyBridge<M, W>> (model, location);
        b->pushFromTree();
        return b;
    }

    //==============================================================================
    void writeSwitch (SyncProperty<bool>& property, std::uint8_t enabled)
    {
        const bool on = enabled != 0;

        if (on != property.getValue())
            property.setValue (on);
    }

    template <typename Parameter>
    void writeValue (Parameter& property, float unitValue)
    {
        // Exact comparison: a NaN is always written.
        if (! (unitValue == property.getDisplayValue()))
            property.setValue (property.toNormalised (unitValue));
    }

    /** For a record field held in other units than the tree's (the gate's times, seconds in
        the record and milliseconds in the tree): compared in the record's units, exactly as
        the tree's value is brought into the record, since ms / 1000 · 1000 need not give the
        ms back in single precision and an untouched field would be written again. */
    template <typename Parameter>
    void writeScaledValue (Parameter& property, float recordValue, float treeUnitsPerRecordUnit)
    {
        if (! (recordValue == property.getDisplayValue() / treeUnitsPerRecordUnit))
            property.setValue (property.toNormalised (recordValue * treeUnitsPerRecordUnit));
    }

    /** The record's own comparison decides: an equal record emits nothing. */
    template <typename T>
    void setIfDiffers (Property<T>& field, const T& newValue)
    {
        field.set (newValue);
    }
}

//==============================================================================
SourceSyncTreeBridgeBase::SourceSyncTreeBridgeBase (SyncTree* t, SourceState* s, int index)
    : tree (t), state (s), sourceIndex (index)
{
    // Through the virtual call, so each kind's own setActive runs.
    activeConnection = active.changed.connect ([this] (bool on) { setActive (on); });
}

SourceSyncTreeBridgeBase::~SourceSyncTreeBridgeBase()
{
    deactivateBeforeDestruction();
}

void SourceSyncTreeBridgeBase::deactivateBeforeDestruction()
{
    if (active.get())
        active.set (false);
}

void SourceSyncTreeBridgeBase::setActive (bool on)
{
    digitalGainBridge.reset();

    if (on)
        digitalGainBridge = makeBridge (state->inputDigitalGain, tree, sourceIndex, ids::INPUTSOURCE, ids::inputDigitalGain, 0);
}

//==============================================================================
SourceSyncTreeBridge::SourceSyncTreeBridge (SyncTree* t, SourceState* s, int index, bool tenMixLayout, Fields f)
    : SourceSyncTreeBridgeBase (t, s, index),
      mixLevelLocation (t, index * (tenMixLayout ? 10 : 13), { ids::MIX }, ids::mixLevelWithAnchor,
                        VlSyncTypes::MixLevelWithAnchorT {}),
      mixLinkLocation (t, index * (tenMixLayout ? 10 : 13), { ids::MIX }, ids::mixLink, false),
      fields (f)
{
}

SourceSyncTreeBridge::~SourceSyncTreeBridge()
{
    deactivateBeforeDestruction();
}

void SourceSyncTreeBridge::setActive (bool on)
{
    SourceSyncTreeBridgeBase::setActive (on);

    inputTypeBridge.reset();
    colourBridge.reset();
    microphoneTypeBridge.reset();
    microphoneGainBridge.reset();
    instrumentGainBridge.reset();
    phaseFlipBridge.reset();
    powerBridge.reset();
    mixLinkBridge.reset();
    mixLevelBridge.reset();

    if (! on)
        return;

    mixLevelBridge = std::make_unique<SyncTreePropertyBridge<float, VlSyncTypes::MixLevelWithAnchorT>> (state->mixLevelWithAnchor, mixLevelLocation);
    BridgeConversions::installMixLevelKeepingAnchor (*mixLevelBridge, mixLevelLocation);
    mixLevelBridge->pushFromTree();

    if (fields.mixLink)
        mixLinkBridge = makeLocationBridge (state->mixLink, mixLinkLocation);

    powerBridge = makeBridge (state->inputPower, tree, sourceIndex, ids::INPUTSOURCE, ids::inputPower, 0);

    if (fields.phaseFlip)
        phaseFlipBridge = makeBridge (state->inputPhaseFlip, tree, sourceIndex, ids::INPUTSOURCE, ids::inputPhaseFlip, false);

    instrumentGainBridge = makeBridge (state->inputInstrumentGain, tree, sourceIndex, ids::INPUTSOURCE, ids::inputInstrumentGain, 0);
    microphoneGainBridge = makeBridge (state->inputMicrophoneGain, tree, sourceIndex, ids::INPUTSOURCE, ids::inputMicrophoneGain, 0);
    microphoneTypeBridge = makeBridge (state->inputMicrophoneType, tree, sourceIndex, ids::INPUTSOURCE, ids::inputMicrophoneType,
                                       InputComboType {}, [] (auto& b) { BridgeConversions::installInputType (b); });

    colourBridge = makeBridge (state->inputColour, tree, sourceIndex, ids::INPUTSOURCE, ids::inputColour, juce::Colour());
    colourBridge->writesAtOnce = true;
    inputTypeBridge = makeBridge (state->inputType, tree, sourceIndex, ids::INPUTSOURCE, ids::inputType, InputModeType {});
}

//==============================================================================
Usb2HostedSyncTreeBridge::Usb2HostedSyncTreeBridge (SyncTree* t, SourceState* s, int index)
    : SourceSyncTreeBridgeBase (t, s, index)
{
}

Usb2HostedSyncTreeBridge::~Usb2HostedSyncTreeBridge()
{
    deactivateBeforeDestruction();
}

void Usb2HostedSyncTreeBridge::setActive (bool on)
{
    SourceSyncTreeBridgeBase::setActive (on);
    usbHostBridge.reset();
    padBridge.reset();

    if (! on)
        return;

    usbHostBridge = makeBridge (state->usbHostOnUsb2, tree, -1, ids::SYSTEM, ids::usbHostOnUsb2, 0);
    // The hosted device's pad switch is the input's power value: without it the switch would
    // show a change that never reaches the console.
    padBridge = makeBridge (state->inputPower, tree, sourceIndex, ids::INPUTSOURCE, ids::inputPower, 0);
}

//==============================================================================
GuiSyncTreeBridge::GuiSyncTreeBridge (SyncTree* t, GuiState* s)
    : highModeLocation (t, -1, { ids::GUI }, ids::eqParamModeHigh, VlSyncTypes::EqParam::EQParamMode {}),
      midModeLocation (t, -1, { ids::GUI }, ids::eqParamModeMid, VlSyncTypes::EqParam::EQParamMode {}),
      lowModeLocation (t, -1, { ids::GUI }, ids::eqParamModeLow, VlSyncTypes::EqParam::EQParamMode {}),
      state (s)
{
    activeConnection = active.changed.connect ([this] (bool on) { setActive (on); });
}

GuiSyncTreeBridge::~GuiSyncTreeBridge()
{
    if (active.get())
        active.set (false);
}

void GuiSyncTreeBridge::setActive (bool on)
{
    lowModeBridge.reset();
    midModeBridge.reset();
    highModeBridge.reset();

    if (! on)
        return;

    highModeBridge = makeLocationBridge (state->eqParamModeHigh, highModeLocation);
    midModeBridge = makeLocationBridge (state->eqParamModeMid, midModeLocation);
    lowModeBridge = makeLocationBridge (state->eqParamModeLow, lowModeLocation);
}

//==============================================================================
/** The bridges of one processing group: one per member, pairing the record's fields with the
    group's processing properties as locations, member by member in membersOf order.
    Switches pass unchanged; parameters in units use their location's curve, unless the group
    passes them unchanged too (the pan positions). */
class ChannelSyncTreeBridge::BridgeGroup
{
public:
    enum class Values
    {
        unchanged,
        inLocationUnits
    };

    template <typename Fields, typename Locations>
    BridgeGroup (Fields fields, Locations locations, Values values)
    {
        static_assert (std::tuple_size_v<Fields> == std::tuple_size_v<Locations>);

        [&]<size_t... i> (std::index_sequence<i...>)
        {
            (add (std::get<i> (fields), std::get<i> (locations), values), ...);
        }
        (std::make_index_sequence<std::tuple_size_v<Fields>>());
    }

    void pushFromTree()
    {
        for (auto& b : bridges)
            b->pushFromTree();
    }

private:
    struct Member
    {
        virtual ~Member() = default;
        virtual void pushFromTree() = 0;
    };

    template <typename M, typename W>
    struct BridgeMember : public Member
    {
        BridgeMember (Property<M>& field, const SyncPropertyBase<W>& location) : bridge (field, location) {}
        void pushFromTree() override { bridge.pushFromTree(); }

        SyncTreePropertyBridge<M, W> bridge;
    };

    template <typename M, typename Location>
    void add (Property<M>& field, Location& location, Values values)
    {
        static_assert (std::is_same_v<M, bool> == std::is_base_of_v<SyncPropertyBase<bool>, Location>,
                       "a switch pairs with a switch, a value with a parameter");

        if constexpr (std::is_same_v<M, bool>)
        {
            bridges.push_back (std::make_unique<BridgeMember<bool, bool>> (field, location));
        }
        else
        {
            auto member = std::make_unique<BridgeMember<float, float>> (field, location);

            if (values == Values::inLocationUnits)
                BridgeConversions::installProcessingParameter (member->bridge, location);

            bridges.push_back (std::move (member));
        }
    }

    std::vector<std::unique_ptr<Member>> bridges;
};

//==============================================================================
ChannelSyncTreeBridge::ChannelSyncTreeBridge (SyncTree* t, ChannelState* s, int index, HighPass h)
    : tree (t), state (s), channelIndex (index), highPass (h),
      channelProperties (t, index)
{
    activeConnection = active.changed.connect ([this] (bool on) { setActive (on); });
    advancedProcessingConnection = state->advancedProcessing.changed.connect ([this] (bool) { refreshGroupBridges(); });
}

ChannelSyncTreeBridge::~ChannelSyncTreeBridge()
{
    if (active.get())
        active.set (false);

    advancedProcessingConnection.disconnect();
    removeParameterListeners();
}

void ChannelSyncTreeBridge::refreshGroupBridges()
{
    if (highPassBridges != nullptr) highPassBridges->pushFromTree();
    if (deesserBridges != nullptr) deesserBridges->pushFromTree();
    if (equaliserBridges != nullptr) equaliserBridges->pushFromTree();
    if (panBridges != nullptr) panBridges->pushFromTree();
}

template <typename Fn>
void ChannelSyncTreeBridge::forEachRecordProperty (Fn&& fn)
{
    auto each = [&fn] (auto members) { std::apply ([&fn] (auto&... m) { (fn (m), ...); }, members); };
    each (CompressorProperties::membersOf (channelProperties.compressor));
    each (NoiseGateProperties::membersOf (channelProperties.noiseGate));
    each (ExciterProperties::membersOf (channelProperties.exciter));
}

void ChannelSyncTreeBridge::removeParameterListeners()
{
    forEachRecordProperty ([this] (auto& p) { p.removeListener (this); });
}

void ChannelSyncTreeBridge::setActive (bool on)
{
    depthBridge.reset();
    sparkleBridge.reset();
    punchBridge.reset();
    panBridges.reset();
    deesserBridges.reset();
    equaliserBridges.reset();
    highPassBridges.reset();
    advancedProcessingBridge.reset();
    bypassProcessingBridge.reset();

    compressorConnection.disconnect();
    noiseGateConnection.disconnect();
    exciterConnection.disconnect();
    bigBottomConnection.disconnect();
    removeParameterListeners();

    {
        // Re-reads every processing property from the tree as it is now.
        ChannelSyncProperties current (tree, channelIndex);
        channelProperties.copyFrom (current);
    }

    if (! on)
        return;

    auto percentage = [] (auto& b) { BridgeConversions::installPercentageByte (b); };
    depthBridge = makeBridge (state->depth, tree, channelIndex, ids::CHANNEL, ids::channelDepth, 0.0f, percentage);
    sparkleBridge = makeBridge (state->sparkle, tree, channelIndex, ids::CHANNEL, ids::channelSparkle, 0.0f, percentage);
    punchBridge = makeBridge (state->punch, tree, channelIndex, ids::CHANNEL, ids::channelPunch, 0.0f, percentage);

    advancedProcessingBridge = makeBridge (state->advancedProcessing, tree, channelIndex, ids::CHANNEL,
                                           ids::channelAdvancedProcessing, false);
    bypassProcessingBridge = makeBridge (state->processingOn, tree, channelIndex, ids::CHANNEL,
                                         ids::channelBypassProcessing, false,
                                         [] (auto& b) { BridgeConversions::installInvertedSwitch (b); });

    auto& cp = channelProperties;
    using Values = BridgeGroup::Values;

    if (highPass == HighPass::allFive)
        highPassBridges = std::make_unique<BridgeGroup> (state->highPassMembers(), HighPassProperties::membersOf (cp.highPass), Values::inLocationUnits);
    else
        highPassBridges = std::make_unique<BridgeGroup> (HighPassPropertyGroup::filterMembersOf (state->hpf),
                                                         HighPassProperties::filterMembersOf (cp.highPass), Values::inLocationUnits);

    highPassBridges->pushFromTree();
    equaliserBridges = std::make_unique<BridgeGroup> (state->equaliserMembers(), EqualiserProperties::membersOf (cp.equaliser), Values::inLocationUnits);
    equaliserBridges->pushFromTree();
    deesserBridges = std::make_unique<BridgeGroup> (state->deesserMembers(), DeesserProperties::membersOf (cp.deesser), Values::inLocationUnits);
    deesserBridges->pushFromTree();
    panBridges = std::make_unique<BridgeGroup> (state->panMembers(), PanProperties::membersOf (cp.pan), Values::unchanged);
    panBridges->pushFromTree();

    // Each record is set from the tree before its slot is connected, so building writes
    // nothing back.
    setIfDiffers (state->compressor, compressorFromTree());
    compressorConnection = state->compressor.changed.connect ([this] (const CompressorParams& p) { onCompressorParamsChanged (p); });

    setIfDiffers (state->noiseGate, noiseGateFromTree());
    noiseGateConnection = state->noiseGate.changed.connect ([this] (const NoiseGateParams& p) { onNoiseGateParamsChanged (p); });

    setIfDiffers (state->auralExciter, exciterFromTree());
    setIfDiffers (state->bigBottom, bigBottomFromTree());
    exciterConnection = state->auralExciter.changed.connect ([this] (const AuralExciterParams& p) { onExciterParamsChanged (p); });
    bigBottomConnection = state->bigBottom.changed.connect ([this] (const BigBottomParams& p) { onBigBottomParamsChanged (p); });

    forEachRecordProperty ([this] (auto& p) { p.addListener (this); });
}

//==============================================================================
CompressorParams ChannelSyncTreeBridge::compressorFromTree() const
{
    const auto& c = channelProperties.compressor;
    CompressorParams p;
    p.mode = 2;
    p.enabled = c.compressorOn.getValue() ? 1 : 0;
    p.threshold = c.compressorThreshold.getDisplayValue();
    p.ratio = c.compressorRatio.getDisplayValue();
    p.attack = c.compressorAttack.getDisplayValue();
    p.release = c.compressorRelease.getDisplayValue();
    p.makeUpGain = c.compressorGain.getDisplayValue();
    return p;
}

NoiseGateParams ChannelSyncTreeBridge::noiseGateFromTree() const
{
    const auto& g = channelProperties.noiseGate;
    NoiseGateParams p;
    p.enabled = g.noiseGateOn.getValue() ? 1 : 0;
    p.threshold = g.noiseGateThreshold.getDisplayValue();
    p.attack = g.noiseGateAttack.getDisplayValue();
    p.hold = g.noiseGateHold.getDisplayValue() / 1000.0f;
    p.release = g.noiseGateRelease.getDisplayValue() / 1000.0f;
    p.range = -g.noiseGateRange.getDisplayValue();
    p.hysteresis = g.noiseGateHysteresis.getDisplayValue();
    return p;
}

AuralExciterParams ChannelSyncTreeBridge::exciterFromTree() const
{
    const auto& e = channelProperties.exciter;
    AuralExciterParams p;
    p.enabled = e.aphexOn.getValue() ? 1 : 0;
    p.mix = e.aphexAEMix.getDisplayValue();
    p.tune = e.aphexAETune.getDisplayValue();
    p.aux = 0.0f;
    return p;
}

BigBottomParams ChannelSyncTreeBridge::bigBottomFromTree() const
{
    const auto& e = channelProperties.exciter;
    BigBottomParams p;
    p.enabled = e.aphexOn.getValue() ? 1 : 0;
    p.drive = e.aphexBBDrive.getDisplayValue();
    p.tune = e.aphexBBTune.getDisplayValue();
    p.aux = 0.0f;
    return p;
}

//==============================================================================
void ChannelSyncTreeBridge::onCompressorParamsChanged (const CompressorParams& p)
{
    auto& c = channelProperties.compressor;
    writeSwitch (c.compressorOn, p.enabled);
    writeValue (c.compressorThreshold, p.threshold);
    writeValue (c.compressorRatio, p.ratio);
    writeValue (c.compressorAttack, p.attack);
    writeValue (c.compressorRelease, p.release);
    writeValue (c.compressorGain, p.makeUpGain);
}

void ChannelSyncTreeBridge::onNoiseGateParamsChanged (const NoiseGateParams& p)
{
    auto& g = channelProperties.noiseGate;
    writeSwitch (g.noiseGateOn, p.enabled);
    writeValue (g.noiseGateThreshold, p.threshold);
    writeValue (g.noiseGateAttack, p.attack);
    writeScaledValue (g.noiseGateHold, p.hold, 1000.0f);
    writeScaledValue (g.noiseGateRelease, p.release, 1000.0f);
    writeValue (g.noiseGateRange, -p.range);
    writeValue (g.noiseGateHysteresis, p.hysteresis);
}

void ChannelSyncTreeBridge::onExciterParamsChanged (const AuralExciterParams& p)
{
    auto& e = channelProperties.exciter;
    writeSwitch (e.aphexOn, p.enabled);
    writeValue (e.aphexAETune, p.tune);
    writeValue (e.aphexAEMix, p.mix);
}

void ChannelSyncTreeBridge::onBigBottomParamsChanged (const BigBottomParams& p)
{
    auto& e = channelProperties.exciter;
    writeSwitch (e.aphexOn, p.enabled);
    writeValue (e.aphexBBTune, p.tune);
    writeValue (e.aphexBBDrive, p.drive);
}

//==============================================================================
void ChannelSyncTreeBridge::syncPropertyChanged (SyncPropertyBase<bool>* changed)
{
    auto& cp = channelProperties;
    const std::uint8_t flag = changed->getValue() ? 1 : 0;

    auto withFlag = [flag] (auto& field) {
        auto copy = field.get();
        copy.enabled = flag;
        setIfDiffers (field, copy);
    };

    if (changed == &cp.compressor.compressorOn)
    {
        withFlag (state->compressor);
    }
    else if (changed == &cp.noiseGate.noiseGateOn)
    {
        withFlag (state->noiseGate);
    }
    else if (changed == &cp.exciter.aphexOn)
    {
        withFlag (state->auralExciter);
        withFlag (state->bigBottom);
    }
}

void ChannelSyncTreeBridge::syncPropertyChanged (SyncPropertyBase<float>* changed)
{
    auto& cp = channelProperties;

    auto update = [] (auto& field, auto&& edit) {
        auto copy = field.get();
        edit (copy);
        setIfDiffers (field, copy);
    };

    auto display = [] (const auto& parameter) { return parameter.getDisplayValue(); };

    auto& c = cp.compressor;
    auto& g = cp.noiseGate;
    auto& e = cp.exciter;

    if (changed == &c.compressorThreshold) update (state->compressor, [&] (auto& p) { p.threshold = display (c.compressorThreshold); });
    else if (changed == &c.compressorRatio) update (state->compressor, [&] (auto& p) { p.ratio = display (c.compressorRatio); });
    else if (changed == &c.compressorAttack) update (state->compressor, [&] (auto& p) { p.attack = display (c.compressorAttack); });
    else if (changed == &c.compressorRelease) update (state->compressor, [&] (auto& p) { p.release = display (c.compressorRelease); });
    else if (changed == &c.compressorGain) update (state->compressor, [&] (auto& p) { p.makeUpGain = display (c.compressorGain); });
    else if (changed == &g.noiseGateThreshold) update (state->noiseGate, [&] (auto& p) { p.threshold = display (g.noiseGateThreshold); });
    else if (changed == &g.noiseGateAttack) update (state->noiseGate, [&] (auto& p) { p.attack = display (g.noiseGateAttack); });
    else if (changed == &g.noiseGateHold) update (state->noiseGate, [&] (auto& p) { p.hold = display (g.noiseGateHold) / 1000.0f; });
    else if (changed == &g.noiseGateRelease) update (state->noiseGate, [&] (auto& p) { p.release = display (g.noiseGateRelease) / 1000.0f; });
    else if (changed == &g.noiseGateRange) update (state->noiseGate, [&] (auto& p) { p.range = -display (g.noiseGateRange); });
    else if (changed == &g.noiseGateHysteresis) update (state->noiseGate, [&] (auto& p) { p.hysteresis = display (g.noiseGateHysteresis); });
    else if (changed == &e.aphexAEMix) update (state->auralExciter, [&] (auto& p) { p.mix = display (e.aphexAEMix); });
    else if (changed == &e.aphexAETune) update (state->auralExciter, [&] (auto& p) { p.tune = display (e.aphexAETune); });
    else if (changed == &e.aphexBBDrive) update (state->bigBottom, [&] (auto& p) { p.drive = display (e.aphexBBDrive); });
    else if (changed == &e.aphexBBTune) update (state->bigBottom, [&] (auto& p) { p.tune = display (e.aphexBBTune); });
}
