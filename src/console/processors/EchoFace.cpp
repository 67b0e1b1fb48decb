#include "console/processors/EchoFace.h"

#include "ui/toolkit/lookandfeel/EffectKnobLookAndFeels.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    constexpr const char* echoLabelTexts[EchoFace::numLabels] { "LEVEL", "DELAY", "DECAY", "LOW CUT", "HIGH CUT", "20Hz", "500Hz", "1kHz", "20kHz" };
    // The captions are translated; the range ends read the same in every language.
    constexpr int echoCaptions = 5;

    void setUpEchoLabel (juce::Label& label, const juce::String& text, float pointHeight)
    {
        EffectFace::setUpLabel (label, text, pointHeight, false, getColour (248));
    }

    /** Sizes the label to its text (plus 2 each way) and centres it on the point. */
    void centreEchoLabel (juce::Label& label, juce::Point<int> centre) { label.setBounds (EffectFace::textSize (label, 2, 2).withCentre (centre)); }

    /** A strip of the body's width from which slots are taken at either end, each no wider
        than what is left. */
    struct EchoColumns
    {
        int x, w;

        juce::Range<int> takeLeft (int n)
        {
            n = juce::jlimit (0, w, n);
            const juce::Range<int> r (x, x + n);
            x += n;
            w -= n;
            return r;
        }

        juce::Range<int> takeRight (int n)
        {
            n = juce::jlimit (0, w, n);
            w -= n;
            return { x + w, x + w + n };
        }
    };
}

//==============================================================================
EchoFace::PowerSwitch::PowerSwitch() : nut (EffectArtwork::load ("lever-nut")), lever (EffectArtwork::load ("lever-off"))
{
    for (auto* l : { &onLabel, &offLabel })
    {
        setUpEchoLabel (*l, juce::translate (l == &onLabel ? "ON" : "OFF"), 15.0f);
        addAndMakeVisible (*l);
    }
}

void EchoFace::PowerSwitch::showState()
{
    lever = EffectArtwork::load (getState() ? "lever-on" : "lever-off");
}

void EchoFace::PowerSwitch::resized()
{
    const LeverSwitchLayout layout (getWidth(), getHeight());
    onLabel.setBounds (layout.top);
    offLabel.setBounds (layout.bottom);
    track = layout.plate;
    upperSlot = layout.upper;
    lowerSlot = layout.lower;
}

void EchoFace::PowerSwitch::paintButton (juce::Graphics& g, bool, bool)
{
    EffectArtwork::drawFitted (g, *nut, track);
    EffectArtwork::drawFitted (g, *lever, getState() ? upperSlot : lowerSlot);
}

//==============================================================================
EchoFace::EchoFace (Descriptions descriptions)
    : EffectFace (std::make_unique<PowerSwitch>()),
      title (EffectArtwork::load ("echo-title")),
      knobLook (std::make_unique<EchoLookAndFeel>()),
      smallKnobLook (std::make_unique<ReverbLookAndFeel> (0))
{
    setUpKnob (levelKnob, *knobLook, 225.0f, 495.0f, 1.0, juce::translate ("Level"));
    setUpKnob (delayKnob, *knobLook, 225.0f, 495.0f, 1.0, juce::translate ("Delay"));
    setUpKnob (decayKnob, *knobLook, 225.0f, 495.0f, 1.0, juce::translate ("Decay"));
    setUpKnob (lowCutKnob, *smallKnobLook, 225.0f, 495.0f, 1.0, juce::translate (descriptions.lowCut));
    setUpKnob (highCutKnob, *smallKnobLook, 225.0f, 495.0f, 1.0, juce::translate (descriptions.highCut));

    for (int i = 0; i < numLabels; ++i)
    {
        const juce::String text (echoLabelTexts[i]);
        setUpEchoLabel (labels[(size_t) i], i < echoCaptions ? juce::translate (text) : text, i < echoCaptions ? 18.0f : 11.75f);
        addAndMakeVisible (labels[(size_t) i]);
    }
}

EchoFace::~EchoFace()
{
    unbind();

    for (auto* k : { &lowCutKnob, &highCutKnob, &levelKnob, &delayKnob, &decayKnob })
        k->setLookAndFeel (nullptr);
}

void EchoFace::bind (std::shared_ptr<VlSyncEffects::Echo<0>> set)
{
    releaseControls();
    parameters = std::move (set);

    if (parameters == nullptr)
        return;

    auto& p = *parameters;
    bindControls (p.on, { { &p.mix, &levelKnob, 1.0f },
                          { &p.lowCut, &lowCutKnob, 1.0f },
                          { &p.highCut, &highCutKnob, 1.0f },
                          { &p.delay, &delayKnob, 1.0f },
                          { &p.decay, &decayKnob, 1.0f } });
}

void EchoFace::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto headerH = juce::jmin (h, 55);
    const auto bodyH = h - headerH;

    headerArea = { 0, 0, w, headerH };
    bodyArea = { 0, headerH, w, bodyH };

    constexpr juce::uint32 greys[] { 0xffc4c4c4, 0xff868686, 0xff9e9e9e, 0xff9a9a9a, 0xff787878, 0xff868686, 0xffaaaaaa, 0xffbfbfbf };
    constexpr double stops[] { 0.15714286, 0.2857143, 0.37857142, 0.5642857, 0.6714286, 0.8142857 };
    headerGradient = juce::ColourGradient (juce::Colour (greys[0]), (float) (w / 2 - 3), -22.0f, juce::Colour (greys[7]), (float) (w / 2 + 3), 83.0f, false);

    for (size_t i = 0; i < std::size (stops); ++i)
        headerGradient.addColour (stops[i], juce::Colour (greys[i + 1]));

    bodyGradient = juce::ColourGradient (getColour (245), 0.0f, (float) headerH, getColour (247), 0.0f, (float) h, false);
    bodyGradient.addColour (0.56, getColour (246));

    titleArea = { w / 2 - 111, headerH / 2 - 15, 223, 30 };

    EchoColumns strip { 0, w };
    const auto powerColumn = strip.takeLeft (138);
    powerSwitch->setBounds ((powerColumn.getLength() - 40) / 2, headerH + (bodyH - 105) / 2, 40, 105);

    const auto t = (bodyH - 117) / 2;
    const auto knobY = headerH + t;
    const auto knobH = juce::jmax (bodyH - 2 * t, 0);
    const auto place = [&] (juce::Slider& knob, juce::Range<int> r) { knob.setBounds (r.getStart(), knobY, r.getLength(), knobH); };

    place (levelKnob, strip.takeLeft (117));
    strip.takeRight (20);
    place (decayKnob, strip.takeRight (117));
    strip.takeRight (30);
    place (delayKnob, strip.takeRight (117));

    const auto filterX = strip.x + 20;
    const auto filterW = juce::jmax (0, strip.w - 40);
    const auto leftHalf = filterW - filterW / 2;
    const auto xL = filterX + leftHalf / 2;
    const auto xR = filterX + leftHalf + (filterW / 2) / 2;
    const auto yF = headerH + bodyH / 2 - 28;
    lowCutKnob.setBounds (xL - 28, yF - 28, 57, 57);
    highCutKnob.setBounds (xR - 28, yF - 28, 57, 57);

    const auto under = [] (const juce::Slider& k) { return juce::Point<int> (k.getX() + k.getWidth() / 2, k.getY() + k.getHeight() / 2 + 58); };
    centreEchoLabel (labels[0], under (levelKnob));
    centreEchoLabel (labels[1], under (delayKnob));
    centreEchoLabel (labels[2], under (decayKnob));
    const auto captionY = labels[0].getBounds().getCentreY();
    centreEchoLabel (labels[3], { xL, captionY });
    centreEchoLabel (labels[4], { xR, captionY });

    // Each filter knob's range ends: the point 38 above its centre turned to either end.
    const int centres[] { xL, xR };

    for (int k = 0; k < 2; ++k)
    {
        for (int end = 0; end < 2; ++end)
        {
            const auto angle = juce::degreesToRadians (end == 0 ? -135.0f : 135.0f);
            auto p = juce::Point<float> ((float) centres[k], (float) (yF - 38)).transformedBy (juce::AffineTransform::rotation (angle, (float) centres[k], (float) yF));
            const juce::Point<int> point ((int) p.x, (int) p.y);
            const auto index = (size_t) (k * 2 + end);
            rangeDots[index] = { point.x - 2, point.y - 2, 5, 5 };

            auto& label = labels[5 + index];
            centreEchoLabel (label, point);
            centreEchoLabel (label, { point.x, point.y + label.getHeight() / 2 + 5 });
        }
    }
}

void EchoFace::paint (juce::Graphics& g)
{
    g.setGradientFill (headerGradient);
    g.fillRect (headerArea);
    g.setGradientFill (bodyGradient);
    g.fillRect (bodyArea);
    EffectArtwork::drawFitted (g, *title, titleArea);

    g.setColour (getColour (248));

    for (auto& dot : rangeDots)
        g.fillEllipse (dot.toFloat());
}
