// libFuzzer target for the texts the console's calling engine publishes: the incoming-call
// notice (its id and its caller), a slot's state text (status and end reason) and the echo
// of an accepted call, read exactly as the calling pages read them.

#include "console/calling/SIPCallState.h"
#include "console/calling/SIPCommands.h"
#include "core/TextUtilities.h"
#include "core/Utf8Text.h"
#include "engine/groups/CallingGroups.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The tree carries texts as JUCE strings made from strict UTF-8 (the sync messages are
    // checked on arrival): invalid UTF-8 never reaches the readers.
    const auto text = stringFromUtf8 (reinterpret_cast<const char*> (data), size);

    juce::ignoreUnused (SIPCommands::readIncomingCallId (text), parseCallStatusJson (text), SIPUtils::parseCallEndReason (text));

    juce::var parsed;

    if (parseBoundedJson (text, parsed))
        juce::ignoreUnused (parseSipPeerName (parsed), (int) parsed["sip_slot"]);

    return 0;
}
