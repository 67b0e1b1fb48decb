#include "console/processors/ReverbFace.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/EffectKnobLookAndFeels.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <cmath>

namespace
{
    struct ReverbLabelText
    {
        const char* text;
        float points;
        bool translated;
    };

    // clang-format off
    constexpr ReverbLabelText reverbLabelTexts[ReverbFace::numLabels] {
        { "LEVEL", 19.5f, true }, { " 0", 19.5f, false }, { "10", 19.5f, false },
        { "LOW CUT", 16.0f, true }, { "20", 16.0f, false }, { "500", 16.0f, false },
        { "HIGH CUT", 16.0f, true }, { "1K", 16.0f, false }, { "20K", 16.0f, false },
        { " I ", 19.5f, false }, { " 0 ", 19.5f, false },
        { " S ", 19.5f, false }, { " M ", 19.5f, false }, { " L ", 19.5f, false }, { " XL", 19.5f, false }, { "XXL", 19.5f, false },
    };
    // clang-format on

    constexpr const char* roomNames[] { "SMALL ROOM", "MEDIUM ROOM", "LARGE ROOM", "SMALL HALL", "LARGE HALL" };

    /** The label's size for its text with `margin` added each way. */
    juce::Rectangle<int> reverbLabelSize (const juce::Label& label, int margin)
    {
        const auto font = label.getFont();
        return { (int) std::ceil (font.getStringWidthFloat (label.getText())) + margin, (int) font.getHeight() + margin };
    }

    void centreReverbLabel (juce::Label& label, juce::Point<int> centre) { label.setBounds (label.getBounds().withCentre (centre)); }

    juce::Point<int> turnedAbout (juce::Point<int> p, juce::Point<int> centre, float degrees)
    {
        const auto q = p.toFloat().transformedBy (juce::AffineTransform::rotation (juce::degreesToRadians (degrees), (float) centre.x, (float) centre.y));
        return { (int) q.x, (int) q.y };
    }

    juce::ColourGradient reverbBackground (int height)
    {
        return juce::ColourGradient (getColour (209), 0.0f, 0.0f, getColour (210), 0.0f, (float) height, false);
    }
}

//==============================================================================
void ReverbFace::PowerSwitch::resized()
{
    const auto half = (float) (getHeight() / 2);
    thumb = { 2.0f, 2.0f + (getState() ? 0.0f : half), juce::jmax ((float) getWidth() - 4.0f, 0.0f), juce::jmax (half - 4.0f, 0.0f) };
}

void ReverbFace::PowerSwitch::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (getColour (0));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);

    const auto c = thumb.getCentre();
    g.setGradientFill (juce::ColourGradient (getColour (1), c.x, c.y, getColour (203), c.x, thumb.getY(), true));
    g.fillRoundedRectangle (thumb, 8.0f);
}

//==============================================================================
ReverbFace::ReverbFace (Descriptions descriptions)
    : EffectFace (std::make_unique<PowerSwitch>()),
      title (EffectArtwork::load ("reverb-title"))
{
    for (int style = 0; style < 3; ++style)
        looks[(size_t) style] = std::make_unique<ReverbLookAndFeel> (style);

    for (int i = 0; i < numLabels; ++i)
    {
        const auto& t = reverbLabelTexts[i];
        auto& label = labels[(size_t) i];
        label.setFont (getFontWithPointHeight (t.points, false));
        // Sized to the text itself: the default border would leave no room for it.
        label.setBorderSize ({});
        label.setOpaque (false);
        label.setEditable (false, false, false);
        label.setText (t.translated ? juce::translate (t.text) : juce::String (t.text), juce::dontSendNotification);
        label.setSize (reverbLabelSize (label, 4).getWidth(), reverbLabelSize (label, 4).getHeight());
        label.setColour (juce::Label::textColourId, getColour (211));
        label.setJustificationType (juce::Justification::centred);
        label.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (label);
    }

    modelLabel.setFont (getFontWithPointHeight (19.5f, false));
    modelLabel.setBorderSize ({});
    modelLabel.setEditable (false, false, false);
    modelLabel.setAccessible (true);
    modelLabel.setColour (juce::Label::textColourId, getColour (211));
    modelLabel.setJustificationType (juce::Justification::centred);
    modelLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (modelLabel);

    setUpKnob (levelKnob, *looks[1], 225.0f, 495.0f, 1.0, juce::translate ("Level"));
    setUpKnob (lowCutKnob, *looks[0], 225.0f, 495.0f, 1.0, juce::translate (descriptions.lowCut));
    setUpKnob (highCutKnob, *looks[0], 225.0f, 495.0f, 1.0, juce::translate (descriptions.highCut));
    setUpKnob (sizeKnob, *looks[2], 270.0f, 450.0f, 4.0, juce::translate (descriptions.size));
    levelKnob.setSize (76, 76);
    lowCutKnob.setSize (57, 57);
    highCutKnob.setSize (57, 57);
    sizeKnob.setSize (102, 102);
}

ReverbFace::~ReverbFace()
{
    unbind();

    for (auto* k : { &levelKnob, &lowCutKnob, &highCutKnob, &sizeKnob })
        k->setLookAndFeel (nullptr);
}

void ReverbFace::bind (std::shared_ptr<VlSyncEffects::Reverb<0>> set)
{
    releaseControls();
    parameters = std::move (set);

    if (parameters == nullptr)
        return;

    auto& p = *parameters;
    bindControls (p.on, { { &p.mix, &levelKnob, 1.0f }, { &p.lowCut, &lowCutKnob, 1.0f }, { &p.highCut, &highCutKnob, 1.0f }, { &p.model, &sizeKnob, 5.0f } });
}

juce::String ReverbFace::roomName (float position)
{
    for (int i = 0; i < (int) std::size (roomNames); ++i)
        if (position == (float) i)
            return juce::translate (roomNames[i]);

    return {};
}

void ReverbFace::knobFollowed (const KnobLink& link, float shown)
{
    if (link.knob != &sizeKnob)
        return;

    // A value off the steps keeps the name until the step the knob writes back arrives.
    if (const auto name = roomName (shown); name.isNotEmpty())
        modelLabel.setText (name, juce::dontSendNotification);

    modelLabel.repaint();
}

void ReverbFace::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    content = { 16, 15, juce::jmax (w - 32, 0), juce::jmax (h - 30, 0) };
    frame.clear();
    frame.addRoundedRectangle (content.reduced (3).toFloat(), 8.0f);
    titleArea = { content.getX() + content.getWidth() / 2 - 42, content.getY() + 3 - 6, 84, 13 };

    const auto y = h / 2;
    const juce::Point<int> lowCut (w / 2 - 56, y), highCut (w / 2 + 56, y);
    const juce::Point<int> level (lowCut.x - 68 - 57 / 2 - 76 / 2, y), size (highCut.x + 95 + 57 / 2 + 102 / 2, y);
    knobCentres = { level, lowCut, highCut, size };

    juce::Slider* knobs[] { &levelKnob, &lowCutKnob, &highCutKnob, &sizeKnob };

    for (size_t i = 0; i < 4; ++i)
        knobs[i]->setBounds (knobs[i]->getBounds().withCentre (knobCentres[i]));

    // The travel's end marks of the circular knobs, and their captions and range ends.
    struct Circular
    {
        juce::Point<int> centre;
        int radius;
        LabelIndex first;
    };

    const Circular circular[] { { level, 38, levelTitle }, { lowCut, 28, lowCutTitle }, { highCut, 28, highCutTitle } };

    for (size_t k = 0; k < 3; ++k)
    {
        const auto [c, r, first] = circular[k];
        const auto top = juce::Point<float> ((float) c.x, (float) (c.y - r));
        const auto end = top.translated (0.0f, -12.0f);
        const juce::Line<float> barb (end, end.translated (0.0f, -10.0f));

        auto& m = markers[k];

        for (auto& path : m)
            path.clear();

        m[0].addLineSegment ({ top, end }, 1.0f);
        m[1].addLineSegment (barb, 1.0f);
        m[1].applyTransform (juce::AffineTransform::rotation (juce::degreesToRadians (45.0f), end.x, end.y));
        m[2].addLineSegment (barb, 1.0f);
        m[2].applyTransform (juce::AffineTransform::rotation (juce::degreesToRadians (-45.0f), end.x, end.y));

        auto& caption = labels[(size_t) first];
        auto& minimum = labels[(size_t) first + 1];
        auto& maximum = labels[(size_t) first + 2];
        centreReverbLabel (caption, { c.x, c.y - r - (caption.getHeight() / 2 + 5) });
        centreReverbLabel (minimum, { c.x - minimum.getWidth() / 2 - r, c.y + r + minimum.getHeight() / 2 });
        const auto maximumOffset = first == levelTitle ? maximum.getWidth() / 2 : maximum.getWidth() / 3;
        centreReverbLabel (maximum, { c.x + maximumOffset + r, c.y + r + maximum.getHeight() / 2 });
    }

    // The power switch, 120 left of the level knob, with its two marks.
    const juce::Point<int> switchCentre (level.x - 38 - 25 / 2 - 70, y);
    powerSwitch->setBounds (juce::Rectangle<int> (25, 67).withCentre (switchCentre));

    for (auto index : { switchOn, switchOff })
    {
        auto& label = labels[(size_t) index];
        label.setSize (reverbLabelSize (label, 2).getWidth(), reverbLabelSize (label, 2).getHeight());
        const auto offset = 67 / 2 + label.getHeight() / 2 + 4;
        centreReverbLabel (label, { switchCentre.x, y + (index == switchOn ? -offset : offset) });
    }

    // The size knob's tick and the five steps' marks around it.
    sizeTick.clear();
    sizeTick.addLineSegment ({ (float) size.x, (float) (size.y - 51 - 5), (float) size.x, (float) size.y - 56.0f - 18.75f }, 2.25f);
    constexpr int d = 18;

    auto& small = labels[sizeSmall];
    auto& large = labels[sizeLarge];
    auto& largest = labels[sizeLargest];
    centreReverbLabel (small, { size.x - small.getWidth() / 2 - 51 - d - 5, size.y });
    centreReverbLabel (large, { size.x, size.y - large.getHeight() / 2 - 51 - d - 5 });
    centreReverbLabel (largest, { size.x + 51 + largest.getWidth() / 2 + d + 8, size.y });
    centreReverbLabel (labels[sizeMedium], turnedAbout (large.getBounds().getCentre(), size, -45.0f));
    centreReverbLabel (labels[sizeExtraLarge], turnedAbout (large.getBounds().getCentre(), size, 45.0f));

    modelLabel.setBounds (size.x - 80, size.y + 23 + 51 - 27 / 2, 160, 27);
}

void ReverbFace::paint (juce::Graphics& g)
{
    const auto background = reverbBackground (getHeight());
    g.setGradientFill (background);
    g.fillAll();

    g.setColour (getColour (211));
    g.strokePath (frame, juce::PathStrokeType (6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setGradientFill (background);
    g.fillRect (titleArea.getX() - 10, titleArea.getY(), titleArea.getWidth() + 20, titleArea.getHeight());
    EffectArtwork::drawFitted (g, *title, titleArea);

    g.setColour (getColour (207));

    for (size_t k = 0; k < 3; ++k)
    {
        const auto c = knobCentres[k].toFloat();
        const auto atStart = juce::AffineTransform::rotation (juce::degreesToRadians (-135.0f), c.x, c.y);
        const auto atEnd = juce::AffineTransform::rotation (juce::degreesToRadians (135.0f), c.x, c.y);
        g.fillPath (markers[k][0], atStart);
        g.fillPath (markers[k][1], atStart);
        g.fillPath (markers[k][0], atEnd);
        g.fillPath (markers[k][2], atEnd);
    }

    const auto sizeCentre = knobCentres[3].toFloat();

    for (int step = 0; step < 5; ++step)
        g.fillPath (sizeTick, juce::AffineTransform::rotation (juce::degreesToRadians (270.0f + 45.0f * (float) step), sizeCentre.x, sizeCentre.y));

    g.setColour (getColour (0));
    g.fillRoundedRectangle (modelLabel.getBounds().toFloat(), 3.5f);
}
