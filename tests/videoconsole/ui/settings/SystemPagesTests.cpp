// The video console's system pages and display page in the main window, with a simulated
// video console found on loopback and selected: storage, information with the log download
// from the console's SFTP side, Bluetooth and brightness. Discovery broadcasts: run inside
// scripts/in-sandbox.

#include "SystemPagesOnScreen.h"
#include "engine/session/VideoConsoleSlots.h"

#include "engine/session/VideoConsoleOptions.h"
#include "model/tables/SettingsDefaults.h"
#include "peers/LoopbackSshd.h"
#include "support/LogLines.h"
#include "support/MouseEvents.h"
#include "support/TempFolder.h"
#include "transport/osc/OscConnection.h"
#include "VelmaroVersion.h"
#include "devices/videoconsole/shows/QuenlorSFTPClient.h"
#include "ui/toolkit/dialogs/FileChoosers.h"
#include "videoconsole/ui/kit/ProgressSpinner.h"
#include "videoconsole/ui/kit/VLZephanWindow.h"
#include "videoconsole/ui/settings/QuenlorBluetoothPanel.h"
#include "videoconsole/ui/settings/QuenlorDisplayPanel.h"
#include "videoconsole/ui/settings/QuenlorInfoPanel.h"
#include "videoconsole/ui/settings/QuenlorStoragePanel.h"
#include "support/NeedsDisplay.h"

#include <cmath>
#include <mutex>

namespace systempagestests
{
    using Mode = QuenlorSystemPanel::Mode;
    using StoragePanel = QuenlorSystemPanel::StoragePanel;
    using InfoPanel = QuenlorSystemPanel::InfoPanel;
    using Disk = peers::SimulatedVideoConsole::Disk;

    const Disk sdCard { "uSD", "CARD", "1000000", "500000" };
    const Disk stick { "USB", "STICK", "2000000", "200000" };

    /** The storage page open on a console that reports these media. */
    struct StoragePage : SystemPagesOnScreen
    {
        explicit StoragePage (int boardModel = 0) : SystemPagesOnScreen (boardModel) {}

        bool openWith (const std::vector<Disk>& disks)
        {
            if (! open())
                return false;

            panel = &showSystem<StoragePanel> (Mode::Storage);
            return report (disks);
        }

        /** The console's storage changes; the page settles 250 ms after a medium came or
            went, which a busy machine can take longer to get to: the report counts once the
            page has settled, however long that takes. */
        bool report (const std::vector<Disk>& disks)
        {
            return f.console.reportDiskStatus (disks) && f.reported ("/test/storageSettled") && settle();
        }

        bool settle()
        {
            return VideoSettingsOnScreen::until ([this] { return ! panel->isSettling(); });
        }

        /** The bar's colour in the page's picture, at 10 px into the track. */
        juce::Colour barPixel()
        {
            const auto card = panel->getCardBounds();
            const auto image = panel->createComponentSnapshot (panel->getLocalBounds());
            return image.getPixelAt (card.getX() + 63, card.getY() + 80);
        }

        StoragePanel* panel = nullptr;
    };

    TEST (VideoSystemStorage, TheMediaShownFollowTheConsolesReportsAndSettle250MsAfterAChange)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        VIDEO_SETTINGS_IN_SANDBOX();
        StoragePage p;
        ASSERT_TRUE (p.openWith ({}));
        auto& s = *p.panel;

        // Nothing mounted.
        EXPECT_EQ (s.mode.get(), StoragePanel::Mode::None);
        EXPECT_EQ (s.getMediaButton().getButtonText(), "No Media Storage");
        EXPECT_EQ (s.getUsbButton().getButtonText(), "No USB Storage");
        EXPECT_FALSE (s.getMediaButton().isEnabled());
        EXPECT_FALSE (s.getUsbButton().isEnabled());
        EXPECT_FALSE (s.getEraseButton().isVisible());
        EXPECT_FALSE (s.getEjectButton().isVisible());
        p.snap ("video-system-storage-empty.png");

        // Only the stick while the page would show the card: the stick is shown.
        s.mode.set (StoragePanel::Mode::Media);
        ASSERT_TRUE (p.report ({ stick }));
        EXPECT_EQ (s.mode.get(), StoragePanel::Mode::Usb);
        EXPECT_EQ (s.getUsageLabel().getText(), "195 KB of 1.9 MB used");

        // Both: the stick stays chosen; the user picks the card, then the stick again.
        ASSERT_TRUE (p.report ({ sdCard, stick }));
        EXPECT_EQ (s.mode.get(), StoragePanel::Mode::Usb);
        EXPECT_EQ (s.getMediaButton().getButtonText(), "SD Card");
        EXPECT_EQ (s.getUsbButton().getButtonText(), "USB Storage");
        testsupport::triggerClickAndDrain (s.getMediaButton());
        testsupport::drainMessageLoop();
        EXPECT_EQ (s.mode.get(), StoragePanel::Mode::Media);
        EXPECT_TRUE (s.getMediaButton().getToggleState());
        EXPECT_EQ (s.getUsageLabel().getText(), "488 KB of 976 KB used");
        EXPECT_EQ (s.getEraseButton().getBounds(), juce::Rectangle<int> (34 + (s.getWidth() - 68 - 463) / 2, 298, 230, 47));
        EXPECT_EQ (s.getEjectButton().getX(), s.getEraseButton().getRight() + 4);
        p.snap ("video-system-storage-half.png");

        // The stick is pulled while it is shown: the page goes back to the card once the
        // reports have settled, not at once.
        testsupport::triggerClickAndDrain (s.getUsbButton());
        testsupport::drainMessageLoop();
        ASSERT_EQ (s.mode.get(), StoragePanel::Mode::Usb);
        ASSERT_TRUE (p.f.console.reportDiskStatus ({ sdCard }));
        const auto pulled = juce::Time::getMillisecondCounter();
        ASSERT_TRUE (VideoSettingsOnScreen::until ([&] { return ! p.f.mirror().recordingsStorage.present.get(); }));
        EXPECT_EQ (s.mode.get(), StoragePanel::Mode::Usb) << "the page waits for the medium to settle";
        ASSERT_TRUE (VideoSettingsOnScreen::until ([&] { return s.mode.get() == StoragePanel::Mode::Media; }));
        EXPECT_GE (juce::Time::getMillisecondCounter() - pulled, 200u);
        EXPECT_FALSE (s.getUsbButton().isEnabled());
    }

    TEST (VideoSystemStorage, TheBarTurnsRedFromNinetyPercentAndAFullCardRoundsAllCorners)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        VIDEO_SETTINGS_IN_SANDBOX();
        StoragePage p;
        ASSERT_TRUE (p.openWith ({ { "uSD", "CARD", "1000", "890" } }));
        auto& s = *p.panel;
        const auto blue = juce::Colour (0xff308fffu), red = juce::Colour (0xffff0055u);

        EXPECT_NEAR (s.getUsedFraction(), 0.89f, 1e-6f);
        EXPECT_EQ (p.barPixel(), blue);

        const struct
        {
            const char* used;
            juce::Colour colour;
        } rows[] = { { "900", red }, { "899", blue }, { "1000", red } };

        for (const auto& row : rows)
        {
            // The page shows a report once it has settled, which a busy machine can take
            // longer than the report's own wait to do: the bar is read once it shows it.
            ASSERT_TRUE (p.report ({ { "uSD", "CARD", "1000", row.used } }));
            const auto shown = juce::String (row.used).getFloatValue() / 1000.0f;
            ASSERT_TRUE (VideoSettingsOnScreen::until ([&] { return std::abs (s.getUsedFraction() - shown) < 1e-6f; })) << row.used;
            EXPECT_EQ (p.barPixel(), row.colour) << row.used;
        }

        p.snap ("video-system-storage-full.png");

        ASSERT_TRUE (p.report ({ { "uSD", "CARD", "1000", "990" } }));
        p.snap ("video-system-storage-nearly-full.png");

        // A capacity of 0 gives an empty bar: the track shows where it would start.
        ASSERT_TRUE (p.report ({ { "uSD", "CARD", "0", "5" } }));
        EXPECT_EQ (s.getUsedFraction(), 0.0f);
        EXPECT_EQ (p.barPixel(), juce::Colour (0xffd9d9d9u));
    }

    TEST (VideoSystemStorage, InternalStorageCannotBeEjectedAndAnEjectRequestNeedsTheBoardsCard)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        VIDEO_SETTINGS_IN_SANDBOX();
        StoragePage p (1);
        ASSERT_TRUE (p.openWith ({ { "EMMC", "INTERNAL", "1000000", "250000" } }));
        auto& s = *p.panel;

        EXPECT_EQ (s.mode.get(), StoragePanel::Mode::Media);
        EXPECT_EQ (s.getMediaButton().getButtonText(), "Internal Storage");
        EXPECT_TRUE (s.getEraseButton().isVisible());
        EXPECT_FALSE (s.getEjectButton().isVisible());
        EXPECT_EQ (s.getEraseButton().getBounds(), juce::Rectangle<int> (34 + (s.getWidth() - 68 - 463) / 2, 298, 463, 47));
        p.snap ("video-system-storage-internal.png");
    }

    TEST (VideoSystemStorage, EraseAndEjectActOnTheConfirmedMediumWhileItIsThereAndNeverWhileLive)
    {
        VIDEO_SETTINGS_IN_SANDBOX();
        StoragePage p;
        ASSERT_TRUE (p.openWith ({ sdCard, stick }));
        auto& s = *p.panel;
        testsupport::triggerClickAndDrain (s.getUsbButton());
        p.sent();

        // Erase on the stick, confirmed.
        testsupport::triggerClickAndDrain (s.getEraseButton());
        auto* box = SystemPagesOnScreen::openAlert();
        ASSERT_NE (box, nullptr);
        EXPECT_TRUE (SystemPagesOnScreen::says (box, "Are you sure you want to continue? This will delete all stored recordings."));
        testsupport::renderToPng (*box, "video-system-storage-erase-box.png");
        ASSERT_TRUE (SystemPagesOnScreen::press (box, "Erase"));
        EXPECT_EQ (p.sentList(), (std::vector<std::string> { "/device/eraseRecordings" }));

        // Eject on the card, cancelled, then confirmed.
        testsupport::triggerClickAndDrain (s.getMediaButton());
        testsupport::triggerClickAndDrain (s.getEjectButton());
        ASSERT_TRUE (SystemPagesOnScreen::press (SystemPagesOnScreen::openAlert(), "Cancel"));
        testsupport::triggerClickAndDrain (s.getEjectButton());
        EXPECT_TRUE (SystemPagesOnScreen::says (SystemPagesOnScreen::openAlert(), "Are you sure you want to continue?"));
        ASSERT_TRUE (SystemPagesOnScreen::press (SystemPagesOnScreen::openAlert(), "Eject"));
        EXPECT_EQ (p.sentList(), (std::vector<std::string> { "/device/ejectMedia" }));

        // The stick, Erase open, then the stick is pulled: the page moves to the card, and the
        // confirmation erases nothing (neither the stick that is gone nor the card).
        testsupport::triggerClickAndDrain (s.getUsbButton());
        testsupport::triggerClickAndDrain (s.getEraseButton());
        box = SystemPagesOnScreen::openAlert();
        ASSERT_NE (box, nullptr);
        ASSERT_TRUE (p.report ({ sdCard }));
        ASSERT_EQ (s.mode.get(), StoragePanel::Mode::Media);
        ASSERT_EQ (SystemPagesOnScreen::openAlert(), box) << "the box stays until answered";
        ASSERT_TRUE (SystemPagesOnScreen::press (box, "Erase"));
        EXPECT_TRUE (p.sent().isEmpty());

        // Going live closes this page's box without effect and disables both; another
        // window's dialogue stays open.
        auto& builder = *p.f.page().getSceneBuilderWindow().getContentComponent();
        juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                          .withMessage ("A scene builder dialogue")
                                          .withButton ("Keep")
                                          .withAssociatedComponent (&builder),
                                      nullptr);
        testsupport::triggerClickAndDrain (s.getEraseButton());
        ASSERT_EQ (SystemPagesOnScreen::openAlertCount(), 2);
        auto* own = s.getOpenConfirmation();
        ASSERT_NE (own, nullptr);

        ASSERT_TRUE (p.f.reported ("/show/live", { 1 }));
        testsupport::drainMessageLoop();
        EXPECT_EQ (s.getOpenConfirmation(), nullptr);
        ASSERT_EQ (SystemPagesOnScreen::openAlertCount(), 1);
        EXPECT_TRUE (SystemPagesOnScreen::says (SystemPagesOnScreen::openAlert(), "A scene builder dialogue"));
        EXPECT_FALSE (s.getEraseButton().isEnabled());
        EXPECT_FALSE (s.getEjectButton().isEnabled());
        EXPECT_FLOAT_EQ (s.getEraseButton().getAlpha(), 1.0f);
        EXPECT_NEAR (s.getEjectButton().getAlpha(), 0.5f, 0.01f);
        p.snap ("video-system-storage-live.png");
        ASSERT_TRUE (SystemPagesOnScreen::press (SystemPagesOnScreen::openAlert(), "Keep"));

        ASSERT_TRUE (p.f.reported ("/show/live", { 0 }));
        ASSERT_TRUE (p.f.reported ("/show/record", { 1 }));
        EXPECT_FALSE (s.getEraseButton().isEnabled());
        ASSERT_TRUE (p.f.reported ("/show/record", { 0 }));
        EXPECT_TRUE (s.getEraseButton().isEnabled());
        EXPECT_NEAR (s.getEjectButton().getAlpha(), 1.0f, 0.01f);
        EXPECT_TRUE (p.sent().isEmpty()) << "nothing was erased or ejected";
    }

    //==============================================================================
    /** Made before the page's window: the engine's options are adjusted while it starts. */
    struct ConsoleSshd
    {
        std::unique_ptr<peers::LoopbackSshd> sshd;
    };

    /** The information page, with sshd serving the console's files at its address. */
    struct InfoPage : ConsoleSshd, SystemPagesOnScreen
    {
        InfoPage()
            : SystemPagesOnScreen (0, [this] (const juce::String& address, CorvaneEngine::Options& o) {
                  sshd = std::make_unique<peers::LoopbackSshd> (address);
                  o.adjustVideoConsoles = [this] (VideoConsoleOptions& v) {
                      v.device.sftp.privateKeyFile = sshd->getClientKeyFile();
                      v.device.sftp.baseFolder = sshd->getRoot().getFullPathName();
                      v.device.sftp.knownHostsFile = sshd->getKnownHostsFile();
                      v.device.sftp.port = sshd->getPort();
                      v.device.sftpUser = sshd->getUserName();
                      v.device.factoryResetCode = resetCode;
                  };
              })
        {
            f.console.setFactoryResetCode (resetCode);
            previousPresenter = FileChoosers::setPresenter ([this] (const FileChoosers::Request& r, FileChoosers::Result result) {
                requests.push_back (r);
                result (answer);
            });
        }

        ~InfoPage() { FileChoosers::setPresenter (previousPresenter); }

        bool openInfo()
        {
            if (! open())
                return false;

            panel = &showSystem<InfoPanel> (Mode::Info);
            return true;
        }

        /** Presses the logs button and confirms. */
        bool prepareLogs()
        {
            testsupport::triggerClickAndDrain (panel->getLogsButton());
            return press (openAlert(), "Continue");
        }

        static constexpr int resetCode = 7391;
        testsupport::ScopedTempFolder chosen;
        juce::File answer;
        std::vector<FileChoosers::Request> requests;
        FileChoosers::Presenter previousPresenter;
        InfoPanel* panel = nullptr;
    };

    TEST (VideoSystemInfo, PreparedLogsAreOfferedOnceAskedAndArriveFromTheConsoleInTheChosenFolder)
    {
        VIDEO_SETTINGS_IN_SANDBOX();
        InfoPage p;
        ASSERT_TRUE (p.openInfo());
        ASSERT_TRUE (p.sshd->isRunning());
        auto& info = *p.panel;
        auto& record = p.f.session().findSessionInfo (p.f.key);

        EXPECT_EQ (info.getSerialNumber().getText(), record.serialNumber);
        EXPECT_EQ (info.getSerialNumber().getText(), "ZPH-84");
        EXPECT_EQ (info.getFirmware().getText(), record.video.firmwareVersionText.get());
        EXPECT_TRUE (info.getFirmware().getText().isNotEmpty());
        EXPECT_EQ (info.getSoftwareVersion().getText(), velmaroVersion);
        p.snap ("video-system-info.png");

        // The console prepares: the spinner turns and the button waits.
        ASSERT_TRUE (p.f.reported ("/logs/state", { 1 }));
        EXPECT_TRUE (info.getLogsSpinner().isVisible());
        EXPECT_FALSE (info.getLogsButton().isEnabled());
        testsupport::runMessageLoopFor (std::chrono::milliseconds (800));   // the arc grows as it turns
        p.snap ("video-system-info-logs-preparing.png");
        ASSERT_TRUE (p.f.reported ("/logs/state", { 0 }));
        EXPECT_FALSE (info.getLogsSpinner().isVisible());
        EXPECT_TRUE (info.getLogsButton().isEnabled());

        // Ready unasked: nothing is offered.
        ASSERT_TRUE (p.f.reported ("/logs/state", { 2 }));
        EXPECT_EQ (SystemPagesOnScreen::openAlert(), nullptr);
        ASSERT_TRUE (p.f.reported ("/logs/state", { 0 }));
        p.sent();

        // Asked, confirmed: the console prepares (state 1, 2, crash logs found) and the page
        // offers the download; the chooser's folder receives both archives.
        p.answer = p.chosen.folder;
        ASSERT_TRUE (p.prepareLogs());
        EXPECT_EQ (p.sentList(), (std::vector<std::string> { "/logs/prepare" }));
        ASSERT_TRUE (VideoSettingsOnScreen::until ([] { return SystemPagesOnScreen::openAlert() != nullptr; }));
        EXPECT_TRUE (SystemPagesOnScreen::says (SystemPagesOnScreen::openAlert(), "Logs preparation complete."));
        ASSERT_TRUE (p.f.mirror().crashlogsPresent.get());
        ASSERT_TRUE (SystemPagesOnScreen::press (SystemPagesOnScreen::openAlert(), "Download"));
        ASSERT_EQ (p.requests.size(), 1u);
        EXPECT_TRUE (p.requests[0].folders);
        EXPECT_EQ (p.requests[0].title, "Please select a directory");
        EXPECT_EQ (p.requests[0].initialLocation, FileChoosers::startLocation (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)));

        const auto logs = p.chosen.folder.getChildFile ("logs.tar.gz"), normal = p.chosen.folder.getChildFile ("normal_logs.tar.gz");
        EXPECT_TRUE (VideoSettingsOnScreen::until (
            [&] { return logs.hasIdenticalContentTo (p.sshd->getLogArchive()) && normal.hasIdenticalContentTo (p.sshd->getNormalLogArchive()); }, 15000))
            << logs.loadFileAsString() << " / " << normal.loadFileAsString();

        // Without crash logs only the other archive comes; a cancelled chooser fetches nothing.
        p.f.console.answer ("/logs/prepare", [] (const juce::OSCMessage&) {
            return std::vector<juce::OSCMessage> { peers::SimulatedVideoConsole::message ("/logs/crashlogs_present", { 0 }),
                                                   peers::SimulatedVideoConsole::message ("/logs/state", { 1 }),
                                                   peers::SimulatedVideoConsole::message ("/logs/state", { 2 }) };
        });
        testsupport::ScopedTempFolder second;
        p.answer = second.folder;
        ASSERT_TRUE (p.prepareLogs());
        ASSERT_TRUE (VideoSettingsOnScreen::until ([] { return SystemPagesOnScreen::openAlert() != nullptr; }));
        ASSERT_TRUE (SystemPagesOnScreen::press (SystemPagesOnScreen::openAlert(), "Download"));
        ASSERT_TRUE (VideoSettingsOnScreen::until (
            [&] { return second.folder.getChildFile ("normal_logs.tar.gz").hasIdenticalContentTo (p.sshd->getNormalLogArchive()); }, 15000));
        testsupport::runMessageLoopFor (std::chrono::milliseconds (1500));
        EXPECT_FALSE (second.folder.getChildFile ("logs.tar.gz").exists());

        p.answer = juce::File();
        ASSERT_TRUE (p.prepareLogs());
        ASSERT_TRUE (VideoSettingsOnScreen::until ([] { return SystemPagesOnScreen::openAlert() != nullptr; }));
        ASSERT_TRUE (SystemPagesOnScreen::press (SystemPagesOnScreen::openAlert(), "Download"));
        EXPECT_EQ (p.f.session().getVideoConsoles().getDevice<QuenlorSFTPClient> (p.f.key).getTaskCount(), 0);
    }

    TEST (VideoSystemInfo, ReadyAfterLeavingThePageEscapeCancelLicenceAndResetEachDoWhatTheySay)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        VIDEO_SETTINGS_IN_SANDBOX();
        InfoPage p;
        ASSERT_TRUE (p.openInfo());
        auto& info = *p.panel;
        p.sent();

        // Confirmed, but the page is left before the console is ready: nothing is offered.
        p.f.console.answer ("/logs/prepare", [] (const juce::OSCMessage&) {
            return std::vector<juce::OSCMessage> { peers::SimulatedVideoConsole::message ("/logs/state", { 1 }) };
        });
        ASSERT_TRUE (p.prepareLogs());
        EXPECT_TRUE (info.isDownloadRequested());
        p.showSystem<QuenlorSystemPanel::StoragePanel> (Mode::Storage);
        p.showSystem<InfoPanel> (Mode::Info);
        ASSERT_TRUE (p.f.reported ("/logs/state", { 2 }));
        EXPECT_EQ (SystemPagesOnScreen::openAlert(), nullptr);
        EXPECT_EQ (p.sentList(), (std::vector<std::string> { "/logs/prepare" }));

        // Escape on the logs box and Cancel on the reset box send nothing.
        testsupport::triggerClickAndDrain (info.getLogsButton());
        auto* box = SystemPagesOnScreen::openAlert();
        ASSERT_NE (box, nullptr);
        static_cast<juce::Component*> (box)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        testsupport::drainMessageLoop();
        EXPECT_EQ (SystemPagesOnScreen::openAlert(), nullptr);
        testsupport::triggerClickAndDrain (info.getResetButton());
        EXPECT_TRUE (SystemPagesOnScreen::says (SystemPagesOnScreen::openAlert(), "Are you sure you want to continue? This will revert all settings to default."));
        ASSERT_TRUE (SystemPagesOnScreen::press (SystemPagesOnScreen::openAlert(), "Cancel"));
        EXPECT_TRUE (p.sent().isEmpty());
        EXPECT_FALSE (info.isDownloadRequested());

        // Licence information twice: two requests, though the value stays 2.
        int requests = 0;
        auto watch = p.f.main->noticesRequested.changed.connect ([&] (unsigned char v) { requests += v == 2 ? 1 : 0; });
        testsupport::triggerClickAndDrain (info.getLicenceButton());
        testsupport::triggerClickAndDrain (info.getLicenceButton());
        EXPECT_EQ (requests, 2);
        watch.disconnect();

        // Reset, confirmed: the configured number goes with it, and it stays out of the log.
        auto lines = std::make_shared<juce::StringArray>();
        struct Sink : juce::Logger
        {
            explicit Sink (std::shared_ptr<juce::StringArray> l) : lines (std::move (l)) {}
            void logMessage (const juce::String& m) override { lines->add (m); }
            std::shared_ptr<juce::StringArray> lines;
        };
        p.f.session().getVideoConsoles().getOscConnection (p.f.key).setLogSink (std::make_unique<Sink> (lines));
        testsupport::LogLines appLog;

        testsupport::triggerClickAndDrain (info.getResetButton());
        ASSERT_TRUE (SystemPagesOnScreen::press (SystemPagesOnScreen::openAlert(), "Reset"));
        EXPECT_EQ (p.sentList(), (std::vector<std::string> { ("/factoryReset i:" + juce::String (InfoPage::resetCode)).toStdString() }));
        EXPECT_EQ (p.f.console.factoryResets(), 1);

        const auto logged = lines->joinIntoString ("\n") + appLog.text();
        EXPECT_TRUE (logged.contains ("/factoryReset"));
        EXPECT_FALSE (logged.contains (juce::String (InfoPage::resetCode)));
        p.f.session().getVideoConsoles().getOscConnection (p.f.key).setLogSink (nullptr);
    }

    //==============================================================================
    TEST (VideoSystemBluetooth, TheShownConsoleAloneIsDiscoverableAndThePinNeverReachesTheLog)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        VIDEO_SETTINGS_IN_SANDBOX();
        SystemPagesOnScreen p;
        ASSERT_TRUE (p.open());
        auto lines = std::make_shared<juce::StringArray>();
        struct Sink : juce::Logger
        {
            explicit Sink (std::shared_ptr<juce::StringArray> l) : lines (std::move (l)) {}
            void logMessage (const juce::String& m) override { lines->add (m); }
            std::shared_ptr<juce::StringArray> lines;
        };
        p.f.session().getVideoConsoles().getOscConnection (p.f.key).setLogSink (std::make_unique<Sink> (lines));
        testsupport::LogLines appLog;
        p.sent();

        // Shown: discoverable; left: not; shown again while the console says it already is:
        // nothing sent.
        auto& bt = p.showSystem<QuenlorBluetoothPanel> (Mode::Bluetooth);
        EXPECT_EQ (p.sentList(), (std::vector<std::string> { "/device/bt/discover i:1" }));
        EXPECT_EQ (bt.getStatusText(), "Now Discoverable as \"" + p.f.session().findSessionInfo (p.f.key).name.get() + "\"");
        EXPECT_FALSE (bt.getDisconnectButton().isVisible());
        p.snap ("video-system-bluetooth-discoverable.png");
        p.leaveSystem();
        EXPECT_EQ (p.sentList(), (std::vector<std::string> { "/device/bt/discover i:0" }));
        ASSERT_TRUE (p.f.reported ("/device/bt/discover", { 1 }));
        p.showSystem<QuenlorBluetoothPanel> (Mode::Bluetooth);
        EXPECT_TRUE (p.sent().isEmpty());

        // Paired, then a PIN arrives while paired: the PIN line, and no "Disconnect".
        ASSERT_TRUE (p.f.reported ("/device/bt/status", { juce::String ("paired"), juce::String ("Phone"), juce::String() }));
        EXPECT_EQ (bt.getStatusText(), "Paired to \"Phone\"");
        EXPECT_TRUE (bt.getDisconnectButton().isVisible());
        p.snap ("video-system-bluetooth-paired.png");
        ASSERT_TRUE (p.f.reported ("/device/bt/status", { juce::String ("paired"), juce::String ("Phone"), juce::String ("482913") }));
        EXPECT_EQ (bt.getStatusText(), "Pin code for pairing \"482913\"");
        EXPECT_FALSE (bt.getDisconnectButton().isVisible());
        p.snap ("video-system-bluetooth-pin.png");

        // "Disconnect" sends the unpair request and nothing else.
        ASSERT_TRUE (p.f.reported ("/device/bt/status", { juce::String ("paired"), juce::String ("Phone"), juce::String() }));
        p.sent();
        testsupport::triggerClickAndDrain (bt.getDisconnectButton());
        EXPECT_EQ (p.sentList(), (std::vector<std::string> { "/device/bt/unpair" }));

        const auto logged = lines->joinIntoString ("\n") + appLog.text();
        EXPECT_TRUE (logged.contains ("/device/bt/status"));
        EXPECT_FALSE (logged.contains ("482913"));
        p.f.session().getVideoConsoles().getOscConnection (p.f.key).setLogSink (nullptr);

        // Another console while shown: the first stops being discoverable while its link is
        // still open, the other starts.
        peers::SimulatedVideoConsole second;
        ASSERT_TRUE (second.start());
        peers::VideoConsoleDiscoveryPeer secondAnswers (second.getAddress());
        secondAnswers.setReplyText (peers::VideoConsoleDiscoveryPeer::replyXml ("Second Zephan", "ZPH-85", "2.4.1", {}, 0));
        ASSERT_TRUE (secondAnswers.start());
        const DeviceUID secondKey { QuenlorDevices::parseIPv4 (second.getAddress()), DeviceKind::videoConsole };
        ASSERT_TRUE (VideoSettingsOnScreen::until ([&] { return p.f.session().findSessionInfo (secondKey).connected.get(); }, 30000));
        p.f.shell.engine->selectedDevice.set (secondKey);
        EXPECT_EQ (p.sentList(), (std::vector<std::string> { "/device/bt/discover i:0" }));
        ASSERT_TRUE (second.acceptClient());
        ASSERT_TRUE (VideoSettingsOnScreen::until ([&] { return p.f.session().findSessionInfo (secondKey).video.oscLinkUp.get(); }));
        ASSERT_TRUE (VideoSettingsOnScreen::until ([&] { return second.storedValue ("/device/bt/discover").has_value(); }));
        EXPECT_EQ (peers::SimulatedVideoConsole::describe (*second.storedValue ("/device/bt/discover")), "/device/bt/discover i:1");
        EXPECT_EQ (bt.getDiscoverableConsole(), secondKey);
        EXPECT_FALSE (p.f.mirror().btDiscover.get());
    }

    //==============================================================================
    TEST (VideoDisplayPage, ADragReachesTheConsoleOnceAndAReportMovesTheSliderWithoutAnEcho)
    {
        VIDEO_SETTINGS_IN_SANDBOX();
        SystemPagesOnScreen p;
        ASSERT_TRUE (p.open());
        auto& display = p.config().getDisplayPanel();
        auto& slider = display.getSlider();
        p.f.main->videoUiMode.set (6);
        ASSERT_TRUE (display.isShowing());
        ASSERT_TRUE (display.isFollowingConsole());

        ASSERT_TRUE (p.f.reported ("/device/brightness/buttons", { 40 }));
        EXPECT_EQ (slider.getValue(), 40.0);
        EXPECT_EQ (p.sentList(), std::vector<std::string>()) << "a report is not sent back";

        slider.setValue (40.6, juce::sendNotificationSync);
        slider.setValue (41.0, juce::sendNotificationSync);
        EXPECT_EQ (p.sentList(), (std::vector<std::string> { "/device/brightness/display i:41", "/device/brightness/buttons i:41" }));
        EXPECT_FLOAT_EQ (p.f.mirror().deviceSettings.brightness.get(), 41.0f);

        ASSERT_TRUE (p.f.reported ("/device/brightness/buttons", { 75 }));
        EXPECT_EQ (slider.getValue(), 75.0);
        EXPECT_TRUE (p.sent().isEmpty());
        p.snap ("video-display-brightness.png");

        // No console: the page stops; the console again: it follows again.
        p.f.page().deviceUid.set (noDeviceUID);
        EXPECT_FALSE (display.isFollowingConsole());
        p.f.page().deviceUid.set (p.f.key);
        EXPECT_TRUE (display.isFollowingConsole());
    }
}
