#pragma once

#include "core/FirmwareVersion.h"

#include <juce_core/juce_core.h>

class ApplicationSettings;
class CorvaneEngine;
class CorvaneUpdateWindow;
class PopUpHost;
class VLDialogPopup;

/** The application's own update: the prompt that offers it (at start-up, or when a device
    needs a newer application), its download window, the newest video console firmware this
    version supports, and the prompt's answers, download or skip this version. Message
    thread. */
class AppUpdateFlow
{
public:
    /** Registers the prompt, and the download window when the engine has an application
        updater, with the host at this place of its stack. */
    AppUpdateFlow (PopUpHost& host, CorvaneEngine& engine, ApplicationSettings& settings);
    ~AppUpdateFlow();

    /** Reads the devices manifest (blocks for up to about a second), stores the reference
        versions of the video consoles, and shows the prompt when a newer application is
        offered. */
    void start();
    /** The prompt for a video console too new for this application. */
    void showUpdateRequired();
    /** The prompt's buttons. */
    void download();
    void skipThisVersion();

    FirmwareVersion getLatestAppVersion() const noexcept { return latestAppVersion; }
    VLDialogPopup& getPrompt() noexcept { return prompt; }
    /** Null without an application updater. */
    CorvaneUpdateWindow* getWindow() noexcept { return window; }

private:
    /** The devices manifest from the update server, or "". */
    juce::String fetchDevicesManifest();

    CorvaneEngine& engine;
    ApplicationSettings& settings;
    VLDialogPopup& prompt;
    CorvaneUpdateWindow* window = nullptr;
    FirmwareVersion latestAppVersion;
    juce::String devicesManifest;
};
