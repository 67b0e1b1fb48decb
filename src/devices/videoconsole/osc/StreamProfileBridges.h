#pragma once

#include "devices/videoconsole/model/MemberRecords.h"
#include "devices/videoconsole/osc/OscPropertyBridge.h"
#include "transport/osc/OscConnection.h"

#include <memory>

// The console's streaming profiles on "/show/stream/<n>/<key>" (n = 1 to 25), each value one
// string argument.

namespace VideoConsoleOsc
{
    inline constexpr int streamProfileCount = 25;

    /** "/show/stream/<index + 1>/<key>" with the value as one string argument. */
    bool sendStreamProfileValue (Osc::Connection& connection, int index, const juce::String& key,
                                 const juce::String& value);

    /** The quality's text ("stream_medium"); a number outside the table gives "". */
    juce::String streamQualityText (QuenlorTypes::StreamQuality quality);
}

/** The five bridges of one profile. Its bit rate follows the model's single stream quality:
    every change of that quality is stored into the profile and, while the profile is
    present (its id is not -1), sent again. */
class StreamProfileBridgeSet
{
public:
    StreamProfileBridgeSet (QuenlorTypes::StreamEntry& profile, int index, QuenlorTypes::StreamList& list,
                            Osc::Connection& connection);

    std::unique_ptr<OSCPropertyBridge<bool, bool>> enabled;
    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> name, server, streamKey;
    std::unique_ptr<OSCPropertyBridge<QuenlorTypes::StreamQuality, juce::String>> bitRate;
    sigslot::scoped_connection qualityConnection;

private:
    JUCE_DECLARE_NON_COPYABLE (StreamProfileBridgeSet)
};
