// The network pages' pure rules: the dotted address check, the order and signal levels of
// the Wi-Fi list, and which consoles refresh the list on every change of it.

#include "videoconsole/ui/network/IPv4AddressCheck.h"
#include "videoconsole/ui/network/WifiAccessPointItem.h"
#include "videoconsole/ui/network/WifiPanel.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST (IPv4AddressCheck, AcceptsFourPartsBelow256AndRefusesEverythingElse)
{
    struct Row
    {
        const char* text;
        bool allowEmpty;
        bool valid;
    };

    const Row rows[] = {
        { "192.168.1.1", false, true },
        { "0.0.0.0", false, true },
        { "10.0.0.255", false, true },
        { "256.1.1.1", false, false },
        { "10.0.0.256", false, false },
        { "1.2.3", false, false },
        { "1.2.3.4.", false, false },   // five parts, the last empty
        { "1..2.3", false, false },
        { ".1.2.3", false, false },
        { "99999999999999999999.1.1.1", false, false },   // saturates, still too large
        { "", true, true },
        { "", false, false },
        { "1.2.3.4", true, true },
    };

    for (const auto& r : rows)
    {
        const auto result = validateIPv4Address (r.text, r.allowEmpty);
        EXPECT_EQ (result.isEmpty(), r.valid) << "'" << r.text << "' allowEmpty " << r.allowEmpty;

        if (! r.valid)
        {
            EXPECT_EQ (result, "Invalid IPv4 address");
        }
    }
}

TEST (WifiAccessPointItem, ListsTheNetworkInUseFirstThenStrongerThenByName)
{
    using AP = QuenlorTypes::WifiAccessPoint;
    std::vector<AP> list { { "b", false, false, 0.3f }, { "a", false, true, 0.3f }, { "c", true, false, 0.1f }, { "d", false, false, 0.9f } };
    std::sort (list.begin(), list.end(), WifiAccessPointItem::compareAccessPoints);

    juce::StringArray names;

    for (const auto& ap : list)
        names.add (ap.ssid);

    EXPECT_EQ (names.joinIntoString (","), "c,d,a,b");
}

TEST (WifiAccessPointItem, ShowsOneToFourSignalElementsLoweredAsTheSignalWeakens)
{
    struct Row
    {
        float signal;
        int elements;
        float inset;
    };

    const Row rows[] = { { 0.0f, 0, 0.75f }, { 0.1f, 1, 0.75f }, { 0.25f, 2, 0.5f }, { 0.5f, 3, 0.25f }, { 0.75f, 4, 0.0f }, { 0.9f, 4, 0.0f } };

    for (const auto& r : rows)
    {
        const auto level = WifiAccessPointItem::signalLevelFor (r.signal);
        EXPECT_EQ (level.elements, r.elements) << r.signal;
        EXPECT_FLOAT_EQ (level.inset, r.inset) << r.signal;

        const WifiAccessPointItem row ({ "net", false, true, r.signal });
        EXPECT_EQ (row.hasSignalIcon(), r.elements > 0) << r.signal;
        EXPECT_TRUE (row.hasLockIcon());
    }

    // The weakest sits in the lowest 3.5 pixels of the 14-pixel band.
    const auto box = WifiAccessPointItem::signalBox ({ 0.0f, 0.0f, 332.0f, 38.0f }, 0.75f);
    EXPECT_FLOAT_EQ (box.getHeight(), 3.5f);
    EXPECT_FLOAT_EQ (box.getBottom(), 19.0f + 7.0f);
    EXPECT_FLOAT_EQ (box.getRight(), 332.0f - 9.0f);
    EXPECT_FALSE (WifiAccessPointItem ({ "open", false, false, 0.1f }).hasLockIcon());
}

TEST (WifiPanel, OnlyConsolesBefore103Build624RefreshTheListOnEveryChange)
{
    using P = QuenlorNetworkConnectionsPanel::WifiPanel;

    struct Row
    {
        const char* version;
        bool live;
    };

    const Row rows[] = {
        { "1.0.2", true },
        { "1.0.2.900", true },
        { "1.0.3.623", true },
        { "1.0.3", true },   // no build: build 0
        { "1.0.3.624", false },
        { "1.0.4", false },
        { "1.1.0", false },
        { "0.9.9", true },
        { "", false },
        { "1.0", false },
        { "garbage", false },
    };

    for (const auto& r : rows)
        EXPECT_EQ (P::listFollowsEveryChange (r.version), r.live) << "'" << r.version << "'";
}
