#pragma once

#include <cstdint>
#include <utility>

// What the video console's audio source types (their numbering is the console's,
// QuenlorTypes::AudioSourceType) allow. Types are compared as unsigned numbers, so a negative
// type is never one of the kinds below.

/** The gain range in dB, minimum then maximum: the microphone inputs 0 to 76, the wireless
    pair -12 to 12 when digitalGain is set and 0 to 30 otherwise, the USB-hosted inputs 0 to
    41 while usbHostGain is not 0 and -24 to 0 otherwise, the other inputs -24 to 0, and 0 to
    0 for a type the console does not have. */
std::pair<int, int> getAudioSourceGainRange (int type, std::uint16_t usbHostGain, bool digitalGain);

/** 1 for a mono channel, 2 for a stereo one, 0 for a type the console does not have. */
int getAudioSourceChannelKind (int type);

/** The two wireless receiver inputs (3 and 4). */
bool isWirelessAudioSource (int type) noexcept;
/** The inputs a USB device connected to the console provides (23 to 28). */
bool isUsbHostedAudioSource (int type) noexcept;
/** The three microphone inputs (0 to 2). */
bool isAudioSourceBelow3 (int type) noexcept;
/** The line, instrument and video inputs 7 to 18. */
bool isAudioSourceIn7To18 (int type) noexcept;
