#include "peers/FakeAudioDevices.h"

#include <chrono>
#include <thread>

namespace peers
{
    /** An output device whose callback runs on a thread of its own, as a real device's does,
        and whose output the system records. */
    class FakeOutputDevice : public juce::AudioIODevice
    {
    public:
        FakeOutputDevice (FakeAudioSystem& s, FakeOutputSpec d)
            : juce::AudioIODevice (d.name, FakeAudioSystem::typeName), system (s), spec (std::move (d))
        {
        }

        ~FakeOutputDevice() override { close(); }

        juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
        juce::StringArray getInputChannelNames() override { return {}; }
        juce::Array<double> getAvailableSampleRates() override { return spec.sampleRates; }
        juce::Array<int> getAvailableBufferSizes() override { return { 256, 512, 1024, 2048 }; }
        int getDefaultBufferSize() override { return 512; }

        juce::String open (const juce::BigInteger&, const juce::BigInteger& outputChannels, double sampleRate,
                           int bufferSizeSamples) override
        {
            close();

            const bool ok = ! spec.neverOpens && ! spec.refusedRates.contains (sampleRate);
            system.noteOpenAttempt ({ spec.name, sampleRate, bufferSizeSamples, outputChannels, ok });

            if (! ok)
                return lastError = "The device refused " + juce::String (sampleRate) + " Hz";

            lastError = {};
            rate = sampleRate;
            bufferSize = bufferSizeSamples;
            activeOutputs = outputChannels;
            activeOutputs.setRange (2, activeOutputs.getHighestBit() + 1, false);
            opened = true;
            return {};
        }

        void close() override
        {
            stop();
            opened = false;
        }

        bool isOpen() override { return opened; }

        void start (juce::AudioIODeviceCallback* newCallback) override
        {
            if (! opened || newCallback == nullptr || running)
                return;

            callback = newCallback;
            callback->audioDeviceAboutToStart (this);
            running = true;
            keepRunning = true;
            thread = std::thread ([this] { run(); });
        }

        void stop() override
        {
            if (! running)
                return;

            keepRunning = false;
            thread.join();
            running = false;
            callback->audioDeviceStopped();
            callback = nullptr;
        }

        bool isPlaying() override { return running; }
        juce::String getLastError() override { return lastError; }
        int getCurrentBufferSizeSamples() override { return bufferSize; }
        double getCurrentSampleRate() override { return rate; }
        int getCurrentBitDepth() override { return 32; }
        juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
        juce::BigInteger getActiveInputChannels() const override { return {}; }
        int getOutputLatencyInSamples() override { return spec.outputLatency; }
        int getInputLatencyInSamples() override { return spec.inputLatency; }

    private:
        void run()
        {
            const int numChannels = activeOutputs.countNumberOfSetBits();
            juce::AudioBuffer<float> block (juce::jmax (1, numChannels), bufferSize);
            auto next = std::chrono::steady_clock::now();

            while (keepRunning)
            {
                block.clear();
                callback->audioDeviceIOCallbackWithContext (nullptr, 0, block.getArrayOfWritePointers(), numChannels,
                                                            bufferSize, {});
                system.record (block.getArrayOfReadPointers(), numChannels, bufferSize);

                const auto seconds = (double) bufferSize / rate / juce::jmax (0.01, system.speed.load());
                next += std::chrono::microseconds ((juce::int64) (seconds * 1.0e6));
                std::this_thread::sleep_until (next);
            }
        }

        FakeAudioSystem& system;
        const FakeOutputSpec spec;
        juce::String lastError;
        double rate = 0.0;
        int bufferSize = 0;
        juce::BigInteger activeOutputs;
        bool opened = false;
        bool running = false;
        std::atomic<bool> keepRunning { false };
        juce::AudioIODeviceCallback* callback = nullptr;
        std::thread thread;
    };

    class FakeDeviceType : public juce::AudioIODeviceType
    {
    public:
        explicit FakeDeviceType (FakeAudioSystem& s) : juce::AudioIODeviceType (FakeAudioSystem::typeName), system (s) {}

        void scanForDevices() override
        {
            scanned = system.getOutputs();
            names.clear();

            for (const auto& d : scanned)
                names.add (d.name);
        }

        juce::StringArray getDeviceNames (bool wantInputNames) const override
        {
            return wantInputNames ? juce::StringArray() : names;
        }

        int getDefaultDeviceIndex (bool) const override { return 0; }

        int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
        {
            return device != nullptr && ! asInput ? names.indexOf (device->getName()) : -1;
        }

        bool hasSeparateInputsAndOutputs() const override { return true; }

        juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String&) override
        {
            for (const auto& d : scanned)
                if (d.name == outputDeviceName)
                    return new FakeOutputDevice (system, d);

            return nullptr;
        }

    private:
        FakeAudioSystem& system;
        std::vector<FakeOutputSpec> scanned;
        juce::StringArray names;
    };

    //==============================================================================
    void FakeAudioSystem::setOutputs (std::vector<FakeOutputSpec> newOutputs)
    {
        std::scoped_lock sl (lock);
        outputs = std::move (newOutputs);
    }

    std::vector<FakeOutputSpec> FakeAudioSystem::getOutputs() const
    {
        std::scoped_lock sl (lock);
        return outputs;
    }

    std::unique_ptr<juce::AudioIODeviceType> FakeAudioSystem::createType()
    {
        return std::make_unique<FakeDeviceType> (*this);
    }

    std::vector<FakeAudioSystem::OpenAttempt> FakeAudioSystem::getOpenAttempts() const
    {
        std::scoped_lock sl (lock);
        return attempts;
    }

    int FakeAudioSystem::countOpenAttempts (const juce::String& device) const
    {
        std::scoped_lock sl (lock);
        return (int) std::count_if (attempts.begin(), attempts.end(), [&] (const auto& a) { return a.device == device; });
    }

    std::vector<std::vector<float>> FakeAudioSystem::getRecordedOutput() const
    {
        std::scoped_lock sl (lock);
        return recorded;
    }

    void FakeAudioSystem::clearRecording()
    {
        std::scoped_lock sl (lock);
        recorded.clear();
    }

    void FakeAudioSystem::noteOpenAttempt (OpenAttempt attempt)
    {
        std::scoped_lock sl (lock);
        attempts.push_back (std::move (attempt));
    }

    void FakeAudioSystem::record (const float* const* channels, int numChannels, int numSamples)
    {
        ++renderedBlocks;
        bool silent = true;

        for (int c = 0; c < numChannels && silent; ++c)
            for (int i = 0; i < numSamples && silent; ++i)
                silent = channels[c][i] == 0.0f;

        if (silent)
            return;

        std::scoped_lock sl (lock);
        recorded.resize ((size_t) juce::jmax ((int) recorded.size(), numChannels));

        for (int c = 0; c < numChannels; ++c)
            recorded[(size_t) c].insert (recorded[(size_t) c].end(), channels[c], channels[c] + numSamples);
    }
}
