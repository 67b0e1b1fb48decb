// The console's Ringlo settings page on a simulated console tree: its six groups and what
// each holds, the group strip's stepping, dots and layout, the grids of both group page
// kinds, and pictures of every group and of the jitter pair in both modes.

#include "console/settings/SIPAdvanced.h"

#include "console/settings/SipSettingItems.h"
#include "model/ConsoleIds.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/PropertyEmissions.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CommonButtons.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"
#include "ui/toolkit/widgets/SipButton.h"

#include <gtest/gtest.h>

namespace
{
    namespace ids = ConsoleIds;

    /** A console whose calling settings hold a plausible account, and the page on its mirror. */
    struct RingloPageConsole
    {
        explicit RingloPageConsole (int width = 1000, int height = 500)
        {
            juce::ValueTree node (ids::SIPADVANCED);
            node.setProperty (ids::zorvCallQuality, "excellent", nullptr);
            node.setProperty (ids::sipUnitName, "Studio B", nullptr);
            node.setProperty (ids::enableVideoStream, true, nullptr);
            node.setProperty (ids::autoReconnect, true, nullptr);
            node.setProperty (ids::incomingAudioRouting, "nextavailable", nullptr);
            node.setProperty (ids::dtmfMode, "rtpevent", nullptr);
            node.setProperty (ids::receiveJitterBufferMin, 120, nullptr);
            node.setProperty (ids::receiveJitterBufferMax, 800, nullptr);
            node.setProperty (ids::sipAccountUsername, "studio-b", nullptr);
            node.setProperty (ids::sipAccountAuthUsername, "studio-b-auth", nullptr);
            node.setProperty (ids::sipAccountPassword, "pw-in-test", nullptr);
            node.setProperty (ids::sipAccountRegister, "enabled", nullptr);
            node.setProperty (ids::sipAccountDomain, "sip.example.net", nullptr);
            node.setProperty (ids::sipAccountTransport, "tls", nullptr);
            node.setProperty (ids::sipNATTraversalMode, "ice", nullptr);
            node.setProperty (ids::sipNATTraversalServer, "turn.example.net:3478", nullptr);
            tree.deviceTree.appendChild (node, nullptr);
            tree.receiveFullState();

            page = std::make_unique<SIPAdvanced> (tree);
            page->setSize (width, height);
            tree.settle();
        }

        ~RingloPageConsole() { page.reset(); }

        /** The item in a cell of a group, as its kind. */
        template <typename Item = juce::Component>
        Item* item (int group, int cell) const
        {
            auto& g = page->getGroupPage (group);

            if (auto* grid = dynamic_cast<SettingGroupPage*> (&g))
                return dynamic_cast<Item*> (grid->getItem (cell));

            if (auto* columns = dynamic_cast<SettingGroupPageDualColumns*> (&g))
                return dynamic_cast<Item*> (columns->getItem (cell));

            return nullptr;
        }

        int shownGroup() const
        {
            int shown = -1;

            for (int g = 0; g < GroupPageSelector::numGroups; ++g)
                if (page->getGroupPage (g).isVisible())
                    shown = shown == -1 ? g : -2;

            return shown;
        }

        /** Renders the page over the container's backdrop, as the user sees it. */
        void picture (const juce::String& name)
        {
            struct Fill : juce::Component
            {
                void paint (juce::Graphics& g) override
                {
                    g.setGradientFill (juce::ColourGradient::vertical (getColour (132), 0.0f, getColour (0), (float) getHeight()));
                    g.fillAll();
                }
            } fill;

            fill.setSize (page->getWidth(), page->getHeight());
            fill.addAndMakeVisible (*page);
            testsupport::renderToPng (fill, name);
            fill.removeChildComponent (page.get());
        }

        peers::SimulatedConsoleTree tree;
        std::unique_ptr<SIPAdvanced> page;
    };

    template <typename Kind>
    bool isKind (juce::Component* c)
    {
        return dynamic_cast<Kind*> (c) != nullptr;
    }
}

//==============================================================================
TEST (SIPAdvancedPage, TheSixGroupsHoldTheirItemsInTheirCells)
{
    RingloPageConsole f;
    using Check = bool (*) (juce::Component*);

    struct Cell
    {
        int group, cell;
        Check kind;
        const char* title;
    };

    // Every cell that holds an item, in group and cell order.
    const std::vector<Cell> cells {
        { 0, 0, isKind<SipQualityItem>, "ZORV Call Quality" },
        { 0, 1, isKind<SipStringSignalItem>, "Change Web Password" },
        { 0, 2, isKind<SipStringItem>, "Caller ID" },
        { 1, 0, isKind<SipBoolItem>, "Force Codec Choice" },
        { 1, 1, isKind<SipBoolItem>, "Enable RFC7198 Duplication" },
        { 1, 2, isKind<SipBoolItem>, "Non-HTTPS Web Interface" },
        { 1, 3, isKind<SipBoolItem>, "USB Number Pad Quick-Dial Mode" },
        { 1, 4, isKind<SipBoolItem>, "Enable Video Stream" },
        { 1, 5, isKind<SipBoolItem>, "SIP Auto-Reconnect" },
        { 1, 6, isKind<SipBoolItem>, "Incoming Username Filter" },
        { 2, 0, isKind<SipRoutingItem>, "Incoming Call Audio Routing" },
        { 2, 1, isKind<SipJitterItem>, "Receive Jitter Buffer" },
        { 2, 2, isKind<SipDTMFItem>, "DTMF Mode" },
        { 3, 0, isKind<SipStringItem>, "SIP Account Username" },
        { 3, 1, isKind<SipStringItem>, "SIP Auth Username" },
        { 3, 2, isKind<SipStringItem>, "SIP Account Password" },
        { 3, 3, isKind<SipRegisterItem>, "Register to SIP" },
        { 4, 0, isKind<SipStringItem>, "SIP Account Domain" },
        { 4, 1, isKind<SipStringItem>, "SIP Proxy Address" },
        { 4, 2, isKind<SipTransportItem>, "SIP Account Transport" },
        { 5, 0, isKind<NatTraversItem>, "NAT Traversal Mode" },
        { 5, 1, isKind<SipStringItem>, "STUN/TURN Server" },
        { 5, 2, isKind<SipStringItem>, "TURN Username" },
        { 5, 3, isKind<SipStringItem>, "TURN Password" },
    };

    EXPECT_NE (dynamic_cast<SettingGroupPageDualColumns*> (&f.page->getGroupPage (1)), nullptr);

    for (int g : { 0, 2, 3, 4, 5 })
        EXPECT_NE (dynamic_cast<SettingGroupPage*> (&f.page->getGroupPage (g)), nullptr) << g;

    int filled = 0;

    for (int g = 0; g < 6; ++g)
        for (int cell = 0; cell < (g == 1 ? 8 : 4); ++cell)
        {
            auto* shown = f.item (g, cell);
            const auto expected = std::find_if (cells.begin(), cells.end(), [&] (const Cell& c) { return c.group == g && c.cell == cell; });

            if (expected == cells.end())
            {
                EXPECT_EQ (shown, nullptr) << "group " << g << " cell " << cell << " stays empty";
                continue;
            }

            ++filled;
            ASSERT_NE (shown, nullptr) << g << "/" << cell;
            EXPECT_TRUE (expected->kind (shown)) << expected->title;
            EXPECT_EQ (dynamic_cast<SipPropertyItem*> (shown)->getTitle(), juce::String (expected->title));
        }

    EXPECT_EQ (filled, (int) cells.size());

    // The secrets' fields are masked, the others not.
    for (auto [g, cell, masked] : { std::tuple { 0, 1, true }, { 0, 2, false }, { 3, 0, false }, { 3, 2, true }, { 5, 1, false }, { 5, 3, true } })
        EXPECT_EQ (f.item<SipTextItem> (g, cell)->isMasked(), masked) << g << "/" << cell;

    EXPECT_EQ (f.item<SipBoolItem> (1, 4)->getSubtitle(), "(Zoom Room Connector Compatibility)");
    EXPECT_TRUE (f.item<SipBoolItem> (1, 0)->getSubtitle().isEmpty());

    // The items show the console's settings from the start.
    EXPECT_TRUE (f.item<SipBoolItem> (1, 5)->getToggle().isActive());
    EXPECT_FALSE (f.item<SipBoolItem> (1, 0)->getToggle().isActive());
    EXPECT_EQ (f.item<SipRoutingItem> (2, 0)->getButton().getText(), "First Available");
    EXPECT_EQ (f.item<SipTransportItem> (4, 2)->getButton().getText(), "TLS");
    EXPECT_EQ (f.item<SipJitterItem> (2, 1)->getRangeButton().getAttributedText().getText(), "120 - 800");
}

TEST (SIPAdvancedPage, TheStripStepsOneGroupAtATimeAndStopsAtEitherEnd)
{
    RingloPageConsole f;
    auto& strip = f.page->getSelector();
    auto& previous = strip.getPreviousButton();
    auto& next = strip.getNextButton();

    EXPECT_EQ (f.page->currentGroup.get(), 0);
    EXPECT_EQ (f.shownGroup(), 0);
    EXPECT_EQ (strip.getDotColour (0), getColour (158));
    EXPECT_EQ (strip.getDotColour (1), lightenedColour (getColour (129)));
    EXPECT_FALSE (previous.isEnabled());
    EXPECT_NEAR (previous.getAlpha(), 0.3f, 0.01f);
    EXPECT_TRUE (next.isEnabled());
    EXPECT_NEAR (next.getAlpha(), 1.0f, 0.01f);

    for (int g = 1; g <= 5; ++g)
    {
        testsupport::triggerClickAndDrain (next);
        EXPECT_EQ (f.shownGroup(), g);
        EXPECT_EQ (strip.getDotColour (g), getColour (158));
        EXPECT_NE (strip.getDotColour (g - 1), getColour (158));
    }

    EXPECT_FALSE (next.isEnabled());
    EXPECT_NEAR (next.getAlpha(), 0.3f, 0.01f);
    EXPECT_TRUE (previous.isEnabled());
    EXPECT_NEAR (previous.getAlpha(), 1.0f, 0.01f);

    // A sixth press changes nothing, not even a signal.
    testsupport::PropertyEmissions<int> emissions (f.page->currentGroup);
    testsupport::triggerClickAndDrain (next);
    EXPECT_EQ (f.page->currentGroup.get(), 5);
    EXPECT_EQ (emissions.count(), 0);

    for (int g = 4; g >= 0; --g)
    {
        testsupport::triggerClickAndDrain (previous);
        EXPECT_EQ (f.shownGroup(), g);
    }

    EXPECT_FALSE (previous.isEnabled());
    EXPECT_NEAR (previous.getAlpha(), 0.3f, 0.01f);
}

TEST (SIPAdvancedPage, LayoutOfThePageItsStripAndBothGroupGrids)
{
    RingloPageConsole f (1000, 500);
    EXPECT_EQ (f.page->getSelector().getBounds(), juce::Rectangle<int> (0, 0, 985, 125));

    for (int g = 0; g < 6; ++g)
        EXPECT_EQ (f.page->getGroupPage (g).getBounds(), juce::Rectangle<int> (0, 200, 985, 200)) << g;

    auto& strip = f.page->getSelector();
    EXPECT_EQ (strip.getPreviousButton().getBounds(), juce::Rectangle<int> (197, 0, 118, 125));
    EXPECT_EQ (strip.getNextButton().getBounds(), juce::Rectangle<int> (670, 0, 118, 125));
    EXPECT_EQ (strip.getLogoArea(), juce::Rectangle<int> (325, 5, 335, 100));

    const int dotX[] { 373, 417, 461, 505, 549, 593 };

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (strip.getDots()[(size_t) i], juce::Rectangle<int> (dotX[i], 110, 15, 15)) << i;

    // The two-by-two grid (group 3 fills all four cells) and the two columns of group 1.
    const juce::Rectangle<int> quarters[] { { 0, 0, 492, 100 }, { 492, 0, 493, 100 }, { 0, 100, 492, 100 }, { 492, 100, 493, 100 } };

    for (int cell = 0; cell < 4; ++cell)
        EXPECT_EQ (f.item (3, cell)->getBounds(), quarters[cell]) << cell;

    for (int row = 0; row < 4; ++row)
    {
        EXPECT_EQ (f.item (1, row)->getBounds(), juce::Rectangle<int> (0, row * 50, 482, 50)) << row;

        if (row < 3)
        {
            EXPECT_EQ (f.item (1, row + 4)->getBounds(), juce::Rectangle<int> (503, row * 50, 482, 50)) << row;
        }
    }

    // A page smaller than the strip leaves the groups no room.
    f.page->setSize (300, 100);
    EXPECT_EQ (f.page->getSelector().getBounds(), juce::Rectangle<int> (0, 0, 285, 100));
    EXPECT_TRUE (f.page->getGroupPage (0).getBounds().isEmpty());
}

TEST (SIPAdvancedPage, PicturesOfTheSixGroupsAndOfTheJitterPairInBothModes)
{
    RingloPageConsole f (751, 566);

    for (int g = 0; g < 6; ++g)
    {
        f.page->currentGroup.set (g);
        f.picture ("ringlo-settings-group-" + juce::String (g) + ".png");
    }

    f.page->currentGroup.set (2);
    auto& jitter = *f.item<SipJitterItem> (2, 1);
    testsupport::triggerClickAndDrain (jitter.getRangeButton());
    ASSERT_EQ (jitter.boxMode.get(), SipJitterItem::BoxMode::editing);
    f.picture ("ringlo-settings-jitter-editing.png");
    testsupport::triggerClickAndDrain (jitter.getDoneButton());
    testsupport::drainMessageLoop();
    f.picture ("ringlo-settings-jitter-range.png");
}
