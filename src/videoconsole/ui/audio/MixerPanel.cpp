#include "videoconsole/ui/audio/MixerPanel.h"

#include "devices/videoconsole/model/FrameRateTable.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/osc/QuenlorOscMetersClient.h"
#include "engine/session/VideoConsoleMirror.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "ui/toolkit/widgets/MeterComponent.h"
#include "videoconsole/ui/audio/AudioProcessingWindow.h"
#include "videoconsole/ui/audio/NewStripButton.h"
#include "videoconsole/ui/audio/Strip.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace MixerPanelParts
{
    int roundToInt (float v) noexcept { return (int) std::lround (v); }

    /** The mixes that feed a call or a chat, which can take a mix-minus. */
    bool takesMixMinus (int mix) noexcept { return mix >= 5 && mix <= 8; }
}

MixerPanel::MixerPanel (const VideoConsoleHandle& s, VLZephanDialogues& dialogues)
    : mixSelector (std::make_unique<MixSelector> (editedMix)),
      outputMixSelector (std::make_unique<OutputMixSelector>()),
      zazorudazButton (makeMixerButton (VelmaroResources::createDrawable ("videoaudio/zazorudaz.svg"))),
      delayButton (makeMixerButton (VelmaroResources::createDrawable ("videoaudio/delay.svg"))),
      masterMeter (std::make_unique<MeterComponent> (MeterComponent::horizontal)),
      newStripButton (std::make_unique<NewStripButton> (s)),
      stripsCover (std::make_unique<FillComponent> (juce::Colour (0x80000000u), FillComponent::rectangle, 3.0f)),
      processingOverlay (std::make_unique<VLZephanAudioProcessingOverlay> (s, editedMix, dialogues)),
      console (s),
      current (s.info())
{
    for (size_t i = 0; i < strips.size(); ++i)
        strips[i] = std::make_unique<Strip> (console, editedMix, stripsLocked, stripConstrainer, (int) i);

    delayLabel.setColour (juce::Label::textColourId, juce::Colour (0xffb7b7b7u));
    delayLabel.setFont (makeVideoFont (18.0f));
    delayLabel.addMouseListener (this, false);

    masterMeter->isStereo.set (true);
    masterMeter->barGap.set (4);
    masterMeter->rangeDb.set ({ -60.0f, 6.0f });
    masterMeter->colours.set (MeterComponent::ColoursInfo { juce::Colour (0xff000000u) });

    for (auto [label, text] : { std::pair { &leftLabel, "L" }, std::pair { &rightLabel, "R" } })
    {
        label->setText (text, juce::dontSendNotification);
        label->setFont (makeVideoFont (9.0f));
        label->setJustificationType (juce::Justification::centred);
        label->setBorderSize ({});
    }

    addAndMakeVisible (*mixSelector);
    addChildComponent (*outputMixSelector);
    addAndMakeVisible (*zazorudazButton);
    addAndMakeVisible (*delayButton);
    addAndMakeVisible (delayLabel);
    addAndMakeVisible (*masterMeter);
    addAndMakeVisible (leftLabel);
    addAndMakeVisible (rightLabel);
    addAndMakeVisible (*newStripButton);
    addAndMakeVisible (stripContainer);

    for (auto& strip : strips)
        stripContainer.addChildComponent (*strip);

    addChildComponent (*stripsCover);
    addChildComponent (*processingOverlay);

    using Mode = VLZephanAudioProcessingComponent::ModeType;
    auto& overlay = *processingOverlay;

    // The holds look the console up when they happen: the panel may have moved on since.
    panelConnections.emplace_back (zazorudazButton->shortPress.connect ([&overlay] { overlay.mode.set (Mode::MasterZazorudaz); }));
    panelConnections.emplace_back (zazorudazButton->longPress.connect ([this] {
        if (auto* q = boundModel())
            q->masterZazorudaz.on.set (! q->masterZazorudaz.on.get());
    }));
    panelConnections.emplace_back (delayButton->shortPress.connect ([&overlay] { overlay.mode.set (Mode::AudioDelay); }));
    panelConnections.emplace_back (delayButton->longPress.connect ([this] {
        if (auto* q = boundModel())
            q->masterAudioDelayEnabled.set (! q->masterAudioDelayEnabled.get());
    }));

    for (size_t i = 0; i < strips.size(); ++i)
    {
        auto& strip = *strips[i];
        const auto index = (int) i;
        panelConnections.emplace_back (strip.processingRequested.connect ([&overlay, index] {
            overlay.source.set (QuenlorTypes::AudioSourceType (index));
            overlay.mode.set (Mode::AudioSourceProcessing);
        }));
        panelConnections.emplace_back (strip.dragging.changed.connect ([this, index] (bool on) { stripDragChanged (index, on); }));
        strip.addComponentListener (this);
    }

    panelConnections.emplace_back (active.changed.connect ([this] (bool on) { activeChanged (on); }));
    panelConnections.emplace_back (editedMix.changed.connect ([this] (QuenlorTypes::MixType m) { mixChanged (m); }));
    bindToModel();
    deviceChangedConnection = console.moved().connect ([this] { consoleShown(); });
    panelConnections.emplace_back (
        outputMixSelector->selection.changed.connect ([this] (QuenlorTypes::OutputMixSelection sel) { outputSelectionChanged (sel); }));
    panelConnections.emplace_back (stripsLocked.changed.connect ([this] (bool locked) { stripsCover->setVisible (locked); }));
}

MixerPanel::~MixerPanel()
{
    stopTimer();
    deviceChangedConnection.disconnect();
    modelConnections.clear();
    panelConnections.clear();

    for (auto& strip : strips)
        strip->removeComponentListener (this);

    delayLabel.removeMouseListener (this);
}

QuenlorInfo* MixerPanel::boundModel() const
{
    return active.get() && console.key().isDevice() ? &current : nullptr;
}

//==============================================================================
void MixerPanel::bindToModel()
{
    // The window's current console: when it moves to another, what differs is announced here.
    auto& q = current;

    modelConnections.emplace_back (q.live.changed.connect ([this] (bool) { updateEnablement(); }));
    modelConnections.emplace_back (q.record.changed.connect ([this] (bool) { updateEnablement(); }));
    modelConnections.emplace_back (q.masterZazorudaz.on.changed.connect ([this] (bool on) { zazorudazOnChanged (on); }));
    modelConnections.emplace_back (q.frameRate.changed.connect ([this] (int) { updateDelayControls(); }));
    modelConnections.emplace_back (q.masterAudioDelayValueMs.changed.connect ([this] (int) { updateDelayControls(); }));
    modelConnections.emplace_back (q.masterAudioDelayDisplayUnit.changed.connect ([this] (QuenlorTypes::AudioDelayUnit) { updateDelayControls(); }));

    for (auto& source : q.audioSources)
    {
        modelConnections.emplace_back (source.position.changed.connect ([this] (int) { updateStrips(); }));
        modelConnections.emplace_back (source.enabled.changed.connect ([this] (bool) { updateStrips(); }));
    }
}

void MixerPanel::activeChanged (bool on)
{
    stopTimer();

    for (auto& strip : strips)
        strip->metering.set (on);

    consoleShown();

    if (on)
        startTimer (meterIntervalMs);
}

void MixerPanel::consoleShown()
{
    // The meter mix asked of the console metered before stops there, whichever is shown now.
    if (meteredDevice.isDevice())
        console.on (meteredDevice).meters().meterMix.set (QuenlorTypes::noMix);

    meteredDevice = noDeviceUID;

    if (boundModel() != nullptr)
        mixSelector->boardModel.set (console.mirror().boardModel.get());

    mixChanged (editedMix.get());
    zazorudazOnChanged (current.masterZazorudaz.on.get());
    updateStrips();
    updateDelayControls();
    updateEnablement();
}

void MixerPanel::zazorudazOnChanged (bool on)
{
    zazorudazButton->setToggleState (on, juce::dontSendNotification);
}

//==============================================================================
void MixerPanel::mixChanged (QuenlorTypes::MixType mix)
{
    const auto m = (int) mix;
    auto* q = boundModel();

    if (m != 0 && q != nullptr && juce::isPositiveAndBelow (m - 1, (int) q->audioSettings.outputMixSelections.size()))
    {
        outputMixSelector->mixMinusAvailable.set (MixerPanelParts::takesMixMinus (m));
        outputMixSelector->selection.set (q->audioSettings.outputMixSelections[(size_t) (m - 1)].get());
        outputMixSelector->setVisible (true);
    }
    else
    {
        outputMixSelector->setVisible (false);
    }

    updateStripsLocked();

    if (q != nullptr)
    {
        const auto uid = console.key();
        console.on (uid).meters().meterMix.set (mix);
        meteredDevice = uid;
    }

    repaint();
}

void MixerPanel::outputSelectionChanged (QuenlorTypes::OutputMixSelection selection)
{
    const auto m = (int) editedMix.get();
    auto* q = boundModel();

    if (m != 0 && q != nullptr && juce::isPositiveAndBelow (m - 1, (int) q->audioSettings.outputMixSelections.size()))
        q->audioSettings.outputMixSelections[(size_t) (m - 1)].set (selection);

    updateStripsLocked();
}

void MixerPanel::updateStripsLocked()
{
    stripsLocked.set ((int) editedMix.get() != 0 && (int) outputMixSelector->selection.get() != 2);
}

//==============================================================================
void MixerPanel::updateStrips()
{
    if (dragging)
        return;

    auto* q = boundModel();
    auto enabledCount = 0;

    for (size_t i = 0; i < strips.size(); ++i)
    {
        auto& strip = *strips[i];
        const auto* source = q != nullptr ? &q->audioSources[i] : nullptr;
        const auto enabled = source != nullptr && source->enabled.get();
        const auto position = source != nullptr ? source->position.get() : -1;

        strip.position.set (position);
        // A place the row does not have (negative, or past the last strip) shows no strip,
        // rather than leaving it where it was drawn last.
        strip.setVisible (enabled && juce::isPositiveAndBelow (position, maxStrips));
        enabledCount += enabled ? 1 : 0;
    }

    newStripButton->setVisible (enabledCount < maxStrips);
    resized();
}

void MixerPanel::updateEnablement()
{
    const auto* q = boundModel();
    const auto en = q == nullptr || ! (q->record.get() || q->live.get());
    newStripButton->setEnabled (en);

    for (auto& strip : strips)
        strip->editable.set (en);
}

void MixerPanel::updateDelayControls()
{
    const auto* q = boundModel();

    if (q == nullptr)
        return;

    auto v = q->masterAudioDelayValueMs.get();
    delayButton->setToggleState (v > 0, juce::dontSendNotification);
    delayLabel.setAlpha (v > 0 ? 1.0f : 0.5f);

    const auto inFrames = (int) q->masterAudioDelayDisplayUnit.get() == 0;

    if (inFrames)
        v = millisecondsToFrames (v, q->frameRate.get());

    delayLabel.setText (juce::String (v) + " " + juce::translate (inFrames ? "FRAMES" : "MS").toUpperCase(), juce::dontSendNotification);
}

void MixerPanel::timerCallback()
{
    for (auto& strip : strips)
        if (strip->isVisible())
            strip->updateMeter();

    processingOverlay->updateFromDevice();

    const auto uid = console.key();

    if (uid.isDevice())
    {
        const auto& m = console.on (uid).meters().outputMeter;
        masterMeter->setLevels ({ m.level1.load(), m.level2.load() });
        masterMeter->setNormalisedLevels ({ m.peak1.load(), m.peak2.load() });
    }
}

//==============================================================================
void MixerPanel::stripDragChanged (int index, bool started)
{
    if (started)
    {
        dragReferenceX = strips[(size_t) index]->getX();
    }
    else
    {
        dragReferenceX = -1;

        // Only now do the new places reach the console, each changed one once.
        if (auto* q = boundModel())
            for (size_t j = 0; j < strips.size(); ++j)
                if (strips[j]->isVisible() && strips[j]->position.get() != q->audioSources[j].position.get())
                    q->audioSources[j].position.set (strips[j]->position.get());
    }

    dragging = started;

    if (! started)
        updateStrips();
}

void MixerPanel::componentMovedOrResized (juce::Component& component, bool wasMoved, bool)
{
    auto* moved = dynamic_cast<Strip*> (&component);

    if (! wasMoved || moved == nullptr || ! moved->dragging.get())
        return;

    const auto x = moved->getX();
    const auto movingLeft = x < dragReferenceX;

    // Every shown strip by a key along the row: the dragged one counts as a strip-width
    // further along the way it moves, so it swaps with a neighbour once it covers it.
    std::array<std::pair<int, Strip*>, 33> keyed;
    size_t count = 0;

    for (auto& strip : strips)
    {
        if (! strip->isVisible())
            continue;

        const auto isDragged = strip.get() == moved;
        auto key = movingLeft ? strip->getRight() - (isDragged ? stripWidth : 0) : strip->getX() + (isDragged ? stripWidth : 0);

        while (std::any_of (keyed.begin(), keyed.begin() + (long) count, [key] (const auto& k) { return k.first == key; }))
            key += movingLeft ? -1 : 1;

        keyed[count++] = { key, strip.get() };
    }

    std::sort (keyed.begin(), keyed.begin() + (long) count, [] (const auto& a, const auto& b) { return a.first < b.first; });

    for (size_t n = 0; n < count; ++n)
        if (keyed[n].second->position.get() != (int) n)
            keyed[n].second->position.set ((int) n);

    dragReferenceX = x;
    resized();
}

void MixerPanel::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == &delayLabel)
        processingOverlay->mode.set (VLZephanAudioProcessingComponent::AudioDelay);
}

//==============================================================================
void MixerPanel::resized()
{
    using MixerPanelParts::roundToInt;
    const auto W = (float) getWidth(), H = (float) getHeight();

    processingOverlay->setBounds (getLocalBounds());

    const auto m = (W - 1080.0f) / 10.0f;
    const auto c = juce::jmax (0.0f, W - 2.0f * m);
    const auto t = juce::jmin (juce::jmax (0.0f, H - 20.0f), 38.0f);
    const auto r = juce::jmax (0.0f, H - 20.0f) - t;

    const auto s = juce::jmin (c, 253.0f);
    const auto selectorY = roundToInt ((t - 35.0f) / 2.0f + 10.0f);
    mixSelector->setBounds (roundToInt ((s - 253.0f) / 2.0f + m), selectorY, 253, 35);

    const auto g1 = juce::jmin (c - s, 37.0f);
    outputMixSelector->setTopLeftPosition ((int) (m + s + g1), selectorY);
    auto w = c - s - g1;
    const auto o = juce::jmin (w, 327.0f);
    w -= o;

    const auto top = roundToInt (t);
    auto x = m + s + g1 + o;
    const auto zazorudazWidth = juce::jmin (w, 38.0f);
    zazorudazButton->setBounds (roundToInt (x), 10, roundToInt (zazorudazWidth), top);
    x += zazorudazWidth;
    w -= zazorudazWidth;

    const auto gap2 = juce::jmin (w, 11.0f);
    x += gap2;
    w -= gap2;
    const auto delayWidth = juce::jmin (w, 38.0f);
    delayButton->setBounds (roundToInt (x), 10, roundToInt (delayWidth), top);
    x += delayWidth;
    w -= delayWidth;

    const auto gap3 = juce::jmin (w, 9.0f);
    x += gap3;
    w -= gap3;
    delayLabel.setBounds (roundToInt (x), 10, roundToInt (w), top);

    const auto slot = w - 14.0f;
    const auto meterX = slot >= 205.0f ? x + slot - 205.0f : x + (slot - 205.0f) / 2.0f;
    const auto meterY = (t - 20.0f) / 2.0f + 10.0f;
    masterMeter->setBounds (roundToInt (meterX), roundToInt (meterY), 205, 20);
    leftLabel.setBounds (roundToInt (meterX - 15.0f), roundToInt (meterY), 15, 8);
    rightLabel.setBounds (roundToInt (meterX - 15.0f), roundToInt (meterY + 12.0f), 15, 8);

    const auto y0 = t + 10.0f + juce::jmin (r, 10.0f);
    const auto hs = r - juce::jmin (r, 10.0f);
    stripsCover->setBounds (roundToInt (m), roundToInt (y0), roundToInt (c), roundToInt (hs));
    stripContainer.setTopLeftPosition (roundToInt (m), roundToInt (y0));

    auto e = 0.0f;

    for (int p = 0; p < maxStrips; ++p)
    {
        for (auto& strip : strips)
        {
            if (! strip->isVisible() || strip->position.get() != p)
                continue;

            if (! strip->dragging.get())
                strip->setBounds (roundToInt ((float) p * ((float) stripWidth + m)), 0, stripWidth, roundToInt (hs));

            e = juce::jmax (e, (float) strip->getRight());
        }
    }

    if (dragging)
        return;

    const auto edge = (int) e;
    stripContainer.setSize (edge, roundToInt (hs));
    stripConstrainer.setMinimumOnscreenAmounts (roundToInt (hs), edge, roundToInt (hs), edge);
    newStripButton->setBounds (roundToInt (m + e + (edge != 0 ? m : 0.0f)), roundToInt (y0), stripWidth, roundToInt (hs));
}

void MixerPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff383838u));
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);

    if (outputMixSelector->isVisible())
    {
        const auto y = (float) mixSelector->getBounds().getCentreY() - 0.5f;
        g.setColour (juce::Colour (0xffb7b7b7u));
        g.drawLine ((float) mixSelector->getRight(), y, (float) outputMixSelector->getX(), y, 1.0f);
    }
}
