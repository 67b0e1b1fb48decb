#pragma once

#include "peers/SimulatedHid.h"
#include "support/MessageLoop.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "updates/GenericFirmwareUpdater.h"
#include "updates/UpdateServerFixture.h"
#include "updates/firmware/HidFirmwareDevices.h"
#include "updates/manifests/BuiltInFirmware.h"

#include <chrono>
#include <memory>
#include <vector>

/** A simulated unit in update mode on the simulated HID bus, reached through the
    application's HID registry, with the loopback update server and the generic updater as
    the application drives it. A fixture that keeps updaters of its own lets them go in its
    TearDown before it calls this one's. */
template <typename Unit>
class SimulatedUnitUpdate : public UpdateServerFixture
{
protected:
    using UpdaterState = FirmwareUpdater::State;

    void SetUp() override
    {
        UpdateServerFixture::SetUp();
        setHidVendorIds (HidVendorIds {});
    }

    void TearDown() override
    {
        generic.reset();
        data.reset();
        adapter.reset();
        registry.reset();
        unit.reset();
        clearBuiltInFirmwareImages();
    }

    /** The unit appears on the bus, and the registry and its firmware-device view over it. */
    void plugUnit (typename Unit::Options options)
    {
        unit = std::make_unique<Unit> (bus, options);
        registry = std::make_unique<HidDevices> (bus->createBackend());
        adapter = std::make_unique<HidFirmwareDevices> (*registry);
    }

    /** The download data for the devices manifest and the generic updater with the options
        (the maker's vendor id filled in); every outcome is kept in order. */
    void startGenericUpdater (const juce::String& devicesManifest, GenericFirmwareUpdater::Options options)
    {
        data = std::make_unique<FirmwareDataOTA> (true, devicesManifest, juce::String(), juce::String(), false, false, downloadOptions (8000));
        options.makerVendorId = getHidVendorIds().maker;
        generic = std::make_unique<GenericFirmwareUpdater> (adapter.get(), data.get(), nullptr, options);
        generic->finished.connect ([this] (UpdaterState s) { outcome.push_back (s); });
    }

    /** Waits for the update's end, then lets its last posts arrive. */
    bool waitForOutcome (std::chrono::milliseconds timeout = std::chrono::seconds (40))
    {
        const bool ended = testsupport::runMessageLoopUntil ([this] { return ! outcome.empty(); }, timeout);
        testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
        return ended;
    }

    /** Points the generic updater at the unit, which starts the update, and waits for its end. */
    bool runUpdate (std::chrono::milliseconds timeout = std::chrono::seconds (40))
    {
        generic->deviceId.set (unit->getDeviceId());
        return waitForOutcome (timeout);
    }

    std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
    std::unique_ptr<Unit> unit;
    std::unique_ptr<HidDevices> registry;
    std::unique_ptr<HidFirmwareDevices> adapter;
    std::unique_ptr<FirmwareDataOTA> data;
    std::unique_ptr<GenericFirmwareUpdater> generic;
    std::vector<UpdaterState> outcome;
};
