#include "engine/session/CurrentMicrophone.h"
#include "engine/session/Session.h"
#include "support/MessageLoop.h"
#include "support/MicrophoneSession.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    /** Two Talvo USB microphones, each with an input level of its own (setting 4). */
    struct TwoMicrophones : testsupport::MicrophoneSession
    {
        TwoMicrophones()
        {
            first = plugMicrophone (74, { 1, 2, 3 }, "MIC-A");
            second = plugMicrophone (74, { 1, 2, 3 }, "MIC-B");
            first->setSetting (4, 30);
            second->setSetting (4, 60);
            start();
        }

        ~TwoMicrophones()
        {
            session.reset();
            late.reset();
            first.reset();
            second.reset();
        }

        std::unique_ptr<peers::SimulatedUsbMicrophone> first, second, late;
    };
}

TEST (SessionMicrophone, ACurrentRecordShowsAndWritesOnlyTheMicrophoneItsKeyNamesNow)
{
    TwoMicrophones s;
    auto& a = s.recordOf (*s.first).microphone;
    auto& b = s.recordOf (*s.second).microphone;
    ASSERT_EQ (a.inputLevel[0].level.get(), 30);
    ASSERT_EQ (b.inputLevel[0].level.get(), 60);

    Property<DeviceUID> key;
    CurrentMicrophone current (MicrophoneHandle { *s.session }, key);
    EXPECT_EQ (current.held(), nullptr);
    EXPECT_EQ (current.slotRecord(), nullptr);

    // Bound once. A slot that writes whatever it hears while the record moves: the move
    // itself writes neither microphone.
    std::vector<int> shown;
    current.state().inputLevel[0].level.changed.connect ([&] (juce::uint8 level) {
        shown.push_back (level);

        if (auto* held = current.held())
            held->highPassFilter[0].set (HighPassFiltrable (1));
    });
    int moves = 0;
    current.moved.connect ([&] { ++moves; });

    key = s.keyOf (*s.first);
    ASSERT_EQ (current.held(), &current.state());
    EXPECT_EQ (current.slotRecord(), &a);
    EXPECT_EQ (current.state().inputLevel[0].level.get(), 30);
    key = s.keyOf (*s.second);
    EXPECT_EQ (current.state().inputLevel[0].level.get(), 60);
    EXPECT_EQ ((std::vector<int> { 30, 60 }), shown);
    EXPECT_EQ (moves, 2);
    EXPECT_EQ ((int) a.highPassFilter[0].get(), 0);
    EXPECT_EQ ((int) b.highPassFilter[0].get(), 0);

    // The microphone named now is written, and that microphone alone; the one left is
    // written nothing and heard no more.
    current.held()->inputLevel[0].level.set (45);
    EXPECT_EQ (b.inputLevel[0].level.get(), 45);
    EXPECT_EQ (a.inputLevel[0].level.get(), 30);
    ASSERT_TRUE (s.settle());
    EXPECT_EQ (s.second->getSetting (4), 45);
    EXPECT_EQ (s.first->getSetting (4), 30);
    shown.clear();
    a.inputLevel[0].level.set (12);
    EXPECT_TRUE (shown.empty());
    EXPECT_EQ (current.state().inputLevel[0].level.get(), 45);

    // A microphone that goes is written nothing, though its key stays, and the record shows
    // the defaults, not what it last had.
    s.second->unplug();
    s.scan();
    ASSERT_EQ (s.session->findHeldSessionInfo (key.get()), nullptr);
    EXPECT_EQ (current.held(), nullptr);
    EXPECT_EQ (current.state().inputLevel[0].level.get(), 0);
    EXPECT_EQ (moves, 3);

    // A key named before its microphone arrives is followed once the session holds it.
    s.late = s.plugMicrophone (74, { 1, 2, 3 }, "MIC-C");
    s.late->setSetting (4, 77);
    key = s.keyOf (*s.late);
    EXPECT_EQ (current.held(), nullptr);
    s.scan();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return current.held() != nullptr && current.state().inputLevel[0].level.get() == 77; }));
    EXPECT_EQ (current.slotRecord(), &s.recordOf (*s.late).microphone);

    // When it goes, its listeners are told the defaults they show now.
    shown.clear();
    s.late->unplug();
    s.scan();
    EXPECT_EQ (current.held(), nullptr);
    EXPECT_EQ ((std::vector<int> { 0 }), shown);
}
