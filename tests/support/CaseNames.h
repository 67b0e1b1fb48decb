#pragma once

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

#include <string>

namespace testsupport
{
    /** Test names for a table's rows: the row's own words, with everything that a test name
        cannot hold turned into "_", and the row number in front so that names stay unique. */
    template <typename Case>
    auto namedCases (juce::String (*describe) (const Case&))
    {
        return [describe] (const ::testing::TestParamInfo<Case>& info) {
            juce::String name;

            for (auto c : juce::String (info.index) + "_" + describe (info.param))
                name << (juce::CharacterFunctions::isLetterOrDigit (c) ? c : (juce::juce_wchar) '_');

            return name.toStdString();
        };
    }
}
