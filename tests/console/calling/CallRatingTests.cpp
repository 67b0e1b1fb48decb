// The call rating window on a console tree: which ended calls it queues, when it asks to be
// shown and hidden, the stars, "Dismiss", and a picture of the card.

#include "console/calling/CallingFixtures.h"

#include "console/calling/SIPCallRatingPopup.h"
#include "support/NeedsDisplay.h"

namespace
{
    struct CallRatingTest : public CallingTreeTest
    {
        CallRatingTest()
        {
            window = std::make_unique<SIPCallRatingPopup> (&console);
            window->setBounds (0, 0, 889, 649);
            requests = window->visibilityRequest.connect ([this] (bool b) { shown.push_back (b); });
        }

        ~CallRatingTest() override
        {
            requests.disconnect();
            window.reset();
        }

        /** The slot runs through the states given, in order. */
        void slotGoes (int slot, const std::vector<const char*>& states)
        {
            for (auto* state : states)
                setSlotState (slot, state);
        }

        std::deque<int> queue() const { return window->getQueue(); }

        std::unique_ptr<SIPCallRatingPopup> window;
        sigslot::scoped_connection requests;
        std::vector<bool> shown;
    };
}

TEST_F (CallRatingTest, OnlyAnActiveCallThatEndsIsQueued)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> states;
        std::deque<int> expected;
    };

    const std::vector<Case> cases {
        { "active then idle", { "Active", "Idle" }, { 0 } },
        { "connecting then idle", { "Connecting", "Idle" }, {} },
        { "expiring then idle", { "Active", "Expiring", "Idle" }, {} },
        { "a JSON idle state", { "Active", R"({"state":"Idle","reason":"Remote drop"})" }, { 0 } },
    };

    for (const auto& c : cases)
    {
        requests.disconnect();
        window = std::make_unique<SIPCallRatingPopup> (&console);
        requests = window->visibilityRequest.connect ([this] (bool b) { shown.push_back (b); });
        shown.clear();

        slotGoes (0, c.states);
        EXPECT_EQ (queue(), c.expected) << c.name;
        EXPECT_EQ (shown, c.expected.empty() ? std::vector<bool> {} : std::vector<bool> { true }) << c.name;
        EXPECT_EQ (window->isVisible(), ! c.expected.empty()) << c.name;
        setSlotState (0, "Idle");
    }
}

TEST_F (CallRatingTest, ASecondEndedCallIsQueuedWithoutANewRequestAndDismissMovesOn)
{
    slotGoes (0, { "Active", "Idle" });
    slotGoes (2, { "Active", "Idle" });
    EXPECT_EQ (queue(), (std::deque<int> { 0, 2 }));
    EXPECT_EQ (shown, std::vector<bool> { true });
    EXPECT_EQ (window->getRatedSlot(), 0);

    window->getCard().getDismissButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (queue(), (std::deque<int> { 2 }));
    EXPECT_EQ (window->getRatedSlot(), 2);
    EXPECT_TRUE (window->isVisible());

    window->getCard().getDismissButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (queue().empty());
    EXPECT_EQ (shown, (std::vector<bool> { true, false }));
    EXPECT_FALSE (window->isVisible());

    // The queue emptied by "Dismiss": the next ended call shows the card again.
    slotGoes (1, { "Active", "Idle" });
    EXPECT_EQ (shown, (std::vector<bool> { true, false, true }));
    EXPECT_TRUE (window->isVisible());
}

TEST_F (CallRatingTest, TheRatedSlotStartingANewCallLeavesTheQueue)
{
    slotGoes (0, { "Active", "Idle" });
    ASSERT_EQ (window->getRatedSlot(), 0);

    setSlotState (0, "Connecting");
    EXPECT_TRUE (queue().empty());
    EXPECT_EQ (shown, (std::vector<bool> { true, false }));
    EXPECT_FALSE (window->isVisible());
}

TEST_F (CallRatingTest, AStarLightsItselfAndThoseBeforeIt)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    auto& card = window->getCard();
    window->setVisible (true);

    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE (card.isStarLit (i));

    for (int twice = 0; twice < 2; ++twice)
    {
        card.getStar (2).triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (card.rating.get(), 3);

        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (card.isStarLit (i), i < 3) << i;
    }

    EXPECT_EQ (card.getBounds(), juce::Rectangle<int> ((889 - 780) / 2, (649 - 421) / 2, 780, 421));
    EXPECT_EQ (card.getStar (0).getBounds(), juce::Rectangle<int> ((780 - 46) / 2 - 128, 243 + 8, 46, 42));
    EXPECT_EQ (card.getDismissButton().getBounds(), juce::Rectangle<int> (396, 332, 231, 58));
    EXPECT_TRUE (renderOnPanel (*window, "call-rating-three-stars.png").existsAsFile());
}
