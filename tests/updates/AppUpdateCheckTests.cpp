#include "updates/UpdateServerFixture.h"
#include "updates/manifests/AppUpdater.h"

#include "support/CaseNames.h"

namespace
{
    using namespace std::chrono_literals;

    juce::String appManifest (const juce::String& channel, const juce::String& version,
                              const juce::String& url = {}, const juce::String& md5 = {})
    {
        juce::String entry = "\"update-version\":\"" + version + "\"";

        if (url.isNotEmpty())
            entry << ",\"download-URL\":\"" << url << "\"";

        if (md5.isNotEmpty())
            entry << ",\"download-md5\":\"" << md5 << "\"";

        return "{\"wsarn-manifest\":{},\"vl-app-manifest\":{\"windows\":{\"" + channel + "\":{" + entry + "}}}}";
    }

    AppUpdateOptions offlineOptions()
    {
        AppUpdateOptions o;
        o.runningVersion = "2.0.105";
        o.downloadFolder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("velmaro-unused");
        o.destinationFolder = o.downloadFolder;
        return o;
    }

    struct OfferCase
    {
        const char* name;
        juce::String manifest;
        const char* skipped;
        bool offered;
        bool upToDate;
    };

    void PrintTo (const OfferCase& c, std::ostream* os) { *os << c.name; }

    class AppUpdateOffer : public ::testing::TestWithParam<OfferCase>
    {};

    TEST_P (AppUpdateOffer, OffersOnlyANewerUnskippedVersion)
    {
        const auto& c = GetParam();
        CorvaneAppUpdater updater (c.manifest, c.skipped, false, false, offlineOptions());
        EXPECT_EQ (updater.isUpdateOffered(), c.offered) << c.name;
        EXPECT_EQ (updater.isUpToDate(), c.upToDate) << c.name;
    }

    // clang-format off
    INSTANTIATE_TEST_SUITE_P (Table, AppUpdateOffer, ::testing::Values (
        OfferCase { "same version", appManifest ("main-version", "2.0.105"), "", false, true },
        OfferCase { "newer version", appManifest ("main-version", "2.0.106"), "", true, false },
        OfferCase { "older version", appManifest ("main-version", "2.0.104"), "", false, true },
        OfferCase { "skipped version", appManifest ("main-version", "2.0.106"), "2.0.106", false, false },
        OfferCase { "newer than skipped", appManifest ("main-version", "2.0.107"), "2.0.106", true, false },
        OfferCase { "a later version skipped", appManifest ("main-version", "2.0.106"), "2.0.107", false, false },
        OfferCase { "other channel only", appManifest ("beta-version", "2.0.107"), "", false, false },
        OfferCase { "no application object", "{\"wsarn-manifest\":{}}", "", false, false },
        OfferCase { "empty manifest", "", "", false, false },
        OfferCase { "malformed manifest", "{\"vl-app-manifest\":{\"windows\":", "", false, false },
        OfferCase { "version not text", "{\"vl-app-manifest\":{\"windows\":{\"main-version\":{\"update-version\":[2]}}}}", "", false, false }),
        testsupport::namedCases<OfferCase> ([] (const OfferCase& c) { return juce::String (c.name); }));
    // clang-format on

    TEST (AppUpdateChannels, BetaFlagsChooseTheChannelObject)
    {
        const auto manifest = "{\"vl-app-manifest\":{\"windows\":{\"main-version\":{\"update-version\":\"2.0.106\"},"
                              "\"beta-version\":{\"update-version\":\"2.0.107\"},"
                              "\"closed-v1-beta-version\":{\"update-version\":\"2.0.108\"}}}}";

        EXPECT_EQ (CorvaneAppUpdater (manifest, {}, false, false, offlineOptions()).getAvailableVersionText(), "2.0.106");
        EXPECT_EQ (CorvaneAppUpdater (manifest, {}, true, false, offlineOptions()).getAvailableVersionText(), "2.0.107");
        EXPECT_EQ (CorvaneAppUpdater (manifest, {}, true, true, offlineOptions()).getAvailableVersionText(), "2.0.108");
        EXPECT_EQ (CorvaneAppUpdater ("", {}, false, false, offlineOptions()).getAvailableVersionText(), "");
    }

    //==============================================================================
    /** A ZIP archive in the folder whose first entry has the given name. */
    juce::File makeZip (const juce::File& folder, const juce::String& fileName, const juce::String& entryName)
    {
        const auto content = folder.getChildFile ("payload.bin");
        content.replaceWithText (juce::String::repeatedString ("installer bytes ", 20000));

        juce::ZipFile::Builder builder;
        builder.addFile (content, 9, entryName);
        builder.addFile (content, 9, "readme.txt");
        const auto zip = folder.getChildFile (fileName);
        juce::FileOutputStream out (zip);
        out.setPosition (0);
        out.truncate();
        double progressValue = 0;
        EXPECT_TRUE (builder.writeToStream (out, &progressValue));
        return zip;
    }

    class AppPackageDownload : public UpdateServerFixture
    {
    protected:
        void SetUp() override
        {
            UpdateServerFixture::SetUp();
            desktop = server.scratchFolder().getChildFile ("Desktop");
            package = makePackage ("installer.exe");
            server.serveFile ("app/package.zip", package);
            server.serveText ("app/package.md5", md5Of (package));
        }

        juce::File makePackage (const juce::String& entryName) { return makeZip (server.scratchFolder(), "package.zip", entryName); }

        std::unique_ptr<CorvaneAppUpdater> makeUpdater (const juce::String& manifest, juce::uint32 watchdogMs = 4000)
        {
            AppUpdateOptions o;
            o.https = server.clientOptions();
            o.downloadFolder = downloadFolder;
            o.destinationFolder = desktop;
            o.runningVersion = "2.0.105";
            o.watchdogMs = watchdogMs;
            o.sliceIntervalMs = 20;

            auto u = std::make_unique<CorvaneAppUpdater> (manifest, juce::String(), false, false, o);
            u->updateStarted.connect ([this] { started = true; });
            u->updateFinished.connect ([this] { finished = true; });
            return u;
        }

        /** The layout the maker publishes: a version and where the package is, no checksum. */
        juce::String publishedManifest() const
        {
            return appManifest ("main-version", "2.0.106", server.hostAndPort() + "/app/package.zip");
        }

        juce::String manifestWithChecksum() const
        {
            return appManifest ("main-version", "2.0.106", server.hostAndPort() + "/app/package.zip",
                                server.hostAndPort() + "/app/package.md5");
        }

        bool runToEnd (CorvaneAppUpdater& u, std::chrono::milliseconds timeout = 60s)
        {
            u.startUpdate();
            return testsupport::runMessageLoopUntil ([this] { return finished; }, timeout);
        }

        juce::File desktop, package;
        bool started = false, finished = false;
    };

    TEST_F (AppPackageDownload, PutsTheCheckedPackageWhereTheUserFindsIt)
    {
        for (const bool withChecksum : { false, true })
        {
            SCOPED_TRACE (withChecksum ? "with a checksum file" : "as published, without one");
            started = finished = false;
            desktop.deleteRecursively();

            auto u = makeUpdater (withChecksum ? manifestWithChecksum() : publishedManifest());
            ASSERT_TRUE (u->isUpdateOffered());
            EXPECT_EQ (u->getDownloadFileName(), desktop.getChildFile ("Velmaro App Windows v2.0.106.zip"));

            ASSERT_TRUE (runToEnd (*u));
            EXPECT_TRUE (started);
            EXPECT_TRUE (u->didLastUpdateSucceed()) << u->getFailureReason();
            EXPECT_EQ (u->getFailureReason(), "");
            EXPECT_EQ (md5Of (u->getDownloadFileName()), md5Of (package));
            EXPECT_EQ (u->progress.get(), 1.0);

            // Shown, never run: nothing was unpacked beside it.
            EXPECT_EQ (desktop.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
        }

        EXPECT_EQ (server.countRequests ("app/package.md5"), 1);
        EXPECT_EQ (server.countRequests ("app/package.zip"), 2);
    }

    TEST_F (AppPackageDownload, ReplacesAnOldPackageOfTheSameName)
    {
        desktop.createDirectory();
        desktop.getChildFile ("Velmaro App Windows v2.0.106.zip").replaceWithText ("stale");

        auto u = makeUpdater (manifestWithChecksum());
        ASSERT_TRUE (runToEnd (*u));
        EXPECT_TRUE (u->didLastUpdateSucceed());
        EXPECT_EQ (md5Of (u->getDownloadFileName()), md5Of (package));
    }

    struct PackageFault
    {
        const char* name;
        bool withChecksum;
        std::function<void (peers::LoopbackHttpsServer&)> arrange;
        bool packageFetched;
        const char* reason;   // a part of the reason kept
    };

    void PrintTo (const PackageFault& c, std::ostream* os) { *os << c.name; }

    class AppPackageFault : public AppPackageDownload, public ::testing::WithParamInterface<PackageFault>
    {};

    TEST_P (AppPackageFault, LeavesNothingForTheUser)
    {
        const auto& c = GetParam();
        c.arrange (server);
        auto u = makeUpdater (c.withChecksum ? manifestWithChecksum() : publishedManifest(), 1500);

        // The updater's watchdog (1.5 s) ends a stalled package, not the server: every fault
        // ends within half the stall, however slow the machine.
        const auto begin = juce::Time::getMillisecondCounter();
        ASSERT_TRUE (runToEnd (*u));
        EXPECT_LT (juce::Time::getMillisecondCounter() - begin, 60000u);
        EXPECT_FALSE (u->didLastUpdateSucceed());
        EXPECT_FALSE (u->getDownloadFileName().exists());
        EXPECT_FALSE (desktop.exists() && desktop.getNumberOfChildFiles (juce::File::findFilesAndDirectories) > 0);
        EXPECT_EQ (downloadFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        EXPECT_EQ (server.countRequests ("app/package.zip") > 0, c.packageFetched);
        EXPECT_TRUE (u->getFailureReason().contains (c.reason)) << u->getFailureReason();
    }

    peers::LoopbackHttpsServer::Route stalledPackage()
    {
        peers::LoopbackHttpsServer::Route r;
        r.body = juce::String::repeatedString ("x", 100000);
        r.stallMs = 120000;
        return r;
    }

    // clang-format off
    INSTANTIATE_TEST_SUITE_P (Table, AppPackageFault, ::testing::Values (
        PackageFault { "wrong checksum", true, [] (peers::LoopbackHttpsServer& s) { s.serveText ("app/package.md5", juce::String::repeatedString ("1", 32)); }, true, "checksum" },
        PackageFault { "checksum named but not found", true, [] (peers::LoopbackHttpsServer& s) { s.remove ("app/package.md5"); }, false, "404" },
        PackageFault { "checksum file over its limit", true, [] (peers::LoopbackHttpsServer& s)
        {
            peers::LoopbackHttpsServer::Route huge;
            huge.generatedBytes = 64 * 1024 * 1024;
            s.serve ("app/package.md5", huge);
        }, false, "limit" },
        PackageFault { "package not found", false, [] (peers::LoopbackHttpsServer& s) { s.remove ("app/package.zip"); }, true, "404" },
        PackageFault { "package cut without close-notify", false, [] (peers::LoopbackHttpsServer& s)
        {
            peers::LoopbackHttpsServer::Route cut;
            cut.file = s.scratchFolder().getChildFile ("package.zip");
            cut.delimit = peers::LoopbackHttpsServer::Delimit::close;
            cut.cut = true;
            s.serve ("app/package.zip", cut);
        }, true, "close-notify" },
        PackageFault { "not a zip", false, [] (peers::LoopbackHttpsServer& s) { s.serveText ("app/package.zip", "MZ not a zip"); }, true, "ZIP" },
        PackageFault { "not a zip, though its checksum matches", true, [] (peers::LoopbackHttpsServer& s)
        {
            s.serveText ("app/package.zip", "MZ not a zip");
            s.serveText ("app/package.md5", juce::MD5 (juce::String ("MZ not a zip").toUTF8()).toHexString());
        }, true, "ZIP" },
        PackageFault { "first entry a folder", false, [] (peers::LoopbackHttpsServer& s)
        {
            s.serveFile ("app/package.zip", makeZip (s.scratchFolder(), "folder-first.zip", "Setup/"));
        }, true, "installer" },
        PackageFault { "stalled package", false, [] (peers::LoopbackHttpsServer& s) { s.serve ("app/package.zip", stalledPackage()); }, true, "within" }),
        testsupport::namedCases<PackageFault> ([] (const PackageFault& c) { return juce::String (c.name); }));
    // clang-format on

    TEST_F (AppPackageDownload, CleanupStopsARunAndDeletesItsFiles)
    {
        peers::LoopbackHttpsServer::Route r;
        r.file = package;
        r.stallMs = 30000;
        server.serve ("app/package.zip", r);

        auto u = makeUpdater (manifestWithChecksum(), 20000);
        u->startUpdate();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return u->getPhase() == VerifiedDownload::WaitPayload; }, 30s));

        u->cleanupRequested();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return finished; }, 30s));
        EXPECT_FALSE (u->didLastUpdateSucceed());
        EXPECT_FALSE (u->getDownloadFileName().exists());
        EXPECT_FALSE (downloadFolder.getChildFile ("app-package.zip").exists());
        EXPECT_EQ (u->progress.get(), -1.0);
    }

    TEST_F (AppPackageDownload, StartingWithoutAnOfferStillEnds)
    {
        // Nothing offered, so no worker was started; a start must not hang for ever.
        auto u = makeUpdater (appManifest ("main-version", "2.0.105"));
        EXPECT_FALSE (u->isUpdateOffered());
        ASSERT_TRUE (runToEnd (*u));
        EXPECT_FALSE (u->didLastUpdateSucceed());
    }
}
