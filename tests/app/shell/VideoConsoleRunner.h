#pragma once

// The real application through the runner, discovering a whole simulated video console (its
// studio show, files and picture) on the sandbox's loopback, and driven as a user drives it:
// clicks and keys through the X server, what its windows show read back as texts or pixels.
// Discovery broadcasts: run inside scripts/in-sandbox.

#include "devices/videoconsole/discovery/NetworkAdapters.h"
#include "peers/AppRunnerFixtures.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace testsupport
{
    using namespace std::chrono_literals;

    /** One component the runner found: its class, where it is on the screen, whether enabled,
        and (for "class") the size it lays itself out at, which a window scaled down to fit the
        screen shows smaller. */
    struct FoundComponent
    {
        juce::String className, text;
        juce::Rectangle<int> bounds;
        bool enabled = true;
        int ownWidth = 0, ownHeight = 0;
    };

    struct VideoConsoleRunner : public peers::AppRunnerWindowTest
    {
        void SetUp() override
        {
            for (const auto& n : NetworkAdapters::listInterfaceNames())
                ASSERT_EQ (n, "lo") << "discovery broadcasts on every interface: run this test inside scripts/in-sandbox";

            startApp ({ "--discover-video-consoles" });
        }

        /** A whole console at a free address with that firmware ("current": the application's
            own), listed by the application; its address. */
        juce::String addConsole (const juce::String& firmware = "current", bool listed = true)
        {
            const auto words = juce::StringArray::fromTokens (app.ask ("video auto " + firmware, 30s).value_or (""), " ", "");
            EXPECT_EQ (words[2], "1") << transcript();
            console = words[1];

            if (listed)
            {
                EXPECT_TRUE (until ([&] { return app.ask ("video").value_or ("").contains (" " + console + ":"); }, 30s)) << transcript();
            }

            return console;
        }

        /** A console added and its settings page shown with its link up and its show in. */
        void openConsolePage()
        {
            addConsole();
            ASSERT_EQ (app.ask ("press video " + console).value_or (""), "press video " + console + " 1");
            ASSERT_TRUE (app.waitFor ("video shown ", 40s).has_value()) << transcript();
            ASSERT_TRUE (until ([&] { return shows ("MainWindow", "Studio Show"); }, 30s)) << texts ("MainWindow").joinIntoString ("\n");
        }

        /** The device configuration's tab (0 Video, 1 Audio, 2 Display, 3 Network, 4 System),
            then one of its pages, until the page shows (pageShown). */
        void openConfiguration (int tab, const juce::String& page, const std::function<bool()>& pageShown)
        {
            ASSERT_EQ (app.ask ("tile config", 20s).value_or (""), "tile config 1");
            ASSERT_TRUE (until ([&] { return (int) ofClass ("QuenlorDeviceConfig::ModeButton").size() == 5; }, 30s));
            // The page may still be coming in: the tab is pressed until it shows its pages.
            ASSERT_TRUE (until (
                [&] {
                    const auto tabs = ofClass ("QuenlorDeviceConfig::ModeButton");
                    return tabs.size() == 5 && clickAt (tabs[(size_t) tab].bounds.getCentre()) && until ([&] { return ! find (page).empty(); }, 2s);
                },
                30s))
                << transcript().getLastCharacters (3000);

            // The tab shows its first page a moment after it is pressed: the page is pressed
            // until it shows.
            ASSERT_TRUE (until ([&] { return click (page) && until (pageShown, 2s); }, 30s)) << page << ":\n"
                                                                                             << texts ("MainWindow").joinIntoString ("\n");
        }

        /** ... until the main window shows that text. */
        void openConfiguration (int tab, const juce::String& page, const juce::String& pageText)
        {
            openConfiguration (tab, page, [this, pageText] { return shows ("MainWindow", pageText); });
        }

        //==============================================================================
        bool report (const juce::String& arguments) { return app.ask ("video report " + console + " " + arguments).value_or ("") == "video report 1"; }

        /** What the console received at that address: "<n>|<message>|..." as the runner writes it. */
        juce::String received (const juce::String& path)
        {
            return app.ask ("video received " + console + " " + path).value_or ("").fromFirstOccurrenceOf ("video received ", false, false);
        }

        int receivedCount (const juce::String& path) { return received (path).upToFirstOccurrenceOf ("|", false, false).getIntValue(); }

        /** Every text the topmost window of that class shows ("top": the topmost window). */
        juce::StringArray texts (const juce::String& windowClass)
        {
            juce::StringArray out;

            for (const auto& c : components ("texts " + windowClass))
                out.add (c.text);

            return out;
        }

        /** The components showing a text in the topmost window of that class, with where
            they are. */
        std::vector<FoundComponent> textsWithBounds (const juce::String& windowClass) { return components ("texts " + windowClass); }

        bool shows (const juce::String& windowClass, const juce::String& text) { return texts (windowClass).contains (text); }

        /** The showing components with that text, topmost window first. */
        std::vector<FoundComponent> find (const juce::String& text) { return components ("find " + text); }

        /** The showing components of that class (as the runner names classes). */
        std::vector<FoundComponent> ofClass (const juce::String& className) { return components ("class " + className); }

        /** The windows on the screen, topmost first. */
        std::vector<FoundComponent> windows() { return components ("windows"); }

        bool windowShown (const juce::String& windowClass)
        {
            for (const auto& w : windows())
                if (w.className.contains (windowClass))
                    return true;

            return false;
        }

        /** Clicks the first showing, enabled component with that text, waiting for it a while. */
        bool click (const juce::String& text, std::chrono::milliseconds wait = 10s)
        {
            return until ([&] { return app.ask ("ui click " + text).value_or ("") == "ui click 1"; }, wait);
        }

        bool clickAt (juce::Point<int> p, bool right = false)
        {
            return app.ask ("ui clickat " + juce::String (p.x) + " " + juce::String (p.y) + (right ? " right" : "")).value_or ("") == "ui clickat 1";
        }

        bool key (const juce::String& name) { return app.ask ("ui key " + name).value_or ("") == "ui key 1"; }
        bool type (const juce::String& text) { return app.ask ("ui type " + text).value_or ("") == "ui type 1"; }

        //==============================================================================
        /** What the X display shows (the GL preview included), saved under the test images
            (a sub-folder may be named) and loaded. */
        juce::Image screen (const juce::String& name)
        {
            testsupport::runMessageLoopFor (400ms);
            const auto file = testsupport::getTestImageFolder().getChildFile (name);
            file.getParentDirectory().createDirectory();
            EXPECT_EQ (app.ask ("screen " + file.getFullPathName(), 150s).value_or (""), "screen 1") << name;
            return juce::ImageFileFormat::loadFrom (file);
        }

        /** The colour a picture of the screen shows at that point. */
        juce::Colour colourAt (const juce::String& name, juce::Point<int> p) { return screen (name).getPixelAt (p.x, p.y); }

        /** The components of that class, top down and left to right. */
        std::vector<FoundComponent> ofClassInReadingOrder (const juce::String& className)
        {
            auto found = ofClass (className);
            std::sort (found.begin(), found.end(), [] (const auto& a, const auto& b) {
                return a.bounds.getY() != b.bounds.getY() ? a.bounds.getY() < b.bounds.getY() : a.bounds.getX() < b.bounds.getX();
            });
            return found;
        }

        static bool until (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
        {
            return testsupport::runMessageLoopUntil (condition, timeout);
        }

        juce::String transcript() const { return app.getTranscript().joinIntoString ("\n"); }

        juce::String console;

    private:
        std::vector<FoundComponent> components (const juce::String& command)
        {
            const auto answer = app.ask ("ui " + command, 20s).value_or ("");
            auto parts = juce::StringArray::fromTokens (answer, "|", "");
            std::vector<FoundComponent> out;

            for (int i = 1; i < parts.size(); ++i)
            {
                FoundComponent c;
                auto entry = parts[i];

                // "texts": x y w h, tab, class, tab, text; "find" and "windows": class x y w h
                // [enabled]; "class": x y w h enabled, own width and height.
                if (command.startsWith ("texts"))
                {
                    const auto fields = juce::StringArray::fromTokens (entry, "\t", "");
                    c.className = fields[1];
                    c.text = fields.size() > 2 ? fields[2] : juce::String();
                    entry = fields[0];
                }
                else if (! command.startsWith ("class"))
                {
                    const auto words = juce::StringArray::fromTokens (entry, " ", "");
                    const auto numbers = command.startsWith ("windows") ? 4 : 5;
                    c.className = juce::StringArray (words.begin(), words.size() - numbers).joinIntoString (" ");
                    entry = juce::StringArray (words.begin() + words.size() - numbers, numbers).joinIntoString (" ");
                }

                const auto n = juce::StringArray::fromTokens (entry, " ", "");
                c.bounds = { n[0].getIntValue(), n[1].getIntValue(), n[2].getIntValue(), n[3].getIntValue() };
                c.enabled = n.size() < 5 || n[4] == "1";
                c.ownWidth = n.size() > 6 ? n[5].getIntValue() : c.bounds.getWidth();
                c.ownHeight = n.size() > 6 ? n[6].getIntValue() : c.bounds.getHeight();
                out.push_back (c);
            }

            return out;
        }
    };
}
