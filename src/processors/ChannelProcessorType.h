#pragma once

#include <cstdint>

/** The processor the processor page shows; the host owns the observable that holds it. -1 is
    none (the host's initial value); every value outside 0 to 6 counts as none. */
enum ChannelProcessorType : std::int32_t
{
    processorNone = -1,
    processorHighPass = 0,
    processorDeEsser = 1,
    processorNoiseGate = 2,
    processorCompressor = 3,
    processorEqualiser = 4,
    processorExciter = 5,
    processorPanning = 6
};

/** Number of processors, 0 to 6. */
constexpr int channelProcessorCount = 7;

/** The effect the channel configuration dialog shows: echo, reverb, or none. */
enum ChannelFXTypes : std::int32_t
{
    channelFxEcho = 0,
    channelFxReverb = 1,
    channelFxNone = 2
};
