// The sound pad page on a console of the simulated HID bus: which buttons a pad's sound and
// play mode allow, the play-mode buttons' cycle, files chosen through the chooser seam or
// dropped on the page, and the export folder it remembers.

#include "PadsPageFixture.h"

#include "console/pads/PadsSoundPage.h"
#include "model/ConsoleIds.h"
#include "support/Snapshot.h"
#include "support/TempFolder.h"
#include "support/WavFiles.h"
#include "ui/toolkit/dialogs/FileChoosers.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    using Pad = VlSyncTypes::Pad;

    /** Answers the page's choosers by hand: each request waits in `pending` until answered. */
    struct ChooserSeam
    {
        ChooserSeam()
        {
            previous = FileChoosers::setPresenter ([this] (const FileChoosers::Request& r, FileChoosers::Result result) {
                requests.push_back (r);
                pending = std::move (result);
            });
        }

        ~ChooserSeam() { FileChoosers::setPresenter (std::move (previous)); }

        void answer (const juce::File& chosen)
        {
            auto result = std::move (pending);
            pending = nullptr;
            ASSERT_TRUE (result != nullptr) << "no chooser open";
            result (chosen);
        }

        std::vector<FileChoosers::Request> requests;
        FileChoosers::Result pending;
        FileChoosers::Presenter previous;
    };

    struct SoundPage : padtests::PadsPage
    {
        bool start()
        {
            if (! startWith (0x30))
                return false;

            enterTransferMode();
            state().mountedVolumePath.set (storage.folder.getFullPathName());
            started = engine->padAssigner->started.connect ([this] (PadAssigner::State) { ++assignerRequests; });
            return true;
        }

        PadsSoundPage& soundPage() { return dynamic_cast<PadsSoundPage&> (*page->getTypePage (Pad::padTypeSound)); }

        /** A sound pad selected, with or without a sound, in a play mode. */
        std::shared_ptr<Pad> selectSoundPad (int index, bool withSound, Pad::PlayModeIds mode = Pad::playModeToggle)
        {
            page->onBankPadClicked (index);
            auto pad = pads().get (index);
            pad->padType.setValueNow (Pad::padTypeSound);
            pad->padFilePath.setValueNow (withSound ? "/Application/emmc-data/pads/" + juce::String (index + 1) + "/sound.wav" : juce::String());
            pad->padPlayMode.setValueNow (mode);
            testsupport::drainMessageLoop();
            return pad;
        }

        juce::File wav (const juce::String& name)
        {
            const auto file = sources.file (name);
            testsupport::writeWav (file, 48000.0, 1, 4800, [] (int, juce::int64 i) { return 0.1f * (float) (i % 7); });
            return file;
        }

        testsupport::ScopedTempFolder storage, sources;
        int assignerRequests = 0;
        sigslot::scoped_connection started;
    };

    struct SoundPageTest : public ::testing::Test
    {
        ChooserSeam choosers;
        SoundPage f;
    };
}

TEST_F (SoundPageTest, TheSoundAndThePlayModeDecideWhichButtonsAreEnabled)
{
    ASSERT_TRUE (f.start());
    auto& page = f.soundPage();

    struct Case
    {
        bool withSound;
        Pad::PlayModeIds mode;
        bool exportOn, holdOn, loopOn, replayOn;
    };

    for (const auto& c : { Case { false, Pad::playModeToggle, false, false, false, false }, Case { true, Pad::playModeOneShot, true, true, false, false },
                           Case { true, Pad::playModeHold, true, true, true, false }, Case { true, Pad::playModeToggle, true, true, true, true } })
    {
        SCOPED_TRACE (juce::String (c.withSound ? "sound, mode " : "no sound, mode ") + juce::String ((int) c.mode));
        f.selectSoundPad (3, c.withSound, c.mode);
        EXPECT_TRUE (page.getChooseFileButton().isEnabled());
        EXPECT_EQ (page.getExportButton().isEnabled(), c.exportOn);
        EXPECT_EQ (page.getHoldButton().isEnabled(), c.holdOn);
        EXPECT_EQ (page.getLoopButton().isEnabled(), c.loopOn);
        EXPECT_EQ (page.getReplayButton().isEnabled(), c.replayOn);
    }

    f.effectsIndex.set (-1);
    EXPECT_FALSE (page.getExportButton().isEnabled()) << "no pad, no sound";
}

TEST_F (SoundPageTest, ThePlayModeButtonCyclesAndHoldOrOneShotTurnReplayOn)
{
    ASSERT_TRUE (f.start());
    auto& page = f.soundPage();
    auto pad = f.selectSoundPad (2, true, Pad::playModeToggle);
    pad->padReplay.setValueNow (false);
    testsupport::drainMessageLoop();
    auto& hold = page.getHoldButton();
    EXPECT_EQ (hold.getLabel().getText(), "Toggle");
    EXPECT_EQ (hold.getDescription(), "Pad Play Mode: Toggle");

    struct Step
    {
        Pad::PlayModeIds mode;
        const char* caption;
        bool replay;
    };

    // Toggle to hold turns replay on; one shot to toggle leaves it as it is.
    for (const auto& s : { Step { Pad::playModeHold, "Hold", true }, Step { Pad::playModeOneShot, "One Shot", true },
                           Step { Pad::playModeToggle, "Toggle", true } })
    {
        SCOPED_TRACE (s.caption);
        hold.triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return hold.getLabel().getText() == s.caption; }));
        EXPECT_EQ (pad->padPlayMode.getValue(), s.mode);
        EXPECT_EQ (pad->padReplay.getValue(), s.replay);
    }

    pad->padReplay.setValueNow (false);
    testsupport::drainMessageLoop();
    EXPECT_EQ (page.getReplayButton().getLabel().getText(), "Continue");

    // An unknown mode from the console keeps the look; the next click goes to toggle.
    f.console->setProperty ({ ConsoleIds::SOUNDPADS, ConsoleIds::PAD }, 2, ConsoleIds::padPlayMode, 3);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return (int) pad->padPlayMode.getValue() == 3; }, 30s));
    EXPECT_EQ (hold.getLabel().getText(), "Toggle");
    hold.triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return pad->padPlayMode.getValue() == Pad::playModeToggle; }));
    EXPECT_FALSE (pad->padReplay.getValue());

    // Looping shrinks the loop icon's box by 6 on every side.
    pad->padLoop.setValueNow (false);
    testsupport::drainMessageLoop();
    auto& loop = page.getLoopButton();
    const auto full = loop.getIconBounds();
    loop.triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return loop.getLabel().getText() == "Loop"; }));
    EXPECT_EQ (pad->padLoop.getValue(), true);
    const auto looping = loop.getIconBounds();
    EXPECT_EQ (looping.getWidth(), loop.getWidth() - 2 * (int) (loop.getWidth() * 0.15f) - 12);
    EXPECT_NE (looping, full);

    // Nothing selected: the buttons keep their look and do nothing.
    f.effectsIndex.set (-1);
    loop.triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (pad->padLoop.getValue());
    EXPECT_EQ (loop.getLabel().getText(), "Loop");
}

TEST_F (SoundPageTest, ADropOnAPadWithASoundAsksFirstAndChoosingAFileNever)
{
    ASSERT_TRUE (f.start());
    auto& page = f.soundPage();
    const auto file = f.wav ("drum.loop.wav");
    int asked = 0;
    std::function<void()> confirm;
    sigslot::scoped_connection c = f.page->replaceRequested.connect ([&] (std::function<void()> action) {
        ++asked;
        confirm = std::move (action);
    });

    // A sound on the pad: the drop asks, and nothing is assigned until confirmed.
    f.selectSoundPad (1, true);
    ASSERT_TRUE (page.isInterestedInFileDrag ({ file.getFullPathName() }));
    page.fileDragEnter ({ file.getFullPathName() }, 10, 10);
    EXPECT_TRUE (page.isDragging());
    EXPECT_EQ (page.getDraggedFileName(), "drum.loop");
    EXPECT_FALSE (page.getChooseFileButton().isVisible()) << "the drag overlay hides the buttons";
    page.filesDropped ({ file.getFullPathName() }, 10, 10);
    EXPECT_FALSE (page.isDragging());
    EXPECT_TRUE (page.getChooseFileButton().isVisible());
    EXPECT_EQ (asked, 1);
    EXPECT_EQ (f.assignerRequests, 0);
    EXPECT_EQ (f.page->pendingAssignmentPad.get(), -1) << "nothing is pending before the replacement is confirmed";
    f.page->replaceDialog->visibilityRequest (false);

    // "Choose File" on the same pad assigns at once, starting in the documents folder.
    page.getChooseFileButton().triggerClick();
    testsupport::drainMessageLoop();
    ASSERT_EQ (choosers.requests.size(), 1u);
    EXPECT_FALSE (choosers.requests[0].folders);
    EXPECT_EQ (choosers.requests[0].title, "Please select a file to import");
    EXPECT_TRUE (choosers.requests[0].patterns.contains ("*.wav"));
    EXPECT_FALSE (f.page->fileDropsEnabled.get()) << "no drops while the chooser is open";
    EXPECT_FALSE (page.isInterestedInFileDrag ({ file.getFullPathName() }));
    choosers.answer (file);
    EXPECT_TRUE (f.page->fileDropsEnabled.get());
    EXPECT_EQ (asked, 1);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.assignerRequests == 1; }));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.engine->padAssigner->getState() == PadAssigner::idle; }, 30s));

    // A cancelled chooser, or a folder chosen, assigns nothing.
    for (const auto& chosen : { juce::File(), f.sources.folder })
    {
        page.getChooseFileButton().triggerClick();
        testsupport::drainMessageLoop();
        choosers.answer (chosen);
        testsupport::drainMessageLoop();
        EXPECT_EQ (f.assignerRequests, 1);
        EXPECT_TRUE (f.page->fileDropsEnabled.get());
    }

    // No sound on the pad: the drop assigns at once.
    f.selectSoundPad (5, false);
    page.filesDropped ({ file.getFullPathName() }, 10, 10);
    EXPECT_EQ (asked, 1);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.assignerRequests == 2; }));
}

TEST_F (SoundPageTest, RefusedDropsWriteNothing)
{
    ASSERT_TRUE (f.start());
    auto& page = f.soundPage();
    f.selectSoundPad (1, false);
    const auto file = f.wav ("a.wav");
    const auto text = f.sources.file ("b.txt");
    text.replaceWithText ("words");
    auto& state = f.state();
    const auto folder = state.mountedVolumePath.get();

    struct Case
    {
        const char* what;
        juce::StringArray files;
        std::function<void()> setUp, tearDown;
    };

    for (const auto& row : std::vector<Case> {
             { "two files", { file.getFullPathName(), file.getFullPathName() }, {}, {} },
             { "an unknown extension", { text.getFullPathName() }, {}, {} },
             { "no pads folder", { file.getFullPathName() }, [&] { state.mountedVolumePath.set ({}); }, [&] { state.mountedVolumePath.set (folder); } },
             { "a chooser open", { file.getFullPathName() }, [&] { f.page->fileDropsEnabled.set (false); }, [&] { f.page->fileDropsEnabled.set (true); } } })
    {
        SCOPED_TRACE (row.what);

        if (row.setUp)
            row.setUp();

        f.page->pendingAssignmentPad.set (-1);
        EXPECT_FALSE (page.isInterestedInFileDrag (row.files));
        page.filesDropped (row.files, 1, 1);
        testsupport::drainMessageLoop();
        EXPECT_EQ (f.assignerRequests, 0);
        EXPECT_EQ (f.page->pendingAssignmentPad.get(), -1);

        if (row.tearDown)
            row.tearDown();
    }
}

TEST_F (SoundPageTest, AVanishedExportFolderFallsBackToTheDocumentsFolder)
{
    ASSERT_TRUE (f.start());
    auto& page = f.soundPage();
    f.selectSoundPad (0, true);
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    testsupport::ScopedTempFolder exports;
    const auto target = exports.folder.getChildFile ("Exports");
    target.createDirectory();

    page.getExportButton().triggerClick();
    testsupport::drainMessageLoop();
    ASSERT_EQ (choosers.requests.size(), 1u);
    EXPECT_TRUE (choosers.requests[0].folders);
    EXPECT_EQ (choosers.requests[0].title, juce::translate ("EXPORT_DIRECTORY_CHOOSER"));
    // In the documents folder, or the nearest folder above it that exists.
    EXPECT_EQ (choosers.requests[0].initialLocation, FileChoosers::startLocation (documents));
    choosers.answer (target);
    EXPECT_EQ (page.getExportDirectory(), target);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.engine->padAssigner->getState() == PadAssigner::idle; }, 30s));

    // The remembered folder is deleted: the next chooser starts in the documents folder, and a
    // folder that vanished while it was open is not remembered.
    target.deleteRecursively();
    f.selectSoundPad (0, true);
    page.getExportButton().triggerClick();
    testsupport::drainMessageLoop();
    ASSERT_EQ (choosers.requests.size(), 2u);
    EXPECT_EQ (choosers.requests[1].initialLocation, FileChoosers::startLocation (documents));
    choosers.answer (target);
    EXPECT_EQ (page.getExportDirectory(), documents);
}

TEST (PadsSoundPageChooser, AnAnswerAfterThePageIsGoneChangesNothing)
{
    ChooserSeam choosers;
    SoundPage f;
    ASSERT_TRUE (f.start());
    f.selectSoundPad (0, false);
    f.soundPage().getChooseFileButton().triggerClick();
    testsupport::drainMessageLoop();
    ASSERT_EQ (choosers.requests.size(), 1u);

    // The console's pages are rebuilt while the chooser is open; it answers late.
    f.page.reset();
    choosers.answer (f.wav ("late.wav"));
    testsupport::runMessageLoopFor (100ms);
    EXPECT_EQ (f.assignerRequests, 0);
}

TEST (PadsSoundPageImages, TheSoundPageAndItsDragOverlay)
{
    ChooserSeam choosers;
    SoundPage f;
    ASSERT_TRUE (f.start());
    auto pad = f.selectSoundPad (0, true, Pad::playModeHold);
    pad->padLoop.setValueNow (false);
    testsupport::drainMessageLoop();
    auto& page = f.soundPage();
    testsupport::renderToPng (*f.page, "pads-sound-page.png");

    const auto file = f.wav ("Crowd_Cheer.final.wav");
    page.fileDragEnter ({ file.getFullPathName() }, 5, 5);
    testsupport::renderToPng (*f.page, "pads-sound-page-dragging.png");
    page.fileDragExit ({ file.getFullPathName() });
}
