#include "console/setup/AudioSetupFixtures.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;
using testsupport::runMessageLoopUntil;

namespace
{
    std::array<bool, 7> carrying (std::initializer_list<int> sources)
    {
        std::array<bool, 7> a {};

        for (auto s : sources)
            a[(size_t) s] = true;

        return a;
    }

    const juce::String secondLine = "\nRe-assigning will unpair any associated wireless TX devices.";
}

TEST (AudioSetupLinks, TheLinkQuestionNamesWhatIsInTheWayAndTargetsTheFirst)
{
    struct Case
    {
        int link;
        std::array<bool, 7> carried;
        juce::String title;
        std::vector<int> conflicts;
    };

    const std::vector<Case> cases {
        { 0, carrying ({ 1 }), "Input 2 is already assigned.", { 1 } },
        { 0, carrying ({ 0, 1 }), "Input 1 and Input 2 are already assigned.", { 0, 1 } },
        { 0, carrying ({ 0, 5 }), "Input 1 and Inputs 2 + 3 are already assigned.", { 0, 5 } },
        { 0, carrying ({ 5 }), "Inputs 2 + 3 are already assigned.", { 5 } },
        { 1, carrying ({ 4, 6 }), "Inputs 1 + 2 and Inputs 3 + 4 are already assigned.", { 4, 6 } },
        { 1, carrying ({ 2 }), "Input 3 is already assigned.", { 2 } },
        { 1, carrying ({ 1, 2 }), "Input 2 and Input 3 are already assigned.", { 1, 2 } },
        { 2, carrying ({ 2, 3 }), "Input 3 and Input 4 are already assigned.", { 2, 3 } },
        { 2, carrying ({ 3 }), "Input 4 is already assigned.", { 3 } },
        { 2, carrying ({ 5, 3 }), "Inputs 2 + 3 and Input 4 are already assigned.", { 3, 5 } },
    };

    for (const auto& c : cases)
    {
        const auto request = AudioSetup::makeLinkRequest (c.link, c.carried, { channelNotLinked, channelNotLinked, channelLinked });
        EXPECT_EQ (request.message, c.title + secondLine) << c.title;
        EXPECT_EQ (request.conflicts, c.conflicts) << c.title;
    }

    // Nothing in the way: no question; the new states keep the unrelated link.
    const auto free0 = AudioSetup::makeLinkRequest (0, carrying ({ 2, 3, 6 }), { channelNotLinked, channelLinked, channelLinked });
    EXPECT_TRUE (free0.conflicts.empty());
    EXPECT_TRUE (free0.message.isEmpty());
    EXPECT_EQ (free0.newStates, (ChannelLinkStates { channelLinked, channelNotLinked, channelLinked }));
    EXPECT_EQ (AudioSetup::makeLinkRequest (1, {}, { channelLinked, channelNotLinked, channelLinked }).newStates,
               (ChannelLinkStates { channelNotLinked, channelLinked, channelNotLinked }));
    EXPECT_EQ (AudioSetup::makeLinkRequest (2, {}, { channelLinked, channelLinked, channelNotLinked }).newStates,
               (ChannelLinkStates { channelLinked, channelNotLinked, channelLinked }));
}

TEST (AudioSetupFirmware, TheCallRowNeedsFirmwareOneSixOrLater)
{
    for (auto [text, enabled] : std::vector<std::pair<juce::String, bool>> {
             { "", false }, { "1.5.9", false }, { "1.6.0", true }, { "2.0.1", true }, { "garbage", false }, { "1.6", false } })
        EXPECT_EQ (AudioSetup::firmwareHasCallSources (text), enabled) << text;
}

TEST_F (AudioSetupTreeTest, TheRingloRowFollowsTheFirmwareVersion)
{
    buildMain();

    for (auto [text, shown] : std::vector<std::pair<juce::String, bool>> { { "", false }, { "1.5.9", false }, { "1.6.0", true } })
    {
        consoleSets (ids::SYSTEM, 0, ids::systemFirmwareVersion, text);

        for (int s = 16; s <= 18; ++s)
        {
            auto* tile = page->getTile (s);
            EXPECT_EQ (tile->isVisible(), shown) << text << " " << s;
            EXPECT_EQ (tile->getBounds().isEmpty(), ! shown) << text << " " << s;
        }
    }

    // 1000 x 600: three 78-wide tiles in a centred band of 280, below rows 1 and 2.
    EXPECT_EQ (page->getTile (16)->getBounds(), juce::Rectangle<int> (360, 480, 78, 71));
    EXPECT_EQ (page->getTile (18)->getBounds(), juce::Rectangle<int> (562, 480, 78, 71));
    EXPECT_EQ (page->hint.getBounds(), juce::Rectangle<int> (0, 551, 1000, 49));
}

TEST_F (AudioSetupTreeTest, TheMainPagePlacesStripsTilesAndLinksWhereTheLayoutSays)
{
    buildMain();

    const int stripX[] { 104, 190, 276, 362, 448, 534, 641, 727, 813 };

    for (int c = 0; c < 9; ++c)
    {
        EXPECT_TRUE (page->getStrip (c)->isVisible()) << c;
        EXPECT_EQ (page->getStrip (c)->getBounds(), juce::Rectangle<int> (stripX[c], 0, 78, 220)) << c;
    }

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (page->getTile (i)->getBounds(), juce::Rectangle<int> (294 + i * 111, 240, 78, 120)) << i;

    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ (page->getLinkButton (k)->getBounds(), juce::Rectangle<int> (294 + k * 111 + 81, 288, 27, 20)) << k;
        EXPECT_EQ (page->getTile (4 + k)->getBounds(), juce::Rectangle<int> (294 + k * 111, 240, 189, 120)) << k;
        EXPECT_FALSE (page->getTile (4 + k)->isVisible());
    }

    // Row 2 outside the multi modes: a centred band of 482.
    const std::vector<std::pair<int, int>> row2 { { 10, 259 }, { 7, 360 }, { 8, 461 }, { 9, 562 }, { 11, 663 } };

    for (auto [source, x] : row2)
        EXPECT_EQ (page->getTile (source)->getBounds(), juce::Rectangle<int> (x, 360, 78, 120)) << source;

    for (int s = 12; s <= 15; ++s)
    {
        EXPECT_FALSE (page->getTile (s)->isVisible()) << s;
        EXPECT_TRUE (page->getTile (s)->getBounds().isEmpty()) << s;
    }

    // Tile insides: name, card and bar; the chat card's icon is 22 x 24, centred.
    auto* chat = page->getTile (8);
    EXPECT_TRUE (chat->nameLabel.isVisible());
    EXPECT_EQ (chat->nameLabel.getText(), "Chat");
    EXPECT_EQ (chat->dragCard->getBounds(), juce::Rectangle<int> (0, 22, 78, 71));
    EXPECT_EQ (chat->getBarArea(), juce::Rectangle<int> (0, 98, 78, 5));
    EXPECT_EQ (chat->dragCard->getIconArea(), juce::Rectangle<int> (28, 23, 22, 24));
    EXPECT_EQ (page->getTile (7)->nameLabel.getText(), "USB 1");
    EXPECT_FALSE (page->getTile (0)->nameLabel.isVisible());
    EXPECT_EQ (page->getTile (0)->dragCard->getDescription(), "COMBO1");
}

TEST_F (AudioSetupTreeTest, OutputMultiModeGivesGameMusicAAndBTheirNarrowTiles)
{
    buildMain();

    for (int mode : { 3, 4, 5, 0, 2 })
    {
        consoleSets (ids::OUTPUT, 0, ids::outputMultiMode, mode);
        const bool multi = mode >= 3;

        for (int s = 12; s <= 15; ++s)
            EXPECT_EQ (page->getTile (s)->isVisible(), multi) << mode << " " << s;

        if (! multi)
        {
            EXPECT_EQ (page->getTile (8)->getBounds(), juce::Rectangle<int> (461, 360, 78, 120));
            continue;
        }

        // From x = 100: Bluetooth, USB 1, chat, game, music, A, B, USB 2, pads.
        const std::vector<std::tuple<int, int, int>> row2 {
            { 10, 100, 78 },
            { 7, 220, 78 },
            { 8, 321, 46 },
            { 12, 375, 46 },
            { 13, 429, 46 },
            { 14, 483, 46 },
            { 15, 537, 46 },
            { 9, 606, 78 },
            { 11, 707, 78 },
        };

        for (auto [source, x, width] : row2)
            EXPECT_EQ (page->getTile (source)->getBounds(), juce::Rectangle<int> (x, 360, width, 120)) << mode << " " << source;
    }
}

TEST_F (AudioSetupTreeTest, TheCompactPageHidesChannelsFiveAndSixAndOffersThreeInputsWithOneLink)
{
    buildCompact();

    const std::vector<std::pair<int, int>> placed { { 0, 164 }, { 1, 251 }, { 2, 338 }, { 3, 425 }, { 6, 582 }, { 7, 669 }, { 8, 756 } };

    for (auto [c, x] : placed)
    {
        EXPECT_TRUE (page->getStrip (c)->isVisible()) << c;
        EXPECT_EQ (page->getStrip (c)->getBounds(), juce::Rectangle<int> (x, 0, 78, 220)) << c;
    }

    for (int c : { 4, 5 })
        EXPECT_FALSE (page->getStrip (c)->isVisible()) << c;

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (page->getTile (i)->getBounds(), juce::Rectangle<int> (348 + i * 111, 240, 78, 120)) << i;

    EXPECT_FALSE (page->getTile (3)->isVisible());
    EXPECT_TRUE (page->getLinkButton (0)->isVisible());
    EXPECT_FALSE (page->getLinkButton (1)->isVisible());
    EXPECT_FALSE (page->getLinkButton (2)->isVisible());

    // Input 3 is the headset input: a white headset, no number.
    EXPECT_NE (dynamic_cast<SourceDragContainerBrisa*> (page->getTile (2)->dragCard.get()), nullptr);
    setSources ({ 2 });
    EXPECT_TRUE (page->getStrip (0)->hasModeIcon());
    EXPECT_FALSE (page->getStrip (0)->hasNumberIcon());
    EXPECT_TRUE (page->getStrip (0)->getNumberArea().isEmpty());
}

TEST_F (AudioSetupTreeTest, StripsShowTheirSourceNumberTypeAndColourAndNothingWithoutASource)
{
    setSources ({ 2, -1, 4, 7, 57, -1, 9 });
    consoleSets (ids::INPUTSOURCE, 7, ids::inputColour, "ff00b800");
    buildMain();

    auto& input3 = *page->getStrip (0);
    EXPECT_TRUE (input3.hasModeIcon());
    EXPECT_TRUE (input3.hasNumberIcon());
    EXPECT_EQ (input3.getNumberArea(), juce::Rectangle<int> (29, 63, 20, 20));
    EXPECT_TRUE (input3.configureButton->isVisible());

    auto& none = *page->getStrip (1);
    EXPECT_FALSE (none.hasModeIcon());
    EXPECT_EQ (none.getStripColour(), getColour (79));
    EXPECT_FALSE (none.configureButton->isVisible());

    auto& pair = *page->getStrip (2);
    EXPECT_TRUE (pair.hasPairIcons());
    EXPECT_EQ (pair.getPairAreaFirst(), juce::Rectangle<int> (9, 63, 20, 20));
    EXPECT_EQ (pair.getPairAreaSecond(), juce::Rectangle<int> (48, 63, 20, 20));

    auto& usb = *page->getStrip (3);
    EXPECT_TRUE (usb.hasModeIcon());
    EXPECT_EQ (usb.getStripColour(), juce::Colour (0xff00b800));
    EXPECT_EQ (usb.getBodyArea(), juce::Rectangle<int> (0, 46, 78, 133));
    // Centred as the small buttons are: x = (W - 27) / 2, width W - 2x.
    EXPECT_EQ (usb.getConfigureArea(), juce::Rectangle<int> (25, 129, 28, 27));
    EXPECT_EQ (usb.dropTarget.getBounds(), juce::Rectangle<int> (-3, 87, 84, 77));

    // A source the console names that is none of ours: no icon, no record, no gear.
    auto& unknown = *page->getStrip (4);
    EXPECT_FALSE (unknown.hasModeIcon());
    EXPECT_EQ (unknown.getStripColour(), getColour (79));
    EXPECT_FALSE (unknown.configureButton->isVisible());

    // Channels 7 to 9 keep the neutral footer whatever they carry.
    EXPECT_EQ (page->getStrip (6)->getStripColour(), getColour (79));

    // The gear asks for the channel's configuration.
    int requested = -1;
    sigslot::scoped_connection watch = channelConfigRequested.connect ([&] (int c) { requested = c; });
    page->getStrip (3)->configureButton->triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return requested == 3; }));

    // Hovering offers unassign and, on channels 1 to 6, the picker.
    page->getStrip (3)->mouseEnter (testsupport::dragEventAt (*page->getStrip (3), { 5, 5 }, { 5, 5 }));
    EXPECT_TRUE (page->getStrip (3)->unassignButton->isVisible());
    EXPECT_TRUE (page->getStrip (3)->pickerButton->isVisible());
    page->getStrip (6)->mouseEnter (testsupport::dragEventAt (*page->getStrip (6), { 5, 5 }, { 5, 5 }));
    EXPECT_TRUE (page->getStrip (6)->unassignButton->isVisible());
    EXPECT_FALSE (page->getStrip (6)->pickerButton->isVisible());
    page->getStrip (1)->mouseEnter (testsupport::dragEventAt (*page->getStrip (1), { 5, 5 }, { 5, 5 }));
    EXPECT_FALSE (page->getStrip (1)->unassignButton->isVisible());
}

TEST_F (AudioSetupTreeTest, ChannelsSevenToNineKeepTheNeutralFooterWhenTheirSourcesColourComes)
{
    setSources ({ -1, -1, -1, -1, -1, -1, 9, 8 });
    buildMain();

    consoleSets (ids::INPUTSOURCE, 9, ids::inputColour, "ff00b800");
    consoleSets (ids::INPUTSOURCE, 8, ids::inputColour, "ff00daa6");
    EXPECT_EQ (page->getStrip (6)->getStripColour(), getColour (79));
    EXPECT_EQ (page->getStrip (7)->getStripColour(), getColour (79));

    // The tiles of the sources they carry show the colours.
    EXPECT_EQ (page->getTile (9)->getBarColour(), juce::Colour (0xff00b800));
    EXPECT_EQ (page->getTile (8)->getBarColour(), juce::Colour (0xff00daa6));
}

TEST_F (AudioSetupTreeTest, ThePageBuiltOnAnArrivedTreeShowsPairsAndBarsAtOnce)
{
    // A pair on a channel: the page must not show it as two free tiles.
    setSources ({ -1, 5, 7 });
    consoleSets (ids::INPUTSOURCE, 5, ids::inputColour, "ff00daa6");
    console.sent.clear();
    buildMain();

    EXPECT_EQ (page->linkStates.get(), (ChannelLinkStates { channelNotLinked, channelLinked, channelNotLinked }));
    EXPECT_TRUE (page->getTile (5)->isVisible());
    EXPECT_FALSE (page->getTile (1)->isVisible());
    EXPECT_FALSE (page->getTile (2)->isVisible());
    EXPECT_FALSE (page->getLinkButton (1)->isVisible());
    EXPECT_TRUE (page->getTile (5)->isAssigned());
    EXPECT_EQ (page->getTile (5)->getBarColour(), juce::Colour (0xff00daa6));
    EXPECT_EQ (page->getTile (5)->getBarArea(), juce::Rectangle<int> (32, 98, 125, 5));
    EXPECT_TRUE (page->getTile (7)->isAssigned());
    EXPECT_FALSE (page->getTile (9)->isAssigned());
    EXPECT_EQ (page->getTile (9)->getBarColour(), getColour (3));
}

TEST_F (AudioSetupTreeTest, BuildingThePageKeepsColoursTheUserChoseAndFillsOnlyBlankInputs)
{
    consoleSets (ids::INPUTSOURCE, 0, ids::inputColour, "ffff7a00");
    consoleSets (ids::INPUTSOURCE, 1, ids::inputColour, "00000000");
    console.sent.clear();
    buildMain();

    EXPECT_EQ (consoleColour (0), juce::Colour (0xffff7a00));
    EXPECT_EQ (consoleColour (1), juce::Colour (0xff59dd20));
    EXPECT_EQ (consoleColour (2), juce::Colour (0xff00c0e0));
    EXPECT_EQ (consoleColour (3), juce::Colour (0xfffdba0e));
    EXPECT_EQ (consoleColour (7), juce::Colours::black) << "only the four inputs get defaults";
}

TEST_F (AudioSetupTreeTest, ALinkWithNothingInTheWayShowsThePairAtOnceUntilTheNextSourceChange)
{
    buildMain();
    console.sent.clear();

    page->getLinkButton (1)->triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return page->linkStates.get()[1] == channelLinked; }));

    EXPECT_EQ (page->linkStates.get(), (ChannelLinkStates { channelNotLinked, channelLinked, channelNotLinked }));
    EXPECT_FALSE (page->reassignDialog->isVisible());
    EXPECT_FALSE (page->getTile (1)->isVisible());
    EXPECT_FALSE (page->getTile (2)->isVisible());
    EXPECT_FALSE (page->getLinkButton (1)->isVisible());
    EXPECT_TRUE (page->getTile (0)->isVisible());
    EXPECT_TRUE (page->getTile (3)->isVisible());
    EXPECT_TRUE (page->getLinkButton (0)->isVisible());
    EXPECT_TRUE (page->getLinkButton (2)->isVisible());
    EXPECT_TRUE (page->getTile (5)->isVisible());
    EXPECT_EQ (page->getTile (5)->getBounds(), page->getTile (1)->getBounds().getUnion (page->getTile (2)->getBounds()));
    EXPECT_EQ (page->getLinkButton (1)->getCornerSize(), 0.0f);
    EXPECT_TRUE (console.sent.empty());

    // The pair never reached a channel: the next source change turns the link off.
    consoleSets (ids::CHANNEL, 8, ids::channelInputSource, 7);
    EXPECT_EQ (page->linkStates.get(), (ChannelLinkStates { channelNotLinked, channelNotLinked, channelNotLinked }));
    EXPECT_TRUE (page->getTile (1)->isVisible());
    EXPECT_EQ (page->getLinkButton (1)->getCornerSize(), 4.0f);
}

TEST_F (AudioSetupTreeTest, ALinkWithAConflictAsksAndReAssignReleasesBeforeAssigning)
{
    setSources ({ -1, -1, -1, 1 });
    buildMain();

    // Cancel changes nothing.
    page->getLinkButton (0)->triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return page->reassignDialog->isVisible(); }));
    EXPECT_EQ (page->reassignDialog->component->getTitle(), "Input 2 is already assigned." + secondLine);
    EXPECT_FALSE (pagesAccessible.get());
    EXPECT_EQ (page->reassignDialog->getBounds(), page->getLocalBounds());
    EXPECT_TRUE (testsupport::renderToPng (*page, "audio-setup-reassign.png").existsAsFile());

    console.sent.clear();
    page->reassignDialog->component->getSecondButton().triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! page->reassignDialog->isVisible(); }));
    testsupport::drainMessageLoop();
    EXPECT_TRUE (console.sent.empty());
    EXPECT_TRUE (pagesAccessible.get());
    EXPECT_EQ (page->linkStates.get()[0], channelNotLinked);

    // Re-assign: channel 4 is released, then takes the pair.
    std::vector<int> channel3Writes;
    struct Log : juce::ValueTree::Listener
    {
        std::function<void (juce::ValueTree&, const juce::Identifier&)> fn;
        void valueTreePropertyChanged (juce::ValueTree& v, const juce::Identifier& p) override { fn (v, p); }
    } log;
    log.fn = [&] (juce::ValueTree& v, const juce::Identifier& p) {
        if (p == ids::channelInputSource && v == console.deviceNode (ids::CHANNEL, 3))
            channel3Writes.push_back ((int) v[p]);
    };
    console.deviceTree.addListener (&log);

    page->getLinkButton (0)->triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return page->reassignDialog->isVisible(); }));
    page->reassignDialog->component->getFirstButton().triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return consoleSource (3) == 4; }));
    testsupport::drainMessageLoop();
    console.deviceTree.removeListener (&log);

    EXPECT_EQ (channel3Writes, (std::vector<int> { -1, 4 }));
    EXPECT_EQ (page->linkStates.get(), (ChannelLinkStates { channelLinked, channelNotLinked, channelNotLinked }));
    EXPECT_EQ ((int) consoleValue (ids::INPUTSOURCE, 4, ids::inputMicrophoneType), 0);
    EXPECT_TRUE (page->getTile (4)->isVisible());
    EXPECT_FALSE (page->getTile (0)->isVisible());
    // The pair had no colour: it takes the first channel colour nobody uses.
    EXPECT_EQ (consoleColour (4), juce::Colour (0xffdd1919));
}

TEST_F (AudioSetupTreeTest, UnlinkingAPairInUseAsksAndUnlinkingAFreeOneDoesNot)
{
    setSources ({ -1, -1, -1, -1, 4 });
    buildMain();
    ASSERT_TRUE (page->getTile (4)->isVisible());

    std::vector<ReassignDialogVals> requests;
    sigslot::scoped_connection watch = page->reassignRequested.connect ([&] (const ReassignDialogVals& v) { requests.push_back (v); });
    auto* card = dynamic_cast<LinkedChanSource*> (page->getTile (4))->pairCard;
    card->unlinkButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! requests.empty(); }));

    EXPECT_EQ (requests[0].message, "Inputs 1 + 2 are already assigned." + secondLine);
    EXPECT_EQ (requests[0].sourcesToUnassign, std::vector<int> { 4 });
    EXPECT_EQ (requests[0].newSource, 0);
    EXPECT_EQ (requests[0].channel, 4);
    EXPECT_EQ (requests[0].linkStates, (ChannelLinkStates { channelNotLinked, channelNotLinked, channelNotLinked }));
    EXPECT_EQ (page->linkStates.get()[0], channelLinked) << "unchanged until confirmed";
    EXPECT_TRUE (page->reassignDialog->isVisible());

    page->reassignDialog->component->getFirstButton().triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return consoleSource (4) == 0; }));
    testsupport::drainMessageLoop();
    EXPECT_EQ (page->linkStates.get()[0], channelNotLinked);
    EXPECT_TRUE (page->getTile (0)->isVisible());

    // A linked pair on no channel unlinks at once, telling the console nothing.
    page->getLinkButton (2)->triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return page->linkStates.get()[2] == channelLinked; }));
    console.sent.clear();
    requests.clear();
    dynamic_cast<LinkedChanSource*> (page->getTile (6))->pairCard->unlinkButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return page->linkStates.get()[2] == channelNotLinked; }));
    EXPECT_TRUE (requests.empty());
    EXPECT_TRUE (console.sent.empty());
}

TEST_F (AudioSetupTreeTest, DropTargetsTakeOnlyWhatTheyCanUseAndSayWhatADropWillDo)
{
    setSources ({ 7, -1, 3, -1, -1, -1, 10 });
    buildMain();

    struct Case
    {
        int strip;
        juce::String description;
        bool interested;
    };

    const std::vector<Case> cases {
        { 2, "chan_2_3", false },   // onto itself
        { 0, "USB1Main", false },   // already carried
        { 1, "USB1Main", true },
        { 1, "chan_0_7", true },
        { 1, "chan_9_7", false },
        { 1, "chan_0_57", false },
        { 1, "chan_0", false },
        { 1, "usb1main", false },
        { 1, "Some text", false },
        { 1, "", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (page->getStrip (c.strip)->dropTarget.isInterestedIn (c.description), c.interested) << c.strip << " " << c.description;

    EXPECT_EQ (page->getStrip (6)->dropTarget.announcementFor ("chan_2_4"), "Drop to reassign Linked inputs 1 and 2 from channel 3 to channel 7");
    EXPECT_EQ (page->getStrip (0)->dropTarget.announcementFor ("COMBO2"), "Drop to assign Input 2 to channel 1");
    EXPECT_EQ (page->getStrip (0)->dropTarget.announcementFor ("Bluetooth"), "Drop to assign Bluetooth to channel 1");

    // A foreign description changes nothing.
    console.sent.clear();
    page->getStrip (1)->dropTarget.drop ("COMBO9");
    testsupport::drainMessageLoop();
    EXPECT_TRUE (console.sent.empty());
}

TEST_F (AudioSetupTreeTest, DroppingASourceAssignsItOrExchangesTheChannelThatHasIt)
{
    setSources ({ -1, -1, 13, -1, -1 });
    buildMain();

    // "Music" (black) on channel 5 while channel 3 has it: the two channels change places.
    consoleSets (ids::CHANNEL, 4, ids::compressorOn, true);
    consoleSets (ids::CHANNEL, 2, ids::compressorOn, false);
    page->getStrip (4)->dropTarget.drop ("Music");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return consoleSource (4) == 13; }));
    testsupport::drainMessageLoop();
    EXPECT_EQ (consoleSource (2), -1);
    EXPECT_FALSE ((bool) consoleValue (ids::CHANNEL, 4, ids::compressorOn));
    EXPECT_TRUE ((bool) consoleValue (ids::CHANNEL, 2, ids::compressorOn));

    // "Game" is on no channel: channel 1 takes it and it takes the first free colour.
    consoleSets (ids::INPUTSOURCE, 4, ids::inputColour, "ffdd1919");
    page->getStrip (0)->dropTarget.drop ("Game");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return consoleSource (0) == 12; }));
    EXPECT_EQ (consoleColour (12), juce::Colour (0xffff7a00));
    EXPECT_EQ (consoleSource (4), 13);

    // A strip onto a strip exchanges the channels.
    page->getStrip (8)->dropTarget.drop ("chan_0_12");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return consoleSource (8) == 12; }));
    EXPECT_EQ (consoleSource (0), -1);
}

TEST_F (AudioSetupTreeTest, ADropOfASourceInUseOnlyThroughItsPairWritesNothing)
{
    // Inputs 1 + 2 on channel 1; input 2 itself on no channel.
    setSources ({ 4 });
    consoleSets (ids::CHANNEL, 0, ids::compressorOn, true);
    consoleSets (ids::CHANNEL, 5, ids::compressorOn, false);
    buildMain();
    console.sent.clear();

    ASSERT_TRUE (page->getStrip (5)->dropTarget.isInterestedIn ("COMBO2"));
    page->getStrip (5)->dropTarget.drop ("COMBO2");
    testsupport::runMessageLoopFor (std::chrono::milliseconds (50));

    EXPECT_TRUE (console.sent.empty());
    EXPECT_EQ (consoleSource (0), 4);
    EXPECT_EQ (consoleSource (5), -1);
    EXPECT_TRUE ((bool) consoleValue (ids::CHANNEL, 0, ids::compressorOn));
}

TEST_F (AudioSetupTreeTest, UnassigningAPairFreesTheChannelsOfItsInputsToo)
{
    setSources ({ 4, -1, -1, -1, -1, 1, 7 });
    buildMain();

    auto& strip = *page->getStrip (0);
    strip.mouseEnter (testsupport::dragEventAt (strip, { 5, 5 }, { 5, 5 }));
    strip.unassignButton->triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return consoleSource (0) == -1; }));

    EXPECT_EQ (consoleSource (5), -1);
    EXPECT_EQ (consoleSource (6), 7);
    EXPECT_FALSE (strip.unassignButton->isVisible());
    EXPECT_FALSE (page->getTile (0)->isAssigned());
}

TEST_F (AudioSetupTreeTest, AConsoleSourceChangeMovesStripsTilesAndLinks)
{
    setSources ({ 0, 7 });
    buildMain();
    ASSERT_TRUE (page->getTile (2)->isVisible());

    consoleSets (ids::CHANNEL, 2, ids::channelInputSource, 6);

    EXPECT_TRUE (page->getStrip (2)->hasPairIcons());
    EXPECT_TRUE (page->getStrip (2)->configureButton->isVisible());
    EXPECT_EQ (page->linkStates.get(), (ChannelLinkStates { channelNotLinked, channelNotLinked, channelLinked }));
    EXPECT_TRUE (page->getTile (6)->isVisible());
    EXPECT_FALSE (page->getTile (2)->isVisible());
    EXPECT_FALSE (page->getTile (3)->isVisible());
    EXPECT_TRUE (page->getTile (6)->isAssigned());
    EXPECT_TRUE (page->getTile (2)->isAssigned()) << "an input in use through its pair";
    EXPECT_FALSE (page->getTile (1)->isAssigned());

    consoleSets (ids::CHANNEL, 1, ids::channelInputSource, -1);
    EXPECT_FALSE (page->getTile (7)->isAssigned());
    EXPECT_FALSE (page->getStrip (1)->hasModeIcon());
}

TEST_F (AudioSetupTreeTest, TheColourPickerOffersTheSourcesPaletteAndWritesOnlyAChange)
{
    setSources ({ -1, 1, 13, -1, 7 });
    consoleSets (ids::INPUTSOURCE, 7, ids::inputColour, "ff123456");
    buildMain();
    auto& picker = page->colourChooser->picker;

    // Input 2: its own default first, then the twelve channel colours.
    page->getStrip (1)->pickerButton->triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return page->colourChooser->isVisible(); }));
    EXPECT_EQ (page->colourPickerChannel.get(), 1);
    EXPECT_EQ (picker.getPalette().getColourCount(), 13);
    EXPECT_EQ (picker.getPalette().getColours()[0], juce::Colour (0xff59dd20));
    EXPECT_EQ (picker.slider.getMaximum(), 12.0);
    EXPECT_NEAR (page->getStrip (0)->getAlpha(), 0.3f, 0.01f);
    EXPECT_FLOAT_EQ (page->getStrip (1)->getAlpha(), 1.0f);
    EXPECT_EQ (picker.getBounds(), juce::Rectangle<int> (45, 168, 624, 35));
    EXPECT_EQ (page->colourChooser->getTitleBarHeight(), 0) << "no window title across the page";
    EXPECT_EQ (page->colourChooser->getCloseButton(), nullptr);
    EXPECT_TRUE (testsupport::renderToPng (*page, "audio-setup-colour-picker.png").existsAsFile());

    // The current colour's swatch writes nothing; another writes the colour.
    console.sent.clear();
    picker.slider.setValue (0.0, juce::sendNotificationSync);
    testsupport::drainMessageLoop();
    EXPECT_TRUE (console.sent.empty());
    picker.slider.setValue (5.0, juce::sendNotificationSync);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return consoleColour (1) == juce::Colour (0xff7ecc00); }));

    // "Music": the twelve channel colours.
    page->colourPickerChannel.set (2);
    EXPECT_EQ (picker.getPalette().getColourCount(), 12);
    EXPECT_EQ (picker.slider.getMaximum(), 11.0);

    // A colour outside the palette shows the first swatch and receives it.
    page->colourPickerChannel.set (4);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return consoleColour (7) == juce::Colour (0xffdd1919); }));
    EXPECT_EQ (picker.slider.getValue(), 0.0);

    // A press outside the chooser deselects: strips back, chooser hidden.
    page->mouseDown (testsupport::dragEventAt (*page, { 500, 500 }, { 500, 500 }));
    EXPECT_EQ (page->colourPickerChannel.get(), -1);
    EXPECT_FALSE (page->colourChooser->isVisible());
    EXPECT_FLOAT_EQ (page->getStrip (0)->getAlpha(), 1.0f);

    // So does a press on the popup's background.
    page->colourPickerChannel.set (1);
    page->colourChooser->mouseDown (testsupport::dragEventAt (*page->colourChooser, { 900, 20 }, { 900, 20 }));
    EXPECT_EQ (page->colourPickerChannel.get(), -1);
}

TEST_F (AudioSetupTreeTest, ClosingThePickerBuildsNothingAndWritesNoColour)
{
    // Channel 1 carries a source whose colour is not in any palette.
    setSources ({ 8, 1 });
    consoleSets (ids::INPUTSOURCE, 8, ids::inputColour, "ff123456");
    buildMain();

    page->colourPickerChannel.set (1);
    testsupport::drainMessageLoop();
    console.sent.clear();

    page->colourPickerChannel.set (-1);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (50));

    EXPECT_EQ (page->colourChooser->picker.getCurrentSource(), nullptr);
    EXPECT_TRUE (console.sent.empty());
    EXPECT_EQ (consoleColour (8), juce::Colour (0xff123456));
}

TEST_F (AudioSetupTreeTest, ThePageIsInaccessibleWhileAPopUpIsShown)
{
    buildMain();
    pagesAccessible.set (false);
    EXPECT_FALSE (page->getStrip (0)->isAccessible());
    EXPECT_FALSE (page->hint.isAccessible());
    EXPECT_TRUE (page->reassignDialog->isAccessible());
    pagesAccessible.set (true);
    EXPECT_TRUE (page->getStrip (0)->isAccessible());
}

TEST_F (AudioSetupTreeTest, BothPagesRenderAtTheirUsualSize)
{
    setSources ({ 4, 2, 3, 7, 8, 9, 10, 11, 12 });
    consoleSets (ids::OUTPUT, 0, ids::outputMultiMode, 4);

    for (int s = 0; s < 19; ++s)
        consoleSets (ids::INPUTSOURCE, s, ids::inputColour, juce::String::toHexString ((int) getChannelColour (s % 12).getARGB()));

    buildMain();
    EXPECT_TRUE (testsupport::renderToPng (*page, "audio-setup-main.png").existsAsFile());

    setSources ({ 0, 2, 1, 7, -1, -1, 9, 10, 11 });
    buildCompact();
    EXPECT_TRUE (testsupport::renderToPng (*page, "audio-setup-compact.png").existsAsFile());

    // The compact page with its colour picker open on the first channel.
    page->getStrip (0)->pickerButton->triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return page->colourChooser->isVisible(); }));
    EXPECT_TRUE (testsupport::renderToPng (*page, "audio-setup-compact-colour-picker.png").existsAsFile());
}
