#pragma once

#include <juce_core/juce_core.h>

/** Waits and limits of the USB microphone updaters (loader and OTA); tests shorten them. */
struct UsbFirmwareUpdateTiming
{
    int sliceIntervalMs = 500;
    /** Every wait for the device fails this long after the period began. */
    juce::uint32 watchdogMs = 20000;
    /** The pause before a device that took the extra image is looked for in its loader again. */
    int extraRestartPauseMs = 2000;
    int commandReplyMs = 250;
    int blockReplyMs = 500;

    /** The OTA road: the pause after the device is opened, the wait for each chunk's
        acknowledgement (in rounds), the final confirmation and the registry's removal of the
        restarted device. */
    int openPauseMs = 1000;
    int ackMs = 5000;
    int ackRoundMs = 500;
    int confirmationMs = 2000;
    int removalWaitMs = 1000;
};
