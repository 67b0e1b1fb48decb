#pragma once

#include "processors/ChannelProcessorType.h"
#include "processors/CompressorControls.h"
#include "processors/DeEssControls.h"
#include "processors/EQControls.h"
#include "processors/ExciterControls.h"
#include "processors/HighPassControls.h"
#include "processors/NoiseGateControls.h"
#include "processors/PanningControls.h"
#include "processors/ProcessorFaceplate.h"
#include "processors/ProcessorGraphs.h"
#include "processors/ProcessorPower.h"
#include "processors/ProcessorSelector.h"

#include <array>
#include <memory>
#include <vector>

/** The processor page: one processor of a channel's chain at a time, on a light plate with
    rails, bolts and the APHEX logo. Under the logo the shown processor's graph (or
    "Deactivated" while it is off), beside it the power column (the band switches for the
    equaliser), on the right the selector above the processor's panel.

    The host owns `selectedProcessor` and sets it after building the page; the page shows
    nothing but the selector until then. Graphs follow the record in use one way and never
    write it; panning always follows the channel's own record. Every connection the page makes
    ends with it, so the records and the engine's flags may outlive it. Message thread only. */
class AphexProcessingUI : public juce::Component
{
public:
    static constexpr juce::uint32 graphColour = 0xffbdff00u;

    AphexProcessingUI (Property<ChannelProcessorType>& selectedProcessor, ChannelState& channelProcessing,
                       ChannelState& hostedDeviceProcessing, Property<bool>& hostedDeviceHasFixedHighPass);
    ~AphexProcessingUI() override;

    /** Shows the panel, graph and column of the selected processor. */
    void showSelectedProcessor (bool useHostedDevice);
    /** Passes the channel's pan positions (0 to 1; larger values are ignored) to the graph. */
    void updateGraphValues();
    /** Writes the hosted device's chosen high-pass preset (75 or 150 Hz) into its record. */
    void applyHostedHighPassPreset();

    /** The graph shown for a processor, 0 to 6. */
    juce::Component& graphFor (int processor) const;

    void paint (juce::Graphics&) override;
    void resized() override;

    Property<float> gateThreshold { -45.0f }, gateHysteresis { 0.2f };
    Property<float> compressorThreshold { -20.0f }, compressorRatio { 2.0f }, compressorGain { 2.0f };

    Property<ChannelProcessorType>& selectedProcessor;
    ChannelState& channelProcessing;
    ChannelState& hostedDeviceProcessing;
    Property<bool>& hostedDeviceHasFixedHighPass;

    std::unique_ptr<AphexProcessorSelectorBase> selector;
    std::unique_ptr<AphexProcessorPowerBase> processorPower;
    std::unique_ptr<AphexEQPowerBase> equaliserPower;
    std::array<std::unique_ptr<juce::Component>, channelProcessorCount> panels;

    HighPassGraph highPassGraph { graphColour };
    DeesserGraph deesserGraph { graphColour };
    NoiseGateGraph noiseGateGraph { graphColour };
    CompressorGraph compressorGraph { graphColour };
    EqGraph eqGraph { graphColour };
    std::unique_ptr<ExciterGraphNonAudioBase> exciterGraph;
    PanningGraph panningGraph { graphColour };

    juce::Label deactivatedLabel;
    ProcessorFaceplate faceplate;

protected:
    /** Feeds the graphs from the record named and shows the selected processor. */
    void bindGraphs (bool useHostedDevice);
    /** Ends every feed of the graphs and every watch of the records. */
    void unbindGraphs();
    /** For the variants, once their children exist: adds them hidden (the selector shown). */
    void addChildren();
    /** Re-shows the selected processor on every change of the property. */
    template <typename T>
    void refreshOn (Property<T>& p, std::function<bool()> rule)
    {
        recordConnections.push_back (p.changed.connect ([this, rule] (const T&) { showSelectedProcessor (rule()); }));
    }

    std::vector<sigslot::scoped_connection> recordConnections;
    sigslot::scoped_connection selectedConnection;

private:
    template <typename T>
    void feed (Property<T>& source, Property<T>& graphInput);

    std::vector<sigslot::scoped_connection> graphFeeds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AphexProcessingUI)
};

/** The main and compact consoles' page: a press anywhere on it emits `pressed`. */
class AphexProcessingVL final : public AphexProcessingUI
{
public:
    AphexProcessingVL (Property<ChannelProcessorType>& selectedProcessor, SyncTree* device, sigslot::signal_st<>& pressed,
                       Property<bool>& stereoPan, GuiState& eqModes, Property<bool>& hostedInputSelected,
                       ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing,
                       Property<bool>& hostedDeviceHasProcessing, Property<bool>& hostedDeviceHasFixedHighPass);
    ~AphexProcessingVL() override;

    void connectSignals();
    void mouseDown (const juce::MouseEvent&) override;

    sigslot::signal_st<>& pressed;
    Property<bool>& hostedInputSelected;
    Property<bool>& hostedDeviceHasProcessing;
    Property<bool>& stereoPan;

private:
    bool useHosted() const { return hostedInputSelected.get() && hostedDeviceHasProcessing.get(); }

    sigslot::scoped_connection inputConnection, processingConnection, stereoConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AphexProcessingVL)
};

/** The streamer console's page. */
class AphexProcessingPK final : public AphexProcessingUI
{
public:
    AphexProcessingPK (SyncTree* device, Property<int>& sourceType, Property<ChannelProcessorType>& selectedProcessor,
                       ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing,
                       Property<bool>& hostedDeviceHasFixedHighPass, GuiState& eqModes);
    ~AphexProcessingPK() override;

    void connectSignals();

    Property<int>& sourceType;

private:
    bool useHosted() const { return sourceType.get() == StreamerRecordRule::hostedSourceType; }

    sigslot::scoped_connection sourceConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AphexProcessingPK)
};
