#pragma once

#include "processors/RotaryKinds.h"
#include "model/ConsoleStateRecords.h"

#include <functional>
#include <memory>

// What the processor control panels share: the knobs' look, their names, the rule that picks
// which processing record a panel edits, and the base that holds the two records.
//
// A panel never talks to a console. It edits the observables of a channel processing record,
// which the console's model keeps in step with the console, and shows what comes back
// through the same observables. Message thread only.

/** The processor look: grey inner disc, accent arc, black outer disc, the 16-point labels in
    their greys, and the knurled knob thumb. */
void styleProcessorRotary (ParameterRotary& knob);

/** The processor knob thumb: a 61 x 61 drawing of a dark knurled disc with a shaded cap. */
std::unique_ptr<juce::Drawable> createProcessorKnobThumb();

/** A knob's name as shown: translated, then upper case. */
juce::String processorKnobName (const juce::String& text);

/** Shows a panel element on or off: enabled and opaque, or disabled and at 0.4. */
void showProcessorOn (juce::Component& c, bool on);

/** Adds the "Deactivated" caption a panel shows in place of its graphs while its processor is
    off: centred, 46-point, in the theme's grey, hidden until the panel shows it. */
void addDeactivatedLabel (juce::Component& panel, juce::Label& label);

/** Ties a knob to a record field both ways: the knob takes the field's value now, then each
    follows the other, and a change crosses once (the field is stored once per step). */
void bindKnob (Property<float>& field, ParameterRotary& knob);
void unbindKnob (Property<float>& field, ParameterRotary& knob);

/** The grid the compressor, de-esser, equaliser and noise gate panels share: an 18-pixel band
    on top, two columns of half the width, rows of up to 58 pixels with gaps of up to 11. */
struct ProcessorGrid
{
    explicit ProcessorGrid (juce::Rectangle<int> panel);

    /** Row 0 to 2, column 0 (left) or 1 (right). */
    juce::Rectangle<int> cell (int row, int column) const;

    /** Puts the components in the cells row by row, left then right. */
    void place (std::initializer_list<juce::Component*> inReadingOrder) const;

    int leftWidth, rightWidth;
    int rowY[3], rowHeight[3];
};

//==============================================================================
/** Which of the two processing records is in use, asked afresh at every use. */
class RecordRule
{
public:
    virtual ~RecordRule() = default;

    /** True: the hosted device's record; false: the current channel's. */
    virtual bool usesHostedDevice() const = 0;

    /** Runs the action after every change of the rule's inputs, for as long as the rule
        lives. */
    virtual void whenChanged (std::function<void()> action) = 0;
};

/** The main and compact consoles: the hosted device's record while the current channel's
    source is the second USB input and the device there has processing of its own. The two
    flags are the property engine's. */
class ConsoleRecordRule final : public RecordRule
{
public:
    ConsoleRecordRule (Property<bool>& hostedDeviceHasProcessing, Property<bool>& hostedInputSelected);

    bool usesHostedDevice() const override;
    void whenChanged (std::function<void()> action) override;

    Property<bool>& hostedDeviceHasProcessing;
    Property<bool>& hostedInputSelected;

private:
    sigslot::scoped_connection processingConnection, inputConnection;
};

/** The streamer console: the hosted device's record while the configured channel's source
    type is 6 (its hosted USB input). */
class StreamerRecordRule final : public RecordRule
{
public:
    /** The source type of the channel being configured; 6 is the hosted USB input. */
    static constexpr int hostedSourceType = 6;

    explicit StreamerRecordRule (Property<int>& sourceType);

    bool usesHostedDevice() const override;
    void whenChanged (std::function<void()> action) override;

    Property<int>& sourceType;

private:
    sigslot::scoped_connection sourceConnection;
};

//==============================================================================
/** The base of every processor panel: the two records (borrowed), the rule its variant
    installs, and the record in use. A panel paints nothing itself and is not opaque. */
class ProcessorPanel : public juce::Component
{
public:
    ProcessorPanel (ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing);
    ~ProcessorPanel() override;

    /** Attaches the panel to the record in use and shows its values. */
    virtual void connectToChannel() = 0;

    /** The record the rule picks now (the current channel's before a rule is installed). */
    ChannelState& recordInUse() const;

    ChannelState& channelProcessing;
    ChannelState& hostedDeviceProcessing;

protected:
    /** For the variants' constructors: installs their rule, re-attaches on every change of its
        inputs, and attaches once. */
    void start (RecordRule& variantRule);

    /** A variant has installed its rule. */
    bool isStarted() const noexcept { return installedRule != nullptr; }

    /** Styles the knob and adds it visible. */
    void addKnob (ParameterRotary& knob);

    /** For the panels whose processor has one observable per parameter: the knob tied to
        each field. */
    struct BoundKnob
    {
        ParameterRotary* knob;
        /** The knob's field in a record. */
        Property<float>& (*field) (ChannelState&);
    };

    /** A knob's field: `member` of the record's processing group `group`. */
    template <auto group, auto member>
    static Property<float>& groupField (ChannelState& record)
    {
        return (record.*group).*member;
    }

    /** Ties every bound knob to its field of the record, in order (fields first). */
    void bindKnobsTo (ChannelState& record);
    /** Unties every bound knob from both records. */
    void unbindKnobs();

    std::vector<BoundKnob> boundKnobs;

private:
    RecordRule* installedRule = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessorPanel)
};

/** A panel on the two records as the main and compact consoles have it. */
template <typename Panel>
class ConsoleProcessorPanel final : public Panel
{
public:
    ConsoleProcessorPanel (ChannelState& channel, ChannelState& hosted, Property<bool>& hostedDeviceHasProcessing,
                           Property<bool>& hostedInputSelected)
        : Panel (channel, hosted),
          rule (hostedDeviceHasProcessing, hostedInputSelected)
    {
        this->start (rule);
    }

private:
    ConsoleRecordRule rule;
};

/** The same panel as the streamer console has it. */
template <typename Panel>
class StreamerProcessorPanel final : public Panel
{
public:
    StreamerProcessorPanel (Property<int>& sourceType, ChannelState& channel, ChannelState& hosted)
        : Panel (channel, hosted),
          rule (sourceType)
    {
        this->start (rule);
    }

private:
    StreamerRecordRule rule;
};
