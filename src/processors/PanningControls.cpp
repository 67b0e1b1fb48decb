#include "processors/PanningControls.h"

PanningControlsBase::PanningControlsBase (ChannelState& channel)
    : channelProcessing (channel),
      panKnob (processorKnobName ("PAN")),
      leftKnob (processorKnobName ("LEFT")),
      rightKnob (processorKnobName ("RIGHT"))
{
    setOpaque (false);

    for (auto* knob : { &panKnob, &leftKnob, &rightKnob })
    {
        styleProcessorRotary (*knob);
        addChildComponent (*knob);
    }

    PanningControlsBase::connectToChannel();
}

PanningControlsBase::~PanningControlsBase()
{
    disconnectAll();
}

void PanningControlsBase::connectToChannel()
{
    const std::pair<Property<float>*, PanRotary*> pairs[] = { { &channelProcessing.panning.pan, &panKnob },
                                                              { &channelProcessing.panning.panL, &leftKnob },
                                                              { &channelProcessing.panning.panR, &rightKnob } };
    int i = 0;

    for (auto [field, knob] : pairs)
    {
        fieldConnections[i] = field->changed.connect ([k = knob] (float v) { k->value.set (v * 100.0f); });

        // The echo of a shown value is the value already stored (in the knob's units), and
        // writes nothing even where the unit round trip is inexact.
        knobConnections[i] = knob->value.changed.connect ([f = field] (float x) {
            if (f->get() * 100.0f != x)
                f->set (x / 100.0f);
        });
        ++i;
    }

    for (auto [field, knob] : pairs)
        knob->value.set (field->get() * 100.0f);
}

void PanningControlsBase::disconnectAll()
{
    onConnection.disconnect();

    for (auto& c : fieldConnections)
        c.disconnect();

    for (auto& c : knobConnections)
        c.disconnect();
}

void PanningControlsBase::reconnect()
{
    disconnectAll();
    onConnection = channelProcessing.panning.on.changed.connect ([this] (bool on) { refreshEnabled (on); });
    refreshEnabled (channelProcessing.panning.on.get());
    PanningControlsBase::connectToChannel();
}

void PanningControlsBase::resized()
{
    const int w = getWidth(), h = getHeight();
    const int top = juce::jmin (h, 25);
    panKnob.setBounds ((w - 76) / 2, top, 76, h - top);
}

//==============================================================================
PanningControlsVL::PanningControlsVL (Property<bool>& stereo, ChannelState& channel, Property<bool>& hostedDeviceHasProcessing,
                                      Property<bool>& hostedInputSelected)
    : PanningControlsBase (channel),
      stereoPan (stereo),
      rule (hostedDeviceHasProcessing, hostedInputSelected)
{
    // The rule's inputs only re-attach: panning never moves to the hosted device's record.
    rule.whenChanged ([this] { connectToChannel(); });
    stereoConnection = stereoPan.changed.connect ([this] (bool) { refreshEnabled (channelProcessing.panning.on.get()); });
    reconnect();
}

PanningControlsVL::~PanningControlsVL()
{
    stereoConnection.disconnect();
}

void PanningControlsVL::connectToChannel()
{
    reconnect();
}

void PanningControlsVL::refreshEnabled (bool on)
{
    const bool stereo = stereoPan.get();
    panKnob.setVisible (! stereo);
    leftKnob.setVisible (stereo);
    rightKnob.setVisible (stereo);

    for (auto* knob : { &panKnob, &leftKnob, &rightKnob })
        showProcessorOn (*knob, on);

    resized();
}

void PanningControlsVL::resized()
{
    if (! stereoPan.get())
    {
        PanningControlsBase::resized();
        return;
    }

    const int w = getWidth(), h = getHeight();
    const int top = juce::jmin (h, 25);
    const int half = w / 2;
    leftKnob.setBounds ((half - 58) / 2, top, 58, h - top);
    rightKnob.setBounds (half + (w - half - 58) / 2, top, 58, h - top);
}

//==============================================================================
PanningControlsPK::PanningControlsPK (Property<int>& sourceType, ChannelState& channel)
    : PanningControlsBase (channel),
      rule (sourceType)
{
    panKnob.setVisible (true);
    leftKnob.setVisible (false);
    rightKnob.setVisible (false);
    rule.whenChanged ([this] { connectToChannel(); });
    reconnect();
}

void PanningControlsPK::connectToChannel()
{
    reconnect();
}

void PanningControlsPK::refreshEnabled (bool on)
{
    showProcessorOn (panKnob, on);
    resized();
}
