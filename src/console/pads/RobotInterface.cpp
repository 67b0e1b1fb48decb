#include "console/pads/RobotInterface.h"

#include "ui/toolkit/lookandfeel/CachedShadows.h"
#include "ui/toolkit/lookandfeel/EffectKnobLookAndFeels.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    struct RobotSize
    {
        const char* picture;
        const char* description;
        int buttonWidth, buttonHeight, boxWidth, boxHeight;
    };

    constexpr RobotSize robotSizes[3] { { "robot-little", "Little Robot", 45, 45, 35, 36 },
                                        { "robot-medium", "Medium Robot", 55, 55, 55, 54 },
                                        { "robot-big", "Big Robot", 56, 76, 46, 66 } };

    // The pictures are drawn in this colour, which the selected one trades for the highlight.
    juce::Colour robotPictureColour() { return getColour (0); }
    juce::Colour robotHighlightColour() { return getColour (226); }
}

int RobotFace::sizeOf (float mix) noexcept
{
    if (mix == mixOf (0))
        return 0;

    return mix == mixOf (1) ? 1 : 2;
}

float RobotFace::mixOf (int size) noexcept
{
    return (float) size / 3.0f;
}

//==============================================================================
RobotFace::RobotTypeButton::RobotTypeButton (int t) : juce::Button ({}), type (t), picture (EffectArtwork::load (robotSizes[t].picture))
{
    setOpaque (false);
    setSize (robotSizes[t].buttonWidth, robotSizes[t].buttonHeight);
    setDescription (juce::translate (robotSizes[t].description));
    outline = picture->getOutlineAsPath();
}

void RobotFace::RobotTypeButton::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;

    selected = shouldBeSelected;
    picture->replaceColour (selected ? robotPictureColour() : robotHighlightColour(), selected ? robotHighlightColour() : robotPictureColour());
    repaint();
}

void RobotFace::RobotTypeButton::resized()
{
    const auto& s = robotSizes[type];
    pictureBounds = { (getWidth() - s.boxWidth) / 2, (getHeight() - s.boxHeight) / 2, s.boxWidth, s.boxHeight };
}

void RobotFace::RobotTypeButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (selected)
    {
        // The outline placed as the picture is: centred and fitted in its box.
        const auto placed = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                                .getTransformToFit (picture->getDrawableBounds(), pictureBounds.toFloat());
        auto glowing = outline;
        glowing.applyTransform (placed);
        drawCachedShadow (g, juce::DropShadow (robotHighlightColour().withAlpha ((juce::uint8) 153), 4, {}), glowing);
    }

    EffectArtwork::drawFitted (g, *picture, pictureBounds);
}

//==============================================================================
RobotFace::PowerSwitch::PowerSwitch()
    : onMark (EffectArtwork::load ("robot-on-mark")),
      offMark (EffectArtwork::load ("robot-off-mark")),
      lever (EffectArtwork::load ("lever-off")),
      plate (EffectArtwork::load ("lever-nut"))
{
}

void RobotFace::PowerSwitch::showState()
{
    lever = EffectArtwork::load (getState() ? "lever-on" : "lever-off");
}

void RobotFace::PowerSwitch::resized()
{
    const LeverSwitchLayout layout (getWidth(), getHeight());
    onMarkBounds = layout.top;
    offMarkBounds = layout.bottom;
    plateBounds = layout.plate;
    leverOnBounds = layout.upper;
    leverOffBounds = layout.lower;
}

void RobotFace::PowerSwitch::paintButton (juce::Graphics& g, bool, bool)
{
    EffectArtwork::drawFitted (g, *onMark, onMarkBounds);
    EffectArtwork::drawFitted (g, *offMark, offMarkBounds);
    EffectArtwork::drawFitted (g, *plate, plateBounds);
    EffectArtwork::drawFitted (g, *lever, getState() ? leverOnBounds : leverOffBounds);
}

//==============================================================================
RobotFace::RobotFace()
    : VoiceEffectFace (std::make_unique<PowerSwitch>()),
      knobLook (std::make_unique<RobotLookAndFeel> (false)),
      title (EffectArtwork::load ("robot-title"))
{
    setUpKnob (typeKnob, *knobLook, 300.0f, 420.0f, 1.0, juce::translate ("Robot Type"));
    typeKnob.setRange (0.0, 2.0 / 3.0, 1.0 / 3.0);
    typeKnob.setSize (77, 77);

    for (int size = 0; size < 3; ++size)
    {
        auto& b = typeButtons[(size_t) size];
        b = std::make_unique<RobotTypeButton> (size);
        b->onClick = [this, size] { choose (size); };
        addAndMakeVisible (*b);
    }
}

RobotFace::~RobotFace()
{
    typeKnob.setLookAndFeel (nullptr);
    unbind();
}

void RobotFace::bindTo (VlSyncEffects::EffectsParameters<0>& set)
{
    bindControls (set.robot.robotOn, { { &set.robot.robotMix, &typeKnob, 1.0f } });
}

void RobotFace::knobFollowed (const KnobLink&, float shown)
{
    // The stored value, not the knob's step: a stored 0.5 reads as the big robot.
    for (auto& b : typeButtons)
        b->setSelected (sizeOf (shown) == b->getType());

    repaint();
}

void RobotFace::choose (int size)
{
    if (auto& set = getParameters())
        set->robot.robotMix.setValue (mixOf (size));
}

void RobotFace::switchingOn()
{
    auto& set = *getParameters();
    switchOff (set.voiceDisguise.voiceDisguiseOn, set.pitchShift.pitchShiftOn);
}

void RobotFace::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    titleBounds = { (w - 114) / 2, (juce::jmin (h, 34) - 20) / 2, 114, 20 };

    const auto separatorX = (float) ((w - 743) / 2);
    const auto separatorW = (float) (743 + (w - 743) % 2);
    separatorTopPath.clear();
    separatorTopPath.addRoundedRectangle (separatorX, 34.0f, separatorW, 2.0f, 2.0f, 2.0f, true, true, false, false);
    separatorBottomPath.clear();
    separatorBottomPath.addRoundedRectangle (separatorX, 36.0f, separatorW, 2.0f, 2.0f, 2.0f, false, false, true, true);

    const auto middle = (float) (38 + (h - 38) / 2);
    slotPath.clear();
    slotPath.addRoundedRectangle (0.0f, middle - 66.5f, 5.4f, 133.0f, 2.0f);

    knobCentre = { w / 2, 38 + 107 + typeKnob.getHeight() / 2 };
    typeKnob.setCentrePosition (knobCentre);

    const auto centre = knobCentre.toFloat();
    dotPath.clear();
    dotPath.addEllipse (centre.x - 2.5f, centre.y - 40.0f - 2.5f, 5.0f, 5.0f);

    // The little robot 75 above the knob turned 60 degrees to the left, the medium one 80
    // above it, the big one the little one's mirror image, so that the two stand alike.
    const auto little = juce::Point<float> (centre.x, centre.y - 75.0f)
                            .transformedBy (juce::AffineTransform::rotation (juce::degreesToRadians (-60.0f), centre.x, centre.y));
    const juce::Point<int> littleCentre ((int) little.x, (int) little.y);
    typeButtons[0]->setCentrePosition (littleCentre);
    typeButtons[1]->setCentrePosition (knobCentre.x, knobCentre.y - 80);
    typeButtons[2]->setCentrePosition (2 * knobCentre.x - littleCentre.x, littleCentre.y);

    switchBounds = { w - 75, (int) middle - 52, 40, 105 };
    powerSwitch->setBounds (switchBounds);
}

void RobotFace::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient::vertical (getColour (216), 0.0f, getColour (217), (float) getHeight()));
    g.fillAll();
    EffectArtwork::drawFitted (g, *title, titleBounds);

    g.setColour (getColour (213));
    g.fillPath (separatorTopPath);
    g.setColour (getColour (214));
    g.fillPath (separatorBottomPath);

    const auto slotWidth = slotPath.getBounds().getWidth();

    for (int i = 0; i < numGrilleSlots; ++i)
    {
        const auto x = (float) grilleSlotX (i);
        g.setGradientFill (juce::ColourGradient::horizontal (getColour (218), x, getColour (219), x + slotWidth));
        g.fillPath (slotPath, juce::AffineTransform::translation (x, 0.0f));
    }

    g.setColour (getColour (225));

    for (auto degrees : { -60.0f, 0.0f, 60.0f })
        g.fillPath (dotPath, juce::AffineTransform::rotation (juce::degreesToRadians (degrees), (float) knobCentre.x, (float) knobCentre.y));
}

//==============================================================================
RobotInterface::RobotInterface (SyncTree* tree, Property<int>& selectedPadIndex, SyncArray::Indexed<VlSyncTypes::Pad>& pads)
    : PadEffectEditor (tree, selectedPadIndex, pads)
{
}
