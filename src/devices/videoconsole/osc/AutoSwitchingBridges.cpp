#include "devices/videoconsole/osc/AutoSwitchingBridges.h"

#include "devices/videoconsole/model/MemberRecords.h"
#include "transport/osc/OscArguments.h"

namespace
{
    /** One message with one value, encoded as the console reads it: a flag or a number as an
        int32, a 64-bit mask as two int32, the low word first. */
    void sendAutoSwitchingValue (Osc::Connection& connection, const juce::String& address, const juce::var& value)
    {
        juce::OSCMessage m { juce::OSCAddressPattern (address) };
        addOscArgumentFromVar (m, value);
        connection.send (m);
    }
}

std::unique_ptr<AutoSwitchingBridges> createAutoSwitchingBridges (QuenlorTypes::InputList& autoSwitching, Osc::Connection& connection)
{
    using Priority = QuenlorTypes::AutoSwitchingPriority;
    using MinHold = QuenlorTypes::AutoSwitchingMinHold;

    auto* c = &connection;
    auto bridges = std::make_unique<AutoSwitchingBridges>();

    for (size_t i = 0; i < bridges->items.size(); ++i)
    {
        auto& item = autoSwitching.items[i];
        auto triple = std::make_unique<OSCPropertyBridgeTriple>();
        const auto address = [prefix = "/auto_switching/" + juce::String ((int) i + 1) + "/", keys = &bridges->keyNames] (int key) {
            return prefix + keys->at (key);
        };

        triple->enabled = std::make_unique<OSCPropertyBridge<bool, bool>> (
            item.enabled, [c, to = address (0)] (const bool& v) { sendAutoSwitchingValue (*c, to, v); });

        triple->priority = std::make_unique<OSCPropertyBridge<Priority, Priority>> (
            item.priority, [c, to = address (1)] (const Priority& v) { sendAutoSwitchingValue (*c, to, (int) v); });

        triple->linksMask = std::make_unique<OSCPropertyBridge<std::uint64_t, std::uint64_t>> (
            item.linksMask, [c, to = address (2)] (const std::uint64_t& v) { sendAutoSwitchingValue (*c, to, (juce::int64) v); });

        bridges->items[i] = std::move (triple);
    }

    bridges->enabledBridge = std::make_unique<OSCPropertyBridge<bool, bool>> (
        autoSwitching.enabled, [c] (const bool& v) { sendAutoSwitchingValue (*c, "/auto_switching/enabled", v); });

    bridges->minHoldBridge = std::make_unique<OSCPropertyBridge<MinHold, MinHold>> (
        autoSwitching.minHold, [c] (const MinHold& v) { sendAutoSwitchingValue (*c, "/auto_switching/min_hold", (int) v); });

    return bridges;
}
