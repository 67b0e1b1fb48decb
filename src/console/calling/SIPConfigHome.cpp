#include "console/calling/SIPConfigHome.h"

#include "console/calling/SIPCommands.h"
#include "engine/groups/InputAssignment.h"
#include "model/ConsoleIds.h"
#include "model/tables/CallingFirmware.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <utility>

namespace
{
    using SIPUtils::SlotState;

    constexpr int buttonHeight = 85;
    constexpr int tileHeight = 250;
    constexpr int numberHeight = 20;

    bool isSourceOnAChannel (SyncTree* tree, int sourceType)
    {
        return ! VlSyncTypes::findChannelsUsingSource (tree, sourceType).empty();
    }

    void appendText (juce::AttributedString& text, const juce::String& s, float points, bool bold, int colourId)
    {
        text.append (s, getFontWithPointHeight (points, bold), getColour (colourId));
    }
}

//==============================================================================
RingloSlot::SipSlotButton::SipSlotButton (int source, SyncTree* t, SIPSlotProperties& s)
    : juce::Button ({}),
      sourceType (source),
      tree (t),
      slot (s)
{
    setOpaque (false);
    caption.setJustification (juce::Justification::centred);
}

void RingloSlot::SipSlotButton::updateContent()
{
    caption.clear();
    caption.setJustification (juce::Justification::centred);
    juce::String description;

    switch (parseCallStatusJson (slot.sipSlotCallState.getValue()))
    {
        case 1:
            appendText (caption, juce::translate ("Cancel"), 12.0f, false, 64);
            topColour = getColour (264);
            bottomColour = getColour (265);
            description = juce::translate ("Cancel");
            break;

        case 2:
        case 3:
            appendText (caption, juce::translate ("ON AIR"), 16.0f, true, 64);
            caption.append ("\n");
            appendText (caption, juce::translate ("Disconnect"), 12.0f, false, 64);
            topColour = getColour (264);
            bottomColour = getColour (265);
            description = juce::translate ("Disconnect");
            break;

        default:
            if (isSourceOnAChannel (tree, sourceType))
            {
                appendText (caption, juce::translate ("Ready"), 18.0f, true, 64);
                caption.append ("\n");
                appendText (caption, juce::translate ("Make a Call"), 13.0f, false, 64);
                topColour = getColour (262);
                bottomColour = getColour (263);
                description = juce::translate ("Make a Call");
            }
            else
            {
                appendText (caption, juce::translate ("Assign to Fader"), 13.0f, false, 64);
                topColour = getColour (137);
                bottomColour = getColour (138);
                description = juce::translate ("Assign to Fader");
            }
            break;
    }

    setTitle (description);
    setDescription (description);
    repaint();
}

void RingloSlot::SipSlotButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto top = down ? darkenedColour (topColour) : topColour;
    const auto bottom = down ? darkenedColour (bottomColour) : bottomColour;

    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, (float) getHeight(), false));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);
    caption.draw (g, getLocalBounds().toFloat());
}

//==============================================================================
RingloSlot::RingloSlot (int source, SyncTree* t, sigslot::signal_st<bool>& visibility, VlSyncTypes::SIPCalling& c,
                        SIPUtils::SIPConfigNavigation& navigation, Property<int>& selected)
    : sourceType (source),
      tree (t),
      visibilityRequest (visibility),
      calling (c),
      navigationStack (navigation),
      selectedSlot (selected),
      slot (t, source - 16),
      tick (SIPUtils::CallingClock::get().createTick ([this] { timerCallback(); }))
{
    setOpaque (false);

    for (int i = 0; i < VlSyncTypes::numConsoleChannels; ++i)
        channels[(size_t) i].emplace (tree, i);

    button = std::make_unique<SipSlotButton> (sourceType, tree, slot);
    addChildComponent (*button);

    numberLabel.setText (juce::String (getSlotIndex() + 1), juce::dontSendNotification);
    numberLabel.setFont (getFontWithPointHeight (18.0f, true));
    numberLabel.setColour (juce::Label::textColourId, getColour (64));
    numberLabel.setJustificationType (juce::Justification::centred);
    numberLabel.setEditable (false);
    addAndMakeVisible (numberLabel);

    for (auto& channel : channels)
        channel->channelInputSource.addListener (this);

    slot.sipSlotCallQuality.addListener (this);
    slot.sipSlotCallState.addListener (this);
    stateConnection = slotState.changed.connect ([this] (SlotState s) { slotStateChanged (s); });
    updateQualityColour();
    slotStateChanged (slotState.get());
    updateState();
}

RingloSlot::~RingloSlot()
{
    tick->stop();
    stateConnection.disconnect();
    slot.sipSlotCallState.removeListener (this);
    slot.sipSlotCallQuality.removeListener (this);

    for (auto& channel : channels)
        channel->channelInputSource.removeListener (this);
}

void RingloSlot::updateState()
{
    tick->stop();
    dots = 0;
    slotState.set (SIPUtils::deriveSlotState (tree, getSlotIndex(), slot.sipSlotCallState.getValue()));
}

void RingloSlot::slotStateChanged (SlotState state)
{
    caption.clear();
    caption.setJustification (juce::Justification::centred);
    button->setVisible (false);
    button->onClick = nullptr;

    switch (state)
    {
        case SlotState::NotAssigned:
            appendText (caption, juce::translate ("Not Assigned"), 16.0f, false, 70);
            // The fader assignment page for this slot: the chosen strip then carries it.
            // Closing the window instead left the user with nothing to see or drag.
            button->onClick = [this] {
                selectedSlot.set (getSlotIndex());
                SIPUtils::pushSipConfigPage (navigationStack, SIPUtils::SIPConfigNav::FaderAssign);
            };
            break;

        case SlotState::Ready:
            appendText (caption, juce::translate ("Ready"), 16.0f, false, 64);
            button->onClick = [this] {
                selectedSlot.set (getSlotIndex());
                SIPUtils::pushSipConfigPage (navigationStack, SIPUtils::SIPConfigNav::MakeACall);
            };
            break;

        case SlotState::Connecting:
            button->onClick = [this] { SIPCommands::cancelCall (calling, slot); };
            tick->start (SIPUtils::connectingTickMs);
            break;

        case SlotState::OnAir:
            SIPUtils::buildOnAirCaption (caption, slot.sipSlotCallAddress.getValue(), slot.sipSlotCallIsHost.getValue(), getColour (64));
            button->onClick = [this] { SIPCommands::endCall (slot); };
            break;

        case SlotState::FailedCheckAddress:
        case SlotState::FailedHostRejected:
        case SlotState::FailedHostOffline:
        {
            appendText (caption, SIPUtils::failureText (state), 16.0f, false, 67);

            // Only the failure that was shown falls back: a call started meanwhile stays.
            const auto shownText = slot.sipSlotCallState.getValue();
            SIPUtils::scheduleFailureFallback (
                *this, [this, state, shownText] { return slotState.get() == state && slot.sipSlotCallState.getValue() == shownText; },
                [this] { slotState.set (SlotState::Ready); });
            break;
        }
    }

    button->setVisible (button->onClick != nullptr);
    button->updateContent();
    resized();
    repaint();
}

void RingloSlot::timerCallback()
{
    dots = SIPUtils::buildConnectingCaption (caption, SIPUtils::stripCallingPrefix (slot.sipSlotCallAddress.getValue()), dots);
    repaint();
}

void RingloSlot::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    if (property != &slot.sipSlotCallQuality)
        return;

    updateQualityColour();
    resized();
    repaint();
}

void RingloSlot::syncPropertyChanged (SyncPropertyBase<InputSourceType>*)
{
    updateState();
}

void RingloSlot::syncPropertyChanged (SyncPropertyBase<juce::String>*)
{
    updateState();
}

void RingloSlot::updateQualityColour()
{
    switch (slot.sipSlotCallQuality.getValue())
    {
        case 0: qualityColour = getColour (267); break;
        case 1: qualityColour = getColour (268); break;
        case 2: qualityColour = getColour (269); break;
        default: qualityColour = getColour (266); break;
    }
}

bool RingloSlot::showsQualityBars() const
{
    const auto status = parseCallStatusJson (slot.sipSlotCallState.getValue());
    return status == 2 || status == 3;
}

void RingloSlot::paint (juce::Graphics& g)
{
    g.setColour (getColour (0));
    g.fillRoundedRectangle (statusBox.toFloat(), 8.0f);
    caption.draw (g, statusBox.toFloat());

    if (! showsQualityBars())
        return;

    const auto quality = slot.sipSlotCallQuality.getValue();

    for (int i = 0; i < 3; ++i)
    {
        g.setColour (quality >= i ? qualityColour : getColour (266));
        g.fillRoundedRectangle (bars[(size_t) i].toFloat(), 2.0f);
    }
}

void RingloSlot::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    numberLabel.setBounds (0, 0, w, juce::jmin (h, numberHeight));

    const auto buttonTop = juce::jmax (0, h - 10 - buttonHeight);
    button->setBounds (0, buttonTop, w, juce::jmin (buttonHeight, juce::jmax (0, h - 10)));

    const auto boxTop = numberHeight + 10;
    statusBox = { 0, boxTop, w, juce::jmax (0, buttonTop - 10 - boxTop) };

    const auto barWidth = juce::jmax (0, (w - 80 - 8) / 3);
    const auto barY = statusBox.getBottom() - 6 - 6;
    bars[0] = { 40, barY, barWidth, 6 };
    bars[1] = { 40 + barWidth + 4, barY, barWidth, 6 };
    bars[2] = { 40 + 2 * (barWidth + 4), barY, juce::jmax (0, w - 40 - (40 + 2 * (barWidth + 4))), 6 };
}

//==============================================================================
SIPConfigHome::SIPConfigHome (SyncTree* tree, sigslot::signal_st<bool>& visibilityRequest, Property<VLT2UIMode>& selectedHomePage,
                              Property<int>& selectedConfigTab, Property<int>& selectedConfigButton,
                              SIPUtils::SIPConfigNavigation& navigationStack, Property<int>& selectedSlot, VlSyncTypes::SIPCalling& c)
    : calling (c),
      firmwareVersion (tree, { ConsoleIds::SYSTEM }, ConsoleIds::systemFirmwareVersion, juce::String()),
      advancedButton (juce::translate ("Advanced"), 13.0f, false, getColour (64), getColour (112), getColour (112)),
      hostingButton (juce::translate ("Hosting"), 13.0f, false, getColour (64), getColour (112), getColour (112))
{
    setOpaque (false);

    for (int i = 0; i < 3; ++i)
    {
        slots[(size_t) i] = std::make_unique<RingloSlot> (16 + i, tree, visibilityRequest, calling, navigationStack, selectedSlot);
        addAndMakeVisible (*slots[(size_t) i]);
    }

    // The console's calling settings page of the device configuration view.
    advancedButton.setTitle (juce::translate ("Advanced"));
    advancedButton.onClick = [&visibilityRequest, &selectedHomePage, &selectedConfigTab, &selectedConfigButton] {
        visibilityRequest (false);
        selectedHomePage.set (VLT2UIMode (4));
        selectedConfigTab.set (2);
        selectedConfigButton.set (17);
    };
    hostingButton.setTitle (juce::translate ("Hosting"));
    hostingButton.onClick = [&navigationStack] { SIPUtils::pushSipConfigPage (navigationStack, SIPUtils::SIPConfigNav::Hosting); };
    addAndMakeVisible (advancedButton);
    addAndMakeVisible (hostingButton);

    calling.sipCallHostingToggleEnabled.addListener (this);
    firmwareVersion.addListener (this);
    updateButtonsEnabled();
}

SIPConfigHome::~SIPConfigHome()
{
    firmwareVersion.removeListener (this);
    calling.sipCallHostingToggleEnabled.removeListener (this);
}

void SIPConfigHome::syncPropertyChanged (SyncPropertyBase<bool>* property)
{
    if (property == &calling.sipCallHostingToggleEnabled)
        updateButtonsEnabled();
}

void SIPConfigHome::syncPropertyChanged (SyncPropertyBase<juce::String>*) { updateButtonsEnabled(); }

void SIPConfigHome::updateButtonsEnabled()
{
    const auto hosting = calling.sipCallHostingToggleEnabled.getValue();
    // Without the Ringlo settings page the device configuration would open on nothing.
    const auto advanced = hosting && CallingFirmware::isOfferedBy (firmwareVersion.getValue());

    for (auto [b, enabled] : { std::pair { &advancedButton, advanced }, std::pair { &hostingButton, hosting } })
    {
        b->setEnabled (enabled);
        b->setAlpha (enabled ? 1.0f : 0.4f);
    }
}

void SIPConfigHome::paint (juce::Graphics& g)
{
    g.setColour (getColour (70));
    g.fillRect (divider);
}

void SIPConfigHome::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto column = w / 3;
    const auto itemWidth = (int) (0.9 * column);
    const std::array<int, 3> columnX { 0, column, 2 * column };
    const std::array<int, 3> columnWidth { column, column, w - 2 * column };

    const auto stripTop = juce::jmax (0, h - 75);
    const auto buttonY = stripTop + (juce::jmin (h, 75) - 45) / 2;
    advancedButton.setBounds (columnX[0] + (columnWidth[0] - itemWidth) / 2, buttonY, itemWidth, 45);
    hostingButton.setBounds (columnX[1] + (columnWidth[1] - itemWidth) / 2, buttonY, itemWidth, 45);

    const auto dividerWidth = (int) (0.96 * w);
    divider = { (w - dividerWidth) / 2, juce::jmax (0, stripTop - 2), dividerWidth, juce::jmin (2, stripTop) };

    // The tiles stand on the divider, or are centred on a smaller space.
    const auto available = divider.getY();
    const auto tileY = available >= tileHeight ? available - tileHeight : (available - tileHeight) / 2;

    for (size_t i = 0; i < slots.size(); ++i)
        slots[i]->setBounds (columnX[i] + (columnWidth[i] - itemWidth) / 2, tileY, itemWidth, tileHeight);
}
