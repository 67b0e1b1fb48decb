#pragma once

#include "peers/ConsoleWindow.h"

#include "console/VLT2HomePanel.h"
#include "console/settings/DeviceConfigPanel.h"
#include "peers/SyncChanges.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <functional>

namespace testsupport
{
    /** A click at the component's centre, then the messages it posted. */
    inline void clickCentre (juce::Component& c)
    {
        click (c, { c.getWidth() / 2, c.getHeight() / 2 });
        drainMessageLoop();
    }

    /** How many writes of the property the console has received, once the bus is quiet. */
    inline int writesReceived (peers::SimulatedConsole& console, const juce::Identifier& id)
    {
        runMessageLoopFor (std::chrono::milliseconds (300));
        return (int) peers::propertyChanges (console.getReceivedChanges(), id).size();
    }

    /** Pumps the message loop until the condition holds, for at most five seconds. */
    inline bool waitForConsole (const std::function<bool()>& condition) { return runMessageLoopUntil (condition, std::chrono::seconds (5)); }

    /** The main window with a synchronised console, reaching its device configuration through
        the home page's button as a user does. Needs a display (Xvfb). */
    struct DeviceConfigWindow : peers::ConsoleWindow
    {
        DeviceConfigPanel& openConfiguration (peers::SimulatedConsole& console)
        {
            using namespace std::chrono_literals;

            start();
            showWindow();
            window->setVisible (true);
            EXPECT_TRUE (pressTileAndWait (console));

            auto& button = dynamic_cast<VLT2HomePanelVLT2Brisa&> (*root().getHomePage()).getConfigButton();
            click (button, { button.getWidth() / 2, button.getHeight() / 2 });

            auto& panel = root().getDeviceConfigPanel();
            EXPECT_TRUE (runMessageLoopUntil ([&] { return panel.isShowing() && panel.shown.get(); }, 30s));
            return panel;
        }

        MainComponent& main() { return window->getMainComponent(); }
    };
}
