#pragma once

#include "VelmaroVersion.h"
#include "app/ApplicationWithLifeCycleSupport.h"
#include "app/QuitSignals.h"
#include "engine/CorvaneEngine.h"
#include "updates/manifests/AppUpdater.h"
#include "updates/net/HttpsOptions.h"

#include <functional>
#include <memory>
#include <optional>

class ApplicationSettings;
class CorvaneLookAndFeel;
class FirmwareDataOTA;
class OutputDeviceWatcher;
class SiblingAppLock;
class SuspendFollower;
class QueuedXInputDispatcher;

/** What the application reaches the outside through; the defaults are the platform's. A
    runner of simulated devices replaces them. */
struct CorvaneApplicationOptions
{
    /** Made afresh for every start (a restart builds a new engine): the HID bus, the audio
        outputs (also the output watcher's), the USB tree. Null: the platform's. */
    std::function<CorvaneEngineOptions()> makeEngineOptions;
    /** How the update server is reached; empty: the system's certificate authorities. */
    std::optional<HttpsOptions> https;
    /** The folder of the update downloads; empty: the default private folder. */
    juce::File downloadFolder;
    /** How long start-up waits for the application's own lock before it gives up. */
    int ownLockTimeoutMs = 10000;
    /** Follow the computer's sleep on the system bus. */
    bool followSystemSleep = true;
    /** Ends the message loop; null: JUCE's quit. */
    std::function<void()> quit;
    /** Told each step of start-up and shutdown as it is taken ("engine", "main window", ...). */
    std::function<void (const juce::String& step)> onLifecycleStep;
};

/** The application object: checks that it may run (its own lock, no sibling application,
    its fonts), creates the long-lived services in order, opens the main window, and tears
    everything down in order. Message thread. */
class CorvaneApplication : public ApplicationWithLifeCycleSupport
{
public:
    using Options = CorvaneApplicationOptions;

    explicit CorvaneApplication (Options options = {});
    ~CorvaneApplication() override;

    static constexpr const char* applicationName = "Velmaro App";
    static constexpr const char* applicationVersion = velmaroVersion;
    /** The reference version of the video console's firmware, kept in both of its slots. */
    static constexpr const char* videoConsoleReferenceVersion = "1.2.07.1190";

    const juce::String getApplicationName() override { return applicationName; }
    const juce::String getApplicationVersion() override { return applicationVersion; }
    /** JUCE's own one-instance check keeps its lock in a folder every user of the machine
        shares, so one user's application would stop every other user's. One instance per
        user is the own lock's work instead (its file is in the user's runtime folder). */
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String&) override {}

    /** True when a display is reachable, so that JUCE's windows can be created. */
    static bool isDisplayAvailable();

    /** The update check for the device manifest and the version the user chose to skip;
        its worker starts only when an update is offered. */
    static std::unique_ptr<CorvaneAppUpdater> makeAppUpdater (const juce::String& manifestText,
                                                              const juce::String& skipVersion,
                                                              AppUpdateOptions options = {});

    class MainWindow;

    // Owned for the whole life of the object (replaced by a restart).
    std::unique_ptr<FirmwareDataOTA> firmwareData;
    std::unique_ptr<CorvaneAppUpdater> appUpdater;
    std::unique_ptr<SiblingAppLock> instanceLock;
    // Owned between initialise and shutdown.
    std::unique_ptr<OutputDeviceWatcher> outputWatcher;
    std::unique_ptr<ApplicationSettings> settings;
    std::unique_ptr<CorvaneLookAndFeel> lookAndFeel;
    /** Hands the toolkit the X input and exposures that wait unread in Xlib's queue. */
    std::unique_ptr<QueuedXInputDispatcher> queuedInput;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<CorvaneEngine> engine;

private:
    bool enterOwnLock();
    bool checkSiblingApplications();
    bool checkFonts();
    void showError (const juce::String& message);
    void requestQuit();
    void step (const juce::String& name);

    Options options;
    std::unique_ptr<SuspendFollower> suspendFollower;

    std::unique_ptr<QuitSignals> quitSignals;

    JUCE_DECLARE_NON_COPYABLE (CorvaneApplication)
};
