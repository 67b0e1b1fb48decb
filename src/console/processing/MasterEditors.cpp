#include "console/processing/MasterEditors.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <cmath>
#include <sstream>

namespace
{
    const juce::Colour readoutColour { 0xffbdff00u };
    const juce::Colour nameColour { 0xff121212u };
    const juce::Colour valueColour { 0xff6b6b6bu };

    constexpr float halfOpacity = 0.5f;
    constexpr double pi = juce::MathConstants<double>::pi;

    void setUpLabel (juce::Label& label, float pointHeight, juce::Justification justification, juce::Colour colour)
    {
        label.setFont (getFontWithPointHeight (pointHeight, false));
        label.setEditable (false);
        label.setJustificationType (justification);
        label.setColour (juce::Label::textColourId, colour);
        label.setAccessible (false);
    }

    /** JUCE's darker and brighter by 0.4: each channel over 1.4, or 255 less its distance over 1.4. */
    juce::Colour darker (juce::Colour c) { return c.darker (0.4f); }
    juce::Colour brighter (juce::Colour c) { return c.brighter (0.4f); }

    constexpr const char* zazorudazNames[] { "Threshold", "Attack", "Release", "Gain" };
}

//==============================================================================
MasterProcessorKnob::MasterProcessorKnob (Parameter& p, juce::LookAndFeel& look) : parameter (p)
{
    setSliderStyle (RotaryHorizontalVerticalDrag);
    setTextBoxStyle (NoTextBox, true, 0, 0);
    // A full turn from six o'clock, clockwise.
    setRotaryParameters ((float) pi, (float) (3.0 * pi), true);
    setRange (0.0, 1.0, parameter.interval);
    setLookAndFeel (&look);

    onValueChange = [this] {
        // The knob sits on the parameter's steps. Standing on the step nearest the stored value
        // means it is showing that value, which may be off the steps when the console sent it:
        // writing it back would change the console's value though nobody turned the knob.
        const auto step = getInterval();
        const auto stored = (double) VlSyncEffects::detail::clamp01 (parameter.getValue());
        const auto shown = step > 0.0 ? step * std::floor (stored / step + 0.5) : stored;

        if (std::abs (getValue() - shown) > step / 4.0)
            parameter.setValue ((float) getValue());
    };
}

MasterProcessorKnob::~MasterProcessorKnob()
{
    setLookAndFeel (nullptr);
}

void MasterProcessorKnob::follow()
{
    setValue (VlSyncEffects::detail::clamp01 (parameter.getValue()), juce::sendNotificationAsync);
}

//==============================================================================
MasterProcessorEditor::MasterProcessorEditor (MasterChannelProperties& r) : record (r)
{
}

void MasterProcessorEditor::setPowered (bool on)
{
    setEnabled (on);

    for (auto* c : getChildren())
        c->setAlpha (on ? 1.0f : halfOpacity);

    repaint();
}

void MasterProcessorEditor::syncPropertyChanged (SyncPropertyBase<float>*)
{
    refresh();
}

//==============================================================================
OutDelayControls::IncrementDelay::IncrementDelay (int step) : juce::Button ({}), stepMilliseconds (step)
{
    label.setText (step < 0 ? "-100" : "+100", juce::dontSendNotification);
    setUpLabel (label, 19.0f, juce::Justification::centred, getColour (64));
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
    setDescription (juce::translate (step < 0 ? "Decrease by 100 milliseconds" : "Increase by 100 milliseconds"));
}

void OutDelayControls::IncrementDelay::resized()
{
    label.setBounds (getLocalBounds());
}

void OutDelayControls::IncrementDelay::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (getColour (0));
    g.fillRoundedRectangle (area, 6.0f);

    const auto base = down ? darker (getColour (112)) : getColour (112);
    const auto plate = area.reduced (4.0f);
    g.setGradientFill (juce::ColourGradient (base, 0.0f, plate.getY(), brighter (base), 0.0f, plate.getBottom(), false));
    g.fillRoundedRectangle (plate, 6.0f);
}

//==============================================================================
OutDelayControls::OutDelayControls (MasterChannelProperties& r)
    : MasterProcessorEditor (r),
      knob (record.masterDelaySeconds, lookAndFeel)
{
    record.masterDelaySeconds.addListener (this);
    addAndMakeVisible (knob);

    setUpLabel (caption, 16.0f, juce::Justification::centred, nameColour);
    caption.setText (juce::translate ("Delay"), juce::dontSendNotification);
    addAndMakeVisible (caption);

    for (auto* b : { &decreaseButton, &increaseButton })
    {
        b->onClick = [this, b] { step (b->stepMilliseconds); };
        addAndMakeVisible (*b);
    }

    refresh();
}

OutDelayControls::~OutDelayControls()
{
    record.masterDelaySeconds.removeListener (this);
}

std::pair<juce::String, juce::String> OutDelayControls::valueText (float seconds)
{
    if (seconds < 1.0f)
    {
        // The standard stream's default form: six significant digits, no trailing zeros.
        std::ostringstream number;
        number.imbue (std::locale::classic());
        number << seconds * 1000.0f;
        return { juce::String (number.str()), juce::translate ("milliseconds") };
    }

    return { VlSyncEffects::detail::formatFixed (seconds, 0, 3), juce::translate ("seconds") };
}

void OutDelayControls::step (int milliseconds)
{
    const auto seconds = juce::jlimit (0.0f, 2.0f, record.masterDelaySeconds.getDisplayValue() + (float) milliseconds * 0.001f);
    record.masterDelaySeconds.setValue (juce::jlimit (0.0f, 1.0f, seconds * 0.5f));
}

void OutDelayControls::refresh()
{
    knob.follow();
    const auto [number, unit] = valueText (record.masterDelaySeconds.getDisplayValue());
    knob.setDescription (number + " " + unit + " " + caption.getText());
}

void OutDelayControls::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    const auto x = (w - 73) / 2;
    knob.setBounds (x, 25, w - 2 * x, juce::jlimit (0, 73, h - 25));

    const auto captionTop = knob.getBottom() + 11;
    caption.setBounds (0, captionTop, w, (int) caption.getFont().getHeight() + 2);

    const auto buttonTop = caption.getBottom() + 20;
    const auto buttonHeight = juce::jlimit (0, 64, h - buttonTop);
    const auto half = w / 2;
    const auto decreaseWidth = juce::jmin (half - 2, 164);
    decreaseButton.setBounds (half - 2 - decreaseWidth, buttonTop, decreaseWidth, buttonHeight);
    increaseButton.setBounds (half + 2, buttonTop, juce::jmin (w - half - 2, 164), buttonHeight);
}

//==============================================================================
OutDelayVisuals::OutDelayVisuals (MasterChannelProperties& r) : record (r)
{
    setUpLabel (unitLabel, 21.0f, juce::Justification::centred, readoutColour);
    setUpLabel (numberLabel, 48.0f, juce::Justification::centred, readoutColour);
    setUpLabel (offLabel, 48.0f, juce::Justification::centred, readoutColour);
    offLabel.setText (juce::translate ("OFF").toUpperCase(), juce::dontSendNotification);

    for (auto* l : { &unitLabel, &numberLabel, &offLabel })
        addChildComponent (*l);

    record.masterDelaySeconds.addListener (this);
    refresh();
}

OutDelayVisuals::~OutDelayVisuals()
{
    record.masterDelaySeconds.removeListener (this);
}

void OutDelayVisuals::syncPropertyChanged (SyncPropertyBase<float>*)
{
    refresh();
}

void OutDelayVisuals::refresh()
{
    const auto [number, unit] = OutDelayControls::valueText (record.masterDelaySeconds.getDisplayValue());
    numberLabel.setText (number, juce::dontSendNotification);
    unitLabel.setText (unit, juce::dontSendNotification);
    updateDescription();
    resized();
}

void OutDelayVisuals::setPowered (bool on)
{
    numberLabel.setVisible (on);
    unitLabel.setVisible (on);
    offLabel.setVisible (! on);
    updateDescription();
}

void OutDelayVisuals::updateDescription()
{
    setDescription (offLabel.isVisible() ? offLabel.getText() : numberLabel.getText() + " " + unitLabel.getText());
}

void OutDelayVisuals::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    offLabel.setBounds (getLocalBounds());
    numberLabel.setBounds (0, 85, w, juce::jlimit (0, 45, h - 85));
    unitLabel.setBounds (0, 130, w, juce::jlimit (0, 38, h - 130));
}

//==============================================================================
ZazorudazControls::ZazorudazControls (MasterChannelProperties& r)
    : MasterProcessorEditor (r),
      thresholdKnob (record.masterZazorudazThreshold, lookAndFeel),
      attackKnob (record.masterZazorudazAttack, lookAndFeel),
      releaseKnob (record.masterZazorudazRelease, lookAndFeel),
      gainKnob (record.masterZazorudazGain, lookAndFeel)
{
    for (int i = 0; i < numKnobs; ++i)
    {
        parameter (i).addListener (this);
        addAndMakeVisible (knob (i));

        auto& name = nameLabels[i];
        setUpLabel (name, 16.0f, juce::Justification::centredLeft, nameColour);
        name.setText (juce::translate (zazorudazNames[i]), juce::dontSendNotification);
        addAndMakeVisible (name);

        auto& value = valueLabels[i];
        setUpLabel (value, 16.0f, juce::Justification::centredLeft, valueColour);
        value.setDescription (juce::translate (juce::String (zazorudazNames[i]) + " value"));
        addAndMakeVisible (value);

        knob (i).setDescription (name.getText());
    }

    refresh();
}

ZazorudazControls::~ZazorudazControls()
{
    for (int i = 0; i < numKnobs; ++i)
        parameter (i).removeListener (this);
}

MasterProcessorKnob& ZazorudazControls::knob (int index) noexcept
{
    MasterProcessorKnob* knobs[] { &thresholdKnob, &attackKnob, &releaseKnob, &gainKnob };
    return *knobs[index];
}

MasterProcessorKnob::Parameter& ZazorudazControls::parameter (int index) const noexcept
{
    MasterProcessorKnob::Parameter* parameters[] { &record.masterZazorudazThreshold, &record.masterZazorudazAttack,
                                                   &record.masterZazorudazRelease, &record.masterZazorudazGain };
    return *parameters[index];
}

void ZazorudazControls::refresh()
{
    for (int i = 0; i < numKnobs; ++i)
    {
        knob (i).follow();
        valueLabels[i].setText (parameter (i).getDisplayText (false), juce::dontSendNotification);
    }

    for (int i = 0; i < numKnobs; ++i)
        knob (i).setDescription (nameLabels[i].getText() + " " + valueLabels[i].getText());
}

void ZazorudazControls::resized()
{
    constexpr int top = 18, rowGap = 11, labelGap = 7;
    const auto w = getWidth();
    const auto half = w / 2;
    const auto knobHeight = juce::jlimit (0, 58, getHeight() - top);
    const int columnX[] { 0, half };
    const int columnWidth[] { half, w - half };

    for (int i = 0; i < numKnobs; ++i)
    {
        const auto column = i % 2;
        const auto y = top + (i / 2) * (knobHeight + rowGap);
        const auto knobWidth = juce::jmin (columnWidth[column], 58);
        knob (i).setBounds (columnX[column], y, knobWidth, knobHeight);

        const auto labelX = columnX[column] + knobWidth + labelGap;
        const auto labelWidth = columnWidth[column] - knobWidth - labelGap;
        nameLabels[i].setBounds (labelX, y, labelWidth, knobHeight / 2);
        valueLabels[i].setBounds (labelX, y + knobHeight / 2, labelWidth, knobHeight - knobHeight / 2);
    }
}

//==============================================================================
ZazorudazVisuals::ZazorudazVisuals (MasterChannelProperties& r) : record (r)
{
    setUpLabel (offLabel, 30.0f, juce::Justification::centred, getColour (70));
    offLabel.setText (juce::translate ("Deactivated"), juce::dontSendNotification);
    addChildComponent (offLabel);

    record.masterZazorudazThreshold.addListener (this);
    record.masterZazorudazGain.addListener (this);
}

ZazorudazVisuals::~ZazorudazVisuals()
{
    record.masterZazorudazThreshold.removeListener (this);
    record.masterZazorudazGain.removeListener (this);
}

void ZazorudazVisuals::syncPropertyChanged (SyncPropertyBase<float>*)
{
    rebuildCurve();
}

void ZazorudazVisuals::setPowered (bool isOn)
{
    on = isOn;
    offLabel.setVisible (! on);
    resized();
    repaint();
}

void ZazorudazVisuals::rebuildCurve()
{
    curve.clear();

    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto threshold = record.masterZazorudazThreshold.getDisplayValue();
    const auto gain = record.masterZazorudazGain.getDisplayValue();

    // Input -60 to +6 dB across the width, the output over the same 66 dB up the height.
    const auto xOf = [&] (float input) { return width / 66.0f * (input + 60.0f); };
    const auto yOf = [&] (float output) { return height - height / 66.0f * (output + 60.0f); };
    const auto outputOf = [&] (float input) { return (input < threshold ? input : threshold + (input - threshold) / 3.0f) + gain; };

    // Points within 40 pixels of the threshold give way to one quadratic knee through the
    // height of the curve at the threshold.
    constexpr float kneeHalfWidth = 40.0f, onThreshold = 2.0f;
    const auto thresholdX = xOf (threshold);
    auto kneeY = 0.0f;
    auto kneeDrawn = false;
    juce::Point<float> last;

    for (int input = -60; input <= 6; ++input)
    {
        const juce::Point<float> p { xOf ((float) input), yOf (outputOf ((float) input)) };
        const auto distance = std::abs (p.x - thresholdX);
        last = p;

        if (distance <= onThreshold)
            kneeY = p.y;

        if (input == -60)
        {
            curve.startNewSubPath (p);
            continue;
        }

        if (distance < kneeHalfWidth)
            continue;

        if (p.x > thresholdX && ! kneeDrawn)
        {
            curve.quadraticTo ({ thresholdX, kneeY }, p);
            kneeDrawn = true;
        }

        curve.lineTo (p);
    }

    if (! kneeDrawn)
        curve.quadraticTo ({ thresholdX, kneeY }, last);

    repaint();
}

void ZazorudazVisuals::paint (juce::Graphics& g)
{
    if (! on)
        return;

    g.setColour (readoutColour);
    g.strokePath (curve, juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void ZazorudazVisuals::resized()
{
    offLabel.setBounds (getLocalBounds());
    // The curve is drawn to the component's size, so a new size needs it drawn again.
    rebuildCurve();
}
