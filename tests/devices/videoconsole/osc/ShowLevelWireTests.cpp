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
        { [&] { r.model.showName.set ("Evening News"); }, "/show/name s:Evening News" },
        { [&] { r.model.onAirMode.set (Q::OnAirModeType (2)); }, "/show/onAirMode s:recordStream" },
        { [&] { r.model.onAirMode.set (Q::OnAirModeType (7)); }, "/show/onAirMode s:" },
        { [&] { r.model.record.set (true); }, "/show/record i:1" },
        { [&] { r.model.live.set (true); }, "/show/live i:1" },
        { [&] { r.model.live.set (false); }, "/show/live i:0" },
        { [&] { r.model.transition.set (Q::TransitionType (3)); }, "/show/transition s:wipe" },
        { [&] { r.model.transitionData.set (Q::TransitionSubType (9)); }, "/show/transition_data s:barndoor-v" },
        { [&] { r.model.transitionTime.set (750); }, "/show/transition_time s:750" },
        { [&] { r.model.transitionTime.set (-20); }, "/show/transition_time s:-20" },
        { [&] { r.model.invertWipe.set (true); }, "/show/invert_wipe i:1" },
        { [&] { r.model.frameRate.set (60); }, "/show/frameRate i:60" },
        { [&] { r.model.switchingMode.set (Q::SwitchingModeType (2)); }, "/show/switchingMode s:studioLeft" },
        { [&] { r.model.videoInRec.set (true); }, "/show/videoInRec i:1" },
        { [&] { r.model.ftbEnable.set (true); }, "/show/FtbEnable i:1" },
        { [&] { r.model.hdmiOut1.set (Q::VideoOutputType (3)); }, "/show/hdmiOut/1 s:multi" },
        { [&] { r.model.hdmiOut2.set (Q::VideoOutputType (4)); }, "/show/hdmiOut/2 s:camera1" },
        { [&] { r.model.hdmiOut2.set (Q::VideoOutputType (42)); }, "/show/hdmiOut/2 s:off" },
        { [&] { r.model.usbOut1.set (Q::VideoOutputType (2)); }, "/show/usbOut/1 s:preview" },
        { [&] { r.model.logoFile.set ("logo.png"); }, "/show/logoFile s:logo.png" },
        { [&] { r.model.logoEnable.set (true); }, "/show/logoEnable i:1" },
        { [&] { r.model.logoPosition.set (Q::LogoJustification (3)); }, "/show/logoPosition i:3" },
    };

    for (const auto& row : rows)
    {
        row.change();
        EXPECT_EQ (nextSent(), row.expected);
    }

    // Values set to what they hold, and the show values that have no address, send nothing.
    r.model.showName.set ("Evening News");
    r.model.transitionTime.set (-20);
    r.model.hdmiOut2.set (Q::VideoOutputType (42));
    r.model.logoEnable.set (true);
    r.model.recordEnabled.set (true);
    r.model.liveEnabled.set (true);
    r.model.activeTimes.set ({ "00:00:01", "00:00:02" });
    r.model.showFile.set ("Other.vlzx");
    r.model.mediaPath.set ("/media");
    r.model.unsavedScene.set (true);
    r.model.previewCurrent.set (3);
    r.model.sceneTransitionStatus.set ({ 1, 2, 3, 4 });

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
        { msg ("/show/record", { 1 }), [&] { return r.model.record.value; } },
        { msg ("/show/recordEnabled", { 1 }), [&] { return r.model.recordEnabled.value; } },
        { msg ("/show/live", { 5 }), [&] { return r.model.live.value; } },
        { msg ("/show/liveEnabled", { 1 }), [&] { return r.model.liveEnabled.value; } },
        // The live time runs, the recording time stands still; stored as (recording, live).
        { msg ("/show/activeTimes", { str ("00:01:05"), str ("00:00:00") }),
          [&] { return r.model.live.value && ! r.model.record.value && r.model.activeTimes.value == std::pair<juce::String, juce::String> ("00:00:00", "00:01:05"); } },
        { msg ("/show/sceneTransitionStatus", { 1, 2, 3, 4 }),
          [&] { return r.model.sceneTransitionStatus.value == QuenlorInfo::TransitionStatusInfo { 1, 2, 3, 4 }; } },
        { msg ("/show/transition", { str ("dip") }), [&] { return r.model.transition.value == 2; } },
        { msg ("/show/transition", { str ("") }), [&] { return r.model.transition.value == 1; } },
        { msg ("/show/transition", { str ("effect") }), [&] { return r.model.transition.value == 4; } },
        { msg ("/show/transition", { str ("none") }), [&] { return r.model.transition.value == 1; } },
        { msg ("/show/transition", { str ("Wipe") }), [&] { return r.model.transition.value == 0; } },
        { msg ("/show/transition_data", { str ("box_tl") }), [&] { return r.model.transitionData.value == 4; } },
        { msg ("/show/transition_data", { str ("") }), [&] { return r.model.transitionData.value == 0; } },
        { msg ("/show/invert_wipe", { 1 }), [&] { return r.model.invertWipe.value; } },
        { msg ("/show/transition_time", { str ("  +250ms") }), [&] { return r.model.transitionTime.value == 250; } },
        { msg ("/show/transition_time", { 750 }), [&] { return r.model.transitionTime.value == 0; } },
        { msg ("/show/transition_time", { str ("99999999999") }), [&] { return r.model.transitionTime.value == 2147483647; } },
        { msg ("/show/hdmiOut/1", { str ("camera3") }), [&] { return r.model.hdmiOut1.value == 6; } },
        { msg ("/show/hdmiOut/2", { str ("preview") }), [&] { return r.model.hdmiOut2.value == 2; } },
        { msg ("/show/usbOut/1", { str ("bogus") }), [&] { return r.model.usbOut1.value == 0; } },
        { msg ("/show/switchingMode", { str ("studioRight") }), [&] { return r.model.switchingMode.value == 3; } },
        { msg ("/show/videoInRec", { 1 }), [&] { return r.model.videoInRec.value; } },
        { msg ("/show/FtbEnable", { 1 }), [&] { return r.model.ftbEnable.value; } },
        { msg ("/show/onAirMode", { str ("record") }), [&] { return r.model.onAirMode.value == 1; } },
        { msg ("/show/pvwcurrent", { str ("videoIn"), 67 }), [&] { return r.model.previewCurrent.value == 1; } },
        { msg ("/show/pvwcurrent", { str ("scene"), 3 }), [&] { return r.model.previewCurrent.value == 2; } },
        { msg ("/show/pvwcurrent", { str ("media"), 1070 }), [&] { return r.model.previewCurrent.value == 4; } },
        { msg ("/show/pvwcurrent", { str ("overlay"), 2067 }), [&] { return r.model.previewCurrent.value == 1; } },
        { msg ("/show/pvwcurrent", { str ("camera"), 5 }), [&] { return r.model.previewCurrent.value == -1; } },
        { msg ("/show/pvwcurrent", { str ("overlay"), (int) 0x80000000 }),
          [&] { return r.model.previewCurrent.value == std::numeric_limits<int>::min(); } },
        { msg ("/show/frameRate", { 25 }), [&] { return r.model.frameRate.value == 25; } },
        { msg ("/show/showfile", { str ("MyShow") }), [&] { return r.model.showFile.value == "MyShow.vlzx"; } },
        { msg ("/show/showfile", { str ("Kept.vlzx") }), [&] { return r.model.showFile.value == "Kept.vlzx"; } },
        { msg ("/show/showfile", { str ("Loud.VLZX") }), [&] { return r.model.showFile.value == "Loud.VLZX.vlzx"; } },
        { msg ("/show/showfile", { str ("Open.vlzx"), 1 }), [&] { return r.model.showFileEditable.value; } },
        { msg ("/show/showfile", { str ("Open.vlzx"), 2 }), [&] { return ! r.model.showFileEditable.value; } },
        { msg ("/show/showfile", { str ("Open.vlzx"), 1 }), [&] { return r.model.showFileEditable.value; } },
        { msg ("/show/showfile", { str ("Open.vlzx") }), [&] { return ! r.model.showFileEditable.value; } },
        { msg ("/show/unsavedScene", { 1 }), [&] { return r.model.unsavedScene.value; } },
        { msg ("/show/unsavedScene", { 2 }), [&] { return ! r.model.unsavedScene.value; } },
        { msg ("/show/mediaPath", { str ("/media/usb"), 1 }), [&] { return r.model.mediaPath.value == "/media/usb" && r.model.mediaPathState.value; } },
        { msg ("/show/mediaPath", { str ("/media/sd") }), [&] { return r.model.mediaPath.value == "/media/sd" && ! r.model.mediaPathState.value; } },
        { msg ("/show/name", { str ("Evening") }), [&] { return r.model.showName.value == "Evening"; } },
        { msg ("/show/name", { str ("") }), [&] { return r.model.showName.value == "Default"; } },
        { msg ("/show/logoFile", { str ("logo.png") }), [&] { return r.model.logoFile.value == "logo.png"; } },
        { msg ("/show/logoEnable", { 1 }), [&] { return r.model.logoEnable.value; } },
        { msg ("/show/logoPosition", { 2 }), [&] { return r.model.logoPosition.value == 2; } },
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
    log.watch (remote->model.transition, "transition");

    console.report ("/show/transition", { str ("stinger") });
    routed();
    EXPECT_EQ (log.entries, (std::vector<std::string> { "transition~", "transition" }));

    remote->model.transition.set (QuenlorInfo::TransitionType (0));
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
