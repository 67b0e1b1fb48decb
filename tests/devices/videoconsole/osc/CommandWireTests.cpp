#include "devices/videoconsole/osc/VideoConsoleLink.h"
#include "support/EmissionLog.h"

#include <limits>
#include <tuple>

using CommandsOverOsc = VideoConsoleLink;
using Transform = QuenlorInfo::TransformInfo;

TEST_F (CommandsOverOsc, EveryCommandSendsItsMessageAndMakesItsLocalWrites)
{
    auto& r = *remote;
    auto& media = r.model.mediaFiles[0];
    auto& overlay = r.model.overlays[2];
    console.answer ("/device/refresh", {});                                   // its state burst would interleave with the rows
    r.handleOscMessage (msg ("/videoIn/2/name", { str ("Guest camera") }));   // as the console reports it: nothing sent
    r.model.wifiSsid.set ("Office");

    const struct
    {
        std::function<void()> command;
        std::vector<juce::String> expected;
        std::function<bool()> holds;
    } rows[] = {
        { [&] { r.model.deviceSettings.refresh(); }, { "/device/refresh" }, {} },
        { [&] { r.model.deviceSettings.timeGet(); }, { "/device/timeGet" }, {} },
        { [&] { r.model.deviceSettings.pipLayout.pipLayoutElementEdit (std::pair<int, QuenlorInfo::PipLayoutElement> (1, { 3, "Clip" })); },
          { "/device/pipLayout/2/element s:mediaFile s:Clip" },
          [&] { return r.model.deviceSettings.pipLayout.pipLayouts.value.at (1) == QuenlorInfo::PipLayoutElement { 3, "Clip" }; } },
        { [&] { r.model.clearScene (4); }, { "/show/clearScene i:5" }, {} },
        { [&] { r.model.moveScene (std::pair<int, int> (0, 2)); }, { "/show/moveScene i:1 i:3" }, {} },

        // A media file resets its slot; the local writes are not sent back.
        { [&] {
             media.mediaInStart.set (0.3f);
             media.pressMode.set (NimboPad::PressModeType (2));
             media.replay.set (true);
             media.nextSceneType.set ({ 3, 2 });
         },
          { "/show/MediaFiles/1/media_in_start s:0.3", "/show/MediaFiles/1/press_mode s:oneshot", "/show/MediaFiles/1/replay s:true",
            "/show/MediaFiles/1/next_scene_type s:scene@2" },
          {} },
        { [&] { r.model.assignMediaFile (std::pair<int, juce::String> (0, "clip.mp4")); },
          { "/show/MediaFiles/1 s:clip.mp4 s:clip" },
          [&] {
              return media.name.value == "clip" && media.filePath.value == "clip.mp4" && media.mediaInStart.value == 0.0f
                  && media.mediaInEnd.value == 0.0f && media.mediaOutStart.value == 1.0f && media.mediaOutEnd.value == 1.0f
                  && media.pressMode.value == NimboPad::toggle && ! media.replay.value && media.nextSceneType.value == MediaPlayMode {};
          } },
        { [&] { r.model.assignMediaFile (std::pair<int, juce::String> (3, "a.b.mov")); }, { "/show/MediaFiles/4 s:a.b.mov s:a.b" }, [&] { return r.model.mediaFiles[3].name.value == "a.b"; } },
        { [&] { r.model.assignMediaFile (std::pair<int, juce::String> (4, "README")); }, { "/show/MediaFiles/5 s:README s:" }, [&] { return r.model.mediaFiles[4].name.value.isEmpty(); } },
        { [&] { r.model.assignMediaFile (std::pair<int, juce::String> (5, ".hidden")); }, { "/show/MediaFiles/6 s:.hidden s:" }, {} },
        { [&] { r.model.clearMediaFile (0); }, { "/show/MediaFiles/1 s: s:" }, [&] { return media.name.value.isEmpty() && media.filePath.value.isEmpty(); } },
        { [&] { r.model.moveMediaFile (std::pair<int, int> (1, 6)); }, { "/show/moveMediaFile i:2 i:7" }, {} },

        // Overlays show a video input by its name, a file by its name without the extension.
        { [&] { r.model.assignOverlay (std::pair<int, MultiLayerSource> (2, MultiLayerSource (1, 1, {}))); },
          { "/show/OverlayFiles/3 s:2 s:Guest camera s:videoInput" },
          [&] { return overlay.name.value == "Guest camera" && overlay.source.value == MultiLayerSource (1, 1, {}); } },
        { [&] {
             overlay.transform.set ({});
             Transform t;
             t.target = { 1, 2, 3, 4 };
             overlay.transform.set (t);
             r.model.assignOverlay (std::pair<int, MultiLayerSource> (2, MultiLayerSource (3, 0, "C:\\shows\\logo.final.png")));
         },
          { "/show/OverlayFiles/3/transform s:0 0 1920 1080 | 0 0 1920 1080 | 1 2 3 4 | 0",
            "/show/OverlayFiles/3 s:logo.final.png s:logo.final s:mediaFile" },
          [&] { return overlay.name.value == "logo.final" && overlay.transform.value == Transform(); } },
        { [&] { r.model.assignOverlay (std::pair<int, MultiLayerSource> (2, MultiLayerSource (2, 4, {}))); },
          { "/show/OverlayFiles/3 s:5 s: s:mediaButton" },
          [&] { return overlay.name.value.isEmpty(); } },
        { [&] { r.model.clearOverlay (2); }, { "/show/OverlayFiles/3 s: s:" }, [&] { return overlay.name.value.isEmpty() && overlay.source.value == MultiLayerSource(); } },
        { [&] { r.model.moveOverlay (std::pair<int, int> (0, 1)); }, { "/show/moveOverlayFile i:1 i:2" }, {} },

        { [&] { r.model.streamList.deleteStream (2); }, { "/show/stream/delete i:3" }, {} },
        { [&] { r.model.btUnpair(); }, { "/device/bt/unpair" }, {} },
        { [&] { r.model.wifiConnect (std::pair<juce::String, juce::String> ("Home", "open sesame")); },
          { "/wifiAPs/connect s:Home s:open sesame" },
          {} },
        { [&] { r.model.wifiDelete(); }, { "/wifiAPs/delete s:Office" }, {} },
        { [&] { r.model.mediaStorage.eraseMedia(); }, { "/device/eraseMedia" }, {} },
        { [&] { r.model.mediaStorage.ejectMedia(); }, { "/device/ejectMedia" }, {} },
        { [&] { r.model.recordingsStorage.eraseRecordings(); }, { "/device/eraseRecordings" }, {} },
        { [&] { r.model.recordingsStorage.ejectRecordings(); }, { "/device/ejectRecordings" }, {} },
        { [&] { r.model.developer.loadShow ("__DefaultShow__"); }, { "/show/loaddefault" }, {} },
        { [&] { r.model.developer.loadShow ("__defaultshow__"); }, { "/show/load s: s:__defaultshow__" }, {} },
        { [&] { r.sendButton (111, true); }, { "/device/button i:111 i:1" }, {} },
    };

    for (const auto& row : rows)
    {
        row.command();

        for (const auto& expected : row.expected)
            EXPECT_EQ (nextSent(), expected);

        if (row.holds)
        {
            EXPECT_TRUE (row.holds()) << row.expected.front();
        }
    }

    EXPECT_TRUE (quiet());
}

TEST_F (CommandsOverOsc, ANewSceneIsWrittenThroughItsBridgesAndThenSelected)
{
    auto& r = *remote;
    auto& scene = r.model.scenes[2];

    // The border is what a new scene gets already: it is sent all the same.
    scene.borderSize.set (3);
    EXPECT_EQ (nextSent(), "/show/scene/3/border_size s:3");

    r.model.addTemplateScene (2);

    const juce::String expected[] = {
        "/show/scene/3/name s:SCENE C",
        "/show/addSceneLayer i:3 s:",
        "/show/addSceneLayer i:3 s:",
        "/show/scene/3/layout s:1",
        "/show/scene/3/layer/1/transform s:0 0 1920 1080 | 0 0 1920 1080 | 96 756 480 270 | 0",
        "/show/scene/3/border_enable s:true",
        "/show/scene/3/border_size s:3",
        "/show/scene/3/border_colour s:ff2c2c2c",
        "/show/current s:scene i:3",
    };

    for (const auto& e : expected)
        EXPECT_EQ (nextSent(), e);

    EXPECT_TRUE (quiet());
    EXPECT_EQ (scene.layers[0].index.value, 0);
    EXPECT_EQ (scene.layers[1].index.value, 1);

    // A one-layer scene, after the placement changed.
    r.setDefaultLayerTransform (0.5f, 0, 0);
    r.model.addCustomScene (6);

    const juce::String single[] = {
        "/show/scene/7/name s:SCENE G",
        "/show/scene/7/layout s:0",
        "/show/scene/7/border_enable s:false",
        "/show/scene/7/border_size s:3",
        "/show/scene/7/border_colour s:ff2c2c2c",
        "/show/addSceneLayer i:7 s:",
        "/show/current s:scene i:7",
    };

    for (const auto& e : single)
        EXPECT_EQ (nextSent(), e);

    EXPECT_EQ (r.model.scenes[6].layers[0].index.value, 0);

    r.model.addTemplateScene (5);
    Transform half;
    half.target = { 0, 0, 960, 540 };
    EXPECT_EQ (r.model.scenes[5].layers[0].transform.value, half) << "the next added scene's layer is 960 x 540 at the origin";

    for (size_t i = 0; i < std::size (expected); ++i)
        EXPECT_TRUE (nextSent().isNotEmpty());

    r.model.addTemplateScene (7);   // no such scene
    r.model.addCustomScene (-1);
    EXPECT_TRUE (quiet());

    // A placement that cannot be placed is refused and the last one stays; a size that would
    // not fit the frame is kept within it.
    EXPECT_FALSE (r.setDefaultLayerTransform (2.0e7f, 0, 0));
    EXPECT_FALSE (r.setDefaultLayerTransform (std::numeric_limits<float>::quiet_NaN(), 0, 0));
    EXPECT_EQ (r.defaultLayerScale, 0.5f);

    for (const auto& [scale, width, height] : { std::tuple { 2.0e7f, 1920, 1080 }, { -1.0f, 0, 0 }, { std::numeric_limits<float>::infinity(), 1920, 1080 } })
    {
        r.defaultLayerScale = scale;
        r.model.addTemplateScene (4);
        Transform clamped;
        clamped.target = { 0, 0, width, height };
        EXPECT_EQ (r.model.scenes[4].layers[0].transform.value, clamped) << scale;
    }
}

TEST_F (CommandsOverOsc, ANewStreamProfileGetsItsRateUnderTheNextNumber)
{
    auto& list = remote->model.streamList;
    list.streamQuality.set (QuenlorInfo::StreamQuality (2));

    for (int i : { 0, 1, 4 })
        list.streams[(size_t) i].id.set (i);

    EXPECT_TRUE (quiet()) << "a profile becoming present sends nothing";

    list.addStream();
    EXPECT_EQ (nextSent(), "/show/stream/add s:New Profile");
    EXPECT_EQ (nextSent(), "/show/stream/4/bit_rate s:stream_high");
}

TEST_F (CommandsOverOsc, TheFourRequestsArriveInOrderAndARepeatedLayoutReplyNotifiesAgain)
{
    auto& r = *remote;
    testsupport::EmissionLog log;
    log.watch (r.model.pipLayoutsText, "layouts");

    r.model.deviceSettings.refresh();
    r.model.deviceSettings.timeGet();
    r.model.requestShow();
    r.model.requestPipLayouts();

    EXPECT_EQ (nextSent(), "/device/refresh");
    EXPECT_EQ (nextSent(), "/device/timeGet");
    EXPECT_EQ (nextSent(), "/show");
    EXPECT_EQ (nextSent(), "/pipLayouts");
    ASSERT_TRUE (until ([&] { return log.count ("layouts") == 1; }));

    r.model.requestPipLayouts();
    EXPECT_TRUE (r.model.pipLayoutsText.value.isEmpty()) << "emptied quietly until the reply";
    ASSERT_TRUE (until ([&] { return log.count ("layouts") == 2; })) << "the same text notifies again";
    EXPECT_EQ (r.model.pipLayoutsText.value, Console::defaultLayoutsXml());
}

TEST_F (CommandsOverOsc, TheConsoleResetsOnlyOnTheConfiguredNumber)
{
    console.setFactoryResetCode (4711);
    remote->model.deviceSettings.deviceName.set ("Renamed");
    EXPECT_EQ (nextSent(), "/device/name s:Renamed");

    remote->model.factoryReset();
    EXPECT_EQ (nextSent(), "/factoryReset i:0");
    EXPECT_EQ (console.factoryResets(), 0);

    remote->factoryResetCode = 4711;
    remote->model.factoryReset();
    EXPECT_EQ (nextSent(), "/factoryReset i:4711");
    EXPECT_EQ (console.factoryResets(), 1);
    EXPECT_EQ (console.stateBurst().front()[0].getString(), "Loopback console") << "its name is back";
}

namespace
{
    class LineCollector : public juce::Logger
    {
    public:
        explicit LineCollector (juce::StringArray& target) : lines (target) {}
        void logMessage (const juce::String& line) override { lines.add (line); }

    private:
        juce::StringArray& lines;
    };
}

TEST_F (CommandsOverOsc, TheLinksLogNeverShowsASecret)
{
    juce::StringArray lines;
    remote->oscConnection.setLogSink (std::make_unique<LineCollector> (lines));

    const juce::String passPhrase ("correct horse battery"), streamKey ("live_0123456789abcdef"), pin ("482916");
    console.setFactoryResetCode (90817);
    remote->factoryResetCode = 90817;
    console.setShowXml ("<VlzShow><Streams><Stream name=\"Main\" stream_key=\"" + streamKey + "\"/></Streams></VlzShow>");

    remote->model.wifiConnect (std::pair<juce::String, juce::String> ("Home", passPhrase));
    remote->model.streamList.streams[0].streamKey.set (streamKey);
    remote->model.factoryReset();

    // The show refills the stream profiles: the one reported below comes after it.
    remote->model.requestShow();
    ASSERT_TRUE (until ([&] { return remote->showDocumentApplied.load(); }));
    console.report ("/device/bt/status", { str ("paired"), str ("Phone"), juce::String (pin) });
    console.report ("/show/stream/2/stream_key", { juce::String (streamKey) });
    ASSERT_TRUE (until ([&] {
        const auto showSeen = std::any_of (seen.begin(), seen.end(), [] (auto& m) { return m.getAddressPattern().toString() == "/show"; });
        return showSeen && remote->model.btPin.value == pin && remote->model.streamList.streams[1].streamKey.value == streamKey;
    })) << lines.joinIntoString ("\n");

    ASSERT_GE (lines.size(), 6);

    for (const auto& line : lines)
        for (const auto& secret : { passPhrase, streamKey, pin, juce::String (90817), juce::String ("VlzShow") })
            EXPECT_FALSE (line.contains (secret)) << line;

    EXPECT_TRUE (lines.joinIntoString ("\n").contains ("/show ,s <")) << "the show document is logged by its size";
}
