#include "devices/videoconsole/osc/VideoConsoleLink.h"
#include "support/EmissionLog.h"

#include <limits>

using ShowLevelOverOsc = VideoConsoleLink;

TEST_F (ShowLevelOverOsc, EveryChangeSendsExactlyOneMessage)
{
    auto& r = *remote;
    using Q = QuenlorInfo;

    const struct
    {
        std::function<void()> change;
        const char* expected;
    } rows[] = {
        { [&] { r.showName.set ("Evening News"); }, "/show/name s:Evening News" },
        { [&] { r.onAirMode.set (Q::OnAirModeType (2)); }, "/show/onAirMode s:recordStream" },
        { [&] { r.onAirMode.set (Q::OnAirModeType (7)); }, "/show/onAirMode s:" },
        { [&] { r.record.set (true); }, "/show/record i:1" },
        { [&] { r.live.set (true); }, "/show/live i:1" },
        { [&] { r.live.set (false); }, "/show/live i:0" },
        { [&] { r.transition.set (Q::TransitionType (3)); }, "/show/transition s:wipe" },
        { [&] { r.transitionData.set (Q::TransitionSubType (9)); }, "/show/transition_data s:barndoor-v" },
        { [&] { r.transitionTime.set (750); }, "/show/transition_time s:750" },
        { [&] { r.transitionTime.set (-20); }, "/show/transition_time s:-20" },
        { [&] { r.invertWipe.set (true); }, "/show/invert_wipe i:1" },
        { [&] { r.frameRate.set (60); }, "/show/frameRate i:60" },
        { [&] { r.switchingMode.set (Q::SwitchingModeType (2)); }, "/show/switchingMode s:studioLeft" },
        { [&] { r.videoInRec.set (true); }, "/show/videoInRec i:1" },
        { [&] { r.ftbEnable.set (true); }, "/show/FtbEnable i:1" },
        { [&] { r.hdmiOut1.set (Q::VideoOutputType (3)); }, "/show/hdmiOut/1 s:multi" },
        { [&] { r.hdmiOut2.set (Q::VideoOutputType (4)); }, "/show/hdmiOut/2 s:camera1" },
        { [&] { r.hdmiOut2.set (Q::VideoOutputType (42)); }, "/show/hdmiOut/2 s:off" },
        { [&] { r.usbOut1.set (Q::VideoOutputType (2)); }, "/show/usbOut/1 s:preview" },
        { [&] { r.logoFile.set ("logo.png"); }, "/show/logoFile s:logo.png" },
        { [&] { r.logoEnable.set (true); }, "/show/logoEnable i:1" },
        { [&] { r.logoPosition.set (Q::LogoJustification (3)); }, "/show/logoPosition i:3" },
    };

    for (const auto& row : rows)
    {
        row.change();
        EXPECT_EQ (nextSent(), row.expected);
    }

    // Values set to what they hold, and the show values that have no address, send nothing.
    r.showName.set ("Evening News");
    r.transitionTime.set (-20);
    r.hdmiOut2.set (Q::VideoOutputType (42));
    r.logoEnable.set (true);
    r.recordEnabled.set (true);
    r.liveEnabled.set (true);
    r.activeTimes.set ({ "00:00:01", "00:00:02" });
    r.showFile.set ("Other.vlzx");
    r.mediaPath.set ("/media");
    r.unsavedScene.set (true);
    r.previewCurrent.set (3);
    r.sceneTransitionStatus.set ({ 1, 2, 3, 4 });

    EXPECT_TRUE (quiet());
}

TEST_F (ShowLevelOverOsc, EveryReportReachesTheModelWithoutEcho)
{
    auto& r = *remote;

    const struct
    {
        juce::OSCMessage report;
        std::function<bool()> holds;
    } rows[] = {
        { msg ("/show/record", { 1 }), [&] { return r.record.value; } },
        { msg ("/show/recordEnabled", { 1 }), [&] { return r.recordEnabled.value; } },
        { msg ("/show/live", { 5 }), [&] { return r.live.value; } },
        { msg ("/show/liveEnabled", { 1 }), [&] { return r.liveEnabled.value; } },
        // The live time runs, the recording time stands still; stored as (recording, live).
        { msg ("/show/activeTimes", { str ("00:01:05"), str ("00:00:00") }),
          [&] { return r.live.value && ! r.record.value && r.activeTimes.value == std::pair<juce::String, juce::String> ("00:00:00", "00:01:05"); } },
        { msg ("/show/sceneTransitionStatus", { 1, 2, 3, 4 }),
          [&] { return r.sceneTransitionStatus.value == QuenlorInfo::TransitionStatusInfo { 1, 2, 3, 4 }; } },
        { msg ("/show/transition", { str ("dip") }), [&] { return r.transition.value == 2; } },
        { msg ("/show/transition", { str ("") }), [&] { return r.transition.value == 1; } },
        { msg ("/show/transition", { str ("effect") }), [&] { return r.transition.value == 4; } },
        { msg ("/show/transition", { str ("none") }), [&] { return r.transition.value == 1; } },
        { msg ("/show/transition", { str ("Wipe") }), [&] { return r.transition.value == 0; } },
        { msg ("/show/transition_data", { str ("box_tl") }), [&] { return r.transitionData.value == 4; } },
        { msg ("/show/transition_data", { str ("") }), [&] { return r.transitionData.value == 0; } },
        { msg ("/show/invert_wipe", { 1 }), [&] { return r.invertWipe.value; } },
        { msg ("/show/transition_time", { str ("  +250ms") }), [&] { return r.transitionTime.value == 250; } },
        { msg ("/show/transition_time", { 750 }), [&] { return r.transitionTime.value == 0; } },
        { msg ("/show/transition_time", { str ("99999999999") }), [&] { return r.transitionTime.value == 2147483647; } },
        { msg ("/show/hdmiOut/1", { str ("camera3") }), [&] { return r.hdmiOut1.value == 6; } },
        { msg ("/show/hdmiOut/2", { str ("preview") }), [&] { return r.hdmiOut2.value == 2; } },
        { msg ("/show/usbOut/1", { str ("bogus") }), [&] { return r.usbOut1.value == 0; } },
        { msg ("/show/switchingMode", { str ("studioRight") }), [&] { return r.switchingMode.value == 3; } },
        { msg ("/show/videoInRec", { 1 }), [&] { return r.videoInRec.value; } },
        { msg ("/show/FtbEnable", { 1 }), [&] { return r.ftbEnable.value; } },
        { msg ("/show/onAirMode", { str ("record") }), [&] { return r.onAirMode.value == 1; } },
        { msg ("/show/pvwcurrent", { str ("videoIn"), 67 }), [&] { return r.previewCurrent.value == 1; } },
        { msg ("/show/pvwcurrent", { str ("scene"), 3 }), [&] { return r.previewCurrent.value == 2; } },
        { msg ("/show/pvwcurrent", { str ("media"), 1070 }), [&] { return r.previewCurrent.value == 4; } },
        { msg ("/show/pvwcurrent", { str ("overlay"), 2067 }), [&] { return r.previewCurrent.value == 1; } },
        { msg ("/show/pvwcurrent", { str ("camera"), 5 }), [&] { return r.previewCurrent.value == -1; } },
        { msg ("/show/pvwcurrent", { str ("overlay"), (int) 0x80000000 }),
          [&] { return r.previewCurrent.value == std::numeric_limits<int>::min(); } },
        { msg ("/show/frameRate", { 25 }), [&] { return r.frameRate.value == 25; } },
        { msg ("/show/showfile", { str ("MyShow") }), [&] { return r.showFile.value == "MyShow.vlzx"; } },
        { msg ("/show/showfile", { str ("Kept.vlzx") }), [&] { return r.showFile.value == "Kept.vlzx"; } },
        { msg ("/show/showfile", { str ("Loud.VLZX") }), [&] { return r.showFile.value == "Loud.VLZX.vlzx"; } },
        { msg ("/show/showfile", { str ("Open.vlzx"), 1 }), [&] { return r.showFileEditable.value; } },
        { msg ("/show/showfile", { str ("Open.vlzx"), 2 }), [&] { return ! r.showFileEditable.value; } },
        { msg ("/show/showfile", { str ("Open.vlzx"), 1 }), [&] { return r.showFileEditable.value; } },
        { msg ("/show/showfile", { str ("Open.vlzx") }), [&] { return ! r.showFileEditable.value; } },
        { msg ("/show/unsavedScene", { 1 }), [&] { return r.unsavedScene.value; } },
        { msg ("/show/unsavedScene", { 2 }), [&] { return ! r.unsavedScene.value; } },
        { msg ("/show/mediaPath", { str ("/media/usb"), 1 }), [&] { return r.mediaPath.value == "/media/usb" && r.mediaPathState.value; } },
        { msg ("/show/mediaPath", { str ("/media/sd") }), [&] { return r.mediaPath.value == "/media/sd" && ! r.mediaPathState.value; } },
        { msg ("/show/name", { str ("Evening") }), [&] { return r.showName.value == "Evening"; } },
        { msg ("/show/name", { str ("") }), [&] { return r.showName.value == "Default"; } },
        { msg ("/show/logoFile", { str ("logo.png") }), [&] { return r.logoFile.value == "logo.png"; } },
        { msg ("/show/logoEnable", { 1 }), [&] { return r.logoEnable.value; } },
        { msg ("/show/logoPosition", { 2 }), [&] { return r.logoPosition.value == 2; } },
    };

    for (const auto& row : rows)
    {
        ASSERT_TRUE (console.report (row.report));
        routed();
        EXPECT_TRUE (row.holds()) << Console::describe (row.report);
    }

    EXPECT_TRUE (quiet()) << "a received value is never sent back";
}

TEST_F (ShowLevelOverOsc, AReceivedChangeNotifiesOnceAndTheNextLocalChangeIsSent)
{
    testsupport::EmissionLog log;
    log.watch (remote->transition, "transition");

    console.report ("/show/transition", { str ("stinger") });
    routed();
    EXPECT_EQ (log.entries, (std::vector<std::string> { "transition~", "transition" }));

    remote->transition.set (QuenlorInfo::TransitionType (0));
    EXPECT_EQ (nextSent(), "/show/transition s:cut");
    EXPECT_TRUE (quiet());
}

TEST_F (ShowLevelOverOsc, OnlyAnNdiSourceNumberOutsideTheFourIsDeclined)
{
    auto& r = *remote;

    EXPECT_TRUE (r.handleOscMessage (msg ("/show/ndisource/3/ptzZoomIn", { str ("true") })));
    EXPECT_TRUE (r.handleOscMessage (msg ("/show/ndisource/0/nameAndAddress", { str ("Cam"), str ("10.0.0.9") })));
    EXPECT_FALSE (r.handleOscMessage (msg ("/show/ndisource/4/ptzZoomIn", { str ("true") })));
    EXPECT_FALSE (r.handleOscMessage (msg ("/show/ndisource/-1/ptzZoomIn", { str ("true") })));
    EXPECT_TRUE (r.handleOscMessage (msg ("/show/ndisender/hx", { str ("h3") })));
    EXPECT_TRUE (r.handleOscMessage (msg ("/show/no_such_key", { 1 }))) << "unknown show keys count as handled";
    EXPECT_TRUE (r.handleOscMessage (msg ("/show/MediaFiles/1/name", { str ("clip") })));
}
