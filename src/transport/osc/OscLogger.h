#pragma once

#include <juce_osc/juce_osc.h>

#include <memory>

namespace Osc
{
    /** The logging base of every OSC connection.

        Nothing is written unless a sink is installed. Lines carry the address, the type tags
        and the argument values; the values of addresses that carry secrets (pass phrases,
        keys, PINs, tokens) are replaced by a marker, because the link carries Wi-Fi pass
        phrases, stream keys and the like in the clear.
    */
    class Logger
    {
    public:
        Logger() = default;
        virtual ~Logger() = default;

        /** Installs (or, with nullptr, removes) the sink. Install it before the connection is
            in use; it is not guarded against concurrent logging. */
        void setLogSink (std::unique_ptr<juce::Logger> newSink) noexcept { sink = std::move (newSink); }
        bool hasLogSink() const noexcept { return sink != nullptr; }

        /** Writes one time-stamped line to the sink, if there is one. */
        void log (const juce::String& text) const;

        /** "[Send] " or "[Receive] ", the address, the type tags and the values. */
        static juce::String describe (const juce::OSCMessage& message, bool outgoing);
        static juce::String describe (const juce::OSCBundle& bundle, bool outgoing);
        static juce::String describeFormatError();

        /** Meter and status streams that would drown everything else. */
        static bool isUnlogged (const juce::String& address);

        /** True for an address any of whose words names a secret ("password", "key", "pin"…). */
        static bool carriesSecret (const juce::String& address);

        static constexpr const char* redactedMarker = "<redacted>";

    protected:
        void logMessage (const juce::OSCMessage& message, bool outgoing) const;
        void logBundle (const juce::OSCBundle& bundle, bool outgoing) const;

    private:
        std::unique_ptr<juce::Logger> sink;
    };
}
