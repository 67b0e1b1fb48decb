// The brightness, metering, haptics and record-button pages on a simulated console tree: what
// each control writes, what the console's values show and announce, the layouts, and pictures.

#include "console/settings/BrightnessConfig.h"
#include "console/settings/HapticsConfig.h"
#include "console/settings/MeteringConfig.h"
#include "console/settings/RecButtonConfig.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "model/SystemAndOutputProperties.h"
#include "peers/SimulatedConsoleTree.h"
#include "peers/SyncChanges.h"
#include "support/AnnouncementLog.h"
#include "support/MessageLoop.h"
#include "support/OnScreen.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <gtest/gtest.h>

namespace
{
    namespace ids = ConsoleIds;

    /** A console with its display and system settings, mirrored, and the groups the
        container hands the pages. */
    struct DisplayConsole
    {
        explicit DisplayConsole (bool receiveState = true)
        {
            juce::ValueTree gui (ids::GUI);
            gui.setProperty (ids::autoBrightness, false, nullptr);
            gui.setProperty (ids::screenBrightness, 100, nullptr);
            gui.setProperty (ids::inactiveButtonsBrightness, 200, nullptr);
            gui.setProperty (ids::activeButtonsBrightness, 255, nullptr);
            gui.setProperty (ids::screenDimAfterSeconds, 30, nullptr);
            gui.setProperty (ids::metering, 1, nullptr);
            tree.deviceTree.appendChild (gui, nullptr);

            juce::ValueTree systemState (ids::SYSTEM);
            systemState.setProperty (ids::systemHapticSetting, 2, nullptr);
            systemState.setProperty (ids::systemRecButtonSetting, 1, nullptr);
            tree.deviceTree.appendChild (systemState, nullptr);

            if (receiveState)
                arrive();
        }

        ~DisplayConsole()
        {
            brightness.reset();
            system.reset();
        }

        /** The console's state reaches the mirror; the groups exist from then on. */
        void arrive()
        {
            tree.receiveFullState();
            brightness = std::make_unique<BrightnessProperties> (&tree);
            system = std::make_unique<SystemSettingsProperties> (&tree);
            tree.settle();
        }

        juce::ValueTree gui() const { return tree.deviceNode (ids::GUI); }
        juce::ValueTree systemNode() const { return tree.deviceNode (ids::SYSTEM); }
        int guiValue (const juce::Identifier& id) const { return (int) gui()[id]; }

        /** A change made on the console itself, delivered to the mirror's listeners. */
        void consoleSets (juce::ValueTree node, const juce::Identifier& id, juce::var v)
        {
            node.setProperty (id, v, nullptr);
            testsupport::drainMessageLoop();
        }

        int writesOf (const juce::Identifier& id) const { return (int) peers::propertyChanges (tree.sent, id).size(); }

        peers::SimulatedConsoleTree tree;
        std::unique_ptr<BrightnessProperties> brightness;
        std::unique_ptr<SystemSettingsProperties> system;
    };

    template <typename Page, typename... Args>
    std::unique_ptr<Page> makeDisplayPage (int width, int height, Args&... args)
    {
        auto page = std::make_unique<Page> (args...);
        page->setSize (width, height);
        return page;
    }

    void pressAndSettle (juce::Button& b)
    {
        b.triggerClick();
        testsupport::drainMessageLoop();
    }

    /** The most opaque pixel of an area of a rendering. */
    int strongestAlpha (const juce::Image& image, juce::Rectangle<int> area)
    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        int strongest = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                strongest = juce::jmax (strongest, (int) data.getPixelColour (x, y).getAlpha());

        return strongest;
    }

    /** The settings container's background under a page, for pictures as the page is seen. */
    struct DisplayBackdrop : juce::Component
    {
        explicit DisplayBackdrop (juce::Component& page)
        {
            setSize (page.getWidth(), page.getHeight());
            addAndMakeVisible (page);
        }
        ~DisplayBackdrop() override { removeAllChildren(); }

        void paint (juce::Graphics& g) override
        {
            g.setGradientFill (juce::ColourGradient::vertical (getColour (132), 0.0f, getColour (0), (float) getHeight()));
            g.fillAll();
        }
    };
}

//==============================================================================
TEST (BrightnessButtons, BothThumbsShowTheConsoleLevelsAndAnUnmovedThumbKeepsItsValue)
{
    DisplayConsole console;
    auto page = makeDisplayPage<BrightnessConfig> (600, 500, *console.brightness);
    auto& slider = page->getButtons().getSlider();

    // 200 lies above the first thumb's starting place and between two steps: it shows as it is.
    EXPECT_EQ (slider.getMinValue(), 200.0);
    EXPECT_EQ (slider.getMaxValue(), 255.0);

    struct Case
    {
        int inactive, active;
    };

    // Console changes, one property after the other as the console sends them; the second row
    // raises the inactive level above the active one shown before the active one follows.
    for (const auto& c : { Case { 20, 40 }, Case { 230, 250 }, Case { 200, 255 } })
    {
        console.consoleSets (console.gui(), ids::inactiveButtonsBrightness, c.inactive);
        console.consoleSets (console.gui(), ids::activeButtonsBrightness, c.active);
        EXPECT_EQ (slider.getMinValue(), (double) c.inactive) << c.inactive;
        EXPECT_EQ (slider.getMaxValue(), (double) c.active) << c.active;
    }

    EXPECT_EQ (console.writesOf (ids::inactiveButtonsBrightness) + console.writesOf (ids::activeButtonsBrightness), 0);

    // The upper thumb alone, as a drag moves it: the lower level stays 200.
    slider.setMaxValue (230.0, juce::sendNotificationSync, false);
    testsupport::drainMessageLoop();
    EXPECT_EQ (console.guiValue (ids::inactiveButtonsBrightness), 200);
    EXPECT_EQ (console.guiValue (ids::activeButtonsBrightness), 230);
    EXPECT_EQ (console.writesOf (ids::inactiveButtonsBrightness), 0);
    EXPECT_EQ (console.writesOf (ids::activeButtonsBrightness), 1);
    EXPECT_EQ (slider.getMinValue(), 200.0);

    // The lower thumb alone moves in steps from the start of the range.
    slider.setMinValue (10.0, juce::sendNotificationSync, false);
    testsupport::drainMessageLoop();
    EXPECT_EQ (console.guiValue (ids::inactiveButtonsBrightness), 11);
    EXPECT_EQ (console.guiValue (ids::activeButtonsBrightness), 230);
}

TEST (BrightnessButtons, ReusedAloneFollowsItsOwnersCopies)
{
    DisplayConsole console;
    ButtonBrightnessComponent buttons (*console.brightness);
    buttons.setSize (500, 73);
    EXPECT_EQ (buttons.getSlider().getMinValue(), 8.0);

    buttons.activeValue.set (120);
    buttons.inactiveValue.set (150);   // above the maximum shown: both thumbs move together
    EXPECT_EQ (buttons.getSlider().getMinValue(), 120.0);
    EXPECT_EQ (buttons.getSlider().getMaxValue(), 150.0);
    EXPECT_TRUE (console.tree.sent.empty());
}

TEST (BrightnessDisplay, StepsAndEndsWriteWholeLevels)
{
    struct Case
    {
        double moveTo;
        int written;
    };

    // From 8: one step up is 10.55, written 11; the ends are 8 and 255; 254 takes the step at 252.8.
    for (const auto& c : { Case { 10.0, 11 }, Case { 300.0, 255 }, Case { 254.0, 253 }, Case { -4.0, 8 }, Case { 130.0, 130 } })
    {
        SCOPED_TRACE (c.moveTo);
        DisplayConsole console;
        console.consoleSets (console.gui(), ids::screenBrightness, 8);
        auto page = makeDisplayPage<BrightnessConfig> (600, 500, *console.brightness);
        auto& slider = page->getDisplay().getSlider();
        ASSERT_EQ (slider.getValue(), 8.0);

        slider.setValue (c.moveTo, juce::sendNotificationSync);
        testsupport::drainMessageLoop();
        EXPECT_EQ (console.guiValue (ids::screenBrightness), c.written);
    }
}

TEST (BrightnessDisplay, AutomaticBrightnessFadesAndDisablesTheSliderFromTheStart)
{
    for (bool automatic : { false, true })
    {
        SCOPED_TRACE (automatic);
        DisplayConsole console;
        console.consoleSets (console.gui(), ids::autoBrightness, automatic);
        auto page = makeDisplayPage<BrightnessConfig> (600, 500, *console.brightness);
        auto& display = page->getDisplay();
        auto& slider = display.getSlider();

        EXPECT_EQ (slider.getAlpha(), automatic ? 0.4f : 1.0f);
        EXPECT_EQ (page->getSwitch().getToggleState(), automatic);
        bool self = false, children = false;
        slider.getInterceptsMouseClicks (self, children);
        EXPECT_EQ (self, ! automatic);
        EXPECT_EQ (children, ! automatic);
        const auto hit = display.getComponentAt (slider.getBounds().getCentre());
        EXPECT_EQ (hit == &slider, ! automatic);

        // The console switches it the other way: the slider follows.
        console.consoleSets (console.gui(), ids::autoBrightness, ! automatic);
        EXPECT_EQ (slider.getAlpha(), automatic ? 1.0f : 0.4f);
        EXPECT_EQ (page->getSwitch().getToggleState(), ! automatic);
        EXPECT_EQ (console.writesOf (ids::autoBrightness), 0);
    }
}

TEST (BrightnessSwitch, AClickWritesTheOppositeAndTheSwitchFollowsTheConsole)
{
    DisplayConsole console;
    console.consoleSets (console.gui(), ids::autoBrightness, true);
    auto page = makeDisplayPage<BrightnessConfig> (600, 500, *console.brightness);
    testsupport::AnnouncementLog log;
    testsupport::OnScreen screen (*page);
    auto& autoSwitch = page->getSwitch();
    const auto onKnob = autoSwitch.getKnob();

    autoSwitch.triggerClick();
    EXPECT_TRUE (autoSwitch.getToggleState());   // not flipped by the click itself
    testsupport::drainMessageLoop();
    EXPECT_FALSE ((bool) console.gui()[ids::autoBrightness]);
    EXPECT_EQ (console.writesOf (ids::autoBrightness), 1);
    EXPECT_FALSE (autoSwitch.getToggleState());
    EXPECT_LT (autoSwitch.getKnob().getCentreX(), onKnob.getCentreX());
    EXPECT_EQ (autoSwitch.getDescription(), "Automatic brightness");
    EXPECT_TRUE (log.texts.contains ("Automatic brightness off"));
    EXPECT_EQ (page->getDisplay().getSlider().getAlpha(), 1.0f);
}

TEST (BrightnessPage, RowsSitAtTheirPlaces)
{
    DisplayConsole console;
    auto page = makeDisplayPage<BrightnessConfig> (600, 500, *console.brightness);
    EXPECT_EQ (page->getSwitch().getBounds(), juce::Rectangle<int> (0, 48, 146, 26));
    EXPECT_EQ (page->getDisplay().getBounds(), juce::Rectangle<int> (0, 124, 600, 71));
    EXPECT_EQ (page->getButtons().getBounds(), juce::Rectangle<int> (0, 224, 600, 73));
    EXPECT_EQ (page->getDimAfter().getBounds(), juce::Rectangle<int> (0, 333, 600, 55));

    // Six buttons of 57 from x 146 with equal gaps; 48 left free at the right.
    auto& dim = page->getDimAfter();
    const auto gap = (600 - 146 - 48 - 342) / 5;
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (dim.getButton (i).getBounds(), juce::Rectangle<int> (146 + (int) i * (57 + gap), 0, 57, 42)) << i;

    // A short page clamps every row to what is left.
    page->setSize (300, 150);
    EXPECT_EQ (page->getDisplay().getBounds(), juce::Rectangle<int> (0, 124, 300, 26));
    EXPECT_EQ (page->getButtons().getHeight(), 0);
}

//==============================================================================
TEST (BrightnessDimAfter, TheConsoleValueSelectsItsChoice)
{
    struct Case
    {
        int seconds;
        int selected;   // index of the one selected button, -1 none
    };

    for (const auto& c : { Case { 0, 5 }, Case { 120, -1 }, Case { 60, 1 }, Case { 1800, 4 } })
    {
        SCOPED_TRACE (c.seconds);
        DisplayConsole console;
        console.consoleSets (console.gui(), ids::screenDimAfterSeconds, c.seconds);
        auto page = makeDisplayPage<BrightnessConfig> (600, 500, *console.brightness);

        for (size_t i = 0; i < 6; ++i)
        {
            auto& b = page->getDimAfter().getButton (i);
            EXPECT_EQ (b.isSelectedChoice(), (int) i == c.selected) << i;
            EXPECT_EQ (b.getUnitLabel().findColour (juce::Label::textColourId), getColour ((int) i == c.selected ? 65 : 64)) << i;
        }
    }

    DisplayConsole console;
    auto page = makeDisplayPage<BrightnessConfig> (600, 500, *console.brightness);
    auto& minute = page->getDimAfter().getButton (1);
    EXPECT_EQ (minute.getNumberLabel().getText(), "1");
    EXPECT_EQ (minute.getUnitLabel().getText(), "min");
    EXPECT_EQ (page->getDimAfter().getButton (5).getUnitLabel().getText(), "Never");
    EXPECT_FALSE (page->getDimAfter().getButton (5).getNumberLabel().isVisible());

    const std::pair<int, juce::String> descriptions[] {
        { 30, "Dim after 30 seconds" }, { 60, "Dim after 1 minute" }, { 300, "Dim after 5 minutes" }, { 0, "Dim after Never" }
    };
    for (const auto& [seconds, text] : descriptions)
        EXPECT_EQ (DimAfterButton::describe (seconds), text);
}

TEST (BrightnessDimAfter, PressesWriteTheirSecondsAndAnEqualNotificationAnnouncesAgain)
{
    DisplayConsole console;
    auto page = makeDisplayPage<BrightnessConfig> (600, 500, *console.brightness);
    auto& dim = page->getDimAfter();

    pressAndSettle (dim.getButton (5));
    EXPECT_EQ (console.guiValue (ids::screenDimAfterSeconds), 0);
    EXPECT_TRUE (dim.getButton (5).isSelectedChoice());
    pressAndSettle (dim.getButton (2));
    EXPECT_EQ (console.guiValue (ids::screenDimAfterSeconds), 300);
    EXPECT_EQ (console.writesOf (ids::screenDimAfterSeconds), 2);

    // The chosen one again: nothing goes to the console.
    pressAndSettle (dim.getButton (2));
    EXPECT_EQ (console.writesOf (ids::screenDimAfterSeconds), 2);

    testsupport::AnnouncementLog log;
    testsupport::OnScreen screen (*page);
    console.tree.receiveFullState();
    testsupport::drainMessageLoop();
    console.tree.receiveFullState();
    testsupport::drainMessageLoop();
    int dimAnnouncements = 0;
    for (const auto& text : log.texts)
    {
        if (text.startsWith ("Dim after"))
        {
            EXPECT_EQ (text, "Dim after 5 minutes selected.");
            ++dimAnnouncements;
        }
    }

    EXPECT_EQ (dimAnnouncements, 2);
}

//==============================================================================
TEST (MeteringPage, TheConsoleStyleIsDrawnFullAndTheOtherFaded)
{
    struct Case
    {
        int metering;
        bool broadcast, standard;
    };

    for (const auto& c : { Case { 1, true, false }, Case { 0, false, true }, Case { 2, false, false } })
    {
        SCOPED_TRACE (c.metering);
        DisplayConsole console;
        console.consoleSets (console.gui(), ids::metering, c.metering);
        auto page = makeDisplayPage<MeteringConfig> (600, 500, console.tree);
        auto& broadcast = page->getBroadcastButton();
        auto& standard = page->getDefaultButton();

        EXPECT_EQ (broadcast.isSelectedChoice(), c.broadcast);
        EXPECT_EQ (standard.isSelectedChoice(), c.standard);

        for (auto* b : { &broadcast, &standard })
        {
            const auto full = b->isSelectedChoice();
            const auto image = b->createComponentSnapshot (b->getLocalBounds());
            EXPECT_EQ (b->getTitle().findColour (juce::Label::textColourId), getColour (64).withAlpha (full ? 1.0f : 0.4f));
            EXPECT_EQ (b->getTextColour(), getColour (64).withAlpha (full ? 1.0f : 0.4f));
            const auto alpha = strongestAlpha (image, b->getPreviewArea());
            if (full)
                EXPECT_EQ (alpha, 255);
            else
                EXPECT_NEAR (alpha, 102, 2);
        }
    }
}

TEST (MeteringPage, PressesWriteTheStyleAndTheChosenOneSendsNothing)
{
    DisplayConsole console;
    auto page = makeDisplayPage<MeteringConfig> (600, 500, console.tree);

    pressAndSettle (page->getBroadcastButton());
    EXPECT_TRUE (console.tree.sent.empty());

    pressAndSettle (page->getDefaultButton());
    EXPECT_EQ (console.guiValue (ids::metering), 0);
    EXPECT_EQ (console.writesOf (ids::metering), 1);
    EXPECT_TRUE (page->getDefaultButton().isSelectedChoice());
    EXPECT_FALSE (page->getBroadcastButton().isSelectedChoice());
    EXPECT_EQ (page->getBroadcastButton().getDescription(),
               "Broadcast metering. Level meters will include dBFS markers on each channel. Gain reduction meter will be visible for each channel.");
}

TEST (MeteringPage, LayoutOfTheTwoChoices)
{
    DisplayConsole console;
    auto page = makeDisplayPage<MeteringConfig> (600, 500, console.tree);
    EXPECT_EQ (page->getDefaultButton().getBounds(), juce::Rectangle<int> (100, 81, 200, 419));
    EXPECT_EQ (page->getBroadcastButton().getBounds(), juce::Rectangle<int> (300, 81, 200, 419));
    EXPECT_EQ (page->getDefaultButton().getPreviewArea(), juce::Rectangle<int> (0, 30, 200, 130));
    EXPECT_EQ (page->getDefaultButton().getDescriptionArea(), juce::Rectangle<int> (25, 160, 150, 259));
}

TEST (MeteringPage, BuiltBeforeTheTreeArrivesReadsTheDefaultUntilTheFirstFullState)
{
    DisplayConsole console (false);
    auto page = makeDisplayPage<MeteringConfig> (600, 500, console.tree);
    EXPECT_EQ ((int) page->getMetering().getValue(), 0);
    EXPECT_TRUE (page->getDefaultButton().isSelectedChoice());

    console.arrive();
    EXPECT_EQ ((int) page->getMetering().getValue(), 1);
    EXPECT_TRUE (page->getBroadcastButton().isSelectedChoice());
    EXPECT_EQ (console.guiValue (ids::metering), 1);
}

//==============================================================================
TEST (HapticsPage, TheConsoleModeFlagsItsSelectorAndIsAnnounced)
{
    struct Case
    {
        int mode;
        int flagged;
        juce::String announced;
    };

    const Case cases[] {
        { 2, 2, "Haptic\nFeedback\nAlways On selected" },
        { 0, 0, "No\nHaptic\nFeedback selected" },
        { 7, -1, " selected" },
        { -1, -1, " selected" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        DisplayConsole console;
        console.consoleSets (console.systemNode(), ids::systemHapticSetting, 1);
        auto page = makeDisplayPage<HapticsConfig> (800, 500, console.tree);
        testsupport::AnnouncementLog log;
        testsupport::OnScreen screen (*page);

        console.consoleSets (console.systemNode(), ids::systemHapticSetting, c.mode);
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ (page->getSelector (i).isActive(), (int) i == c.flagged) << i;
            EXPECT_EQ (page->getCaptionColour (i), getColour ((int) i == c.flagged ? 64 : 70)) << i;
        }

        EXPECT_EQ (log.texts, juce::StringArray (c.announced));
        EXPECT_TRUE (console.tree.sent.empty());
    }

    // Not on screen: the state follows, nothing is announced.
    DisplayConsole console;
    auto page = makeDisplayPage<HapticsConfig> (800, 500, console.tree);
    testsupport::AnnouncementLog log;
    console.consoleSets (console.systemNode(), ids::systemHapticSetting, 1);
    EXPECT_TRUE (page->getSelector (1).isActive());
    EXPECT_TRUE (log.texts.isEmpty());
}

TEST (HapticsPage, SelectorsWriteTheirModeAndTheChosenOneSendsNothing)
{
    DisplayConsole console;
    auto page = makeDisplayPage<HapticsConfig> (800, 500, console.tree);
    EXPECT_EQ (page->getSelector (1).getDescription(), "Haptic\nFeedback\nOn Hold");

    pressAndSettle (page->getSelector (2));
    EXPECT_TRUE (console.tree.sent.empty());

    for (int mode : { 1, 0 })
    {
        pressAndSettle (page->getSelector ((size_t) mode));
        EXPECT_EQ ((int) console.systemNode()[ids::systemHapticSetting], mode);
        EXPECT_TRUE (page->getSelector ((size_t) mode).isActive());
    }

    EXPECT_EQ (console.writesOf (ids::systemHapticSetting), 2);
}

TEST (HapticsPage, LayoutOnAPage800Wide)
{
    DisplayConsole console;
    auto page = makeDisplayPage<HapticsConfig> (800, 500, console.tree);

    for (size_t i = 0; i < 3; ++i)
    {
        const auto column = 200 * (int) (i + 1);
        EXPECT_EQ (page->getHandArea (i).getCentreX(), column);
        EXPECT_EQ (page->getSelector (i).getBounds(), juce::Rectangle<int> (column - 29, 219, 62, 62));
        EXPECT_EQ (page->getCaptionArea (i), juce::Rectangle<int> (column - 55, 301, 120, 100));
    }
}

//==============================================================================
TEST (RecButtonPage, TheConsoleSettingColoursItsOptionAndTheCardsWrite)
{
    struct Case
    {
        int setting;
        bool stopChosen, pauseChosen;
    };

    for (const auto& c : { Case { 1, true, false }, Case { 0, false, true }, Case { 2, false, false } })
    {
        SCOPED_TRACE (c.setting);
        DisplayConsole console;
        console.consoleSets (console.systemNode(), ids::systemRecButtonSetting, c.setting);
        auto page = makeDisplayPage<RecButtonConfig> (1000, 600, *console.system);
        auto& stop = page->getOption (0);
        auto& pause = page->getOption (1);

        EXPECT_EQ (stop.selector.isActive(), c.stopChosen);
        EXPECT_EQ (pause.selector.isActive(), c.pauseChosen);
        EXPECT_EQ (stop.colour, getColour (c.stopChosen ? 64 : 70));
        EXPECT_EQ (pause.colour, getColour (c.pauseChosen ? 64 : 70));
        EXPECT_EQ (stop.title.findColour (juce::Label::textColourId), stop.colour);
        EXPECT_EQ (pause.title.findColour (juce::Label::textColourId), pause.colour);
    }

    // A click anywhere on the right card, over its title too, reaches its card button.
    DisplayConsole console;
    auto page = makeDisplayPage<RecButtonConfig> (1000, 600, *console.system);
    page->setVisible (true);
    const auto card = page->getOption (1).cardArea;
    for (auto point : { card.getTopLeft() + juce::Point<int> (3, 3), page->getOption (1).title.getBounds().getCentre(),
                        card.getBottomRight() - juce::Point<int> (3, 3) })
        EXPECT_EQ (page->getComponentAt (point), page->getOption (1).card.get());

    pressAndSettle (*page->getOption (1).card);
    EXPECT_EQ ((int) console.systemNode()[ids::systemRecButtonSetting], 0);
    EXPECT_TRUE (page->getOption (1).selector.isActive());
    pressAndSettle (page->getOption (1).selector);
    EXPECT_EQ (console.writesOf (ids::systemRecButtonSetting), 1);
    pressAndSettle (page->getOption (0).selector);
    EXPECT_EQ ((int) console.systemNode()[ids::systemRecButtonSetting], 1);
    EXPECT_EQ (console.writesOf (ids::systemRecButtonSetting), 2);
}

TEST (RecButtonPage, LayoutAndAccessibility)
{
    DisplayConsole console;
    auto page = makeDisplayPage<RecButtonConfig> (1000, 600, *console.system);
    const int cardX[] { 124, 624 }, pictureX[] { 185, 685 }, selectorX[] { 219, 719 };

    for (size_t i = 0; i < 2; ++i)
    {
        auto& o = page->getOption (i);
        EXPECT_EQ (o.cardArea, juce::Rectangle<int> (cardX[i], 349, 252, 211)) << i;
        EXPECT_EQ (o.card->getBounds(), o.cardArea);
        EXPECT_EQ (o.pictureArea, juce::Rectangle<int> (pictureX[i], 65, 130, 129)) << i;
        EXPECT_EQ (o.selector.getBounds(), juce::Rectangle<int> (selectorX[i], 240, 62, 62)) << i;
        EXPECT_EQ (o.title.getBounds(), juce::Rectangle<int> (cardX[i], 371, 252, 28));

        EXPECT_FALSE (o.card->isAccessible());
        EXPECT_EQ (o.card->getAccessibilityHandler(), nullptr);
        EXPECT_TRUE (o.selector.isAccessible());
        EXPECT_FALSE (o.title.isAccessible());
    }

    EXPECT_EQ (page->getOption (0).selector.getDescription(),
               "Press to Stop A single press will stop the recording. Pressing and holding will pause the recording.");

    // Too small for the cards: every length stays at or above 0.
    page->setSize (200, 80);
    EXPECT_GE (page->getOption (0).cardArea.getHeight(), 0);
    EXPECT_GE (page->getOption (0).pictureArea.getHeight(), 0);
}

//==============================================================================
TEST (DisplayPagesPictures, RenderEveryPage)
{
    DisplayConsole console;
    console.consoleSets (console.gui(), ids::screenDimAfterSeconds, 300);

    for (bool automatic : { false, true })
    {
        console.consoleSets (console.gui(), ids::autoBrightness, automatic);
        auto page = makeDisplayPage<BrightnessConfig> (760, 520, *console.brightness);
        DisplayBackdrop backdrop (*page);
        EXPECT_TRUE (testsupport::renderToPng (backdrop, automatic ? "display-brightness-auto-on.png" : "display-brightness-auto-off.png")
                         .existsAsFile());
    }

    auto metering = makeDisplayPage<MeteringConfig> (760, 520, console.tree);
    DisplayBackdrop meteringBackdrop (*metering);
    EXPECT_TRUE (testsupport::renderToPng (meteringBackdrop, "display-metering.png").existsAsFile());

    auto haptics = makeDisplayPage<HapticsConfig> (760, 520, console.tree);
    DisplayBackdrop hapticsBackdrop (*haptics);
    EXPECT_TRUE (testsupport::renderToPng (hapticsBackdrop, "display-haptics.png").existsAsFile());

    auto recButton = makeDisplayPage<RecButtonConfig> (760, 520, *console.system);
    DisplayBackdrop recBackdrop (*recButton);
    EXPECT_TRUE (testsupport::renderToPng (recBackdrop, "display-rec-button.png").existsAsFile());
}
