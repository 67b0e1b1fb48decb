#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <set>
#include <vector>

namespace synctest
{
    /** A message whose bytes are never 0, so zero padding cannot pass for message bytes. */
    inline juce::MemoryBlock patternMessage (size_t size, int salt = 0)
    {
        juce::MemoryBlock m (size);

        for (size_t i = 0; i < size; ++i)
            m[i] = (char) ((i + (size_t) salt) % 251 + 1);

        return m;
    }

    /** The report payloads a message must become on the wire, built byte by byte: its length
        as 4 bytes little-endian, the message, zeros up to a whole number of 255-byte reports. */
    inline std::vector<std::vector<std::uint8_t>> expectedReports (const juce::MemoryBlock& message)
    {
        const auto n = (std::uint32_t) message.getSize();
        std::vector<std::uint8_t> stream { (std::uint8_t) n, (std::uint8_t) (n >> 8), (std::uint8_t) (n >> 16), (std::uint8_t) (n >> 24) };
        stream.insert (stream.end(), message.begin(), message.end());

        std::vector<std::vector<std::uint8_t>> reports;

        for (size_t at = 0; at < stream.size(); at += 255)
        {
            std::vector<std::uint8_t> r (255, 0);
            std::copy (stream.begin() + (long) at, stream.begin() + (long) std::min (at + 255, stream.size()), r.begin());
            reports.push_back (r);
        }

        return reports;
    }

    /** The names of this process's threads, as the system shows them. */
    inline std::multiset<juce::String> threadNames()
    {
        std::multiset<juce::String> names;

        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            names.insert (task.getChildFile ("comm").loadFileAsString().trim());

        return names;
    }
}
