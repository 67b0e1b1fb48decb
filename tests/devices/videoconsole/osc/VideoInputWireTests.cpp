#include "devices/videoconsole/osc/VideoConsoleLink.h"

// The six video inputs on "/videoIn/<n>/<key>": what a model change sends, what a report
// sets, and what the link refuses.

using VideoInputsOverOsc = VideoConsoleLink;

TEST_F (VideoInputsOverOsc, ModelChangesSendTheirKeysOnce)
{
    auto& input = remote->model.videoInputs[2];

    const struct
    {
        std::function<void()> change;
        std::vector<juce::String> expected;
    } rows[] = {
        { [&] { input.type.set (QuenlorTypes::VideoSourceType (5)); }, { "/videoIn/3/source s:uvc", "/videoIn/3/sub_source s:2" } },
        { [&] { input.type.set (QuenlorTypes::videoSourceNone); }, { "/videoIn/3/source s:none", "/videoIn/3/sub_source s:" } },
        { [&] { input.type.set (QuenlorTypes::VideoSourceType (9)); }, { "/videoIn/3/source s:ndi", "/videoIn/3/sub_source s:2" } },
        { [&] { input.name.set ("Stage"); }, { "/videoIn/3/name s:Stage" } },
        { [&] { input.keyMode.set (QuenlorTypes::keyModeLuma); }, { "/videoIn/3/key_mode s:luma" } },
        { [&] { input.keyMode.set (QuenlorTypes::KeyModeType (7)); }, {} },
        { [&] { input.keyColour.set (0xff00ff00u); }, { "/videoIn/3/chroma_key_colour s:ff00ff00" } },
        { [&] { input.keyColour.set (0x0000ff00u); }, { "/videoIn/3/chroma_key_colour s:ff00" } },
        { [&] { input.keyLayer.set (MultiLayerSource (1, 1, {})); }, { "/videoIn/3/bkg_source s:videoInput", "/videoIn/3/source_file s:2" } },
        { [&] { input.keyAdvanced.set (true); }, { "/videoIn/3/key_advanced s:true" } },
        { [&] { input.keyBypass.set (true); }, { "/videoIn/3/eng_key_bypass s:true" } },
        { [&] { input.chromaHue.set (1.5f); }, { "/videoIn/3/eng_hue s:1.5" } },
        { [&] { input.lumaBoxEdgeWidth.set (0.25f); }, { "/videoIn/3/eng_luma_box_edge_W s:0.25" } },
        { [&] { input.lumaMatteMode.set (true); }, { "/videoIn/3/eng_luma_matte_mode s:true" } },
        { [&] { remote->model.videoInputs[5].standard.set ("1080p50"); }, { "/videoIn/6/standard s:1080p50" } },
    };

    for (const auto& row : rows)
    {
        row.change();

        for (const auto& expected : row.expected)
            EXPECT_EQ (nextSent(), expected);

        EXPECT_TRUE (quiet());
    }
}

TEST_F (VideoInputsOverOsc, ReportsSetTheModelWithoutAnEcho)
{
    auto& input = remote->model.videoInputs[0];

    const struct
    {
        std::vector<juce::OSCMessage> reports;
        std::function<bool()> holds;
    } rows[] = {
        { { msg ("/videoIn/1/source", { str ("uvc") }), msg ("/videoIn/1/sub_source", { str ("2") }) }, [&] { return (int) input.type.get() == 5; } },
        // A kind alone waits for its number; later halves combine with the last other half.
        { { msg ("/videoIn/2/source", { str ("ndi") }) }, [&] { return (int) remote->model.videoInputs[1].type.get() == -1; } },
        { { msg ("/videoIn/2/sub_source", { str ("3") }) }, [&] { return (int) remote->model.videoInputs[1].type.get() == 10; } },
        { { msg ("/videoIn/2/sub_source", { str ("1") }) }, [&] { return (int) remote->model.videoInputs[1].type.get() == 8; } },
        { { msg ("/videoIn/1/source", { str ("hdmi") }), msg ("/videoIn/1/sub_source", { str ("5") }) }, [&] { return (int) input.type.get() == -1; } },
        { { msg ("/videoIn/1/source", { str ("hdmi") }), msg ("/videoIn/1/sub_source", { str ("4") }) }, [&] { return (int) input.type.get() == 3; } },
        { { msg ("/videoIn/1/source", { str ("none") }) }, [&] { return (int) input.type.get() == -1; } },
        { { msg ("/videoIn/1/key_mode", { str ("luma") }) }, [&] { return input.keyMode.get() == QuenlorTypes::keyModeLuma; } },
        { { msg ("/videoIn/1/key_mode", { str ("sparkle") }) }, [&] { return input.keyMode.get() == QuenlorTypes::keyModeNone; } },
        { { msg ("/videoIn/1/chroma_key_colour", { str ("ff00ff00") }) }, [&] { return input.keyColour.get() == 0xff00ff00u; } },
        { { msg ("/videoIn/1/bkg_source", { str ("videoInput") }), msg ("/videoIn/1/source_file", { str ("2") }) },
          [&] { return input.keyLayer.get() == MultiLayerSource (1, 1, {}); } },
        { { msg ("/videoIn/1/eng_luma_matte_mode", { str ("true") }) }, [&] { return input.lumaMatteMode.get(); } },
        { { msg ("/videoIn/1/eng_luma_matte_mode", { str ("TRUE") }) }, [&] { return ! input.lumaMatteMode.get(); } },
        { { msg ("/videoIn/1/eng_chroma_box_edge_corners", { str ("0.125") }) }, [&] { return input.chromaBoxEdgeCornerRadius.get() == 0.125f; } },
        { { msg ("/videoIn/1/eng_key_gain", { str ("not a number") }) }, [&] { return input.chromaKeyGain.get() == 0.0f; } },
        { { msg ("/videoIn/1/name", { str ("Lectern") }) }, [&] { return input.name.get() == "Lectern"; } },
    };

    for (const auto& row : rows)
    {
        for (const auto& m : row.reports)
            EXPECT_TRUE (remote->handleOscMessage (m)) << m.getAddressPattern().toString();

        EXPECT_TRUE (row.holds()) << row.reports.front().getAddressPattern().toString();
    }

    EXPECT_TRUE (quiet()) << "a received value is never sent back";
}

TEST_F (VideoInputsOverOsc, MalformedReportsAreRefusedAndChangeNothing)
{
    auto& input = remote->model.videoInputs[0];
    input.name.set ("Kept");
    input.keyColour.set (0x00123456u);
    input.type.set (QuenlorTypes::VideoSourceType (2));

    while (nextSent (300).isNotEmpty())
    {
    }

    const juce::OSCMessage refused[] = {
        msg ("/videoIn/0/name", { str ("x") }),
        msg ("/videoIn/7/name", { str ("x") }),
        msg ("/videoIn/-1/name", { str ("x") }),
        msg ("/videoIn/4294967297/name", { str ("x") }),
        msg ("/videoIn//name", { str ("x") }),
        msg ("/videoIn/1", { str ("x") }),
        msg ("/videoIn/1/name", { juce::OSCArgument (3) }),
        msg ("/videoIn/1/name", {}),
        msg ("/videoIn/1/chroma_key_colour", { str ("green") }),
        msg ("/videoIn/1/chroma_key_colour", { str ("") }),
        msg ("/videoIn/1/sub_source", { str ("4294967297") }),
        msg ("/videoIn/1/sub_source", { str ("123456789012345678901234567890") }),
        msg ("/videoIn/1/favourite_colour", { str ("x") }),
    };

    for (const auto& m : refused)
        EXPECT_FALSE (remote->handleOscMessage (m)) << m.getAddressPattern().toString();

    EXPECT_EQ (input.name.get(), "Kept");
    EXPECT_EQ (input.keyColour.get(), 0x00123456u);
    EXPECT_EQ ((int) input.type.get(), 2);
    EXPECT_TRUE (quiet());
}

TEST_F (VideoInputsOverOsc, TheSimulatedConsoleKeepsWhatItIsSentAndReportsItBack)
{
    remote->model.videoInputs[3].name.set ("Pulpit");
    remote->model.videoInputs[3].keyColour.set (0xff0000ffu);
    EXPECT_EQ (nextSent(), "/videoIn/4/name s:Pulpit");
    EXPECT_EQ (nextSent(), "/videoIn/4/chroma_key_colour s:ff0000ff");
    EXPECT_EQ (console.videoInValue (4, "name"), "Pulpit");

    // A model starting afresh takes the console's values.
    remote->model.videoInputs[3].name.set ("");
    remote->model.videoInputs[3].keyColour.set (0);
    nextSent();
    nextSent();
    EXPECT_EQ (console.videoInValue (4, "name"), "");

    console.setVideoInValue (4, "name", "Pulpit");
    console.setVideoInValue (4, "chroma_key_colour", "ff0000ff");
    ASSERT_TRUE (console.reportVideoInputs());
    routed();
    EXPECT_EQ (remote->model.videoInputs[3].name.get(), "Pulpit");
    EXPECT_EQ (remote->model.videoInputs[3].keyColour.get(), 0xff0000ffu);
    EXPECT_TRUE (quiet());
}
