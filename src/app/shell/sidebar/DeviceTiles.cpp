#include "app/shell/sidebar/DeviceTiles.h"

#include "app/shell/sidebar/DeviceList.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "resources/VelmaroResources.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    /** The kinds whose picture, pressed and held, makes the device identify itself. */
    bool isIdentifyPressKind (int kind)
    {
        switch (kind)
        {
            case 6:
            case 8:
            case 11:
            case 12:
            case 14:
            case 20:
            case 21:
            case 22:
            case 23:
            case 25:
            case 26:
            case 27:
            case 28:
            case 29:
            case 30:
                return true;
            default:
                return false;
        }
    }

    juce::String firmwareText (const juce::String& version)
    {
        return juce::translate ("Firmware") + " v" + version;
    }

    template <typename T, typename Fn>
    sigslot::scoped_connection onChange (Property<T>& property, Fn&& fn)
    {
        return property.changed.connect (std::forward<Fn> (fn));
    }
}

void fillTileBackground (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour top, juce::Colour bottom, bool rounded)
{
    g.setGradientFill (juce::ColourGradient (top, 0.0f, (float) area.getY(), bottom, 0.0f, (float) area.getBottom(), false));

    if (rounded)
        g.fillRoundedRectangle (area.toFloat(), 4.0f);
    else
        g.fillRect (area);
}

void setIdentify (BaseSessionInfo& record, bool on)
{
    if (isUsbTransmitterKind (record.uid.kind))
        record.wireless.transmitterIdentify.set (on);
    else if (record.uid.kind == DeviceKind::clLumo2)
        record.microphone.modelFlags.microphoneIdentify.set (on);
}

//==============================================================================
DeviceComponent::DeviceComponent (BaseSessionInfo::UID deviceUid, juce::String key)
    : uid (deviceUid),
      keyText (std::move (key))
{
}

//==============================================================================
CorvaneDevice::BatteryIndicator::BatteryIndicator (Property<juce::uint8>& batteryLevel)
    : level (batteryLevel),
      outline (VelmaroResources::createDrawable ("sidebar/battery-outline.svg")),
      fill (VelmaroResources::createDrawable ("sidebar/battery-fill.svg"))
{
    levelConnection = onChange (level, [this] (juce::uint8) { update(); });
    update();
}

void CorvaneDevice::BatteryIndicator::update()
{
    setDescription ("Battery " + juce::String ((int) level.get()) + " percent");
    repaint();
}

void CorvaneDevice::BatteryIndicator::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();

    if (outline != nullptr)
        outline->drawWithin (g, juce::Rectangle<int> (0, 0, w, h).toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);

    const auto percent = (int) level.get();

    if (percent != 0 && fill != nullptr)
    {
        const auto w4 = juce::jmax (w - 4, 0);
        const auto fillWidth = (float) percent / 100.0f * (float) (w4 - juce::jmin (w4, 2));
        fill->drawWithin (g, { 2.0f, 2.0f, fillWidth, (float) juce::jmax (h - 4, 0) }, juce::RectanglePlacement::stretchToFit, 1.0f);
    }
}

//==============================================================================
CorvaneDevice::SettingsButton::SettingsButton() : juce::Button ({})
{
    invertedConnection = onChange (inverted, [this] (bool) { rebuildImages(); });
    rebuildImages();
}

void CorvaneDevice::SettingsButton::rebuildImages()
{
    normalImage = VelmaroResources::createDrawable ("titlebar/settings.svg");

    if (normalImage != nullptr)
    {
        toggledImage = normalImage->createCopy();
        normalImage->replaceColour (juce::Colours::white, juce::Colour (0xff979292));

        if (! inverted.get())
            toggledImage->replaceColour (juce::Colours::white, juce::Colours::black);
    }

    repaint();
}

void CorvaneDevice::SettingsButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = getWidth(), h = getHeight();
    auto innerW = w, innerH = h, offset = 0;
    juce::Drawable* image = nullptr;

    if (getToggleState())
    {
        g.setColour (inverted.get() ? juce::Colours::black : juce::Colours::white);
        g.fillRoundedRectangle (juce::Rectangle<int> (0, 0, w, h).toFloat(), 3.0f);
        image = toggledImage.get();
    }
    else
    {
        g.setColour (juce::Colour (0xff5b5b5b));
        g.fillRoundedRectangle (juce::Rectangle<int> (0, 0, w, h).toFloat(), 3.0f);
        innerW = juce::jmax (w - 2, 0);
        innerH = juce::jmax (h - 2, 0);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff272727), 0.0f, 1.0f, juce::Colour (0x002c2c2c), 0.0f,
                                                 (float) innerH + 1.0f, false));
        g.fillRoundedRectangle (juce::Rectangle<int> (1, 1, innerW, innerH).toFloat(), 3.0f);
        image = normalImage.get();
        offset = 1;
    }

    if (image != nullptr)
        image->drawWithin (g, juce::Rectangle<int> (offset + (innerW - 11) / 2, offset + (innerH - 11) / 2, 11, 11).toFloat(),
                           juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
CorvaneDevice::CorvaneDevice (Session* s, BaseSessionInfo* info, HidDevices* hid, DeviceKeyProperty* selected,
                              DeviceKeyProperty* settings)
    : DeviceComponent (info->uid, info->serialNumber),
      session (s),
      sessionInfo (info),
      hidDevices (hid),
      selectedDevice (selected),
      settingsDevice (settings)
{
    const auto kind = (int) uid.kind;

    nameLabel.setFont (getFontWithPointHeight (14.0f, true));
    nameLabel.setMinimumHorizontalScale (1.0f);
    nameLabel.addListener (this);
    nameLabel.addMouseListener (this, false);
    nameLabel.setAccessible (false);
    nameLabel.setEditable (false, isWirelessKind (kind), false);
    addAndMakeVisible (nameLabel);

    imageButton.setEdgeIndent (3);
    picture = createDeviceKindDrawable (uid, *hidDevices, *session);

    if (picture != nullptr)
    {
        imageButton.setImages (picture.get());
        imageButton.addMouseListener (this, true);
        imageButton.setAccessible (false);
        addAndMakeVisible (imageButton);
    }

    firmwareLabel.setFont (getFontWithPointHeight (14.0f, false));
    firmwareLabel.setText (firmwareText (sessionInfo->firmwareVersion.toString()), juce::dontSendNotification);
    firmwareLabel.setInterceptsMouseClicks (false, false);
    firmwareLabel.setAccessible (false);
    addAndMakeVisible (firmwareLabel);

    batteryIndicator = std::make_unique<BatteryIndicator> (sessionInfo->wireless.batteryLevel);
    batteryIndicator->setInterceptsMouseClicks (false, false);

    if (showsBattery (kind))
    {
        addAndMakeVisible (*batteryIndicator);
        batteryConnection = onChange (sessionInfo->wireless.batteryLevel, [this] (juce::uint8) { updateDescription(); });
    }

    settingsButton = std::make_unique<SettingsButton>();
    settingsButton->addListener (this);
    settingsButton->setDescription ("Settings");
    addChildComponent (*settingsButton);
    waitingBar.setPercentageDisplay (false);
    addChildComponent (waitingBar);

    // A wired device that is there but does not answer yet: wait for it behind the bar.
    if (const auto hidInfo = hidDevices->getDeviceInfo (uid.id))
    {
        const auto productId = (int) hidInfo->productId;

        if (! isWirelessKind (kind) && productId != 90 && productId != 101 && productId != 122 && ! session->isDeviceConnected (uid))
        {
            setEnabled (false);
            waitingBar.setVisible (true);
            waitStartMs = juce::Time::currentTimeMillis();
            startTimer (waitTimerId, waitTimerIntervalMs);
        }
    }

    appearanceConnections.emplace_back (textColour.changed.connect ([this] (juce::Colour c) { setTextColour (c); }));
    appearanceConnections.emplace_back (backgroundTop.changed.connect ([this] (juce::Colour) { repaint(); }));
    appearanceConnections.emplace_back (backgroundBottom.changed.connect ([this] (juce::Colour) { repaint(); }));
    appearanceConnections.emplace_back (backgroundInset.changed.connect ([this] (int) { repaint(); }));
    nameConnection = onChange (sessionInfo->name, [this] (const juce::String& n) { setNameText (n); });
    selectionConnection = onChange (*selectedDevice, [this] (BaseSessionInfo::UID u) { onSelectionChanged (u); });
    settingsConnection = onChange (*settingsDevice, [this] (BaseSessionInfo::UID u) { onSettingsDeviceChanged (u); });

    setTextColour (textColour.get());
    setNameText (sessionInfo->name.get());
    onSelectionChanged (selectedDevice->get());
    onSettingsDeviceChanged (settingsDevice->get());

    if (kind == DeviceKind::videoConsole)
    {
        auto& video = sessionInfo->video;
        firmwareLabel.setText (firmwareText (video.firmwareVersionText.get()), juce::dontSendNotification);

        addressLabel.setFont (getFontWithPointHeight (14.0f, false));
        addressLabel.setInterceptsMouseClicks (false, false);
        addressLabel.setAccessible (false);
        addressLabel.setText (video.transportType.get() == quenlorTransportUsb ? juce::String ("USB") : "IP: " + video.ipAddress.get(),
                              juce::dontSendNotification);
        addressLabel.setColour (juce::Label::textColourId, juce::Colour (tileSecondaryTextColour));
        addAndMakeVisible (addressLabel);

        editIcon = VelmaroResources::createDrawable ("sidebar/pencil.svg");
        editButton = std::make_unique<juce::DrawableButton> ("", juce::DrawableButton::ImageFitted);
        editButton->setImages (editIcon.get());
        editButton->setEdgeIndent (0);
        editButton->onClick = [this] { nameLabel.showEditor(); };
        addChildComponent (*editButton);

        readyConnection = onChange (video.oscLinkUp, [this] (bool ready) { updateEditable (ready); });
        updateEditable (video.oscLinkUp.get());
    }
    else
    {
        updateEditable (false);
    }

    updateDescription();
    lookAndFeelChanged();
}

CorvaneDevice::~CorvaneDevice()
{
    stopTimer (holdTimerId);
    stopTimer (waitTimerId);
    setIdentify (*sessionInfo, false);

    readyConnection.disconnect();
    for (auto& c : editabilityConnections)
        c.disconnect();
    appearanceConnections.clear();
    batteryConnection.disconnect();
    nameConnection.disconnect();
    selectionConnection.disconnect();
    settingsConnection.disconnect();

    if (auto* editor = nameLabel.getCurrentTextEditor())
        editor->removeListener (this);

    nameLabel.removeListener (this);
    nameLabel.removeMouseListener (this);
    imageButton.removeMouseListener (this);
}

//==============================================================================
juce::String CorvaneDevice::getDeviceName()
{
    if (nameLabel.isEditableOnDoubleClick())
        if (auto* editor = nameLabel.getCurrentTextEditor())
            return editor->getText();

    return {};
}

void CorvaneDevice::setDeviceName (juce::String text)
{
    nameLabel.setText (text, juce::dontSendNotification);
    nameLabel.showEditor();

    // Typing goes on after what was typed before, rather than replacing it.
    if (auto* editor = nameLabel.getCurrentTextEditor())
        editor->moveCaretToEnd();
}

void CorvaneDevice::setTextColour (juce::Colour colour)
{
    nameLabel.setColour (juce::Label::textColourId, colour);
    nameLabel.setColour (juce::Label::textWhenEditingColourId, colour);
    nameLabel.setColour (juce::Label::backgroundWhenEditingColourId, getColour (2));

    kindBadge = createRxTxBadgeDrawable (uid.kind);

    if (kindBadge != nullptr)
        kindBadge->replaceColour (juce::Colours::black, colour);

    settingsButton->inverted.set (colour == juce::Colours::black);
    repaint();
}

void CorvaneDevice::setNameText (const juce::String& name)
{
    nameLabel.setText (getDefaultDeviceName (name, uid.kind), juce::dontSendNotification);
    updateDescription();
    resized();
}

void CorvaneDevice::updateDescription()
{
    auto text = nameLabel.getText() + " " + getRxTxLabel (uid.kind) + " " + firmwareLabel.getText();

    if (showsBattery (uid.kind))
        text << " " << batteryIndicator->getDescription();

    setDescription (text);
}

void CorvaneDevice::onSelectionChanged (BaseSessionInfo::UID selected)
{
    const auto kind = (int) uid.kind;
    settingsButton->setVisible (selected == uid && hasSettingsButton (kind));

    for (auto& c : editabilityConnections)
        c.disconnect();

    auto& wireless = sessionInfo->wireless;

    if (isWirelessKind (kind) && ! isReceiverKind (kind) && wireless.massStorageState.get() != massStorageFailed)
    {
        editabilityConnections[0] = onChange (wireless.massStorageState, [this] (MassStorageState) { updateEditable (false); });
        editabilityConnections[1] = onChange (wireless.statusText, [this] (const juce::String&) { updateEditable (false); });
    }

    setNameText (sessionInfo->name.get());
}

void CorvaneDevice::onSettingsDeviceChanged (BaseSessionInfo::UID device)
{
    settingsButton->setToggleState (device == uid, juce::dontSendNotification);
}

void CorvaneDevice::updateEditable (bool consoleReady)
{
    const auto kind = (int) uid.kind;
    auto editable = false;

    if ((kind >= 5 && kind <= 8) || (kind >= 10 && kind <= 23))
    {
        const auto& wireless = sessionInfo->wireless;
        editable = isReceiverKind (kind)
                || ! (wireless.massStorageState.get() == massStorageSwitching && wireless.statusText.get().isEmpty());
    }
    else if (kind == DeviceKind::videoConsole)
    {
        editable = consoleReady;
    }

    nameLabel.setEditable (false, editable, false);
    updateEditButton();
}

void CorvaneDevice::updateEditButton()
{
    if (editButton != nullptr)
        editButton->setVisible ((isMouseOver (true) && nameLabel.isEditableOnDoubleClick()) || nameLabel.isBeingEdited());
}

//==============================================================================
void CorvaneDevice::mouseEnter (const juce::MouseEvent&) { updateEditButton(); }
void CorvaneDevice::mouseExit (const juce::MouseEvent&) { updateEditButton(); }

void CorvaneDevice::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    if (e.originalComponent == &imageButton && isIdentifyPressKind (uid.kind))
    {
        setIdentify (*sessionInfo, true);
        identifyPressedAtMs = juce::Time::getMillisecondCounter();
        startTimer (holdTimerId, identifyHoldMs);
    }

    if (selectedDevice->get() != uid)
        selectedDevice->set (uid);
}

void CorvaneDevice::mouseUp (const juce::MouseEvent& e)
{
    if (e.originalComponent == &imageButton && isIdentifyPressKind (uid.kind)
        && (e.eventTime - e.mouseDownTime).inMilliseconds() >= identifyHoldMs)
        setIdentify (*sessionInfo, false);
}

void CorvaneDevice::timerCallback (int timerId)
{
    if (timerId == waitTimerId)
    {
        if (session->isDeviceConnected (uid) || juce::Time::currentTimeMillis() - waitStartMs > maxWaitMs)
        {
            setEnabled (true);
            waitingBar.setVisible (false);
            stopTimer (waitTimerId);
        }
    }
    else if (timerId == holdTimerId)
    {
        // JUCE's timers can fire early (a timer started while the timer thread sleeps is
        // charged that sleep), and the device must identify for the whole hold time.
        const auto heldMs = (int) (juce::Time::getMillisecondCounter() - identifyPressedAtMs);
        if (heldMs < identifyHoldMs)
        {
            startTimer (holdTimerId, identifyHoldMs - heldMs);
            return;
        }

        if (! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
            setIdentify (*sessionInfo, false);

        stopTimer (holdTimerId);
    }
}

void CorvaneDevice::buttonClicked (juce::Button* button)
{
    if (! isEnabled() || button != settingsButton.get())
        return;

    const auto next = settingsDevice->get() == uid ? BaseSessionInfo::UID() : uid;

    if (settingsDevice->get() != next)
        settingsDevice->set (next);
}

//==============================================================================
void CorvaneDevice::editorShown (juce::Label* label, juce::TextEditor& editor)
{
    if (label != &nameLabel)
        return;

    editor.setInputRestrictions (maxNameLength);
    editor.addListener (this);
    nameFilter = std::make_unique<juce::TextEditor::LengthAndCharacterRestriction> (maxNameLength, allowedNameCharacters);
    editor.setInputFilter (nameFilter.get(), false);
    updateEditButton();
}

void CorvaneDevice::textEditorTextChanged (juce::TextEditor&)
{
    resized();
}

void CorvaneDevice::editorHidden (juce::Label* label, juce::TextEditor& editor)
{
    if (label != &nameLabel)
        return;

    editor.removeListener (this);
    editor.setInputFilter (nullptr, false);

    sessionInfo->name.set (getDefaultDeviceName (nameLabel.getText(), uid.kind));
    nameLabel.setText (sessionInfo->name.get(), juce::dontSendNotification);
    updateEditButton();
    resized();
}

//==============================================================================
void CorvaneDevice::lookAndFeelChanged()
{
    firmwareLabel.setColour (juce::Label::textColourId, juce::Colour (tileSecondaryTextColour));
}

void CorvaneDevice::paint (juce::Graphics& g)
{
    const auto inset = backgroundInset.get();
    const juce::Rectangle<int> area (inset, inset, juce::jmax (getWidth() - 2 * inset, 0), juce::jmax (getHeight() - 2 * inset, 0));
    fillTileBackground (g, area, backgroundTop.get(), backgroundBottom.get(), inset != 0);

    if (kindBadge != nullptr)
        kindBadge->drawWithin (g, kindBadgeBounds.toFloat(), juce::RectanglePlacement::centred, isEnabled() ? 1.0f : 0.5f);
}

void CorvaneDevice::resized()
{
    auto area = juce::Rectangle<int> (0, 0, getWidth(), juce::jmin (getHeight(), 90)).reduced (15);
    area.setSize (juce::jmax (area.getWidth(), 0), juce::jmax (area.getHeight(), 0));
    const auto a = area.getHeight();
    const auto row = a / 3;

    area.removeFromLeft (17);
    const auto image = area.removeFromLeft (65);
    imageButton.setBounds (image);
    waitingBar.setBounds (image.getX() + (image.getWidth() - 60) / 2, 50 + (a - 10) / 2, 60, 10);

    area.removeFromLeft (5);
    const auto top = area.removeFromTop (row);

    if (editButton != nullptr)
        editButton->setBounds (top.getRight() - 15, 18, 15, row);

    nameLabel.setBounds (top.withWidth (top.getWidth() - juce::jmin (45, top.getWidth())));

    const auto textWidth = (int) std::ceil (nameLabel.getFont().getStringWidthFloat (nameLabel.getText (true)));
    const auto t = juce::jmin (textWidth, nameLabel.getWidth(), top.getWidth());
    const auto gap = juce::jmin (top.getWidth() - t, 10);
    const auto slotWidth = juce::jmin (top.getWidth() - t - gap, 30);
    const auto slotX = top.getX() + t + gap;
    kindBadgeBounds = { slotX + (slotWidth - 30) / 2, top.getY() + (top.getHeight() - row) / 2, 30, row };

    firmwareLabel.setBounds (area.removeFromTop (row));

    if (addressLabel.isVisible())
        addressLabel.setBounds (area.removeFromTop (row));

    area.removeFromTop (5);
    area.removeFromLeft (5);
    batteryIndicator->setBounds (area.getX(), area.getY() + 1, juce::jmin (20, area.getWidth()), juce::jmax (area.getHeight() - 2, 0));
    area.removeFromLeft (20);
    area.removeFromLeft (9);
    settingsButton->setBounds (area.getX() + (juce::jmin (area.getWidth(), 62) - 62) / 2, area.getY() + (area.getHeight() - 23) / 2, 62, 23);

    repaint();
}

//==============================================================================
WSarnCCDevice::WSarnCCDevice (Session* s, BaseSessionInfo* info, HidDevices* hid, DeviceKeyProperty* selected,
                              DeviceKeyProperty* settings)
    : CorvaneDevice (s, info, hid, selected, settings)
{
    for (int i = 0; i < 3; ++i)
        slotConnections.emplace_back (slotDevice (i).changed.connect ([this] (BaseSessionInfo::UID) { rebuildSlots(); }));

    selectionRecolourConnection = onChange (*selectedDevice, [this] (BaseSessionInfo::UID) { recolourSlots(); });
}

WSarnCCDevice::~WSarnCCDevice()
{
    selectionRecolourConnection.disconnect();
    slotConnections.clear();
}

DeviceKeyProperty& WSarnCCDevice::slotDevice (int index) noexcept
{
    return index == 0 ? slot1Device : (index == 1 ? slot2Device : slot3Device);
}

void WSarnCCDevice::rebuildSlots()
{
    int count = 0;

    for (int i = 0; i < 3; ++i)
    {
        auto& tile = slotTiles[(size_t) i];

        if (tile != nullptr)
        {
            removeChildComponent (tile.get());
            tile.reset();
        }

        const auto key = slotDevice (i).get();

        if (key != noDeviceUID)
        {
            tile = std::make_unique<CorvaneDevice> (session, &session->findSessionInfo (key), hidDevices, selectedDevice, settingsDevice);
            tile->backgroundTop.set (juce::Colour (0xff1f1f1f));
            tile->backgroundBottom.set (juce::Colour (0x5e121212));
            tile->backgroundInset.set (10);
            addAndMakeVisible (*tile);
            ++count;
        }
    }

    setSize (getWidth(), juce::jmax (90, 70 + 90 * count));
    resized();
    recolourSlots();
}

void WSarnCCDevice::recolourSlots()
{
    for (int i = 0; i < 3; ++i)
    {
        auto* tile = slotTiles[(size_t) i].get();

        if (tile == nullptr)
            continue;

        const auto selected = slotDevice (i).get() == selectedDevice->get();
        tile->textColour.set (selected ? juce::Colours::black : juce::Colours::white);
        tile->backgroundTop.set (selected ? juce::Colours::white : juce::Colour (0xff1f1f1f));
        tile->backgroundBottom.set (selected ? juce::Colours::white : juce::Colour (0x5e121212));
    }
}

void WSarnCCDevice::resized()
{
    CorvaneDevice::resized();

    auto y = 70;

    for (auto& tile : slotTiles)
    {
        if (tile == nullptr)
            continue;

        const auto h = juce::jmin (juce::jmax (getHeight() - y, 0), 90);
        tile->setBounds (0, y, getWidth(), h);
        y += h;
    }
}
