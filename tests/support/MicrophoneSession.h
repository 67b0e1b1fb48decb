#pragma once

#include "engine/session/BaseSessionInfo.h"
#include "engine/session/Session.h"
#include "peers/SimulatedUsbMicrophone.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"

#include <memory>

namespace testsupport
{
    /** The session on a simulated bus with simulated microphones: plug them, then start. */
    struct MicrophoneSession : SessionOnSimulatedBus
    {
        std::unique_ptr<peers::SimulatedUsbMicrophone> plugMicrophone (std::uint16_t productId, std::array<int, 3> firmware = { 1, 2, 3 },
                                                                       const juce::String& serial = "MIC1")
        {
            return std::make_unique<peers::SimulatedUsbMicrophone> (*bus, productId, firmware, serial);
        }

        static int idOf (const peers::SimulatedUsbMicrophone& mic) { return SessionOnSimulatedBus::idOf (mic.device); }
        BaseSessionInfo::UID keyOf (const peers::SimulatedUsbMicrophone& mic) const { return SessionOnSimulatedBus::keyOf (mic.device); }

        BaseSessionInfo& recordOf (const peers::SimulatedUsbMicrophone& mic) { return session->findDeviceSessionInfo (keyOf (mic)); }

        /** A session whose marks of microphones to reset after an update a test can set. */
        struct MarkableSession : Session
        {
            using Session::resetAfterUpdateIds;
            using Session::Session;
        };

        void startMarkable()
        {
            scan();
            updater = std::make_unique<GenericFirmwareUpdater> (nullptr, firmwareData.get(), nullptr, GenericFirmwareUpdater::Options {});
            session = std::make_unique<MarkableSession> (devices, *updater, appSuspended, soundCards.access(), videoConsoles);
            settle();
        }

        std::vector<int>& resetMarks() { return static_cast<MarkableSession&> (*session).resetAfterUpdateIds; }

        template <typename Model>
        Model* modelOf (const peers::SimulatedUsbMicrophone& mic)
        {
            return dynamic_cast<Model*> (recordOf (mic).device.get());
        }
    };
}
