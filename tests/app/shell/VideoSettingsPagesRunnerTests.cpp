// The video console's settings pages in the real application against a whole simulated
// console, each family driven as a user drives it: what the console received from one control,
// and what the page shows once the console has answered. Discovery broadcasts: run inside
// scripts/in-sandbox.

#include "VideoConsoleRunner.h"

namespace
{
    using namespace std::chrono_literals;

    struct VideoSettingsPages : public testsupport::VideoConsoleRunner
    {
        static bool white (juce::Colour c) { return c.getRed() > 230 && c.getGreen() > 230 && c.getBlue() > 230; }

        /** Inside a button, clear of its text and picture: a little in from its top left. */
        static juce::Point<int> fillOf (juce::Rectangle<int> r) { return r.getTopLeft() + juce::Point<int> (5, 5); }

        juce::Rectangle<int> boundsOf (const juce::String& text)
        {
            const auto found = find (text);
            return found.empty() ? juce::Rectangle<int>() : found.front().bounds;
        }
    };
}

// Video, Frame Rate: a rate chosen is asked about first, reaches the console on Continue, and
// is the one lit once the console reports it.
TEST_F (VideoSettingsPages, AFrameRateChosenIsConfirmedSentAndLitAsTheConsoleReportsIt)
{
    openConsolePage();
    openConfiguration (0, "Frame Rate", "50fps");

    // The studio show runs at 30.
    const auto fill = [this] (const juce::String& text) { return colourAt ("video/pages/settings-frame-rate.png", fillOf (boundsOf (text))); };
    ASSERT_TRUE (until ([&] { return white (fill ("30fps")); }, 30s)) << fill ("30fps").toString();

    ASSERT_TRUE (click ("50fps"));
    ASSERT_TRUE (until ([&] { return ! find ("Continue").empty(); }, 30s));
    EXPECT_EQ (receivedCount ("/show/frameRate"), 0) << "nothing is sent before Continue";
    ASSERT_TRUE (click ("Continue"));
    EXPECT_TRUE (until ([&] { return received ("/show/frameRate") == "1|/show/frameRate i:50"; }, 30s)) << received ("/show/frameRate");

    ASSERT_TRUE (report ("/show/frameRate i:50"));
    EXPECT_TRUE (until ([&] { return white (fill ("50fps")) && ! white (fill ("30fps")); }, 30s))
        << fill ("50fps").toString() << " " << fill ("30fps").toString();
    EXPECT_EQ (receivedCount ("/show/frameRate"), 1) << "the console's report is not sent back";
}

// Audio, Headphones: high sensitivity is taken at once, leaving it is asked about first; each
// choice reaches the console for its own output and is lit as the console reports it.
TEST_F (VideoSettingsPages, AHeadphonePresetReachesTheConsoleAndIsLitAsItReportsIt)
{
    openConsolePage();
    openConfiguration (1, "Headphones", [this] { return ofClass ("QuenlorOutputsPanel::HeadphonesPanel::Button").size() == 6; });

    // Two rows (outputs 1 and 2) of KVH-100, high and low sensitivity.
    const auto buttons = [this] { return ofClassInReadingOrder ("QuenlorOutputsPanel::HeadphonesPanel::Button"); };
    const auto lit = [&] (size_t i) { return white (colourAt ("video/pages/settings-headphones.png", fillOf (buttons()[i].bounds))); };
    ASSERT_EQ (buttons().size(), 6u);

    // Output 2 to high sensitivity: no question.
    ASSERT_TRUE (clickAt (buttons()[4].bounds.getCentre()));
    EXPECT_TRUE (until ([&] { return received ("/audio_settings/phones2type") == "1|/audio_settings/phones2type i:1"; }, 30s))
        << received ("/audio_settings/phones2type");
    EXPECT_TRUE (find ("Continue").empty());
    ASSERT_TRUE (report ("/audio_settings/phones2type i:1"));
    EXPECT_TRUE (until ([&] { return lit (4) && ! lit (3) && ! lit (5); }, 30s));
    EXPECT_EQ (receivedCount ("/audio_settings/phones1type"), 0) << "output 1 is left alone";

    // Then to low sensitivity: louder, so asked first.
    ASSERT_TRUE (clickAt (buttons()[5].bounds.getCentre()));
    ASSERT_TRUE (until ([&] { return ! find ("Continue").empty(); }, 30s));
    EXPECT_EQ (receivedCount ("/audio_settings/phones2type"), 1);
    screen ("video/pages/settings-headphones-asked.png");
    ASSERT_TRUE (click ("Continue"));
    EXPECT_TRUE (until ([&] { return received ("/audio_settings/phones2type") == "2|/audio_settings/phones2type i:1|/audio_settings/phones2type i:2"; }, 30s))
        << received ("/audio_settings/phones2type");
    ASSERT_TRUE (report ("/audio_settings/phones2type i:2"));
    EXPECT_TRUE (until ([&] { return lit (5) && ! lit (4); }, 30s));
}

// Display, Brightness: a click on the slider sets the level the console's display and buttons
// both take; a level the console reports moves the slider and sends nothing back.
TEST_F (VideoSettingsPages, TheBrightnessSetReachesDisplayAndButtonsAndTheConsolesLevelMovesTheSlider)
{
    openConsolePage();
    openConfiguration (2, "Brightness", "Level");
    ASSERT_EQ (ofClass ("juce::Slider").size(), 1u);
    const auto slider = ofClass ("juce::Slider").front().bounds;

    // The track is white up to the level: at 80 (the console's), 45 % of the way is white.
    const auto at45 = juce::Point<int> (slider.getX() + slider.getWidth() * 45 / 100, slider.getCentreY());
    const auto trackAt45 = [&] { return colourAt ("video/pages/settings-brightness.png", at45); };
    ASSERT_TRUE (until ([&] { return white (trackAt45()); }, 30s)) << trackAt45().toString();

    // Its middle is half.
    ASSERT_TRUE (clickAt (slider.getCentre()));
    EXPECT_TRUE (until ([&] { return received ("/device/brightness/display") == "1|/device/brightness/display i:50"; }, 30s))
        << received ("/device/brightness/display");
    EXPECT_EQ (received ("/device/brightness/buttons"), "1|/device/brightness/buttons i:50");

    ASSERT_TRUE (report ("/device/brightness/buttons i:35"));
    EXPECT_TRUE (until ([&] { return ! white (trackAt45()); }, 30s)) << trackAt45().toString();
    testsupport::runMessageLoopFor (500ms);
    EXPECT_EQ (receivedCount ("/device/brightness/display"), 1) << received ("/device/brightness/display");
}

// Network, Connections: Wi-Fi switched on, a network found, joined with its password: the
// console hears each step and the page shows where it is, joined at last with its address.
TEST_F (VideoSettingsPages, WiFiSwitchedOnFindsANetworkAndJoinsItWithItsPassword)
{
    openConsolePage();
    openConfiguration (3, "Connections", [this] { return ofClass ("QuenlorNetworkConnectionsPanel::ModeButton").size() == 2; });

    // The Wi-Fi side, its switch off as the console reports it.
    ASSERT_TRUE (clickAt (ofClassInReadingOrder ("QuenlorNetworkConnectionsPanel::ModeButton").front().bounds.getCentre()));
    ASSERT_TRUE (until ([&] { return shows ("MainWindow", "Please join a network"); }, 30s)) << texts ("MainWindow").joinIntoString ("\n");
    juce::Rectangle<int> wifiSwitch;

    for (const auto& c : ofClass ("juce::ToggleButton"))
        if (c.bounds.getWidth() == 48 && c.bounds.getHeight() == 26)
            wifiSwitch = c.bounds;

    ASSERT_FALSE (wifiSwitch.isEmpty());
    screen ("video/pages/settings-wifi-0-off.png");

    ASSERT_TRUE (clickAt (wifiSwitch.getCentre()));
    ASSERT_TRUE (until ([&] { return received ("/wifiAPs/enable") == "1|/wifiAPs/enable"; }, 30s)) << received ("/wifiAPs/enable");
    EXPECT_EQ (receivedCount ("/wifiAPs/disable"), 0);

    // Searching: the console scans and lists what it finds.
    ASSERT_TRUE (click ("Search"));
    ASSERT_TRUE (until ([&] { return receivedCount ("/wifiAPs/scan") >= 1; }, 30s));
    ASSERT_TRUE (until ([&] { return ofClass ("WifiAccessPointItem").size() == 2; }, 30s)) << ofClass ("WifiAccessPointItem").size();
    screen ("video/pages/settings-wifi-1-networks.png");

    // The first, a secured network: its password, then Connect.
    ASSERT_TRUE (clickAt (ofClassInReadingOrder ("WifiAccessPointItem").front().bounds.getCentre()));
    ASSERT_TRUE (until ([&] { return shows ("MainWindow", "Enter Password"); }, 30s)) << texts ("MainWindow").joinIntoString ("\n");
    ASSERT_EQ (ofClass ("PasswordWidget").size(), 1u);
    ASSERT_TRUE (clickAt (ofClass ("PasswordWidget").front().bounds.getCentre()));
    ASSERT_TRUE (type ("studio-pass"));
    ASSERT_TRUE (click ("Connect"));
    EXPECT_TRUE (until ([&] { return received ("/wifiAPs/connect") == "1|/wifiAPs/connect s:Studio Wi-Fi s:studio-pass"; }, 30s))
        << received ("/wifiAPs/connect");

    // Joined, with the address the console got.
    EXPECT_TRUE (until ([&] { return shows ("MainWindow", "Connected to \"Studio Wi-Fi\"") && shows ("MainWindow", "IP Address 192.168.1.57"); }, 30s))
        << texts ("MainWindow").joinIntoString ("\n");
    screen ("video/pages/settings-wifi-2-joined.png");
}

// Stream profiles: a profile renamed and saved reaches the console as its name alone, and the
// page shows the new name when the profile is chosen again after the console's report.
TEST_F (VideoSettingsPages, AStreamProfileRenamedAndSavedReachesTheConsole)
{
    openConsolePage();
    ASSERT_EQ (app.ask ("tile profiles", 20s).value_or (""), "tile profiles 1");
    ASSERT_TRUE (until ([&] { return ofClass ("QuenlorStreamProfiles::ProfileItem").size() == 2; }, 30s)) << texts ("MainWindow").joinIntoString ("\n");

    // YouTube, then Twitch.
    const auto rows = [this] { return ofClassInReadingOrder ("QuenlorStreamProfiles::ProfileItem"); };
    const auto name = [this] {
        for (const auto& c : texts ("MainWindow"))
            if (c.startsWith ("Twitch"))
                return c;

        return juce::String();
    };
    ASSERT_TRUE (clickAt (rows()[1].bounds.getCentre()));
    ASSERT_TRUE (until ([&] { return name() == "Twitch"; }, 30s)) << texts ("MainWindow").joinIntoString ("\n");
    screen ("video/pages/settings-profiles-0-chosen.png");

    // The caret at the end of the name, and more typed.
    const auto field = boundsOf ("Twitch");
    ASSERT_FALSE (field.isEmpty());
    ASSERT_TRUE (clickAt ({ field.getRight() - 8, field.getCentreY() }));
    ASSERT_TRUE (key ("space") && type ("Studio"));
    ASSERT_TRUE (until ([&] { return name() == "Twitch Studio"; }, 30s)) << name();
    EXPECT_EQ (receivedCount ("/show/stream/2/name"), 0) << "nothing is sent before Save";

    ASSERT_TRUE (click ("Save"));
    EXPECT_TRUE (until ([&] { return received ("/show/stream/2/name") == "1|/show/stream/2/name s:Twitch Studio"; }, 30s))
        << received ("/show/stream/2/name");
    EXPECT_EQ (receivedCount ("/show/stream/2/server"), 0) << "what did not change is not sent";
    EXPECT_EQ (receivedCount ("/show/stream/2/stream_key"), 0);
    EXPECT_EQ (receivedCount ("/show/stream/1/name"), 0);

    // The console's report, then the other profile and this one again.
    ASSERT_TRUE (report ("/show/stream/2/name s:Twitch_Studio"));
    ASSERT_TRUE (clickAt (rows()[0].bounds.getCentre()));
    ASSERT_TRUE (until ([&] { return shows ("MainWindow", "YouTube"); }, 30s));
    ASSERT_TRUE (clickAt (rows()[1].bounds.getCentre()));
    EXPECT_TRUE (until ([&] { return name() == "Twitch Studio"; }, 30s)) << texts ("MainWindow").joinIntoString ("\n");
    screen ("video/pages/settings-profiles-1-saved.png");
}

namespace
{
    /** Two consoles: the whole one of the fixture (its studio show's YouTube and Twitch
        profiles) and a bare one, whose show has a single profile of its own ("Main"); the
        second's address. */
    juce::String addSecondConsole (testsupport::VideoConsoleRunner& t)
    {
        const auto words = juce::StringArray::fromTokens (t.app.ask ("video auto current bare", 30s).value_or (""), " ", "");
        EXPECT_EQ (words[2], "1") << t.transcript();
        const auto address = words[1];
        EXPECT_TRUE (t.until ([&] { return t.app.ask ("video").value_or ("").contains (" " + address + ":"); }, 30s)) << t.transcript();
        return address;
    }

    /** A click on the console's tile, and its page shown with its link up. */
    bool selectConsole (testsupport::VideoConsoleRunner& t, const juce::String& address)
    {
        return t.app.ask ("press video " + address).value_or ("") == "press video " + address + " 1" && t.app.waitFor ("video shown ", 40s).has_value();
    }

    /** The runner's "video profiles" line: shown|rows|name|server|key length|Save enabled. */
    juce::StringArray profilesLine (testsupport::VideoConsoleRunner& t)
    {
        return juce::StringArray::fromTokens (t.app.ask ("video profiles").value_or ("").fromFirstOccurrenceOf ("video profiles ", false, false), "|", "");
    }
}

// Stream profiles on two consoles: a profile edited on the first and left unsaved is gone when
// the page follows the second, which lists its own profile alone with empty fields; no name,
// server or stream key of the first shows there, and neither console was sent anything.
TEST_F (VideoSettingsPages, AnUnsavedProfileEditStaysWithItsConsoleAndTheNextShowsItsOwnProfilesAlone)
{
    openConsolePage();
    const auto first = console;
    const auto second = addSecondConsole (*this);
    ASSERT_EQ (app.ask ("tile profiles", 20s).value_or (""), "tile profiles 1");
    ASSERT_TRUE (until ([&] { return profilesLine (*this)[1] == "YouTube,Twitch"; }, 30s)) << profilesLine (*this).joinIntoString ("|");

    // Twitch chosen, its name and key typed into, not saved.
    const auto rows = [this] { return ofClassInReadingOrder ("QuenlorStreamProfiles::ProfileItem"); };
    ASSERT_EQ (rows().size(), 2u);
    ASSERT_TRUE (clickAt (rows()[1].bounds.getCentre()));
    ASSERT_TRUE (until ([&] { return profilesLine (*this)[2] == "Twitch"; }, 30s)) << profilesLine (*this).joinIntoString ("|");
    const auto nameField = find ("Twitch");
    ASSERT_FALSE (nameField.empty());
    ASSERT_TRUE (clickAt ({ nameField.front().bounds.getRight() - 8, nameField.front().bounds.getCentreY() }));
    ASSERT_TRUE (key ("space") && type ("Edited"));
    ASSERT_TRUE (until ([&] { return profilesLine (*this)[2] == "Twitch Edited"; }, 30s)) << profilesLine (*this).joinIntoString ("|");
    EXPECT_EQ (profilesLine (*this).joinIntoString ("|"), "1|YouTube,Twitch|Twitch Edited|rtmp://127.0.0.1/live/twitch|17|1");
    screen ("video/pages/settings-profiles-2-edited-on-first.png");

    // The second console: its own profile alone, nothing chosen, the fields empty.
    ASSERT_TRUE (selectConsole (*this, second)) << transcript();

    // The page may have gone back to the menu with the console.
    if (profilesLine (*this)[0] != "1")
    {
        ASSERT_EQ (app.ask ("tile profiles", 20s).value_or (""), "tile profiles 1");
    }

    ASSERT_TRUE (until ([&] { return profilesLine (*this)[1] == "Main"; }, 30s)) << profilesLine (*this).joinIntoString ("|");
    EXPECT_EQ (profilesLine (*this).joinIntoString ("|"), "1|Main|||0|0");

    for (const auto& text : texts ("MainWindow"))
        for (const auto* firsts : { "Twitch", "YouTube", "rtmp://127.0.0.1/live/twitch", "rtmp://127.0.0.1/live/youtube", "studio-twitch-key", "studio-youtube-key" })
            EXPECT_FALSE (text.contains (firsts)) << text;

    screen ("video/pages/settings-profiles-3-second-console.png");

    // Its profile chosen shows its own fields.
    ASSERT_EQ (rows().size(), 1u);
    ASSERT_TRUE (clickAt (rows()[0].bounds.getCentre()));
    EXPECT_TRUE (until ([&] { return profilesLine (*this).joinIntoString ("|") == "1|Main|Main|rtmp://127.0.0.1/live|12|0"; }, 30s))
        << profilesLine (*this).joinIntoString ("|");

    // Nothing of the edit reached either console; back on the first, Twitch is as it was.
    for (const auto& address : { first, second })
    {
        console = address;

        for (int n = 1; n <= 3; ++n)
            for (const auto* field : { "name", "server", "stream_key", "enabled" })
                EXPECT_EQ (receivedCount ("/show/stream/" + juce::String (n) + "/" + field), 0) << address << " " << n << " " << field;
    }

    console = first;
    ASSERT_TRUE (selectConsole (*this, first)) << transcript();

    // The page may have gone back to the menu with the console.
    if (profilesLine (*this)[0] != "1")
    {
        ASSERT_EQ (app.ask ("tile profiles", 20s).value_or (""), "tile profiles 1");
    }

    ASSERT_TRUE (until ([&] { return profilesLine (*this)[1] == "YouTube,Twitch"; }, 30s)) << profilesLine (*this).joinIntoString ("|");
    EXPECT_EQ (profilesLine (*this)[2], "");
    ASSERT_TRUE (clickAt (rows()[1].bounds.getCentre()));
    EXPECT_TRUE (until ([&] { return profilesLine (*this).joinIntoString ("|") == "1|YouTube,Twitch|Twitch|rtmp://127.0.0.1/live/twitch|17|0"; }, 30s))
        << profilesLine (*this).joinIntoString ("|");
}

// The device logs on two consoles: the first prepares its logs and shows "Logs preparation
// complete." with its Download; the page then follows the second, and the box is gone from the
// second's Info page, unanswered: no folder is asked for and no download is queued for either
// console. Back on the first, a new preparation downloads its own archives into the folder.
TEST_F (VideoSettingsPages, TheLogsDownloadBoxGoesWithItsConsoleAndDownloadsFromItAlone)
{
    openConsolePage();
    const auto first = console;
    const auto second = addSecondConsole (*this);
    const auto folder = home.home.getChildFile ("logs-here");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_EQ (app.ask ("chooser " + folder.getFullPathName()).value_or (""), "chooser set");

    const auto alert = [this] { return app.ask ("alert").value_or (""); };
    const auto prepare = [&] {
        ASSERT_EQ (app.ask ("video system info").value_or (""), "video system 1");
        ASSERT_TRUE (until ([&] { return app.ask ("video logs").value_or ("") == "video logs 1"; }, 30s)) << transcript().getLastCharacters (2000);
        ASSERT_TRUE (until ([&] { return alert().contains ("Logs preparation is a long operation"); }, 30s)) << alert();
        ASSERT_EQ (app.ask ("alert press Continue").value_or (""), "alert press 1");
        // The console gathers its archives, then says they are ready.
        ASSERT_TRUE (until ([&] { return alert().startsWith ("alert 1|") && alert().contains ("Logs preparation complete."); }, 60s)) << alert();
    };

    ASSERT_NO_FATAL_FAILURE (prepare());
    EXPECT_EQ (received ("/logs/prepare"), "1|/logs/prepare");
    screen ("video/pages/settings-logs-0-ready-on-first.png");

    // The second console's Info page: no box, nothing asked, nothing queued.
    ASSERT_TRUE (selectConsole (*this, second)) << transcript();
    EXPECT_TRUE (until ([&] { return alert() == "alert 0|"; }, 30s)) << alert();
    ASSERT_EQ (app.ask ("video system info").value_or (""), "video system 1");
    ASSERT_TRUE (until ([&] { return shows ("MainWindow", "Serial Number"); }, 30s)) << texts ("MainWindow").joinIntoString ("\n");
    EXPECT_FALSE (shows ("MainWindow", "Download"));
    EXPECT_FALSE (shows ("MainWindow", "Logs preparation complete."));
    screen ("video/pages/settings-logs-1-second-console.png");
    EXPECT_EQ (app.ask ("video tasks " + second).value_or (""), "video tasks 0");
    EXPECT_EQ (app.ask ("video tasks " + first).value_or (""), "video tasks 0");
    EXPECT_FALSE (app.getTranscript().joinIntoString ("\n").contains ("chooser Please select a directory")) << "no folder is asked for";
    console = second;
    EXPECT_EQ (receivedCount ("/logs/prepare"), 0);
    console = first;

    // Back on the first: its box went with the switch; prepared again, Download brings the
    // first console's archives into the folder.
    ASSERT_TRUE (selectConsole (*this, first)) << transcript();
    EXPECT_EQ (alert(), "alert 0|");
    EXPECT_TRUE (folder.findChildFiles (juce::File::findFiles, false).isEmpty());
    ASSERT_NO_FATAL_FAILURE (prepare());
    ASSERT_EQ (app.ask ("alert press Download").value_or (""), "alert press 1");
    EXPECT_TRUE (until ([&] { return folder.getChildFile ("normal_logs.tar.gz").existsAsFile() && folder.getChildFile ("logs.tar.gz").existsAsFile(); }, 60s))
        << transcript().getLastCharacters (2000);
    EXPECT_EQ (received ("/logs/prepare"), "2|/logs/prepare|/logs/prepare");
}
