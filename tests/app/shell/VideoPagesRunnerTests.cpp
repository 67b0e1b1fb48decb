// Each family of the video console's pages in the real application against a whole simulated
// console: what the console received from a control, and what the page shows afterwards.
// Discovery broadcasts: run inside scripts/in-sandbox.

#include "VideoConsoleRunner.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
    using namespace std::chrono_literals;

    struct VideoPages : public testsupport::VideoConsoleRunner
    {
        void openBuilder()
        {
            openConsolePage();
            ASSERT_EQ (app.ask ("tile scene", 20s).value_or (""), "tile scene 1");
            ASSERT_TRUE (until ([&] { return app.ask ("builder", 20s).value_or ("").startsWith ("builder 1"); }, 30s)) << transcript();
        }

        /** The builder's selected pad and mode, as the runner's "builder" line gives them. */
        std::pair<int, int> builderEdits()
        {
            const auto words = juce::StringArray::fromTokens (app.ask ("builder", 20s).value_or (""), " ", "");
            return { words[13].getIntValue(), words[7].getIntValue() };
        }

        /** The media, overlay, picture-in-picture and inspect buttons right of the pads, top
            down. */
        std::vector<testsupport::FoundComponent> modeButtons()
        {
            std::vector<testsupport::FoundComponent> found;

            for (const auto& c : ofClassInReadingOrder ("VLZephanPadButton"))
                if (c.ownHeight == 32)
                    found.push_back (c);

            return found;
        }

        static bool magenta (juce::Colour c) { return c.getRed() > 180 && c.getBlue() > 180 && c.getGreen() < 170; }

        /** Presses that pad until the builder edits it in that mode. */
        bool pressPad (const juce::String& kind, int n, int selected, int mode)
        {
            return until (
                [&] {
                    return app.ask ("builder " + kind + " " + juce::String (n)).value_or ("") == "builder " + kind + " 1"
                        && until ([&] { return builderEdits() == std::pair (selected, mode); }, 1s);
                },
                15s);
        }
    };
}

// The scene builder against the console's show: a custom scene's "+" asks the console for a
// layer and shows it once the console has added it, the layer selected brings its transform
// handles; the scene's audio lists the console's sources; the media and overlay buttons turn
// the pads over to the slots, lit as the console lights them; a PTZ camera's input shows its
// controls.
TEST_F (VideoPages, SceneBuilderReachesTheConsoleAndShowsWhatItAnswers)
{
    openBuilder();
    ASSERT_TRUE (pressPad ("scene", 0, 0, 3)) << transcript().getLastCharacters (2000);
    ASSERT_TRUE (until ([&] { return ofClass ("AddLayerButton").size() == 1 && ofClass ("LayerButton").size() == 1; }, 30s));

    ASSERT_TRUE (clickAt (ofClass ("AddLayerButton").front().bounds.getCentre()));
    EXPECT_TRUE (until ([&] { return received ("/show/addSceneLayer") == "1|/show/addSceneLayer i:1 s:"; }, 30s)) << received ("/show/addSceneLayer");
    ASSERT_TRUE (until ([&] { return ofClass ("LayerButton").size() == 2; }, 30s)) << "the layer the console added is listed";
    EXPECT_TRUE (ofClass ("TransformEditor").empty());

    ASSERT_TRUE (clickAt (ofClass ("LayerButton").back().bounds.getCentre()));
    ASSERT_TRUE (until ([&] { return ofClass ("TransformEditor").size() == 1 && ofClass ("TransformFloatingEditor").size() == 1; }, 30s));
    screen ("video/pages/builder-0-custom-layer-added.png");

    // The section headers of the column, top down.
    const auto headers = [this] {
        auto found = ofClass ("TextToggle");
        std::erase_if (found, [] (const auto& c) { return c.ownHeight != 29; });
        std::sort (found.begin(), found.end(), [] (const auto& a, const auto& b) { return a.bounds.getY() < b.bounds.getY(); });
        return found;
    };

    // Scene audio, the last section, lists the console's sources with their switches.
    ASSERT_EQ (headers().size(), 2u);
    ASSERT_TRUE (clickAt (headers().back().bounds.getCentre()));
    const auto sourceSwitches = [this] {
        auto found = ofClass ("TextToggle");
        std::erase_if (found, [] (const auto& c) { return c.ownHeight == 29; });
        return found.size();
    };
    EXPECT_TRUE (until ([&] { return sourceSwitches() == 4; }, 30s)) << "Host mic, Guest mic, the clips and Bluetooth: " << sourceSwitches();
    screen ("video/pages/builder-1-scene-audio.png");

    // The media and overlay buttons, right of the pads: the console takes the press, switches
    // its button mode and lights the pads for its slots (magenta for media, yellow for
    // overlays, where a slot holds a file); a second press turns them back.
    const auto buttons = modeButtons();
    ASSERT_EQ (buttons.size(), 4u);

    struct Mode
    {
        const char* name;
        int button;
        bool (*lit) (juce::Colour);
    };

    // Pad A sits above input pad 1.
    std::vector<testsupport::FoundComponent> inputPads;

    for (const auto& c : ofClass ("VLZephanPadButton"))
        if (c.ownHeight == 69)
            inputPads.push_back (c);

    ASSERT_FALSE (inputPads.empty());
    const auto firstInput = *std::min_element (inputPads.begin(), inputPads.end(), [] (const auto& a, const auto& b) { return a.bounds.getX() < b.bounds.getX(); });
    // The window may be scaled down to fit the screen: the pads' pitch is scaled with it.
    const auto scale = (float) firstInput.bounds.getHeight() / (float) firstInput.ownHeight;
    const auto padA = firstInput.bounds.translated (0, -juce::roundToInt (74.0f * scale));
    const auto yellow = [] (juce::Colour c) { return c.getRed() > 180 && c.getGreen() > 180 && c.getBlue() < 120; };

    for (const auto& mode : { Mode { "media", 101, +magenta }, Mode { "overlay", 102, +yellow } })
    {
        const auto& button = buttons[mode.button == 101 ? 0 : 1];
        const auto pressesBefore = receivedCount ("/device/button");
        ASSERT_TRUE (clickAt (button.bounds.getCentre())) << mode.name;
        ASSERT_TRUE (until ([&] { return receivedCount ("/device/button") >= pressesBefore + 2; }, 30s)) << mode.name;
        EXPECT_TRUE (received ("/device/button").contains ("/device/button i:" + juce::String (mode.button) + " i:1")) << received ("/device/button");
        const auto shot = screen (juce::String ("video/pages/builder-2-") + mode.name + "-pads.png");
        ASSERT_TRUE (shot.isValid());
        // One capture may take minutes on a loaded machine, and the pad may need a second one.
        EXPECT_TRUE (until ([&] { return mode.lit (screen ("video/pages/builder-2-" + juce::String (mode.name) + "-pads.png").getPixelAt (padA.getCentreX(), padA.getY() + 10)); }, 300s))
            << mode.name << ": pad A " << shot.getPixelAt (padA.getCentreX(), padA.getY() + 10).toString();

        ASSERT_TRUE (clickAt (button.bounds.getCentre())) << mode.name;
        ASSERT_TRUE (until ([&] { return receivedCount ("/device/button") >= pressesBefore + 4; }, 30s)) << mode.name;
    }

    // A PTZ camera's input: its PTZ controls open above the scene audio, not behind it.
    ASSERT_TRUE (pressPad ("input", 5, -60, 5));
    ASSERT_TRUE (until ([&] { return headers().size() == 5; }, 30s));
    ASSERT_TRUE (clickAt (headers()[3].bounds.getCentre()));
    ASSERT_TRUE (until ([&] { return ! find ("CONTROLS").empty(); }, 30s)) << texts ("VLZephanSceneBuilderWindow").joinIntoString ("\n");
    const auto controls = find ("CONTROLS").front().bounds;
    EXPECT_GT (controls.getY(), headers()[3].bounds.getBottom());
    EXPECT_LT (controls.getBottom(), headers().back().bounds.getY()) << "the controls show above SCENE AUDIO";
    screen ("video/pages/builder-3-ptz-controls.png");
}

// The show window from the builder's show button: with the console's media folder reported,
// its buttons can be used, and the default show asked for reaches the console, which loads it.
TEST_F (VideoPages, TheShowWindowLoadsTheDefaultShowOnTheConsole)
{
    openBuilder();
    ASSERT_FALSE (find ("Studio Show").empty());
    ASSERT_TRUE (clickAt (find ("Studio Show").front().bounds.getCentre()));
    ASSERT_TRUE (until ([&] { return windowShown ("QuenlorShowWindow"); }, 30s));

    for (const auto* name : { "Import", "Export", "Load ZORV Default Show" })
    {
        ASSERT_FALSE (find (name).empty()) << name;
        EXPECT_TRUE (find (name).front().enabled) << name;
    }

    screen ("video/pages/show-0-window.png");
    // Asked first; nothing reaches the console before Continue.
    ASSERT_TRUE (click ("Load ZORV Default Show"));
    ASSERT_TRUE (until ([&] { return ! find ("Continue").empty(); }, 30s));
    screen ("video/pages/show-1-default-asked.png");
    EXPECT_EQ (receivedCount ("/show/loaddefault"), 0);
    ASSERT_TRUE (click ("Continue"));
    EXPECT_TRUE (until ([&] { return receivedCount ("/show/loaddefault") == 1; }, 30s)) << received ("/show/loaddefault");
    EXPECT_TRUE (until ([&] { return find ("Continue").empty(); }, 30s)) << "the prompt is gone";
    EXPECT_TRUE (until ([&] { return shows ("QuenlorShowWindow", "Default"); }, 30s)) << "the console loads it and says so: "
                                                                                      << texts ("QuenlorShowWindow").joinIntoString ("\n");
    screen ("video/pages/show-2-default-loaded.png");
}

// An empty scene made a custom one: the console fills it, and the builder edits the scene
// instead of staying on the choice of its type.
TEST_F (VideoPages, AnEmptySceneFilledOnTheConsoleIsEdited)
{
    openBuilder();
    ASSERT_TRUE (pressPad ("scene", 5, 5, 2)) << "scene F is empty";
    ASSERT_TRUE (until ([&] { return ! find ("CUSTOM").empty(); }, 30s));
    screen ("video/pages/builder-4-empty-scene.png");
    ASSERT_TRUE (click ("CUSTOM"));
    EXPECT_TRUE (until ([&] { return received ("/show/addSceneLayer") == "1|/show/addSceneLayer i:6 s:"; }, 30s)) << received ("/show/addSceneLayer");
    EXPECT_TRUE (until ([&] { return builderEdits() == std::pair (5, 3); }, 30s)) << app.ask ("builder").value_or ("");
    EXPECT_TRUE (until ([&] { return ofClass ("LayerButton").size() == 1 && ofClass ("AddLayerButton").size() == 1; }, 30s));
    screen ("video/pages/builder-5-empty-scene-filled.png");
}

// The media library: a file dragged from it onto an empty media slot's pad fills that slot on
// the console, and the pad is lit for it once the console has taken it.
TEST_F (VideoPages, AFileDraggedFromTheMediaLibraryOntoAnEmptyMediaPadFillsThatSlot)
{
    openBuilder();
    ASSERT_TRUE (until ([&] { return app.ask ("builder rows").value_or ("").contains ("b-roll.mp4"); }, 30s)) << transcript().getLastCharacters (2000);
    screen ("video/pages/library-0-listed.png");

    // The pads turned over to the media slots (E to G are empty in the studio show).
    const auto buttons = modeButtons();
    ASSERT_EQ (buttons.size(), 4u);
    ASSERT_TRUE (clickAt (buttons[0].bounds.getCentre()));
    ASSERT_TRUE (until ([&] { return received ("/device/button").contains ("/device/button i:101 i:1"); }, 30s)) << received ("/device/button");

    auto pads = ofClass ("ScenePadButton");
    std::sort (pads.begin(), pads.end(), [] (const auto& a, const auto& b) { return a.bounds.getX() < b.bounds.getX(); });
    ASSERT_EQ (pads.size(), 7u);
    const auto padE = pads[4].bounds;
    const auto litE = [&] { return magenta (colourAt ("video/pages/library-1-media-pads.png", { padE.getCentreX(), padE.getY() + 10 })); };
    ASSERT_TRUE (until ([&] { return magenta (colourAt ("video/pages/library-1-media-pads.png", { pads[0].bounds.getCentreX(), pads[0].bounds.getY() + 10 })); }, 30s))
        << "slot A holds the intro";
    EXPECT_FALSE (litE()) << "slot E is empty";

    // The file's row, in the order the library lists them.
    const auto names = juce::StringArray::fromTokens (app.ask ("builder rows").value_or ("").fromFirstOccurrenceOf ("builder rows ", false, false), ",", "");
    const auto rows = ofClassInReadingOrder ("MediaLibraryPanel::FileComponent");
    const auto index = names.indexOf ("b-roll.mp4");
    ASSERT_TRUE (juce::isPositiveAndBelow (index, (int) rows.size())) << names.joinIntoString (",");
    const auto from = rows[(size_t) index].bounds.getCentre();
    ASSERT_EQ (app.ask ("ui drag " + juce::String (from.x) + " " + juce::String (from.y) + " " + juce::String (padE.getCentreX()) + " "
                        + juce::String (padE.getCentreY()))
                   .value_or (""),
               "ui drag 1");

    EXPECT_TRUE (until ([&] { return received ("/show/MediaFiles/5") == "1|/show/MediaFiles/5 s:b-roll.mp4 s:b-roll"; }, 30s))
        << received ("/show/MediaFiles/5");
    EXPECT_EQ (receivedCount ("/show/MediaFiles/4"), 0) << "no other slot";
    EXPECT_TRUE (until (litE, 30s)) << "the console lights the slot it filled";
    screen ("video/pages/library-2-dropped.png");
}

// A media upload the console refuses, as the user sees it: the scene builder window's dialogue
// over the whole window names the file and why, its text within the dialogue's panel, and the
// library's overlay no longer says the upload runs.
TEST_F (VideoPages, AMediaUploadTheConsoleRefusesIsToldInTheSceneBuilderWindowsDialogue)
{
    openBuilder();
    ASSERT_TRUE (until ([&] { return app.ask ("builder rows").value_or ("").contains ("b-roll.mp4"); }, 20s)) << transcript().getLastCharacters (2000);

    const auto picture = home.home.getChildFile ("holiday-still.png");
    {
        juce::Image image (juce::Image::RGB, 64, 36, true);
        image.clear (image.getBounds(), juce::Colours::white);
        juce::FileOutputStream out (picture);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }

    ASSERT_EQ (app.ask ("video refuse " + console + " 1").value_or (""), "video refuse 1");
    ASSERT_EQ (app.ask ("builder upload " + picture.getFullPathName()).value_or (""), "builder upload 1");
    const auto told = until ([&] { return app.ask ("builder dialogue").value_or ("").startsWith ("builder dialogue 1|"); }, 60s);
    ASSERT_EQ (app.ask ("video refuse " + console + " 0").value_or (""), "video refuse 1");
    ASSERT_TRUE (told) << transcript().getLastCharacters (2000);

    EXPECT_EQ (app.ask ("builder dialogue").value_or (""),
               "builder dialogue 1|Uploading holiday-still.png failed: The video console did not allow writing holiday-still.png.");
    EXPECT_FALSE (app.ask ("builder rows").value_or ("").contains ("holiday-still.png"));

    // The dialogue lies over the window, its message within it.
    const auto line = juce::StringArray::fromTokens (app.ask ("builder", 20s).value_or (""), " ", "");
    ASSERT_GT (line.size(), 5) << line.joinIntoString (" ");
    const juce::Rectangle<int> content { line[2].getIntValue(), line[3].getIntValue(), line[4].getIntValue(), line[5].getIntValue() };
    const auto dialogues = ofClass ("VLZephanDialogues");
    ASSERT_EQ (dialogues.size(), 1u);
    EXPECT_TRUE (content.contains (dialogues[0].bounds)) << content.toString() << " / " << dialogues[0].bounds.toString();
    juce::Rectangle<int> message;

    for (const auto& c : textsWithBounds ("SceneBuilder"))
        if (c.text.startsWith ("Uploading holiday-still.png failed"))
            message = c.bounds;

    ASSERT_FALSE (message.isEmpty()) << texts ("SceneBuilder").joinIntoString ("\n");
    EXPECT_TRUE (dialogues[0].bounds.contains (message)) << dialogues[0].bounds.toString() << " / " << message.toString();
    screen ("video/pages/media-library-failed-upload-window.png");
}
