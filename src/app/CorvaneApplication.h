#pragma once

#include "app/QuitSignals.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The application object. Start-up opens the main window; the device engine, settings and
    pages join it as they are built. */
class CorvaneApplication : public juce::JUCEApplication
{
public:
    CorvaneApplication() = default;

    static constexpr const char* applicationName = "Velmaro App";
    static constexpr const char* applicationVersion = "2.0.105";

    const juce::String getApplicationName() override { return applicationName; }
    const juce::String getApplicationVersion() override { return applicationVersion; }
    bool moreThanOneInstanceAllowed() override { return false; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String&) override {}

    /** True when a display is reachable, so that JUCE's windows can be created. */
    static bool isDisplayAvailable();

    class MainWindow : public juce::DocumentWindow
    {
    public:
        explicit MainWindow (const juce::String& name);
        void closeButtonPressed() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

private:
    std::unique_ptr<QuitSignals> quitSignals;
    std::unique_ptr<MainWindow> mainWindow;
};
