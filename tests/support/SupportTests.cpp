#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

TEST (TestSupport, MessageLoopDeliversPostedCallsUntilConditionHolds)
{
    bool delivered = false;
    juce::MessageManager::callAsync ([&] { delivered = true; });
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return delivered; }));
}

TEST (TestSupport, MessageLoopGivesUpAfterTimeout)
{
    EXPECT_FALSE (testsupport::runMessageLoopUntil ([] { return false; }, std::chrono::milliseconds (50)));
}

TEST (TestSupport, AllocationCountSeesOperatorNewAndMallocInNestedScopes)
{
    if (! testsupport::ScopedAllocationCount::isAvailable())
        GTEST_SKIP() << "the sanitizer owns the allocator";

    testsupport::ScopedAllocationCount outer;
    std::unique_ptr<int> owned;

    {
        testsupport::ScopedAllocationCount inner;
        owned = std::make_unique<int> (1);
        EXPECT_EQ (inner.count(), 1u);
    }

    juce::HeapBlock<float> block (64);   // malloc underneath
    void* volatile kept = block.get();   // so that the compiler keeps the allocation
    juce::ignoreUnused (kept);
    EXPECT_EQ (outer.count(), 2u);
}

TEST (TestSupport, ComponentRendersToPngWithoutDisplay)
{
    struct Box : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::orange); }
    } box;

    box.setSize (40, 30);
    auto file = testsupport::renderToPng (box, "support-box.png");
    ASSERT_TRUE (file.existsAsFile());

    auto image = juce::ImageFileFormat::loadFrom (file);
    ASSERT_EQ (image.getWidth(), 40);
    EXPECT_EQ (image.getPixelAt (20, 15).getARGB(), juce::Colours::orange.getARGB());

    // The folder is for pictures people look at; this one only proves the mechanism.
    file.deleteFile();
}
