#include "processors/AphexTonePanels.h"

//==============================================================================
AphexEQPanel::Band::Band (const juce::String& letter, const juce::String& knobPrefix, float lowest, float highest)
    : frequencyKnob (AphexPanelParts::knobName (knobPrefix + " BELL"), lowest, highest, "Hz"),
      gainKnob (AphexPanelParts::knobName (knobPrefix + " GAIN"), -12.0f, 12.0f, "dB"),
      qKnob (AphexPanelParts::knobName (knobPrefix + " Q"), 0.1f, 10.0f, {})
{
    label.setText (juce::translate (letter), juce::dontSendNotification);
}

void AphexEQPanel::BandTogglesContainer::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colour (0xff141414));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
    g.setColour (juce::Colour (0xff6c6c6c));
    g.drawRoundedRectangle (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f), 4.0f, 2.0f);
}

AphexEQPanel::AphexEQPanel (juce::Font panelFont)
    : AphexKnobPanel (panelFont, &parameters.on),
      bands { Band ("L", "LOW", 20.0f, 200.0f), Band ("M", "MID", 200.0f, 2000.0f), Band ("H", "HIGH", 2000.0f, 12000.0f) },
      graphView (AphexPanelParts::graphColour)
{
    for (size_t i = 0; i < bands.size(); ++i)
    {
        auto& band = bands[i];
        auto p = parametersOf (i);

        band.toggle.onColour = juce::Colour (AphexPanelParts::graphColour);
        band.toggle.onClick = [&on = p.on] { on.set (! on.get()); };
        band.label.setFont (font.withPointHeight (16.0f));
        band.label.setJustificationType (juce::Justification::centredRight);
        bandStrip.addAndMakeVisible (band.label);
        bandStrip.addAndMakeVisible (band.toggle);

        addKnob (band.frequencyKnob, p.frequency);
        addKnob (band.gainKnob, p.gain);
        addKnob (band.qKnob, p.q, false);

        band.gainHold = band.gainKnob.longPress.connect ([&band] {
            band.gainKnob.setVisible (false);
            band.qKnob.setVisible (true);
        });
        band.qHold = band.qKnob.longPress.connect ([&band] {
            band.qKnob.setVisible (false);
            band.gainKnob.setVisible (true);
        });
    }

    parameters.lowOn.bindTo (graphView.lowOn);
    parameters.lowShelf.bindTo (graphView.lowFrequency);
    parameters.lowQ.bindTo (graphView.lowQ);
    parameters.lowGain.bindTo (graphView.lowGain);
    parameters.midOn.bindTo (graphView.midOn);
    parameters.midBell.bindTo (graphView.midFrequency);
    parameters.midQ.bindTo (graphView.midQ);
    parameters.midGain.bindTo (graphView.midGain);
    parameters.highOn.bindTo (graphView.highOn);
    parameters.highBell.bindTo (graphView.highFrequency);
    parameters.highQ.bindTo (graphView.highQ);
    parameters.highGain.bindTo (graphView.highGain);

    addGraph (graphView);
    addAndMakeVisible (bandStrip);
}

AphexEQPanel::~AphexEQPanel()
{
    bandConnections.clear();

    for (auto& band : bands)
        band.toggle.onClick = nullptr;
}

AphexEQPanel::BandParameters AphexEQPanel::parametersOf (size_t band)
{
    auto& e = parameters;

    if (band == 0)
        return { e.lowOn, e.lowShelf, e.lowGain, e.lowQ };

    if (band == 1)
        return { e.midOn, e.midBell, e.midGain, e.midQ };

    return { e.highOn, e.highBell, e.highGain, e.highQ };
}

void AphexEQPanel::shownChanged (bool isShown)
{
    AphexKnobPanel::shownChanged (isShown);
    bandConnections.clear();

    if (! isShown)
        return;

    for (size_t i = bands.size(); i-- > 0;)
    {
        auto& toggle = bands[i].toggle;
        auto apply = [this, &toggle] (bool on) {
            toggle.setToggleState (on, juce::dontSendNotification);
            updateBandStates();
        };

        auto& on = parametersOf (i).on;
        bandConnections.push_back (on.changed.connect (apply));
        apply (on.get());
    }
}

void AphexEQPanel::processorEnabledChanged (bool)
{
    AphexBasePanel::processorEnabledChanged (parameters.on.get());
    updateBandStates();
}

void AphexEQPanel::updateBandStates()
{
    const bool enabled = parameters.on.get();
    graphView.setVisible (enabled);

    for (size_t i = 0; i < bands.size(); ++i)
    {
        auto& band = bands[i];
        const bool knobsOn = enabled && parametersOf (i).on.get();

        band.toggle.setEnabled (enabled);
        band.toggle.setAlpha (enabled ? 1.0f : 0.5f);
        band.label.setAlpha (enabled ? 1.0f : 0.5f);

        for (auto* knob : { (ParameterRotary*) &band.frequencyKnob, (ParameterRotary*) &band.gainKnob, (ParameterRotary*) &band.qKnob })
            knob->setEnabled (knobsOn);
    }

    repaint();
}

void AphexEQPanel::layoutGraph (juce::Rectangle<int> r)
{
    graphView.setBounds (r);

    const int stripWidth = r.getWidth() >= 9 ? r.getWidth() - 8 : 0;
    bandStrip.setBounds (r.getX() + 4, r.getBottom() - 39, stripWidth, 36);

    const int c = stripWidth / 6;
    int x = 0;

    for (auto& band : bands)
    {
        const int labelWidth = juce::jmin (c, stripWidth - x);
        band.label.setBounds (x, 6, labelWidth, 24);
        x += labelWidth;

        const int side = juce::jmin (c, 24, stripWidth - x);
        band.toggle.setBounds (x, 6, side, 24);
        x += juce::jmin (c, stripWidth - x);
    }
}

void AphexEQPanel::layoutControls (juce::Rectangle<int> r)
{
    // High band on top, low band at the bottom.
    for (int row = 0; row < 3; ++row)
    {
        auto& band = bands[(size_t) (2 - row)];
        band.frequencyKnob.setBounds (AphexPanelParts::gridCell (r, row, 0));
        band.gainKnob.setBounds (AphexPanelParts::gridCell (r, row, 1));
        band.qKnob.setBounds (AphexPanelParts::gridCell (r, row, 1));
    }
}

//==============================================================================
AphexHPFPanel::AphexHPFPanel (juce::Font panelFont)
    : AphexKnobPanel (panelFont, &parameters.on),
      frequencyKnob (AphexPanelParts::knobName ("FREQUENCY"), 20.0f, 200.0f, "Hz"),
      slopeKnob (AphexPanelParts::knobName ("SLOPE"), 6.0f, 24.0f, "dB/Oct"),
      graphView (AphexPanelParts::graphColour)
{
    addKnob (frequencyKnob, parameters.frequency);
    addKnob (slopeKnob, parameters.slope);

    parameters.frequency.bindTo (graphView.frequency);
    parameters.slope.bindTo (graphView.slope);
    addGraph (graphView);
}

AphexHPFPanel::~AphexHPFPanel() = default;

void AphexHPFPanel::layoutControls (juce::Rectangle<int> area)
{
    frequencyKnob.setBounds (AphexPanelParts::gridCell (area, 1, 0));
    slopeKnob.setBounds (AphexPanelParts::gridCell (area, 1, 1));
}

//==============================================================================
AphexExciterPanel::AphexExciterPanel (juce::Font panelFont)
    : AphexKnobPanel (panelFont, &parameters.on),
      auralTuneKnob (AphexPanelParts::knobName ("TUNE"), 600.0f, 5000.0f, "Hz"),
      auralHarmonicsKnob (AphexPanelParts::knobName ("HARMONICS"), 0.0f, 100.0f, "%", ParameterRotary::labelsRight),
      bottomDriveKnob (AphexPanelParts::knobName ("DRIVE"), 0.0f, 100.0f, "%", ParameterRotary::labelsRight),
      bottomTuneKnob (AphexPanelParts::knobName ("TUNE"), 60.0f, 312.0f, "Hz"),
      graphView (AphexPanelParts::graphColour)
{
    // The graph takes these values normalised, and only while the panel is shown.
    auto feed = [] (Property<float>& input, float offset, float span) {
        return [&input, offset, span] (float v) { input.set ((v - offset) / span); };
    };

    addKnob (auralTuneKnob, parameters.aETune, true, feed (graphView.auralTune, 600.0f, 4400.0f));
    addKnob (auralHarmonicsKnob, parameters.aEMix, true, feed (graphView.auralHarmonics, 0.0f, 100.0f));
    addKnob (bottomDriveKnob, parameters.bBDrive, true, feed (graphView.bottomDrive, 0.0f, 100.0f));
    addKnob (bottomTuneKnob, parameters.bBTune, true, feed (graphView.bottomTune, 60.0f, 252.0f));

    for (auto [label, text] : { std::pair { &auralLabel, "AURAL EXCITER" }, std::pair { &bottomLabel, "BIG BOTTOM" } })
    {
        label->setText (juce::translate (text), juce::dontSendNotification);
        label->setFont (font.withPointHeight (16.0f));
        label->setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (*label);
    }

    level.bindTo (graphView.level);
    addGraph (graphView);
}

AphexExciterPanel::~AphexExciterPanel() = default;

void AphexExciterPanel::processorEnabledChanged (bool on)
{
    AphexBasePanel::processorEnabledChanged (on);

    setKnobsEnabled (on);

    graphView.auralOn.set (on);
    graphView.bottomOn.set (on);
    graphView.setVisible (on);
    repaint();
}

void AphexExciterPanel::layoutControls (juce::Rectangle<int> r)
{
    // Big Bottom on the left, Aural Exciter on the right; a 22-pixel row of titles, then two
    // rows of knobs 26 apart.
    auto rowOf = [&r] (int top, int height, int column) {
        const auto cell = AphexPanelParts::gridCell (r, 0, column);
        const int y = juce::jmin (top, r.getHeight());
        return juce::Rectangle<int> (cell.getX(), r.getY() + y, cell.getWidth(), juce::jmin (height, r.getHeight() - y));
    };

    bottomLabel.setBounds (rowOf (0, 22, 0));
    auralLabel.setBounds (rowOf (0, 22, 1));
    bottomTuneKnob.setBounds (rowOf (48, 45, 0));
    auralTuneKnob.setBounds (rowOf (48, 45, 1));
    bottomDriveKnob.setBounds (rowOf (119, 45, 0));
    auralHarmonicsKnob.setBounds (rowOf (119, 45, 1));
}

//==============================================================================
AphexPanningPanel::AphexPanningPanel (juce::Font panelFont)
    : AphexKnobPanel (panelFont, &parameters.on),
      panKnob (juce::translate ("PAN")),
      leftKnob (juce::translate ("LEFT")),
      rightKnob (juce::translate ("RIGHT")),
      graphView (AphexPanelParts::graphColour)
{
    auto feed = [] (Property<float>& input) { return [&input] (float v) { input.set (v / 100.0f); }; };

    addKnob (panKnob, parameters.pan, false, feed (graphView.pan));
    addKnob (leftKnob, parameters.panL, false, feed (graphView.left));
    addKnob (rightKnob, parameters.panR, false, feed (graphView.right));

    addGraph (graphView);

    stereo.bindTo (graphView.stereo);
    graphView.barHeight = 46;
    graphView.repaint();

    stereoConnection = stereo.changed.connect ([this] (bool s) { stereoChanged (s); });
    stereoChanged (stereo.get());
}

AphexPanningPanel::~AphexPanningPanel()
{
    stereoConnection.disconnect();
}

void AphexPanningPanel::stereoChanged (bool isStereo)
{
    panKnob.setVisible (! isStereo);
    leftKnob.setVisible (isStereo);
    rightKnob.setVisible (isStereo);
}

void AphexPanningPanel::layoutControls (juce::Rectangle<int> r)
{
    const int t = juce::jmin (r.getHeight(), 50);
    const int y0 = r.getY() + t;
    const int h = r.getHeight() - t;
    const int knobHeight = juce::jmin (h, 110);

    panKnob.setBounds (r.getX() + (r.getWidth() - 70) / 2, y0 - juce::jmax (0, 110 - h) / 2, 70, 110);

    const int lm = juce::jmin (r.getWidth(), 30);
    const int rm = juce::jmin (r.getWidth() - lm, 60);
    const int iw = r.getWidth() - lm - rm;
    const int lw = juce::jmin (iw, 70);
    const int rw = juce::jmin (iw - lw, 70);
    leftKnob.setBounds (r.getX() + lm, y0, lw, knobHeight);
    rightKnob.setBounds (r.getX() + lm + iw - rw, y0, rw, knobHeight);
}
