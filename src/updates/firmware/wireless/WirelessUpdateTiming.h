#pragma once

#include <juce_core/juce_core.h>

/** Waits and limits of the wireless updates: a unit's own over USB and a Dravik system's
    through its receiver; tests shorten them. */
struct WirelessUpdateTiming
{
    int sliceIntervalMs = 1000;
    /** How long one block may wait for its answer. */
    int blockReplyMs = 4000;

    /** A unit's own update. Steps that wait for the unit fail after this long without
        progress. */
    juce::uint32 watchdogMs = 16500;
    /** A unit of product 110 leaves the bus after entering update mode; it is looked for again after this. */
    int reattachDelayMs = 6000;
    int afterSwitchMs = 5000;
    int beforeRestartMs = 4000;
    int afterResetMs = 1000;
    int afterStartMs = 1000;
    int passEndMs = 500;
    int secondPrepareDelayMs = 500;
    int commandReplyMs = 2000;
    int updateModeReplyMs = 5000;
    int nordicPrepareReplyMs = 5000;
    int loaderReplyMs = 2000;
    int ackMs = 5000;
    int creditMs = 15000;

    /** A Dravik system's update. Waiting for the receiver (present, restarted, back for the
        next part) fails after this long. */
    juce::uint32 dravikWatchdogMs = 108000;
    int dravikCommandReplyMs = 5000;
    int queryReplyMs = 2000;
    /** Between the questions to a transmitter that does not answer. */
    int queryRetryMs = 2000;
    int readyPollMs = 1000;
    int afterRestartMs = 1000;
    int receiverRebootMs = 15000;
    int transmitterRebootMs = 3000;
    int afterSuccessMs = 500;
};
