#include "console/setup/MicSelector.h"
#include "console/setup/SourceBlockFixtures.h"
#include "support/GalleryCanvas.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace ids = ConsoleIds;

namespace
{
    struct MicSelectorTest : public SourceBlockTest
    {
        void build (int width = 560, int height = 230)
        {
            selector = std::make_unique<MicSelector> (&console, radio, colourSignal, micType);
            selector->setSize (width, height);
            selector->clock = [this] { return now; };
            testsupport::drainMessageLoop();
        }

        MicSelectButton& cardOfType (int type)
        {
            for (int i = 0; i < MicSelector::cardCount; ++i)
                if (selector->getCard (i).getType() == type)
                    return selector->getCard (i);

            throw std::runtime_error ("no card");
        }

        std::vector<int> selectedTypes()
        {
            std::vector<int> types;

            for (int i = 0; i < MicSelector::cardCount; ++i)
                if (selector->getCard (i).isSelected())
                    types.push_back (selector->getCard (i).getType());

            return types;
        }

        /** The scroll animation runs to its end on the test's clock. */
        void runScroll (int stepMs = MicSelector::scrollIntervalMs)
        {
            for (int i = 0; i < 100 && selector->isScrolling(); ++i)
            {
                now += stepMs;
                selector->timerCallback();
            }
        }

        Property<int> micType { 0 };
        juce::int64 now = 1000000;
        std::unique_ptr<MicSelector> selector;
    };
}

TEST (MicSelectorEasing, EasesInThenOutAndLandsOnTheTarget)
{
    EXPECT_FLOAT_EQ (micSelectorEase (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (micSelectorEase (0.25f), 0.125f);
    EXPECT_FLOAT_EQ (micSelectorEase (0.5f), 0.5f);
    EXPECT_FLOAT_EQ (micSelectorEase (0.75f), 0.875f);
    EXPECT_FLOAT_EQ (micSelectorEase (1.0f), 1.0f);
    EXPECT_EQ (micSelectorEasedPosition (100, 500, 300, 600), 300);
    EXPECT_EQ (micSelectorEasedPosition (500, 100, 150, 600), 450);
}

TEST_F (MicSelectorTest, TwelveCardsStandInTheirOrderWithTheFirstAndLastScrollableToTheMiddle)
{
    build (560, 230);
    const std::vector<int> expected { 0, 1, 2, 3, 11, 4, 5, 6, 7, 8, 9, 10 };

    for (int i = 0; i < MicSelector::cardCount; ++i)
    {
        auto& card = selector->getCard (i);
        EXPECT_EQ (card.getType(), expected[(size_t) i]);
        EXPECT_EQ (card.getX(), 560 / 2 - 63 + 132 * i);
        EXPECT_EQ (card.getWidth(), 127);
    }

    auto& viewport = selector->getViewport();
    EXPECT_EQ (viewport.getBounds(), juce::Rectangle<int> (0, 7, 560, 216));
    EXPECT_EQ (selector->getCard (0).getHeight(), 216 - viewport.getScrollBarThickness() - 3);
    EXPECT_EQ (viewport.getViewedComponent()->getWidth(), selector->getCard (11).getX() + 127 + 560 / 2 - 63);
    EXPECT_EQ (cardOfType (9).getLabel().getText(), "DL44");
    EXPECT_EQ (cardOfType (11).getLabel().getText(), "WIRELESS");
    EXPECT_EQ (cardOfType (11).getDescription(), "WIRELESS");
}

TEST_F (MicSelectorTest, ATypeSetFromOutsideIsSelectedAndScrolledToItsCardMinusItsWidth)
{
    build();
    micType.set (9);
    EXPECT_EQ (selectedTypes(), std::vector<int> { 9 });
    EXPECT_TRUE (selector->isScrolling());
    EXPECT_EQ (selector->getViewport().getScrollOnDragMode(), juce::Viewport::ScrollOnDragMode::never);

    auto& card = cardOfType (9);
    EXPECT_EQ (&card, &selector->getCard (10)) << "the eleventh in display order";
    EXPECT_EQ (selector->getTargetX(), card.getX() - card.getWidth());

    // Half way the ease is at half the distance.
    const int start = selector->getViewport().getViewPositionX();
    now += 300;
    selector->timerCallback();
    EXPECT_EQ (selector->getViewport().getViewPositionX(), start + (selector->getTargetX() - start) / 2);

    now += 300;
    selector->timerCallback();
    EXPECT_EQ (selector->getViewport().getViewPositionX(), selector->getTargetX());
    EXPECT_FALSE (selector->isScrolling());
    EXPECT_EQ (selector->getViewport().getScrollOnDragMode(), juce::Viewport::ScrollOnDragMode::nonHover);
}

TEST_F (MicSelectorTest, AClickChoosesATypeOnceButNotTheSelectedOneNorAfterAScroll)
{
    build();
    std::vector<int> writes;
    sigslot::scoped_connection watch = micType.changed.connect ([&] (int v) { writes.push_back (v); });

    testsupport::click (cardOfType (3));
    EXPECT_EQ (writes, std::vector<int> { 3 });
    runScroll();

    testsupport::click (cardOfType (3));
    EXPECT_EQ (writes.size(), 1u) << "the selected card writes nothing";
    EXPECT_FALSE (selector->isScrolling());

    // A touch scroll of 7 pixels between press and release is no click; 6 is.
    for (const auto& [distance, chosen] : std::vector<std::pair<int, bool>> { { 7, false }, { 6, true } })
    {
        auto& card = cardOfType (distance == 7 ? 5 : 6);
        const auto t = juce::Time::getCurrentTime();
        card.mouseDown (testsupport::mouseEventAt (card, card, { 20, 20 }, t, t));
        auto& viewport = selector->getViewport();
        viewport.setViewPosition (viewport.getViewPositionX() + distance, 0);
        card.mouseUp (testsupport::mouseEventAt (card, card, { 20, 20 }, t, t));
        EXPECT_EQ (card.wasDragged(), ! chosen) << distance;
        EXPECT_EQ (micType.get() == card.getType(), chosen) << distance;
    }
}

TEST_F (MicSelectorTest, ATypeWithoutACardSelectsNothingAndTheYellowChannelDarkensTheText)
{
    build();

    for (int type : { -1, 12 })
    {
        micType.set (type);
        EXPECT_TRUE (selectedTypes().empty()) << type;
        EXPECT_FALSE (selector->isScrolling()) << type;
    }

    EXPECT_EQ (cardOfType (2).getChannelColour(), juce::Colour()) << "transparent until the first colour";
    micType.set (2);

    for (const auto& [colour, textColour] : std::vector<std::pair<juce::uint32, int>> { { 0xffffe600, 65 }, { 0xffffb800, 64 } })
    {
        colourSignal (juce::Colour (colour));
        EXPECT_EQ (cardOfType (2).getLabel().findColour (juce::Label::textColourId), getColour (textColour));
        EXPECT_EQ (cardOfType (3).getLabel().findColour (juce::Label::textColourId), getColour (64));
    }

    EXPECT_EQ (MicSelectButton::getTypeName (12, -1), "");
    EXPECT_EQ (MicSelectButton::getTypePicture (12, -1), nullptr);
    EXPECT_EQ (MicSelectButton::getTypeName (11, 9), "WIRELESS");
    EXPECT_NE (MicSelectButton::getTypePicture (11, 9), nullptr) << "an unknown model gets the generic drawing";
    EXPECT_NE (MicSelectButton::getTypePicture (11, 7), nullptr);
    EXPECT_EQ (MicSelectButton::getTypeName (11, 5), "ZORVLink II");
}

TEST_F (MicSelectorTest, TheWirelessCardShowsTheTransmitterPairedToTheShownSource)
{
    consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, 2);
    build();
    auto& card = selector->getWirelessCard();
    EXPECT_FALSE (card.transmitterConnected.get());
    EXPECT_FLOAT_EQ (card.getPulseAlpha(), 0.5f) << "a dim full signal icon";

    // Two connected, the second holds source 2's serial.
    pairedTransmitter (0, 5, "FIRST", 1);
    transmitterSets (1, ids::txBatteryLevel, 150);
    transmitterSets (1, ids::txSignalQuality, 10);
    transmitterSets (1, ids::txRecord, true);
    pairedTransmitter (1, 2, "SECOND", 3);
    EXPECT_TRUE (card.transmitterConnected.get());
    EXPECT_EQ (card.getLabel().getText(), "Quillet");
    EXPECT_EQ (card.getSignalElements(), 1);
    EXPECT_FALSE (card.hasPulseIcon());
    EXPECT_TRUE (card.recording.get());

    // Battery 150 fills as 100 does.
    const auto fullWidth = card.getBatteryFill().getWidth();
    transmitterSets (1, ids::txBatteryLevel, 100);
    EXPECT_FLOAT_EQ (card.getBatteryFill().getWidth(), fullWidth);
    transmitterSets (1, ids::txBatteryLevel, 0);
    EXPECT_FALSE (card.hasBattery());

    // A signal of 10 % shows one element in an area cut by three quarters from the top.
    const auto signal = card.getSignalArea();
    const float third = (float) (card.getWidth() / 3);
    EXPECT_NEAR (signal.getX(), third + 0.1f * third, 0.01f);
    EXPECT_NEAR (signal.getHeight(), 0.8f * 25.0f * 0.25f, 0.01f);
    transmitterSets (1, ids::txSignalQuality, 0);
    EXPECT_EQ (card.getSignalElements(), 0);

    // Disconnected: the last model stays; no serial: the generic card.
    transmitterSets (1, ids::txConnected, false);
    EXPECT_EQ (card.getLabel().getText(), "Quillet");
    EXPECT_FALSE (card.transmitterConnected.get());
    consoleSets (ids::INPUTSOURCE, 2, ids::inputWirelessSN, "");
    EXPECT_EQ (card.getLabel().getText(), "WIRELESS");
    EXPECT_TRUE (card.hasPicture());

    // Another channel, another source: the first transmitter.
    consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, 5);
    EXPECT_EQ (card.getLabel().getText(), "Wireless SARN");
    consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, -1);
    EXPECT_EQ (card.getLabel().getText(), "Wireless SARN") << "-1 keeps the binding";
}

TEST_F (MicSelectorTest, PairingPulsesTheSignalIconInQuarterSteps)
{
    build();
    auto& card = selector->getWirelessCard();
    consoleSets (ids::RADIO, 0, ids::radioPair, 1);
    EXPECT_TRUE (card.isPulsing());

    std::vector<float> alphas { card.getPulseAlpha() };

    for (int i = 0; i < 3; ++i)
    {
        card.stepPulse();
        alphas.push_back (card.getPulseAlpha());
    }

    EXPECT_EQ (alphas, (std::vector<float> { 0.25f, 0.5f, 0.75f, 0.0f }));

    consoleSets (ids::RADIO, 0, ids::radioPair, -1);
    EXPECT_FALSE (card.isPulsing());
    EXPECT_FLOAT_EQ (card.getPulseAlpha(), 0.5f);
}

TEST_F (MicSelectorTest, TheSelectorRendersMidScrollAndTheWirelessCardInEachState)
{
    build (700, 230);
    colourSignal (juce::Colour (0xffff7a00));
    micType.set (7);
    now += 300;
    selector->timerCallback();
    EXPECT_TRUE (testsupport::renderToPng (*selector, "mic-selector-mid-scroll.png").existsAsFile());
    runScroll();

    auto& card = selector->getWirelessCard();
    testsupport::GalleryCanvas gallery (4 * 140, 240);
    gallery.g.fillAll (getColour (109));
    gallery.place (card, 0);

    consoleSets (ids::RADIO, 0, ids::radioPair, 1);
    card.stepPulse();
    gallery.place (card, 140);
    consoleSets (ids::RADIO, 0, ids::radioPair, -1);

    transmitterSets (0, ids::txBatteryLevel, 70);
    transmitterSets (0, ids::txSignalQuality, 90);
    transmitterSets (0, ids::txRecord, true);
    pairedTransmitter (0, 0, "LIVE", 0);
    micType.set (11);
    runScroll();
    gallery.place (card, 280);

    transmitterSets (0, ids::txRemoteMute, true);
    transmitterSets (0, ids::txSignalQuality, 30);
    gallery.place (card, 420, card.getHeight());
    EXPECT_TRUE (testsupport::writePng (gallery.getUsedImage(), "mic-selector-wireless-card.png").existsAsFile());
}
