#pragma once

#include "peers/AppRunnerProcess.h"
#include "peers/RunLocks.h"
#include "support/TempFolder.h"
#include "support/VirtualDisplay.h"

#include <sys/stat.h>

namespace peers
{
    /** One home for the application runner: a temporary home with its settings and runtime
        folders, the application's fonts, and a virtual display of its own.

        The application's own lock lives in the home's runtime folder, so runners of two
        homes never stop each other, and each home's main window opens on its own display, so
        that a picture of one window never shows another's and runners run side by side.
        Where no display of its own can be started, the home takes the shared one, held by a
        lock file of that display's while the home lives: one such home at a time there. */
    struct AppRunnerHome
    {
    private:
        // First, so the display is there (and held, when shared) before the home is made and
        // until it is gone.
        testsupport::VirtualDisplay ownDisplay;
        RunLock exclusive { "app-runner", ownDisplay.name().empty() ? currentDisplay() : ownDisplay.name() };

    public:
        AppRunnerHome()
        {
            home = testsupport::createUniqueTempFolder ("velmaro-app-home");
            runtime = home.getChildFile ("run");
            runtime.createDirectory();
            ::chmod (runtime.getFullPathName().toRawUTF8(), 0700);
            fonts = getInstalledFontFolder();
        }

        ~AppRunnerHome()
        {
            home.deleteRecursively();
        }

        /** Where the made fonts of this machine are (scripts/make-fonts). */
        static juce::File getInstalledFontFolder()
        {
            if (const char* real = std::getenv ("VELMARO_FONT_DIR"))
                return juce::File (juce::String (real));

            return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".fonts/ZORV");
        }

        AppRunnerProcess::Environment environment() const
        {
            AppRunnerProcess::Environment e;
            e.variables.set ("HOME", home.getFullPathName());
            e.variables.set ("XDG_CONFIG_HOME", home.getChildFile ("config").getFullPathName());
            e.variables.set ("XDG_RUNTIME_DIR", runtime.getFullPathName());
            e.variables.set ("JUCE_FONT_PATH", fonts.getFullPathName());

            if (! ownDisplay.name().empty())
                e.variables.set ("DISPLAY", juce::String (ownDisplay.name()));

            for (auto& [name, value] : extra)
                e.variables.set (name, value);

            return e;
        }

        /** The display the runner opens its windows on (for a picture of the screen). */
        juce::String display() const { return ownDisplay.name().empty() ? juce::String (currentDisplay()) : juce::String (ownDisplay.name()); }

        juce::File home, runtime, fonts;
        std::vector<std::pair<juce::String, juce::String>> extra;
    };
}
