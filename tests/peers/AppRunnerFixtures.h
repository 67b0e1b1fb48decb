#pragma once

#include "peers/AppRunnerSession.h"
#include "peers/LoopbackHttpsServer.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <utility>

namespace peers
{
    /** Tests of the real application through the runner, in a home of their own. */
    struct AppRunnerTest : public ::testing::Test
    {
        /** Starts the application and waits for its main window's first paint. */
        bool start (AppRunnerProcess& process, const juce::StringArray& arguments)
        {
            return process.start (arguments, home.environment()) && process.waitFor ("painted ", std::chrono::seconds (60)).has_value();
        }

        /** The settings file as the application writes it. */
        juce::File settingsFile() const { return home.home.getChildFile ("config/ZORV/Velmaro App.settings"); }

        /** Writes the settings file with these values, for the next start to read. */
        void storeSettings (std::initializer_list<std::pair<juce::String, juce::String>> values)
        {
            juce::XmlElement root ("PROPERTIES");

            for (const auto& [name, value] : values)
            {
                auto* e = root.createNewChildElement ("VALUE");
                e->setAttribute ("name", name);
                e->setAttribute ("val", value);
            }

            const auto file = settingsFile();
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE (root.writeTo (file));
        }

        AppRunnerHome home;
    };

    /** One application for the whole test, started by startApp() and asked to quit at the
        end, with its main window's place on the screen for pictures. */
    struct AppRunnerWindowTest : public AppRunnerTest
    {
        /** Starts the application with these arguments, waits for its first paint and notes
            where its main window is. */
        void startApp (const juce::StringArray& arguments)
        {
            ASSERT_TRUE (start (app, arguments)) << app.getTranscript().joinIntoString ("\n");
            const auto w = juce::StringArray::fromTokens (app.ask ("window").value_or (""), " ", "");
            window = { w[5].getIntValue(), w[6].getIntValue(), w[2].getIntValue(), w[3].getIntValue() };
        }

        void TearDown() override
        {
            app.send ("quit");
            app.waitForExit (std::chrono::seconds (20));
        }

        /** Presses the device's tile until the runner reports its page shown, as a user presses
            again while the session still asks the device; a transmitter's tile opens its
            recordings, so its settings are asked for as the title bar's button asks. */
        bool openFromTile (const juce::String& serial, const juce::String& page, bool throughSettingsButton = false)
        {
            auto pressedAt = std::chrono::steady_clock::now() - std::chrono::seconds (10);
            bool pressed = false;
            return testsupport::runMessageLoopUntil (
                [&] {
                    if (app.ask ("page").value_or ("") == "page " + page + "|")
                        return true;

                    // At once when its tile appears, then again now and then.
                    if (! pressed || std::chrono::steady_clock::now() - pressedAt > std::chrono::seconds (5))
                    {
                        pressed = app.ask ("press " + serial).value_or ("") == "press " + serial + " 1" || pressed;
                        pressedAt = std::chrono::steady_clock::now();
                    }

                    if (throughSettingsButton)
                        app.ask ("settings " + serial);

                    return false;
                },
                std::chrono::seconds (40));
        }

        /** A picture of the main window as the screen shows it, under the test images. */
        void screenshot (const juce::String& name)
        {
            // Let the last repaint reach the screen.
            testsupport::runMessageLoopFor (std::chrono::milliseconds (300));
            EXPECT_TRUE (testsupport::screenshotScreen (window, name, home.display()).existsAsFile()) << name;
        }

        AppRunnerProcess app;
        juce::Rectangle<int> window;
    };

    /** The application with its update server played on loopback: it trusts the server's
        certificate authority and downloads into its home. */
    struct AppRunnerWithUpdateServer : public AppRunnerTest
    {
        bool start (AppRunnerProcess& process, juce::StringArray arguments)
        {
            arguments.addArray ({ "--ca", LoopbackHttpsServer::trustedCaFile().getFullPathName(), "--downloads",
                                  home.home.getChildFile ("downloads").getFullPathName() });
            return AppRunnerTest::start (process, arguments);
        }

        LoopbackHttpsServer server;
    };
}
