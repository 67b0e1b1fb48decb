#include "console/processing/lists/ProcessingBasicControls.h"

#include "console/setup/ConfigRotarySlider.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/EffectKnobLookAndFeels.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    constexpr int knobSize = 85;

    /** The record's depth, sparkle and punch, in the knobs' order. */
    std::array<Property<juce::uint8>*, 3> voiceControls (ChannelState& record)
    {
        return { &record.depth, &record.sparkle, &record.punch };
    }
}

ProcessingBasicControls::ProcessingBasicControls (ChannelState& channel, ChannelState& hosted)
    : channelProcessing (channel),
      hostedDeviceProcessing (hosted)
{
    const char* names[] = { "Depth", "Sparkle", "Punch" };

    for (int i = 0; i < 3; ++i)
    {
        knobs[(size_t) i] = std::make_unique<ConfigRotarySlider> (i);
        labels[(size_t) i] = std::make_unique<juce::Label> (juce::String(), juce::translate (names[i]));
    }

    lookAndFeel = std::make_unique<ASLookAndFeel>();

    for (int i = 0; i < 3; ++i)
    {
        auto& label = *labels[(size_t) i];
        label.setEditable (false, false, false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, getColour (64));
        label.setFont (getFontWithPointHeight (16.0f, false));
        addAndMakeVisible (label);

        auto& knob = *knobs[(size_t) i];
        knob.setLookAndFeel (lookAndFeel.get());
        knob.getSlider().setLookAndFeel (lookAndFeel.get());
        knob.setDescription (label.getText());
        knob.getSlider().setDescription (label.getText());
        knob.setRange (0.0, 100.0, 1.0);
        knob.addMouseListener (this, true);
        addAndMakeVisible (knob);
    }
}

ProcessingBasicControls::~ProcessingBasicControls()
{
    for (auto& knob : knobs)
    {
        knob->removeMouseListener (this);
        knob->getSlider().setLookAndFeel (nullptr);
        knob->setLookAndFeel (nullptr);
    }

    lookAndFeel.reset();
}

void ProcessingBasicControls::unbindFromChannels()
{
    for (auto* record : { &hostedDeviceProcessing, &channelProcessing })
    {
        const auto controls = voiceControls (*record);

        for (size_t i = 0; i < 3; ++i)
            unbindProperties (*controls[i], knobs[i]->value);
    }

    boundRecord = nullptr;
}

void ProcessingBasicControls::bindTo (ChannelState& record)
{
    const auto controls = voiceControls (record);

    for (size_t i = 0; i < 3; ++i)
        bindProperties (*controls[i], knobs[i]->value);

    boundRecord = &record;
}

void ProcessingBasicControls::setBypassed (bool bypassed)
{
    for (auto& knob : knobs)
    {
        knob->setEnabled (! bypassed);
        knob->repaint();
    }

    lookAndFeel->setShowValueArc (! bypassed);
    const auto alpha = bypassed ? 0.4f : 1.0f;

    if (getAlpha() != alpha)
        setAlpha (alpha);
}

void ProcessingBasicControls::resized()
{
    const auto w = getWidth();
    const auto h = juce::jmax (0, getHeight());
    const auto first = juce::jmin (w, w / 3);
    const auto second = juce::jmin (w - first, w / 3);
    const int widths[] = { first, second, w - first - second };
    auto left = 0;

    for (size_t i = 0; i < 3; ++i)
    {
        const auto column = widths[i];
        const auto knobX = left + (column - knobSize) / 2;
        knobs[i]->setBounds (knobX, (h - knobSize) / 2, knobSize, knobSize);

        // As wide as the column, narrowed equally on both sides towards the knob.
        const auto labelWidth = knobSize + (column - knobSize) % 2;
        const auto centreX = knobX + knobSize / 2;
        labels[i]->setBounds (juce::Rectangle<int> (labelWidth, 20).withCentre ({ centreX, h / 2 + 52 }));
        left += column;
    }
}

//==============================================================================
ProcessingBasicControlsVL::ProcessingBasicControlsVL (sigslot::signal_st<>& pressedSignal, ChannelState& channel, ChannelState& hosted,
                                                      Property<bool>& hasProcessing, Property<bool>& inputSelected)
    : ProcessingBasicControls (channel, hosted),
      pressed (pressedSignal),
      hostedDeviceHasProcessing (hasProcessing),
      hostedInputSelected (inputSelected)
{
    processingConnection = hostedDeviceHasProcessing.changed.connect ([this] (bool) { updateBinding(); });
    inputConnection = hostedInputSelected.changed.connect ([this] (bool) { updateBinding(); });
    updateBinding();
}

ProcessingBasicControlsVL::~ProcessingBasicControlsVL()
{
    processingConnection.disconnect();
    inputConnection.disconnect();
    unbindFromChannels();
}

void ProcessingBasicControlsVL::updateBinding()
{
    unbindFromChannels();
    bindTo (hostedDeviceHasProcessing.get() && hostedInputSelected.get() ? hostedDeviceProcessing : channelProcessing);
}

void ProcessingBasicControlsVL::mouseDown (const juce::MouseEvent&)
{
    pressed();
}

//==============================================================================
ProcessingBasicControlsPK::ProcessingBasicControlsPK (Property<int>& source, ChannelState& channel, ChannelState& hosted)
    : ProcessingBasicControls (channel, hosted),
      sourceType (source)
{
    sourceConnection = sourceType.changed.connect ([this] (int) { updateBinding(); });
    updateBinding();
}

ProcessingBasicControlsPK::~ProcessingBasicControlsPK()
{
    sourceConnection.disconnect();
    unbindFromChannels();
}

void ProcessingBasicControlsPK::updateBinding()
{
    unbindFromChannels();
    const auto t = sourceType.get();

    if (t == 6)
        bindTo (hostedDeviceProcessing);
    else if (t >= 0 && t <= 3)
        bindTo (channelProcessing);
}
