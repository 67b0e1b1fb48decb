#include "model/ConsoleIds.h"
#include "model/SyncProperty.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "model/sync/Sync.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidRequests.h"
#include "transport/sync/HidSyncFraming.h"
#include "transport/sync/HidSyncMultiClientConnection.h"
#include "transport/sync/SyncMultiClient.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;
namespace ids = ConsoleIds;

namespace
{
    template <typename T>
    struct RecordingListener : public SyncPropertyBase<T>::Listener
    {
        void syncPropertyChanged (SyncPropertyBase<T>* p) override
        {
            values.push_back (p->getValue());
            onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        }

        std::vector<T> values;
        bool onMessageThread = true;
    };

    /** The application's side of one console, wired as a console model wires it: the
        registry over the simulated bus, one synchronisation client, and a connection that
        runs while the console is present (opened, started and made active when it arrives,
        stopped when it leaves). */
    class ConsoleSyncTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            setHidVendorIds (HidVendorIds {});
        }

        void TearDown() override
        {
            client.reset();
            connection.reset();
            handle.reset();
            devices.reset();
            console.reset();
        }

        /** A console with a few of each repeated node: its whole state fits in the reports
            the registry keeps unread, so no test depends on the machine keeping pace. */
        static peers::SimulatedConsole::Options smallConsole()
        {
            peers::SimulatedConsole::Options options;
            options.shape = peers::ConsoleTreeShape::small();
            return options;
        }

        void plugConsole (peers::SimulatedConsole::Options options = smallConsole())
        {
            console = std::make_unique<peers::SimulatedConsole> (bus, std::move (options));
            devices = std::make_unique<HidDevices> (bus->createBackend());
            client = std::make_unique<SyncMultiClient>();

            devices->deviceAdded.connect ([this] (int id) { if (id == console->getDeviceId()) attach(); });
            devices->deviceRemoved.connect ([this] (int id) { if (id == console->getDeviceId()) detach(); });

            if (devices->getDeviceInfo (console->getDeviceId()).has_value())
                attach();
        }

        void attach()
        {
            const auto id = console->getDeviceId();
            handle = std::make_unique<HidDeviceHandle> (devices.get(), id);

            if (connection == nullptr)
            {
                connection = std::make_shared<HidSyncMultiClientConnection> (devices.get(), id);
                client->addConnection (connection);
            }

            connection->start();
            client->activateConnection (connection);
        }

        void detach()
        {
            connection->deactivate();
            handle.reset();
        }

        bool mirrorEqualsConsole (std::chrono::milliseconds timeout = 10000ms)
        {
            return testsupport::runMessageLoopUntil ([this] {
                return client->synchronised && console->isIdle() && client->root.isEquivalentTo (console->copyTree());
            },
                                                     timeout);
        }

        /** Runs the loop until the console has been quiet (nothing sent, nothing received) for a while. */
        void settle()
        {
            testsupport::runMessageLoopFor (300ms);
        }

        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        std::unique_ptr<peers::SimulatedConsole> console;
        std::unique_ptr<HidDevices> devices;
        std::unique_ptr<SyncMultiClient> client;
        std::shared_ptr<HidSyncMultiClientConnection> connection;
        std::unique_ptr<HidDeviceHandle> handle;
    };
}

TEST_F (ConsoleSyncTest, AttachingAsksForTheWholeStateAndTheMirrorBecomesTheConsolesTree)
{
    for (const std::uint16_t productId : { 0x30, 0x4F, 0x38 })
    {
        SCOPED_TRACE ("product " + juce::String::toHexString (productId).toStdString());
        TearDown();
        SetUp();

        peers::SimulatedConsole::Options options;
        options.productId = productId;
        plugConsole (options);

        ASSERT_TRUE (mirrorEqualsConsole());
        EXPECT_TRUE (console->getReceivedChanges().empty());

        // A whole console state is hundreds of reports; should a stalled machine lose one, the
        // mirror refuses what arrived and asks again, so more than one request is no fault here.
        const auto sent = console->getSentMessages();
        ASSERT_GE (console->getFullSyncRequestCount(), 1);
        ASSERT_EQ (sent.size(), (size_t) console->getFullSyncRequestCount());
        EXPECT_EQ (console->getSentReportCount(), (int) (sent.size() * HidSyncFraming::countReports (sent[0].getSize())));
        EXPECT_GT (sent[0].getSize(), 50000u);
        EXPECT_EQ (client->root.getChildWithName (ids::SOUNDPADS).getNumChildren(),
                   peers::ConsoleTreeShape::forProduct (productId).pads);
    }
}

TEST_F (ConsoleSyncTest, APropertyChangeReachesTheConsoleOnceAndNothingComesBack)
{
    plugConsole();
    SyncProperty<float> threshold (client.get(), 1, { ids::CHANNEL }, ids::compressorThreshold, 0.5f);
    SyncProperty<juce::String> padName (client.get(), 3, { ids::SOUNDPADS, ids::PAD }, ids::padName, {});
    ASSERT_TRUE (mirrorEqualsConsole());
    testsupport::drainMessageLoop();   // the properties re-attach to the arrived tree
    const auto sentBefore = console->getSentMessages().size();

    threshold.setValue (0.125f);
    padName.setValue ("Laugh track");

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] {
        return (double) console->getProperty ({ ids::CHANNEL }, 1, ids::compressorThreshold) == 0.125
            && console->getProperty ({ ids::SOUNDPADS, ids::PAD }, 3, ids::padName) == "Laugh track";
    }));

    settle();
    EXPECT_EQ (console->getReceivedChanges().size(), 2u);
    EXPECT_EQ (console->getSentMessages().size(), sentBefore);
    EXPECT_EQ (threshold.getValue(), 0.125f);
    EXPECT_TRUE (client->root.isEquivalentTo (console->copyTree()));
}

TEST_F (ConsoleSyncTest, AKnobTurnedOnTheConsoleReachesTheMirrorAndItsListenersOnTheMessageThread)
{
    plugConsole();
    SyncProperty<int> fader (client.get(), 1, { ids::PHYSICALINTERFACE, ids::FADER }, ids::faderLevel, 0);
    RecordingListener<int> listener;
    fader.addListener (&listener);
    ASSERT_TRUE (mirrorEqualsConsole());
    testsupport::drainMessageLoop();
    listener.values.clear();

    for (int level : { 10, 55, 90 })
        console->setProperty ({ ids::PHYSICALINTERFACE, ids::FADER }, 1, ids::faderLevel, level);

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return fader.getValue() == 90; }));
    EXPECT_EQ (listener.values, (std::vector<int> { 10, 55, 90 }));
    EXPECT_TRUE (listener.onMessageThread);

    // The mirror applied the changes without sending them back.
    settle();
    EXPECT_TRUE (console->getReceivedChanges().empty());
    EXPECT_TRUE (client->root.isEquivalentTo (console->copyTree()));
    fader.removeListener (&listener);
}

TEST_F (ConsoleSyncTest, AGarbledReportIsSkippedAndTheNextChangeArrives)
{
    plugConsole();
    ASSERT_TRUE (mirrorEqualsConsole());

    console->sendReport (4, std::vector<std::uint8_t> (255, 0xEE));
    console->setProperty ({ ids::GUI }, -1, ids::selectedBank, 6);

    ASSERT_TRUE (mirrorEqualsConsole());
    EXPECT_EQ ((int) client->root.getChildWithName (ids::GUI)[ids::selectedBank], 6);
    EXPECT_EQ (connection->getDiscardedReports(), 1);
    EXPECT_EQ (console->getFullSyncRequestCount(), 1);
}

TEST_F (ConsoleSyncTest, AChangeGarbledInTransitMakesTheMirrorAskForTheWholeStateAgain)
{
    plugConsole();
    ASSERT_TRUE (mirrorEqualsConsole());

    // The next message the console sends loses its last bytes on the way (its length still
    // says what arrived), so it no longer decodes.
    bool garbleNext = true;
    console->setOutgoingFilter ([&garbleNext] (juce::MemoryBlock& m) {
        if (std::exchange (garbleNext, false))
            m.setSize (m.getSize() - 3);

        return true;
    });

    console->setProperty ({ ids::NETWORK }, -1, ids::ipAddress, "10.0.0.7");

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return console->getFullSyncRequestCount() == 2; }));
    ASSERT_TRUE (mirrorEqualsConsole());
    EXPECT_EQ (client->root.getChildWithName (ids::NETWORK)[ids::ipAddress].toString(), "10.0.0.7");
}

TEST_F (ConsoleSyncTest, ATruncatedFullStateNeverReplacesTheMirrorAndIsAskedForAgain)
{
    // The first answer is cut short (a whole message, shorter than the state): taken as it
    // decodes, it would lack the last nodes, and the bound properties would recreate them
    // with their defaults and send those to the console over its real settings.
    auto options = smallConsole();
    options.plugged = false;
    console = std::make_unique<peers::SimulatedConsole> (bus, options);
    const auto realUnitName = console->getProperty ({ ids::SIPADVANCED }, -1, ids::sipUnitName);
    ASSERT_TRUE (realUnitName.isString());

    int fullStates = 0;
    console->setOutgoingFilter ([&fullStates] (juce::MemoryBlock& m) {
        if (m[0] == 2 && fullStates++ == 0)
            m.setSize (m.getSize() - 200);

        return true;
    });

    console->plug();
    devices = std::make_unique<HidDevices> (bus->createBackend());
    client = std::make_unique<SyncMultiClient>();
    SyncProperty<juce::String> unitName (client.get(), { ids::SIPADVANCED }, ids::sipUnitName, "default unit");
    attach();

    ASSERT_TRUE (mirrorEqualsConsole());
    testsupport::drainMessageLoop();
    EXPECT_EQ (console->getFullSyncRequestCount(), 2);
    EXPECT_EQ (fullStates, 2);
    EXPECT_EQ (unitName.getValue(), realUnitName.toString());

    settle();
    EXPECT_TRUE (console->getReceivedChanges().empty());
    EXPECT_EQ (console->getProperty ({ ids::SIPADVANCED }, -1, ids::sipUnitName), realUnitName);
}

TEST_F (ConsoleSyncTest, UnpluggedInTheMiddleOfAMessageAndPluggedBackTheMirrorIsWholeAgain)
{
    plugConsole();
    ASSERT_TRUE (mirrorEqualsConsole());
    ASSERT_EQ (console->getSentMessages().size(), 1u);
    const auto reportsOfAFullState = console->getSentReportCount();

    // The console starts sending its whole state and the cable is pulled a third of the way.
    console->sendFullState();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] {
        return console->getSentReportCount() >= reportsOfAFullState + reportsOfAFullState / 3;
    }));
    console->unplug();

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! connection->isRunning(); }));
    EXPECT_FALSE (client->synchronised);

    // Meanwhile the console is used on its own.
    console->setProperty ({ ids::CHANNEL }, 1, ids::channelOutputMute, true);
    console->setProperty ({ ids::INPUTSOURCE }, 1, ids::inputMicrophoneGain, 42);

    console->plug();
    ASSERT_TRUE (mirrorEqualsConsole());
    EXPECT_EQ (console->getFullSyncRequestCount(), 2);
    EXPECT_TRUE ((bool) findChildWithIndex (client->root, ids::CHANNEL, 1)[ids::channelOutputMute]);
    EXPECT_EQ ((int) findChildWithIndex (client->root, ids::INPUTSOURCE, 1)[ids::inputMicrophoneGain], 42);
}
