#include "app/firmware/FirmwareUpdateRows.h"

#include "app/firmware/UpdateRequiredTexts.h"
#include "devices/wireless/WirelessCommands.h"
#include "resources/VelmaroResources.h"
#include "transport/hid/HidRequestThread.h"
#include "transport/hid/HidRequests.h"
#include "ui/toolkit/fonts/FontFactory.h"

#include <cmath>
#include <utility>

namespace
{
    void setButtonColours (juce::TextButton& button, juce::uint32 colour)
    {
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (colour));
        button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    }

    int measuredWidth (const juce::Font& font, const juce::String& text)
    {
        return (int) std::ceil (font.getStringWidthFloat (text));
    }
}

//==============================================================================
void Tick::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    g.setColour (juce::Colour (0xff10c200));
    g.fillEllipse (0.0f, 0.0f, w, h);

    auto tickShape = getLookAndFeel().getTickShape (0.75f);
    const juce::Rectangle<float> box (7.0f, 10.0f, juce::jmax (0.0f, w - 14.0f), juce::jmax (0.0f, h - 20.0f));

    // Stretched to the box, each direction on its own.
    if (! tickShape.getBounds().isEmpty() && ! box.isEmpty())
    {
        const auto from = tickShape.getBounds();
        tickShape.applyTransform (juce::AffineTransform::translation (-from.getX(), -from.getY())
                                      .scaled (box.getWidth() / from.getWidth(), box.getHeight() / from.getHeight())
                                      .translated (box.getX(), box.getY()));
        g.setColour (juce::Colours::white);
        g.fillPath (tickShape);
    }
}

//==============================================================================
FirmwareUpdateComponent::Item::Item (DeviceUID key, juce::String serial, std::unique_ptr<juce::Drawable> picture, int check,
                                     bool canUpdate, int indentPixels)
    : uid (key),
      serialNumber (std::move (serial)),
      plugIcon (VelmaroResources::createDrawable ("updates/plug.svg")),
      checkState (check),
      deviceImage (std::move (picture)),
      updatable (canUpdate),
      indent (indentPixels)
{
    setButtonColours (updateButton, 0xff5394f6);
    updateButton.onClick = [this] { updateRequested (uid); };

    setButtonColours (retryButton, 0xffff9900);
    retryButton.onClick = [this] {
        if (needsReset.get())
            eraseAndUpdateRequested (uid);
        else
            updateRequested (uid);
    };

    setButtonColours (eraseUpdateButton, 0xffd40000);
    eraseUpdateButton.onClick = [this] { eraseAndUpdateRequested (uid); };

    setButtonColours (backupUpdateButton, 0xffd40000);
    backupUpdateButton.onClick = [this] { backupAndUpdateRequested (uid); };

    for (auto* button : { &updateButton, &retryButton, &eraseUpdateButton, &backupUpdateButton })
        addChildComponent (*button);

    addChildComponent (tick);

    progressBar.setPercentageDisplay (false);
    progressBar.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xff7a7a7a));
    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff10c200));
    addChildComponent (progressBar);

    statusLabel.setFont (getFontWithPointHeight (14.0f, true));
    statusLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    statusLabel.setAlpha (0.4f);
    statusLabel.setJustificationType (juce::Justification::centred);
    statusLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (statusLabel);

    auto controls = [this] (bool) { updateControls(); };
    auto controlsAndRepaint = [this] (bool) {
        updateControls();
        repaint();
    };
    auto texts = [this] (const FirmwareVersion&) { updateVersionTexts(); };

    connections.emplace_back (displayName.changed.connect ([this] (const juce::String&) { repaint(); }));
    connections.emplace_back (currentVersion.changed.connect (texts));
    connections.emplace_back (latestVersion.changed.connect (texts));
    connections.emplace_back (
        statusText.changed.connect ([this] (const juce::String& text) { statusLabel.setText (text, juce::dontSendNotification); }));
    connections.emplace_back (batteryLow.changed.connect (controls));
    connections.emplace_back (failed.changed.connect (controlsAndRepaint));
    connections.emplace_back (failureReason.changed.connect ([this] (const juce::String& reason) {
        setHelpText (reason);
        repaint();
    }));
    connections.emplace_back (backupFailed.changed.connect (controlsAndRepaint));
    connections.emplace_back (cannotUpdateText.changed.connect ([this] (const juce::String& why) {
        if (failureReason.get().isEmpty())
            setHelpText (why);

        updateControls();
        repaint();
    }));
    connections.emplace_back (needsReset.changed.connect (controls));
    connections.emplace_back (updateAvailable.changed.connect ([this] (bool) { updateVersionTexts(); }));
    connections.emplace_back (active.changed.connect (controls));
    connections.emplace_back (connected.changed.connect (controlsAndRepaint));
    connections.emplace_back (viaReceiver.changed.connect (controlsAndRepaint));
    connections.emplace_back (canBackup.changed.connect (controls));
    connections.emplace_back (progress.changed.connect ([this] (float value) { progressValue = (double) value; }));
    connections.emplace_back (busy.changed.connect ([this] (bool b) { onBusyChanged (b); }));

    updateControls();
}

FirmwareUpdateComponent::Item::~Item()
{
    connections.clear();
}

void FirmwareUpdateComponent::Item::onBusyChanged (bool isBusy)
{
    for (auto* button : { &updateButton, &retryButton, &eraseUpdateButton, &backupUpdateButton })
        button->setEnabled (! isBusy);
}

bool FirmwareUpdateComponent::Item::canStartUpdate() const
{
    return updatable && cannotUpdateText.get().isEmpty() && (connected.get() || viaReceiver.get()) && checkState != 1 && ! batteryLow.get()
        && ! needsReset.get();
}

void FirmwareUpdateComponent::Item::updateControls()
{
    const auto checking = checkState == 1;
    const auto isActive = active.get();
    // A needed update with nothing to install offers no button: the row says why instead.
    const auto available = updateAvailable.get() && cannotUpdateText.get().isEmpty();
    const auto low = batteryLow.get();
    const auto hasFailed = failed.get();

    tick.setVisible (! checking && ! isActive && ! needsReset.get() && ! hasFailed && ! updateAvailable.get() && ! low);

    if (updatable && ! checking)
    {
        updateButton.setVisible (available && ! isActive && ! canBackup.get() && ! hasFailed && ! low);

        const auto erase = available && needsReset.get() && canBackup.get() && ! isActive && ! hasFailed && ! low;
        eraseUpdateButton.setVisible (erase);
        backupUpdateButton.setVisible (erase);

        retryButton.setVisible (hasFailed && available && connected.get() && ! needsReset.get() && ! canBackup.get() && ! isActive && ! low);
        progressBar.setVisible (isActive && ! viaReceiver.get());
    }
    else
    {
        for (auto* c : std::initializer_list<juce::Component*> { &updateButton, &retryButton, &eraseUpdateButton, &backupUpdateButton, &progressBar })
            c->setVisible (false);
    }
}

void FirmwareUpdateComponent::Item::updateVersionTexts()
{
    latestVersionText.clear();
    const auto current = currentVersion.get();
    currentVersionText = juce::String::formatted ("%d.%d.%d", (int) current.major, (int) current.minor, (int) current.patch);

    // Only a newer version is worth an arrow: "1.2.0 -> 0.0.0" (nothing published) or an
    // older one would read as an update that cannot be had.
    if (current < latestVersion.get())
        latestVersionText = latestVersion.get().toString();
    else if (updateAvailable.get())
        currentVersionText << "!";

    updateControls();
    repaint();
}

void FirmwareUpdateComponent::Item::paint (juce::Graphics& g)
{
    auto area = getLocalBounds();
    area.removeFromLeft (juce::jmin (area.getWidth(), 15 + indent));
    area.removeFromTop (juce::jmin (area.getHeight(), 10));

    const auto pictureColumn = area.removeFromLeft (juce::jmin (area.getWidth(), 43));

    if (deviceImage != nullptr)
        deviceImage->drawWithin (g, pictureColumn.withSizeKeepingCentre (43, 43).toFloat(), juce::RectanglePlacement::centred, 1.0f);

    area.removeFromTop (juce::jmin (area.getHeight(), 3));
    area.removeFromLeft (juce::jmin (area.getWidth(), 10));

    auto firstLine = area.removeFromTop (juce::jmin (area.getHeight(), 19));
    g.setColour (juce::Colours::black);
    g.setFont (getFontWithPointHeight (14.0f, true));
    g.drawText (displayName.get(), firstLine, juce::Justification::centredLeft, true);

    auto secondLine = area.removeFromTop (juce::jmin (area.getHeight(), 19));
    const auto font = getFontWithPointHeight (14.0f, false);
    g.setFont (font);

    if (failed.get() || backupFailed.get())
    {
        g.setColour (juce::Colour (attentionColour));
        const auto* text = ! connected.get() ? "Not connected" : (backupFailed.get() ? "Backup error" : "Could Not Update");
        juce::String shown (text);

        // Tells the user to plug the device in: only a device that can be updated at all.
        const bool plugShown = updatable && ! connected.get() && plugIcon != nullptr;

        // An update that failed says why, when its updater knows, left of the buttons or of
        // the plug (a unit that left during its update too; a long reason ends in an
        // ellipsis, and the row's help text holds it whole).
        if (! backupFailed.get() && failureReason.get().isNotEmpty())
        {
            shown << ": " << failureReason.get();
            const auto right = plugShown ? 321 - 6 : getWidth() - 115 - 8;
            secondLine.setRight (juce::jmax (secondLine.getX(), juce::jmin (secondLine.getRight(), right)));
        }

        g.drawText (shown, secondLine, juce::Justification::centredLeft, true);

        if (plugShown)
            plugIcon->drawWithin (g, { 321.0f, 15.0f, 10.0f, 34.0f }, juce::RectanglePlacement::centred, 1.0f);

        return;
    }

    // A needed update that cannot start says so where its button would be.
    if (updateAvailable.get() && cannotUpdateText.get().isNotEmpty() && ! active.get())
    {
        auto right = getLocalBounds().withTrimmedRight (20);
        g.setColour (juce::Colour (pendingColour));
        g.setFont (getFontWithPointHeight (13.0f, true));
        g.drawText (UpdateRequiredTexts::title(), right, juce::Justification::centredRight, true);
        g.setFont (font);
    }

    const auto pending = latestVersionText.isNotEmpty();
    g.setColour (juce::Colour (pending ? pendingColour : (updateAvailable.get() ? attentionColour : currentColour)));

    // A video console's texts carry a build number: they are measured.
    const auto measured = uid.kind == FirmwareUpdateComponent::videoConsoleKind;
    const auto currentWidth = measured ? measuredWidth (font, currentVersionText) + 5 : 38;
    g.drawText (currentVersionText, secondLine.removeFromLeft (juce::jmin (secondLine.getWidth(), currentWidth)),
                juce::Justification::centredLeft, true);

    if (pending)
    {
        g.setColour (juce::Colours::black);
        g.drawText (juce::String::charToString ((juce::juce_wchar) 0x2192), secondLine.removeFromLeft (juce::jmin (secondLine.getWidth(), 20)),
                    juce::Justification::centredLeft, true);
        const auto latestWidth = measured ? measuredWidth (font, latestVersionText) : 38;
        g.drawText (latestVersionText, secondLine.removeFromLeft (juce::jmin (secondLine.getWidth(), latestWidth)),
                    juce::Justification::centredLeft, true);
    }
}

void FirmwareUpdateComponent::Item::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    progressBar.setBounds (w - 160, 10 + (h - 30) / 2, 150, 20);
    statusLabel.setBounds (progressBar.getBounds());

    const auto buttonY = 10 + (h - 43) / 2;

    for (auto* button : { &updateButton, &retryButton, &backupUpdateButton })
        button->setBounds (w - 115, buttonY, 100, 33);

    tick.setBounds (w - 48, buttonY, 33, 33);
    eraseUpdateButton.setBounds (w - 190, buttonY, 70, 33);
}

//==============================================================================
FirmwareUpdateComponent::ItemWithBattery::ItemWithBattery (HidDevices& devices, HidRequestThread& questions, DeviceUID key,
                                                           juce::String serial, std::unique_ptr<juce::Drawable> picture)
    : Item (key, std::move (serial), std::move (picture), 1, true, 0),
      hidDevices (devices),
      queries (questions)
{
    batteryConnections.emplace_back (batteryLow.changed.connect ([this] (bool) { repaint(); }));
    batteryConnections.emplace_back (connected.changed.connect ([this] (bool c) { onConnectedChanged (c); }));
    batteryConnections.emplace_back (busy.changed.connect ([this] (bool) { restartBatteryCheck(); }));
    onConnectedChanged (connected.get());
}

FirmwareUpdateComponent::ItemWithBattery::~ItemWithBattery()
{
    stopTimer();
    batteryConnections.clear();
    batteryRequest.reset();
}

void FirmwareUpdateComponent::ItemWithBattery::onConnectedChanged (bool isConnected)
{
    if (isConnected)
    {
        checkState = 1;
        checkStartTime = juce::Time::currentTimeMillis();
        // Announced even when unchanged: the row and the window look at their buttons again.
        batteryLow.forceSet (false);
    }

    restartBatteryCheck();
}

void FirmwareUpdateComponent::ItemWithBattery::restartBatteryCheck()
{
    // A question still on its way belongs to the check before: its answer is dropped.
    ++question;
    asking = false;
    batteryRequest.reset();

    if (connected.get() && ! busy.get())
    {
        batteryRequest = std::make_unique<HidDeviceHandle> (&hidDevices, uid.id);
        startTimer (tickMs);
    }
    else
    {
        stopTimer();
    }
}

void FirmwareUpdateComponent::ItemWithBattery::timerCallback()
{
    if (checkState != 1 || asking || juce::Time::currentTimeMillis() - checkStartTime <= settleMs)
        return;

    asking = true;
    queries.request (
        [&devices = hidDevices, id = uid.id, low = batteryLow.get()]() mutable {
            const bool answered = queryBatteryLow (low, devices, id);
            return std::pair<bool, bool> (answered, low);
        },
        [safe = juce::Component::SafePointer<ItemWithBattery> (this), asked = question] (std::pair<bool, bool> answer) {
            if (safe != nullptr)
                safe->batteryAnswered (asked, answer.first, answer.second);
        });
}

void FirmwareUpdateComponent::ItemWithBattery::batteryAnswered (int asked, bool answered, bool low)
{
    if (asked != question)
        return;

    asking = false;
    checkState = 2;

    // A unit that did not answer keeps what it showed.
    if (answered)
        batteryLow.forceSet (low);

    updateControls();
    repaint();
}

void FirmwareUpdateComponent::ItemWithBattery::paint (juce::Graphics& g)
{
    Item::paint (g);

    auto area = getLocalBounds();
    area.removeFromRight (juce::jmin (area.getWidth(), 20));
    g.setFont (getFontWithPointHeight (13.0f, false));

    if (checkState == 1)
    {
        g.setColour (juce::Colours::black);
        g.drawText ("Checking Battery", area, juce::Justification::centredRight, true);
    }
    else if (batteryLow.get())
    {
        g.setColour (juce::Colour (pendingColour));
        g.drawText ("Battery <5%", area, juce::Justification::centredRight, true);
    }
}

//==============================================================================
FirmwareUpdateComponent::ItemWithBuildN::ItemWithBuildN (DeviceUID key, juce::String identity, std::unique_ptr<juce::Drawable> picture)
    : Item (key, std::move (identity), std::move (picture), 0, true, 0)
{
    // After the base row's own reaction to updateAvailable, so the build texts win.
    buildConnections.emplace_back (currentBuildText.changed.connect ([this] (const juce::String&) { updateBuildTexts(); }));
    buildConnections.emplace_back (latestBuildText.changed.connect ([this] (const juce::String&) { updateBuildTexts(); }));
    buildConnections.emplace_back (updateAvailable.changed.connect ([this] (bool) { updateBuildTexts(); }));
}

FirmwareUpdateComponent::ItemWithBuildN::~ItemWithBuildN()
{
    buildConnections.clear();
}

void FirmwareUpdateComponent::ItemWithBuildN::updateBuildTexts()
{
    // The channel's version follows the arrow only while it is an update for this console.
    currentVersionText = currentBuildText.get();
    latestVersionText = updateAvailable.get() && currentBuildText.get() != latestBuildText.get() ? latestBuildText.get() : juce::String();
    repaint();
}

//==============================================================================
FirmwareUpdateComponent::ItemWireless::ItemWireless (DeviceUID key, std::unique_ptr<juce::Drawable> picture, std::uint16_t product)
    : Item (key, {}, std::move (picture), 0, product == receiverUpdatedProduct, 45),
      wirelessIcon (VelmaroResources::createDrawable ("updates/wireless.svg")),
      productCode (product)
{
}

FirmwareUpdateComponent::ItemWireless::~ItemWireless() = default;

void FirmwareUpdateComponent::ItemWireless::paint (juce::Graphics& g)
{
    Item::paint (g);

    const auto w = getWidth();
    const auto h = getHeight();

    if (wirelessIcon != nullptr)
        wirelessIcon->drawWithin (g, { 30.0f, (float) (10 + (h - 25) / 2), 15.0f, 15.0f }, juce::RectanglePlacement::centred, 1.0f);

    // Such a transmitter must be plugged in to be updated.
    if (updateAvailable.get() && productCode != receiverUpdatedProduct && plugIcon != nullptr)
        plugIcon->drawWithin (g, { (float) (w - 53 + 11), (float) (10 + (h - 10 - 34) / 2), 10.0f, 34.0f },
                              juce::RectanglePlacement::centred, 1.0f);
}
