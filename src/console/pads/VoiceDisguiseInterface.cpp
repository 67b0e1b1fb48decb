#include "console/pads/VoiceDisguiseInterface.h"

#include "ui/toolkit/lookandfeel/CachedShadows.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    /** A light: a radial gradient from its centre to its edge, and a glow around it when lit. */
    void drawDisguiseLight (juce::Graphics& g, const juce::Path& light, juce::Rectangle<float> bounds, juce::Colour centre,
                            juce::Colour edge, bool glows)
    {
        g.setGradientFill (juce::ColourGradient (centre, bounds.getCentre(), edge, { bounds.getRight(), bounds.getCentreY() }, true));
        g.fillPath (light);

        if (glows)
            drawCachedShadow (g, juce::DropShadow (edge, (int) (bounds.getWidth() / 2.0f), {}), light);
    }

    juce::ColourGradient disguiseVerticalGradient (juce::Rectangle<float> r, juce::Colour top, juce::Colour bottom)
    {
        return juce::ColourGradient::vertical (top, r.getY(), bottom, r.getBottom());
    }
}

VoiceDisguiseFace::PowerSwitch::PowerSwitch()
{
    for (auto* l : { &onLabel, &offLabel })
    {
        setUpLabel (*l, juce::translate (l == &onLabel ? "ON" : "OFF"), 20.0f, true, juce::Colour (0xffdbdbdb));
        addAndMakeVisible (*l);
    }
}

void VoiceDisguiseFace::PowerSwitch::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto x0 = juce::jmin (w, 77);
    const auto cw = juce::jmin (w - x0, 80);
    const auto d = juce::jmax (0, (h - 140) / 2);

    auto column = juce::Rectangle<int> (x0, 0, cw, h);
    onLabel.setBounds (column.removeFromTop (d));
    offLabel.setBounds (column.removeFromBottom (d));

    const auto topCap = column.removeFromTop (11).toFloat();
    const auto bottomCap = column.removeFromBottom (11).toFloat();
    topCapPath.clear();
    topCapPath.addRoundedRectangle (topCap.getX(), topCap.getY(), topCap.getWidth(), topCap.getHeight(), 3.6f, 3.6f, true, true, false, false);
    bottomCapPath.clear();
    bottomCapPath.addRoundedRectangle (bottomCap.getX(), bottomCap.getY(), bottomCap.getWidth(), bottomCap.getHeight(), 3.6f, 3.6f, false, false, true, true);
    trackBounds = column;

    const auto track = trackBounds.toFloat();
    trackGradient = disguiseVerticalGradient (track, juce::Colour (0xff464646), juce::Colour (0xff7b7b7b));
    trackGradient.addColour (0.497, juce::Colour (0xffbababa));

    const auto centre = track.getCentre();
    const juce::Rectangle<float> slot (centre.x - 2.95f, centre.y - 48.85f, 5.9f, 97.7f);
    slotPath.clear();
    slotPath.addRectangle (slot);

    const auto leverCentreY = getState() ? slot.getY() + 13.29f : slot.getBottom() - 13.29f;
    leverBounds = { centre.x - 36.84f, leverCentreY - 26.58f / 2.0f, 73.68f, 26.58f };
    leverGradient = disguiseVerticalGradient (leverBounds, juce::Colour (0xffff0f00), juce::Colour (0xffa73c00));
    leverGradient.addColour (0.256, juce::Colour (0xffb82100));
    leverGradient.addColour (0.724, juce::Colour (0xffdf5e00));

    // The lights keep their rows however narrow the switch is; only their column moves.
    const auto lx = (float) (x0 + cw + juce::jmin (w - x0 - cw, 53) / 2 - 11);
    upperLightBounds = { lx, 73.0f, 23.0f, 23.0f };
    lowerLightBounds = { lx, 137.0f, 23.0f, 23.0f };
    upperLightPath.clear();
    upperLightPath.addEllipse (upperLightBounds);
    lowerLightPath.clear();
    lowerLightPath.addEllipse (lowerLightBounds);
}

void VoiceDisguiseFace::PowerSwitch::paintButton (juce::Graphics& g, bool, bool)
{
    const auto topCap = topCapPath.getBounds();
    const auto bottomCap = bottomCapPath.getBounds();
    g.setGradientFill (disguiseVerticalGradient (topCap, juce::Colour (0xff606060), juce::Colour (0xff646464)));
    g.fillPath (topCapPath);
    g.setGradientFill (disguiseVerticalGradient (bottomCap, juce::Colour (0xff6d6d6d), juce::Colour (0xff828282)));
    g.fillPath (bottomCapPath);

    g.setGradientFill (trackGradient);
    g.fillRect (trackBounds);

    g.setColour (getColour (0));
    const auto step = slotPath.getBounds().getWidth() + 13.98f;

    for (auto dx : { -step, 0.0f, step })
        g.fillPath (slotPath, juce::AffineTransform::translation (dx, 0.0f));

    g.setGradientFill (leverGradient);
    g.fillRect (leverBounds);

    const auto on = getState();
    drawDisguiseLight (g, upperLightPath, upperLightBounds, on ? getColour (1) : juce::Colour (0xff0b5100), on ? juce::Colour (0xffd6ffcf) : getColour (0), on);
    drawDisguiseLight (g, lowerLightPath, lowerLightBounds, on ? juce::Colour (0xff510000) : getColour (1), on ? getColour (0) : juce::Colour (0xffe8caca), ! on);
}

//==============================================================================
VoiceDisguiseFace::VoiceDisguiseFace()
    : VoiceEffectFace (std::make_unique<PowerSwitch>()),
      mainPicture (EffectArtwork::load ("disguise-main")),
      sidePicture (EffectArtwork::load ("disguise-side")),
      title (EffectArtwork::load ("disguise-title"))
{
}

VoiceDisguiseFace::~VoiceDisguiseFace()
{
    unbind();
}

void VoiceDisguiseFace::bindTo (VlSyncEffects::EffectsParameters<0>& set)
{
    bindControls (set.voiceDisguise.voiceDisguiseOn, {});
}

void VoiceDisguiseFace::switchingOn()
{
    auto& set = *getParameters();
    switchOff (set.robot.robotOn, set.pitchShift.pitchShiftOn);
}

void VoiceDisguiseFace::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    backgroundGradient = juce::ColourGradient::vertical (juce::Colour (0xff000000), 0.0f, juce::Colour (0xff000000), (float) h);
    backgroundGradient.addColour (0.0312, juce::Colour (0xff414141));
    backgroundGradient.addColour (0.9635, juce::Colour (0xff717171));

    mainPictureBounds = { w / 2 - 99, h / 2 - 99, 199, 199 };
    const auto sw = juce::jmin (w, (w - 199) / 2);
    sidePictureBounds = { sw / 2 - 51, h / 2 - 64, 102, 68 };
    titleBounds = { sw / 2 - 119, h / 2 + 18, 239, 24 };

    const auto rw = juce::jmax (0, juce::jmin (w - sw, (w - 199) / 2));
    powerSwitch->setBounds (w - rw, 0, rw, h);
}

void VoiceDisguiseFace::paint (juce::Graphics& g)
{
    g.setGradientFill (backgroundGradient);
    g.fillAll();
    EffectArtwork::drawFitted (g, *mainPicture, mainPictureBounds);
    EffectArtwork::drawFitted (g, *sidePicture, sidePictureBounds);
    EffectArtwork::drawFitted (g, *title, titleBounds);
}

//==============================================================================
VoiceDisguiseInterface::VoiceDisguiseInterface (SyncTree* tree, Property<int>& selectedPadIndex, SyncArray::Indexed<VlSyncTypes::Pad>& pads)
    : PadEffectEditor (tree, selectedPadIndex, pads)
{
}
