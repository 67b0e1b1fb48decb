// The application update prompts and the download box, on the main component over the engine
// of a simulated bus, with a loopback update server publishing 2.0.106.

#include "app/MainComponent.h"
#include "app/shell/update/AppUpdateFlow.h"
#include "app/Translations.h"
#include "app/shell/update/AppUpdateCheck.h"
#include "app/shell/update/CorvaneUpdateWindow.h"
#include "peers/ShellOnSimulatedBus.h"
#include "support/CaseNames.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "updates/UpdateServerFixture.h"
#include "updates/manifests/AppUpdater.h"
#include "updates/manifests/UpdateManifests.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;

    juce::String manifestWith (const juce::String& appEntry, const juce::String& map)
    {
        return "{\"vl-app-manifest\":{\"windows\":{\"main-version\":{" + appEntry + "}}" + (map.isEmpty() ? juce::String() : "," + map)
             + "}}";
    }

    //==============================================================================
    struct ReaderCase
    {
        const char* name;
        juce::String manifest;
        FirmwareVersion latest;
        const char* maxStandard;
        const char* maxVariant;
    };

    class AppUpdateManifestReaders : public ::testing::TestWithParam<ReaderCase>
    {
    };

    TEST_P (AppUpdateManifestReaders, ReadTheLatestVersionAndTheSupportedVideoConsoles)
    {
        const auto& c = GetParam();
        EXPECT_EQ (AppUpdateCheck::readLatestAppVersion (c.manifest), c.latest);
        EXPECT_EQ (AppUpdateCheck::readMaxVideoConsoleVersion ("2.0.105", c.manifest, false), c.maxStandard);
        EXPECT_EQ (AppUpdateCheck::readMaxVideoConsoleVersion ("2.0.105", c.manifest, true), c.maxVariant);
    }

    // clang-format off
    INSTANTIATE_TEST_SUITE_P (Table, AppUpdateManifestReaders, ::testing::Values (
        ReaderCase { "two parts read as three", manifestWith ("\"update-version\":\"3.1\"", {}), { 3, 1, 0 }, "", "" },
        ReaderCase { "both variants", manifestWith ("\"update-version\":\"2.0.106\"",
                     "\"max-vlz-map\":{\"2.0.105\":{\"maximum-vlz-version\":\"1.3.0.5\",\"maximum-vlzs-version\":\"1.1.0\"}}"),
                     { 2, 0, 106 }, "1.3.0.5", "1.1.0" },
        ReaderCase { "map without this version", manifestWith ("\"update-version\":\"2.0.106\"",
                     "\"max-vlz-map\":{\"2.0.104\":{\"maximum-vlz-version\":\"1.3.0.5\"}}"), { 2, 0, 106 }, "", "" },
        ReaderCase { "not JSON", "{\"vl-app-manifest\":", {}, "", "" },
        ReaderCase { "empty", "", {}, "", "" }),
        testsupport::namedCases<ReaderCase> ([] (const ReaderCase& c) { return juce::String (c.name); }));
    // clang-format on

    //==============================================================================
    juce::File makePackage (const juce::File& folder)
    {
        const auto content = folder.getChildFile ("installer.bin");
        content.replaceWithText (juce::String::repeatedString ("installer bytes ", 40000));
        juce::ZipFile::Builder builder;
        builder.addFile (content, 9, "Velmaro App Setup.exe");
        const auto zip = folder.getChildFile ("package.zip");
        zip.deleteFile();
        juce::FileOutputStream out (zip);
        double progressValue = 0;
        EXPECT_TRUE (builder.writeToStream (out, &progressValue));
        return zip;
    }

    /** The main component with the engine's application updater, as start-up makes it. */
    class AppUpdatePrompt : public UpdateServerFixture
    {
    protected:
        void SetUp() override
        {
            UpdateServerFixture::SetUp();
            desktop = server.scratchFolder().getChildFile ("Desktop");
            package = makePackage (server.scratchFolder());
            server.serveFile ("app/package.zip", package);
            server.serveText ("app/package.md5", md5Of (package) + "\n");
            publish (server.hostAndPort() + "/app/package.md5");
            loadTranslations ("en");
        }

        void TearDown() override
        {
            main.reset();
            shell.engine.reset();
            updater.reset();
            juce::LocalisedStrings::setCurrentMappings (nullptr);
            setReferenceVersion ({}, false);
            setReferenceVersion ({}, true);
        }

        void publish (const juce::String& checksumUrl)
        {
            peers::LoopbackHttpsServer::Manifests m;
            m.appEntry = "\"update-version\":\"2.0.106\",\"download-URL\":\"" + server.hostAndPort() + "/app/package.zip\",\"download-md5\":\""
                       + checksumUrl + "\"";
            m.videoConsoleMap = "\"2.0.105\":{\"maximum-vlz-version\":\"1.3.0.5\"}";
            server.publish (m);
        }

        MainComponent& showMain()
        {
            const auto manifest = fetchDevicesManifest ({ server.hostAndPort(), server.clientOptions() });
            AppUpdateOptions o;
            o.https = server.clientOptions();
            o.downloadFolder = downloadFolder;
            o.destinationFolder = desktop;
            o.runningVersion = "2.0.105";
            o.sliceIntervalMs = 20;
            updater = std::make_unique<CorvaneAppUpdater> (manifest, shell.settings->skipCorvaneUpdate.get(), false, false, o);

            shell.settings->updateServer.set (server.hostAndPort());
            shell.appUpdater = updater.get();
            shell.adjustEngine = [this] (CorvaneEngine::Options& e) { e.updateHttps = server.clientOptions(); };
            shell.start();
            main = std::make_unique<MainComponent> (*shell.engine, shell.session(), *shell.settings, *shell.watcher, dimmed, restart,
                                                    shell.session().getSyncClient(), *shell.engine->soundPads, *shell.engine->shows,
                                                    *shell.engine->storageVolumes, *shell.engine->deviceState, shell.sidebarColour);
            main->setVisible (true);
            return *main;
        }

        void restartMain()
        {
            main.reset();
            shell.engine.reset();
            updater.reset();
            showMain();
        }

        CorvaneUpdateComponent& box() { return main->getAppUpdate().getWindow()->getContent(); }

        bool waitForOutcome (std::chrono::milliseconds timeout = 20s)
        {
            return testsupport::runMessageLoopUntil ([this] { return box().isShowingOutcome() || ! main->getAppUpdate().getWindow()->isVisible(); },
                                                     timeout);
        }

        juce::File savedPackage() const { return desktop.getChildFile ("Velmaro App Windows v2.0.106.zip"); }

        peers::ShellOnSimulatedBus shell;
        std::unique_ptr<CorvaneAppUpdater> updater;
        std::unique_ptr<MainComponent> main;
        Property<bool> dimmed { false };
        sigslot::signal_st<> restart;
        juce::File desktop, package;
    };

    TEST_F (AppUpdatePrompt, ShowsAtStartUpAndSkipKeepsItAwayAfterARestart)
    {
        auto& m = showMain();
        auto& prompt = m.getAppUpdate().getPrompt();
        EXPECT_TRUE (prompt.isVisible());
        EXPECT_EQ (prompt.component->getTitle(), "A new version of Velmaro App is\navailable to download");
        EXPECT_EQ (prompt.component->getFirstButton().getText(), "Download Now");
        EXPECT_EQ (prompt.component->getSecondButton().getText(), "Skip This Version");
        EXPECT_EQ (prompt.component->getFirstButton().getTextColour(), getColour (65)) << "dark text on the light button";
        EXPECT_EQ (m.getAppUpdate().getLatestAppVersion(), (FirmwareVersion { 2, 0, 106 }));
        EXPECT_EQ (prompt.getBounds(), m.getLocalBounds());
        testsupport::renderToPng (m, "app-update-prompt.png");

        // The manifest's newest video console for this version is now the reference.
        EXPECT_TRUE (isVersionBelowReference ("1.3.0.5", false));
        EXPECT_FALSE (isVersionBelowReference ("1.3.1", false));

        prompt.component->getSecondButton().triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! prompt.isVisible(); }, 30s));
        EXPECT_EQ (shell.settings->skipCorvaneUpdate.get(), "2.0.106");

        restartMain();
        EXPECT_FALSE (main->getAppUpdate().getPrompt().isVisible());
    }

    TEST_F (AppUpdatePrompt, DownloadNowSavesThePackageAndTellsWhere)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        auto& m = showMain();
        m.getAppUpdate().getPrompt().component->getFirstButton().triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return m.getAppUpdate().getWindow()->isVisible(); }, 30s));

        EXPECT_FALSE (m.getAppUpdate().getPrompt().isVisible());
        EXPECT_EQ (shell.settings->skipCorvaneUpdate.get(), "");
        EXPECT_EQ (box().getLabel().getText(), "Downloading...");
        EXPECT_EQ (box().getBounds(), juce::Rectangle<int> ((1200 - 492) / 2, (649 - 169) / 2, 492, 169));
        testsupport::renderToPng (m, "app-update-downloading.png");

        ASSERT_TRUE (waitForOutcome());
        EXPECT_TRUE (m.getAppUpdate().getWindow()->isVisible());
        EXPECT_EQ (box().getLabel().getText(), "Velmaro App 2.0.106 was saved to " + savedPackage().getFullPathName());
        EXPECT_EQ (box().getButton().getText(), "Close");
        EXPECT_EQ (md5Of (savedPackage()), md5Of (package));
        EXPECT_EQ (box().progress, 1.0);
        testsupport::renderToPng (m, "app-update-saved.png");

        box().getButton().triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! m.getAppUpdate().getWindow()->isVisible(); }, 30s));

        // A second run starts with an empty bar and the first words again.
        updater->startUpdate();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return m.getAppUpdate().getWindow()->isVisible(); }, 30s));
        EXPECT_EQ (box().getLabel().getText(), "Downloading...");
        EXPECT_LT (box().progress, 1.0);
        waitForOutcome();
    }

    TEST_F (AppUpdatePrompt, AWrongChecksumLeavesNoPackageAndSaysSo)
    {
        server.serveText ("app/wrong.md5", "0123456789abcdef0123456789abcdef\n");
        publish (server.hostAndPort() + "/app/wrong.md5");
        auto& m = showMain();

        m.getAppUpdate().download();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return m.getAppUpdate().getWindow()->isVisible(); }, 30s));
        ASSERT_TRUE (waitForOutcome());
        EXPECT_EQ (box().getLabel().getText(), "The update could not be downloaded.");
        EXPECT_FALSE (savedPackage().exists());
        testsupport::renderToPng (m, "app-update-failed.png");
    }

    TEST_F (AppUpdatePrompt, CancelTurnsTheBarIndeterminateClosesAndLeavesNoFile)
    {
        peers::LoopbackHttpsServer::Route slow;
        slow.file = package;
        slow.stallMs = 3000;
        server.serve ("app/package.zip", slow);
        auto& m = showMain();

        std::vector<double> seen;
        updater->progress.changed.connect ([&] (double p) { seen.push_back (p); });

        m.getAppUpdate().download();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return m.getAppUpdate().getWindow()->isVisible(); }, 30s));
        testsupport::runMessageLoopFor (300ms);

        box().getButton().triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! m.getAppUpdate().getWindow()->isVisible(); }, 30s));

        ASSERT_FALSE (seen.empty());
        EXPECT_EQ (seen.back(), -1.0);
        EXPECT_FALSE (savedPackage().exists());
        EXPECT_TRUE (downloadFolder.findChildFiles (juce::File::findFiles, true).isEmpty());
    }

    TEST_F (AppUpdatePrompt, ADeviceTooNewAsksForTheApplicationWithSkip)
    {
        shell.settings->skipCorvaneUpdate.set ("2.0.106");
        auto& m = showMain();
        EXPECT_FALSE (m.getAppUpdate().getPrompt().isVisible());

        m.appUpdateRequired();
        auto& prompt = m.getAppUpdate().getPrompt();
        EXPECT_TRUE (prompt.isVisible());
        EXPECT_EQ (prompt.component->getTitle(), "To use this device Velmaro App\n must be updated");
        EXPECT_EQ (prompt.component->getSecondButton().getText(), "Skip");
        EXPECT_TRUE (updater->isWorkerThreadRunning());
        testsupport::renderToPng (m, "app-update-required.png");

        // Even without an offer at start-up, the update can run.
        prompt.component->getFirstButton().triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return m.getAppUpdate().getWindow()->isVisible(); }, 30s));
        ASSERT_TRUE (waitForOutcome());
        EXPECT_TRUE (savedPackage().existsAsFile());
    }
}
