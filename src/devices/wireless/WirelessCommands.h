#pragma once

#include <cstdint>

class HidDevices;

// The letter commands of the wireless receivers and transmitters: output report 1 of 16
// bytes whose byte 0 is the letter, answered (where an answer is awaited) by the first input
// report that repeats the letter, with 'A' in byte 1 when accepted. Each holds the device
// open for its duration and runs under the registry's request lock; any thread may call
// them. An output is left untouched unless the command was accepted.

/** Asks a USB transmitter to show its storage to the computer as a mass-storage drive: one
    8-byte output report 1 that begins with 'Q' (0x51), written under the registry's request
    lock while the device is held open. No answer is awaited: a transmitter that accepts
    leaves the HID registry and comes back as a drive. True when the report was written. */
bool sendHidCommand (int deviceId, HidDevices& devices);

/** 'B': reads the device-mode flag into value (reply byte 2; 1 means set). */
bool hidCommandB (int deviceId, std::uint8_t& value, HidDevices& devices);

/** 'Y' (yes) sets the device-mode flag, 'N' clears it. Byte 1 asks for an answer (1) unless
    noReply is set (0). 'Y' never waits: true when written. 'N' waits up to 2000 ms for an
    accepted answer when one was asked for, and is otherwise done once written, so that a
    device that was told not to answer does not hold the caller for the whole time-out. */
bool hidCommandSetFlag (int deviceId, HidDevices& devices, bool yes, bool noReply);

/** '8': isZero = (reply byte 2 == 0). */
bool hidCommand8 (int deviceId, bool& isZero, HidDevices& devices);

/** '6': isSet = (reply byte 2 != 0), an over-the-air update is running. */
bool hidCommand6 (int deviceId, bool& isSet, HidDevices& devices);

/** 'w', and 'v' unless 'w' was accepted with byte 2 = 0: whether the battery profile is
    valid (or was repaired). */
bool hidCommandWV (int deviceId, HidDevices& devices);

/** Whether a wireless device's battery is below 5 percent: report 9, 36 bytes with 1 in
    byte 1, answered within 2000 ms with 'A' in byte 1 and the percentage in byte 2. Other
    products are never low (true, low = false); an absent device succeeds without touching
    low; a request that fails or is refused returns false. */
bool queryBatteryLow (bool& low, HidDevices& devices, int deviceId);
