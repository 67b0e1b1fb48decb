#pragma once

#include "audio/dsp/Bypassable.h"
#include "audio/dsp/FxParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The base of the program's own effects: a name, a crossfading bypass and a "Bypass"
    parameter (the first parameter). processBlock hands the buffer to process. */
class FxBase : public juce::AudioProcessor,
               public Bypassable
{
public:
    explicit FxBase (juce::String effectName);
    ~FxBase() override;

    const juce::String getName() const override { return name; }
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void memoryWarningReceived() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { process (buffer); }
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool supportsMPE() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override;
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    virtual void process (juce::AudioBuffer<float>&) {}
    virtual void setSampleRate (double newSampleRate);
    virtual void setBlockSize (int) {}

protected:
    /** Adds a parameter that the processor owns. */
    template <typename Parameter, typename... Args>
    Parameter& addFxParameter (Args&&... args)
    {
        auto p = std::make_unique<Parameter> (std::forward<Args> (args)...);
        auto& ref = *p;
        addParameter (p.release());
        return ref;
    }

private:
    juce::String name;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxBase)
};
