#include "app/Translations.h"
#include "app/windows/FactoryResetWindow.h"
#include "engine/jobs/WLumo2FactoryResetter.h"
#include "peers/ConsoleDrives.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "updates/GenericFirmwareUpdater.h"
#include "updates/UpdateServerFixture.h"
#include "updates/manifests/UpdateManifests.h"
#include "app/firmware/FirmwareUpdateLookAndFeel.h"
#include "app/firmware/FirmwareUpdateRows.h"
#include "app/firmware/FirmwareUpdateWindow.h"
#include "support/NeedsDisplay.h"

namespace
{
    using namespace std::chrono_literals;
    using Item = FirmwareUpdateComponent::Item;

    constexpr FirmwareVersion required { 2, 1, 0 };
    constexpr FirmwareVersion published { 2, 1, 1 };

    /** The window as the application builds it, on the engine of a simulated HID bus whose
        consoles take firmware updates from a loopback update server: the console firmware
        required is 2.1.0, the published one 2.1.1. */
    class FirmwareUpdateWindowOnConsoles : public UpdateServerFixture
    {
    protected:
        void SetUp() override
        {
            UpdateServerFixture::SetUp();
            archive = makeArchive (published.toString(), "published");
            server.serveFile ("fw/archive.tar.gz", archive);
            server.serveText ("fw/archive.md5", md5Of (archive) + "\n");
            server.serveText ("manifest.json", consoleManifest (published.toString()));

            const auto manifests = fetchUpdateManifests ({ server.hostAndPort(), server.clientOptions() });
            data = std::make_unique<FirmwareDataOTA> (true, manifests.devices, manifests.mainConsole, manifests.compactConsole, false,
                                                      false, downloadOptions (8000));
            resetFirmwareVersionTable (makeStartupFirmwareVersionRows (required, required, required));
        }

        void TearDown() override
        {
            window.reset();
            shell.engine.reset();
            consoles.clear();
        }

        peers::SimulatedConsole& plugConsole (const juce::String& serial, FirmwareVersion firmware, int index, bool plugged = true)
        {
            auto o = peers::SimulatedConsole::Options::withSmallTree (0x30, serial);
            o.firmwareVersion = firmware;
            o.plugged = plugged;
            o.update.reportedVolumeId = "ABC" + juce::String (index) + "-1234";
            o.update.driveSerial = "ABC" + juce::String (index) + "1234";
            o.update.absentMs = 400;
            consoles.push_back (std::make_unique<peers::SimulatedConsole> (shell.bus, o));
            drives->add (*consoles.back());
            return *consoles.back();
        }

        void start()
        {
            shell.firmwareData = data.get();
            shell.adjustEngine = [this] (CorvaneEngine::Options& o) {
                o.firmwareVolumes = drives;
                o.adjustFirmwareUpdater = [] (GenericFirmwareUpdaterOptions& u) { u.consoleTiming = peers::SimulatedConsole::quickUpdateTiming (3000); };
            };
            shell.start();
            window = std::make_unique<FirmwareUpdateWindow> (shell.session(), *shell.engine->hidDevices, *shell.engine->firmwareUpdater,
                                                             FirmwareUpdateJob {}, FirmwareUpdateJob {}, data.get());
        }

        void open()
        {
            holder.setBounds (0, 0, 800, 600);
            window->show (holder);
            testsupport::drainMessageLoop();
        }

        FirmwareUpdateComponent& content() { return window->getContent(); }

        Item* rowOf (const peers::SimulatedConsole& console) { return content().findItem ({ console.getDeviceId(), 1 }); }

        bool inSession (const peers::SimulatedConsole& console)
        {
            for (auto key : shell.session().getConnectedDeviceUIDs())
                if (key.id == console.getDeviceId())
                    return true;

            return false;
        }

        bool waitUntilIdle (std::chrono::milliseconds timeout = 30s)
        {
            return testsupport::runMessageLoopUntil ([this] { return ! window->busy.get() && content().getCurrentDeviceId() == -1; },
                                                     timeout);
        }

        peers::ShellOnSimulatedBus shell;
        std::shared_ptr<peers::ConsoleDrives> drives = std::make_shared<peers::ConsoleDrives>();
        std::vector<std::unique_ptr<peers::SimulatedConsole>> consoles;
        std::unique_ptr<FirmwareDataOTA> data;
        std::unique_ptr<FirmwareUpdateWindow> window;
        juce::Component holder;
    };

    TEST_F (FirmwareUpdateWindowOnConsoles, OneDeviceIsUpdatedWhileArrivalsWaitAndItComesBackCurrent)
    {
        auto& a = plugConsole ("VT2-A", { 2, 0, 9 }, 1);
        auto& b = plugConsole ("VT2-B", required, 2);
        start();

        // A is held back for its update, B is in use with an update available.
        EXPECT_FALSE (inSession (a));
        EXPECT_TRUE (inSession (b));

        open();
        EXPECT_TRUE (window->open.get());
        EXPECT_EQ (content().getBounds(), juce::Rectangle<int> (0, 21, 545, 410));
        EXPECT_EQ (content().getViewport().getBounds(), juce::Rectangle<int> (38, 62, 468, 250));
        EXPECT_EQ (content().getUpdateAllButton().getBounds(), juce::Rectangle<int> (130, 337, 138, 33));
        EXPECT_EQ (content().getCloseButton().getBounds(), juce::Rectangle<int> (277, 337, 138, 33));
        EXPECT_EQ (content().getTitleLabel().getText(), "Available Firmware Updates");

        auto* rowA = rowOf (a);
        auto* rowB = rowOf (b);
        ASSERT_NE (rowA, nullptr);
        ASSERT_NE (rowB, nullptr);
        EXPECT_EQ (rowA->getBounds().getWidth(), 463);
        EXPECT_EQ (rowA->getBounds().getHeight(), 55);

        for (auto* row : { rowA, rowB })
        {
            EXPECT_EQ (row->getLatestVersionText(), published.toString());
            EXPECT_TRUE (row->getUpdateButton().isVisible());
        }

        EXPECT_EQ (rowA->getCurrentVersionText(), "2.0.9");
        EXPECT_EQ (rowB->getCurrentVersionText(), "2.1.0");
        EXPECT_TRUE (content().getUpdateAllButton().isEnabled());
        testsupport::renderToPng (content(), "firmware-window-listed.png");

        rowA->getUpdateButton().onClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return window->busy.get(); }, 30s));

        EXPECT_EQ (content().getTitleLabel().getText(), "Update in Progress");
        EXPECT_EQ (content().getSubtitleLabel().getText(), "Please do not unplug any of your devices");
        EXPECT_FALSE (content().getCloseButton().isEnabled());
        EXPECT_FALSE (content().getUpdateAllButton().isEnabled());
        EXPECT_TRUE (rowA->getProgressBar().isVisible());
        EXPECT_TRUE (shell.session().deviceIntakePaused.get());

        // Close does nothing while busy.
        content().getCloseButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_TRUE (window->open.get());

        // A console plugged now is neither listed nor taken up...
        auto& c = plugConsole ("VT2-C", published, 3);
        shell.engine->hidDevices->scanDevices();
        testsupport::runMessageLoopFor (300ms);
        EXPECT_EQ (rowOf (c), nullptr);
        EXPECT_FALSE (inSession (c));
        testsupport::renderToPng (content(), "firmware-window-busy.png");

        // ...until the update ends: A is back with the published firmware and in use.
        ASSERT_TRUE (waitUntilIdle()) << a.getInstallProblem();
        EXPECT_EQ (a.getFirmwareVersion(), published);
        EXPECT_EQ (a.getInstallAttempts(), 1);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return inSession (a) && inSession (c); }, 30s));
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return rowOf (c) != nullptr; }, 30s));

        rowA = rowOf (a);
        ASSERT_NE (rowA, nullptr);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return rowA->getTick().isVisible(); }, 30s));
        EXPECT_EQ (rowA->getCurrentVersionText(), "2.1.1");
        EXPECT_EQ (content().getTitleLabel().getText(), "Available Firmware Updates");
        EXPECT_FALSE (shell.session().deviceIntakePaused.get());
        EXPECT_TRUE (content().getCloseButton().isEnabled());
        testsupport::renderToPng (content(), "firmware-window-done.png");
    }

    TEST_F (FirmwareUpdateWindowOnConsoles, AFactoryResetFlashesTheWholeConsoleAndHandsItBack)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        using Flow = FactoryResetComponent::State;
        loadTranslations ("en");
        start();
        auto reset = std::make_unique<FactoryResetWindow> (*shell.engine->hidDevices, *shell.engine->wirelessFactoryResetter,
                                                           *shell.engine->firmwareUpdater, shell.session());
        // As the main component does: arrivals wait while the window works on a device.
        sigslot::scoped_connection intake =
            reset->isOpen.changed.connect ([this] (bool isOpen) { shell.session().deviceIntakePaused.set (isOpen); });
        holder.setBounds (0, 0, 800, 600);
        reset->show (holder);
        testsupport::drainMessageLoop();
        auto& flow = reset->getContent();
        const auto reaches = [&flow] (int wanted, std::chrono::milliseconds timeout) {
            return testsupport::runMessageLoopUntil ([&] { return (int) flow.state.get() == wanted; }, timeout);
        };
        ASSERT_EQ ((int) flow.state.get(), Flow::connectDevice);

        auto& console = plugConsole ("VT2-R", { 2, 0, 9 }, 1);
        shell.engine->hidDevices->scanDevices();
        ASSERT_TRUE (reaches (Flow::offerReset, 5s));

        flow.getResetButton().triggerClick();
        testsupport::drainMessageLoop();
        ASSERT_EQ ((int) flow.state.get(), Flow::confirmReset);
        flow.getSureButton().triggerClick();
        // The window moves on once the update has begun (after its firmware is fetched).
        ASSERT_TRUE (reaches (Flow::updatingFirmware, 10s));
        EXPECT_EQ (flow.getProgressTitleLabel().getText(), "Firmware Update");
        EXPECT_TRUE (reset->isBusy.get());

        // The whole firmware is flashed: the console is asked for it before the install.
        ASSERT_TRUE (reaches (Flow::complete, 30s)) << console.getInstallProblem();
        EXPECT_TRUE (console.hasReceivedUpdateCommand (0x52));
        EXPECT_EQ (console.getFirmwareVersion(), published);
        EXPECT_EQ (flow.getMessage().getText(), "Factory Reset complete.");
        EXPECT_FALSE (reset->isBusy.get());

        flow.getDoneButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_FALSE (reset->isOpen.get());
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return inSession (console); }, 30s));
        reset.reset();
        juce::LocalisedStrings::setCurrentMappings (nullptr);
    }

    TEST_F (FirmwareUpdateWindowOnConsoles, UpdateAllUpdatesEveryConsoleInListOrder)
    {
        auto& a = plugConsole ("VT2-A", { 2, 0, 9 }, 1);
        auto& b = plugConsole ("VT2-B", required, 2);
        start();
        open();

        std::vector<int> order;
        shell.engine->firmwareUpdater->deviceId.changed.connect ([&] (int id) {
            if (id != -1 && (order.empty() || order.back() != id))
                order.push_back (id);
        });

        content().getUpdateAllButton().triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return window->busy.get(); }, 30s));
        ASSERT_TRUE (waitUntilIdle (60s));

        EXPECT_EQ (a.getFirmwareVersion(), published);
        EXPECT_EQ (b.getFirmwareVersion(), published);
        ASSERT_EQ (order.size(), 2u);
        EXPECT_EQ (order[0], content().getItems().front()->uid.id);
        EXPECT_FALSE (window->busy.get());
        EXPECT_EQ (content().getTitleLabel().getText(), "Available Firmware Updates");
    }

    TEST_F (FirmwareUpdateWindowOnConsoles, AnInstallRefusedOnceIsRetriedOnceAndSucceeds)
    {
        auto& a = plugConsole ("VT2-A", { 2, 0, 9 }, 1);
        a.refuseNextInstalls (1);
        start();
        open();

        rowOf (a)->getUpdateButton().onClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return window->busy.get(); }, 30s));
        ASSERT_TRUE (waitUntilIdle (60s));

        // One install sequence per attempt: a second start on top of the retry would show.
        EXPECT_EQ (a.getInstallAttempts(), 2);
        EXPECT_EQ (a.getFirmwareVersion(), published);
        ASSERT_NE (rowOf (a), nullptr);
        EXPECT_FALSE (rowOf (a)->failed.get());
    }

    TEST_F (FirmwareUpdateWindowOnConsoles, AConsoleThatRefusesEveryInstallIsTriedFourTimesThenOffersRetry)
    {
        auto& a = plugConsole ("VT2-A", { 2, 0, 9 }, 1);
        a.refuseNextInstalls (100);
        start();
        open();

        rowOf (a)->getUpdateButton().onClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return window->busy.get(); }, 30s));
        ASSERT_TRUE (waitUntilIdle (90s));

        EXPECT_EQ (a.getInstallAttempts(), 4);
        auto* row = rowOf (a);
        ASSERT_NE (row, nullptr);
        EXPECT_TRUE (row->failed.get());
        EXPECT_TRUE (row->getRetryButton().isVisible());
        testsupport::renderToPng (content(), "firmware-window-failed.png");

        // Unplugged, the failed row stays and asks to be plugged in.
        a.unplug();
        shell.engine->hidDevices->scanDevices();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! row->connected.get(); }, 30s));
        EXPECT_EQ (rowOf (a), row);
        EXPECT_FALSE (row->getRetryButton().isVisible());
        testsupport::renderToPng (content(), "firmware-window-not-connected.png");

        // Back, its Retry updates it.
        a.refuseNextInstalls (0);
        a.plug();
        shell.engine->hidDevices->scanDevices();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return row->getRetryButton().isVisible(); }, 30s));
        row->getRetryButton().onClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return window->busy.get(); }, 30s));
        ASSERT_TRUE (waitUntilIdle (60s));
        EXPECT_EQ (a.getFirmwareVersion(), published);
        ASSERT_NE (rowOf (a), nullptr);
        EXPECT_FALSE (rowOf (a)->failed.get());

        // Closing and opening again rebuilds the rows.
        content().getCloseButton().triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return ! window->open.get(); }, 30s));
        EXPECT_TRUE (content().getItems().empty());
        open();
        EXPECT_FALSE (content().getItems().empty());
    }

    TEST_F (FirmwareUpdateWindowOnConsoles, ClosingAndReopeningForgetsAFailedRow)
    {
        auto& a = plugConsole ("VT2-A", { 2, 0, 9 }, 1);
        a.refuseNextInstalls (100);
        start();
        open();

        rowOf (a)->getUpdateButton().onClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return window->busy.get(); }, 30s));
        ASSERT_TRUE (waitUntilIdle (90s));
        ASSERT_TRUE (rowOf (a)->failed.get());

        a.unplug();
        shell.engine->hidDevices->scanDevices();
        testsupport::runMessageLoopUntil ([&] { return ! rowOf (a)->connected.get(); }, 5s);

        window->getContent().getCloseButton().triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return ! window->open.get(); }, 30s));
        open();
        EXPECT_EQ (rowOf (a), nullptr);
    }

    TEST_F (FirmwareUpdateWindowOnConsoles, ARowWithoutASerialNumberKeepsItsOwnDeviceWhenItsUpdateEnds)
    {
        // A device without a serial number is on the bus; the row of another one, also without
        // a serial number, ends its update. Matching by the empty serial would hand the row the
        // first device's id.
        auto& other = plugConsole ("", published, 1);
        start();
        open();
        ASSERT_TRUE (shell.engine->hidDevices->getDeviceInfo (other.getDeviceId()).has_value());
        ASSERT_TRUE (shell.engine->hidDevices->getDeviceInfo (other.getDeviceId())->serialNumber.isEmpty());

        constexpr int goneId = 4242;
        auto stand = std::make_unique<Item> (DeviceUID { goneId, 1 }, juce::String(), nullptr, 0, true, 0);
        stand->updateAvailable.set (true);
        stand->connected.set (true);
        auto& row = content().addItem (std::move (stand));

        shell.engine->firmwareUpdater->deviceId.set (goneId);
        content().onUpdateStarted (false);
        EXPECT_EQ (content().getCurrentDeviceId(), goneId);
        shell.engine->firmwareUpdater->deviceId.set (-1);
        content().onUpdateFinished ((int) FirmwareUpdater::State::Failed, false);

        ASSERT_EQ (content().findItem ({ goneId, 1 }), &row);
        EXPECT_EQ (row.uid.id, goneId);
        EXPECT_TRUE (row.failed.get());
        EXPECT_NE (rowOf (other), &row);
        EXPECT_FALSE (window->busy.get());
    }
}
