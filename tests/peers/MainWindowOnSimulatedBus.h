#pragma once

#include "peers/ShellOnSimulatedBus.h"

#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "app/Translations.h"
#include "app/shell/TitleBar.h"

#include <memory>

namespace peers
{
    /** The application's main window (title bar and main component) on the engine of the
        simulated bus, on the desktop: what the user sees, for tests that press the title bar
        or open pop-ups. Needs a display (Xvfb).

        A typical test:
            peers::MainWindowOnSimulatedBus f;
            f.start();
            auto& main = f.showWindow(); */
    struct MainWindowOnSimulatedBus : ShellOnSimulatedBus
    {
        ~MainWindowOnSimulatedBus()
        {
            window.reset();
            juce::LocalisedStrings::setCurrentMappings (nullptr);
        }

        MainComponent& showWindow()
        {
            loadTranslations ("en");
            window = std::make_unique<CorvaneApplication::MainWindow> ("Velmaro App", *engine, *watcher, *settings, restart);
            return window->getMainComponent();
        }

        /** Quits and starts again on the same home and outputs: the settings are saved and read
            back and the engine is built anew; the window follows with showWindow. */
        void restartApplication()
        {
            window.reset();
            engine.reset();
            settings.reset();
            watcher.reset();
            watcher = std::make_unique<OutputDeviceWatcher> (std::vector<juce::String> {}, [this] { return audio.createType(); });
            settings = std::make_unique<ApplicationSettings> (*watcher);
            start();
        }

        CorvaneLookAndFeelWithTitlebar::CustomPanel& titleBarPanel()
        {
            auto* panel = dynamic_cast<CorvaneLookAndFeelWithTitlebar::CustomPanel*> (window->getMaximiseButton());
            jassert (panel != nullptr);
            return *panel;
        }

        sigslot::signal_st<> restart;
        std::unique_ptr<CorvaneApplication::MainWindow> window;
    };
}
