#include "processors/AphexDSPPanel.h"

#include "resources/VelmaroResources.h"

#include <cmath>

namespace
{
    constexpr float aphexPi = juce::MathConstants<float>::pi;
}

AphexDSPPanel::Rotary::Rotary (const juce::String& captionText, std::unique_ptr<juce::Drawable> iconDrawable,
                               juce::Font captionFont, int iconInset, juce::Point<int> iconOffset)
    : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox),
      name (captionText),
      icon (std::move (iconDrawable)),
      font (captionFont),
      inset (iconInset),
      offset (iconOffset)
{
    setRange (0.0, 100.0, 1.0);
}

AphexDSPPanel::Rotary::~Rotary() = default;

juce::Rectangle<float> AphexDSPPanel::Rotary::getIconArea() const
{
    const auto w = (float) getWidth();
    const auto m = (float) juce::jmin (getWidth(), getHeight());
    const auto radius = w / 2.0f - 2.0f;
    const auto b = (radius - 4.0f) * std::sqrt (2.0f);
    const auto side = juce::jmax (b - 2.0f * (float) inset, 0.0f);

    return { (juce::jmax (w - 10.0f, 0.0f) - b) / 2.0f + 5.0f + (float) inset + (float) offset.x,
             (juce::jmax (m - 10.0f, 0.0f) - b) / 2.0f + 5.0f + (float) inset + (float) offset.y, side, side };
}

void AphexDSPPanel::Rotary::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto m = juce::jmin (w, h);
    const auto v = (float) getValue();
    const auto radius = w / 2.0f - 2.0f;

    if (radius > 0.0f)
    {
        juce::Path arc;
        arc.addCentredArc (w / 2.0f, m / 2.0f, radius, radius, 0.0f, aphexPi, aphexPi + (v / 100.0f) * 2.0f * aphexPi, true);
        g.setColour (arcColour);
        g.strokePath (arc, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    }

    g.setColour (juce::Colour (0xff414141));
    g.fillEllipse (4.0f, 4.0f, juce::jmax (w - 8.0f, 0.0f), juce::jmax (m - 8.0f, 0.0f));

    const auto innerH = juce::jmax (m - 10.0f, 0.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2d2d2d), 0.0f, 5.0f, juce::Colour (0xff424242), 0.0f, 5.0f + innerH, false));
    g.fillEllipse (5.0f, 5.0f, juce::jmax (w - 10.0f, 0.0f), innerH);

    if (icon != nullptr)
        icon->drawWithin (g, getIconArea(), juce::RectanglePlacement::centred, 1.0f);

    if (h > m && name.isNotEmpty())
    {
        juce::AttributedString caption;
        caption.setJustification (juce::Justification::centred);
        caption.setWordWrap (juce::AttributedString::byWord);
        caption.append (name.substring (0, 1), font.withPointHeight (19.0f).boldened(), juce::Colours::white);
        caption.append (name.substring (1), font.withPointHeight (19.0f), juce::Colours::white);
        caption.draw (g, { 0.0f, m, w, h - m });
    }
}

//==============================================================================
AphexDSPPanel::AphexDSPPanel (juce::Font font)
{
    depthRotary = std::make_unique<Rotary> (juce::translate ("Depth"), VelmaroResources::createDrawable ("processors/depth.svg"), font, 0,
                                            juce::Point<int> { 0, -5 });
    sparkleRotary = std::make_unique<Rotary> (juce::translate ("Sparkle"), VelmaroResources::createDrawable ("processors/sparkle.svg"),
                                              font, 5, juce::Point<int> {});
    punchRotary = std::make_unique<Rotary> (juce::translate ("Punch"), VelmaroResources::createDrawable ("processors/punch.svg"), font,
                                            5, juce::Point<int> {});

    for (auto* r : { depthRotary.get(), sparkleRotary.get(), punchRotary.get() })
    {
        r->setRange (0.0, 100.0, 1.0);
        addAndMakeVisible (*r);
    }

    shownConnection = shown.changed.connect ([this] (bool s) { shownChanged (s); });
}

AphexDSPPanel::~AphexDSPPanel()
{
    shownConnection.disconnect();
    enabledConnection.disconnect();
    depthConnection.disconnect();
    sparkleConnection.disconnect();
    punchConnection.disconnect();
}

void AphexDSPPanel::shownChanged (bool isShown)
{
    enabledConnection.disconnect();
    depthConnection.disconnect();
    sparkleConnection.disconnect();
    punchConnection.disconnect();

    if (! isShown)
        return;

    auto setter = [] (Rotary& r) {
        return [&r] (std::uint8_t v) { r.setValue ((double) v, juce::sendNotificationAsync); };
    };

    enabledConnection = parameters.processingOn.changed.connect ([this] (bool on) { updateRotaryEnablement (on); });
    depthConnection = parameters.depth.changed.connect (setter (*depthRotary));
    sparkleConnection = parameters.sparkle.changed.connect (setter (*sparkleRotary));
    punchConnection = parameters.punch.changed.connect (setter (*punchRotary));

    updateRotaryEnablement (parameters.processingOn.get());
    setter (*depthRotary) (parameters.depth.get());
    setter (*sparkleRotary) (parameters.sparkle.get());
    setter (*punchRotary) (parameters.punch.get());
}

void AphexDSPPanel::updateRotaryEnablement (bool on)
{
    for (auto* r : { depthRotary.get(), sparkleRotary.get(), punchRotary.get() })
    {
        r->setEnabled (on);
        r->setAlpha (on ? 1.0f : 0.5f);
    }
}

void AphexDSPPanel::pushControlValues()
{
    for (auto [value, knob] : { std::pair { &parameters.depth, depthRotary.get() }, std::pair { &parameters.sparkle, sparkleRotary.get() },
                                std::pair { &parameters.punch, punchRotary.get() } })
    {
        // A value beyond the knob's travel shows at its end; it is written back only once
        // the knob is turned away from there.
        const auto v = juce::jlimit (0, 100, (int) knob->getValue());

        if (v != juce::jmin ((int) value->get(), 100))
            value->forceSet ((std::uint8_t) v);
    }
}

void AphexDSPPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int kw = juce::jmin (w, 68), kh = juce::jmin (h, 92);
    depthRotary->setBounds (0, 0, kw, kh);

    const int g1 = juce::jmin (w - kw, 73);
    const int sw = juce::jmin (w - kw - g1, 68);
    sparkleRotary->setBounds (kw + g1, 0, sw, kh);

    const int used = kw + g1 + sw;
    const int g2 = juce::jmin (w - used, 73);
    punchRotary->setBounds (used + g2, 0, juce::jmin (w - used - g2, 68), kh);
}
