#include "app/MainComponent.h"

#include "VelmaroVersion.h"
#include "app/shell/update/AppUpdateCheck.h"
#include "app/shell/update/CorvaneUpdateWindow.h"
#include "core/VersionStrings.h"
#include "engine/ApplicationSettings.h"
#include "engine/CorvaneEngine.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "updates/manifests/AppUpdater.h"
#include "updates/manifests/UpdateManifests.h"

juce::String MainComponent::fetchDevicesManifest()
{
    auto server = settings.getUpdateServerSettings();
    server.https = engine.updateHttps;
    return ::fetchDevicesManifest (server);
}

void MainComponent::setUpAppUpdatePrompt()
{
    appUpdatePrompt = std::make_unique<VLDialogPopup> (0, nullptr);
    auto& dialog = *appUpdatePrompt->component;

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
    dialog.setFirstButtonCallback ([this] { downloadAppUpdate(); });
    dialog.setSecondButtonCallback ([this] { skipAppUpdateVersion(); });

    addChildComponent (*appUpdatePrompt);

    if (engine.appUpdater != nullptr)
    {
        appUpdateWindow = std::make_unique<CorvaneUpdateWindow> (*engine.appUpdater);
        addChildComponent (*appUpdateWindow);
    }

    appVersion = parseVersionString (velmaroVersion);
    devicesManifest = fetchDevicesManifest();

    // The newest video console firmware this application supports, per console variant;
    // an empty text stores no reference.
    for (const auto variant : { false, true })
        if (const auto highest = AppUpdateCheck::readMaxVideoConsoleVersion (velmaroVersion, devicesManifest, variant);
            highest.isNotEmpty())
            setReferenceVersion (highest, variant);

    latestAppVersion = AppUpdateCheck::readLatestAppVersion (devicesManifest);
    resized();

    appUpdatePrompt->visibilityRequest (engine.appUpdater != nullptr && engine.appUpdater->isUpdateOffered());
}

void MainComponent::showAppUpdateRequiredPrompt()
{
    auto& dialog = *appUpdatePrompt->component;
    dialog.setTitle ("To use this device Velmaro App\n must be updated");
    dialog.setSecondButtonText (juce::translate ("Skip"));

    appVersion = parseVersionString (velmaroVersion);
    latestAppVersion = AppUpdateCheck::readLatestAppVersion (devicesManifest);

    if (engine.appUpdater != nullptr)
        engine.appUpdater->prepareForUpdate();

    appUpdatePrompt->visibilityRequest (true);
    appUpdatePrompt->toFront (true);
}

void MainComponent::downloadAppUpdate()
{
    appUpdatePrompt->visibilityRequest (false);
    settings.skipCorvaneUpdate.set ({});

    if (engine.appUpdater != nullptr)
        engine.appUpdater->startUpdate();
}

void MainComponent::skipAppUpdateVersion()
{
    appUpdatePrompt->visibilityRequest (false);

    if (engine.appUpdater != nullptr)
    {
        const auto v = engine.appUpdater->getAvailableVersion();
        settings.skipCorvaneUpdate.set (juce::String::formatted ("%d.%d.%d", (int) v.major, (int) v.minor, (int) v.patch));
    }
}
