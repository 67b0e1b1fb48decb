#include "transport/osc/OscLogger.h"

#include "core/Utf8Text.h"

#include <cstring>

namespace Osc
{
    namespace
    {
        // Words that mark an address as carrying a secret, compared against the address split at
        // '/', '_', '-', '.' and lower-to-upper case changes ("bridgeEncryptionKey" → bridge,
        // encryption, key). Over-redacting a harmless address only costs a log detail.
        const juce::StringArray& secretWords()
        {
            static const juce::StringArray words { "password", "passwd", "passphrase", "pass", "pwd",
                                                   "psk", "key", "pin", "secret", "token",
                                                   "credential", "credentials", "passcode" };
            return words;
        }

        juce::StringArray wordsOf (const juce::String& address)
        {
            juce::StringArray words;
            juce::String current;
            juce::juce_wchar previous = 0;

            for (auto p = address.getCharPointer(); ! p.isEmpty(); ++p)
            {
                const auto c = *p;

                if (! juce::CharacterFunctions::isLetterOrDigit (c))
                {
                    words.add (current.toLowerCase());
                    current.clear();
                }
                else
                {
                    if (juce::CharacterFunctions::isUpperCase (c) && juce::CharacterFunctions::isLowerCase (previous))
                    {
                        words.add (current.toLowerCase());
                        current.clear();
                    }

                    current << juce::String::charToString (c);
                }

                previous = c;
            }

            words.add (current.toLowerCase());
            words.removeEmptyStrings();
            return words;
        }

        juce::String valueText (const juce::OSCArgument& arg)
        {
            if (arg.isInt32()) return juce::String (arg.getInt32());
            if (arg.isFloat32()) return juce::String (arg.getFloat32());
            if (arg.isString()) return arg.getString();
            if (arg.isBlob())
            {
                // Read as text where it is text; binary content is only counted.
                const auto& blob = arg.getBlob();

                if (blob.isEmpty())
                    return {};

                const auto bytes = static_cast<const char*> (blob.getData());

                if (isStrictUtf8 (bytes, blob.getSize())
                    && std::memchr (bytes, 0, blob.getSize()) == nullptr)
                    return blob.toString();

                return "<" + juce::String (blob.getSize()) + " bytes>";
            }
            return {};
        }

        // juce::Logger keeps logMessage protected; this reaches it on the sink we own.
        struct SinkAccess : juce::Logger
        {
            static void write (juce::Logger& sink, const juce::String& line)
            {
                (sink.*(&SinkAccess::logMessage)) (line);
            }
        };

        juce::String direction (bool outgoing)
        {
            return outgoing ? "[Send] " : "[Receive] ";
        }
    }

    void Logger::log (const juce::String& text) const
    {
        if (sink == nullptr)
            return;

        const auto now = juce::Time::getCurrentTime();
        SinkAccess::write (*sink, now.toString (false, true, true, false) + "." + juce::String (now.getMilliseconds())
                                      + ": " + text);
    }

    bool Logger::isUnlogged (const juce::String& address)
    {
        return address.startsWith ("/diskStatus") || address.startsWith ("/meters") || address.startsWith ("/inputPresent");
    }

    bool Logger::carriesSecret (const juce::String& address)
    {
        // Addresses whose names do not say what they carry: a Wi-Fi pass phrase, the
        // Bluetooth PIN, the factory reset's confirmation number.
        if (address == "/wifiAPs/connect" || address == "/device/bt/status" || address == "/factoryReset")
            return true;

        for (const auto& word : wordsOf (address))
            if (secretWords().contains (word))
                return true;

        return false;
    }

    juce::String Logger::describe (const juce::OSCMessage& message, bool outgoing)
    {
        const auto address = message.getAddressPattern().toString();
        juce::String text = direction (outgoing) + address;

        if (message.isEmpty())
            return text;

        juce::String tags (",");

        for (const auto& arg : message)
            tags << juce::String::charToString ((juce::juce_wchar) (unsigned char) arg.getType());

        text << " " << tags;

        const bool secret = carriesSecret (address);

        // A whole show document holds stream keys among much else: only its size is logged.
        const bool document = address == "/show";

        for (const auto& arg : message)
        {
            if (secret)
                text << " " << redactedMarker;
            else if (document && arg.isString())
                text << " <" << (int) arg.getString().getNumBytesAsUTF8() << " bytes>";
            else
                text << " " << valueText (arg);
        }

        return text;
    }

    juce::String Logger::describe (const juce::OSCBundle&, bool outgoing)
    {
        return direction (outgoing) + "[OSC Bundle]";
    }

    juce::String Logger::describeFormatError()
    {
        return "[Receive] FORMAT ERROR!";
    }

    void Logger::logMessage (const juce::OSCMessage& message, bool outgoing) const
    {
        if (sink == nullptr || isUnlogged (message.getAddressPattern().toString()))
            return;

        log (describe (message, outgoing));
    }

    void Logger::logBundle (const juce::OSCBundle& bundle, bool outgoing) const
    {
        if (sink != nullptr)
            log (describe (bundle, outgoing));
    }
}
