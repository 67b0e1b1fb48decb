#pragma once

#include "engine/groups/CallingGroups.h"

#include <optional>

// The calling pages never talk to the console's calling engine: every action is a command text
// or a single value written into the console's mirrored tree, which the synchroniser carries
// to the console. The texts are compact JSON objects with their keys in a fixed order; text
// values are written as JSON string contents (quotation marks, backslashes and control
// characters escaped, nothing else changed). Slots are 0 to 2, -1 none. Message thread.

namespace SIPCommands
{
    //==============================================================================
    // The texts.

    /** {"dest":"zorv:<code>","sip_slot":<slot>} */
    juce::String dialByCode (const juce::String& code, int slot);

    /** {"dest":"<address>","codec":"<codec>","transport":"<transport>","bitrate":"<label>","sip_slot":<slot>}:
        the call-by-address page sends the bit-rate label, quoted. */
    juce::String dialByAddress (const juce::String& address, const juce::String& codecWord, const juce::String& transportWord,
                                const juce::String& bitrateLabel, int slot);

    /** The same with a bare bit-rate number, as the phone book sends it. */
    juce::String dialByAddress (const juce::String& address, const juce::String& codecWord, const juce::String& transportWord,
                                int bitrate, int slot);

    /** A phone-book entry's call, from the labels on its page: an address without a lower-case
        "sip:" is dialled as a code (unchanged, not upper-cased); otherwise by address with
        the codec and transport words of the labels and a bare bit rate: the label's number
        for Opus, 64000 for every other codec and for a label that names no rate. */
    juce::String dialPhoneBookEntry (const juce::String& address, const juce::String& codecLabel, const juce::String& transportLabel,
                                     const juce::String& bitrateLabel, int slot);

    /** {"id":<id>,"sip_slot":<slot>}; a refusal is slot -1. */
    juce::String accept (int callId, int slot);
    juce::String refuse (int callId);

    /** The text that clears a failed call from a slot's state. */
    juce::String idleState();

    /** What an incoming-call notice says: the call id, its "id" read as text by a plain
        decimal reading, clamped to the 32-bit range (0 when missing), and the caller as the
        pages show it (parseSipPeerName). The caller is only ever drawn. */
    struct IncomingCallNotice
    {
        int callId = 0;
        juce::String caller;
    };

    /** None when the notice is empty or not JSON. */
    std::optional<IncomingCallNotice> readIncomingCallNotice (const juce::String& notice);

    /** The call id alone. */
    std::optional<int> readIncomingCallId (const juce::String& notice);

    //==============================================================================
    // Sending them: each sets the value once through the asynchronous setter.

    void dial (VlSyncTypes::SIPCalling& calling, const juce::String& command);

    /** Withdraws the call being set up, then ends the slot's attempt. */
    void cancelCall (VlSyncTypes::SIPCalling& calling, SIPSlotProperties& slot);
    void endCall (SIPSlotProperties& slot);

    /** Accepts the current incoming call into the slot; false (nothing sent) when the notice
        is empty or not JSON. */
    bool acceptIncomingCall (VlSyncTypes::SIPCalling& calling, int slot);
    void refuseIncomingCall (VlSyncTypes::SIPCalling& calling, int callId);

    void toggleHosting (VlSyncTypes::SIPCalling& calling);
    void clearFailedCall (SIPSlotProperties& slot);
}
