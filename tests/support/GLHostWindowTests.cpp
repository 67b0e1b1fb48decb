#include "support/GLHostWindow.h"
#include "support/MessageLoop.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

TEST (GLHostWindow, AContextOlderThanOpenGL32TurnsItsFlagOffAndForwardsNothing)
{
    if (! testsupport::GLHostWindow::hasDisplay())
        GTEST_SKIP() << "needs a display (run it under Xvfb)";

    // Mesa then refuses the 3.2 core context, and JUCE falls back to an older one.
    testsupport::ScopedEnvironment oldGL ("MESA_GL_VERSION_OVERRIDE", "3.1");

    struct Hosted
    {
        std::atomic<int> initialised { 0 }, rendered { 0 };
        void initialiseGL() { ++initialised; }
        void renderGL() { ++rendered; }
        void releaseGL() {}
    } hosted;

    testsupport::GLHostWindow window (200, 100);
    window.host (hosted);
    window.attach();

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! window.openGLAvailable.get() || hosted.rendered > 0; }, std::chrono::milliseconds (30000)));

    if (hosted.rendered > 0)
        GTEST_SKIP() << "Mesa read its version override before this test, for an earlier context of this process";

    EXPECT_FALSE (window.openGLAvailable.get());
    EXPECT_EQ (hosted.initialised.load(), 0);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
    EXPECT_EQ (hosted.rendered.load(), 0);
    window.detach();
}
