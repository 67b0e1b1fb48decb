#include "devices/videoconsole/osc/ShowLogoBridges.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/osc/OscSend.h"

using VideoConsoleOsc::sendOscMessage;

std::unique_ptr<ShowLogoBridges> createShowLogoBridges (QuenlorInfo& model, Osc::Connection& connection)
{
    auto* c = &connection;
    auto bridges = std::make_unique<ShowLogoBridges>();

    bridges->logoFileBridge = std::make_unique<OSCPropertyBridge<juce::String, juce::String>> (
        model.logoFile, [c] (const juce::String& v) { sendOscMessage (*c, "/show/logoFile", { v }); });

    bridges->logoEnableBridge = std::make_unique<OSCPropertyBridge<bool, bool>> (
        model.logoEnable, [c] (const bool& v) { sendOscMessage (*c, "/show/logoEnable", { v ? 1 : 0 }); });

    bridges->logoPositionBridge = std::make_unique<OSCPropertyBridge<QuenlorInfo::LogoJustification, QuenlorInfo::LogoJustification>> (
        model.logoPosition, [c] (const QuenlorInfo::LogoJustification& v) {
            sendOscMessage (*c, "/show/logoPosition", { (int) v });
        });

    return bridges;
}
