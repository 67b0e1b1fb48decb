#include "app/shell/update/AppUpdateFlow.h"

#include "VelmaroVersion.h"
#include "app/shell/PopUpHost.h"
#include "app/shell/update/AppUpdateCheck.h"
#include "app/shell/update/CorvaneUpdateWindow.h"
#include "engine/ApplicationSettings.h"
#include "engine/CorvaneEngine.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "updates/manifests/AppUpdater.h"
#include "updates/manifests/UpdateManifests.h"

AppUpdateFlow::AppUpdateFlow (PopUpHost& host, CorvaneEngine& e, ApplicationSettings& appSettings)
    : engine (e),
      settings (appSettings),
      prompt (host.add (std::make_unique<VLDialogPopup> (0, nullptr), PopUpHost::Area::window,
                        [] (VLDialogPopup& shown) { shown.visibilityRequest (false); }))
{
    auto& dialog = *prompt.component;
    auto icon = VelmaroResources::createDrawable ("shell/app-update.svg");

    if (icon != nullptr)
        icon->replaceColour (getColour (0), getColour (1));

    dialog.setNumButtons (2);
    dialog.setContentComponent (std::move (icon));
    dialog.setTitle ("A new version of Velmaro App is\navailable to download");
    dialog.setButtonTexts (juce::translate ("Download Now"), juce::translate ("Skip This Version"), {});
    // The first button is light: its text is dark.
    dialog.getFirstButton().setTextColour (getColour (65));
    dialog.setFirstButtonStyle (getColour (1));
    dialog.setSecondButtonStyle (getColour (2));
    dialog.setFirstButtonCallback ([this] { download(); });
    dialog.setSecondButtonCallback ([this] { skipThisVersion(); });

    if (engine.appUpdater != nullptr)
        window = &host.add (std::make_unique<CorvaneUpdateWindow> (*engine.appUpdater), PopUpHost::Area::window);
}

AppUpdateFlow::~AppUpdateFlow() = default;

juce::String AppUpdateFlow::fetchDevicesManifest()
{
    auto server = settings.getUpdateServerSettings();
    server.https = engine.updateHttps;
    return ::fetchDevicesManifest (server);
}

void AppUpdateFlow::start()
{
    devicesManifest = fetchDevicesManifest();

    // The newest video console firmware this application supports, per console variant;
    // an empty text stores no reference.
    for (const auto variant : { false, true })
        if (const auto highest = AppUpdateCheck::readMaxVideoConsoleVersion (velmaroVersion, devicesManifest, variant);
            highest.isNotEmpty())
            setReferenceVersion (highest, variant);

    latestAppVersion = AppUpdateCheck::readLatestAppVersion (devicesManifest);
    prompt.visibilityRequest (engine.appUpdater != nullptr && engine.appUpdater->isUpdateOffered());
}

void AppUpdateFlow::showUpdateRequired()
{
    auto& dialog = *prompt.component;
    dialog.setTitle ("To use this device Velmaro App\n must be updated");
    dialog.setSecondButtonText (juce::translate ("Skip"));
    latestAppVersion = AppUpdateCheck::readLatestAppVersion (devicesManifest);

    if (engine.appUpdater != nullptr)
        engine.appUpdater->prepareForUpdate();

    prompt.visibilityRequest (true);
    prompt.toFront (true);
}

void AppUpdateFlow::download()
{
    prompt.visibilityRequest (false);
    settings.skipCorvaneUpdate.set ({});

    if (engine.appUpdater != nullptr)
        engine.appUpdater->startUpdate();
}

void AppUpdateFlow::skipThisVersion()
{
    prompt.visibilityRequest (false);

    if (engine.appUpdater != nullptr)
    {
        const auto v = engine.appUpdater->getAvailableVersion();
        settings.skipCorvaneUpdate.set (juce::String::formatted ("%d.%d.%d", (int) v.major, (int) v.minor, (int) v.patch));
    }
}
