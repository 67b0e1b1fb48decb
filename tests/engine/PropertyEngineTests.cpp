#include "devices/Plektra.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/ConsoleHandle.h"
#include "engine/session/CurrentConsole.h"
#include "engine/session/Session.h"
#include "model/ConsoleArrays.h"
#include "model/ConsoleIds.h"
#include "peers/ConsoleSession.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace ids = ConsoleIds;
using testsupport::runMessageLoopUntil;

namespace
{
    /** A session on the simulated bus holding one simulated console in slot 0, with the
        console's channels given known sources before it is taken up. */
    struct ConsoleRecordsTest : public ::testing::Test
    {
        explicit ConsoleRecordsTest (std::uint16_t productId = 0x30)
            : console (s.bus, options (productId))
        {
            // Channel c takes source c, channel 2 source 3; channel 2 is selected. The console
            // was set up so before anybody listened: nothing of it is sent.
            console.setOutgoingFilter ([] (juce::MemoryBlock&) { return false; });

            for (int c = 0; c < 9; ++c)
                console.setProperty ({ ids::CHANNEL }, c, ids::channelInputSource, c == 2 ? 3 : c);

            console.setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, 2);
            console.setProperty ({ ids::SIPCALLING }, -1, ids::sipCallHostingEnabled, false);
            console.setOutgoingFilter (nullptr);
            s.start();
        }

        static peers::SimulatedConsole::Options options (std::uint16_t productId)
        {
            peers::SimulatedConsole::Options o;
            o.productId = productId;
            o.serialNumber = "RECORDS-1";
            return o;
        }

        BaseSessionInfo& record() { return s.session->getSlot (0); }
        SyncMultiClient& client() { return s.session->getSyncClient(); }

        bool selectAndWait()
        {
            record().console.attached.set (true);
            return runMessageLoopUntil ([&] { return record().console.synchronised.get(); });
        }

        void settle() { peers::ConsoleSession::settle (client(), console); }

        /** Nothing more arrives at the console for a while. */
        size_t changesAfterQuiet()
        {
            testsupport::runMessageLoopFor (std::chrono::milliseconds (250));
            return console.getReceivedChanges().size();
        }

        testsupport::SessionOnSimulatedBus s;
        peers::SimulatedConsole console;
    };

    struct PropertyEngineTest : public ConsoleRecordsTest
    {
        explicit PropertyEngineTest (std::uint16_t productId = 0x30) : ConsoleRecordsTest (productId)
        {
            engine = std::make_unique<CorvanePropertyEngine> (client(), *s.session, selectedDevice, channelSelected);
            cleared = engine->sourceCleared.connect ([this] { ++sourceClearedCount; });
            selected = channelSelected.connect ([this] (int c) { channelsSelected.push_back (c); });
        }

        ~PropertyEngineTest() override { engine.reset(); }

        Property<BaseSessionInfo::UID> selectedDevice;
        sigslot::signal_st<int> channelSelected;
        std::unique_ptr<CorvanePropertyEngine> engine;

        int sourceClearedCount = 0;
        std::vector<int> channelsSelected;
        sigslot::scoped_connection cleared, selected;
    };
}

//==============================================================================
TEST_F (ConsoleRecordsTest, GroupWritesReachTheConsoleOnceAndConsoleChangesComeBackWithoutEcho)
{
    ASSERT_TRUE (selectAndWait());

    MasterChannelProperties master (&client());
    VlSyncTypes::Channel channel (&client(), 6);
    auto presets = VlSyncTypes::makeFxPresets (&client());
    settle();

    // The console holds its three factory presets.
    ASSERT_EQ (presets->size(), 3);
    EXPECT_EQ (presets->get (0)->fxPresetContents.getValue().name, "Broadcast");

    const bool delayOn = ! master.masterDelayOn.getValue();
    master.masterDelayOn.setValue (delayOn);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return (bool) console.getProperty ({ ids::MASTERCHANNEL }, -1, ids::masterDelayOn) == delayOn; }));
    EXPECT_EQ (changesAfterQuiet(), 1u);
    console.clearReceived();

    channel.channelCueEnable.setValue (! channel.channelCueEnable.getValue());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return (bool) console.getProperty ({ ids::CHANNEL }, 6, ids::channelCueEnable) == channel.channelCueEnable.getValue(); }));
    EXPECT_EQ (changesAfterQuiet(), 1u);
    console.clearReceived();

    auto contents = presets->get (1)->fxPresetContents.getValue();
    contents.values[0] = 0.25f;
    presets->get (1)->fxPresetContents.setValue (contents);
    ASSERT_TRUE (runMessageLoopUntil ([&] {
        return console.getProperty ({ ids::FXPRESETS, ids::FXPRESET }, 1, ids::fxPresetContents).toString() == contents.toString();
    }));
    EXPECT_EQ (changesAfterQuiet(), 1u);
    console.clearReceived();

    // From the console: heard once, not sent back.
    struct Count : public SyncPropertyBase<float>::Listener
    {
        void syncPropertyChanged (SyncPropertyBase<float>*) override { ++n; }
        int n = 0;
    } heard;

    master.masterZazorudazGain.addListener (&heard);
    console.setProperty ({ ids::MASTERCHANNEL }, -1, ids::masterZazorudazGain, 0.75);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return master.masterZazorudazGain.getValue() == 0.75f; }));
    EXPECT_EQ (changesAfterQuiet(), 0u);
    EXPECT_EQ (heard.n, 1);
    master.masterZazorudazGain.removeListener (&heard);
}

//==============================================================================
TEST_F (PropertyEngineTest, FollowsTheSelectedConsolesChannelAndBindsItsMirror)
{
    ASSERT_TRUE (selectAndWait());
    selectedDevice.set (record().uid);
    settle();

    EXPECT_EQ (engine->getBoundDevice(), record().uid);
    EXPECT_EQ (engine->currentSourceType.get(), 3);
    EXPECT_EQ (channelsSelected.back(), 2);

    auto& mirror = record().mixer;
    auto& current = engine->currentChannelProperties;

    // The entry is the source's (3), the processing the channel's (2), both ways.
    EXPECT_EQ (current.inputMicrophoneGain.get(), mirror.channels[3].inputMicrophoneGain.get());
    mirror.channels[3].mixLevelWithAnchor.set (0.625f);
    EXPECT_FLOAT_EQ (current.mixLevelWithAnchor.get(), 0.625f);

    current.inputMicrophoneGain.set (mirror.channels[3].inputMicrophoneGain.get() + 5);
    EXPECT_EQ (mirror.channels[3].inputMicrophoneGain.get(), current.inputMicrophoneGain.get());
    ASSERT_TRUE (runMessageLoopUntil ([&] {
        return (int) console.getProperty ({ ids::INPUTSOURCE }, 3, ids::inputMicrophoneGain) == current.inputMicrophoneGain.get();
    }));

    current.processing.eq.on.set (! current.processing.eq.on.get());
    EXPECT_EQ (mirror.processing[2].eq.on.get(), current.processing.eq.on.get());

    // The source's colour, both ways.
    EXPECT_EQ (engine->currentColour.get(),
               juce::Colour ((juce::uint32) console.getProperty ({ ids::INPUTSOURCE }, 3, ids::inputColour).toString().getHexValue32()));
    engine->currentColour.set (juce::Colour (0xff102030));
    ASSERT_TRUE (runMessageLoopUntil ([&] {
        return console.getProperty ({ ids::INPUTSOURCE }, 3, ids::inputColour).toString().getHexValue32() == (int) 0xff102030;
    }));

    // Another channel: rebound to its source and channel.
    console.setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, 5);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return channelsSelected.back() == 5; }));
    EXPECT_EQ (engine->currentSourceType.get(), 5);
    mirror.channels[5].inputPower.set (! mirror.channels[5].inputPower.get());
    EXPECT_EQ (current.inputPower.get(), mirror.channels[5].inputPower.get());
    mirror.channels[3].mixLevelWithAnchor.set (0.125f);
    EXPECT_FLOAT_EQ (current.mixLevelWithAnchor.get(), mirror.channels[5].mixLevelWithAnchor.get());
}

TEST_F (PropertyEngineTest, NoChannelSelectedClearsTheSourceAndBindsNothing)
{
    ASSERT_TRUE (selectAndWait());
    selectedDevice.set (record().uid);
    settle();

    const auto selectionsBefore = channelsSelected.size();
    console.setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, -1);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return sourceClearedCount > 0; }));
    EXPECT_EQ (channelsSelected.size(), selectionsBefore);

    const auto gain = engine->currentChannelProperties.inputMicrophoneGain.get();
    record().mixer.channels[0].inputMicrophoneGain.set (gain + 9);
    record().mixer.channels[3].inputMicrophoneGain.set (gain + 11);
    EXPECT_EQ (engine->currentChannelProperties.inputMicrophoneGain.get(), gain);
}

TEST_F (PropertyEngineTest, AChannelWithoutASourceHasNoSourceRecordAndWritesNoColour)
{
    ASSERT_TRUE (selectAndWait());
    selectedDevice.set (record().uid);
    settle();

    const auto firstInputColour = console.getProperty ({ ids::INPUTSOURCE }, 0, ids::inputColour);
    console.setProperty ({ ids::CHANNEL }, 2, ids::channelInputSource, -1);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return sourceClearedCount > 0; }));

    EXPECT_FALSE (engine->currentColour.isReferring());
    EXPECT_EQ (sourceClearedCount, 1);
    EXPECT_EQ (engine->currentInputMode.get(), 4);
    // The source type and the bindings wait for the next channel change.
    EXPECT_EQ (engine->currentSourceType.get(), 3);

    console.clearReceived();
    engine->currentColour.set (juce::Colours::red);
    EXPECT_EQ (changesAfterQuiet(), 0u);
    EXPECT_EQ (console.getProperty ({ ids::INPUTSOURCE }, 0, ids::inputColour), firstInputColour);
}

namespace
{
    juce::Colour colourOnConsole (peers::SimulatedConsole& console, int source)
    {
        return juce::Colour ((juce::uint32) console.getProperty ({ ids::INPUTSOURCE }, source, ids::inputColour).toString().getHexValue32());
    }
}

TEST_F (PropertyEngineTest, OnAMainConsoleTheCurrentColourAndInputModeAreTheSlotsSourceRecord)
{
    ASSERT_TRUE (selectAndWait());
    selectedDevice.set (record().uid);
    settle();

    // Channel 2 carries source 3: one home for its colour and mode, the slot's record.
    auto& sources = record().mixer.channels;
    EXPECT_TRUE (engine->currentColour.isReferring());
    EXPECT_TRUE (engine->currentInputMode.isReferring());

    const juce::Colour fromConsole (0xff336699);
    console.setProperty ({ ids::INPUTSOURCE }, 3, ids::inputColour, juce::String::toHexString (fromConsole.getARGB()));
    console.setProperty ({ ids::INPUTSOURCE }, 3, ids::inputType, 2);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return sources[3].inputColour.get() == fromConsole && (int) sources[3].inputType.get() == 2; }));
    EXPECT_EQ (engine->currentColour.get(), fromConsole);
    EXPECT_EQ ((int) engine->currentInputMode.get(), 2);

    std::vector<juce::Colour> announced;
    sigslot::scoped_connection watch = engine->currentColour.changed.connect ([&] (juce::Colour c) { announced.push_back (c); });

    // A colour chosen here is the record's at once and reaches the console once.
    console.clearReceived();
    const juce::Colour chosen (0xff102030);
    engine->currentColour.set (chosen);
    EXPECT_EQ (sources[3].inputColour.get(), chosen);
    EXPECT_EQ (announced, std::vector<juce::Colour> { chosen });
    ASSERT_TRUE (runMessageLoopUntil ([&] { return colourOnConsole (console, 3) == chosen; }));
    EXPECT_EQ (changesAfterQuiet(), 1u);
    EXPECT_EQ (announced.size(), 1u);

    // Another channel with another source: the two name that source's record, not the last.
    console.setProperty ({ ids::INPUTSOURCE }, 5, ids::inputColour, juce::String::toHexString (0xff00aa00u));
    console.setProperty ({ ids::INPUTSOURCE }, 5, ids::inputType, 1);
    console.setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, 5);
    ASSERT_TRUE (runMessageLoopUntil ([&] {
        return ! channelsSelected.empty() && channelsSelected.back() == 5 && sources[5].inputColour.get() == juce::Colour (0xff00aa00u)
            && (int) sources[5].inputType.get() == 1;
    }));
    EXPECT_EQ (engine->currentColour.get(), juce::Colour (0xff00aa00u));
    EXPECT_EQ ((int) engine->currentInputMode.get(), 1);
    sources[3].inputColour.set (juce::Colours::white);
    EXPECT_EQ (engine->currentColour.get(), juce::Colour (0xff00aa00u));
    sources[5].inputType.set ((InputModeType) 3);
    EXPECT_EQ ((int) engine->currentInputMode.get(), 3);

    // The channel loses its source: the defaults, and nothing of a source is written.
    console.setProperty ({ ids::CHANNEL }, 5, ids::channelInputSource, -1);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return sourceClearedCount > 0; }));
    EXPECT_FALSE (engine->currentColour.isReferring());
    EXPECT_EQ (engine->currentColour.get(), juce::Colour());
    EXPECT_EQ (engine->currentInputMode.get(), inputModeUnknown);

    sources[5].inputColour.set (juce::Colours::red);
    EXPECT_EQ (engine->currentColour.get(), juce::Colour());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return colourOnConsole (console, 5) == juce::Colours::red; }));
    console.clearReceived();
    engine->currentColour.set (juce::Colours::blue);
    EXPECT_EQ (changesAfterQuiet(), 0u);
    EXPECT_EQ (sources[5].inputColour.get(), juce::Colours::red);
}

TEST_F (PropertyEngineTest, TheHostedProductCodeSetsItsFlags)
{
    ASSERT_TRUE (selectAndWait());
    selectedDevice.set (record().uid);
    settle();

    auto& code = record().mixer.hostedChannel.usbHostOnUsb2;

    struct Case
    {
        int code;
        bool known, is74, is26or28;
    };

    for (const auto& c : std::vector<Case> { { 74, true, true, false }, { 26, true, false, true }, { 65535, false, false, false }, { 28, true, false, true }, { 125, true, false, false }, { 75, false, false, false } })
    {
        code.set (c.code);
        EXPECT_EQ (engine->hostedProductCode.get(), c.code);
        EXPECT_EQ (engine->hostedKnownProduct.get(), c.known) << c.code;
        EXPECT_EQ (engine->hostedProduct74.get(), c.is74) << c.code;
        EXPECT_EQ (engine->hostedProduct26or28.get(), c.is26or28) << c.code;
    }

    code.set (74);
    std::vector<bool> seen;
    sigslot::scoped_connection watch = engine->hostedKnownProduct.changed.connect ([&] (bool v) { seen.push_back (v); });
    code.set (74);
    EXPECT_TRUE (seen.empty());
    code.set (21);
    EXPECT_EQ (seen, (std::vector<bool> { false, true }));
}

TEST_F (PropertyEngineTest, ACallSourceSwitchesHostingOnOnceUntilItIsReleased)
{
    ASSERT_TRUE (selectAndWait());
    selectedDevice.set (record().uid);
    settle();

    const auto hosting = [&] { return (bool) console.getProperty ({ ids::SIPCALLING }, -1, ids::sipCallHostingEnabled); };
    ASSERT_FALSE (hosting());

    console.setProperty ({ ids::CHANNEL }, 4, ids::channelInputSource, 17);
    ASSERT_TRUE (runMessageLoopUntil (hosting));

    // The console ends hosting; a second call source does not switch it on again.
    console.setProperty ({ ids::SIPCALLING }, -1, ids::sipCallHostingEnabled, false);
    console.setProperty ({ ids::CHANNEL }, 6, ids::channelInputSource, 18);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (300));
    EXPECT_FALSE (hosting());

    // Both released, then one assigned again: on again.
    console.setProperty ({ ids::CHANNEL }, 4, ids::channelInputSource, 4);
    console.setProperty ({ ids::CHANNEL }, 6, ids::channelInputSource, 6);
    console.setProperty ({ ids::CHANNEL }, 4, ids::channelInputSource, 17);
    ASSERT_TRUE (runMessageLoopUntil (hosting));
}

TEST_F (PropertyEngineTest, ALostConnectionEmptiesThePhoneBook)
{
    ASSERT_TRUE (selectAndWait());
    selectedDevice.set (record().uid);
    settle();

    auto& book = *engine->phoneBook;
    const auto entries = book.size();
    ASSERT_GT (entries, 0);

    int removed = 0;
    book.onElementRemoved = [&] (const auto&) { ++removed; };

    console.unplug();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return book.size() == 0; }));
    EXPECT_EQ (removed, entries);
}

TEST_F (PropertyEngineTest, AnIncomingCallNoticeIsRepublished)
{
    ASSERT_TRUE (selectAndWait());
    settle();

    engine->sipCalling->sipIncomingCallDetails.setValueNow ("x");
    console.clearReceived();

    // The console fires the notice as a signal: the same text twice is two notices.
    SyncSignalRecord notice;
    notice.signalValue = R"({"from":"studio"})";
    notice.toggle = true;
    console.setProperty ({ ids::SIPCALLING }, -1, ids::sipIncomingCallDetails, notice.serialise());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return engine->incomingCallDetails.get() == R"({"from":"studio"})"; }));
}

//==============================================================================
namespace
{
    struct StreamerPropertyEngineTest : public PropertyEngineTest
    {
        StreamerPropertyEngineTest() : PropertyEngineTest (0x38) {}
    };

    /** The current source shows every value its console family follows of the slot's source
        (the mix level, the family's flag, the input's power, type and gains), and keeps the
        flag the family lacks as its own: a change of it goes neither way. */
    void expectTheCurrentSourceFollowsItsFamily (SourceState& slot, SourceState& current, Property<bool> SourceState::*followed,
                                                 Property<bool> SourceState::*lacked)
    {
        slot.mixLevelWithAnchor.set (0.375f);
        EXPECT_FLOAT_EQ (current.mixLevelWithAnchor.get(), 0.375f);
        (slot.*followed).set (! (slot.*followed).get());
        EXPECT_EQ ((current.*followed).get(), (slot.*followed).get());
        slot.inputPower.set (! slot.inputPower.get());
        EXPECT_EQ (current.inputPower.get(), slot.inputPower.get());

        for (auto member : { &SourceState::inputMicrophoneType, &SourceState::inputMicrophoneGain, &SourceState::inputInstrumentGain,
                             &SourceState::inputDigitalGain })
        {
            (slot.*member).set ((slot.*member).get() == 3 ? 4 : 3);
            EXPECT_EQ ((current.*member).get(), (slot.*member).get());
        }

        const bool own = (current.*lacked).get();
        (slot.*lacked).set (! own);
        EXPECT_EQ ((current.*lacked).get(), own);
        (slot.*lacked).set (own);
        (current.*lacked).set (! own);
        EXPECT_EQ ((slot.*lacked).get(), own);
    }
}

TEST_F (PropertyEngineTest, TheCurrentSourceFollowsThePhaseFlagAndNotTheLink)
{
    ASSERT_TRUE (selectAndWait());
    selectedDevice.set (record().uid);
    settle();

    // Channel 2 takes source 3.
    expectTheCurrentSourceFollowsItsFamily (record().mixer.channels[3], engine->currentChannelProperties, &SourceState::inputPhaseFlip,
                                            &SourceState::mixLink);
}

TEST_F (StreamerPropertyEngineTest, TheCurrentSourceFollowsTheLinkAndNotThePhaseFlag)
{
    ASSERT_TRUE (selectAndWait());
    selectedDevice.set (record().uid);
    settle();

    expectTheCurrentSourceFollowsItsFamily (record().streamer.channels[2], engine->currentChannelProperties, &SourceState::mixLink,
                                            &SourceState::inputPhaseFlip);
}

TEST_F (StreamerPropertyEngineTest, TheStreamerBindsTheChannelsOwnEntry)
{
    ASSERT_TRUE (selectAndWait());
    selectedDevice.set (record().uid);
    settle();

    ASSERT_EQ (record().uid.kind, 3);
    auto& mirror = record().streamer;
    auto& current = engine->currentChannelProperties;

    // Channel 2 takes source 3, but the streamer's entry is the channel's.
    mirror.channels[2].mixLink.set (! mirror.channels[2].mixLink.get());
    EXPECT_EQ (current.mixLink.get(), mirror.channels[2].mixLink.get());
    mirror.processing[2].panning.on.set (! mirror.processing[2].panning.on.get());
    EXPECT_EQ (current.processing.panning.on.get(), mirror.processing[2].panning.on.get());

    // A device that is not a console keeps the bindings.
    selectedDevice.set (BaseSessionInfo::UID { 7, 22 });
    EXPECT_EQ (engine->getBoundDevice(), noDeviceUID);
    mirror.channels[2].mixLink.set (! mirror.channels[2].mixLink.get());
    EXPECT_EQ (current.mixLink.get(), mirror.channels[2].mixLink.get());
}

namespace
{
    juce::var colourText (juce::Colour c) { return juce::String::toHexString (c.getARGB()); }
}

TEST_F (StreamerPropertyEngineTest, TheStreamersColourAndInputModeAreTheSlotRecordOfTheChannelsOwnEntry)
{
    ASSERT_TRUE (selectAndWait());
    selectedDevice.set (record().uid);
    settle();

    // Channel 2's entry is its own slot, whose source is console input 2; the channel's tree
    // source (3) is not what the streamer's records follow. One home: the slot's record.
    auto& sources = record().streamer.channels;
    const int input = Plektra::inputIndexForSlot (2);
    EXPECT_TRUE (engine->currentColour.isReferring());
    EXPECT_TRUE (engine->currentInputMode.isReferring());

    const juce::Colour fromConsole (0xff664422);
    console.setProperty ({ ids::INPUTSOURCE }, input, ids::inputColour, colourText (fromConsole));
    console.setProperty ({ ids::INPUTSOURCE }, input, ids::inputType, 1);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return sources[2].inputColour.get() == fromConsole && (int) sources[2].inputType.get() == 1; }));
    EXPECT_EQ (engine->currentColour.get(), fromConsole);
    EXPECT_EQ ((int) engine->currentInputMode.get(), 1);

    std::vector<juce::Colour> announced;
    sigslot::scoped_connection watch = engine->currentColour.changed.connect ([&] (juce::Colour c) { announced.push_back (c); });

    // A colour chosen here is the record's at once and reaches the console's input once.
    console.clearReceived();
    const juce::Colour chosen (0xff203040);
    engine->currentColour.set (chosen);
    EXPECT_EQ (sources[2].inputColour.get(), chosen);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return colourOnConsole (console, input) == chosen; }));
    EXPECT_EQ (changesAfterQuiet(), 1u);
    EXPECT_EQ (announced, std::vector<juce::Colour> { chosen });

    // Another channel: its own slot's record (console input 11), not the last one's.
    const int next = Plektra::inputIndexForSlot (3);
    const juce::Colour green (0xff00aa00u);
    console.setProperty ({ ids::INPUTSOURCE }, next, ids::inputColour, colourText (green));
    console.setProperty ({ ids::INPUTSOURCE }, next, ids::inputType, 2);
    console.setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, 3);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return engine->currentColour.get() == green && (int) engine->currentInputMode.get() == 2; }));
    EXPECT_EQ (sources[3].inputColour.get(), green);
    sources[2].inputColour.set (juce::Colours::white);
    EXPECT_EQ (engine->currentColour.get(), green);
    sources[3].inputType.set ((InputModeType) 3);
    EXPECT_EQ ((int) engine->currentInputMode.get(), 3);

    // The channel loses its source: the defaults, and nothing of a source is written.
    console.setProperty ({ ids::CHANNEL }, 3, ids::channelInputSource, -1);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return sourceClearedCount > 0; }));
    EXPECT_FALSE (engine->currentColour.isReferring());
    EXPECT_FALSE (engine->currentInputMode.isReferring());
    EXPECT_EQ (engine->currentColour.get(), juce::Colour());
    EXPECT_EQ (engine->currentInputMode.get(), inputModeUnknown);

    console.clearReceived();
    engine->currentColour.set (juce::Colours::blue);
    EXPECT_EQ (changesAfterQuiet(), 0u);
    EXPECT_EQ (sources[3].inputColour.get(), green);
}

namespace
{
    /** The main console of PropertyEngineTest in slot 0 and a streamer in slot 1, each with its
        channel 2 selected; the streamer's channel c takes its slot's input. */
    struct TwoConsolesPropertyEngineTest : public PropertyEngineTest
    {
        TwoConsolesPropertyEngineTest() : streamer (s.bus, options (0x38))
        {
            streamer.setOutgoingFilter ([] (juce::MemoryBlock&) { return false; });

            for (int c = 0; c < Plektra::numSlots; ++c)
                streamer.setProperty ({ ids::CHANNEL }, c, ids::channelInputSource, Plektra::inputIndexForSlot (c));

            streamer.setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, 2);
            streamer.setProperty ({ ids::INPUTSOURCE }, Plektra::inputIndexForSlot (2), ids::inputColour, colourText (streamerColour));
            streamer.setProperty ({ ids::INPUTSOURCE }, Plektra::inputIndexForSlot (2), ids::inputType, 1);
            streamer.setOutgoingFilter (nullptr);
            s.scan();
            s.settle();
        }

        BaseSessionInfo& streamerRecord() { return s.session->getSlot (1); }

        /** Attaches `next` alone, as the main component does on a selection, and selects it. */
        bool switchTo (BaseSessionInfo& next, BaseSessionInfo& last)
        {
            last.console.attached.set (false);
            next.console.attached.set (true);

            if (! runMessageLoopUntil ([&] { return next.console.synchronised.get(); }))
                return false;

            selectedDevice.set (next.uid);
            return true;
        }

        const juce::Colour streamerColour { 0xff445566 };
        peers::SimulatedConsole streamer;
    };
}

TEST_F (TwoConsolesPropertyEngineTest, SwitchingConsolesMovesTheColourAndModeToTheNewSlotsRecordAndBack)
{
    ASSERT_EQ (streamerRecord().uid.kind, DeviceKind::streamerConsole);
    ASSERT_TRUE (selectAndWait());
    selectedDevice.set (record().uid);
    settle();

    const juce::Colour mainColour (0xff112233);
    console.setProperty ({ ids::INPUTSOURCE }, 3, ids::inputColour, colourText (mainColour));
    console.setProperty ({ ids::INPUTSOURCE }, 3, ids::inputType, 2);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return engine->currentColour.get() == mainColour && (int) engine->currentInputMode.get() == 2; }));

    // On the streamer: its slot's record of its channel 2, which its tree filled.
    ASSERT_TRUE (switchTo (streamerRecord(), record()));
    auto& streamerSources = streamerRecord().streamer.channels;
    ASSERT_TRUE (runMessageLoopUntil ([&] { return engine->currentColour.get() == streamerColour && (int) engine->currentInputMode.get() == 1; }));
    EXPECT_EQ (streamerSources[2].inputColour.get(), streamerColour);

    // The main console's record no longer shows; a colour set here is the streamer's alone.
    auto& mainSources = record().mixer.channels;
    mainSources[3].inputColour.set (juce::Colours::white);
    EXPECT_EQ (engine->currentColour.get(), streamerColour);

    const juce::Colour chosen (0xff998877);
    engine->currentColour.set (chosen);
    EXPECT_EQ (streamerSources[2].inputColour.get(), chosen);
    EXPECT_EQ (mainSources[3].inputColour.get(), juce::Colours::white);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return colourOnConsole (streamer, Plektra::inputIndexForSlot (2)) == chosen; }));

    // Back on the main console: its record again, which took its console's colour back.
    ASSERT_TRUE (switchTo (record(), streamerRecord()));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return engine->currentColour.get() == mainColour && (int) engine->currentInputMode.get() == 2; }));
    EXPECT_EQ (mainSources[3].inputColour.get(), mainColour);
    streamerSources[2].inputColour.set (juce::Colours::red);
    EXPECT_EQ (engine->currentColour.get(), mainColour);
}

TEST_F (TwoConsolesPropertyEngineTest, APageMovingWithTheSelectedConsoleReadsTheNewConsolesCurrentSource)
{
    ASSERT_TRUE (selectAndWait());
    selectedDevice.set (record().uid);
    settle();

    // A console page follows the window's current console, built after the engine as the
    // main window builds them: what it reads of the engine when it moves is the new console's.
    CurrentConsole current (ConsoleHandle (*s.session), selectedDevice);
    std::vector<DeviceUID> boundAtMove;
    std::vector<bool> colourWasTheNewSlotsAtMove;
    auto& streamerSource = streamerRecord().streamer.channels[2];
    auto& mainSource = record().mixer.channels[3];
    [[maybe_unused]] auto page = current.moved.connect ([&] {
        boundAtMove.push_back (engine->getBoundDevice());
        const auto& shown = selectedDevice.get() == record().uid ? mainSource : streamerSource;
        colourWasTheNewSlotsAtMove.push_back (engine->currentColour.get() == shown.inputColour.get());
    });

    ASSERT_TRUE (switchTo (streamerRecord(), record()));
    ASSERT_TRUE (switchTo (record(), streamerRecord()));
    EXPECT_EQ (boundAtMove, (std::vector<DeviceUID> { streamerRecord().uid, record().uid }));
    EXPECT_EQ (colourWasTheNewSlotsAtMove, (std::vector<bool> { true, true }));
}

//==============================================================================
TEST_F (ConsoleRecordsTest, RecordsAreBuiltAndTornDownWhileTheConsoleSendsChanges)
{
    ASSERT_TRUE (selectAndWait());

    std::atomic<bool> stop { false };
    std::atomic<int> sent { 0 };

    // The console's user keeps turning knobs: channel selection, sources, levels, presets.
    std::thread user ([&] {
        for (int i = 0; ! stop && i < 400; ++i)
        {
            console.setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, i % 9);
            console.setProperty ({ ids::CHANNEL }, i % 9, ids::channelInputSource, (i * 7) % 19);
            console.setProperty ({ ids::MASTERCHANNEL }, -1, ids::masterZazorudazGain, (double) (i % 100) / 100.0);
            console.setProperty ({ ids::INPUTSOURCE }, i % 19, ids::inputColour, juce::String::toHexString (0xff000000 | (juce::uint32) i));
            ++sent;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    Property<BaseSessionInfo::UID> selectedDevice { record().uid };
    sigslot::signal_st<int> channelSelected;

    for (int round = 0; round < 3; ++round)
    {
        auto engine = std::make_unique<CorvanePropertyEngine> (client(), *s.session, selectedDevice, channelSelected);
        auto master = std::make_unique<MasterChannelProperties> (&client());
        auto presets = VlSyncTypes::makeFxPresets (&client());
        auto radio = std::make_unique<RadioProperties> (&client());
        testsupport::runMessageLoopFor (std::chrono::milliseconds (60));

        engine->currentColour.set (juce::Colour ((juce::uint32) (0xff000000 | (unsigned) round)));
        master->masterDelayOn.setValue (round % 2 == 0);

        // Torn down in the engine's order, with writes and tree changes still pending.
        radio.reset();
        presets.reset();
        master.reset();
        engine.reset();
        testsupport::runMessageLoopFor (std::chrono::milliseconds (20));
    }

    stop = true;
    user.join();
    testsupport::drainMessageLoop();
    EXPECT_GT (sent.load(), 0);
}
