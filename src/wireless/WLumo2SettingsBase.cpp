#include "wireless/WLumo2SettingsBase.h"

#include "audio/formats/RecordingFiles.h"
#include "core/TextUtilities.h"
#include "engine/session/TransmitterSlots.h"
#include "engine/session/WirelessHandle.h"
#include "engine/session/WirelessState.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "wireless/WirelessConfirmationLookAndFeel.h"
#include "wireless/WirelessIcons.h"
#include "wireless/WirelessStorage.h"

#include <algorithm>

namespace
{
    constexpr int firstColumnWidth = 192;
    constexpr int secondColumnX = 205;
    constexpr int secondColumnWidth = 325;
    constexpr int thirdColumnX = 530;

    void setUpRowLabel (juce::Label& label, const juce::String& text, juce::Justification justification)
    {
        label.setText (text, juce::dontSendNotification);
        label.setFont (getFontWithPointHeight (14.0f, false));
        label.setJustificationType (justification);
    }

    /** A fixed-size button at the start of the third column, moved left by half of what is
        missing when the row is narrower. */
    juce::Rectangle<int> thirdColumnButton (int width, int rowY, int rowHeight, int buttonWidth, int buttonHeight)
    {
        auto x = thirdColumnX;
        const auto room = width - thirdColumnX;

        if (room < buttonWidth)
            x -= (buttonWidth - room) / 2;

        return { x, rowY + (rowHeight - buttonHeight) / 2, buttonWidth, buttonHeight };
    }
}

//==============================================================================
WLumo2SettingsBase::WLumo2BatteryIndicator::WLumo2BatteryIndicator()
    : outline (WirelessIcons::load ("battery-outline")),
      fill (WirelessIcons::load ("battery-fill"))
{
    levelConnection = level.changed.connect ([this] (juce::uint8) { repaint(); });
}

WLumo2SettingsBase::WLumo2BatteryIndicator::~WLumo2BatteryIndicator() = default;

juce::Rectangle<float> WLumo2SettingsBase::WLumo2BatteryIndicator::getOutlineArea() const
{
    return { 5.0f, (float) ((getHeight() - 21) / 2), 36.0f, 21.0f };
}

juce::Rectangle<float> WLumo2SettingsBase::WLumo2BatteryIndicator::getFillArea() const
{
    const auto v = level.get();

    if (v == 0)
        return {};

    return { 8.0f, (float) ((getHeight() - 21) / 2 + 3), (float) v * 24.0f / 100.0f, 15.0f };
}

void WLumo2SettingsBase::WLumo2BatteryIndicator::paint (juce::Graphics& g)
{
    outline->drawWithin (g, getOutlineArea(), juce::RectanglePlacement::centred, 1.0f);

    if (const auto area = getFillArea(); ! area.isEmpty())
        fill->drawWithin (g, area, juce::RectanglePlacement::stretchToFit, 1.0f);

    g.setColour (getColour (41));
    g.setFont (getFontWithPointHeight (14.0f, false));
    g.drawText (juce::String ((int) level.get()) + "%", juce::Rectangle<int> (48, 0, juce::jmax (0, getWidth() - 48), getHeight()),
                juce::Justification::centredLeft, false);
}

//==============================================================================
WLumo2SettingsBase::ApplyDiscardButtons::ApplyDiscardButtons (WLumo2SettingsBase& p) : page (p) {}

WLumo2SettingsBase::ApplyDiscardButtons::~ApplyDiscardButtons()
{
    apply.removeListener (&page);
    discard.removeListener (&page);
}

void WLumo2SettingsBase::ApplyDiscardButtons::addToPage()
{
    for (auto* b : { &apply, &discard })
    {
        b->setComponentID (CorvaneStyles::diagnosticsStyle);
        b->addListener (&page);
        page.addChildComponent (*b);
    }

    apply.setButtonText (juce::translate ("Apply"));
    discard.setButtonText (juce::translate ("Discard"));
    apply.setColour (juce::TextButton::buttonColourId, getColour (44));
}

void WLumo2SettingsBase::ApplyDiscardButtons::bound (bool followPending)
{
    ++binding;

    if (! followPending)
        return;

    auto& pending = page.records.transmitters().pendingTransmitters;
    pendingConnection = pending.changed.connect ([this] (const std::vector<DeviceUID>& list) { showPending (list); });
    showPending (pending.get());
}

void WLumo2SettingsBase::ApplyDiscardButtons::unbound()
{
    // Only the notice this page opened: other pages' boxes and call-outs stay.
    if (auto* box = openNotice.getComponent())
        box->exitModalState (0);

    openNotice = nullptr;
    pendingConnection.disconnect();
    show (false);
}

bool WLumo2SettingsBase::ApplyDiscardButtons::clicked (juce::Button* button)
{
    if (button == &apply)
        ask();
    else if (button == &discard)
        page.records.transmitters().refreshTransmitterRecords();
    else
        return false;

    return true;
}

bool WLumo2SettingsBase::ApplyDiscardButtons::withinLockOut() const
{
    return appliedAt >= 0 && page.clock() - appliedAt < lockOutMs;
}

juce::int64 WLumo2SettingsBase::ApplyDiscardButtons::lockOutLeft() const
{
    return lockOutMs - (page.clock() - appliedAt);
}

void WLumo2SettingsBase::ApplyDiscardButtons::showPending (const std::vector<DeviceUID>& pending)
{
    const bool found = std::find (pending.begin(), pending.end(), page.deviceUid.get()) != pending.end();

    // Within the lock-out a list that still names the device leaves the buttons hidden.
    if (! found || ! page.isLockedOut())
        show (found);
}

void WLumo2SettingsBase::ApplyDiscardButtons::show (bool shown)
{
    apply.setVisible (shown);
    discard.setVisible (shown);
}

void WLumo2SettingsBase::ApplyDiscardButtons::ask()
{
    if (openNotice != nullptr)
        return;

    // An answer meant for an earlier binding is ignored.
    openNotice = launchWirelessConfirmation (page, notice, [this, expected = binding] (int result) {
        if (binding == expected)
            answered (result);
    });
}

void WLumo2SettingsBase::ApplyDiscardButtons::answered (int result)
{
    openNotice = nullptr;

    if (result != 1)
        return;

    show (false);
    appliedAt = page.clock();

    if (onApplied != nullptr)
        onApplied();

    page.records.transmitters().syncTransmitterRecords ({ page.deviceUid.get() });
}

//==============================================================================
WLumo2SettingsBase::WLumo2SettingsBase (WirelessHandle s, sigslot::signal_st<>& diagnostics, Property<DeviceUID>& target, int header,
                                        bool withClock, Property<bool>&)
    : records (s),
      powerTarget (target),
      headerBackground (std::make_unique<FillComponent> (getColour (14), FillComponent::rectangle, 3.0f)),
      ledsButton (std::make_unique<SettingsButton>()),
      coarseGainButton (std::make_unique<SettingsButton>()),
      outputModeButton (std::make_unique<SettingsButton>()),
      mergedIcon (WirelessIcons::load ("merged")),
      splitIcon (WirelessIcons::load ("split")),
      batteryIndicator (std::make_unique<WLumo2BatteryIndicator>()),
      batteryRowBackground (std::make_unique<FillComponent> (getColour (14), FillComponent::rectangle, 3.0f)),
      powerButton (std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedRectangle)),
      diagnosticsRowBackground (std::make_unique<FillComponent> (getColour (14), FillComponent::rectangle, 3.0f)),
      headerHeight (header),
      syncClockButton (std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedRectangle)),
      clockRowBackground (std::make_unique<FillComponent> (getColour (14), FillComponent::rectangle, 3.0f)),
      hasClock (withClock),
      diagnosticsRequested (diagnostics)
{
    setUpCaption (ledsLabel, juce::translate ("LEDS"));
    ledsLabel.setAccessible (false);
    setUpCaption (coarseGainLabel, {});
    setUpCaption (outputModeLabel, juce::translate ("Mode"));
    outputModeLabel.setAccessible (false);
    coarseGainButton->edgeIndentFactor.set (0.2125f);
    outputModeButton->edgeIndentFactor.set (0.19f);

    setUpRowLabel (batteryLabel, juce::translate ("Battery"), juce::Justification::right);
    setUpRowLabel (clockLabel, juce::translate ("CLOCK"), juce::Justification::right);
    setUpRowLabel (deviceTimeLabel, juce::translate ("DEVICE_TIME"), juce::Justification::left);
    setUpRowLabel (deviceTimeValue, {}, juce::Justification::left);
    setUpRowLabel (powerLabel, juce::translate ("Power Toggle"), juce::Justification::right);
    powerLabel.setAccessible (false);
    setUpRowLabel (diagnosticsLabel, juce::translate ("Diagnostics"), juce::Justification::right);
    setUpRowLabel (diagnosticsDescription, juce::translate ("Run a series of diagnostic tests"), juce::Justification::left);
    startDiagnosticsButton.setButtonText (juce::translate ("Start Diagnostics"));
    startDiagnosticsButton.setComponentID (CorvaneStyles::regularFontStyle);
    startDiagnosticsButton.onClick = [this] { diagnosticsRequested(); };

    powerButton->edgeIndentFactor.set (0.28f);
    syncClockButton->edgeIndentFactor.set (0.28f);
    syncClockButton->setDescription (juce::translate ("Synchronize Clock"));

    addAndMakeVisible (*headerBackground);
    addAndMakeVisible (*clockRowBackground);
    addAndMakeVisible (*batteryRowBackground);
    addAndMakeVisible (*diagnosticsRowBackground);
    addAndMakeVisible (batteryLabel);
    addAndMakeVisible (*batteryIndicator);

    if (hasClock)
    {
        addAndMakeVisible (clockLabel);
        addAndMakeVisible (deviceTimeLabel);
        addAndMakeVisible (deviceTimeValue);
        addAndMakeVisible (*syncClockButton);
        syncClockButton->addListener (this);
    }
    else
    {
        clockRowBackground->setVisible (false);
    }

    addAndMakeVisible (powerLabel);
    addAndMakeVisible (*powerButton);
    powerButton->addListener (this);
    addAndMakeVisible (diagnosticsLabel);
    addAndMakeVisible (diagnosticsDescription);
    addAndMakeVisible (startDiagnosticsButton);

    for (juce::Component* c : { (juce::Component*) &ledsLabel, (juce::Component*) ledsButton.get(), (juce::Component*) &coarseGainLabel,
                                (juce::Component*) coarseGainButton.get(), (juce::Component*) &outputModeLabel,
                                (juce::Component*) outputModeButton.get() })
        addChildComponent (c);

    ledsButton->addListener (this);
    coarseGainButton->addListener (this);
    outputModeButton->addListener (this);
    ledsButton->setDescription (ledsLabel.getText());

    auto& state = device.state();
    batteryConnection = state.batteryLevel.changed.connect (whileHeld ([this] (juce::uint8 v) { showBatteryLevel (v); }));
    powerConnection = state.powerToggle.changed.connect (whileHeld ([this] (bool on) { showPowerState (on); }));

    if (hasClock)
        clockConnection = state.clockSeconds.changed.connect (whileHeld ([this] (juce::uint32 t) { showDeviceTime (t); }));

    movedConnection = device.moved.connect ([this] { showDevice(); });

    lookAndFeelChanged();
}

WLumo2SettingsBase::~WLumo2SettingsBase()
{
    deviceUid.set (noDeviceUID);
    movedConnection.disconnect();

    for (auto* b : { (juce::Button*) ledsButton.get(), (juce::Button*) coarseGainButton.get(), (juce::Button*) outputModeButton.get(),
                     (juce::Button*) powerButton.get(), (juce::Button*) syncClockButton.get() })
        b->removeListener (this);
}

void WLumo2SettingsBase::setUpCaption (juce::TextEditor& caption, const juce::String& text)
{
    caption.setText (text, true);
    caption.setReadOnly (true);
    caption.setMultiLine (true, true);
    caption.setJustification (juce::Justification::centredTop);
    caption.setCaretVisible (false);
    caption.setScrollbarsShown (false);
    caption.setFont (getFontWithPointHeight (11.0f, false));

    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::highlightColourId, juce::TextEditor::outlineColourId,
                     juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId })
        caption.setColour (id, getColour (2));

    caption.setColour (juce::CaretComponent::caretColourId, getColour (2));
}

//==============================================================================
void WLumo2SettingsBase::paintDeviceBadge (juce::Graphics& g, const juce::String& text)
{
    if (text.isEmpty())
        return;

    // 38 x 22, centred in the first row (24 px high, 15 px down).
    const auto badge = juce::Rectangle<int> (18, 15 + (24 - 22) / 2, 38, 22);
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (badge.toFloat(), 6.0f);
    g.setColour (getColour (14));
    g.setFont (getFontWithPointHeight (16.0f, true));
    g.drawText (text, badge, juce::Justification::centred, true);
}

void WLumo2SettingsBase::showDevice()
{
    auto* state = device.held();

    if (state == nullptr)
        return;

    showBatteryLevel (state->batteryLevel.get());
    showPowerState (state->powerToggle.get());

    if (hasClock)
        showDeviceTime (state->clockSeconds.get());
}

//==============================================================================
void WLumo2SettingsBase::showBatteryLevel (juce::uint8 v)
{
    batteryIndicator->level.set (v);
    batteryIndicator->setDescription (batteryLabel.getText() + " " + juce::String ((int) v) + "%");
}

void WLumo2SettingsBase::showPowerState (bool on)
{
    auto icon = WirelessIcons::load ("power");
    powerButton->setImages (icon.get(), nullptr, nullptr, nullptr, icon.get());
    const auto colour = getColour (on ? 24 : 38);
    powerButton->setColours (colour, colour, colour, getColour (14));
    powerButton->setDescription (powerLabel.getText() + " " + (on ? "On" : "Off"));
}

juce::String WLumo2SettingsBase::tidyDeviceTimeText (const juce::String& formatted)
{
    auto text = replaceNonAsciiCharacters (formatted, " ");

    // Only the time says am or pm: a weekday or month may hold the same letters.
    const auto timeStart = text.lastIndexOf (", ");

    if (timeStart < 0)
        return text;

    auto date = text.substring (0, timeStart);
    auto time = text.substring (timeStart);

    if (time.contains ("am"))
        time = time.replace ("am", "AM");
    else if (time.contains ("pm"))
        time = time.replace ("pm", "PM");

    return date + time;
}

juce::String WLumo2SettingsBase::deviceTimeText (juce::uint32 deviceSeconds, juce::Time now)
{
    // The device keeps local wall-clock time as if it were UTC: take the zone offset of now
    // off it to get the instant, which the formatter shows in local time again.
    const auto nowSeconds = now.toMilliseconds() / 1000;
    const auto offset = (juce::int64) localClockSeconds (now) - (juce::int64) (juce::uint32) nowSeconds;
    const auto instant = (juce::uint32) ((juce::int64) deviceSeconds - offset);

    return tidyDeviceTimeText (formatRecordingDateTime (juce::Time ((juce::int64) instant * 1000), true, true));
}

void WLumo2SettingsBase::showDeviceTime (juce::uint32 seconds)
{
    deviceTimeValue.setText (deviceTimeText (seconds), juce::dontSendNotification);
}

void WLumo2SettingsBase::showLedsBrightness (WirelessDeviceTypes::LEDsBrightnessType brightness)
{
    if (brightness == WirelessDeviceTypes::ledsBright || brightness == WirelessDeviceTypes::ledsMid)
    {
        auto icon = WirelessIcons::recoloured ("leds-brightness", WirelessIcons::grey, getColour (24));
        ledsButton->setImages (icon.get(), nullptr, nullptr, nullptr, icon.get());
        ledsButton->edgeIndentFactor.set (0.19f);
        ledsButton->setButtonText (juce::translate (brightness == WirelessDeviceTypes::ledsBright ? "LEDS_BRIGHT" : "LEDS_MID"));
        return;
    }

    ledsButton->showUnknownValue ((int) brightness);
}

void WLumo2SettingsBase::showCoarseGain (WirelessDeviceTypes::CoarseGain gain)
{
    static const char* const icons[] = { "level-low", "level-mid", "level-high" };
    static const char* const texts[] = { "Low", "Mid", "High" };
    const auto n = (int) gain;

    if (n < 0 || n > 2)
    {
        coarseGainButton->showUnknownValue (n);
        return;
    }

    auto icon = WirelessIcons::recoloured (icons[n], WirelessIcons::grey, getColour (24));
    coarseGainButton->setImages (icon.get(), nullptr, nullptr, nullptr, icon.get());
    coarseGainButton->setButtonText (juce::translate (texts[n]));
}

void WLumo2SettingsBase::showOutputMode (bool merged)
{
    auto* icon = merged ? mergedIcon.get() : splitIcon.get();
    outputModeButton->setImages (icon, nullptr, nullptr, nullptr, icon);
    const auto text = juce::translate (merged ? "MERGED" : "SPLIT");
    outputModeButton->setButtonText (text);
    outputModeButton->setDescription (juce::translate ("Mode") + " " + text);
}

//==============================================================================
void WLumo2SettingsBase::buttonClicked (juce::Button* button)
{
    auto* state = findHeldState();

    if (state == nullptr)
        return;

    if (button == syncClockButton.get())
    {
        state->clockSeconds.set (localClockSeconds());
    }
    else if (button == powerButton.get())
    {
        // First, so that the main component knows which device to select again once it is
        // back after its power change.
        powerTarget.set (deviceUid.get());
        state->powerToggle.set (! state->powerToggle.get());
    }
    else if (button == ledsButton.get())
    {
        state->ledBrightness.set (state->ledBrightness.get() == WirelessDeviceTypes::ledsBright ? WirelessDeviceTypes::ledsMid
                                                                                                : WirelessDeviceTypes::ledsBright);
    }
    else if (button == outputModeButton.get())
    {
        if (state->outputModeAvailable.get())
            state->outputMode.set (state->outputMode.get() != 0 ? 0 : 1);
    }
    else if (button == coarseGainButton.get())
    {
        auto& gain = state->coarseGain[0];
        const auto n = (int) gain.get();

        if (n >= 0 && n <= 2)
            gain.set (WirelessDeviceTypes::CoarseGain ((n + 1) % 3));
    }
}

//==============================================================================
void WLumo2SettingsBase::visibilityChanged()
{
    // The engine's first flag says whether the pages are open to assistive technology; a
    // wireless page does not write it (writing its hidden state there would hide the title
    // bar's Back button while the page shows).
}

void WLumo2SettingsBase::layOutClockRow (juce::Rectangle<int> row)
{
    clockRowBackground->setBounds (row);
    const auto inner = row.withTrimmedTop (juce::jmin (13, row.getHeight())).withTrimmedBottom (13);
    clockLabel.setBounds (0, inner.getY(), juce::jmin (getWidth(), firstColumnWidth), juce::jmin (19, juce::jmax (0, row.getBottom() - inner.getY())));
    deviceTimeLabel.setBounds (secondColumnX, inner.getY(), secondColumnWidth, clockLabel.getHeight());
    deviceTimeValue.setBounds (secondColumnX, inner.getY() + 19, secondColumnWidth, juce::jmin (19, juce::jmax (0, row.getBottom() - inner.getY() - 19)));
    syncClockButton->setBounds (thirdColumnButton (getWidth(), inner.getY(), 38, 28, 28));
}

void WLumo2SettingsBase::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    auto y = 0;
    auto take = [&] (int height) {
        const auto row = juce::Rectangle<int> (0, y, w, juce::jmin (height, juce::jmax (0, h - y)));
        y += row.getHeight();
        return row;
    };

    headerArea = take (headerHeight);
    headerBackground->setBounds (headerArea);

    take (rowGap);
    const auto battery = take (batteryRowHeight);
    batteryRowBackground->setBounds (battery);
    batteryLabel.setBounds (0, battery.getY(), juce::jmin (w, firstColumnWidth), battery.getHeight());
    const auto columnWidth = juce::jmin (secondColumnWidth, juce::jmax (0, w - secondColumnX));
    batteryIndicator->setBounds (secondColumnX, battery.getY(), columnWidth, battery.getHeight());
    const auto powerLabelWidth = juce::jmin (95, juce::jmax (0, columnWidth - 13));
    powerLabel.setBounds (secondColumnX + columnWidth - 13 - powerLabelWidth, battery.getY(), powerLabelWidth, battery.getHeight());
    powerButton->setBounds (thirdColumnButton (w, battery.getY(), batteryRowHeight, 28, 28));

    if (storage != nullptr && storage->isVisible())
    {
        take (rowGap);
        storage->setBounds (take (storage->qualitySelectorShown.get() ? WirelessStorage::heightWithQuality
                                                                      : WirelessStorage::heightWithoutQuality));
    }

    if (hasClock)
    {
        take (rowGap);
        layOutClockRow (take (clockRowHeight));
    }

    take (rowGap);
    const auto diagnostics = take (diagnosticsRowHeight);
    diagnosticsRowBackground->setBounds (diagnostics);
    diagnosticsLabel.setBounds (0, diagnostics.getY(), juce::jmin (w, firstColumnWidth), diagnostics.getHeight());
    diagnosticsDescription.setBounds (secondColumnX, diagnostics.getY(), columnWidth, diagnostics.getHeight());
    startDiagnosticsButton.setBounds (thirdColumnButton (w, diagnostics.getY(), diagnosticsRowHeight, 135, 28));
}

void WLumo2SettingsBase::lookAndFeelChanged()
{
    const auto text = getColour (41);

    for (auto& item : headerItems)
    {
        item.label->setColour (juce::TextEditor::textColourId, text);
        item.label->setColour (juce::TextEditor::highlightedTextColourId, text);
        item.label->applyColourToAllText (text);
    }

    headerBackground->colour.set (getColour (14));
    batteryRowBackground->colour.set (getColour (14));
    batteryLabel.setColour (juce::Label::textColourId, text);

    if (hasClock)
    {
        for (auto* label : { &clockLabel, &deviceTimeLabel, &deviceTimeValue })
            label->setColour (juce::Label::textColourId, text);

        auto icon = WirelessIcons::recoloured ("clock", WirelessIcons::black, juce::Colours::white);
        syncClockButton->setImages (icon.get(), nullptr, nullptr, nullptr, icon.get());
        syncClockButton->setColours (getColour (38), getColour (38), getColour (38), getColour (14));
        clockRowBackground->colour.set (getColour (14));
    }

    for (auto* button : { ledsButton.get(), coarseGainButton.get(), outputModeButton.get() })
        button->setColours (getColour (14), getColour (14), getColour (22), getColour (14));

    mergedIcon->replaceColour (juce::Colour (0xff767676u), getColour (24));
    splitIcon->replaceColour (juce::Colour (0xff767676u), getColour (24));
}
