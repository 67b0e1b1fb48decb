// The small controls of the channel processing page: tabs, the add-preset button, the bypass
// and advanced switches, the name bubble and the basic knob.

#include "console/processing/page/ProcessingTabs.h"
#include "console/setup/ConfigRotarySlider.h"
#include "support/AnnouncementLog.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/RepaintRecorder.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    using testsupport::AnnouncementLog;
}

TEST (ProcessingTabs, ATabFollowsTheModeAndASameModeRepaintsNothing)
{
    Property<SrcProcMode> mode { srcProcProcessing };
    BasicTab effects (1, mode);
    effects.setBounds (0, 0, 100, 46);
    effects.setVisible (true);
    auto& recorder = testsupport::RepaintRecorder::attachTo (effects);

    EXPECT_FALSE (effects.selected);
    mode.set (srcProcEffects);
    EXPECT_TRUE (effects.selected);
    EXPECT_EQ (effects.getLabel().findColour (juce::Label::textColourId), getColour (65));
    EXPECT_FALSE (recorder.isEmpty());

    recorder.clear();
    mode.set (srcProcEffects);
    EXPECT_TRUE (recorder.isEmpty());

    mode.set (srcProcPresets);
    EXPECT_FALSE (effects.selected);
    EXPECT_EQ (effects.getLabel().findColour (juce::Label::textColourId), getColour (64));
    EXPECT_EQ (BasicTab::textFor (7), "");
}

TEST (ProcessingTabs, TheProcessingTabsCornersAndSelectionFollowTheSource)
{
    struct Case
    {
        int source;
        int style;
        bool selectedInModeZero;
    };

    // A lone processing tab (digital sources other than the pads) is never drawn selected.
    for (auto c : { Case { 9, 0, false }, Case { 7, 0, false }, Case { 15, 0, false }, Case { 16, 2, true }, Case { 18, 2, true },
                    Case { 0, 1, true }, Case { 11, 1, true }, Case { -1, 1, true } })
    {
        Property<SrcProcMode> mode { srcProcProcessing };
        Property<InputSourceType> source { (InputSourceType) c.source };
        ProcessingTab tab (mode, source);
        EXPECT_EQ (tab.style, c.style) << c.source;
        EXPECT_EQ (tab.selected, c.selectedInModeZero) << c.source;

        mode.set (srcProcEffects);
        EXPECT_FALSE (tab.selected);
    }

    // The source changing alone restyles the tab.
    Property<SrcProcMode> mode { srcProcProcessing };
    Property<InputSourceType> source { (InputSourceType) 0 };
    ProcessingTab tab (mode, source);
    source.set ((InputSourceType) 17);
    EXPECT_EQ (tab.style, 2);
}

TEST (ProcessingTabs, ThePresetsTabBecomesABackArrowWhileThePresetsShow)
{
    Property<SrcProcMode> mode { srcProcProcessing };
    PresetsTab tab (mode);
    tab.setSize (171, 46);

    EXPECT_EQ (tab.style, 4);
    EXPECT_TRUE (tab.getLabel().isVisible());
    EXPECT_EQ (tab.getDescription(), "Presets");
    EXPECT_EQ (tab.getIconArea(), juce::Rectangle<int> (74, 11, 23, 23));

    mode.set (srcProcPresets);
    EXPECT_FALSE (tab.getLabel().isVisible());
    EXPECT_EQ (tab.getDescription(), "Back to processing");
    EXPECT_FALSE (tab.selected);

    mode.set (srcProcProcessing);
    EXPECT_EQ (tab.getDescription(), "Presets");
}

TEST (ProcessingTabs, OutlinesRoundTheCornersOfTheirStyle)
{
    GoToTab link ("More Effects on NIMBO Pads");
    link.setSize (100, 40);
    EXPECT_EQ (link.style, 3);

    // Rounded corners leave their very corner pixel outside the outline.
    struct Case
    {
        int style;
        bool topLeft, topRight, bottomLeft, bottomRight;
    };

    for (auto c : { Case { 0, true, true, false, false }, Case { 1, true, false, false, false }, Case { 2, false, true, false, false },
                    Case { 3, false, false, true, true }, Case { 4, false, false, true, false }, Case { 5, false, false, false, true } })
    {
        link.style = c.style;
        const auto outline = link.makeOutline();
        EXPECT_EQ (! outline.contains (0.3f, 0.3f), c.topLeft) << c.style;
        EXPECT_EQ (! outline.contains (99.7f, 0.3f), c.topRight) << c.style;
        EXPECT_EQ (! outline.contains (0.3f, 39.7f), c.bottomLeft) << c.style;
        EXPECT_EQ (! outline.contains (99.7f, 39.7f), c.bottomRight) << c.style;
    }

    link.style = 9;
    EXPECT_TRUE (link.makeOutline().isEmpty());
}

TEST (ProcessingBypassSwitch, AClickInvertsActiveAndAnnouncesOnlyWhileShowing)
{
    AnnouncementLog log;
    sigslot::signal_st<> pressed;
    int presses = 0;
    sigslot::scoped_connection c = pressed.connect ([&] { ++presses; });

    ProcessingBypassButtonVL bypass (pressed);
    bypass.setSize (114, 46);
    EXPECT_EQ (bypass.getSwitch().getBounds(), juce::Rectangle<int> (0, 0, 29, 46));
    EXPECT_EQ (bypass.getLabel().getText(), "Processing");

    bypass.active.set (true);
    bypass.getSwitch().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_FALSE (bypass.active.get());
    EXPECT_TRUE (log.texts.isEmpty());   // not on screen

    juce::Component parent;
    parent.setSize (200, 100);
    parent.addAndMakeVisible (bypass);
    parent.addToDesktop (0);
    parent.setVisible (true);

    if (parent.isShowing())
    {
        bypass.active.set (true);
        bypass.active.set (false);
        EXPECT_EQ (log.texts, juce::StringArray ({ "Processing Active", "Processing Bypassed" }));
    }

    parent.removeFromDesktop();

    // A press on the switch or the label is a press on the page.
    testsupport::click (bypass);
    EXPECT_EQ (presses, 1);
}

TEST (AdvancedSwitch, ShowsTheFlagAndShrinksFromTheRight)
{
    Property<bool> flag { false };
    AdvancedToggleButton toggle (flag);
    EXPECT_EQ (toggle.getIndicatorColour(), getColour (107));
    EXPECT_EQ (toggle.getDescription(), "Advanced Processing Toggle: Basic Processing Mode Active");

    flag.set (true);
    EXPECT_EQ (toggle.getIndicatorColour(), getColour (105));
    EXPECT_EQ (toggle.getDescription(), "Advanced Processing Toggle: Advanced Processing Mode Active");

    struct Case
    {
        int width;
        juce::Rectangle<int> indicator, text;
    };

    for (auto c : { Case { 80, { 38, 18, 10, 10 }, { 0, 0, 28, 46 } }, Case { 36, { 0, 18, 4, 10 }, { 0, 0, 0, 46 } },
                    Case { 20, { 0, 18, 0, 10 }, { 0, 0, 0, 46 } } })
    {
        toggle.setSize (c.width, 46);
        EXPECT_EQ (toggle.getIndicatorArea(), c.indicator) << c.width;
        EXPECT_EQ (toggle.getTextArea(), c.text) << c.width;
    }

    // With room, the word is whole: its area ends 10 pixels left of the lamp and is at least
    // 52 pixels wide, wider when the word needs it.
    toggle.setSize (171, 46);
    EXPECT_EQ (toggle.getIndicatorArea(), juce::Rectangle<int> (129, 18, 10, 10));
    const auto text = toggle.getTextArea();
    EXPECT_EQ (text.getRight(), 119);
    EXPECT_GE (text.getWidth(), 52);
    EXPECT_GE ((float) text.getWidth(), getFontWithPointHeight (15.0f, false).getStringWidthFloat ("Advanced"));
}

TEST (BubbleTag, ShortTextsTakeTheMinimumSizeAndTheMarkSitsAboveTheText)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    for (bool mark : { false, true })
    {
        BubbleTag bubble ("EQ", mark);
        int w = 0, h = 0;
        bubble.getContentSize (w, h);
        EXPECT_EQ (w, 77);
        EXPECT_GE (h, 30);

        bubble.setPosition (juce::Rectangle<int> (200, 200, 1, 1), 9, 9);
        EXPECT_GT (bubble.getWidth(), 0);

        if (mark)
        {
            EXPECT_EQ (bubble.getMarkArea(), juce::Rectangle<int> (w / 2 - 30, (h / 2) / 2 - 3, 61, 7));
            EXPECT_EQ (bubble.getTextImageArea().getCentreY(), h / 2 + (h - h / 2 - 6) / 2);
        }
        else
        {
            EXPECT_EQ (bubble.getTextImageArea().getCentre(), juce::Point<int> (w / 2, h / 2));
        }
    }

    BubbleTag wide ("A rather long processor name", false);
    int w = 0, h = 0;
    wide.getContentSize (w, h);
    EXPECT_GT (w, 77);
}

TEST (ConfigRotarySlider, TheByteValueAndTheKnobFollowEachOther)
{
    ConfigRotarySlider knob (0);
    knob.setRange (0.0, 100.0, 0.0);
    knob.setSize (85, 85);

    int changes = 0;
    sigslot::scoped_connection c = knob.value.changed.connect ([&] (unsigned char) { ++changes; });

    // Positions are truncated.
    knob.getSlider().setValue (99.9, juce::sendNotificationSync);
    EXPECT_EQ (knob.value.get(), 99);
    EXPECT_EQ (changes, 1);

    // The value moves the knob (asynchronously); the knob's echo changes nothing.
    knob.value.set (40);
    testsupport::drainMessageLoop();
    EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 40.0);
    EXPECT_EQ (changes, 2);

    knob.value.set (40);
    testsupport::drainMessageLoop();
    EXPECT_EQ (changes, 2);
    EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 40.0);

    // A console value beyond the range shows at its end and is not written back.
    knob.value.set (180);
    testsupport::drainMessageLoop();
    EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 100.0);
    EXPECT_EQ (knob.value.get(), 180);
    EXPECT_EQ (changes, 3);
    knob.getSlider().setValue (70.0, juce::sendNotificationSync);
    EXPECT_EQ (knob.value.get(), 70) << "a turn of the knob still writes";
    EXPECT_EQ (changes, 4);

    // A full clockwise turn from the bottom, no text box; the picture lets clicks through.
    EXPECT_EQ (knob.getSlider().getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_FLOAT_EQ (knob.getSlider().getRotaryParameters().startAngleRadians, juce::MathConstants<float>::pi);
    bool self = true, children = true;
    knob.getOverlay().getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
}

TEST (ConfigRotarySlider, ThePictureScalesByItsLongerSideAndSitsInTheCentre)
{
    // None of the three pictures is taller than wide: each scales by the box's width.
    ConfigRotarySlider depth (0), sparkle (1), punch (2);

    for (auto* k : { &depth, &sparkle, &punch })
        k->setSize (100, 60);

    EXPECT_FLOAT_EQ (depth.getOverlay().getScale(), 42.0f / 35.0f);
    EXPECT_FLOAT_EQ (sparkle.getOverlay().getScale(), 42.0f / 33.0f);
    EXPECT_FLOAT_EQ (punch.getOverlay().getScale(), 42.0f / 26.0f);
    EXPECT_EQ (depth.getOverlay().getPictureArea().getCentre(), juce::Point<float> (50.0f, 30.0f));
    EXPECT_FLOAT_EQ (depth.getOverlay().getPictureArea().getWidth(), 42.0f);
}
