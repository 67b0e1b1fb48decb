#include "app/firmware/FirmwareUpdateComponent.h"

#include "engine/FirmwareVersionTable.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleSlots.h"
#include "engine/session/TransmitterSlots.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "transport/hid/HidRequestThread.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/DevicePictures.h"
#include "updates/GenericFirmwareUpdater.h"
#include "updates/firmware/videoconsole/QuenlorFirmwareUpdater.h"
#include "updates/manifests/FirmwareDataOTA.h"
#include "updates/manifests/UpdateManifestKeys.h"
#include "app/firmware/DeviceUpdateQuestions.h"
#include "app/firmware/FirmwareOffers.h"
#include "app/firmware/FirmwareUpdateLookAndFeel.h"
#include "app/firmware/FirmwareUpdateRows.h"
#include "app/firmware/UpdateRequiredTexts.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"

namespace
{
    constexpr juce::int32 chargingCaseKind = 9;
    constexpr juce::int32 firstTransmitterKind = 22;
    constexpr juce::int32 secondTransmitterKind = 23;

    bool isWirelessRowKind (juce::int32 kind) { return kind >= 5 && kind <= 23 && kind != chargingCaseKind; }

    FirmwareVersion firmwareOf (const HidDeviceInfo& info) { return { info.versionMajor, info.versionMinor, info.versionPatch }; }

    /** Products whose erasing update applies only from 0.3.0 on. */
    bool resetsOnlyFromFirstGatedVersion (std::uint16_t productId)
    {
        return productId == 105 || productId == 106 || productId == 125 || productId == 129;
    }

    bool isBatteryProduct (std::uint16_t productId)
    {
        return (isWirelessProductIdA (productId) || isWirelessProductIdB (productId)) && productId != 105 && productId != 106;
    }
}

//==============================================================================
FirmwareUpdateComponent::FirmwareUpdateComponent (Session& s, HidDevices& devices, GenericFirmwareUpdater& u, FirmwareUpdateJob backUpJob,
                                                  FirmwareUpdateJob resetJob, Property<bool>& openFlag, Property<bool>& busyFlag,
                                                  FirmwareDataOTA* data)
    : session (s),
      hidDevices (devices),
      batteryQueries (std::make_unique<HidRequestThread> ("Battery Questions")),
      updater (u),
      backUp (std::move (backUpJob)),
      factoryResetter (std::move (resetJob)),
      open (openFlag),
      busy (busyFlag),
      firmwareData (data),
      wirelessWarning (std::make_unique<WirelessWarning>()),
      lookAndFeel (std::make_unique<LookAndFeel>()),
      updateQuestions (std::make_unique<DeviceUpdateQuestions> (devices, [this] (int, bool) { refresh(); }))
{
    setSize (defaultWidth, defaultHeight);

    for (auto* label : { &titleLabel, &subtitleLabel })
    {
        label->setFont (getFontWithPointHeight (14.0f, label == &titleLabel));
        label->setColour (juce::Label::textColourId, juce::Colours::black);
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*label);
    }

    addAndMakeVisible (listViewport);
    addAndMakeVisible (listContent);
    listViewport.setViewedComponent (&listContent, false);
    listViewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::all);
    listViewport.setScrollBarThickness (5);
    listViewport.getVerticalScrollBar().setLookAndFeel (lookAndFeel.get());

    updateAllButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff5394f6));
    updateAllButton.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff7a7a7a));
    closeButton.setColour (juce::TextButton::textColourOnId, juce::Colours::white);

    for (auto* button : { &updateAllButton, &closeButton })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    wirelessWarning->setLookAndFeel (lookAndFeel.get());
    addChildComponent (*wirelessWarning);

    lifeConnections.emplace_back (open.changed.connect ([this] (bool b) { onOpenChanged (b); }));
    lifeConnections.emplace_back (busy.changed.connect ([this] (bool b) { onBusyChanged (b); }));
    lifeConnections.emplace_back (wirelessWarning->continueRequested.connect ([this] { onWarningContinue(); }));
    onBusyChanged (busy.get());
    lifeConnections.emplace_back (updater.target.changed.connect ([this] (const juce::String& t) { onTargetChanged (t); }));

    setLookAndFeel (lookAndFeel.get());
}

FirmwareUpdateComponent::~FirmwareUpdateComponent()
{
    connections.clear();
    lifeConnections.clear();
    items.clear();

    for (auto* button : { &updateAllButton, &closeButton })
        button->removeListener (this);

    listViewport.getVerticalScrollBar().setLookAndFeel (nullptr);
    wirelessWarning->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

//==============================================================================
FirmwareUpdateComponent::Item* FirmwareUpdateComponent::findItem (DeviceUID uid) const
{
    for (auto& item : items)
        if (item->uid == uid)
            return item.get();

    return nullptr;
}

FirmwareUpdateComponent::Item& FirmwareUpdateComponent::addItem (std::unique_ptr<Item> item)
{
    auto& row = *item;
    items.push_back (std::move (item));
    adoptRow (row, true);
    row.busy.set (busy.get());
    updateButtons();
    resized();
    return row;
}

void FirmwareUpdateComponent::adoptRow (Item& row, bool connectAll)
{
    // The rows own their signals: a deleted row takes its connections with it.
    row.updateRequested.connect ([this] (DeviceUID uid) { requestUpdate (uid); });

    if (connectAll)
    {
        row.eraseAndUpdateRequested.connect ([this] (DeviceUID uid) { confirmEraseAndUpdate (uid); });
        row.backupAndUpdateRequested.connect ([this] (DeviceUID uid) { confirmBackupAndUpdate (uid); });
        row.batteryLow.changed.connect ([this] (bool) { updateButtons(); });
    }

    listContent.addAndMakeVisible (row);
}

//==============================================================================
void FirmwareUpdateComponent::onOpenChanged (bool isOpen)
{
    items.clear();
    connections.clear();
    updateQuestions->forget();

    if (! isOpen)
        return;

    auto refreshOnId = [this] (int) { refresh(); };
    auto refreshOnKey = [this] (DeviceUID) { refresh(); };

    connections.emplace_back (hidDevices.deviceAdded.connect (refreshOnId));
    connections.emplace_back (hidDevices.deviceRemoved.connect (refreshOnId));
    connections.emplace_back (updater.stateChanged.connect ([this] (FirmwareUpdater::State) { onUpdateStarted (false); }));
    connections.emplace_back (updater.finished.connect ([this] (FirmwareUpdater::State s) { onUpdateFinished ((int) s, false); }));

    if (factoryResetter.isPresent())
    {
        connections.emplace_back (factoryResetter.connectStarted ([this] { onFactoryResetStarted(); }));
        connections.emplace_back (factoryResetter.connectFinished ([this] (int s) { onFactoryResetFinished (s); }));
    }

    if (backUp.isPresent())
    {
        connections.emplace_back (backUp.connectStarted ([this] { onBackupStarted(); }));
        connections.emplace_back (backUp.connectFinished ([this] (int s) { onBackupFinished (s); }));
    }

    if (factoryResetter.progress != nullptr)
        connections.emplace_back (factoryResetter.progress->changed.connect ([this] (double v) { onProgress (v); }));

    auto& videoUpdater = session.getVideoConsoles().getFirmwareUpdater();
    connections.emplace_back (updater.progress.changed.connect ([this] (double v) { onProgress (v); }));
    connections.emplace_back (videoUpdater.progress.changed.connect ([this] (double v) { onProgress (v); }));

    auto& consoles = session.getVideoConsoles().getDiscovery();
    connections.emplace_back (consoles.deviceAdded.connect (refreshOnId));
    connections.emplace_back (consoles.deviceRemoved.connect (refreshOnId));
    connections.emplace_back (consoles.deviceNameChanged.connect (refreshOnId));
    connections.emplace_back (consoles.deviceUpdateModeChanged.connect (refreshOnId));

    connections.emplace_back (videoUpdater.stateChanged.connect ([this] (FirmwareUpdater::State) { onUpdateStarted (true); }));
    connections.emplace_back (videoUpdater.finished.connect ([this] (FirmwareUpdater::State s) { onUpdateFinished ((int) s, true); }));

    connections.emplace_back (session.deviceListChanged.connect (refreshOnKey));
    connections.emplace_back (session.getTransmitters().transmitterAdded.connect (refreshOnKey));
    connections.emplace_back (session.getTransmitters().transmitterRemoved.connect (refreshOnKey));

    refresh();
}

void FirmwareUpdateComponent::onBusyChanged (bool isBusy)
{
    // While an update runs the session admits no new device; it catches up afterwards.
    session.deviceIntakePaused.set (isBusy);

    const auto* word = backUp.currentDeviceId() != -1 ? "Backup" : (factoryResetter.currentDeviceId() != -1 ? "Factory Reset" : "Update");
    titleLabel.setText (isBusy ? juce::String (word) + " in Progress" : juce::String ("Available Firmware Updates"), juce::dontSendNotification);
    subtitleLabel.setText (isBusy ? "Please do not unplug any of your devices" : "You may connect additional devices to check for updates.",
                           juce::dontSendNotification);

    for (auto& item : items)
        item->busy.set (isBusy);

    updateButtons();
}

void FirmwareUpdateComponent::setBusy (bool isBusy)
{
    // Always announced: the title and the session follow even an unchanged value.
    busy.forceSet (isBusy);
}

//==============================================================================
bool FirmwareUpdateComponent::isWorking() const
{
    // The window's own note of its device comes first: an updater lets go of its device
    // before it tells that it has finished, and a unit that left meanwhile must keep its row
    // until it is marked failed.
    return currentDeviceId != -1 || updater.deviceId.get() != -1 || backUp.currentDeviceId() != -1 || factoryResetter.currentDeviceId() != -1
        || session.getVideoConsoles().getFirmwareUpdater().deviceId.get() != -1;
}

void FirmwareUpdateComponent::refresh()
{
    // The list stays as it is while a job runs: its device comes and goes meanwhile.
    if (isWorking())
        return;

    rebuildDeviceRows();
    insertTransmitterRows();
    addVideoConsoleRows();
    updateButtons();
    resized();
}

void FirmwareUpdateComponent::rebuildDeviceRows()
{
    items.remove_if ([this] (const std::unique_ptr<Item>& row) {
        return ! hidDevices.getDeviceInfo (row->uid.id).has_value() && ! row->failed.get();
    });

    const auto table = getFirmwareVersionTable();

    for (auto id : hidDevices.getDeviceIds())
    {
        const auto info = hidDevices.getDeviceInfo (id);

        if (! info.has_value())
            continue;

        const auto latest = FirmwareOffers::latestFor (info->productId, firmwareData);
        const auto uid = makeDeviceUID (info->productId, id);
        auto* row = findItem (uid);

        if (row == nullptr)
        {
            std::unique_ptr<Item> made;

            if (isBatteryProduct (info->productId))
                made = std::make_unique<ItemWithBattery> (hidDevices, *batteryQueries, uid, info->serialNumber, createDeviceDrawable (info->productId));
            else
                made = std::make_unique<Item> (uid, info->serialNumber, createDeviceDrawable (info->productId), 0, true, 0);

            row = made.get();
            items.push_back (std::move (made));
            adoptRow (*row, true);
        }

        const auto now = hidDevices.getDeviceInfo (id);
        bool needsReset = false;

        if (now.has_value())
        {
            const auto version = firmwareOf (*now);

            if (! resetsOnlyFromFirstGatedVersion (now->productId) || version >= FirmwareVersion { 0, 3, 0 })
                for (auto& entry : table)
                    if (entry.productId == now->productId && entry.spareFlag && version.toNumber() < entry.spareVersion.toNumber())
                        needsReset = true;
        }

        // An update can run when the device must have one, or when newer firmware than its
        // own is published for its product; either way only with firmware to install.
        const auto current = firmwareOf (*info);
        // A device whose record does not tell is asked off the message thread; its row offers
        // what the record allows until the answer comes, and is refreshed then.
        auto mustUpdate = false;

        if (const auto known = updateNeedOfRecord (id, hidDevices))
            mustUpdate = *known;
        else
            mustUpdate = updateQuestions->answerFor (id).value_or (false);

        const auto updatable = (mustUpdate || hasFirmwareVersionRow (info->productId)) && FirmwareOffers::isOffered (current, latest, mustUpdate);

        auto name = info->name;

        if (! needsReset && ! updatable)
            if (const auto sessionName = session.findSessionInfo (uid).name.get(); sessionName.isNotEmpty())
                name = sessionName;

        row->displayName.set (name);
        row->needsReset.set (needsReset);
        row->canBackup.set (needsReset && isWirelessProductIdB (info->productId) && info->productId != 68);
        row->updateAvailable.set (needsReset || updatable);
        row->currentVersion.set (current);
        row->latestVersion.set (latest);
        row->busy.set (busy.get());

        if (isWirelessProductIdA (info->productId))
            row->statusText.set ({});
    }

    for (auto& row : items)
        if (row->uid.kind != FirmwareUpdateComponent::videoConsoleKind)
            row->connected.set (hidDevices.getDeviceInfo (row->uid.id).has_value());
}

void FirmwareUpdateComponent::insertTransmitterRows()
{
    items.remove_if ([this] (const std::unique_ptr<Item>& row) {
        if (row->uid.kind != firstTransmitterKind && row->uid.kind != secondTransmitterKind)
            return false;

        const auto record = session.getTransmitters().findReceiverTransmitter (row->uid.id, row->uid.kind == secondTransmitterKind);
        return ! record.has_value() || ! record->present;
    });

    std::list<std::unique_ptr<Item>> newList;

    while (! items.empty())
    {
        auto row = std::move (items.front());
        items.pop_front();
        const auto uid = row->uid;
        newList.push_back (std::move (row));

        if (const auto info = hidDevices.getDeviceInfo (uid.id); info.has_value() && isWirelessProductIdA (info->productId))
        {
            insertTransmitterRow ({ uid.id, firstTransmitterKind }, items, newList);
            insertTransmitterRow ({ uid.id, secondTransmitterKind }, items, newList);
        }
    }

    items = std::move (newList);
}

void FirmwareUpdateComponent::insertTransmitterRow (DeviceUID uid, std::list<std::unique_ptr<Item>>& oldList,
                                                    std::list<std::unique_ptr<Item>>& newList)
{
    const auto record = session.getTransmitters().findReceiverTransmitter (uid.id, uid.kind == secondTransmitterKind);

    if (! record.has_value() || ! record->present)
        return;

    const auto productId = record->productId;
    const auto latest = firmwareData != nullptr ? firmwareData->getVersionForDevice (productId) : FirmwareVersion {};

    for (auto it = oldList.begin(); it != oldList.end(); ++it)
    {
        if ((*it)->uid == uid)
        {
            (*it)->currentVersion.set (record->firmwareVersion);
            (*it)->latestVersion.set (latest);
            newList.push_back (std::move (*it));
            oldList.erase (it);
            return;
        }
    }

    auto made = std::make_unique<ItemWireless> (uid, createDeviceDrawable (productId), productId);
    auto& row = *made;
    newList.push_back (std::move (made));

    const auto vendor = getHidVendorIds().maker;
    juce::String modelName;

    for (auto& model : getMasterModels())
    {
        if (model.vendorId == vendor && (model.productId == productId || (model.altProductId != 0xFFFF && model.altProductId == productId)))
        {
            modelName = model.name;
            break;
        }
    }

    row.displayName.set (modelName);
    row.currentVersion.set (record->firmwareVersion);
    row.latestVersion.set (latest);
    row.updateAvailable.set (session.getTransmitters().isTransmitterUpdateAvailable (uid));
    row.busy.set (busy.get());

    // Only the transmitter that its receiver updates asks for updates here.
    if (productId == ItemWireless::receiverUpdatedProduct)
    {
        row.updateRequested.connect ([this] (DeviceUID key) { requestUpdate (key); });
        row.needsReset.set (false);
        row.viaReceiver.set (true);
    }

    listContent.addAndMakeVisible (row);
}

void FirmwareUpdateComponent::addVideoConsoleRows()
{
    auto& consoles = session.getVideoConsoles().getDiscovery();
    auto& videoUpdater = session.getVideoConsoles().getFirmwareUpdater();
    const auto keys = consoles.getDevices();

    items.remove_if ([&consoles] (const std::unique_ptr<Item>& row) {
        return row->uid.kind == FirmwareUpdateComponent::videoConsoleKind && ! consoles.findDevice (row->uid.id).has_value();
    });

    for (auto key : keys)
    {
        const DeviceUID uid { key, FirmwareUpdateComponent::videoConsoleKind };

        if (findItem (uid) != nullptr)
            continue;

        const auto record = consoles.findDevice (key);

        if (! record.has_value())
            continue;

        const auto variant = record->deviceModel != 0;

        // A console newer than this application supports is not offered here.
        if (! isVersionBelowReference (record->softwareVersion, variant))
            continue;

        auto made = std::make_unique<ItemWithBuildN> (uid, record->serialNumber, createProductBannerDrawable (! variant));
        auto& row = *made;
        items.push_back (std::move (made));
        row.updateRequested.connect ([this] (DeviceUID k) { requestUpdate (k); });

        const auto channel = UpdateManifestKeys::releaseChannelNumber (record->updateMode);

        row.displayName.set (record->name);
        row.currentBuildText.set (record->softwareVersion);
        row.latestBuildText.set (channel.has_value() ? videoUpdater.getOffer (*channel, variant).version : juce::String());

        // A console below the lowest version this application works with is held back for
        // its update, so the row asks for one, whether or not the channel offers one; with
        // nothing to install it tells the user what to do instead of offering a button that
        // could only fail.
        const auto offered = videoUpdater.isUpdateAvailable (record->softwareVersion, record->updateMode, variant);
        const auto required = isVersionBelowReferenceAlt (record->softwareVersion, variant);
        row.updateAvailable.set (offered || required);
        row.cannotUpdateText.set (required && ! offered ? UpdateRequiredTexts::message() + " " + UpdateRequiredTexts::whenNotFetched()
                                                        : juce::String());
        row.connected.set (true);
        row.busy.set (busy.get());
        listContent.addAndMakeVisible (row);
    }
}

void FirmwareUpdateComponent::updateButtons()
{
    bool anyEligible = false;

    for (auto& row : items)
        anyEligible = anyEligible || (row->updateAvailable.get() && row->canStartUpdate());

    updateAllButton.setEnabled (! busy.get() && anyEligible);
    closeButton.setEnabled (! busy.get());
}

//==============================================================================
void FirmwareUpdateComponent::buttonClicked (juce::Button* button)
{
    if (button == &updateAllButton)
    {
        const auto anyWireless = std::any_of (items.begin(), items.end(), [] (const auto& row) { return isWirelessRowKind (row->uid.kind); });

        if (anyWireless)
        {
            wirelessWarning->deviceUid.set (DeviceUID());
            wirelessWarning->shown.set (true);
        }
        else
        {
            updateAll();
        }
    }
    else if (button == &closeButton)
    {
        closeRequested();
    }
}

void FirmwareUpdateComponent::requestUpdate (DeviceUID uid)
{
    if (isWirelessRowKind (uid.kind) && ! warningAccepted)
    {
        wirelessWarning->deviceUid.set (uid);
        wirelessWarning->shown.set (true);
        return;
    }

    updateDevice (uid);
}

void FirmwareUpdateComponent::onWarningContinue()
{
    wirelessWarning->shown.set (false);
    const auto uid = wirelessWarning->deviceUid.get();

    if (uid == DeviceUID())
        updateAll();
    else
        updateDevice (uid);
}

void FirmwareUpdateComponent::confirmEraseAndUpdate (DeviceUID uid)
{
    confirmAndUpdate (uid, false);
}

void FirmwareUpdateComponent::confirmBackupAndUpdate (DeviceUID uid)
{
    confirmAndUpdate (uid, true);
}

void FirmwareUpdateComponent::confirmAndUpdate (DeviceUID uid, bool backup)
{
    const auto message = backup ? "This will backup recordings to the desktop and then delete all recordings saved on the device."
                                : "This will permanently delete all recordings saved on the device.";

    auto options = juce::MessageBoxOptions()
                       .withIconType (juce::MessageBoxIconType::NoIcon)
                       .withTitle (juce::translate ("Are you sure?"))
                       .withMessage (juce::translate (message))
                       .withButton (juce::translate ("No"))
                       .withButton (juce::translate ("Yes"))
                       .withAssociatedComponent (this);

    juce::AlertWindow::showAsync (options, [safe = juce::Component::SafePointer<FirmwareUpdateComponent> (this), uid, backup] (int answer) {
        if (safe == nullptr || answer != 1)
            return;

        if (backup)
            safe->backupFirst = true;

        const auto previous = std::exchange (safe->warningAccepted, true);
        safe->requestUpdate (uid);
        safe->warningAccepted = previous;
    });
}

void FirmwareUpdateComponent::updateDevice (DeviceUID uid)
{
    updateQueue.clear();
    updateQueue.push_back (uid);
    startNext();
}

void FirmwareUpdateComponent::updateAll()
{
    updateQueue.clear();
    std::list<DeviceUID> cases, others;

    for (auto& row : items)
    {
        const auto wanted = row->currentVersion.get() != row->latestVersion.get() || row->updateAvailable.get();

        // A row whose update erases recordings is updated only from its own buttons; one with
        // nothing to install not at all.
        if (wanted && row->canStartUpdate())
            (row->uid.kind == chargingCaseKind ? cases : others).push_back (row->uid);
    }

    updateQueue = std::move (cases);
    updateQueue.splice (updateQueue.end(), others);
    startNext();
}

void FirmwareUpdateComponent::startNext()
{
    if (updateQueue.empty())
        return;

    const auto uid = updateQueue.front();
    updateQueue.pop_front();

    if (uid.kind == FirmwareUpdateComponent::videoConsoleKind)
    {
        if (const auto record = session.getVideoConsoles().getDiscovery().findDevice (uid.id))
        {
            auto& videoUpdater = session.getVideoConsoles().getFirmwareUpdater();
            videoUpdater.deviceId.set (uid.id);
            videoUpdater.startUpdate (record->updateMode);
            return;
        }

        // The console left the network: nothing runs, so nothing is left waiting either
        // (a filled queue would keep the window busy for good).
        updateQueue.clear();
        return;
    }

    if (backupFirst && backUp.isPresent())
    {
        backUp.deviceId->set (uid.id);
        backUp.start();
        return;
    }

    startUpdater (uid.id);
}

//==============================================================================
void FirmwareUpdateComponent::onUpdateStarted (bool videoConsole)
{
    setBusy (true);

    if (updater.deviceId.get() != currentDeviceId)
        retryCount = 0;

    // A state told after the updater let go of its device keeps the device the window works on.
    if (const auto id = videoConsole ? session.getVideoConsoles().getFirmwareUpdater().deviceId.get() : updater.deviceId.get(); id != -1)
        currentDeviceId = id;

    for (auto& row : items)
    {
        row->progress.set (0.0f);
        row->backupFailed.set (false);
        row->active.set (row->uid.id == currentDeviceId);
    }
}

void FirmwareUpdateComponent::onUpdateFinished (int state, bool videoConsole)
{
    const auto failedNow = state == (int) FirmwareUpdater::State::Failed;

    // An updated device may answer otherwise now.
    updateQuestions->forget();

    // A failed USB update is tried again while the device is there. Setting the device is
    // what starts the updater: its firmware is fetched and checked again first.
    if (! videoConsole && failedNow && retryCount < (juce::uint64) maxRetries && hidDevices.getDeviceInfo (currentDeviceId).has_value())
    {
        ++retryCount;
        startUpdater (currentDeviceId);
        return;
    }

    Item* row = nullptr;

    for (auto& item : items)
        if (item->uid.id == currentDeviceId)
            row = item.get();

    if (row != nullptr && ! videoConsole)
        relocateDevice (*row);

    if (row != nullptr && ! failedNow && row->needsReset.get() && factoryResetter.isPresent())
    {
        onProgress (0.0);
        factoryResetter.deviceId->set (currentDeviceId);
        factoryResetter.start();
        return;
    }

    if (row != nullptr)
    {
        row->active.set (false);
        // The part last flashed was told over the progress bar, which is gone now: its text
        // would lie over the row's Retry button or tick.
        row->statusText.set ({});
        row->failureReason.set (failedNow ? (videoConsole ? session.getVideoConsoles().getFirmwareUpdater().failureReason.get() : updater.failureReason.get())
                                          : juce::String());
        row->failed.set (failedNow);
    }

    finishCurrent();
}

void FirmwareUpdateComponent::relocateDevice (Item& row)
{
    // A device without a serial number cannot be told from another one: it stays put.
    if (row.serialNumber.isEmpty())
        return;

    for (auto id : hidDevices.getDeviceIds())
    {
        const auto info = hidDevices.getDeviceInfo (id);

        // The registry's id is the identity the device's serial number hashes to.
        if (info.has_value() && info->serialNumber == row.serialNumber)
        {
            row.uid.id = id;
            currentDeviceId = id;
            return;
        }
    }
}

template <typename Action>
void FirmwareUpdateComponent::forCurrentRows (Action&& action)
{
    for (auto& row : items)
        if (row->uid.id == currentDeviceId)
            action (*row);
}

void FirmwareUpdateComponent::showCurrentStarted (float progress)
{
    forCurrentRows ([progress] (Item& row) {
        row.active.set (true);
        row.backupFailed.set (false);
        row.progress.set (progress);
    });

    setBusy (true);
}

void FirmwareUpdateComponent::finishCurrent()
{
    currentDeviceId = -1;
    refresh();

    if (! updateQueue.empty())
        startNext();

    setBusy (! updateQueue.empty());
}

void FirmwareUpdateComponent::startUpdater (int deviceId)
{
    updater.deviceId.set (deviceId);
    updater.flashMode.set (FirmwareUpdater::FlashMode::Normal);
}

void FirmwareUpdateComponent::onBackupStarted()
{
    currentDeviceId = backUp.currentDeviceId();
    showCurrentStarted (-1.0f);
}

void FirmwareUpdateComponent::onBackupFinished (int state)
{
    backupFirst = false;

    if (state == backUp.failedState)
    {
        forCurrentRows ([] (Item& row) {
            row.active.set (false);
            row.backupFailed.set (true);
        });

        currentDeviceId = -1;
        refresh();
        setBusy (false);
        return;
    }

    // As for a retry: setting the device starts the update.
    startUpdater (currentDeviceId);
}

void FirmwareUpdateComponent::onFactoryResetStarted()
{
    showCurrentStarted (0.0f);
}

void FirmwareUpdateComponent::onFactoryResetFinished (int state)
{
    const auto failedNow = state == factoryResetter.failedState;

    forCurrentRows ([failedNow] (Item& row) {
        row.active.set (false);
        row.failed.set (failedNow);
    });

    finishCurrent();
}

void FirmwareUpdateComponent::onProgress (double value)
{
    forCurrentRows ([value] (Item& row) { row.progress.set ((float) value); });
}

void FirmwareUpdateComponent::onTargetChanged (const juce::String& text)
{
    forCurrentRows ([&text] (Item& row) { row.statusText.set (text); });
}

//==============================================================================
void FirmwareUpdateComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffc4c4c4));
    const auto panel = listViewport.getBounds().expanded (5).toFloat();
    g.setColour (juce::Colour (0xffc4c4c4));
    g.fillRoundedRectangle (panel, 4.0f);
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (panel.reduced (1.0f).withWidth (juce::jmax (0.0f, panel.getWidth() - 2.0f)).withHeight (juce::jmax (0.0f, panel.getHeight() - 2.0f)),
                            4.0f);
}

void FirmwareUpdateComponent::resized()
{
    auto area = getLocalBounds();

    wirelessWarning->setBounds (area);

    area.removeFromTop (juce::jmin (area.getHeight(), 10));
    titleLabel.setBounds (area.removeFromTop (juce::jmin (area.getHeight(), 20)));
    subtitleLabel.setBounds (area.removeFromTop (juce::jmin (area.getHeight(), 20)));
    area.removeFromTop (juce::jmin (area.getHeight(), 12));

    int index = 0;

    for (auto& row : items)
        row->setBounds (0, rowHeight * index++, rowWidth, rowHeight);

    listContent.setBounds (0, 0, rowWidth, rowHeight * index);

    const auto band = area.removeFromTop (juce::jmin (250, area.getHeight()));
    listViewport.setBounds (band.withSizeKeepingCentre (468, 250));

    area.removeFromTop (juce::jmin (area.getHeight(), 25));
    const auto buttons = area.removeFromTop (juce::jmin (area.getHeight(), 33));
    const auto block = buttons.withSizeKeepingCentre (285, buttons.getHeight());
    updateAllButton.setBounds (block.getX(), block.getY(), 138, 33);
    closeButton.setBounds (block.getX() + 138 + 9, block.getY(), 138, 33);
}
