#include "console/streamer/PlektraAudioSetup.h"

#include "console/streamer/FaderGestures.h"
#include "console/streamer/StreamerConsoleTest.h"
#include "engine/session/ConsoleHandle.h"
#include "support/FileEvents.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "support/NeedsDisplay.h"

namespace plektraAudioSetupTests
{
    using namespace streamertest;

    namespace
    {
        /** The streamer's audio setup page on the simulated console, as the pages' root builds it:
            on the engine's tree with its stream levels, shown. */
        struct AudioSetupPageTest : public StreamerConsoleTest
        {
            void SetUp() override
            {
                StreamerConsoleTest::SetUp();
                console.setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, 0);
                console.setProperty ({ ids::AUDIO }, -1, ids::activePlektraMixPreset, 0);
                settle();
            }

            std::unique_ptr<PlektraAudioSetup> makePage()
            {
                auto page = std::make_unique<PlektraAudioSetup> (tree(), configuredChannel, streamLevels, accessibility, customMixSetting,
                                                                 usb2SetupAvailable, devices, deviceRef, ConsoleHandle { session.session });
                page->setSize (900, 600);
                page->pageShown.set (true);
                return page;
            }

            /** The console's mix preset, set on the console, and what it brings to the page. */
            void consolePreset (PlektraAudioSetup& page, int preset)
            {
                console.setProperty ({ ids::AUDIO }, -1, ids::activePlektraMixPreset, preset);
                ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.mixPreset.getValue() == preset; }));
                waitUntilSent();
            }

            int consolePreset() const { return (int) console.getProperty ({ ids::AUDIO }, -1, ids::activePlektraMixPreset); }

            /** Each source's stream level, headphone level and link flag on the console. */
            struct Source
            {
                float stream, headphones;
                bool linked;

                bool operator== (const Source& o) const
                {
                    return std::abs (stream - o.stream) < 1.0e-6f && std::abs (headphones - o.headphones) < 1.0e-6f && linked == o.linked;
                }
            };

            Source consoleSource (int i) const { return { consoleStream (i), consoleHeadphones (i), consoleLink (i) }; }

            static CustomMixProfile profile (const juce::String& name, float level, bool linked)
            {
                CustomMixProfile p;
                p.name = name;
                p.levels.fill (level);
                p.links.fill (linked);
                return p;
            }

            std::vector<juce::String> storedNames() const
            {
                std::vector<juce::String> names;
                const CustomMixStore store;

                for (auto& p : store.getMixes())
                    names.push_back (p.name);

                return names;
            }

            FloatPropertyArray streamLevels { &session.client };
            Property<int> configuredChannel { -1 };
            sigslot::signal_st<bool> accessibility;
            Property<juce::String> customMixSetting;
            Property<bool> usb2SetupAvailable { false };
        };
    }

    TEST_F (AudioSetupPageTest, EachConsolePresetSetsTheFadersAndTheConsoleLevels)
    {
        const Source full { 0.71f, 0.71f, true };
        const Source zero { 0.0f, 0.0f, true };
        const std::pair<int, std::array<Source, 7>> cases[] {
            { 2, { full, full, full, full, { 0.0f, 0.71f, false }, zero, zero } },
            { 1, { full, full, full, zero, full, full, full } },
            { 3, { full, full, full, full, { 0.0f, 0.71f, false }, { 0.0f, 0.71f, false }, full } },
            { 0, { full, full, full, full, full, full, full } },
        };

        auto page = makePage();

        for (const auto& [preset, sources] : cases)
        {
            consolePreset (*page, preset);

            for (int i = 0; i < 7; ++i)
            {
                EXPECT_EQ (consoleSource (i), sources[(size_t) i]) << "preset " << preset << ", source " << i;
                EXPECT_TRUE (showsLevel (page->strip (i).streamFader, sources[(size_t) i].stream)) << preset << " " << i;
                EXPECT_TRUE (showsLevel (page->strip (i).headphoneFader, sources[(size_t) i].headphones)) << preset << " " << i;
                EXPECT_EQ (page->strip (i).linked.get(), sources[(size_t) i].linked) << preset << " " << i;
            }

            EXPECT_FALSE (page->customMixesSelector->isEnabled());
            EXPECT_FALSE (page->saveNewButton->isVisible());
            renderOnPage (*page, "plektra-audio-setup-preset-" + juce::String (preset) + ".png");
        }

        // A preset the page does not know applies nothing.
        settle();
        consolePreset (*page, 7);
        testsupport::runMessageLoopFor (100ms);
        EXPECT_TRUE (received (ids::streammixmixLevel).empty()) << describeReceived();
        EXPECT_TRUE (received (ids::mixLevelWithAnchor).empty()) << describeReceived();
    }

    TEST_F (AudioSetupPageTest, OnAPresetItDoesNotKnowThePageStartsFromTheConsoleAndSendsNothingUntilAFaderMoves)
    {
        // Levels between the faders' steps; even sources linked (both levels equal, as a console
        // keeps them), odd ones not.
        std::array<Source, 7> before {};

        for (int i = 0; i < 7; ++i)
        {
            const auto stream = 0.137f + 0.1f * (float) i;
            before[(size_t) i] = { stream, i % 2 == 0 ? stream : 0.253f + 0.05f * (float) i, i % 2 == 0 };
            setConsoleStream (i, before[(size_t) i].stream);
            setConsoleHeadphones (i, before[(size_t) i].headphones);
            setConsoleLink (i, before[(size_t) i].linked);
        }

        console.setProperty ({ ids::AUDIO }, -1, ids::activePlektraMixPreset, 7);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] {
            for (int i = 0; i < 7; ++i)
            {
                const auto& r = record().channels[(size_t) i];

                if (r.mixLink.get() != before[(size_t) i].linked || std::abs (r.mixLevelWithAnchor.get() - before[(size_t) i].headphones) > 1.0e-6f)
                    return false;
            }

            return true;
        }));
        settle();

        auto page = makePage();
        ASSERT_EQ (page->mixPreset.getValue(), 7);
        testsupport::runMessageLoopFor (200ms);
        EXPECT_TRUE (console.getReceivedChanges().empty()) << describeReceived();

        for (int i = 0; i < 7; ++i)
        {
            const auto& s = before[(size_t) i];
            EXPECT_EQ (consoleSource (i), s) << "source " << i;
            EXPECT_NEAR (page->strip (i).streamFader.slider.getValue(), s.stream, 0.0051) << "source " << i;
            EXPECT_NEAR (page->strip (i).headphoneFader.slider.getValue(), s.headphones, 0.0051) << "source " << i;
        }

        // The user's move reaches the console; every other level stays the console's own.
        dragFader (page->strip (5).streamFader, 0.4);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return consolePreset() == -1; }));
        waitUntilSent();
        EXPECT_FLOAT_EQ (consoleStream (5), 0.4f);
        EXPECT_EQ (received (ids::streammixmixLevel).size(), 1u) << describeReceived();
        EXPECT_TRUE (received (ids::mixLevelWithAnchor).empty()) << describeReceived();

        for (int i = 0; i < 7; ++i)
        {
            if (i == 5)
                continue;

            EXPECT_EQ (consoleSource (i), before[(size_t) i]) << "source " << i;
        }
    }

    TEST_F (AudioSetupPageTest, AFaderMovedOnAPresetTurnsTheConsoleToACustomMixThatKeepsTheMove)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        auto page = makePage();
        consolePreset (*page, 0);
        settle();

        // Released at once, before a tick: the level still reaches the console.
        dragFader (page->strip (5).streamFader, 0.4);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return consolePreset() == -1; }));
        waitUntilSent();
        testsupport::runMessageLoopFor (100ms);

        EXPECT_FLOAT_EQ (consoleStream (5), 0.4f);
        EXPECT_TRUE (showsLevel (page->strip (5).streamFader, 0.4));
        EXPECT_TRUE (showsLevel (page->strip (5).headphoneFader, 0.4)) << "linked: the headphones follow";
        EXPECT_EQ (received (ids::streammixmixLevel).size(), 1u);
        EXPECT_EQ (received (ids::activePlektraMixPreset).size(), 1u);

        EXPECT_EQ (page->currentCustomMixName.get(), "Custom");
        EXPECT_EQ (page->customMixesSelector->button.getLabel().getText(), "Custom");
        EXPECT_TRUE (page->customMixesSelector->isEnabled());
        EXPECT_TRUE (page->saveNewButton->isVisible());
        EXPECT_FALSE (page->saveButton->isVisible());
        EXPECT_TRUE (customMixSetting.get().isEmpty()) << "a fader move is not a chosen profile";
    }

    TEST_F (AudioSetupPageTest, TheSelectedChannelLightsItsButtonAndDimsTheOtherTwoStrips)
    {
        auto page = makePage();

        for (const auto& [value, expected] : { std::pair { 1, 1 }, std::pair { 3, 1 }, std::pair { 2, 2 }, std::pair { 0, 0 } })
        {
            console.setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, value);
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return page->selectedChannel.getValue() == value; }));

            for (int i = 0; i < 3; ++i)
            {
                EXPECT_EQ (page->onOffButtons[(size_t) i]->on.get(), i == expected) << value << " " << i;
                EXPECT_EQ (page->micStrip (i).isChannelActive(), i == expected) << value << " " << i;
            }
        }

        settle();
        page->onOffButtons[2]->triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return console.getProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected) == juce::var (2); }));
        EXPECT_EQ (page->onOffButtons[2]->getDescription(), "Wireles Microphone Select");
    }

    TEST_F (AudioSetupPageTest, SavingANewMixMakesItsNameUniqueAndSaveRewritesItOnceAtTheEnd)
    {
        {
            CustomMixStore store;
            store.addMix (profile ("Mix", 0.2f, true));
            store.addMix (profile ("Mix1", 0.3f, true));
        }

        auto page = makePage();
        consolePreset (*page, 0);
        dragFader (page->strip (0).streamFader, 0.5);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return page->mixPreset.getValue() == -1 && page->saveNewButton->isVisible(); }));

        page->saveNewButton->triggerClick();
        testsupport::drainMessageLoop();
        ASSERT_TRUE (page->saveProfilePopup->isVisible());
        page->saveCustomMix ("Mix");
        testsupport::drainMessageLoop();
        // The store's writer replaces the file off the message thread: its end is waited for.
        ASSERT_TRUE (page->customMixStore->waitUntilSaved());

        EXPECT_EQ (storedNames(), (std::vector<juce::String> { "Mix", "Mix1", "Mix2" }));
        EXPECT_EQ (page->currentCustomMixName.get(), "Mix2");
        EXPECT_EQ (customMixSetting.get(), "Mix2");
        EXPECT_FLOAT_EQ (CustomMixStore().getMix ("Mix2").levels[0], 0.5f);
        EXPECT_FALSE (page->saveButton->isVisible());

        // A later move marks the stored profile modified.
        dragFader (page->strip (0).streamFader, 0.6);
        testsupport::drainMessageLoop();
        EXPECT_TRUE (page->customMixModified.get());
        EXPECT_TRUE (page->saveButton->isVisible());
        renderOnPage (*page, "plektra-audio-setup-custom-modified.png");

        // "Save": one replacement of the file.
        testsupport::FileEvents events;
        const auto file = CustomMixFile::getDefaultFile();
        ASSERT_TRUE (events.watch (file.getParentDirectory(), IN_MOVED_TO));
        page->saveButton->triggerClick();
        testsupport::drainMessageLoop();
        // The store's writer replaces the file off the message thread: its end is waited for.
        ASSERT_TRUE (page->customMixStore->waitUntilSaved());
        EXPECT_EQ (events.count (file, IN_MOVED_TO), 1);
        EXPECT_EQ (storedNames(), (std::vector<juce::String> { "Mix", "Mix1", "Mix2" }));
        EXPECT_FLOAT_EQ (CustomMixStore().getMix ("Mix2").levels[0], 0.6f);
        EXPECT_FALSE (page->customMixModified.get());
        EXPECT_FALSE (page->saveButton->isVisible());
        EXPECT_EQ (page->currentCustomMixName.get(), "Mix2");
    }

    TEST_F (AudioSetupPageTest, SavingMovesTheProfileToTheEndOfTheFile)
    {
        {
            CustomMixStore store;
            store.addMix (profile ("Mix2", 0.2f, true));
            store.addMix (profile ("Mix", 0.3f, true));
        }

        customMixSetting.set ("Mix2");
        auto page = makePage();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return consolePreset() == -1; }));
        dragFader (page->strip (0).streamFader, 0.9);
        testsupport::drainMessageLoop();
        ASSERT_TRUE (page->saveButton->isVisible());

        page->saveButton->triggerClick();
        testsupport::drainMessageLoop();
        // The store's writer replaces the file off the message thread: its end is waited for.
        ASSERT_TRUE (page->customMixStore->waitUntilSaved());
        EXPECT_EQ (storedNames(), (std::vector<juce::String> { "Mix", "Mix2" }));
        EXPECT_FLOAT_EQ (CustomMixStore().getMix ("Mix2").levels[0], 0.9f);
    }

    TEST_F (AudioSetupPageTest, ALevelTheConsoleReportsAsNoNumberIsSavedAsTheDefaultAndLaterProfilesStillSave)
    {
        auto page = makePage();
        consolePreset (*page, 0);
        dragFader (page->strip (0).streamFader, 0.5);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return page->mixPreset.getValue() == -1; }));

        // The console reports a headphone level that is no number, and one that is infinite.
        setConsoleHeadphones (1, std::numeric_limits<float>::quiet_NaN());
        setConsoleHeadphones (2, std::numeric_limits<float>::infinity());
        settle();

        page->saveCustomMix ("Odd");
        testsupport::drainMessageLoop();
        page->saveCustomMix ("Next");
        testsupport::drainMessageLoop();
        // The store's writer replaces the file off the message thread: its end is waited for.
        ASSERT_TRUE (page->customMixStore->waitUntilSaved());

        const CustomMixStore reloaded;
        ASSERT_EQ (storedNames(), (std::vector<juce::String> { "Odd", "Next" }));

        for (const auto& name : { "Odd", "Next" })
        {
            SCOPED_TRACE (name);
            const auto p = reloaded.getMix (name);
            EXPECT_FLOAT_EQ (p.levels[0], 0.5f);
            EXPECT_EQ (p.levels[(size_t) PlektraAudioSetup::numStrips + 1], CustomMixProfile::defaultLevel);
            EXPECT_EQ (p.levels[(size_t) PlektraAudioSetup::numStrips + 2], CustomMixProfile::defaultLevel);
        }
    }

    TEST_F (AudioSetupPageTest, RebuildingThePageAppliesTheLastCustomProfileAgain)
    {
        {
            CustomMixStore store;
            auto p = profile ("Mix2", 0.3f, true);
            p.links[4] = false;
            p.levels[7 + 4] = 0.6f;
            store.addMix (p);
        }

        console.setProperty ({ ids::AUDIO }, -1, ids::activePlektraMixPreset, 1);
        settle();
        customMixSetting.set ("Mix2");

        auto page = makePage();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return consolePreset() == -1; }));
        // The profile is many writes over the paced link, which a loaded machine can pause
        // between for longer than the quiet spell that counts as sent.
        testsupport::runMessageLoopUntil ([&] { return consoleSource (4) == Source { 0.3f, 0.6f, false } && consoleSource (3) == Source { 0.3f, 0.3f, true }; },
                                          std::chrono::seconds (15));
        waitUntilSent();
        EXPECT_EQ (page->currentCustomMixName.get(), "Mix2");
        EXPECT_EQ (consoleSource (4), (Source { 0.3f, 0.6f, false }));
        EXPECT_EQ (consoleSource (3), (Source { 0.3f, 0.3f, true }));

        // Choosing a built-in preset leaves the setting for the next start.
        page->mixProfileSelector->getButton (0).triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return consolePreset() == 0; }));
        EXPECT_EQ (customMixSetting.get(), "Mix2");
    }

    TEST_F (AudioSetupPageTest, ASettingNamingAMissingProfileAppliesTheDefaultMixUnderThatName)
    {
        console.setProperty ({ ids::AUDIO }, -1, ids::activePlektraMixPreset, 2);
        settle();
        customMixSetting.set ("Gone");

        auto page = makePage();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return consolePreset() == -1; }));
        // The default mix is many writes over the paced link; a slow machine can pause between them
        // longer than the quiet spell that counts as "sent".
        const auto allDefault = [&] {
            for (int i = 0; i < 7; ++i)
                if (! (consoleSource (i) == Source { 0.71f, 0.71f, true }))
                    return false;

            return true;
        };
        testsupport::runMessageLoopUntil (allDefault, std::chrono::seconds (15));

        for (int i = 0; i < 7; ++i)
            EXPECT_EQ (consoleSource (i), (Source { 0.71f, 0.71f, true })) << i;

        EXPECT_EQ (page->customMixesSelector->button.getLabel().getText(), "Gone");
    }

    TEST_F (AudioSetupPageTest, DeletingTheShownProfileRenamesItCustomAndLeavesTheFaders)
    {
        {
            CustomMixStore store;
            store.addMix (profile ("Voice", 0.4f, true));
            store.addMix (profile ("Music", 0.6f, true));
        }

        customMixSetting.set ("Voice");
        auto page = makePage();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return consolePreset() == -1; }));
        ASSERT_TRUE (testsupport::runMessageLoopUntil (
            [&] {
                for (int i = 0; i < 7; ++i)
                    if (! (consoleSource (i) == Source { 0.4f, 0.4f, true }))
                        return false;

                return true;
            },
            std::chrono::seconds (30)));
        settle();

        page->askDeleteCustomMix ("Music");
        EXPECT_TRUE (page->deleteProfilePopup->isVisible());
        page->deleteCustomMix ("Music");
        EXPECT_EQ (page->currentCustomMixName.get(), "Voice");
        EXPECT_EQ (page->customMixesPopup->content.items.size(), 1u);

        page->deleteCustomMix ("Voice");
        testsupport::runMessageLoopFor (100ms);
        // The store's writer replaces the file off the message thread: its end is waited for.
        ASSERT_TRUE (page->customMixStore->waitUntilSaved());
        EXPECT_EQ (page->currentCustomMixName.get(), "Custom");
        EXPECT_TRUE (storedNames().empty());
        EXPECT_TRUE (showsLevel (page->strip (0).streamFader, 0.4));
        EXPECT_TRUE (console.getReceivedChanges().empty()) << describeReceived();
    }

    TEST_F (AudioSetupPageTest, LaysOutTheStripRowAndClosesTheListOnPressesOutsideIt)
    {
        auto page = makePage();

        for (const auto& [width, usb2Width] : { std::pair { 824, 98 }, std::pair { 825, 99 } })
        {
            page->setSize (width, 600);
            EXPECT_EQ (page->strip (0).getBounds(), juce::Rectangle<int> (0, 144, 109, 375)) << width;
            EXPECT_EQ (page->strip (5).getX(), 4 * 121) << "HDMI before USB 1";
            EXPECT_EQ (page->strip (4).getX(), 5 * 121);
            EXPECT_EQ (page->strip (6).getBounds(), juce::Rectangle<int> (726, 144, usb2Width, 375)) << width;
            EXPECT_EQ (page->onOffButtons[1]->getBounds(), juce::Rectangle<int> (121 + 46, 116, 16, 16));
            EXPECT_EQ (page->selectBars[0], juce::Rectangle<int> ((46 + 16 + 167) / 2 - 53, 123, 107, 2));
            EXPECT_EQ (page->mixProfileSelector->getBounds(), juce::Rectangle<int> (0, 519 + 32, width, 49));
            EXPECT_EQ (page->customMixesSelector->getBounds(), juce::Rectangle<int> (width - 265, 0, 265, 104));
        }

        // The page hears the presses of its children: one on a strip closes the list, one that
        // lands within the list leaves it open.
        page->setSize (900, 600);
        page->customMixesPopup->shown.set (true);
        const auto now = juce::Time::getCurrentTime();
        const auto list = page->customMixesPopup->getBounds();
        page->mouseDown (testsupport::mouseEventAt (*page, *page, list.getCentre(), now, now));
        EXPECT_TRUE (page->customMixesPopup->isVisible());

        auto& strip = page->strip (3);
        page->mouseDown (testsupport::mouseEventAt (strip, strip, { 50, 30 }, now, now));
        EXPECT_FALSE (page->customMixesPopup->isVisible());
    }
}
