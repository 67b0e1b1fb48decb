#pragma once

#include "console/processors/ChannelProcessorType.h"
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
    /** For the variants: installs the rule, the click, and the refreshes on the selected
        processor and both records' power fields. */
    void start (std::function<bool()> useHostedDevice);
    /** Refreshes on every change of one of the rule's inputs. */
    template <typename T>
    void watch (Property<T>& ruleInput)
    {
        connections.push_back (ruleInput.changed.connect ([this] (const T&) { refreshPowerState (rule()); }));
    }

    std::function<bool()> rule;

private:
    ChannelState& recordFor (bool useHostedDevice) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AphexProcessorPowerBase)
};

class AphexProcessorPowerVL final : public AphexProcessorPowerBase
{
public:
    AphexProcessorPowerVL (Property<ChannelProcessorType>& selectedProcessor, ChannelState& channelProcessing,
                           ChannelState& hostedDeviceProcessing, Property<bool>& hostedDeviceHasProcessing,
                           Property<bool>& hostedInputSelected);

    Property<bool>& hostedDeviceHasProcessing;
    Property<bool>& hostedInputSelected;
};

class AphexProcessorPowerPK final : public AphexProcessorPowerBase
{
public:
    AphexProcessorPowerPK (Property<ChannelProcessorType>& selectedProcessor, ChannelState& channelProcessing,
                           ChannelState& hostedDeviceProcessing, Property<int>& sourceType);

    Property<int>& sourceType;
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
    /** For the variants: installs the rule and the refreshes on the selected processor and
        both records' four fields. */
    void start (std::function<bool()> useHostedDevice);
    /** Refreshes on every change of one of the rule's inputs. */
    template <typename T>
    void watch (Property<T>& ruleInput)
    {
        connections.push_back (ruleInput.changed.connect ([this] (const T&) { refreshPowerState (rule()); }));
    }

    std::function<bool()> rule;

private:
    /** The field a switch stands for; null for any other button. */
    Property<bool>* fieldOf (juce::Button* button, ChannelState& record);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AphexEQPowerBase)
};

class AphexEQPowerVL final : public AphexEQPowerBase
{
public:
    AphexEQPowerVL (Property<ChannelProcessorType>& selectedProcessor, ChannelState& channelProcessing,
                    ChannelState& hostedDeviceProcessing, Property<bool>& hostedDeviceHasProcessing,
                    Property<bool>& hostedInputSelected);

    Property<bool>& hostedDeviceHasProcessing;
    Property<bool>& hostedInputSelected;
};

class AphexEQPowerPK final : public AphexEQPowerBase
{
public:
    AphexEQPowerPK (Property<ChannelProcessorType>& selectedProcessor, ChannelState& channelProcessing,
                    ChannelState& hostedDeviceProcessing, Property<int>& sourceType);

    Property<int>& sourceType;
};
