#pragma once

#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "devices/videoconsole/osc/OscPropertyBridge.h"
#include "transport/osc/OscConnection.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace QuenlorTypes
{
    struct InputList;
}

/** The three bridges of one automatic-switching entry, destroyed in reverse order. */
struct OSCPropertyBridgeTriple
{
    std::unique_ptr<OSCPropertyBridge<bool, bool>> enabled;
    std::unique_ptr<OSCPropertyBridge<QuenlorTypes::AutoSwitchingPriority, QuenlorTypes::AutoSwitchingPriority>> priority;
    std::unique_ptr<OSCPropertyBridge<std::uint64_t, std::uint64_t>> linksMask;
};

/** Automatic switching, sent to the console on every change: "/auto_switching/enabled" and
    "/auto_switching/min_hold" (int32), and for entry N (1 to 13) "/auto_switching/N/enabled",
    "priority" (int32) and "links_mask" (two int32, the low word first). The console reports
    none of them back, and nothing is re-sent after a reconnect: the next change is. */
struct AutoSwitchingBridges
{
    std::array<std::unique_ptr<OSCPropertyBridgeTriple>, 13> items;
    /** The last part of an entry's address: 0 the enable flag, 1 the priority, 2 the mask. */
    std::map<int, juce::String> keyNames { { 0, "enabled" }, { 1, "priority" }, { 2, "links_mask" } };
    std::unique_ptr<OSCPropertyBridge<bool, bool>> enabledBridge;
    std::unique_ptr<OSCPropertyBridge<QuenlorTypes::AutoSwitchingMinHold, QuenlorTypes::AutoSwitchingMinHold>> minHoldBridge;
};

/** Builds the bridges of the model's automatic-switching group, sending on the connection.
    The group and the connection must outlive them. Sends nothing. */
std::unique_ptr<AutoSwitchingBridges> createAutoSwitchingBridges (QuenlorTypes::InputList& autoSwitching, Osc::Connection& connection);
