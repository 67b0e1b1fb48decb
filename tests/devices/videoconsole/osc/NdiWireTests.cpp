#include "devices/videoconsole/model/MemberRecords.h"
#include "devices/videoconsole/osc/NDIBridges.h"
#include "devices/videoconsole/osc/VideoConsoleLink.h"
#include "support/EmissionLog.h"
#include "support/LogLines.h"

#include <cstddef>
#include <functional>
#include <mutex>

using NdiOverOsc = VideoConsoleLink;

namespace
{
    using NdiStreamMap = std::map<juce::String, std::vector<juce::String>>;

    /** Every line the connection logs, from whichever thread logs it. */
    class NdiLogLines : public juce::Logger
    {
    public:
        explicit NdiLogLines (std::shared_ptr<juce::StringArray> linesToFill, std::shared_ptr<std::mutex> lockToUse)
            : lines (std::move (linesToFill)), lock (std::move (lockToUse)) {}

        void logMessage (const juce::String& line) override
        {
            std::scoped_lock sl (*lock);
            lines->add (line);
        }

    private:
        std::shared_ptr<juce::StringArray> lines;
        std::shared_ptr<std::mutex> lock;
    };
}

TEST_F (NdiOverOsc, EveryModelChangeSendsExactlyOneMessage)
{
    auto& r = *remote;
    auto& s0 = r.model.ndiSources[0].ptz;
    auto& s1 = r.model.ndiSources[1].ptz;
    auto& s2 = r.model.ndiSources[2].ptz;
    namespace Q = QuenlorTypes;
    using WB = Q::NDIPtzInfo::WBModeType;

    const struct
    {
        std::function<void()> change;
        const char* expected;
    } rows[] = {
        { [&] { s2.move[3].set (true); }, "/show/ndisource/2/ptzDownRight s:true" },
        { [&] { s2.move[3].set (false); }, "/show/ndisource/2/ptzDownRight s:false" },
        { [&] { s2.move[0].set (true); }, "/show/ndisource/2/ptzUp s:true" },
        { [&] { s2.move[7].set (true); }, "/show/ndisource/2/ptzUpLeft s:true" },
        { [&] { s0.ptzZoomSpeed.set (0.25f); }, "/show/ndisource/0/ptzZoomSpeed s:0.25" },
        { [&] { s0.ptzFocus.set (-1.5f); }, "/show/ndisource/0/ptzFocus s:-1.5" },
        { [&] { s0.ptzWBRed.set (0.75f); }, "/show/ndisource/0/ptzWBRed s:0.75" },
        { [&] { s0.ptzWBlue.set (0.125f); }, "/show/ndisource/0/ptzWBlue s:0.125" },
        { [&] { s0.ptzExpIris.set (1.0f / 3.0f); }, "/show/ndisource/0/ptzExpIris s:0.333333" },
        { [&] { s0.ptzExpGain.set (2.0f); }, "/show/ndisource/0/ptzExpGain s:2" },
        { [&] { s0.ptzExpShutterSpeed.set (0.0f); }, "/show/ndisource/0/ptzExpShutterSpeed s:0" },
        { [&] { s0.ptzPanTiltSpeed.set (1.0e-5f); }, "/show/ndisource/0/ptzPanTiltSpeed s:1e-05" },
        { [&] { s0.ptzExpAuto.set (false); }, "/show/ndisource/0/ptzExpAuto s:false" },
        { [&] { s0.ptzAutoFocus.set (true); }, "/show/ndisource/0/ptzAutoFocus s:true" },
        { [&] { s0.ptzZoomIn.set (true); }, "/show/ndisource/0/ptzZoomIn s:true" },
        { [&] { s0.ptzZoomOut.set (true); }, "/show/ndisource/0/ptzZoomOut s:true" },
        { [&] { s1.ptzSupported.set (true); }, "/show/ndisource/1/ptzSupported s:true" },
        { [&] { r.model.ndiSources[1].ptzEnabled.set (true); }, "/show/ndisource/1/ptzEnabled s:true" },
        { [&] { r.model.ndiSources[3].nameAndAddress.set ({ "Cam 4", "10.0.0.9:5961" }); },
          "/show/ndisource/3/nameAndAddress s:Cam 4 s:10.0.0.9:5961" },
        { [&] { s1.ptzWBMode.set (WB (4)); }, "/show/ndisource/1/ptzWBMode s:manual" },
        { [&] { s1.ptzWBMode.set (WB (0)); }, "/show/ndisource/1/ptzWBMode s:auto" },
        { [&] { s1.ptzWBMode.set (WB (9)); }, "/show/ndisource/1/ptzWBMode s:oneshot" },
        { [&] { s1.ptzLastKnownPreset.set (7); }, "/show/ndisource/1/ptzLastKnownPreset s:7" },
        { [&] { s1.ptzLastKnownPreset.set (-1); }, "/show/ndisource/1/ptzLastKnownPreset s:-1" },
        { [&] { s1.ptzWBOneShot(); }, "/show/ndisource/1/ptzWBOneShot s:" },
        { [&] { s1.ptzSavePreset (4); }, "/show/ndisource/1/ptzSavePreset s:4" },
        // What the composition page's camera recall emits.
        { [&] { s1.ptzLoadPreset (2); }, "/show/ndisource/1/ptzLoadPreset s:2" },

        { [&] { r.model.ndiSender.outputType.set (Q::VideoOutputType (3)); }, "/show/ndisender/outputType s:multi" },
        { [&] { r.model.ndiSender.outputType.set (Q::VideoOutputType (42)); }, "/show/ndisender/outputType s:off" },
        { [&] { r.model.ndiSender.connection.set (Q::NDIConnectionType (3)); }, "/show/ndisender/connection s:multicast" },
        { [&] { r.model.ndiSender.connection.set (Q::NDIConnectionType (1)); }, "/show/ndisender/connection s:tcp" },
        { [&] { r.model.ndiSender.connection.set (Q::NDIConnectionType (2)); }, "/show/ndisender/connection s:tcp" },
        { [&] { r.model.ndiSender.multicastIP.set ("239.1.2.3"); }, "/show/ndisender/multicastIP s:239.1.2.3" },
        { [&] { r.model.ndiSender.multicastNetmask.set ("255.255.255.0"); }, "/show/ndisender/multicastNetmask s:255.255.255.0" },
        { [&] { r.model.ndiSender.multicastTTL.set ("300"); }, "/show/ndisender/multicastTTL s:300" },
        { [&] { r.model.ndiSender.hx.set (Q::NDISenderHxType (1)); }, "/show/ndisender/hx s:h3" },
        { [&] { r.model.ndiSender.hx.set (Q::NDISenderHxType (5)); }, "/show/ndisender/hx s:h2" },
        { [&] { r.model.ndiSender.videoCodec.set (Q::NDISenderVideoCodecType (1)); }, "/show/ndisender/videoCodec s:h265" },
        { [&] { r.model.ndiSender.bitrate.set (Q::NDISenderBitrateType (2)); }, "/show/ndisender/bitrate s:high" },
        { [&] { r.model.ndiSender.bitrate.set (Q::NDISenderBitrateType (0)); }, "/show/ndisender/bitrate s:low" },
        { [&] { r.model.ndiSender.bitrate.set (Q::NDISenderBitrateType (-4)); }, "/show/ndisender/bitrate s:med" },
        { [&] { r.model.ndiSender.audioCodec.set (Q::NDISenderAudioCodecType (1)); }, "/show/ndisender/audioCodec s:pcm" },
        { [&] { r.model.ndiSender.audioCodec.set (Q::NDISenderAudioCodecType (8)); }, "/show/ndisender/audioCodec s:aac" },
        { [&] { r.model.ndiSender.groupNames.set ("public,studio"); }, "/show/ndisender/groupNames s:public,studio" },

        { [&] { r.model.ndiReceiver.connection.set (Q::NDIConnectionType (3)); }, "/show/ndireceiver/connection s:multicast" },
        { [&] { r.model.ndiReceiver.connection.set (Q::NDIConnectionType (2)); }, "/show/ndireceiver/connection s:tcp" },
        { [&] { r.model.ndiReceiver.groupNames.set ("studio"); }, "/show/ndireceiver/groupNames s:studio" },

        { [&] { r.model.ndiGeneral.discoveryEnable.set (true); }, "/show/ndigeneral/discoveryEnable s:true" },
        { [&] { r.model.ndiGeneral.discoveryIP.set ("10.0.0.2"); }, "/show/ndigeneral/discoveryIP s:10.0.0.2" },
        { [&] { r.model.ndiGeneral.bridgeEnable.set (true); }, "/show/ndigeneral/bridgeEnable s:true" },
        { [&] { r.model.ndiGeneral.bridgeName.set ("Hall"); }, "/show/ndigeneral/bridgeName s:Hall" },
        { [&] { r.model.ndiGeneral.bridgeIP.set ("203.0.113.4"); }, "/show/ndigeneral/bridgeIP s:203.0.113.4" },
        { [&] { r.model.ndiGeneral.bridgePort.set ("6000"); }, "/show/ndigeneral/bridgePort s:6000" },
        { [&] { r.model.ndiGeneral.bridgeEncryptionKey.set ("k-1"); }, "/show/ndigeneral/bridgeEncryptionKey s:k-1" },
        { [&] { r.model.ndiGeneral.bridgeApply(); }, "/show/ndigeneral/bridgeApply s:" },

        // The whole map, names in order, each with its count and addresses.
        { [&] { r.model.ndiStreams.set ({ { "B", { "b1" } }, { "A", { "a1", "a2" } } }); }, "/ndistreams s:A i:2 s:a1 s:a2 s:B i:1 s:b1" },
        { [&] { r.model.ndiStreams.set ({ { "A", {} } }); }, "/ndistreams s:A i:0" },
        { [&] { r.model.ndiStreams.set ({}); }, "/ndistreams" },
    };

    for (const auto& row : rows)
    {
        row.change();
        EXPECT_EQ (nextSent(), row.expected);
    }

    // Equal values send nothing, and the console's confirmations of the two presets are not
    // sent back.
    s2.move[7].set (true);
    r.model.ndiSender.bitrate.set (Q::NDISenderBitrateType (-4));
    r.model.ndiStreams.set ({});
    EXPECT_TRUE (quiet());
}

TEST_F (NdiOverOsc, EveryReportReachesTheModelWithoutEcho)
{
    auto& r = *remote;
    auto& s0 = r.model.ndiSources[0].ptz;
    const std::pair<juce::String, juce::String> camera { "Cam 4", "10.0.0.9" };

    const struct
    {
        juce::OSCMessage report;
        std::function<bool()> holds;
    } rows[] = {
        { msg ("/show/ndisource/2/ptzDownRight", { str ("true") }), [&] { return r.model.ndiSources[2].ptz.move[3].value; } },
        { msg ("/show/ndisource/0/ptzUp", { str ("true") }), [&] { return s0.move[0].value; } },
        { msg ("/show/ndisource/0/ptzup", { str ("false") }), [&] { return s0.move[0].value; } },
        { msg ("/show/ndisource/0/ptzUp", { str ("True") }), [&] { return ! s0.move[0].value; } },
        { msg ("/show/ndisource/1/ptzEnabled", { str ("true") }), [&] { return r.model.ndiSources[1].ptzEnabled.value; } },
        { msg ("/show/ndisource/0/ptzExpAuto", { str ("1") }), [&] { return ! s0.ptzExpAuto.value; } },
        { msg ("/show/ndisource/0/ptzZoomSpeed", { str ("0.25") }), [&] { return s0.ptzZoomSpeed.value == 0.25f; } },
        { msg ("/show/ndisource/0/ptzFocus", { str (" 1.5mm") }), [&] { return s0.ptzFocus.value == 1.5f; } },
        { msg ("/show/ndisource/0/ptzFocus", { str ("nan") }), [&] { return s0.ptzFocus.value == 0.0f; } },
        { msg ("/show/ndisource/0/ptzWBRed", { str ("inf") }), [&] { return s0.ptzWBRed.value == 0.0f; } },
        { msg ("/show/ndisource/0/ptzWBlue", { str ("1e40") }), [&] { return s0.ptzWBlue.value == 0.0f; } },
        { msg ("/show/ndisource/0/ptzExpGain", { 3 }), [&] { return s0.ptzExpGain.value == 0.0f; } },
        { msg ("/show/ndisource/0/ptzWBMode", { str ("manual") }), [&] { return s0.ptzWBMode.value == 4; } },
        { msg ("/show/ndisource/0/ptzWBMode", { str ("Manual") }), [&] { return s0.ptzWBMode.value == 0; } },
        { msg ("/show/ndisource/0/ptzLastKnownPreset", { str ("7") }), [&] { return s0.ptzLastKnownPreset.value == 7; } },
        { msg ("/show/ndisource/0/ptzLastKnownPreset", { str ("") }), [&] { return s0.ptzLastKnownPreset.value == 0; } },
        { msg ("/show/ndisource/0/ptzLastKnownPreset", { str (" -3rd") }), [&] { return s0.ptzLastKnownPreset.value == -3; } },
        { msg ("/show/ndisource/3/nameAndAddress", { str ("Cam 4"), str ("10.0.0.9") }),
          [&] { return r.model.ndiSources[3].nameAndAddress.value == camera; } },
        { msg ("/show/ndisource/3/nameAndAddress", { str ("Cam 5") }),
          [&] { return r.model.ndiSources[3].nameAndAddress.value == std::pair<juce::String, juce::String> ("Cam 5", ""); } },

        { msg ("/show/ndisender/outputType", { str ("camera2") }), [&] { return r.model.ndiSender.outputType.value == 5; } },
        { msg ("/show/ndisender/outputType", { str ("Program") }), [&] { return r.model.ndiSender.outputType.value == 0; } },
        { msg ("/show/ndisender/connection", { str ("multicast") }), [&] { return r.model.ndiSender.connection.value == 3; } },
        { msg ("/show/ndisender/multicastTTL", { str ("300") }), [&] { return r.model.ndiSender.multicastTTL.value == "300"; } },
        { msg ("/show/ndisender/multicastIP", { str ("not an address") }),
          [&] { return r.model.ndiSender.multicastIP.value == "not an address"; } },
        { msg ("/show/ndisender/multicastNetmask", {}), [&] { return r.model.ndiSender.multicastNetmask.value.isEmpty(); } },
        { msg ("/show/ndisender/hx", { str ("h3") }), [&] { return r.model.ndiSender.hx.value == 1; } },
        { msg ("/show/ndisender/videoCodec", { str ("h265") }), [&] { return r.model.ndiSender.videoCodec.value == 1; } },
        { msg ("/show/ndisender/videoCodec", { str ("H265") }), [&] { return r.model.ndiSender.videoCodec.value == 0; } },
        { msg ("/show/ndisender/bitrate", { str ("high") }), [&] { return r.model.ndiSender.bitrate.value == 2; } },
        { msg ("/show/ndisender/Bitrate", { str ("low") }), [&] { return r.model.ndiSender.bitrate.value == 2; } },
        { msg ("/show/ndisender/bitrate", { str ("bogus") }), [&] { return r.model.ndiSender.bitrate.value == 0; } },
        { msg ("/show/ndisender/audioCodec", { str ("pcm") }), [&] { return r.model.ndiSender.audioCodec.value == 1; } },
        { msg ("/show/ndisender/groupNames", { str ("public") }), [&] { return r.model.ndiSender.groupNames.value == "public"; } },

        { msg ("/show/ndireceiver/connection", { str ("multicast") }), [&] { return r.model.ndiReceiver.connection.value == 3; } },
        { msg ("/show/ndireceiver/connection", { str ("udp") }), [&] { return r.model.ndiReceiver.connection.value == 0; } },
        { msg ("/show/ndireceiver/groupNames", { str ("studio") }), [&] { return r.model.ndiReceiver.groupNames.value == "studio"; } },

        { msg ("/show/ndigeneral/discoveryEnable", { str ("true") }), [&] { return r.model.ndiGeneral.discoveryEnable.value; } },
        { msg ("/show/ndigeneral/discoveryIP", { str ("10.0.0.2") }), [&] { return r.model.ndiGeneral.discoveryIP.value == "10.0.0.2"; } },
        { msg ("/show/ndigeneral/bridgeEnable", { str ("true") }), [&] { return r.model.ndiGeneral.bridgeEnable.value; } },
        { msg ("/show/ndigeneral/bridgeEnable", { 1 }), [&] { return ! r.model.ndiGeneral.bridgeEnable.value; } },
        { msg ("/show/ndigeneral/bridgeName", { str ("Hall") }), [&] { return r.model.ndiGeneral.bridgeName.value == "Hall"; } },
        { msg ("/show/ndigeneral/bridgeIP", { str ("203.0.113.4") }), [&] { return r.model.ndiGeneral.bridgeIP.value == "203.0.113.4"; } },
        { msg ("/show/ndigeneral/bridgePort", { str ("port") }), [&] { return r.model.ndiGeneral.bridgePort.value == "port"; } },
        { msg ("/show/ndigeneral/bridgeEncryptionKey", { str ("k-2") }),
          [&] { return r.model.ndiGeneral.bridgeEncryptionKey.value == "k-2"; } },
    };

    for (const auto& row : rows)
    {
        ASSERT_TRUE (console.report (row.report));
        routed();
        EXPECT_TRUE (row.holds()) << Console::describe (row.report);
    }

    EXPECT_TRUE (quiet()) << "a received value is never sent back";
}

TEST_F (NdiOverOsc, AReportNotifiesOnceAndOnlyWhenTheValueDiffers)
{
    testsupport::EmissionLog log;
    log.watch (remote->model.ndiSources[3].nameAndAddress, "nameAndAddress");
    log.watch (remote->model.ndiSender.groupNames, "groupNames");

    console.report ("/show/ndisource/3/nameAndAddress", { str ("Cam 4"), str ("10.0.0.9") });
    console.report ("/show/ndisender/groupNames", { str ("public") });
    console.report ("/show/ndisender/groupNames", { str ("public") });
    routed();

    EXPECT_EQ (log.entries, (std::vector<std::string> { "nameAndAddress~", "nameAndAddress", "groupNames~", "groupNames" }));
    EXPECT_TRUE (quiet());
}

TEST_F (NdiOverOsc, CommandsTheConsoleReportsAreTakenWithoutBeingHeardAsRequestsOrSentBack)
{
    auto& ptz = remote->model.ndiSources[1].ptz;
    std::vector<int> saved, loaded;
    int oneShots = 0, applies = 0;
    sigslot::scoped_connection connections[] = {
        ptz.ptzSavePreset.connect ([&] (int n) { saved.push_back (n); }),
        ptz.ptzLoadPreset.connect ([&] (int n) { loaded.push_back (n); }),
        ptz.ptzWBOneShot.connect ([&] { ++oneShots; }),
        remote->model.ndiGeneral.bridgeApply.connect ([&] { ++applies; }),
    };

    // The model's commands are the application's requests, which the pages hear on the same
    // model: what the console reports of one is no new request.
    console.report ("/show/ndisource/1/ptzSavePreset", { str ("4") });
    console.report ("/show/ndisource/1/ptzLoadPreset", { str ("none") });
    console.report ("/show/ndisource/1/ptzWBOneShot", {});
    console.report ("/show/ndigeneral/bridgeApply", { str ("") });
    console.report ("/show/ndigeneral/bridgeApply", { 7 });
    routed();

    EXPECT_TRUE (saved.empty());
    EXPECT_TRUE (loaded.empty());
    EXPECT_EQ (oneShots, 0);
    EXPECT_EQ (applies, 0);
    EXPECT_TRUE (quiet());

    // A request made here goes out once and is heard once; the console's confirmation (the
    // same message back) adds nothing.
    const struct
    {
        std::function<void()> request;
        const char* sent;
    } requests[] = {
        { [&] { ptz.ptzSavePreset (4); }, "/show/ndisource/1/ptzSavePreset s:4" },
        { [&] { ptz.ptzLoadPreset (2); }, "/show/ndisource/1/ptzLoadPreset s:2" },
        { [&] { ptz.ptzWBOneShot(); }, "/show/ndisource/1/ptzWBOneShot s:" },
        { [&] { remote->model.ndiGeneral.bridgeApply(); }, "/show/ndigeneral/bridgeApply s:" },
    };

    for (const auto& r : requests)
    {
        SCOPED_TRACE (r.sent);
        r.request();
        EXPECT_EQ (nextSent(), r.sent);
        routed();
        EXPECT_TRUE (quiet());
    }

    EXPECT_EQ (saved, std::vector<int> { 4 });
    EXPECT_EQ (loaded, std::vector<int> { 2 });
    EXPECT_EQ (oneShots, 1);
    EXPECT_EQ (applies, 1);
}

TEST_F (NdiOverOsc, AReceivedStreamMapReplacesTheWholeMap)
{
    const auto s = [] (const char* text) { return juce::OSCArgument (juce::String (text)); };

    const struct
    {
        std::vector<juce::OSCArgument> arguments;
        NdiStreamMap expected;
    } rows[] = {
        { { s ("A"), 0, s ("B"), 1, s ("10.0.0.7") }, { { "A", {} }, { "B", { "10.0.0.7" } } } },
        { {}, {} },
        { { s ("A"), 2, s ("a1"), s ("a2"), s ("B"), 1, s ("b1") }, { { "A", { "a1", "a2" } }, { "B", { "b1" } } } },
        // Truncated: the unfinished entry is lost, the ones before it are kept.
        { { s ("A"), 2, s ("a1") }, {} },
        { { s ("A"), 1, s ("a1"), s ("B"), 2, s ("b1") }, { { "A", { "a1" } } } },
        // A negative count never completes, whatever follows.
        { { s ("A"), -1, s ("a1"), s ("B"), 1, s ("b1") }, {} },
        { { s ("A"), (int) 0x80000000, s ("a1") }, {} },
        { { s ("A"), 0x7fffffff, s ("a1") }, {} },
        // A count stays in force for the entries after it.
        { { s ("A"), 1, s ("a1"), s ("B"), s ("b1") }, { { "A", { "a1" } }, { "B", { "b1" } } } },
        // Between entries only a name counts; inside one, anything after the count is an address.
        { { 5, s (""), 2.5f, s ("A"), 2, s ("a1"), 9 }, { { "A", { "a1", "" } } } },
        // A name given twice keeps its last list.
        { { s ("A"), 1, s ("a1"), s ("A"), s ("a2") }, { { "A", { "a2" } } } },
    };

    for (const auto& row : rows)
    {
        juce::OSCMessage m { juce::OSCAddressPattern ("/ndistreams") };

        for (const auto& a : row.arguments)
            m.addArgument (a);

        ASSERT_TRUE (console.report (m));
        routed();
        EXPECT_EQ (remote->model.ndiStreams.value, row.expected) << Console::describe (m);
    }

    EXPECT_TRUE (quiet());
}

TEST_F (NdiOverOsc, TheSameStreamMapTwiceNotifiesOnceAndIsNeverSent)
{
    testsupport::EmissionLog log;
    log.watch (remote->model.ndiStreams, "streams");
    const Console::NdiStreams streams { { "Cam 1", { "10.0.0.5:5961", "192.168.1.5:5961" } }, { "Cam 2", { "10.0.0.6:5961" } } };

    ASSERT_TRUE (console.reportNdiStreams (streams));
    ASSERT_TRUE (console.reportNdiStreams (streams));
    routed();

    EXPECT_EQ (log.count ("streams"), 1);
    EXPECT_EQ (remote->model.ndiStreams.value, (NdiStreamMap { streams.begin(), streams.end() }));
    EXPECT_TRUE (quiet());
    EXPECT_TRUE (remote->handleOscMessage (msg ("/ndistreams"))) << "always handled";
}

TEST_F (NdiOverOsc, TheConsolesStateReachesTheModelAfterARefreshWithoutEcho)
{
    remote->model.ndiSender.bitrate.set (QuenlorTypes::NDISenderBitrateType (2));
    remote->model.ndiSources[2].ptz.ptzZoomSpeed.set (0.75f);
    remote->model.ndiGeneral.bridgeName.set ("Hall");
    EXPECT_EQ (nextSent(), "/show/ndisender/bitrate s:high");
    EXPECT_EQ (nextSent(), "/show/ndisource/2/ptzZoomSpeed s:0.75");
    EXPECT_EQ (nextSent(), "/show/ndigeneral/bridgeName s:Hall");

    // Another application changes the console meanwhile: the refresh brings its values back.
    console.report ("/show/ndisender/bitrate", { str ("low") });
    routed();
    ASSERT_EQ (remote->model.ndiSender.bitrate.value, 0);

    ASSERT_TRUE (remote->sendMessage ("/device/refresh"));
    EXPECT_EQ (nextSent(), "/device/refresh");
    routed();

    EXPECT_EQ (remote->model.ndiSender.bitrate.value, 2) << "the console kept what it was sent";
    EXPECT_EQ (remote->model.ndiSources[2].ptz.ptzZoomSpeed.value, 0.75f);
    EXPECT_EQ (remote->model.ndiGeneral.bridgeName.value, "Hall");
    EXPECT_EQ (remote->model.ndiGeneral.bridgePort.value, "5990");
    EXPECT_EQ (remote->model.ndiSources[0].ptz.ptzLastKnownPreset.value, -1);
    EXPECT_TRUE (quiet());
}

TEST_F (NdiOverOsc, BuildingTheHoldersSendsNothing)
{
    QuenlorTypes::NDISourceInfo source;
    source.nameAndAddress.set ({ "Cam", "10.0.0.1" });
    source.ptz.move[2].set (true);
    source.ptz.ptzWBMode.set (QuenlorTypes::NDIPtzInfo::WBModeType (1));
    QuenlorTypes::NDISenderInfo sender;
    sender.bitrate.set (QuenlorTypes::NDISenderBitrateType (2));
    QuenlorTypes::NDIReceiverInfo receiver;
    receiver.groupNames.set ("studio");
    QuenlorTypes::NDIGeneralInfo general;
    general.bridgeEnable.set (true);
    Property<NdiStreamMap> streams;
    streams.set ({ { "A", { "a1" } } });

    auto& c = remote->oscConnection;
    NDISourceBridges sourceBridges { source, 2, c };
    NDISenderBridges senderBridges { sender, c };
    NDIReceiverBridges receiverBridges { receiver, c };
    NDIGeneralBridges generalBridges { general, c };
    NDIStreamMapBridge streamBridge { streams, c };
    EXPECT_TRUE (quiet());

    source.ptz.move[2].set (false);
    EXPECT_EQ (nextSent(), "/show/ndisource/2/ptzRight s:false");
}

TEST_F (NdiOverOsc, TheBridgeEncryptionKeyIsNeverLogged)
{
    auto lines = std::make_shared<juce::StringArray>();
    auto lock = std::make_shared<std::mutex>();

    // The sink goes in while the link is closed, as the connection asks.
    remote->disconnect();
    remote->oscConnection.setLogSink (std::make_unique<NdiLogLines> (lines, lock));
    ASSERT_TRUE (remote->connect());
    ASSERT_TRUE (console.acceptClient());

    remote->model.ndiGeneral.bridgeEncryptionKey.set ("Sent-Secret-1");
    EXPECT_EQ (nextSent(), "/show/ndigeneral/bridgeEncryptionKey s:Sent-Secret-1") << "the console needs it as it is";

    // Also the misspelt key an older console may send; it is not one this link takes.
    console.report ("/show/ndigeneral/bridgeEncryptionKey", { str ("Received-Secret-2") });
    console.report ("/show/ndigeneral/bridgeEncriptionKey", { str ("Received-Secret-3") });
    console.report ("/show/ndigeneral/bridgeName", { str ("Hall") });
    routed();
    EXPECT_EQ (remote->model.ndiGeneral.bridgeEncryptionKey.value, "Received-Secret-2");

    juce::String all;
    {
        std::scoped_lock sl (*lock);
        all = lines->joinIntoString ("\n");
    }

    EXPECT_TRUE (all.contains ("/show/ndigeneral/bridgeName")) << "the log is written: " << all;
    EXPECT_TRUE (all.contains ("/show/ndigeneral/bridgeEncriptionKey")) << all;
    EXPECT_FALSE (all.contains ("Secret")) << all;
}

TEST_F (NdiOverOsc, AStreamMapPastItsBoundKeepsTheEntriesThatFitAndSaysSo)
{
    using Bridge = NDIStreamMapBridge;
    const auto name = [] (int n) { return juce::String (n).paddedLeft ('0', 6); };   // sorted as sent

    const struct
    {
        const char* what;
        int names, addressesEach;
        std::size_t keptNames;
    } rows[] = {
        { "names to the bound", (int) Bridge::maxStreamNames, 1, Bridge::maxStreamNames },
        { "names past the bound", (int) Bridge::maxStreamNames + 300, 1, Bridge::maxStreamNames },
        { "addresses past the bound", 300, 4, Bridge::maxStreamAddresses / 4 },
        { "one name with every address", 1, (int) Bridge::maxStreamAddresses + 5, 0 },
    };

    // The console's earlier map, replaced by each report.
    ASSERT_TRUE (console.reportNdiStreams ({ { "Earlier", { "10.0.0.1" } } }));
    routed();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        testsupport::LogLines log;
        juce::OSCMessage m { juce::OSCAddressPattern ("/ndistreams") };

        for (int n = 0; n < row.names; ++n)
        {
            m.addString (name (n));
            m.addInt32 (row.addressesEach);

            for (int a = 0; a < row.addressesEach; ++a)
                m.addString ("10.1." + juce::String (n) + "." + juce::String (a));
        }

        ASSERT_TRUE (console.report (m));
        routed();

        const auto& kept = remote->model.ndiStreams.value;
        EXPECT_EQ (kept.size(), row.keptNames);

        std::size_t addresses = 0;

        for (const auto& [n, a] : kept)
            addresses += a.size();

        EXPECT_LE (addresses, Bridge::maxStreamAddresses);

        if (row.keptNames > 0)
        {
            EXPECT_EQ (kept.begin()->first, name (0));
            EXPECT_EQ (kept.rbegin()->first, name ((int) row.keptNames - 1));
            EXPECT_EQ (kept.begin()->second.size(), (std::size_t) row.addressesEach);
        }

        const auto pastTheBound = (std::size_t) row.names > row.keptNames;
        EXPECT_EQ (log.text().contains ("NDI streams:"), pastTheBound) << log.text();
    }

    EXPECT_TRUE (quiet()) << "nothing of a map received is sent back";
}
