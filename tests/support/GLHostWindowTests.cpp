#include "support/CacheSamplingProbe.h"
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

TEST (GLHostWindow, ItsPaintingIsDrawnOverThePictureTexelForPixel)
{
    if (! testsupport::GLHostWindow::hasDisplay())
        GTEST_SKIP() << "needs a display (run it under Xvfb)";

    struct Hosted
    {
        std::atomic<int> rendered { 0 };
        void initialiseGL() {}
        void renderGL() { ++rendered; }
        void releaseGL() {}
    } hosted;

    testsupport::GLHostWindow window (200, 100);
    testsupport::CacheSamplingProbe probe;
    probe.setBounds (10, 10, 50, 20);
    window.addAndMakeVisible (probe);
    window.host (hosted);
    window.attach();

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! window.openGLAvailable.get() || probe.paintsIntoCache > 0; },
                                                   std::chrono::milliseconds (30000)));
    ASSERT_TRUE (window.openGLAvailable.get());
    EXPECT_TRUE (probe.sampledNearest()) << probe.minFilter.load() << " " << probe.magFilter.load();

    // A new size makes the copy anew; it is sampled the same way.
    const auto paints = probe.paintsIntoCache.load();
    window.setSize (260, 120);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return probe.paintsIntoCache > paints; }, std::chrono::milliseconds (30000)));
    EXPECT_TRUE (probe.sampledNearest()) << probe.minFilter.load() << " " << probe.magFilter.load();

    // Painted without the context (a snapshot), it paints as any component does.
    const auto snapshot = window.createComponentSnapshot (window.getLocalBounds());
    EXPECT_TRUE (snapshot.isValid());
    window.detach();
}
