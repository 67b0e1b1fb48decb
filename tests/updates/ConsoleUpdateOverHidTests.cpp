#include "peers/SimulatedHid.h"
#include "peers/SimulatedUpdateConsole.h"
#include "transport/hid/HidDevices.h"
#include "updates/UpdateServerFixture.h"
#include "updates/firmware/GenericFirmwareUpdater.h"
#include "updates/firmware/HidFirmwareDevices.h"
#include "updates/manifests/UpdateManifests.h"

namespace
{
    using namespace std::chrono_literals;
    using State = FirmwareUpdater::State;

    /** The console's drive: one folder, mounted or not. */
    struct OneDrive : StorageVolumes
    {
        std::vector<Volume> listVolumes() override
        {
            std::scoped_lock sl (lock);
            return mounted ? std::vector<Volume> { { folder, "ABCD1234" } } : std::vector<Volume> {};
        }

        void ejectVolume (const juce::File& root) override
        {
            std::scoped_lock sl (lock);
            mounted = mounted && root != folder;
        }

        void setMounted (bool m)    { std::scoped_lock sl (lock); mounted = m; }

        juce::File folder;
        std::mutex lock;
        bool mounted = false;
    };

    /** The update, driven through the application's HID registry over a simulated bus. */
    class ConsoleUpdateOverHid : public UpdateServerFixture
    {
    protected:
        void SetUp() override
        {
            UpdateServerFixture::SetUp();
            setHidVendorIds (HidVendorIds {});
            drive.folder = server.scratchFolder().getChildFile ("drive");
            drive.folder.createDirectory();
            bus = peers::SimulatedHidBus::create();
        }

        void TearDown() override
        {
            updater.reset();
            adapter.reset();
            registry.reset();
            setHidVendorIds (HidVendorIds {});
        }

        peers::SimulatedHidDeviceSpec consoleSpec (std::uint16_t versionNumber) const
        {
            peers::SimulatedHidDeviceSpec spec;
            spec.productId = 48;
            spec.serialNumber = "VLT2-HID-1";
            spec.versionNumber = versionNumber;
            spec.outputReports = { { 1, 63 }, { 3, 255 } };
            spec.inputReports = { { 1, 63 }, { 4, 255 } };
            return spec;
        }

        // Answers the update commands like the console: its drive appears on request, and
        // told to install a good package it leaves the bus and comes back with the new system.
        void plugConsole (std::uint16_t versionNumber)
        {
            console = bus->plug (consoleSpec (versionNumber));
            console->setOutputHandler ([this] (peers::SimulatedHidDevice& d, const peers::SimulatedHidDevice::Report& r)
            {
                if (r.reportId != 1 || r.payload.empty())
                    return;

                {
                    std::scoped_lock sl (commandLock);
                    commands.push_back (r.payload[0]);
                }

                switch (r.payload[0])
                {
                    case 0x56:  d.pushInputReport (1, { 0x41, 'A', 'B', 'C', 'D', '-', '1', '2', '3', '4' }); break;
                    case 0x4D:  d.pushInputReport (1, { 0x41 }); drive.setMounted (true); break;

                    case 0x55:
                    {
                        const auto version = FirmwareVersion::fromString (SimulatedUpdateConsole::readArchiveVersion (drive.folder.getChildFile ("archive.tar.gz")));
                        const bool good = md5Of (drive.folder.getChildFile ("archive.tar.gz"))
                                              == drive.folder.getChildFile ("archive.md5").loadFileAsString().trim().toLowerCase();
                        d.pushInputReport (1, { (std::uint8_t) (good ? 0x41 : 0x4E) });

                        if (good)
                        {
                            const auto newVersion = (std::uint16_t) ((version.major << 8) | (version.minor << 4) | version.patch);
                            juce::MessageManager::callAsync ([this, newVersion]
                            {
                                juce::Timer::callAfterDelay (100, [this, newVersion]
                                {
                                    bus->unplug (console);
                                    juce::Timer::callAfterDelay (600, [this, newVersion] { plugConsole (newVersion); });
                                });
                            });
                        }

                        break;
                    }

                    default:
                        d.pushInputReport (1, { 0x4E });
                }
            });
        }

        OneDrive drive;
        std::mutex commandLock;
        std::vector<std::uint8_t> commands;
        std::shared_ptr<peers::SimulatedHidBus> bus;
        std::shared_ptr<peers::SimulatedHidDevice> console;
        std::unique_ptr<HidDevices> registry;
        std::unique_ptr<HidFirmwareDevices> adapter;
        std::unique_ptr<FirmwareDataOTA> data;
        std::unique_ptr<GenericFirmwareUpdater> updater;
    };

    TEST_F (ConsoleUpdateOverHid, TheRegistryCarriesTheWholeUpdate)
    {
        server.serveText ("manifest.json", consoleManifest ("2.1.0"));
        plugConsole (0x0190);   // 1.9.0

        registry = std::make_unique<HidDevices> (bus->createBackend());
        adapter = std::make_unique<HidFirmwareDevices> (*registry);

        const int id = hashDeviceIdentity (getHidVendorIds().maker, 48, "VLT2-HID-1");
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return adapter->getDeviceInfo (id).has_value(); }, 5s));
        EXPECT_EQ (adapter->getDeviceInfo (id)->firmwareVersion, (FirmwareVersion { 1, 9, 0 }));

        const auto manifests = fetchUpdateManifests ({ server.hostAndPort(), server.clientOptions() });
        data = std::make_unique<FirmwareDataOTA> (true, manifests.devices, manifests.mainConsole, manifests.compactConsole,
                                                  false, false, downloadOptions (8000));

        GenericFirmwareUpdater::Options options;
        options.makerVendorId = getHidVendorIds().maker;
        options.consoleTiming.sliceIntervalMs = 10;
        options.consoleTiming.ejectDelayMs = 10;
        options.consoleTiming.stepLimitMs = 10000;
        updater = std::make_unique<GenericFirmwareUpdater> (adapter.get(), data.get(), &drive, options);

        std::vector<State> outcome;
        updater->finished.connect ([&] (State s) { outcome.push_back (s); });
        updater->deviceId.set (id);

        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! outcome.empty(); }, 20s));
        EXPECT_EQ (outcome, std::vector<State> { State::Succeeded });

        // Back on the bus under the same identity, reporting the version it installed.
        ASSERT_TRUE (adapter->getDeviceInfo (id).has_value());
        EXPECT_EQ (adapter->getDeviceInfo (id)->firmwareVersion, (FirmwareVersion { 2, 1, 0 }));
        EXPECT_EQ (md5Of (drive.folder.getChildFile ("archive.tar.gz")), md5Of (archive));

        std::scoped_lock sl (commandLock);
        EXPECT_EQ (commands, (std::vector<std::uint8_t> { 0x56, 0x4D, 0x55 }));
    }
}
