#pragma once

#include "devices/videoconsole/model/VideoInputRecord.h"
#include "devices/videoconsole/osc/OscPropertyBridge.h"
#include "transport/osc/OscConnection.h"

#include <memory>
#include <vector>

// The six video inputs on "/videoIn/<n>/<key>", n = 1 to 6, every value one string argument
// both ways. A model change is sent once; a reported value is applied without echo. Nothing
// is sent when a set is built. Message thread only.

/** The input's source type, carried as two messages: "source" (the kind: "hdmi", "uvc",
    "ndi" or "none") and "sub_source" (its number, 1 to 4). Each received half is kept, and
    the type is set once both make one (or at once for "none"). */
class VideoSourceTypeBridge : public OSCPropertyBridge<QuenlorTypes::VideoSourceType, QuenlorTypes::VideoSourceType>
{
public:
    VideoSourceTypeBridge (Property<QuenlorTypes::VideoSourceType>& type, Sender send);

    void receiveSource (const juce::String& kind);
    void receiveSubSource (const juce::String& number);

private:
    void update();

    juce::String pendingSource, pendingSubSource;
};

/** The bridges of one video input. */
class VideoInputBridgeSet
{
public:
    /** The record and the connection must outlive the set. */
    VideoInputBridgeSet (QuenlorTypes::VideoInput& input, int inputIndex, Osc::Connection& connection);
    ~VideoInputBridgeSet();

    /** One key after "/videoIn/<n>/" with its value; false for a key of no bridge. */
    bool applyKey (const juce::String& key, const juce::String& value);

    const int index;

private:
    struct FloatKey;
    struct FlagKey;

    OwnedOSCPropertyBridge<juce::String> name;
    std::unique_ptr<VideoSourceTypeBridge> source;
    OwnedOSCPropertyBridge<juce::String> standard;
    OwnedOSCPropertyBridge<QuenlorTypes::KeyModeType, juce::String> keyMode;
    OwnedOSCPropertyBridge<MultiLayerSource> keyLayer;
    OwnedOSCPropertyBridge<std::uint32_t> keyColour;
    std::vector<std::pair<juce::String, OwnedOSCPropertyBridge<bool>>> flags;
    std::vector<std::pair<juce::String, OwnedOSCPropertyBridge<float>>> floats;

    /** The background's kind as last received ("bkg_source"), for its "source_file". */
    juce::String pendingKeyLayerKind;

    JUCE_DECLARE_NON_COPYABLE (VideoInputBridgeSet)
};
