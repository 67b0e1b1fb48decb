#pragma once

#include <gtest/gtest.h>

namespace testsupport
{
    /** Whether this test program can open windows (looked at once). */
    bool hasDisplay();
}

/** First in a test's body, or first in the constructor body (or SetUp) of a fixture that opens
    a window or a menu: without a display the test is skipped. JUCE's X11 code does not fail
    there but dereferences the missing display (or exits), which ended the whole test program. */
#define VELMARO_SKIP_WITHOUT_DISPLAY() \
    if (! testsupport::hasDisplay())   \
    GTEST_SKIP() << "needs a display (run it under Xvfb)"
