#include "devices/videoconsole/osc/StreamProfileBridges.h"

#include "devices/videoconsole/osc/OscSend.h"
#include "model/tables/VideoConsoleKeys.h"

namespace VideoConsoleOsc
{
    bool sendStreamProfileValue (Osc::Connection& connection, int index, const juce::String& key,
                                 const juce::String& value)
    {
        return sendOscMessage (connection, "/show/stream/" + juce::String ((juce::int64) index + 1) + "/" + key, { value });
    }

    juce::String streamQualityText (QuenlorTypes::StreamQuality quality)
    {
        return VideoConsoleKeys::streamQualityNames.textOf ((int) quality);
    }
}

StreamProfileBridgeSet::StreamProfileBridgeSet (QuenlorTypes::StreamEntry& profile, int index,
                                                QuenlorTypes::StreamList& list, Osc::Connection& connection)
{
    auto* c = &connection;
    auto* p = &profile;

    const auto text = [c, index] (const char* key) {
        return [c, index, k = juce::String (key)] (const juce::String& v) { VideoConsoleOsc::sendStreamProfileValue (*c, index, k, v); };
    };

    enabled = std::make_unique<OSCPropertyBridge<bool, bool>> (profile.enabled, [c, index] (const bool& v) {
        VideoConsoleOsc::sendStreamProfileValue (*c, index, "enabled", VideoConsoleOsc::boolText (v));
    });
    name = std::make_unique<OSCPropertyBridge<juce::String, juce::String>> (profile.name, text ("name"));
    server = std::make_unique<OSCPropertyBridge<juce::String, juce::String>> (profile.server, text ("server"));
    streamKey = std::make_unique<OSCPropertyBridge<juce::String, juce::String>> (profile.streamKey, text ("stream_key"));

    // Only a profile the console has is told its rate.
    bitRate = std::make_unique<OSCPropertyBridge<QuenlorTypes::StreamQuality, juce::String>> (
        profile.bitRate,
        [c, p, index] (const QuenlorTypes::StreamQuality& q) {
            if (p->id.value != -1)
                VideoConsoleOsc::sendStreamProfileValue (*c, index, "bit_rate", VideoConsoleOsc::streamQualityText (q));
        },
        &VideoConsoleKeys::streamQualityNames);

    profile.bitRate.set (list.streamQuality.value);

    // Stored even when equal, so every present profile hears the quality again.
    qualityConnection = list.streamQuality.changed.connect ([p] (const QuenlorTypes::StreamQuality& q) { p->bitRate.forceSet (q); });
}
