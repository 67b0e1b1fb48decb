// Every page of the video console's interface in the real application against a whole
// simulated console, one picture each under the test images' video/gallery folder, for a person
// to look at. Discovery broadcasts: run inside scripts/in-sandbox.

#include "VideoConsoleRunner.h"

namespace
{
    using namespace std::chrono_literals;

    struct VideoGallery : public testsupport::VideoConsoleRunner
    {
        int pictures = 0;

        /** The next picture of the walk, numbered in the order taken. */
        void picture (const juce::String& name)
        {
            const auto shot = screen ("video/gallery/" + juce::String (++pictures).paddedLeft ('0', 2) + "-" + name + ".png");
            EXPECT_TRUE (shot.isValid()) << name;
        }

        /** Back from a full-size page to the menu of tiles. */
        void backToMenu()
        {
            ASSERT_TRUE (until ([&] { return app.ask ("back").value_or ("") == "back 1" && until ([&] { return ! find ("Scene Builder").empty(); }, 2s); }, 30s))
                << texts ("MainWindow").joinIntoString ("\n");
        }
    };

    struct ConfigurationPage
    {
        const char* button;
        const char* name;
    };

    struct ConfigurationTab
    {
        int tab;
        std::vector<ConfigurationPage> pages;
    };
}

TEST_F (VideoGallery, EveryPageLeavesItsPicture)
{
    openConsolePage();
    picture ("menu");

    // The device configuration, tab by tab and page by page.
    const std::vector<ConfigurationTab> tabs {
        { 0, { { "Outputs", "video-outputs" }, { "Frame Rate", "video-frame-rate" }, { "Switching", "video-switching" }, { "Recording", "video-recording" } } },
        { 1, { { "Headphones", "audio-headphones" }, { "Monitor", "audio-monitor" }, { "Multitrack", "audio-multitrack" }, { "HDMI Output", "audio-hdmi-output" } } },
        { 2, { { "Brightness", "display-brightness" } } },
        { 3, { { "Connections", "network-connections" }, { "NDI Sender", "network-ndi-sender" }, { "NDI Receiver", "network-ndi-receiver" }, { "NDI General", "network-ndi-general" } } },
        { 4, { { "Date & Time", "system-date-and-time" }, { "Storage", "system-storage" }, { "Bluetooth", "system-bluetooth" }, { "Info", "system-info" } } },
    };

    for (const auto& [tab, pages] : tabs)
    {
        for (const auto& page : pages)
        {
            if (&page == &pages.front())
            {
                openConfiguration (tab, page.button, [] { return true; });
            }
            else
            {
                ASSERT_TRUE (click (page.button)) << page.name;
            }

            picture (page.name);

            // The connections page has a wired side beside its Wi-Fi.
            if (juce::String (page.button) == "Connections")
            {
                const auto sides = ofClassInReadingOrder ("QuenlorNetworkConnectionsPanel::ModeButton");
                ASSERT_EQ (sides.size(), 2u);
                ASSERT_TRUE (clickAt (sides.back().bounds.getCentre()));
                ASSERT_TRUE (until ([&] { return shows ("MainWindow", "Ethernet"); }, 30s));
                picture ("network-connections-ethernet");
                ASSERT_TRUE (clickAt (sides.front().bounds.getCentre()));
            }
        }

        backToMenu();
    }

    // Auto switching: its introduction, then its editor.
    ASSERT_EQ (app.ask ("tile auto", 20s).value_or (""), "tile auto 1");
    ASSERT_TRUE (until ([&] { return ! find ("Skip").empty() || ! find ("Get Started").empty(); }, 30s)) << texts ("MainWindow").joinIntoString ("\n");
    picture ("auto-switching-introduction");
    ASSERT_TRUE (click (find ("Skip").empty() ? "Get Started" : "Skip"));
    ASSERT_TRUE (until ([&] { return shows ("MainWindow", "Select Priority") || shows ("MainWindow", "Audio Links"); }, 30s))
        << texts ("MainWindow").joinIntoString ("\n");
    picture ("auto-switching-editor");
    backToMenu();

    // Stream profiles: the list with one chosen, then the stream settings.
    ASSERT_EQ (app.ask ("tile profiles", 20s).value_or (""), "tile profiles 1");
    ASSERT_TRUE (until ([&] { return ofClass ("QuenlorStreamProfiles::ProfileItem").size() == 2; }, 30s));
    ASSERT_TRUE (clickAt (ofClassInReadingOrder ("QuenlorStreamProfiles::ProfileItem").front().bounds.getCentre()));
    ASSERT_TRUE (until ([&] { return shows ("MainWindow", "YouTube"); }, 30s));
    picture ("stream-profiles");
    ASSERT_TRUE (click ("Stream Settings"));
    ASSERT_TRUE (until ([&] { return ! find ("Streaming Quality").empty(); }, 30s));
    picture ("stream-profiles-quality");
    backToMenu();

    // The scene builder, and its show window.
    ASSERT_EQ (app.ask ("tile scene", 20s).value_or (""), "tile scene 1");
    ASSERT_TRUE (until ([&] { return app.ask ("builder", 20s).value_or ("").startsWith ("builder 1"); }, 30s)) << transcript();
    ASSERT_TRUE (until ([&] { return app.ask ("builder rows").value_or ("").contains ("b-roll.mp4"); }, 30s));
    // Taken once the console's picture is in the preview.
    const auto previews = ofClass ("RTSPComponent");
    ASSERT_EQ (previews.size(), 1u);
    const auto area = previews.front().bounds;
    EXPECT_TRUE (until (
        [&] {
            const auto shot = screen ("video/gallery-preview-wait.png");
            return shot.isValid() && shot.getClippedImage (area).convertedToFormat (juce::Image::RGB).rescaled (8, 8).getPixelAt (4, 4).getBrightness() > 0.05f;
        },
        30s))
        << "the preview stays black";
    testsupport::getTestImageFolder().getChildFile ("video/gallery-preview-wait.png").deleteFile();
    picture ("scene-builder");
    ASSERT_FALSE (find ("Studio Show").empty());
    ASSERT_TRUE (clickAt (find ("Studio Show").front().bounds.getCentre()));
    ASSERT_TRUE (until ([&] { return windowShown ("QuenlorShowWindow"); }, 30s));
    picture ("show-window");
    // Closed by its own close button, in its title bar.
    juce::Rectangle<int> showWindow, close;

    for (const auto& w : windows())
        if (w.className.contains ("QuenlorShowWindow"))
            showWindow = w.bounds;

    for (const auto& c : ofClass ("CloseButton"))
        if (showWindow.contains (c.bounds))
            close = c.bounds;

    ASSERT_FALSE (close.isEmpty()) << showWindow.toString();
    ASSERT_TRUE (clickAt (close.getCentre()));
    ASSERT_TRUE (until ([&] { return ! windowShown ("QuenlorShowWindow"); }, 30s));
    ASSERT_EQ (app.ask ("builder close").value_or (""), "builder close 1");
    ASSERT_TRUE (until ([&] { return ! windowShown ("VLZephanSceneBuilderWindow"); }, 30s));

    // The audio mixer, and a source's processing.
    ASSERT_EQ (app.ask ("tile mixer", 20s).value_or (""), "tile mixer 1");
    ASSERT_TRUE (until ([&] { return shows ("AudioMixerWindow", "Host mic"); }, 30s)) << texts ("AudioMixerWindow").joinIntoString ("\n");
    picture ("audio-mixer");
    const auto sourceButtons = ofClassInReadingOrder ("VLZephanAudioSourceButton");
    ASSERT_FALSE (sourceButtons.empty());
    ASSERT_TRUE (clickAt (sourceButtons.front().bounds.getCentre()));
    ASSERT_TRUE (until ([&] { return shows ("AudioMixerWindow", "PROCESSING"); }, 30s)) << texts ("AudioMixerWindow").joinIntoString ("\n");
    picture ("audio-mixer-processing");
}
