// The video console's firmware updater against real peers on loopback: the update server
// (HTTPS with a test CA), OpenSSH's sshd serving the console's tree, and the simulated video
// console taking the install request. Most tests play discovery's cycles themselves; the
// ones named "...ThroughDiscovery" broadcast, so run them only inside scripts/in-sandbox.

#include "core/FirmwareVersion.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/ConsoleDrives.h"
#include "peers/SimulatedConsole.h"
#include "peers/LoopbackHttpsServer.h"
#include "peers/LoopbackSshd.h"
#include "peers/QuietVideoConsoles.h"
#include "peers/SimulatedVideoConsole.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"
#include "support/TempFolder.h"
#include "updates/firmware/HidFirmwareDevices.h"
#include "updates/firmware/videoconsole/QuenlorFirmwareUpdater.h"
#include "updates/manifests/UpdateManifests.h"
#include "updates/net/VerifiedDownload.h"
#include "app/firmware/FirmwareUpdateRows.h"
#include "app/firmware/FirmwareUpdateWindow.h"
#include "app/firmware/UpdateRequiredTexts.h"
#include "support/Snapshot.h"
#include "devices/videoconsole/discovery/NetworkAdapters.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    using UpdaterState = FirmwareUpdater::State;
    using Ending = peers::SimulatedVideoConsole::UpdateScript::Ending;
    using Peer = peers::VideoConsoleDiscoveryPeer;

    bool until (const std::function<bool()>& condition, int ms)
    {
        return testsupport::runMessageLoopUntil (condition, std::chrono::milliseconds (ms));
    }

    juce::var channelEntry (const juce::String& version, const juce::String& url, const juce::String& md5)
    {
        auto* entry = new juce::DynamicObject();

        if (version.isNotEmpty())
            entry->setProperty ("full-version", version);

        if (url.isNotEmpty())
            entry->setProperty ("full-URL", url);

        if (md5.isNotEmpty())
            entry->setProperty ("full-md5", md5);

        return entry;
    }

    juce::String manifestText (const std::vector<std::pair<juce::String, juce::var>>& channels, const juce::String& minimum)
    {
        auto* root = new juce::DynamicObject();

        for (const auto& [key, entry] : channels)
            root->setProperty (key, entry);

        if (minimum.isNotEmpty())
            root->setProperty ("minimum-version-corvane", channelEntry (minimum, {}, {}));

        return juce::JSON::toString (juce::var (root));
    }

    juce::MemoryBlock imageBytes (int seed, size_t size)
    {
        juce::MemoryBlock block (size);
        juce::Random random (seed);
        random.fillBitsRandomly (block.getData(), block.getSize());
        return block;
    }

    /** The reference versions are process-wide: a test that lets the updater store them
        leaves them empty, as every other test expects. */
    struct ReferenceSlots
    {
        ~ReferenceSlots()
        {
            for (auto slot : { false, true })
            {
                setReferenceVersionAlt ({}, slot);
                setReferenceVersion ({}, slot);
            }
        }
    };

    /** The update server with the three images and both manifests. */
    struct UpdateServer
    {
        UpdateServer()
        {
            serveImage ("/images/vlz.fwupd", 1, standard, standardMd5);
            serveImage ("/images/vlz-beta.fwupd", 2, beta, betaMd5);
            serveImage ("/images/vlzpeska.fwupd", 3, variant, variantMd5);

            standardManifest = manifestText ({ { "master-version", channelEntry ("1.3.0.5", url ("/images/vlz.fwupd"), standardMd5) },
                                               { "beta-version", channelEntry ("1.4.0.1", url ("/images/vlz-beta.fwupd"), betaMd5) } },
                                             "1.0.0");
            variantManifest = manifestText ({ { "master-version", channelEntry ("1.3.0.7", url ("/images/vlzpeska.fwupd"), variantMd5) } },
                                            "1.0.2");
            serveManifests();
        }

        void serveManifests()
        {
            server.serveText ("/vlz/vlz-update-manifest.json", standardManifest);
            server.serveText ("/vlz/vlzpeska-update-manifest.json", variantManifest);
        }

        juce::String url (const juce::String& path) const { return "https://" + server.hostAndPort() + path; }

        void serveImage (const juce::String& path, int seed, juce::File& file, juce::String& md5, size_t size = 300000)
        {
            file = server.scratchFolder().getChildFile (path.fromLastOccurrenceOf ("/", false, false));
            const auto bytes = imageBytes (seed, size);
            file.replaceWithData (bytes.getData(), bytes.getSize());
            md5 = md5OfFile (file);
            server.serveFile (path, file);
        }

        UpdateServerSettings settings() const { return { server.hostAndPort(), server.clientOptions() }; }

        peers::LoopbackHttpsServer server;
        juce::File standard, beta, variant;
        juce::String standardMd5, betaMd5, variantMd5;
        juce::String standardManifest, variantManifest;
    };

    /** The whole road: the server, sshd and the simulated console at one 127.0.0.x, and the
        application's session with its updater. Adjust before start(). */
    struct UpdateRoad
    {
        UpdateRoad()
        {
            s.videoConsoles = peers::quietVideoConsoles();
            auto& device = s.videoConsoles.device;
            device.sftp.privateKeyFile = sshd.getClientKeyFile();
            device.sftp.baseFolder = sshd.getRoot().getFullPathName();
            device.sftp.knownHostsFile = sshd.getKnownHostsFile();
            device.sftp.port = sshd.getPort();
            device.sftpUser = sshd.getUserName();

            auto& updates = s.videoConsoles.updates;
            updates.server = images.settings();
            updates.downloadFolder = downloads;
            updates.legacyTickMs = 10;
            updates.watchdogMs = 20000;

            script.servedRoot = sshd.getRoot();
            script.stepMs = 150;
            script.restartMs = 200;
        }

        ~UpdateRoad()
        {
            links.clear();
            s.session.reset();
            testsupport::drainMessageLoop();
            downloads.getParentDirectory().deleteRecursively();
        }

        /** Starts the console, the session and its updater; with played discovery the
            console is listed at once. */
        void start (bool realDiscovery = false)
        {
            ASSERT_TRUE (consoleStarted);
            ASSERT_TRUE (sshd.isRunning());
            ASSERT_TRUE (images.server.isRunning());
            script.runningVersion = version;

            if (updatesAtStart)
                console.takeUpdates (script);

            if (realDiscovery)
                s.videoConsoles.discovery = {};

            s.start();
            auto& u = updater();
            links.emplace_back (u.stateChanged.connect ([this] (UpdaterState st) { started.push_back (st); }));
            links.emplace_back (u.finished.connect ([this] (UpdaterState st) { ended.push_back (st); }));
            links.emplace_back (u.progress.changed.connect ([this] (double p) { progressSeen.push_back (p); }));

            if (! realDiscovery)
                announce();
        }

        juce::String reply (const juce::String& runningVersion) const
        {
            return Peer::replyXml ("Update bench", serial, runningVersion, updateMode, model);
        }

        void announce() { discovery().applyReplies ({ { sshd.getAddress(), reply (version), QuenlorDevices::ethernet } }); }

        QuenlorDevices& discovery() { return s.session->getVideoConsoles().getDiscovery(); }
        QuenlorFirmwareUpdater& updater() { return s.session->getVideoConsoles().getFirmwareUpdater(); }
        int key() const { return QuenlorDevices::parseIPv4 (sshd.getAddress()); }

        /** Runs one update as the window does; false when it did not end in time. */
        bool update (const juce::String& channel, int timeoutMs = 20000)
        {
            const auto before = ended.size();
            updater().deviceId.set (key());
            updater().startUpdate (channel);
            return until ([&] { return ended.size() > before; }, timeoutMs);
        }

        /** What every outcome leaves. */
        void expectIdleAfterwards()
        {
            EXPECT_EQ (updater().deviceId.get(), -1);
            EXPECT_EQ (updater().progress.get(), 1.0);
            EXPECT_FALSE (updater().isClientActive());
            EXPECT_EQ (updater().getWorkerState(), QuenlorFirmwareUpdater::Idle);
        }

        juce::File uploaded (const juce::String& name = "quenlor.fwupd") const { return sshd.getTmpFolder().getChildFile (name); }
        juce::File localImage() const { return downloads.getChildFile ("quenlor.fwupd"); }

        ReferenceSlots referenceSlots;
        UpdateServer images;
        // The console takes a free 127.0.0.x (tests run side by side); sshd serves there too.
        peers::SimulatedVideoConsole console;
        const bool consoleStarted = console.start();
        peers::LoopbackSshd sshd { console.getAddress() };
        peers::SimulatedVideoConsole::UpdateScript script;
        juce::File downloads = testsupport::createUniqueTempFolder ("velmaro-video-fw").getChildFile ("downloads");

        juce::String version { "1.2.3" }, updateMode, serial { "QNL-0042" };
        int model = 0;
        /** False when the device object's link is to be accepted first. */
        bool updatesAtStart = true;

        std::vector<UpdaterState> started, ended;
        std::vector<double> progressSeen;
        std::vector<sigslot::scoped_connection> links;

        testsupport::SessionOnSimulatedBus s;
    };

    void expectOnlyLoopback()
    {
        for (const auto& n : NetworkAdapters::listInterfaceNames())
            ASSERT_EQ (n, "lo") << "discovery broadcasts on every interface: run this test inside scripts/in-sandbox";
    }
}

//==============================================================================
// Rules without a console: the manifests are read, nothing else is reached.

TEST (VideoConsoleFirmwareRules, UpdateAvailabilityFollowsTheChannelsVersionAndBuild)
{
    ReferenceSlots slots;
    peers::LoopbackHttpsServer server;
    server.serveText ("/vlz/vlz-update-manifest.json",
                      manifestText ({ { "master-version", channelEntry ("1.2.3.40", "x", "y") },
                                      { "beta-version", channelEntry ("2.0.0", "x", "y") },
                                      { "testing-version", channelEntry ("not a version", "x", "y") } },
                                    {}));
    server.serveText ("/vlz/vlzpeska-update-manifest.json",
                      manifestText ({ { "master-version", channelEntry ("1.3.0.5", "x", "y") } }, {}));

    QuenlorDevices devices (peers::quietDiscovery());
    QuenlorFirmwareUpdater::Options options;
    options.server = { server.hostAndPort(), server.clientOptions() };
    QuenlorFirmwareUpdater updater (&devices, {}, options);

    struct Row
    {
        const char* console;
        const char* channel;
        bool variant;
        bool expected;
    };

    const Row rows[] = {
        { "1.2.3", "master-version", false, false },      // no build on the console
        { "1.2.3.39", "master-version", false, true },    // lower build
        { "1.2.3.40", "master-version", false, false },   // same build
        { "1.2.3.41", "master-version", false, false },
        { "1.2.4", "master-version", false, false },   // newer than 1.2.3 build 40
        { "1.2.2.900", "master-version", false, true },
        { "0.9.9", "master-version", false, true },
        { "1.2.2", "no-such-version", false, true },   // unknown key: channel 0
        { "1.2.3", "Master-Version", false, false },   // compared exactly: channel 0 too
        { "1.9.9", "beta-version", false, true },
        { "2.0.0", "beta-version", false, false },
        { "1.2.3", "master-version", true, true },   // the variant's manifest
        { "1.3.0.5", "master-version", true, false },
        { "1.0.0", "testing-version", false, false },       // the offer does not read
        { "1.0.0", "development-version", false, false },   // no offer on that channel
        { "one", "master-version", false, false },          // the console's version does not read
        { "", "master-version", false, false },
    };

    for (const auto& row : rows)
        EXPECT_EQ (updater.isUpdateAvailable (row.console, row.channel, row.variant), row.expected)
            << row.console << " on " << row.channel << (row.variant ? " (variant)" : "");
}

TEST (VideoConsoleFirmwareRules, ProgressReportsEndFailOrContinueTheInstall)
{
    using Arg = juce::OSCArgument;

    struct Row
    {
        const char* what;
        std::vector<Arg> arguments;
        int percent;
        bool done, failed;
    };

    const juce::String text ("firmware");
    const std::vector<Row> rows = {
        { "installed", { Arg (text), Arg (100), Arg (juce::String ("Install OK")) }, 100, true, false },
        { "100 while installing", { Arg (text), Arg (100), Arg (juce::String ("Installing")) }, 100, false, false },
        { "99 installed", { Arg (text), Arg (99), Arg (juce::String ("Install OK")) }, 99, false, false },
        { "downloading", { Arg (text), Arg (40), Arg (juce::String ("Downloading")) }, 40, false, false },
        { "another status", { Arg (text), Arg (10), Arg (juce::String ("Install failed")) }, 10, false, true },
        { "status of another case", { Arg (text), Arg (10), Arg (juce::String ("installing")) }, 10, false, true },
        { "no status", { Arg (text), Arg (50) }, 50, false, true },
        { "status not a text", { Arg (text), Arg (50), Arg (7) }, 50, false, true },
        { "percent not an int", { Arg (text), Arg (juce::String ("50")), Arg (juce::String ("Installing")) }, 0, false, false },
        { "nothing", {}, 0, false, true },
    };

    for (const auto& row : rows)
    {
        juce::OSCMessage m { juce::OSCAddressPattern (QuenlorFirmwareUpdater::progressAddress) };

        for (const auto& a : row.arguments)
            m.addArgument (a);

        const auto report = QuenlorFirmwareUpdater::readProgressReport (m);
        EXPECT_EQ (report.percent, row.percent) << row.what;
        EXPECT_EQ (report.done, row.done) << row.what;
        EXPECT_EQ (report.failed, row.failed) << row.what;
    }
}

TEST (VideoConsoleFirmwareRules, ConsolesAtOneZeroZeroOrUnreadableAreLegacy)
{
    const std::pair<const char*, bool> rows[] = {
        { "1.0.0", true },
        { "1.0.0.999", true },
        { "0.9.9", true },
        { "1.0.1", false },
        { "1.1.0", false },
        { "2.0.0", false },
        { "garbage", true },
        { "", true },
        { "1.0", true },
    };

    for (const auto& [version, legacy] : rows)
        EXPECT_EQ (QuenlorFirmwareUpdater::isLegacyVersion (version), legacy) << version;

    using W = QuenlorFirmwareUpdater;
    const std::pair<int, UpdaterState> states[] = {
        { W::Idle, UpdaterState::Idle },
        { W::Preparing, UpdaterState::Starting },
        { W::Downloading, UpdaterState::Starting },
        { W::Uploading, UpdaterState::Updating },
        { W::Installing, UpdaterState::Updating },
        { W::Failed, UpdaterState::Failed },
        { W::Succeeded, UpdaterState::Succeeded },
        { 7, UpdaterState::Idle },
        { -1, UpdaterState::Idle },
    };

    for (const auto& [worker, state] : states)
        EXPECT_EQ (W::toPublicState (worker), state) << worker;
}

TEST (VideoConsoleFirmwareRules, ManifestsThatCannotBeReadLeaveNoOfferAndKeepTheStoredMinimum)
{
    struct Row
    {
        const char* what;
        int status;
        juce::String body;
        bool trusted;
        bool reachable;
    };

    const Row rows[] = {
        { "404", 404, "{}", true, true },
        { "not JSON", 200, "<html>update</html>", true, true },
        { "untrusted CA", 200, {}, false, true },
        { "unreachable", 200, {}, true, false },
    };

    for (const auto& row : rows)
    {
        ReferenceSlots slots;
        setReferenceVersionAlt ("1.2.07.1190", false);
        setReferenceVersionAlt ("1.2.07.1190", true);

        UpdateServer images;
        auto& server = images.server;

        if (row.body.isNotEmpty())
            for (const auto* path : { "/vlz/vlz-update-manifest.json", "/vlz/vlzpeska-update-manifest.json" })
            {
                peers::LoopbackHttpsServer::Route route;
                route.body = row.body;
                route.status = row.status;
                server.serve (path, route);
            }

        QuenlorDevices devices (peers::quietDiscovery());
        QuenlorFirmwareUpdater::Options options;
        options.server = images.settings();

        if (! row.trusted)
            options.server.https.caBundle = peers::LoopbackHttpsServer::untrustedCaFile().getFullPathName();

        if (! row.reachable)
            options.server.updateServer = "127.0.0.1:1";

        QuenlorFirmwareUpdater updater (&devices, {}, options);

        EXPECT_FALSE (updater.isUpdateAvailable ("0.0.1", "master-version", false)) << row.what;
        EXPECT_FALSE (updater.isUpdateAvailable ("0.0.1", "master-version", true)) << row.what;
        EXPECT_TRUE (updater.getOffer (0, false).url.isEmpty()) << row.what;
        EXPECT_TRUE (isVersionBelowReferenceAlt ("1.2.07.1189", false)) << row.what << ": start-up's minimum stays";
        EXPECT_TRUE (isVersionBelowReferenceAlt ("1.2.07.1189", true)) << row.what;
    }

    // Read, the manifests replace it: the standard and the variant minimum each in its slot.
    ReferenceSlots slots;
    UpdateServer images;
    QuenlorDevices devices (peers::quietDiscovery());
    QuenlorFirmwareUpdater::Options options;
    options.server = images.settings();
    QuenlorFirmwareUpdater updater (&devices, {}, options);

    EXPECT_EQ (updater.getOffer (0, false).version, "1.3.0.5");
    EXPECT_EQ (updater.getOffer (0, true).md5, images.variantMd5);
    EXPECT_EQ (updater.getOffer (1, false).url, images.url ("/images/vlz-beta.fwupd"));
    EXPECT_TRUE (updater.getOffer (2, false).version.isEmpty());
    EXPECT_TRUE (isVersionBelowReferenceAlt ("1.0.1.5", true));
    EXPECT_FALSE (isVersionBelowReferenceAlt ("1.0.1.5", false));
}

TEST (VideoConsoleFirmwareRules, AnEmptyServerFetchesNothing)
{
    ReferenceSlots slots;
    setReferenceVersionAlt ("1.2.07.1190", false);
    UpdateServer images;

    QuenlorDevices devices (peers::quietDiscovery());
    QuenlorFirmwareUpdater updater (&devices, {}, {});

    EXPECT_EQ (images.server.requestedPaths().size(), 0);
    EXPECT_FALSE (updater.isUpdateAvailable ("0.0.1", "master-version", false));
    EXPECT_TRUE (isVersionBelowReferenceAlt ("1.2.07.1189", false));
}

//==============================================================================
// The road.

TEST (VideoConsoleFirmwareUpdate, AConsoleIsUpdatedAndComesBackWithTheNewVersionThroughDiscovery)
{
    peers::DiscoveryTestLock discoveryLock;
    expectOnlyLoopback();

    UpdateRoad road;
    road.script.restartMs = 4000;
    // Every answer names the release channel: a later answer without it would empty the
    // record's, and on a slow machine the test may read the record after the second answer.
    road.updateMode = "master-version";
    Peer answers (road.sshd.getAddress());
    answers.setReplyText (road.reply ("1.2.3"));
    ASSERT_TRUE (answers.start());
    road.script.discovery = &answers;
    road.script.replyAfterRestart = road.reply ("1.3.0.5");
    road.updatesAtStart = false;
    ASSERT_NO_FATAL_FAILURE (road.start (true));

    auto& updater = road.updater();
    auto& devices = road.discovery();
    ASSERT_TRUE (until ([&] { return devices.findDevice (road.key()).has_value(); }, 30000));
    const auto record = *devices.findDevice (road.key());
    EXPECT_EQ (record.updateMode, "master-version");
    EXPECT_TRUE (updater.isUpdateAvailable (record.softwareVersion, record.updateMode, record.deviceModel != 0));

    // The device object's own link comes first; the updater's is the console's second.
    BaseSessionInfo* slot = nullptr;

    for (int i = 0; i < Session::slotCount; ++i)
        if (road.s.session->getSlot (i).uid == DeviceUID { road.key(), DeviceKind::videoConsole })
            slot = &road.s.session->getSlot (i);

    ASSERT_NE (slot, nullptr);
    slot->video.connectRequested();
    ASSERT_TRUE (road.console.acceptClient());
    ASSERT_TRUE (until ([&] { return slot->video.oscLinkUp.get(); }, 30000));
    road.console.takeUpdates (road.script);

    ASSERT_TRUE (road.update (record.updateMode));

    EXPECT_EQ (road.started, std::vector<UpdaterState> { UpdaterState::Starting });
    ASSERT_EQ (road.ended, std::vector<UpdaterState> { UpdaterState::Succeeded });
    EXPECT_EQ (updater.getFailureReason(), "");
    road.expectIdleAfterwards();

    EXPECT_EQ (road.images.server.countRequests ("/images/vlz.fwupd"), 1);
    EXPECT_TRUE (road.uploaded().hasIdenticalContentTo (road.images.standard));
    EXPECT_TRUE (road.localImage().hasIdenticalContentTo (road.images.standard)) << "kept for the next update";

    const auto requests = road.console.installRequests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_TRUE (requests[0].framed);
    EXPECT_TRUE (requests[0].md5Matched);
    ASSERT_EQ (requests[0].message.size(), 2);
    EXPECT_EQ (requests[0].message[0].getString(), road.uploaded().getFullPathName());
    EXPECT_EQ (requests[0].message[1].getString(), road.images.standardMd5);
    EXPECT_EQ (road.console.updaterLinksAccepted(), 1) << "the device object's link stayed its own";

    // Progress rose through the upload and the console's install reports, then ended at 1.
    const auto& seen = road.progressSeen;
    EXPECT_TRUE (std::any_of (seen.begin(), seen.end(), [] (double p) { return p > 0.0 && p < 0.35; }));
    EXPECT_TRUE (std::find (seen.begin(), seen.end(), 0.6) != seen.end() || std::find (seen.begin(), seen.end(), 0.9) != seen.end());
    EXPECT_EQ (seen.back(), 1.0);

    // The console restarts and discovery finds it with the installed version.
    ASSERT_TRUE (until ([&] { return road.console.restarts() == 1; }, 30000));
    ASSERT_TRUE (until ([&] {
        const auto found = devices.findDevice (road.key());
        return found.has_value() && found->softwareVersion == "1.3.0.5";
    },
                        30000));
    EXPECT_FALSE (updater.isUpdateAvailable ("1.3.0.5", "master-version", false));
}

TEST (VideoConsoleFirmwareUpdate, ASecondUpdateUploadsTheCachedImageUnderTheNameTheConsoleFolderLeavesFree)
{
    UpdateRoad road;
    ASSERT_NO_FATAL_FAILURE (road.start());

    ASSERT_TRUE (road.update ("master-version"));
    ASSERT_EQ (road.ended.back(), UpdaterState::Succeeded);
    ASSERT_TRUE (until ([&] { return road.console.isBackFromRestart(); }, 30000));
    road.announce();

    ASSERT_TRUE (road.update ("master-version"));
    ASSERT_EQ (road.ended.back(), UpdaterState::Succeeded);
    road.expectIdleAfterwards();

    EXPECT_EQ (road.images.server.countRequests ("/images/vlz.fwupd"), 1) << "no second download";
    EXPECT_TRUE (road.uploaded ("quenlor (1).fwupd").hasIdenticalContentTo (road.images.standard));

    const auto requests = road.console.installRequests();
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[1].message[0].getString(), road.uploaded ("quenlor (1).fwupd").getFullPathName());
    EXPECT_TRUE (requests[1].md5Matched);
}

TEST (VideoConsoleFirmwareUpdate, TheBoardVariantAndTheChannelKeyChooseTheImage)
{
    struct Row
    {
        int model;
        const char* channel;
        const char* image;
    };

    const Row rows[] = {
        { 1, "master-version", "/images/vlzpeska.fwupd" },
        { 0, "beta-version", "/images/vlz-beta.fwupd" },
        { 0, "no-such-version", "/images/vlz.fwupd" },
    };

    for (const auto& row : rows)
    {
        UpdateRoad road;
        road.model = row.model;
        ASSERT_NO_FATAL_FAILURE (road.start());

        ASSERT_TRUE (road.update (row.channel)) << row.image;
        EXPECT_EQ (road.ended.back(), UpdaterState::Succeeded) << row.image;
        EXPECT_EQ (road.images.server.requestedPaths().joinIntoString (","),
                   "/vlz/vlz-update-manifest.json,/vlz/vlzpeska-update-manifest.json," + juce::String (row.image));

        const auto requests = road.console.installRequests();
        ASSERT_EQ (requests.size(), 1u);
        EXPECT_TRUE (requests[0].md5Matched) << row.image;
    }
}

TEST (VideoConsoleFirmwareUpdate, ALegacyConsoleReadsABarePacketAndTheEstimateEndsEachInstallFromZero)
{
    struct Row
    {
        const char* version;
        bool legacy;
    };

    for (const auto& row : { Row { "1.0.0", true }, Row { "1.0.1", false } })
    {
        UpdateRoad road;
        road.version = row.version;
        road.script.ending = row.legacy ? Ending::installs : Ending::stuckInstalling;
        road.script.restartMs = 100;
        ASSERT_NO_FATAL_FAILURE (road.start());

        if (! row.legacy)
        {
            // The console sends its own progress: without "Install OK" nothing ends.
            const auto before = road.ended.size();
            road.updater().deviceId.set (road.key());
            road.updater().startUpdate ("master-version");
            ASSERT_TRUE (until ([&] { return ! road.console.installRequests().empty(); }, 30000));
            EXPECT_TRUE (road.console.installRequests()[0].framed);
            ASSERT_TRUE (until ([&] { return road.updater().progress.get() == 1.0; }, 30000));
            testsupport::runMessageLoopFor (std::chrono::milliseconds (500));
            EXPECT_EQ (road.ended.size(), before) << "100 with \"Installing\" does not end it";
            EXPECT_EQ (road.updater().getWorkerState(), QuenlorFirmwareUpdater::Installing);
            EXPECT_TRUE (until ([&] { return road.console.updaterKeepAlives() > 0; }, 30000)) << "a quiet link carries keep-alives";
            continue;
        }

        ASSERT_TRUE (road.update ("master-version"));
        ASSERT_EQ (road.ended.back(), UpdaterState::Succeeded);

        const auto requests = road.console.installRequests();
        ASSERT_EQ (requests.size(), 1u);
        EXPECT_FALSE (requests[0].framed);
        EXPECT_TRUE (requests[0].md5Matched);
        EXPECT_TRUE (road.console.updaterBytes().toString().startsWith ("/device/fwUpdateReady")) << "no length in front";

        // A quiet link to a legacy console carries no keep-alive (another console's gets one
        // within this time, as above).
        road.updater().deviceId.set (road.key());
        testsupport::runMessageLoopFor (std::chrono::milliseconds (3500));
        EXPECT_EQ (road.console.updaterKeepAlives(), 0);
        road.updater().deviceId.set (-1);

        // A second legacy update counts from 0 again.
        std::vector<double> installFigures;
        auto watch = road.updater().progress.changed.connect ([&] (double p) {
            if (road.updater().getWorkerState() == QuenlorFirmwareUpdater::Installing)
                installFigures.push_back (p);
        });
        ASSERT_TRUE (road.update ("master-version"));
        ASSERT_EQ (road.ended.back(), UpdaterState::Succeeded);
        ASSERT_FALSE (installFigures.empty());
        EXPECT_LT (installFigures.front(), 0.5);
        EXPECT_EQ (road.console.installRequests().size(), 2u);
        watch.disconnect();
    }
}

TEST (VideoConsoleFirmwareUpdate, EveryFailureEndsFailedWithNothingLeftBehind)
{
    struct Row
    {
        const char* what;
        std::function<void (UpdateRoad&)> before;   // before start()
        std::function<void (UpdateRoad&)> after;    // after start(), before the update
        bool uploadsNothing;
        bool leavesNoImage;
        const char* reason;   // what the kept reason says
    };

    auto withImageRoute = [] (std::function<void (peers::LoopbackHttpsServer::Route&)> change) {
        return [change] (UpdateRoad& r) {
            peers::LoopbackHttpsServer::Route route;
            route.file = r.images.standard;
            change (route);
            r.images.server.serve ("/images/vlz.fwupd", route);
        };
    };

    auto withStandardManifest = [] (juce::var entry) {
        return [entry] (UpdateRoad& r) {
            r.images.standardManifest = manifestText ({ { "master-version", entry } }, "1.0.0");
            r.images.serveManifests();
        };
    };

    const std::vector<Row> rows = {
        { "manifest 404", [] (UpdateRoad& r) { r.images.server.remove ("/vlz/vlz-update-manifest.json"); }, {}, true, true, "no MD5 digest" },
        { "image 404", [] (UpdateRoad& r) { r.images.server.remove ("/images/vlz.fwupd"); }, {}, true, true, "could not be downloaded: " },
        { "image truncated", withImageRoute ([] (auto& route) { route.truncate = true; }), {}, true, true, "could not be downloaded: " },
        { "image with another MD5", [] (UpdateRoad& r) {
             r.images.standardManifest = manifestText ({ { "master-version", channelEntry ("1.3.0.5", r.images.url ("/images/vlz.fwupd"), r.images.betaMd5) } }, {});
             r.images.serveManifests(); }, {}, true, true, "MD5 digest is not the release channel's" },
        { "channel without an MD5", [withStandardManifest] (UpdateRoad& r) { withStandardManifest (channelEntry ("1.3.0.5", r.images.url ("/images/vlz.fwupd"), {})) (r); }, {}, true, true, "no MD5 digest" },
        { "redirect to plain HTTP", withImageRoute ([] (auto& route) { route.redirectTo = "http://127.0.0.1:9/images/vlz.fwupd"; }), {}, true, true, "could not be downloaded: " },
        { "changed host key", {}, [] (UpdateRoad& r) {
             QuenlorSFTPClient::Options o = r.s.videoConsoles.device.sftp;
             QuenlorSFTPClient pin (o);
             pin.address = r.sshd.getAddress();
             pin.serialNumber = r.serial;
             pin.userName = r.sshd.getUserName();
             pin.folder = r.sshd.getTmpFolder().getFullPathName();
             pin.connected = true;
             ASSERT_TRUE (until ([&] { return pin.getTaskCount() == 0 && r.sshd.countInLog ("Accepted publickey") > 0; }, 30000));
             pin.connected = false;
             ASSERT_TRUE (r.sshd.restart (true)); }, true, false, "refused the file transfer: " },
        { "key file readable by others", [] (UpdateRoad& r) { ::chmod (r.sshd.getClientKeyFile().getFullPathName().toRawUTF8(), 0644); }, {}, true, false, "refused the file transfer: " },
        { "empty key setting", [] (UpdateRoad& r) { r.s.videoConsoles.device.sftp.privateKeyFile = juce::File(); }, {}, true, false, "refused the file transfer: " },
        { "console answers Install failed", [] (UpdateRoad& r) { r.script.ending = Ending::damagedInTransit; }, {}, false, false, "could not install the image (Install failed)" },
        { "progress without a status", [] (UpdateRoad& r) { r.script.ending = Ending::withoutStatus; }, {}, false, false, "could not install the image" },
        { "console silent after the upload", [] (UpdateRoad& r) {
             r.script.ending = Ending::silent;
             r.s.videoConsoles.updates.watchdogMs = 1500; }, {}, false, false, "during the installation" },
        { "console gone at the install request", {}, [] (UpdateRoad& r) {
             // Discovery loses it the moment the upload is whole.
             r.links.emplace_back (r.updater().progress.changed.connect ([&r] (double p) {
                 if (p == 1.0 && r.updater().getWorkerState() == QuenlorFirmwareUpdater::Uploading)
                     r.discovery().applyLiveHosts ({});
             })); }, false, false, "left the network" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        UpdateRoad road;
        // Each fault ends the update by its own cause (a silent console by the row's short
        // watchdog): the run's other limits are set far beyond the wait, so a run that only a
        // stall or the general watchdog would end is caught, however slow the machine.
        road.s.videoConsoles.updates.watchdogMs = 240000;
        road.s.videoConsoles.device.sftp.stallTimeoutMs = 240000;

        if (row.before)
            row.before (road);

        ASSERT_NO_FATAL_FAILURE (road.start());

        if (row.after)
            row.after (road);

        ASSERT_TRUE (road.update ("master-version", 90000)) << "no end within 90 s, with the other limits at 240 s";
        EXPECT_EQ (road.ended, std::vector<UpdaterState> { UpdaterState::Failed });
        EXPECT_TRUE (road.updater().getFailureReason().contains (row.reason)) << road.updater().getFailureReason();
        road.expectIdleAfterwards();

        if (row.uploadsNothing)
        {
            EXPECT_FALSE (road.uploaded().exists());
            EXPECT_TRUE (road.console.installRequests().empty());
        }

        if (row.leavesNoImage)
        {
            EXPECT_FALSE (road.localImage().exists());
        }
    }
}

TEST (VideoConsoleFirmwareUpdate, ADownloadOfUnknownLengthShowsNoFigureAndAStallEndsByTheWatchdog)
{
    UpdateRoad road;
    peers::LoopbackHttpsServer::Route route;
    route.file = road.images.standard;
    route.delimit = peers::LoopbackHttpsServer::Delimit::chunked;
    route.stallMs = 60000;
    road.images.server.serve ("/images/vlz.fwupd", route);
    road.s.videoConsoles.updates.watchdogMs = 1500;
    ASSERT_NO_FATAL_FAILURE (road.start());

    ASSERT_TRUE (road.update ("master-version", 10000));
    EXPECT_EQ (road.ended, std::vector<UpdaterState> { UpdaterState::Failed });
    EXPECT_TRUE (road.updater().getFailureReason().contains ("during the download")) << road.updater().getFailureReason();
    EXPECT_TRUE (std::find (road.progressSeen.begin(), road.progressSeen.end(), -1.0) != road.progressSeen.end());
    EXPECT_TRUE (std::none_of (road.progressSeen.begin(), road.progressSeen.end(), [] (double p) { return p < 0.0 && p != -1.0; }));
    road.expectIdleAfterwards();
    EXPECT_FALSE (road.localImage().exists()) << "a cancelled download leaves no file";
}

TEST (VideoConsoleFirmwareUpdate, DestroyingTheSessionMidUpdateStopsEverythingCleanly)
{
    enum Phase
    {
        downloading,
        uploading,
        installing
    };

    for (auto phase : { downloading, uploading, installing })
    {
        SCOPED_TRACE (phase);
        UpdateRoad road;

        if (phase == downloading)
        {
            peers::LoopbackHttpsServer::Route route;
            route.file = road.images.standard;
            route.stallMs = 60000;
            road.images.server.serve ("/images/vlz.fwupd", route);
        }

        if (phase == uploading)
        {
            // Large enough to be caught mid-way.
            road.images.serveImage ("/images/vlz-large.fwupd", 9, road.images.standard, road.images.standardMd5, 48 << 20);
            road.images.standardManifest = manifestText (
                { { "master-version", channelEntry ("1.3.0.5", road.images.url ("/images/vlz-large.fwupd"), road.images.standardMd5) } }, {});
            road.images.serveManifests();
        }

        road.script.ending = Ending::silent;
        ASSERT_NO_FATAL_FAILURE (road.start());

        auto& updater = road.updater();
        updater.deviceId.set (road.key());
        updater.startUpdate ("master-version");

        const int wanted = phase == downloading ? QuenlorFirmwareUpdater::Downloading
                         : phase == uploading   ? QuenlorFirmwareUpdater::Uploading
                                                : QuenlorFirmwareUpdater::Installing;
        ASSERT_TRUE (until ([&] {
            return updater.getWorkerState() == wanted && (phase != uploading || (updater.progress.get() > 0.0 && updater.progress.get() < 1.0));
        },
                            30000));

        // Whatever the worker, the download or the SFTP client still posts finds nobody.
        road.s.session.reset();
        testsupport::runMessageLoopFor (std::chrono::milliseconds (300));

        EXPECT_TRUE (road.ended.empty());

        if (phase == downloading)
        {
            EXPECT_FALSE (road.localImage().exists()) << "the cancelled download leaves no file";
        }

        if (phase == uploading)
        {
            EXPECT_TRUE (until ([&] { return road.sshd.countEndedConnections() >= road.sshd.countInLog ("Accepted publickey"); }, 30000))
                << "the SFTP client logged out";
        }
    }
}

//==============================================================================
// The road through the firmware update window.

namespace
{
    /** The window on the road's session, opened. */
    struct WindowOnRoad
    {
        explicit WindowOnRoad (UpdateRoad& r, FirmwareDataOTA* firmwareData = nullptr)
            : road (r),
              window (*r.s.session, r.s.devices, *r.s.updater, FirmwareUpdateJob {}, FirmwareUpdateJob {}, firmwareData)
        {
            window.open.set (true);
        }

        FirmwareUpdateComponent::ItemWithBuildN* row()
        {
            return dynamic_cast<FirmwareUpdateComponent::ItemWithBuildN*> (window.getContent().findItem ({ road.key(), 32 }));
        }

        bool runUpdate()
        {
            auto* r = row();

            if (r == nullptr || ! r->getUpdateButton().isVisible())
                return false;

            r->getUpdateButton().onClick();
            return until ([this] { return window.busy.get(); }, 10000) && until ([this] { return ! window.busy.get(); }, 30000);
        }

        UpdateRoad& road;
        FirmwareUpdateWindow window;
    };
}

TEST (VideoConsoleFirmwareUpdate, TheWindowUpdatesAConsoleAndShowsItsNewVersionOnceDiscoveryFindsItAgain)
{
    UpdateRoad road;
    ASSERT_NO_FATAL_FAILURE (road.start());
    WindowOnRoad w (road);

    auto* row = w.row();
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->displayName.get(), "Update bench");
    EXPECT_EQ (row->getCurrentVersionText(), "1.2.3");
    EXPECT_EQ (row->getLatestVersionText(), "1.3.0.5");
    EXPECT_TRUE (row->getUpdateButton().isVisible());
    testsupport::renderToPng (w.window.getContent(), "firmware-window-video-console.png");

    ASSERT_TRUE (w.runUpdate());
    ASSERT_EQ (road.ended, std::vector<UpdaterState> { UpdaterState::Succeeded });
    EXPECT_EQ (road.console.installRequests().size(), 1u);
    EXPECT_EQ (w.window.getContent().getTitleLabel().getText(), "Available Firmware Updates");

    // Discovery loses the restarting console and finds it again with the new version.
    ASSERT_TRUE (until ([&] { return road.console.isBackFromRestart(); }, 30000));
    road.discovery().applyLiveHosts ({});
    EXPECT_EQ (w.row(), nullptr);
    road.version = "1.3.0.5";
    road.announce();

    row = w.row();
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->getCurrentVersionText(), "1.3.0.5");
    EXPECT_EQ (row->getLatestVersionText(), "");
    EXPECT_TRUE (row->getTick().isVisible());
}

TEST (VideoConsoleFirmwareUpdate, AnUnknownStatusInTheWindowFailsAtOnceWithoutARetry)
{
    UpdateRoad road;
    road.script.ending = Ending::withoutStatus;
    ASSERT_NO_FATAL_FAILURE (road.start());
    WindowOnRoad w (road);

    ASSERT_TRUE (w.runUpdate());
    ASSERT_EQ (road.ended, std::vector<UpdaterState> { UpdaterState::Failed });
    EXPECT_EQ (road.console.installRequests().size(), 1u) << "no automatic retry of a video console";

    auto* row = w.row();
    ASSERT_NE (row, nullptr);
    EXPECT_TRUE (row->failed.get());
    EXPECT_TRUE (row->failureReason.get().startsWith ("The console could not install the image")) << row->failureReason.get();
    EXPECT_TRUE (row->getRetryButton().isVisible());
    testsupport::renderToPng (w.window.getContent(), "firmware-window-video-console-failed.png");
}

TEST (VideoConsoleFirmwareUpdate, AQueuedConsoleThatLeftEndsTheQueueAndTheWindowIsNotLeftBusy)
{
    UpdateRoad road;
    ASSERT_NO_FATAL_FAILURE (road.start());
    WindowOnRoad w (road);
    ASSERT_NE (w.row(), nullptr);

    // Two consoles that discovery no longer finds wait behind the one that is there.
    auto& content = w.window.getContent();

    for (int gone : { 999, 998 })
    {
        auto row = std::make_unique<FirmwareUpdateComponent::ItemWithBuildN> (DeviceUID { gone, 32 }, "GONE", nullptr);
        row->currentBuildText.set ("1.2.3");
        row->latestBuildText.set ("1.3.0.5");
        row->updateAvailable.set (true);
        row->connected.set (true);
        content.addItem (std::move (row));
    }

    content.updateAll();
    ASSERT_TRUE (until ([&] { return w.window.busy.get(); }, 30000));
    ASSERT_TRUE (until ([&] { return ! road.ended.empty(); }, 30000));
    testsupport::drainMessageLoop();

    // The first gone console started nothing: the rest of the queue went with it.
    EXPECT_EQ (road.ended.size(), 1u);
    EXPECT_TRUE (content.getUpdateQueue().empty());
    EXPECT_FALSE (w.window.busy.get());
    EXPECT_TRUE (content.getCloseButton().isEnabled());
}

TEST (VideoConsoleFirmwareUpdate, AConsoleBelowTheLowestVersionAsksForItsUpdateAndSaysWhenThereIsNoneToInstall)
{
    // The session holds a console below the lowest version back for its update: its row
    // asks for one, with the channel's image or, when its channel offers none, with why
    // nothing can start in place of a button that could only fail.
    struct Case
    {
        const char* channel;
        bool offered;
    };

    for (const auto& c : { Case { "", true }, Case { "testing-version", false } })
    {
        SCOPED_TRACE (c.channel);
        ReferenceSlots references;
        UpdateRoad road;
        road.updateMode = c.channel;
        ASSERT_NO_FATAL_FAILURE (road.start());
        setReferenceVersionAlt ("1.2.07.1190", false);
        WindowOnRoad w (road);
        w.window.getContent().refresh();

        auto* row = w.row();
        ASSERT_NE (row, nullptr);
        EXPECT_TRUE (row->updateAvailable.get());
        EXPECT_FALSE (row->getTick().isVisible()) << "a console held back is not up to date";
        EXPECT_EQ (row->getUpdateButton().isVisible(), c.offered);
        EXPECT_EQ (row->cannotUpdateText.get().isEmpty(), c.offered);
        EXPECT_EQ (w.window.getContent().getUpdateAllButton().isEnabled(), c.offered);

        if (! c.offered)
        {
            EXPECT_TRUE (row->cannotUpdateText.get().startsWith (UpdateRequiredTexts::message())) << row->cannotUpdateText.get();
            EXPECT_EQ (row->getHelpText(), row->cannotUpdateText.get());

            // Update All queues nothing that could only fail.
            w.window.getContent().updateAll();
            EXPECT_TRUE (w.window.getContent().getUpdateQueue().empty());
            EXPECT_FALSE (w.window.busy.get());
            testsupport::renderToPng (w.window.getContent(), "firmware-window-video-console-required-nothing-offered.png");
        }
    }
}

TEST (VideoConsoleFirmwareUpdate, TheWindowLeavesOutAConsoleNewerThanThisApplicationSupports)
{
    // The newest video console firmware this application supports is below the console's
    // 1.2.3: the console must wait for a newer application, not for firmware.
    ReferenceSlots references;
    setReferenceVersion ("1.2.0", false);

    UpdateRoad road;
    ASSERT_NO_FATAL_FAILURE (road.start());
    WindowOnRoad w (road);
    ASSERT_TRUE (road.discovery().findDevice (road.key()).has_value());
    EXPECT_EQ (w.row(), nullptr);

    // Supported again, it is offered.
    setReferenceVersion ("1.3.0.5", false);
    w.window.getContent().refresh();
    EXPECT_NE (w.row(), nullptr);
}

namespace
{
    /** A console on the road's HID bus, at the required 2.1.0 with 2.1.1 published beside the
        video console's images, and a USB firmware updater that really installs it. Made
        before the road starts; call finish() before it goes. */
    struct ConsoleBesideTheVideoConsole
    {
        explicit ConsoleBesideTheVideoConsole (UpdateRoad& r) : road (r)
        {
            auto& server = road.images.server;
            const auto archive = server.makeFirmwareArchive ("console-archive", "2.1.1", imageBytes (7, 150000));
            const auto fw = server.hostAndPort() + "/fw/";
            server.serveFile ("fw/archive.tar.gz", archive);
            server.serveText ("fw/archive.md5", md5OfFile (archive) + "\n");
            server.serveText ("manifest.json", "{\"master-version\":"
                                                   + peers::LoopbackHttpsServer::consoleFirmware ("2.1.1", fw + "archive.tar.gz", fw + "archive.md5")
                                                   + "}");

            const auto manifests = fetchUpdateManifests ({ server.hostAndPort(), server.clientOptions() });
            FirmwareDataOTA::Options o;
            o.https = server.clientOptions();
            o.downloadFolder = road.downloads.getSiblingFile ("console-firmware");
            o.watchdogMs = 8000;
            o.sliceIntervalMs = 20;
            data = std::make_unique<FirmwareDataOTA> (true, manifests.devices, manifests.mainConsole, manifests.compactConsole, false,
                                                      false, o);
            resetFirmwareVersionTable (makeStartupFirmwareVersionRows ({ 2, 1, 0 }, { 2, 1, 0 }, { 2, 1, 0 }));

            auto c = peers::SimulatedConsole::Options::withSmallTree (0x30, "VT2-B");
            c.firmwareVersion = { 2, 1, 0 };
            c.update.reportedVolumeId = "ABC2-1234";
            c.update.driveSerial = "ABC21234";
            c.update.absentMs = 400;
            console = std::make_unique<peers::SimulatedConsole> (road.s.bus, c);
            drives->add (*console);

            road.s.makeUpdater = [this] {
                GenericFirmwareUpdater::Options u;
                u.makerVendorId = getHidVendorIds().maker;
                u.consoleTiming = peers::SimulatedConsole::quickUpdateTiming (3000);
                return std::make_unique<GenericFirmwareUpdater> (&firmwareDevices, data.get(), drives.get(), u);
            };
        }

        ~ConsoleBesideTheVideoConsole() { resetFirmwareVersionTable ({}); }

        /** The session and its updater go while the parts they use are still here. */
        void finish()
        {
            road.links.clear();
            road.s.session.reset();
            road.s.updater.reset();
        }

        UpdateRoad& road;
        std::unique_ptr<FirmwareDataOTA> data;
        HidFirmwareDevices firmwareDevices { road.s.devices };
        std::shared_ptr<peers::ConsoleDrives> drives = std::make_shared<peers::ConsoleDrives>();
        std::unique_ptr<peers::SimulatedConsole> console;
    };
}

TEST (VideoConsoleFirmwareUpdate, UpdateAllUpdatesTheConsoleThenTheVideoConsoleInListOrder)
{
    UpdateRoad road;
    ConsoleBesideTheVideoConsole beside (road);
    ASSERT_NO_FATAL_FAILURE (road.start());

    {
        WindowOnRoad w (road, beside.data.get());
        auto& content = w.window.getContent();
        const DeviceUID consoleKey { beside.console->getDeviceId(), 1 };
        ASSERT_TRUE (until ([&] { return content.findItem (consoleKey) != nullptr; }, 30000));
        ASSERT_NE (w.row(), nullptr);

        // The console's row comes first, the video console's after it.
        ASSERT_EQ (content.getItems().size(), 2u);
        EXPECT_EQ (content.getItems().front()->uid, consoleKey);
        EXPECT_EQ (content.getItems().back()->uid, (DeviceUID { road.key(), 32 }));
        EXPECT_EQ (content.findItem (consoleKey)->getLatestVersionText(), "2.1.1");
        testsupport::renderToPng (content, "firmware-window-console-and-video-console.png");

        std::vector<juce::String> order;
        std::vector<sigslot::scoped_connection> follow;
        follow.emplace_back (road.s.updater->deviceId.changed.connect ([&] (int id) {
            if (id != -1 && (order.empty() || order.back() != "console"))
                order.push_back ("console");
        }));
        follow.emplace_back (road.updater().deviceId.changed.connect ([&] (int id) {
            if (id != -1 && (order.empty() || order.back() != "video console"))
                order.push_back ("video console");
        }));

        content.getUpdateAllButton().triggerClick();
        ASSERT_TRUE (until ([&] { return w.window.busy.get(); }, 30000));
        ASSERT_TRUE (until ([&] { return ! w.window.busy.get() && content.getCurrentDeviceId() == -1; }, 90000))
            << beside.console->getInstallProblem();

        EXPECT_EQ (order, (std::vector<juce::String> { "console", "video console" }));
        EXPECT_EQ (beside.console->getFirmwareVersion(), (FirmwareVersion { 2, 1, 1 }));
        EXPECT_EQ (beside.console->getInstallAttempts(), 1);
        ASSERT_EQ (road.ended, std::vector<UpdaterState> { UpdaterState::Succeeded });
        EXPECT_EQ (road.console.installRequests().size(), 1u);
        EXPECT_TRUE (content.getUpdateQueue().empty());
        EXPECT_EQ (content.getTitleLabel().getText(), "Available Firmware Updates");

        // The video console comes back in discovery with its new version: the tick.
        ASSERT_TRUE (until ([&] { return road.console.isBackFromRestart(); }, 30000));
        road.discovery().applyLiveHosts ({});
        road.version = "1.3.0.5";
        road.announce();
        ASSERT_NE (w.row(), nullptr);
        EXPECT_EQ (w.row()->getCurrentVersionText(), "1.3.0.5");
        EXPECT_TRUE (w.row()->getTick().isVisible());
        EXPECT_FALSE (w.window.busy.get());
        testsupport::renderToPng (content, "firmware-window-console-and-video-console-done.png");
    }

    beside.finish();
}
