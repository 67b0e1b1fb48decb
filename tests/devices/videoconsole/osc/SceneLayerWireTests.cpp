#include "devices/videoconsole/osc/VideoConsoleLink.h"

using ScenesOverOsc = VideoConsoleLink;
using Transform = QuenlorInfo::TransformInfo;

namespace
{
    Transform placedAt (juce::Rectangle<int> target, float value = 0.0f)
    {
        Transform t;
        t.target = target;
        t.value = value;
        return t;
    }

    const char* const fullFrameText = "0 0 1920 1080 | 0 0 1920 1080 | 0 0 1920 1080 | 0";
}

TEST_F (ScenesOverOsc, EveryChangeSendsItsMessages)
{
    auto& r = *remote;
    auto& s0 = r.model.scenes[0];
    auto& layer = s0.layers[1];

    const struct
    {
        std::function<void()> change;
        std::vector<juce::String> expected;
    } rows[] = {
        { [&] { r.model.scenes[2].layout.set (4); }, { "/show/scene/3/layout s:5" } },
        { [&] { s0.name.set ("Intro"); }, { "/show/scene/1/name s:Intro" } },
        { [&] { r.model.scratchScene.name.set ("Scratch"); }, { "/show/scene/1000/name s:Scratch" } },
        { [&] {
             s0.layout.set (0);
             s0.layout.set (-1);   // no layout: the default, sent as 0
         },
          { "/show/scene/1/layout s:1", "/show/scene/1/layout s:0" } },
        { [&] { s0.borderEnable.set (true); }, { "/show/scene/1/border_enable s:true" } },
        { [&] { s0.borderSize.set (7); }, { "/show/scene/1/border_size s:7" } },
        { [&] { s0.borderColour.set (juce::Colour (0xff00ff00)); }, { "/show/scene/1/border_colour s:ff00ff00" } },
        { [&] { s0.borderColour.set (juce::Colour (0x0000000fu)); }, { "/show/scene/1/border_colour s:f" } },
        { [&] { s0.borderColour.set (juce::Colours::red); }, { "/show/scene/1/border_colour s:ffff0000" } },
        { [&] { s0.borderColour.set (juce::Colour (0x00000000u)); }, { "/show/scene/1/border_colour s:0" } },
        { [&] { s0.cornerRadius.set (12.5f); }, { "/show/scene/1/cornerRadius s:12.5" } },
        { [&] { s0.cornerRadius.set (3.0f); }, { "/show/scene/1/cornerRadius s:3" } },
        { [&] { s0.cornerRadius.set (1.0e-5f); }, { "/show/scene/1/cornerRadius s:1e-05" } },

        // An empty layer slot sends only its preset.
        { [&] {
             layer.name.set ("Camera");
             layer.source.set (MultiLayerSource (1, 2, {}));
             layer.transform.set (placedAt ({ 10, 10, 100, 100 }));
             layer.ptzPreset.set (4);
         },
          { "/show/scene/1/layer/2/ptzPreset s:4" } },

        { [&] {
             r.model.scenes[1].layers[3].name.set ("Unused");
             r.model.scenes[1].layers[3].ptzPreset.set (7);
         },
          { "/show/scene/2/layer/4/ptzPreset s:7" } },

        // Marking the slot used sends nothing by itself; from then on the layer speaks.
        { [&] {
             layer.index.set (1);
             layer.name.set ("Camera 2");
         },
          { "/show/scene/1/layer/2/name s:Camera 2" } },
        { [&] { layer.source.set (MultiLayerSource (2, 6, {})); },
          { "/show/scene/1/layer/2/source s:mediaButton", "/show/scene/1/layer/2/source_file s:7" } },
        { [&] { layer.source.set (MultiLayerSource (3, 0, "C:\\media\\clip.mp4")); },
          { "/show/scene/1/layer/2/source s:mediaFile", "/show/scene/1/layer/2/source_file s:clip.mp4" } },
        { [&] { layer.source.set ({}); }, { "/show/scene/1/layer/2/source s:", "/show/scene/1/layer/2/source_file s:" } },
        { [&] { layer.transform.set (placedAt ({ 96, 756, 480, 270 }, 12.5f)); },
          { "/show/scene/1/layer/2/transform s:0 0 1920 1080 | 0 0 1920 1080 | 96 756 480 270 | 12.5" } },
        { [&] { layer.transform.set ({}); }, { juce::String ("/show/scene/1/layer/2/transform s:") + fullFrameText } },

        // A drag: nothing while it lasts, the transform it ended on once when it ends.
        { [&] {
             layer.transformSendHold.set (true);
             layer.transform.set (placedAt ({ 1, 2, 3, 4 }));
             layer.transform.set (placedAt ({ 5, 6, 7, 8 }));
             layer.transformSendHold.set (false);
         },
          { "/show/scene/1/layer/2/transform s:0 0 1920 1080 | 0 0 1920 1080 | 5 6 7 8 | 0" } },

        // The scene's layer commands.
        { [&] { s0.addLayer(); }, { "/show/addSceneLayer i:1 s:" } },
        { [&] { s0.moveLayer (std::pair<int, int> (2, 5)); }, { "/show/moveSceneLayer i:1 i:3 i:6" } },
        { [&] { s0.deleteLayer (1); }, { "/show/deleteSceneLayer i:1 i:2" } },
        { [&] {
             r.model.scenes[2].layers[0].index.set (0);
             r.model.scenes[2].deleteLayer (0);
         },
          { "/show/deleteSceneLayer i:3 i:1" } },
        { [&] { r.model.scratchScene.addLayer(); }, { "/show/addSceneLayer i:1000 s:" } },
        { [&] {
             for (int i = 0; i < 10; ++i)
                 r.model.scenes[3].layers[(size_t) i].index.set (i);

             r.model.scenes[3].addLayer();   // ten in use: nothing
             r.model.scenes[3].deleteLayer (9);
         },
          { "/show/deleteSceneLayer i:4 i:10" } },
    };

    for (const auto& row : rows)
    {
        row.change();

        for (const auto& expected : row.expected)
            EXPECT_EQ (nextSent(), expected);
    }

    EXPECT_EQ (layer.index.value, -1) << "a deleted layer is freed at once";
    EXPECT_EQ (r.model.scenes[3].layers[9].index.value, -1);
    EXPECT_EQ (r.model.scenes[2].layers[0].index.value, -1);
    EXPECT_TRUE (quiet());
}

TEST_F (ScenesOverOsc, ADeletedLayerIsFreedEvenWithTheLinkClosed)
{
    auto& scene = remote->model.scenes[1];
    scene.layers[4].index.set (4);

    remote->disconnect();
    scene.deleteLayer (4);

    EXPECT_EQ (scene.layers[4].index.value, -1);
    EXPECT_EQ (console.receivedCount(), 0u);
}

TEST_F (ScenesOverOsc, EveryReportReachesTheModelWithoutEcho)
{
    auto& r = *remote;
    auto& s0 = r.model.scenes[0];
    const auto layerOf = [&] (int scene, int layer) -> QuenlorInfo::LayerInfo& {
        return r.model.scenes[(size_t) scene].layers[(size_t) layer];
    };
    const auto noSceneNamed = [&] (const char* name) {
        for (auto& s : r.model.scenes)
            if (s.name.value == name)
                return false;

        return r.model.scratchScene.name.value != name;
    };

    const struct
    {
        std::vector<juce::OSCMessage> reports;
        std::function<bool()> holds;
    } rows[] = {
        { { msg ("/show/scene/3/layout", { str ("1") }) }, [&] { return r.model.scenes[2].layout.value == 0; } },
        { { msg ("/show/scene/3/layout", { str ("4") }) }, [&] { return r.model.scenes[2].layout.value == 3; } },
        { { msg ("/show/scene/3/layout", { str ("") }) }, [&] { return r.model.scenes[2].layout.value == 0; } },
        { { msg ("/show/scene/3/layout", { str ("x") }) }, [&] { return r.model.scenes[2].layout.value == -1; } },
        { { msg ("/show/scene/1/name", { str ("Intro") }) }, [&] { return s0.name.value == "Intro"; } },
        { { msg ("/show/scene/8/name", { str ("Eighth") }) }, [&] { return noSceneNamed ("Eighth"); } },
        { { msg ("/show/scene/0/name", { str ("Zeroth") }) }, [&] { return noSceneNamed ("Zeroth"); } },
        { { msg ("/show/scene/4294967297/name", { str ("Wrapped") }) }, [&] { return noSceneNamed ("Wrapped"); } },
        { { msg ("/show/scene/x/name", { str ("Nameless") }) }, [&] { return noSceneNamed ("Nameless"); } },
        { { msg ("/show/scene/1/border_enable", { str ("true") }) }, [&] { return s0.borderEnable.value; } },
        { { msg ("/show/scene/1/border_enable", { str ("TRUE") }) }, [&] { return ! s0.borderEnable.value; } },
        { { msg ("/show/scene/1/border_size", { str ("5") }) }, [&] { return s0.borderSize.value == 5; } },
        { { msg ("/show/scene/1/border_size", { 9 }) }, [&] { return s0.borderSize.value == 0; } },
        { { msg ("/show/scene/1/border_colour", { str ("FF00FF00") }) }, [&] { return s0.borderColour.value.getARGB() == 0xff00ff00; } },
        { { msg ("/show/scene/1/border_colour", { str ("#12-34") }) }, [&] { return s0.borderColour.value.getARGB() == 0x1234u; } },
        { { msg ("/show/scene/1/border_colour", { str ("1ff00ff00") }) }, [&] { return s0.borderColour.value.getARGB() == 0xff00ff00; } },
        { { msg ("/show/scene/1/border_colour", { str ("") }) }, [&] { return s0.borderColour.value.getARGB() == 0u; } },
        { { msg ("/show/scene/1/cornerRadius", { str ("12.5") }) }, [&] { return s0.cornerRadius.value == 12.5f; } },
        { { msg ("/show/scene/1/cornerRadius", { str ("nan") }) }, [&] { return s0.cornerRadius.value == 0.0f; } },
        { { msg ("/show/scene/1/cornerRadius", { str ("3") }), msg ("/show/scene/1/cornerRadius", { str ("1e999") }) },
          [&] { return s0.cornerRadius.value == 0.0f; } },
        { { msg ("/show/scene/1/next_scene", { str ("2") }), msg ("/show/scene/1/transition", { str ("cut") }) },
          [&] { return s0.name.value == "Intro"; } },

        // Layer sources come as "source" then "source_file".
        { { msg ("/show/scene/1/layer/2/source", { str ("videoInput") }), msg ("/show/scene/1/layer/2/source_file", { str ("3") }) },
          [&] { return layerOf (0, 1).source.value == MultiLayerSource (1, 2, {}) && layerOf (0, 1).index.value == 1; } },
        { { msg ("/show/scene/1/layer/2/source", { str ("videoInput") }), msg ("/show/scene/1/layer/2/source_file", { str ("9") }) },
          [&] { return layerOf (0, 1).source.value == MultiLayerSource::fromName ({}, "9"); } },
        { { msg ("/show/scene/1/layer/2/source", { str ("mediaButton") }), msg ("/show/scene/1/layer/2/source_file", { str ("7") }) },
          [&] { return layerOf (0, 1).source.value == MultiLayerSource (2, 6, {}); } },
        // One pending kind for the whole link: the next "source_file" uses it, whichever layer.
        { { msg ("/show/scene/1/layer/3/source", { str ("media") }), msg ("/show/scene/1/layer/4/source_file", { str ("a.png") }) },
          [&] { return layerOf (0, 3).source.value == MultiLayerSource (3, 0, "a.png") && layerOf (0, 2).source.value == MultiLayerSource(); } },
        { { msg ("/show/scene/1/layer/6/colourTemperature", { str ("warm") }) },
          [&] { return layerOf (0, 5).index.value == 5 && layerOf (0, 5).name.value.isEmpty(); } },
        { { msg ("/show/scene/1/layer/2/name", { str ("Camera") }) }, [&] { return layerOf (0, 1).name.value == "Camera"; } },
        { { msg ("/show/scene/1/layer/0/name", { str ("Layer zero") }), msg ("/show/scene/1/layer/11/name", { str ("Layer eleven") }) },
          [&] {
              for (auto& l : s0.layers)
                  if (l.name.value.startsWith ("Layer"))
                      return false;

              return true;
          } },
        { { msg ("/show/scene/1/layer/2/transform", { str ("1 2") }) },
          [&] {
              const auto& t = layerOf (0, 1).transform.value;
              return t.rect == juce::Rectangle<int> (1, 2, 0, 0) && t.rectF.isEmpty() && t.rectF.getPosition().isOrigin()
                  && t.target == juce::Rectangle<int>() && t.value == 0.0f;
          } },
        { { msg ("/show/scene/1/layer/2/transform", { str ("0 0 1 1 | 0 0 1 1 | 0 0 1 1 | 600") }) },
          [&] { return layerOf (0, 1).transform.value.value == 540.0f; } },
        { { msg ("/show/scene/1/layer/2/ptzPreset", { str ("5") }) }, [&] { return layerOf (0, 1).ptzPreset.value == 5; } },
        { { msg ("/show/scene/1/layer/2/ptzPreset", { str ("") }) }, [&] { return layerOf (0, 1).ptzPreset.value == -1; } },
        { { msg ("/show/scene/1/layer/2/ptzPreset", { str ("x") }) }, [&] { return layerOf (0, 1).ptzPreset.value == 0; } },
    };

    for (const auto& row : rows)
    {
        ASSERT_TRUE (console.sendBurst (row.reports));
        routed();
        EXPECT_TRUE (row.holds()) << Console::describe (row.reports.back());
    }

    for (const auto& row : rows)
        for (const auto& report : row.reports)
            EXPECT_TRUE (r.handleOscMessage (report)) << "every scene message counts as handled";

    EXPECT_TRUE (quiet()) << "a received value is never sent back";
}

TEST_F (ScenesOverOsc, ABorderColourOrTransformReceivedWhileHeldIsDropped)
{
    auto& scene = remote->model.scenes[4];
    auto& layer = scene.layers[0];

    scene.borderColourReceiveHold.set (true);
    layer.transformSendHold.set (true);
    console.sendBurst ({
        msg ("/show/scene/5/border_colour", { str ("ff0000ff") }),
        msg ("/show/scene/5/layer/1/transform", { str ("1 1 2 2 | 1 1 2 2 | 1 1 2 2 | 1") }),
    });
    routed();

    EXPECT_EQ (scene.borderColour.value.getARGB(), 0xff2c2c2cu);
    EXPECT_EQ (layer.transform.value, Transform());
    EXPECT_EQ (layer.index.value, 0) << "the message still marks the layer used";

    // When the drag ends the console gets the transform the application holds.
    layer.transformSendHold.set (false);
    EXPECT_EQ (nextSent(), juce::String ("/show/scene/5/layer/1/transform s:") + fullFrameText);
    EXPECT_TRUE (quiet());
}

TEST_F (ScenesOverOsc, ClearingTheLayersSendsNothingBackToTheConsole)
{
    auto& scene = remote->model.scenes[1];

    console.sendBurst ({
        msg ("/show/scene/2/layer/1/name", { str ("Wide") }),
        msg ("/show/scene/2/layer/1/ptzPreset", { str ("5") }),
        msg ("/show/scene/2/layer/2/transform", { str ("0 0 10 10 | 0 0 10 10 | 0 0 10 10 | 2") }),
        msg ("/show/scene/2/layer/3/ptzPreset", { str ("7") }),
        msg ("/show/scene/2/layer/3/source", { str ("videoInput") }),
        msg ("/show/scene/2/layer/3/source_file", { str ("2") }),
    });
    routed();
    scene.layers[2].transformSendHold.set (true);

    int layerNotices = 0;
    auto watch = scene.layerHold->changed.connect ([&] { ++layerNotices; });

    console.report ("/show/scene/2/layer/clear");
    routed();

    EXPECT_TRUE (quiet()) << "the console cleared its own layers: nothing goes back";

    for (auto& layer : scene.layers)
    {
        EXPECT_EQ (layer.index.value, -1);
        EXPECT_TRUE (layer.name.value.isEmpty());
        EXPECT_EQ (layer.transform.value, Transform());
        EXPECT_FALSE (layer.transformSendHold.value);
        EXPECT_EQ (layer.source.value, MultiLayerSource());
        EXPECT_EQ (layer.ptzPreset.value, -1);
    }

    EXPECT_EQ (layerNotices, 1) << "the layer list is announced once for the whole clear";
}
