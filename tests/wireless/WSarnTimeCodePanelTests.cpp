// The SARN receiver's time-code panel on its own: the position text of each frame rate and
// where its rows sit.

#include "wireless/WSarnSettings.h"

#include <gtest/gtest.h>

TEST (WSarnTimeCodePanel, ThePositionReadsInTheFramesOfItsRateWithASemicolonForDropFrame)
{
    struct Case
    {
        int rate;
        juce::uint32 samples;
        const char* rateText;
        const char* text;
    };

    for (auto c : { Case { 0, 48048, "23.98 fps", "00:00:01:00" }, Case { 1, 2000 * 5, "24 fps", "00:00:00:05" },
                    Case { 2, 48000 * 3661 + 1920 * 3, "25 fps", "01:01:01:03" }, Case { 3, 0, "29.97(DF) fps", "00:00:00;00" },
                    Case { 3, 1602, "29.97(DF) fps", "00:00:00;01" }, Case { 4, 1602, "29.97 fps", "00:00:00:01" },
                    Case { 5, 48000, "30 fps", "00:00:01:00" } })
    {
        SCOPED_TRACE (c.rate);
        EXPECT_EQ (WSarnSettings::TimeCodePanel::frameRateText (c.rate), c.rateText);
        EXPECT_EQ (WSarnSettings::TimeCodePanel::positionText (c.samples, c.rate), c.text);
    }

    EXPECT_EQ (WSarnSettings::TimeCodePanel::frameRateText (6), "");

    // The panel keeps its hidden text up to date with both values.
    WSarnSettings::TimeCodePanel panel;
    EXPECT_EQ (panel.getPositionText().getText(), "00:00:00:00");
    panel.frameRate.set (WirelessDeviceTypes::Fps24);
    panel.position.set (48000);
    EXPECT_EQ (panel.getPositionText().getText(), "00:00:01:00");
    panel.frameRate.set (WirelessDeviceTypes::Fps29_97DropFrame);
    EXPECT_EQ (panel.getFrameRateBox().getSelectedId(), 4);
    EXPECT_TRUE (panel.getPositionText().getText().contains (";"));
    EXPECT_FALSE (panel.getPositionText().isVisible());
}

TEST (WSarnTimeCodePanel, ItsThreeRowsSitUnderEachOther)
{
    WSarnSettings::TimeCodePanel panel;
    panel.setSize (889, WSarnSettings::TimeCodePanel::panelHeight);

    EXPECT_EQ (panel.getTitle().getBounds(), juce::Rectangle<int> (0, 22, 192, 30));
    EXPECT_EQ (panel.getOnOffToggle().getBounds(), juce::Rectangle<int> (205, 24, 46, 26));
    EXPECT_EQ (panel.getModesButton().getBounds(), juce::Rectangle<int> (271, 22, 150, 30));
    EXPECT_EQ (panel.getFrameRateBox().getBounds(), juce::Rectangle<int> (205, 77, 113, 29));
    EXPECT_EQ (panel.getRealTimeToggle().getBounds(), juce::Rectangle<int> (205, 139, 46, 26));
    EXPECT_EQ (panel.getResetButton().getBounds(), juce::Rectangle<int> (279, 138, 28, 28));
    EXPECT_EQ (panel.getResetLabel().getBounds(), juce::Rectangle<int> (317, 138, 889 - 317, 28));

    // Narrower than its rows: nothing reaches past the edge.
    panel.setSize (300, 100);

    for (auto* c : panel.getChildren())
        EXPECT_TRUE (panel.getLocalBounds().contains (c->getBounds()) || c->getBounds().isEmpty());
}
