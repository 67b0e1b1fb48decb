#include "devices/Plektra.h"
#include "devices/VelmaroTarsen2.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/MirrorBinding.h"
#include "engine/session/Session.h"
#include "model/ConsoleIds.h"
#include "model/StreamerSystem.h"
#include "peers/ConsoleSession.h"
#include "peers/FakeStorage.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace ids = ConsoleIds;

namespace
{
    using testsupport::SessionOnSimulatedBus;

    peers::SimulatedConsole::Options consoleOptions (std::uint16_t productId, const char* serial, bool plugged = true)
    {
        peers::SimulatedConsole::Options o;
        o.productId = productId;
        o.serialNumber = serial;
        o.plugged = plugged;
        return o;
    }

    /** Counts a property's emissions of `changed`. */
    template <typename T>
    struct Emissions
    {
        explicit Emissions (Property<T>& p) : connection (p.changed.connect ([this] (const T&) { ++count; })) {}

        int count = 0;
        sigslot::scoped_connection connection;
    };

    /** A streamer console placed in slot 0 of a started session, not yet synchronised. */
    struct PlacedStreamer
    {
        PlacedStreamer()
        {
            s.plug (0x38, "PK-1");
            s.start();
        }

        StreamerMixerMirror& record() { return s.session->getSlot (0).streamer; }
        Plektra* model() { return dynamic_cast<Plektra*> (s.session->getSlot (0).device.get()); }

        SessionOnSimulatedBus s;
    };

    /** The session's slot 0 holding a simulated main console, selected and synchronised by
        the pages' own means: the record's selection flag. */
    struct MirrorTest : public ::testing::Test
    {
        void SetUp() override
        {
            s.start();
            ASSERT_NE (model(), nullptr);
        }

        BaseSessionInfo& record() { return s.session->getSlot (0); }
        VelmaroTarsen2* model() { return dynamic_cast<VelmaroTarsen2*> (record().device.get()); }

        bool selectAndWait()
        {
            record().console.attached.set (true);
            return testsupport::runMessageLoopUntil ([&] { return record().console.synchronised.get(); },
                                                     std::chrono::milliseconds (15000));
        }

        void settle() { peers::ConsoleSession::settle (s.session->getSyncClient(), console); }

        SessionOnSimulatedBus s;
        peers::SimulatedConsole console { s.bus, consoleOptions (0x30, "VT2-MAIN") };
    };
}

TEST_F (MirrorTest, APageChangeWritesTheModelOnceAndReachesTheConsoleOnce)
{
    ASSERT_TRUE (selectAndWait());
    settle();

    auto& mirrored = record().mixer.channels[5].inputMicrophoneGain;
    Emissions modelWrites (model()->sources[5].inputMicrophoneGain);

    mirrored.set (mirrored.get() + 7);
    const auto sent = mirrored.get();
    EXPECT_EQ (modelWrites.count, 1);
    EXPECT_EQ (model()->sources[5].inputMicrophoneGain.get(), sent);

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return (int) console.getProperty ({ ids::INPUTSOURCE }, 5, ids::inputMicrophoneGain) == sent; }));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
    EXPECT_EQ (console.getReceivedChanges().size(), 1u);

    // The same value again writes nothing.
    mirrored.set (sent);
    EXPECT_EQ (modelWrites.count, 1);
}

TEST_F (MirrorTest, AConsoleChangeReachesTheRecordOnceAndIsNotSentBack)
{
    ASSERT_TRUE (selectAndWait());
    settle();

    Emissions recordSide (record().mixer.channels[2].inputMicrophoneGain);
    Emissions modelSide (model()->sources[2].inputMicrophoneGain);

    console.setProperty ({ ids::INPUTSOURCE }, 2, ids::inputMicrophoneGain, 21);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return record().mixer.channels[2].inputMicrophoneGain.get() == 21; }));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));

    EXPECT_EQ (recordSide.count, 1);
    EXPECT_EQ (modelSide.count, 1);   // the tree's write; the record's echo is not announced again
    EXPECT_TRUE (console.getReceivedChanges().empty());
}

TEST (StreamerMirror, TheSystemValuesAreMirroredAndTheBusesAreTheRecordsOwn)
{
    PlacedStreamer placed;
    auto& r = placed.record();
    auto* m = placed.model();
    ASSERT_NE (m, nullptr);

    r.presenterMode.set (true);
    EXPECT_TRUE (m->presenterMode.get());
    m->transmitterTrelvo.set (WirelessDeviceTypes::gainAssistDynamic);
    EXPECT_EQ (r.transmitterTrelvo.get(), WirelessDeviceTypes::gainAssistDynamic);

    // The bus entries are the record's own.
    m->auxiliaryStates[0].level.set (9);
    EXPECT_EQ (r.buses[0].level.get(), 0);
}

TEST (StreamerMirror, EachSwitchOfTheSystemIsJoinedWithTheModelsSwitchOfTheSameMeaningAlone)
{
    PlacedStreamer placed;
    auto& r = placed.record();
    auto* m = placed.model();
    ASSERT_NE (m, nullptr);

    struct Case
    {
        const char* name;
        Property<bool> StreamerMixerMirror::*record;
        Property<bool>& (*model) (Plektra&);
    };

    const Case cases[] = { { "presenter mode", &StreamerMixerMirror::presenterMode, [] (Plektra& p) -> Property<bool>& { return p.presenterMode; } },
                           { "emergency mute", &StreamerMixerMirror::emergencyMute, [] (Plektra& p) -> Property<bool>& { return p.emergencyMute; } },
                           { "transmitter pad", &StreamerMixerMirror::transmitterPad,
                             [] (Plektra& p) -> Property<bool>& { return p.transmitterPad; } } };

    for (const auto& c : cases)
    {
        for (const auto& other : cases)
            other.model (*m).set (false);

        // From the record to the model's own switch, and back; the other switches stay off.
        (r.*c.record).set (true);

        for (const auto& other : cases)
            EXPECT_EQ (other.model (*m).get(), &other == &c) << c.name << " set, " << other.name << " read";

        c.model (*m).set (false);
        EXPECT_FALSE ((r.*c.record).get()) << c.name;
    }
}

TEST (StreamerMirror, TheConnectedMicrophoneTypeIsOnlyEverTheConsoles)
{
    SessionOnSimulatedBus s;
    peers::SimulatedConsole streamer { s.bus, consoleOptions (0x38, "PK-1") };
    streamer.setProperty ({ ids::RADIO, ids::RADIOTX }, 0, ids::txDeviceType, 4);
    streamer.setProperty ({ ids::RADIO, ids::RADIOTX }, 0, ids::txConnected, true);
    s.start();

    auto& slot = s.session->getSlot (0);
    auto* m = dynamic_cast<Plektra*> (slot.device.get());
    ASSERT_NE (m, nullptr);
    slot.console.attached.set (true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return slot.console.synchronised.get(); }, std::chrono::milliseconds (30000)));

    auto& r = slot.streamer;
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return (int) r.connectedMicrophoneType.get() == 4; }));
    peers::ConsoleSession::settle (s.session->getSyncClient(), streamer);
    streamer.clearReceived();

    // The record is the model's own value; a write on it does not reach the console.
    EXPECT_EQ (&r.connectedMicrophoneType, &m->connectedMicrophoneType);
    r.connectedMicrophoneType.set (static_cast<WirelessMicrophoneType> (9));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
    EXPECT_TRUE (streamer.getReceivedChanges().empty());

    // The console's next report reaches the record again.
    streamer.setProperty ({ ids::RADIO, ids::RADIOTX }, 0, ids::txDeviceType, 6);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return (int) r.connectedMicrophoneType.get() == 6; }));
    EXPECT_EQ ((int) m->connectedMicrophoneType.get(), 6);
}

TEST (ConsolePlacement, AConsoleInASlotWithAnotherConsolesValuesEndsWithItsOwnAndIsSentNothing)
{
    SessionOnSimulatedBus s;
    auto first = s.plug (0x30, "VT2-OLD");
    s.start();

    // The pages set processing values on the first console's record.
    auto& record = s.session->getSlot (0);
    record.mixer.processing[3].depth.set (77);
    record.mixer.processing[3].advancedProcessing.set (true);
    CompressorParams squeezed = record.mixer.processing[3].compressor.get();
    squeezed.mode = 1;
    record.mixer.processing[3].compressor.set (squeezed);
    s.unplug (first);
    s.scan();
    ASSERT_TRUE (record.isFree());
    EXPECT_EQ (record.mixer.processing[3].depth.get(), 77);   // the record keeps them

    peers::SimulatedConsole console { s.bus, consoleOptions (0x30, "VT2-NEW", false) };
    console.setProperty ({ ids::CHANNEL }, 3, ids::channelDepth, 0.2);
    console.setProperty ({ ids::CHANNEL }, 3, ids::compressorThreshold, 0.5);
    console.plug();
    s.scan();
    ASSERT_EQ (record.uid.id, console.getDeviceId());

    record.console.attached.set (true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return record.console.synchronised.get(); }, std::chrono::milliseconds (30000)));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (300));

    auto* model = dynamic_cast<VelmaroTarsen2*> (record.device.get());
    ASSERT_NE (model, nullptr);
    EXPECT_EQ (record.mixer.processing[3].depth.get(), 20);
    EXPECT_EQ (model->channels[3].depth.get(), 20);
    EXPECT_EQ (record.mixer.processing[3].compressor.get().mode, 2);
    EXPECT_FLOAT_EQ (record.mixer.processing[3].compressor.get().threshold, -30.0f);
    EXPECT_DOUBLE_EQ ((double) console.getProperty ({ ids::CHANNEL }, 3, ids::channelDepth), 0.2);
    EXPECT_TRUE (console.getReceivedChanges().empty());
}

TEST (ConsoleRelease, LeavesNoConnectionResetsTheConsoleStateAndKeepsThePagesOwn)
{
    SessionOnSimulatedBus s;
    s.start();
    auto& record = s.session->getSlot (0);

    // A page's own connection to a mixer member, made before any console came.
    int pageHeard = 0;
    sigslot::scoped_connection page = record.mixer.channels[0].mixLevelWithAnchor.changed.connect ([&] (float) { ++pageHeard; });

    auto connectionsOnRecord = [&record] {
        size_t n = 0;
        auto add = [&n] (auto& p) { n += p.changed.slot_count(); };

        add (record.console.attached);
        add (record.console.synchronised);
        add (record.console.transferMode);
        add (record.console.mountedVolumePath);
        add (record.console.usbHostOnUsb2);

        for (auto& c : record.mixer.channels)
        {
            add (c.mixLevelWithAnchor);
            add (c.mixLink);
            add (c.inputDigitalGain);
        }

        for (auto& p : record.mixer.processing)
        {
            add (p.depth);
            add (p.processingOn);
            add (p.compressor);
            add (p.bigBottom);
            add (p.hpf.on);
            add (p.eq.highQ);
            add (p.panning.panR);
        }

        add (record.mixer.extraProcessing.compressor);
        add (record.mixer.extraProcessing.hpf.spareFlag2);
        add (record.mixer.extraProcessing.depth);
        add (record.mixer.hostedChannel.usbHostOnUsb2);
        add (record.mixer.eqModes.eqParamModeLow);
        return n;
    };

    const auto unbound = connectionsOnRecord();

    auto device = s.plug (0x30, "VT2-A");
    s.scan();
    ASSERT_NE (record.device, nullptr);
    EXPECT_GT (connectionsOnRecord(), unbound);

    record.console.attached.set (true);
    record.console.mountedVolumePath.set ("/media/VT2-A/Velmaro");
    EXPECT_TRUE (dynamic_cast<SyncTreeDevice&> (*record.device).attached.get());

    s.unplug (device);
    s.scan();
    testsupport::drainMessageLoop();
    ASSERT_TRUE (record.isFree());
    EXPECT_EQ (connectionsOnRecord(), unbound);

    EXPECT_FALSE (record.console.attached.get());
    EXPECT_EQ (record.console.transferMode.get(), transferModeNone);
    EXPECT_EQ (record.console.mountedVolumePath.get(), "");

    record.mixer.channels[0].mixLevelWithAnchor.set (0.5f);
    EXPECT_EQ (pageHeard, 1);
}

TEST_F (MirrorTest, WhatTheMainConsoleLacksNeitherGoesOutNorComesIn)
{
    ASSERT_TRUE (selectAndWait());
    settle();
    console.clearReceived();
    auto& r = record().mixer;

    // Its inputs have no link switch, its regular channels leave their band switches to the
    // console, and the hosted source follows only its hosting value, digital gain and pad.
    r.channels[4].mixLink.set (! r.channels[4].mixLink.get());
    r.channels[3].usbHostOnUsb2.set (4);
    r.processing[2].hpf.spareFlag2.set (! r.processing[2].hpf.spareFlag2.get());
    r.hostedChannel.inputMicrophoneGain.set (30);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
    EXPECT_TRUE (console.getReceivedChanges().empty());

    const bool link = r.channels[5].mixLink.get();
    const bool band = r.processing[1].hpf.spareFlag1.get();
    console.setProperty ({ ids::MIX }, 5 * 13, ids::mixLink, ! link);
    console.setProperty ({ ids::CHANNEL }, 1, ids::hpfLowerOn, ! band);
    console.setProperty ({ ids::INPUTSOURCE }, 9, ids::inputMicrophoneGain, 31);
    console.setProperty ({ ids::INPUTSOURCE }, 2, ids::inputMicrophoneGain, 21);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return r.channels[2].inputMicrophoneGain.get() == 21; }));

    EXPECT_EQ (r.channels[5].mixLink.get(), link);
    EXPECT_EQ (r.processing[1].hpf.spareFlag1.get(), band);
    EXPECT_EQ (r.channels[9].inputMicrophoneGain.get(), 31);
    EXPECT_EQ (r.hostedChannel.inputMicrophoneGain.get(), 30);

    // The extra channel follows both band switches, the hosted source its hosting value.
    console.setProperty ({ ids::CHANNEL }, 9, ids::hpfLowerOn, ! r.extraProcessing.hpf.spareFlag1.get());
    console.setProperty ({ ids::SYSTEM }, -1, ids::usbHostOnUsb2, 26);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return r.extraProcessing.hpf.spareFlag1.get() && r.hostedChannel.usbHostOnUsb2.get() == 26; }));
}

TEST (StreamerMirror, ThePhaseFlagAndTheBusesNeitherGoOutNorComeIn)
{
    SessionOnSimulatedBus s;
    peers::SimulatedConsole streamer { s.bus, consoleOptions (0x38, "PK-1") };
    s.start();

    auto& slot = s.session->getSlot (0);
    slot.console.attached.set (true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return slot.console.synchronised.get(); }, std::chrono::milliseconds (30000)));
    peers::ConsoleSession::settle (s.session->getSyncClient(), streamer);
    streamer.clearReceived();

    auto& r = slot.streamer;
    r.channels[1].inputPhaseFlip.set (! r.channels[1].inputPhaseFlip.get());
    r.buses[0].level.set (9);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
    EXPECT_TRUE (streamer.getReceivedChanges().empty());

    const int input = Plektra::inputIndexForSlot (3);
    const bool phase = r.channels[3].inputPhaseFlip.get();
    streamer.setProperty ({ ids::INPUTSOURCE }, input, ids::inputPhaseFlip, ! phase);
    streamer.setProperty ({ ids::INPUTSOURCE }, input, ids::inputMicrophoneGain, 17);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return r.channels[3].inputMicrophoneGain.get() == 17; }));
    EXPECT_EQ (r.channels[3].inputPhaseFlip.get(), phase);
}

TEST (StreamerMirror, PlacingResetsItsSourcesColourAndModeWhichThenFollowTheConsoleBothWays)
{
    SessionOnSimulatedBus s;
    s.start();
    auto& record = s.session->getSlot (0);
    auto& source = record.streamer.channels[3];
    const int input = Plektra::inputIndexForSlot (3);

    // The pages' values while no console is there.
    source.inputColour.set (juce::Colour (0xff00b800));
    source.inputType.set ((InputModeType) 2);

    peers::SimulatedConsole streamer { s.bus, consoleOptions (0x38, "PK-1", false) };
    streamer.setProperty ({ ids::INPUTSOURCE }, input, ids::inputColour, "ff336699");
    streamer.setProperty ({ ids::INPUTSOURCE }, input, ids::inputType, 1);
    streamer.plug();
    s.scan();
    ASSERT_NE (dynamic_cast<Plektra*> (record.device.get()), nullptr);

    // Placed: a new console's values, so no page shows the last console's before the tree.
    const SourceState fresh;
    EXPECT_EQ (source.inputColour.get(), fresh.inputColour.get());
    EXPECT_EQ (source.inputType.get(), fresh.inputType.get());

    // Synchronised: the console's own, and from then on both ways.
    record.console.attached.set (true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return record.console.synchronised.get(); }, std::chrono::milliseconds (30000)));
    peers::ConsoleSession::settle (s.session->getSyncClient(), streamer);
    EXPECT_EQ (source.inputColour.get(), juce::Colour (0xff336699));
    EXPECT_EQ ((int) source.inputType.get(), 1);
    EXPECT_TRUE (streamer.getReceivedChanges().empty());

    streamer.setProperty ({ ids::INPUTSOURCE }, input, ids::inputType, 3);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return (int) source.inputType.get() == 3; }));

    streamer.clearReceived();
    source.inputColour.set (juce::Colour (0xffdd1919));
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return streamer.getProperty ({ ids::INPUTSOURCE }, input, ids::inputColour).toString() == "ffdd1919"; }));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
    EXPECT_EQ (streamer.getReceivedChanges().size(), 1u);
}

TEST (ConsolePlacement, PlacingResetsWhatTheConsoleFollowsAndKeepsTheVoiceTheBlocksAndWhatItLacks)
{
    SessionOnSimulatedBus s;
    s.start();
    auto& record = s.session->getSlot (0);
    auto& r = record.mixer;

    // The pages' values while no console is there.
    CompressorParams squeezed;
    squeezed.mode = 1;
    r.channels[2].inputMicrophoneGain.set (40);
    r.channels[2].mixLevelWithAnchor.set (0.5f);
    r.channels[2].inputPhaseFlip.set (true);
    r.channels[2].inputColour.set (juce::Colour (0xff00b800));
    r.channels[2].inputType.set ((InputModeType) 2);
    r.channels[4].mixLink.set (true);
    r.hostedChannel.inputDigitalGain.set (5);
    r.hostedChannel.inputMicrophoneGain.set (30);
    r.processing[1].eq.lowGain.set (9.0f);
    r.processing[1].hpf.frequency.set (300.0f);
    r.processing[1].hpf.spareFlag1.set (true);
    r.processing[1].depth.set (66);
    r.processing[1].compressor.set (squeezed);
    r.extraProcessing.depth.set (55);
    r.extraProcessing.hpf.spareFlag1.set (true);
    r.extraProcessing.compressor.set (squeezed);
    r.eqModes.eqParamModeLow.set (static_cast<VlSyncTypes::EqParam::EQParamMode> (2));

    auto device = s.plug (0x30, "VT2-A");
    s.scan();
    ASSERT_NE (record.device, nullptr);

    // What the console follows in its tree starts again from a new console's values ...
    const SourceState source;
    const ChannelState channel;
    EXPECT_EQ (r.channels[2].inputMicrophoneGain.get(), source.inputMicrophoneGain.get());
    EXPECT_FLOAT_EQ (r.channels[2].mixLevelWithAnchor.get(), source.mixLevelWithAnchor.get());
    EXPECT_EQ (r.channels[2].inputPhaseFlip.get(), source.inputPhaseFlip.get());
    EXPECT_EQ (r.channels[2].inputColour.get(), source.inputColour.get());
    EXPECT_EQ (r.channels[2].inputType.get(), source.inputType.get());
    EXPECT_EQ (r.hostedChannel.inputDigitalGain.get(), source.inputDigitalGain.get());
    EXPECT_FLOAT_EQ (r.processing[1].eq.lowGain.get(), channel.eq.lowGain.get());
    EXPECT_FLOAT_EQ (r.processing[1].hpf.frequency.get(), channel.hpf.frequency.get());
    EXPECT_EQ (r.extraProcessing.hpf.spareFlag1.get(), channel.hpf.spareFlag1.get());
    EXPECT_EQ (r.extraProcessing.compressor.get().mode, channel.compressor.get().mode);
    EXPECT_EQ (r.eqModes.eqParamModeLow.get(), GuiState {}.eqParamModeLow.get());

    // ... but the voice controls, the regular channels' blocks and what it lacks keep theirs.
    EXPECT_TRUE (r.channels[4].mixLink.get());
    EXPECT_EQ (r.hostedChannel.inputMicrophoneGain.get(), 30);
    EXPECT_TRUE (r.processing[1].hpf.spareFlag1.get());
    EXPECT_EQ (r.processing[1].depth.get(), 66);
    EXPECT_EQ (r.processing[1].compressor.get().mode, 1);
    EXPECT_EQ (r.extraProcessing.depth.get(), 55);
}

TEST_F (MirrorTest, AnUnplacedConsoleLeavesItsValuesInTheRecordAndNothingFollowingIt)
{
    ASSERT_TRUE (selectAndWait());
    settle();

    auto& r = record().mixer;
    console.setProperty ({ ids::INPUTSOURCE }, 2, ids::inputMicrophoneGain, 21);
    console.setProperty ({ ids::CHANNEL }, 3, ids::channelDepth, 0.3);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return r.channels[2].inputMicrophoneGain.get() == 21 && r.processing[3].depth.get() == 30; }));

    console.unplug();
    s.scan();
    testsupport::drainMessageLoop();
    ASSERT_TRUE (record().isFree());
    EXPECT_EQ (r.channels[2].inputMicrophoneGain.get(), 21);
    EXPECT_EQ (r.processing[3].depth.get(), 30);

    // The pages go on editing the records without a model behind them.
    r.channels[2].inputMicrophoneGain.set (5);
    r.processing[3].advancedProcessing.set (! r.processing[3].advancedProcessing.get());
    testsupport::drainMessageLoop();
    EXPECT_EQ (r.channels[2].inputMicrophoneGain.get(), 5);
}

namespace
{
    /** One of the console-wide values, in the order of the record's list: the model's and the
        record's name for it, the value the model comes to hold (set by the model itself, or
        taken from the console's tree when `fromConsole`), and what the slot's record holds once
        a main or a streamer console is released. Values are compared as their text. */
    struct ConsoleWideRow
    {
        const char* name;
        std::function<bool (SyncTreeDevice&, ConsoleState&)> sameObject;
        std::function<sigslot::connection (ConsoleState&, int& heard)> listen;
        std::function<void (SyncTreeDevice&)> modelSets;
        std::function<juce::String (const ConsoleState&)> read;
        juce::String held, afterMainRelease, afterStreamerRelease;
        bool fromConsole = false;
    };

    template <typename T>
    juce::String asText (const T& v)
    {
        if constexpr (std::is_enum_v<T>)
            return juce::String ((int) v);
        else
            return juce::var (v).toString();
    }

    template <typename T>
    ConsoleWideRow consoleWideRow (const char* name, Property<T> ConsoleState::*member, Property<T>& (*ofModel) (SyncTreeDevice&),
                                   std::optional<T> modelSets, T afterMainRelease, T afterStreamerRelease, T held)
    {
        ConsoleWideRow row;
        row.name = name;
        row.sameObject = [member, ofModel] (SyncTreeDevice& m, ConsoleState& s) { return &ofModel (m) == &(s.*member); };
        row.listen = [member] (ConsoleState& s, int& heard) { return (s.*member).changed.connect ([&heard] (const T&) { ++heard; }); };
        row.read = [member] (const ConsoleState& s) { return asText ((s.*member).get()); };
        row.fromConsole = ! modelSets.has_value();

        if (modelSets.has_value())
            row.modelSets = [ofModel, v = *modelSets] (SyncTreeDevice& m) { ofModel (m).set (v); };

        row.held = asText (held);
        row.afterMainRelease = asText (afterMainRelease);
        row.afterStreamerRelease = asText (afterStreamerRelease);
        return row;
    }

    /** Every connection on a record's listed values (the console-wide values, the streamer's
        system values), both signals. */
    template <typename Record>
    size_t connectionsOn (Record& record)
    {
        size_t n = 0;
        RecordMembers::forEach (Record::membersOf (record), [&n] (auto& p) { n += p.changed.slot_count() + p.changing.slot_count(); });
        return n;
    }
}

TEST (ConsoleWideValues, LiveOnceInTheSlotStartFromANewModelsAndAreLeftAsTheConsoleLeftThemWhenItGoes)
{
    peers::FakeDrives drives;
    const auto pads = drives.mount ("b", 17, { "pads" }) + "/pads";
    const juce::String padsText (pads);

    const std::vector<ConsoleWideRow> rows {
        consoleWideRow<bool> (
            "attached", &ConsoleState::attached, [] (SyncTreeDevice& m) -> Property<bool>& { return m.attached; }, true, false, false, true),
        consoleWideRow<bool> (
            "synchronised", &ConsoleState::synchronised, [] (SyncTreeDevice& m) -> Property<bool>& { return m.synchronised; }, std::nullopt,
            true, true, true),
        consoleWideRow<TransferModeType> (
            "transferMode", &ConsoleState::transferMode, [] (SyncTreeDevice& m) -> Property<TransferModeType>& { return m.transferMode; },
            transferModePadFolderFound, transferModeNone, transferModeNone, transferModePadFolderFound),
        consoleWideRow<juce::String> (
            "mountedVolumePath", &ConsoleState::mountedVolumePath,
            [] (SyncTreeDevice& m) -> Property<juce::String>& { return m.mountedVolumePath; }, padsText, juce::String(), juce::String(), padsText),
        consoleWideRow<OutputMultiModeType> (
            "outputMultiMode", &ConsoleState::outputMultiMode,
            [] (SyncTreeDevice& m) -> Property<OutputMultiModeType>& { return m.outputMultiMode; }, outputMultiPostFader, outputMultiPostFader,
            outputMultiOff, outputMultiPostFader),
        consoleWideRow<int> (
            "usbHostOnUsb2", &ConsoleState::usbHostOnUsb2, [] (SyncTreeDevice& m) -> Property<int>& { return m.usbHostOnUsb2; }, std::nullopt, 3,
            3, 3),
    };

    ASSERT_EQ (rows.size(), std::tuple_size_v<decltype (ConsoleState::membersOf (std::declval<ConsoleState&>()))>);

    struct Kind
    {
        const char* name;
        std::uint16_t productId;
        const char* serial;
        bool streamer;
    };

    for (const auto& kind : { Kind { "main console", 0x30, "VT2-A", false }, Kind { "streamer console", 0x38, "PK-1", true } })
    {
        SCOPED_TRACE (kind.name);

        // The session's own drive scan sees no drive: it would offer the model's one as a
        // storage volume in the slot the console leaves.
        SessionOnSimulatedBus s;
        peers::FakeDrives noDrives;
        s.start();
        s.session->getStorageVolumeWatch().setStorageVolumes (noDrives.volumes);
        auto& record = s.session->getSlot (0);
        auto& state = record.console;

        // What a console that left the slot before kept there.
        state.synchronised.set (true);
        state.outputMultiMode.set (outputMultiPreFader);
        state.usbHostOnUsb2.set (7);

        // A page's connections on the record, made before any console came.
        std::vector<int> heard (rows.size(), 0);
        std::vector<sigslot::scoped_connection> page;

        for (size_t i = 0; i < rows.size(); ++i)
            page.emplace_back (rows[i].listen (state, heard[i]));

        const auto unplaced = connectionsOn (state);
        const auto ejectedBefore = drives.ejector->getEjected().size();

        peers::SimulatedConsole console { s.bus, consoleOptions (kind.productId, kind.serial, false) };
        console.setProperty ({ ids::SYSTEM }, -1, ids::usbHostOnUsb2, 3);
        console.plug();
        s.scan();
        auto* model = dynamic_cast<SyncTreeDevice*> (record.device.get());
        ASSERT_NE (model, nullptr);
        model->setStorageVolumes (drives.volumes);

        // Placed, the model works on the record itself, which holds a new model's values.
        const ConsoleState fresh;

        for (const auto& row : rows)
        {
            EXPECT_TRUE (row.sameObject (*model, state)) << row.name;
            EXPECT_EQ (row.read (state), row.read (fresh)) << row.name;
        }

        std::fill (heard.begin(), heard.end(), 0);

        // The model selects itself and takes what the console's tree holds: the page hears
        // each of those values once.
        rows[0].modelSets (*model);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return state.synchronised.get() && state.usbHostOnUsb2.get() == 3; },
                                                       std::chrono::milliseconds (30000)));
        peers::ConsoleSession::settle (s.session->getSyncClient(), console);

        for (size_t i = 0; i < rows.size(); ++i)
        {
            if (i == 0 || rows[i].fromConsole)
            {
                EXPECT_EQ (heard[i], 1) << rows[i].name;
            }
        }

        // Then it sets the rest: the page hears each once, the console each it keeps once.
        std::fill (heard.begin(), heard.end(), 0);

        for (size_t i = 1; i < rows.size(); ++i)
            if (! rows[i].fromConsole)
                rows[i].modelSets (*model);

        ASSERT_TRUE (peers::ConsoleSession::waitUntilApplied (s.session->getSyncClient(), console));
        testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
        EXPECT_EQ ((int) console.getProperty ({ ids::SYSTEM }, -1, ids::transferModeType), (int) transferModePadFolderFound);
        EXPECT_EQ ((int) console.getProperty ({ ids::OUTPUT }, -1, ids::outputMultiMode), (int) outputMultiPostFader);
        EXPECT_EQ (console.getReceivedChanges().size(), 2u) << "the transfer mode and the output mode, each once";

        for (size_t i = 0; i < rows.size(); ++i)
        {
            EXPECT_EQ (rows[i].read (state), rows[i].held) << rows[i].name;
            EXPECT_EQ (heard[i], i == 0 || rows[i].fromConsole ? 0 : 1) << rows[i].name;
        }

        // Released: the record keeps what the model left but for what the release resets,
        // nothing of the model stays connected, and its reset mode ejects nothing.
        s.session->removeDevice (record.uid);
        testsupport::drainMessageLoop();
        ASSERT_TRUE (record.isFree());

        for (const auto& row : rows)
            EXPECT_EQ (row.read (state), kind.streamer ? row.afterStreamerRelease : row.afterMainRelease) << row.name;

        EXPECT_EQ (connectionsOn (state), unplaced);
        EXPECT_EQ (drives.ejector->getEjected().size(), ejectedBefore);
    }
}

namespace
{
    /** One of the streamer's own system values, in the order of the record's list: where the
        console keeps it, the value its tree holds when the console arrives, the one it reports
        later and the one a page writes, and whether the value only comes from the console.
        Values are compared as their text. */
    struct StreamerSystemRow
    {
        const char* name;
        std::function<bool (Plektra&, StreamerSystem&)> sameObject;
        std::function<sigslot::connection (StreamerSystem&, int& heard)> listen;
        std::function<juce::String (const StreamerSystem&)> read;
        std::function<void (StreamerSystem&)> pageWrites;
        SyncTreePath node;
        int index = -1;
        juce::Identifier property;
        juce::var arrives, reported, written;
        bool reportedOnly = false;
    };

    template <typename T>
    StreamerSystemRow streamerSystemRow (const char* name, Property<T> StreamerSystem::*member, Property<T>& (*ofModel) (Plektra&),
                                         SyncTreePath node, int index, const juce::Identifier& property, T arrives,
                                         T reported, T written, bool reportedOnly = false)
    {
        StreamerSystemRow row;
        row.name = name;
        row.sameObject = [member, ofModel] (Plektra& m, StreamerSystem& s) { return &ofModel (m) == &(s.*member); };
        row.listen = [member] (StreamerSystem& s, int& heard) { return (s.*member).changed.connect ([&heard] (const T&) { ++heard; }); };
        row.read = [member] (const StreamerSystem& s) { return asText ((s.*member).get()); };
        row.pageWrites = [member, written] (StreamerSystem& s) { (s.*member).set (written); };
        row.node = std::move (node);
        row.index = index;
        row.property = property;
        row.arrives = asText (arrives);
        row.reported = asText (reported);
        row.written = asText (written);
        row.reportedOnly = reportedOnly;
        return row;
    }
}

TEST (StreamerSystemValues, LiveOnceInTheSlotGoOutButForTheReportedOneAndAreLeftAsTheyWereWhenTheConsoleGoes)
{
    using Software = VlSyncTypes::MiscSystem::PresenterSoftwareType;
    using Trelvo = WirelessDeviceTypes::TrelvoMode;
    const SyncTreePath system { ids::SYSTEM }, mute { ids::EMERGENCYMUTE }, radio { ids::RADIO, ids::RADIOTX };

    const std::vector<StreamerSystemRow> rows {
        streamerSystemRow<bool> (
            "presenterMode", &StreamerSystem::presenterMode, [] (Plektra& m) -> Property<bool>& { return m.presenterMode; }, system, -1,
            ids::presenterMode, true, false, true),
        streamerSystemRow<Software> (
            "presenterSoftware", &StreamerSystem::presenterSoftware, [] (Plektra& m) -> Property<Software>& { return m.presenterSoftware; },
            system, -1, ids::presenterSoftware, Software (2), Software (3), Software (1)),
        streamerSystemRow<bool> (
            "emergencyMute", &StreamerSystem::emergencyMute, [] (Plektra& m) -> Property<bool>& { return m.emergencyMute; }, mute, -1,
            ids::emergencyMuteActive, true, false, true),
        streamerSystemRow<WirelessMicrophoneType> (
            "connectedMicrophoneType", &StreamerSystem::connectedMicrophoneType,
            [] (Plektra& m) -> Property<WirelessMicrophoneType>& { return m.connectedMicrophoneType; }, radio, 0, ids::txDeviceType,
            WirelessMicrophoneType (4), WirelessMicrophoneType (6), WirelessMicrophoneType (9), true),
        streamerSystemRow<Trelvo> (
            "transmitterTrelvo", &StreamerSystem::transmitterTrelvo, [] (Plektra& m) -> Property<Trelvo>& { return m.transmitterTrelvo; },
            radio, 0, ids::txTrelvo, Trelvo (0), Trelvo (1), Trelvo (7)),
        streamerSystemRow<bool> (
            "transmitterPad", &StreamerSystem::transmitterPad, [] (Plektra& m) -> Property<bool>& { return m.transmitterPad; }, radio, 0,
            ids::txPad, true, false, true),
    };

    ASSERT_EQ (rows.size(), std::tuple_size_v<decltype (StreamerSystem::membersOf (std::declval<StreamerSystem&>()))>);

    SessionOnSimulatedBus s;
    s.start();
    auto& record = s.session->getSlot (0);
    StreamerSystem& values = record.streamer;

    // What a streamer that left the slot before kept there.
    values.presenterMode.set (true);
    values.transmitterTrelvo.set (Trelvo (9));
    values.connectedMicrophoneType.set (WirelessMicrophoneType (3));

    // A page's connections on the record, made before any console came.
    std::vector<int> heard (rows.size(), 0);
    std::vector<sigslot::scoped_connection> page;

    for (size_t i = 0; i < rows.size(); ++i)
        page.emplace_back (rows[i].listen (values, heard[i]));

    const auto unplaced = connectionsOn (values);

    peers::SimulatedConsole console { s.bus, consoleOptions (0x38, "PK-1", false) };
    console.setProperty (radio, 0, ids::txConnected, true);

    for (const auto& row : rows)
        console.setProperty (row.node, row.index, row.property, row.arrives);

    console.plug();
    s.scan();
    auto* model = dynamic_cast<Plektra*> (record.device.get());
    ASSERT_NE (model, nullptr);

    // Placed, the model works on the record itself, which holds a new model's values.
    const StreamerSystem fresh;

    for (const auto& row : rows)
    {
        EXPECT_TRUE (row.sameObject (*model, values)) << row.name;
        EXPECT_EQ (row.read (values), row.read (fresh)) << row.name;
    }

    // Selected, the console's tree arrives: the page hears each value once.
    std::fill (heard.begin(), heard.end(), 0);
    record.console.attached.set (true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return record.console.synchronised.get(); }, std::chrono::milliseconds (30000)));
    peers::ConsoleSession::settle (s.session->getSyncClient(), console);

    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ (rows[i].read (values), rows[i].arrives.toString()) << rows[i].name;
        EXPECT_EQ (heard[i], 1) << rows[i].name;
    }

    // What the console reports reaches the page once, and is not sent back.
    std::fill (heard.begin(), heard.end(), 0);

    for (const auto& row : rows)
        console.setProperty (row.node, row.index, row.property, row.reported);

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] {
        return std::all_of (rows.begin(), rows.end(), [&] (const auto& row) { return row.read (values) == row.reported.toString(); });
    }));
    ASSERT_TRUE (peers::ConsoleSession::waitUntilApplied (s.session->getSyncClient(), console));
    EXPECT_TRUE (console.getReceivedChanges().empty());

    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ (heard[i], 1) << rows[i].name;

    // A page's write reaches the console for each value but the reported one, which the
    // console keeps as it reported it. The reported one is written first: had it gone out,
    // it would have arrived before the others.
    std::fill (heard.begin(), heard.end(), 0);
    std::vector<size_t> order;

    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].reportedOnly)
            order.insert (order.begin(), i);
        else
            order.push_back (i);

    for (auto i : order)
        rows[i].pageWrites (values);

    ASSERT_TRUE (peers::ConsoleSession::waitUntilApplied (s.session->getSyncClient(), console));
    size_t sent = 0;

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];
        const auto& expected = row.reportedOnly ? row.reported : row.written;
        EXPECT_EQ (console.getProperty (row.node, row.index, row.property).toString(), expected.toString()) << row.name;
        EXPECT_EQ (row.read (values), row.written.toString()) << row.name;
        EXPECT_EQ (heard[i], 1) << row.name;
        sent += row.reportedOnly ? 0 : 1;
    }

    EXPECT_EQ (console.getReceivedChanges().size(), sent) << "each value but the reported one, once";

    // Released: the record keeps what it held when the console went, and nothing of the
    // model stays connected to it.
    s.session->removeDevice (record.uid);
    testsupport::drainMessageLoop();
    ASSERT_TRUE (record.isFree());

    for (const auto& row : rows)
        EXPECT_EQ (row.read (values), row.written.toString()) << row.name;

    EXPECT_EQ (connectionsOn (values), unplaced);
}
