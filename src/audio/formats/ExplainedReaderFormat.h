#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace zorv
{
    /** A format of the application's whose reader says why it refuses a file: the recordings
        page shows the reason rather than a recording that silently is not there. */
    class ExplainedReaderFormat
    {
    public:
        virtual ~ExplainedReaderFormat() = default;

        /** The reason given for a null stream. */
        static inline const juce::String noStreamReason { "There is no file to read" };

        /** As juce::AudioFormat::createReaderFor; when no reader can be made, outcome says why, in
            words a user can be shown. */
        virtual juce::AudioFormatReader* createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails,
                                                          juce::Result& outcome) = 0;
    };

    /** A format the application only reads (the device's own recordings): it makes no writer,
        and its plain createReaderFor is the explained one without the reason. */
    class ReadOnlyExplainedFormat : public juce::AudioFormat,
                                    public ExplainedReaderFormat
    {
    public:
        using juce::AudioFormat::AudioFormat;

        juce::AudioFormatReader* createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails) override
        {
            auto outcome = juce::Result::ok();
            return createReaderFor (source, deleteStreamIfOpeningFails, outcome);
        }

        using ExplainedReaderFormat::createReaderFor;

        juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int, const juce::StringPairArray&,
                                                  int) override
        {
            return nullptr;
        }

        using juce::AudioFormat::createWriterFor;
    };
}
