#include "devices/videoconsole/osc/VideoConsoleLink.h"
#include "support/EmissionLog.h"
#include "support/WorkCost.h"

#include <cstdlib>
#include <ctime>

using DeviceStateOverOsc = VideoConsoleLink;

namespace
{
    /** Pins the process's time zone for one test and restores it after. */
    struct PinnedTimeZone
    {
        explicit PinnedTimeZone (const char* zone)
        {
            if (const auto* old = std::getenv ("TZ"))
                previous = old;

            ::setenv ("TZ", zone, 1);
            ::tzset();
        }

        ~PinnedTimeZone()
        {
            if (previous.empty())
                ::unsetenv ("TZ");
            else
                ::setenv ("TZ", previous.c_str(), 1);

            ::tzset();
        }

        std::string previous;
    };
}

TEST_F (DeviceStateOverOsc, EveryChangeSendsItsMessages)
{
    auto& r = *remote;
    auto& d = r.model.deviceSettings;
    using Q = QuenlorInfo;

    const struct
    {
        std::function<void()> change;
        std::vector<juce::String> expected;
    } rows[] = {
        { [&] { d.deviceName.set ("Studio"); }, { "/device/name s:Studio" } },
        { [&] { d.time24H.set (true); }, { "/device/time24H i:1" } },
        { [&] { d.timeZone.set (-5); }, { "/device/time_zone i:-5" } },
        { [&] { d.brightness.set (55.9f); }, { "/device/brightness/display i:55", "/device/brightness/buttons i:55" } },
        { [&] { d.brightness.set (-0.5f); }, { "/device/brightness/display i:0", "/device/brightness/buttons i:0" } },
        { [&] { d.brightness.set (1.0e12f); },
          { "/device/brightness/display i:2147483647", "/device/brightness/buttons i:2147483647" } },
        { [&] { d.brightness.set (std::numeric_limits<float>::quiet_NaN()); },
          { "/device/brightness/display i:0", "/device/brightness/buttons i:0" } },
        { [&] { d.pipLayout.pipLayoutType.set (2); }, { "/device/pipLayout/type i:3" } },
        { [&] { d.updateMode.set (Q::VlzUpdateMode (2)); }, { "/device/updateMode i:2" } },
        { [&] { d.usb1Role.set (Q::UsbRoleType (1)); }, { "/device/usb1Role i:1" } },
        { [&] { r.model.wifiEnabled.set (true); }, { "/wifiAPs/enable" } },
        { [&] { r.model.wifiEnabled.set (false); }, { "/wifiAPs/disable" } },
        { [&] { r.model.btDiscover.set (true); }, { "/device/bt/discover i:1" } },
        { [&] {
             auto s = r.model.dhcpInfo.value;
             s.mode = 1;
             s.address = "10.0.0.5";
             s.gateway = "10.0.0.1";
             s.dns1 = "10.0.0.2";
             s.dns2 = "10.0.0.3";
             r.model.dhcpInfo.set (s);
         },
          { "/device/wired/static s:10.0.0.5 s:255.255.255.0 s:10.0.0.1 s:10.0.0.2 s:10.0.0.3" } },
        { [&] {
             auto s = r.model.dhcpInfo.value;
             s.mode = 0;
             r.model.dhcpInfo.set (s);
         },
          { "/device/wired/dhcp" } },
    };

    for (const auto& row : rows)
    {
        row.change();

        for (const auto& expected : row.expected)
            EXPECT_EQ (nextSent(), expected);
    }

    // Receive-only values go nowhere.
    d.fan.set (20);
    r.model.wifiStatus.set (QuenlorTypes::connected);
    r.model.wiredStatus.set (QuenlorTypes::connected);
    EXPECT_TRUE (quiet());
}

TEST_F (DeviceStateOverOsc, TheClockGoesBothWaysInLocalTime)
{
    PinnedTimeZone zone ("XST-3");   // three hours ahead of UTC, without daylight saving
    auto& clock = remote->model.deviceSettings.timeDateTime;

    console.report ("/device/timeDateTime", { 31, 11, 2024, 23, 59, 58 });
    routed();

    // 31 December 2024 23:59:58 at UTC+3.
    EXPECT_EQ (clock.value.toMilliseconds(), juce::int64 (1735678798) * 1000);

    // Numbers outside their fields are kept inside them.
    console.report ("/device/timeDateTime", { (int) 0x80000000, 99, (int) 0x80000000, 24, -1, 75 });
    routed();
    EXPECT_EQ (clock.value, juce::Time (1970, 11, 1, 23, 0, 59, 0, true));

    clock.set (juce::Time (juce::int64 (1735678798) * 1000 + 1000));
    EXPECT_EQ (nextSent(), "/device/timeDateTime i:31 i:11 i:2024 i:23 i:59 i:59");
    EXPECT_TRUE (quiet());
}

TEST_F (DeviceStateOverOsc, EveryReportReachesTheModelAndOnlyTheWifiFlagIsEchoed)
{
    auto& r = *remote;
    auto& d = r.model.deviceSettings;
    using Elements = std::map<int, QuenlorInfo::PipLayoutElement>;

    const struct
    {
        juce::OSCMessage report;
        bool handled;
        std::function<bool()> holds;
    } rows[] = {
        { msg ("/device/name", { str ("Console 2") }), true, [&] { return d.deviceName.value == "Console 2"; } },
        { msg ("/device/time_zone", { 2 }), true, [&] { return d.timeZone.value == 2; } },
        { msg ("/device/time24H", { 1 }), true, [&] { return d.time24H.value; } },
        { msg ("/device/brightness/buttons", { 40 }), true, [&] { return d.brightness.value == 40.0f; } },
        { msg ("/device/brightness/display", { 90 }), true, [&] { return d.brightness.value == 40.0f; } },
        { msg ("/device/fanSpeed", { 80 }), true, [&] { return d.fan.value == 80; } },
        { msg ("/device/usb1Role", { 2 }), true, [&] { return d.usb1Role.value == 2; } },
        { msg ("/device/updateMode", { 1 }), true, [&] { return d.updateMode.value == 1; } },

        // Wired: three int32 addresses when up, nothing when down.
        { msg ("/device/wired/status", { (int) 0xc0a80102, (int) 0xffffff00, (int) 0xc0a80101 }), true,
          [&] {
              return r.model.wiredAddress.value == "192.168.1.2" && r.model.wiredNetmask.value == "255.255.255.0"
                  && r.model.wiredGateway.value == "192.168.1.1" && r.model.wiredStatus.value == QuenlorTypes::connected;
          } },
        { msg ("/device/wired/status"), true,
          [&] { return r.model.wiredAddress.value.isEmpty() && r.model.wiredGateway.value.isEmpty() && r.model.wiredStatus.value == 0; } },
        { msg ("/device/wired/static", { str ("10.1.1.9"), str ("255.0.0.0"), str ("10.1.1.1"), str ("1.1.1.1"), str ("") }), true,
          [&] { return r.model.dhcpInfo.value.mode == 1 && r.model.dhcpInfo.value.address == "10.1.1.9" && r.model.dhcpInfo.value.dns1 == "1.1.1.1"; } },
        { msg ("/device/wired/dhcp"), true, [&] { return r.model.dhcpInfo.value.mode == 0 && r.model.dhcpInfo.value.address == "10.1.1.9"; } },

        // Wi-Fi: joining wins over an address.
        { msg ("/device/wifi/status", { (int) 0x0a000002, 0, 0, 0, 0, 1, str ("Home"), 0 }), true,
          [&] { return r.model.wifiStatus.value == QuenlorTypes::connecting && r.model.wifiSsid.value == "Home" && r.model.wifiAddress.value.isEmpty(); } },
        { msg ("/device/wifi/status", { (int) 0x0a000002, 0, 0, 0, 0, 0, str ("Home"), 0 }), true,
          [&] { return r.model.wifiStatus.value == QuenlorTypes::connected && r.model.wifiAddress.value == "10.0.0.2"; } },
        { msg ("/device/wifi/status"), true,
          [&] { return r.model.wifiStatus.value == 0 && r.model.wifiSsid.value.isEmpty() && r.model.wifiAddress.value.isEmpty(); } },

        { msg ("/device/usbtether/status", { 1 }), true, [&] { return r.model.usbTetherStatus.value == QuenlorTypes::connected; } },
        { msg ("/device/usb2/status", { 1 }), true, [&] { return r.model.usb2Status.value == QuenlorTypes::connected; } },
        { msg ("/device/usb2/status", { 2 }), true, [&] { return r.model.usb2Status.value == 0; } },

        // Bluetooth: the paired name only with a first text; the PIN always.
        { msg ("/device/bt/status", { str ("paired"), str ("Phone"), str ("1234") }), true,
          [&] { return r.model.btName.value == "Phone" && r.model.btPin.value == "1234"; } },
        { msg ("/device/bt/status", { str (""), str ("Phone"), str ("") }), true,
          [&] { return r.model.btName.value.isEmpty() && r.model.btPin.value.isEmpty(); } },
        { msg ("/device/bt/discover", { 1 }), true, [&] { return r.model.btDiscover.value; } },

        { msg ("/device/buttons/111/flash", { 5 }), true, [&] { return r.model.buttons[111].flash.value; } },
        { msg ("/device/buttons/0/colour", { 7 }), true, [&] { return r.model.buttons[0].colour.value == 7; } },
        { msg ("/device/buttons/112/flash", { 1 }), true, [&] { return true; } },
        { msg ("/device/buttons/-1/colour", { 1 }), true, [&] { return true; } },
        { msg ("/device/buttons/numColumns", { 8 }), true, [&] { return true; } },
        { msg ("/device/buttons/3/blink", { 1 }), false, [&] { return ! r.model.buttons[3].flash.value; } },

        { msg ("/device/pipLayout/2/element", { str ("mediaButton"), str ("Clip") }), true,
          [&] { return d.pipLayout.pipLayouts.value == Elements { { 1, { 2, "Clip" } } }; } },
        { msg ("/device/pipLayout/1/element", { str ("hdmi"), str ("Cam") }), true,
          [&] { return d.pipLayout.pipLayouts.value.at (0) == QuenlorInfo::PipLayoutElement { 1, "Cam" }; } },
        { msg ("/device/pipLayout/3/element", { str ("projector"), str ("P") }), true,
          [&] { return d.pipLayout.pipLayouts.value.at (2).kind == 0; } },
        { msg ("/device/pipLayout/0/element", { str ("hdmi"), str ("Zero") }), false,
          [&] { return d.pipLayout.pipLayouts.value.size() == 3; } },
        { msg ("/device/pipLayout/element", { str ("hdmi"), str ("None") }), true,
          [&] { return d.pipLayout.pipLayouts.value.size() == 3; } },
        { msg ("/device/pipLayout/type", { 1 }), true,
          [&] { return d.pipLayout.pipLayoutType.value == 0 && d.pipLayout.pipLayouts.value.empty(); } },

        { msg ("/device/somethingNew", { 1 }), true, [&] { return true; } },
    };

    for (const auto& row : rows)
    {
        ASSERT_TRUE (console.report (row.report));
        routed();
        EXPECT_TRUE (row.holds()) << Console::describe (row.report);
        EXPECT_EQ (r.handleOscMessage (row.report), row.handled) << Console::describe (row.report);
    }

    EXPECT_TRUE (quiet()) << "no device report is sent back";

    // The Wi-Fi flag is the one value the console hears back, once per change.
    console.report ("/device/wifi/status", { 0, 0, 0, 0, 0, 0, str (""), 1 });
    routed();
    EXPECT_TRUE (r.model.wifiEnabled.value);
    EXPECT_EQ (nextSent(), "/wifiAPs/enable");

    console.report ("/device/wifi/status", { 0, 0, 0, 0, 0, 0, str (""), 1 });
    routed();
    EXPECT_TRUE (quiet());
}

TEST_F (DeviceStateOverOsc, AWifiScanAnswersWithTheListOfNetworks)
{
    console.setWifiNetworks ({ { "Home", true, 80, true }, { "Cafe", false, 35, false } });
    int completed = 0;
    auto c = remote->model.wifiScanComplete.connect ([&] { ++completed; });

    remote->model.wifiScan();
    EXPECT_EQ (nextSent(), "/wifiAPs/scan");
    ASSERT_TRUE (until ([&] { return completed == 1; }));

    const std::vector<QuenlorInfo::WifiAccessPoint> expected { { "Home", true, true, 0.8f }, { "Cafe", false, false, 0.35f } };
    EXPECT_EQ (remote->model.wifiAccessPoints.value, expected);
}

TEST_F (DeviceStateOverOsc, ListReportsChangeTheirListsInPlaceAndListenersHearEachRealChangeOnce)
{
    auto& r = *remote;
    auto& elements = r.model.deviceSettings.pipLayout.pipLayouts;
    using Points = std::vector<QuenlorInfo::WifiAccessPoint>;
    using Elements = std::map<int, QuenlorInfo::PipLayoutElement>;

    testsupport::EmissionLog log;
    log.watch (r.model.wifiAccessPoints, "points");
    log.watch (elements, "elements");

    // A listener of the before-change signal still finds the old list stored.
    int staleBeforeChange = 0;
    auto a = r.model.wifiAccessPoints.changing.connect ([&] (const Points& next) { staleBeforeChange += next != r.model.wifiAccessPoints.value ? 1 : 0; });
    auto b = elements.changing.connect ([&] (const Elements& next) { staleBeforeChange += next != elements.value ? 1 : 0; });

    const auto ap = [] (const char* ssid, int flagged, int strength, int secured) {
        return msg ("/wifiAPs/ap", { str (ssid), flagged, strength, 0, secured });
    };

    const auto element = [] (int number, const char* kind, const char* name) {
        return msg ("/device/pipLayout/" + juce::String (number) + "/element", { str (kind), str (name) });
    };

    const struct
    {
        juce::OSCMessage report;
        Points points;
        Elements elements;
        std::vector<std::string> heard;
    } rows[] = {
        { msg ("/wifiAPs/clear"), {}, {}, {} },
        { ap ("Home", 1, 80, 1), { { "Home", true, true, 0.8f } }, {}, { "points~", "points" } },
        { ap ("Cafe", 0, 35, 0), { { "Home", true, true, 0.8f }, { "Cafe", false, false, 0.35f } }, {}, { "points~", "points" } },
        // A known name is replaced where it stands; the same entry again changes nothing.
        { ap ("Home", 0, 60, 1), { { "Home", false, true, 0.6f }, { "Cafe", false, false, 0.35f } }, {}, { "points~", "points" } },
        { ap ("Home", 0, 60, 1), { { "Home", false, true, 0.6f }, { "Cafe", false, false, 0.35f } }, {}, {} },
        { ap ("home", 0, 1, 0), { { "Home", false, true, 0.6f }, { "Cafe", false, false, 0.35f }, { "home", false, false, 0.01f } }, {}, { "points~", "points" } },
        { msg ("/wifiAPs/clear"), {}, {}, { "points~", "points" } },

        { element (2, "mediaButton", "Clip"), {}, { { 1, { 2, "Clip" } } }, { "elements~", "elements" } },
        { element (1, "hdmi", "Cam"), {}, { { 0, { 1, "Cam" } }, { 1, { 2, "Clip" } } }, { "elements~", "elements" } },
        { element (1, "hdmi", "Cam"), {}, { { 0, { 1, "Cam" } }, { 1, { 2, "Clip" } } }, {} },
        { element (2, "image", "Logo"), {}, { { 0, { 1, "Cam" } }, { 1, { 3, "Logo" } } }, { "elements~", "elements" } },
        { msg ("/device/pipLayout/type", { 2 }), {}, {}, { "elements~", "elements" } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (Console::describe (row.report).toStdString());
        log.entries.clear();
        EXPECT_TRUE (r.handleOscMessage (row.report));
        EXPECT_EQ (r.model.wifiAccessPoints.value, row.points);
        EXPECT_EQ (elements.value, row.elements);
        EXPECT_EQ (log.entries, row.heard);
    }

    // An element the application sets goes out and is written in at once, heard once.
    log.entries.clear();
    r.model.deviceSettings.pipLayout.pipLayoutElementEdit (std::pair<int, QuenlorInfo::PipLayoutElement> { 4, { 1, "Guest" } });
    EXPECT_EQ (nextSent(), "/device/pipLayout/5/element s:videoInput s:Guest");
    EXPECT_EQ (elements.value, (Elements { { 4, { 1, "Guest" } } }));
    EXPECT_EQ (log.entries, (std::vector<std::string> { "elements~", "elements" }));

    r.model.deviceSettings.pipLayout.pipLayoutElementEdit (std::pair<int, QuenlorInfo::PipLayoutElement> { 4, { 1, "Guest" } });
    EXPECT_EQ (nextSent(), "/device/pipLayout/5/element s:videoInput s:Guest") << "the command is sent again";
    EXPECT_EQ (log.entries.size(), 2u) << "an unchanged element is not heard again";

    EXPECT_EQ (staleBeforeChange, 10) << "every before-change notice came before the store";

    // A list replaced elsewhere (through the mirror, say) is the one a later report updates.
    for (const auto* name : { "Home", "Cafe" })
        r.handleOscMessage (ap (name, 0, 50, 0));

    r.model.wifiAccessPoints.set ({ { "Office", false, true, 0.5f }, { "Lab", false, false, 0.2f } });
    r.handleOscMessage (ap ("Lab", 1, 90, 1));
    r.handleOscMessage (ap ("Cafe", 0, 40, 0));
    EXPECT_EQ (r.model.wifiAccessPoints.value, (Points { { "Office", false, true, 0.5f }, { "Lab", true, true, 0.9f }, { "Cafe", false, false, 0.4f } }));
}

TEST_F (DeviceStateOverOsc, LongListsGrowInTimeProportionalToTheirLength)
{
    // A listener of the changed signal only, as the mirror model is: it is told the whole
    // list each time, while the list itself grows where it is.
    auto& r = *remote;
    auto& elements = r.model.deviceSettings.pipLayout.pipLayouts;
    size_t lastPoints = 0, lastElements = 0;
    auto a = r.model.wifiAccessPoints.changed.connect ([&] (const std::vector<QuenlorInfo::WifiAccessPoint>& list) { lastPoints = list.size(); });
    auto b = elements.changed.connect ([&] (const std::map<int, QuenlorInfo::PipLayoutElement>& map) { lastElements = map.size(); });

    constexpr int count = 6000;
    std::vector<juce::OSCMessage> points, items;

    for (int i = 0; i < count; ++i)
    {
        // Names that differ from their first letter, as networks' names do.
        const auto name = juce::String::toHexString ((juce::int64) i * 2654435761LL) + " net";
        points.push_back (msg ("/wifiAPs/ap", { name, 0, i % 100, 0, 1 }));
        items.push_back (msg ("/device/pipLayout/" + juce::String (i + 1) + "/element", { str ("hdmi"), name }));
    }

    // The processor time of the thread that handles them, against budgets set on the
    // development machine and scaled by this machine's speed in this run.
    const auto timeOf = [&] (const std::vector<juce::OSCMessage>& reports) {
        return testsupport::measureWork ([&] {
                   for (const auto& m : reports)
                       r.handleOscMessage (m);
               })
            .threadMilliseconds;
    };

    const auto pointsMs = timeOf (points);
    const auto elementsMs = timeOf (items);
    EXPECT_EQ (lastPoints, (size_t) 256) << "the strongest networks, as many as a scan is given places";
    EXPECT_EQ (lastElements, (size_t) count);
    EXPECT_LT (pointsMs, testsupport::scaledBudgetMs (300.0));
    EXPECT_LT (elementsMs, testsupport::scaledBudgetMs (100.0));
}
