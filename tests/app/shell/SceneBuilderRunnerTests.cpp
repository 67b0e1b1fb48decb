// The scene builder window in the real application through the runner: opened from a
// discovered simulated video console's menu page, with the console's RTSP preview played at
// its address, following the console's setup modes, inspect mode and pads, and closing when
// the page turns to another console. Pictures are of the X display, as a component snapshot
// lacks the GL preview. Discovery broadcasts: run inside scripts/in-sandbox.

#include "peers/AppRunnerFixtures.h"
#include "peers/RtspSource.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "support/RefusedShader.h"
#include "support/WorkCost.h"
#include "devices/videoconsole/discovery/NetworkAdapters.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "videoconsole/ui/preview/RTSPComponent.h"
#include "videoconsole/ui/windows/VLZephanSceneBuilderWindow.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace
{
    /** The runner's "builder" line, split. */
    struct BuilderLine
    {
        explicit BuilderLine (const juce::String& line) : words (juce::StringArray::fromTokens (line, " ", "")) {}

        bool shown() const { return words[1] == "1"; }
        juce::Rectangle<int> bounds() const
        {
            return { words[2].getIntValue(), words[3].getIntValue(), words[4].getIntValue(), words[5].getIntValue() };
        }
        juce::String key() const { return words[6]; }
        int mode() const { return words[7].getIntValue(); }
        bool inspecting() const { return words[8] == "1"; }
        bool dialogue() const { return words[9] == "1"; }
        bool openGL() const { return words[10] == "1"; }
        bool busy() const { return words[12] == "1"; }
        int selectedItem() const { return words[13].getIntValue(); }
        bool mediaPads() const { return words[14] == "1"; }
        bool moving() const { return words[15] == "1"; }
        bool overlayPads() const { return words[16] == "1"; }
        /** The size the content lays itself out at, whatever it is scaled to on the screen. */
        juce::Point<int> ownSize() const { return { words[17].getIntValue(), words[18].getIntValue() }; }
        /** The whole window (title bar and borders too) on the screen. */
        juce::Rectangle<int> frame() const { return rectangleAt (19); }
        /** The user area of the display the window is on. */
        juce::Rectangle<int> screenArea() const { return rectangleAt (23); }
        /** How much the content is scaled down on the screen: 1 at its own size. */
        float scale() const { return ownSize().x > 0 ? (float) bounds().getWidth() / (float) ownSize().x : 0.0f; }

        juce::Rectangle<int> rectangleAt (int i) const
        {
            return { words[i].getIntValue(), words[i + 1].getIntValue(), words[i + 2].getIntValue(), words[i + 3].getIntValue() };
        }

        juce::StringArray words;
    };

    struct SceneBuilderRunner : public peers::AppRunnerWindowTest
    {
        static constexpr const char* consoleA = "127.0.0.2";
        static constexpr const char* consoleB = "127.0.0.3";

        void SetUp() override
        {
            for (const auto& n : NetworkAdapters::listInterfaceNames())
                ASSERT_EQ (n, "lo") << "discovery broadcasts on every interface: run this test inside scripts/in-sandbox";
        }

        /** Starts the application (with extra environment), adds the consoles and opens A's
            page; `beforeThePage` runs once both consoles hold a slot. */
        void startOnConsoleA (const juce::StringPairArray& variables = {}, const std::function<void()>& beforeThePage = {})
        {
            auto environment = home.environment();
            environment.variables.addArray (variables);
            ASSERT_TRUE (app.start ({ "--discover-video-consoles" }, environment) && app.waitFor ("painted ", 60s).has_value())
                << transcript();
            const auto w = juce::StringArray::fromTokens (app.ask ("window").value_or (""), " ", "");
            window = { w[5].getIntValue(), w[6].getIntValue(), w[2].getIntValue(), w[3].getIntValue() };

            // Bare consoles: the tests give them the scenes and slots they need.
            for (auto* address : { consoleA, consoleB })
            {
                ASSERT_EQ (app.ask ("video " + juce::String (address) + " current bare").value_or (""), "video " + juce::String (address) + " 1");
                ASSERT_TRUE (until ([&] { return app.ask ("video").value_or ("").contains (" " + juce::String (address) + ":"); }, 30s))
                    << transcript();
            }

            if (beforeThePage)
                beforeThePage();

            openPage (consoleA);
        }

        void openPage (const juce::String& address)
        {
            ASSERT_EQ (app.ask ("press video " + address).value_or (""), "press video " + address + " 1");
            // Generous: on a loaded machine a second console's link takes a while to come up.
            ASSERT_TRUE (app.waitFor ("video shown ", 40s).has_value()) << transcript();
        }

        static juce::String keyOf (const juce::String& address) { return juce::String (QuenlorDevices::parseIPv4 (address)) + ":32"; }

        BuilderLine builder() { return BuilderLine (app.ask ("builder", 20s).value_or ("")); }

        bool report (const juce::String& arguments, const juce::String& address = consoleA)
        {
            return app.ask ("video report " + address + " " + arguments).value_or ("") == "video report 1";
        }

        /** One event of the runner's "builder trail". */
        struct TrailEvent
        {
            juce::String name;
            /** When it came, and how long the application's message and timer threads had been
                kept off the processors by then (milliseconds). */
            double at = 0.0, keptOff = 0.0;

            /** The time from an earlier event to this one that the application took, the
                machine's load left out. */
            double heldSince (const TrailEvent& earlier) const { return (at - earlier.at) - (keptOff - earlier.keptOff); }
        };

        /** The runner's "builder trail": each event's name, time and the load's share. */
        std::vector<TrailEvent> trail()
        {
            std::vector<TrailEvent> events;

            for (const auto& w : juce::StringArray::fromTokens (app.ask ("builder trail").value_or ("").fromFirstOccurrenceOf ("builder trail", false, false), " ", ""))
            {
                const auto stamp = w.fromFirstOccurrenceOf ("@", false, false);
                events.push_back ({ w.upToFirstOccurrenceOf ("@", false, false), stamp.upToFirstOccurrenceOf ("~", false, false).getDoubleValue(),
                                    stamp.fromFirstOccurrenceOf ("~", false, false).getDoubleValue() });
            }

            return events;
        }

        /** Presses scene pad n until the window edits that scene (the console may still be
            sending its scenes when the window opens). */
        bool editScene (int n)
        {
            return until (
                [&] {
                    return app.ask ("builder scene " + juce::String (n)).value_or ("") == "builder scene 1"
                        && until ([&] { return builder().selectedItem() == n && builder().mode() == 3; }, 500ms);
                },
                15s);
        }

        /** Drops the file on scene pad n until the pad takes it (the console's report that
            empties the slot may still be on its way). */
        bool dropUntilTaken (int n, const juce::String& file)
        {
            return until ([&] { return app.ask ("builder drop " + juce::String (n) + " " + file).value_or ("") == "builder drop 1"; }, 10s);
        }

        int links (const juce::String& address)
        {
            return app.ask ("builder links " + address).value_or ("").fromLastOccurrenceOf (" ", false, false).getIntValue();
        }

        juce::String received (const juce::String& path) { return app.ask ("video received " + juce::String (consoleA) + " " + path).value_or (""); }

        /** What the X display shows, as a PNG under the test images. */
        void screen (const juce::String& name)
        {
            testsupport::runMessageLoopFor (400ms);
            const auto file = testsupport::getTestImageFolder().getChildFile (name);
            EXPECT_EQ (app.ask ("screen " + file.getFullPathName(), 150s).value_or (""), "screen 1") << name;
        }

        static bool until (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
        {
            return testsupport::runMessageLoopUntil (condition, timeout);
        }

        juce::String transcript() const { return app.getTranscript().joinIntoString ("\n"); }

        /** Starts on A with the environment, opens the window and checks that it says OpenGL
            is missing and still follows the console, then pictures it. */
        void opensWithoutOpenGL (const juce::StringPairArray& environment, const juce::String& picture)
        {
            startOnConsoleA (environment);
            ASSERT_EQ (app.ask ("tile scene", 20s).value_or (""), "tile scene 1");
            ASSERT_TRUE (until ([&] { return builder().shown(); }, 30s));
            ASSERT_TRUE (until ([&] { return ! builder().openGL(); }, 30s)) << builder().words.joinIntoString (" ");
            ASSERT_TRUE (report ("/uiButtonMode i:7"));
            ASSERT_TRUE (until ([&] { return builder().dialogue(); }, 30s)) << "it still follows the console";
            ASSERT_TRUE (report ("/uiButtonMode i:0"));
            EXPECT_TRUE (until ([&] { return ! builder().dialogue(); }, 30s));
            screen (picture);
        }
    };
}

TEST_F (SceneBuilderRunner, OpensOnTheConsoleFollowsItsModesAndClosesForAnother)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    peers::RtspSource stream (consoleA, {});
    ASSERT_TRUE (stream.isRunning());
    startOnConsoleA();

    // "Scene Builder": the window at its size, bound to A, with the live picture.
    EXPECT_EQ (builder().words[1], "0");
    ASSERT_EQ (app.ask ("tile scene", 20s).value_or (""), "tile scene 1");
    ASSERT_TRUE (until ([&] { return builder().shown(); }, 30s)) << transcript();
    const auto opened = builder();
    // Laid out at its own size; where the screen has no room for it (the suite's 1280 x 800),
    // the window is scaled down as a whole to fit inside the screen, keeping its proportions.
    EXPECT_EQ (opened.ownSize(), juce::Point<int> (VLZephanSceneBuilderWindow::windowWidth, VLZephanSceneBuilderWindow::windowHeight))
        << opened.words.joinIntoString (" ");
    const auto area = opened.screenArea();
    ASSERT_FALSE (area.isEmpty()) << opened.words.joinIntoString (" ");
    EXPECT_TRUE (area.contains (opened.frame())) << opened.words.joinIntoString (" ");
    EXPECT_TRUE (opened.frame().contains (opened.bounds())) << opened.words.joinIntoString (" ");
    const auto roomy = area.getWidth() >= opened.frame().getWidth() - opened.bounds().getWidth() + VLZephanSceneBuilderWindow::windowWidth
                    && area.getHeight() >= opened.frame().getHeight() - opened.bounds().getHeight() + VLZephanSceneBuilderWindow::windowHeight;
    EXPECT_EQ (opened.scale() < 1.0f, ! roomy) << opened.words.joinIntoString (" ");
    EXPECT_NEAR ((double) opened.bounds().getWidth() / (double) opened.bounds().getHeight(),
                 (double) VLZephanSceneBuilderWindow::windowWidth / (double) VLZephanSceneBuilderWindow::windowHeight, 0.01);
    // Centred over the console's page that opened it, pushed inside the screen.
    const auto pageWords = juce::StringArray::fromTokens (app.ask ("ui class QuenlorSettings").value_or ("").fromFirstOccurrenceOf ("|", false, false), " ", "");
    const juce::Rectangle<int> page { pageWords[0].getIntValue(), pageWords[1].getIntValue(), pageWords[2].getIntValue(), pageWords[3].getIntValue() };
    ASSERT_FALSE (page.isEmpty()) << transcript();
    const auto halfWidth = opened.frame().getWidth() / 2;
    EXPECT_NEAR (opened.frame().getCentreX(), juce::jlimit (area.getX() + halfWidth, area.getRight() - halfWidth, page.getCentreX()), 30)
        << opened.words.joinIntoString (" ") << " over " << page.toString();
    EXPECT_EQ (opened.key(), keyOf (consoleA));
    EXPECT_TRUE (opened.openGL());
    testsupport::runMessageLoopFor (3s);   // the stream's first pictures
    screen ("scene-builder-runner-pgm.png");

    // Scene setup on the console: the dialogue whatever the menu, CANCEL SETUP presses
    // button 103 on and off once each, and button mode 0 hides it.
    ASSERT_TRUE (report ("/uiButtonMode i:7"));
    ASSERT_TRUE (until ([&] { return builder().dialogue(); }, 30s));
    EXPECT_EQ (builder().mode(), 1);
    screen ("scene-builder-runner-scene-setup.png");
    EXPECT_EQ (app.ask ("builder cancel").value_or (""), "builder cancel 1");
    EXPECT_TRUE (until ([&] { return received ("/device/button").startsWith ("video received 2"); }, 30s));
    EXPECT_EQ (received ("/device/button"), "video received 2|/device/button i:103 i:1|/device/button i:103 i:0");
    ASSERT_TRUE (report ("/uiButtonMode i:0"));
    EXPECT_TRUE (until ([&] { return ! builder().dialogue() && builder().mode() != 1; }, 30s));

    // Keying setup: the same with button 104.
    ASSERT_TRUE (report ("/menuSelected s:menuLumaKeySelect"));
    ASSERT_TRUE (until ([&] { return builder().dialogue(); }, 30s));
    EXPECT_EQ (builder().mode(), 4);
    screen ("scene-builder-runner-keying-setup.png");
    EXPECT_EQ (app.ask ("builder cancel").value_or (""), "builder cancel 1");
    EXPECT_TRUE (until ([&] { return received ("/device/button").startsWith ("video received 4"); }, 30s));
    EXPECT_TRUE (received ("/device/button").endsWith ("|/device/button i:104 i:1|/device/button i:104 i:0"));
    ASSERT_TRUE (report ("/menuSelected s:menuMain"));
    EXPECT_TRUE (until ([&] { return ! builder().dialogue(); }, 30s));

    // Bad button modes change nothing and send nothing.
    const auto selectedBefore = builder().selectedItem();
    const auto buttonsBefore = received ("/device/button");

    for (auto* bad : { "/uiButtonMode i:99", "/uiButtonMode i:-5", "/show/pvwcurrent s:scene i:5000", "/show/pvwcurrent s:nothing i:1" })
        ASSERT_TRUE (report (bad));

    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (builder().selectedItem(), selectedBefore);
    EXPECT_EQ (received ("/device/button"), buttonsBefore);
    EXPECT_FALSE (builder().dialogue());
    ASSERT_TRUE (report ("/uiButtonMode i:0"));

    // A scene pad edits that scene.
    EXPECT_EQ (app.ask ("builder scene 2").value_or (""), "builder scene 1");
    EXPECT_TRUE (until ([&] { return builder().selectedItem() == 2; }, 30s)) << builder().words.joinIntoString (" ");
    const auto sceneMode = builder().mode();
    EXPECT_TRUE (sceneMode == 3 || sceneMode == 2) << sceneMode;   // an empty slot gives 2
    screen ("scene-builder-runner-scene-edit.png");

    // Inspect: the console previews scene 4 (as it reports once inspecting), the window edits
    // it; input pads do nothing; leaving restores the selection.
    ASSERT_TRUE (report ("/uiButtonMode i:12"));
    ASSERT_TRUE (report ("/show/pvwcurrent s:scene i:4"));
    ASSERT_TRUE (until ([&] { return builder().inspecting() && builder().selectedItem() == 3; }, 30s)) << builder().words.joinIntoString (" ");
    EXPECT_EQ (app.ask ("builder input 0").value_or (""), "builder input 1");
    testsupport::runMessageLoopFor (200ms);
    EXPECT_EQ (builder().selectedItem(), 3);
    screen ("scene-builder-runner-inspect.png");
    ASSERT_TRUE (report ("/uiButtonMode i:0"));
    EXPECT_TRUE (until ([&] { return ! builder().inspecting() && builder().selectedItem() == 2; }, 30s)) << builder().words.joinIntoString (" ");

    // An input pad gives input editing; with the media pads up a pad gives media editing.
    EXPECT_EQ (app.ask ("builder input 1").value_or (""), "builder input 1");
    EXPECT_TRUE (until ([&] { return builder().mode() == 5; }, 30s)) << builder().words.joinIntoString (" ");
    ASSERT_TRUE (report ("/uiButtonMode i:4"));
    ASSERT_TRUE (until ([&] { return builder().mediaPads(); }, 30s)) << "the pads show the media slots before one is pressed";
    EXPECT_EQ (app.ask ("builder scene 0").value_or (""), "builder scene 1");
    EXPECT_TRUE (until ([&] { return builder().mode() == 6; }, 30s)) << builder().words.joinIntoString (" ");
    screen ("scene-builder-runner-media.png");
    ASSERT_TRUE (report ("/uiButtonMode i:0"));

    // The console's lock shows the busy overlay over the window, until it lifts.
    ASSERT_EQ (app.ask ("video lock " + juce::String (consoleA) + " 1").value_or (""), "video lock 1");
    EXPECT_TRUE (until ([&] { return builder().busy(); }, 30s)) << builder().words.joinIntoString (" ");
    screen ("scene-builder-runner-busy.png");
    ASSERT_EQ (app.ask ("video lock " + juce::String (consoleA) + " 0").value_or (""), "video lock 1");
    EXPECT_TRUE (until ([&] { return ! builder().busy(); }, 30s));

    // Another console's page closes the window; opened again it follows that console.
    openPage (consoleB);
    EXPECT_TRUE (until ([&] { return ! builder().shown(); }, 30s));
    ASSERT_EQ (app.ask ("tile scene", 20s).value_or (""), "tile scene 1") << transcript();
    ASSERT_TRUE (until ([&] { return builder().shown(); }, 30s));
    EXPECT_EQ (builder().key(), keyOf (consoleB));

    // Closed in the middle of a setup: bound to nothing, mode 0, no dialogue or overlay left.
    ASSERT_EQ (app.ask ("video report " + juce::String (consoleB) + " /uiButtonMode i:7").value_or (""), "video report 1");
    ASSERT_TRUE (until ([&] { return builder().dialogue(); }, 30s));
    EXPECT_EQ (app.ask ("builder close").value_or (""), "builder close 1");
    EXPECT_TRUE (until ([&] { return ! builder().shown(); }, 30s));
    const auto closed = builder();
    EXPECT_EQ (closed.key(), "-");
    EXPECT_EQ (closed.mode(), 0);
    EXPECT_FALSE (closed.dialogue());
    EXPECT_FALSE (closed.busy());
}

TEST_F (SceneBuilderRunner, WithoutOpenGL32TheWindowSaysSoAndStillPaints)
{
    juce::StringPairArray oldGL;
    oldGL.set ("MESA_GL_VERSION_OVERRIDE", "3.1");
    opensWithoutOpenGL (oldGL, "scene-builder-runner-no-opengl.png");
}

TEST_F (SceneBuilderRunner, MovesAndDropsReachTheConsoleAndAPlayingSlotShowsItsPie)
{
    startOnConsoleA();

    // The simulated console fills every media and overlay slot; scene 3 gets a layer.
    ASSERT_EQ (app.ask ("tile scene", 20s).value_or (""), "tile scene 1");
    ASSERT_TRUE (until ([&] { return builder().shown(); }, 30s)) << transcript();
    ASSERT_TRUE (report ("/show/scene/3/layer/1/name s:Camera"));
    trail();
    ASSERT_TRUE (editScene (2)) << builder().words.joinIntoString (" ");

    // REASSIGN, then an empty slot's pad: the console moves scene 3 to 5, once, and the move
    // ends 100 ms after the press.
    ASSERT_EQ (app.ask ("builder reassign").value_or (""), "builder reassign 1");
    EXPECT_TRUE (builder().moving());
    trail();
    EXPECT_EQ (app.ask ("builder scene 4").value_or (""), "builder scene 1");
    ASSERT_TRUE (until ([&] { return ! builder().moving(); }, 30s));
    EXPECT_TRUE (until ([&] { return received ("/show/moveScene").startsWith ("video received 1"); }, 30s));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (received ("/show/moveScene"), "video received 1|/show/moveScene i:3 i:5");

    const auto events = trail();
    const auto press = std::find_if (events.begin(), events.end(), [] (const auto& e) { return e.name == "press"; });
    const auto ended = std::find_if (press, events.end(), [] (const auto& e) { return e.name == "move:0"; });
    ASSERT_TRUE (press != events.end() && ended != events.end());
    // The toolkit's timers count whole milliseconds from their thread's last wake-up, so a
    // delayed call may come a few milliseconds early. The end comes from the move's own delay,
    // not seconds later: counted without the time the machine's load kept the application's
    // message and timer threads off the processors, and with its work scaled to this run's
    // speed (a sanitizer's instrumentation too).
    EXPECT_GE (ended->at - press->at, 90.0);
    EXPECT_LT (ended->heldSince (*press), 300.0 * testsupport::machineSlowdown())
        << "on the clock " << ended->at - press->at << " ms, kept off " << ended->keptOff - press->keptOff << " ms";

    // The scene's own pad moves nothing, and the move still ends.
    ASSERT_EQ (app.ask ("builder reassign").value_or (""), "builder reassign 1");
    EXPECT_EQ (app.ask ("builder scene 2").value_or (""), "builder scene 1");
    EXPECT_TRUE (until ([&] { return ! builder().moving(); }, 30s));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_TRUE (received ("/show/moveScene").startsWith ("video received 1|"));

    // Media mode: a file dropped on an emptied slot's pad goes into that slot; a filled slot's
    // pad refuses the drop, and the console hears nothing of it.
    ASSERT_TRUE (report ("/show/MediaFiles/3/file_path s:"));
    ASSERT_TRUE (report ("/show/OverlayFiles/3/file_path s:"));
    ASSERT_TRUE (report ("/uiButtonMode i:4"));
    ASSERT_TRUE (until ([&] { return builder().mediaPads(); }, 30s));
    EXPECT_TRUE (dropUntilTaken (2, "clip.mp4"));
    EXPECT_TRUE (until ([&] { return received ("/show/MediaFiles/3").startsWith ("video received 1"); }, 30s));
    EXPECT_EQ (received ("/show/MediaFiles/3"), "video received 1|/show/MediaFiles/3 s:clip.mp4 s:clip");
    EXPECT_EQ (app.ask ("builder drop 3 clip.mp4").value_or (""), "builder drop 0");

    // A slot playing at half way shows half a pie on its pad: the right half in the light
    // purple over the darker disc, as the display shows it.
    const auto padWords = juce::StringArray::fromTokens (app.ask ("builder play 1 0.5").value_or (""), " ", "");
    ASSERT_EQ (padWords.size(), 6) << padWords.joinIntoString (" ");
    const juce::Rectangle<int> pad { padWords[2].getIntValue(), padWords[3].getIntValue(), padWords[4].getIntValue(), padWords[5].getIntValue() };
    const auto picture = testsupport::getTestImageFolder().getChildFile ("scene-builder-runner-media-playing.png");
    juce::Image image;

    const auto top = 9 - std::max (0, 28 - pad.getHeight()) / 2;
    const auto centre = pad.getPosition().toFloat() + juce::Point<float> ((float) pad.getWidth() / 2.0f, (float) top + 9.5f);
    const auto near = [&image] (juce::Point<float> at, juce::uint32 argb) {
        const auto seen = image.getPixelAt (juce::roundToInt (at.x), juce::roundToInt (at.y));
        const juce::Colour want (argb);
        return std::abs (seen.getRed() - want.getRed()) <= 8 && std::abs (seen.getGreen() - want.getGreen()) <= 8
            && std::abs (seen.getBlue() - want.getBlue()) <= 8;
    };

    // On a loaded machine the display can show the frame before the pie: it is looked at again
    // for a few seconds before the checks below.
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        screen (picture.getFileName());
        image = juce::ImageFileFormat::loadFrom (picture);
        ASSERT_TRUE (image.isValid());
        ASSERT_TRUE (image.getBounds().contains (pad)) << pad.toString();

        if (near (centre + juce::Point<float> (5.0f, 0.0f), 0xff853cbe) && near (centre + juce::Point<float> (-5.0f, 0.0f), 0xff4c0087))
            break;

        testsupport::runMessageLoopFor (500ms);
    }

    for (const auto dy : { -4.0f, 0.0f, 4.0f })
    {
        EXPECT_TRUE (near (centre + juce::Point<float> (5.0f, dy), 0xff853cbe)) << "the played half, at dy " << dy;
        EXPECT_TRUE (near (centre + juce::Point<float> (-5.0f, dy), 0xff4c0087)) << "the half to come, at dy " << dy;
    }

    EXPECT_TRUE (near (pad.getPosition().toFloat() + juce::Point<float> (5.0f, (float) pad.getHeight() / 2.0f), 0xffb946ff)) << "the playing pad";

    // Overlay mode takes images only, onto an empty slot's pad.
    ASSERT_TRUE (report ("/uiButtonMode i:5"));
    ASSERT_TRUE (until ([&] { return builder().overlayPads(); }, 30s));
    EXPECT_EQ (app.ask ("builder drop 2 clip.mp4").value_or (""), "builder drop 0");
    EXPECT_EQ (app.ask ("builder drop 3 logo.png").value_or (""), "builder drop 0") << "a filled overlay slot";
    EXPECT_TRUE (dropUntilTaken (2, "logo.png"));
    EXPECT_TRUE (until ([&] { return received ("/show/OverlayFiles/3").startsWith ("video received 1"); }, 30s));
    EXPECT_TRUE (received ("/show/OverlayFiles/3").startsWith ("video received 1|/show/OverlayFiles/3 s:logo.png s:logo ")) << received ("/show/OverlayFiles/3");

    // Any other button mode takes no drop.
    ASSERT_TRUE (report ("/uiButtonMode i:0"));
    ASSERT_TRUE (until ([&] { return ! builder().overlayPads() && ! builder().mediaPads(); }, 30s));
    EXPECT_EQ (app.ask ("builder drop 4 logo.png").value_or (""), "builder drop 0");
}

TEST_F (SceneBuilderRunner, AnotherConsolesWindowLeavesNothingOnTheFirstAndFitsALongName)
{
    // What A's model holds before any page or window follows it.
    int unfollowed = 0;
    startOnConsoleA ({}, [&] { unfollowed = links (consoleA); });
    ASSERT_GT (unfollowed, 0) << "the console's own link follows its model";

    // The window on A, editing a scene.
    ASSERT_EQ (app.ask ("tile scene", 20s).value_or (""), "tile scene 1");
    ASSERT_TRUE (until ([&] { return builder().shown() && builder().key() == keyOf (consoleA); }, 30s)) << transcript();
    ASSERT_TRUE (report ("/show/scene/2/layer/1/name s:Camera"));
    ASSERT_TRUE (editScene (1)) << builder().words.joinIntoString (" ");
    EXPECT_GT (links (consoleA), unfollowed);
    trail();

    // B's page closes the window; B in scene setup, the window opened again follows B.
    openPage (consoleB);
    EXPECT_TRUE (until ([&] { return ! builder().shown(); }, 30s));
    ASSERT_TRUE (report ("/uiButtonMode i:7", consoleB));
    ASSERT_EQ (app.ask ("tile scene", 20s).value_or (""), "tile scene 1");
    ASSERT_TRUE (until ([&] { return builder().shown() && builder().key() == keyOf (consoleB) && builder().mode() == 1; }, 30s))
        << builder().words.joinIntoString (" ");

    // Between A's scene and B's setup the window edited nothing, and A keeps none of its links.
    juce::StringArray modes;

    for (const auto& e : trail())
        if (e.name.startsWith ("mode:"))
            modes.add (e.name.fromFirstOccurrenceOf (":", false, false));

    EXPECT_EQ (modes.joinIntoString (","), "0,1");
    EXPECT_EQ (links (consoleA), unfollowed);
    ASSERT_TRUE (report ("/uiButtonMode i:0", consoleB));
    ASSERT_TRUE (until ([&] { return ! builder().dialogue(); }, 30s));

    // A name of 10,000 characters: the title bar takes it whole and draws what fits, and the
    // application keeps answering.
    juce::String name;

    while (name.length() < 10000)
        name << "Studio_B_" << juce::String (name.length()) << "_";

    name = name.substring (0, 10000);
    ASSERT_EQ (app.ask ("watch start").value_or (""), "watch start 1");
    ASSERT_TRUE (report ("/device/name s:" + name, consoleB));
    ASSERT_TRUE (until ([&] { return app.ask ("builder title").value_or ("").startsWith ("builder title 10000 "); }, 30s))
        << app.ask ("builder title").value_or ("");
    // Taking the name in and laying the title out never held the message thread for long (the
    // machine's load left out, the work scaled to this run's speed).
    testsupport::runMessageLoopFor (300ms);
    const auto longest = app.ask ("watch longest").value_or ("").fromLastOccurrenceOf (" ", false, false);
    ASSERT_TRUE (longest.containsOnly ("0123456789.") && longest.isNotEmpty()) << longest;
    EXPECT_LT (longest.getDoubleValue(), 2000.0 * testsupport::machineSlowdown());
    EXPECT_TRUE (builder().shown());
    screen ("scene-builder-runner-long-name.png");
    EXPECT_TRUE (app.isRunning());
}

namespace
{
    /** Where the preview is on the screen, for the window's content at `builder`: its video
        panel at the default layout's place, scaled with the content where the window was
        scaled down to fit the screen. */
    juce::Rectangle<int> previewOn (juce::Rectangle<int> builder)
    {
        const auto scale = (float) builder.getWidth() / (float) VLZephanSceneBuilderWindow::windowWidth;
        return (juce::Rectangle<float> (276.0f, 99.0f, 768.0f, 432.0f) * scale).toNearestInt() + builder.getPosition();
    }

    /** Whether the preview's part of a screen picture of the runner shows the test pattern's
        bars (the window's content at `builder`, its video panel at the default layout's place). */
    bool previewShowsBars (const juce::File& screen, juce::Rectangle<int> builder)
    {
        const auto image = juce::ImageFileFormat::loadFrom (screen);
        const auto preview = previewOn (builder);

        if (! image.isValid())
            return false;

        for (int i = 0; i < 7; ++i)
        {
            const auto x = preview.getX() + (int) (peers::RtspSource::barCentre (i) * (float) preview.getWidth());
            const auto p = image.getPixelAt (x, preview.getY() + preview.getHeight() / 3);
            const auto e = peers::RtspSource::barColours[i];

            if (std::abs (p.getRed() - e.getRed()) > 16 || std::abs (p.getGreen() - e.getGreen()) > 16 || std::abs (p.getBlue() - e.getBlue()) > 16)
                return false;
        }

        return true;
    }

    bool previewIsBlack (const juce::File& screen, juce::Rectangle<int> builder)
    {
        const auto image = juce::ImageFileFormat::loadFrom (screen);
        const auto preview = previewOn (builder);

        if (! image.isValid())
            return false;

        for (int y = preview.getY() + 20; y < preview.getBottom() - 20; y += 40)
            for (int x = preview.getX() + 20; x < preview.getRight() - 20; x += 40)
                if (image.getPixelAt (x, y).getBrightness() > 0.05f)
                    return false;

        return true;
    }
}

TEST_F (SceneBuilderRunner, ThePreviewGoesBlackWhenTheConsolesStreamStopsAndComesBackWhenItPlaysAgain)
{
    auto stream = std::make_unique<peers::RtspSource> (consoleA, peers::RtspSource::Options {});
    ASSERT_TRUE (stream->isRunning());
    startOnConsoleA();
    ASSERT_EQ (app.ask ("tile scene", 20s).value_or (""), "tile scene 1");
    ASSERT_TRUE (until ([&] { return builder().shown(); }, 30s)) << transcript();
    const auto bounds = builder().bounds();
    const auto file = [] (const char* name) { return testsupport::getTestImageFolder().getChildFile (name); };
    const auto shot = [&] (const char* name) { return app.ask ("screen " + file (name).getFullPathName(), 150s).value_or ("") == "screen 1"; };
    // One capture may take minutes on a loaded machine, and the picture may need a second one.
    const auto captureWait = 300s;

    ASSERT_TRUE (until ([&] { return shot ("scene-builder-runner-preview-live.png") && previewShowsBars (file ("scene-builder-runner-preview-live.png"), bounds); }, captureWait));

    // The console's stream goes (as when the console restarts): black, not its last picture.
    stream.reset();
    EXPECT_TRUE (until ([&] { return shot ("scene-builder-runner-preview-gone.png") && previewIsBlack (file ("scene-builder-runner-preview-gone.png"), bounds); }, captureWait));

    // It plays again: the picture comes back by itself, with the window left as it was.
    stream = std::make_unique<peers::RtspSource> (consoleA, peers::RtspSource::Options {});
    ASSERT_TRUE (stream->isRunning());
    EXPECT_TRUE (until ([&] { return shot ("scene-builder-runner-preview-back.png") && previewShowsBars (file ("scene-builder-runner-preview-back.png"), bounds); }, captureWait));
    EXPECT_TRUE (builder().shown());
    EXPECT_TRUE (builder().openGL());
}

TEST_F (SceneBuilderRunner, AShaderTheDriverRefusesGivesTheMissingOpenGLNotice)
{
    testsupport::RefusedFragmentShader refused (RTSPComponent::fragmentShaderSource());
    peers::RtspSource stream (consoleA, {});
    juce::StringPairArray environment;
    environment.set (testsupport::RefusedFragmentShader::variable, refused.folder());
    opensWithoutOpenGL (environment, "scene-builder-runner-shader-refused.png");
}
