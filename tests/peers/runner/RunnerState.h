#pragma once

#include "RunnerCommands.h"
#include "app/CorvaneApplication.h"
#include "app/MainWindow.h"
#include "core/DeviceUID.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MainComponent;
class QuenlorSettings;

/** What the runner's commands share: its output, the simulated world and the application
    it started. Message thread, but for emit. */
namespace runner
{
    struct World;

    /** Prints the line on the runner's output (any thread). */
    void emit (const juce::String& line);

    /** "<id>:<kind>". */
    juce::String keyText (DeviceUID key);

    /** The simulated devices, for the runner's whole run. */
    extern World* world;

    /** The application while it runs. */
    extern CorvaneApplication* application;

    /** What the next file or folder chooser answers (none: cancelled). */
    extern juce::File chooserAnswer;

    /** The application's main window, or null. */
    inline CorvaneApplication::MainWindow* mainWindowOf (const Request& r)
    {
        return r.app != nullptr ? r.app->mainWindow.get() : nullptr;
    }

    /** The main window's component, or null. */
    inline MainComponent* mainOf (const Request& r)
    {
        auto* window = mainWindowOf (r);
        return window != nullptr ? &window->getMainComponent() : nullptr;
    }

    /** The video console's settings page while it shows, or null. */
    QuenlorSettings* shownVideoPage (const Request& r);

    /** The component as drawn, written as a PNG at the path. */
    bool writeSnapshot (juce::Component& c, const juce::File& file);

    /** Clicks the first sidebar tile of the device, as a user's click on its right-hand part
        lands (a console's tile, held back or not, is found by its id alone when asked);
        false when none is there. */
    bool clickSidebarTile (MainComponent& main, DeviceUID key, bool consoleById);

    /** Components the commands added to the application's windows go before the application's
        objects do. */
    void dropVideoPageProbe();
}
