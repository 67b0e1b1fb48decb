// The scene builder's and the mixer window's pages over one window key that moves between two
// simulated video consoles held in session slots. Each page is built once: after a move it shows
// the console the key names, and the console shown before never reaches it again; what the
// window held for that console (a setup question, the edited input, a saved selection) goes
// with it. Discovery is played by the test: nothing broadcasts.

#include "support/NeedsDisplay.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/kit/TextToggle.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/pickers/KeyBgButton.h"
#include "videoconsole/ui/sceneeditor/PadsPanel.h"
#include "videoconsole/ui/sceneeditor/RecStreamViewPanel.h"
#include "videoconsole/ui/sceneeditor/SceneAudioPanel.h"
#include "videoconsole/ui/windows/SceneBuilderRig.h"
#include "videoconsole/ui/windows/VLZephanAudioMixerComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace scenepagesmoves
{
    /** A page as its window builds it, with what it stands on. */
    struct Page : juce::Component
    {
        QuenlorTypes::VideoInput keyedInput;
        Property<juce::String> busy;
        std::unique_ptr<juce::Component> page;
    };

    /** One page: how it is built, what it shows of a console, and how the n-th value (1 and 3
        on the first console, 2 and 4 on the second) is written on a console's own model. */
    struct Row
    {
        const char* name;
        std::function<void (Page&, const VideoConsoleHandle&)> build;
        std::function<void (QuenlorInfo&, int n)> write;
        std::function<juce::String (Page&)> shown;
        std::function<juce::String (int n)> expected;
    };

    template <typename T>
    T& as (Page& p)
    {
        return dynamic_cast<T&> (*p.page);
    }

    juce::String minutes (int n) { return "00:0" + juce::String (n) + ":00"; }

    constexpr int padCodes[] { 0, 14, 5, 16, 10 };

    const std::vector<Row>& rows()
    {
        static const std::vector<Row> table {
            { "record and stream strip",
              [] (Page& p, const VideoConsoleHandle& h) { p.page = std::make_unique<RecStreamViewPanel> (h); },
              [] (QuenlorInfo& m, int n) { m.activeTimes = std::pair<juce::String, juce::String> { minutes (n), "00:00:00" }; },
              [] (Page& p) { return as<RecStreamViewPanel> (p).getRecordTimeText(); },
              [] (int n) { return minutes (n); } },
            { "pads",
              [] (Page& p, const VideoConsoleHandle& h) { p.page = std::make_unique<PadsPanel> (h); },
              [] (QuenlorInfo& m, int n) { m.buttons[1].colour = padCodes[n]; },
              [] (Page& p) { return as<PadsPanel> (p).getScenePad (0).getConsoleColour().toString(); },
              [] (int n) { return padColourFromCode (padCodes[n]).toString(); } },
            { "scene audio section",
              [] (Page& p, const VideoConsoleHandle& h) {
                  auto panel = std::make_unique<SceneAudioPanel> (h);
                  panel->active = true;
                  p.page = std::move (panel);
              },
              [] (QuenlorInfo& m, int n) { m.audioSources[0].name = ("MIC " + juce::String (n)).toStdString(); },
              [] (Page& p) { return as<SceneAudioPanel> (p).getToggle (0).text.get(); },
              [] (int n) { return "MIC " + juce::String (n); } },
            { "key background button",
              [] (Page& p, const VideoConsoleHandle& h) {
                  p.keyedInput.keyLayer = MultiLayerSource (1, 2, {});
                  p.page = std::make_unique<KeyBgButton> (h, p.keyedInput);
              },
              [] (QuenlorInfo& m, int n) { m.videoInputs[2].name = "Lectern " + juce::String (n); },
              [] (Page& p) { return as<KeyBgButton> (p).getButtonText(); },
              [] (int n) { return "Lectern " + juce::String (n); } },
            { "mixer window title",
              [] (Page& p, const VideoConsoleHandle& h) { p.page = std::make_unique<VLZephanAudioMixerComponent> (h, p.busy); },
              [] (QuenlorInfo& m, int n) { m.showName = "Show " + juce::String (n); },
              [] (Page& p) { return as<VLZephanAudioMixerComponent> (p).titleLabel.getText(); },
              [] (int n) { return "Show " + juce::String (n); } },
        };

        return table;
    }
}

TEST (ScenePagesOnTwoConsoles, EachPageShowsTheConsoleTheKeyNamesAndNeverTheLastOneAfterTheMove)
{
    using namespace scenepagesmoves;
    audiopages::ConsolesInSlots c (2);
    ASSERT_TRUE (c.ok);

    for (const auto& row : rows())
    {
        SCOPED_TRACE (row.name);
        row.write (c.mirror (0), 1);
        row.write (c.mirror (1), 2);

        // Built once, on the first console.
        Property<DeviceUID> key { c.key (0) };
        Page page;
        row.build (page, VideoConsoleHandle (c.session(), key));
        EXPECT_EQ (row.shown (page), row.expected (1));

        key = c.key (1);
        EXPECT_EQ (row.shown (page), row.expected (2));

        // The first console's model changing after the move never reaches the page.
        row.write (c.mirror (0), 3);
        EXPECT_EQ (row.shown (page), row.expected (2));

        // The second console's does.
        row.write (c.mirror (1), 4);
        EXPECT_EQ (row.shown (page), row.expected (4));

        // Back on the first console: its value now, not the one it had.
        key = c.key (0);
        EXPECT_EQ (row.shown (page), row.expected (3));
        page.page.reset();
    }
}

TEST (ScenePagesOnTwoConsoles, WhatTheSceneBuilderHeldForTheLastConsoleGoesWithTheMove)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    using namespace scenebuildertests;
    using Mode = UIVideoModeType;
    using audiopages::msg;
    BuilderOnConsole f (2);
    ASSERT_TRUE (f.c.ok);
    auto& b = *f.builder;
    auto& a = f.c.mirror (0);
    auto& other = f.c.mirror (1);
    const auto report = [&f] (int i, int buttonMode) { return f.c.reportAndRoute (i, { msg ("/uiButtonMode", { buttonMode }) }); };

    // The first console's scene setup question closes when the key moves, and that console
    // going into setup again is not heard.
    f.uid = f.c.key (0);
    ASSERT_TRUE (report (0, 7));
    EXPECT_EQ (b.mode.get(), Mode::SceneSetup);
    EXPECT_TRUE (b.getDialogues().isVisible());
    f.uid = f.c.key (1);
    EXPECT_NE (b.mode.get(), Mode::SceneSetup);
    EXPECT_FALSE (b.getDialogues().isVisible());
    ASSERT_TRUE (report (0, 0));
    ASSERT_TRUE (report (0, 7));
    EXPECT_NE (b.mode.get(), Mode::SceneSetup);
    EXPECT_FALSE (b.getDialogues().isVisible());
    ASSERT_TRUE (report (0, 0));

    // The edited input is the one of the console shown: the working record follows the second
    // console's input, and the first one's later rename never reaches it.
    a.videoInputs[1].name = "Stage A";
    other.videoInputs[1].name = "Stage B";
    a.selectedItem = -64;
    other.selectedItem = -64;
    f.uid = f.c.key (0);
    EXPECT_EQ (b.mode.get(), Mode::VideoInputEdit);
    EXPECT_EQ (b.inputEdit.input.name.get(), "Stage A");
    f.uid = f.c.key (1);
    EXPECT_EQ (b.mode.get(), Mode::VideoInputEdit);
    EXPECT_EQ (b.inputEdit.input.name.get(), "Stage B");
    a.videoInputs[1].name = "Stage A again";
    EXPECT_EQ (b.inputEdit.input.name.get(), "Stage B");
    other.videoInputs[1].name = "Stage B again";
    EXPECT_EQ (b.inputEdit.input.name.get(), "Stage B again");
    EXPECT_EQ (a.videoInputs[1].name.get(), "Stage A again");

    // A selection saved when the first console began inspecting belongs to it: a move to a
    // second console that inspects as well (so the button mode announces nothing) gives that
    // one nothing of it, and the second console's own saving is given back to it.
    f.uid = f.c.key (0);
    a.selectedItem = 2;
    other.selectedItem = 5;
    ASSERT_TRUE (report (1, 11));
    ASSERT_TRUE (report (0, 11));
    EXPECT_TRUE (b.inspectMode.get());
    f.c.sentSinceLastLook (0);
    f.uid = f.c.key (1);
    EXPECT_TRUE (b.inspectMode.get());
    EXPECT_EQ (other.selectedItem.get(), 5);
    EXPECT_EQ (a.selectedItem.get(), 2);
    other.selectedItem = 6;
    ASSERT_TRUE (report (1, 0));
    EXPECT_FALSE (b.inspectMode.get());
    EXPECT_EQ (other.selectedItem.get(), 5);
    EXPECT_EQ (a.selectedItem.get(), 2);
    EXPECT_TRUE (f.c.sentSinceLastLook (0).empty());

    // For a person to look at: the window on the second console after the moves.
    other.scenes[5].layers[0].index = 0;
    b.setSize (VLZephanSceneBuilderComponent::defaultWidth, VLZephanSceneBuilderComponent::defaultHeight);
    EXPECT_TRUE (testsupport::renderToPng (b, "scene-builder-after-a-move.png").existsAsFile());
    ASSERT_TRUE (report (0, 0));
}
