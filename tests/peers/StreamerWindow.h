#pragma once

#include "peers/ConsoleWindow.h"
#include "peers/SimulatedConsole.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"

#include "engine/CorvaneEngine.h"
#include "model/ConsoleIds.h"

#include <gtest/gtest.h>

namespace peers
{
    /** The application window with a simulated streamer console (product 0x38) at rest; the
        test sets the console's values, then opens its pages. Needs a display (Xvfb). */
    struct StreamerWindow : ConsoleWindow
    {
        explicit StreamerWindow (const juce::String& serial) : streamer (bus, consoleOptions (0x38, serial)) { putAtRest (streamer); }

        /** Starts the application, selects the streamer and waits until its synchronised pages
            show the page of that mode. */
        bool openPages (int uiMode = 0)
        {
            start();
            showWindow();

            if (! pressTileAndWait (streamer))
                return false;

            engine->uiMode.set ((VLT2UIMode) uiMode);
            testsupport::drainMessageLoop();
            return true;
        }

        /** Waits until the application sends nothing more, then forgets what the console got. */
        void settle()
        {
            using namespace std::chrono_literals;

            for (int round = 0, quiet = 0; round < 100 && quiet < 3; ++round)
            {
                const auto before = streamer.getReceivedChanges().size();
                testsupport::runMessageLoopFor (150ms);
                quiet = streamer.isIdle() && streamer.getReceivedChanges().size() == before ? quiet + 1 : 0;
            }

            streamer.clearReceived();
        }

        /** Waits until the console holds the value, then until nothing more arrives; gives how
            many changes of that property the console received. */
        size_t receivedOnce (const SyncTreePath& node, int position, const juce::Identifier& property, const juce::var& value)
        {
            using namespace std::chrono_literals;

            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return streamer.getProperty (node, position, property) == value; }, 30s))
                << property.toString();
            testsupport::runMessageLoopUntil ([&] { return streamer.isIdle(); }, 5s);
            testsupport::runMessageLoopFor (200ms);
            return propertyChanges (streamer.getReceivedChanges(), property).size();
        }

        SimulatedConsole streamer;
    };
}
