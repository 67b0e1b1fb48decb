#include "console/streamer/PlektraChanStrip.h"

#include "console/streamer/FaderGestures.h"
#include "console/streamer/StreamerConsoleTest.h"
#include "engine/session/ConsoleHandle.h"
#include "support/Snapshot.h"

#include <algorithm>

namespace plektraChanStripTests
{
    using namespace streamertest;

    namespace
    {
        /** One strip of the streamer page on the simulated console, at the page's strip size. */
        struct StripTest : public StreamerConsoleTest
        {
            template <typename Strip, typename... Extra>
            std::unique_ptr<Strip> makeStrip (int source, Extra&... extra)
            {
                std::unique_ptr<Strip> strip;

                if constexpr (sizeof...(Extra) == 0)
                    strip = std::make_unique<Strip> (tree(), source, mixEdited, devices, deviceRef, ConsoleHandle { session.session });
                else
                    strip = std::make_unique<Strip> (tree(), source, mixEdited, extra..., devices, deviceRef, ConsoleHandle { session.session });

                // As the page starts its strips: the faders at the console's levels, pushed once.
                strip->setSize (109, 375);
                strip->setFaderValues (strip->streamLevels[source].getValue(), record().channels[(size_t) source].mixLevelWithAnchor.get());
                strip->pushNow();
                testsupport::drainMessageLoop();
                return strip;
            }

            /** The console's source: levels and link flag, as the console sends them. */
            void consoleSource (int source, float stream, float headphones, bool linked)
            {
                setConsoleStream (source, stream);
                setConsoleHeadphones (source, headphones);
                setConsoleLink (source, linked);
                ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] {
                    auto& r = record().channels[(size_t) source];
                    return r.mixLink.get() == linked && r.mixLevelWithAnchor.get() == headphones;
                }));
                settle();
            }

            sigslot::signal_st<> mixEdited;
            int edits = 0;
            sigslot::scoped_connection editCounter = mixEdited.connect ([this] { ++edits; });
            Property<int> configuredChannel { -1 };
            Property<bool> usb2SetupAvailable { false };
        };
    }

    TEST_F (StripTest, LinkedFadersMoveTogetherAndUnlinkedOnesWriteOnlyWhatMoved)
    {
        consoleSource (4, 0.5f, 0.5f, true);
        auto strip = makeStrip<PlektraChanStrip> (4);
        ASSERT_TRUE (strip->linked.get());

        // Linked: the headphone fader drags the stream fader, and one tick writes both levels.
        pressFader (strip->headphoneFader);
        moveFader (strip->headphoneFader, 0.3);
        strip->timerCallback();
        EXPECT_DOUBLE_EQ (strip->streamFader.slider.getValue(), 0.3);
        EXPECT_FLOAT_EQ (strip->streamLevels[4].getValue(), 0.3f);
        EXPECT_FLOAT_EQ (record().channels[4].mixLevelWithAnchor.get(), 0.3f);
        releaseFader (strip->headphoneFader);
        waitUntilSent();
        EXPECT_FLOAT_EQ (consoleStream (4), 0.3f);
        EXPECT_FLOAT_EQ (consoleHeadphones (4), 0.3f);
        EXPECT_EQ (edits, 1);

        // Unlinked: the stream fader moves alone and only the stream level is written.
        consoleSource (4, 0.3f, 0.3f, false);
        ASSERT_FALSE (strip->linked.get());
        dragFader (strip->streamFader, 0.8);
        strip->timerCallback();
        waitUntilSent();
        EXPECT_FLOAT_EQ (consoleStream (4), 0.8f);
        EXPECT_FLOAT_EQ (consoleHeadphones (4), 0.3f);
        EXPECT_DOUBLE_EQ (strip->headphoneFader.slider.getValue(), 0.3);
        EXPECT_EQ (received (ids::streammixmixLevel).size(), 1u);
        EXPECT_TRUE (received (ids::mixLevelWithAnchor).empty());
    }

    TEST_F (StripTest, ConsoleChangesMoveTheFadersAndTheTicksWriteNothingBackExceptDuringADrag)
    {
        consoleSource (1, 0.2f, 0.6f, false);
        auto strip = makeStrip<MicXChanStrip> (1, configuredChannel);
        strip->timerEnabled.set (true);
        ASSERT_DOUBLE_EQ (strip->headphoneFader.slider.getValue(), 0.6);
        ASSERT_DOUBLE_EQ (strip->streamFader.slider.getValue(), 0.2);
        settle();

        for (const auto& [stream, headphones] : { std::pair { 0.45f, 0.6f }, std::pair { 0.45f, 0.15f } })
        {
            setConsoleStream (1, stream);
            setConsoleHeadphones (1, headphones);
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] {
                return showsLevel (strip->streamFader, stream) && showsLevel (strip->headphoneFader, headphones);
            }));
            testsupport::runMessageLoopFor (150ms);
            EXPECT_TRUE (console.getReceivedChanges().empty()) << "the ticks wrote the console's own change back";
        }

        // While a fader is held, the console's change does not move it: the held fader stays the
        // master copy.
        struct Arrivals : public SyncPropertyBase<float>::Listener
        {
            void syncPropertyChanged (SyncPropertyBase<float>* p) override { values.push_back (p->getValue()); }
            std::vector<float> values;
        } arrivals;

        SyncProperty<float> watched (&tree(), 1, { ids::PLEKTRASTREAMMIX }, ids::streammixmixLevel, 0.0f);
        watched.addListener (&arrivals);
        pressFader (strip->headphoneFader);
        setConsoleStream (1, 0.9f);
        EXPECT_TRUE (testsupport::runMessageLoopUntil (
            [&] { return std::find (arrivals.values.begin(), arrivals.values.end(), 0.9f) != arrivals.values.end(); }));
        testsupport::runMessageLoopFor (50ms);
        EXPECT_TRUE (showsLevel (strip->streamFader, 0.45));
        watched.removeListener (&arrivals);
        releaseFader (strip->headphoneFader);
    }

    TEST_F (StripTest, CtrlReleaseResetsOnlyAnActiveSelectableInput)
    {
        consoleSource (1, 0.2f, 0.3f, false);
        consoleSource (3, 0.2f, 0.3f, false);
        auto headset = makeStrip<MicXChanStrip> (1, configuredChannel);
        auto pads = makeStrip<PlektraChanStrip> (3);
        headset->timerEnabled.set (true);
        pads->timerEnabled.set (true);
        settle();

        pressFader (pads->headphoneFader, true);
        releaseFader (pads->headphoneFader, true);
        waitUntilSent();
        EXPECT_FLOAT_EQ (consoleHeadphones (3), 0.3f);

        headset->setChannelActive (false);
        pressFader (headset->headphoneFader, true);
        releaseFader (headset->headphoneFader, true);
        waitUntilSent();
        EXPECT_FLOAT_EQ (consoleHeadphones (1), 0.3f);

        headset->setChannelActive (true);
        pressFader (headset->headphoneFader, true);
        releaseFader (headset->headphoneFader, true);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return consoleHeadphones (1) == 0.71f; }));
        EXPECT_DOUBLE_EQ (headset->headphoneFader.slider.getValue(), 0.71);
        EXPECT_FLOAT_EQ (consoleStream (1), 0.2f);

        // Linked, the headphone reset resets the stream level, and the headphones follow.
        consoleSource (1, 0.2f, 0.2f, true);
        pressFader (headset->headphoneFader, true);
        releaseFader (headset->headphoneFader, true);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return consoleStream (1) == 0.71f && consoleHeadphones (1) == 0.71f; }));
    }

    TEST_F (StripTest, TheLinkButtonWritesTheFlagOnceAndTheHeadphonesJumpToTheStreamLevel)
    {
        consoleSource (4, 0.25f, 0.6f, false);
        auto strip = makeStrip<PlektraChanStrip> (4);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return showsLevel (strip->headphoneFader, 0.6); }));
        EXPECT_EQ (strip->linkButton.getDescription(), "USB 1 Link Button");

        click (strip->linkButton);
        EXPECT_TRUE (strip->linked.get());
        EXPECT_EQ (edits, 1);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return showsLevel (strip->headphoneFader, 0.25); }));
        waitUntilSent();
        EXPECT_TRUE (consoleLink (4));
        EXPECT_EQ (received (ids::mixLink).size(), 1u);
    }

    TEST_F (StripTest, SetUpButtonsNameTheirChannelAndTheUsb2OneShowsOnlyWhenItCanBeSetUp)
    {
        auto combo = makeStrip<MicXChanStrip> (0, configuredChannel);
        auto usb2 = makeStrip<Usb2XChanStrip> (6, configuredChannel, usb2SetupAvailable);

        EXPECT_EQ (combo->setupButton.getDescription(), "Combo Input setup");
        EXPECT_EQ (combo->streamFader.slider.getDescription(), "Combo Input Monitor level");
        EXPECT_EQ (combo->headphoneFader.slider.getDescription(), "Combo Input Headphones level");
        combo->setupButton.triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (configuredChannel.get(), 0);

        EXPECT_FALSE (usb2->setupButton.isVisible());
        usb2SetupAvailable.set (true);
        EXPECT_TRUE (usb2->setupButton.isVisible());
        usb2->setupButton.triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (configuredChannel.get(), 6);
        usb2SetupAvailable.set (false);
        EXPECT_FALSE (usb2->setupButton.isVisible());
    }

    TEST_F (StripTest, LaysOutItsPartsAndDimsAnInactiveInput)
    {
        struct Case
        {
            int width;
            juce::Rectangle<int> stream, headphones;
        };

        auto strip = makeStrip<MicXChanStrip> (0, configuredChannel);

        for (const auto& c : { Case { 109, { 19, 88, 34, 185 }, { 55, 88, 35, 185 } }, Case { 98, { 13, 88, 35, 185 }, { 50, 88, 35, 185 } } })
        {
            strip->setSize (c.width, 375);
            EXPECT_EQ (strip->streamFader.getBounds(), c.stream) << c.width;
            EXPECT_EQ (strip->headphoneFader.getBounds(), c.headphones) << c.width;
        }

        strip->setSize (109, 375);
        EXPECT_EQ (strip->bodyArea, juce::Rectangle<int> (0, 0, 109, 336));
        EXPECT_EQ (strip->footerArea, juce::Rectangle<int> (0, 341, 109, 34));
        EXPECT_EQ (strip->linkButton.getBounds(), juce::Rectangle<int> (3, 59, 103, 26));
        EXPECT_EQ (strip->streamIconArea.getPosition(), juce::Point<int> (24, 276));
        EXPECT_EQ (strip->headphonesIconArea.getPosition(), juce::Point<int> (61, 275));
        EXPECT_EQ (strip->setupButton.getBounds(), strip->footerArea);
        EXPECT_EQ (strip->channelIconArea, juce::Rectangle<int> (43, 13, 22, 30));
        renderOnPage (*strip, "plektra-strip-active.png");

        strip->setChannelActive (false);

        for (juce::Component* c : { (juce::Component*) &strip->linkButton, (juce::Component*) &strip->streamFader,
                                    (juce::Component*) &strip->headphoneFader, (juce::Component*) &strip->setupButton })
        {
            EXPECT_FALSE (c->isEnabled());
            EXPECT_FLOAT_EQ (c->getAlpha(), 0.4f);
        }

        renderOnPage (*strip, "plektra-strip-inactive.png");
    }
}
