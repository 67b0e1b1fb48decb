#include "audio/dsp/AutoGainControl.h"

#include <cmath>

AutoGainControl::AutoGainControl (int gainMode, int gainDb, double rate, int maxBlockSize)
    : FxBase ("AGC"),
      mode (gainMode),
      fixedGainFactor (std::pow (10.0f, (float) gainDb / 20.0f))
{
    setPlayConfigDetails (1, 1, rate, maxBlockSize);
    setSampleRate (rate);
    setBlockSize (maxBlockSize);

    if (mode == compressorLevelling)
    {
        compressor = std::make_unique<CompressorMonoDspProcess>();
        // Threshold -35 dB, 5:1, 10 ms attack, 50 ms release, +17 dB makeup, soft knee.
        compressor->setNormalisedParameters (25.0f / 60.0f, std::sqrt (4.0f / 9.0f), 1.0f, 0.0f,
                                             17.0f / 25.0f, 1.0f);
        compressor->prepareToPlay (rate, maxBlockSize);
    }
    else if (mode == speechGainControl)
    {
        AutoGainCore::setDefaults (params);
        coreResult = AutoGainCore::configure (core, state, params, rate, maxBlockSize, maxBlockSize);
        work.setSize (1, std::max (maxBlockSize, 1));
    }
}

AutoGainControl::~AutoGainControl()
{
    AutoGainCore::free (state);
}

void AutoGainControl::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto numSamples = buffer.getNumSamples();

    switch (mode)
    {
        case compressorLevelling:
            compressor->processBlock (buffer, midi);
            break;

        case speechGainControl:
        {
            if (coreResult != AutoGainCore::ok || buffer.getNumChannels() == 0)
                break;

            const auto n = std::min (numSamples, work.getNumSamples());
            work.clear();
            work.copyFrom (0, 0, buffer, 0, 0, n);

            auto* frame = work.getWritePointer (0);
            AutoGainCore::processFrame (core, state, frame, frame);

            if (state.ready)
                AutoGainCore::updateGain (core, state);

            buffer.copyFrom (0, 0, work, 0, 0, n);
            break;
        }

        case fixedGain:
            buffer.applyGain (fixedGainFactor);
            break;

        default:
            break;
    }
}
