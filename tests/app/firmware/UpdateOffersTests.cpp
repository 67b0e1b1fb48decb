// What the sidebar and the firmware update window offer for a USB console and a video console
// that are both below what the application wants, with the update server empty and with one
// that publishes newer versions: an update is offered only when there is a newer one to install.

#include "peers/LoopbackHttpsServer.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/CaseNames.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "engine/session/VideoConsoleSlots.h"

#include "app/firmware/FirmwareUpdateRows.h"
#include "app/firmware/FirmwareUpdateWindow.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "engine/session/DeviceKinds.h"
#include "updates/GenericFirmwareUpdater.h"
#include "updates/manifests/UpdateManifests.h"

#include <juce_cryptography/juce_cryptography.h>
#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;

    constexpr FirmwareVersion consoleFirmware { 1, 2, 0 };
    constexpr FirmwareVersion publishedConsoleFirmware { 1, 3, 0 };
    const juce::String videoConsoleVersion ("1.2.3");
    const juce::String publishedVideoConsoleVersion ("1.3.0.5");
    // The lowest video console firmware this application works with.
    const juce::String lowestVideoConsoleVersion ("1.2.07.1190");
    const juce::String videoConsoleAddress ("127.0.0.9");

    struct PublishedOfferCase
    {
        const char* name;
        bool published;
        /** What each row shows after its arrow; empty when it shows none. */
        const char* consoleLatest;
        const char* videoConsoleLatest;
    };

    class UpdateOffers : public ::testing::TestWithParam<PublishedOfferCase>
    {
    protected:
        void SetUp() override
        {
            const auto& c = GetParam();

            if (c.published)
                publish();

            // Start-up's table: the console firmware the manifests name, nothing without them.
            const auto requiredOfConsoles = c.published ? publishedConsoleFirmware : FirmwareVersion {};
            resetFirmwareVersionTable (makeStartupFirmwareVersionRows (requiredOfConsoles, requiredOfConsoles, requiredOfConsoles));

            shell.plugConsole (0x30, "VT2-OFFER", consoleFirmware);
            shell.firmwareData = data.get();
            shell.start();

            // Discovery finds the video console (played: nothing goes on the network).
            shell.session().getVideoConsoles().getDiscovery().applyReplies (
                { { videoConsoleAddress, peers::VideoConsoleDiscoveryPeer::replyXml ("Studio", "QNL-7", videoConsoleVersion),
                    QuenlorDevices::ethernet } });
            testsupport::drainMessageLoop();
        }

        void TearDown() override
        {
            window.reset();
            shell.sidebar.reset();
            shell.stopEngine();
            data.reset();
        }

        /** The update server: the main console's manifest and archive, the video console's
            manifest and image; the application reads them as at start-up. */
        void publish()
        {
            const auto fw = server.hostAndPort() + "/fw/";
            const auto archive = server.makeFirmwareArchive ("console", publishedConsoleFirmware.toString(), juce::MemoryBlock (4096, true));
            server.serveFile ("fw/archive.tar.gz", archive);
            server.serveText ("fw/archive.md5", juce::MD5 (archive).toHexString() + "\n");
            server.serveText ("manifest.json", "{\"master-version\":"
                                                   + peers::LoopbackHttpsServer::consoleFirmware (publishedConsoleFirmware.toString(),
                                                                                                  fw + "archive.tar.gz", fw + "archive.md5")
                                                   + "}");
            server.serveText ("/vlz/vlz-update-manifest.json",
                              "{\"master-version\":{\"full-version\":\"" + publishedVideoConsoleVersion + "\",\"full-URL\":\"https://"
                                  + server.hostAndPort() + "/images/vlz.fwupd\",\"full-md5\":\"0123456789abcdef0123456789abcdef\"},"
                                  + "\"minimum-version-corvane\":{\"full-version\":\"" + lowestVideoConsoleVersion + "\"}}");

            const auto manifests = fetchUpdateManifests ({ server.hostAndPort(), server.clientOptions() });
            FirmwareDataOTA::Options o;
            o.https = server.clientOptions();
            o.downloadFolder = shell.temp.getChildFile ("firmware");
            data = std::make_unique<FirmwareDataOTA> (true, manifests.devices, manifests.mainConsole, manifests.compactConsole, false,
                                                      false, o);

            shell.settings->updateServer.set (server.hostAndPort());
            shell.adjustEngine = [this] (CorvaneEngine::Options& options) { options.updateHttps = server.clientOptions(); };
        }

        FirmwareUpdateComponent& openWindow()
        {
            window = std::make_unique<FirmwareUpdateWindow> (shell.session(), *shell.engine->hidDevices, *shell.engine->firmwareUpdater,
                                                             FirmwareUpdateJob {}, FirmwareUpdateJob {}, data.get());
            window->open.set (true);
            return window->getContent();
        }

        // The video console's lowest version is process-wide while the test runs.
        const peers::ShellOnSimulatedBus::SupportedVideoConsoles supported { lowestVideoConsoleVersion, {} };
        peers::LoopbackHttpsServer server;
        std::unique_ptr<FirmwareDataOTA> data;
        peers::ShellOnSimulatedBus shell;
        std::unique_ptr<FirmwareUpdateWindow> window;
    };

    TEST_P (UpdateOffers, AreBadgedListedAndOfferedOnlyWithANewerVersion)
    {
        const auto& c = GetParam();
        const DeviceUID console { hashDeviceIdentity (getHidVendorIds().maker, 0x30, "VT2-OFFER"), DeviceKind::mainConsole };
        const DeviceUID videoConsole { QuenlorDevices::parseIPv4 (videoConsoleAddress), DeviceKind::videoConsole };

        // Both are held back: the console only when a newer firmware is required of it, the
        // video console for being older than the application works with.
        auto& list = shell.showSidebar().getList();
        auto* videoTile = peers::ShellOnSimulatedBus::findTile<OutdatedDevice> (list, videoConsole);
        ASSERT_NE (videoTile, nullptr);
        EXPECT_EQ (videoTile->isUpdateBadgeShown(), c.published);
        EXPECT_EQ (videoTile->getUpdateBadgeColour(), juce::Colour (0xffff0000));

        auto* consoleTile = peers::ShellOnSimulatedBus::findTile<OutdatedDevice> (list, console);
        EXPECT_EQ (consoleTile != nullptr, c.published);

        if (consoleTile != nullptr)
        {
            EXPECT_TRUE (consoleTile->isUpdateBadgeShown());
        }

        testsupport::renderToPng (*shell.sidebar, juce::String ("update-offers-sidebar-") + c.name + ".png");

        auto& content = openWindow();
        ASSERT_EQ (content.getItems().size(), 2u);

        // The console's row offers an update only when a newer one is known. The video console,
        // below what the application works with, always asks for one (never a green tick), and
        // offers the button only when there is something to install.
        for (auto* row : { content.findItem (console), content.findItem (videoConsole) })
        {
            ASSERT_NE (row, nullptr);
            SCOPED_TRACE (row->displayName.get());
            const auto heldBack = row == content.findItem (videoConsole);
            EXPECT_EQ (row->updateAvailable.get(), c.published || heldBack);
            EXPECT_EQ (row->getUpdateButton().isVisible(), c.published);
            EXPECT_EQ (row->getTick().isVisible(), ! c.published && ! heldBack);
        }

        EXPECT_EQ (content.findItem (console)->getCurrentVersionText(), consoleFirmware.toString());
        EXPECT_EQ (content.findItem (console)->getLatestVersionText(), c.consoleLatest);
        EXPECT_EQ (content.findItem (videoConsole)->getCurrentVersionText(), videoConsoleVersion);
        EXPECT_EQ (content.findItem (videoConsole)->getLatestVersionText(), c.videoConsoleLatest);
        EXPECT_EQ (content.getUpdateAllButton().isEnabled(), c.published);
        testsupport::renderToPng (content, juce::String ("update-offers-window-") + c.name + ".png");
    }

    const PublishedOfferCase publishedOfferCases[] = {
        { "NoServer", false, "", "" },
        { "NewerVersionsPublished", true, "1.3.0", "1.3.0.5" },
    };

    INSTANTIATE_TEST_SUITE_P (Updates, UpdateOffers, ::testing::ValuesIn (publishedOfferCases),
                              testsupport::namedCases<PublishedOfferCase> ([] (const PublishedOfferCase& c) { return juce::String (c.name); }));
}
