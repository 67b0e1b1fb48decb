#include "updates/UpdateServerFixture.h"
#include "updates/manifests/BuiltInFirmware.h"

#include "support/CaseNames.h"

#include <unistd.h>

namespace
{
    using namespace std::chrono_literals;

    FirmwareDeviceInfo deviceWithProduct (int productId)
    {
        FirmwareDeviceInfo info;
        info.vendorId = 0x1234;
        info.productId = (juce::uint16) productId;
        info.serialNumber = "S1";
        return info;
    }

    class FirmwareDownload : public UpdateServerFixture
    {
    protected:
        struct Run
        {
            bool started = false, finished = false, noneNeeded = false;
            int finishedCount = 0;
        };

        std::unique_ptr<FirmwareDataOTA> makeData (const juce::String& devices, const juce::String& mainConsole = {},
                                                   bool otaEnabled = true, juce::uint32 watchdogMs = 4000)
        {
            return makeData (devices, mainConsole, otaEnabled, downloadOptions (watchdogMs));
        }

        std::unique_ptr<FirmwareDataOTA> makeData (const juce::String& devices, const juce::String& mainConsole,
                                                   bool otaEnabled, FirmwareDataOTA::Options options)
        {
            auto data = std::make_unique<FirmwareDataOTA> (otaEnabled, devices, mainConsole, juce::String(), false, false,
                                                           std::move (options));
            data->downloadStarted.connect ([this] { run.started = true; });
            data->downloadFinished.connect ([this] {
                run.finished = true;
                ++run.finishedCount;
            });
            data->noDownloadNeeded.connect ([this] { run.noneNeeded = true; });
            return data;
        }

        bool waitForFinish (std::chrono::milliseconds timeout = 60s)
        {
            return testsupport::runMessageLoopUntil ([this] { return run.finished; }, timeout);
        }

        Run run;
    };

    TEST_F (FirmwareDownload, DownloadsAndVerifiesTheConsoleArchive)
    {
        auto data = makeData ({}, consoleManifest ("2.1.0"));
        data->requestFirmware (deviceWithProduct (48), false);
        ASSERT_TRUE (waitForFinish());
        EXPECT_TRUE (run.started);
        EXPECT_FALSE (run.noneNeeded);

        auto verified = data->takeVerifiedArchive (deviceWithProduct (48));
        ASSERT_TRUE (verified.has_value());
        EXPECT_EQ (verified->productId, 48);
        EXPECT_EQ (verified->md5, md5Of (archive));
        EXPECT_EQ (md5Of (verified->archive), md5Of (archive));
        EXPECT_FALSE (data->takeVerifiedArchive (deviceWithProduct (48)).has_value());   // handed out once
    }

    TEST_F (FirmwareDownload, ProductsOutsideTheManifestNeverDownload)
    {
        auto data = makeData (deviceManifest ("wsarncc-manifest", "main-version", "9.9.9"));

        for (int pid : { 8, 30, 91 })
        {
            run = {};
            data->requestFirmware (deviceWithProduct (pid), false);
            EXPECT_TRUE (run.noneNeeded) << pid;   // at once, inside the call
            EXPECT_EQ (data->getVersionForDevice (pid), getBuiltInFirmwareVersion (pid)) << pid;
        }

        testsupport::runMessageLoopFor (100ms);
        EXPECT_FALSE (run.started);
        EXPECT_TRUE (server.requestedPaths().isEmpty());
    }

    TEST_F (FirmwareDownload, WithoutOtaOnlyConsolesDownload)
    {
        auto data = makeData (deviceManifest ("bensa100-manifest", "main-version", "1.2.0"), consoleManifest ("2.1.0"), false);

        data->requestFirmware (deviceWithProduct (51), false);
        EXPECT_TRUE (run.noneNeeded);
        EXPECT_EQ (data->getVersionForDevice (51), (FirmwareVersion { 1, 1, 0 }));   // built in

        run = {};
        data->requestFirmware (deviceWithProduct (48), false);
        EXPECT_FALSE (run.noneNeeded);
        ASSERT_TRUE (waitForFinish());
        EXPECT_TRUE (data->takeVerifiedArchive (deviceWithProduct (48)).has_value());
    }

    TEST_F (FirmwareDownload, ForcedBuiltInNeverDownloads)
    {
        auto data = makeData ({}, consoleManifest ("2.1.0"));
        data->requestFirmware (deviceWithProduct (48), true);
        EXPECT_TRUE (run.noneNeeded);
    }

    TEST_F (FirmwareDownload, NewerBuiltInImageWinsOverAnOlderManifest)
    {
        {
            auto data = makeData (deviceManifest ("bensa100-manifest", "main-version", "1.0.9"));
            EXPECT_EQ (data->getVersionForDevice (51), (FirmwareVersion { 1, 1, 0 }));
            data->requestFirmware (deviceWithProduct (51), false);
            EXPECT_TRUE (run.noneNeeded);
        }

        run = {};
        auto data = makeData (deviceManifest ("bensa100-manifest", "main-version", "1.1.0"));
        EXPECT_EQ (data->getVersionForDevice (51), (FirmwareVersion { 1, 1, 0 }));
        data->requestFirmware (deviceWithProduct (51), false);
        EXPECT_FALSE (run.noneNeeded);
        ASSERT_TRUE (waitForFinish());

        auto stream = data->takeFirmwareStream (deviceWithProduct (51));
        ASSERT_NE (stream, nullptr);
        EXPECT_EQ (stream->getTotalLength(), archive.getSize());
        EXPECT_EQ (data->takeFirmwareStream (deviceWithProduct (51)), nullptr);   // once only
    }

    TEST_F (FirmwareDownload, ConsoleVersionComesFromTheConsoleManifest)
    {
        auto data = makeData (deviceManifest ("bensa100-manifest", "main-version", "1.2.0"), consoleManifest ("2.3.4"));
        EXPECT_EQ (data->getVersionForDevice (48), (FirmwareVersion { 2, 3, 4 }));
        EXPECT_EQ (data->getVersionForDevice (79), FirmwareVersion());   // no compact manifest
        EXPECT_EQ (data->getVersionForDevice (52), (FirmwareVersion { 1, 2, 0 }));
    }

    TEST_F (FirmwareDownload, AnArchiveForAnotherProductStaysForItsOwn)
    {
        auto data = makeData (deviceManifest ("bensa100-manifest", "main-version", "1.2.0"));
        data->requestFirmware (deviceWithProduct (51), false);
        ASSERT_TRUE (waitForFinish());

        EXPECT_EQ (data->takeFirmwareStream (deviceWithProduct (52)), nullptr);
        EXPECT_FALSE (data->takeVerifiedArchive (deviceWithProduct (52)).has_value());

        auto stream = data->takeFirmwareStream (deviceWithProduct (51));
        ASSERT_NE (stream, nullptr);
        EXPECT_EQ (stream->getTotalLength(), archive.getSize());
    }

    TEST_F (FirmwareDownload, AMatchingArchiveFromAnEarlierRunIsNotFetchedAgain)
    {
        ASSERT_TRUE (preparePrivateFolder (downloadFolder));
        ASSERT_TRUE (archive.copyFileTo (downloadFolder.getChildFile ("archive.tar.gz")));

        auto data = makeData ({}, consoleManifest ("2.1.0"));
        data->requestFirmware (deviceWithProduct (48), false);
        ASSERT_TRUE (waitForFinish());
        EXPECT_TRUE (data->takeVerifiedArchive (deviceWithProduct (48)).has_value());
        EXPECT_EQ (server.countRequests ("fw/archive.md5"), 1);
        EXPECT_EQ (server.countRequests ("fw/archive.tar.gz"), 0);
    }

    TEST_F (FirmwareDownload, AStaleArchiveThatDoesNotMatchIsReplaced)
    {
        ASSERT_TRUE (preparePrivateFolder (downloadFolder));
        downloadFolder.getChildFile ("archive.tar.gz").replaceWithText ("old firmware");

        auto data = makeData ({}, consoleManifest ("2.1.0"));
        data->requestFirmware (deviceWithProduct (48), false);
        ASSERT_TRUE (waitForFinish());
        EXPECT_TRUE (data->takeVerifiedArchive (deviceWithProduct (48)).has_value());
        EXPECT_EQ (server.countRequests ("fw/archive.tar.gz"), 1);
    }

    struct ChecksumCase
    {
        const char* name;
        bool upperCase;
        const char* suffix;
        bool passes;
    };

    void PrintTo (const ChecksumCase& c, std::ostream* os) { *os << c.name; }

    class ChecksumText : public FirmwareDownload, public ::testing::WithParamInterface<ChecksumCase>
    {};

    TEST_P (ChecksumText, IsOneDigestWhateverItsCase)
    {
        const auto& c = GetParam();
        auto digest = md5Of (archive);
        server.serveText ("fw/archive.md5", (c.upperCase ? digest.toUpperCase() : digest) + c.suffix);

        auto data = makeData ({}, consoleManifest ("2.1.0"));
        data->requestFirmware (deviceWithProduct (48), false);
        ASSERT_TRUE (waitForFinish());
        EXPECT_EQ (data->takeVerifiedArchive (deviceWithProduct (48)).has_value(), c.passes) << c.name;
    }

    // clang-format off
    INSTANTIATE_TEST_SUITE_P (Table, ChecksumText, ::testing::Values (
        ChecksumCase { "upper case and line break", true, "\r\n", true },
        ChecksumCase { "surrounded by blanks", false, "  \n", true },
        ChecksumCase { "followed by the file name", false, "  archive.tar.gz\n", false },
        ChecksumCase { "another digest", false, "0", false }),
        testsupport::namedCases<ChecksumCase> ([] (const ChecksumCase& c) { return juce::String (c.name); }));
    // clang-format on

    TEST_F (FirmwareDownload, ProgressIsPublishedOnTheMessageThread)
    {
        auto data = makeData ({}, consoleManifest ("2.1.0"));
        std::vector<double> seen;
        bool onMessageThread = true;

        data->downloadProgress.changed.connect ([&] (double p) {
            seen.push_back (p);
            onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        });

        data->requestFirmware (deviceWithProduct (48), false);
        ASSERT_TRUE (waitForFinish());
        EXPECT_TRUE (onMessageThread);

        for (size_t i = 1; i < seen.size(); ++i)
            EXPECT_NE (seen[i], seen[i - 1]);   // an unchanged fraction is not published twice
    }

    TEST_F (FirmwareDownload, ASlowArchiveFailsAtTheWatchdogThoughBytesArrive)
    {
        peers::LoopbackHttpsServer::Route stalled;
        stalled.file = archive;
        stalled.stallMs = 120000;
        server.serve ("fw/archive.tar.gz", stalled);

        // The watchdog (1.5 s) ends it, not the server: an end within half the stall, however
        // slow the machine.
        auto data = makeData ({}, consoleManifest ("2.1.0"), true, 1500);
        const auto start = juce::Time::getMillisecondCounter();
        data->requestFirmware (deviceWithProduct (48), false);
        ASSERT_TRUE (waitForFinish());
        EXPECT_LT (juce::Time::getMillisecondCounter() - start, 60000u);
        EXPECT_FALSE (data->takeVerifiedArchive (deviceWithProduct (48)).has_value());
        EXPECT_FALSE (downloadFolder.getChildFile ("archive.tar.gz").exists());
    }

    //==============================================================================
    struct DownloadFault
    {
        const char* name;
        std::function<void (peers::LoopbackHttpsServer&, FirmwareDataOTA::Options&)> arrange;
        const char* reason;   // a part of the reason kept
    };

    void PrintTo (const DownloadFault& c, std::ostream* os) { *os << c.name; }

    class FirmwareDownloadFault : public FirmwareDownload, public ::testing::WithParamInterface<DownloadFault>
    {};

    TEST_P (FirmwareDownloadFault, FailsWithItsReasonAndLeavesNoFile)
    {
        const auto& c = GetParam();
        auto options = downloadOptions();
        c.arrange (server, options);

        auto data = makeData ({}, consoleManifest ("2.1.0"), true, std::move (options));
        data->requestFirmware (deviceWithProduct (48), false);
        ASSERT_TRUE (waitForFinish());

        EXPECT_FALSE (data->takeVerifiedArchive (deviceWithProduct (48)).has_value());
        EXPECT_TRUE (data->getFailureReason().contains (c.reason)) << data->getFailureReason();
        EXPECT_FALSE (downloadFolder.getChildFile ("archive.tar.gz").exists());
        EXPECT_FALSE (downloadFolder.getChildFile ("archive.md5").exists());
    }

    // clang-format off
    INSTANTIATE_TEST_SUITE_P (Table, FirmwareDownloadFault, ::testing::Values (
        DownloadFault { "checksum file over its limit", [] (peers::LoopbackHttpsServer& s, FirmwareDataOTA::Options&)
        {
            peers::LoopbackHttpsServer::Route huge;
            huge.generatedBytes = 512 * 1024 * 1024;
            huge.delimit = peers::LoopbackHttpsServer::Delimit::close;
            s.serve ("fw/archive.md5", huge);
        }, "limit" },
        DownloadFault { "archive cut without close-notify", [] (peers::LoopbackHttpsServer& s, FirmwareDataOTA::Options&)
        {
            peers::LoopbackHttpsServer::Route cut;
            cut.file = juce::File (s.scratchFolder().getChildFile ("archive-a.tar.gz"));
            cut.delimit = peers::LoopbackHttpsServer::Delimit::close;
            cut.cut = true;
            s.serve ("fw/archive.tar.gz", cut);
        }, "close-notify" },
        DownloadFault { "archive not found", [] (peers::LoopbackHttpsServer& s, FirmwareDataOTA::Options&) { s.remove ("fw/archive.tar.gz"); }, "404" },
        DownloadFault { "archive of other bytes", [] (peers::LoopbackHttpsServer& s, FirmwareDataOTA::Options&)
        {
            s.serveText ("fw/archive.tar.gz", "not the archive");
        }, "checksum" },
        DownloadFault { "server not trusted", [] (peers::LoopbackHttpsServer&, FirmwareDataOTA::Options& o)
        {
            o.https.caBundle = peers::LoopbackHttpsServer::untrustedCaFile().getFullPathName();
        }, "certificate" }),
        testsupport::namedCases<DownloadFault> ([] (const DownloadFault& c) { return juce::String (c.name); }));
    // clang-format on

    TEST_F (FirmwareDownload, AConsoleDownloadWithoutADeviceManifestStillEnds)
    {
        auto data = makeData ({}, {});
        data->requestFirmware (deviceWithProduct (48), false);
        ASSERT_TRUE (waitForFinish());
        EXPECT_FALSE (data->takeVerifiedArchive (deviceWithProduct (48)).has_value());
    }

    //==============================================================================
    /** Digests files as usual, but the first digest waits until the test lets it go. */
    struct HeldDigest
    {
        juce::WaitableEvent started { true }, release { true };
        std::atomic<bool> held { false };

        juce::String operator() (const juce::File& f)
        {
            if (! held.exchange (true))
            {
                started.signal();
                release.wait (10000);
            }

            return md5OfFile (f);
        }
    };

    TEST_F (FirmwareDownload, ARequestMadeDuringAVerificationIsTheOneThatRunsAndReports)
    {
        auto held = std::make_shared<HeldDigest>();
        auto options = downloadOptions();
        options.digestOf = [held] (const juce::File& f) { return (*held) (f); };

        auto data = makeData (deviceManifest ("bensa100-manifest", "main-version", "1.2.0"), consoleManifest ("2.1.0"), true,
                              std::move (options));
        data->requestFirmware (deviceWithProduct (51), false);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return held->started.wait (0); }, 30s));

        // The user switches to the console while the archive for the other device is checked.
        data->requestFirmware (deviceWithProduct (48), false);
        held->release.signal();

        ASSERT_TRUE (waitForFinish());
        testsupport::runMessageLoopFor (300ms);
        EXPECT_EQ (run.finishedCount, 1);
        EXPECT_EQ (data->getPhase(), FirmwareDataOTA::Idle);
        EXPECT_EQ (data->getFailureReason(), "");
        EXPECT_FALSE (data->takeVerifiedArchive (deviceWithProduct (51)).has_value());

        const auto verified = data->takeVerifiedArchive (deviceWithProduct (48));
        ASSERT_TRUE (verified.has_value());
        EXPECT_EQ (verified->md5, md5Of (archive));
        EXPECT_EQ (server.countRequests ("fw/archive.md5"), 2);
    }

    TEST_F (FirmwareDownload, AnImageLargerThanTheStreamLimitIsRefusedWithAReason)
    {
        auto data = makeData (deviceManifest ("bensa100-manifest", "main-version", "1.2.0"));
        data->requestFirmware (deviceWithProduct (51), false);
        ASSERT_TRUE (waitForFinish());

        // Grown on disk past the limit (sparse, so nothing is written).
        const auto file = downloadFolder.getChildFile ("archive.tar.gz");
        ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), FirmwareDataOTA::largestStreamedImageBytes + 1), 0);

        EXPECT_EQ (data->takeFirmwareStream (deviceWithProduct (51)), nullptr);
        EXPECT_TRUE (data->getFailureReason().contains ("larger")) << data->getFailureReason();
    }
}
