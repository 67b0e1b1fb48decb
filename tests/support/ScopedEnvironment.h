#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace testsupport
{
    /** Sets an environment variable for the life of the object, then puts the old value back.
        The C library's time-zone state is refreshed both times, as TZ may be the variable. */
    struct ScopedEnvironment
    {
        ScopedEnvironment (const char* n, const juce::String& value) : name (n)
        {
            if (const char* old = std::getenv (n))
                previous = juce::String (old);

            ::setenv (n, value.toRawUTF8(), 1);
            ::tzset();
        }

        ~ScopedEnvironment()
        {
            if (previous)
                ::setenv (name, previous->toRawUTF8(), 1);
            else
                ::unsetenv (name);

            ::tzset();
        }

        ScopedEnvironment (const ScopedEnvironment&) = delete;
        ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

        const char* name;
        std::optional<juce::String> previous;
    };
}
