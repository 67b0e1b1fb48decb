#pragma once

#include "core/DeviceUID.h"
#include "core/sigslot/signal.hpp"
#include "model/WirelessTypes.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

class Session;
class StorageVolumes;
struct BaseSessionInfo;

/** The computer's drives as the session's slots show them, scanned every half second: each
    console claims the recording and pad folders that are its own, and every other volume a
    device shows the computer is a storage volume (kind 4) in a slot of its own.

    It also carries out a USB transmitter's switch to mass storage, which a page asks for by
    setting the slot's mass-storage state to 1: after a pause the transmitter is told to show
    its storage, taken out of service so that its leaving the HID bus is no removal, and
    watched until its volume is mounted, it has gone for good, or the time is up (state 2).
    The per-slot timers (the id is the slot's index) drive it.

    Part of the session, whose slots it fills and frees. Message thread only. */
class StorageVolumeWatch : private juce::MultiTimer
{
public:
    static constexpr int timerPeriodMs = 500;
    /** Timers 0 to 31 are the per-slot mass-storage checks (the id is the slot's index); the
        volume scan's id is no slot's. */
    static constexpr int volumeScanTimerId = -1;

    /** From the request for mass storage to the command. */
    static constexpr juce::int64 commandDelayMs = 3000;
    /** How long the waiting phase first watches before it looks for the volume. */
    static constexpr juce::int64 settleMs = 3000;
    /** A transmitter gone from the HID bus this long after the command has left for good. */
    static constexpr juce::int64 goneMs = 5000;
    /** No volume this long after the command: the switch failed. */
    static constexpr juce::int64 mountTimeLimitMs = 23000;

    /** The session outlives it. Until a test gives other drives, the computer's are scanned. */
    explicit StorageVolumeWatch (Session& session);
    ~StorageVolumeWatch() override;

    /** Replaces the computer's drives (tests give simulated ones); the next scan starts afresh. */
    void setStorageVolumes (std::shared_ptr<StorageVolumes> volumes);

    /** The switch's clock in milliseconds (a monotonic one unless a test sets another). */
    std::function<juce::int64()> clock;

    /** A change of slot i's mass-storage state: 1 starts the switch, 0 or 2 put the
        transmitter back in service. Only USB transmitters' slots act on it. */
    void handleTransmitterEvent (MassStorageState state, int slotIndex);
    /** One step of slot i's switch (its timer's call); nothing for an index of no slot. */
    void checkSlot (int slotIndex);

    /** Whether slot i's switch is under way (its timer runs). */
    bool isChecking (int slotIndex) const;

    /** One scan of the drives (the scan timer's call): nothing when the list is unchanged. */
    void scanStorageVolumes();

    /** A transmitter's storage is listed: the volume slot it became, after the transmitter
        (first key) left the HID bus to show it (second key). Announced once per switch, after
        the volume slot's own announcement. */
    sigslot::signal_st<DeviceUID, DeviceUID> storageShown;

    /** How long after its switch a transmitter's volume is still taken for its own. */
    static constexpr juce::int64 storageOwnerMemoryMs = 60000;

private:
    friend class Session;

    /** Starts the volume scan. */
    void start();
    /** The session is going: no check or scan runs any more. */
    void stop();
    /** A console came or went: the next scan looks at every volume afresh. */
    void forgetScan();

    /** A USB transmitter took the slot: its mass-storage state drives the switch from now. */
    void followMassStorage (BaseSessionInfo& record, int slotIndex);
    /** The slot is being released: its state no longer reaches the switch, which ends. */
    void stopFollowing (int slotIndex);
    void endCheck (int slotIndex);
    /** The transmitter in the slot now shows its storage: its volume, once listed, is its. */
    void expectStorageOf (const BaseSessionInfo& record);
    /** The transmitter whose storage the new volume is, if one switched lately; forgotten then. */
    DeviceUID takeStorageOwner (const juce::String& root);

    void timerCallback (int timerId) override;

    Session& session;
    /** The last scanned volume list: roots and labels in the same order. */
    juce::StringArray storageVolumes;
    juce::StringArray storageVolumeLabels;
    /** The computer's drives, or a test's. */
    std::shared_ptr<StorageVolumes> drives;
    /** Per slot, for the mass-storage check: when the switch started (or its command went
        out), and the first check of its waiting phase (0 for none). */
    std::vector<juce::int64> switchStartMs, firstPresentMs;
    /** Per slot: the command is on its way to the device, whose answer the check waits for. */
    std::vector<bool> commandInFlight;
    std::vector<sigslot::scoped_connection> massStorageConnections;

    /** The transmitters that left to show their storage and whose volume is not listed yet:
        at most one a slot. */
    struct StorageOwner
    {
        DeviceUID transmitter;
        juce::String serialText;
        juce::int64 sinceMs = 0;
    };
    std::vector<StorageOwner> storageOwners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (StorageVolumeWatch)
    JUCE_DECLARE_NON_COPYABLE (StorageVolumeWatch)
};
