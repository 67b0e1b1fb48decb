#include "processors/ProcessorPanel.h"

#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

void styleProcessorRotary (ParameterRotary& knob)
{
    knob.setKnobColour (juce::Colour (0xff414141));
    knob.setValueColour (juce::Colour (0xffbdff00));
    knob.setBackgroundColour (juce::Colour (0xff000000));

    knob.nameLabel.setFont (getFontWithPointHeight (16.0f, true));
    knob.nameLabel.setColour (juce::Label::textColourId, juce::Colour (0xff121212));
    knob.valueLabel.setFont (getFontWithPointHeight (16.0f, false));
    knob.valueLabel.setColour (juce::Label::textColourId, juce::Colour (0xff6b6b6b));

    knob.setOwnedComponent (createProcessorKnobThumb());
}

std::unique_ptr<juce::Drawable> createProcessorKnobThumb()
{
    return VelmaroResources::createDrawable ("knobs/processor-knob.svg");
}

juce::String processorKnobName (const juce::String& text)
{
    return juce::translate (text).toUpperCase();
}

void showProcessorOn (juce::Component& c, bool on)
{
    c.setEnabled (on);
    c.setAlpha (on ? 1.0f : 0.4f);
}

void addDeactivatedLabel (juce::Component& panel, juce::Label& label)
{
    label.setOpaque (false);
    label.setEnabled (false);
    label.setFont (getFontWithPointHeight (46.0f, false));
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, getColour (70));
    label.setText (juce::translate ("Deactivated"), juce::dontSendNotification);
    panel.addChildComponent (label);
}

void bindKnob (Property<float>& field, ParameterRotary& knob)
{
    // The knob is bound as the first side: a change from either end then stores the field at
    // most once, where the other order would store it a second time on its way back.
    knob.value.set (field.get());
    bindProperties (knob.value, field);
}

void unbindKnob (Property<float>& field, ParameterRotary& knob)
{
    unbindProperties (knob.value, field);
}

//==============================================================================
ProcessorGrid::ProcessorGrid (juce::Rectangle<int> panel)
{
    const int w = panel.getWidth(), h = panel.getHeight();
    const int top = juce::jmin (h, 18);
    int left = h - top;
    int y = top;

    leftWidth = w / 2;
    rightWidth = w - leftWidth;

    for (int row = 0; row < 3; ++row)
    {
        if (row > 0)
        {
            const int gap = juce::jmin (left, 11);
            y += gap;
            left -= gap;
        }

        rowY[row] = y;
        rowHeight[row] = juce::jmin (left, 58);
        y += rowHeight[row];
        left -= rowHeight[row];
    }
}

juce::Rectangle<int> ProcessorGrid::cell (int row, int column) const
{
    return { column == 0 ? 0 : leftWidth, rowY[row], column == 0 ? leftWidth : rightWidth, rowHeight[row] };
}

void ProcessorGrid::place (std::initializer_list<juce::Component*> inReadingOrder) const
{
    jassert (inReadingOrder.size() <= 6);
    int index = 0;

    for (auto* component : inReadingOrder)
    {
        component->setBounds (cell (index / 2, index % 2));
        ++index;
    }
}

//==============================================================================
ConsoleRecordRule::ConsoleRecordRule (Property<bool>& hasProcessing, Property<bool>& inputSelected)
    : hostedDeviceHasProcessing (hasProcessing),
      hostedInputSelected (inputSelected)
{
}

bool ConsoleRecordRule::usesHostedDevice() const
{
    return hostedDeviceHasProcessing.get() && hostedInputSelected.get();
}

void ConsoleRecordRule::whenChanged (std::function<void()> action)
{
    processingConnection = hostedDeviceHasProcessing.changed.connect ([action] (bool) { action(); });
    inputConnection = hostedInputSelected.changed.connect ([action] (bool) { action(); });
}

StreamerRecordRule::StreamerRecordRule (Property<int>& type)
    : sourceType (type)
{
}

bool StreamerRecordRule::usesHostedDevice() const
{
    return sourceType.get() == hostedSourceType;
}

void StreamerRecordRule::whenChanged (std::function<void()> action)
{
    sourceConnection = sourceType.changed.connect ([action] (int) { action(); });
}

//==============================================================================
ProcessorPanel::ProcessorPanel (ChannelState& channel, ChannelState& hosted)
    : channelProcessing (channel),
      hostedDeviceProcessing (hosted)
{
    setOpaque (false);
}

ProcessorPanel::~ProcessorPanel() = default;

ChannelState& ProcessorPanel::recordInUse() const
{
    return installedRule != nullptr && installedRule->usesHostedDevice() ? hostedDeviceProcessing : channelProcessing;
}

void ProcessorPanel::start (RecordRule& variantRule)
{
    installedRule = &variantRule;
    installedRule->whenChanged ([this] { connectToChannel(); });
    connectToChannel();
}

void ProcessorPanel::addKnob (ParameterRotary& knob)
{
    styleProcessorRotary (knob);
    addAndMakeVisible (knob);
}

void ProcessorPanel::bindKnobsTo (ChannelState& record)
{
    for (auto& b : boundKnobs)
        bindKnob (b.field (record), *b.knob);
}

void ProcessorPanel::unbindKnobs()
{
    // Either record may be the one attached before; untying a pair never tied does nothing.
    for (auto* record : { &hostedDeviceProcessing, &channelProcessing })
        for (auto& b : boundKnobs)
            unbindKnob (b.field (*record), *b.knob);
}
