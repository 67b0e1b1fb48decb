#pragma once

#include <juce_core/juce_core.h>

namespace testsupport
{
    /** Catches every line written to JUCE's logger while it lives, and gives the previous
        logger back afterwards. */
    struct LogLines : juce::Logger
    {
        LogLines() : previous (juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger (this); }
        ~LogLines() override { juce::Logger::setCurrentLogger (previous); }

        void logMessage (const juce::String& m) override { lines.add (m); }

        juce::String text() const { return lines.joinIntoString ("\n"); }

        juce::Logger* previous;
        juce::StringArray lines;

        JUCE_DECLARE_NON_COPYABLE (LogLines)
    };
}
