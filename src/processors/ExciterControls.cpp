#include "processors/ExciterControls.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <cmath>

namespace
{
    void setKnob (ParameterRotary& knob, bool on, float v)
    {
        knob.setEnabled (on);
        knob.value.set (v);
    }

    /** Copies the block of the record in use, changes one field and stores it (only a
        different block is stored). */
    template <typename Params>
    void writeField (Property<Params>& block, float Params::*field, float v)
    {
        auto edited = block.get();
        edited.*field = v;
        block.set (edited);
    }
}

ExciterControlsBase::ExciterControlsBase (ChannelState& channel, ChannelState& hosted)
    : ProcessorPanel (channel, hosted),
      bigBottomTuneKnob (processorKnobName ("TUNE"), 60.0f, 312.0f, "Hz"),
      driveKnob (processorKnobName ("DRIVE"), 0.0f, 100.0f, "%", ParameterRotary::labelsRight),
      auralExciterTuneKnob (processorKnobName ("TUNE"), 600.0f, 5000.0f, "Hz"),
      harmonicsKnob (processorKnobName ("HARMONICS"), 0.0f, 100.0f, "%", ParameterRotary::labelsRight)
{
    for (auto* knob : std::initializer_list<ParameterRotary*> { &bigBottomTuneKnob, &driveKnob, &auralExciterTuneKnob, &harmonicsKnob })
        addKnob (*knob);

    for (auto [label, text] : { std::pair { &bigBottomTitle, "BIG BOTTOM" }, std::pair { &auralExciterTitle, "AURAL EXCITER" } })
    {
        label->setOpaque (false);
        label->setEditable (false);
        label->setJustificationType (juce::Justification::centred);
        label->setFont (getFontWithPointHeight (16.0f, true));
        label->setColour (juce::Label::textColourId, getColour (65));
        label->setText (text, juce::dontSendNotification);
        addAndMakeVisible (*label);
    }

    knobConnections.push_back (harmonicsKnob.value.changed.connect (
        [this] (float v) { writeField (recordInUse().auralExciter, &AuralExciterParams::mix, v); }));
    knobConnections.push_back (auralExciterTuneKnob.value.changed.connect (
        [this] (float v) { writeField (recordInUse().auralExciter, &AuralExciterParams::tune, v); }));
    knobConnections.push_back (driveKnob.value.changed.connect (
        [this] (float v) { writeField (recordInUse().bigBottom, &BigBottomParams::drive, v); }));
    knobConnections.push_back (bigBottomTuneKnob.value.changed.connect (
        [this] (float v) { writeField (recordInUse().bigBottom, &BigBottomParams::tune, v); }));
}

ExciterControlsBase::~ExciterControlsBase()
{
    auralExciterConnection.disconnect();
    bigBottomConnection.disconnect();
    knobConnections.clear();
}

void ExciterControlsBase::connectToChannel()
{
    auralExciterConnection.disconnect();
    bigBottomConnection.disconnect();

    auto& record = recordInUse();
    auralExciterConnection = record.auralExciter.changed.connect ([this] (const AuralExciterParams& p) { showAuralExciter (p); });
    bigBottomConnection = record.bigBottom.changed.connect ([this] (const BigBottomParams& p) { showBigBottom (p); });

    showAuralExciter (record.auralExciter.get());
    showBigBottom (record.bigBottom.get());
}

void ExciterControlsBase::showAuralExciter (const AuralExciterParams& params)
{
    setKnob (auralExciterTuneKnob, params.enabled != 0, params.tune);
    setKnob (harmonicsKnob, params.enabled != 0, params.mix);
}

void ExciterControlsBase::showBigBottom (const BigBottomParams& params)
{
    setKnob (bigBottomTuneKnob, params.enabled != 0, params.tune);
    setKnob (driveKnob, params.enabled != 0, params.drive);
}

void ExciterControlsBase::resized()
{
    auto area = getLocalBounds();
    area.removeFromTop (juce::jmin (area.getHeight(), 18));

    auto leftColumn = area.removeFromLeft (getWidth() / 2);
    auto rightColumn = area;

    const auto layoutColumn = [] (juce::Rectangle<int> column, juce::Label& title, ParameterRotary& first, ParameterRotary& second) {
        const auto textWidth = (int) std::ceil (title.getFont().getStringWidthFloat (title.getText()));
        title.setBounds (column.getX(), column.getY(), juce::jmin (column.getWidth(), textWidth + 20),
                         juce::jmin (column.getHeight(), 58));
        column.removeFromTop (title.getHeight());
        column.removeFromTop (juce::jmin (column.getHeight(), 11));
        first.setBounds (column.removeFromTop (juce::jmin (column.getHeight(), 58)));
        column.removeFromTop (juce::jmin (column.getHeight(), 11));
        second.setBounds (column.removeFromTop (juce::jmin (column.getHeight(), 58)));
    };

    layoutColumn (leftColumn, bigBottomTitle, bigBottomTuneKnob, driveKnob);
    layoutColumn (rightColumn, auralExciterTitle, auralExciterTuneKnob, harmonicsKnob);
}

//==============================================================================
ExciterGraphNonAudioBase::ExciterGraphNonAudioBase (ChannelState& channel, ChannelState& hosted)
    : ProcessorPanel (channel, hosted)
{
    addDeactivatedLabel (*this, deactivatedLabel);
}

ExciterGraphNonAudioBase::~ExciterGraphNonAudioBase()
{
    auralExciterConnection.disconnect();
    bigBottomConnection.disconnect();
}

void ExciterGraphNonAudioBase::connectToChannel()
{
    auralExciterConnection.disconnect();
    bigBottomConnection.disconnect();

    auto& record = recordInUse();
    auralExciterConnection = record.auralExciter.changed.connect ([this] (const AuralExciterParams& p) {
        active = p.enabled != 0;
        deactivatedLabel.setVisible (! active);
        rebuild();
    });
    bigBottomConnection = record.bigBottom.changed.connect ([this] (const BigBottomParams&) { rebuild(); });

    active = record.auralExciter.get().enabled != 0;
    deactivatedLabel.setVisible (! active);
    rebuild();
}

void ExciterGraphNonAudioBase::rebuild()
{
    rebuildCurve (&recordInUse() == &hostedDeviceProcessing);
}

void ExciterGraphNonAudioBase::rebuildCurve (bool useSecondRecord)
{
    curve.clear();

    auto& record = useSecondRecord ? hostedDeviceProcessing : channelProcessing;
    const auto ae = record.auralExciter.get();
    const auto bb = record.bigBottom.get();
    const int w = getWidth(), h = getHeight();

    const auto mid = (float) (h / 2);
    const auto quarter = (float) (int) ((float) h * 0.25f);
    const auto span = (float) (int) ((float) w * 0.4f);

    const auto yBass = mid - (bb.drive / 100.0f) * quarter;
    const auto yExc = mid - (ae.mix / 100.0f) * quarter;
    const auto xBass = ((bb.tune - 60.0f) / 252.0f) * span + 10.0f;
    const auto xExc = (float) (w - 10) - (1.0f - (ae.tune - 600.0f) / 4400.0f) * span;

    curve.startNewSubPath (0.0f, yBass);
    curve.quadraticTo (xBass * 0.5f, yBass, xBass, mid);
    curve.lineTo (xExc, mid);
    curve.quadraticTo (((float) w - xExc) * 0.5f + xExc, yExc, (float) w, yExc);
    repaint();
}

void ExciterGraphNonAudioBase::paint (juce::Graphics& g)
{
    if (! active)
        return;

    g.setColour (getColour (251));
    g.strokePath (curve, juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void ExciterGraphNonAudioBase::resized()
{
    deactivatedLabel.setBounds (getLocalBounds());

    // A graph is usually sized after it has attached: the curve must follow its size too.
    if (isStarted())
        rebuild();
}
