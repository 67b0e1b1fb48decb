#include "devices/videoconsole/osc/VideoConsoleLink.h"
#include "support/EmissionLog.h"

using testsupport::EmissionLog;

TEST (VideoConsoleRemoteControl, BuildingAndConnectingSendNothingAndDisconnectingEndsTheStream)
{
    peers::SimulatedVideoConsole console;
    ASSERT_TRUE (console.start());

    auto remote = std::make_unique<QuenlorOscRemoteControl>();
    EXPECT_FALSE (remote->connect()) << "no host yet";
    EXPECT_FALSE (remote->oscConnection.isConnected());

    EmissionLog names;
    names.watch (remote->model.deviceSettings.deviceName, "deviceName");
    remote->setAddress ("Studio console", console.getAddress());
    EXPECT_EQ (remote->model.deviceSettings.deviceName.value, "Studio console");
    EXPECT_TRUE (names.entries.empty()) << "the name is stored without notifying";

    std::vector<Osc::Connection::Status> statuses;
    auto watch = remote->oscConnection.statusChanged.connect ([&] (Osc::Connection::Status s) { statuses.push_back (s); });

    ASSERT_TRUE (remote->connect());
    ASSERT_TRUE (console.acceptClient());
    EXPECT_TRUE (remote->connect()) << "an open link stays as it is";
    EXPECT_TRUE (console.nothingReceivedWithin (300));
    EXPECT_FALSE (console.clientHasClosed());
    EXPECT_EQ (console.receivedCount(), 0u);

    remote->disconnect();
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return console.clientHasClosed(); }));
    ASSERT_FALSE (statuses.empty());
    EXPECT_EQ (statuses.back(), Osc::Connection::Status::Disconnected) << "the closing is announced";

    remote->model.showName.set ("After the link closed");
    EXPECT_FALSE (remote->sendMessage ("/device/refresh"));
    EXPECT_EQ (console.receivedCount(), 0u);
}

TEST (VideoConsoleRemoteControl, TheDefaultLayerPlacementIsReplacedWhole)
{
    auto remote = std::make_unique<QuenlorOscRemoteControl>();
    EXPECT_EQ (remote->defaultLayerScale, 0.25f);
    EXPECT_EQ (remote->defaultLayerX, 96);
    EXPECT_EQ (remote->defaultLayerY, 756);

    remote->setDefaultLayerTransform (0.5f, 0, 0);
    EXPECT_EQ (remote->defaultLayerScale, 0.5f);
    EXPECT_EQ (remote->defaultLayerX, 0);
    EXPECT_EQ (remote->defaultLayerY, 0);
}

//==============================================================================
using VideoConsoleRouting = VideoConsoleLink;

TEST_F (VideoConsoleRouting, EveryRowTakesItsMessagesInOrder)
{
    auto& r = *remote;
    EmissionLog log;
    log.watch (r.model.targetLocked, "targetLocked");
    log.watch (r.model.pipLayoutsText, "pipLayoutsText");
    log.watch (r.model.showName, "showName");
    log.watch (r.model.wifiAccessPoints, "wifiAccessPoints");
    log.watch (r.model.menuSelected, "menuSelected");
    log.watch (r.model.uiButtonMode, "uiButtonMode");
    log.watch (r.model.deviceSettings.deviceName, "deviceName");

    using Names = std::vector<std::string>;
    const auto changed = [] (const char* name) { return Names { std::string (name) + "~", name }; };

    const struct Row
    {
        juce::OSCMessage message;
        bool handled;
        Names emissions;
        std::function<bool()> holds;
    } rows[] = {
        { msg ("/meters/values", { 0.5f, 0.25f }), true, {}, {} },
        { msg ("/device/target_locked", { 2 }), true, changed ("targetLocked"), [&] { return r.model.targetLocked.value == 2; } },
        { msg ("/device/target_locked", { 1.0f }), true, changed ("targetLocked"), [&] { return r.model.targetLocked.value == 0; } },
        { msg ("/ndistreams", { str ("Camera"), 1 }), true, {}, [&] { return r.model.ndiStreams.value.empty(); } },
        { msg ("/show", { str ("<VlzShow name=\"Other\"/>") }), true, changed ("showName"), [&] { return r.model.showName.value == "Other"; } },
        { msg ("/show"), true, changed ("showName"), [&] { return r.model.showName.value == "Default"; } },
        { msg ("/pipLayouts", { str ("<PipLayouts/>") }), true, changed ("pipLayoutsText"), [&] { return r.model.pipLayoutsText.value == "<PipLayouts/>"; } },
        { msg ("/pipLayouts", { 3 }), true, changed ("pipLayoutsText"), [&] { return r.model.pipLayoutsText.value.isEmpty(); } },
        { msg ("/show/name", { str ("Evening") }), true, changed ("showName"), [&] { return r.model.showName.value == "Evening"; } },
        { msg ("/showlist/1", { str ("A"), str ("d1"), str ("x"), str ("y") }), true, {}, {} },
        // Only "/show/" itself is the show family's prefix.
        { msg ("/showXname", { str ("Not a show key") }), false, {}, {} },
        { msg ("/diskStatus/1/disk", { str ("USB"), str ("Stick"), str ("10"), str ("5") }), true, {}, [&] { return r.model.recordingsStorage.present.value; } },
        { msg ("/diskStatus/0/disk", { str ("USB"), str ("Stick"), str ("10"), str ("5") }), false, {}, {} },
        { msg ("/device/wired/dhcp"), true, {}, {} },
        { msg ("/device/name", { str ("Console") }), true, changed ("deviceName"), [&] { return r.model.deviceSettings.deviceName.value == "Console"; } },
        { msg ("/videoIn/1/name", { str ("Camera") }), true, {}, [&] { return r.model.videoInputs[0].name.value == "Camera"; } },
        { msg ("/videoIn/7/name", { str ("Camera") }), false, {}, {} },
        { msg ("/audioSource/1/level", { 7 }), true, {}, [&] { return r.model.audioSources[0].level.value == 7; } },
        { msg ("/audio_settings/usb_multi", { 2 }), true, {}, [&] { return (int) r.model.audioSettings.usbMulti.value == 2; } },
        { msg ("/logs/state", { 1 }), true, {}, [&] { return (int) r.model.logsState.value == 1; } },
        { msg ("/wifiAPs/clear"), true, {}, {} },
        { msg ("/menuSelected", { str ("Audio") }), true, changed ("menuSelected"), [&] { return r.model.menuSelected.value == "Audio"; } },
        { msg ("/menuSelected"), true, changed ("menuSelected"), [&] { return r.model.menuSelected.value.isEmpty(); } },
        { msg ("/uiButtonMode", { 3 }), true, changed ("uiButtonMode"), [&] { return r.model.uiButtonMode.value == 3; } },
        { msg ("/uiButtonMode"), true, changed ("uiButtonMode"), [&] { return r.model.uiButtonMode.value == 0; } },
        { msg ("/mediameta", { str ("clip.mp4"), str ("{}") }), true, {}, [&] { return r.model.mediaMetaData.value.size() == 1; } },
        { msg ("/developer/trace", { 1 }), true, {}, {} },
        { msg ("/Show/name", { str ("Capitals") }), false, {}, {} },
        { msg ("/unknown/address"), false, {}, {} },
    };

    for (const auto& row : rows)
    {
        const auto what = Console::describe (row.message);
        log.entries.clear();

        ASSERT_TRUE (console.report (row.message));
        routed();

        EXPECT_EQ (log.entries, row.emissions) << what;

        if (row.holds)
        {
            EXPECT_TRUE (row.holds()) << what;
        }

        // The flag the routing gives, asked again with the same message (nothing changes the
        // second time).
        EXPECT_EQ (r.handleOscMessage (row.message), row.handled) << what;
    }

    EXPECT_TRUE (quiet()) << "nothing went back to the console";
}

TEST_F (VideoConsoleRouting, AWifiScanFillsTheListOneEntryPerNetwork)
{
    auto& r = *remote;
    int completed = 0;
    auto c = r.model.wifiScanComplete.connect ([&] { ++completed; });

    using AP = QuenlorInfo::WifiAccessPoint;

    console.sendBurst ({
        msg ("/wifiAPs/clear"),
        msg ("/wifiAPs/entry", { str ("Home"), 1, 80, 0, 1 }),
        msg ("/wifiAPs/entry", { str ("Home"), 0, 40, 7, 0 }),   // the same network again
        msg ("/wifiAPs/entry", { str ("Cafe") }),                // one argument only
        msg ("/wifiAPs/entry", { str ("Library"), 1.0f, 55, 0, 9 }),
    });
    routed();

    const std::vector<AP> expected {
        { "Home", false, false, 0.4f },
        { "Cafe", false, false, 0.0f },
        { "Library", false, true, 0.55f },
    };
    EXPECT_EQ (r.model.wifiAccessPoints.value, expected);

    console.report ("/wifiAPs/scanComplete");
    routed();
    EXPECT_EQ (completed, 1);
    EXPECT_EQ (r.model.wifiAccessPoints.value, expected) << "the end of a scan leaves the list as it is";

    console.sendBurst ({ msg ("/wifiAPs/clear"), msg ("/wifiAPs/entry", { str ("Office"), 1, 100, 0, 0 }) });
    routed();
    EXPECT_EQ (r.model.wifiAccessPoints.value, (std::vector<AP> { { "Office", true, false, 1.0f } }));

    EXPECT_TRUE (quiet());
}

//==============================================================================
using SimulatedVideoConsoleAnswers = VideoConsoleLink;

TEST_F (SimulatedVideoConsoleAnswers, TheHandshakeRequestsAndFallsSilentOnRequest)
{
    ASSERT_TRUE (remote->sendMessage ("/pipLayouts"));
    ASSERT_TRUE (until ([&] { return remote->model.pipLayoutsText.value == Console::defaultLayoutsXml(); }));

    seen.clear();
    ASSERT_TRUE (remote->sendMessage ("/device/timeGet"));
    ASSERT_TRUE (remote->sendMessage ("/show"));
    ASSERT_TRUE (until ([&] { return seen.size() == 4; }));

    EXPECT_EQ (Console::describe (seen[0]), "/device/timeDateTime i:31 i:11 i:2024 i:23 i:59 i:58");
    EXPECT_EQ (Console::describe (seen[1]), "/device/time24H i:1");
    EXPECT_EQ (Console::describe (seen[2]), "/device/time_zone i:0");
    EXPECT_EQ (Console::describe (seen[3]), "/show s:" + Console::defaultShowXml());

    EXPECT_EQ (nextSent(), "/pipLayouts");
    EXPECT_EQ (nextSent(), "/device/timeGet");
    EXPECT_EQ (nextSent(), "/show");

    console.setSilent (true);
    remote->model.pipLayoutsText.set ({});
    seen.clear();
    ASSERT_TRUE (remote->sendMessage ("/pipLayouts"));
    EXPECT_EQ (nextSent(), "/pipLayouts") << "a silent console still records";
    routed();
    EXPECT_EQ (seen.size(), 1u) << "only the barrier came back";
    EXPECT_TRUE (remote->model.pipLayoutsText.value.isEmpty());
}
