// The channel dialog's page dots, colour button and colour slider on a mirrored console tree:
// the colours they read for a channel, what a colour choice writes, and their layout.

#include "console/setup/AudioSetupFixtures.h"
#include "console/setup/ChannelColourControls.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    namespace ids = ConsoleIds;

    struct ColourControlsTest : AudioSetupTreeTest
    {
        ColourControlsTest()
        {
            setSources ({ 2, 8, -1, 11, 0, 1, 5, 7, 9 });

            for (int s = 0; s < 19; ++s)
                console.deviceNode (ids::INPUTSOURCE, s).setProperty (ids::inputColour, juce::Colour (getChannelColour (s % 12)).toString(), nullptr);

            console.receiveFullState();
            testsupport::drainMessageLoop();
            shown.show (mixer);
            colourConnection = colourSignal.connect ([this] (juce::Colour c) { signalled.push_back (c); });
        }

        void select (int channel)
        {
            consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, channel);
        }

        std::unique_ptr<VlSyncTypes::CurrentChannel> currentChannel = VlSyncTypes::makeCurrentChannel (&console);
        ShownMixer shown;
        sigslot::signal_st<juce::Colour> colourSignal;
        sigslot::signal_st<int> channelSourceChanged;
        std::vector<juce::Colour> signalled;
        sigslot::scoped_connection colourConnection;
    };
}

TEST_F (ColourControlsTest, SliderOffersTheSourcesPaletteAndWritesOnlyANewColour)
{
    ColorPickSlider slider (&console, shown, *currentChannel, colourSignal);
    slider.setSize (512, 35);

    struct Row
    {
        int channel, source, entries;
        juce::uint32 first;
    };

    // Inputs 0 to 6 get their default colour first; every other source the channel colours.
    for (auto row : { Row { 0, 2, 13, 0xff00c0e0 }, Row { 4, 0, 13, 0xffd43580 }, Row { 6, 5, 13, 0xff59dd20 },
                      Row { 1, 8, 12, 0xffdd1919 }, Row { 8, 9, 12, 0xffdd1919 } })
    {
        select (row.channel);
        EXPECT_EQ (slider.getSourceType(), row.source);
        EXPECT_EQ (slider.getPalette().getColourCount(), row.entries) << row.channel;
        EXPECT_EQ (slider.getPalette().getColours().front(), juce::Colour (row.first)) << row.channel;
        EXPECT_EQ (slider.getSlider().getMaximum(), row.entries - 1.0) << row.channel;
        // The stored colour is selected without being written back.
        EXPECT_EQ (slider.getPalette().getColourAt ((float) slider.getSlider().getValue()), consoleColour (row.source));
    }

    // Channel 1 carries source 8 in channel colour 8: choosing colour 3 writes it once.
    select (1);
    console.sent.clear();
    slider.getSlider().setValue (3.0, juce::sendNotificationSync);
    testsupport::drainMessageLoop();
    EXPECT_EQ (consoleColour (8), getChannelColour (3));
    ASSERT_EQ (signalled.size(), 1u);
    EXPECT_EQ (signalled[0], getChannelColour (3));
    EXPECT_EQ (console.sent.size(), 1u);

    // Choosing the colour the source already has writes nothing and signals nothing.
    console.deviceNode (ids::INPUTSOURCE, 8).setProperty (ids::inputColour, juce::Colour (getChannelColour (5)).toString(), nullptr);
    testsupport::drainMessageLoop();
    console.sent.clear();
    slider.getSlider().setValue (5.0, juce::sendNotificationSync);
    testsupport::drainMessageLoop();
    EXPECT_TRUE (console.sent.empty());
    EXPECT_EQ (signalled.size(), 1u);

    testsupport::renderToPng (slider, "channel-colour-slider.png");
}

TEST_F (ColourControlsTest, SliderWritesNothingForAChannelWithoutSourceAndFollowsTheChannelsSource)
{
    ColorPickSlider slider (&console, shown, *currentChannel, colourSignal);
    const auto inputOne = consoleColour (0);

    // Channel 2 has no source: nothing stands for it, so input 1 keeps its colour.
    select (2);
    EXPECT_EQ (slider.getSourceType(), -1);
    console.sent.clear();
    slider.getSlider().setValue (7.0, juce::sendNotificationSync);
    testsupport::drainMessageLoop();
    EXPECT_EQ (consoleColour (0), inputOne);
    EXPECT_TRUE (console.sent.empty());
    EXPECT_TRUE (signalled.empty());

    // The console gives the channel source 13: the next choice colours source 13.
    consoleSets (ids::CHANNEL, 2, ids::channelInputSource, 13);
    EXPECT_EQ (slider.getSourceType(), 13);
    slider.getSlider().setValue (10.0, juce::sendNotificationSync);
    testsupport::drainMessageLoop();
    EXPECT_EQ (consoleColour (13), getChannelColour (10));
    EXPECT_EQ (consoleColour (0), inputOne);

    // No channel selected: the slider keeps what it had.
    select (-1);
    EXPECT_EQ (slider.getSourceType(), 13);

    // The console takes the source away again: the colour of source 13 is not written.
    consoleSets (ids::CHANNEL, 2, ids::channelInputSource, -1);
    EXPECT_EQ (slider.getSourceType(), -1);
    console.sent.clear();
    slider.getSlider().setValue (4.0, juce::sendNotificationSync);
    testsupport::drainMessageLoop();
    EXPECT_EQ (consoleColour (13), getChannelColour (10));
    EXPECT_TRUE (console.sent.empty());
}

TEST_F (ColourControlsTest, AColourChosenJustBeforeTheChannelsSourceChangesGoesToTheSourceItWasChosenFor)
{
    ColorPickSlider slider (&console, shown, *currentChannel, colourSignal);
    select (1);
    const auto sourceFive = consoleColour (5);

    // The choice is written later, on the message thread; the console moves the channel to
    // source 5 before that.
    slider.getSlider().setValue (6.0, juce::sendNotificationSync);
    console.deviceNode (ids::CHANNEL, 1).setProperty (ids::channelInputSource, 5, nullptr);
    testsupport::drainMessageLoop();

    EXPECT_EQ (slider.getSourceType(), 5);
    EXPECT_EQ (consoleColour (8), getChannelColour (6));
    EXPECT_EQ (consoleColour (5), sourceFive);
}

TEST_F (ColourControlsTest, DotsAndButtonFollowTheChannelTheSourceAndTheSignal)
{
    PageDotsVLT2 dots (&console, shown, *currentChannel, colourSignal, channelSourceChanged);
    ColorPickButton button (&console, shown, *currentChannel, colourSignal, channelSourceChanged);
    dots.setSize (173, 7);
    button.setSize (62, 34);

    select (1);
    EXPECT_EQ (dots.getDotColour(), consoleColour (8));
    EXPECT_EQ (button.getSwatchColour(), consoleColour (8));

    // A colour from the slider or the source setup is taken as it comes.
    colourSignal (juce::Colour (0xff123456));
    EXPECT_EQ (dots.getDotColour(), juce::Colour (0xff123456));
    EXPECT_EQ (button.getSwatchColour(), juce::Colour (0xff123456));

    // The shown channel's source changed: they read the channel again.
    channelSourceChanged (0);
    EXPECT_EQ (dots.getDotColour(), consoleColour (2));
    EXPECT_EQ (button.getSwatchColour(), consoleColour (2));

    // No channel: the last colour stays; a channel without a source has no colour.
    select (-1);
    EXPECT_EQ (button.getSwatchColour(), consoleColour (2));
    select (2);
    EXPECT_EQ (button.getSwatchColour(), getColour (2));
    EXPECT_EQ (dots.getDotColour(), getColour (2));

    select (0);
    testsupport::renderToPng (dots, "channel-page-dots.png", 4.0f);
    testsupport::renderToPng (button, "channel-colour-button.png", 2.0f);
    EXPECT_EQ (button.getIconArea(), juce::Rectangle<int> (4, 5, 23, 23));
    EXPECT_EQ (button.getSwatchArea(), juce::Rectangle<int> (35, 5, 23, 23));
}

TEST_F (ColourControlsTest, DotsSpreadOverTheWidthAndTheCompactConsoleHasSeven)
{
    PageDotsVLT2 main (&console, shown, *currentChannel, colourSignal, channelSourceChanged);
    PageDotsBrisa compact (&console, shown, *currentChannel, colourSignal, channelSourceChanged);
    main.setSize (173, 7);
    compact.setSize (173, 7);

    EXPECT_EQ (main.getDotBounds (0), juce::Rectangle<float> (0.0f, 0.5f, 6.0f, 6.0f));
    EXPECT_EQ (main.getDotBounds (8), juce::Rectangle<float> (167.0f, 0.5f, 6.0f, 6.0f));
    EXPECT_FLOAT_EQ (main.getDotBounds (4).getX(), 83.5f);

    // k = 38, m = 19: centres from 22 to 151 in six steps.
    EXPECT_FLOAT_EQ (compact.getDotBounds (0).getCentreX(), 22.0f);
    EXPECT_FLOAT_EQ (compact.getDotBounds (3).getCentreX(), 22.0f + 3.0f * 129.0f / 6.0f);
    EXPECT_FLOAT_EQ (compact.getDotBounds (6).getCentreX(), 22.0f + 4.0f * 129.0f / 6.0f);
    EXPECT_FLOAT_EQ (compact.getDotBounds (8).getCentreX(), 151.0f);
    EXPECT_LE (compact.getDotBounds (4).getRight(), 0.0f);
    EXPECT_LE (compact.getDotBounds (5).getRight(), 0.0f);
}

TEST_F (ColourControlsTest, TheControlsShowAndWriteTheShownConsolesSourceRecordsAlone)
{
    ColorPickSlider slider (&console, shown, *currentChannel, colourSignal);
    PageDotsVLT2 dots (&console, shown, *currentChannel, colourSignal, channelSourceChanged);
    ColorPickButton button (&console, shown, *currentChannel, colourSignal, channelSourceChanged);

    // Channel 1 carries source 8: the slider's record is the slot's own.
    select (1);
    ASSERT_EQ (slider.getSourceRecord(), &mixer.channels[8]);

    // The console colours source 8: the record holds the colour, and the controls show it
    // when they read the channel again.
    const auto sent = getChannelColour (9);
    consoleSets (ids::INPUTSOURCE, 8, ids::inputColour, sent.toString());
    EXPECT_EQ (mixer.channels[8].inputColour.get(), sent);
    channelSourceChanged (1);
    EXPECT_EQ (dots.getDotColour(), sent);
    EXPECT_EQ (button.getSwatchColour(), sent);
    select (0);
    select (1);
    EXPECT_EQ (slider.getPalette().getColourAt ((float) slider.getSlider().getValue()), sent);

    // A choice is the record's before any message runs, and the console takes it once.
    console.sent.clear();
    slider.getSlider().setValue (2.0, juce::sendNotificationSync);
    EXPECT_EQ (mixer.channels[8].inputColour.get(), getChannelColour (2));
    testsupport::drainMessageLoop();
    EXPECT_EQ (consoleColour (8), getChannelColour (2));
    EXPECT_EQ (console.sent.size(), 1u);
    EXPECT_EQ (mixer.channels[8].inputColour.get(), getChannelColour (2)) << "the console's echo leaves the record as it was";

    // Another console shown: the controls read and write its records, and this console's stay.
    MixerRecords<19, 9> other;
    other.channels[8].inputColour.set (getChannelColour (4));
    shown.show (other);
    channelSourceChanged (1);
    EXPECT_EQ (button.getSwatchColour(), getChannelColour (4));
    EXPECT_EQ (slider.getSourceRecord(), &other.channels[8]);
    console.sent.clear();
    slider.getSlider().setValue (6.0, juce::sendNotificationSync);
    testsupport::drainMessageLoop();
    EXPECT_EQ (other.channels[8].inputColour.get(), getChannelColour (6));
    EXPECT_EQ (mixer.channels[8].inputColour.get(), getChannelColour (2));
    EXPECT_TRUE (console.sent.empty());
}
