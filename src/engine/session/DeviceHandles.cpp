#include "engine/session/ConsoleHandle.h"
#include "engine/session/MicrophoneHandle.h"
#include "engine/session/Session.h"
#include "engine/session/WirelessHandle.h"

ConsoleHandle::ConsoleHandle (Session& s) noexcept : session (&s) {}

ConsoleState& ConsoleHandle::stateOf (DeviceUID key) const { return session->getConsoleState (key); }

StreamerMixerMirror& ConsoleHandle::streamerOf (DeviceUID key) const { return session->getMiscSystem (key); }

CommsTargeteable* ConsoleHandle::modelOf (DeviceUID key) const { return session->findSessionInfo (key).device.get(); }

DevicePresence& ConsoleHandle::presence() const noexcept { return *session; }

//==============================================================================
WirelessHandle::WirelessHandle (Session& s) noexcept : session (&s) {}

WirelessState& WirelessHandle::stateOf (DeviceUID key) const { return session->getWirelessState (key); }

BaseSessionInfo& WirelessHandle::recordOf (DeviceUID key) const { return session->findSessionInfo (key); }

BaseSessionInfo* WirelessHandle::heldRecordOf (DeviceUID key) const noexcept { return session->findHeldSessionInfo (key); }

bool WirelessHandle::holds (DeviceUID key) const { return heldRecordOf (key) != nullptr; }

TransmitterSlots& WirelessHandle::transmitters() const noexcept { return session->getTransmitters(); }

DevicePresence& WirelessHandle::presence() const noexcept { return *session; }

std::optional<bool> WirelessHandle::updateNeedOf (int deviceId) const { return session->updateNeedOf (deviceId); }

void WirelessHandle::askWhetherUpdateNeeded (int deviceId, std::function<void()> then) const
{
    session->askWhetherUpdateNeeded (deviceId, std::move (then));
}

//==============================================================================
MicrophoneHandle::MicrophoneHandle (Session& s) noexcept : session (&s) {}

BaseSessionInfo& MicrophoneHandle::recordOf (DeviceUID key) const { return session->findDeviceSessionInfo (key); }

BaseSessionInfo* MicrophoneHandle::heldRecordOf (DeviceUID key) const noexcept { return session->findHeldSessionInfo (key); }

DevicePresence& MicrophoneHandle::presence() const noexcept { return *session; }
