#include "devices/videoconsole/model/TextForms.h"
#include "devices/videoconsole/osc/MediaSlotBridges.h"
#include "devices/videoconsole/osc/VideoConsoleLink.h"
#include "support/EmissionLog.h"

using SlotsOverOsc = VideoConsoleLink;
using Transform = QuenlorInfo::TransformInfo;

TEST_F (SlotsOverOsc, TheStreamProfilesFollowTheConsolesScript)
{
    auto& r = *remote;
    auto& list = r.model.streamList;
    auto& streams = list.streams;

    // Any key makes a profile present; "bit_rate" stores no rate.
    console.sendBurst ({
        msg ("/show/stream/1/bit_rate", { str ("stream_high") }),
        msg ("/show/stream/3/enabled", { str ("true") }),
        msg ("/show/stream/3/name", { str ("Main") }),
        msg ("/show/stream/3/server", { str ("rtmp://127.0.0.1/live") }),
        msg ("/show/stream/3/stream_key", { str ("secret-key") }),
        msg ("/show/stream/4/enabled", { 1 }),
    });
    routed();

    EXPECT_EQ (streams[0].id.value, 0);
    EXPECT_EQ (streams[0].bitRate.value, 1);
    EXPECT_EQ (streams[2].id.value, 2);
    EXPECT_TRUE (streams[2].enabled.value);
    EXPECT_EQ (streams[2].name.value, "Main");
    EXPECT_EQ (streams[2].streamKey.value, "secret-key");
    EXPECT_EQ (streams[3].id.value, 3);
    EXPECT_FALSE (streams[3].enabled.value) << "an int32 is no text \"true\"";
    EXPECT_TRUE (quiet());

    // Numbers outside 1 to 25, and the commands, change nothing and are declined.
    for (const auto* address : { "/show/stream/0/name", "/show/stream/26/name", "/show/stream/40/name", "/show/stream/-1/name",
                                 "/show/stream/add", "/show/stream/delete" })
    {
        EXPECT_FALSE (r.handleOscMessage (msg (address, { str ("Other") }))) << address;
    }

    for (auto& s : streams)
        EXPECT_NE (s.name.value, "Other");

    // A quality change goes to the present profiles only.
    list.streamQuality.set (QuenlorInfo::StreamQuality (0));
    EXPECT_EQ (nextSent(), "/show/stream/1/bit_rate s:stream_low");
    EXPECT_EQ (nextSent(), "/show/stream/3/bit_rate s:stream_low");
    EXPECT_EQ (nextSent(), "/show/stream/4/bit_rate s:stream_low");
    EXPECT_TRUE (quiet());

    // An absent profile still sends its name.
    streams[10].name.set ("Backup");
    EXPECT_EQ (nextSent(), "/show/stream/11/name s:Backup");

    // A clear empties the table, announced as under way while it runs.
    std::vector<bool> clearing;
    auto watch = list.streamClearInProgress.changed.connect ([&] (bool b) { clearing.push_back (b); });
    int absentDuringClear = 0;
    auto ids = streams[2].id.changed.connect ([&] (int id) { absentDuringClear += (id == -1 && list.streamClearInProgress.value) ? 1 : 0; });

    console.report ("/show/stream/clear");
    routed();

    EXPECT_EQ (clearing, (std::vector<bool> { true, false }));
    EXPECT_EQ (absentDuringClear, 1);

    for (auto& s : streams)
        EXPECT_EQ (s.id.value, -1);

    EXPECT_TRUE (quiet());
}

TEST_F (SlotsOverOsc, TheConsolesProfileListAnswersAddAndDelete)
{
    console.setStreamProfiles ({ { "One", "rtmp://a", "k1", true }, { "Two", "rtmp://b", "k2", false } });
    auto& streams = remote->model.streamList.streams;

    remote->model.deviceSettings.refresh();
    ASSERT_TRUE (until ([&] { return streams[1].streamKey.value == "k2"; }));
    EXPECT_EQ (streams[0].name.value, "One");
    EXPECT_EQ (streams[2].id.value, -1);

    remote->model.streamList.addStream();
    ASSERT_TRUE (until ([&] { return streams[2].name.value == "New Profile"; }));
    EXPECT_EQ (console.streamProfiles().size(), 3u);

    remote->model.streamList.deleteStream (0);
    ASSERT_TRUE (until ([&] { return streams[2].id.value == -1; }));
    routed();
    EXPECT_EQ (streams[0].name.value, "Two");
    EXPECT_EQ (streams[1].name.value, "New Profile");
}

TEST_F (SlotsOverOsc, MediaSlotsGoBothWays)
{
    auto& r = *remote;
    auto& slot = r.model.mediaFiles[1];

    const struct
    {
        juce::OSCMessage report;
        std::function<bool()> holds;
    } rows[] = {
        { msg ("/show/MediaFiles/2/name", { str ("Intro") }), [&] { return slot.name.value == "Intro"; } },
        { msg ("/show/MediaFiles/2/file_path", { str ("intro.mp4") }), [&] { return slot.filePath.value == "intro.mp4"; } },
        { msg ("/show/MediaFiles/2/media_out_end", { str ("0.25") }), [&] { return slot.mediaOutEnd.value == 0.25f; } },
        { msg ("/show/MediaFiles/2/media_out_end", { str ("") }), [&] { return slot.mediaOutEnd.value == 1.0f; } },
        { msg ("/show/MediaFiles/2/media_in_start", { str ("nan") }), [&] { return slot.mediaInStart.value == 0.0f; } },
        { msg ("/show/MediaFiles/2/media_in_end", { str ("2.5") }), [&] { return slot.mediaInEnd.value == 2.5f; } },
        { msg ("/show/MediaFiles/2/media_out_start", { 3 }), [&] { return slot.mediaOutStart.value == 1.0f; } },
        { msg ("/show/MediaFiles/2/press_mode", { str ("hold") }), [&] { return slot.pressMode.value == 1; } },
        { msg ("/show/MediaFiles/2/press_mode", { str ("HOLD") }), [&] { return slot.pressMode.value == 0; } },
        { msg ("/show/MediaFiles/2/replay", { str ("true") }), [&] { return slot.replay.value; } },
        { msg ("/show/MediaFiles/2/next_scene_type", { str ("scene@3") }), [&] { return slot.nextSceneType.value == MediaPlayMode { 3, 3 }; } },
        { msg ("/show/MediaFiles/2/next_scene_type", { str ("videoIn") }), [&] { return slot.nextSceneType.value == MediaPlayMode { 2, 0 }; } },
        { msg ("/show/MediaFiles/2/next_scene_type", { str ("sideways@4") }), [&] { return slot.nextSceneType.value == MediaPlayMode { 0, 4 }; } },
        // Any kind carries an index when one follows; the kind's name is compared exactly; the
        // index is the leading digits of what follows the first separator.
        { msg ("/show/MediaFiles/2/next_scene_type", { str ("loop@5") }), [&] { return slot.nextSceneType.value == MediaPlayMode { 1, 5 }; } },
        { msg ("/show/MediaFiles/2/next_scene_type", { str ("Scene@1") }), [&] { return slot.nextSceneType.value == MediaPlayMode { 0, 1 }; } },
        { msg ("/show/MediaFiles/2/next_scene_type", { str ("scene@") }), [&] { return slot.nextSceneType.value == MediaPlayMode { 3, 0 }; } },
        { msg ("/show/MediaFiles/2/next_scene_type", { str ("") }), [&] { return slot.nextSceneType.value == MediaPlayMode { 0, 0 }; } },
        { msg ("/show/MediaFiles/2/next_scene_type", { str ("scene@letters") }), [&] { return slot.nextSceneType.value == MediaPlayMode { 3, 0 }; } },
        { msg ("/show/MediaFiles/2/next_scene_type", { str ("videoIn@2@7") }), [&] { return slot.nextSceneType.value == MediaPlayMode { 2, 2 }; } },
        { msg ("/show/MediaFiles/8/name", { str ("Eighth") }), [&] { return r.model.mediaFiles[6].name.value.isEmpty(); } },
        { msg ("/show/MediaFiles/2/volume", { str ("9") }), [&] { return slot.name.value == "Intro"; } },
    };

    for (const auto& row : rows)
    {
        ASSERT_TRUE (console.report (row.report));
        routed();
        EXPECT_TRUE (row.holds()) << Console::describe (row.report);
        EXPECT_TRUE (r.handleOscMessage (row.report));
    }

    EXPECT_TRUE (quiet()) << "a received value is never sent back";

    slot.pressMode.set (NimboPad::PressModeType (2));
    EXPECT_EQ (nextSent(), "/show/MediaFiles/2/press_mode s:oneshot");
    slot.nextSceneType.set ({ 2, 1 });
    EXPECT_EQ (nextSent(), "/show/MediaFiles/2/next_scene_type s:videoIn@1");
    slot.nextSceneType.set ({ 1, 7 });
    EXPECT_EQ (nextSent(), "/show/MediaFiles/2/next_scene_type s:loop");

    // A trim: nothing while it lasts; the points it ended on when it ends.
    for (const auto* file : { "clip.mp4", "sting.WAV", "bed.wav" })
    {
        slot.filePath.set (file);
        EXPECT_EQ (nextSent(), juce::String ("/show/MediaFiles/2/file_path s:") + file);

        slot.trimSendHold.set (true);
        slot.mediaInStart.set (slot.mediaInStart.value + 0.5f);
        slot.mediaOutEnd.set (slot.mediaOutEnd.value - 0.125f);
        EXPECT_TRUE (quiet (100)) << file;
        slot.trimSendHold.set (false);

        EXPECT_EQ (nextSent(), "/show/MediaFiles/2/media_in_start s:" + formatGeneralFloat (slot.mediaInStart.value));
        EXPECT_EQ (nextSent(), "/show/MediaFiles/2/media_out_end s:" + formatGeneralFloat (slot.mediaOutEnd.value));

        if (juce::String (file).endsWithIgnoreCase (".wav"))
        {
            EXPECT_EQ (nextSent(), "/show/MediaFiles/2/media_in_end s:2.5");
            EXPECT_EQ (nextSent(), "/show/MediaFiles/2/media_out_start s:1");
        }

        EXPECT_TRUE (quiet (100)) << file;
    }
}

TEST_F (SlotsOverOsc, OverlaySlotsGoBothWays)
{
    auto& r = *remote;
    auto& first = r.model.overlays[0];
    auto& second = r.model.overlays[1];

    first.transformSendHold.set (true);

    const struct
    {
        juce::OSCMessage report;
        std::function<bool()> holds;
    } rows[] = {
        { msg ("/show/OverlayFiles/1/name", { str ("Logo") }), [&] { return first.name.value == "Logo"; } },
        { msg ("/show/OverlayFiles/1/file_path", { str ("/media/logos/logo.png") }),
          [&] { return first.source.value == MultiLayerSource (3, 0, "/media/logos/logo.png"); } },
        // Each slot keeps its own pending kind.
        { msg ("/show/OverlayFiles/1/source", { str ("mediaButton") }), [&] { return true; } },
        { msg ("/show/OverlayFiles/2/source_file", { str ("3") }), [&] { return second.source.value == MultiLayerSource::fromName ({}, "3"); } },
        { msg ("/show/OverlayFiles/1/source_file", { str ("3") }), [&] { return first.source.value == MultiLayerSource (2, 2, {}); } },
        // Applied even while the user drags it.
        { msg ("/show/OverlayFiles/1/transform", { str ("0 0 10 10 | 0 0 10 10 | 5 5 10 10 | 3") }),
          [&] { return first.transform.value.target == juce::Rectangle<int> (5, 5, 10, 10); } },
        { msg ("/show/OverlayFiles/1/transition", { str ("cut") }), [&] { return ! first.fadeEnable.value; } },
        { msg ("/show/OverlayFiles/1/transition_time", { str ("") }), [&] { return first.fadeMs.value == 500; } },
        { msg ("/show/OverlayFiles/1/transition_time", { str ("x") }), [&] { return first.fadeMs.value == 0; } },
        { msg ("/show/OverlayFiles/1/transition_time", { str ("750") }), [&] { return first.fadeMs.value == 750; } },
    };

    for (const auto& row : rows)
    {
        ASSERT_TRUE (console.report (row.report));
        routed();
        EXPECT_TRUE (row.holds()) << Console::describe (row.report);
    }

    EXPECT_TRUE (quiet());

    first.transformSendHold.set (false);
    EXPECT_EQ (nextSent(), "/show/OverlayFiles/1/transform s:0 0 10 10 | 0 0 10 10 | 5 5 10 10 | 3");

    first.fadeEnable.set (true);
    EXPECT_EQ (nextSent(), "/show/OverlayFiles/1/transition s:fade");
    first.fadeEnable.set (false);
    EXPECT_EQ (nextSent(), "/show/OverlayFiles/1/transition s:cut");
    first.source.set (MultiLayerSource (3, 0, "D:\\art\\frame.png"));
    EXPECT_EQ (nextSent(), "/show/OverlayFiles/1/source s:mediaFile");
    EXPECT_EQ (nextSent(), "/show/OverlayFiles/1/source_file s:frame.png");
    first.source.set (MultiLayerSource (3, 0, "C:\\clips\\intro.mp4"));
    EXPECT_EQ (nextSent(), "/show/OverlayFiles/1/source s:mediaFile");
    EXPECT_EQ (nextSent(), "/show/OverlayFiles/1/source_file s:intro.mp4");

    // A drag: nothing while it lasts, the transform it ended on once when it ends.
    QuenlorInfo::TransformInfo moved, last;
    moved.target = { 1, 2, 3, 4 };
    last.target = { 5, 6, 7, 8 };
    first.transformSendHold.set (true);
    first.transform.set (moved);
    first.transform.set (last);
    EXPECT_TRUE (quiet());
    first.transformSendHold.set (false);
    EXPECT_EQ (nextSent(), "/show/OverlayFiles/1/transform s:" + last.toWireText());
    EXPECT_TRUE (quiet());
}

TEST_F (SlotsOverOsc, MediaDetailsRoundTripAsJsonPairs)
{
    auto& meta = remote->model.mediaMetaData;

    std::unordered_map<juce::String, juce::var> map;
    map["clip.mp4"] = juce::JSON::parse (R"({"duration":12.5,"frames":[1,2]})");
    meta.set (map);

    const auto sent = console.nextMessage();
    ASSERT_TRUE (sent.has_value());
    EXPECT_EQ (Console::describe (sent->message), R"(/mediameta s:clip.mp4 s:{"duration": 12.5, "frames": [1, 2]})");

    // Back from the console: pairs, a later key replacing an earlier one, an odd key dropped.
    const auto deep = juce::String::repeatedString ("[", 100000);

    console.report ("/mediameta", { str ("a.mp4"), str ("1"), str ("b.mp4"), str ("{\"x\":true}"), str ("a.mp4"), str ("2"),
                                    str ("bad.mp4"), str ("{not json"), str ("deep.mp4"), deep, str ("odd.mp4") });
    routed();

    const auto& m = meta.value;
    EXPECT_EQ (m.size(), 4u);
    EXPECT_EQ ((int) m.at ("a.mp4"), 2);
    EXPECT_TRUE ((bool) m.at ("b.mp4")["x"]);
    EXPECT_TRUE (m.at ("bad.mp4").isVoid());
    EXPECT_TRUE (m.at ("deep.mp4").isVoid()) << "nesting past the limit reads as void, without recursing into it";
    EXPECT_EQ (m.count ("odd.mp4"), 0u);

    // Exactly at the limit it is still parsed.
    juce::String atLimit;
    for (int i = 0; i < 64; ++i)
        atLimit << "[";
    for (int i = 0; i < 64; ++i)
        atLimit << "]";
    EXPECT_TRUE (VideoConsoleOsc::parseMetaDataValue (atLimit).isArray());
    EXPECT_TRUE (VideoConsoleOsc::parseMetaDataValue ("[" + atLimit + "]").isVoid());

    // The parser takes single-quoted texts too: a double quote inside one does not hide a
    // deep run from the check.
    EXPECT_EQ (VideoConsoleOsc::parseMetaDataValue ("['\"', 1]")[0].toString(), "\"");
    EXPECT_TRUE (VideoConsoleOsc::parseMetaDataValue ("['\"'," + deep + "\"]").isVoid());

    // The parser reads a number's digits into 64 bits unchecked: longer numbers read as void,
    // digits inside texts are only text.
    EXPECT_EQ ((juce::int64) VideoConsoleOsc::parseMetaDataValue ("123456789012345678"), 123456789012345678);
    EXPECT_TRUE (VideoConsoleOsc::parseMetaDataValue ("[66666666666666666666]").isVoid());
    EXPECT_EQ (VideoConsoleOsc::parseMetaDataValue ("\"66666666666666666666\"").toString(), "66666666666666666666");

    // ...and an exponent's digits into an int: more than nine read as void, in either form.
    EXPECT_DOUBLE_EQ ((double) VideoConsoleOsc::parseMetaDataValue ("25e-2"), 0.25);
    EXPECT_FALSE (VideoConsoleOsc::parseMetaDataValue ("[1e+123456789]").isVoid());
    for (auto* tooLong : { "6e6666666666", "[1E+1234567890]", "{\"a\":2e-1234567890}" })
        EXPECT_TRUE (VideoConsoleOsc::parseMetaDataValue (tooLong).isVoid()) << tooLong;
    EXPECT_EQ (VideoConsoleOsc::parseMetaDataValue ("\"e1234567890\"").toString(), "e1234567890");

    EXPECT_TRUE (quiet());
}
