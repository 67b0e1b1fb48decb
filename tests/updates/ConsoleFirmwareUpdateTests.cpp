#include "peers/SimulatedConsole.h"
#include "transport/hid/HidDevices.h"
#include "updates/UpdateServerFixture.h"
#include "updates/GenericFirmwareUpdater.h"
#include "updates/firmware/HidFirmwareDevices.h"
#include "updates/manifests/UpdateManifests.h"

#include "support/CaseNames.h"

namespace
{
    using namespace std::chrono_literals;
    using ConsoleUpdaterState = FirmwareUpdater::State;
    using Behaviour = peers::SimulatedConsole::UpdateBehaviour;

    /** The update as the application runs it: the simulated console on a simulated HID bus,
        reached through the application's HID registry, its drive among the computer's. */
    class ConsoleFirmwareUpdate : public UpdateServerFixture
    {
    protected:
        void SetUp() override
        {
            UpdateServerFixture::SetUp();
            setHidVendorIds (HidVendorIds {});
        }

        void TearDown() override
        {
            updater.reset();
            adapter.reset();
            registry.reset();
            console.reset();
        }

        void start (Behaviour behaviour = {}, juce::uint32 downloadWatchdogMs = 8000)
        {
            // What the application does at start-up: fetch the manifests from the update server.
            UpdateServerSettings settings { server.hostAndPort(), server.clientOptions() };
            manifests = fetchUpdateManifests (settings);

            auto options = downloadOptions (downloadWatchdogMs);
            options.https.caBundle = caBundle.isNotEmpty() ? caBundle : options.https.caBundle;
            data = std::make_unique<FirmwareDataOTA> (true, manifests.devices, manifests.mainConsole,
                                                      manifests.compactConsole, false, false, options);

            peers::SimulatedConsole::Options c;
            c.productId = 48;
            c.serialNumber = "VLT2-000123";
            c.shape = peers::ConsoleTreeShape::small();
            c.firmwareVersion = { 1, 9, 0 };
            c.update = behaviour;
            console = std::make_unique<peers::SimulatedConsole> (bus, c);

            // The registry lists what is plugged from its first scan on.
            registry = std::make_unique<HidDevices> (bus->createBackend());
            adapter = std::make_unique<HidFirmwareDevices> (*registry);
            EXPECT_TRUE (adapter->getDeviceInfo (console->getDeviceId()).has_value());

            GenericFirmwareUpdater::Options o;
            o.makerVendorId = getHidVendorIds().maker;
            o.consoleTiming = peers::SimulatedConsole::quickUpdateTiming (1500);
            o.consoleTiming.stepLimitMs = stepLimitMs;
            updater = std::make_unique<GenericFirmwareUpdater> (adapter.get(), data.get(), console.get(), o);

            updater->finished.connect ([this] (ConsoleUpdaterState s) { outcome.push_back (s); });
            updater->stateChanged.connect ([this] (ConsoleUpdaterState s) { states.push_back (s); });
            updater->downloadStateChanged.connect ([this] (ConsoleUpdaterState s) { downloadStates.push_back (s); });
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
        /** The console updater's limit for each step. */
        juce::uint32 stepLimitMs = 8000;
        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        std::unique_ptr<peers::SimulatedConsole> console;
        std::unique_ptr<HidDevices> registry;
        std::unique_ptr<HidFirmwareDevices> adapter;
        std::unique_ptr<FirmwareDataOTA> data;
        std::unique_ptr<GenericFirmwareUpdater> updater;
        std::vector<ConsoleUpdaterState> outcome, states, downloadStates;
        std::vector<double> progressSeen;
    };

    TEST_F (ConsoleFirmwareUpdate, InstallsTheVerifiedArchiveAndTheConsoleComesBackUpdated)
    {
        serveConsoleManifest();
        start();

        EXPECT_EQ (Velmaro2FirmwareUpdater::readManifest (false, false, 48, manifests.mainConsole), (FirmwareVersion { 2, 1, 0 }));
        EXPECT_EQ (data->getVersionForDevice (48), (FirmwareVersion { 2, 1, 0 }));

        const auto id = console->getDeviceId();
        EXPECT_EQ (adapter->getDeviceInfo (id)->firmwareVersion, (FirmwareVersion { 1, 9, 0 }));

        ASSERT_TRUE (runUpdate());
        ASSERT_EQ (outcome, std::vector<ConsoleUpdaterState> { ConsoleUpdaterState::Succeeded }) << console->getInstallProblem();

        // The console checked the package on its drive and now runs what the manifest named;
        // the registry lists it again under the same identity, with that version.
        EXPECT_EQ (console->getFirmwareVersion(), (FirmwareVersion { 2, 1, 0 }));
        EXPECT_EQ (console->getInstallProblem(), "");
        EXPECT_EQ (console->getDeviceId(), id);
        ASSERT_TRUE (adapter->getDeviceInfo (id).has_value());
        EXPECT_EQ (adapter->getDeviceInfo (id)->firmwareVersion, (FirmwareVersion { 2, 1, 0 }));
        EXPECT_FALSE (console->isDriveMounted());
        EXPECT_EQ (md5Of (console->getDriveFolder().getChildFile ("archive.tar.gz")), md5Of (archive));
        EXPECT_EQ (console->getUpdateCommands(), (std::vector<std::uint8_t> { 0x56, 0x4D, 0x55 }));

        EXPECT_EQ (updater->deviceId.get(), -1);
        EXPECT_EQ (updater->flashMode.get(), FirmwareUpdater::FlashMode::Normal);
        EXPECT_EQ (updater->progress.get(), 1.0);
        EXPECT_EQ (updater->getModelUpdater(), nullptr);

        // Starting, then working, then restarting, in that order.
        ASSERT_FALSE (downloadStates.empty());
        EXPECT_EQ (downloadStates.front(), ConsoleUpdaterState::Starting);
        EXPECT_NE (std::find (downloadStates.begin(), downloadStates.end(), ConsoleUpdaterState::Updating), downloadStates.end());
        EXPECT_EQ (downloadStates.back(), ConsoleUpdaterState::Restarting);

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
        Behaviour b;
        b.mountedAtStart = true;
        start (b);

        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<ConsoleUpdaterState> { ConsoleUpdaterState::Succeeded });
        EXPECT_FALSE (console->hasReceivedUpdateCommand (0x4D));
    }

    TEST_F (ConsoleFirmwareUpdate, AFullUpdateSendsItsCommandOnceBeforeMassStorage)
    {
        serveConsoleManifest();
        start();

        // The model updater exists as soon as the console is chosen.
        updater->deviceId.set (console->getDeviceId());
        updater->forceFullUpdate();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return ! outcome.empty(); }, 30s));
        EXPECT_EQ (outcome, std::vector<ConsoleUpdaterState> { ConsoleUpdaterState::Succeeded });
        EXPECT_EQ (console->getUpdateCommands(), (std::vector<std::uint8_t> { 0x56, 0x52, 0x4D, 0x55 }));
    }

    TEST_F (ConsoleFirmwareUpdate, ADriveWhoseSerialMerelyContainsTheIdIsNotTheConsoles)
    {
        serveConsoleManifest();
        Behaviour b;
        b.reportedVolumeId = "CD12";   // a short answer
        b.driveSerial = "ABCD1235";
        start (b);

        const auto otherDrive = server.scratchFolder().getChildFile ("other-drive");
        otherDrive.createDirectory();
        console->addOtherVolume (otherDrive, "ABCD1234");

        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<ConsoleUpdaterState> { ConsoleUpdaterState::Failed });
        EXPECT_TRUE (otherDrive.findChildFiles (juce::File::findFiles, true).isEmpty());
        EXPECT_TRUE (driveIsEmpty());
        EXPECT_FALSE (console->hasReceivedUpdateCommand (0x55));
    }

    TEST_F (ConsoleFirmwareUpdate, AVolumeThatNeverAppearsFailsAtItsLimit)
    {
        serveConsoleManifest();
        Behaviour b;
        b.mountsOnRequest = false;
        // The 1.5 s volume limit ends it, not the step limit: an end within half of that
        // limit, however slow the machine.
        stepLimitMs = 120000;
        start (b);

        const auto begin = juce::Time::getMillisecondCounter();
        ASSERT_TRUE (runUpdate (90s));
        EXPECT_EQ (outcome, std::vector<ConsoleUpdaterState> { ConsoleUpdaterState::Failed });
        EXPECT_LT (juce::Time::getMillisecondCounter() - begin, 60000u);
        EXPECT_EQ (updater->failureReason.get(), "console did not answer");
        EXPECT_TRUE (console->hasReceivedUpdateCommand (0x4D));
        EXPECT_FALSE (console->hasReceivedUpdateCommand (0x55));
    }

    TEST_F (ConsoleFirmwareUpdate, RefusedMassStorageFails)
    {
        serveConsoleManifest();
        Behaviour b;
        b.massStorageReply = 0x4E;
        start (b);

        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<ConsoleUpdaterState> { ConsoleUpdaterState::Failed });
        EXPECT_EQ (updater->failureReason.get(), "console drive not opened");
        EXPECT_TRUE (driveIsEmpty());
    }

    TEST_F (ConsoleFirmwareUpdate, ASilentConsoleFailsForWantOfItsVolumeId)
    {
        serveConsoleManifest();
        Behaviour b;
        b.answerCommands = false;
        start (b);

        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<ConsoleUpdaterState> { ConsoleUpdaterState::Failed });
        EXPECT_EQ (console->getUpdateCommands(), (std::vector<std::uint8_t> { 0x56, 0x56 }));   // asked twice
        EXPECT_EQ (updater->failureReason.get(), "console drive unreadable");
    }

    TEST_F (ConsoleFirmwareUpdate, AnArchiveChangedAfterItsCheckNeverReachesTheConsole)
    {
        serveConsoleManifest();
        start();

        // Someone rewrites the downloaded archive while the console switches to mass storage.
        console->setUpdateCommandObserver ([this] (std::uint8_t code) {
            if (code == 0x4D)
                downloadFolder.getChildFile ("archive.tar.gz").replaceWithText ("tampered");
        });

        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<ConsoleUpdaterState> { ConsoleUpdaterState::Failed });
        EXPECT_TRUE (driveIsEmpty());
        EXPECT_FALSE (console->hasReceivedUpdateCommand (0x55));
        EXPECT_EQ (console->getFirmwareVersion(), (FirmwareVersion { 1, 9, 0 }));
    }

    TEST_F (ConsoleFirmwareUpdate, ADeviceTheDispatchDoesNotKnowFailsAtStart)
    {
        serveConsoleManifest();
        start ({}, 3000);

        // A device of the maker's that the registry admits but no firmware updater handles.
        peers::SimulatedHidDeviceSpec other;
        other.productId = 0x03;
        other.serialNumber = "K-000007";
        bus->plug (other);

        const int id = hashDeviceIdentity (getHidVendorIds().maker, 0x03, "K-000007");
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return adapter->getDeviceInfo (id).has_value(); }, 30s));

        updater->deviceId.set (id);
        EXPECT_EQ (updater->getModelUpdater(), nullptr);
        updater->startUpdate();
        EXPECT_EQ (outcome, std::vector<ConsoleUpdaterState> { ConsoleUpdaterState::Failed });
        EXPECT_EQ (updater->failureReason.get(), "device not supported");
    }

    TEST_F (ConsoleFirmwareUpdate, PausingHoldsTheWatchdog)
    {
        serveConsoleManifest();
        Behaviour b;
        b.mountsOnRequest = false;
        start (b);

        updater->deviceId.set (console->getDeviceId());
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return console->hasReceivedUpdateCommand (0x4D); }, 30s));
        updater->paused.set (true);
        testsupport::runMessageLoopFor (2500ms);   // longer than the 1.5 s volume limit
        EXPECT_TRUE (outcome.empty());

        updater->paused.set (false);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return ! outcome.empty(); }, 30s));
        EXPECT_EQ (outcome, std::vector<ConsoleUpdaterState> { ConsoleUpdaterState::Failed });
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
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return downloadEnded; }, 30s));
        testsupport::runMessageLoopFor (200ms);
        EXPECT_TRUE (outcome.empty());
        EXPECT_TRUE (console->getUpdateCommands().empty());
        EXPECT_TRUE (driveIsEmpty());
    }

    TEST_F (ConsoleFirmwareUpdate, AConsoleThatComesBackUnderANewIdIsFollowed)
    {
        serveConsoleManifest();
        Behaviour b;
        b.productIdAfterInstall = 0x37;   // still a main console: a new device id, the same serial number
        start (b);

        const auto firstId = console->getDeviceId();
        ASSERT_TRUE (runUpdate());
        EXPECT_EQ (outcome, std::vector<ConsoleUpdaterState> { ConsoleUpdaterState::Succeeded }) << console->getInstallProblem();

        const auto newId = console->getDeviceId();
        EXPECT_NE (newId, firstId);
        EXPECT_FALSE (adapter->getDeviceInfo (firstId).has_value());
        ASSERT_TRUE (adapter->getDeviceInfo (newId).has_value());
        EXPECT_EQ (adapter->getDeviceInfo (newId)->firmwareVersion, (FirmwareVersion { 2, 1, 0 }));
        EXPECT_EQ (updater->deviceId.get(), -1);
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
        peers::LoopbackHttpsServer& peer() { return server; }
        juce::File& theArchive() { return archive; }
        juce::String& trustedCa() { return caBundle; }
        juce::String url (const juce::String& f) const { return fwUrl (f); }
    };

    TEST_P (ConsoleUpdateFault, EndsInAClearFailureWithNothingCopied)
    {
        serveConsoleManifest();
        GetParam().arrange (*this);
        start ({}, 2000);

        // The download's watchdog (2 s) ends a server that does not answer or stalls, not the
        // server itself: every fault ends within half the server's silence, however slow the
        // machine.
        const auto begin = juce::Time::getMillisecondCounter();
        ASSERT_TRUE (runUpdate (90s)) << GetParam().name;
        EXPECT_EQ (outcome, std::vector<ConsoleUpdaterState> { ConsoleUpdaterState::Failed }) << GetParam().name;
        EXPECT_LT (juce::Time::getMillisecondCounter() - begin, 60000u) << GetParam().name;

        EXPECT_TRUE (driveIsEmpty()) << GetParam().name;
        EXPECT_FALSE (console->hasReceivedUpdateCommand (0x4D)) << GetParam().name;
        EXPECT_FALSE (console->hasReceivedUpdateCommand (0x55)) << GetParam().name;
        EXPECT_EQ (console->getFirmwareVersion(), (FirmwareVersion { 1, 9, 0 }));
        EXPECT_EQ (updater->deviceId.get(), -1);
        EXPECT_FALSE (downloadFolder.getChildFile ("archive.tar.gz").exists()) << GetParam().name;
    }

    // clang-format off
    INSTANTIATE_TEST_SUITE_P (Table, ConsoleUpdateFault, ::testing::Values (
        FaultCase { "archive not found", [] (ConsoleUpdateFault& f) { f.peer().remove ("fw/archive.tar.gz"); } },
        FaultCase { "checksum not found", [] (ConsoleUpdateFault& f) { f.peer().remove ("fw/archive.md5"); } },
        FaultCase { "truncated archive", [] (ConsoleUpdateFault& f)
        {
            peers::LoopbackHttpsServer::Route r;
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
            peers::LoopbackHttpsServer::Route r;
            r.redirectTo = "http://" + f.peer().plainHostAndPort() + "/fw/archive-plain.tar.gz";
            f.peer().serve ("fw/archive.tar.gz", r);
            f.peer().serveFile ("fw/archive-plain.tar.gz", f.theArchive());
        } },
        FaultCase { "untrusted certificate", [] (ConsoleUpdateFault& f)
        {
            f.trustedCa() = peers::LoopbackHttpsServer::untrustedCaFile().getFullPathName();
        } },
        FaultCase { "no answer", [] (ConsoleUpdateFault& f)
        {
            peers::LoopbackHttpsServer::Route r;
            r.file = f.theArchive();
            r.delayMs = 120000;
            f.peer().serve ("fw/archive.tar.gz", r);
        } },
        FaultCase { "stalls mid-body", [] (ConsoleUpdateFault& f)
        {
            peers::LoopbackHttpsServer::Route r;
            r.file = f.theArchive();
            r.stallMs = 120000;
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
        testsupport::namedCases<FaultCase> ([] (const FaultCase& c) { return juce::String (c.name); }));
    // clang-format on

    //==============================================================================
    struct ManifestVersionCase
    {
        const char* name;
        int productId;
        bool beta, testing;
        const char* json;
        FirmwareVersion expected;
    };

    void PrintTo (const ManifestVersionCase& c, std::ostream* os) { *os << c.name; }

    class ConsoleManifestVersion : public ::testing::TestWithParam<ManifestVersionCase>
    {};

    TEST_P (ConsoleManifestVersion, ReadsTheOperatingSystemVersion)
    {
        const auto& c = GetParam();
        EXPECT_EQ (Velmaro2FirmwareUpdater::readManifest (c.beta, c.testing, c.productId, c.json), c.expected) << c.name;
    }

    // clang-format off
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
        testsupport::namedCases<ManifestVersionCase> ([] (const ManifestVersionCase& c) { return juce::String (c.name); }));
    // clang-format on
}
