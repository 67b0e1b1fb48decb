#pragma once

#include <cstdint>

/** SMPTE timecode of 48000 Hz audio. Flags bits 1-2 hold the rate code (0 = 24, 1 = 25,
    2 = 29.97 drop-frame counted at 30, 3 = 30 fps); bit 3 stretches every frame by 1.001. */
struct Timecode
{
    uint8_t frames = 0;
    uint8_t seconds = 0;
    uint8_t minutes = 0;
    uint8_t hours = 0;
    uint32_t flags = 0;

    int framesPerSecond() const noexcept
    {
        const auto code = (flags >> 1) & 3;
        return code <= 1 ? 24 + (int) code : 30;
    }

    bool isDropFrame() const noexcept { return (flags & 6) == 4; }
};

/** Fills the timecode of a sample position; returns the remainder in fifths of a sample. */
uint32_t samplesToTimecode (Timecode& tc, uint32_t flags, uint64_t samplePosition);

/** Fills the timecode of a frame count. */
void timecodeFromFrames (Timecode& tc, uint32_t flags, int frameCount);
