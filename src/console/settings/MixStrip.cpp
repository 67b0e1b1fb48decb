#include "console/settings/MixStrip.h"

#include "engine/session/CurrentConsole.h"
#include "model/ConsoleStateRecords.h"
#include "model/tables/ConsoleProductIds.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <cmath>

namespace
{
    float levelOf (const VlSyncTypes::Mix::LevelWithAnchorT& v, bool anchorPart)
    {
        const auto& part = anchorPart ? v.anchor : v.level;
        return part.valueless_by_exception() ? -1.0f : *std::get_if<float> (&part);
    }

    constexpr int faderHeight = 120;
    constexpr int linkButtonHeight = 41;
    constexpr int panelHeight = 178;
    constexpr int iconStripHeight = 55;
    constexpr int iconMargin = 12;
}

//==============================================================================
MixStripFader::MixStripFader()
{
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setRange (0.0, 1.0, 0.01);
    slider.setLookAndFeel (&lookAndFeel);
    slider.addListener (this);
    addAndMakeVisible (slider);

    connections.emplace_back (level.changed.connect ([this] (float v) { slider.setValue (v, juce::dontSendNotification); }));
    connections.emplace_back (anchor.changed.connect ([this] (float) { repaint(); }));
    connections.emplace_back (linkedFill.changed.connect ([this] (bool) { repaint(); }));
    connections.emplace_back (muted.changed.connect ([this] (bool m) { applyMuted (m); }));
    applyMuted (muted.get());
}

MixStripFader::~MixStripFader()
{
    connections.clear();
    slider.removeListener (this);
    slider.setLookAndFeel (nullptr);
}

void MixStripFader::applyMuted (bool isMuted)
{
    slider.setColour (juce::Slider::backgroundColourId, getColour (isMuted ? 81 : 1));
    repaint();
}

void MixStripFader::sliderValueChanged (juce::Slider*)
{
    level.set ((float) slider.getValue());
}

bool MixStripFader::showsReferenceMarkers() const
{
    return std::abs (referenceLevel - level.get()) <= 0.01f;
}

void MixStripFader::resized()
{
    constexpr int width = 27, height = 101, topMargin = 25, room = 95;
    slider.setBounds ((getWidth() - width) / 2, topMargin + (room - height) / 2, width, height);
}

void MixStripFader::paint (juce::Graphics& g)
{
    const auto top = (float) slider.getY();
    const auto track = (float) juce::jmax (slider.getHeight() - 6, 0);
    const auto y0 = top + 3.0f + track - referenceLevel * track + 2.0f;

    g.setColour (juce::Colour (0xff949494));
    g.fillRect (12.0f, y0 - 1.0f, 11.0f, 2.0f);

    if (showsReferenceMarkers())
    {
        const auto w = (float) getWidth();
        juce::Path pointers;
        pointers.addTriangle (11.0f, y0 - 5.0f, 11.0f, y0 + 5.0f, 20.0f, y0);
        pointers.addTriangle (w - 13.0f, y0 - 5.0f, w - 13.0f, y0 + 5.0f, w - 22.0f, y0);
        g.setColour (getColour (1));
        g.fillPath (pointers);
    }
}

//==============================================================================
MixStrip::MixStrip (SyncTree& syncTree, ConsoleHandle consoleRecords, Property<int>& mix, Property<bool>& pageActive, int channelNumber,
                    CurrentConsole& console, HidDevices& devices)
    : selectedMix (mix),
      channelIndex (channelNumber),
      channel (&syncTree, channelNumber),
      consoles (consoleRecords),
      hidDevices (devices)
{
    for (int m = 0; m < VlSyncTypes::Mix::mixesPerSource; ++m)
        mixes[(size_t) m].emplace (&syncTree, 0, m);

    addAndMakeVisible (fader);
    addAndMakeVisible (linkButton);
    linkButton.setOpaque (false);
    linkButton.setColours (getColour (119), getColour (119), getColour (2), getColour (2));
    linkButton.addListener (this);

    pageActiveConnection = pageActive.changed.connect ([this] (bool a) { onPageActiveChanged (a); });
    deviceConnection = console.moved.connect ([this, &console] { onDeviceChanged (console.heldConsole (hidDevices)); });

    // A strip built while a console is selected starts with that console's model and records.
    takeConsole (console.heldConsole (hidDevices));
}

MixStrip::~MixStrip()
{
    pageActiveConnection.disconnect();
    deviceConnection.disconnect();
    onPageActiveChanged (false);
    linkButton.removeListener (this);
}

void MixStrip::takeConsole (const HeldConsole& held)
{
    compactConsole = held.isCompactConsole();
    sources = held.mixer != nullptr ? &held.mixer->channels : nullptr;
}

SourceState* MixStrip::getSourceRecord() const
{
    const auto source = getSource();
    return sources != nullptr && source != inputSourceNone ? &(*sources)[(size_t) source] : nullptr;
}

int MixStrip::getSource() const
{
    // A value that names no source counts as none: there are no nodes to bind it to.
    const auto source = (int) channel.channelInputSource.getValue();
    return source >= 0 && source < Routing::numSources ? source : (int) inputSourceNone;
}

VlSyncTypes::Mix* MixStrip::selectedMixRecord()
{
    const auto m = selectedMix.get();
    return m >= 0 && m < Routing::numMixes ? &*mixes[(size_t) m] : nullptr;
}

VlSyncTypes::Mix* MixStrip::attachedMixRecord()
{
    return attachedMix >= 0 ? &*mixes[(size_t) attachedMix] : nullptr;
}

void MixStrip::onPageActiveChanged (bool isActive)
{
    if (isActive == active)
        return;

    if (isActive)
    {
        channel.channelInputSource.addListener (this);
        channel.channelOutputMute.addListener (this);
        syncPropertyChanged (&channel.channelInputSource);
        syncPropertyChanged (&channel.channelOutputMute);

        mixChangedConnection = selectedMix.changed.connect ([this] (int m) { attachToMix (m); });
        levelConnection = fader.level.changed.connect ([this] (float v) { writeLevel (v); });
        active = true;
        attachToMix (selectedMix.get());
    }
    else
    {
        active = false;
        mixChangedConnection.disconnect();
        levelConnection.disconnect();
        detachFromMix();
        channel.channelInputSource.removeListener (this);
        channel.channelOutputMute.removeListener (this);
    }
}

void MixStrip::attachToMix (int mix)
{
    detachFromMix();

    if (getSource() == inputSourceNone || mix < 0 || mix >= Routing::numMixes)
        return;

    attachedMix = mix;
    auto& record = *attachedMixRecord();
    record.mixLink.addListener (this);
    record.mixDisabled.addListener (this);
    record.mixLevelWithAnchor.addListener (this);

    syncPropertyChanged (&record.mixDisabled);
    syncPropertyChanged (&record.mixLink);
    syncPropertyChanged (&record.mixLevelWithAnchor);
}

void MixStrip::detachFromMix()
{
    // The mix actually listened to: once the selection has moved, the selected mix is
    // another one, and leaving the old one attached would carry its changes to the new.
    if (auto* record = attachedMixRecord())
    {
        record->mixLink.removeListener (this);
        record->mixDisabled.removeListener (this);
        record->mixLevelWithAnchor.removeListener (this);
    }

    attachedMix = -1;
}

void MixStrip::onDeviceChanged (const HeldConsole& held)
{
    // No main or compact console in a slot under the key (it left, the key names another kind
    // of device or a console to be updated first): the strip lets go of the last console's
    // records rather than keep a slot another device may take.
    takeConsole (held);
    sourceChanged();
}

void MixStrip::syncPropertyChanged (SyncPropertyBase<InputSourceType>*)
{
    sourceChanged();
}

void MixStrip::sourceChanged()
{
    detachFromMix();
    sourceIcon.reset();

    const auto source = getSource();
    const auto hasSource = source != inputSourceNone;

    if (hasSource)
    {
        for (int m = 0; m < VlSyncTypes::Mix::mixesPerSource; ++m)
            mixes[(size_t) m]->rebind (source, m);

        const auto* record = getSourceRecord();
        const auto headset = compactConsole && source == 2;
        sourceIcon = Routing::sourceIcon (source, record != nullptr ? (int) record->inputType.get() : (int) InputModeType {}, headset);

        if (sourceIcon != nullptr && headset)
            sourceIcon->replaceColour (juce::Colours::black, juce::Colours::white);
    }

    setEnabled (hasSource);
    setAlpha (hasSource ? 1.0f : 0.3f);
    linkButton.setVisible (hasSource);

    // Follow the selected mix of the new source, as the strip did of the old one.
    if (hasSource && active)
        attachToMix (selectedMix.get());

    updateFader();
    updateLinkButton();
    repaint();
}

void MixStrip::syncPropertyChanged (SyncPropertyBase<bool>* property)
{
    if (property == &channel.channelOutputMute)
    {
        fader.muted.set (channel.channelOutputMute.getValue());
        return;
    }

    updateLinkButton();
    updateFader();
    repaint();
}

void MixStrip::syncPropertyChanged (SyncPropertyBase<VlSyncTypes::Mix::LevelWithAnchorT>* property)
{
    auto* record = attachedMixRecord();

    if (record == nullptr || property != &record->mixLevelWithAnchor)
        return;

    const auto v = record->mixLevelWithAnchor.getValue();
    fader.anchor.set (levelOf (v, true));

    if (getSource() != inputSourceNone)
        fader.level.set (levelOf (v, false));
}

void MixStrip::writeLevel (float newLevel)
{
    auto* record = attachedMixRecord();

    if (record == nullptr || getSource() == inputSourceNone)
        return;

    auto v = record->mixLevelWithAnchor.getValue();
    v.level = newLevel;
    record->mixLevelWithAnchor.setValue (v);
}

void MixStrip::updateFader()
{
    auto* record = selectedMixRecord();
    const auto source = getSource();

    fader.linkedFill.set (record != nullptr && record->mixLink.getValue());
    fader.setVisible (source != inputSourceNone && record != nullptr && ! record->mixDisabled.getValue());

    const auto description = Routing::sourceLabel (source) + juce::translate ("Fader");
    fader.setDescription (description);
    fader.getSlider().setDescription (description);
}

void MixStrip::updateLinkButton()
{
    auto* record = selectedMixRecord();

    if (record == nullptr)
        return;

    juce::String stateText;

    if (record->mixDisabled.getValue())
    {
        linkState = Routing::LinkState::disabled;
        stateText = juce::translate ("Disabled. Click to enable linked.");
    }
    else if (record->mixLink.getValue() || pendingLink)
    {
        linkState = Routing::LinkState::linked;
        stateText = juce::translate ("Linked. Click to unlink.");
        pendingLink = false;
    }
    else
    {
        linkState = Routing::LinkState::unlinked;
        stateText = juce::translate ("Unlinked. Click to disable.");
    }

    const auto icon = Routing::linkIcon (linkState);
    linkButton.setImages (icon.get());
    linkButton.edgeIndentFactor.set (0.2f);
    linkButton.setEnabled (linkEnabled);
    linkButton.setDescription (Routing::sourceLabel (getSource()) + stateText);
}

void MixStrip::buttonClicked (juce::Button*)
{
    auto* record = selectedMixRecord();

    if (record == nullptr)
        return;

    if (record->mixLink.getValue())
    {
        record->mixUnlinkRequest.setValue (true);
    }
    else if (! record->mixDisabled.getValue())
    {
        record->mixDisabled.setValue (true);
    }
    else
    {
        // Shown linked as soon as the cleared flag comes back, before the console answers.
        record->mixLinkRequest.setValue (true);
        record->mixDisabled.setValue (false);
        pendingLink = true;
    }
}

void MixStrip::resized()
{
    const auto faderArea = juce::jmin (getHeight(), faderHeight);
    fader.setBounds (0, 0, getWidth(), faderArea);

    const auto buttonArea = juce::jmin (getHeight() - faderArea, linkButtonHeight);
    linkButton.setBounds (0, getHeight() - buttonArea, getWidth(), buttonArea);
}

void MixStrip::paint (juce::Graphics& g)
{
    auto* record = selectedMixRecord();
    const auto alpha = record != nullptr && record->mixDisabled.getValue() ? 0.3f : 1.0f;
    const auto area = juce::jmin (getHeight(), panelHeight);
    const auto iconArea = juce::jmin (area, iconStripHeight);
    const auto colour = getColour (119).withAlpha (alpha);

    g.setColour (colour);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) getWidth(), (float) area, 6.0f);

    if (sourceIcon != nullptr)
        sourceIcon->drawWithin (g, juce::Rectangle<int> (iconMargin, area - iconArea + iconMargin, getWidth() - 2 * iconMargin, iconArea - 2 * iconMargin).toFloat(),
                                juce::RectanglePlacement::centred, alpha);

    if (! linkButton.isVisible())
    {
        g.setColour (colour);
        g.fillRoundedRectangle (linkButton.getBounds().toFloat(), 6.0f);
    }
}
