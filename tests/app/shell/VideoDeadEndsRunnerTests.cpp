// Roads through the video console's pages that used to lead nowhere, walked in the real
// application against a whole simulated console, as a user walks them. Discovery broadcasts:
// run inside scripts/in-sandbox.

#include "VideoConsoleRunner.h"

#include <cmath>

namespace
{
    using namespace std::chrono_literals;

    struct VideoDeadEnds : public testsupport::VideoConsoleRunner
    {
        /** The share of pixels of the area that differ between two pictures by more than a
            little in any channel. */
        static double differingShare (const juce::Image& a, const juce::Image& b, const juce::RectangleList<int>& area)
        {
            int differing = 0, all = 0;

            for (const auto& r : area)
                for (int y = r.getY(); y < r.getBottom(); ++y)
                    for (int x = r.getX(); x < r.getRight(); ++x)
                    {
                        const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                        ++all;
                        differing += std::abs (p.getRed() - q.getRed()) > 24 || std::abs (p.getGreen() - q.getGreen()) > 24
                                  || std::abs (p.getBlue() - q.getBlue()) > 24;
                    }

            return all > 0 ? (double) differing / all : 0.0;
        }

        juce::Rectangle<int> alertBounds()
        {
            for (const auto& w : windows())
                if (w.className == "juce::AlertWindow")
                    return w.bounds;

            return {};
        }
    };
}

// The device logs: one prompt at a time, the first gone from the screen when the second
// comes, and the archives the console gathered downloaded into the folder chosen.
TEST_F (VideoDeadEnds, DeviceLogsAskOnePromptAtATimeAndLandInTheChosenFolder)
{
    openConsolePage();
    openConfiguration (4, "Info", "Serial Number");
    const auto before = screen ("video/dead-ends/logs-0-info.png");

    // The logs button sits right of the panel's title.
    juce::Rectangle<int> title;

    for (const auto& c : find ("Info"))
        if (c.className == "juce::Label")
            title = c.bounds;

    ASSERT_FALSE (title.isEmpty());
    ASSERT_TRUE (clickAt ({ title.getRight() + 13, title.getCentreY() }));
    ASSERT_TRUE (until ([&] { return ! alertBounds().isEmpty() && ! find ("Continue").empty(); }, 30s)) << transcript().getLastCharacters (1500);
    const auto first = alertBounds();
    screen ("video/dead-ends/logs-1-long-operation.png");

    // Continue: the console gathers its logs, then says they are complete.
    ASSERT_TRUE (click ("Continue"));
    ASSERT_TRUE (until ([&] { return receivedCount ("/logs/prepare") == 1; }, 30s));
    ASSERT_TRUE (until ([&] { return ! find ("Download").empty(); }, 30s)) << transcript();
    const auto second = alertBounds();
    ASSERT_FALSE (second.isEmpty());
    const auto after = screen ("video/dead-ends/logs-2-complete.png");
    ASSERT_TRUE (before.isValid() && after.isValid());

    // Where the first prompt was and the second is not, the page shows again as it was.
    juce::RectangleList<int> left (first);
    left.subtract (second);
    ASSERT_FALSE (left.isEmpty()) << first.toString() << " " << second.toString();
    EXPECT_LT (differingShare (before, after, left), 0.02) << "the first prompt is still drawn beside the second";
    EXPECT_TRUE (find ("Continue").empty()) << "the first prompt's buttons are gone";

    // Download: a folder is asked for and both archives land in it, as real archives.
    const auto folder = juce::File::createTempFile ("video-logs");
    folder.createDirectory();
    ASSERT_EQ (app.ask ("chooser " + folder.getFullPathName()).value_or (""), "chooser set");
    ASSERT_TRUE (click ("Download"));
    const auto archive = [&folder] (const char* name) { return folder.getChildFile (name); };
    EXPECT_TRUE (until ([&] { return archive ("logs.tar.gz").getSize() > 20 && archive ("normal_logs.tar.gz").getSize() > 20; }, 30s));

    for (const auto* name : { "logs.tar.gz", "normal_logs.tar.gz" })
    {
        juce::MemoryBlock bytes;
        archive (name).loadFileAsData (bytes);
        ASSERT_GT (bytes.getSize(), 2u) << name;
        EXPECT_EQ ((juce::uint8) bytes[0], 0x1f) << name << " is a gzip archive";
        EXPECT_EQ ((juce::uint8) bytes[1], 0x8b) << name;
    }

    EXPECT_TRUE (alertBounds().isEmpty());
    screen ("video/dead-ends/logs-3-downloaded.png");
    folder.deleteRecursively();
}

// A console below the firmware this application needs is held back: its tile opens the
// firmware window, whose row and the main window both say why and what to do when no update
// can be had, and nothing leaves the main window black.
TEST_F (VideoDeadEnds, AConsoleBelowTheFirmwareItNeedsSaysWhyAndWhatToDo)
{
    addConsole ("1.2.3", false);
    ASSERT_TRUE (until ([&] { return app.ask ("tiles").value_or ("").contains (":outdated:"); }, 30s)) << transcript();
    EXPECT_EQ (app.ask ("video").value_or (""), "video ") << "held back, it holds no slot";

    const auto notice = [this] {
        for (const auto& t : texts ("MainWindow"))
            if (t.startsWith ("Update Required"))
                return t;

        return juce::String();
    };
    ASSERT_TRUE (until ([&] { return notice().isNotEmpty(); }, 30s)) << texts ("MainWindow").joinIntoString ("\n");
    EXPECT_TRUE (notice().contains ("To use this device with Velmaro App, it will need to be updated.")) << notice();
    EXPECT_TRUE (notice().contains ("restart Velmaro App")) << "nothing could be fetched here: " << notice();
    screen ("video/dead-ends/firmware-0-held-back.png");

    // Its tile opens the window: the row asks for the update and, with none to install, says
    // so where the button would be; nothing can be started.
    ASSERT_EQ (app.ask ("press " + console).value_or (""), "press " + console + " 1");
    ASSERT_TRUE (until ([&] { return app.ask ("fw window").value_or ("").startsWith ("fw window 1"); }, 30s));
    const auto rows = app.ask ("fw rows").value_or ("");
    EXPECT_TRUE (rows.contains (":32:1.2.3::-")) << "no tick, no button: " << rows;
    ASSERT_FALSE (find ("Update All").empty());
    EXPECT_FALSE (find ("Update All").front().enabled);
    screen ("video/dead-ends/firmware-1-window.png");

    // Closed, the window leaves the notice showing, not a black area.
    ASSERT_EQ (app.ask ("fw close").value_or (""), "fw close 1");
    ASSERT_TRUE (until ([&] { return app.ask ("fw window").value_or ("").startsWith ("fw window 0"); }, 30s));
    EXPECT_TRUE (notice().isNotEmpty());
    screen ("video/dead-ends/firmware-2-closed.png");
}

// The audio mixer's "+": the list of sources keeps to the screen, a source chosen from it
// gets its strip once the console has placed it, the list is gone, and the strip's source
// button opens its processing.
TEST_F (VideoDeadEnds, ASourceAddedFromTheMixerGetsItsStripAndItsProcessing)
{
    openConsolePage();
    ASSERT_EQ (app.ask ("tile mixer", 20s).value_or (""), "tile mixer 1");
    ASSERT_TRUE (until ([&] { return shows ("AudioMixerWindow", "Host mic") && shows ("AudioMixerWindow", "BLUETOOTH"); }, 30s))
        << texts ("AudioMixerWindow").joinIntoString ("\n");
    EXPECT_FALSE (shows ("AudioMixerWindow", "HDMI 1"));

    ASSERT_EQ (ofClass ("NewStripButton").size(), 1u);
    ASSERT_TRUE (clickAt (ofClass ("NewStripButton").front().bounds.getCentre()));
    ASSERT_TRUE (until ([&] { return windowShown ("CallOutBox"); }, 30s));
    screen ("video/dead-ends/mixer-0-sources.png");

    const auto screenArea = juce::Rectangle<int> (0, 0, 1280, 800);

    for (const auto& w : windows())
    {
        if (w.className.contains ("CallOutBox"))
        {
            EXPECT_TRUE (screenArea.contains (w.bounds)) << "the list keeps to the screen: " << w.bounds.toString();
        }
    }

    // The sources offered, in their order: HDMI 1 comes seventh (COMBO 1 and 2, the two
    // wireless sources, the clips and the sounds before it).
    const auto items = ofClass ("NewStripPopover::Item");
    ASSERT_GT (items.size(), 7u);
    ASSERT_TRUE (clickAt (items[6].bounds.getCentre()));

    // The console is told, places the source, and the mixer shows its strip.
    ASSERT_TRUE (until ([&] { return received ("/audioSource/10/enable") == "1|/audioSource/10/enable i:1"; }, 30s))
        << received ("/audioSource/10/enable");
    EXPECT_TRUE (until ([&] { return ! windowShown ("CallOutBox"); }, 30s)) << "the list closes";
    ASSERT_TRUE (until ([&] { return shows ("AudioMixerWindow", "HDMI 1"); }, 30s)) << texts ("AudioMixerWindow").joinIntoString ("\n");
    screen ("video/dead-ends/mixer-1-strip-added.png");

    // Its source button, under its name, opens its processing. The strip may still be moving
    // to the place the console gave it: the button is looked for again and pressed until the
    // processing shows.
    const auto sourceButton = [this] {
        juce::Rectangle<int> name, button;

        for (const auto& c : find ("HDMI 1"))
            name = c.bounds;

        for (const auto& c : ofClass ("VLZephanAudioSourceButton"))
            if (std::abs (c.bounds.getCentreX() - name.getCentreX()) < 20 && c.bounds.getY() > name.getY())
                button = c.bounds;

        return button;
    };
    const auto processingShown = [this] { return ! ofClass ("VLZephanAudioProcessingOverlay").empty() && shows ("AudioMixerWindow", "PROCESSING"); };

    ASSERT_FALSE (sourceButton().isEmpty());
    EXPECT_TRUE (until ([&] { return clickAt (sourceButton().getCentre()) && until (processingShown, 2s); }, 30s))
        << texts ("AudioMixerWindow").joinIntoString ("\n");
    screen ("video/dead-ends/mixer-2-processing.png");
}
