#pragma once

#include "model/IndexedRecords.h"
#include "model/SyncSignal.h"

// The console's calling feature, driven entirely through the console tree: the console-wide
// calling node, one call slot, and the texts of the calling settings. The phone book is
// VlSyncTypes::SIPPhoneBookEntries (model/ConsoleArrays.h). The console's three call slots
// (0 to 2) are the mixer's input sources 16 to 18. Message thread.

/** The setting words of the console's calling settings: the key word the tree holds, or the
    text a settings page shows; a value outside the table gives the empty text. */
juce::String sipTransportToString (int transport, bool display);
juce::String sipKeepAliveToString (int keepAliveMode, bool display);
juce::String sipSlotToString (int callSlot, bool display);

/** One of the console's two SIP registrations ("SIPCALLING" / "SIPREGISTRATION" 0 or 1). */
struct SIPRegistration
{
    SIPRegistration (SyncTree* source, int index);

    SyncProperty<int> sipRegistrationIndex;
    SyncProperty<juce::String> sipRegistrationDetails;
    SyncProperty<bool> sipRegistrationIsRegistered;

    JUCE_DECLARE_NON_COPYABLE (SIPRegistration)
};

namespace VlSyncTypes
{
    /** The console-wide calling node ("SIPCALLING"). The command texts are JSON objects the
        calling pages build; here they are plain text. */
    struct SIPCalling
    {
        enum TransportType : int
        {
            transportAuto = 0,
            transportUdp = 1,
            transportTcp = 2,
            transportTls = 3
        };

        static constexpr int numRegistrations = 2;

        explicit SIPCalling (SyncTree* source);

        IndexedRecords<SIPRegistration, numRegistrations> registrations;
        /** Switched on by the property engine when a channel takes a call source. */
        SyncProperty<bool> sipCallHostingEnabled;
        SyncProperty<bool> sipCallHostingToggleEnabled;
        /** The console's own calling code. */
        SyncProperty<juce::String> sipZorvCode;
        SyncSignal<juce::String> sipIncomingCallAccept;
        /** The console's notice of an incoming call. */
        SyncSignal<juce::String> sipIncomingCallDetails;
        SyncSignal<juce::String> sipOutgoingCallDetails;
        SyncProperty<int> sipSlotPendingCallSetup;
        SyncSignal<bool> sipHeartbeat;
        SyncSignal<juce::String> sipCallRating;

        JUCE_DECLARE_NON_COPYABLE (SIPCalling)
    };
}

/** One call slot ("SIPCALLSLOTS" at the slot's index). */
struct SIPSlotProperties
{
    SIPSlotProperties (SyncTree* source, int slotIndex);

    SyncProperty<int> sipCallSlotId;
    /** Read with parseCallStatusJson. */
    SyncProperty<juce::String> sipSlotCallState;
    SyncProperty<juce::String> sipSlotCallUUID;
    SyncProperty<juce::String> sipSlotCallAddress;
    SyncProperty<int> sipSlotCallQuality;
    SyncProperty<float> sipSlotCallJitter;
    SyncProperty<float> sipSlotCallBitrate;
    SyncProperty<float> sipSlotCallPacketLoss;
    /** Commands: write true to end or extend the call in this slot. */
    SyncSignal<bool> sipSlotCallDisconnect;
    SyncSignal<bool> sipSlotCallExtend;
    SyncProperty<bool> sipSlotCallIsHost;
    SyncProperty<int> sipSlotCallMode;

    JUCE_DECLARE_NON_COPYABLE (SIPSlotProperties)
};

/** A call slot's state as a number: 0 unknown, 1 connecting, 2 active, 3 expiring. The text
    is either a JSON object whose "state" member holds the state, or the state itself; the
    words are matched exactly, case and all, anywhere in it. A text that starts with "{" but
    does not parse, or is nested too deep to be parsed safely, is unknown. */
int parseCallStatusJson (const juce::String& text);
