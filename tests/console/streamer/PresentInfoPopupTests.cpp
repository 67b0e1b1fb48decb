#include "console/streamer/PresentInfoPopup.h"

#include "console/streamer/StreamerConsoleTest.h"

namespace presentInfoPopupTests
{
    using namespace streamertest;

    namespace
    {
        /** The pop-up as the shell builds it: over the main window, its visibility driven by the
            shell's presentation-information signal. */
        struct PresentInfoTest : public StreamerConsoleTest
        {
            std::unique_ptr<PresentInfoPopup> makePopup()
            {
                auto popup = std::make_unique<PresentInfoPopup> (pagesAccessible, presentationInfoRequested, plektra()->presenterSoftwareSync);
                connection = presentationInfoRequested.connect ([p = popup.get()] (bool b) { p->visibilityRequest (b); });
                popup->setSize (1000, 649);
                return popup;
            }

            juce::var consoleSoftware() const { return console.getProperty ({ ids::SYSTEM }, -1, ids::presenterSoftware); }

            Property<bool> pagesAccessible { true };
            sigslot::signal_st<bool> presentationInfoRequested;
            sigslot::scoped_connection connection;
        };
    }

    TEST_F (PresentInfoTest, TheChooserWritesOnlyTheUsersChoiceAndShowsTheConsolesValue)
    {
        // A value this application does not know survives the pop-up being built.
        console.setProperty ({ ids::SYSTEM }, -1, ids::presenterSoftware, 7);
        settle();
        auto popup = makePopup();
        auto& comp = popup->content;
        testsupport::runMessageLoopFor (200ms);
        EXPECT_EQ (consoleSoftware(), juce::var (7));
        EXPECT_TRUE (received (ids::presenterSoftware).empty());
        EXPECT_EQ (comp.applicationChooser.getSelectedId(), 1);
        EXPECT_EQ (comp.startKeyLabel.getText(), "(F5)");

        // The console's own value is shown and not written back.
        console.setProperty ({ ids::SYSTEM }, -1, ids::presenterSoftware, 3);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return comp.applicationChooser.getSelectedId() == 4; }));
        EXPECT_EQ (comp.startKeyLabel.getText(), "(Ctrl+F5)");
        testsupport::runMessageLoopFor (200ms);
        EXPECT_TRUE (received (ids::presenterSoftware).empty());

        // The user's choice is written once.
        comp.applicationChooser.setSelectedId (2, juce::sendNotificationSync);
        EXPECT_EQ (comp.startKeyLabel.getText(), "(Opt+Cmd+p)");
        waitUntilSent();
        EXPECT_EQ (consoleSoftware(), juce::var (1));
        EXPECT_EQ (received (ids::presenterSoftware).size(), 1u);
        EXPECT_EQ (comp.applicationChooser.getSelectedId(), 2);
    }

    TEST_F (PresentInfoTest, ShowingItClearsThePagesFlagAndTheCloseButtonAndEscapeSetItAgain)
    {
        auto popup = makePopup();
        EXPECT_FALSE (popup->isVisible());

        for (int way = 0; way < 2; ++way)
        {
            presentationInfoRequested (true);
            EXPECT_TRUE (popup->isVisible());
            EXPECT_FALSE (pagesAccessible.get());

            if (way == 0)
                popup->content.closeButton.triggerClick();
            else
                static_cast<juce::Component&> (*popup).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

            testsupport::drainMessageLoop();
            EXPECT_FALSE (popup->isVisible()) << way;
            EXPECT_TRUE (pagesAccessible.get()) << way;
        }
    }

    TEST_F (PresentInfoTest, LaysOutThePictureTheBoxesAndTheChooser)
    {
        console.setProperty ({ ids::SYSTEM }, -1, ids::presenterSoftware, 1);
        settle();
        auto popup = makePopup();
        auto& comp = popup->content;
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return comp.applicationChooser.getSelectedId() == 2; }));

        EXPECT_EQ (comp.getBounds(), juce::Rectangle<int> ((1000 - 703) / 2, (649 - 500) / 2, 703, 500));
        EXPECT_EQ (comp.pictureBounds, juce::Rectangle<int> (152, 141, 321, 261));
        EXPECT_EQ (comp.closeButton.getBounds(), juce::Rectangle<int> (14, 14, 27, 27));
        EXPECT_EQ (comp.title.getBounds(), juce::Rectangle<int> (191, 0, 321, 92));
        EXPECT_EQ (comp.boxes[PresentInfoComp::startBox], juce::Rectangle<float> (285, 92, 133, 40));

        for (auto box : { PresentInfoComp::closeBox, PresentInfoComp::blankBlackBox, PresentInfoComp::blankWhiteBox, PresentInfoComp::nextBox })
            EXPECT_EQ (comp.boxes[box].getX(), 491.0f) << box;

        EXPECT_EQ (comp.boxes[PresentInfoComp::closeBox].getY(), 177.0f);
        EXPECT_EQ (comp.boxes[PresentInfoComp::nextBox].getY(), 344.0f);

        for (auto box : { PresentInfoComp::muteBox, PresentInfoComp::disableCameraBox, PresentInfoComp::previousBox })
            EXPECT_EQ (comp.boxes[box].getY(), 411.0f) << box;

        EXPECT_EQ (comp.boxes[PresentInfoComp::previousBox].getX(), 343.0f);
        EXPECT_EQ (comp.markers[PresentInfoComp::startBox], juce::Point<float> (350, 202));
        EXPECT_EQ (comp.connectorEnds[PresentInfoComp::startBox], juce::Point<float> (350, 132));
        EXPECT_EQ (comp.connectorEnds[PresentInfoComp::closeBox], juce::Point<float> (491, 202));
        EXPECT_EQ (comp.startLabel.getBounds(), juce::Rectangle<int> (285, 92, 133, 20));
        EXPECT_EQ (comp.startKeyLabel.getText(), "(Opt+Cmd+p)");
        EXPECT_EQ (comp.applicationChooser.getBounds(), juce::Rectangle<int> (513, 450, 136, 22));
        EXPECT_EQ (comp.modeLabel.getBounds(), juce::Rectangle<int> (463, 454, 50, 15));

        popup->setVisible (true);
        renderOnPage (*popup, "present-info-popup.png");
    }
}
