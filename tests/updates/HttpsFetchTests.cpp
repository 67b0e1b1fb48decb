#include "peers/LoopbackHttpsServer.h"
#include "support/MessageLoop.h"
#include "updates/manifests/UpdateManifests.h"
#include "updates/net/Https.h"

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

        LoopbackHttpsServer server;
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
        options.caBundle = LoopbackHttpsServer::untrustedCaFile().getFullPathName();
        const auto r = httpsGet (url ("manifest.json"), options);
        EXPECT_FALSE (r.succeeded());
        EXPECT_TRUE (r.error.isNotEmpty());
        EXPECT_EQ (server.countRequests ("manifest.json"), 0);
    }

    TEST_F (HttpsFetch, NeverFollowsARedirectToPlainHttp)
    {
        server.serveText ("plain.json", "{}");
        LoopbackHttpsServer::Route redirect;
        redirect.redirectTo = "http://" + server.plainHostAndPort() + "/plain.json";
        server.serve ("manifest.json", redirect);

        const auto r = httpsGet (url ("manifest.json"), server.clientOptions());
        EXPECT_FALSE (r.succeeded());
        EXPECT_EQ (server.countRequests ("plain.json"), 0);
    }

    TEST_F (HttpsFetch, FollowsARedirectThatStaysOnHttps)
    {
        server.serveText ("real.json", "[1]");
        LoopbackHttpsServer::Route redirect;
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
        LoopbackHttpsServer::Route slow;
        slow.body = "{}";
        slow.delayMs = 20000;
        server.serve ("manifest.json", slow);

        auto options = server.clientOptions();
        options.timeoutMs = 500;
        const auto start = juce::Time::getMillisecondCounter();
        EXPECT_FALSE (httpsGet (url ("manifest.json"), options).succeeded());
        EXPECT_LT (juce::Time::getMillisecondCounter() - start, 5000u);
    }

    TEST (UpdateServerSetting, EmptyAddressFetchesNothing)
    {
        UpdateServerSettings settings;
        const auto texts = fetchUpdateManifests (settings);
        EXPECT_TRUE (texts.devices.isEmpty() && texts.mainConsole.isEmpty() && texts.compactConsole.isEmpty());
    }

    TEST_F (HttpsFetch, UpdateServerSettingNamesWhereTheManifestsAre)
    {
        server.serveText ("zorv-devices-manifest.json", "{\"d\":1}");
        server.serveText ("manifest.json", "{\"m\":1}");

        UpdateServerSettings settings { server.hostAndPort(), server.clientOptions() };
        const auto texts = fetchUpdateManifests (settings);
        EXPECT_EQ (texts.devices, "{\"d\":1}");
        EXPECT_EQ (texts.mainConsole, "{\"m\":1}");
        EXPECT_EQ (texts.compactConsole, "");   // 404
    }

    TEST_F (HttpsFetch, DownloadCompletesOnlyWithTheWholeFileClosed)
    {
        juce::MemoryBlock data;

        for (int i = 0; i < 300000; ++i)
            data.append (&i, 1);

        const auto source = server.scratchFolder().getChildFile ("blob.bin");
        source.replaceWithData (data.getData(), data.getSize());
        server.serveFile ("blob.bin", source);

        const auto target = server.scratchFolder().getChildFile ("downloaded.bin");
        HttpsDownload d (url ("blob.bin"), target, server.clientOptions());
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

        LoopbackHttpsServer::Route truncated;
        truncated.file = source;
        truncated.truncate = true;
        server.serve ("truncated.bin", truncated);

        LoopbackHttpsServer::Route redirect;
        redirect.redirectTo = "http://" + server.plainHostAndPort() + "/blob.bin";
        server.serve ("redirect.bin", redirect);
        server.serveFile ("blob.bin", source);

        for (auto path : { "missing.bin", "truncated.bin", "redirect.bin" })
        {
            const auto target = server.scratchFolder().getChildFile ("out.bin");
            HttpsDownload d (url (path), target, server.clientOptions());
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

        HttpsDownload d (url ("blob.bin"), target, server.clientOptions());
        EXPECT_TRUE (d.isFinished());
        EXPECT_TRUE (d.hadError());
        EXPECT_EQ (target.loadFileAsString(), "mine");
    }

    TEST_F (HttpsFetch, CancellingAStalledDownloadReturnsPromptly)
    {
        const auto source = server.scratchFolder().getChildFile ("blob.bin");
        source.replaceWithText (juce::String::repeatedString ("x", 100000));
        LoopbackHttpsServer::Route stalled;
        stalled.file = source;
        stalled.stallMs = 30000;
        server.serve ("stalled.bin", stalled);

        const auto target = server.scratchFolder().getChildFile ("out.bin");
        auto d = std::make_unique<HttpsDownload> (url ("stalled.bin"), target, server.clientOptions());
        std::this_thread::sleep_for (300ms);
        EXPECT_FALSE (d->isFinished());

        const auto start = juce::Time::getMillisecondCounter();
        d.reset();
        EXPECT_LT (juce::Time::getMillisecondCounter() - start, 2000u);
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
