#pragma once

#include "processors/ProcessorPanel.h"

/** Where the channel sits in the stereo image: one "PAN" knob, or on the consoles "LEFT" and
    "RIGHT" for a channel that pans its two sides apart. It always edits the current channel's
    record, whatever the hosted device: panning is the console's own. The knobs read 0..100
    over the record's 0..1, and are disabled and faded while panning is off. */
class PanningControlsBase : public juce::Component
{
public:
    explicit PanningControlsBase (ChannelState& channelProcessing);
    ~PanningControlsBase() override;

    /** Applies the on flag (and on the consoles the stereo flag) and lays out again. */
    virtual void refreshEnabled (bool panningOn) = 0;
    /** Attaches to the record and shows its values; the variants add the on flag. */
    virtual void connectToChannel();

    void resized() override;

    ChannelState& channelProcessing;
    PanRotary panKnob, leftKnob, rightKnob;

protected:
    /** The variants' attach: drops the ties, follows the on flag, then the base attach. */
    void reconnect();

private:
    void disconnectAll();

    sigslot::scoped_connection onConnection;
    sigslot::scoped_connection fieldConnections[3], knobConnections[3];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanningControlsBase)
};

/** The consoles' panning panel: "LEFT" and "RIGHT" in the two halves while the channel pans
    its sides apart, else "PAN" in the middle. */
class PanningControlsVL final : public PanningControlsBase
{
public:
    PanningControlsVL (Property<bool>& stereoPan, ChannelState& channelProcessing, Property<bool>& hostedDeviceHasProcessing,
                       Property<bool>& hostedInputSelected);
    ~PanningControlsVL() override;

    void refreshEnabled (bool panningOn) override;
    void connectToChannel() override;
    void resized() override;

    Property<bool>& stereoPan;

private:
    ConsoleRecordRule rule;
    sigslot::scoped_connection stereoConnection;
};

/** The streamer console's panning panel: "PAN" only. */
class PanningControlsPK final : public PanningControlsBase
{
public:
    PanningControlsPK (Property<int>& sourceType, ChannelState& channelProcessing);

    void refreshEnabled (bool panningOn) override;
    void connectToChannel() override;

private:
    StreamerRecordRule rule;
};
