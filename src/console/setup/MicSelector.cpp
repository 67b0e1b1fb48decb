#include "console/setup/MicSelector.h"

#include "console/setup/AudioSetupArtwork.h"
#include "console/setup/ChannelConfigButtons.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace ids = ConsoleIds;

float micSelectorEase (float t) noexcept
{
    return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
}

int micSelectorEasedPosition (int start, int end, juce::int64 elapsed, int duration) noexcept
{
    return start + (int) ((float) (end - start) * micSelectorEase ((float) elapsed / (float) duration));
}

//==============================================================================
namespace
{
    /** The yellow of the channel colour table, on which a selected card's text turns dark. */
    constexpr juce::uint32 yellowChannelColour = 0xffffe600;
}

MicSelectButton::MicSelectButton (int cardType, Property<WirelessMicrophoneType>* sharedWirelessType)
    : juce::Button ({}),
      wirelessType (sharedWirelessType),
      type (cardType)
{
    setUpPassiveLabel (label, 16.0f, getColour (64));
    addAndMakeVisible (label);

    reloadPictureAndText();
    setDescription (label.getText());

    if (type != wirelessCardType)
        return;

    for (int i = 0; i < (int) signalIcons.size(); ++i)
        signalIcons[(size_t) i] = AudioSetupArtwork::signalIcon (i + 1);

    muteIcon = AudioSetupArtwork::muteIcon();

    connections.emplace_back (transmitterConnected.changed.connect ([this] (bool) { updateIndicators(); }));
    connections.emplace_back (pairing.changed.connect ([this] (bool) { updateIndicators(); }));
    connections.emplace_back (signalLevel.changed.connect ([this] (float s) { followSignalLevel (s); }));
    connections.emplace_back (batteryLevel.changed.connect ([this] (float) {
        resized();
        repaint();
    }));
    connections.emplace_back (recording.changed.connect ([this] (bool) { repaint(); }));
    connections.emplace_back (muted.changed.connect ([this] (bool) { repaint(); }));

    resized();
    followSignalLevel (signalLevel.get());
    updateIndicators();
}

MicSelectButton::~MicSelectButton()
{
    connections.clear();
}

juce::String MicSelectButton::getTypeName (int cardType, int wirelessModel)
{
    static const char* const wiredNames[] { "Line-in", "Instrument", "Dynamic", "Condenser", "Talvo", "Sorvan",
                                            "Venlor", "KV1", "KV1-A", "DL44", "VX3C" };
    static const char* const transmitterNames[] { "WLUMO2", "Wireless SARN", "Wireless PESKA", "Quillet", "Wireless LUMO", "ZORVLink II", "EM-89 LUMO" };

    if (cardType >= 0 && cardType <= 10)
        return juce::translate (wiredNames[cardType]);

    if (cardType != wirelessCardType)
        return juce::translate ("");

    if (wirelessModel >= 0 && wirelessModel <= 6)
        return transmitterNames[wirelessModel];

    return juce::translate ("WIRELESS");
}

std::unique_ptr<juce::Drawable> MicSelectButton::getTypePicture (int cardType, int wirelessModel)
{
    if (cardType == wirelessCardType)
        return AudioSetupArtwork::transmitter (wirelessModel);

    return AudioSetupArtwork::microphoneType (cardType);
}

void MicSelectButton::reloadPictureAndText()
{
    const int model = wirelessType != nullptr ? (int) wirelessType->get() : (int) wirelessMicrophoneNone;
    picture = getTypePicture (type, model);
    label.setText (getTypeName (type, model), juce::dontSendNotification);
}

void MicSelectButton::setSelected (bool shouldBeSelected)
{
    selected = shouldBeSelected;
    const bool darkText = selected && channelColour == juce::Colour (yellowChannelColour);
    label.setColour (juce::Label::textColourId, getColour (darkText ? 65 : 64));
    repaint();
}

void MicSelectButton::setChannelColour (juce::Colour colour)
{
    channelColour = colour;
    setSelected (selected);
}

void MicSelectButton::setWirelessType (int model)
{
    // The picture is parsed afresh only when the model changes, not on every battery or
    // signal report.
    if (wirelessType == nullptr || (int) wirelessType->get() == model)
        return;

    wirelessType->set ((WirelessMicrophoneType) model);

    reloadPictureAndText();
    repaint();
}

void MicSelectButton::followSignalLevel (float s)
{
    signalElements = transmitterSignalElements (s);

    signalIcon = signalElements > 0 ? signalIcons[(size_t) signalElements - 1].get() : nullptr;
    resized();
    repaint();
}

void MicSelectButton::updateIndicators()
{
    pulse.show (pairing.get(), transmitterConnected.get(), signalIcons[3].get());
    resized();
    repaint();
}

void MicSelectButton::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int labelHeight = juce::jmin (h, 25);
    label.setBounds (0, h - labelHeight, w, labelHeight);
    int rest = h - labelHeight;
    int s = 0;

    if (type == wirelessCardType)
    {
        s = juce::jmin (rest, 25);
        rest -= s;

        const int third = w / 3;
        const int left = juce::jmin (w, third);
        const int middle = juce::jmin (w - left, third);
        const int right = w - left - middle;

        signalArea = juce::Rectangle<float> ((float) left, 0.0f, (float) middle, (float) s);
        signalArea = { signalArea.getX() + 0.1f * signalArea.getWidth(), signalArea.getY() + 0.1f * signalArea.getHeight(),
                       0.8f * signalArea.getWidth(), 0.8f * signalArea.getHeight() };

        const int side = juce::jmax (s - 6, 0);
        recordArea = { left + middle + right / 2 - side / 2, s / 2 - side / 2, side, side };

        batteryOutline.clear();
        batteryFill.clear();

        if (batteryLevel.get() > 0.0f)
        {
            const float bx = 0.2f * (float) left, by = 0.2f * (float) s, bw = 0.6f * (float) left, bh = 0.6f * (float) s;
            batteryOutline = transmitterBatteryOutline (bx, by, bw, bh);

            // The fill never outgrows the body: a level above 100 % draws as 100 %.
            const float iw = bw - juce::jmin (bw, 2.0f);
            batteryFill.addRectangle (bx + 0.05f * iw, by + 0.1f * bh, juce::jmin (0.9f * iw, 0.9f * iw * batteryLevel.get()), 0.8f * bh);
        }

        if (! pairing.get() && transmitterConnected.get())
        {
            const float level = signalLevel.get();
            const float v = level < 0.25f ? 0.75f : level < 0.5f ? 0.5f
                                              : level < 0.75f    ? 0.25f
                                                                 : 0.0f;
            const float cut = v * signalArea.getHeight();
            signalArea.setY (signalArea.getY() + cut);
            signalArea.setHeight (signalArea.getHeight() - cut);
        }
    }

    const int p = juce::jmin (rest, 4);
    pictureArea = { 0, s + p, w, rest - p };
}

void MicSelectButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (selected ? channelColour : getColour (130));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.5f);

    if (picture != nullptr && ! pictureArea.isEmpty())
        picture->drawWithin (g, pictureArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    if (type != wirelessCardType)
        return;

    const bool connected = transmitterConnected.get();

    if (batteryLevel.get() > 0.0f)
    {
        g.setColour (juce::Colour (0xffc4c4c4));
        g.strokePath (batteryOutline, juce::PathStrokeType (2.0f));
        g.setColour (juce::Colour (0xff00f89a));
        g.fillPath (batteryFill);
    }

    if (connected && signalIcon != nullptr && ! signalArea.isEmpty())
        signalIcon->drawWithin (g, signalArea, juce::RectanglePlacement::centred, 1.0f);

    if (auto* pulseIcon = pulse.getIcon(); pulseIcon != nullptr && ! signalArea.isEmpty())
        pulseIcon->drawWithin (g, signalArea, juce::RectanglePlacement::centred, pulse.getAlpha());

    if (connected && recording.get())
    {
        g.setColour (juce::Colour (0xffff0000));
        g.fillEllipse (recordArea.toFloat());
        const auto inner = recordArea.toFloat().withSizeKeepingCentre (juce::jmax (0.0f, (float) recordArea.getWidth() - 12.0f),
                                                                       juce::jmax (0.0f, (float) recordArea.getHeight() - 12.0f));
        g.setColour (juce::Colour (0xff000000));
        g.fillEllipse (inner);
    }

    if (connected && muted.get() && muteIcon != nullptr)
        muteIcon->drawWithin (g, juce::Rectangle<float> ((float) ((getWidth() - 60) / 2), (float) ((getHeight() - 60) / 2), 60.0f, 60.0f),
                              juce::RectanglePlacement::centred, 1.0f);
}

void MicSelectButton::mouseDown (const juce::MouseEvent& e)
{
    dragged = false;
    pressPosition = getScreenPosition();
    juce::Button::mouseDown (e);
}

void MicSelectButton::mouseUp (const juce::MouseEvent& e)
{
    // A touch scroll moves the strip under the finger: the card moved, so it is no click.
    const auto releasePosition = getScreenPosition();
    dragged = (int) releasePosition.getDistanceFrom (pressPosition) > dragThreshold;
    juce::Button::mouseUp (e);
}

//==============================================================================
MicSelector::MicSelector (SyncTree* t, RadioProperties& r, sigslot::signal_st<juce::Colour>& colourSignal, Property<int>& type)
    : tree (t),
      radio (r),
      micType (type),
      currentChannel (t, { ids::SYSTEM }, ids::systemChannelSelected, 0)
{
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (false, true);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
    auto& bar = viewport.getHorizontalScrollBar();
    bar.setColour (juce::ScrollBar::thumbColourId, getColour (5));
    bar.setColour (juce::ScrollBar::backgroundColourId, darkenedColour (getColour (28)));
    addAndMakeVisible (viewport);

    for (size_t i = 0; i < cards.size(); ++i)
    {
        cards[i] = std::make_unique<MicSelectButton> (displayOrder[i], &wirelessType);
        content.addAndMakeVisible (*cards[i]);
        cards[i]->addListener (this);
    }

    resized();

    colourConnection = colourSignal.connect ([this] (juce::Colour c) {
        for (auto& card : cards)
            card->setChannelColour (c);
    });
    micTypeConnection = micType.changed.connect ([this] (int v) { showType (v); });

    // The type already set is marked at once; only later changes scroll.
    for (auto& card : cards)
        if (card->getType() == micType.get())
        {
            card->setSelected (true);
            viewport.setViewPosition (card->getX() - card->getWidth(), viewport.getViewPositionY());
        }

    currentChannel.addListener (this);
    followCurrentChannel (currentChannel.getValue());
    refreshWireless();
}

MicSelector::~MicSelector()
{
    currentChannel.removeListener (this);
    stopTimer();
    unbind();
    colourConnection.disconnect();
    micTypeConnection.disconnect();
}

void MicSelector::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    viewport.setBounds (0, 7, juce::jmax (w, 0), juce::jmax (h - 14, 0));

    const int cardHeight = juce::jmax (0, viewport.getHeight() - viewport.getScrollBarThickness() - 3);
    const int firstX = w / 2 - 63;
    int x = firstX;

    for (auto& card : cards)
    {
        card->setBounds (x, 0, cardWidth, cardHeight);
        x += cardWidth + cardGap;
    }

    const int lastX = cards.back()->getX();
    content.setSize (juce::jmax (w, lastX + cardWidth + w / 2 - 63), cardHeight);
}

void MicSelector::buttonClicked (juce::Button* button)
{
    for (auto& card : cards)
    {
        if (card.get() != button)
            continue;

        if (card->wasDragged())
            return;

        if (card->getType() != micType.get())
            micType.set (card->getType());

        return;
    }
}

void MicSelector::showType (int type)
{
    for (auto& card : cards)
        card->setSelected (card->getType() == type);

    for (auto& card : cards)
    {
        if (! card->isSelected())
            continue;

        targetX = card->getX() - card->getWidth();
        startX = viewport.getViewPositionX();
        startTime = clock();
        viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
        startTimer (scrollIntervalMs);
    }
}

void MicSelector::timerCallback()
{
    if (targetX == viewport.getViewPositionX())
    {
        stopTimer();
    }
    else
    {
        const auto elapsed = clock() - startTime;

        if (elapsed < duration)
        {
            viewport.setViewPosition (micSelectorEasedPosition (startX, targetX, elapsed, duration), viewport.getViewPositionY());
        }
        else
        {
            viewport.setViewPosition (targetX, viewport.getViewPositionY());
            stopTimer();
        }
    }

    if (! isTimerRunning())
        viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
}

//==============================================================================
template <typename Fn>
void MicSelector::forEachWatchedTransmitterProperty (Fn&& fn)
{
    for (int i = 0; i < RadioProperties::numTransmitters; ++i)
    {
        auto& tx = radio.transmitters[i];
        fn (tx.txConnected);
        fn (tx.txDeviceSN);
        fn (tx.txDeviceType);
        fn (tx.txSignalQuality);
        fn (tx.txBatteryLevel);
        fn (tx.txRemoteMute);
    }
}

void MicSelector::followCurrentChannel (int channel)
{
    if (channel < 0)
        return;

    unbind();

    shownChannel = std::make_unique<SyncProperty<InputSourceType>> (tree, channel, SyncTreePath { ids::CHANNEL }, ids::channelInputSource,
                                                                    InputSourceType {});
    const int source = shownChannel->getValue();

    // A channel without a source has no source record: one for -1 would stand for input 1.
    if (source >= 0)
        shownSource = std::make_unique<SyncProperty<juce::String>> (tree, source, SyncTreePath { ids::INPUTSOURCE }, ids::inputWirelessSN,
                                                                    juce::String());

    bind();
}

void MicSelector::unbind()
{
    shownChannel.reset();

    if (shownSource != nullptr)
    {
        shownSource->removeListener (this);
        shownSource.reset();
    }

    radio.radioPair.removeListener (this);
    radio.radioPaired.removeListener (this);
    forEachWatchedTransmitterProperty ([this] (auto& property) { property.removeListener (this); });
}

void MicSelector::bind()
{
    radio.radioPair.addListener (this);
    radio.radioPaired.addListener (this);
    forEachWatchedTransmitterProperty ([this] (auto& property) { property.addListener (this); });

    if (shownSource != nullptr)
        shownSource->addListener (this);

    refreshWireless();
}

void MicSelector::refreshWireless()
{
    auto& card = getWirelessCard();
    const auto sn = shownSource != nullptr ? shownSource->getValue() : juce::String();

    card.pairing.set (radio.radioPair.getValue() > 0);

    TransmitterProperties* found = nullptr;

    for (int i = 0; i < RadioProperties::numTransmitters && found == nullptr; ++i)
    {
        auto& tx = radio.transmitters[i];

        if (tx.txConnected.getValue() && tx.txDeviceSN.getValue() == sn)
            found = &tx;
    }

    if (found != nullptr)
        card.setWirelessType ((int) found->txDeviceType.getValue());
    else if (sn.isEmpty())
        card.setWirelessType ((int) wirelessMicrophoneNone);

    card.batteryLevel.set (found != nullptr ? (float) found->txBatteryLevel.getValue() / 100.0f : 0.0f);
    card.signalLevel.set (found != nullptr ? (float) found->txSignalQuality.getValue() / 100.0f : 0.0f);
    card.recording.set (found != nullptr && found->txRecord.getValue());
    card.muted.set (found != nullptr && found->txRemoteMute.getValue());
    card.transmitterConnected.set (found != nullptr);
}

void MicSelector::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    if (property == &currentChannel)
        followCurrentChannel (currentChannel.getValue());
    else
        refreshWireless();
}

void MicSelector::syncPropertyChanged (SyncPropertyBase<WirelessMicrophoneType>*) { refreshWireless(); }
void MicSelector::syncPropertyChanged (SyncPropertyBase<bool>*) { refreshWireless(); }
void MicSelector::syncPropertyChanged (SyncPropertyBase<juce::String>*) { refreshWireless(); }
