#pragma once

class HidDevices;

/** Asks a USB transmitter to show its storage to the computer as a mass-storage drive: one
    8-byte output report 1 that begins with 'Q' (0x51), written under the registry's request
    lock while the device is held open. No answer is awaited: a transmitter that accepts
    leaves the HID registry and comes back as a drive. True when the report was written. */
bool sendHidCommand (int deviceId, HidDevices& devices);
