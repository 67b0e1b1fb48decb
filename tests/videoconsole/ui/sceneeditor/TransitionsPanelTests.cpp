// The scene builder's transition strip on the mirror of a simulated video console held in a
// session slot: the menu ids both ways, the menu's ticks, choices reaching the console, the
// duration buttons, where a press opens the menu, and the panel going away with its menu open.

#include "engine/session/VideoConsoleHandle.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/OpenMenus.h"
#include "support/Snapshot.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/sceneeditor/TransitionsPanel.h"

#include <gtest/gtest.h>

#include <map>

namespace transitionstests
{
    using audiopages::msg;

    bool hasDisplay() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

    struct TransitionsOnConsole
    {
        TransitionsOnConsole()
        {
            if (! c.ok)
                return;

            panel.setBounds (0, 0, 330, 51);
            device = c.key();
        }

        ~TransitionsOnConsole()
        {
            juce::PopupMenu::dismissAllActiveMenus();
            testsupport::drainMessageLoop();
        }

        bool report (std::vector<juce::OSCMessage> reports) { return c.reportAndRoute (0, std::move (reports)); }

        juce::MouseEvent pressAt (int x)
        {
            const auto now = juce::Time::getCurrentTime();
            return testsupport::mouseEventAt (panel, panel, { x, 20 }, now, now);
        }

        audiopages::ConsolesInSlots c;
        Property<DeviceUID> device;
        TransitionsPanel panel { VideoConsoleHandle (c.session(), device) };
    };

    /** Every item of the menu and its submenus by id or, for a submenu, by its text: ticked. */
    std::map<juce::String, bool> ticks (const juce::PopupMenu& menu)
    {
        std::map<juce::String, bool> t;

        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            const auto& item = it.getItem();

            if (! item.isSeparator)
                t[item.subMenu != nullptr ? item.text : juce::String (item.itemID)] = item.isTicked;
        }

        return t;
    }

    TEST (TransitionMenuIds, ChoicesAndIdsConvertBothWays)
    {
        using T = QuenlorTypes::TransitionType;
        using S = QuenlorTypes::TransitionSubType;

        for (int id = 1; id <= 24; ++id)
            EXPECT_EQ (transitionMenuItemId (transitionFromMenuItemId (id)), id) << id;

        EXPECT_EQ (transitionFromMenuItemId (19), (TransitionChoice { T (3), S (10), false }));
        EXPECT_EQ (transitionFromMenuItemId (10), (TransitionChoice { T (3), S (5), true }));
        EXPECT_EQ (transitionFromMenuItemId (2), (TransitionChoice { T (2), S (1), false }));

        for (const auto outside : { 0, -3, 25, 1000 })
            EXPECT_EQ (transitionFromMenuItemId (outside), TransitionChoice {}) << outside;

        // What the menu has no entry for counts as the fade.
        const std::vector<std::pair<TransitionChoice, int>> unknown {
            { { T (2), S (0), false }, 1 },
            { { T (2), S (4), true }, 1 },
            { { T (3), S (1), false }, 1 },
            { { T (3), S (13), true }, 1 },
            { { T (0), S (0), false }, 1 },
            { { T (7), S (2), false }, 1 },
            { { T (1), S (5), true }, 1 },
        };

        for (const auto& [choice, id] : unknown)
            EXPECT_EQ (transitionMenuItemId (choice), id) << (int) choice.type << " " << (int) choice.subType;

        for (int id = 1; id <= 24; ++id)
            EXPECT_NE (createTransitionIcon (id), nullptr) << id;

        EXPECT_EQ (createTransitionIcon (0), nullptr);
        EXPECT_EQ (createTransitionIcon (25), nullptr);
    }

    TEST (TransitionsPanel, TheMenuTicksTheCurrentTransition)
    {
        TransitionsPanel::TypeSelector selector;

        selector.type = QuenlorTypes::TransitionType (3);
        selector.subType = QuenlorTypes::TransitionSubType (5);
        selector.inverted = true;
        auto t = ticks (selector.buildMenu());
        EXPECT_TRUE (t["WIPE"] && t["BOX"] && t["10"]);
        EXPECT_FALSE (t["1"] || t["DIP"] || t["DIRECTIONAL"] || t["9"]);

        selector.type = QuenlorTypes::TransitionType (2);
        selector.subType = QuenlorTypes::TransitionSubType (0);
        t = ticks (selector.buildMenu());
        EXPECT_TRUE (t["1"]);
        EXPECT_FALSE (t["DIP"] || t["WIPE"] || t["2"]);
    }

    TEST (TransitionsPanel, AChoiceReachesTheConsoleOnce)
    {
        TransitionsOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.report ({ msg ("/show/invert_wipe", { 1 }) }));
        EXPECT_TRUE (f.panel.getSelector().inverted.get());
        f.c.sentSinceLastLook();

        f.panel.getSelector().chooseMenuItem (19);
        auto sent = f.c.sentSinceLastLook();
        ASSERT_EQ (sent.size(), 3u);
        EXPECT_TRUE (sent[0].startsWith ("/show/transition "));
        EXPECT_TRUE (sent[1].startsWith ("/show/transition_data "));
        EXPECT_EQ (sent[2], "/show/invert_wipe i:0");

        auto& m = f.c.mirror();
        EXPECT_EQ ((int) m.transition.get(), 3);
        EXPECT_EQ ((int) m.transitionData.get(), 10);
        EXPECT_FALSE (m.invertWipe.get());
        EXPECT_EQ (f.panel.getShownIconId(), 19);

        f.panel.getSelector().chooseMenuItem (19);
        f.panel.getSelector().chooseMenuItem (0);
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());
    }

    TEST (TransitionsPanel, AnUnknownTransitionShowsAsFade)
    {
        TransitionsOnConsole f;
        ASSERT_TRUE (f.c.ok);
        auto& m = f.c.mirror();
        m.transition = QuenlorTypes::TransitionType (2);
        m.transitionData = QuenlorTypes::TransitionSubType (0);
        f.c.sentSinceLastLook();

        EXPECT_EQ (f.panel.getShownIconId(), 1);
        EXPECT_TRUE (ticks (f.panel.getSelector().buildMenu())["1"]);
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());   // shown as a fade, not written back
        EXPECT_EQ ((int) m.transition.get(), 2);
    }

    TEST (TransitionsPanel, DurationButtonsStepAndStopAtTheEnds)
    {
        TransitionsOnConsole f;
        ASSERT_TRUE (f.c.ok);
        auto& time = f.c.mirror().transitionTime;

        struct Row
        {
            const char* reported;
            bool plus;
            int expected;
            const char* shown;
            bool minusEnabled, plusEnabled;
        };

        for (const auto& row : { Row { "9950", true, 10000, "10.0", true, false }, Row { "50", false, 0, "0.0", false, true },
                                 Row { "2500", true, 2600, "2.6", true, true } })
        {
            ASSERT_TRUE (f.report ({ msg ("/show/transition_time", { juce::String (row.reported) }) }));
            testsupport::triggerClickAndDrain (row.plus ? f.panel.getPlusButton() : f.panel.getMinusButton());

            EXPECT_EQ (time.get(), row.expected) << row.reported;
            EXPECT_EQ (f.panel.getDurationLabel().getText(), row.shown) << row.reported;
            EXPECT_EQ (f.panel.getMinusButton().isEnabled(), row.minusEnabled) << row.reported;
            EXPECT_EQ (f.panel.getPlusButton().isEnabled(), row.plusEnabled) << row.reported;
        }

        // Held, the plus button keeps stepping.
        auto& plus = f.panel.getPlusButton();
        const auto before = time.get();
        const auto now = juce::Time::getCurrentTime();
        plus.mouseDown (testsupport::mouseEventAt (plus, plus, { 5, 5 }, now, now));
        testsupport::runMessageLoopFor (std::chrono::milliseconds (900));
        plus.mouseUp (testsupport::mouseEventAt (plus, plus, { 5, 5 }, now, juce::Time::getCurrentTime()));
        testsupport::drainMessageLoop();
        EXPECT_GE (time.get(), before + 3 * TransitionsPanel::timeStepMs);
    }

    TEST (TransitionsPanel, OnlyPressesOverTheIconOpenTheMenu)
    {
        if (! hasDisplay())
            GTEST_SKIP() << "no display";

        ASSERT_TRUE (testsupport::keepMenusOpen());
        TransitionsOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.panel.addToDesktop (0);
        f.panel.setVisible (true);

        f.panel.mouseDown (f.pressAt (74));
        EXPECT_FALSE (f.panel.getSelector().isMenuOpen());
        f.panel.mouseDown (f.pressAt (73));
        EXPECT_TRUE (f.panel.getSelector().isMenuOpen());

        // The menu's own window, below the panel, pictured; it stays open until dismissed.
        auto* menu = testsupport::waitForOpenMenu();
        ASSERT_NE (menu, nullptr);
        EXPECT_TRUE (menu->isShowing());
        EXPECT_GT (menu->getHeight(), 28);
        EXPECT_GE (menu->getY(), f.panel.getScreenBounds().getBottom() - 1);
        testsupport::renderToPng (*menu, "TransitionsPanel-menu.png");
        EXPECT_TRUE (f.panel.getSelector().isMenuOpen());

        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (audiopages::until ([&] { return ! f.panel.getSelector().isMenuOpen(); }));
        EXPECT_EQ ((int) f.c.mirror().transition.get(), 1);   // dismissed: nothing chosen
        f.panel.removeFromDesktop();
    }

    TEST (TransitionsPanel, GoingAwayWithItsMenuOpenIsClean)
    {
        if (! hasDisplay())
            GTEST_SKIP() << "no display";

        audiopages::ConsolesInSlots c;
        ASSERT_TRUE (c.ok);
        Property<DeviceUID> device { c.key() };
        auto panel = std::make_unique<TransitionsPanel> (VideoConsoleHandle (c.session(), device));
        panel->setBounds (0, 0, 330, 51);
        device = noDeviceUID;
        device = c.key();
        panel->addToDesktop (0);
        panel->setVisible (true);

        const auto now = juce::Time::getCurrentTime();
        panel->mouseDown (testsupport::mouseEventAt (*panel, *panel, { 30, 20 }, now, now));
        ASSERT_TRUE (audiopages::until ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));

        panel.reset();
        ASSERT_TRUE (audiopages::until ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
        testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
        EXPECT_EQ ((int) c.mirror().transition.get(), 1);
    }

    TEST (TransitionsPanel, Pictures)
    {
        TransitionsOnConsole f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.report ({ msg ("/show/transition_time", { juce::String ("1500") }) }));
        f.panel.getSelector().chooseMenuItem (9);
        testsupport::renderToPng (f.panel, "TransitionsPanel.png", 2.0f);

        // The menu's rows as its look draws them: FADE, a ticked wipe, a plain wipe, a submenu.
        TransitionsPanel::LookAndFeel look;
        juce::Image rows (juce::Image::ARGB, 200, 4 * 28, true);
        {
            juce::Graphics g (rows);
            g.fillAll (look.findColour (juce::PopupMenu::backgroundColourId));
            auto ticked = createTransitionIcon (9);
            ticked->replaceColour (juce::Colours::white, juce::Colour (0xff1fd6ef));
            const auto plain = createTransitionIcon (21);
            look.drawPopupMenuItem (g, { 0, 0, 200, 28 }, false, true, false, false, false, "FADE", {}, nullptr, nullptr);
            look.drawPopupMenuItem (g, { 0, 28, 200, 28 }, false, true, true, true, false, {}, {}, ticked.get(), nullptr);
            look.drawPopupMenuItem (g, { 0, 56, 200, 28 }, false, true, false, false, false, {}, {}, plain.get(), nullptr);
            look.drawPopupMenuItem (g, { 0, 84, 200, 28 }, false, true, false, true, true, "BOX", {}, nullptr, nullptr);
        }
        testsupport::writePng (rows, "TransitionsPanel-menu-rows.png");

        int w = 0, h = 0;
        look.getIdealPopupMenuItemSize ({}, false, 20, w, h);
        EXPECT_EQ (w, 35);
        EXPECT_EQ (h, 28);
        look.getIdealPopupMenuItemSize ({}, true, 20, w, h);
        EXPECT_EQ (h, 2);
    }
}
