#pragma once

#include "processors/ChannelProcessorType.h"
#include "processors/ProcessorPanel.h"
#include "model/ConsoleStateRecords.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// The columns beside the processor page's graph: the shown processor's power (glyph, push
// button, lamp) and, while the equaliser is shown, its four band switches. Both read what they
// show from the record in use at every refresh and keep no copy of it; the variants differ
// only in the rule that picks that record. Message thread only.

/** A power column: a glyph, a round push button and under it a lamp in a grey disc. It only
    draws; the owner decides what the button switches and when the lamp is lit. */
class PowerColumn : public juce::Component
{
public:
    /** A plain push button: a dark disc in a grey ring with a lit quarter that moves while held. */
    class PowerButton final : public juce::Button
    {
    public:
        PowerButton();

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Rectangle<int> outerCircle, middleCircle, innerCircle;
    };

    PowerColumn();
    ~PowerColumn() override;

    /** Shows the lamp lit or unlit. */
    void updatePowerIcon (bool isOn);

    /** True while the lamp is lit. */
    bool isLampLit() const noexcept { return lampLit; }

    void paint (juce::Graphics&) override;
    void resized() override;

    PowerButton powerButton;
    std::unique_ptr<juce::Drawable> powerGlyph;
    juce::Rectangle<int> glyphArea;
    std::unique_ptr<juce::Drawable> powerIndicator;
    juce::Rectangle<int> indicatorArea, discArea;

private:
    bool lampLit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PowerColumn)
};

/** The shown processor's power column. The equaliser and values outside 0 to 6 show an unlit
    lamp and ignore presses; panning always uses the channel's own record. */
class AphexProcessorPowerBase : public PowerColumn
{
public:
    AphexProcessorPowerBase (Property<ChannelProcessorType>& selectedProcessor, ChannelState& channelProcessing,
                             ChannelState& hostedDeviceProcessing);
    ~AphexProcessorPowerBase() override;

    /** Shows the selected processor's power from the record named. */
    void refreshPowerState (bool useHostedDevice);
    /** Switches the selected processor in the record named. */
    void togglePower (bool useHostedDevice);

    std::vector<sigslot::scoped_connection> connections;
    Property<ChannelProcessorType>& selectedProcessor;
    ChannelState& channelProcessing;
    ChannelState& hostedDeviceProcessing;

protected:
    /** For the variants: installs their rule, the click, and the refreshes on the selected
        processor, both records' power fields and the rule's inputs; then shows the power. */
    void start (RecordRule& variantRule);

private:
    ChannelState& recordFor (bool useHostedDevice) const;

    RecordRule* rule = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AphexProcessorPowerBase)
};

//==============================================================================
/** The equaliser's column: four round switches, from the top the equaliser as a whole, then
    its high, mid and low bands. Each shows its field of the record in use and flips that one
    field when pressed; both only while the equaliser is the selected processor. */
class AphexEQPowerBase : public juce::Component,
                         public juce::Button::Listener
{
public:
    AphexEQPowerBase (Property<ChannelProcessorType>& selectedProcessor, ChannelState& channelProcessing,
                      ChannelState& hostedDeviceProcessing);
    ~AphexEQPowerBase() override;

    /** Shows the four fields of the record named, while the equaliser is selected. */
    void refreshPowerState (bool useHostedDevice);

    void buttonClicked (juce::Button*) override;
    void resized() override;

    Property<ChannelProcessorType>& selectedProcessor;
    ChannelState& channelProcessing;
    ChannelState& hostedDeviceProcessing;
    DeviceConfigButton eqPowerButton, eqHighButton, eqMidButton, eqLowButton;
    std::vector<sigslot::scoped_connection> connections;

protected:
    /** For the variants: installs their rule and the refreshes on the selected processor,
        both records' four fields and the rule's inputs; then shows the switches. */
    void start (RecordRule& variantRule);

private:
    /** The field a switch stands for; null for any other button. */
    Property<bool>* fieldOf (juce::Button* button, ChannelState& record);

    RecordRule* rule = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AphexEQPowerBase)
};

//==============================================================================
/** Either column as the main and compact consoles have it. */
template <typename Column>
class ConsolePowerColumn final : public Column
{
public:
    ConsolePowerColumn (Property<ChannelProcessorType>& selected, ChannelState& channel, ChannelState& hosted,
                        Property<bool>& hostedDeviceHasProcessing, Property<bool>& hostedInputSelected)
        : Column (selected, channel, hosted),
          recordRule (hostedDeviceHasProcessing, hostedInputSelected)
    {
        this->start (recordRule);
    }

private:
    ConsoleRecordRule recordRule;
};

/** Either column as the streamer console has it. */
template <typename Column>
class StreamerPowerColumn final : public Column
{
public:
    StreamerPowerColumn (Property<ChannelProcessorType>& selected, ChannelState& channel, ChannelState& hosted,
                         Property<int>& sourceType)
        : Column (selected, channel, hosted),
          recordRule (sourceType)
    {
        this->start (recordRule);
    }

private:
    StreamerRecordRule recordRule;
};

using AphexProcessorPowerVL = ConsolePowerColumn<AphexProcessorPowerBase>;
using AphexProcessorPowerPK = StreamerPowerColumn<AphexProcessorPowerBase>;
using AphexEQPowerVL = ConsolePowerColumn<AphexEQPowerBase>;
using AphexEQPowerPK = StreamerPowerColumn<AphexEQPowerBase>;
