#include "model/ConsoleIds.h"
#include "model/ConsoleTypes.h"
#include "model/SyncProperty.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace ids = ConsoleIds;

namespace
{
    /** Logs every notification of one property, with what getValue returned at that moment. */
    template <typename T>
    struct LoggingListener : public SyncPropertyBase<T>::Listener
    {
        LoggingListener (std::vector<juce::String>& sharedLog, juce::String tag) : log (sharedLog), name (std::move (tag)) {}

        void syncPropertyValueChanged (SyncPropertyBase<T>* p, const T& newValue) override
        {
            log.push_back (name + " valueChanged " + juce::String (SyncValueTraits<T>::toVar (newValue).toString())
                           + " old " + SyncValueTraits<T>::toVar (p->getValue()).toString());
        }

        void syncPropertyChanged (SyncPropertyBase<T>* p) override
        {
            log.push_back (name + " changed " + SyncValueTraits<T>::toVar (p->getValue()).toString());
            ++changes;
        }

        std::vector<juce::String>& log;
        juce::String name;
        int changes = 0;
    };

    struct SyncPropertyTest : public ::testing::Test
    {
        peers::SimulatedConsoleTree console;
        std::vector<juce::String> log;
    };
}

TEST_F (SyncPropertyTest, BeforeTheFirstFullStateOnlyTheCacheChanges)
{
    SyncProperty<int> p (&console, { ids::SYSTEM }, ids::systemChannelSelected, 3);
    EXPECT_EQ (p.getValue(), 3);
    EXPECT_FALSE (p.getNode().isValid());

    p.setValue (5);
    EXPECT_EQ (p.getValue(), 5);
    testsupport::drainMessageLoop();

    EXPECT_EQ (p.getValue(), 5);
    EXPECT_EQ (console.deviceTree.getNumChildren(), 0);
    EXPECT_TRUE (console.sent.empty());
}

TEST_F (SyncPropertyTest, FirstFullStateCreatesMissingNodesAndDefaultsAndSendsThem)
{
    console.deviceTree.appendChild (juce::ValueTree (ids::OUTPUT, { { ids::outputMonLevel, 0.25 } }), nullptr);

    SyncProperty<int> channel (&console, { ids::SYSTEM }, ids::systemChannelSelected, 3);
    SyncProperty<float> monitor (&console, { ids::OUTPUT }, ids::outputMonLevel, 0.5f);
    SyncProperty<bool> txConnected (&console, 1, { ids::RADIO, ids::RADIOTX }, ids::txConnected, true);

    LoggingListener<int> l (log, "l");
    channel.addListener (&l);

    console.receiveFullState();

    EXPECT_TRUE (console.synchronised);
    EXPECT_EQ (channel.getValue(), 3);
    EXPECT_FLOAT_EQ (monitor.getValue(), 0.25f);   // the device's value wins over the default
    EXPECT_EQ (log, (std::vector<juce::String> { "l valueChanged 3 old 3", "l changed 3" }));

    // The additions reached the console through the synchroniser.
    EXPECT_EQ ((int) console.deviceNode (ids::SYSTEM).getProperty (ids::systemChannelSelected), 3);
    EXPECT_DOUBLE_EQ ((double) console.deviceNode (ids::OUTPUT).getProperty (ids::outputMonLevel), 0.25);

    // Index 1 under a RADIO that had no RADIOTX: the first walk creates RADIOTX 0, and since the
    // parent then holds exactly one child, position 1 is appended.
    auto radio = console.deviceNode (ids::RADIO);
    ASSERT_EQ (radio.getNumChildren(), 2);
    EXPECT_FALSE (radio.getChild (0).hasProperty (ids::txConnected));
    EXPECT_TRUE ((bool) radio.getChild (1).getProperty (ids::txConnected));
    EXPECT_TRUE (txConnected.getValue());

    channel.removeListener (&l);
}

TEST_F (SyncPropertyTest, IndexBindingCreatesOnlyTheNextPositionElseStaysOnTheFirst)
{
    struct Case
    {
        std::vector<juce::Identifier> children;
        int expectedHeadphones;
        int boundPosition;
    };

    const Case cases[] = {
        { { ids::HEADPHONE, ids::HEADPHONE }, 3, 2 },                                // exactly two: a third is created
        { { ids::HEADPHONE }, 1, 0 },                                                // one: stays on the first
        { { ids::HEADPHONE, ids::OUTPUT, ids::SYSTEM }, 1, 0 },                      // count 3 differs from 2
        { { ids::HEADPHONE, ids::HEADPHONE, ids::OUTPUT }, 2, 0 },                   // count 3 differs from 2
        { { ids::HEADPHONE, ids::OUTPUT, ids::HEADPHONE, ids::HEADPHONE }, 3, 2 },   // found, other types between
    };

    for (const auto& c : cases)
    {
        juce::ValueTree device (ids::Velmaro);

        for (size_t i = 0; i < c.children.size(); ++i)
            device.appendChild (juce::ValueTree (c.children[i], { { "tag", (int) i } }), nullptr);

        peers::SimulatedConsoleTree holder (device);
        holder.sendFullState();

        SyncProperty<juce::Colour> colour (&holder, 2, { ids::HEADPHONE }, ids::headphoneColour, juce::Colour (0xff112233));

        int headphones = 0;
        for (const auto& child : holder.root)
            headphones += child.hasType (ids::HEADPHONE) ? 1 : 0;

        EXPECT_EQ (headphones, c.expectedHeadphones);
        EXPECT_EQ (colour.getNode(), findChildWithIndex (holder.root, ids::HEADPHONE, c.boundPosition));
        EXPECT_EQ (colour.getNode().getProperty (ids::headphoneColour).toString(), "ff112233");
    }
}

TEST_F (SyncPropertyTest, IncomingChangeCancelsAPendingLocalWrite)
{
    console.receiveFullState();
    SyncProperty<int> p (&console, { ids::SYSTEM }, ids::systemChannelSelected, 0);
    LoggingListener<int> l (log, "l");
    p.addListener (&l);
    console.sent.clear();

    p.setValue (5);
    EXPECT_EQ (p.getValue(), 5);

    console.deviceNode (ids::SYSTEM).setProperty (ids::systemChannelSelected, 7, nullptr);
    EXPECT_EQ (p.getValue(), 7);

    testsupport::drainMessageLoop();
    EXPECT_EQ (p.getValue(), 7);
    EXPECT_EQ ((int) console.deviceNode (ids::SYSTEM).getProperty (ids::systemChannelSelected), 7);
    EXPECT_TRUE (console.sent.empty());   // the local 5 never left, and the 7 was not echoed
    EXPECT_EQ (log, (std::vector<juce::String> { "l valueChanged 7 old 5", "l changed 7" }));

    p.removeListener (&l);
}

TEST_F (SyncPropertyTest, WritesAreCoalescedAndAnUnchangedWriteNotifiesNobody)
{
    console.receiveFullState();
    SyncProperty<int> p (&console, { ids::SYSTEM }, ids::systemChannelSelected, 0);
    LoggingListener<int> l (log, "l");
    p.addListener (&l);
    console.sent.clear();

    p.setValue (1);
    p.setValue (2);
    p.setValue (3);
    EXPECT_TRUE (log.empty());   // listeners never run inside setValue
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return l.changes > 0; }));
    testsupport::drainMessageLoop();

    EXPECT_EQ (l.changes, 1);
    EXPECT_EQ (console.sent.size(), 1u);
    EXPECT_EQ ((int) console.deviceNode (ids::SYSTEM).getProperty (ids::systemChannelSelected), 3);

    p.setValue (3);   // same value, same var type
    testsupport::drainMessageLoop();
    EXPECT_EQ (l.changes, 1);
    EXPECT_EQ (console.sent.size(), 1u);

    p.removeListener (&l);
}

TEST_F (SyncPropertyTest, ToggleIncrementAndDecrementActOnTheCache)
{
    console.receiveFullState();
    SyncProperty<bool> mute (&console, { ids::EMERGENCYMUTE }, ids::emergencyMuteActive, false);
    SyncProperty<int> bank (&console, { ids::GUI }, ids::selectedBank, 4);
    LoggingListener<bool> l (log, "l");
    mute.addListener (&l);
    console.sent.clear();

    mute.toggle();
    EXPECT_TRUE (mute.getValue());
    mute.toggle();
    EXPECT_FALSE (mute.getValue());
    testsupport::drainMessageLoop();
    EXPECT_EQ (l.changes, 0);
    EXPECT_TRUE (console.sent.empty());

    bank.increment (3);
    bank.decrement (1);
    EXPECT_EQ (bank.getValue(), 6);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return (int) console.deviceNode (ids::GUI).getProperty (ids::selectedBank) == 6; }));

    // No effect for the other types.
    SyncProperty<float> level (&console, { ids::DUCKER }, ids::duckerDepth, 0.5f);
    SyncProperty<juce::String> name (&console, { ids::NETWORK }, ids::ipAddress, "10.0.0.1");
    level.increment (1.0f);
    level.toggle();
    name.increment ("x");
    bank.toggle();
    EXPECT_FLOAT_EQ (level.getValue(), 0.5f);
    EXPECT_EQ (name.getValue(), "10.0.0.1");
    EXPECT_EQ (bank.getValue(), 6);

    mute.removeListener (&l);
}

TEST_F (SyncPropertyTest, PriorityListenersFirstAndOldValueVisibleBeforeTheStore)
{
    console.receiveFullState();
    SyncProperty<int> p (&console, { ids::SYSTEM }, ids::systemChannelSelected, 1);

    LoggingListener<int> first (log, "first"), second (log, "second"), priority (log, "priority");
    p.addListener (&first);
    p.addListener (&second);
    p.addListener (&second);             // already present: ignored
    p.addPriorityListener (&priority);   // added last, still called first

    console.deviceNode (ids::SYSTEM).setProperty (ids::systemChannelSelected, 2, nullptr);

    EXPECT_EQ (log, (std::vector<juce::String> {
                        "priority valueChanged 2 old 1",
                        "second valueChanged 2 old 1",
                        "first valueChanged 2 old 1",
                        "priority changed 2",
                        "second changed 2",
                        "first changed 2" }));

    p.removeListener (&first);
    p.removeListener (&second);
    p.removeListener (&priority);
}

TEST_F (SyncPropertyTest, DestroyingRightAfterSetValueStillWritesAndNotifies)
{
    console.receiveFullState();
    auto p = std::make_unique<SyncProperty<juce::String>> (&console, SyncTreePath { ids::NETWORK }, ids::gateway, juce::String ("0.0.0.0"));
    LoggingListener<juce::String> l (log, "l");
    p->addListener (&l);

    p->setValue ("192.168.1.1");
    p.reset();

    EXPECT_EQ (console.deviceNode (ids::NETWORK).getProperty (ids::gateway).toString(), "192.168.1.1");
    EXPECT_EQ (l.changes, 1);
}

TEST_F (SyncPropertyTest, AFullStateReattachesToTheNewRootAndNotifies)
{
    console.receiveFullState();
    SyncProperty<int> p (&console, 1, { ids::CHANNEL }, ids::channelListenSource, 0);
    LoggingListener<int> l (log, "l");
    p.addListener (&l);
    const auto oldNode = p.getNode();

    // The console rebuilt its tree: channel 1 now listens to source 4.
    console.deviceTree.getChild (1).setProperty (ids::channelListenSource, 4, nullptr);
    log.clear();
    console.receiveFullState();

    EXPECT_EQ (p.getValue(), 4);
    EXPECT_NE (p.getNode(), oldNode);
    EXPECT_EQ (p.getNode(), findChildWithIndex (console.root, ids::CHANNEL, 1));
    EXPECT_EQ (log.back(), "l changed 4");

    // The old tree is not watched any more.
    auto detached = oldNode;
    detached.setProperty (ids::channelListenSource, 9, nullptr);
    EXPECT_EQ (p.getValue(), 4);

    p.removeListener (&l);
}

TEST_F (SyncPropertyTest, RebindMovesThePropertyToAnotherElement)
{
    for (int i = 0; i < 3; ++i)
        console.deviceTree.appendChild (juce::ValueTree (ids::MIX, { { ids::mixMute, i == 2 } }), nullptr);

    console.receiveFullState();
    SyncProperty<bool> mute (&console, 0, { ids::MIX }, ids::mixMute, false);
    EXPECT_FALSE (mute.getValue());

    mute.rebind (2, { ids::MIX }, ids::mixMute);
    EXPECT_TRUE (mute.getValue());

    mute.setValueNow (false);
    EXPECT_FALSE ((bool) findChildWithIndex (console.deviceTree, ids::MIX, 2).getProperty (ids::mixMute));
    EXPECT_FALSE ((bool) findChildWithIndex (console.deviceTree, ids::MIX, 0).getProperty (ids::mixMute));
}

//==============================================================================
TEST_F (SyncPropertyTest, EveryTypeTravelsInItsTreeForm)
{
    console.receiveFullState();
    auto node = [this] { return console.root.getChildWithName (ids::SYSTEM); };

    SyncProperty<bool> b (&console, { ids::SYSTEM }, ids::systemBetaMode, false);
    SyncProperty<int> i (&console, { ids::SYSTEM }, ids::systemDateTimezone, 0);
    SyncProperty<juce::int64> l (&console, { ids::SYSTEM }, ids::lastRecordingID, 0);
    SyncProperty<float> f (&console, { ids::SYSTEM }, ids::engineMode, 0.0f);
    SyncProperty<double> d (&console, { ids::SYSTEM }, ids::shareAnom, 0.0);
    SyncProperty<juce::String> s (&console, { ids::SYSTEM }, ids::systemSerialNumber);
    SyncProperty<juce::Colour> c (&console, { ids::SYSTEM }, ids::shareResource);
    SyncProperty<RecButtonMode> e (&console, { ids::SYSTEM }, ids::systemRecButtonSetting);

    EXPECT_EQ (node()[ids::shareResource].toString(), "0");   // a missing colour is created as text 0
    EXPECT_TRUE (node()[ids::systemRecButtonSetting].isInt());

    b.setValueNow (true);
    i.setValueNow (-7);
    l.setValueNow (juce::int64 (1) << 40);
    f.setValueNow (0.75f);
    d.setValueNow (0.125);
    s.setValueNow ("SN-1");
    c.setValueNow (juce::Colour (0x0a0b0c0du));
    e.setValueNow (recButtonPressToStop);

    EXPECT_TRUE (node()[ids::systemBetaMode].isBool());
    EXPECT_TRUE (node()[ids::systemDateTimezone].isInt());
    EXPECT_TRUE (node()[ids::lastRecordingID].isInt64());
    EXPECT_TRUE (node()[ids::engineMode].isDouble());
    EXPECT_TRUE (node()[ids::shareAnom].isDouble());
    EXPECT_TRUE (node()[ids::systemSerialNumber].isString());
    EXPECT_EQ (node()[ids::shareResource].toString(), "a0b0c0d");   // lower case, no leading zero
    EXPECT_EQ ((int) node()[ids::systemRecButtonSetting], 1);

    // Reading uses JUCE's own conversions, whatever var the console sent.
    auto device = console.deviceNode (ids::SYSTEM);
    device.setProperty (ids::systemDateTimezone, "42", nullptr);
    device.setProperty (ids::shareResource, "ff00ff00", nullptr);
    device.setProperty (ids::systemRecButtonSetting, 0, nullptr);
    device.setProperty (ids::engineMode, 2, nullptr);
    EXPECT_EQ (i.getValue(), 42);
    EXPECT_EQ (c.getValue(), juce::Colour (0xff00ff00u));
    EXPECT_EQ (c.getValue(), juce::Colours::lime);
    EXPECT_EQ (e.getValue(), recButtonPressToPause);
    EXPECT_FLOAT_EQ (f.getValue(), 2.0f);
}

TEST_F (SyncPropertyTest, LevelWithAnchorTravelsAsText)
{
    console.receiveFullState();
    using AnchoredLevel = VlSyncTypes::MixLevelWithAnchorT;

    SyncProperty<AnchoredLevel> level (&console, 0, { ids::MIX }, ids::mixLevelWithAnchor, AnchoredLevel {});
    EXPECT_EQ (console.deviceNode (ids::MIX)[ids::mixLevelWithAnchor].toString(), "-1|-1");

    AnchoredLevel v;
    v.level = 0.123456789f;
    v.anchor = 0.5f;
    level.setValueNow (v);
    EXPECT_EQ (console.deviceNode (ids::MIX)[ids::mixLevelWithAnchor].toString(), "0.123457|0.5");

    console.deviceNode (ids::MIX).setProperty (ids::mixLevelWithAnchor, "0.5|0.25", nullptr);
    EXPECT_EQ (std::get<float> (level.getValue().level), 0.5f);
    EXPECT_EQ (std::get<float> (level.getValue().anchor), 0.25f);
}
