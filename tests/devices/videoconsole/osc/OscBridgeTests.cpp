#include "devices/videoconsole/model/ModelEvent.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "devices/videoconsole/osc/OscPropertyBridge.h"
#include "devices/videoconsole/osc/OscSend.h"
#include "support/EmissionLog.h"
#include "support/RecordingOscConnection.h"

#include <gtest/gtest.h>

using testsupport::EmissionLog;
using testsupport::RecordingOscConnection;

namespace
{
    enum class Mode : int
    {
    };

    // Two texts for one value of the wire: a received text takes the smaller value.
    const ValueTextTable modeNames { { 0, "off" }, { 1, "on" }, { 2, "auto" }, { 5, "on" } };

    /** A property with an OSC bridge that sends "/test/value" with the value's text form. */
    template <typename M, typename W = M>
    struct Bridged
    {
        explicit Bridged (RecordingOscConnection& c, M initial = {})
            : property (initial),
              bridge (std::make_unique<OSCPropertyBridge<M, W>> (property, sender (c)))
        {
        }

        Bridged (RecordingOscConnection& c, const ValueTextTable* table)
            : bridge (std::make_unique<OSCPropertyBridge<M, W>> (property, sender (c), table))
        {
        }

        static typename OSCPropertyBridge<M, W>::Sender sender (RecordingOscConnection& c)
        {
            return [&c] (const M& v) { VideoConsoleOsc::sendOscMessage (c, "/test/value", { juce::String ((int) v) }); };
        }

        Property<M> property;
        std::unique_ptr<OSCPropertyBridge<M, W>> bridge;
    };
}

TEST (OscPropertyBridges, OnlyARealChangeOfTheModelIsSent)
{
    RecordingOscConnection c;
    Bridged<int> b (c, 7);

    EXPECT_TRUE (c.sent.empty()) << "building a bridge sends nothing, whatever the property holds";

    b.property.set (7);
    EXPECT_TRUE (c.sent.empty());

    b.property.set (8);
    ASSERT_EQ (c.sent.size(), 1u);
    EXPECT_EQ (c.sent[0][0].getString(), "8");
}

TEST (OscPropertyBridges, AReceivedValueNotifiesOnceAndIsNotSentBack)
{
    RecordingOscConnection c;
    Bridged<int> b (c, 3);
    EmissionLog log;
    log.watch (b.property, "value");

    b.bridge->setFromWire (3);
    EXPECT_TRUE (log.entries.empty()) << "an equal value changes nothing";

    b.bridge->setFromWire (4);
    EXPECT_EQ (log.entries, (std::vector<std::string> { "value~", "value" }));
    EXPECT_EQ (b.property.value, 4);
    EXPECT_TRUE (c.sent.empty());

    b.property.set (5);
    ASSERT_EQ (c.sent.size(), 1u) << "the next local change goes out as usual";
    EXPECT_EQ (c.sent[0][0].getString(), "5");
}

TEST (OscPropertyBridges, ASlotChangingThePropertyWhileAReceivedValueIsAppliedSendsNothing)
{
    RecordingOscConnection c;
    Bridged<int> b (c);

    // A listener that rounds every value up to an even number, from inside the notification.
    auto rounding = b.property.changed.connect ([&b] (int v) {
        if (v % 2 != 0)
            b.property.set (v + 1);
    });

    b.bridge->setFromWire (3);
    EXPECT_EQ (b.property.value, 4);
    EXPECT_TRUE (c.sent.empty());
}

TEST (OscPropertyBridges, TextTableLookUpTakesExactTextsAndTheSmallerOfTwoValues)
{
    RecordingOscConnection c;
    Bridged<Mode, juce::String> b (c, &modeNames);
    EmissionLog log;
    log.watch (b.property, "mode");

    const struct
    {
        const char* text;
        int expected;
    } cases[] = {
        { "auto", 2 },
        { "on", 1 },   // also carried by 5
        { "On", 0 },   // case counts
        { "auto", 2 },
        { "", 0 },
    };

    for (const auto& k : cases)
    {
        b.bridge->setFromWire (k.text);
        EXPECT_EQ ((int) b.property.value, k.expected) << k.text;
    }

    log.entries.clear();
    b.bridge->setFromWire ("nothing like it");
    EXPECT_TRUE (log.entries.empty()) << "an unknown text gives 0, which the property holds already";
    EXPECT_TRUE (c.sent.empty());
    EXPECT_FALSE (b.bridge->toWire) << "senders of text kinds convert the value themselves";
}

TEST (OscPropertyBridges, WithoutATableEveryTextReadsAsZero)
{
    RecordingOscConnection c;
    Bridged<Mode, juce::String> b (c, nullptr);
    b.property.set (Mode (2));
    b.bridge->setFromWire ("auto");
    EXPECT_EQ ((int) b.property.value, 0);
}

TEST (OscPropertyBridges, ANumberCastKeepsValuesOutsideTheEnumeration)
{
    RecordingOscConnection c;
    Bridged<QuenlorTypes::LogsStateType, int> b (c);

    b.bridge->setFromWire (7);
    EXPECT_EQ ((int) b.property.value, 7);
    EXPECT_EQ (b.bridge->toWire (QuenlorTypes::LogsStateType (2)), 2);
    EXPECT_TRUE (c.sent.empty());
}

TEST (OscPropertyBridges, AChangeWhileTheLinkIsClosedIsNeverSentLater)
{
    RecordingOscConnection c;
    Bridged<int> b (c);

    c.open = false;
    b.property.set (1);
    c.open = true;

    EXPECT_TRUE (c.sent.empty()) << "nothing is queued for a closed link";

    b.property.set (2);
    ASSERT_EQ (c.sent.size(), 1u);
    EXPECT_EQ (c.sent[0][0].getString(), "2");
}

TEST (OscPropertyBridges, AfterTheBridgeIsGoneThePropertyChangesQuietly)
{
    RecordingOscConnection c;
    Bridged<int> b (c);
    b.bridge.reset();

    b.property.set (9);
    EXPECT_EQ (b.property.value, 9);
    EXPECT_TRUE (c.sent.empty());
}

TEST (OscPropertyBridges, AReceiveOnlyBridgeNeverSends)
{
    RecordingOscConnection c;
    Property<int> status;
    OSCPropertyBridge<int, int> bridge (status, [] (const int&) {});

    status.set (3);
    bridge.setFromWire (1);
    status.set (2);

    EXPECT_EQ (status.value, 2);
    EXPECT_TRUE (c.sent.empty());
}

TEST (OscSignalBridges, ALocalEventIsSentAndAReceivedOneIsOnlyEmitted)
{
    RecordingOscConnection c;
    ModelEvent<> prepare;
    ModelEvent<int> loadPreset;
    int prepared = 0, loaded = -1;
    auto p = prepare.connect ([&] { ++prepared; });
    auto l = loadPreset.connect ([&] (int n) { loaded = n; });

    OSCSignalBridge prepareBridge (prepare, [&c] { VideoConsoleOsc::sendOscMessage (c, "/logs/prepare"); });
    OSCSignalBridgeT<int> presetBridge (loadPreset, [&c] (int n) { VideoConsoleOsc::sendOscMessage (c, "/preset", { n }); });

    prepareBridge.emitFromWire();
    presetBridge.emitFromWire (4);
    EXPECT_EQ (prepared, 1);
    EXPECT_EQ (loaded, 4);
    EXPECT_TRUE (c.sent.empty());

    prepare();
    loadPreset (6);
    ASSERT_EQ (c.sent.size(), 2u);
    EXPECT_EQ (c.sent[0].getAddressPattern().toString(), "/logs/prepare");
    EXPECT_EQ (c.sent[1][0].getInt32(), 6);
    EXPECT_EQ (prepared, 2);
}

TEST (OscSend, AnAddressThatIsNoOscPatternIsNotSent)
{
    RecordingOscConnection c;

    EXPECT_TRUE (VideoConsoleOsc::sendOscMessage (c, "/show/scene/1/name", { juce::String ("A B") }));
    EXPECT_FALSE (VideoConsoleOsc::sendOscMessage (c, "no slash"));
    ASSERT_EQ (c.sent.size(), 1u);
}
