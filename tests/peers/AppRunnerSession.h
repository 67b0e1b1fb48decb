#pragma once

#include "peers/AppRunnerProcess.h"
#include "peers/RunLocks.h"
#include "support/TempFolder.h"

#include <sys/stat.h>

namespace peers
{
    /** One home for the application runner: a temporary home with its settings and runtime
        folders, the application's fonts, and a hold on the shared screen.

        The application's own lock lives in the home's runtime folder, so runners of two
        homes never stop each other. They do share the one virtual display, where every main
        window opens at the same place: only one home at a time across test processes run
        side by side, so that a picture of one window never shows another's. The hold is a
        lock file of that display's, waited for here: a run on another display goes on. */
    struct AppRunnerHome
    {
    private:
        // First, so the display is held before the home is made and until it is gone.
        RunLock exclusive { "app-runner", true };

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

            for (auto& [name, value] : extra)
                e.variables.set (name, value);

            return e;
        }

        juce::File home, runtime, fonts;
        std::vector<std::pair<juce::String, juce::String>> extra;
    };
}
