#pragma once

#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "devices/videoconsole/osc/OscPropertyBridge.h"
#include "transport/osc/OscConnection.h"

#include <memory>

class QuenlorInfo;

/** The show logo's three bridges: "/show/logoFile" (string), "/show/logoEnable" (int32 1 or 0)
    and "/show/logoPosition" (int32, the position's number). The show receive handler and the
    show document feed them. */
struct ShowLogoBridges
{
    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> logoFileBridge;
    std::unique_ptr<OSCPropertyBridge<bool, bool>> logoEnableBridge;
    std::unique_ptr<OSCPropertyBridge<QuenlorTypes::LogoJustification, QuenlorTypes::LogoJustification>> logoPositionBridge;
};

/** Builds the logo bridges of the model's logoFile, logoEnable and logoPosition, sending on
    the connection. The model and the connection must outlive them. */
std::unique_ptr<ShowLogoBridges> createShowLogoBridges (QuenlorInfo& model, Osc::Connection& connection);
