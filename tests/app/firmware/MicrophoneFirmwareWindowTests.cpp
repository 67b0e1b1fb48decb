#include "app/firmware/FirmwareUpdateRows.h"
#include "app/firmware/FirmwareUpdateWindow.h"
#include "engine/session/DeviceKinds.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedUsbMicrophone.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "updates/GenericFirmwareUpdater.h"
#include "updates/UpdateServerFixture.h"
#include "updates/manifests/UpdateManifests.h"

namespace microphoneFirmwareWindowTests
{
    using namespace std::chrono_literals;

    constexpr FirmwareVersion micPublished { 1, 1, 1 };

    /** The window as the application builds it, with a Bensa-100 on the simulated bus whose
        firmware the loopback update server publishes (a test-made image, its MD5 beside it). */
    class FirmwareUpdateWindowOnMicrophones : public UpdateServerFixture
    {
    protected:
        void SetUp() override
        {
            UpdateServerFixture::SetUp();

            juce::MemoryBlock image (5000);
            juce::Random random (51);

            for (size_t i = 0; i < image.getSize(); ++i)
                image[i] = (char) random.nextInt (256);

            imageFile = server.scratchFolder().getChildFile ("bensa.bin");
            ASSERT_TRUE (imageFile.replaceWithData (image.getData(), image.getSize()));
            server.serveFile ("fw/archive.tar.gz", imageFile);
            server.serveText ("fw/archive.md5", md5Of (imageFile) + "\n");

            data = std::make_unique<FirmwareDataOTA> (true, deviceManifest ("bensa100-manifest", "main-version", micPublished.toString()),
                                                      juce::String(), juce::String(), false, false, downloadOptions (8000));

            // The microphone is admitted (the test admission) and usable from 1.0.0.
            auto rows = makeStartupFirmwareVersionRows (peers::ShellOnSimulatedBus::requiredFirmware, peers::ShellOnSimulatedBus::requiredFirmware,
                                                        peers::ShellOnSimulatedBus::requiredFirmware);
            rows.push_back ({ 51, { 1, 0, 0 }, {}, {}, false });
            resetFirmwareVersionTable (rows);
        }

        void TearDown() override
        {
            window.reset();
            shell.engine.reset();
            mic.reset();
        }

        void start()
        {
            shell.firmwareData = data.get();
            shell.adjustEngine = [] (CorvaneEngine::Options& o) {
                o.adjustFirmwareUpdater = [] (GenericFirmwareUpdaterOptions& u) {
                    u.usbTiming.sliceIntervalMs = 50;
                    u.usbTiming.watchdogMs = 8000;
                };
            };
            shell.start();
            window = std::make_unique<FirmwareUpdateWindow> (shell.session(), *shell.engine->hidDevices, *shell.engine->firmwareUpdater,
                                                             FirmwareUpdateJob {}, FirmwareUpdateJob {}, data.get());
            holder.setBounds (0, 0, 800, 600);
            window->show (holder);
            testsupport::drainMessageLoop();
        }

        FirmwareUpdateComponent& content() { return window->getContent(); }
        FirmwareUpdateComponent::Item* row() { return content().findItem (makeDeviceUID (51, mic->getDeviceId())); }

        bool inSession()
        {
            for (auto key : shell.session().getConnectedDeviceUIDs())
                if (key.id == mic->getDeviceId())
                    return true;

            return false;
        }

        peers::ShellOnSimulatedBus shell;
        std::unique_ptr<peers::SimulatedUsbMicrophone> mic;
        std::unique_ptr<FirmwareDataOTA> data;
        std::unique_ptr<FirmwareUpdateWindow> window;
        juce::File imageFile;
        juce::Component holder;
    };

    TEST_F (FirmwareUpdateWindowOnMicrophones, ABensa100IsUpdatedThroughItsLoaderAndComesBackCurrent)
    {
        mic = std::make_unique<peers::SimulatedUsbMicrophone> (*shell.bus, 51, std::array<int, 3> { 1, 0, 5 }, "BENSA-1");
        peers::SimulatedUsbMicrophone::Update behaviour;
        behaviour.versionAfter = { 1, 1, 1 };
        mic->setUpdateBehaviour (behaviour);
        start();

        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return inSession(); }, 30s));
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return row() != nullptr; }, 30s));
        EXPECT_EQ (row()->getCurrentVersionText(), "1.0.5");
        EXPECT_EQ (row()->getLatestVersionText(), micPublished.toString());
        ASSERT_TRUE (row()->getUpdateButton().isVisible());
        testsupport::renderToPng (content(), "firmware-window-microphone-listed.png");

        row()->getUpdateButton().onClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return window->busy.get(); }, 30s));
        // Blocks taken stay taken: on a busy machine the device may be out of its loader again
        // by the time this looks, and the commands below say it went through it.
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return mic->getFlashedBlocks().size() > 10; }, 30s));
        testsupport::renderToPng (content(), "firmware-window-microphone-busy.png");

        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return ! window->busy.get() && content().getCurrentDeviceId() == -1; }, 30s));

        // Into the loader, every block, back out; the image written is the one published.
        const auto commands = mic->getUpdateCommands();
        ASSERT_GE (commands.size(), 3u);
        EXPECT_EQ (commands.front(), 0x52);
        EXPECT_EQ (commands[1], 0x49);
        EXPECT_EQ (commands.back(), 0x52);

        juce::MemoryBlock served;
        ASSERT_TRUE (imageFile.loadFileAsData (served));
        std::vector<std::uint8_t> written;

        for (auto& [index, block] : mic->getFlashedBlocks())
            written.insert (written.end(), block.begin(), block.end());

        ASSERT_GE (written.size(), served.getSize());
        EXPECT_EQ (std::memcmp (written.data(), served.getData(), served.getSize()), 0);

        EXPECT_EQ (mic->getCurrentProductId(), 51);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return row() != nullptr && row()->getTick().isVisible(); }, 30s));
        EXPECT_EQ (row()->getCurrentVersionText(), micPublished.toString());
        EXPECT_FALSE (row()->failed.get());
        EXPECT_FALSE (shell.session().deviceIntakePaused.get());
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return inSession(); }, 30s));
        testsupport::renderToPng (content(), "firmware-window-microphone-done.png");
    }
}
