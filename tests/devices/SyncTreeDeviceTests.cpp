#include "devices/SyncTreeDevice.h"
#include "engine/session/BaseSessionInfo.h"
#include "model/ConsoleIds.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "peers/TwoConsoles.h"
#include "transport/hid/HidDevices.h"
#include "transport/sync/HidSyncMultiClientConnection.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;

namespace
{
    bool isRunning (const SyncTreeDevice& model)
    {
        auto* hid = dynamic_cast<HidSyncMultiClientConnection*> (model.getConnection().get());
        return hid != nullptr && hid->isRunning();
    }

    using TwoConsoles = peers::TwoConsolesTest;
}

TEST_F (TwoConsoles, AttachingConnectsEachConsoleOnceWithoutStartingIt)
{
    EXPECT_EQ (session.client.getConnections().size(), 2u);
    EXPECT_NE (a->model->getConnection(), nullptr);
    EXPECT_NE (a->model->getConnection(), b->model->getConnection());
    EXPECT_FALSE (isRunning (*a->model));
    EXPECT_FALSE (isRunning (*b->model));
    EXPECT_EQ (devices.getOpenCount (consoleA.getDeviceId()), 1);

    testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
    EXPECT_EQ (consoleA.getFullSyncRequestCount(), 0);
    EXPECT_FALSE (session.client.root.isValid());
}

TEST_F (TwoConsoles, SelectingOneStartsItsSynchronisationAndStopsTheOthers)
{
    ASSERT_TRUE (selectAndWait (a));
    EXPECT_TRUE (isRunning (*a->model));
    EXPECT_FALSE (isRunning (*b->model));
    EXPECT_TRUE (a->state->synchronised.get());
    EXPECT_GE (consoleA.getFullSyncRequestCount(), 1);
    EXPECT_EQ (consoleB.getFullSyncRequestCount(), 0);
    EXPECT_TRUE (mirrorEquals (consoleA));

    ASSERT_TRUE (selectAndWait (b));
    EXPECT_FALSE (a->model->synchronised.get());
    EXPECT_FALSE (a->state->synchronised.get());
    EXPECT_FALSE (a->model->attached.get());
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! isRunning (*a->model); }));
    EXPECT_TRUE (isRunning (*b->model));
    EXPECT_GE (consoleB.getFullSyncRequestCount(), 1);
    EXPECT_EQ (session.client.getActiveConnection(), b->model->getConnection());

    // The mirror is now B's whole tree.
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return mirrorEquals (consoleB); }));

    // And back: A asks for its state again.
    const auto requestsBefore = consoleA.getFullSyncRequestCount();
    ASSERT_TRUE (selectAndWait (a));
    EXPECT_GT (consoleA.getFullSyncRequestCount(), requestsBefore);
    EXPECT_FALSE (b->model->synchronised.get());
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return mirrorEquals (consoleA); }));
}

TEST_F (TwoConsoles, SystemAndOutputGroupsReadAndWriteTheSelectedConsolesTree)
{
    consoleA.setProperty ({ ids::SYSTEM }, -1, ids::presenterMode, true);
    consoleA.setProperty ({ ids::OUTPUT }, -1, ids::outputMonLevel, 0.25);
    ASSERT_TRUE (selectAndWait (a));

    auto& m = *a->model;
    EXPECT_TRUE (m.systemSettings.presenterMode.getValue());
    EXPECT_EQ (m.deviceState.monitorLevel.getValue(), 0.25f);

    // Application to console.
    m.systemSettings.disableAllPhysicalButtons.setValue (true);
    m.deviceState.mixMinus[12]->setValue (mixMinusCustom);
    m.deviceState.headphones[3]->colour.setValue (juce::Colour (0xff112233));

    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] {
        return consoleA.getProperty ({ ids::SYSTEM }, -1, ids::disableAllPhysicalButtons) == juce::var (true)
            && (int) consoleA.getProperty ({ ids::MIXMINUSES }, 12, ids::outputMixMinus) == mixMinusCustom
            && consoleA.getProperty ({ ids::HEADPHONE }, 3, ids::headphoneColour).toString() == "ff112233";
    }));

    // Console to application.
    consoleA.setProperty ({ ids::OUTPUT }, -1, ids::outputBTMute, true);
    consoleA.setProperty ({ ids::HEADPHONE }, 1, ids::headphoneType, (int) headphonesLowSensitivity);

    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] {
        return m.deviceState.bluetoothMute.getValue()
            && m.deviceState.headphones[1]->type.getValue() == headphonesLowSensitivity;
    }));

    // Nothing of it reached the console that is not selected.
    EXPECT_EQ (consoleB.getProperty ({ ids::SYSTEM }, -1, ids::disableAllPhysicalButtons), juce::var (false));
    EXPECT_TRUE (consoleB.getReceivedChanges().empty());
}

TEST_F (TwoConsoles, ConsoleWideValuesAreMirroredBothWays)
{
    consoleA.setProperty ({ ids::SYSTEM }, -1, ids::usbHostOnUsb2, 3);
    ASSERT_TRUE (selectAndWait (a));
    auto& m = *a->model;

    EXPECT_EQ (m.usbHostOnUsb2.get(), 3);
    EXPECT_EQ (a->state->usbHostOnUsb2.get(), 3);

    // Application to console, at once.
    m.outputMultiMode.set (outputMultiPostFader);
    EXPECT_EQ ((int) session.client.root.getChildWithName (ids::OUTPUT)[ids::outputMultiMode], 2);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] {
        return (int) consoleA.getProperty ({ ids::OUTPUT }, -1, ids::outputMultiMode) == 2;
    }));

    // Console to application, and nothing written back.
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return consoleA.isIdle(); }));
    consoleA.clearReceived();

    consoleA.setProperty ({ ids::OUTPUT }, -1, ids::outputMultiMode, 1);
    consoleA.setProperty ({ ids::SYSTEM }, -1, ids::transferModeType, 2);
    consoleA.setProperty ({ ids::SYSTEM }, -1, ids::usbHostOnUsb2, 0);

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return m.usbHostOnUsb2.get() == 0; }));
    EXPECT_EQ (m.outputMultiMode.get(), outputMultiPreFader);
    EXPECT_EQ (a->state->outputMultiMode.get(), outputMultiPreFader);
    EXPECT_EQ (m.transferMode.get(), transferModePadFolderFound);

    testsupport::runMessageLoopFor (std::chrono::milliseconds (150));
    EXPECT_TRUE (consoleA.getReceivedChanges().empty()) << "an echo went back to the console";

    // Deselected, the console's changes no longer reach the model's observables.
    session.select (nullptr);
    consoleA.setProperty ({ ids::SYSTEM }, -1, ids::usbHostOnUsb2, 5);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
    EXPECT_EQ (m.usbHostOnUsb2.get(), 0);
}

TEST_F (TwoConsoles, AChangeBroadcastWhileSynchronisedChangesNothing)
{
    ASSERT_TRUE (selectAndWait (a));

    int notifications = 0;
    sigslot::scoped_connection counting = a->model->synchronised.changed.connect ([&] (bool) { ++notifications; });

    consoleA.sendFullState();
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return consoleA.isIdle(); }));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (50));

    EXPECT_TRUE (a->model->synchronised.get());
    EXPECT_EQ (notifications, 0);
}

TEST_F (TwoConsoles, AConsoleWhoseWholeStateRequestIsLostIsOutOfStepUntilAskingAgainBringsItBack)
{
    ASSERT_TRUE (selectAndWait (a));
    auto& m = *a->model;
    const auto hid = consoleA.getHidDevice();
    ASSERT_NE (hid, nullptr);

    // The console's next change arrives cut short, so the mirror no longer follows it; the
    // request for the whole state that this causes is lost, as the write to the console fails.
    bool garbleNext = true;
    consoleA.setOutgoingFilter ([&garbleNext] (juce::MemoryBlock& message) {
        if (std::exchange (garbleNext, false))
            message.setSize (message.getSize() - 3);

        return true;
    });

    const auto requestsBefore = consoleA.getFullSyncRequestCount();
    hid->setWritesFail (true);
    consoleA.setProperty ({ ids::GUI }, -1, ids::selectedBank, 6);

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! session.client.synchronised; }));
    EXPECT_FALSE (m.synchronised.get());
    EXPECT_FALSE (a->state->synchronised.get());

    // Once writes go through again, the whole state is asked for again and arrives.
    hid->setWritesFail (false);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return m.synchronised.get() && session.client.synchronised; }, std::chrono::seconds (30)));
    EXPECT_GT (consoleA.getFullSyncRequestCount(), requestsBefore);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return consoleA.isIdle() && mirrorEquals (consoleA); }));
    EXPECT_EQ ((int) session.client.root.getChildWithName (ids::GUI)[ids::selectedBank], 6);

    // And local edits reach the console again.
    m.systemSettings.disableAllPhysicalButtons.setValue (true);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] {
        return consoleA.getProperty ({ ids::SYSTEM }, -1, ids::disableAllPhysicalButtons) == juce::var (true);
    }));

    // Synchronised, nothing more is asked for.
    const auto requestsWhenBack = consoleA.getFullSyncRequestCount();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (SyncTree::firstFullStateRetryMs + 500));
    EXPECT_EQ (consoleA.getFullSyncRequestCount(), requestsWhenBack);
}

TEST_F (TwoConsoles, ReattachingToAKnownDeviceReusesItsConnection)
{
    ASSERT_TRUE (selectAndWait (a));
    const auto connection = a->model->getConnection();

    // The same id again (as after a re-plug announced under the same id).
    a->model->attachHid (consoleA.getDeviceId());

    EXPECT_EQ (a->model->getConnection(), connection);
    EXPECT_EQ (session.client.getConnections().size(), 2u);

    // It was the active one: it is stopped, and runs again only after the next selection.
    EXPECT_FALSE (a->model->synchronised.get());
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! isRunning (*a->model); }));

    session.select (nullptr);
    ASSERT_TRUE (selectAndWait (a));
    EXPECT_TRUE (isRunning (*a->model));
}

TEST_F (TwoConsoles, AnIdWithoutDeviceClosesTheDeviceAndStopsTheConnection)
{
    ASSERT_TRUE (selectAndWait (a));
    a->model->mountedVolumePath.set ("/media/x/Velmaro");

    a->model->deviceId.set (12345);

    EXPECT_EQ (devices.getOpenCount (consoleA.getDeviceId()), 0);
    EXPECT_FALSE (a->model->synchronised.get());
    EXPECT_EQ (a->model->mountedVolumePath.get(), "");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! isRunning (*a->model); }));
}

TEST_F (TwoConsoles, ARemovedConsolesModelIsDeleted)
{
    ASSERT_TRUE (selectAndWait (a));
    consoleA.unplug();

    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return session.consoleCount() == 1; }));
    EXPECT_EQ (session.session.getConnectedDeviceUIDs(), std::vector<DeviceUID> { b->record->uid });
    EXPECT_EQ (b->record->device.get(), b->model);
}
