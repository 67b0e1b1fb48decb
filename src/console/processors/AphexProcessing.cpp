#include "console/processors/AphexProcessing.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    // Our APHEX word mark: five block letters on a 136 x 16 box.
    const char* logoSvg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 136 16" width="136" height="16"><g fill="#C2D500">)"
        R"(<path d="M0 16 L9 0 H15 L24 16 H18.5 L16.6 12.4 H7.4 L5.5 16 Z M9.2 8.9 H14.8 L12 3.6 Z"/>)"
        R"(<path d="M29 0 H44 C49.5 0 51 2.4 51 5.4 C51 8.4 49.5 10.8 44 10.8 H34.4 V16 H29 Z M34.4 3.6 V7.2 H43.6 C45.2 7.2 45.8 6.5 45.8 5.4 C45.8 4.3 45.2 3.6 43.6 3.6 Z"/>)"
        R"(<path d="M56 0 H61.4 V6.2 H73.6 V0 H79 V16 H73.6 V9.8 H61.4 V16 H56 Z"/>)"
        R"(<path d="M84 0 H104 V3.6 H89.4 V6.2 H102 V9.8 H89.4 V12.4 H104 V16 H84 Z"/>)"
        R"(<path d="M108 0 H114.6 L121 5.6 L127.4 0 H134 L124.4 8 L134 16 H127.4 L121 10.4 L114.6 16 H108 L117.6 8 Z"/>)"
        R"(</g></svg>)";

    void fillWithGradient (juce::Graphics& g, const juce::Path& path, bool vertical, std::initializer_list<std::pair<double, juce::uint32>> stops)
    {
        const auto b = path.getBounds();
        juce::ColourGradient gradient;
        gradient.point1 = b.getTopLeft();
        gradient.point2 = vertical ? b.getBottomLeft() : b.getTopRight();
        gradient.isRadial = false;

        for (const auto& [position, argb] : stops)
            gradient.addColour (position, juce::Colour (argb));

        g.setGradientFill (gradient);
        g.fillPath (path);
    }

    void addBolt (juce::Path& path, float x, float segmentTop, float segmentBottom, float circleY)
    {
        path.addLineSegment ({ x, segmentTop, x, segmentBottom }, 16.0f);
        path.addEllipse (x - 8.0f, circleY, 16.0f, 16.0f);
    }

    bool flagOf (int processor, const ChannelState& record, const ChannelState& channel)
    {
        switch (processor)
        {
            case processorHighPass: return record.hpfOn.get();
            case processorDeEsser: return record.deesserOn.get();
            case processorNoiseGate: return record.noiseGate.get().enabled != 0;
            case processorCompressor: return record.compressor.get().enabled != 0;
            case processorEqualiser: return record.eqOn.get();
            case processorExciter: return true;
            case processorPanning: return channel.channelPanOn.get();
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

    deactivatedLabel.setOpaque (false);
    deactivatedLabel.setEnabled (false);
    deactivatedLabel.setFont (getFontWithPointHeight (46.0f, false));
    deactivatedLabel.setJustificationType (juce::Justification::centred);
    deactivatedLabel.setColour (juce::Label::textColourId, getColour (70));
    deactivatedLabel.setText (juce::translate ("Deactivated"), juce::dontSendNotification);
    addChildComponent (deactivatedLabel);

    if (auto xml = juce::XmlDocument::parse (logoSvg))
        logo = juce::Drawable::createFromSVG (*xml);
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

    feed (record.hpfFrequency, highPassGraph.frequency);
    feed (record.hpfSlope, highPassGraph.slope);

    feed (record.deesserThreshold, deesserGraph.threshold);
    feed (record.deesserRatio, deesserGraph.ratio);
    feed (record.deesserFrequency, deesserGraph.frequency);
    feed (record.deesserOn, deesserGraph.enabled);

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

    feed (record.eqLowOn, eqGraph.lowOn);
    feed (record.eqLowShelf, eqGraph.lowFrequency);
    feed (record.eqLowGain, eqGraph.lowGain);
    feed (record.eqLowQ, eqGraph.lowQ);
    feed (record.eqMidOn, eqGraph.midOn);
    feed (record.eqMidBell, eqGraph.midFrequency);
    feed (record.eqMidGain, eqGraph.midGain);
    feed (record.eqMidQ, eqGraph.midQ);
    feed (record.eqHighOn, eqGraph.highOn);
    feed (record.eqHighBell, eqGraph.highFrequency);
    feed (record.eqHighGain, eqGraph.highGain);
    feed (record.eqHighQ, eqGraph.highQ);

    graphFeeds.push_back (channelProcessing.channelPan.changed.connect ([this] (float) { updateGraphValues(); }));

    copyGate (record.noiseGate.get());
    copyCompressor (record.compressor.get());

    if (&record == &channelProcessing)
        updateGraphValues();

    showSelectedProcessor (useHostedDevice);
}

void AphexProcessingUI::updateGraphValues()
{
    const std::pair<Property<float>*, Property<float>*> positions[] = { { &channelProcessing.channelPan, &panningGraph.pan },
                                                                        { &channelProcessing.channelPanL, &panningGraph.left },
                                                                        { &channelProcessing.channelPanR, &panningGraph.right } };

    for (const auto& [source, graphInput] : positions)
        if (source->get() <= 1.0f)
            graphInput->set (source->get());
}

void AphexProcessingUI::applyHostedHighPassPreset()
{
    if (hostedDeviceProcessing.hpfLowerOn.get())
        hostedDeviceProcessing.hpfFrequency.set (75.0f);
    else if (hostedDeviceProcessing.hpfHigherOn.get())
        hostedDeviceProcessing.hpfFrequency.set (150.0f);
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
    const auto w = getWidth();
    const auto h = getHeight();

    topStrip = { 0, 0, w, 8 };
    bodyArea = { 0, 8, w, std::max (0, h - 40) };

    auto body = bodyArea;
    auto left = body.removeFromLeft (277);
    const auto leftWidth = left.getWidth();
    const auto powerColumn = body.removeFromLeft (109);
    body.removeFromLeft (11);
    auto right = body;

    logoArea = { leftWidth / 2 - 79, 8, 158, 33 };

    left.removeFromBottom (15);
    graphArea = left.removeFromBottom (237).reduced ((leftWidth - 234) / 2, 0);

    for (int k = 0; k < channelProcessorCount; ++k)
        if (k != processorExciter || exciterGraph != nullptr)
            graphFor (k).setBounds (graphArea);

    deactivatedLabel.setBounds (graphArea);

    if (processorPower != nullptr)
        processorPower->setBounds (powerColumn);
    if (equaliserPower != nullptr)
        equaliserPower->setBounds (powerColumn);

    right.removeFromTop (15);
    const auto rightWidth = right.getWidth();
    const auto selectorRow = right.removeFromTop (44);

    if (selector != nullptr)
        selector->setBounds (selectorRow.reduced ((rightWidth - 338) / 2, 0));

    for (auto& panel : panels)
        if (panel != nullptr)
            panel->setBounds (right);

    const auto fh = (float) h;
    leftRail.clear();
    leftRail.addLineSegment ({ 277.0f, 0.0f, 277.0f, 314.0f }, 16.0f);
    rightRail.clear();
    rightRail.addLineSegment ({ 386.0f, 0.0f, 386.0f, 314.0f }, 16.0f);
    leftTopBolt.clear();
    addBolt (leftTopBolt, 483.0f, 0.0f, 8.0f, 0.0f);
    rightTopBolt.clear();
    addBolt (rightTopBolt, 671.0f, 0.0f, 8.0f, 0.0f);
    bottomBolts.clear();
    addBolt (bottomBolts, 483.0f, fh - 32.0f, fh - 24.0f, fh - 40.0f);
    addBolt (bottomBolts, 671.0f, fh - 32.0f, fh - 24.0f, fh - 40.0f);
}

void AphexProcessingUI::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2d2d2du), 0.0f, 0.0f, juce::Colour (0xff424242u), 0.0f, h, false));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);

    g.setColour (juce::Colour (0xffd4d7d6u));
    g.fillRect (bodyArea);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff5f5f5u), 0.0f, (float) topStrip.getY(), juce::Colour (0xffd4d7d6u), 0.0f,
                                             (float) topStrip.getBottom(), false));
    g.fillRect (topStrip);

    for (const auto* rail : { &leftRail, &rightRail })
        fillWithGradient (g, *rail, false, { { 0.0, 0xffd4d7d6u }, { 0.66, 0xffd9dcdcu }, { 1.0, 0xffb8bbbau } });

    for (const auto* bolt : { &leftTopBolt, &rightTopBolt })
        fillWithGradient (g, *bolt, true, { { 0.0, 0xffd4d7d6u }, { 0.33, 0xffcfd2d1u }, { 0.42, 0xffcdd0cfu }, { 0.8, 0xff8f9291u }, { 1.0, 0xff8f9291u } });

    fillWithGradient (g, bottomBolts, true, { { 0.0, 0xff8f9291u }, { 0.5, 0xffcdd0cfu }, { 0.6, 0xffcfd2d1u }, { 0.8, 0xffd4d7d6u }, { 1.0, 0xffd4d7d6u } });

    g.setColour (juce::Colour (0xff262813u));
    g.fillRoundedRectangle (logoArea.toFloat(), 13.0f);

    if (logo != nullptr)
        logo->drawWithin (g, logoArea.reduced ((logoArea.getWidth() - 135) / 2, (logoArea.getHeight() - 15) / 2).toFloat(),
                          juce::RectanglePlacement::centred, 1.0f);

    g.setColour (getColour (0));
    g.fillRoundedRectangle (graphArea.toFloat(), 7.0f);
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
    recordConnections.push_back (channelProcessing.channelPanL.changed.connect ([this] (float) { updateGraphValues(); }));
    recordConnections.push_back (channelProcessing.channelPanR.changed.connect ([this] (float) { updateGraphValues(); }));

    if (hosted)
    {
        if (! hostedDeviceHasFixedHighPass.get())
        {
            for (auto* choice : { &hostedDeviceProcessing.hpfLowerOn, &hostedDeviceProcessing.hpfHigherOn })
                recordConnections.push_back (choice->changed.connect ([this] (bool) {
                    if (useHosted())
                        applyHostedHighPassPreset();
                }));
            applyHostedHighPassPreset();
        }
        else
        {
            hostedDeviceProcessing.hpfFrequency.set (60.0f);
        }
    }

    auto& record = hosted ? hostedDeviceProcessing : channelProcessing;
    refreshOn (record.hpfOn, rule);
    refreshOn (record.deesserOn, rule);
    refreshOn (record.noiseGate, rule);
    refreshOn (record.compressor, rule);
    refreshOn (record.auralExciter, rule);
    refreshOn (record.bigBottom, rule);
    refreshOn (record.eqOn, rule);

    if (! hosted)
        refreshOn (channelProcessing.channelPanOn, rule);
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
        refreshOn (r.hpfOn, rule);
        refreshOn (r.deesserOn, rule);
        refreshOn (r.noiseGate, rule);
        refreshOn (r.compressor, rule);
        refreshOn (r.auralExciter, rule);
        refreshOn (r.bigBottom, rule);
        refreshOn (r.eqOn, rule);
        refreshOn (r.channelPanOn, rule);
        return;
    }

    auto& r = hostedDeviceProcessing;

    if (hostedDeviceHasFixedHighPass.get())
    {
        r.hpfFrequency.set (60.0f);
        refreshOn (r.hpfOn, rule);
        refreshOn (r.noiseGate, rule);
        refreshOn (r.compressor, rule);
        refreshOn (r.auralExciter, rule);
        refreshOn (r.bigBottom, rule);
        return;
    }

    for (auto* choice : { &r.hpfLowerOn, &r.hpfHigherOn })
        recordConnections.push_back (choice->changed.connect ([this] (bool) {
            if (useHosted())
                applyHostedHighPassPreset();
        }));
    applyHostedHighPassPreset();
    refreshOn (r.hpfOn, rule);
}
