#include "engine/session/BaseSessionInfo.h"
#include "engine/session/ConsoleHandle.h"
#include "engine/session/MicrophoneHandle.h"
#include "engine/session/RecordingsHandle.h"
#include "engine/session/Session.h"
#include "engine/session/WirelessHandle.h"

ConsoleHandle::ConsoleHandle (Session& s) noexcept : session (&s) {}

ConsoleState& ConsoleHandle::stateOf (DeviceUID key) const { return session->getConsoleState (key); }

ConsoleState* ConsoleHandle::heldStateOf (DeviceUID key) const noexcept
{
    auto* slot = session->findHeldSessionInfo (key);
    return slot != nullptr ? &slot->console : nullptr;
}

ConsoleMixerMirror& ConsoleHandle::mixerOf (DeviceUID key) const { return session->getConsoleMixer (key); }

ConsoleMixerMirror* ConsoleHandle::heldMixerOf (DeviceUID key) const noexcept
{
    auto* slot = session->findHeldSessionInfo (key);
    return slot != nullptr ? &slot->mixer : nullptr;
}

StreamerMixerMirror& ConsoleHandle::streamerOf (DeviceUID key) const { return session->getMiscSystem (key); }

bool ConsoleHandle::hasModel (DeviceUID key) const { return session->findSessionInfo (key).device != nullptr; }

DevicePresence& ConsoleHandle::presence() const noexcept { return *session; }

//==============================================================================
WirelessHandle::WirelessHandle (Session& s) noexcept : session (&s) {}

WirelessState& WirelessHandle::stateOf (DeviceUID key) const { return session->getWirelessState (key); }

WirelessState* WirelessHandle::heldStateOf (DeviceUID key) const noexcept
{
    auto* slot = session->findHeldSessionInfo (key);
    return slot != nullptr ? &slot->wireless : nullptr;
}

SlotIdentity& WirelessHandle::identityOf (DeviceUID key) const { return session->findSessionInfo (key); }

Property<HighPassFiltrable>* WirelessHandle::heldHighPassOf (DeviceUID key) const noexcept
{
    auto* slot = session->findHeldSessionInfo (key);
    return slot != nullptr ? &slot->microphone.highPassFilter[0] : nullptr;
}

bool WirelessHandle::holds (DeviceUID key) const { return session->findHeldSessionInfo (key) != nullptr; }

TransmitterSlots& WirelessHandle::transmitters() const noexcept { return session->getTransmitters(); }

DevicePresence& WirelessHandle::presence() const noexcept { return *session; }

std::optional<bool> WirelessHandle::updateNeedOf (int deviceId) const { return session->updateNeedOf (deviceId); }

void WirelessHandle::askWhetherUpdateNeeded (int deviceId, std::function<void()> then) const
{
    session->askWhetherUpdateNeeded (deviceId, std::move (then));
}

//==============================================================================
MicrophoneHandle::MicrophoneHandle (Session& s) noexcept : session (&s) {}

MicrophoneRecord& MicrophoneHandle::recordOf (DeviceUID key) const { return session->findDeviceSessionInfo (key).microphone; }

MicrophoneRecord* MicrophoneHandle::heldRecordOf (DeviceUID key) const noexcept
{
    auto* slot = session->findHeldSessionInfo (key);
    return slot != nullptr ? &slot->microphone : nullptr;
}

DevicePresence& MicrophoneHandle::presence() const noexcept { return *session; }

//==============================================================================
RecordingsHandle::RecordingsHandle (Session& s) noexcept : session (&s) {}

ConsoleState& RecordingsHandle::consoleOf (DeviceUID key) const { return session->getConsoleState (key); }

WirelessState& RecordingsHandle::wirelessOf (DeviceUID key) const { return session->getWirelessState (key); }

Property<juce::String>& RecordingsHandle::volumePathOf (DeviceUID key) const { return session->findSessionDeviceState (key); }
