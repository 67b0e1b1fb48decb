#include "console/pads/MegaPhoneInterface.h"

#include "ui/toolkit/lookandfeel/CachedShadows.h"
#include "ui/toolkit/lookandfeel/EffectKnobLookAndFeels.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <cmath>

void MegaPhoneFace::PowerButton::resized()
{
    const auto w = getWidth();
    const auto inner = juce::jmax (getHeight() - 10, 0);
    const auto d = juce::jmin (inner, 35);
    buttonBounds = juce::Rectangle<int> ((w - 35) / 2, inner + 5 - d, 35, d).toFloat();
    lampBounds = juce::Rectangle<int> ((w - 7) / 2, 5, 7, juce::jmax (juce::jmin (inner - d, 7), 0)).toFloat();
}

void MegaPhoneFace::PowerButton::paintButton (juce::Graphics& g, bool, bool down)
{
    auto face = getColour (229);

    if (down)
        face = juce::Colour::fromFloatRGBA (face.getFloatRed() * 0.71428573f, face.getFloatGreen() * 0.71428573f,
                                            face.getFloatBlue() * 0.71428573f, face.getFloatAlpha());

    const auto centre = buttonBounds.getCentre();
    g.setGradientFill (juce::ColourGradient (face, centre, getColour (0), { buttonBounds.getRight(), centre.y }, true));
    g.fillEllipse (buttonBounds);

    if (getState())
    {
        juce::Path lamp;
        lamp.addEllipse (lampBounds);
        drawCachedShadow (g, juce::DropShadow (getColour (231).withAlpha ((juce::uint8) 0xcc), 4, {}), lamp);
    }

    g.setColour (getColour (getState() ? 231 : 230));
    g.fillEllipse (lampBounds);
}

//==============================================================================
MegaPhoneFace::MegaPhoneFace()
    : VoiceEffectFace (std::make_unique<PowerButton>()),
      illustration (EffectArtwork::load ("megaphone")),
      title (EffectArtwork::load ("megaphone-title")),
      knobLook (std::make_unique<MegaPhoneLookAndFeel>())
{
    setUpLabel (powerLabel, juce::translate ("POWER"), 14.5f, true, getColour (64));
    setUpLabel (intensityLabel, juce::translate ("INTENSITY"), 14.5f, true, getColour (228));
    addAndMakeVisible (powerLabel);
    addAndMakeVisible (intensityLabel);

    setUpKnob (intensityKnob, *knobLook, 225.0f, 495.0f, 1.0, juce::translate ("Intensity"));
    intensityKnob.setRange (0.0, 1.0, 1.0 / 9.0);

    for (int i = 0; i < numSteps; ++i)
    {
        auto& label = scaleLabels[(size_t) i];
        setUpLabel (label, juce::String (i + 1), 13.5f, true, getColour (228));
        addAndMakeVisible (label);
    }
}

MegaPhoneFace::~MegaPhoneFace()
{
    intensityKnob.setLookAndFeel (nullptr);
    unbind();
}

void MegaPhoneFace::bindTo (VlSyncEffects::EffectsParameters<0>& set)
{
    bindControls (set.distortion.distortionOn, { { &set.distortion.distortionIntensity, &intensityKnob, 1.0f } });
}

void MegaPhoneFace::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    backgroundGradient = juce::ColourGradient (juce::Colour (0xffc09d43), 0.0f, 0.0f, juce::Colour (0xffd17e31), 0.0f, (float) h, false);
    backgroundGradient.addColour (0.15, juce::Colour (0xffb48221));
    backgroundGradient.addColour (0.88, juce::Colour (0xffb57a22));

    auto area = getLocalBounds();
    const auto powerColumn = area.removeFromRight (juce::jmin (w, 188));
    const auto columnMiddle = powerColumn.getCentreX();
    powerSwitch->setBounds (juce::Rectangle<int> (65, 65).withCentre ({ columnMiddle, h / 2 + 20 }));
    powerLabel.setBounds (textSize (powerLabel, 4, 0).withCentre ({ columnMiddle, h / 2 - 60 }));

    knobArea = area.removeFromRight (juce::jmin (area.getWidth(), 190));
    const juce::Point<int> knobCentre (knobArea.getCentreX(), knobArea.getCentreY() + 20);
    intensityKnob.setBounds (juce::Rectangle<int> (79, 79).withCentre (knobCentre));
    intensityLabel.setBounds (textSize (intensityLabel, 4, 4).withCentre ({ knobArea.getCentreX(), knobArea.getCentreY() - 60 }));

    const auto k = (float) (intensityKnob.getHeight() / 2);
    const auto arc = intensityKnob.getRotaryParameters();

    for (int i = 0; i < numSteps; ++i)
    {
        const auto a = arc.startAngleRadians + (float) i * (arc.endAngleRadians - arc.startAngleRadians) / (float) (numSteps - 1);
        const auto along = [&] (float r) { return juce::Point<float> ((float) knobCentre.x + r * std::sin (a), (float) knobCentre.y - r * std::cos (a)); };
        const auto dot = along (k + 7.0f);
        scaleDots[(size_t) i].clear();
        scaleDots[(size_t) i].addEllipse (dot.x - 2.0f, dot.y - 2.0f, 5.0f, 5.0f);

        auto& label = scaleLabels[(size_t) i];
        const auto text = textSize (label, 0, 0);
        label.setBounds (juce::Rectangle<int> (text.getWidth() * 2, text.getHeight() * 2).withCentre (along (k + 19.0f).roundToInt()));
    }

    const auto left = area.getWidth();
    illustrationBounds = { left / 2 - 64, h / 2 - 67, 129, 94 };
    titleBounds = { left / 2 - 96, h / 2 + 33, 193, 35 };
}

void MegaPhoneFace::paint (juce::Graphics& g)
{
    g.setGradientFill (backgroundGradient);
    g.fillAll();

    g.setGradientFill (juce::ColourGradient::vertical (getColour (1), (float) knobArea.getY(), getColour (227), (float) knobArea.getBottom()));
    g.fillRect (knobArea);

    g.setColour (getColour (228));

    for (auto& dot : scaleDots)
        g.fillPath (dot);

    EffectArtwork::drawFitted (g, *illustration, illustrationBounds);
    EffectArtwork::drawFitted (g, *title, titleBounds);
}

//==============================================================================
MegaPhoneInterface::MegaPhoneInterface (SyncTree* tree, Property<int>& selectedPadIndex, SyncArray::Indexed<VlSyncTypes::Pad>& pads)
    : PadEffectEditor (tree, selectedPadIndex, pads)
{
}
