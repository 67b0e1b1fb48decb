#include "console/streamer/MixProfileSelector.h"
#include "console/streamer/PresentationSelector.h"

#include "console/streamer/StreamerConsoleTest.h"

namespace ids = ConsoleIds;
using namespace std::chrono_literals;

namespace
{
    using streamertest::renderOnPage;
    using streamertest::StreamerConsoleTest;

    std::vector<int> selectedPresets (MixProfileSelector& selector)
    {
        std::vector<int> selected;

        for (int i = 0; i < (int) MixProfileSelector::presetValues.size(); ++i)
            if (selector.getButton (i).selected.get())
                selected.push_back (selector.getButton (i).preset);

        return selected;
    }
}

TEST_F (StreamerConsoleTest, EachConsolePresetSelectsExactlyItsProfileButton)
{
    MixProfileSelector selector (tree());
    selector.setSize (5 * 159 + 4 * 10, 50);
    EXPECT_EQ (selector.getButton (4).getBounds(), juce::Rectangle<int> (4 * 169, 0, 159, 50));

    const std::pair<int, std::vector<int>> cases[] = { { 2, { 2 } }, { -1, { -1 } }, { 0, { 0 } }, { 3, { 3 } }, { 1, { 1 } }, { 7, {} } };

    for (const auto& [value, expected] : cases)
    {
        console.setProperty ({ ids::AUDIO }, -1, ids::activePlektraMixPreset, value);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return selectedPresets (selector) == expected; })) << value;
    }

    settle();
    EXPECT_TRUE (console.getReceivedChanges().empty());

    console.setProperty ({ ids::AUDIO }, -1, ids::activePlektraMixPreset, 2);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return selectedPresets (selector) == std::vector<int> { 2 }; }));
    renderOnPage (selector, "mix-profile-buttons-video-call.png");
}

TEST_F (StreamerConsoleTest, ClickingAProfileWritesTheConsolesPresetOnceAndTheSelectedOneWritesNothing)
{
    console.setProperty ({ ids::AUDIO }, -1, ids::activePlektraMixPreset, 0);
    MixProfileSelector selector (tree());
    selector.setSize (835, 50);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return selectedPresets (selector) == std::vector<int> { 0 }; }));
    settle();

    auto& videoCall = selector.getButton (2);
    ASSERT_EQ (videoCall.label.getText(), "Video Call");
    EXPECT_EQ (videoCall.getDescription(), "Video Call Mix Profile");
    click (videoCall);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return console.getProperty ({ ids::AUDIO }, -1, ids::activePlektraMixPreset) == juce::var (2); }));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return console.isIdle(); }));
    testsupport::runMessageLoopFor (100ms);
    EXPECT_EQ (console.getReceivedChanges().size(), 1u);
    EXPECT_EQ (selectedPresets (selector), std::vector<int> { 2 });

    console.clearReceived();
    click (videoCall);
    testsupport::runMessageLoopFor (200ms);
    EXPECT_TRUE (console.getReceivedChanges().empty());
}

TEST_F (StreamerConsoleTest, OnAndOffWriteThePresenterModeOnceAndFollowTheConsolesValue)
{
    console.setProperty ({ ids::SYSTEM }, -1, ids::presenterMode, false);
    settle();

    sigslot::signal_st<bool> infoRequest;
    std::vector<bool> requests;
    sigslot::scoped_connection c = infoRequest.connect ([&] (bool b) { requests.push_back (b); });

    PresentationSelector selector (record().presenterMode, infoRequest);
    selector.setSize (260, 80);
    EXPECT_EQ (selector.presentationOffButton.getBounds(), juce::Rectangle<int> (50, 37, 57, 43));
    EXPECT_EQ (selector.presentationOnButton.getBounds(), juce::Rectangle<int> (112, 37, 57, 43));
    EXPECT_EQ (selector.infoButton.getBounds(), juce::Rectangle<int> (179, 47, 23, 23));
    EXPECT_TRUE (selector.presentationOffButton.isLit());
    EXPECT_FALSE (selector.presentationOnButton.isLit());

    // The click writes the session record's mirror, which carries it to the console once.
    selector.presentationOnButton.onClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return console.getProperty ({ ids::SYSTEM }, -1, ids::presenterMode) == juce::var (true); }));
    waitUntilSent();
    EXPECT_EQ (received (ids::presenterMode).size(), 1u) << describeReceived();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return selector.presentationOnButton.isLit(); }));
    EXPECT_FALSE (selector.presentationOffButton.isLit());
    renderOnPage (selector, "presentation-selector-on.png");

    // The console's own change shows too.
    console.setProperty ({ ids::SYSTEM }, -1, ids::presenterMode, false);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return selector.presentationOffButton.isLit(); }));
    EXPECT_FALSE (selector.presentationOnButton.isLit());

    click (selector.presentationOffButton);
    testsupport::runMessageLoopFor (200ms);
    EXPECT_TRUE (selector.presentationOffButton.isLit());

    click (selector.infoButton);
    EXPECT_EQ (requests, std::vector<bool> { true });
}
