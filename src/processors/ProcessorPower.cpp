#include "processors/ProcessorPower.h"

#include "processors/ProcessorFaceplate.h"
#include "processors/ProcessorPanel.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <cmath>

namespace
{
    std::unique_ptr<juce::Drawable> powerDrawableFromSvg (const char* svg)
    {
        auto xml = juce::XmlDocument::parse (svg);
        jassert (xml != nullptr);
        return juce::Drawable::createFromSVG (*xml);
    }

    // The equaliser switches' white icons: the power symbol and the letters H, M and L.
    const char* eqPowerSvg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 27 31" width="27" height="31">)"
        R"(<path d="M7.6 8.4 A11 11 0 1 0 19.4 8.4" fill="none" stroke="#FFFFFF" stroke-width="3.4" stroke-linecap="round"/>)"
        R"(<path d="M13.5 2 L13.5 14.5" fill="none" stroke="#FFFFFF" stroke-width="3.4" stroke-linecap="round"/></svg>)";
    const char* eqHighSvg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 17 21" width="17" height="21">)"
        R"(<path d="M0 0 H3.4 V8.7 H13.6 V0 H17 V21 H13.6 V11.8 H3.4 V21 H0 Z" fill="#FFFFFF"/></svg>)";
    const char* eqMidSvg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 22 21" width="22" height="21">)"
        R"(<path d="M0 0 H4.2 L11 15.4 L17.8 0 H22 V21 H18.8 V5.6 L12.4 21 H9.6 L3.2 5.6 V21 H0 Z" fill="#FFFFFF"/></svg>)";
    const char* eqLowSvg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 13 21" width="13" height="21">)"
        R"(<path d="M0 0 H3.4 V17.9 H13 V21 H0 Z" fill="#FFFFFF"/></svg>)";

    /** Panning always edits the channel's own record. */
    bool usesChannelRecordAlways (int processor)
    {
        return processor == processorPanning;
    }
}

//==============================================================================
PowerColumn::PowerButton::PowerButton() : juce::Button ({})
{
}

void PowerColumn::PowerButton::resized()
{
    const auto centre = juce::Point<int> (getWidth() / 2, getHeight() / 2);
    outerCircle = juce::Rectangle<int> (61, 61).withCentre (centre);
    middleCircle = juce::Rectangle<int> (39, 39).withCentre (centre);
    innerCircle = middleCircle.reduced (3);
}

void PowerColumn::PowerButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto outer = outerCircle.toFloat();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff9da59cu), 0.0f, outer.getY(), juce::Colour (0xffe5e8e7u), 0.0f, outer.getBottom(), false));
    g.fillEllipse (outer);

    g.setColour (juce::Colour (0xff1d1d1du));
    g.fillEllipse (middleCircle.toFloat());

    // A lit quarter of a ring: top right at rest, bottom left while held, its gradient reversed.
    const auto pi = juce::MathConstants<float>::pi;
    const auto start = down ? pi : 0.0f;
    juce::Path segment;
    segment.addPieSegment (innerCircle.toFloat(), start, start + pi / 2.0f, 0.8f);

    const auto box = segment.getBounds();
    const auto lit = getColour (1);
    const auto opaqueEnd = down ? box.getTopLeft() : box.getBottomRight();
    const auto clearEnd = down ? box.getBottomRight() : box.getTopLeft();
    g.setGradientFill (juce::ColourGradient (lit, opaqueEnd, lit.withAlpha (0.0f), clearEnd, false));
    g.fillPath (segment);
}

//==============================================================================
AphexProcessorPowerBase::AphexProcessorPowerBase (Property<ChannelProcessorType>& selected, ChannelState& channel,
                                                  ChannelState& hosted)
    : selectedProcessor (selected),
      channelProcessing (channel),
      hostedDeviceProcessing (hosted)
{
}

AphexProcessorPowerBase::~AphexProcessorPowerBase()
{
    connections.clear();
}

void AphexProcessorPowerBase::start (RecordRule& variantRule)
{
    rule = &variantRule;
    powerButton.onClick = [this] { togglePower (rule->usesHostedDevice()); };

    const auto refresh = [this] { refreshPowerState (rule->usesHostedDevice()); };
    connections.push_back (selectedProcessor.changed.connect ([refresh] (ChannelProcessorType) { refresh(); }));

    for (auto* record : { &hostedDeviceProcessing, &channelProcessing })
    {
        // The hosted record's pan switch is never shown.
        if (record == &channelProcessing)
            connections.push_back (record->panning.on.changed.connect ([refresh] (bool) { refresh(); }));

        connections.push_back (record->hpf.on.changed.connect ([refresh] (bool) { refresh(); }));
        connections.push_back (record->deesser.on.changed.connect ([refresh] (bool) { refresh(); }));
        connections.push_back (record->noiseGate.changed.connect ([refresh] (const NoiseGateParams&) { refresh(); }));
        connections.push_back (record->compressor.changed.connect ([refresh] (const CompressorParams&) { refresh(); }));
        connections.push_back (record->auralExciter.changed.connect ([refresh] (const AuralExciterParams&) { refresh(); }));
        connections.push_back (record->bigBottom.changed.connect ([refresh] (const BigBottomParams&) { refresh(); }));
    }

    rule->whenChanged (refresh);
    updatePowerIcon (false);
    refresh();
}

ChannelState& AphexProcessorPowerBase::recordFor (bool useHostedDevice) const
{
    return useHostedDevice && ! usesChannelRecordAlways (selectedProcessor.get()) ? hostedDeviceProcessing : channelProcessing;
}

//==============================================================================
PowerColumn::PowerColumn() : powerGlyph (ProcessorArtwork::makePowerGlyph())
{
    addAndMakeVisible (powerButton);
}

PowerColumn::~PowerColumn() = default;

void PowerColumn::updatePowerIcon (bool isOn)
{
    // Every bound value of the channel reports again when the channel changes: the lamp is
    // drawn anew (its picture parsed) only when it turns on or off.
    if (powerIndicator != nullptr && lampLit == isOn)
        return;

    lampLit = isOn;
    powerIndicator = ProcessorArtwork::makePowerLamp (isOn);
    repaint();
}

void AphexProcessorPowerBase::refreshPowerState (bool useHostedDevice)
{
    auto& record = recordFor (useHostedDevice);
    auto on = false;

    switch (selectedProcessor.get())
    {
        case processorHighPass: on = record.hpf.on.get(); break;
        case processorDeEsser: on = record.deesser.on.get(); break;
        case processorNoiseGate: on = record.noiseGate.get().enabled != 0; break;
        case processorCompressor: on = record.compressor.get().enabled != 0; break;
        case processorExciter: on = record.auralExciter.get().enabled != 0 || record.bigBottom.get().enabled != 0; break;
        case processorPanning: on = record.panning.on.get(); break;
        case processorNone:
        case processorEqualiser:
        default: break;
    }

    updatePowerIcon (on);
}

void AphexProcessorPowerBase::togglePower (bool useHostedDevice)
{
    auto& record = recordFor (useHostedDevice);

    const auto invert = [] (auto& block) {
        auto edited = block.get();
        edited.enabled = edited.enabled != 0 ? 0 : 1;
        block.set (edited);
    };

    switch (selectedProcessor.get())
    {
        case processorHighPass: record.hpf.on.set (! record.hpf.on.get()); break;
        case processorDeEsser: record.deesser.on.set (! record.deesser.on.get()); break;
        case processorNoiseGate: invert (record.noiseGate); break;
        case processorCompressor: invert (record.compressor); break;
        case processorExciter:
            // Each of the two flips on its own: one on and one off stay one on and one off.
            invert (record.auralExciter);
            invert (record.bigBottom);
            break;
        case processorPanning: record.panning.on.set (! record.panning.on.get()); break;
        case processorNone:
        case processorEqualiser:
        default: break;
    }
}

void PowerColumn::paint (juce::Graphics& g)
{
    if (powerGlyph != nullptr)
        powerGlyph->drawWithin (g, glyphArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    const auto disc = discArea.toFloat();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff9da59cu), 0.0f, disc.getY(), juce::Colour (0xffe5e8e7u), 0.0f, disc.getBottom(), false));
    g.fillEllipse (disc);

    if (powerIndicator != nullptr)
        powerIndicator->drawWithin (g, indicatorArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void PowerColumn::resized()
{
    auto area = getLocalBounds();
    area.removeFromLeft (std::min (7, area.getWidth()));
    const auto w = area.getWidth();

    area.removeFromTop (70);
    glyphArea = area.removeFromTop (26).reduced ((w - 26) / 2, 0);
    area.removeFromTop (17);
    powerButton.setBounds (area.removeFromTop (62).reduced ((w - 62) / 2, 0));
    area.removeFromTop (16);
    discArea = area.removeFromTop (48).reduced ((w - 48) / 2, 0);
    indicatorArea = { discArea.getX() + (discArea.getWidth() - 32) / 2, discArea.getY() + (discArea.getHeight() - 32) / 2, 32, 32 };
}

//==============================================================================
AphexEQPowerBase::AphexEQPowerBase (Property<ChannelProcessorType>& selected, ChannelState& channel, ChannelState& hosted)
    : selectedProcessor (selected),
      channelProcessing (channel),
      hostedDeviceProcessing (hosted)
{
    struct Switch
    {
        DeviceConfigButton& button;
        const char* description;
        const char* svg;
        float boxWidth, boxHeight;
    };

    const Switch switches[] = { { eqPowerButton, "Equalizer Power", eqPowerSvg, 26.6f, 29.9f },
                                { eqHighButton, "Equalizer High Power", eqHighSvg, 21.0f, 38.0f },
                                { eqMidButton, "Equalizer Mid Power", eqMidSvg, 26.0f, 38.0f },
                                { eqLowButton, "Equalizer Low Power", eqLowSvg, 15.0f, 38.0f } };

    for (const auto& s : switches)
    {
        s.button.setDescription (juce::translate (s.description));
        s.button.setActiveColour (getColour (251));
        s.button.setInactiveColour (getColour (0));
        s.button.setIcon (powerDrawableFromSvg (s.svg), s.boxWidth, s.boxHeight);
        s.button.addListener (this);
        addAndMakeVisible (s.button);
    }
}

AphexEQPowerBase::~AphexEQPowerBase()
{
    connections.clear();
}

void AphexEQPowerBase::start (RecordRule& variantRule)
{
    rule = &variantRule;

    const auto refresh = [this] { refreshPowerState (rule->usesHostedDevice()); };
    connections.push_back (selectedProcessor.changed.connect ([refresh] (ChannelProcessorType) { refresh(); }));

    for (auto* record : { &hostedDeviceProcessing, &channelProcessing })
        for (auto* field : { &record->eq.on, &record->eq.lowOn, &record->eq.midOn, &record->eq.highOn })
            connections.push_back (field->changed.connect ([refresh] (bool) { refresh(); }));

    rule->whenChanged (refresh);
    refresh();
}

void AphexEQPowerBase::refreshPowerState (bool useHostedDevice)
{
    if (selectedProcessor.get() != processorEqualiser)
        return;

    auto& record = useHostedDevice ? hostedDeviceProcessing : channelProcessing;

    for (auto* button : { &eqPowerButton, &eqHighButton, &eqMidButton, &eqLowButton })
    {
        button->setActive (fieldOf (button, record)->get());
        button->repaint();
    }

    repaint();
}

Property<bool>* AphexEQPowerBase::fieldOf (juce::Button* button, ChannelState& record)
{
    if (button == &eqPowerButton)
        return &record.eq.on;
    if (button == &eqHighButton)
        return &record.eq.highOn;
    if (button == &eqMidButton)
        return &record.eq.midOn;
    if (button == &eqLowButton)
        return &record.eq.lowOn;
    return nullptr;
}

void AphexEQPowerBase::buttonClicked (juce::Button* button)
{
    if (rule == nullptr || selectedProcessor.get() != processorEqualiser)
        return;

    if (auto* field = fieldOf (button, rule->usesHostedDevice() ? hostedDeviceProcessing : channelProcessing))
        field->set (! field->get());
}

void AphexEQPowerBase::resized()
{
    const auto h = std::max (0, getHeight() - 20);
    auto area = juce::Rectangle<int> (0, 10, getWidth(), h);
    area.removeFromLeft (std::min (7, area.getWidth()));
    const auto x = 7 + (area.getWidth() - 40) / 2;
    const auto quarter = h / 4;

    DeviceConfigButton* column[] = { &eqPowerButton, &eqHighButton, &eqMidButton, &eqLowButton };

    for (int i = 0; i < 4; ++i)
    {
        const auto slice = i < 3 ? area.removeFromTop (quarter) : area;
        column[i]->setBounds (x, slice.getY() + (slice.getHeight() - 40) / 2, 40, 40);
    }
}
