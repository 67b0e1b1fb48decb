#include "devices/videoconsole/osc/LogsOscBridges.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/osc/OscSend.h"
#include "transport/osc/OscArguments.h"

using VideoConsoleOsc::sendOscMessage;

LogsOscBridges::LogsOscBridges (QuenlorInfo& model, Osc::Connection& connection)
{
    auto* c = &connection;

    prepare = std::make_unique<OSCSignalBridge> (model.logsPrepare, [c] { sendOscMessage (*c, "/logs/prepare"); });

    state = std::make_unique<OSCPropertyBridge<QuenlorTypes::LogsStateType, int>> (
        model.logsState, [c] (const QuenlorTypes::LogsStateType& v) { sendOscMessage (*c, "/logs/state", { (int) v }); });

    crashlogs_present = std::make_unique<OSCPropertyBridge<bool, bool>> (
        model.crashlogsPresent, [c] (const bool& v) { sendOscMessage (*c, "/logs/crashlogs_present", { v ? 1 : 0 }); });
}

bool LogsOscBridges::handleMessage (const juce::String& address, const juce::OSCMessage& message)
{
    static const juce::String prefix ("/logs");

    if (! address.startsWith (prefix))
        return false;

    const auto rest = address.substring (prefix.length());

    // A "prepare" from the console is taken and emits nothing: the model's logsPrepare is the
    // application's request, which the pages hear on the same model.
    if (rest == "/state")
        state->setFromWire (getOscIntArgument (message, 0));
    else if (rest == "/crashlogs_present")
        crashlogs_present->setFromWire (getOscIntArgument (message, 0) != 0);

    return true;
}
