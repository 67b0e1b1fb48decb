// The auto switching page's pieces off-screen: the TARSEN II channel names, the link menu of a
// console's enabled sources and the minimum hold selector's cycle.

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "support/MouseEvents.h"
#include "videoconsole/ui/settings/QuenlorAutoSwitching.h"
#include "videoconsole/ui/settings/QuenlorAutoSwitchingWidgets.h"

#include <gtest/gtest.h>

TEST (AutoSwitchingWidgets, TarsenChannelsAreNamedByTheirNumber)
{
    const std::pair<int, const char*> rows[] { { -1, "None" }, { 0, "Combo 1" }, { 3, "Combo 4" }, { 4, "Combo 1+2" }, { 6, "Combo 3+4" }, { 7, "USB 1 Main" }, { 15, "Virtual B" }, { 16, "Ringlo 1" }, { 18, "Ringlo 3" }, { 19, "Error - unknown" }, { -2, "Error - unknown" } };

    for (auto [channel, name] : rows)
        EXPECT_EQ (getVlt2ChannelName (channel), name) << channel;
}

TEST (AutoSwitchingWidgets, TheLinkMenuOffersTheEnabledSourcesAndTheTarsenChannelsGreyingTheLinkedOnes)
{
    QuenlorInfo info;

    for (int i : { 0, 3, 5 })
    {
        info.audioSources[(size_t) i].enabled.set (true);
        info.audioSources[(size_t) i].name.set ("Mic " + std::to_string (i));
    }

    info.autoSwitching.items[2].linksMask.set ((std::uint64_t (1) << 3) | (std::uint64_t (1) << 55));
    auto menu = QuenlorAutoSwitching::buildLinkMenu (info, 2);

    std::vector<std::tuple<int, juce::String, bool>> items;
    const juce::PopupMenu* submenu = nullptr;
    juce::String submenuName;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        auto& item = it.getItem();

        if (item.subMenu != nullptr)
        {
            submenu = item.subMenu.get();
            submenuName = item.text;
        }
        else
        {
            items.emplace_back (item.itemID, item.text, item.isEnabled);
        }
    }

    const std::vector<std::tuple<int, juce::String, bool>> expected { { 1, "Mic 0", true }, { 4, "Mic 3", false }, { 6, "Mic 5", true } };
    EXPECT_EQ (items, expected);
    ASSERT_NE (submenu, nullptr);
    EXPECT_EQ (submenuName, "Velmaro TARSEN II");

    std::vector<int> ids;

    for (juce::PopupMenu::MenuItemIterator it (*submenu); it.next();)
    {
        ids.push_back (it.getItem().itemID);
        EXPECT_EQ (it.getItem().isEnabled, it.getItem().itemID != 56) << it.getItem().itemID;
        EXPECT_EQ (it.getItem().text, getVlt2ChannelName (it.getItem().itemID - 49));
    }

    EXPECT_EQ (ids, std::vector<int> ({ 49, 50, 51, 52, 56, 57, 58, 59, 60, 61, 62, 63, 64 }));
}

TEST (AutoSwitchingWidgets, TheMinimumHoldCyclesAndAnUnknownValueTurnsToRelaxed)
{
    QuenlorAutoSwitching::MinHoldToggle toggle;
    toggle.setSize (161, 35);
    EXPECT_EQ (toggle.getText(), "NEUTRAL");
    juce::StringArray seen;

    for (int i = 0; i < 3; ++i)
    {
        testsupport::click (toggle);
        seen.add (toggle.getText());
    }

    EXPECT_EQ (seen, juce::StringArray ({ "FAST", "RELAXED", "NEUTRAL" }));
    toggle.value.set (QuenlorInfo::AutoSwitchingMinHold (3));
    EXPECT_EQ (toggle.getText(), "NEUTRAL") << "an unknown value keeps what was shown";
    testsupport::click (toggle);
    EXPECT_EQ ((int) toggle.value.get(), 0);
    EXPECT_EQ (toggle.getText(), "RELAXED");
}
