// The fader assignment pages of both console models on a console tree: their strips of
// tiles, the icons a tile draws for each source and input mode, the single selection, and
// what "Reassign Fader" writes and sends.

#include "console/calling/CallingFixtures.h"

#include "console/calling/SIPFaderAssign.h"
#include "peers/BridgedConsoleSources.h"
#include "support/Snapshot.h"
#include "support/NeedsDisplay.h"

namespace ids = ConsoleIds;
using SIPUtils::SIPConfigNav;
using Stack = std::deque<SIPConfigNav>;

namespace
{
    struct FaderAssignTest : public CallingTreeTest
    {
        FaderAssignTest()
        {
            requests.emplace_back (visibilityRequest.connect ([this] (bool v) { visibility.push_back (v); }));
            requests.emplace_back (channelRequest.connect ([this] (int c) { channels.push_back (c); }));
        }

        template <typename Page>
        std::unique_ptr<SIPFaderAssign> build()
        {
            auto page = std::make_unique<Page> (&console, sources.mixer.channels, navigation, selectedSlot, visibilityRequest, channelRequest);
            page->setBounds (0, 0, 740, 333);
            return page;
        }

        void setInputMode (int source, int mode) { consoleSets (ids::INPUTSOURCE, source, ids::inputType, mode); }

        void announce (const juce::String& notice)
        {
            toggle = ! toggle;
            consoleSets (ids::SIPCALLING, 0, ids::sipIncomingCallDetails, SyncSignalRecord { notice, toggle }.serialise());
        }

        static std::vector<int> visibleTiles (SIPFaderAssign& page)
        {
            std::vector<int> shown;

            for (int i = 0; i < page.getNumTiles(); ++i)
                if (page.getTile (i).isVisible())
                    shown.push_back (page.getTile (i).getChannelIndex());

            return shown;
        }

        static std::vector<int> selectedTiles (SIPFaderAssign& page)
        {
            std::vector<int> chosen;

            for (int i = 0; i < page.getNumTiles(); ++i)
                if (page.getTile (i).selected.get())
                    chosen.push_back (i);

            return chosen;
        }

        peers::BridgedConsoleSources sources { console };
        sigslot::signal_st<int> channelRequest;
        std::vector<bool> visibility;
        std::vector<int> channels;
        std::vector<sigslot::scoped_connection> requests;
        bool toggle = false;
    };
}

TEST_F (FaderAssignTest, EachModelShowsItsChannelsInItsStripAndOneTileIsSelectedAtATime)
{
    struct Case
    {
        std::unique_ptr<SIPFaderAssign> page;
        std::vector<int> channels;
        int stripWidth;
    };

    Case cases[] {
        { build<SIPFaderAssignVLT2>(), { 0, 1, 2, 3, 4, 5, 6, 7, 8 }, 662 },
        { build<SIPFaderAssignBrisa>(), { 0, 1, 2, 3, 6, 7, 8 }, 514 },
    };

    for (auto& c : cases)
    {
        auto& page = *c.page;
        EXPECT_EQ (page.getNumTiles(), 9);
        EXPECT_EQ (visibleTiles (page), c.channels);
        EXPECT_EQ (page.getTextBand(), juce::Rectangle<int> (0, 0, 740, 89));
        EXPECT_EQ (page.getTileRow(), juce::Rectangle<int> (0, 89, 740, 155));
        EXPECT_EQ (page.getReassignButton().getBounds(), juce::Rectangle<int> (245, 263, 250, 50));

        // The visible tiles fill the strip exactly, 70 px wide and 4 px apart.
        const auto left = (740 - c.stripWidth) / 2;
        int x = left;

        for (auto channel : c.channels)
        {
            EXPECT_EQ (page.getTile (channel).getBounds(), juce::Rectangle<int> (x, 89, 70, 155)) << channel;
            x += 74;
        }

        EXPECT_EQ (x - 4 - left, c.stripWidth);
        EXPECT_TRUE (selectedTiles (page).empty());

        page.getTile (3).triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (selectedTiles (page), std::vector<int> { 3 });
        page.getTile (6).triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (selectedTiles (page), std::vector<int> { 6 });
        page.getTile (6).triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (selectedTiles (page), std::vector<int> { 6 });
    }
}

TEST_F (FaderAssignTest, TilesDrawTheSourceIconWithItsBadgesAndFollowTheInputsMode)
{
    for (int s = 0; s <= 6; ++s)
        setInputMode (s, s % 4);

    auto main = build<SIPFaderAssignVLT2>();
    auto compact = build<SIPFaderAssignBrisa>();

    struct Case
    {
        int source;
        const char* mainIcon;
        int badge;
        std::pair<int, int> pair;
        const char* compactIcon;
        int compactBadge;
    };

    // Modes: source s has mode s % 4 (0 microphone, 1 jack, 2 line, 3 wireless).
    const std::vector<Case> cases {
        { 0, "mode-0", 1, { 0, 0 }, "mode-0", 1 },
        { 1, "mode-1", 2, { 0, 0 }, "mode-1", 2 },
        { 2, "mode-2", 3, { 0, 0 }, "headset", 0 },
        { 3, "mode-3", 4, { 0, 0 }, "mode-3", 4 },
        { 4, "mode-0", 0, { 1, 2 }, "mode-0", 0 },
        { 5, "mode-1", 0, { 2, 3 }, "mode-1", 0 },
        { 6, "mode-2", 0, { 3, 4 }, "mode-2", 0 },
        { 7, "source-7", 0, { 0, 0 }, "source-7", 0 },
        { 10, "source-10", 0, { 0, 0 }, "source-10", 0 },
        { 15, "source-15", 0, { 0, 0 }, "source-15", 0 },
        { 16, "source-16", 0, { 0, 0 }, "source-16", 0 },
        { 18, "source-18", 0, { 0, 0 }, "source-18", 0 },
        { -1, "", 0, { 0, 0 }, "", 0 },
        { 19, "", 0, { 0, 0 }, "", 0 },
    };

    for (const auto& c : cases)
    {
        setChannelSource (0, c.source);
        auto& tile = main->getTile (0);
        EXPECT_EQ (tile.getMainIconName(), c.mainIcon) << c.source;
        EXPECT_EQ (tile.hasMainIcon(), juce::String (c.mainIcon).isNotEmpty()) << c.source;
        EXPECT_EQ (tile.getBadgeNumber(), c.badge) << c.source;
        EXPECT_EQ (tile.getPairNumbers(), c.pair) << c.source;

        auto& compactTile = compact->getTile (0);
        EXPECT_EQ (compactTile.getMainIconName(), c.compactIcon) << c.source;
        EXPECT_EQ (compactTile.getBadgeNumber(), c.compactBadge) << c.source;
        EXPECT_EQ (compactTile.getPairNumbers(), c.pair) << c.source;
    }

    // The icon area of a tile 70 x 155: 52 px off the top and 20 off the bottom, 25 more for
    // a badge row, then the source's inset on each side.
    setChannelSource (0, 0);
    EXPECT_EQ (main->getTile (0).getIconArea(), juce::Rectangle<int> (14, 73, 42, 46));
    setChannelSource (0, 16);
    EXPECT_EQ (main->getTile (0).getIconArea(), juce::Rectangle<int> (7, 42, 56, 83));

    // Source 5 takes input 5's mode; changing that mode swaps this tile's icon only.
    setChannelSource (0, 5);
    setChannelSource (1, 1);
    setInputMode (5, 0);
    EXPECT_EQ (main->getTile (0).getMainIconName(), "mode-0");
    auto* before = &main->getTile (1);
    setInputMode (5, 2);
    EXPECT_EQ (main->getTile (0).getMainIconName(), "mode-2");
    EXPECT_EQ (main->getTile (0).getPairNumbers(), std::make_pair (2, 3));
    EXPECT_EQ (&main->getTile (1), before);
    EXPECT_EQ (main->getTile (1).getMainIconName(), "mode-1");

    // An unknown mode leaves an input's tile without its icon.
    setInputMode (5, 4);
    EXPECT_FALSE (main->getTile (0).hasMainIcon());
}

TEST_F (FaderAssignTest, PicturesOfEverySourceOnBothModels)
{
    for (int s = 0; s <= 6; ++s)
        setInputMode (s, s % 4);

    auto main = build<SIPFaderAssignVLT2>();
    auto compact = build<SIPFaderAssignBrisa>();
    selectedSlot.set (1);

    // Nine sources at a time on the main console, seven on the compact one.
    const std::vector<std::vector<int>> mainGroups { { 0, 1, 2, 3, 4, 5, 6, 7, 8 }, { 9, 10, 11, 12, 13, 14, 15, 16, 17 }, { 18, -1, 3, 0, 1, 2, 4, 5, 6 } };

    for (size_t g = 0; g < mainGroups.size(); ++g)
    {
        for (int c = 0; c < 9; ++c)
            setChannelSource (c, mainGroups[g][(size_t) c]);

        main->getTile (2).triggerClick();
        testsupport::drainMessageLoop();
        renderOnPanel (*main, "calling-fader-assign-main-" + juce::String ((int) g + 1) + ".png");
    }

    const std::vector<std::vector<int>> compactGroups { { 0, 1, 2, 3, -1, -1, 4, 5, 6 }, { 7, 8, 9, 10, -1, -1, 11, 12, 13 }, { 14, 15, 16, 17, -1, -1, 18, -1, 2 } };

    for (size_t g = 0; g < compactGroups.size(); ++g)
    {
        for (int c = 0; c < 9; ++c)
            setChannelSource (c, compactGroups[g][(size_t) c]);

        renderOnPanel (*compact, "calling-fader-assign-compact-" + juce::String ((int) g + 1) + ".png");
    }

    EXPECT_EQ (compact->getHeading().getText(), "Select a fader channel to\nassign Ringlo 2");
}

TEST_F (FaderAssignTest, ReassignPutsTheSlotOnTheChannelAcceptsTheCallAndLeavesForTheChannel)
{
    auto page = build<SIPFaderAssignVLT2>();
    announce (R"({"id":"17","peername":"Ann"})");
    selectedSlot.set (1);
    navigation.set ({ SIPConfigNav::Home, SIPConfigNav::IncomingCall, SIPConfigNav::IncomingSlotAssign, SIPConfigNav::FaderAssign });
    EXPECT_TRUE (page->getHeading().getText().endsWith ("Ringlo 2"));

    // Nothing selected: nothing happens.
    console.sent.clear();
    page->getReassignButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (sentChangesOf (ids::channelInputSource), 0);
    EXPECT_TRUE (visibility.empty());

    page->getTile (3).triggerClick();
    page->getReassignButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ ((int) console.deviceNode (ids::CHANNEL, 3)[ids::channelInputSource], 17);
    EXPECT_EQ (sentChangesOf (ids::channelInputSource), 1);
    EXPECT_EQ (consoleEvent (ids::SIPCALLING, 0, ids::sipIncomingCallAccept).toString(), R"({"id":17,"sip_slot":1})");
    EXPECT_EQ (sentChangesOf (ids::sipIncomingCallAccept), 1);
    EXPECT_EQ (visibility, std::vector<bool> { false });
    EXPECT_EQ (channels, std::vector<int> { 3 });
    EXPECT_EQ (selectedSlot.get(), -1);
    EXPECT_EQ (navigation.get(), Stack { SIPConfigNav::Home });
}

TEST_F (FaderAssignTest, ReachedFromAssignToFaderOnlyTheFaderChangesEvenWhileACallRings)
{
    auto page = build<SIPFaderAssignVLT2>();
    announce (R"({"id":"17","peername":"Ann"})");
    selectedSlot.set (2);
    navigation.set ({ SIPConfigNav::Home, SIPConfigNav::FaderAssign });

    console.sent.clear();
    page->getTile (5).triggerClick();
    page->getReassignButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ ((int) console.deviceNode (ids::CHANNEL, 5)[ids::channelInputSource], 18);
    EXPECT_EQ (sentChangesOf (ids::sipIncomingCallAccept), 0);
    EXPECT_EQ (visibility, std::vector<bool> { false });
    EXPECT_TRUE (channels.empty()) << "the audio setup page shows the strip";
    EXPECT_EQ (selectedSlot.get(), -1);
    EXPECT_EQ (navigation.get(), Stack { SIPConfigNav::Home });
}

TEST_F (FaderAssignTest, ReassignWithoutASlotKeepsTheFaderAndTheCallAndUnreadableDetailsOnlySendNoAccept)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    auto page = build<SIPFaderAssignBrisa>();
    announce (R"({"id":"17","peername":"Ann"})");
    setChannelSource (6, 2);
    const Stack stack { SIPConfigNav::Home, SIPConfigNav::IncomingSlotAssign, SIPConfigNav::FaderAssign };

    for (auto slot : { -1, 3 })
    {
        selectedSlot.set (slot);
        navigation.set (stack);
        console.sent.clear();
        page->getTile (6).triggerClick();
        page->getReassignButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ ((int) console.deviceNode (ids::CHANNEL, 6)[ids::channelInputSource], 2) << slot;
        EXPECT_EQ (sentChangesOf (ids::channelInputSource), 0) << slot;
        EXPECT_EQ (sentChangesOf (ids::sipIncomingCallAccept), 0) << slot;
        EXPECT_TRUE (visibility.empty()) << slot;
        EXPECT_EQ (navigation.get(), stack) << slot;
        EXPECT_EQ (selectedSlot.get(), slot);
    }

    announce ("{not json");
    selectedSlot.set (2);
    console.sent.clear();
    page->getReassignButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ ((int) console.deviceNode (ids::CHANNEL, 6)[ids::channelInputSource], 18);
    EXPECT_EQ (sentChangesOf (ids::sipIncomingCallAccept), 0);
    EXPECT_EQ (visibility, std::vector<bool> { false });
    EXPECT_EQ (channels, std::vector<int> { 6 });
    EXPECT_EQ (navigation.get(), Stack { SIPConfigNav::Home });
}

TEST_F (FaderAssignTest, TheTilesShowTheInputModesOfTheConsolesOwnSourceRecords)
{
    auto main = build<SIPFaderAssignVLT2>();
    auto compact = build<SIPFaderAssignBrisa>();

    for (auto* page : { main.get(), compact.get() })
        EXPECT_EQ (&page->getInputSources(), &sources.mixer.channels) << "the records of the console the page is for, no copy";

    // Channel 0 carries input 2; the console sets its mode: the record holds it, and both
    // pages' tiles show it.
    setChannelSource (0, 1);
    setInputMode (1, 2);
    EXPECT_EQ ((int) sources.mixer.channels[1].inputType.get(), 2);
    EXPECT_EQ (main->getTile (0).getMainIconName(), "mode-2");
    EXPECT_EQ (compact->getTile (0).getMainIconName(), "mode-2");

    // What the record holds is what a tile shows, at once.
    sources.mixer.channels[1].inputType.set ((InputModeType) 3);
    EXPECT_EQ (main->getTile (0).getMainIconName(), "mode-3");
    testsupport::renderToPng (*main, "fader-assign-record-modes.png");
}
