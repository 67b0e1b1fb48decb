#include "console/calling/SIPCallState.h"

#include "console/calling/CallingClock.h"
#include "core/TextUtilities.h"
#include "engine/groups/InputAssignment.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <array>

namespace SIPUtils
{
    int sourceTypeOfSlot (int slot) noexcept
    {
        return slot >= 0 && slot <= 2 ? 16 + slot : -1;
    }

    int parseCallEndReason (const juce::String& stateText)
    {
        if (! stateText.startsWith ("{"))
            return 0;

        juce::var parsed;

        if (! parseBoundedJson (stateText, parsed))
            return 0;

        static constexpr std::array<const char*, 5> reasons { "404 Not Found", "408 Request Timeout", "486 Rejected", "Remote drop",
                                                              "Local drop" };
        const auto reason = parsed["reason"].toString();

        for (size_t i = 0; i < reasons.size(); ++i)
            if (reason.contains (reasons[i]))
                return (int) i + 1;

        return 0;
    }

    SlotState deriveSlotState (SyncTree* tree, int slot, const juce::String& stateText)
    {
        switch (parseCallStatusJson (stateText))
        {
            case 1: return SlotState::Connecting;
            case 2:
            case 3: return SlotState::OnAir;
            default: break;
        }

        if (VlSyncTypes::findChannelsUsingSource (tree, sourceTypeOfSlot (slot)).empty())
            return SlotState::NotAssigned;

        switch (parseCallEndReason (stateText))
        {
            case 1: return SlotState::FailedCheckAddress;
            case 2: return SlotState::FailedHostOffline;
            case 3: return SlotState::FailedHostRejected;
            default: return SlotState::Ready;
        }
    }

    juce::String stripCallingPrefix (const juce::String& address)
    {
        // The scheme is only ever at the front; "contains" guards the same texts as "starts".
        return address.startsWith (callingPeerPrefix) ? address.substring (callingPeerPrefix.length()) : address;
    }

    int buildConnectingCaption (juce::AttributedString& caption, const juce::String& address, int step)
    {
        const auto lit = getColour (64);
        const auto dim = getColour (70);
        const auto regular = getFontWithPointHeight (18.0f, false);

        caption.clear();
        caption.append (address, getFontWithPointHeight (22.0f, true), lit);
        caption.append ("\n");
        caption.append (juce::translate ("Connecting"), regular, lit);

        for (int dot = 1; dot <= 3; ++dot)
            caption.append (".", regular, step >= dot ? lit : dim);

        return (step + 1) % 4;
    }

    void buildOnAirCaption (juce::AttributedString& caption, const juce::String& address, bool isHost, juce::Colour colour)
    {
        const auto hosting = ! isHost && address.startsWith (callingPeerPrefix);

        caption.clear();
        caption.setJustification (juce::Justification::centred);
        caption.append (stripCallingPrefix (address), getFontWithPointHeight (18.0f, true), colour);
        caption.append ("\n");
        caption.append (juce::translate (hosting ? "is Hosting" : "is Connected"), getFontWithPointHeight (16.0f, false), colour);
    }

    juce::String failureText (SlotState state)
    {
        switch (state)
        {
            case SlotState::FailedCheckAddress: return "Call failed: Check Address";
            case SlotState::FailedHostRejected: return "Call failed: Host rejected";
            case SlotState::FailedHostOffline: return "Call failed: Host offline?";
            case SlotState::NotAssigned:
            case SlotState::Ready:
            case SlotState::Connecting:
            case SlotState::OnAir:
            default: return {};
        }
    }

    bool hasNetworkAddress (SIPHostProperties& network)
    {
        return network.ipAddress.getValue().isNotEmpty() || network.wifiIpAddress.getValue().isNotEmpty()
            || network.cellIpAddress.getValue().isNotEmpty();
    }

    void scheduleFailureFallback (juce::Component& owner, std::function<bool()> stillCurrent, std::function<void()> action)
    {
        CallingClock::get().callAfter (failureShownMs, [safe = juce::Component::SafePointer<juce::Component> (&owner),
                                                        current = std::move (stillCurrent), act = std::move (action)] {
            if (safe != nullptr && current())
                act();
        });
    }
}
