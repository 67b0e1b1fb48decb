#pragma once

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

namespace peers
{
    /** A loopback address 127.0.0.x of the running test's own (x from its name), so that
        tests running side by side rarely share one. */
    inline juce::String sshdAddressForThisTest()
    {
        juce::String name ("velmaro-sshd");

        if (auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name = juce::String (info->test_suite_name()) + "." + info->name();

        juce::uint32 h = 2166136261u;

        for (auto c : name)
            h = (h ^ (juce::uint32) c) * 16777619u;

        return "127.0.0." + juce::String (2 + (h % 252));
    }
}
