#pragma once

#include "engine/groups/CallingGroups.h"
#include "engine/groups/ConsoleWideGroups.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

// What the slot tiles of the calling window and the calling display of a channel both show of
// one call slot: its display state derived from the console's state text, the captions, and
// the fall-back that clears a failed call. Message thread.

namespace SIPUtils
{
    /** The seven display states of a call slot. */
    enum class SlotState : int
    {
        NotAssigned = 0,
        Ready = 1,
        Connecting = 2,
        OnAir = 3,
        FailedCheckAddress = 4,
        FailedHostRejected = 5,
        FailedHostOffline = 6
    };

    inline bool isFailure (SlotState s) noexcept
    {
        return s == SlotState::FailedCheckAddress || s == SlotState::FailedHostRejected || s == SlotState::FailedHostOffline;
    }

    /** How long a failed call is shown before the slot reads ready again. */
    inline constexpr int failureShownMs = 2000;
    /** The step of the connecting caption's dots. */
    inline constexpr int connectingTickMs = 250;

    /** The mixer source of a call slot (16 to 18 for slots 0 to 2); -1 for any other slot. */
    int sourceTypeOfSlot (int slot) noexcept;

    /** The reason code of the last call in a slot's state text: 1 "404 Not Found", 2 "408
        Request Timeout", 3 "486 Rejected", 4 "Remote drop", 5 "Local drop", tested in that
        order (case-sensitive, anywhere in "reason"); 0 for none, a text that does not begin
        with "{", or one that does not parse. */
    int parseCallEndReason (const juce::String& stateText);

    /** The state a slot shows: connecting or on air from the call status; for an idle slot,
        not assigned while no console channel carries the slot's source, otherwise the state
        of the last call's end reason. */
    SlotState deriveSlotState (SyncTree* tree, int slot, const juce::String& stateText);

    /** The address with its "zorv:" scheme removed when it holds one. */
    juce::String stripCallingPrefix (const juce::String& address);

    /** Fills the caption with the address (22 pt bold), a line break, "Connecting" and three
        dots (18 pt), dot n lit when step is n or more; returns the next step, (step + 1) % 4. */
    int buildConnectingCaption (juce::AttributedString& caption, const juce::String& address, int step);

    /** The caption of a connected call: the peer (18 pt bold) over "is Hosting" (a call to a
        console's code that this console does not host) or "is Connected" (16 pt). */
    void buildOnAirCaption (juce::AttributedString& caption, const juce::String& address, bool isHost, juce::Colour colour);

    /** "Call failed: ..." of a failed state (16 pt, theme colour 67); empty for other states. */
    juce::String failureText (SlotState state);

    /** True when the console has a wired, wireless or cellular address. */
    bool hasNetworkAddress (SIPHostProperties& network);

    /** After the failure has been shown, runs `action` once, but only while `owner` exists and
        `stillCurrent` holds: a call started meanwhile is never overwritten. */
    void scheduleFailureFallback (juce::Component& owner, std::function<bool()> stillCurrent, std::function<void()> action);
}
