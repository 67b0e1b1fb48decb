#include "console/processors/EffectFace.h"

#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/widgets/Announcements.h"

#include <cmath>

EffectPowerSwitch::EffectPowerSwitch() : juce::Button ({})
{
    setOpaque (false);
    setDescription (describe (false));
}

juce::String EffectPowerSwitch::describe (bool switchedOn)
{
    return juce::translate (switchedOn ? "Power switch is On. Click to turn off." : "Power switch is Off. Click to turn on.");
}

void EffectPowerSwitch::setState (bool switchedOn)
{
    state = switchedOn;
    showState();
    repaint();
    setDescription (describe (switchedOn));

    if (isShowing())
        Announcements::post (*this, getDescription());
}

//==============================================================================
EffectFace::EffectFace (std::unique_ptr<EffectPowerSwitch> s) : powerSwitch (std::move (s))
{
    setOpaque (false);
    powerSwitch->addListener (this);
    addAndMakeVisible (*powerSwitch);
}

EffectFace::~EffectFace()
{
    releaseControls();
    powerSwitch->removeListener (this);
}

void EffectFace::setUpLabel (juce::Label& label, const juce::String& text, float pointHeight, bool bold, juce::Colour colour,
                             juce::Justification justification)
{
    label.setOpaque (false);
    label.setEditable (false, false, false);
    label.setAccessible (false);
    label.setInterceptsMouseClicks (false, false);
    label.setFont (getFontWithPointHeight (pointHeight, bold));
    // The boxes are sized to the text itself: the default border would leave no room for it.
    label.setBorderSize ({});
    label.setJustificationType (justification);
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, colour);
}

juce::Rectangle<int> EffectFace::textSize (const juce::Label& label, int extraWidth, int extraHeight)
{
    const auto font = label.getFont();
    return { (int) std::ceil (font.getStringWidthFloat (label.getText())) + extraWidth, (int) font.getHeight() + extraHeight };
}

void EffectFace::setUpKnob (juce::Slider& knob, juce::LookAndFeel& look, float startDegrees, float endDegrees, double maximum,
                            const juce::String& description)
{
    if (&knob.getLookAndFeel() != &look)
        knob.setLookAndFeel (&look);

    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setRotaryParameters (juce::degreesToRadians (startDegrees), juce::degreesToRadians (endDegrees), true);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setRange (0.0, maximum, maximum > 1.0 ? 1.0 : 0.0);
    knob.addListener (this);
    knob.setAccessible (true);
    knob.setDescription (description);
    addAndMakeVisible (knob);
}

void EffectFace::bindControls (SyncProperty<bool>& onProperty, std::vector<KnobLink> knobLinks)
{
    releaseControls();
    on = &onProperty;
    links = std::move (knobLinks);

    on->addListener (this);

    for (auto& l : links)
        l.property->addListener (this);

    powerSwitch->setState (on->getValue());

    for (auto& l : links)
        follow (l);
}

void EffectFace::releaseControls()
{
    if (on == nullptr)
        return;

    on->removeListener (this);

    for (auto& l : links)
        l.property->removeListener (this);

    on = nullptr;
    links.clear();
}

void EffectFace::buttonClicked (juce::Button* b)
{
    if (b != powerSwitch.get() || on == nullptr)
        return;

    if (! on->getValue())
        switchingOn();

    on->toggle();
}

void EffectFace::sliderValueChanged (juce::Slider* s)
{
    for (auto& l : links)
    {
        if (l.knob != s)
            continue;

        // A knob moved to show the stored value writes nothing: the tree may hold the
        // console's value more finely than a float, and writing the float back would send the
        // console a change nobody made.
        if (const auto value = (float) (s->getValue() / (double) l.scale); value != l.property->getValue())
            l.property->setValue (value);
    }
}

void EffectFace::syncPropertyChanged (SyncPropertyBase<bool>* p)
{
    if (on != nullptr && p == on)
        powerSwitch->setState (on->getValue());
}

void EffectFace::syncPropertyChanged (SyncPropertyBase<float>* p)
{
    for (auto& l : links)
        if (l.property == p)
            follow (l);
}

void EffectFace::follow (const KnobLink& l)
{
    // In single precision, so that a stored step (0.6 for the third room) reads as a whole one.
    const auto shown = l.property->getValue() * l.scale;
    auto& knob = *l.knob;

    if (l.quiet)
    {
        knob.setValue (shown, juce::dontSendNotification);
    }
    else if (knob.getValue() != (double) shown)
    {
        const auto before = knob.getValue();
        knob.setValue (shown, juce::sendNotificationAsync);

        // A stepped knob already on the step nearest a value off the steps does not move and
        // so writes nothing: write that step back, as a move would, so the console holds it.
        if (knob.getInterval() > 0.0 && knob.getValue() == before && knob.getValue() != (double) shown)
            l.property->setValue ((float) (before / (double) l.scale));
    }

    knobFollowed (l, shown);
}

//==============================================================================
LeverSwitchLayout::LeverSwitchLayout (int w, int h)
{
    const auto topRows = juce::jmin (h, 12);
    const auto bottomRows = juce::jmin (h - topRows, 12);
    const auto middle = h - topRows - bottomRows;

    top = { 0, 0, w, topRows };
    bottom = { 0, topRows + middle, w, bottomRows };
    plate = { 0, topRows, w, middle };
    upper = { 0, topRows + 5, w, juce::jmax (0, middle / 2 - 5) };
    lower = { 0, topRows + middle / 2, w, juce::jmax (0, middle / 2 - 5) };
}

//==============================================================================
namespace EffectArtwork
{
    std::unique_ptr<juce::Drawable> load (const char* name)
    {
        if (auto d = VelmaroResources::createDrawable (juce::String ("effects/") + name + ".svg"))
            return d;

        jassertfalse;
        return std::make_unique<juce::DrawableComposite>();
    }

    void drawFitted (juce::Graphics& g, const juce::Drawable& d, juce::Rectangle<int> area)
    {
        d.drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}
