#include "app/shell/pages/SettingsPage.h"

#include "app/shell/sidebar/DeviceList.h"
#include "core/DeviceUID.h"
#include "engine/session/Session.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "updates/manifests/FirmwareDataOTA.h"

#include <initializer_list>

namespace
{
    /** The kinds whose page fills the whole container, over the header and the firmware row. */
    bool fillsContainer (juce::int32 kind) { return isKindIn (kind, { 1, 2, 3, 30, 31, 32 }); }

    juce::String formatVersion (FirmwareVersion v)
    {
        return juce::String::formatted ("%d.%d.%d", (int) v.major, (int) v.minor, (int) v.patch);
    }

    void setUpLabel (juce::Label& label, bool bold, juce::Justification justification)
    {
        label.setFont (getFontWithPointHeight (14.0f, bold));
        label.setJustificationType (justification);
        label.setBorderSize ({});
    }

    constexpr int firmwareRowExtra = 78;
    constexpr int headerHeight = 90;
    constexpr int pairingLeft = 471;
    constexpr int pairingWidth = 208;
}

SettingsPage::SettingsPage (Session& s, HidDevices& devices, FirmwareDataOTA* firmware, sigslot::signal_st<>& firmwareUpdateRequested,
                            SettingsModelPages modelPages)
    : session (s),
      hidDevices (devices),
      firmwareData (firmware),
      firmwareTitle ({}, juce::translate ("Firmware")),
      updateButton (juce::translate ("Update Now")),
      firmwareBand (std::make_unique<FillComponent> (getColour (14), FillComponent::rectangle, 0.0f)),
      pages (std::move (modelPages)),
      saveButton (juce::translate ("SAVE_TO_MICROPHONE")),
      contentBackground (std::make_unique<FillComponent> (getColour (32), FillComponent::rectangle, 0.0f))
{
    setOpaque (true);
    updateButton.setComponentID ("regularFontStyle");

    setUpLabel (firmwareTitle, true, juce::Justification::centredRight);
    setUpLabel (versionLabel, false, juce::Justification::centredLeft);
    setUpLabel (upToDateLabel, false, juce::Justification::centredLeft);
    setUpLabel (updateLabel, false, juce::Justification::centredLeft);
    versionLabel.setAccessible (false);

    content.addAndMakeVisible (*contentBackground);
    content.addAndMakeVisible (*firmwareBand);
    content.addAndMakeVisible (firmwareTitle);
    content.addAndMakeVisible (versionLabel);
    content.addChildComponent (upToDateLabel);
    content.addAndMakeVisible (updateLabel);
    content.addAndMakeVisible (updateButton);

    for (auto* page : { &pages.ydMicro, &pages.clLumo2, &pages.kvUsbPlus, &pages.wLumo2, &pages.wPeska, &pages.wDravik, &pages.wSarn })
        if (page->component != nullptr)
            content.addChildComponent (*page->component);

    // The two bigger wireless pages change their own height with their content.
    for (auto* page : { &pages.wDravik, &pages.wSarn })
        if (page->component != nullptr)
            page->component->addComponentListener (this);

    for (auto* page : { &pages.vlT2, &pages.talvoUsb, &pages.kv1FifthGen, &pages.quenlor })
        if (page->component != nullptr)
            addChildComponent (*page->component);

    addChildComponent (saveButton);

    for (auto* page : { &pages.txPairing1, &pages.txPairing2 })
        if (page->component != nullptr)
            addChildComponent (*page->component);

    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    addAndMakeVisible (viewport);

    updateButton.onClick = [&firmwareUpdateRequested] { firmwareUpdateRequested(); };
    saveButton.onClick = [this] {
        saveButton.setEnabled (false);

        if (pages.kvUsbPlusSaveRequested != nullptr)
            (*pages.kvUsbPlusSaveRequested)();
    };

    if (pages.kvUsbPlusSettingsChanged != nullptr)
        connections.emplace_back (pages.kvUsbPlusSettingsChanged->connect ([this] { saveButton.setEnabled (true); }));

    connections.emplace_back (device.changing.connect ([this] (DeviceUID) { nameConnection.disconnect(); }));
    connections.emplace_back (device.changed.connect ([this] (DeviceUID key) { setDevice (key); }));

    applyColours();
    setDevice (device.get());
}

SettingsPage::~SettingsPage()
{
    // Hidden pages follow no device: leave every page with the null key before they go.
    device.set (DeviceUID());

    for (auto* page : { &pages.wDravik, &pages.wSarn })
        if (page->component != nullptr)
            page->component->removeComponentListener (this);

    nameConnection.disconnect();
    connections.clear();
}

void SettingsPage::applyColours()
{
    firmwareBand->colour.set (getColour (14));
    contentBackground->colour.set (getColour (32));

    for (auto* label : { &firmwareTitle, &versionLabel, &upToDateLabel })
        label->setColour (juce::Label::textColourId, getColour (64));

    updateLabel.setColour (juce::Label::textColourId, getColour (25));
    updateKindBadge();
}

void SettingsPage::lookAndFeelChanged()
{
    applyColours();
}

void SettingsPage::updateKindBadge()
{
    const auto kind = session.findSessionInfo (device.get()).uid.kind;
    kindBadge = createRxTxBadgeDrawable (kind);

    if (kindBadge != nullptr)
        kindBadge->replaceColour (getColour (0), getColour (6));
}

void SettingsPage::setDevice (DeviceUID key)
{
    updateKindBadge();

    auto& entry = session.findSessionInfo (key);
    const auto known = entry.uid.isDevice() && entry.uid == key;
    // A device the session does not hold is shown with the default entry's version.
    const auto current = known ? entry.firmwareVersion : FirmwareVersion {};
    FirmwareVersion available {};

    if (const auto info = hidDevices.getDeviceInfo (key.id); info.has_value() && firmwareData != nullptr)
        available = firmwareData->getVersionForDevice ((int) info->productId);

    const auto updateAvailable = current < available;

    versionLabel.setText (juce::translate ("Version") + " " + formatVersion (current), juce::dontSendNotification);
    updateLabel.setText (juce::translate ("Update available") + " (Version " + formatVersion (available) + ")", juce::dontSendNotification);
    upToDateLabel.setVisible (! updateAvailable);
    updateLabel.setVisible (updateAvailable);
    updateButton.setVisible (updateAvailable);

    if (known)
    {
        nameConnection = entry.name.changed.connect ([this] (const juce::String& name) { setDeviceName (name); });
        setDeviceName (entry.name.get());
    }

    firmwareTitle.setDescription (firmwareTitle.getText() + " " + versionLabel.getText() + " "
                                  + (updateAvailable ? updateLabel.getText() : upToDateLabel.getText()));

    const auto kind = key.kind;
    const auto inCase = known && entry.wireless.inChargeCase.get();

    auto show = [key] (SettingsModelPage& page, bool visible) {
        if (page.component != nullptr)
            page.component->setVisible (visible);

        if (page.device != nullptr)
            page.device->set (visible ? key : DeviceUID());
    };

    show (pages.ydMicro, kind == 24);
    show (pages.vlT2, isKindIn (kind, { 1, 2, 3 }));
    show (pages.clLumo2, kind == 25);
    show (pages.kvUsbPlus, kind == 27);
    show (pages.wLumo2, isKindIn (kind, { 5, 6 }));
    show (pages.wPeska, isKindIn (kind, { 7, 8 }));
    show (pages.wDravik, kind == 15);
    show (pages.wSarn, isKindIn (kind, { 10, 11, 12, 13, 14 }));

    const auto pairing = isKindIn (kind, { 7, 15 }) || (isKindIn (kind, { 10, 13 }) && ! inCase);
    show (pages.txPairing1, pairing);
    show (pages.txPairing2, pairing);
    show (pages.talvoUsb, kind == 30);
    show (pages.kv1FifthGen, kind == 31);
    show (pages.quenlor, kind == 32);

    if (pages.vlT2Shown != nullptr && pages.vlT2.component != nullptr)
        pages.vlT2Shown->set (pages.vlT2.component->isVisible());

    saveButton.setVisible (kind == 27 && pages.kvUsbPlus.component != nullptr);
    saveButton.setEnabled (false);
    viewport.setVisible (! fillsContainer (kind));

    resized();
    repaint();
}

void SettingsPage::setDeviceName (const juce::String& name)
{
    const auto kind = device.get().kind;
    displayName = getDefaultDeviceName (name, kind);

    const auto label = getRxTxLabel (kind);
    setDescription (juce::translate ("Settings") + " " + displayName + " " + label);
    upToDateLabel.setText (juce::translate ("DEVICE_UP_TO_DATE").replace ("<WHAT>", displayName), juce::dontSendNotification);
    repaint();
}

void SettingsPage::resized()
{
    const auto bounds = getLocalBounds();
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();

    for (auto* page : { &pages.vlT2, &pages.talvoUsb, &pages.kv1FifthGen, &pages.quenlor })
        if (page->component != nullptr)
            page->component->setBounds (bounds);

    // The small pages stack in the scrolled column, the firmware row under them.
    auto y = 0;

    for (auto* page : { &pages.ydMicro, &pages.clLumo2, &pages.wLumo2, &pages.wPeska, &pages.wSarn, &pages.wDravik, &pages.kvUsbPlus })
    {
        if (page->component != nullptr && page->component->isVisible())
        {
            const auto pageHeight = page->component->getHeight();
            page->component->setBounds (0, y, w, pageHeight);
            y += pageHeight;
        }
    }

    firmwareBand->setBounds (0, y + 7, w, 64);
    const auto rowTop = y + 20;
    const auto titleWidth = juce::jmin (w, 192);
    const auto gap = juce::jmin (w - titleWidth, 13);
    const auto column = titleWidth + gap;
    const auto columnWidth = juce::jmin (w - column, 325);
    firmwareTitle.setBounds (0, rowTop, titleWidth, 19);
    versionLabel.setBounds (column, rowTop, columnWidth, 19);
    upToDateLabel.setBounds (column, rowTop + 19, columnWidth, 19);
    updateLabel.setBounds (column, rowTop + 19, columnWidth, 19);
    const auto spaceRight = juce::jmin (w - column - columnWidth, 123);
    updateButton.setBounds (column + columnWidth + (spaceRight - 123) / 2, rowTop + 5, 123, 28);

    // The header: the transmitters' pairing panels right of the title.
    const auto header = juce::jmin (h, headerHeight);
    const auto firstLeft = juce::jmin (w, pairingLeft);
    const auto firstWidth = juce::jmin (w - firstLeft, pairingWidth);

    if (pages.txPairing1.component != nullptr)
        pages.txPairing1.component->setBounds (firstLeft, 0, firstWidth, header);

    if (pages.txPairing2.component != nullptr)
        pages.txPairing2.component->setBounds (firstLeft + firstWidth, 0, juce::jmin (w - firstLeft - firstWidth, pairingWidth), header);

    viewport.setBounds (0, header, w, h - header);
    content.setBounds (0, 0, w, juce::jmax (h - header, y + firmwareRowExtra));
    contentBackground->setBounds (content.getLocalBounds());

    const auto saveWidth = getLookAndFeel().getTextButtonWidthToFitText (saveButton, 27);
    saveButton.setBounds (w - 10 - saveWidth, 10, saveWidth, 27);
}

void SettingsPage::paint (juce::Graphics& g)
{
    g.fillAll (getColour (32));
    g.setColour (getColour (6));

    const auto w = getWidth();
    const auto boldFont = getFontWithPointHeight (28.0f, true);
    const auto regularFont = getFontWithPointHeight (28.0f, false);
    const auto title = juce::translate ("Settings") + " |";
    const auto textHeight = (int) std::ceil (boldFont.getHeight());
    const auto titleWidth = juce::jmin ((int) std::ceil (boldFont.getStringWidthFloat (title)), w - 64);

    g.setFont (boldFont);
    g.drawText (title, 32, 24, titleWidth, textHeight, juce::Justification::centredLeft, false);

    // The name never reaches closer than 61 px to the first pairing panel.
    auto nameLeft = 32 + titleWidth + 8;
    auto nameRight = w;

    if (pages.txPairing1.component != nullptr && pages.txPairing1.component->isVisible())
        nameRight = juce::jmin (nameRight, pages.txPairing1.component->getX() - 61);

    nameLeft = juce::jmin (nameLeft, nameRight);
    const auto nameWidth = (int) std::ceil (regularFont.getStringWidthFloat (displayName));
    const auto room = juce::jmax (0, nameRight - nameLeft);
    const auto shortened = nameWidth > room;
    const auto drawnWidth = juce::jmin (nameWidth, room);

    g.setFont (regularFont);
    g.drawText (displayName, nameLeft, 24, drawnWidth, textHeight, juce::Justification::centredLeft, true);

    if (kindBadge != nullptr && ! shortened)
    {
        const juce::Rectangle<float> box ((float) (nameLeft + drawnWidth + 10), 26.0f + (float) (textHeight - 25) / 2.0f, 41.0f, 25.0f);
        kindBadge->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
    }
}

void SettingsPage::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (wasResized)
        resized();
}
