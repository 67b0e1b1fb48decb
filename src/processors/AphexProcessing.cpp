#include "processors/AphexProcessing.h"

namespace
{
    bool flagOf (int processor, const ChannelState& record, const ChannelState& channel)
    {
        switch (processor)
        {
            case processorHighPass: return record.hpf.on.get();
            case processorDeEsser: return record.deesser.on.get();
            case processorNoiseGate: return record.noiseGate.get().enabled != 0;
            case processorCompressor: return record.compressor.get().enabled != 0;
            case processorEqualiser: return record.eq.on.get();
            case processorExciter: return true;
            case processorPanning: return channel.panning.on.get();
            default: return false;
        }
    }
}

//==============================================================================
AphexProcessingUI::AphexProcessingUI (Property<ChannelProcessorType>& selected, ChannelState& channel, ChannelState& hosted,
                                      Property<bool>& fixedHighPass)
    : selectedProcessor (selected),
      channelProcessing (channel),
      hostedDeviceProcessing (hosted),
      hostedDeviceHasFixedHighPass (fixedHighPass)
{
    setOpaque (false);
    setDescription ("Aphex");

    // The page's own feeds live as long as both ends: no undoing needed.
    gateThreshold.bindTo (noiseGateGraph.threshold);
    gateHysteresis.bindTo (noiseGateGraph.hysteresis);
    compressorThreshold.bindTo (compressorGraph.threshold);
    compressorRatio.bindTo (compressorGraph.ratio);
    compressorGain.bindTo (compressorGraph.gain);
    compressorGraph.showLevelDot = false;

    for (auto* graph : std::initializer_list<juce::Component*> { &highPassGraph, &noiseGateGraph, &compressorGraph, &deesserGraph, &eqGraph, &panningGraph })
        addChildComponent (graph);

    addDeactivatedLabel (*this, deactivatedLabel);
}

AphexProcessingUI::~AphexProcessingUI()
{
    selectedConnection.disconnect();
    unbindGraphs();
}

void AphexProcessingUI::addChildren()
{
    addAndMakeVisible (*selector);
    addChildComponent (*processorPower);
    addChildComponent (*equaliserPower);

    for (auto& panel : panels)
        addChildComponent (*panel);

    addChildComponent (*exciterGraph);
    resized();
}

template <typename T>
void AphexProcessingUI::feed (Property<T>& source, Property<T>& graphInput)
{
    graphInput.set (source.get());
    graphFeeds.push_back (source.changed.connect ([&graphInput] (const T& v) { graphInput.set (v); }));
}

void AphexProcessingUI::unbindGraphs()
{
    graphFeeds.clear();
    recordConnections.clear();
}

void AphexProcessingUI::bindGraphs (bool useHostedDevice)
{
    unbindGraphs();
    auto& record = useHostedDevice ? hostedDeviceProcessing : channelProcessing;

    feed (record.hpf.frequency, highPassGraph.frequency);
    feed (record.hpf.slope, highPassGraph.slope);

    feed (record.deesser.threshold, deesserGraph.threshold);
    feed (record.deesser.ratio, deesserGraph.ratio);
    feed (record.deesser.frequency, deesserGraph.frequency);
    feed (record.deesser.on, deesserGraph.enabled);

    const auto copyGate = [this] (const NoiseGateParams& p) {
        gateThreshold.set (p.threshold);
        gateHysteresis.set (p.hysteresis);
    };
    const auto copyCompressor = [this] (const CompressorParams& p) {
        compressorThreshold.set (p.threshold);
        compressorRatio.set (p.ratio);
        compressorGain.set (p.makeUpGain);
    };
    graphFeeds.push_back (record.noiseGate.changed.connect (copyGate));
    graphFeeds.push_back (record.compressor.changed.connect (copyCompressor));

    feed (record.eq.lowOn, eqGraph.lowOn);
    feed (record.eq.lowShelf, eqGraph.lowFrequency);
    feed (record.eq.lowGain, eqGraph.lowGain);
    feed (record.eq.lowQ, eqGraph.lowQ);
    feed (record.eq.midOn, eqGraph.midOn);
    feed (record.eq.midBell, eqGraph.midFrequency);
    feed (record.eq.midGain, eqGraph.midGain);
    feed (record.eq.midQ, eqGraph.midQ);
    feed (record.eq.highOn, eqGraph.highOn);
    feed (record.eq.highBell, eqGraph.highFrequency);
    feed (record.eq.highGain, eqGraph.highGain);
    feed (record.eq.highQ, eqGraph.highQ);

    graphFeeds.push_back (channelProcessing.panning.pan.changed.connect ([this] (float) { updateGraphValues(); }));

    copyGate (record.noiseGate.get());
    copyCompressor (record.compressor.get());

    if (&record == &channelProcessing)
        updateGraphValues();

    showSelectedProcessor (useHostedDevice);
}

void AphexProcessingUI::updateGraphValues()
{
    const std::pair<Property<float>*, Property<float>*> positions[] = { { &channelProcessing.panning.pan, &panningGraph.pan },
                                                                        { &channelProcessing.panning.panL, &panningGraph.left },
                                                                        { &channelProcessing.panning.panR, &panningGraph.right } };

    for (const auto& [source, graphInput] : positions)
        if (source->get() <= 1.0f)
            graphInput->set (source->get());
}

void AphexProcessingUI::applyHostedHighPassPreset()
{
    if (hostedDeviceProcessing.hpf.spareFlag1.get())
        hostedDeviceProcessing.hpf.frequency.set (75.0f);
    else if (hostedDeviceProcessing.hpf.spareFlag2.get())
        hostedDeviceProcessing.hpf.frequency.set (150.0f);
}

juce::Component& AphexProcessingUI::graphFor (int processor) const
{
    juce::Component* graphs[] = { const_cast<HighPassGraph*> (&highPassGraph), const_cast<DeesserGraph*> (&deesserGraph),
                                  const_cast<NoiseGateGraph*> (&noiseGateGraph), const_cast<CompressorGraph*> (&compressorGraph),
                                  const_cast<EqGraph*> (&eqGraph), exciterGraph.get(), const_cast<PanningGraph*> (&panningGraph) };
    jassert (processor >= 0 && processor < channelProcessorCount);
    return *graphs[processor];
}

void AphexProcessingUI::showSelectedProcessor (bool useHostedDevice)
{
    const int idx = selectedProcessor.get();

    for (int k = 0; k < channelProcessorCount; ++k)
        panels[(size_t) k]->setVisible (idx == k);

    processorPower->setVisible (idx != processorEqualiser);
    equaliserPower->setVisible (idx == processorEqualiser);

    const auto& record = useHostedDevice ? hostedDeviceProcessing : channelProcessing;
    auto anyShown = false;

    for (int k = 0; k < channelProcessorCount; ++k)
    {
        const auto shown = idx == k && flagOf (k, record, channelProcessing);

        if (k == processorNoiseGate)
            noiseGateGraph.active.set (shown);

        graphFor (k).setVisible (shown);
        anyShown = anyShown || shown;
    }

    deactivatedLabel.setVisible (! anyShown);
}

void AphexProcessingUI::resized()
{
    faceplate.layOut (getWidth(), getHeight(), 0);
    const auto& graphArea = faceplate.graphArea;

    for (int k = 0; k < channelProcessorCount; ++k)
        if (k != processorExciter || exciterGraph != nullptr)
            graphFor (k).setBounds (graphArea);

    deactivatedLabel.setBounds (graphArea);

    if (processorPower != nullptr)
        processorPower->setBounds (faceplate.powerColumn);
    if (equaliserPower != nullptr)
        equaliserPower->setBounds (faceplate.powerColumn);

    auto right = faceplate.rightColumn;
    right.removeFromTop (15);
    const auto rightWidth = right.getWidth();
    const auto selectorRow = right.removeFromTop (44);

    if (selector != nullptr)
        selector->setBounds (selectorRow.reduced ((rightWidth - 338) / 2, 0));

    for (auto& panel : panels)
        if (panel != nullptr)
            panel->setBounds (right);
}

void AphexProcessingUI::paint (juce::Graphics& g)
{
    faceplate.paint (g, getLocalBounds());
}

//==============================================================================
AphexProcessingVL::AphexProcessingVL (Property<ChannelProcessorType>& selected, SyncTree* device, sigslot::signal_st<>& pressedSignal,
                                      Property<bool>& stereo, GuiState& eqModes, Property<bool>& inputSelected,
                                      ChannelState& channel, ChannelState& hosted, Property<bool>& hasProcessing,
                                      Property<bool>& fixedHighPass)
    : AphexProcessingUI (selected, channel, hosted, fixedHighPass),
      pressed (pressedSignal),
      hostedInputSelected (inputSelected),
      hostedDeviceHasProcessing (hasProcessing),
      stereoPan (stereo)
{
    selector = std::make_unique<AphexProcessorSelectorVL> (selected, device, hasProcessing, inputSelected);
    processorPower = std::make_unique<AphexProcessorPowerVL> (selected, channel, hosted, hasProcessing, inputSelected);
    equaliserPower = std::make_unique<AphexEQPowerVL> (selected, channel, hosted, hasProcessing, inputSelected);
    panels[processorHighPass] = std::make_unique<HighPassControlsVL> (device, inputSelected, channel, hosted, hasProcessing, fixedHighPass);
    panels[processorDeEsser] = std::make_unique<DeEssControlsVL> (channel, hosted, hasProcessing, inputSelected);
    panels[processorNoiseGate] = std::make_unique<NoiseGateControlsVL> (channel, hosted, hasProcessing, inputSelected);
    panels[processorCompressor] = std::make_unique<CompressorControlsVL> (channel, hosted, hasProcessing, inputSelected);
    panels[processorEqualiser] = std::make_unique<EQControlsVL> (eqModes, channel, hosted, hasProcessing, inputSelected);
    panels[processorExciter] = std::make_unique<ExciterControlsVL> (channel, hosted, hasProcessing, inputSelected);
    panels[processorPanning] = std::make_unique<PanningControlsVL> (stereo, channel, hasProcessing, inputSelected);
    exciterGraph = std::make_unique<ExciterGraphNonAudioVL> (channel, hosted, hasProcessing, inputSelected);
    addChildren();

    // A press anywhere on the page reaches mouseDown.
    for (auto* child : getChildren())
        child->addMouseListener (this, true);

    processingConnection = hostedDeviceHasProcessing.changed.connect ([this] (bool) { connectSignals(); });
    inputConnection = hostedInputSelected.changed.connect ([this] (bool) { connectSignals(); });

    // The engine's flag outlives the page: the feed ends with it.
    panningGraph.stereo.set (stereoPan.get());
    stereoConnection = stereoPan.changed.connect ([this] (bool on) { panningGraph.stereo.set (on); });

    selectedConnection = selectedProcessor.changed.connect ([this] (ChannelProcessorType) {
        connectSignals();
        showSelectedProcessor (useHosted());
    });
}

AphexProcessingVL::~AphexProcessingVL()
{
    selectedConnection.disconnect();
    stereoConnection.disconnect();
    unbindGraphs();

    for (auto* child : getChildren())
        child->removeMouseListener (this);
}

void AphexProcessingVL::connectSignals()
{
    const auto hosted = useHosted();
    bindGraphs (hosted);

    const auto rule = [this] { return useHosted(); };
    recordConnections.push_back (channelProcessing.panning.panL.changed.connect ([this] (float) { updateGraphValues(); }));
    recordConnections.push_back (channelProcessing.panning.panR.changed.connect ([this] (float) { updateGraphValues(); }));

    if (hosted)
    {
        if (! hostedDeviceHasFixedHighPass.get())
        {
            for (auto* choice : { &hostedDeviceProcessing.hpf.spareFlag1, &hostedDeviceProcessing.hpf.spareFlag2 })
                recordConnections.push_back (choice->changed.connect ([this] (bool) {
                    if (useHosted())
                        applyHostedHighPassPreset();
                }));
            applyHostedHighPassPreset();
        }
        else
        {
            hostedDeviceProcessing.hpf.frequency.set (60.0f);
        }
    }

    auto& record = hosted ? hostedDeviceProcessing : channelProcessing;
    refreshOn (record.hpf.on, rule);
    refreshOn (record.deesser.on, rule);
    refreshOn (record.noiseGate, rule);
    refreshOn (record.compressor, rule);
    refreshOn (record.auralExciter, rule);
    refreshOn (record.bigBottom, rule);
    refreshOn (record.eq.on, rule);

    if (! hosted)
        refreshOn (channelProcessing.panning.on, rule);
}

void AphexProcessingVL::mouseDown (const juce::MouseEvent&)
{
    pressed();
}

//==============================================================================
AphexProcessingPK::AphexProcessingPK (SyncTree* device, Property<int>& source, Property<ChannelProcessorType>& selected,
                                      ChannelState& channel, ChannelState& hosted, Property<bool>& fixedHighPass, GuiState& eqModes)
    : AphexProcessingUI (selected, channel, hosted, fixedHighPass),
      sourceType (source)
{
    selector = std::make_unique<AphexProcessorSelectorPK> (selected, source);
    processorPower = std::make_unique<AphexProcessorPowerPK> (selected, channel, hosted, source);
    equaliserPower = std::make_unique<AphexEQPowerPK> (selected, channel, hosted, source);
    panels[processorHighPass] = std::make_unique<HighPassControlsPK> (source, channel, hosted, fixedHighPass);
    panels[processorDeEsser] = std::make_unique<DeEssControlsPK> (source, channel, hosted);
    panels[processorNoiseGate] = std::make_unique<NoiseGateControlsPK> (device, source, channel, hosted);
    panels[processorCompressor] = std::make_unique<CompressorControlsPK> (source, channel, hosted);
    panels[processorEqualiser] = std::make_unique<EQControlsPK> (eqModes, source, channel, hosted);
    panels[processorExciter] = std::make_unique<ExciterControlsPK> (source, channel, hosted);
    panels[processorPanning] = std::make_unique<PanningControlsPK> (source, channel);
    exciterGraph = std::make_unique<ExciterGraphNonAudioPK> (source, channel, hosted);
    addChildren();

    const auto refresh = [this] {
        connectSignals();
        showSelectedProcessor (useHosted());
    };
    sourceConnection = sourceType.changed.connect ([refresh] (int) { refresh(); });
    selectedConnection = selectedProcessor.changed.connect ([refresh] (ChannelProcessorType) { refresh(); });
}

AphexProcessingPK::~AphexProcessingPK()
{
    selectedConnection.disconnect();
    sourceConnection.disconnect();
    unbindGraphs();
}

void AphexProcessingPK::connectSignals()
{
    const auto hosted = useHosted();
    bindGraphs (hosted);
    const auto rule = [this] { return useHosted(); };

    if (! hosted)
    {
        auto& r = channelProcessing;
        refreshOn (r.hpf.on, rule);
        refreshOn (r.deesser.on, rule);
        refreshOn (r.noiseGate, rule);
        refreshOn (r.compressor, rule);
        refreshOn (r.auralExciter, rule);
        refreshOn (r.bigBottom, rule);
        refreshOn (r.eq.on, rule);
        refreshOn (r.panning.on, rule);
        return;
    }

    auto& r = hostedDeviceProcessing;

    if (hostedDeviceHasFixedHighPass.get())
    {
        r.hpf.frequency.set (60.0f);
        refreshOn (r.hpf.on, rule);
        refreshOn (r.noiseGate, rule);
        refreshOn (r.compressor, rule);
        refreshOn (r.auralExciter, rule);
        refreshOn (r.bigBottom, rule);
        return;
    }

    for (auto* choice : { &r.hpf.spareFlag1, &r.hpf.spareFlag2 })
        recordConnections.push_back (choice->changed.connect ([this] (bool) {
            if (useHosted())
                applyHostedHighPassPreset();
        }));
    applyHostedHighPassPreset();
    refreshOn (r.hpf.on, rule);
}
