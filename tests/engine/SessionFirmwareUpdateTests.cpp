#include "devices/endpoints/CommsInputDevice.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/Session.h"
#include "peers/FakeSoundCards.h"
#include "peers/QuietVideoConsoles.h"
#include "peers/SimulatedConsole.h"
#include "support/DeviceKeyPrinting.h"
#include "transport/hid/HidDevices.h"
#include "updates/GenericFirmwareUpdater.h"
#include "updates/UpdateServerFixture.h"
#include "updates/firmware/HidFirmwareDevices.h"
#include "updates/manifests/UpdateManifests.h"

namespace
{
    using namespace std::chrono_literals;

    /** A console firmware update as the application runs it, with the session watching:
        the simulated console with its update behaviour, the real registry, updater and
        manifests from the loopback update server. */
    class SessionFirmwareUpdate : public UpdateServerFixture
    {
    protected:
        void SetUp() override
        {
            UpdateServerFixture::SetUp();
            setHidVendorIds (HidVendorIds {});

            server.serveText ("manifest.json", consoleManifest ("2.1.0"));
            manifests = fetchUpdateManifests ({ server.hostAndPort(), server.clientOptions() });
            data = std::make_unique<FirmwareDataOTA> (true, manifests.devices, manifests.mainConsole,
                                                      manifests.compactConsole, false, false, downloadOptions (8000));

            peers::SimulatedConsole::Options c;
            c.productId = 0x30;
            c.serialNumber = "VLT2-000123";
            c.shape = peers::ConsoleTreeShape::small();
            c.firmwareVersion = { 1, 9, 0 };
            console = std::make_unique<peers::SimulatedConsole> (bus, c);

            registry = std::make_unique<HidDevices> (bus->createBackend());
            adapter = std::make_unique<HidFirmwareDevices> (*registry);

            GenericFirmwareUpdater::Options o;
            o.makerVendorId = getHidVendorIds().maker;
            o.consoleTiming = peers::SimulatedConsole::quickUpdateTiming (1500);
            updater = std::make_unique<GenericFirmwareUpdater> (adapter.get(), data.get(), console.get(), o);
            updater->finished.connect ([this] (FirmwareUpdater::State s) { outcome.push_back (s); });

            session = std::make_unique<Session> (*registry, *updater, appSuspended, soundCards.access(), peers::quietVideoConsoles());
        }

        void TearDown() override
        {
            session.reset();
            updater.reset();
            adapter.reset();
            registry.reset();
            console.reset();
        }

        ManifestTexts manifests;
        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        std::unique_ptr<peers::SimulatedConsole> console;
        std::unique_ptr<HidDevices> registry;
        std::unique_ptr<HidFirmwareDevices> adapter;
        std::unique_ptr<FirmwareDataOTA> data;
        std::unique_ptr<GenericFirmwareUpdater> updater;
        Property<bool> appSuspended { false };
        peers::FakeSoundCards soundCards;
        std::unique_ptr<Session> session;
        std::vector<FirmwareUpdater::State> outcome;
    };
}

TEST_F (SessionFirmwareUpdate, AnUpdateDetachesTheSlotAndItsEndReattachesItWithTheNewVersion)
{
    const auto id = console->getDeviceId();
    auto& slot = session->getSlot (0);
    ASSERT_EQ (slot.uid.id, id);
    ASSERT_NE (slot.device, nullptr);
    const auto key = slot.uid;
    EXPECT_EQ (slot.firmwareVersion, (FirmwareVersion { 1, 9, 0 }));

    std::vector<DeviceUID> announced;
    sigslot::scoped_connection listChanged = session->deviceListChanged.connect ([&] (DeviceUID k) { announced.push_back (k); });

    // Out of service while it works: the slot's ids go to -1 and the console's
    // re-enumeration does not release the slot.
    bool detached = false, slotKept = true;
    sigslot::scoped_connection watch = slot.device->deviceId.changed.connect ([&] (int v) {
        if (v == -1)
            detached = slot.inputDevices[0]->deviceId.get() == -1;
    });
    sigslot::scoped_connection keep = registry->deviceRemoved.connect ([&] (int) { slotKept = slotKept && slot.uid == key; });

    updater->deviceId.set (id);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! outcome.empty(); }, 30s));
    ASSERT_EQ (outcome, std::vector<FirmwareUpdater::State> { FirmwareUpdater::State::Succeeded }) << console->getInstallProblem();

    EXPECT_TRUE (detached);
    EXPECT_TRUE (slotKept);
    EXPECT_FALSE (session->isDeviceUpdating (id));
    EXPECT_EQ (slot.uid, key);
    EXPECT_EQ (slot.inputDevices[0]->deviceId.get(), id);
    EXPECT_EQ (slot.device->deviceId.get(), id);
    EXPECT_EQ (slot.firmwareVersion, (FirmwareVersion { 2, 1, 0 }));
    EXPECT_EQ (announced, std::vector<DeviceUID> { key });
}
