#include "console/calling/SIPCommands.h"

#include "console/calling/SIPCallOptions.h"
#include "core/TextUtilities.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <limits>

namespace
{
    // RapidJSON's writer escapes exactly what JSON requires (quotation mark, backslash,
    // control characters) and passes every other UTF-8 byte through; JUCE's own writer
    // would also escape non-ASCII text and write "\a".
    juce::String jsonString (const juce::String& text)
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
        writer.String (text.toRawUTF8(), (rapidjson::SizeType) text.getNumBytesAsUTF8());
        return juce::String::fromUTF8 (buffer.GetString(), (int) buffer.GetSize());
    }

    juce::String number (int value) { return juce::String (value); }

    juce::String dialByAddressWith (const juce::String& address, const juce::String& codecWord, const juce::String& transportWord,
                                    const juce::String& bitrateValue, int slot)
    {
        return "{\"dest\":" + jsonString (address) + ",\"codec\":" + jsonString (codecWord) + ",\"transport\":" + jsonString (transportWord)
             + ",\"bitrate\":" + bitrateValue + ",\"sip_slot\":" + number (slot) + "}";
    }

    // The phone book's fixed rate for every codec but Opus.
    constexpr int defaultBitrate = 64000;
}

namespace SIPCommands
{
    juce::String dialByCode (const juce::String& code, int slot)
    {
        return "{\"dest\":" + jsonString (callingPeerPrefix + code) + ",\"sip_slot\":" + number (slot) + "}";
    }

    juce::String dialByAddress (const juce::String& address, const juce::String& codecWord, const juce::String& transportWord,
                                const juce::String& bitrateLabel, int slot)
    {
        return dialByAddressWith (address, codecWord, transportWord, jsonString (bitrateLabel), slot);
    }

    juce::String dialByAddress (const juce::String& address, const juce::String& codecWord, const juce::String& transportWord,
                                int bitrate, int slot)
    {
        return dialByAddressWith (address, codecWord, transportWord, number (bitrate), slot);
    }

    juce::String dialPhoneBookEntry (const juce::String& address, const juce::String& codecLabel, const juce::String& transportLabel,
                                     const juce::String& bitrateLabel, int slot)
    {
        if (! address.contains ("sip:"))
            return dialByCode (address, slot);

        const auto codec = SIPUtils::codecWordForLabel (codecLabel);
        // A bare number must be there for the text to stay JSON: a label that names no rate
        // takes the rate of the other codecs.
        const auto bitrate = codec == SIPUtils::codecToString (0, false) ? SIPUtils::bitrateForLabel (bitrateLabel).value_or (defaultBitrate)
                                                                         : defaultBitrate;
        return dialByAddress (address, codec, SIPUtils::transportWordForLabel (transportLabel), bitrate, slot);
    }

    juce::String accept (int callId, int slot)
    {
        return "{\"id\":" + number (callId) + ",\"sip_slot\":" + number (slot) + "}";
    }

    juce::String refuse (int callId) { return accept (callId, -1); }

    juce::String idleState() { return "{\"state\":\"Idle\",\"reason\":\"\"}"; }

    std::optional<IncomingCallNotice> readIncomingCallNotice (const juce::String& notice)
    {
        juce::var parsed;

        if (! parseBoundedJson (notice, parsed))
            return std::nullopt;

        const auto id = parseLeadingInteger (parsed["id"].toString());
        return IncomingCallNotice { (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), id),
                                    parseSipPeerName (parsed) };
    }

    std::optional<int> readIncomingCallId (const juce::String& notice)
    {
        if (const auto read = readIncomingCallNotice (notice))
            return read->callId;

        return std::nullopt;
    }

    //==============================================================================
    void dial (VlSyncTypes::SIPCalling& calling, const juce::String& command)
    {
        calling.sipOutgoingCallDetails.setValue (command);
    }

    void cancelCall (VlSyncTypes::SIPCalling& calling, SIPSlotProperties& slot)
    {
        calling.sipOutgoingCallDetails.setValue ({});
        slot.sipSlotCallDisconnect.setValue (true);
    }

    void endCall (SIPSlotProperties& slot) { slot.sipSlotCallDisconnect.setValue (true); }

    bool acceptIncomingCall (VlSyncTypes::SIPCalling& calling, int slot)
    {
        const auto id = readIncomingCallId (calling.sipIncomingCallDetails.getValue());

        if (! id.has_value())
            return false;

        calling.sipIncomingCallAccept.setValue (accept (*id, slot));
        return true;
    }

    void refuseIncomingCall (VlSyncTypes::SIPCalling& calling, int callId)
    {
        calling.sipIncomingCallAccept.setValue (refuse (callId));
    }

    void toggleHosting (VlSyncTypes::SIPCalling& calling) { calling.sipCallHostingEnabled.toggle(); }

    void clearFailedCall (SIPSlotProperties& slot) { slot.sipSlotCallState.setValue (idleState()); }
}
