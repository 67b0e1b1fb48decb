#include "audio/Timecode.h"

static void storeFlags (Timecode& tc, uint32_t flags)
{
    tc.flags = (tc.flags & ~0xffu) | (flags & 0xffu);
}

void timecodeFromFrames (Timecode& tc, uint32_t flags, int frame)
{
    storeFlags (tc, flags);

    const auto fps = tc.framesPerSecond();
    const bool drop = tc.isDropFrame();

    // Negative counts have no timecode; they read as the start.
    if (frame < 0)
        frame = 0;

    const int framesPerHour = drop ? 107892 : fps * 3600;
    const int framesPerTenMinutes = framesPerHour / 6;

    tc.hours = (uint8_t) ((frame / framesPerHour) % 24);

    const auto r = frame % framesPerHour;
    const auto tens = r / framesPerTenMinutes;
    auto f = r % framesPerTenMinutes;

    int perMinute = fps * 60;

    if (drop && f >= perMinute)
    {
        f -= 2;
        perMinute -= 2;
    }

    const auto minuteInBlock = f / perMinute;
    tc.minutes = (uint8_t) (tens * 10 + minuteInBlock);

    // Drop-frame minutes other than every tenth skip frame numbers 0 and 1.
    const auto h = f % perMinute + ((drop && minuteInBlock != 0) ? 2 : 0);
    tc.seconds = (uint8_t) (h / fps);
    tc.frames = (uint8_t) (h % fps);
}

uint32_t samplesToTimecode (Timecode& tc, uint32_t flags, uint64_t samplePosition)
{
    storeFlags (tc, flags);

    const bool pullDown = (flags & 8) != 0;
    const auto frameLength = (uint32_t) ((pullDown ? 240240u : 240000u) / (uint32_t) tc.framesPerSecond());
    const auto scaled = samplePosition * 5;
    const auto frame = scaled / frameLength;
    const auto remainder = (uint32_t) (scaled % frameLength);

    timecodeFromFrames (tc, flags, (int) (frame % 0x80000000ull));
    return remainder;
}
