#include "support/MessageLoop.h"
#include "support/XdgOpenStandIn.h"
#include "ui/toolkit/widgets/HelpPageLauncher.h"

#include <gtest/gtest.h>

TEST (HelpPageLauncher, OpensOnlyAnHttpsAddressAndHandsItToXdgOpenAsItsOneArgument)
{
    // A stand-in xdg-open, first on the path, writes down how it was called.
    testsupport::XdgOpenStandIn xdgOpen;
    const auto& marker = xdgOpen.marker;
    const auto touch = "touch " + marker.getFullPathName();

    struct Case
    {
        juce::String address;
        bool opens;
    };

    const Case cases[] {
        { "https://support.example.com/help/gain-modes", true },
        { "https://support.example.com/a?b=1&c=%20d#part", true },
        { "https://support.example.com:8443/x;y", true },
        { "http://support.example.com/help", false },
        { "HTTPS://support.example.com/help", false },
        { "file:///etc/passwd", false },
        { "/usr/bin/xterm", false },
        { "support.example.com/help", false },
        { "https://", false },
        { "https:///path", false },
        { "", false },
        { "https://example.com/$(" + touch + ")", false },
        { "https://example.com/`" + touch + "`", false },
        { "https://example.com/\"; " + touch + "; \"", false },
        { "https://example.com/'x'", false },
        { "https://example.com/a b", false },
        { "https://example.com/a\tb", false },
        { "https://example.com/a\nb", false },
        { "https://example.com/$HOME", false },
    };

    int expectedCalls = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.address);
        EXPECT_EQ (isOpenableHelpPage (c.address), c.opens);
        EXPECT_EQ (openHelpPage (c.address), c.opens);

        if (c.opens)
        {
            ++expectedCalls;
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] {
                return xdgOpen.lines().size() == expectedCalls;
            }));
            EXPECT_EQ (xdgOpen.lines()[expectedCalls - 1], "1|" + c.address + "|");
        }
    }

    // Whatever was refused never ran, in a shell or otherwise.
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
    EXPECT_EQ (xdgOpen.lines().size(), expectedCalls);
    EXPECT_FALSE (marker.exists());
}
