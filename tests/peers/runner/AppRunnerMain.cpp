// The application runner: the real Velmaro App on a simulated HID bus, driven by lines on its
// standard input. Its commands are the table of RunnerCommands.h, one file a family;
// "velmaro_app_runner --help" and the command "help" list them (see peers/AppRunnerProcess.h
// for what it prints on its own).

#include "RunnerCommands.h"
#include "RunnerState.h"
#include "RunnerWorld.h"
#include "app/CorvaneApplication.h"
#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "devices/StorageVolumes.h"
#include "devices/videoconsole/discovery/NetworkAdapters.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/session/CorvaneSession.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/DeviceModels.h"
#include "engine/session/StorageVolumeWatch.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "ui/toolkit/dialogs/FileChoosers.h"
#include "ui/toolkit/dialogs/MessageBoxes.h"
#include "ui/toolkit/widgets/Announcements.h"
#include "updates/manifests/BuiltInFirmware.h"

#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <string>

namespace runner
{
    namespace
    {
        std::mutex outputLock;
    }

    void emit (const juce::String& line)
    {
        std::scoped_lock sl (outputLock);
        std::fputs ((line + "\n").toRawUTF8(), stdout);
        std::fflush (stdout);
    }

    juce::String keyText (DeviceUID key)
    {
        return juce::String (key.id) + ":" + juce::String (key.kind);
    }

    World* world = nullptr;
    CorvaneApplication* application = nullptr;
    juce::File chooserAnswer;

    namespace
    {
        /** Reports the first paint of whatever it is put into. */
        class PaintProbe : public juce::Component
        {
        public:
            PaintProbe()
            {
                setInterceptsMouseClicks (false, false);
                setOpaque (false);
            }

            void paint (juce::Graphics&) override
            {
                if (std::exchange (reported, true))
                    return;

                if (auto* top = getTopLevelComponent())
                    emit ("painted " + juce::String (top->getWidth()) + " " + juce::String (top->getHeight()));
            }

        private:
            bool reported = false;
        };

        /** Products the runner's table holds back below a version (--required). */
        std::map<std::uint16_t, FirmwareVersion> requiredVersions;

        /** The product's filter admits the console families only. The runner also plugs wireless
            units and microphones, so for its own run it admits every product the session builds a
            model for, none held back for its firmware version unless asked to. */
        void admitEveryModelledProduct()
        {
            auto rows = getFirmwareVersionTable();

            for (std::uint32_t productId = 1; productId <= 0xFFFF; ++productId)
            {
                const auto kind = deviceKindForProductCode (productId);

                if (kind != DeviceKind::none && ! isConsoleKind (kind) && findDeviceModelRow (kind) != nullptr
                    && ! hasFirmwareVersionRow ((std::uint16_t) productId))
                    rows.push_back ({ (std::uint16_t) productId, requiredVersions[(std::uint16_t) productId], {}, {}, false });
            }

            resetFirmwareVersionTable (rows);
        }

        std::unique_ptr<PaintProbe> probe;

        void attachToStartedApplication()
        {
            if (application == nullptr || application->mainWindow == nullptr)
                return;

            probe = std::make_unique<PaintProbe>();
            probe->setBounds (0, 0, 1, 1);
            application->mainWindow->getMainComponent().addAndMakeVisible (*probe);
        }

        void answer (const juce::String& line)
        {
            Request request;
            request.line = line;
            request.words = juce::StringArray::fromTokens (line, " ", "");
            request.words.removeEmptyStrings();

            if (request.words.isEmpty())
                return;

            request.app = application;
            request.session = (request.app != nullptr && request.app->engine != nullptr) ? request.app->engine->session.get() : nullptr;
            commands().answer (request);
        }

        /** Every command's form and what it does, one a line. */
        void printHelp()
        {
            const auto lines = commands().describe();
            int width = 0;

            for (const auto& [form, help] : lines)
                width = juce::jmax (width, form.length());

            for (const auto& [form, help] : lines)
                std::fputs ((form.paddedRight (' ', width + 2) + help + "\n").toRawUTF8(), stdout);
        }

        /** Reads commands and hands them to the message thread; the end of the input quits. */
        class CommandReader : public juce::Thread
        {
        public:
            CommandReader() : juce::Thread ("Runner Commands") {}

            void run() override
            {
                std::string line;

                while (! threadShouldExit() && std::getline (std::cin, line))
                    if (! post ([text = juce::String (line)] { answer (text.trim()); }))
                        return;

                if (! threadShouldExit())
                    post ([] { answer ("quit"); });
            }

            /** Ends the posting before the message manager goes: the reader may still be reading
                (input that ends as the application quits), and cannot be stopped while it does. */
            struct Closing : public juce::DeletedAtShutdown
            {
                ~Closing() override
                {
                    const std::scoped_lock sl (postLock);
                    posting = false;
                }
            };

        private:
            static bool post (std::function<void()> f)
            {
                const std::scoped_lock sl (postLock);
                return posting && juce::MessageManager::callAsync (std::move (f));
            }

            static inline std::mutex postLock;
            static inline bool posting = true;
        };

        /** An empty window of the application's size, to compare start-up times with. */
        class EmptyApplication : public juce::JUCEApplication
        {
        public:
            const juce::String getApplicationName() override { return "Velmaro Empty Window"; }
            const juce::String getApplicationVersion() override { return "1.0"; }
            bool moreThanOneInstanceAllowed() override { return true; }

            void initialise (const juce::String&) override
            {
                window = std::make_unique<juce::DocumentWindow> ("Empty", juce::Colours::black, juce::DocumentWindow::allButtons);
                content = std::make_unique<juce::Component>();
                content->setSize (MainComponent::defaultWidth, MainComponent::defaultHeight);
                probe = std::make_unique<PaintProbe>();
                probe->setBounds (0, 0, 1, 1);
                content->addAndMakeVisible (*probe);
                window->setContentNonOwned (content.get(), true);
                window->centreWithSize (window->getWidth(), window->getHeight());
                window->setVisible (true);
            }

            void shutdown() override
            {
                window = nullptr;
                content = nullptr;
                probe = nullptr;
            }

        private:
            std::unique_ptr<juce::DocumentWindow> window;
            std::unique_ptr<juce::Component> content;
        };

        CorvaneApplicationOptions runnerOptions;
        bool emptyWindow = false;

        juce::JUCEApplicationBase* createRunnerApplication()
        {
            if (emptyWindow)
                return std::make_unique<EmptyApplication>().release();

            auto app = std::make_unique<CorvaneApplication> (runnerOptions);
            application = app.get();
            return app.release();
        }

        /** The devices plugged before start and the options of the run, from the command line. */
        void takeArguments (int argc, char* argv[], World& simulated)
        {
            for (int i = 1; i < argc; ++i)
            {
                const juce::String arg (argv[i]);
                const juce::String next = i + 1 < argc ? juce::String (argv[i + 1]) : juce::String();

                if ((arg == "--console" || arg == "--device") && next.isNotEmpty())
                {
                    auto parts = juce::StringArray::fromTokens (next, ":", "");

                    if (auto c = parts.size() == 3 ? DeviceArgument::parse (parts[0], parts[1], parts[2]) : std::nullopt)
                        simulated.plug (*c);

                    ++i;
                }
                else if (arg == "--discover" || arg == "--discover-video-consoles")
                {
                    simulated.discover = true;
                }
                else if (arg == "--ca" && next.isNotEmpty())
                {
                    HttpsOptions https;
                    https.caBundle = next;
                    runnerOptions.https = https;
                    ++i;
                }
                else if (arg == "--downloads" && next.isNotEmpty())
                {
                    runnerOptions.downloadFolder = juce::File (next);
                    ++i;
                }
                else if (arg == "--own-lock-timeout" && next.isNotEmpty())
                {
                    runnerOptions.ownLockTimeoutMs = next.getIntValue();
                    ++i;
                }
                else if (arg == "--empty")
                {
                    emptyWindow = true;
                }
                else if (arg == "--required" && next.contains (":"))
                {
                    requiredVersions[(std::uint16_t) next.upToFirstOccurrenceOf (":", false, false).getHexValue32()] =
                        FirmwareVersion::fromString (next.fromFirstOccurrenceOf (":", false, false));
                    ++i;
                }
                else if (arg == "--built-in-archive" && next.isNotEmpty())
                {
                    // An archive the build does not carry, under its file's name.
                    const juce::File file (next);
                    juce::MemoryBlock bytes;

                    if (file.loadFileAsData (bytes))
                        setBuiltInArchive (file.getFileName(), bytes);

                    ++i;
                }
                else if (arg == "--flash-loader" && next.contains (","))
                {
                    // The flash loader's starter and loader programs, as two files.
                    juce::MemoryBlock starter, loader;

                    if (juce::File (next.upToFirstOccurrenceOf (",", false, false)).loadFileAsData (starter)
                        && juce::File (next.fromFirstOccurrenceOf (",", false, false)).loadFileAsData (loader))
                        setFlashLoaderPrograms (starter, loader);

                    ++i;
                }
            }
        }
    }

    int run (int argc, char* argv[])
    {
        std::signal (SIGPIPE, SIG_IGN);

        // The commands, before anything starts: the table checks itself as it is made.
        commands();

        for (int i = 1; i < argc; ++i)
        {
            if (juce::String (argv[i]) == "--help")
            {
                printHelp();
                return 0;
            }
        }

        World simulated;
        world = &simulated;

        auto sysfsFolder = juce::File::createTempFile ("velmaro-runner-sysfs");
        sysfsFolder.createDirectory();
        simulated.sysfs = sysfsFolder;
        simulated.audio.setOutputs ({ peers::FakeOutputSpec { "Speakers" } });

        takeArguments (argc, argv, simulated);

        // Discovery broadcasts on every interface: only inside the sandbox, where loopback is the
        // only one, and never beside the discovery tests, which would hear each other's consoles.
        std::unique_ptr<peers::DiscoveryTestLock> discoveryLock;

        if (simulated.discover)
        {
            for (const auto& name : NetworkAdapters::listInterfaceNames())
            {
                if (name != "lo")
                {
                    std::fputs (("--discover broadcasts on every interface: run inside scripts/in-sandbox (found " + name + ")\n").toRawUTF8(),
                                stderr);
                    sysfsFolder.deleteRecursively();
                    return 2;
                }
            }

            discoveryLock = std::make_unique<peers::DiscoveryTestLock>();
        }

        runnerOptions.makeEngineOptions = [] { return world->makeEngineOptions(); };
        // A transmitter's drive is looked up among the simulated ones.
        RemovableVolumes::setSystem (simulated.transmitterDrives.volumes);
        runnerOptions.onLifecycleStep = [] (const juce::String& step) {
            // The application's table is built by now and the HID registry is not.
            if (step == "engine")
                admitEveryModelledProduct();

            emit ("step " + step);

            if (step == "running")
            {
                // The session scans the simulated drives, not the computer's.
                if (application != nullptr && application->engine != nullptr)
                    application->engine->session->getStorageVolumeWatch().setStorageVolumes (world->transmitterDrives.deviceVolumes);

                attachToStartedApplication();
            }
        };

        // What a screen reader would be told.
        Announcements::setPresenter ([] (juce::Component&, const juce::String& text) { emit ("announce " + text); });

        // A file or folder chooser is answered with what the test chose ("chooser <path>"), or
        // cancelled, a moment later, as a user would.
        FileChoosers::setPresenter ([] (const FileChoosers::Request& request, FileChoosers::Result result) {
            emit ("chooser " + request.title + "|" + (request.folders ? "folder" : "file"));
            juce::Timer::callAfterDelay (100, [result, choice = chooserAnswer] { result (choice); });
        });

        setMessageBoxPresenter ([] (const MessageBoxRequest& request) {
            emit ("messagebox " + request.title + "|" + request.message.replace ("\n", "\\n"));
            return 0;
        });

        // The reader posts to the message manager: it must exist before the reader runs, not be
        // created by the application's start-up while the reader already posts.
        juce::MessageManager::getInstance();
        new CommandReader::Closing();   // deleted by JUCE's shutdown, before the message manager

        CommandReader reader;
        reader.startThread();

        juce::JUCEApplicationBase::createInstance = &createRunnerApplication;
        const auto result = juce::JUCEApplicationBase::main (argc, (const char**) argv);

        application = nullptr;
        probe = nullptr;
        dropVideoPageProbe();
        simulated.consoles.clear();
        sysfsFolder.deleteRecursively();
        discoveryLock.reset();
        emit ("exit " + juce::String (result));

        // The reader may be blocked on the input, which only the parent can end: leave without
        // waiting for it.
        std::fflush (stdout);
        std::_Exit (result);
    }
}

int main (int argc, char* argv[])
{
    return runner::run (argc, argv);
}
