// The windows below a closed, hidden or moved window are told to repaint what it uncovered
// (on X11, JUCE leaves those exposures unread until more input comes). Needs a display.

#include "support/NeedsDisplay.h"
#include "support/RepaintRecorder.h"
#include "ui/toolkit/dialogs/UncoveredAreaRepainter.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    struct UncoveredAreas : public ::testing::Test
    {
        void SetUp() override
        {
            VELMARO_SKIP_WITHOUT_DISPLAY();

            below.setBounds (100, 100, 600, 400);
            below.addToDesktop (0);
            below.setVisible (true);
            over.setBounds (300, 200, 200, 100);
            over.addToDesktop (0);
            over.setVisible (true);
            repainter.check();
            recorder = &testsupport::RepaintRecorder::attachTo (below);
        }

        void TearDown() override
        {
            over.removeFromDesktop();
            below.removeFromDesktop();
        }

        juce::Component below, over;
        UncoveredAreaRepainter repainter;
        testsupport::RepaintRecorder* recorder = nullptr;
    };
}

TEST_F (UncoveredAreas, TheWindowBelowRepaintsWhatAClosedHiddenOrMovedWindowLeft)
{
    struct Case
    {
        const char* what;
        std::function<void (juce::Component&)> change;
        juce::Rectangle<int> repainted;   // in the lower window's own coordinates; empty: none
    };

    const Case cases[] {
        { "nothing changes", [] (juce::Component&) {}, {} },
        { "moved right by 50: the strip it left", [] (juce::Component& w) { w.setTopLeftPosition (350, 200); }, { 200, 100, 50, 100 } },
        { "hidden", [] (juce::Component& w) { w.setVisible (false); }, { 200, 100, 200, 100 } },
        { "closed", [] (juce::Component& w) { w.removeFromDesktop(); }, { 200, 100, 200, 100 } },
    };

    for (const auto& c : cases)
    {
        // Each case starts with the window over the other, as the repainter last saw it.
        if (! over.isOnDesktop())
            over.addToDesktop (0);

        over.setBounds (300, 200, 200, 100);
        over.setVisible (true);
        repainter.check();
        recorder->clear();

        c.change (over);
        repainter.check();

        EXPECT_EQ (recorder->getUnion(), c.repainted) << c.what;
        EXPECT_EQ (recorder->wholeRepaints, 0) << c.what;
    }

    // Once gone it is forgotten: nothing more is repainted.
    recorder->clear();
    repainter.check();
    EXPECT_TRUE (recorder->isEmpty());
}
