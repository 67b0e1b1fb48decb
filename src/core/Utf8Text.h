#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** True when the bytes are well-formed UTF-8: every sequence complete, in its shortest form,
    no surrogate halves and nothing above U+10FFFF. JUCE's own check accepts overlong forms,
    whose re-encoded text is shorter than the bytes JUCE then copies, so every place where
    outside bytes become a juce::String asks this first. */
bool isStrictUtf8 (const char* bytes, std::size_t length) noexcept;

/** The text of outside bytes: well-formed UTF-8 as it stands, otherwise each byte that does
    not start a well-formed sequence becomes U+FFFD. Like every juce::String it ends at the
    first nul byte. */
juce::String stringFromUtf8 (const char* bytes, std::size_t length);
