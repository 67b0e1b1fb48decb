#include "updates/manifests/UpdateManifestKeys.h"
#include "peers/LoopbackHttpsServer.h"
#include "support/MessageLoop.h"
#include "updates/manifests/UpdateManifests.h"
#include "updates/net/Https.h"
#include "updates/net/VerifiedDownload.h"

#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <sys/stat.h>

namespace
{
    using namespace std::chrono_literals;

    class HttpsFetch : public ::testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE (server.isRunning()); }

        juce::String url (const juce::String& path) const { return "https://" + server.hostAndPort() + "/" + path; }

        static bool waitFor (const HttpsDownload& d, std::chrono::milliseconds timeout = 10s)
        {
            const auto deadline = std::chrono::steady_clock::now() + timeout;

            while (! d.isFinished() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for (5ms);

            return d.isFinished();
        }

        peers::LoopbackHttpsServer server;
    };

    TEST_F (HttpsFetch, FetchesADocumentFromTheTrustedServer)
    {
        server.serveText ("manifest.json", R"({"a":1})");
        const auto r = httpsGet (url ("manifest.json"), server.clientOptions());
        EXPECT_TRUE (r.succeeded()) << r.error;
        EXPECT_EQ (r.body.toString(), R"({"a":1})");
        EXPECT_EQ (fetchManifestJson (server.hostAndPort() + "/manifest.json", server.clientOptions()), R"({"a":1})");
    }

    TEST_F (HttpsFetch, ANotFoundPageIsNotADocument)
    {
        const auto r = httpsGet (url ("missing.json"), server.clientOptions());
        EXPECT_FALSE (r.succeeded());
        EXPECT_TRUE (r.body.isEmpty());
        EXPECT_EQ (fetchManifestJson (server.hostAndPort() + "/missing.json", server.clientOptions()), "");
    }

    TEST_F (HttpsFetch, RefusesAServerItDoesNotTrust)
    {
        server.serveText ("manifest.json", "{}");
        auto options = server.clientOptions();
        options.caBundle = peers::LoopbackHttpsServer::untrustedCaFile().getFullPathName();
        const auto r = httpsGet (url ("manifest.json"), options);
        EXPECT_FALSE (r.succeeded());
        EXPECT_TRUE (r.error.isNotEmpty());
        EXPECT_EQ (server.countRequests ("manifest.json"), 0);
    }

    TEST_F (HttpsFetch, NeverFollowsARedirectToPlainHttp)
    {
        server.serveText ("plain.json", "{}");
        peers::LoopbackHttpsServer::Route redirect;
        redirect.redirectTo = "http://" + server.plainHostAndPort() + "/plain.json";
        server.serve ("manifest.json", redirect);

        const auto r = httpsGet (url ("manifest.json"), server.clientOptions());
        EXPECT_FALSE (r.succeeded());
        EXPECT_EQ (server.countRequests ("plain.json"), 0);
    }

    TEST_F (HttpsFetch, FollowsARedirectThatStaysOnHttps)
    {
        server.serveText ("real.json", "[1]");
        peers::LoopbackHttpsServer::Route redirect;
        redirect.redirectTo = url ("real.json");
        server.serve ("manifest.json", redirect);
        EXPECT_EQ (httpsGet (url ("manifest.json"), server.clientOptions()).body.toString(), "[1]");
    }

    TEST_F (HttpsFetch, RefusesAddressesThatAreNotHttps)
    {
        server.serveText ("plain.json", "{}");
        EXPECT_FALSE (httpsGet ("http://" + server.plainHostAndPort() + "/plain.json", server.clientOptions()).succeeded());
        EXPECT_EQ (server.countRequests ("plain.json"), 0);
    }

    TEST_F (HttpsFetch, GivesUpOnASilentServerAtItsTimeOut)
    {
        peers::LoopbackHttpsServer::Route slow;
        slow.body = "{}";
        slow.delayMs = 120000;
        server.serve ("manifest.json", slow);

        // Its own time-out (0.5 s) ends it, not the server: an end within half the server's
        // silence, however slow the machine.
        auto options = server.clientOptions();
        options.timeoutMs = 500;
        const auto start = juce::Time::getMillisecondCounter();
        EXPECT_FALSE (httpsGet (url ("manifest.json"), options).succeeded());
        EXPECT_LT (juce::Time::getMillisecondCounter() - start, 60000u);
    }

    //==============================================================================
    struct SettingCase
    {
        const char* setting;
        const char* hostAndPort;   // empty: refused
    };

    void PrintTo (const SettingCase& c, std::ostream* os) { *os << '"' << c.setting << '"'; }

    class UpdateServerSettingForm : public ::testing::TestWithParam<SettingCase>
    {};

    TEST_P (UpdateServerSettingForm, AcceptsOnlyAnHttpsHostAndPort)
    {
        const auto& c = GetParam();
        const auto server = UpdateManifestKeys::readUpdateServerSetting (c.setting);
        EXPECT_EQ (server.hostAndPort, c.hostAndPort);
        EXPECT_EQ (server.problem.isEmpty(), juce::String (c.hostAndPort).isNotEmpty()) << server.problem;
        EXPECT_EQ (UpdateManifestKeys::manifestAddress (c.setting, "manifest.json"),
                   server.isValid() ? "https://" + server.hostAndPort + "/manifest.json" : juce::String());
    }

    // clang-format off
    INSTANTIATE_TEST_SUITE_P (Table, UpdateServerSettingForm, ::testing::Values (
        SettingCase { "updates.example", "updates.example" },
        SettingCase { "  updates.example:8443/ ", "updates.example:8443" },
        SettingCase { "https://updates.example", "updates.example" },
        SettingCase { "HTTPS://127.0.0.1:8443//", "127.0.0.1:8443" },
        SettingCase { "[::1]:8443", "[::1]:8443" },
        SettingCase { "https://[fe80::1]", "[fe80::1]" },
        SettingCase { "", "" },
        SettingCase { "https://", "" },
        SettingCase { "http://updates.example", "" },
        SettingCase { "ftp://updates.example", "" },
        SettingCase { "file:///etc/passwd", "" },
        SettingCase { "user@updates.example", "" },
        SettingCase { "https://user:secret@updates.example:8443", "" },
        SettingCase { "updates.example/fw", "" },
        SettingCase { "updates.example:8443/fw/", "" },
        SettingCase { "updates.example?x=1", "" },
        SettingCase { "updates.example#top", "" },
        SettingCase { "updates example", "" },
        SettingCase { "updates..example", "" },
        SettingCase { "updates.example:", "" },
        SettingCase { "updates.example:0", "" },
        SettingCase { "updates.example:65536", "" },
        SettingCase { "updates.example:84x3", "" },
        SettingCase { "::1", "" },
        SettingCase { "[::1", "" },
        SettingCase { "[::1]x", "" }),
        testsupport::namedCases<SettingCase> ([] (const SettingCase& c) { return juce::String (c.setting); }));
    // clang-format on

    TEST_F (HttpsFetch, UpdateServerSettingIsCheckedBeforeAnythingIsFetched)
    {
        server.serveText ("zorv-devices-manifest.json", "{\"d\":1}");
        server.serveText ("manifest.json", "{\"m\":1}");

        const auto https = server.hostAndPort();
        const auto plain = server.plainHostAndPort();

        for (const auto& setting : { https, https + "/", "https://" + https })
        {
            const auto texts = fetchUpdateManifests ({ setting, server.clientOptions() });
            EXPECT_EQ (texts.settingProblem, "") << setting;
            EXPECT_EQ (texts.devices, "{\"d\":1}") << setting;
            EXPECT_EQ (texts.mainConsole, "{\"m\":1}") << setting;
            EXPECT_EQ (texts.compactConsole, "") << setting;   // 404
        }

        const auto fetchedSoFar = server.requestedPaths().size();

        for (const auto& setting : { "http://" + https, "http://" + plain, "ftp://" + https, "user@" + https,
                                     https + "/fw", juce::String() })
        {
            const auto texts = fetchUpdateManifests ({ setting, server.clientOptions() });
            EXPECT_NE (texts.settingProblem, "") << setting;
            EXPECT_TRUE (texts.devices.isEmpty() && texts.mainConsole.isEmpty() && texts.compactConsole.isEmpty()) << setting;
        }

        EXPECT_EQ (server.requestedPaths().size(), fetchedSoFar);
    }

    //==============================================================================
    struct BodyEndCase
    {
        const char* name;
        peers::LoopbackHttpsServer::Delimit delimit;
        bool cut;
        bool whole;
    };

    void PrintTo (const BodyEndCase& c, std::ostream* os) { *os << c.name; }

    class BodyEnd : public HttpsFetch, public ::testing::WithParamInterface<BodyEndCase>
    {};

    TEST_P (BodyEnd, CountsAsWholeOnlyWhenItsEndIsKnown)
    {
        const auto& c = GetParam();
        const auto source = server.scratchFolder().getChildFile ("blob.bin");
        source.replaceWithText (juce::String::repeatedString ("{\"part\":1},", 20000));

        peers::LoopbackHttpsServer::Route route;
        route.file = source;
        route.delimit = c.delimit;
        route.cut = c.cut;
        server.serve ("blob.bin", route);

        const auto fetched = httpsGet (url ("blob.bin"), server.clientOptions());
        EXPECT_EQ (fetched.succeeded(), c.whole) << fetched.error;
        EXPECT_EQ (fetched.body.getSize(), c.whole ? (size_t) source.getSize() : 0u);

        const auto target = server.scratchFolder().getChildFile ("out.bin");
        HttpsDownload d (url ("blob.bin"), target, server.clientOptions(), DownloadLimits::packageBytes);
        ASSERT_TRUE (waitFor (d));
        EXPECT_EQ (d.hadError(), ! c.whole) << d.getError();
        EXPECT_EQ (target.existsAsFile(), c.whole);

        if (c.whole)
            EXPECT_EQ (md5OfFile (target), md5OfFile (source));
        else
            EXPECT_NE (d.getError(), "");
    }

    // clang-format off
    INSTANTIATE_TEST_SUITE_P (Table, BodyEnd, ::testing::Values (
        BodyEndCase { "declared length reached", peers::LoopbackHttpsServer::Delimit::length, false, true },
        BodyEndCase { "declared length cut short", peers::LoopbackHttpsServer::Delimit::length, true, false },
        BodyEndCase { "chunks ended by the last chunk", peers::LoopbackHttpsServer::Delimit::chunked, false, true },
        BodyEndCase { "chunks cut before the last chunk", peers::LoopbackHttpsServer::Delimit::chunked, true, false },
        BodyEndCase { "connection closed with close-notify", peers::LoopbackHttpsServer::Delimit::close, false, true },
        BodyEndCase { "connection cut without close-notify", peers::LoopbackHttpsServer::Delimit::close, true, false }),
        testsupport::namedCases<BodyEndCase> ([] (const BodyEndCase& c) { return juce::String (c.name); }));
    // clang-format on

    TEST_F (HttpsFetch, ADownloadStopsAtItsLimitAndLeavesNoFile)
    {
        constexpr juce::int64 served = 256 * 1024 * 1024;

        for (auto delimit : { peers::LoopbackHttpsServer::Delimit::length, peers::LoopbackHttpsServer::Delimit::close })
        {
            const juce::String path = delimit == peers::LoopbackHttpsServer::Delimit::length ? "declared.md5" : "undeclared.md5";
            peers::LoopbackHttpsServer::Route huge;
            huge.generatedBytes = served;
            huge.delimit = delimit;
            server.serve (path, huge);

            const auto target = server.scratchFolder().getChildFile ("archive.md5");
            HttpsDownload d (url (path), target, server.clientOptions(), DownloadLimits::checksumFileBytes);
            ASSERT_TRUE (waitFor (d)) << path;
            EXPECT_TRUE (d.hadError()) << path;
            EXPECT_TRUE (d.getError().contains ("limit")) << d.getError();
            EXPECT_FALSE (target.exists()) << path;

            // The transfer was stopped, not read to its end.
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return server.bytesSent (path) >= 0; }, 30s)) << path;
            EXPECT_LT (server.bytesSent (path), served / 8) << path;
        }
    }

    TEST (ChecksumText, IsOneDigestInAFileOfAtMostFourKilobytes)
    {
        const auto folder = juce::File::createTempFile ("velmaro-checksum");
        ASSERT_TRUE (folder.createDirectory());
        const auto file = folder.getChildFile ("archive.md5");
        const juce::String digest = "0123456789abcdef0123456789abcdef";

        struct Row
        {
            juce::String text;
            juce::String read;
        };

        // clang-format off
        const Row rows[] {
            { digest + "\n", digest },
            { " " + digest.toUpperCase() + "\r\n", digest },
            { digest + juce::String::repeatedString (" ", (int) DownloadLimits::checksumFileBytes - 32), digest },
            { digest + juce::String::repeatedString (" ", (int) DownloadLimits::checksumFileBytes - 31), "" },
            { digest + "  archive.tar.gz\n", "" },
            { digest.dropLastCharacters (1), "" },
            { "", "" },
        };
        // clang-format on

        for (const auto& row : rows)
        {
            ASSERT_TRUE (file.replaceWithText (row.text, false, false, nullptr));
            EXPECT_EQ (readChecksumText (file), row.read) << row.text.length() << " bytes";
        }

        EXPECT_EQ (readChecksumText (folder.getChildFile ("missing.md5")), "");
        folder.deleteRecursively();
    }

    TEST_F (HttpsFetch, DownloadCompletesOnlyWithTheWholeFileClosed)
    {
        // Sized once: appending a byte at a time reallocates on every step under AddressSanitizer.
        juce::MemoryBlock data (300000);

        for (size_t i = 0; i < data.getSize(); ++i)
            data[i] = (char) i;

        const auto source = server.scratchFolder().getChildFile ("blob.bin");
        source.replaceWithData (data.getData(), data.getSize());
        server.serveFile ("blob.bin", source);

        const auto target = server.scratchFolder().getChildFile ("downloaded.bin");
        HttpsDownload d (url ("blob.bin"), target, server.clientOptions(), DownloadLimits::packageBytes);
        ASSERT_TRUE (waitFor (d));
        EXPECT_FALSE (d.hadError()) << d.getError();
        EXPECT_EQ (d.getTotalLength(), (juce::int64) data.getSize());
        EXPECT_EQ (d.getLengthDownloaded(), d.getTotalLength());

        juce::MemoryBlock written;
        ASSERT_TRUE (target.loadFileAsData (written));
        EXPECT_EQ (written, data);
        EXPECT_EQ (target.getFullPathName().isNotEmpty(), true);
    }

    TEST_F (HttpsFetch, FailedDownloadsLeaveNoFile)
    {
        const auto source = server.scratchFolder().getChildFile ("blob.bin");
        source.replaceWithText (juce::String::repeatedString ("0123456789", 10000));

        peers::LoopbackHttpsServer::Route truncated;
        truncated.file = source;
        truncated.truncate = true;
        server.serve ("truncated.bin", truncated);

        peers::LoopbackHttpsServer::Route redirect;
        redirect.redirectTo = "http://" + server.plainHostAndPort() + "/blob.bin";
        server.serve ("redirect.bin", redirect);
        server.serveFile ("blob.bin", source);

        for (auto path : { "missing.bin", "truncated.bin", "redirect.bin" })
        {
            const auto target = server.scratchFolder().getChildFile ("out.bin");
            HttpsDownload d (url (path), target, server.clientOptions(), DownloadLimits::packageBytes);
            ASSERT_TRUE (waitFor (d)) << path;
            EXPECT_TRUE (d.hadError()) << path;
            EXPECT_FALSE (target.exists()) << path;
        }

        EXPECT_EQ (server.countRequests ("blob.bin"), 0);
    }

    TEST_F (HttpsFetch, DownloadNeverWritesOverAnExistingFile)
    {
        server.serveText ("blob.bin", "new");
        const auto target = server.scratchFolder().getChildFile ("existing.bin");
        target.replaceWithText ("mine");

        HttpsDownload d (url ("blob.bin"), target, server.clientOptions(), DownloadLimits::packageBytes);
        EXPECT_TRUE (d.isFinished());
        EXPECT_TRUE (d.hadError());
        EXPECT_EQ (target.loadFileAsString(), "mine");
    }

    TEST_F (HttpsFetch, CancellingAStalledDownloadReturnsPromptly)
    {
        const auto source = server.scratchFolder().getChildFile ("blob.bin");
        source.replaceWithText (juce::String::repeatedString ("x", 100000));
        peers::LoopbackHttpsServer::Route stalled;
        stalled.file = source;
        stalled.stallMs = 120000;
        server.serve ("stalled.bin", stalled);

        const auto target = server.scratchFolder().getChildFile ("out.bin");
        auto d = std::make_unique<HttpsDownload> (url ("stalled.bin"), target, server.clientOptions(), DownloadLimits::packageBytes);
        std::this_thread::sleep_for (300ms);
        EXPECT_FALSE (d->isFinished());

        // The download has no time limit of its own, so only the cancellation can end it
        // within half the server's stall, however slow the machine.
        const auto start = juce::Time::getMillisecondCounter();
        d.reset();
        EXPECT_LT (juce::Time::getMillisecondCounter() - start, 60000u);
        EXPECT_FALSE (target.exists());
    }

    TEST (PrivateFolder, IsMadeForThisUserOnly)
    {
        const auto folder = juce::File::createTempFile ("velmaro-private");
        ASSERT_TRUE (preparePrivateFolder (folder));
        EXPECT_TRUE (folder.isDirectory());

        struct stat info
        {};
        ASSERT_EQ (::stat (folder.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, 0700u);

        const auto link = juce::File::createTempFile ("velmaro-link");
        ASSERT_TRUE (folder.createSymbolicLink (link, true));
        EXPECT_FALSE (preparePrivateFolder (link));

        link.deleteFile();
        folder.deleteRecursively();
    }
}
