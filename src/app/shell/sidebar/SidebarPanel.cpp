#include "app/shell/sidebar/SidebarPanel.h"

#include "app/shell/sidebar/ConsoleTiles.h"
#include "app/shell/sidebar/DeviceList.h"
#include "engine/ApplicationSettings.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/TransmitterSlots.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    bool isSeatableReceiver (int kind) { return kind == DeviceKind::sarnReceiver || kind == DeviceKind::lumoReceiver; }
    bool isSeatableTransmitter (int kind) { return kind == DeviceKind::sarnTransmitter || kind == DeviceKind::lumoTransmitter; }
}

//==============================================================================
DeviceListPanel::DeviceListPanel (SidebarSources s) : sources (s)
{
    setOpaque (true);

    connections.emplace_back (sources.selectedDevice.changed.connect ([this] (BaseSessionInfo::UID) { layoutTiles(); }));
    connections.emplace_back (sources.refreshDevices.connect ([this] { rebuild(); }));
    connections.emplace_back (sources.settings.localContentsPath.changed.connect ([this] (const juce::String&) { rebuild(); }));

    rebuild();
}

DeviceListPanel::~DeviceListPanel()
{
    connections.clear();

    for (auto* tile : tiles)
        tile->removeComponentListener (this);

    tileConnections.clear();
    tiles.clear();
}

void DeviceListPanel::addTile (std::unique_ptr<DeviceComponent> tile, int height)
{
    tile->setBounds (tile->getX(), tile->getY(), tileWidth, height);
    tile->addComponentListener (this);
    addAndMakeVisible (*tile);
    tiles.add (tile.release());
}

void DeviceListPanel::rebuild()
{
    // A name being typed into the selected tile survives the rebuild.
    const auto selected = sources.selectedDevice.get();
    juce::String typedName;

    for (auto* tile : tiles)
        if (tile->uid == selected)
            typedName = tile->getDeviceName();

    for (auto* tile : tiles)
        tile->removeComponentListener (this);

    tileConnections.clear();
    tiles.clear();

    int storageCounter = 1;
    const auto list = buildDeviceList (sources.session, sources.hidDevices, sources.usbMonitor);

    auto countOf = [&list] (auto predicate) { return (int) std::count_if (list.begin(), list.end(), predicate); };
    const auto caseCount = countOf ([] (const DeviceUID& k) { return k.kind == DeviceKind::chargeCase; });
    const auto receiverCount = countOf ([] (const DeviceUID& k) { return isSeatableReceiver (k.kind); });
    const auto transmitterCount = countOf ([] (const DeviceUID& k) { return isSeatableTransmitter (k.kind); });

    auto* session = &sources.session;
    auto* hid = &sources.hidDevices;
    auto* sel = &sources.selectedDevice;
    auto* settingsDevice = &sources.settingsDevice;

    for (const auto& key : list)
    {
        const auto placeholder = key == usbVideoConsolePlaceholderUID;
        auto& entry = session->findSessionInfo (key);

        if (! entry.connected.get() && ! placeholder)
        {
            addTile (std::make_unique<OutdatedDevice> (key, session, hid, sources.firmwareData, &sources.firmwareUpdateRequested,
                                                       &sources.appUpdateRequired, false),
                     tileHeight);
            continue;
        }

        const auto kind = (int) key.kind;

        // A receiver whose transmitter has newer firmware waiting is shown as its update tile.
        if (session->getTransmitters().isTransmitterUpdateWaiting (key))
        {
            addTile (std::make_unique<OutdatedDevice> (key, session, hid, sources.firmwareData, &sources.firmwareUpdateRequested,
                                                       &sources.appUpdateRequired, true),
                     tileHeight);
            continue;
        }

        if (isConsoleKind (kind))
        {
            auto tile = std::make_unique<Velmaro2Device> (&entry, sel, settingsDevice, &sources.uiMode, &sources.storageVolumes, hid);
            // The console tile's height follows its selection: keep it.
            const auto height = tile->getHeight();
            addTile (std::move (tile), height);
        }
        else if (kind == DeviceKind::storageVolume)
        {
            addTile (std::make_unique<StorageDevice> (key, sel, StorageDevice::usbDrive, "Removable Storage " + juce::String (storageCounter++)),
                     storageTileHeight);
        }
        else if (kind == DeviceKind::chargeCase)
        {
            addTile (std::make_unique<WSarnCCDevice> (session, &entry, hid, sel, settingsDevice), tileHeight);
        }
        else if (isSeatableReceiver (kind) || isSeatableTransmitter (kind))
        {
            seatInChargeCase (entry, caseCount, receiverCount, transmitterCount);
        }
        else if (placeholder)
        {
            addTile (std::make_unique<UsbQuenlorDevice>(), tileHeight);
        }
        else
        {
            addTile (std::make_unique<CorvaneDevice> (session, &entry, hid, sel, settingsDevice), tileHeight);
        }
    }

    if (sources.settings.localContentsPath.get().isNotEmpty())
        addTile (std::make_unique<StorageDevice> (localRecordingsUID, sel, StorageDevice::usbDrive, juce::translate ("Local Recordings")),
                 storageTileHeight);

    if (typedName.isNotEmpty())
        for (auto* tile : tiles)
            if (tile->uid == selected)
                tile->setDeviceName (typedName);

    layoutTiles();
}

void DeviceListPanel::seatInChargeCase (BaseSessionInfo& entry, int caseCount, int receiverCount, int transmitterCount)
{
    const auto key = entry.uid;
    const auto kind = (int) key.kind;
    const auto inCase = entry.wireless.inChargeCase.get();
    const auto caseId = entry.wireless.chargeCaseId.get();
    const auto single = inCase && caseId.isEmpty() && caseCount == 1
                     && ((isSeatableReceiver (kind) && receiverCount == 1) || (isSeatableTransmitter (kind) && transmitterCount <= 2));

    if (inCase && caseId.isEmpty() && ! single)
        tileConnections.emplace_back (entry.wireless.chargeCaseId.changed.connect ([this] (const juce::String&) { rebuild(); }));

    if (! inCase || (caseId.isEmpty() && caseCount >= 2))
    {
        addTile (std::make_unique<CorvaneDevice> (&sources.session, &entry, &sources.hidDevices, &sources.selectedDevice,
                                                  &sources.settingsDevice),
                 tileHeight);
        return;
    }

    if (caseId.isEmpty() && ! single)
        return;   // no tile until the case's identity arrives

    // With the identity known, the case whose key text is that identity; a device alone with
    // the only case is seated in it. Only charge-case tiles are candidates for the latter: a
    // placeholder or update tile has an empty key text too.
    DeviceComponent* found = nullptr;

    for (auto* tile : tiles)
    {
        const auto matches = caseId.isNotEmpty() ? tile->keyText == caseId : dynamic_cast<WSarnCCDevice*> (tile) != nullptr;

        if (matches)
        {
            found = tile;
            break;
        }
    }

    auto* chargeCase = dynamic_cast<WSarnCCDevice*> (found);

    if (chargeCase == nullptr)
        return;

    if (isSeatableReceiver (kind))
        chargeCase->slot1Device.set (key);
    else if (chargeCase->slot2Device.get() == key || chargeCase->slot3Device.get() == key)
        return;
    else if (chargeCase->slot2Device.get() == noDeviceUID)
        chargeCase->slot2Device.set (key);
    else
        chargeCase->slot3Device.set (key);
}

void DeviceListPanel::layoutTiles()
{
    if (layingOut)
        return;

    const juce::ScopedValueSetter<bool> guard (layingOut, true);
    const auto selected = sources.selectedDevice.get();
    const auto anySelected = selected != noDeviceUID;
    int sum = 0;
    juce::Rectangle<int> bounds;

    for (auto* tile : tiles)
    {
        auto match = anySelected && tile->uid == selected;

        if (auto* chargeCase = dynamic_cast<WSarnCCDevice*> (tile); chargeCase != nullptr && anySelected)
            match = match || chargeCase->slot1Device.get() == selected || chargeCase->slot2Device.get() == selected
                 || chargeCase->slot3Device.get() == selected;

        const auto visible = ! anySelected || match;
        tile->setVisible (visible);

        if (! visible)
            continue;

        tile->setBounds (0, sum, tile->getWidth(), tile->getHeight());
        sum += tile->getHeight() + 1;

        if (match)
            bounds = tile->getBounds();
    }

    setBounds (getX(), getY(), tileWidth, sum);
    selectedTileBounds.set (bounds);
}

void DeviceListPanel::componentMovedOrResized (juce::Component&, bool, bool)
{
    layoutTiles();
}

void DeviceListPanel::paint (juce::Graphics& g)
{
    g.fillAll (getColour (28));
}

//==============================================================================
OtherDevices::OtherDevices (DeviceKeyProperty& selected) : selectedDevice (selected)
{
    setOpaque (true);

    text.setReadOnly (true);
    text.setMultiLine (true, true);
    text.setJustification (juce::Justification::centredLeft);
    text.setFont (getFontWithPointHeight (14.0f, false));
    text.setCaretVisible (false);
    text.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (text);

    countConnection = otherDeviceCount.changed.connect ([this] (int) { updateText(); });
    lookAndFeelChanged();
    updateText();
}

OtherDevices::~OtherDevices() = default;

void OtherDevices::updateText()
{
    text.setText (juce::translate (otherDeviceCount.get() > 1 ? "other devices connected" : "other device connected"), false);
    text.applyColourToAllText (getColour (9));
    resized();
    repaint();
}

void OtherDevices::lookAndFeelChanged()
{
    chevron = VelmaroResources::createDrawable ("sidebar/chevron.svg");

    if (chevron != nullptr)
        chevron->replaceColour (getColour (0), getColour (9));

    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::highlightColourId, juce::TextEditor::outlineColourId,
                     juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId })
        text.setColour (id, getColour (2));

    text.setColour (juce::CaretComponent::caretColourId, getColour (2));
    text.setColour (juce::TextEditor::textColourId, getColour (9));
    text.setColour (juce::TextEditor::highlightedTextColourId, getColour (9));
    text.applyColourToAllText (getColour (9));
}

void OtherDevices::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto x = juce::jmin (w, 72);
    text.setBounds (x, 0, w - x, h);
    const auto t = text.getTextHeight() + 5;
    text.setBounds (x, (h - t) / 2 - 2, w - x, t);
}

void OtherDevices::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.fillAll (getColour (10));

    if (chevron != nullptr)
    {
        // Drawn pointing right at the right edge, then mirrored: it points left at the left.
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::scale (-1.0f, 1.0f, (float) w * 0.5f, 0.0f));
        chevron->drawWithin (g, { (float) w - 45.0f, (float) (h - 22) / 2.0f, 20.57f, 22.0f }, juce::RectanglePlacement::centred, 1.0f);
    }

    const auto boxX = juce::jmin (w, 50);
    const juce::Rectangle<int> box (boxX, (h - 22) / 2, juce::jmin (w - boxX, 22), 22);
    g.setColour (getColour (9));
    g.fillRect (box);
    g.setColour (getColour (10));
    g.setFont (getFontWithPointHeight (12.0f, true));
    g.drawText (juce::String (otherDeviceCount.get()), box, juce::Justification::centred, false);
}

void OtherDevices::mouseDown (const juce::MouseEvent&)
{
    if (selectedDevice.get() != noDeviceUID)
        selectedDevice.set (noDeviceUID);
}

//==============================================================================
SidebarPanel::SidebarPanel (SidebarSources s, Property<juce::Colour>& colour)
    : sources (s),
      sidebarColour (colour),
      list (std::make_unique<DeviceListPanel> (s)),
      otherDevices (std::make_unique<OtherDevices> (s.selectedDevice))
{
    setOpaque (true);
    viewport.setViewedComponent (list.get(), false);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, getColour (5));
    addAndMakeVisible (viewport);
    addChildComponent (*otherDevices);

    connections.emplace_back (sources.selectedDevice.changed.connect ([this] (BaseSessionInfo::UID) { updateOtherDevices(); }));
    connections.emplace_back (sources.refreshDevices.connect ([this] { updateOtherDevices(); }));
    connections.emplace_back (list->selectedTileBounds.changed.connect ([this] (juce::Rectangle<int>) { resized(); }));
    connections.emplace_back (sidebarColour.changed.connect ([this] (juce::Colour) { repaint(); }));

    updateOtherDevices();
}

SidebarPanel::~SidebarPanel()
{
    connections.clear();
    viewport.setViewedComponent (nullptr, false);
    otherDevices.reset();
    list.reset();
}

void SidebarPanel::updateOtherDevices()
{
    const auto entries = (int) buildDeviceList (sources.session, sources.hidDevices, sources.usbMonitor).size();
    const auto anySelected = sources.selectedDevice.get() != noDeviceUID;
    const auto show = anySelected && entries >= 2;

    otherDevices->otherDeviceCount.set (show ? entries - 1 : 0);
    otherDevices->setVisible (show);
    viewport.setScrollBarsShown (! anySelected, false, false, false);
    resized();
}

void SidebarPanel::resized()
{
    const auto w = getWidth(), h = getHeight();

    if (sources.selectedDevice.get() == noDeviceUID)
    {
        viewport.setBounds (0, 0, w, h);
    }
    else
    {
        viewport.setViewPosition (0, 0);
        viewport.setBounds (0, 0, w, juce::jmin (h, list->selectedTileBounds.get().getHeight() + 1));
    }

    if (otherDevices->isVisible())
    {
        const auto barHeight = juce::jmin (h - viewport.getHeight(), maxBarHeight);
        otherDevices->setBounds (0, h - barHeight, w, barHeight);
    }
}

void SidebarPanel::paint (juce::Graphics& g)
{
    g.fillAll (sidebarColour.get());
}
