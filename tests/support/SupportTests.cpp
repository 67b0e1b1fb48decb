#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"
#include "support/NeedsDisplay.h"
#include "support/OpenMenus.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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

TEST (TestSupport, DrainingDeliversEverythingPostedBeforeItFromAnyThread)
{
    // Posted from this thread and from another one that has ended before the drain: every
    // call has come when the drain returns, however long the machine took to run them.
    int fromHere = 0;
    int fromThere = 0;

    for (int i = 0; i < 2000; ++i)
        juce::MessageManager::callAsync ([&fromHere] { ++fromHere; });

    std::thread poster ([&fromThere] {
        for (int i = 0; i < 2000; ++i)
            juce::MessageManager::callAsync ([&fromThere] { ++fromThere; });
    });
    poster.join();

    EXPECT_TRUE (testsupport::drainMessageLoop());
    EXPECT_EQ (fromHere, 2000);
    EXPECT_EQ (fromThere, 2000);
}

TEST (OpenMenus, AMenuStaysOpenWhileTheMessageLoopRunsUntilItIsDismissed)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE (testsupport::keepMenusOpen());

    juce::Component window;
    window.setBounds (40, 40, 200, 100);
    window.addToDesktop (0);
    window.setVisible (true);

    juce::PopupMenu menu;
    menu.addItem (1, "First");
    menu.addItem (2, "Second");
    std::vector<int> answers;
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&window), [&answers] (int id) { answers.push_back (id); });

    // The toolkit's menu looks whether its program is in the foreground twenty times a
    // second; without the focus it closed itself at the first look.
    juce::Component::SafePointer<juce::Component> open (testsupport::waitForOpenMenu());
    ASSERT_NE (open, nullptr);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (500));
    EXPECT_NE (open, nullptr) << "the menu stays open";
    EXPECT_TRUE (answers.empty()) << "nothing answered it";

    // Answered from the keys: the first item, once.
    ASSERT_NE (open, nullptr);
    open->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_TRUE (open->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&answers] { return ! answers.empty(); }));
    EXPECT_EQ (answers, std::vector<int> { 1 });
    EXPECT_EQ (testsupport::openMenu(), nullptr);
    window.removeFromDesktop();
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

TEST (TestProgram, WithoutADisplayItsDisplayTestsSkipAndItEndsWell)
{
    // This test program again, without DISPLAY, on a test that opens windows and one that opens
    // a menu. Both skip: the display the toolkit would fall back to (":0") is, on a machine
    // running tests, often another test program's, there only while that program runs.
    std::vector<std::string> variables;

    for (auto** v = environ; *v != nullptr; ++v)
    {
        const std::string variable (*v);

        if (variable.rfind ("DISPLAY=", 0) != 0 && variable.rfind ("VELMARO_OWN_DISPLAY=", 0) != 0)
            variables.push_back (variable);
    }

    std::vector<char*> environment;

    for (auto& v : variables)
        environment.push_back (v.data());

    environment.push_back (nullptr);

    const char* filter = "--gtest_filter=SceneBuilderInspectOnScreen.*:SipChoiceItems.AClickOpensTheRealMenuAndDismissingItWritesNothing";
    char* const arguments[] = { const_cast<char*> ("velmaro_tests"), const_cast<char*> (filter), nullptr };

    int output[2];
    ASSERT_EQ (::pipe2 (output, O_CLOEXEC), 0);
    const auto child = ::fork();

    if (child == 0)
    {
        ::dup2 (output[1], 1);
        ::dup2 (output[1], 2);
        ::execve ("/proc/self/exe", arguments, environment.data());
        ::_exit (127);
    }

    ::close (output[1]);
    std::string printed;
    char buffer[4096];

    for (ssize_t n; (n = ::read (output[0], buffer, sizeof (buffer))) > 0;)
        printed.append (buffer, (size_t) n);

    ::close (output[0]);
    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);

    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << printed;
    EXPECT_NE (printed.find ("[  SKIPPED ] SipChoiceItems.AClickOpensTheRealMenuAndDismissingItWritesNothing"), std::string::npos) << printed;
    EXPECT_NE (printed.find ("[  SKIPPED ] SceneBuilderInspectOnScreen."), std::string::npos) << printed;
    EXPECT_NE (printed.find ("[  PASSED  ] 0 tests."), std::string::npos) << printed;
}
