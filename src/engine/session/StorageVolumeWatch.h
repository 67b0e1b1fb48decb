#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

class Session;
class StorageVolumes;

/** The computer's drives as the session's slots show them, scanned every half second: each
    console claims the recording and pad folders that are its own, and every drive that no
    console claims is a storage volume (kind 4) in a slot of its own. The per-slot timers are
    the USB transmitters' checks of their switch to mass storage.

    Part of the session, whose slots it fills and frees. Message thread only. */
class StorageVolumeWatch : private juce::MultiTimer
{
public:
    static constexpr int timerPeriodMs = 500;
    /** Timers 0 to 31 are the per-slot mass-storage checks (the id is the slot's index); the
        volume scan's id is no slot's. */
    static constexpr int volumeScanTimerId = -1;

    /** The session outlives it. Until a test gives other drives, the computer's are scanned. */
    explicit StorageVolumeWatch (Session& session);
    ~StorageVolumeWatch() override;

    /** Replaces the computer's drives (tests give simulated ones); the next scan starts afresh. */
    void setStorageVolumes (std::shared_ptr<StorageVolumes> volumes);

private:
    friend class Session;

    /** Starts the volume scan. */
    void start();
    /** The session is going: no check or scan runs any more. */
    void stop();
    /** A console came or went: the next scan looks at every volume afresh. */
    void forgetScan();

    void timerCallback (int timerId) override;
    void massStorageCheck (int slotIndex);
    void scanStorageVolumes();

    Session& session;
    /** The last scanned volume list: the consoles' recording folders and their pad folders. */
    juce::StringArray storageVolumes;
    juce::StringArray storageVolumeLabels;
    /** The computer's drives, or a test's. */
    std::shared_ptr<StorageVolumes> drives;
    /** Per slot, for the mass-storage check: when the switch started, and the first check of
        its waiting phase (0 for none). */
    std::vector<juce::int64> switchStartMs, firstPresentMs;

    JUCE_DECLARE_NON_COPYABLE (StorageVolumeWatch)
};
