#include "devices/videoconsole/osc/VideoInputBridges.h"

#include "devices/videoconsole/model/QuenlorSettingsXml.h"
#include "devices/videoconsole/model/TextForms.h"
#include "devices/videoconsole/osc/OscSend.h"
#include "devices/videoconsole/osc/SceneBridges.h"
#include "model/tables/VideoConsoleKeys.h"
#include "model/tables/VideoConsoleNames.h"

#include <limits>

VideoSourceTypeBridge::VideoSourceTypeBridge (Property<QuenlorTypes::VideoSourceType>& type, Sender send)
    : OSCPropertyBridge (type, std::move (send))
{
}

void VideoSourceTypeBridge::receiveSource (const juce::String& kind)
{
    pendingSource = kind;
    update();
}

void VideoSourceTypeBridge::receiveSubSource (const juce::String& number)
{
    pendingSubSource = number;
    update();
}

void VideoSourceTypeBridge::update()
{
    // The halves stay after use: a later half alone combines with the other's last text.
    if (pendingSource.isEmpty())
        return;

    if (pendingSource != VideoConsoleKeys::videoInputNone && pendingSubSource.isEmpty())
        return;

    setFromWire ((QuenlorTypes::VideoSourceType) videoSourceIdFromName (pendingSource, pendingSubSource));
}

//==============================================================================
VideoInputBridgeSet::VideoInputBridgeSet (QuenlorTypes::VideoInput& input, int inputIndex, Osc::Connection& connection)
    : index (inputIndex)
{
    namespace K = VideoConsoleKeys;
    using VideoConsoleOsc::sendOscMessage;
    auto* c = &connection;
    const auto prefix = "/videoIn/" + juce::String (VideoConsoleOsc::oneBased (inputIndex)) + "/";
    const auto send = [c, prefix] (const juce::String& key, const juce::String& value) {
        sendOscMessage (*c, prefix + key, { value });
    };

    name = std::make_unique<OSCPropertyBridge<juce::String, juce::String>> (input.name,
                                                                            [send] (const juce::String& v) { send ("name", v); });

    source = std::make_unique<VideoSourceTypeBridge> (input.type, [send] (const QuenlorTypes::VideoSourceType& v) {
        const auto [kind, number] = videoSourceKindAndNumber ((int) v);
        send ("source", kind);
        send ("sub_source", number);
    });

    standard = std::make_unique<OSCPropertyBridge<juce::String, juce::String>> (
        input.standard, [send] (const juce::String& v) { send ("standard", v); });

    keyMode = std::make_unique<OSCPropertyBridge<QuenlorTypes::KeyModeType, juce::String>> (
        input.keyMode,
        [send] (const QuenlorTypes::KeyModeType& v) {
            // A mode without a name is not sent.
            if (K::keyModeTypeNames.contains ((int) v))
                send ("key_mode", K::keyModeTypeNames.textOf ((int) v));
        },
        &K::keyModeTypeNames);

    keyLayer = std::make_unique<OSCPropertyBridge<MultiLayerSource, MultiLayerSource>> (input.keyLayer, [send] (const MultiLayerSource& v) {
        send ("bkg_source", VideoConsoleNames::layerSourceTypeName (v.kind));
        send ("source_file", v.getDisplayName());
    });

    keyColour = std::make_unique<OSCPropertyBridge<std::uint32_t, std::uint32_t>> (input.keyColour, [send] (const std::uint32_t& v) {
        send ("chroma_key_colour", juce::String::toHexString ((int) v));
    });

    const auto flag = [&] (const juce::String& key, Property<bool>& p) {
        flags.emplace_back (key, std::make_unique<OSCPropertyBridge<bool, bool>> (
                                     p, [send, key] (const bool& v) { send (key, VideoConsoleOsc::boolText (v)); }));
    };

    const auto number = [&] (const juce::String& key, Property<float>& p) {
        floats.emplace_back (key, std::make_unique<OSCPropertyBridge<float, float>> (
                                      p, [send, key] (const float& v) { send (key, formatGeneralFloat (v)); }));
    };

    flag ("key_advanced", input.keyAdvanced);
    flag ("eng_key_bypass", input.keyBypass);
    number (K::engHue, input.chromaHue);
    number (K::engA, input.chromaA);
    number (K::engB, input.chromaB);
    number (K::engKeyLift, input.chromaKeyLift);
    number (K::engKeyGain, input.chromaKeyGain);
    number (K::engLumaSup, input.chromaLumaSup);
    number (K::engLumaComp, input.chromaLumaComp);
    number (K::engChromaYcbcrGainX, input.chromaYcbcrGainX);
    number (K::engChromaYcbcrGainY, input.chromaYcbcrGainY);
    number (K::engChromaYcbcrGainZ, input.chromaYcbcrGainZ);
    number (K::engChromaLift, input.chromaLift);
    flag (K::engChromaBoxInvert, input.chromaBoxInvert);
    number (K::engChromaBoxGain, input.chromaBoxGain);
    number (K::engChromaBoxSoftness, input.chromaBoxSoftness);
    number (K::engChromaBoxEdgeX, input.chromaBoxEdgeX);
    number (K::engChromaBoxEdgeY, input.chromaBoxEdgeY);
    number (K::engChromaBoxEdgeW, input.chromaBoxEdgeWidth);
    number (K::engChromaBoxEdgeH, input.chromaBoxEdgeHeight);
    number (K::engChromaBoxEdgeCorners, input.chromaBoxEdgeCornerRadius);
    number (K::engLumaKeyLift, input.lumaKeyLift);
    number (K::engLumaKeyGain, input.lumaKeyGain);
    number (K::engLumaBoxGain, input.lumaBoxGain);
    number (K::engLumaYcbcrGainX, input.lumaYcbcrGainX);
    number (K::engLumaYcbcrGainY, input.lumaYcbcrGainY);
    number (K::engLumaYcbcrGainZ, input.lumaYcbcrGainZ);
    number (K::engLumaLift, input.lumaLift);
    number (K::engLumaBoxSoftness, input.lumaBoxSoftness);
    number (K::engLumaBoxEdgeX, input.lumaBoxEdgeX);
    number (K::engLumaBoxEdgeY, input.lumaBoxEdgeY);
    number (K::engLumaBoxEdgeW, input.lumaBoxEdgeWidth);
    number (K::engLumaBoxEdgeH, input.lumaBoxEdgeHeight);
    number (K::engLumaBoxEdgeCorners, input.lumaBoxEdgeCornerRadius);
    flag (K::engLumaKeyInvert, input.lumaKeyInvert);
    flag (K::engLumaMatteMode, input.lumaMatteMode);
}

VideoInputBridgeSet::~VideoInputBridgeSet() = default;

bool VideoInputBridgeSet::applyKey (const juce::String& key, const juce::String& value)
{
    if (key == "name")
        name->setFromWire (value);
    else if (key == "source")
        source->receiveSource (value);
    else if (key == "sub_source")
    {
        // A number beyond any int is refused, not clamped into one.
        const auto digits = value.trimStart().trimCharactersAtStart ("+-").initialSectionContainingOnly ("0123456789");

        if (digits.trimCharactersAtStart ("0").length() > 10 || digits.getLargeIntValue() > std::numeric_limits<int>::max())
            return false;

        source->receiveSubSource (value);
    }
    else if (key == "standard")
        standard->setFromWire (value);
    else if (key == "key_mode")
        keyMode->setFromWire (value);
    else if (key == "bkg_source")
        pendingKeyLayerKind = value;
    else if (key == "source_file")
        keyLayer->setFromWire (MultiLayerSource::fromName (pendingKeyLayerKind, value));
    else if (key == "chroma_key_colour")
    {
        // Hexadecimal digits only: a text with anything else is refused.
        if (value.isEmpty() || ! value.containsOnly ("0123456789abcdefABCDEF"))
            return false;

        keyColour->setFromWire (VideoConsoleOsc::colourFromText (value).getARGB());
    }
    else
    {
        // A flag is "true" exactly; a number reads as 0 where it is none.
        for (auto& [k, bridge] : flags)
            if (k == key)
            {
                bridge->setFromWire (value == "true");
                return true;
            }

        for (auto& [k, bridge] : floats)
            if (k == key)
            {
                bridge->setFromWire (parseLeadingFloat (value));
                return true;
            }

        return false;
    }

    return true;
}
