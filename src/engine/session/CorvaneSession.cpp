#include "engine/session/CorvaneSession.h"

#include "devices/endpoints/CaptureMixer.h"
#include "engine/jobs/WirelessJobs.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/VideoConsoleOptions.h"

#include <juce_events/juce_events.h>

#include <algorithm>

namespace
{
    /** The transmitters whose storage is asked for as they arrive (the SARN ones only from
        their charge case). The LUMO II transmitter and the Quillet wait for their recordings
        to be opened: at arrival their settings would be gone before the user could reach them. */
    bool mountsAtArrival (juce::int32 kind) noexcept
    {
        return isSarnTransmitterKind (kind) || kind == DeviceKind::dravikTransmitter || kind == DeviceKind::torvenTransmitter;
    }

    bool isAskedAlready (MassStorageState state) noexcept
    {
        return state == massStorageSwitching || state == massStorageFailed;
    }
}

CorvaneSession::CorvaneSession (HidDevices& hid, FirmwareUpdater& updater, Property<bool>& suspendedFlag, WLumo2DiskFormatter& formatter)
    : CorvaneSession (hid, updater, suspendedFlag, CaptureEndpointAccess {}, VideoConsoleOptions {}, formatter)
{
}

struct CorvaneSession::StartUpPass : juce::Timer
{
    explicit StartUpPass (CorvaneSession& s) : session (s) {}

    void timerCallback() override
    {
        stopTimer();
        for (auto key : session.getConnectedDeviceUIDs())
            session.onDeviceListChanged (key);
    }

    CorvaneSession& session;
};

CorvaneSession::CorvaneSession (HidDevices& hid, FirmwareUpdater& updater, Property<bool>& suspendedFlag,
                                const CaptureEndpointAccess& endpointAccess, VideoConsoleOptions videoConsoleOptions,
                                WLumo2DiskFormatter& formatter)
    : Session (hid, updater, suspendedFlag, endpointAccess, std::move (videoConsoleOptions)),
      diskFormatter (formatter),
      chargeCaseWatches ((size_t) slotCount)
{
    formatStartedConnection = diskFormatter.started.connect ([this] (int) { onFormatStarted(); });
    formatFinishedConnection = diskFormatter.finished.connect ([this] (int) { onFormatFinished(); });
    deviceListConnection = deviceListChanged.connect ([this] (UID key) { onDeviceListChanged (key); });

    // The devices taken up by the session's construction were announced before anyone here
    // listened: they are looked at once the message loop has run a little.
    startUpPass = std::make_unique<StartUpPass> (*this);
    startUpPass->startTimer (startUpPassDelayMs);
}

CorvaneSession::~CorvaneSession()
{
    startUpPass.reset();
    formatStartedConnection.disconnect();
    formatFinishedConnection.disconnect();
    deviceListConnection.disconnect();

    for (auto& watch : chargeCaseWatches)
        watch.connection.disconnect();
}

void CorvaneSession::followChargeCases()
{
    for (int i = 0; i < slotCount; ++i)
    {
        auto& record = getSlot (i);
        auto& watch = chargeCaseWatches[(size_t) i];
        const auto key = isSarnTransmitterKind (record.uid.kind) && record.connected.get() ? record.uid : noDeviceUID;

        if (watch.key == key)
            continue;

        watch.key = key;
        watch.connection.disconnect();

        if (key != noDeviceUID)
            watch.connection = record.wireless.inChargeCase.changed.connect ([this, key] (bool) { onDeviceListChanged (key); });
    }
}

BaseSessionInfo* CorvaneSession::findConnected (int deviceId)
{
    for (auto key : getConnectedDeviceUIDs())
        if (key.id == deviceId)
            return findHeldSessionInfo (key);

    return nullptr;
}

void CorvaneSession::onFormatStarted()
{
    const auto id = diskFormatter.deviceId.get();

    // Its leaving the bus while it formats is no removal.
    if (std::find (updatingDeviceIds.begin(), updatingDeviceIds.end(), id) == updatingDeviceIds.end())
        updatingDeviceIds.push_back (id);

    formattingDeviceId = id;

    if (auto* record = findConnected (id))
        record->wireless.statusText.set ({});

    detachDevice (id);
}

void CorvaneSession::onFormatFinished()
{
    const auto id = formattingDeviceId;
    reattachDevice (id);

    // The formatted storage is mounted afresh, even when the state already asked for it.
    if (auto* record = findConnected (id))
        record->wireless.massStorageState.forceSet (massStorageSwitching);

    formattingDeviceId = -1;
}

void CorvaneSession::refreshPendingMounts()
{
    std::vector<UID> waiting;

    for (auto key : getConnectedDeviceUIDs())
    {
        if (! isSarnTransmitterKind (key.kind))
            continue;

        const auto& wireless = getWirelessState (key);

        if (! wireless.inChargeCase.get() && wireless.massStorageState.get() == massStorageIdle)
            waiting.push_back (key);
    }

    pendingMountDevices.set (waiting);
}

void CorvaneSession::requestMount (UID key)
{
    if (auto* record = findHeldSessionInfo (key); record != nullptr && ! isAskedAlready (record->wireless.massStorageState.get()))
        record->wireless.massStorageState.set (massStorageSwitching);
}

void CorvaneSession::onDeviceListChanged (UID key)
{
    followChargeCases();
    refreshPendingMounts();

    if (! mountsAtArrival (key.kind))
        return;

    const auto connected = getConnectedDeviceUIDs();

    if (std::find (connected.begin(), connected.end(), key) == connected.end())
        return;

    // A SARN transmitter outside its charge case waits for the user.
    if (isSarnTransmitterKind (key.kind) && ! getWirelessState (key).inChargeCase.get())
        return;

    requestMount (key);
}

void CorvaneSession::mountPendingDevices()
{
    // The user's consent stands in for the charge case.
    for (auto key : pendingMountDevices.get())
        if (isSarnTransmitterKind (key.kind))
            requestMount (key);
}
