#include "app/CorvaneApplication.h"

#include "app/MainWindow.h"
#include "app/SiblingApps.h"
#include "app/SuspendFollower.h"
#include "app/Translations.h"
#include "audio/devices/OutputDeviceWatcher.h"
#include "engine/ApplicationSettings.h"
#include "engine/FirmwareVersionTable.h"
#include "transport/hid/HidModels.h"
#include "ui/toolkit/dialogs/MessageBoxes.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneLookAndFeel.h"
#include "ui/toolkit/windows/QueuedXInputDispatcher.h"
#include "updates/firmware/console/Velmaro2FirmwareUpdater.h"
#include "updates/manifests/FirmwareDataOTA.h"
#include "updates/manifests/UpdateManifests.h"

#include <X11/Xlib.h>

bool CorvaneApplication::isDisplayAvailable()
{
    // JUCE's X11 layer dereferences a null display instead of failing, so look first.
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    XCloseDisplay (display);
    return true;
}

CorvaneApplication::CorvaneApplication (Options o) : options (std::move (o)) {}

CorvaneApplication::~CorvaneApplication()
{
    suspendFollower.reset();
}

std::unique_ptr<CorvaneAppUpdater> CorvaneApplication::makeAppUpdater (const juce::String& manifestText,
                                                                       const juce::String& skipVersion,
                                                                       AppUpdateOptions updateOptions)
{
    // The updater decides at construction whether the update is offered (not up to date and
    // not skipped) and only then resolves the download and starts its worker.
    return std::make_unique<CorvaneAppUpdater> (manifestText, skipVersion, false, false, std::move (updateOptions));
}

void CorvaneApplication::step (const juce::String& name)
{
    if (options.onLifecycleStep)
        options.onLifecycleStep (name);
}

void CorvaneApplication::requestQuit()
{
    if (options.quit)
        options.quit();
    else
        quit();
}

void CorvaneApplication::showError (const juce::String& message)
{
    showMessageBox ({ juce::MessageBoxIconType::WarningIcon, "Error", message, { juce::translate ("OK") } });
}

bool CorvaneApplication::enterOwnLock()
{
    // A restart keeps the lock this process already holds: a second lock on the same name
    // would wait on our own.
    if (instanceLock != nullptr && instanceLock->isHeld())
        return true;

    auto lock = makeSiblingAppLock (0);

    // Bounded: a process that keeps the lock must not leave the user waiting before any
    // window exists.
    if (! lock->enter (options.ownLockTimeoutMs))
    {
        showError (getSiblingAppName (0) + " is running, please close it before running " + applicationName + ".");
        return false;
    }

    instanceLock = std::move (lock);
    return true;
}

bool CorvaneApplication::checkSiblingApplications()
{
    if (const auto sibling = findRunningSiblingApp())
    {
        showError (getSiblingAppName (*sibling) + " is running, please close it before running " + applicationName + ".");
        return false;
    }

    return true;
}

bool CorvaneApplication::checkFonts()
{
    if (areRequiredFontsInstalled())
        return true;

    showError ("Missing fonts, please reinstall " + getApplicationName());
    return false;
}

void CorvaneApplication::initialise (const juce::String&)
{
    // A logout, `kill` or Ctrl+C quits the way the close button does.
    quitSignals = std::make_unique<QuitSignals> ([this] { systemRequestedQuit(); });

    step ("own lock");

    if (! enterOwnLock())
        return requestQuit();

    step ("sibling applications");

    if (! checkSiblingApplications())
        return requestQuit();

    step ("fonts");

    if (! checkFonts())
        return requestQuit();

    auto engineOptions = options.makeEngineOptions ? options.makeEngineOptions() : CorvaneEngineOptions {};

    step ("output watcher");
    outputWatcher = std::make_unique<OutputDeviceWatcher> (std::vector<juce::String> { "ZORV Lintra", "ZORV OMNIQ" },
                                                           engineOptions.audioDeviceTypes);

    step ("settings");
    settings = std::make_unique<ApplicationSettings> (*outputWatcher);

    step ("manifests");
    auto server = settings->getUpdateServerSettings();

    if (options.https.has_value())
        server.https = *options.https;

    const auto manifests = fetchUpdateManifests (server);

    step ("update check");
    AppUpdateOptions appUpdateOptions;
    appUpdateOptions.https = server.https;

    if (options.downloadFolder != juce::File())
        appUpdateOptions.downloadFolder = options.downloadFolder.getChildFile ("app");

    appUpdater = makeAppUpdater (manifests.devices, settings->skipCorvaneUpdate.get(), std::move (appUpdateOptions));

    const bool online = settings->dontCheckManifest.get() ? false : appUpdater->isUpToDate();

    step ("firmware data");
    FirmwareDataOTA::Options firmwareOptions;
    firmwareOptions.https = server.https;

    if (options.downloadFolder != juce::File())
        firmwareOptions.downloadFolder = options.downloadFolder.getChildFile ("firmware");

    firmwareData = std::make_unique<FirmwareDataOTA> (online, manifests.devices, manifests.mainConsole,
                                                      manifests.compactConsole, false, false, std::move (firmwareOptions));

    step ("firmware table");
    // The console firmware each family requires, as the manifests name it (0.0.0 when a
    // manifest could not be fetched: nothing is held back).
    const auto mainConsoleVersion = Velmaro2FirmwareUpdater::readManifest (false, false, 0x30, manifests.mainConsole);
    const auto streamerConsoleVersion = Velmaro2FirmwareUpdater::readManifest (false, false, 0x38, manifests.devices);
    const auto compactConsoleVersion = Velmaro2FirmwareUpdater::readManifest (false, false, 0x4F, manifests.compactConsole);

    setReferenceVersionAlt (videoConsoleReferenceVersion, false);
    setReferenceVersionAlt (videoConsoleReferenceVersion, true);

    // The registry's model lists are built for the vendor ids of the settings first; the
    // table then cuts the admitted models down to its products.
    setHidVendorIds (settings->getHidVendorIds());
    resetFirmwareVersionTable (makeStartupFirmwareVersionRows (mainConsoleVersion, compactConsoleVersion, streamerConsoleVersion));

    step ("translations");
    loadTranslations (settings->language.get());
    setFontLanguage (settings->language.get());

    step ("look-and-feel");
    lookAndFeel = std::make_unique<CorvaneLookAndFeel>();
    lookAndFeel->setUsingNativeAlertWindows (false);
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    queuedInput = std::make_unique<QueuedXInputDispatcher>();

    engineOptions.updateHttps = server.https;

    if (options.downloadFolder != juce::File())
        engineOptions.videoConsoleDownloadFolder = options.downloadFolder.getChildFile ("videoconsole");

    step ("engine");
    engine = std::make_unique<CorvaneEngine> (*settings, appUpdater.get(), firmwareData.get(), isSuspended, std::move (engineOptions));

    step ("main window");
    mainWindow = std::make_unique<MainWindow> (applicationName, *engine, *outputWatcher, *settings, restartSignal);
    mainWindow->setResizable (false, false);

    if (options.followSystemSleep && suspendFollower == nullptr)
        suspendFollower = std::make_unique<SuspendFollower> (*this);

    step ("running");
}

void CorvaneApplication::shutdown()
{
    step ("shutdown");

    if (mainWindow != nullptr)
        step ("close main window");

    mainWindow.reset();

    if (engine != nullptr)
        step ("destroy engine");

    engine.reset();

    if (lookAndFeel != nullptr)
        step ("destroy look-and-feel");

    lookAndFeel.reset();
    queuedInput.reset();

    if (settings != nullptr)
        step ("save settings");

    settings.reset();

    if (outputWatcher != nullptr)
        step ("destroy output watcher");

    outputWatcher.reset();

    // Last, so that a second signal during the steps above still ends a hung shutdown at once.
    quitSignals.reset();
}

void CorvaneApplication::systemRequestedQuit()
{
    requestQuit();
}
