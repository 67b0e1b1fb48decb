// The censor sub-page on the engine of a simulated HID bus: which buttons it enables, the
// preview through the shared player (only of the pad's own file in its folder, and unloading
// only its own preview), load, clear, and the scrubber.

#include "PadsPageFixture.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "support/TempFolder.h"
#include "support/WavFiles.h"

#include "audio/streams/FilePlayer.h"
#include "console/pads/CensorPage.h"
#include "console/pads/PadsMixerPage.h"
#include "engine/PadAssigner.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/dialogs/FileChoosers.h"

#include <gtest/gtest.h>

namespace censortests
{
    using namespace std::chrono_literals;
    using Pad = VlSyncTypes::Pad;
    namespace ids = ConsoleIds;

    void press (juce::Component& c) { testsupport::click (c, { c.getWidth() / 2, c.getHeight() / 2 }); }

    bool writeTone (const juce::File& file, int seconds = 10)
    {
        file.getParentDirectory().createDirectory();
        return testsupport::writeWav (file, 48000.0, 2, 48000 * seconds, [] (int c, juce::int64 i) { return 0.2f * std::sin (0.02f * (float) (i + c)); });
    }

    /** A main console's editor with pad index 4 a censor pad, and a pads folder of our own. */
    struct CensorPad : padtests::PadsPage
    {
        bool start()
        {
            if (! startWith (0x30))
                return false;

            enterTransferMode();
            state().mountedVolumePath.set (folder.folder.getFullPathName());
            page->onBankPadClicked (4);
            page->setPadType (Pad::padTypeMixer);
            pad()->padMixerMode.setValueNow (Pad::mixerModeCensor);
            testsupport::runMessageLoopFor (300ms);
            censor().setSize (716, 362);

            // The output opens a moment after start-up, and setting the player to its rate
            // stops whatever plays: the tests play only once it is open.
            if (! testsupport::runMessageLoopUntil ([&] { return ! engine->isOpeningOutput(); }, 10s))
                return false;

            return censor().getPad() != nullptr;
        }

        CensorPage& censor() { return dynamic_cast<PadsMixerPage&> (*page->getTypePage (Pad::padTypeMixer)).getCensorPage(); }
        std::shared_ptr<Pad> pad() { return pads().get (4); }
        FilePlayer& player() { return *engine->player; }

        /** The pad given its own file in its folder, as the assigner leaves it. */
        juce::File withOwnFile()
        {
            const auto file = folder.folder.getChildFile ("5").getChildFile ("tone.wav");
            writeTone (file);
            pad()->padMixerCensorCustom.setValueNow (true);
            pad()->padFilePath.setValueNow ("/Application/emmc-data/pads/5/tone.wav");
            testsupport::runMessageLoopFor (100ms);
            return file;
        }

        /** Play, with the pads folder as the session found it: without a drive of the
            console the session's own scans may clear it. */
        void pressPlay()
        {
            state().mountedVolumePath.set (folder.folder.getFullPathName());
            press (censor().getPlayButton());
        }

        testsupport::ScopedTempFolder folder;
    };

    TEST (CensorPage, EnablesLoadWithTheCustomFlagAndPlayAndClearWithAFile)
    {
        CensorPad f;
        ASSERT_TRUE (f.start());
        auto& page = f.censor();

        const struct
        {
            bool custom;
            const char* path;
            bool load, playAndClear;
        } cases[] {
            { false, "", false, false },
            { false, "/Application/emmc-data/pads/5/tone.wav", false, false },
            { true, "", true, false },
            { true, "/Application/emmc-data/pads/5/tone.wav", true, true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String ((int) c.custom) + " " + c.path);
            f.pad()->padMixerCensorCustom.setValueNow (c.custom);
            f.pad()->padFilePath.setValueNow (c.path);
            testsupport::runMessageLoopFor (100ms);
            EXPECT_EQ (page.getBeepButton().isSelected(), ! c.custom);
            EXPECT_EQ (page.getCustomButton().isSelected(), c.custom);
            EXPECT_EQ (page.getLoadButton().isEnabled(), c.load);
            EXPECT_EQ (page.getLoadButton().getAlpha(), c.load ? 1.0f : 0.4f);

            for (auto* b : { &page.getPlayButton(), &page.getClearButton() })
            {
                EXPECT_EQ (b->isEnabled(), c.playAndClear);
                EXPECT_EQ (b->getAlpha(), c.playAndClear ? 1.0f : 0.4f);
            }

            EXPECT_EQ (page.getScrubber().getAlpha(), c.playAndClear ? 1.0f : 0.4f);
            testsupport::renderOverBackground (page, juce::String ("censor-page-") + (c.custom ? "custom" : "beep") + (*c.path != 0 ? "-file" : "") + ".png", juce::Colour (0xff252525));
        }
    }

    TEST (CensorPage, FindsThePreviewOnlyInThePadsOwnFolder)
    {
        testsupport::ScopedTempFolder pads;
        const auto folder = pads.folder.getFullPathName();
        const auto own = pads.folder.getChildFile ("5").getChildFile ("tone.wav");

        const struct
        {
            const char* padsFolder;
            const char* path;
            juce::File expected;
        } cases[] {
            { "folder", "folder\\tone.wav", own },
            { "folder", "/Application/emmc-data/pads/5/tone.wav", own },
            { "folder", "../../x.wav", pads.folder.getChildFile ("5").getChildFile ("x.wav") },
            { "folder", "a\\..\\..", {} },
            { "folder", "..", {} },
            { "folder", "", {} },
            { "", "tone.wav", {} },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.path);
            const auto f = PadAssigner::getLocalPadFile (juce::String (c.padsFolder) == "folder" ? folder : juce::String(), 4, c.path);
            EXPECT_EQ (f, c.expected);

            if (f != juce::File())
            {
                EXPECT_TRUE (f.isAChildOf (pads.folder.getChildFile ("5")));
            }
        }
    }

    TEST (CensorPage, PlayPreviewsThePadsFileAndASecondPressStopsIt)
    {
        CensorPad f;
        ASSERT_TRUE (f.start());
        auto& page = f.censor();
        const auto file = f.withOwnFile();
        auto& player = f.player();

        f.pressPlay();
        EXPECT_TRUE (player.playing.get());
        EXPECT_EQ (player.files.get(), juce::StringArray (file.getFullPathName()));
        EXPECT_FALSE (player.loop.get());
        EXPECT_DOUBLE_EQ (player.fadeInEndFraction, 0.0001);
        EXPECT_DOUBLE_EQ (player.fadeOutStartFraction, 0.999);
        EXPECT_EQ (page.getPlayButton().getDescription(), "Stop");
        testsupport::renderOverBackground (page, "censor-page-previewing.png", juce::Colour (0xff252525));

        f.pressPlay();
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! player.playing.get(); }, 30s));
        EXPECT_EQ (page.getPlayButton().getDescription(), "Play");
        EXPECT_TRUE (player.files.get().isEmpty()) << "its own preview is unloaded after it stops";

        // A missing file starts nothing, whatever the player holds.
        f.pad()->padFilePath.setValueNow ("/Application/emmc-data/pads/5/gone.wav");
        testsupport::runMessageLoopFor (100ms);
        f.pressPlay();
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! player.playing.get(); }, 30s));

        // "Custom" to "Beep Tone" while previewing: the player stops before the flag is written.
        f.pad()->padFilePath.setValueNow ("/Application/emmc-data/pads/5/tone.wav");
        testsupport::runMessageLoopFor (100ms);
        f.pressPlay();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return player.playing.get(); }, 30s));
        std::optional<bool> flagAtStop;
        // Stopping puts the player's progress back to 0 at once: the flag must still be on then.
        player.progress.set (0.5f);
        sigslot::scoped_connection watching = player.progress.changed.connect ([&] (float p) {
            if (p == 0.0f && ! flagAtStop.has_value())
                flagAtStop = f.pad()->padMixerCensorCustom.getValue();
        });
        press (page.getBeepButton());
        EXPECT_EQ (flagAtStop, std::optional<bool> (true));
        EXPECT_FALSE (f.pad()->padMixerCensorCustom.getValue());
    }

    TEST (CensorPage, LeavesARecordingOfAnotherPageLoadedAndPlaying)
    {
        CensorPad f;
        ASSERT_TRUE (f.start());
        f.withOwnFile();
        auto& player = f.player();
        auto& mixer = dynamic_cast<PadsMixerPage&> (*f.page->getTypePage (Pad::padTypeMixer));
        juce::ignoreUnused (mixer);

        testsupport::ScopedTempFolder recordings;
        const juce::StringArray recording { recordings.file ("Take 1.wav").getFullPathName() };
        ASSERT_TRUE (writeTone (juce::File (recording[0])));
        player.files.set (recording);
        player.play();

        // A section change, a mode change and a stop leave the recording with the player.
        f.stopPreview();
        EXPECT_TRUE (player.playing.get());
        f.pad()->padMixerMode.setValueNow (Pad::mixerModeDucking);
        testsupport::runMessageLoopFor (100ms);
        EXPECT_TRUE (player.playing.get());
        player.stop();
        testsupport::runMessageLoopFor (100ms);
        EXPECT_EQ (player.files.get(), recording);

        // The page's own preview: stopped and unloaded by a mode change, and by a section change.
        f.pad()->padMixerMode.setValueNow (Pad::mixerModeCensor);
        testsupport::runMessageLoopFor (100ms);
        f.pressPlay();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return player.playing.get(); }, 30s));
        f.pad()->padMixerMode.setValueNow (Pad::mixerModeFadeInOut);
        testsupport::runMessageLoopFor (100ms);
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! player.playing.get(); }, 30s));
        EXPECT_TRUE (player.files.get().isEmpty());

        f.pad()->padMixerMode.setValueNow (Pad::mixerModeCensor);
        testsupport::runMessageLoopFor (100ms);
        f.pressPlay();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return player.playing.get(); }, 30s));
        f.stopPreview();
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! player.playing.get(); }, 30s));
        EXPECT_TRUE (player.files.get().isEmpty());
    }

    TEST (CensorPage, ClearsThePadAndWithoutAPadDoesNothing)
    {
        CensorPad f;
        ASSERT_TRUE (f.start());
        auto& page = f.censor();
        const auto file = f.withOwnFile();

        press (page.getClearButton());
        testsupport::runMessageLoopFor (300ms);
        EXPECT_EQ (f.pad()->padName.getValue(), "Mixer5");
        EXPECT_TRUE (f.pad()->padFilePath.getValue().isEmpty());

        // No pad (-1): nothing responds.
        f.withOwnFile();
        f.effectsIndex.set (-1);
        EXPECT_EQ (page.getPad(), nullptr);
        int chooserOpened = 0;
        const auto previous = FileChoosers::setPresenter ([&] (const FileChoosers::Request&, FileChoosers::Result) { ++chooserOpened; });

        for (juce::Component* c : { (juce::Component*) &page.getBeepButton(), (juce::Component*) &page.getLoadButton(),
                                    (juce::Component*) &page.getPlayButton(), (juce::Component*) &page.getClearButton() })
            press (*c);

        FileChoosers::setPresenter (previous);
        EXPECT_EQ (chooserOpened, 0);
        EXPECT_FALSE (f.player().playing.get());
        EXPECT_TRUE (f.pad()->padMixerCensorCustom.getValue());
    }

    TEST (CensorPage, TheScrubberFollowsTheProgressWithinItsBar)
    {
        CensorPage::CensorScrubber scrubber;
        scrubber.setSize (373, 40);

        const struct
        {
            float progress, shown;
        } cases[] { { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 1.0f, 1.0f }, { 1.4f, 1.0f }, { -0.2f, 0.0f } };

        for (const auto& c : cases)
        {
            scrubber.setPosition (c.progress);
            EXPECT_FLOAT_EQ (scrubber.getPosition(), c.shown);
            EXPECT_EQ (scrubber.getBar(), juce::Rectangle<float> (9.0f, 17.5f, 355.0f, 5.0f));
            EXPECT_FLOAT_EQ (scrubber.getKnob().getCentreX(), 9.0f + c.shown * 355.0f);
            EXPECT_FLOAT_EQ (scrubber.getKnob().getWidth(), 14.0f);
        }
    }
}   // namespace censortests
