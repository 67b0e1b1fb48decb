#include "console/pads/PitchShiftInterface.h"

#include "ui/toolkit/lookandfeel/EffectKnobLookAndFeels.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <cmath>

PitchShiftFace::PowerSwitch::PowerSwitch()
{
    for (auto* l : { &onLabel, &offLabel })
    {
        setUpLabel (*l, juce::translate (l == &onLabel ? "ON" : "OFF"), 17.5f, false, getColour (64), juce::Justification::centredLeft);
        addAndMakeVisible (*l);
    }
}

void PitchShiftFace::PowerSwitch::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    slotBounds = { juce::jmin (w, 41.0f), (h - 74.0f) / 2.0f, juce::jmax (juce::jmin (w - 41.0f, 32.0f), 0.0f), 74.0f };

    const auto centre = slotBounds.getCentre();
    knobBounds = { centre.x - 14.0f, centre.y + (getState() ? -74.0f : 74.0f) / 4.0f - 16.0f, 28.0f, 32.0f };

    const auto labelX = juce::roundToInt (slotBounds.getRight() + 4.0f);
    const auto labelW = juce::jmax (0, getWidth() - labelX);
    onLabel.setBounds (labelX, juce::roundToInt (h / 2.0f - 18.5f - 15.0f), labelW, 30);
    offLabel.setBounds (labelX, juce::roundToInt (h / 2.0f + 18.5f - 15.0f), labelW, 30);
}

void PitchShiftFace::PowerSwitch::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (getColour (0));
    g.fillRoundedRectangle (slotBounds, 2.5f);
    g.setColour (juce::Colour (0xffb0b0b0));
    g.fillRoundedRectangle (knobBounds, 2.5f);
}

//==============================================================================
PitchShiftFace::PitchShiftFace()
    : VoiceEffectFace (std::make_unique<PowerSwitch>()),
      title (EffectArtwork::load ("pitchshift-title")),
      knobLook (std::make_unique<PitchShiftLookAndFeel>())
{
    const juce::Colour cyan (0xff00d1ff);
    setUpLabel (coarseLabel, juce::translate ("Coarse"), 18.5f, false, cyan);
    setUpLabel (fineLabel, juce::translate ("Fine"), 18.5f, false, cyan);
    setUpLabel (unitLabel, juce::translate ("Semitones"), 18.5f, false, cyan);
    setUpLabel (valueLabel, {}, 37.0f, false, cyan);
    // The readout is what a screen reader reads for the value.
    valueLabel.setAccessible (true);
    valueLabel.setDescription (juce::translate ("Semitones"));

    for (auto* l : { &coarseLabel, &fineLabel, &unitLabel, &valueLabel })
        addAndMakeVisible (*l);

    // The slider's own default arc.
    setUpKnob (coarseKnob, *knobLook, 216.0f, 504.0f, 1.0, juce::translate ("Coarse grain"));
    setUpKnob (fineKnob, *knobLook, 216.0f, 504.0f, 1.0, juce::translate ("Fine grain"));
    coarseKnob.setRange (-12.0, 12.0, 1.0);
    fineKnob.setRange (-12.0, 12.0, 0.1);
}

PitchShiftFace::~PitchShiftFace()
{
    coarseKnob.setLookAndFeel (nullptr);
    fineKnob.setLookAndFeel (nullptr);
    unbind();
}

juce::String PitchShiftFace::readout (float semitones)
{
    // The sign comes first and alone, so that a negative zero reads "+0.0".
    const auto negative = semitones < 0.0f && juce::roundToInt (semitones * 10.0f) != 0;
    return (negative ? "-" : "+") + juce::String (std::abs (semitones), 1);
}

void PitchShiftFace::bindTo (VlSyncEffects::EffectsParameters<0>& set)
{
    auto& semitones = set.pitchShift.pitchShiftSemitones;
    bindControls (set.pitchShift.pitchShiftOn, { { &semitones, &coarseKnob, 1.0f, true }, { &semitones, &fineKnob, 1.0f, true } });
}

void PitchShiftFace::knobFollowed (const KnobLink&, float shown)
{
    valueLabel.setText (readout (shown), juce::dontSendNotification);
}

void PitchShiftFace::switchingOn()
{
    auto& set = *getParameters();
    switchOff (set.robot.robotOn, set.voiceDisguise.voiceDisguiseOn);
}

void PitchShiftFace::resized()
{
    auto area = getLocalBounds();
    area.removeFromTop (14);
    titleStripBounds = area.removeFromTop (47);
    titleBounds = titleStripBounds.withSizeKeepingCentre (230, 41);

    const auto gap = juce::jmax (0, (area.getHeight() - 116) / 2);
    area.removeFromTop (gap);
    area.removeFromBottom (gap);
    auto block = area;

    const auto column = [&] (int width, juce::Slider& knob, juce::Label& caption, juce::Rectangle<int>& captionBounds) {
        auto c = block.removeFromRight (width);
        knob.setBounds (c.withHeight (juce::jmin (c.getHeight(), 79)));
        captionBounds = c.removeFromBottom (28);
        caption.setBounds (captionBounds);
    };

    block.removeFromRight (46);
    column (109, fineKnob, fineLabel, fineCaptionBounds);
    block.removeFromRight (20);
    valueAreaBounds = block.removeFromRight (310);
    auto value = valueAreaBounds;
    value.removeFromBottom (23);
    unitLabel.setBounds (value.removeFromBottom (27));
    valueLabel.setBounds (value);
    block.removeFromRight (20);
    column (109, coarseKnob, coarseLabel, coarseCaptionBounds);

    powerSwitch->setBounds (block);
}

void PitchShiftFace::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff494949));
    g.setColour (juce::Colour (0xff1e1e1e));
    g.fillRect (titleStripBounds);
    EffectArtwork::drawFitted (g, *title, titleBounds);

    g.setColour (getColour (0));

    for (auto r : { fineCaptionBounds, valueAreaBounds, coarseCaptionBounds })
        g.fillRoundedRectangle (r.toFloat(), 2.5f);
}

//==============================================================================
PitchShiftInterface::PitchShiftInterface (SyncTree* tree, Property<int>& selectedPadIndex, SyncArray::Indexed<VlSyncTypes::Pad>& pads)
    : PadEffectEditor (tree, selectedPadIndex, pads)
{
}
