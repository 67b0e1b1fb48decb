#pragma once

// The video console's audio source numbers as the audio pages hold them: 0 to 32 name one of
// the console's 33 sources, and every other value means no source. The pages write 33 for
// none and closing the processing window writes -1, but a value from anywhere (a report, a
// stale property) is checked here before it indexes a source or shifts a mask.
namespace AudioSourceIndex
{
    inline constexpr int count = 33;
    inline constexpr int none = 33;

    constexpr bool isSource (int value) noexcept { return value >= 0 && value < count; }
}
