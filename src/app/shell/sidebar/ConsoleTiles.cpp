#include "app/shell/sidebar/ConsoleTiles.h"

#include "app/firmware/FirmwareOffers.h"
#include "app/shell/sidebar/DeviceList.h"
#include "core/BoundedNumbers.h"
#include "core/FirmwareVersion.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "engine/CorvaneEngine.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleSlots.h"
#include "model/tables/ConsoleProductIds.h"
#include "resources/VelmaroResources.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/DevicePictures.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "updates/firmware/videoconsole/QuenlorFirmwareUpdater.h"

#include <limits>

namespace
{
    constexpr juce::uint32 volumeTextColour = 0xffa1a1a1;

    // The entries of a volume's state: the console's three flags after the two sizes.
    constexpr int flagB = 3;
    constexpr int flagC = 4;

    const juce::Colour tileTop { 0x00000000 };
    const juce::Colour tileBottom { 0xff494949 };

    void drawRowText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour, float points, bool bold)
    {
        g.setColour (colour);
        g.setFont (getFontWithPointHeight (points, bold));
        g.drawText (text, area, juce::Justification::centredLeft, true);
    }
}

//==============================================================================
StorageDevice::StorageDevice (BaseSessionInfo::UID deviceUid, DeviceKeyProperty* selected, int type, juce::String text)
    : DeviceComponent (deviceUid, {}),
      storageType (type),
      displayText (std::move (text)),
      selectedDevice (selected),
      icon (VelmaroResources::createDrawable (type == usbDrive ? "sidebar/usb-drive.svg" : "sidebar/memory-card.svg"))
{
    setDescription (displayText + " " + (storageType != memoryCard ? "USB" : "MicroSD"));
}

void StorageDevice::mouseDown (const juce::MouseEvent&)
{
    if (selectedDevice->get() != uid)
        selectedDevice->set (uid);
}

void StorageDevice::paint (juce::Graphics& g)
{
    fillTileBackground (g, getLocalBounds(), tileTop, tileBottom, false);

    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<float> (33.0f, 25.0f, 62.0f, 47.0f), juce::RectanglePlacement::centred, 1.0f);

    const auto drive = storageType != memoryCard;
    drawRowText (g, displayText, drive ? juce::Rectangle<int> (105, 36, 150, 22) : juce::Rectangle<int> (105, 25, 150, 22),
                 getColour (1), drive ? 14.0f : 16.0f, false);
}

//==============================================================================
Velmaro2Device::VolumeInfo::VolumeInfo (VlSyncTypes::StorageVolume& v, int volumeType)
    : volume (v),
      icon (VelmaroResources::createDrawable (volumeType != 0 ? "sidebar/volume-drive.svg" : "sidebar/volume-card.svg"))
{
}

Velmaro2Device::VolumeInfo::~VolumeInfo()
{
    volume.storageVolumeState.removeListener (this);
}

void Velmaro2Device::VolumeInfo::update()
{
    const auto state = volume.storageVolumeState.getValue();
    const auto capacity = state.getTotalBytes();
    const auto used = capacity > state.getFreeBytes() ? capacity - state.getFreeBytes() : 0;

    // A console's byte counts reach 2^64: in gigabytes that is past an int.
    usedGB = Bounded::toInt (used >> 30, 0, std::numeric_limits<int>::max());
    totalGB = Bounded::toInt (capacity >> 30, 0, std::numeric_limits<int>::max());
    setDescription (juce::String (usedGB) + " GB used of " + juce::String (totalGB) + " GB total");
    repaint();
}

int Velmaro2Device::VolumeInfo::getUsedBarWidth() const
{
    const auto state = volume.storageVolumeState.getValue();

    if (state.getFlag (flagB) && ! state.getFlag (flagC))
        return barWidth;

    const auto capacity = state.getTotalBytes();
    const auto used = capacity > state.getFreeBytes() ? capacity - state.getFreeBytes() : 0;
    const auto fraction = capacity == 0 ? 0.0 : (double) used / (double) capacity;
    return juce::jmax ((int) (fraction * barWidth), 0);
}

void Velmaro2Device::VolumeInfo::paint (juce::Graphics& g)
{
    const auto rowHeight = juce::jmin (getHeight(), 20);
    auto x = 37;

    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<int> (x, (rowHeight - 12) / 2, 16, 12).toFloat(), juce::RectanglePlacement::centred, 1.0f);

    x += 16 + 12;

    const auto state = volume.storageVolumeState.getValue();
    const auto full = state.getFlag (flagB) && ! state.getFlag (flagC);
    const juce::Rectangle<int> bar (x, (rowHeight - 7) / 2, barWidth, 7);

    g.setColour (juce::Colour (full ? 0xffffe600 : 0xff2d2d2d));
    g.fillRoundedRectangle (bar.toFloat(), 4.0f);

    if (! full)
    {
        g.setColour (juce::Colour (volumeTextColour));
        g.fillRoundedRectangle (bar.withWidth (getUsedBarWidth()).toFloat(), 4.0f);
    }

    x += barWidth;

    const auto font = getFontWithPointHeight (13.0f, false);
    const juce::String separator (" / ");
    const auto s = (int) std::ceil (font.getStringWidthFloat (separator));
    auto rest = juce::Rectangle<int> (x, 0, juce::jmax (getWidth() - x, 0), rowHeight);
    const auto w = rest.getWidth();

    g.setColour (juce::Colour (volumeTextColour));
    g.setFont (font);
    g.drawText (juce::String (usedGB) + "GB", rest.removeFromLeft (juce::jmin (w, (w - s) / 2)), juce::Justification::centredRight, true);
    g.drawText (separator, rest.removeFromLeft (juce::jmin (rest.getWidth(), s)), juce::Justification::centred, true);
    g.drawText (juce::String (totalGB) + "GB", rest, juce::Justification::centredLeft, true);
}

//==============================================================================
Velmaro2Device::Velmaro2Device (BaseSessionInfo* info, DeviceKeyProperty* selected, DeviceKeyProperty* settings,
                                Property<VLT2UIMode>* mode, VlSyncTypes::StorageVolumes* volumes, HidDevices* hid)
    : DeviceComponent (info->uid, info->serialNumber),
      sessionInfo (info),
      selectedDevice (selected),
      settingsDevice (settings),
      uiMode (mode),
      storageVolumes (volumes),
      hidDevices (hid)
{
    selectionConnection = selectedDevice->changed.connect ([this] (BaseSessionInfo::UID) { updateChildren(); });
    transferModeConnection = sessionInfo->console.transferMode.changed.connect ([this] (TransferModeType) { updateChildren(); });
    mountPathConnection = sessionInfo->console.mountedVolumePath.changed.connect ([this] (const juce::String&) { updateChildren(); });
    (*storageVolumes)[0].storageVolumeState.addListener (this);
    (*storageVolumes)[1].storageVolumeState.addListener (this);

    updateChildren();

    if (const auto hidInfo = hidDevices->getDeviceInfo (uid.id))
        if (ConsoleProductIds::isConsole ((int) hidInfo->productId))
            picture = createDeviceDrawable ((int) hidInfo->productId);

    repaint();
    setDescription (sessionInfo->name.get() + " Firmware " + sessionInfo->firmwareVersion.toString());
}

Velmaro2Device::~Velmaro2Device()
{
    (*storageVolumes)[1].storageVolumeState.removeListener (this);
    (*storageVolumes)[0].storageVolumeState.removeListener (this);
    selectionConnection.disconnect();
    transferModeConnection.disconnect();
    mountPathConnection.disconnect();
}

std::unique_ptr<Velmaro2Device::VolumeInfo> Velmaro2Device::makeVolumeInfo (int index)
{
    auto& volume = (*storageVolumes)[index];
    auto row = std::make_unique<VolumeInfo> (volume, index);
    volume.storageVolumeState.addListener (row.get());
    row->update();
    return row;
}

void Velmaro2Device::updateChildren()
{
    storageTile.reset();
    volumeRow1.reset();
    volumeRow2.reset();

    auto h = baseHeight;
    const auto width = getWidth();

    if (selectedDevice->get() == uid)
    {
        auto addRow = [&] (int index, std::unique_ptr<VolumeInfo>& row) {
            if (! (*storageVolumes)[index].storageVolumeState.getValue().getFlag (flagB))
                return;

            row = makeVolumeInfo (index);
            row->setInterceptsMouseClicks (false, false);
            row->setBounds (0, h, width, volumeRowHeight);
            addAndMakeVisible (*row);
            h += volumeRowHeight;
        };

        addRow (0, volumeRow1);
        addRow (1, volumeRow2);

        if (volumeRow1 != nullptr || volumeRow2 != nullptr)
            h += volumeRowHeight;

        const auto& console = sessionInfo->console;

        if (console.transferMode.get() == transferModeStorageFolderFound && console.mountedVolumePath.get().isNotEmpty())
        {
            storageTile = std::make_unique<StorageDevice> (selectedDevice->get(), selectedDevice, StorageDevice::memoryCard, "microSD");
            storageTile->setInterceptsMouseClicks (false, false);
            storageTile->setBounds (0, h, width, baseHeight);
            addAndMakeVisible (*storageTile);
            h += baseHeight;
        }
    }

    setBounds (getX(), getY(), width, h);
}

void Velmaro2Device::mouseDown (const juce::MouseEvent& e)
{
    if (selectedDevice->get() != uid)
        selectedDevice->set (uid);

    if (settingsDevice->get() != uid)
        settingsDevice->set (uid);

    const auto transferMode = sessionInfo->console.transferMode.get();
    const auto onStorageTile = storageTile != nullptr && storageTile->getBounds().contains (e.getEventRelativeTo (this).getPosition());
    int mode = 0;

    if (onStorageTile || transferMode == transferModeStorageFolderFound)
        mode = 2;
    else if (transferMode == transferModePadFolderFound)
        mode = 3;

    if (uiMode->get() != (VLT2UIMode) mode)
        uiMode->set ((VLT2UIMode) mode);
}

void Velmaro2Device::resized()
{
    // The rows were placed when the tile was built, perhaps before the list gave it its width.
    for (juce::Component* child : { (juce::Component*) volumeRow1.get(), (juce::Component*) volumeRow2.get(),
                                    (juce::Component*) storageTile.get() })
        if (child != nullptr)
            child->setSize (getWidth(), child->getHeight());
}

void Velmaro2Device::paint (juce::Graphics& g)
{
    const auto paintedHeight = getHeight() - (storageTile != nullptr ? storageTile->getHeight() : 0);
    fillTileBackground (g, { 0, 0, getWidth(), paintedHeight }, tileTop, tileBottom, false);

    if (picture != nullptr)
        picture->drawWithin (g, juce::Rectangle<float> (33.0f, 17.0f, 66.0f, 58.0f), juce::RectanglePlacement::centred, 1.0f);

    drawRowText (g, sessionInfo->name.get(), { 105, 25, getWidth() - 105, 22 }, getColour (1), 16.0f, false);
    drawRowText (g, "Firmware " + sessionInfo->firmwareVersion.toString(), { 105, 48, 130, 20 }, juce::Colour (tileSecondaryTextColour), 14.0f,
                 false);
}

//==============================================================================
UsbQuenlorDevice::UsbQuenlorDevice()
    : DeviceComponent (usbVideoConsolePlaceholderUID, {}),
      picture (createProductBannerDrawable (false))
{
    setEnabled (false);
    waitingBar.setPercentageDisplay (false);
    addAndMakeVisible (waitingBar);
}

void UsbQuenlorDevice::resized()
{
    const auto a = juce::jmax (juce::jmin (getHeight(), 90) - 30, 0);
    const auto inner = juce::jmax (getWidth() - 30, 0);
    const auto skip = juce::jmin (inner, 17);
    imageSlot = { 15 + skip, 15, juce::jmin (inner - skip, 65), a };
    waitingBar.setBounds (imageSlot.getX() + (imageSlot.getWidth() - 60) / 2, 50 + (a - 10) / 2, 60, 10);
}

void UsbQuenlorDevice::paint (juce::Graphics& g)
{
    fillTileBackground (g, getLocalBounds(), tileTop, tileBottom, false);

    if (picture != nullptr)
        picture->drawWithin (g, imageSlot.toFloat(), juce::RectanglePlacement::centred, 0.5f);

    const auto a = imageSlot.getHeight();
    auto text = juce::Rectangle<int> (imageSlot.getRight() + 10, 15, juce::jmax (getWidth() - 15 - imageSlot.getRight() - 10, 0), a);
    drawRowText (g, "VelmaroZephan", text.removeFromTop (a / 3), juce::Colours::white.withAlpha ((juce::uint8) 0x80), 14.0f, true);
    drawRowText (g, "USB", text.removeFromTop (juce::jmin (text.getHeight(), a / 3)), juce::Colour (0x80b4b4b4), 14.0f, false);
}

//==============================================================================
HeldBackFor heldBackFor (const BaseSessionInfo::UID& uid, Session& session, HidDevices& hidDevices, FirmwareDataOTA* firmwareData)
{
    if (uid.kind == DeviceKind::videoConsole)
    {
        const auto record = session.getVideoConsoles().getDiscovery().findDevice (uid.id);

        if (! record.has_value())
            return HeldBackFor::unfetchedFirmware;

        const auto variant = record->deviceModel != 0;

        if (! isVersionBelowReference (record->softwareVersion, variant))
            return HeldBackFor::applicationUpdate;

        return session.getVideoConsoles().getFirmwareUpdater().isUpdateAvailable (record->softwareVersion, record->updateMode, variant)
                 ? HeldBackFor::offeredFirmware
                 : HeldBackFor::unfetchedFirmware;
    }

    // Held back for its update, a USB device must have one to install.
    if (const auto info = hidDevices.getDeviceInfo (uid.id))
    {
        const FirmwareVersion current { info->versionMajor, info->versionMinor, info->versionPatch };
        const auto offered = FirmwareOffers::isOffered (current, FirmwareOffers::latestFor (info->productId, firmwareData), true);
        return offered ? HeldBackFor::offeredFirmware : HeldBackFor::unfetchedFirmware;
    }

    return HeldBackFor::unfetchedFirmware;
}

OutdatedDevice::OutdatedDevice (const BaseSessionInfo::UID& deviceUid, Session* session, HidDevices* hidDevices,
                                FirmwareDataOTA* firmwareData, sigslot::signal_st<>* firmwareRequested,
                                sigslot::signal_st<>* appRequired, bool transmitterOutdated)
    : DeviceComponent (deviceUid, {}),
      firmwareUpdateRequested (firmwareRequested),
      appUpdateRequired (appRequired)
{
    kindBadge = createRxTxBadgeDrawable (uid.kind);

    if (kindBadge != nullptr)
        kindBadge->replaceColour (juce::Colours::black, juce::Colours::white);

    picture = createDeviceKindDrawable (uid, *hidDevices, *session);

    if (picture != nullptr)
    {
        imageButton.setImages (picture.get());
        imageButton.setEdgeIndent (3);
        imageButton.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (imageButton);
    }

    updateBadge = VelmaroResources::createDrawable ("sidebar/update-badge.svg");

    juce::String name, firmware, connection;

    if (uid.kind == DeviceKind::videoConsole)
    {
        if (const auto record = session->getVideoConsoles().getDiscovery().findDevice (uid.id))
        {
            connection = record->connectionType == quenlorTransportUsb ? juce::String ("USB") : "IP " + record->ipAddress;
            name = record->name;
            firmware = juce::translate ("Firmware") + " v" + record->softwareVersion;
        }
    }
    else if (const auto info = hidDevices->getDeviceInfo (uid.id))
    {
        name = info->name;
        firmware = juce::translate ("Firmware") + " v"
                 + juce::String::formatted ("%d.%d.%d", (int) info->versionMajor, (int) info->versionMinor, (int) info->versionPatch);
    }

    const auto waitsFor = heldBackFor (uid, *session, *hidDevices, firmwareData);
    appUpdateNeeded = waitsFor == HeldBackFor::applicationUpdate;

    // Badged when there is an update to install; those that wait for another device or for the
    // application do not know theirs.
    updateKnown = waitsFor != HeldBackFor::unfetchedFirmware || transmitterOutdated;

    if (transmitterOutdated || appUpdateNeeded)
    {
        badgeColour = juce::Colour (0xffff9900);

        if (updateBadge != nullptr)
            updateBadge->replaceColour (juce::Colour (0xffff0000), badgeColour);

        if (const auto entryName = session->findSessionInfo (uid).name.get(); entryName.isNotEmpty())
            name = entryName;
    }

    auto setUp = [this] (juce::Label& label, const juce::String& text, bool bold, juce::Colour colour) {
        label.setInterceptsMouseClicks (false, false);
        label.setFont (getFontWithPointHeight (14.0f, bold));
        label.setText (text, juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, colour);
        addAndMakeVisible (label);
    };

    setUp (nameLabel, name, true, getColour (6));
    setUp (firmwareLabel, firmware, false, juce::Colour (tileSecondaryTextColour));
    setUp (connectionLabel, connection, false, juce::Colour (tileSecondaryTextColour));
}

void OutdatedDevice::resized()
{
    const auto a = juce::jmax (getHeight() - 30, 0);
    auto area = juce::Rectangle<int> (15, 15, juce::jmax (getWidth() - 30, 0), a);
    area.removeFromLeft (17);
    imageButton.setBounds (area.removeFromLeft (65));
    area.removeFromLeft (5);

    const auto row = area.removeFromTop (juce::jmin (a, a / 3));
    nameLabel.setBounds (row);

    const auto textWidth = (int) std::ceil (nameLabel.getFont().getStringWidthFloat (nameLabel.getText()));
    const auto t = juce::jmin (textWidth, row.getWidth());
    const auto gap = juce::jmin (row.getWidth() - t, 10);
    const auto rest = row.getWidth() - t - gap;
    kindBadgeBounds = { row.getX() + t + gap, row.getY(), juce::jmin (rest, 30), row.getHeight() };

    firmwareLabel.setBounds (area.removeFromTop (juce::jmin (area.getHeight(), a / 3)));
    connectionLabel.setBounds (area.removeFromTop (juce::jmin (area.getHeight(), a / 3)));
    repaint();
}

void OutdatedDevice::paint (juce::Graphics& g)
{
    fillTileBackground (g, getLocalBounds(), tileTop, tileBottom, false);

    if (kindBadge != nullptr)
        kindBadge->drawWithin (g, kindBadgeBounds.toFloat(), juce::RectanglePlacement::centred, isEnabled() ? 1.0f : 0.5f);

    if (updateBadge != nullptr && updateKnown)
        updateBadge->drawWithin (g, juce::Rectangle<int> (getWidth() - 54, (getHeight() - 22) / 2, 38, 22).toFloat(),
                                 juce::RectanglePlacement::centred, 1.0f);
}

void OutdatedDevice::mouseDown (const juce::MouseEvent&)
{
    if (appUpdateNeeded)
        (*appUpdateRequired)();
    else
        (*firmwareUpdateRequested)();
}
