#pragma once

#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "devices/videoconsole/osc/OscPropertyBridge.h"
#include "transport/osc/OscConnection.h"

#include <memory>

class QuenlorInfo;

/** The console's logs on "/logs/...": the request to gather them into an archive (sent
    without arguments, each time the model's logsPrepare is emitted), how far that has come
    ("state", int32) and whether crash logs are present ("crashlogs_present", int32 1 or 0).
    Message thread only. */
class LogsOscBridges
{
public:
    /** The model and the connection must outlive the bridges. Sends nothing. */
    LogsOscBridges (QuenlorInfo& model, Osc::Connection& connection);

    /** Takes every address that starts with "/logs", applying the three it knows without
        sending anything back (a console's "prepare" is taken and emits nothing);
        a value argument that is missing or not an int32 reads 0. Any other address is
        declined. */
    bool handleMessage (const juce::String& address, const juce::OSCMessage& message);

    std::unique_ptr<OSCSignalBridge> prepare;
    std::unique_ptr<OSCPropertyBridge<QuenlorTypes::LogsStateType, int>> state;
    std::unique_ptr<OSCPropertyBridge<bool, bool>> crashlogs_present;

private:
    JUCE_DECLARE_NON_COPYABLE (LogsOscBridges)
};
