#include "console/setup/AudioSetupPanel.h"
#include "model/ConsoleIds.h"
#include "peers/ConsoleSession.h"
#include "peers/SimulatedConsole.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"
#include "transport/sync/SyncMultiClient.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;
using testsupport::runMessageLoopUntil;
using namespace std::chrono_literals;

namespace
{
    /** A console on the simulated bus, selected, with the audio setup page built on the
        session's synchronised tree inside a window on the (virtual) screen. The console's
        inputs 1 to 4 carry colours its user chose; USB 1 is black. */
    struct AudioSetupConsoleTest : public ::testing::Test
    {
        explicit AudioSetupConsoleTest (std::uint16_t productId = 0x30) : console (s.bus, options (productId))
        {
            console.setOutgoingFilter ([] (juce::MemoryBlock&) { return false; });

            for (int c = 0; c < 9; ++c)
                console.setProperty ({ ids::CHANNEL }, c, ids::channelInputSource, -1);

            for (int source = 0; source < 19; ++source)
            {
                console.setProperty ({ ids::INPUTSOURCE }, source, ids::inputColour, "ff000000");
                console.setProperty ({ ids::INPUTSOURCE }, source, ids::inputType, 0);
            }

            for (int input = 0; input < 4; ++input)
                console.setProperty ({ ids::INPUTSOURCE }, input, ids::inputColour, userColours[input]);

            console.setProperty ({ ids::SYSTEM }, -1, ids::systemFirmwareVersion, "1.6.0");
            console.setProperty ({ ids::OUTPUT }, -1, ids::outputMultiMode, 0);
            console.setOutgoingFilter (nullptr);
            s.start();

            previousPresenter = Announcements::setPresenter ([this] (juce::Component&, const juce::String& text) { announcements.add (text); });
        }

        ~AudioSetupConsoleTest() override
        {
            if (window.isOnDesktop())
                window.removeFromDesktop();

            page.reset();
            output.reset();
            Announcements::setPresenter (previousPresenter);
        }

        static peers::SimulatedConsole::Options options (std::uint16_t productId)
        {
            peers::SimulatedConsole::Options o;
            o.productId = productId;
            o.serialNumber = "SETUP-1";
            return o;
        }

        // A write's echo crosses the simulated bus twice; with the whole suite running beside
        // it that can take several seconds.
        static constexpr auto consoleRoundTrip = 15000ms;

        static bool hasDisplay() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

        BaseSessionInfo& record() { return s.session->getSlot (0); }
        SyncTree* tree() { return &s.session->getSyncClient(); }

        void selectAndSettle()
        {
            record().console.attached.set (true);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return record().console.synchronised.get(); }, 30000ms));
            settle();
        }

        void settle() { peers::ConsoleSession::settle (s.session->getSyncClient(), console); }

        /** What reached the console once nothing more arrives for a while. */
        std::vector<peers::PropertyChange> changesAfterQuiet (const juce::Identifier& only = {})
        {
            testsupport::runMessageLoopFor (300ms);

            if (auto connection = s.session->getSyncClient().getActiveConnection())
                connection->waitUntilSent (20000);

            testsupport::runMessageLoopFor (100ms);
            return peers::propertyChanges (console.getReceivedChanges(), only);
        }

        /** The console changes a value, and the page has heard of it once this returns. */
        void consoleSets (const SyncTreePath& path, int position, const juce::Identifier& property, const juce::var& value,
                          std::function<bool()> heard)
        {
            console.setProperty (path, position, property, value);
            ASSERT_TRUE (runMessageLoopUntil (heard, 30000ms));
        }

        int consoleSource (int channel) { return (int) console.getProperty ({ ids::CHANNEL }, channel, ids::channelInputSource); }

        juce::Colour consoleColour (int source)
        {
            return juce::Colour ((juce::uint32) console.getProperty ({ ids::INPUTSOURCE }, source, ids::inputColour).toString().getHexValue32());
        }

        template <typename Page>
        void buildPage (bool onScreen)
        {
            output = std::make_unique<DeviceStateProperties> (tree());
            page = std::make_unique<Page> (tree(), record().mixer.channels, pagesAccessible, *output, channelConfigRequested);
            page->setSize (1000, 600);

            if (onScreen)
            {
                window.setBounds (40, 40, 1000, 600);
                window.addAndMakeVisible (*page);
                window.addToDesktop (0);
                window.setVisible (true);
                window.toFront (true);
                ASSERT_TRUE (runMessageLoopUntil ([&] { return window.isShowing() && window.getPeer() != nullptr; }));
            }

            testsupport::drainMessageLoop();
        }

        /** A real drag through the window system: press on one component, move in steps to
            another, release, all as the window's peer hears them from a pointing device.

            The device is a pen, a pointer source of its own, not the mouse: the display's mouse
            pointer is shared by every test process on the virtual screen, and other tests'
            windows opening or closing under it, or tests moving it, send this window mouse
            events with no button held, which ended the drag midway and dropped nothing. */
        void dragWithThePointer (juce::Component& from, juce::Component& to)
        {
            auto* peer = window.getPeer();
            ASSERT_NE (peer, nullptr);

            const auto start = window.getLocalPoint (&from, from.getLocalBounds().getCentre()).toFloat();
            const auto end = window.getLocalPoint (&to, to.getLocalBounds().getCentre()).toFloat();
            const juce::ModifierKeys pressed (juce::ModifierKeys::leftButtonModifier);

            const auto send = [&] (juce::Point<float> at, juce::ModifierKeys mods) {
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::pen, at, mods, juce::MouseInputSource::defaultPressure,
                                        juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
                testsupport::runMessageLoopFor (15ms);
            };

            send (start, {});
            send (start, pressed);

            for (int i = 1; i <= 12; ++i)
                send (start + (end - start) * ((float) i / 12.0f), pressed);

            send (end, {});
            testsupport::runMessageLoopFor (100ms);
        }

        static constexpr const char* userColours[] { "ffff00e5", "ffad00ff", "ff7000ff", "ff0047ff" };

        testsupport::SessionOnSimulatedBus s;
        peers::SimulatedConsole console;
        Property<bool> pagesAccessible { true };
        sigslot::signal_st<int> channelConfigRequested;
        std::unique_ptr<DeviceStateProperties> output;
        juce::Component window;
        std::unique_ptr<AudioSetupPanel> page;
        juce::StringArray announcements;
        Announcements::Presenter previousPresenter;
    };

    struct CompactConsoleTest : public AudioSetupConsoleTest
    {
        CompactConsoleTest() : AudioSetupConsoleTest (0x4f) {}
    };
}

TEST_F (AudioSetupConsoleTest, ADraggedTileAssignsItsSourceOnceWithAFreeColourAndTheBuildKeepsUserColours)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    selectAndSettle();
    buildPage<AudioSetupPanelVLT2> (true);

    // Building the page wrote nothing: the user's input colours survive.
    EXPECT_TRUE (changesAfterQuiet().empty());

    for (int input = 0; input < 4; ++input)
        EXPECT_EQ (consoleColour (input), juce::Colour ((juce::uint32) juce::String (userColours[input]).getHexValue32())) << input;

    console.clearReceived();
    dragWithThePointer (*page->getTile (7)->dragCard, page->getStrip (0)->dropTarget);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return consoleSource (0) == 7; }, consoleRoundTrip));

    const auto sources = changesAfterQuiet (ids::channelInputSource);
    ASSERT_EQ (sources.size(), 1u);
    EXPECT_EQ ((int) sources[0].value, 7);

    // USB 1 was black: it takes the first channel colour no source has.
    const auto colours = peers::propertyChanges (console.getReceivedChanges(), ids::inputColour);
    ASSERT_EQ (colours.size(), 1u);
    EXPECT_EQ (consoleColour (7), juce::Colour (0xffdd1919));
    EXPECT_EQ (announcements, juce::StringArray ("Drop to assign USB1Main to channel 1"));

    // The page shows the console's answer.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return page->getStrip (0)->hasModeIcon() && page->getTile (7)->isAssigned(); }));
    EXPECT_EQ (page->getStrip (0)->getStripColour(), juce::Colour (0xffdd1919));
    EXPECT_FALSE (page->getStrip (0)->isDragOver());
}

TEST_F (AudioSetupConsoleTest, ThePageShowsTheSlotsSourceRecordsAndWhatItWritesIsTheirsAndReachesTheConsole)
{
    console.setProperty ({ ids::CHANNEL }, 0, ids::channelInputSource, 7);
    selectAndSettle();
    buildPage<AudioSetupPanelVLT2> (false);
    auto& usb = record().mixer.channels[7];
    ASSERT_EQ (&page->getSourceRecords(), &record().mixer.channels);

    // The console colours USB 1: the slot's record holds the colour, and strip and tile show it.
    const auto sent = getChannelColour (5);
    consoleSets ({ ids::INPUTSOURCE }, 7, ids::inputColour, juce::String::toHexString (sent.getARGB()),
                 [&] { return page->getStrip (0)->getStripColour() == sent; });
    EXPECT_EQ (usb.inputColour.get(), sent);
    EXPECT_EQ (page->getTile (7)->getBarColour(), sent);

    // The input mode the strips' icons follow is the record's too.
    consoleSets ({ ids::INPUTSOURCE }, 0, ids::inputType, 2, [&] { return (int) record().mixer.channels[0].inputType.get() == 2; });

    // The picker colours that same record, which holds the colour before the console answers,
    // and the console takes it once.
    page->colourPickerChannel.set (0);
    auto& picker = page->colourChooser->picker;
    ASSERT_EQ (picker.getCurrentSource(), &usb);
    testsupport::drainMessageLoop();
    console.clearReceived();

    const auto next = ((int) picker.slider.getValue() + 1) % picker.getPalette().getColourCount();
    const auto chosen = picker.getPalette().getColourAt ((float) next);
    ASSERT_NE (chosen, sent);
    picker.slider.setValue ((double) next, juce::sendNotificationSync);
    EXPECT_EQ (usb.inputColour.get(), chosen);
    EXPECT_EQ (page->getStrip (0)->getStripColour(), chosen);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return consoleColour (7) == chosen; }, consoleRoundTrip));
    EXPECT_EQ (changesAfterQuiet (ids::inputColour).size(), 1u);
    EXPECT_EQ (usb.inputColour.get(), chosen) << "the console's echo leaves the record as it was";
}

TEST_F (AudioSetupConsoleTest, ALinkInTheWayAsksAndReAssignFreesThenAssignsAndTheConsoleMovesThePage)
{
    console.setProperty ({ ids::CHANNEL }, 3, ids::channelInputSource, 1);
    selectAndSettle();
    buildPage<AudioSetupPanelVLT2> (false);
    console.clearReceived();

    page->getLinkButton (0)->triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return page->reassignDialog->isVisible(); }));
    EXPECT_EQ (page->reassignDialog->component->getTitle(),
               "Input 2 is already assigned.\nRe-assigning will unpair any associated wireless TX devices.");
    EXPECT_TRUE (changesAfterQuiet().empty()) << "nothing before the user confirms";

    page->reassignDialog->component->getFirstButton().triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return consoleSource (3) == 4; }, consoleRoundTrip));

    const auto sources = changesAfterQuiet (ids::channelInputSource);
    ASSERT_EQ (sources.size(), 2u);
    EXPECT_EQ ((int) sources[0].value, -1);
    EXPECT_EQ ((int) sources[1].value, 4);
    const auto types = peers::propertyChanges (console.getReceivedChanges(), ids::inputMicrophoneType);
    ASSERT_EQ (types.size(), 2u);
    EXPECT_EQ ((int) types[0].value, -1);
    EXPECT_EQ ((int) types[1].value, 0);
    EXPECT_EQ (page->linkStates.get(), (ChannelLinkStates { channelLinked, channelNotLinked, channelNotLinked }));

    // The console moves the pair elsewhere and puts input 4 on channel 1: strips, tiles and
    // links follow, and nothing goes back.
    console.clearReceived();
    consoleSets ({ ids::CHANNEL }, 3, ids::channelInputSource, 6, [&] { return page->linkStates.get()[2] == channelLinked; });
    consoleSets ({ ids::CHANNEL }, 0, ids::channelInputSource, 3, [&] { return page->getStrip (0)->hasNumberIcon(); });

    EXPECT_EQ (page->linkStates.get(), (ChannelLinkStates { channelNotLinked, channelNotLinked, channelLinked }));
    EXPECT_TRUE (page->getTile (0)->isVisible());
    EXPECT_TRUE (page->getTile (6)->isVisible());
    EXPECT_FALSE (page->getTile (3)->isVisible());
    EXPECT_TRUE (page->getStrip (3)->hasPairIcons());
    EXPECT_TRUE (page->getTile (3)->isAssigned());
    EXPECT_TRUE (changesAfterQuiet().empty());
}

TEST_F (CompactConsoleTest, DraggingAUsedSourceExchangesTheChannelsAndTheMendedCasesWriteNothing)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    console.setProperty ({ ids::CHANNEL }, 6, ids::channelInputSource, 10);
    console.setProperty ({ ids::CHANNEL }, 6, ids::compressorOn, true);
    console.setProperty ({ ids::CHANNEL }, 0, ids::compressorOn, false);
    console.setProperty ({ ids::CHANNEL }, 1, ids::channelInputSource, 4);
    console.setProperty ({ ids::INPUTSOURCE }, 8, ids::inputColour, "ff123456");
    console.setProperty ({ ids::CHANNEL }, 2, ids::channelInputSource, 8);
    selectAndSettle();
    buildPage<AudioSetupPanelBrisa> (true);

    EXPECT_FALSE (page->getStrip (4)->isVisible());
    EXPECT_FALSE (page->getStrip (5)->isVisible());
    EXPECT_TRUE (changesAfterQuiet().empty());

    // Bluetooth is on channel 7: dropping its tile on channel 1 exchanges the two channels.
    dragWithThePointer (*page->getTile (10)->dragCard, page->getStrip (0)->dropTarget);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return consoleSource (0) == 10 && consoleSource (6) == -1; }, consoleRoundTrip));
    EXPECT_EQ (changesAfterQuiet (ids::channelInputSource).size(), 2u);
    EXPECT_TRUE ((bool) console.getProperty ({ ids::CHANNEL }, 0, ids::compressorOn));
    EXPECT_FALSE ((bool) console.getProperty ({ ids::CHANNEL }, 6, ids::compressorOn));

    // Input 2 is in use only through the pair on channel 2: a drop has nobody to exchange with.
    console.clearReceived();
    page->getStrip (3)->dropTarget.drop ("COMBO2");
    EXPECT_TRUE (changesAfterQuiet().empty());

    // Opening and closing the colour picker on a source outside the palette: only the
    // opening gives it a palette colour; closing writes nothing.
    page->colourPickerChannel.set (2);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return consoleColour (8) == juce::Colour (0xffdd1919); }));
    console.clearReceived();
    page->colourPickerChannel.set (-1);
    EXPECT_TRUE (changesAfterQuiet().empty());
}
