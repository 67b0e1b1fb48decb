#include "console/settings/SIPAdvancedProperties.h"

#include "core/RecordMembers.h"
#include "engine/groups/CallingGroups.h"
#include "model/ConsoleIds.h"

#include <array>

namespace
{
    struct SipChoiceWords
    {
        const char* stored;
        const char* label;
    };

    template <size_t N>
    juce::String sipChoiceWord (const std::array<SipChoiceWords, N>& rows, int row, bool display)
    {
        if (row < 0 || row >= (int) N)
            return {};

        return display ? rows[(size_t) row].label : rows[(size_t) row].stored;
    }
}

SIPAdvancedProperties::SIPAdvancedProperties (SyncTree& tree)
    : forceCodecChoice (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::forceCodecChoice, false),
      enableVideoStream (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::enableVideoStream, false),
      enableRFCDuplication (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::enableRFCDuplication, false),
      incomingNameFilter (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::incomingNameFilter, false),
      usbNumberPad (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::usbNumberPad, false),
      nonHTTPSInterface (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::nonHTTPSInterface, false),
      autoReconnect (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::autoReconnect, false),
      incomingAudioRouting (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::incomingAudioRouting, {}),
      dtmfMode (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::dtmfMode, {}),
      zorvCallQuality (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::zorvCallQuality, {}),
      receiveJitterBufferMin (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::receiveJitterBufferMin, 0),
      receiveJitterBufferMax (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::receiveJitterBufferMax, 0),
      sipWebPassword (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::sipWebPassword, {}),
      sipAccountRegister (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::sipAccountRegister, {}),
      sipAccountUsername (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::sipAccountUsername, {}),
      sipAccountPassword (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::sipAccountPassword, {}),
      sipAccountAuthUsername (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::sipAccountAuthUsername, {}),
      sipAccountDomain (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::sipAccountDomain, {}),
      sipAccountProxyAddress (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::sipAccountProxyAddress, {}),
      sipAccountTransport (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::sipAccountTransport, {}),
      sipNATTraversalMode (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::sipNATTraversalMode, {}),
      sipNATTraversalServer (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::sipNATTraversalServer, {}),
      sipNATTraversalUsername (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::sipNATTraversalUsername, {}),
      sipNATTraversalPassword (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::sipNATTraversalPassword, {}),
      sipUnitName (&tree, { ConsoleIds::SIPADVANCED }, ConsoleIds::sipUnitName, {})
{
}

static_assert (RecordMembers::listsEveryMember<SIPAdvancedProperties>());

//==============================================================================
int SipChoiceTable::rowOf (const juce::String& stored) const
{
    for (int row = 0; row < numRows; ++row)
        if (stored == text (row, false))
            return row;

    return otherRow >= 0 ? otherRow : numRows;
}

juce::String SipChoiceTable::labelOf (const juce::String& stored) const
{
    const auto row = rowOf (stored);

    if (row < numRows)
        return text (row, true);

    return showsOtherWords ? stored : juce::String();
}

juce::String callQualityText (int row, bool display)
{
    static constexpr std::array<SipChoiceWords, 2> rows { {
        { "good", "Good" },
        { "excellent", "Excellent" },
    } };

    return sipChoiceWord (rows, row, display);
}

juce::String dtmfText (int row, bool display)
{
    static constexpr std::array<SipChoiceWords, 3> rows { {
        { "auto", "Auto" },
        { "rtpevent", "RTP (RFC 4733)" },
        { "info", "SIP INFO" },
    } };

    return sipChoiceWord (rows, row, display);
}

juce::String natTraversalText (int row, bool display)
{
    static constexpr std::array<SipChoiceWords, 3> rows { {
        { "none", "None" },
        { "stun", "STUN" },
        { "ice", "ICE" },
    } };

    return sipChoiceWord (rows, row, display);
}

namespace SipChoices
{
    const SipChoiceTable callQuality { 2, &callQualityText };
    // The registration modes are the keep-alive words of the console's SIP registrations.
    const SipChoiceTable registerMode { 3, &sipKeepAliveToString };
    // Where an incoming call goes: the calling model's slot words.
    const SipChoiceTable audioRouting { 5, &sipSlotToString };
    const SipChoiceTable dtmfMode { 3, &dtmfText };
    // The console treats anything it does not know as no traversal.
    const SipChoiceTable natTraversalMode { 3, &natTraversalText, 0 };
    // Stored in the lower-case words of the calling model; a word written by something else
    // is shown as it stands.
    const SipChoiceTable transport { 4, &sipTransportToString, -1, true };
}

int parseCallQuality (const juce::String& stored) { return SipChoices::callQuality.rowOf (stored); }
int parseRegisterMode (const juce::String& stored) { return SipChoices::registerMode.rowOf (stored); }
int parseAudioRouting (const juce::String& stored) { return SipChoices::audioRouting.rowOf (stored); }
int parseDtmfMode (const juce::String& stored) { return SipChoices::dtmfMode.rowOf (stored); }
int parseNatTraversalMode (const juce::String& stored) { return SipChoices::natTraversalMode.rowOf (stored); }
