#include "peers/SimulatedUpdateConsole.h"
#include "updates/UpdateServerFixture.h"
#include "updates/firmware/GenericFirmwareUpdater.h"
#include "updates/manifests/UpdateManifests.h"

#include "updates/CaseNames.h"

namespace
{
    using namespace std::chrono_literals;
    using State = FirmwareUpdater::State;

    constexpr juce::uint16 makerVendor = 0x1234;

    Velmaro2UpdateTiming quickTiming()
    {
        Velmaro2UpdateTiming t;
        t.volumeLimitMs = 1500;
        t.stepLimitMs = 8000;
        t.sliceIntervalMs = 10;
        t.commandReplyTimeoutMs = 300;
        t.volumeIdRetryDelayMs = 50;
        t.volumeIdRereadMs = 30;
        t.ejectDelayMs = 10;
        t.installDurationMs = 1000;
        return t;
    }

    class ConsoleFirmwareUpdate : public UpdateServerFixture
    {
    protected:
        void start (SimulatedUpdateConsole::Behaviour behaviour = {}, juce::uint32 downloadWatchdogMs = 8000,
                    int productId = 48, const juce::String& version = "1.9.0")
        {
            // What the application does at start-up: fetch the manifests from the update server.
            UpdateServerSettings settings { server.hostAndPort(), server.clientOptions() };
            manifests = fetchUpdateManifests (settings);

            auto options = downloadOptions (downloadWatchdogMs);
            options.https.caBundle = caBundle.isNotEmpty() ? caBundle : options.https.caBundle;
            data = std::make_unique<FirmwareDataOTA> (true, manifests.devices, manifests.mainConsole,
                                                      manifests.compactConsole, false, false, options);

            console = std::make_unique<SimulatedUpdateConsole> (makerVendor, (juce::uint16) productId, "VLT2-000123",
                                                                FirmwareVersion::fromString (version), behaviour);

            GenericFirmwareUpdater::Options o;
            o.makerVendorId = makerVendor;
            o.consoleTiming = quickTiming();
            updater = std::make_unique<GenericFirmwareUpdater> (console.get(), data.get(), console.get(), o);

            updater->finished.connect ([this] (State s) { outcome.push_back (s); });
            updater->stateChanged.connect ([this] (State s) { states.push_back (s); });
            updater->downloadStateChanged.connect ([this] (State s) { downloadStates.push_back (s); });
            updater->progress.changed.connect ([this] (double p) { progressSeen.push_back (p); });
        }

        void serveConsoleManifest (const juce::String& version = "2.1.0")
        {
            server.serveText ("manifest.json", consoleManifest (version));
        }

        bool runUpdate (std::chrono::milliseconds timeout = 15s)
        {
            updater->deviceId.set (console->getDeviceId());
            return testsupport::runMessageLoopUntil ([this] { return ! outcome.empty(); }, timeout);
        }

        bool driveIsEmpty() const
        {
            return console->getDriveFolder().findChildFiles (juce::File::findFilesAndDirectories, true).isEmpty();
        }

        ManifestTexts manifests;
        juce::String caBundle;
        std::unique_ptr<FirmwareDataOTA> data;
        std::unique_ptr<SimulatedUpdateConsole> console;
        std::unique_ptr<GenericFirmwareUpdater> updater;
        std::vector<State> outcome, states, downloadStates;
        std::vector<double> progressSeen;
    };

    TEST_F (ConsoleFirmwareUpdate, InstallsTheVerifiedArchiveAndTheConsoleComesBackUpdated)
    {
        serveConsoleManifest();
        start();

        EXPECT_EQ (Velmaro2FirmwareUpdater::readManifest (false, false, 48, manifests.mainConsole), (FirmwareVersion { 2, 1, 0 }));
        EXPECT_EQ (data->getVersionForDevice (48), (FirmwareVersion { 2, 1, 0 }));

        const auto firstId = console->getDeviceId();
        ASSERT_TRUE (runUpdate());
        ASSERT_EQ (outcome, std::vector<State> { State::Succeeded }) << console->getInstallProblem();

        // The console checked the package on its drive and now runs what the manifest named.
        EXPECT_EQ (console->getRunningVersion(), (FirmwareVersion { 2, 1, 0 }));
        EXPECT_EQ (console->getInstallProblem(), "");
        EXPECT_NE (console->getDeviceId(), firstId);   // followed through its re-enumeration
        EXPECT_EQ (console->getDeviceInfo (console->getDeviceId())->firmwareVersion, (FirmwareVersion { 2, 1, 0 }));
        EXPECT_EQ (md5Of (console->getDriveFolder().getChildFile ("archive.tar.gz")), md5Of (archive));
        EXPECT_EQ (console->getCommands(), (std::vector<juce::uint8> { 0x56, 0x4D, 0x55 }));

        EXPECT_EQ (updater->deviceId.get(), -1);
        EXPECT_EQ (updater->flashMode.get(), FirmwareUpdater::FlashMode::Normal);
        EXPECT_EQ (updater->progress.get(), 1.0);
        EXPECT_EQ (updater->getModelUpdater(), nullptr);

        // Starting, then working, then restarting, in that order.
        ASSERT_FALSE (downloadStates.empty());
        EXPECT_EQ (downloadStates.front(), State::Starting);
        EXPECT_NE (std::find (downloadStates.begin(), downloadStates.end(), State::Updating), downloadStates.end());
        EXPECT_EQ (downloadStates.back(), State::Restarting);

        // No figure while the drive mounts, each file's copy from 0 to 1, no figure at the
        // install command, then half-way and onwards while the console restarts, 1 at the end.
        const std::vector<double> milestones { -1.0, 0.0, 1.0, 0.0, 1.0, -1.0, 0.5, 1.0 };
        auto at = progressSeen.begin();

        for (auto m : milestones)
        {
            at = std::find (at, progressSeen.end(), m);
            ASSERT_NE (at, progressSeen.end()) << "progress never reached " << m << " in order";
        }

        EXPECT_EQ (progressSeen.back(), 1.0);
    }

    TEST_F (ConsoleFirmwareUpdate, AMountedVolumeSkipsTheMassStorageCommand)
    {
        serveConsoleManifest();
        SimulatedUpdateConsole::Behaviour b;
        b.mountedAtStart = true;
        start (b);

        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<State> { State::Succeeded });
        EXPECT_FALSE (console->received (0x4D));
    }

    TEST_F (ConsoleFirmwareUpdate, AFullUpdateSendsItsCommandOnceBeforeMassStorage)
    {
        serveConsoleManifest();
        start();

        // The model updater exists as soon as the console is chosen.
        updater->deviceId.set (console->getDeviceId());
        updater->forceFullUpdate();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return ! outcome.empty(); }, 15s));
        EXPECT_EQ (outcome, std::vector<State> { State::Succeeded });
        EXPECT_EQ (console->getCommands(), (std::vector<juce::uint8> { 0x56, 0x52, 0x4D, 0x55 }));
    }

    TEST_F (ConsoleFirmwareUpdate, ADriveWhoseSerialMerelyContainsTheIdIsNotTheConsoles)
    {
        serveConsoleManifest();
        SimulatedUpdateConsole::Behaviour b;
        b.reportedVolumeId = "CD12";        // a short answer
        b.driveSerial = "ABCD1235";
        start (b);

        const auto otherDrive = server.scratchFolder().getChildFile ("other-drive");
        otherDrive.createDirectory();
        console->addOtherVolume (otherDrive, "ABCD1234");

        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<State> { State::Failed });
        EXPECT_TRUE (otherDrive.findChildFiles (juce::File::findFiles, true).isEmpty());
        EXPECT_TRUE (driveIsEmpty());
        EXPECT_FALSE (console->received (0x55));
    }

    TEST_F (ConsoleFirmwareUpdate, AVolumeThatNeverAppearsFailsAtItsLimit)
    {
        serveConsoleManifest();
        SimulatedUpdateConsole::Behaviour b;
        b.mountsOnRequest = false;
        start (b);

        const auto begin = juce::Time::getMillisecondCounter();
        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<State> { State::Failed });
        EXPECT_LT (juce::Time::getMillisecondCounter() - begin, 4000u);   // the 1.5 s volume limit, not the step limit
        EXPECT_TRUE (console->received (0x4D));
        EXPECT_FALSE (console->received (0x55));
    }

    TEST_F (ConsoleFirmwareUpdate, RefusedMassStorageFails)
    {
        serveConsoleManifest();
        SimulatedUpdateConsole::Behaviour b;
        b.massStorageReply = 0x4E;
        start (b);

        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<State> { State::Failed });
        EXPECT_TRUE (driveIsEmpty());
    }

    TEST_F (ConsoleFirmwareUpdate, ASilentConsoleFailsForWantOfItsVolumeId)
    {
        serveConsoleManifest();
        SimulatedUpdateConsole::Behaviour b;
        b.answerCommands = false;
        start (b);

        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<State> { State::Failed });
        EXPECT_EQ (console->getCommands(), (std::vector<juce::uint8> { 0x56, 0x56 }));   // asked twice
    }

    TEST_F (ConsoleFirmwareUpdate, AnArchiveChangedAfterItsCheckNeverReachesTheConsole)
    {
        serveConsoleManifest();
        start();

        // Someone rewrites the downloaded archive while the console switches to mass storage.
        console->onCommand = [this] (juce::uint8 code)
        {
            if (code == 0x4D)
                downloadFolder.getChildFile ("archive.tar.gz").replaceWithText ("tampered");
        };

        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<State> { State::Failed });
        EXPECT_TRUE (driveIsEmpty());
        EXPECT_FALSE (console->received (0x55));
        EXPECT_EQ (console->getRunningVersion(), (FirmwareVersion { 1, 9, 0 }));
    }

    TEST_F (ConsoleFirmwareUpdate, ADeviceTheDispatchDoesNotKnowFailsAtStart)
    {
        serveConsoleManifest();
        start ({}, 3000, 12);

        updater->deviceId.set (console->getDeviceId());
        EXPECT_EQ (updater->getModelUpdater(), nullptr);
        updater->startUpdate();
        EXPECT_EQ (outcome, std::vector<State> { State::Failed });
    }

    TEST_F (ConsoleFirmwareUpdate, PausingHoldsTheWatchdog)
    {
        serveConsoleManifest();
        SimulatedUpdateConsole::Behaviour b;
        b.mountsOnRequest = false;
        start (b);

        updater->deviceId.set (console->getDeviceId());
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return console->received (0x4D); }, 10s));
        updater->paused.set (true);
        testsupport::runMessageLoopFor (2500ms);   // longer than the 1.5 s volume limit
        EXPECT_TRUE (outcome.empty());

        updater->paused.set (false);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return ! outcome.empty(); }, 10s));
        EXPECT_EQ (outcome, std::vector<State> { State::Failed });
    }

    TEST_F (ConsoleFirmwareUpdate, ANewUpdaterStartsIdle)
    {
        serveConsoleManifest();
        start();

        EXPECT_EQ (updater->deviceId.get(), -1);
        EXPECT_EQ (updater->flashMode.get(), FirmwareUpdater::FlashMode::Normal);
        EXPECT_FALSE (updater->paused.get());
        EXPECT_EQ (updater->progress.get(), 0.0);
        EXPECT_TRUE (updater->target.get().isEmpty());

        int changes = 0;
        updater->deviceId.changed.connect ([&] (int) { ++changes; });
        updater->deviceId.set (-1);
        EXPECT_EQ (changes, 0);
    }

    TEST_F (ConsoleFirmwareUpdate, ChoosingNoDeviceDuringTheDownloadDropsTheUpdate)
    {
        serveConsoleManifest();
        start();

        updater->deviceId.set (console->getDeviceId());
        ASSERT_NE (updater->getModelUpdater(), nullptr);
        updater->deviceId.set (-1);
        EXPECT_EQ (updater->getModelUpdater(), nullptr);

        // The download still ends, and nothing reaches the console.
        bool downloadEnded = false;
        data->downloadFinished.connect ([&] { downloadEnded = true; });
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return downloadEnded; }, 10s));
        testsupport::runMessageLoopFor (200ms);
        EXPECT_TRUE (outcome.empty());
        EXPECT_TRUE (console->getCommands().empty());
        EXPECT_TRUE (driveIsEmpty());
    }

    TEST_F (ConsoleFirmwareUpdate, AConsoleThatComesBackUnderTheSameIdIsStillRecognised)
    {
        serveConsoleManifest();
        SimulatedUpdateConsole::Behaviour b;
        b.newIdAfterRestart = false;
        start (b);

        const auto id = console->getDeviceId();
        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<State> { State::Succeeded });
        EXPECT_EQ (console->getDeviceId(), id);
        EXPECT_EQ (console->getRunningVersion(), (FirmwareVersion { 2, 1, 0 }));
    }

    //==============================================================================
    // Every way the download can go wrong ends in a reported failure within its watchdog,
    // with nothing put on the console.
    class ConsoleUpdateFault;

    struct FaultCase
    {
        const char* name;
        std::function<void (ConsoleUpdateFault&)> arrange;
    };

    void PrintTo (const FaultCase& c, std::ostream* os) { *os << c.name; }

    class ConsoleUpdateFault : public ConsoleFirmwareUpdate, public ::testing::WithParamInterface<FaultCase>
    {
    public:
        LoopbackHttpsServer& peer()         { return server; }
        juce::File& theArchive()            { return archive; }
        juce::String& trustedCa()           { return caBundle; }
        juce::String url (const juce::String& f) const { return fwUrl (f); }
    };

    TEST_P (ConsoleUpdateFault, EndsInAClearFailureWithNothingCopied)
    {
        serveConsoleManifest();
        GetParam().arrange (*this);
        start ({}, 2000);

        const auto begin = juce::Time::getMillisecondCounter();
        ASSERT_TRUE (runUpdate (15s)) << GetParam().name;
        EXPECT_EQ (outcome, std::vector<State> { State::Failed }) << GetParam().name;
        EXPECT_LT (juce::Time::getMillisecondCounter() - begin, 8000u) << GetParam().name;

        EXPECT_TRUE (driveIsEmpty()) << GetParam().name;
        EXPECT_FALSE (console->received (0x4D)) << GetParam().name;
        EXPECT_FALSE (console->received (0x55)) << GetParam().name;
        EXPECT_EQ (console->getRunningVersion(), (FirmwareVersion { 1, 9, 0 }));
        EXPECT_EQ (updater->deviceId.get(), -1);
        EXPECT_FALSE (downloadFolder.getChildFile ("archive.tar.gz").exists()) << GetParam().name;
    }

    INSTANTIATE_TEST_SUITE_P (Table, ConsoleUpdateFault, ::testing::Values (
        FaultCase { "archive not found", [] (ConsoleUpdateFault& f) { f.peer().remove ("fw/archive.tar.gz"); } },
        FaultCase { "checksum not found", [] (ConsoleUpdateFault& f) { f.peer().remove ("fw/archive.md5"); } },
        FaultCase { "truncated archive", [] (ConsoleUpdateFault& f)
        {
            LoopbackHttpsServer::Route r;
            r.file = f.theArchive();
            r.truncate = true;
            f.peer().serve ("fw/archive.tar.gz", r);
        } },
        FaultCase { "wrong checksum", [] (ConsoleUpdateFault& f)
        {
            f.peer().serveText ("fw/archive.md5", juce::String::repeatedString ("0", 32));
        } },
        FaultCase { "redirect to plain http", [] (ConsoleUpdateFault& f)
        {
            LoopbackHttpsServer::Route r;
            r.redirectTo = "http://" + f.peer().plainHostAndPort() + "/fw/archive-plain.tar.gz";
            f.peer().serve ("fw/archive.tar.gz", r);
            f.peer().serveFile ("fw/archive-plain.tar.gz", f.theArchive());
        } },
        FaultCase { "untrusted certificate", [] (ConsoleUpdateFault& f)
        {
            f.trustedCa() = LoopbackHttpsServer::untrustedCaFile().getFullPathName();
        } },
        FaultCase { "no answer", [] (ConsoleUpdateFault& f)
        {
            LoopbackHttpsServer::Route r;
            r.file = f.theArchive();
            r.delayMs = 30000;
            f.peer().serve ("fw/archive.tar.gz", r);
        } },
        FaultCase { "stalls mid-body", [] (ConsoleUpdateFault& f)
        {
            LoopbackHttpsServer::Route r;
            r.file = f.theArchive();
            r.stallMs = 30000;
            f.peer().serve ("fw/archive.tar.gz", r);
        } },
        FaultCase { "manifest without the archive", [] (ConsoleUpdateFault& f)
        {
            f.peer().serveText ("manifest.json", R"({"master-version":{"os-version":"2.1.0"}})");
        } },
        FaultCase { "malformed manifest", [] (ConsoleUpdateFault& f)
        {
            f.peer().serveText ("manifest.json", R"({"master-version":{"os-version":"2.1.0", )");
        } },
        FaultCase { "no manifest", [] (ConsoleUpdateFault& f) { f.peer().remove ("manifest.json"); } }),
        namedCases<FaultCase> ([] (const FaultCase& c) { return juce::String (c.name); }));

    //==============================================================================
    struct ManifestVersionCase { const char* name; int productId; bool beta, testing; const char* json; FirmwareVersion expected; };

    void PrintTo (const ManifestVersionCase& c, std::ostream* os) { *os << c.name; }

    class ConsoleManifestVersion : public ::testing::TestWithParam<ManifestVersionCase> {};

    TEST_P (ConsoleManifestVersion, ReadsTheOperatingSystemVersion)
    {
        const auto& c = GetParam();
        EXPECT_EQ (Velmaro2FirmwareUpdater::readManifest (c.beta, c.testing, c.productId, c.json), c.expected) << c.name;
    }

    INSTANTIATE_TEST_SUITE_P (Table, ConsoleManifestVersion, ::testing::Values (
        ManifestVersionCase { "main console", 48, false, false, R"({"master-version":{"os-version":"2.1.0"}})", { 2, 1, 0 } },
        ManifestVersionCase { "compact console", 79, false, false, R"({"master-version":{"os-version":"1.4.2"}})", { 1, 4, 2 } },
        ManifestVersionCase { "streamer", 56, false, false, R"({"plektra-manifest":{"main-version":{"os-version":"3.0.1"}}})", { 3, 0, 1 } },
        ManifestVersionCase { "streamer ignores top level", 56, false, false, R"({"master-version":{"os-version":"3.0.1"}})", {} },
        ManifestVersionCase { "testing channel", 48, false, true, R"({"testing-version":{"os-version":"2.2.0"},"master-version":{"os-version":"2.1.0"}})", { 2, 2, 0 } },
        ManifestVersionCase { "closed beta", 48, true, true, R"({"closedbeta-version":{"os-version":"2.3.0"}})", { 2, 3, 0 } },
        ManifestVersionCase { "beta", 48, true, false, R"({"beta-version":{"os-version":"2.4.0"}})", { 2, 4, 0 } },
        ManifestVersionCase { "empty text", 48, false, false, "", {} },
        ManifestVersionCase { "not json", 48, false, false, "<html>Not found</html>", {} },
        ManifestVersionCase { "channel missing", 48, false, false, R"({"beta-version":{"os-version":"2.4.0"}})", {} },
        ManifestVersionCase { "version missing", 48, false, false, R"({"master-version":{"os-URL":"h/p"}})", {} },
        ManifestVersionCase { "version not text", 48, false, false, R"({"master-version":{"os-version":2.1}})", {} }),
        namedCases<ManifestVersionCase> ([] (const ManifestVersionCase& c) { return juce::String (c.name); }));
}
