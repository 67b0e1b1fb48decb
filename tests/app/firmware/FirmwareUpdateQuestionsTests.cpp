#include "app/firmware/FirmwareUpdateRows.h"
#include "app/firmware/FirmwareUpdateWindow.h"
#include "engine/session/DeviceKinds.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "updates/GenericFirmwareUpdater.h"

namespace firmwareUpdateQuestionsTests
{
    using namespace std::chrono_literals;

    TEST (FirmwareUpdateWindowQuestions, AUnitThatMustBeAskedIsAskedOffTheMessageThreadAndItsRowFollowsTheAnswer)
    {
        peers::ShellOnSimulatedBus shell;
        auto rows = makeStartupFirmwareVersionRows (peers::ShellOnSimulatedBus::requiredFirmware, peers::ShellOnSimulatedBus::requiredFirmware,
                                                    peers::ShellOnSimulatedBus::requiredFirmware);
        rows.push_back ({ 45, { 2, 5, 0 }, {}, {}, false });
        resetFirmwareVersionTable (rows);

        // The unit asks for an update, but each of its answers takes 1.5 s.
        peers::SimulatedWireless unit (shell.bus, { 45, "TX45", { 2, 5, 0 } });
        unit.setUpdateNeeded (true);
        shell.start();
        unit.setAnswerDelay (1500);

        auto window = std::make_unique<FirmwareUpdateWindow> (shell.session(), *shell.engine->hidDevices, *shell.engine->firmwareUpdater,
                                                              FirmwareUpdateJob {}, FirmwareUpdateJob {}, nullptr);
        const auto& spec = unit.getDevice()->getSpec();
        const auto uid = makeDeviceUID (45, hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber));

        juce::Component holder;
        holder.setBounds (0, 0, 800, 600);
        const auto before = juce::Time::getMillisecondCounter();
        window->show (holder);
        const auto openedIn = juce::Time::getMillisecondCounter() - before;

        // Listed at once, from its record alone: nothing to offer yet.
        EXPECT_LT (openedIn, 1000u);
        auto* row = window->getContent().findItem (uid);
        ASSERT_NE (row, nullptr);
        EXPECT_FALSE (row->updateAvailable.get());

        // The answer comes later and the row offers the update.
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] {
            auto* r = window->getContent().findItem (uid);
            return r != nullptr && r->updateAvailable.get();
        },
                                                       30s));

        window.reset();
        unit.setAnswerDelay (0);
    }
}
