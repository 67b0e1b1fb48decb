#include "model/ConsoleIds.h"
#include "model/SyncProperty.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/InputGainSetup.h"
#include "ui/toolkit/widgets/ShowSelectButton.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;

TEST (InputGainSetupDisplay, ShowsNothingUntilTheFirstGainThenNumberAndUnit)
{
    InputGainSetup setup;
    setup.setSize (200, 100);
    EXPECT_EQ (setup.getValueText().getText(), "");
    EXPECT_EQ (setup.getCaption().getText(), "Level");

    setup.gain.set (12);
    const auto& text = setup.getValueText();
    EXPECT_EQ (text.getText(), "12dB");
    ASSERT_EQ (text.getNumAttributes(), 2);
    EXPECT_FLOAT_EQ (text.getAttribute (0).font.getHeight(), getFontWithPointHeight (40.0f, false).getHeight());
    EXPECT_EQ (text.getAttribute (0).range, juce::Range<int> (0, 2));
    EXPECT_FLOAT_EQ (text.getAttribute (1).font.getHeight(), getFontWithPointHeight (20.0f, false).getHeight());
    EXPECT_EQ (text.getAttribute (1).colour, getColour (64));
    EXPECT_EQ (text.getJustification(), juce::Justification::centred);
}

TEST (InputGainSetupDisplay, OffsetShowsTwentyTwoMoreAndOnlyAPressAnnouncesTheGainItSet)
{
    InputGainSetup setup;
    setup.setSize (200, 100);
    // The owner steps its gain on each request, as the source blocks do.
    setup.decreaseRequested.connect ([&] { setup.gain.set (setup.gain.get() - 3); });

    // What the device reports is shown, not announced.
    setup.addDisplayOffset.set (true);
    EXPECT_EQ (setup.getValueText().getText(), "22dB");
    setup.gain.set (5);
    EXPECT_EQ (setup.getValueText().getText(), "27dB");
    EXPECT_EQ (setup.getLastAnnouncement(), "");

    // A press announces the gain it set, without the offset.
    testsupport::triggerClickAndDrain (setup.getDecreaseButton());
    EXPECT_EQ (setup.getValueText().getText(), "24dB");
    EXPECT_EQ (setup.getLastAnnouncement(), "2dB");

    // The same gain again changes nothing.
    setup.addDisplayOffset.set (false);
    EXPECT_EQ (setup.getValueText().getText(), "2dB");
    setup.gain.set (2);
    EXPECT_EQ (setup.getValueText().getText(), "2dB");
}

TEST (InputGainSetupDisplay, ButtonsOnlyRequestAndTheLayoutSplitsTheStrip)
{
    InputGainSetup setup;
    setup.setSize (200, 100);

    EXPECT_EQ (setup.getCaption().getBounds(), juce::Rectangle<int> (0, 0, 200, 28));
    EXPECT_EQ (setup.getDecreaseButton().getBounds(), juce::Rectangle<int> (36, 28, 14, 72));
    EXPECT_EQ (setup.getIncreaseButton().getBounds().getRight(), 164);
    EXPECT_NEAR (setup.getValueArea().getX(), 36.0f + 14.464f, 1e-3f);
    EXPECT_NEAR (setup.getValueArea().getRight(), 164.0f - 14.464f, 1e-3f);
    EXPECT_EQ (setup.getDecreaseButton().getDescription(), "Decrease gain");
    EXPECT_EQ (setup.getIncreaseButton().getDescription(), "Increase gain");

    int down = 0, up = 0;
    setup.decreaseRequested.connect ([&] { ++down; });
    setup.increaseRequested.connect ([&] { ++up; });

    setup.getDecreaseButton().triggerClick();
    setup.getIncreaseButton().triggerClick();
    setup.getIncreaseButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return down == 1 && up == 2; }));
    EXPECT_EQ (setup.gain.value, 0);
}

//==============================================================================
namespace
{
    struct ShowSelectFixture : public ::testing::Test
    {
        ShowSelectFixture()
        {
            console.sendFullState();
            console.dispatchPendingMessages();
        }

        void deviceSets (const juce::Identifier& property, const juce::String& value)
        {
            findChildWithIndex (console.deviceTree, ids::CURRENTSHOW, 0).setProperty (property, value, nullptr);
        }

        peers::SimulatedConsoleTree console;
        SyncProperty<juce::String> showName { &console, { ids::CURRENTSHOW }, ids::currentShowName, juce::String() };
        SyncProperty<juce::String> otherName { &console, { ids::CURRENTSHOW }, ids::currentShowUUID, juce::String() };
    };
}

TEST_F (ShowSelectFixture, LabelFollowsTheShowNameOnly)
{
    ShowSelectButton button (showName);
    otherName.addListener (&button);
    EXPECT_EQ (button.getName(), "Current Show");
    EXPECT_EQ (button.getLabel().getText(), "");

    deviceSets (ids::currentShowName, "Morning Show");
    EXPECT_EQ (button.getLabel().getText(), "Morning Show");
    EXPECT_EQ (button.getDescription(), "Current Show Morning Show");

    deviceSets (ids::currentShowUUID, "Studio A");
    EXPECT_EQ (button.getLabel().getText(), "Morning Show");

    // Clicks toggle; the menu is the owner's to show.
    button.triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return button.getToggleState(); }));

    juce::PopupMenu::MenuItemIterator items (button.getMenu());
    juce::StringArray texts;
    juce::Array<int> itemIds;

    while (items.next())
    {
        texts.add (items.getItem().isSeparator ? "-" : items.getItem().text);
        itemIds.add (items.getItem().itemID);
    }

    EXPECT_EQ (texts, (juce::StringArray { "EDIT_SHOW", "-", "CHANGE_SHOW...", "-", "MANAGE_SHOWS" }));
    EXPECT_EQ (itemIds, (juce::Array<int> { 1, 0, 2, 0, 3 }));
    otherName.removeListener (&button);
}

TEST_F (ShowSelectFixture, RightFivePercentStaysFree)
{
    ShowSelectButton button (showName);
    button.setSize (300, 40);
    EXPECT_EQ (button.getIconArea(), juce::Rectangle<int> (285, 0, 15, 40));
    EXPECT_EQ (button.getLabel().getBounds(), juce::Rectangle<int> (0, 0, 285, 40));
    EXPECT_FLOAT_EQ (button.getLabel().getFont().getHeight(), getFontWithPointHeight (28.0f, false).getHeight());
}
