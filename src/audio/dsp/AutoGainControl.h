#pragma once

#include "audio/dsp/AutoGainCore.h"
#include "audio/dsp/Compressor.h"
#include "audio/dsp/FxBase.h"

#include <memory>

/** The exporter's gain control, in one of four modes: none, levelling by a compressor, a slow
    automatic gain control for speech (48000 Hz only), or a fixed gain. The compressor and the
    speech control work on channel 0 only; the fixed gain scales every channel. */
class AutoGainControl : public FxBase
{
public:
    enum Mode
    {
        none = 1,
        compressorLevelling = 2,
        speechGainControl = 3,
        fixedGain = 4
    };

    AutoGainControl (int mode, int gainDb, double sampleRate, int blockSize);
    ~AutoGainControl() override;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using FxBase::processBlock;

    int getMode() const { return mode; }
    float getFixedGain() const { return fixedGainFactor; }

    /** Whether the speech control accepted the rate and sizes (mode 3). */
    bool isSpeechControlConfigured() const { return coreResult == AutoGainCore::ok; }
    const AutoGainState& getSpeechState() const { return state; }
    const AutoGainCore& getSpeechCore() const { return core; }
    CompressorMonoDspProcess* getCompressor() const { return compressor.get(); }

private:
    std::unique_ptr<CompressorMonoDspProcess> compressor;
    AutoGainParams params;
    AutoGainCore core;
    AutoGainState state;
    int coreResult = AutoGainCore::unsupportedRate;
    juce::AudioBuffer<float> work;
    int mode;
    float fixedGainFactor;
};
