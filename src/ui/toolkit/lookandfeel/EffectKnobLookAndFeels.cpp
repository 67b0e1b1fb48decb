#include "ui/toolkit/lookandfeel/EffectKnobLookAndFeels.h"

#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CachedShadows.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    /** The square the knob is drawn in: the smaller side, centred along the longer one. */
    struct KnobGeometry
    {
        KnobGeometry (int x, int y, int width, int height, float sliderPos, float start, float end)
            : size ((float) juce::jmin (width, height)),
              square ((float) x + ((float) width - size) / 2.0f, (float) y + ((float) height - size) / 2.0f, size, size),
              centre (square.getCentre()),
              angle (start + sliderPos * (end - start))
        {
        }

        float size;
        juce::Rectangle<float> square;
        juce::Point<float> centre;
        float angle;
    };

    /** An embedded knob image; null when it is missing or cannot be decoded (the knob is
        then drawn without it). */
    std::unique_ptr<juce::Drawable> loadKnobImage (const char* name)
    {
        if (auto* resource = VelmaroResources::find (name))
            return juce::Drawable::createFromImageData (resource->data, resource->size);

        return {};
    }

    void drawImage (juce::Graphics& g, const std::unique_ptr<juce::Drawable>& image,
                    juce::Rectangle<float> destination, juce::RectanglePlacement placement)
    {
        if (image != nullptr)
            image->drawWithin (g, destination, placement, 1.0f);
    }

    const juce::RectanglePlacement fitted (juce::RectanglePlacement::centred);
    const juce::RectanglePlacement ownSize (juce::RectanglePlacement::centred | juce::RectanglePlacement::doNotResize);

    /** The plain image knob: the artwork turned about the centre of the knob square. */
    void drawTurningImage (juce::Graphics& g, const std::unique_ptr<juce::Drawable>& image, const KnobGeometry& k)
    {
        g.addTransform (juce::AffineTransform::rotation (k.angle, k.centre.x, k.centre.y));
        drawImage (g, image, k.square, fitted);
    }
}

//==============================================================================
MegaPhoneLookAndFeel::MegaPhoneLookAndFeel() : knobImage (loadKnobImage ("knobs/megaphone-knob.svg")) {}

void MegaPhoneLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                             float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    drawTurningImage (g, knobImage, { x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle });
}

//==============================================================================
PitchShiftLookAndFeel::PitchShiftLookAndFeel() : knobImage (loadKnobImage ("knobs/pitchshift-knob.svg")) {}

void PitchShiftLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                              float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    drawTurningImage (g, knobImage, { x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle });
}

//==============================================================================
RobotLookAndFeel::RobotLookAndFeel (bool large)
    : backgroundImage (loadKnobImage (large ? "knobs/robot-background-large.png" : "knobs/robot-background-small.png")),
      capImage (loadKnobImage (large ? "knobs/robot-cap-large.png" : "knobs/robot-cap-small.png")),
      largeKnob (large)
{
}

float RobotLookAndFeel::snapSmallKnobAngle (float angle, float start, float end) noexcept
{
    const auto mid = (start + end) / 2.0f;
    const auto q1 = (start + mid) / 2.0f;
    const auto q3 = (mid + end) / 2.0f;

    if (start <= angle && angle < q1) return start;
    if (q1 <= angle && angle < q3) return mid;
    if (q3 <= angle && angle <= end) return end;
    return angle;
}

void RobotLookAndFeel::drawTickMarks (juce::Graphics& g, float fromDegrees, float toDegrees, int count,
                                      const juce::Path& tick, juce::Point<float> centre)
{
    constexpr auto radiansPerDegree = juce::MathConstants<float>::pi / 180.0f;

    for (int i = 0; i < count; ++i)
    {
        const auto step = count > 1 ? (toDegrees - fromDegrees) * radiansPerDegree / (float) (count - 1) : 0.0f;
        const auto angle = fromDegrees * radiansPerDegree + (float) i * step;
        g.fillPath (tick, juce::AffineTransform::rotation (angle, centre.x, centre.y));
    }
}

void RobotLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    const KnobGeometry k (x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle);
    const auto discDiameter = largeKnob ? 137.0f : 68.0f;
    const auto innerDiameter = largeKnob ? 64.0f : 44.0f;
    const auto r = discDiameter / 2.0f;
    const auto cx = k.centre.x, cy = k.centre.y;

    g.setGradientFill (juce::ColourGradient (getColour (0), 0.0f, k.square.getY(),
                                             getColour (220), 0.0f, k.square.getY() + k.size, false));
    g.fillEllipse (juce::Rectangle<float> (discDiameter, discDiameter).withCentre (k.centre));

    drawImage (g, backgroundImage, k.square, ownSize);

    if (largeKnob)
    {
        g.setColour (getColour (222));

        juce::Path major;
        major.addLineSegment ({ cx, cy - r + 4.0f, cx, cy - r + 4.0f + 13.0f }, 1.25f);
        drawTickMarks (g, -135.0f, 135.0f, 7, major, k.centre);

        juce::Path minor;
        minor.addLineSegment ({ cx, cy - r + 4.0f, cx, cy - r + 4.0f + 8.0f }, 0.75f);
        drawTickMarks (g, -135.0f, 135.0f, 19, minor, k.centre);
    }

    g.setColour (getColour (221));
    g.fillEllipse (juce::Rectangle<float> (innerDiameter, innerDiameter).withCentre (k.centre));

    const auto pointerAngle = largeKnob ? k.angle : snapSmallKnobAngle (k.angle, rotaryStartAngle, rotaryEndAngle);
    g.addTransform (juce::AffineTransform::rotation (pointerAngle, cx, cy));

    const auto toCentre = juce::AffineTransform::translation (cx, cy);

    if (largeKnob)
    {
        juce::Path pointer;
        pointer.addLineSegment ({ 0.0f, 5.2f - r, 0.0f, 37.0f - r }, 2.75f);
        g.setColour (getColour (223));
        g.fillPath (pointer, toCentre);
    }
    else
    {
        juce::Path outer;
        outer.addTriangle (0.0f, 2.0f - r, -8.37f, 16.75f - r, 8.37f, 16.75f - r);
        g.setColour (getColour (224));
        g.fillPath (outer, toCentre);

        juce::Path inner;
        inner.addTriangle (0.0f, 5.0f - r, -5.37f, 16.75f - r, 5.37f, 16.75f - r);
        g.setColour (getColour (223));
        g.fillPath (inner, toCentre);
    }

    drawImage (g, capImage, k.square, ownSize);
}

//==============================================================================
EchoLookAndFeel::EchoLookAndFeel() : knobImage (loadKnobImage ("knobs/echo-knob.svg")) {}

void EchoLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    const KnobGeometry k (x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle);

    // The ticks always span -135 to +135 degrees, whatever the slider's own travel.
    juce::Path tick;
    tick.addRoundedRectangle (juce::Rectangle<float> (4.0f, 8.0f).withCentre ({ k.centre.x, k.centre.y - k.size / 2.0f + 8.0f }), 2.0f);
    g.setColour (getColour (248));

    for (int i = 0; i < 19; ++i)
        g.fillPath (tick, juce::AffineTransform::rotation (-2.3561945f + (float) i * 0.2617994f, k.centre.x, k.centre.y));

    g.addTransform (juce::AffineTransform::rotation (k.angle, k.centre.x, k.centre.y + 3.0f));
    const auto side = 0.66f * k.size;
    drawImage (g, knobImage, juce::Rectangle<float> (side, side).withCentre (k.centre), fitted);
}

//==============================================================================
ReverbLookAndFeel::ReverbLookAndFeel (int size)
    : knobImage (loadKnobImage (size == 0 ? "knobs/reverb-knob-small.png" : "knobs/reverb-knob.png")),
      knobSize (juce::jlimit (0, 2, size))
{
    jassert (size >= 0 && size <= 2);
}

void ReverbLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    const KnobGeometry k (x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle);
    drawTurningImage (g, knobImage, k);

    struct PointerSize
    {
        float length, thickness;
    };
    constexpr PointerSize pointers[] = { { 13.1f, 2.1f }, { 17.56f, 2.81f }, { 23.79f, 3.81f } };
    const auto& p = pointers[knobSize];

    juce::Path pointer;
    pointer.addLineSegment ({ 0.0f, -k.size / 2.0f, 0.0f, p.length - k.size / 2.0f }, p.thickness);
    g.setColour (getColour (1));
    g.fillPath (pointer, juce::AffineTransform::translation (k.centre.x, k.centre.y));
}

//==============================================================================
MasterProcessorLookAndFeel::MasterProcessorLookAndFeel() : knobImage (loadKnobImage ("knobs/master-knob.svg")) {}

void MasterProcessorLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                   float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    const KnobGeometry k (x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle);
    constexpr float innerProportion = 0.84f;

    g.setColour (getColour (0));
    g.fillEllipse (k.square.reduced (0.2f));

    juce::Path ring;
    ring.addPieSegment (k.square, rotaryStartAngle, k.angle, innerProportion);
    g.setColour (juce::Colour (0xffbdff00));
    g.fillPath (ring);

    g.addTransform (juce::AffineTransform::rotation (k.angle, k.centre.x, k.centre.y));
    drawImage (g, knobImage, k.square.reduced (k.size * (1.0f - innerProportion) / 2.0f), fitted);
}

//==============================================================================
ASLookAndFeel::ASLookAndFeel() : valueArcColour (getColour (1)) {}

juce::Font ASLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return getFontWithPointHeight (buttonTextPointHeight, false);
}

void ASLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                      float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    const auto size = 0.75f * (float) juce::jmin (width, height);
    const juce::Rectangle<float> square ((float) x + (float) width / 2.0f - size / 2.0f,
                                         (float) y + (float) height / 2.0f - size / 2.0f, size, size);
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    // JUCE's shadow needs a radius of at least 1.
    const auto shadowRadius = [] (int r) { return juce::jmax (1, r); };

    {
        const auto inset = juce::jmin (12.0f, size / 2.0f);
        juce::Path shadowShape;
        shadowShape.addEllipse (square.reduced (inset));
        drawCachedShadow (g, juce::DropShadow (getColour (166), shadowRadius ((int) (size / 2.0f)), { 0, 10 }), shadowShape);
    }

    g.setColour (getColour (166));
    g.fillEllipse (square);

    if (showValueArc)
    {
        juce::Path pie;
        pie.addPieSegment (square, rotaryStartAngle, angle, 0.0f);
        drawCachedShadow (g, juce::DropShadow (valueArcColour.withAlpha ((juce::uint8) 0x53), shadowRadius ((int) (size / 2.0f) - 4), { 0, 0 }), pie);
        g.setColour (valueArcColour);
        g.fillPath (pie);
    }

    const auto inner = juce::Rectangle<float> (0.9f * size, 0.9f * size).withCentre (square.getCentre());
    g.setGradientFill (juce::ColourGradient (getColour (167), 0.0f, inner.getY(), getColour (168), 0.0f, inner.getBottom(), false));
    g.fillEllipse (inner);
}
