#pragma once

#include "updates/firmware/FirmwareDevices.h"
#include "updates/firmware/FirmwareUpdater.h"
#include "updates/firmware/FirmwareVolumes.h"
#include "updates/firmware/console/Velmaro2FirmwareUpdater.h"
#include "updates/firmware/usb/UsbFirmwareUpdateTiming.h"
#include "updates/firmware/wireless/WDravikFirmwareUpdater.h"
#include "updates/firmware/wireless/WirelessFirmwareUpdater.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

struct GenericFirmwareUpdaterOptions
{
    /** The maker's USB vendor id (a setting). */
    juce::uint16 makerVendorId = 0;
    /** The second vendor id, under which product 61 is a transmitter (a setting). */
    juce::uint16 secondVendorId = 0;
    Velmaro2UpdateTiming consoleTiming;
    /** The USB microphones' loader and OTA updates. */
    UsbFirmwareUpdateTiming usbTiming;
    /** The wireless units' own updates and the Dravik systems'. */
    WirelessUpdateTiming wirelessTiming;
    /** Builds a device's updater before this class looks at its own lines (tests); null
        leaves the device to them. */
    std::function<std::unique_ptr<FirmwareUpdater> (const FirmwareDeviceInfo&, FirmwareDevices*, juce::TimeSliceThread*,
                                                    FirmwareDataOTA*)>
        modelUpdaterFactory;
};

/** The one firmware updater the rest of the application sees. When its deviceId changes it
    builds the per-model updater that fits the device, wires that updater's reports and the
    download signals to itself, and forwards the three operations to it. It owns the
    "Firmware Updater" thread on which every per-model updater works. */
class GenericFirmwareUpdater : public FirmwareUpdater
{
public:
    using Options = GenericFirmwareUpdaterOptions;

    GenericFirmwareUpdater (FirmwareDevices* devices, FirmwareDataOTA* firmwareData,
                            FirmwareVolumes* volumes, Options options);
    ~GenericFirmwareUpdater() override;

    void startUpdate() override;
    void prepareFirmware (int deviceId) override;
    void forceFullUpdate() override;

    /** Arms a factory reset for the next device that deviceId names: its updater is told to
        flash every part before it can start, and resetStarted comes when that update starts.
        A device that no updater serves gets resetStarted, then finished with Failed. Set
        deviceId after this, so that an update that needs no download cannot start first. */
    void factoryReset();
    sigslot::signal_st<> resetStarted;

    /** The per-model updater for the current device, or null. */
    FirmwareUpdater* getModelUpdater() const noexcept { return modelUpdater.get(); }

private:
    void createUpdaterFor (int deviceId);
    /** A reset for a device that no updater serves: it starts and fails at once. */
    void failReset (int deviceId);
    void forwardPaused (bool isPaused);
    std::unique_ptr<FirmwareUpdater> buildUpdaterFor (const FirmwareDeviceInfo& info);
    std::unique_ptr<FirmwareUpdater> buildWirelessUpdaterFor (const FirmwareDeviceInfo& info);

    FirmwareDevices* const devices;
    FirmwareVolumes* const volumes;
    const Options options;

    std::unique_ptr<juce::TimeSliceThread> updaterThread;
    std::unique_ptr<FirmwareUpdater> modelUpdater;

    std::vector<sigslot::scoped_connection> connections;
    sigslot::scoped_connection downloadProgressConnection;

    /** factoryReset was called and no device has been named since. */
    bool resetArmed = false;
    /** The model updater was armed for a reset and has not started yet. */
    bool resetPending = false;

    juce::WeakReference<GenericFirmwareUpdater> self;

    JUCE_DECLARE_WEAK_REFERENCEABLE (GenericFirmwareUpdater)
};
