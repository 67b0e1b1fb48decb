#include "engine/groups/CallingGroups.h"

#include "core/TextUtilities.h"
#include "model/ConsoleIds.h"

namespace ids = ConsoleIds;

namespace
{
    struct SettingWord
    {
        const char* key;
        const char* display;
    };

    template <size_t N>
    juce::String wordFor (const std::array<SettingWord, N>& table, int value, bool display)
    {
        if (value < 0 || value >= (int) N)
            return {};

        const auto& w = table[(size_t) value];
        return display ? w.display : w.key;
    }
}

juce::String sipTransportToString (int transport, bool display)
{
    static constexpr std::array<SettingWord, 4> table { {
        { "auto", "Auto" },
        { "udp", "UDP" },
        { "tcp", "TCP" },
        { "tls", "TLS" },
    } };

    return wordFor (table, transport, display);
}

juce::String sipKeepAliveToString (int keepAliveMode, bool display)
{
    static constexpr std::array<SettingWord, 3> table { {
        { "enabled", "Enabled" },
        { "enabledNoKeepAlive", "Enabled (No Keepalive)" },
        { "disabled", "Disabled" },
    } };

    return wordFor (table, keepAliveMode, display);
}

juce::String sipSlotToString (int callSlot, bool display)
{
    static constexpr std::array<SettingWord, 5> table { {
        { "ringlo1", "Ringlo Slot 1" },
        { "ringlo2", "Ringlo Slot 2" },
        { "ringlo3", "Ringlo Slot 3" },
        { "drop", "Drop" },
        { "nextavailable", "First Available" },
    } };

    return wordFor (table, callSlot, display);
}

//==============================================================================
SIPRegistration::SIPRegistration (SyncTree* t, int i)
    : sipRegistrationIndex (t, i, { ids::SIPCALLING, ids::SIPREGISTRATION }, ids::sipRegistrationIndex, 0),
      sipRegistrationDetails (t, i, { ids::SIPCALLING, ids::SIPREGISTRATION }, ids::sipRegistrationDetails, {}),
      sipRegistrationIsRegistered (t, i, { ids::SIPCALLING, ids::SIPREGISTRATION }, ids::sipRegistrationIsRegistered, false)
{
}

namespace VlSyncTypes
{
    SIPCalling::SIPCalling (SyncTree* t)
        : registrations (t),
          sipCallHostingEnabled (t, { ids::SIPCALLING }, ids::sipCallHostingEnabled, false),
          sipCallHostingToggleEnabled (t, { ids::SIPCALLING }, ids::sipCallHostingToggleEnabled, false),
          sipZorvCode (t, { ids::SIPCALLING }, ids::sipZorvCode, {}),
          sipIncomingCallAccept (t, { ids::SIPCALLING }, ids::sipIncomingCallAccept, {}),
          sipIncomingCallDetails (t, { ids::SIPCALLING }, ids::sipIncomingCallDetails, {}),
          sipOutgoingCallDetails (t, { ids::SIPCALLING }, ids::sipOutgoingCallDetails, {}),
          sipSlotPendingCallSetup (t, { ids::SIPCALLING }, ids::sipSlotPendingCallSetup, 0),
          sipHeartbeat (t, { ids::SIPCALLING }, ids::sipHeartbeat, false),
          sipCallRating (t, { ids::SIPCALLING }, ids::sipCallRating, {})
    {
    }
}

//==============================================================================
SIPSlotProperties::SIPSlotProperties (SyncTree* t, int i)
    : sipCallSlotId (t, i, { ids::SIPCALLSLOTS }, ids::sipCallSlotId, 0),
      sipSlotCallState (t, i, { ids::SIPCALLSLOTS }, ids::sipSlotCallState, {}),
      sipSlotCallUUID (t, i, { ids::SIPCALLSLOTS }, ids::sipSlotCallUUID, {}),
      sipSlotCallAddress (t, i, { ids::SIPCALLSLOTS }, ids::sipSlotCallAddress, {}),
      sipSlotCallQuality (t, i, { ids::SIPCALLSLOTS }, ids::sipSlotCallQuality, 0),
      sipSlotCallJitter (t, i, { ids::SIPCALLSLOTS }, ids::sipSlotCallJitter, 0.0f),
      sipSlotCallBitrate (t, i, { ids::SIPCALLSLOTS }, ids::sipSlotCallBitrate, 0.0f),
      sipSlotCallPacketLoss (t, i, { ids::SIPCALLSLOTS }, ids::sipSlotCallPacketLoss, 0.0f),
      sipSlotCallDisconnect (t, i, { ids::SIPCALLSLOTS }, ids::sipSlotCallDisconnect, false),
      sipSlotCallExtend (t, i, { ids::SIPCALLSLOTS }, ids::sipSlotCallExtend, false),
      sipSlotCallIsHost (t, i, { ids::SIPCALLSLOTS }, ids::sipSlotCallIsHost, false),
      sipSlotCallMode (t, i, { ids::SIPCALLSLOTS }, ids::sipSlotCallMode, 0)
{
}

//==============================================================================
int parseCallStatusJson (const juce::String& text)
{
    juce::String state;

    if (text.startsWith ("{"))
    {
        juce::var parsed;

        if (! parseBoundedJson (text, parsed))
            return 0;

        if (auto* object = parsed.getDynamicObject())
            state = object->getProperty ("state").toString();
    }
    else
    {
        state = text;
    }

    if (state.contains ("Connecting"))
        return 1;

    if (state.contains ("Active"))
        return 2;

    if (state.contains ("Expiring"))
        return 3;

    return 0;
}
