// The video console's device object against a simulated console on loopback: the handshake,
// its watchdog, the followers of the connection, buttons and the model values it keeps.
// Discovery is played offline (its table fed by hand), so nothing here broadcasts.

#include "devices/videoconsole/device/Quenlor.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "peers/SimulatedVideoConsole.h"
#include "support/LogLines.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
    using Console = peers::SimulatedVideoConsole;

    std::unique_ptr<QuenlorDevices> offlineDiscovery()
    {
        QuenlorDevices::Options options;
        options.interfaces = [] { return std::vector<NetworkAdapters::InterfaceAddress>(); };
        return std::make_unique<QuenlorDevices> (options);
    }

    bool waitUntil (const std::function<bool()>& condition, int ms = (int) testsupport::eventTimeout.count())
    {
        return testsupport::runMessageLoopUntil (condition, std::chrono::milliseconds (ms));
    }
}

class QuenlorDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        discovery = offlineDiscovery();
        ASSERT_TRUE (console.start());
        announce (console);
        device = makeDevice (console);
    }

    void TearDown() override
    {
        device.reset();
        discovery.reset();
    }

    void announce (Console& c)
    {
        discovery->applyReplies ({ { c.getAddress(), "<ZorvDevice name=\"Desk console\" serial_no=\"SN-" + c.getAddress() + "\"/>", 3 } });
    }

    std::unique_ptr<Quenlor> makeDevice (Console& c)
    {
        auto d = std::make_unique<Quenlor> (nullptr, discovery.get(), Quenlor::Settings {});
        d->connectionEstablished.connect ([this] { ++established; });
        d->connectionError.connect ([this] (const juce::String& m) { errors.add (m); });
        d->deviceId.set (QuenlorDevices::parseIPv4 (c.getAddress()));
        return d;
    }

    /** The next request the console received, as Console::describe writes it. */
    static juce::String nextRequest (Console& c)
    {
        const auto r = c.nextMessage (5000);
        return r.has_value() ? Console::describe (r->message) : juce::String ("(nothing)");
    }

    void connectAndAccept (Quenlor& d, Console& c)
    {
        d.connectRequest();
        ASSERT_TRUE (c.acceptClient());
    }

    Console console;
    std::unique_ptr<QuenlorDevices> discovery;
    std::unique_ptr<Quenlor> device;
    int established = 0;
    juce::StringArray errors;
};

TEST_F (QuenlorDevice, HandshakeSendsTheFourRequestsInOrderAndTheLayoutsReplyConnects)
{
    EXPECT_EQ (device->host, console.getAddress());
    EXPECT_EQ (device->model.deviceSettings.deviceName.get(), "Desk console");
    EXPECT_EQ (device->address.get(), console.getAddress());

    connectAndAccept (*device, console);
    EXPECT_TRUE (device->isConnecting());

    for (const auto* expected : { "/device/refresh", "/device/timeGet", "/show", "/pipLayouts" })
        EXPECT_EQ (nextRequest (console), expected);

    ASSERT_TRUE (waitUntil ([&] { return device->isConnected.get(); }));
    EXPECT_EQ (established, 1);
    EXPECT_FALSE (device->isConnecting());
    EXPECT_TRUE (device->connected.get()) << "the SFTP thread follows the connection";
    EXPECT_TRUE (device->metersEnabled.get()) << "the meters follow the connection";

    // The first layout's second rectangle is the default picture-in-picture placement.
    ASSERT_FALSE (device->groups.empty());
    EXPECT_EQ (device->defaultLayerScale, 0.25f);
    EXPECT_EQ (device->defaultLayerX, 96);
    EXPECT_EQ (device->defaultLayerY, 756);
    EXPECT_TRUE (errors.isEmpty());
}

TEST_F (QuenlorDevice, SecondRectangleSetsTheDefaultsAndAnIdenticalReplyConnectsAgain)
{
    console.setLayoutsXml (R"(<L><LayoutGroup name="g"><Layout><Rectangle/><Rectangle left="1440" top="60" scale="30"/></Layout></LayoutGroup></L>)");
    connectAndAccept (*device, console);
    ASSERT_TRUE (waitUntil ([&] { return established == 1; }));
    EXPECT_EQ (device->defaultLayerScale, 0.3f);
    EXPECT_EQ (device->defaultLayerX, 1440);
    EXPECT_EQ (device->defaultLayerY, 60);

    // The request empties the stored text first, so the same catalogue completes this one too.
    device->connectRequest();
    ASSERT_TRUE (waitUntil ([&] { return established == 2; }));
    EXPECT_TRUE (device->isConnected.get());
    EXPECT_EQ (device->model.pipLayoutsText.get().isNotEmpty(), true);

    // A layouts text outside a handshake changes nothing.
    const auto groupsBefore = device->groups.size();
    device->model.pipLayoutsText.set ("<L/>");
    EXPECT_EQ (device->groups.size(), groupsBefore);
    EXPECT_EQ (established, 2);
}

TEST_F (QuenlorDevice, ASecondRectangleThatCannotBePlacedIsRefusedWithALogLineAndThePreviousPlacementKept)
{
    struct Case
    {
        const char* secondRectangle;
        bool placed;
        float scale;
        int left, top;
    };

    const Case cases[] {
        { R"(left="1440" top="60" scale="30")", true, 0.3f, 1440, 60 },
        { R"(scale="2147483647")", false, 0.3f, 1440, 60 },   // 21 million times the frame
        { R"(scale="0")", false, 0.3f, 1440, 60 },
        { R"(scale="-50" left="10" top="10")", false, 0.3f, 1440, 60 },
        { R"(scale="101")", false, 0.3f, 1440, 60 },
        { R"(left="1920" scale="25")", false, 0.3f, 1440, 60 },
        { R"(top="-1" scale="25")", false, 0.3f, 1440, 60 },
        { R"(left="0" top="0" scale="100")", true, 1.0f, 0, 0 },
        { R"(left="1919" top="1079" scale="1")", true, 0.01f, 1919, 1079 },
    };

    connectAndAccept (*device, console);
    ASSERT_TRUE (waitUntil ([&] { return established == 1; }));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.secondRectangle);
        console.setLayoutsXml (juce::String ("<L><LayoutGroup><Layout><Rectangle/><Rectangle ") + c.secondRectangle
                               + "/></Layout></LayoutGroup></L>");
        testsupport::LogLines log;
        const auto before = established;
        device->connectRequest();
        ASSERT_TRUE (waitUntil ([&] { return established == before + 1; })) << "the handshake completes either way";

        EXPECT_EQ (device->defaultLayerScale, c.scale);
        EXPECT_EQ (device->defaultLayerX, c.left);
        EXPECT_EQ (device->defaultLayerY, c.top);
        EXPECT_EQ (log.lines.size(), c.placed ? 0 : 1) << log.text();
    }

    // A two-layer scene gets the placement that was kept.
    device->model.addTemplateScene (0);
    QuenlorTypes::TransformInfo expected;
    expected.target = { 1919, 1079, 19, 10 };
    EXPECT_EQ (device->model.scenes[0].layers[0].transform.value, expected);
}

TEST_F (QuenlorDevice, TheWatchdogReportsOneTimeOutFiveSecondsAfterTheLastRequestUnlessConnected)
{
    // Every case against a silent console of its own, side by side from the same start.
    struct Case
    {
        const char* name;
        bool connectedBefore;   // its handshake completed once before the console fell silent
        int againAtMs;          // a second connect request then (-1: none)
        int disconnectAtMs;     // a disconnect request then (-1: none)
        int timeOutAtMs;        // when "Operation timed out" is reported (-1: never)
    };

    const Case cases[] {
        { "a silent new console", false, -1, -1, 5000 },
        { "a connected console asked again", true, -1, -1, -1 },
        { "a second request restarts the period", false, 2000, -1, 7000 },
        { "a disconnect during the handshake", false, -1, 1000, 5000 },
    };

    struct Run
    {
        std::unique_ptr<Console> console;
        std::unique_ptr<Quenlor> device;
        std::vector<juce::uint32> reportedAt;
        bool askedAgain = false, disconnected = false;
    };

    std::vector<Run> runs (std::size (cases));

    for (size_t i = 0; i < runs.size(); ++i)
    {
        auto& run = runs[i];
        run.console = std::make_unique<Console>();
        ASSERT_TRUE (run.console->start());
        announce (*run.console);
        run.device = makeDevice (*run.console);

        if (cases[i].connectedBefore)
        {
            connectAndAccept (*run.device, *run.console);
            ASSERT_TRUE (waitUntil ([&] { return run.device->isConnected.get(); }));
        }

        run.console->setSilent (true);
    }

    const auto started = juce::Time::getMillisecondCounter();

    for (size_t i = 0; i < runs.size(); ++i)
    {
        auto& run = runs[i];
        run.device->connectionError.connect ([&run, started] (const juce::String& m) {
            EXPECT_EQ (m, "Operation timed out");
            run.reportedAt.push_back (juce::Time::getMillisecondCounter() - started);
        });

        if (cases[i].connectedBefore)
            run.device->connectRequest();
        else
            connectAndAccept (*run.device, *run.console);
    }

    // Long enough for every watchdog to tick twice after its report.
    while (juce::Time::getMillisecondCounter() - started < 10600)
    {
        const auto now = (int) (juce::Time::getMillisecondCounter() - started);

        for (size_t i = 0; i < runs.size(); ++i)
        {
            auto& run = runs[i];

            if (cases[i].againAtMs >= 0 && now >= cases[i].againAtMs && ! std::exchange (run.askedAgain, true))
                run.device->connectRequest();

            if (cases[i].disconnectAtMs >= 0 && now >= cases[i].disconnectAtMs && ! std::exchange (run.disconnected, true))
                run.device->disconnectRequest();
        }

        testsupport::runMessageLoopFor (std::chrono::milliseconds (20));
    }

    for (size_t i = 0; i < runs.size(); ++i)
    {
        SCOPED_TRACE (cases[i].name);
        const auto& c = cases[i];
        auto& d = *runs[i].device;

        if (c.timeOutAtMs < 0)
        {
            EXPECT_TRUE (runs[i].reportedAt.empty());
            EXPECT_TRUE (d.isConnected.get());
            continue;
        }

        ASSERT_EQ (runs[i].reportedAt.size(), 1u) << "one report, and no second one";
        EXPECT_GE (runs[i].reportedAt[0], (juce::uint32) c.timeOutAtMs - 100);
        EXPECT_LT (runs[i].reportedAt[0], (juce::uint32) c.timeOutAtMs + 1500);
        EXPECT_FALSE (d.isConnected.get());
        EXPECT_FALSE (d.isConnecting());

        // The time-out leaves the link as it was: open, unless it was asked to close.
        EXPECT_EQ (d.oscConnection.isConnected(), c.disconnectAtMs < 0);
    }
}

TEST_F (QuenlorDevice, DisconnectRequestAndTheConsoleClosingTheLinkBothClearTheConnection)
{
    connectAndAccept (*device, console);
    ASSERT_TRUE (waitUntil ([&] { return device->isConnected.get(); }));

    device->disconnectRequest();
    EXPECT_FALSE (device->isConnected.get());
    EXPECT_FALSE (device->connected.get());
    EXPECT_FALSE (device->metersEnabled.get());
    EXPECT_FALSE (device->oscConnection.isConnected());

    connectAndAccept (*device, console);
    ASSERT_TRUE (waitUntil ([&] { return device->isConnected.get(); }));

    console.closeClient();
    ASSERT_TRUE (waitUntil ([&] { return ! device->isConnected.get(); }));
    EXPECT_FALSE (device->isConnecting());
    EXPECT_FALSE (device->connected.get());
    EXPECT_FALSE (device->metersEnabled.get());

    // Nothing reconnects by itself.
    testsupport::runMessageLoopFor (std::chrono::milliseconds (300));
    EXPECT_FALSE (device->oscConnection.isConnected());
    EXPECT_TRUE (errors.isEmpty());
}

TEST_F (QuenlorDevice, WorkOnTheConsoleKeepsItsLinkOpenPastADisconnectRequestUntilItEnds)
{
    connectAndAccept (*device, console);
    ASSERT_TRUE (waitUntil ([&] { return device->isConnected.get(); }));

    // A transfer's hold: the link stays while it lasts and closes when it lets go.
    device->holdLink();
    device->disconnectRequest();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
    EXPECT_TRUE (device->isConnected.get());
    EXPECT_TRUE (device->oscConnection.isConnected());
    device->releaseLink();
    ASSERT_TRUE (waitUntil ([&] { return ! device->isConnected.get(); }, 30000));
    EXPECT_FALSE (device->oscConnection.isConnected());
    EXPECT_FALSE (device->connected.get());

    // Asked for again while held: the closing that waited is forgotten.
    connectAndAccept (*device, console);
    ASSERT_TRUE (waitUntil ([&] { return device->isConnected.get(); }, 30000));
    device->holdLink();
    device->disconnectRequest();
    device->connectRequest();
    device->releaseLink();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (300));
    EXPECT_TRUE (device->oscConnection.isConnected());

    // A queued file task holds it too, until its end is told (here it fails: no file server).
    int ended = 0;
    const auto failed = device->taskFailed.connect ([&] (const QuenlorSFTPClient::Task&) {
        ++ended;
        EXPECT_TRUE (device->oscConnection.isConnected()) << "open while its end is told";
    });
    device->addTask ({ {}, "/nowhere/A", QuenlorSFTPClient::createFolder });
    device->disconnectRequest();
    EXPECT_TRUE (device->oscConnection.isConnected());
    ASSERT_TRUE (waitUntil ([&] { return ended == 1; }, 60000));
    ASSERT_TRUE (waitUntil ([&] { return ! device->oscConnection.isConnected(); }, 30000));
    EXPECT_FALSE (device->isConnected.get());
}

TEST_F (QuenlorDevice, ConnectRequestWithoutAKnownAddressDoesNothing)
{
    auto stranger = std::make_unique<Quenlor> (nullptr, discovery.get(), Quenlor::Settings {});
    // An address with no record: the simulated console may have taken any 127.0.0.x up to 254.
    stranger->deviceId.set (QuenlorDevices::parseIPv4 (console.getAddress() == "127.0.0.250" ? "127.0.0.251" : "127.0.0.250"));
    stranger->connectRequest();

    EXPECT_TRUE (stranger->host.isEmpty());
    EXPECT_FALSE (stranger->isConnecting());
    EXPECT_FALSE (stranger->oscConnection.isConnected());
}

TEST_F (QuenlorDevice, ButtonPressesAndReleasesAreSentAndADeviceIdChangeReleasesThem)
{
    connectAndAccept (*device, console);
    ASSERT_TRUE (waitUntil ([&] { return device->isConnected.get(); }));

    for (int i = 0; i < 4; ++i)
        nextRequest (console);   // the handshake's requests

    device->model.buttons[7].pressed.set (true);
    EXPECT_EQ (nextRequest (console), "/device/button i:7 i:1");
    device->model.buttons[7].pressed.set (false);
    EXPECT_EQ (nextRequest (console), "/device/button i:7 i:0");

    device->model.buttons[111].pressed.set (true);
    EXPECT_EQ (nextRequest (console), "/device/button i:111 i:1");
    device->model.buttons[111].colour.set (5);

    device->deviceId.set (-1);
    EXPECT_EQ (nextRequest (console), "/device/button i:111 i:0");
    EXPECT_EQ (device->model.buttons[111].colour.get(), 0);
    EXPECT_EQ (device->host, console.getAddress()) << "-1 only resets the buttons";
}

TEST_F (QuenlorDevice, AudioSourceNamesFallBackToTheirDefaults)
{
    auto& usbChat = device->model.audioSources[21].name;
    EXPECT_EQ (usbChat.get(), "USB 1 CHAT");
    EXPECT_EQ (device->model.audioSources[0].name.get(), "COMBO 1");
    EXPECT_EQ (device->model.audioSources[32].name.get(), "NETWORK 4");

    usbChat.set ("Guest");
    EXPECT_EQ (usbChat.get(), "Guest");
    usbChat.set ("");
    EXPECT_EQ (usbChat.get(), "USB 1 CHAT");

    EXPECT_EQ (Quenlor::getDefaultAudioSourceName (33), "");
    EXPECT_EQ (Quenlor::getDefaultAudioSourceName (-1), "");
}

TEST_F (QuenlorDevice, ProgramSceneFollowsTheTransitionStatusAndTheSwitchingMode)
{
    int notices = 0;
    device->model.programCurrent.changed.connect ([&] (int) { ++notices; });

    device->model.sceneTransitionStatus.set ({ 4, 2, 0, 0 });
    EXPECT_EQ (device->model.programCurrent.get(), 2) << "switching mode 0 takes the second field";

    device->model.switchingMode.set (QuenlorInfo::SwitchingModeType (1));
    EXPECT_EQ (device->model.programCurrent.get(), 4);
    EXPECT_EQ (notices, 2);

    device->model.sceneTransitionStatus.set ({ 4, 3, 1, 0 });
    EXPECT_EQ (notices, 2) << "a recomputation that yields the current value says nothing";
}

TEST_F (QuenlorDevice, APageThatListenedToTheModelBeforeTheDeviceCameReadsWhatTheDeviceDerivesFromEachChange)
{
    // A slot's model that a page followed before this console filled the slot.
    auto record = std::make_unique<QuenlorInfo>();
    Quenlor* built = nullptr;
    std::vector<size_t> groupsWhenTheTextCame;
    std::vector<int> programWhenTheStatusCame;
    std::vector<std::string> nameWhenItChanged;
    std::vector<juce::String> folderWhenThePathCame;
    sigslot::scoped_connection page[] = {
        record->pipLayoutsText.changed.connect ([&] (const juce::String& t) {
            if (t.isNotEmpty() && built != nullptr)
                groupsWhenTheTextCame.push_back (built->groups.size());
        }),
        record->sceneTransitionStatus.changed.connect ([&] (const auto&) { programWhenTheStatusCame.push_back (record->programCurrent.get()); }),
        record->audioSources[3].name.changed.connect ([&] (const std::string&) { nameWhenItChanged.push_back (record->audioSources[3].name.get()); }),
        record->mediaPath.changed.connect ([&] (const juce::String&) { folderWhenThePathCame.push_back (built->folder.get()); }),
    };

    device.reset();
    auto d = std::make_unique<Quenlor> (nullptr, discovery.get(), Quenlor::Settings {}, record.get());
    built = d.get();
    ASSERT_EQ (&d->model, record.get());
    d->connectionEstablished.connect ([this] { ++established; });
    d->deviceId.set (QuenlorDevices::parseIPv4 (console.getAddress()));
    connectAndAccept (*d, console);
    ASSERT_TRUE (waitUntil ([&] { return established == 1; }, 30000));

    ASSERT_EQ (groupsWhenTheTextCame.size(), 1u) << "the catalogue text was heard once";
    EXPECT_GT (groupsWhenTheTextCame[0], 0u) << "the device had parsed it before the page heard it";

    record->sceneTransitionStatus.set ({ 4, 2, 0, 0 });
    EXPECT_EQ (programWhenTheStatusCame, std::vector<int> { 2 }) << "the program scene was up to date when the page heard";

    nameWhenItChanged.clear();
    record->audioSources[3].name.set ("");
    ASSERT_FALSE (nameWhenItChanged.empty());
    EXPECT_EQ (nameWhenItChanged.front(), "WIRELESS 1") << "the page never reads the empty name";

    record->mediaPath.set ("/media/usb/shows/Tuesday/");
    EXPECT_EQ (folderWhenThePathCame, std::vector<juce::String> { "/media/usb/shows/Tuesday/" });

    // Gone, the device leaves no slot of its own on the model.
    d.reset();
    EXPECT_EQ (record->pipLayoutsText.changed.slot_count(), 1u);
    EXPECT_EQ (record->sceneTransitionStatus.changed.slot_count(), 1u);
    EXPECT_EQ (record->mediaPath.changed.slot_count(), 1u);
}

TEST_F (QuenlorDevice, MediaPathSetsTheShowFolderAndAnEmptyOneTheAccountsDefault)
{
    EXPECT_EQ (device->folder.get(), "/home/weston/Documents/Zorv/VLZ/VlzShows/Default/");
    EXPECT_EQ (device->userName.get(), "weston");

    device->model.mediaPath.set ("/media/usb/shows/Tuesday/");
    EXPECT_EQ (device->folder.get(), "/media/usb/shows/Tuesday/");
    device->model.mediaPath.set ("");
    EXPECT_EQ (device->folder.get(), "/home/weston/Documents/Zorv/VLZ/VlzShows/Default/");

    Quenlor::Settings studio;
    studio.sftpUser = "studio";
    Quenlor other (nullptr, discovery.get(), studio);
    EXPECT_EQ (other.folder.get(), "/home/studio/Documents/Zorv/VLZ/VlzShows/Default/");

    studio.sftp.baseFolder = "/data/";
    Quenlor configured (nullptr, discovery.get(), studio);
    EXPECT_EQ (configured.folder.get(), "/data/VlzShows/Default/");
}

TEST_F (QuenlorDevice, ShowDocumentLargerThanFourMegabytesKeepsTheLink)
{
    connectAndAccept (*device, console);
    ASSERT_TRUE (waitUntil ([&] { return device->isConnected.get(); }));

    juce::String big ("<Show>");
    big << juce::String::repeatedString ("<Scene name=\"padding padding padding\"/>", 150000) << "</Show>";
    ASSERT_GT (big.getNumBytesAsUTF8(), (size_t) 5 * 1024 * 1024);

    ASSERT_TRUE (console.report (Console::message ("/show", { juce::OSCArgument (big) })));
    ASSERT_TRUE (console.report (Console::message ("/show/name", { juce::OSCArgument (juce::String ("After")) })));
    EXPECT_TRUE (waitUntil ([&] { return device->model.showName.get() == "After"; }, 30000));
    EXPECT_TRUE (device->oscConnection.isConnected());
    EXPECT_TRUE (device->isConnected.get());
}
