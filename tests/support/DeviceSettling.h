#pragma once

#include "devices/usbmic/MicrophoneRequests.h"
#include "devices/wireless/WirelessRxDevice.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/Session.h"
#include "support/MessageLoop.h"

#include <chrono>
#include <functional>

namespace testsupport
{
    /** True once a wireless model's first read has been stored and nothing waits on its
        request thread (nor on those of a receiver's transmitter models). */
    inline bool isIdle (WirelessDevice& model)
    {
        const auto idle = [] (WirelessDevice& m) { return ! m.isReadingSettings() && m.waitForRequests (0); };

        if (auto* rx = dynamic_cast<WirelessRxDevice*> (&model))
            return idle (*rx) && idle (*rx->firstTransmitter) && idle (*rx->secondTransmitter);

        return idle (model);
    }

    inline bool isIdle (UsbMicrophoneModel& model) { return model.waitForRequests (0); }

    /** True once no arrival waits for a device's answer and every slot's model is idle. */
    inline bool isIdle (Session& session)
    {
        if (session.isAskingDevices())
            return false;

        for (int i = 0; i < Session::slotCount; ++i)
        {
            auto* device = session.getSlot (i).device.get();

            if (auto* wireless = dynamic_cast<WirelessDevice*> (device); wireless != nullptr && ! isIdle (*wireless))
                return false;

            if (auto* microphone = dynamic_cast<UsbMicrophoneModel*> (device); microphone != nullptr && ! isIdle (*microphone))
                return false;
        }

        return true;
    }

    /** Runs the message loop until the devices' exchanges are done and their answers have
        been delivered (an answer may queue more, so it checks again once delivered); false
        on time-out. An answer is posted to the message thread before its exchange counts as
        done, so the drain after an idle look delivers it, however long the machine takes. */
    inline bool settleDevices (const std::function<bool()>& idle, std::chrono::milliseconds timeout = eventTimeout)
    {
        for (int round = 0; round < 6; ++round)
        {
            if (! runMessageLoopUntil (idle, timeout))
                return false;

            if (! drainMessageLoop (timeout))
                return false;

            if (idle())
                return true;
        }

        return false;
    }

    inline bool settleDevices (Session& session, std::chrono::milliseconds timeout = eventTimeout)
    {
        return settleDevices ([&session] { return isIdle (session); }, timeout);
    }
}
