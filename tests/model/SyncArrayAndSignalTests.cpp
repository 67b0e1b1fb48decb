#include "model/ConsoleArrays.h"
#include "model/ConsoleIds.h"
#include "model/SoundPads.h"
#include "model/SyncSignal.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;
using VlSyncTypes::Pad;
using VlSyncTypes::SoundPads;

namespace
{
    juce::ValueTree padNode (juce::var index)
    {
        juce::ValueTree pad (ids::PAD);

        if (! index.isVoid())
            pad.setProperty (ids::padIdx, index, nullptr);

        return pad;
    }

    struct ArrayLog : public SyncArray::Indexed<Pad>::Listener
    {
        void syncArrayElementAdded (SyncArray::Indexed<Pad>*, const std::shared_ptr<Pad>& p) override
        {
            log.push_back ("added " + juce::String (p->padIdx.getValue()));
        }

        void syncArrayElementRemoved (SyncArray::Indexed<Pad>*, const std::shared_ptr<Pad>& p) override
        {
            log.push_back ("removed " + juce::String (p->padIdx.getValue()));
        }

        void syncArrayChanged (SyncArray::Indexed<Pad>*) override
        {
            log.push_back ("changed");
        }

        std::vector<juce::String> log;
    };

    struct SoundPadsTest : public ::testing::Test
    {
        SoundPadsTest()
        {
            console.deviceTree.appendChild (juce::ValueTree (ids::SOUNDPADS), nullptr);
        }

        juce::ValueTree devicePads() { return console.deviceTree.getChildWithName (ids::SOUNDPADS); }
        juce::ValueTree mirrorPads() { return console.root.getChildWithName (ids::SOUNDPADS); }

        peers::SimulatedConsoleTree console;
        ArrayLog listener;
    };

    template <typename T>
    struct SignalLog : public SyncPropertyBase<T>::Listener
    {
        void syncPropertyChanged (SyncPropertyBase<T>* p) override { values.push_back (p->getValue()); }
        void syncPropertyValueChanged (SyncPropertyBase<T>*, const T&) override { ++valueChangedCalls; }

        std::vector<T> values;
        int valueChangedCalls = 0;
    };
}

//==============================================================================
TEST_F (SoundPadsTest, FilledByTheFirstFullStateInChildOrder)
{
    for (int i : { 3, 1, 2 })
        devicePads().appendChild (padNode (i), nullptr);

    SoundPads pads (&console);
    pads.addListener (&listener);
    EXPECT_EQ (pads.size(), 0);

    console.receiveFullState();

    EXPECT_EQ (listener.log, (std::vector<juce::String> { "added 3", "changed", "added 1", "changed", "added 2", "changed" }));
    ASSERT_TRUE (pads.contains (1));
    EXPECT_EQ (pads.get (1)->padIdx.getNode(), mirrorPads().getChild (1));
    pads.removeListener (&listener);
}

TEST_F (SoundPadsTest, AChildWithoutAnIntegerIndexWaitsForOne)
{
    console.receiveFullState();
    SoundPads pads (&console);
    pads.addListener (&listener);

    devicePads().appendChild (padNode ({}), nullptr);
    devicePads().appendChild (padNode ("4"), nullptr);
    EXPECT_EQ (pads.size(), 0);
    EXPECT_TRUE (listener.log.empty());

    devicePads().getChild (0).setProperty (ids::padIdx, 7, nullptr);
    ASSERT_TRUE (pads.contains (7));
    EXPECT_EQ (pads.get (7)->padIdx.getNode(), mirrorPads().getChild (0));
    EXPECT_EQ (listener.log, (std::vector<juce::String> { "added 7", "changed" }));

    // The missing properties were created with their defaults (the signals excepted), and sent.
    const auto pad = devicePads().getChild (0);
    EXPECT_EQ ((int) pad[ids::padTriggerControl], 7);
    EXPECT_EQ ((int) pad[ids::padTriggerOn], 127);
    EXPECT_FALSE (pad.hasProperty (ids::padTransportReqSignal));
    EXPECT_FALSE (pad.hasProperty (ids::padProgressRequestSignal));

    pads.removeListener (&listener);
}

TEST_F (SoundPadsTest, DuplicateAndChangedIndicesKeepTheFirstRecord)
{
    devicePads().appendChild (padNode (1), nullptr);
    devicePads().appendChild (padNode (1), nullptr);
    console.receiveFullState();

    SoundPads pads (&console);
    ASSERT_EQ (pads.size(), 1);
    EXPECT_EQ (pads.get (1)->padIdx.getNode(), mirrorPads().getChild (0));

    // A record for the new index appears; the old one stays until the next rebuild.
    devicePads().getChild (0).setProperty (ids::padIdx, 5, nullptr);
    EXPECT_TRUE (pads.contains (5));
    EXPECT_TRUE (pads.contains (1));
    EXPECT_EQ (pads.size(), 2);

    console.receiveFullState();
    EXPECT_TRUE (pads.contains (5));
    EXPECT_TRUE (pads.contains (1));
    EXPECT_EQ (pads.get (1)->padIdx.getNode(), mirrorPads().getChild (1));
}

TEST_F (SoundPadsTest, RebuildDropsSilentlyThenAddsEveryChildWithNewRecords)
{
    devicePads().appendChild (padNode (0), nullptr);
    devicePads().appendChild (padNode (1), nullptr);
    console.receiveFullState();

    SoundPads pads (&console);
    auto kept = pads.get (0);
    pads.addListener (&listener);

    console.receiveFullState();

    EXPECT_EQ (listener.log, (std::vector<juce::String> { "added 0", "changed", "added 1", "changed" }));
    EXPECT_NE (pads.get (0), kept);           // a page must fetch its records again
    EXPECT_EQ (kept->padIdx.getValue(), 0);   // the old record lives on while shared
    EXPECT_EQ (pads.get (0)->padIdx.getNode(), mirrorPads().getChild (0));

    pads.removeListener (&listener);
}

TEST_F (SoundPadsTest, ARebuildThatLeavesNoRecordAnnouncesOneChange)
{
    devicePads().appendChild (padNode (0), nullptr);
    console.receiveFullState();
    SoundPads pads (&console);
    pads.addListener (&listener);

    // The next console has no pads at all, then has none again.
    console.linked = false;
    devicePads().removeAllChildren (nullptr);
    console.linked = true;

    for (auto expected : { std::vector<juce::String> { "changed" }, std::vector<juce::String> {} })
    {
        listener.log.clear();
        console.receiveFullState();
        EXPECT_EQ (pads.size(), 0);
        EXPECT_EQ (listener.log, expected);
    }

    pads.removeListener (&listener);
}

TEST_F (SoundPadsTest, MissingContainerLeavesTheArrayEmptyAndDeafUntilTheNextRebuild)
{
    console.deviceTree.removeAllChildren (nullptr);
    console.receiveFullState();

    SoundPads pads (&console);
    pads.addListener (&listener);
    EXPECT_FALSE (pads.getArrayTree().isValid());

    juce::ValueTree container (ids::SOUNDPADS);
    container.appendChild (padNode (2), nullptr);
    console.deviceTree.appendChild (container, nullptr);
    EXPECT_EQ (pads.size(), 0);
    EXPECT_TRUE (listener.log.empty());

    console.receiveFullState();
    EXPECT_TRUE (pads.contains (2));

    pads.removeListener (&listener);
}

TEST_F (SoundPadsTest, AddAndRemoveChangeTheTreeWithOneNotificationEach)
{
    console.receiveFullState();
    SoundPads pads (&console);
    pads.addListener (&listener);

    std::vector<juce::String> hooks;
    pads.onElementAdded = [&] (const auto& p) { hooks.push_back ("hook added " + juce::String (p->padIdx.getValue())); };
    pads.onElementRemoved = [&] (const auto& p) { hooks.push_back ("hook removed " + juce::String (p->padIdx.getValue())); };
    pads.onArrayChanged = [&] { hooks.push_back ("hook changed"); };

    auto pad = pads.add (5);
    EXPECT_EQ (pads.getOrAdd (5), pad);
    EXPECT_FALSE (pads.remove (6));

    EXPECT_EQ (listener.log, (std::vector<juce::String> { "added 5", "changed" }));
    EXPECT_EQ (hooks, (std::vector<juce::String> { "hook added 5", "hook changed" }));

    // A locally created pad starts with its index and the trigger defaults, on both sides.
    ASSERT_EQ (devicePads().getNumChildren(), 1);
    const auto node = devicePads().getChild (0);
    EXPECT_EQ ((int) node[ids::padIdx], 5);
    EXPECT_EQ ((int) node[ids::padTriggerControl], 5);
    EXPECT_EQ ((int) node[ids::padTriggerMode], 1);
    EXPECT_EQ ((int) node[ids::padTriggerSend], 2);
    EXPECT_EQ ((int) node[ids::padTriggerChannel], 1);
    EXPECT_EQ ((int) node[ids::padTriggerOn], 127);
    EXPECT_EQ ((int) node[ids::padTriggerOff], 0);
    EXPECT_DOUBLE_EQ ((double) node[ids::padGain], -12.0);
    EXPECT_DOUBLE_EQ ((double) node[ids::padEnvStop], 0.0);
    EXPECT_EQ (node[ids::padName].toString(), "");
    EXPECT_EQ (node.getNumProperties(), 44);   // every property but the two signals
    EXPECT_EQ (pad->padTriggerMode.getValue(), Pad::triggerModeLatching);
    EXPECT_EQ (pad->padTriggerSend.getValue(), Pad::triggerSendBoth);

    listener.log.clear();
    hooks.clear();
    EXPECT_TRUE (pads.remove (5));
    EXPECT_EQ (listener.log, (std::vector<juce::String> { "removed 5", "changed" }));
    EXPECT_EQ (hooks, (std::vector<juce::String> { "hook removed 5", "hook changed" }));
    EXPECT_EQ (devicePads().getNumChildren(), 0);
    EXPECT_FALSE (pads.contains (5));

    pads.removeListener (&listener);
}

TEST_F (SoundPadsTest, TheDeviceRemovingAPadRemovesItsRecord)
{
    devicePads().appendChild (padNode (0), nullptr);
    devicePads().appendChild (padNode (1), nullptr);
    console.receiveFullState();

    SoundPads pads (&console);
    pads.addListener (&listener);

    devicePads().removeChild (0, nullptr);
    EXPECT_EQ (listener.log, (std::vector<juce::String> { "removed 0", "changed" }));
    EXPECT_FALSE (pads.contains (0));
    EXPECT_TRUE (pads.contains (1));

    pads.removeListener (&listener);
}

//==============================================================================
TEST_F (SoundPadsTest, SignalFiresOnceWithTheLastValueAndEveryFiringChangesTheTree)
{
    devicePads().appendChild (padNode (0), nullptr);
    console.receiveFullState();
    SoundPads pads (&console);
    auto pad = pads.get (0);
    const auto deviceProperty = [this] { return devicePads().getChild (0)[ids::padTransportReqSignal]; };
    console.sent.clear();

    pad->padTransportReqSignal.setValue (Pad::TransportIds (1));
    pad->padTransportReqSignal.setValue (Pad::TransportIds (2));
    pad->padTransportReqSignal.setValue (Pad::TransportIds (3));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return deviceProperty().isBinaryData(); }));
    testsupport::drainMessageLoop();
    EXPECT_EQ (console.sent.size(), 1u);

    auto record = SyncSignalRecord::decode (deviceProperty());
    EXPECT_EQ ((int) record.signalValue, 3);
    EXPECT_TRUE ((bool) record.toggle);

    pad->padTransportReqSignal.setValueNow (Pad::TransportIds (3));
    record = SyncSignalRecord::decode (deviceProperty());
    EXPECT_EQ ((int) record.signalValue, 3);
    EXPECT_FALSE ((bool) record.toggle);

    pad->padTransportReqSignal.setValueNow (Pad::TransportIds (3));
    EXPECT_TRUE ((bool) SyncSignalRecord::decode (deviceProperty()).toggle);
    EXPECT_EQ (console.sent.size(), 3u);
}

TEST_F (SoundPadsTest, ReceivedSignalsNotifyWithoutComparing)
{
    devicePads().appendChild (padNode (0), nullptr);
    console.receiveFullState();
    SoundPads pads (&console);
    auto pad = pads.get (0);
    SignalLog<double> log;
    pad->padProgressRequestSignal.addListener (&log);

    auto device = devicePads().getChild (0);
    device.setProperty (ids::padProgressRequestSignal, SyncSignalRecord { 0.5, true }.serialise(), nullptr);
    device.setProperty (ids::padProgressRequestSignal, SyncSignalRecord { 0.5, false }.serialise(), nullptr);

    // No memory block: the previous record stays, and the listeners still hear of it.
    device.setProperty (ids::padProgressRequestSignal, "garbage", nullptr);

    EXPECT_EQ (log.values, (std::vector<double> { 0.5, 0.5, 0.5 }));
    EXPECT_EQ (log.valueChangedCalls, 0);

    // A full state notifies once, with the tree's value, or the default when it is absent.
    log.values.clear();
    device.setProperty (ids::padProgressRequestSignal, SyncSignalRecord { 0.25, true }.serialise(), nullptr);
    log.values.clear();
    pad->padProgressRequestSignal.removeListener (&log);

    console.receiveFullState();
    pad = pads.get (0);
    EXPECT_DOUBLE_EQ (pad->padProgressRequestSignal.getValue(), 0.25);

    SyncSignal<juce::String> incoming (&console, { ids::SIPCALLING }, ids::sipIncomingCallDetails, "none");
    SignalLog<juce::String> textLog;
    incoming.addListener (&textLog);
    console.receiveFullState();
    EXPECT_EQ (textLog.values, (std::vector<juce::String> { "none" }));
    EXPECT_FALSE (console.root.getChildWithName (ids::SIPCALLING).hasProperty (ids::sipIncomingCallDetails));
    incoming.removeListener (&textLog);
}

TEST (SyncSignal, WithoutABoundNodeFiringsAreIgnoredButTheCacheChanges)
{
    peers::SimulatedConsoleTree console;
    SyncSignal<int> clear (&console, { ids::PADRECORDER }, ids::padRecordClear, 0);

    clear.setValueNow (4);
    clear.setValue (5);
    testsupport::drainMessageLoop();

    EXPECT_EQ (clear.getValue(), 5);
    EXPECT_FALSE (clear.getNode().isValid());
    EXPECT_TRUE (console.sent.empty());
}

TEST (ConsoleArrays, ShowsAndPhoneBookAreKeyedByAnIntegerIndexOnly)
{
    peers::SimulatedConsoleTree console;
    juce::ValueTree shows (ids::SHOWS);
    shows.appendChild (juce::ValueTree (ids::SHOW, { { ids::showUID, "12" }, { ids::showName, "Text key" } }), nullptr);
    shows.appendChild (juce::ValueTree (ids::SHOW, { { ids::showUID, 12 }, { ids::showName, "Morning" }, { ids::showLastModification, juce::int64 (1) << 35 } }), nullptr);
    console.deviceTree.appendChild (shows, nullptr);
    console.sendFullState();
    console.dispatchPendingMessages();

    VlSyncTypes::Shows showList (&console);
    ASSERT_EQ (showList.size(), 1);
    EXPECT_EQ (showList.get (12)->showName.getValue(), "Morning");
    EXPECT_EQ (showList.get (12)->showLastModification.getValue(), juce::int64 (1) << 35);

    VlSyncTypes::SIPPhoneBookEntries phoneBook (&console);
    auto entry = phoneBook.add (0);
    entry->entryName.setValueNow ("Studio B");

    const auto node = console.deviceTree.getChildWithName (ids::SIPPHONEBOOKARRAY).getChild (0);
    EXPECT_TRUE (node.hasType (ids::SIPPHONEBOOK));
    EXPECT_EQ ((int) node[ids::phoneBookIdx], 0);
    EXPECT_EQ (node[ids::entryName].toString(), "Studio B");
}
