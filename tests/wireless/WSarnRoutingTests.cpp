// The SARN routing window, on its content component and as the real window under Xvfb, and
// the look-and-feel of the wireless pages' confirmation boxes.

#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include "ui/toolkit/theme/ColourTheme.h"
#include "wireless/WSarnRouting.h"
#include "wireless/WSarnSettings.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
    using Types = WirelessDeviceTypes;

    /** The window's values and signals, with the content built on them, as the window does. */
    struct RoutingContent
    {
        explicit RoutingContent (bool timecode = true) { available.set (timecode); }

        std::vector<juce::String> visibleItems() const
        {
            std::vector<juce::String> shown;

            for (auto& item : component.getItems())
                if (item->isVisible())
                    shown.push_back (WSarnRoutingComponent::displayText (item->type));

            return shown;
        }

        WSarnRoutingComponent::Item& item (Types::RoutingType type)
        {
            for (auto& i : component.getItems())
                if (i->type == type)
                    return *i;

            throw std::logic_error ("no item");
        }

        sigslot::signal_st<> closeRequested, applied;
        Property<Types::RoutingType> routing { Types::Split };
        Property<juce::uint8> bits { 0 };
        Property<bool> available { false };
        WSarnRoutingComponent component { closeRequested, routing, bits, available, applied };
        int closes = 0, applies = 0;
        sigslot::scoped_connection c1 = closeRequested.connect ([this] { ++closes; });
        sigslot::scoped_connection c2 = applied.connect ([this] { ++applies; });
    };

    bool routingHasDisplay() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

    /** The modal alert window on top, if any. */
    juce::AlertWindow* topRoutingAlert()
    {
        return dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    }
}

TEST (WSarnRouting, RoutingNamesAreShortAndTheListSpellsTimecodeOut)
{
    const char* const names[] { "Split", "Merged", "Safety", "TC 1", "TC 2", "TC 3", "TC 4", "TC 5" };

    for (int r = 0; r < 8; ++r)
    {
        EXPECT_EQ (routingTypeName ((Types::RoutingType) r), names[r]) << r;
        EXPECT_EQ (WSarnRoutingComponent::displayText ((Types::RoutingType) r), juce::String (names[r]).replace ("TC", "Timecode")) << r;
    }

    EXPECT_TRUE (routingTypeName ((Types::RoutingType) 8).isEmpty());
    EXPECT_TRUE (routingTypeName ((Types::RoutingType) -1).isEmpty());
    // The blank line of Split's explanation, and its unspaced "left(L)".
    EXPECT_TRUE (WSarnRoutingComponent::explanation (Types::Split).contains ("editing.\n\nWhen using"));
    EXPECT_TRUE (WSarnRoutingComponent::explanation (Types::Split).contains ("left(L) channel"));
}

TEST (WSarnRouting, WithoutTimecodeOnlyTheFirstThreeRoutingsAreListed)
{
    RoutingContent w (false);
    EXPECT_EQ (w.visibleItems(), (std::vector<juce::String> { "Merged", "Split", "Safety" }));
    EXPECT_EQ (w.component.getWidth(), 778);
    EXPECT_EQ (w.component.getHeight(), 422);

    // The hidden rows keep their places.
    EXPECT_EQ (w.item (Types::Timecode1).getBounds(), juce::Rectangle<int> (0, 150, 228, 50));
    EXPECT_EQ (w.item (Types::Safety).getBounds(), juce::Rectangle<int> (0, 100, 228, 50));

    w.available.set (true);
    EXPECT_EQ (w.visibleItems().size(), 8u);
    EXPECT_EQ (w.visibleItems()[3], "Timecode 1");

    // The bottom bar at its place.
    EXPECT_EQ (w.component.getApplyButton().getBounds(), juce::Rectangle<int> (648, 375, 123, 40));
    EXPECT_EQ (w.component.getCancelButton().getBounds(), juce::Rectangle<int> (517, 375, 123, 40));
    EXPECT_EQ (w.component.getShowModeToggle().getBounds(), juce::Rectangle<int> (249, 382, 46, 26));
    EXPECT_EQ (w.component.getShowModeLabel().getX(), 302);
}

TEST (WSarnRouting, ApplyTurnsShowModeOnForAnUntouchedTimecodeRouting)
{
    struct Case
    {
        const char* what;
        std::function<void (RoutingContent&)> before;
        juce::uint8 bits;
    };

    const Case cases[] = {
        { "untouched", [] (RoutingContent&) {}, 0x02 },
        { "on then off", [] (RoutingContent& w) {
             w.component.getShowModeToggle().triggerClick();
             testsupport::drainMessageLoop();
             w.component.getShowModeToggle().triggerClick();
             testsupport::drainMessageLoop();
         },
          0x00 },
        // Another routing drops the touched mark: Apply on the time-code routing turns it on.
        { "touched, then another routing", [] (RoutingContent& w) {
             w.component.getShowModeToggle().triggerClick();
             testsupport::drainMessageLoop();
             w.component.getShowModeToggle().triggerClick();
             testsupport::drainMessageLoop();
             w.routing.set (Types::Timecode3);
             w.routing.set (Types::Timecode2);
         },
          0x02 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RoutingContent w;
        w.item (Types::Timecode2).triggerClick();
        testsupport::drainMessageLoop();
        ASSERT_EQ (w.routing.get(), Types::Timecode2);
        ASSERT_TRUE (w.component.getShowModeToggle().isVisible());
        c.before (w);

        w.component.getApplyButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (w.bits.get(), c.bits);
        EXPECT_EQ (w.applies, 1);
        EXPECT_EQ (w.closes, 1);
        EXPECT_FALSE (w.component.isShowModeTouched());
    }

    // Below time code the switch is hidden and Apply sets no bit.
    RoutingContent w;
    w.item (Types::Safety).triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_FALSE (w.component.getShowModeToggle().isVisible());
    EXPECT_EQ (w.component.getDescription(), WSarnRoutingComponent::explanation (Types::Safety));
    w.component.getApplyButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (w.bits.get(), 0);

    // A routing past the list drops the picture and keeps the explanation.
    w.routing.set ((Types::RoutingType) 9);
    EXPECT_EQ (w.component.getIllustration(), nullptr);
    EXPECT_EQ (w.component.getDescription(), WSarnRoutingComponent::explanation (Types::Safety));
}

TEST (WSarnRouting, CancelEmitsNoApplyAndKeepsTheWindowsOwnValues)
{
    RoutingContent w;
    w.routing.set (Types::Timecode1);
    w.component.getShowModeToggle().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (w.bits.get(), 0x01);

    w.component.getCancelButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (w.applies, 0);
    EXPECT_EQ (w.closes, 1);
    EXPECT_EQ (w.bits.get(), 0x01);
    EXPECT_FALSE (w.component.isShowModeTouched());

    // A change of the bits from outside shows on the switch.
    w.bits.set (0);
    EXPECT_FALSE (w.component.getShowModeToggle().getToggleState());
}

TEST (WSarnRouting, TheWindowHidesOnEscapeAndLeavesTheDesktopWhenClosed)
{
    if (! routingHasDisplay())
        GTEST_SKIP() << "no display";

    juce::Component owner;
    owner.setBounds (0, 0, 1000, 700);
    owner.addToDesktop (0);
    owner.setVisible (true);

    WSarnRoutingPopup window;
    int closes = 0;
    sigslot::scoped_connection counting = window.closeRequested.connect ([&closes] { ++closes; });
    window.timecodeAvailable.set (true);
    window.routing.set (Types::Split);
    window.showOver (owner);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
    ASSERT_TRUE (window.isOnDesktop());
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (window.getDesktopWindowStyleFlags(), juce::ComponentPeer::windowHasDropShadow);
    EXPECT_EQ (window.getRoutingComponent().getWidth(), 778);
    testsupport::screenshotScreen (window.getScreenBounds(), "wsarn-routing-split.png");

    window.routing.set (Types::Timecode2);
    window.repaint();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
    testsupport::screenshotScreen (window.getScreenBounds(), "wsarn-routing-timecode2.png");

    // Escape hides it without a close request; shown again it is back on top.
    EXPECT_TRUE (static_cast<juce::Component&> (window).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (window.isVisible());
    EXPECT_EQ (closes, 0);
    window.showOver (owner);
    EXPECT_TRUE (window.isOnDesktop() && window.isVisible());

    // Its close button and Cancel take it off the desktop.
    window.closeButtonPressed();
    EXPECT_EQ (closes, 1);
    EXPECT_FALSE (window.isOnDesktop());
    window.showOver (owner);
    EXPECT_TRUE (window.isOnDesktop() && window.isVisible());
    window.getRoutingComponent().getCancelButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_FALSE (window.isOnDesktop());
}

//==============================================================================
TEST (WirelessConfirmationLookAndFeel, ButtonsAnswerByPositionAndKeys)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    struct Case
    {
        const char* what;
        juce::StringArray buttons;
        std::function<void (juce::AlertWindow&)> answer;
        int result;
    };

    const auto clickButton = [] (int n) {
        return [n] (juce::AlertWindow& w) {
            int seen = 0;

            for (auto* child : w.getChildren())
                if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && seen++ == n)
                    b->triggerClick();
        };
    };
    const auto key = [] (int code) { return [code] (juce::AlertWindow& w) { static_cast<juce::Component&> (w).keyPressed (juce::KeyPress (code)); }; };

    const Case cases[] = {
        { "one: click", { "Continue" }, clickButton (0), 1 },
        { "one: Return", { "Continue" }, key (juce::KeyPress::returnKey), 1 },
        { "one: Escape", { "Continue" }, key (juce::KeyPress::escapeKey), 1 },
        { "two: Cancel", { "Cancel", "Continue" }, clickButton (0), 0 },
        { "two: Escape", { "Cancel", "Continue" }, key (juce::KeyPress::escapeKey), 0 },
        { "two: Continue", { "Cancel", "Continue" }, clickButton (1), 1 },
        { "two: Return", { "Cancel", "Continue" }, key (juce::KeyPress::returnKey), 1 },
        { "two: closed from outside", { "Cancel", "Continue" }, [] (juce::AlertWindow&) { juce::ModalComponentManager::getInstance()->cancelAllModalComponents(); }, 0 },
    };

    WSarnSettings::LookAndFeel lf;
    juce::Component page;
    page.setLookAndFeel (&lf);

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* box = lf.createAlertWindow ({}, "Apply?", c.buttons[0], c.buttons[1], {}, juce::MessageBoxIconType::NoIcon, c.buttons.size(), &page);
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (&box->getLookAndFeel(), &lf);
        EXPECT_EQ (box->getNumButtons(), c.buttons.size());
        EXPECT_EQ (lf.getWarning()->getParentComponent(), box);
        EXPECT_EQ (lf.getWarning()->getWidth(), 54);
        EXPECT_EQ (lf.getWarning()->getHeight(), 47);
        EXPECT_EQ (lf.getWarning()->getBounds().getCentreX(), box->getWidth() / 2);

        int result = -1;
        box->enterModalState (true, juce::ModalCallbackFunction::create ([&result] (int r) { result = r; }), true);
        testsupport::drainMessageLoop();
        ASSERT_EQ (topRoutingAlert(), box);
        c.answer (*box);
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return result != -1; }));
        EXPECT_EQ (result, c.result);
    }

    page.setLookAndFeel (nullptr);
}

TEST (WirelessConfirmationLookAndFeel, ButtonColoursFollowTheTranslatedWords)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    WSarnSettings::LookAndFeel lf;
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("language: Test\n\"Cancel\" = \"Abbrechen\"\n\"Continue\" = \"Weiter\"", false));

    juce::AlertWindow window ({}, {}, juce::MessageBoxIconType::NoIcon);
    juce::TextButton cancel ("Abbrechen"), proceed ("Weiter"), untranslated ("Cancel"), other ("Later");
    const auto widths = lf.getWidthsForTextButtons (window, { &cancel, &proceed, &untranslated, &other });
    juce::LocalisedStrings::setCurrentMappings (nullptr);

    EXPECT_EQ (widths, (juce::Array<int> { 112, 112, 112, 112 }));
    EXPECT_EQ (cancel.findColour (juce::TextButton::buttonColourId), juce::Colour (0xffcd5e46u));
    EXPECT_EQ (cancel.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffcd5e46u));
    EXPECT_EQ (cancel.findColour (juce::TextButton::textColourOffId), juce::Colours::white);
    EXPECT_EQ (proceed.findColour (juce::TextButton::buttonColourId), getColour (43));
    EXPECT_EQ (proceed.findColour (juce::TextButton::textColourOnId), juce::Colours::white);
    EXPECT_FALSE (untranslated.isColourSpecified (juce::TextButton::buttonColourId));
    EXPECT_FALSE (other.isColourSpecified (juce::TextButton::buttonColourId));
}
