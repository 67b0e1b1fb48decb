#include "model/ConsoleIds.h"
#include "model/SyncSignal.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"
#include "transport/sync/SyncMultiClient.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;
using testsupport::runMessageLoopUntil;
using namespace std::chrono_literals;

namespace
{
    struct Heard : public SyncPropertyBase<int>::Listener
    {
        void syncPropertyChanged (SyncPropertyBase<int>* p) override { values.push_back (p->getValue()); }
        std::vector<int> values;
    };
}

// The simulated console pairs and forgets transmitters as a console's receiver does, so the
// pairing blocks can be tested against it.
TEST (SimulatedConsolePairing, ASourceWrittenToPairIsReportedThenFillsAFreeRecordAndFiresPaired)
{
    testsupport::SessionOnSimulatedBus s;
    // The small tree: only the receiver and the sources take part, and its full
    // synchronisation stays quick on a loaded machine.
    peers::SimulatedConsole console (s.bus, peers::SimulatedConsole::Options::withSmallTree (0x30, "PAIRING-1"));

    console.setOutgoingFilter ([] (juce::MemoryBlock&) { return false; });
    console.setProperty ({ ids::RADIO, ids::RADIOTX }, 0, ids::txDeviceSN, "KEPT-1");
    console.setProperty ({ ids::RADIO, ids::RADIOTX }, 1, ids::txDeviceSN, "");
    console.setProperty ({ ids::RADIO, ids::RADIOTX }, 2, ids::txDeviceSN, "");
    console.setProperty ({ ids::INPUTSOURCE }, 2, ids::inputWirelessSN, "");
    console.setOutgoingFilter (nullptr);
    s.start();

    auto& record = s.session->getSlot (0);
    record.console.attached.set (true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return record.console.synchronised.get(); }, 30000ms));

    SyncTree* tree = &s.session->getSyncClient();
    SyncProperty<int> pair (tree, { ids::RADIO }, ids::radioPair, 0);
    SyncSignal<int> paired (tree, -1, { ids::RADIO }, ids::radioPaired, 0);
    SyncProperty<juce::String> unpair (tree, { ids::RADIO }, ids::radioUnpair, juce::String());
    SyncProperty<juce::String> wirelessSN (tree, 2, { ids::INPUTSOURCE }, ids::inputWirelessSN, juce::String());
    EXPECT_EQ (pair.getValue(), -1) << "idle";

    Heard pairs, pairedEvents;
    pair.addListener (&pairs);
    paired.addListener (&pairedEvents);

    pair.setValue (2);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return (int) console.getProperty ({ ids::RADIO }, -1, ids::radioPair) == 2; }));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! pairedEvents.values.empty() && pair.getValue() == -1; }));

    EXPECT_EQ (pairedEvents.values, std::vector<int> { 2 });
    EXPECT_EQ (wirelessSN.getValue(), "TX-SIM-1");
    EXPECT_EQ (console.getProperty ({ ids::RADIO, ids::RADIOTX }, 0, ids::txDeviceSN).toString(), "KEPT-1");
    EXPECT_EQ (console.getProperty ({ ids::RADIO, ids::RADIOTX }, 1, ids::txDeviceSN).toString(), "TX-SIM-1");
    EXPECT_TRUE ((bool) console.getProperty ({ ids::RADIO, ids::RADIOTX }, 1, ids::txConnected));

    // Forgetting it frees the record.
    unpair.setValue ("TX-SIM-1");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return console.getProperty ({ ids::RADIO, ids::RADIOTX }, 1, ids::txDeviceSN).toString().isEmpty(); }));
    EXPECT_FALSE ((bool) console.getProperty ({ ids::RADIO, ids::RADIOTX }, 1, ids::txConnected));
    EXPECT_EQ (console.getProperty ({ ids::RADIO, ids::RADIOTX }, 0, ids::txDeviceSN).toString(), "KEPT-1");

    pair.removeListener (&pairs);
    paired.removeListener (&pairedEvents);
}
