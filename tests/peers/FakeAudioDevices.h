#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace peers
{
    /** How one simulated output device behaves. */
    struct FakeOutputSpec
    {
        juce::String name;
        /** The rates it lists; it opens at every one of them except the refused ones. */
        juce::Array<double> sampleRates { 44100.0, 48000.0 };
        juce::Array<double> refusedRates;
        /** Refuses every open (a device that is listed but busy). */
        bool neverOpens = false;
        int inputLatency = 0;
        int outputLatency = 0;
    };

    /** What the simulated devices of one FakeAudioSystem have seen, shared by every device
        type made for it (the engine and the watcher each make their own). Thread-safe. */
    class FakeAudioSystem
    {
    public:
        static constexpr const char* typeName = "Fake Audio";

        /** The devices listed by device types made from now on; the first is the default. */
        void setOutputs (std::vector<FakeOutputSpec> outputs);
        std::vector<FakeOutputSpec> getOutputs() const;

        /** A fresh device type listing the current outputs (the scan is taken when the type
            scans, as with a real type). */
        std::unique_ptr<juce::AudioIODeviceType> createType();

        struct OpenAttempt
        {
            juce::String device;
            double sampleRate = 0.0;
            int bufferSize = 0;
            juce::BigInteger outputChannels;
            bool succeeded = false;
        };

        std::vector<OpenAttempt> getOpenAttempts() const;
        int countOpenAttempts (const juce::String& device) const;

        /** Everything the running device's callback wrote, channel by channel, dropping blocks
            that were silent in every channel. */
        std::vector<std::vector<float>> getRecordedOutput() const;
        juce::int64 getRenderedBlocks() const noexcept { return renderedBlocks.load(); }
        void clearRecording();

        /** The open device's callback runs this much faster than real time (1 = real time). */
        std::atomic<double> speed { 4.0 };

    private:
        friend class FakeOutputDevice;

        void noteOpenAttempt (OpenAttempt attempt);
        void record (const float* const* channels, int numChannels, int numSamples);

        mutable std::mutex lock;
        std::vector<FakeOutputSpec> outputs;
        std::vector<OpenAttempt> attempts;
        std::vector<std::vector<float>> recorded;
        std::atomic<juce::int64> renderedBlocks { 0 };
    };
}
