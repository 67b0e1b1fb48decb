// The page selector of the device configuration on a simulated console tree: the rows of
// each tab, the Ringlo row by the console's firmware text and hosting switch, presses and the
// list's height.

#include "console/settings/ConfigTypeSelectPanel.h"
#include "model/ConsoleIds.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "ui/toolkit/fonts/FontFactory.h"

#include <gtest/gtest.h>

namespace
{
    namespace ids = ConsoleIds;
    using T = ConfigButtonType;

    struct SelectorOnConsoleTree
    {
        explicit SelectorOnConsoleTree (const juce::String& firmware = "1.2.3")
        {
            juce::ValueTree system (ids::SYSTEM);
            system.setProperty (ids::systemFirmwareVersion, firmware, nullptr);
            juce::ValueTree calling (ids::SIPCALLING);
            calling.setProperty (ids::sipCallHostingToggleEnabled, true, nullptr);
            tree.deviceTree.appendChild (system, nullptr);
            tree.deviceTree.appendChild (calling, nullptr);
            tree.receiveFullState();

            selector = std::make_unique<ConfigTypeSelectPanel> (page, tab, tree);
            selector->setSize (249, 417);
            tab.changed (tab.get());
        }

        /** The console changes one of its values; the selector has heard it on return. */
        void consoleSets (const juce::Identifier& node, const juce::Identifier& property, const juce::var& value)
        {
            tree.deviceNode (node).setProperty (property, value, nullptr);
            testsupport::runMessageLoopUntil ([&] { return tree.root.getChildWithName (node)[property] == value; });
            testsupport::drainMessageLoop();
        }

        std::vector<int> rows() const
        {
            std::vector<int> values;

            for (auto* entry : selector->getShownEntries())
                values.push_back ((int) entry->getType());

            return values;
        }

        peers::SimulatedConsoleTree tree;
        Property<int> tab { 0 }, page { 0 };
        std::unique_ptr<ConfigTypeSelectPanel> selector;
    };

}

TEST (ConfigTypeSelectPanel, ShowsTheRowsOfEachTab66PixelsHigh)
{
    SelectorOnConsoleTree f ("1.6.0");

    struct Row
    {
        int tab;
        std::vector<int> rows;
    };

    for (const auto& row : { Row { 0, { 0, 1, 2, 4, 5, 6 } }, Row { 1, { 7, 9, 10, 11 } }, Row { 2, { 12, 15, 16, 17 } }, Row { 7, {} } })
    {
        f.tab.set (row.tab);
        EXPECT_EQ (f.rows(), row.rows) << row.tab;

        int y = 0;

        for (auto* entry : f.selector->getShownEntries())
        {
            EXPECT_EQ (entry->getBounds(), juce::Rectangle<int> (0, y, 249, 66)) << row.tab;
            y += 66;
        }
    }

    // The viewport starts 51 below the top; the list is never shorter than it.
    f.tab.set (1);
    EXPECT_EQ (f.selector->getViewport().getBounds(), juce::Rectangle<int> (0, 51, 249, 366));
    EXPECT_EQ (f.selector->getList().getHeight(), 366);

    f.selector->setSize (249, 351);
    f.tab.set (0);
    EXPECT_EQ (f.selector->getList().getHeight(), 396);
    f.tab.set (2);
    f.tab.set (1);
    f.selector->setSize (249, 351);
    f.tab.set (2);
    EXPECT_EQ (f.selector->getList().getHeight(), 300);

    // Titles, icon column and label.
    auto* routing = f.selector->findEntry (T::Routing);
    ASSERT_NE (routing, nullptr);
    EXPECT_EQ (routing->getLabel().getText(), "Routing");
    EXPECT_EQ (routing->getDescription(), "Routing");
    routing->setSize (249, 66);
    EXPECT_EQ (routing->getIconBox(), juce::Rectangle<int> (19, 23, 25, 20));
    EXPECT_EQ (routing->getLabel().getBounds(), juce::Rectangle<int> (62, 0, 187, 66));
    EXPECT_EQ (f.selector->findEntry (T::RecButton)->getLabel().getText(), "REC Button");
    EXPECT_EQ (f.selector->findEntry (T::Recording), nullptr);

    // Narrower than the icon column: the column takes it all.
    routing->setSize (40, 66);
    EXPECT_EQ (routing->getLabel().getWidth(), 0);
    EXPECT_EQ (routing->getIconBox().getX(), 20 - 12);
}

TEST (ConfigTypeSelectPanel, RingloRowFollowsTheFirmwareText)
{
    for (auto [text, shown] : { std::pair { "", false }, std::pair { "1.5.9", false }, std::pair { "garbage", false },
                                std::pair { "1.6", false }, std::pair { "1.6.0", true }, std::pair { "1.10.2", true } })
    {
        SelectorOnConsoleTree f (text);
        f.tab.set (2);
        EXPECT_EQ (f.selector->isRingloAvailable(), shown) << text;
        EXPECT_EQ (f.rows().size(), shown ? 4u : 3u) << text;
    }

    // A change while the System tab shows adds or removes the row at once; the tab itself
    // is not announced again (its listeners would open the tab's first page).
    SelectorOnConsoleTree f ("1.5.9");
    f.tab.set (2);
    std::vector<int> heard;
    sigslot::scoped_connection c = f.tab.changed.connect ([&] (int t) { heard.push_back (t); });

    f.consoleSets (ids::SYSTEM, ids::systemFirmwareVersion, "1.6.0");
    EXPECT_EQ (f.rows(), (std::vector<int> { 12, 15, 16, 17 }));
    EXPECT_TRUE (heard.empty());

    f.consoleSets (ids::SYSTEM, ids::systemFirmwareVersion, "1.5.255");
    EXPECT_EQ (f.rows(), (std::vector<int> { 12, 15, 16 }));
}

TEST (ConfigTypeSelectPanel, PressesWriteThePageOnlyWhenAllowedAndChanged)
{
    SelectorOnConsoleTree f ("1.6.0");
    f.tab.set (2);
    f.page.set (12);
    int notified = 0;
    sigslot::scoped_connection c = f.page.changed.connect ([&] (int) { ++notified; });

    testsupport::triggerClickAndDrain (*f.selector->findEntry (T::Network));
    EXPECT_EQ (f.page.get(), 16);
    EXPECT_EQ (notified, 1);
    EXPECT_TRUE (f.selector->findEntry (T::Network)->isSelectedPage());
    EXPECT_FALSE (f.selector->findEntry (T::Midi)->isSelectedPage());
    EXPECT_EQ (f.selector->findEntry (T::Network)->getLabel().getFont(), getFontWithPointHeight (18.0f, true));
    EXPECT_EQ (f.selector->findEntry (T::Midi)->getLabel().getFont(), getFontWithPointHeight (18.0f, false));
    EXPECT_EQ (f.selector->findEntry (T::Midi)->getLabel().findColour (juce::Label::textColourId).getAlpha(), 128);

    // Pressing the row already selected notifies nobody.
    testsupport::triggerClickAndDrain (*f.selector->findEntry (T::Network));
    EXPECT_EQ (notified, 1);

    // Without call hosting the Ringlo row ignores presses.
    f.consoleSets (ids::SIPCALLING, ids::sipCallHostingToggleEnabled, false);
    EXPECT_FALSE (f.selector->findEntry (T::Ringlo)->clickable);
    testsupport::triggerClickAndDrain (*f.selector->findEntry (T::Ringlo));
    EXPECT_EQ (f.page.get(), 16);

    f.consoleSets (ids::SIPCALLING, ids::sipCallHostingToggleEnabled, true);
    testsupport::triggerClickAndDrain (*f.selector->findEntry (T::Ringlo));
    EXPECT_EQ (f.page.get(), 17);

    testsupport::renderToPng (*f.selector, "config-selector-system.png");
}
