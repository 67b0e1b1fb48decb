// The recording list, its rows and chapter lines, the selection bar and the colour filter, on
// a real library over generated folders.

#include "recordings/ui/RecordingPages.h"

#include "recordings/ui/ColourFilter.h"
#include "recordings/ui/RecordingColours.h"
#include "recordings/ui/RecordingListPanel.h"
#include "recordings/ui/RecordingSelectionPanel.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "ui/toolkit/dialogs/MessageBoxes.h"

namespace recordingListTests
{
    using namespace recordingfolders;
    using namespace recordingpages;

    namespace
    {
        struct ListFixture : public ::testing::Test
        {
            ListFixture()
            {
                panel = std::make_unique<RecordingListPanel> (*f.library, *f.player, clearSelection, device);
                panel->setSize (450, 600);
            }

            ~ListFixture() override { panel.reset(); }

            /** Hands the panel the folder as the page does and waits for the rows. */
            void list (const juce::File& folder)
            {
                const auto before = f.listings;
                panel->path.forceSet (folder.getFullPathName());
                ASSERT_TRUE (f.waitForListing (before));
                ASSERT_TRUE (LibraryOnDisk::settle (recordings()));
            }

            Recordings& recordings() { return panel->getRecordings(); }
            Recordings::RecordingItem& row (int i) { return *recordings().getItems()[(size_t) i]; }

            int rowNamed (const juce::String& name)
            {
                for (size_t i = 0; i < recordings().getItems().size(); ++i)
                    if (recordings().getItems()[i]->getNameLabel().getText() == name)
                        return (int) i;

                ADD_FAILURE() << "no row " << name;
                return -1;
            }

            /** A press on the row at a point of its own, as the list hears it. */
            void pressRow (int i, juce::Point<int> at = { 200, 20 })
            {
                auto& r = row (i);
                const auto now = juce::Time::getCurrentTime();
                recordings().mouseDown (testsupport::mouseEventAt (r, r, at, now, now));
            }

            LibraryOnDisk f;
            sigslot::signal_st<> clearSelection;
            Property<DeviceUID> device { DeviceUID { 3, 1 } };
            std::unique_ptr<RecordingListPanel> panel;
        };

        /** Everything a row shows in words. */
        juce::String shownText (Recordings::RecordingItem& row)
        {
            juce::StringArray texts;

            for (auto* child : row.getChildren())
                if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->isVisible())
                    texts.add (label->getText());

            return texts.joinIntoString (" | ");
        }

        /** A WAV as a recorder leaves it when the power goes mid-take: neither size written. */
        juce::File writeUnfinishedWave (const juce::File& file)
        {
            writeWave (file, 48000.0, 4800);
            juce::MemoryBlock bytes;
            EXPECT_TRUE (file.loadFileAsData (bytes));
            const auto* begin = (const char*) bytes.getData();
            const auto data = (int) (std::search (begin, begin + bytes.getSize(), "data", "data" + 4) - begin);
            EXPECT_LT (data, (int) bytes.getSize());

            for (const int at : { 4, data + 4 })
                for (int i = 0; i < 4; ++i)
                    bytes[(size_t) (at + i)] = 0;

            EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
            return file;
        }

        juce::StringArray visibleNames (Recordings& list)
        {
            juce::StringArray names;

            for (auto& item : list.getItems())
                if (item->isVisible())
                    names.add (item->getNameLabel().getText());

            return names;
        }
    }

    //==============================================================================
    TEST (RecordingRow, NamesChaptersByKindAndShowsTodayInItsDate)
    {
        struct Row
        {
            std::vector<int> kinds;
            juce::StringArray names;
        };

        const Row rows[] = {
            { { 2, 0, 0, 1 }, { "Start", "Chapter 2", "Chapter 3", "Marker 1" } },
            { { 0, 1, 1, 0 }, { "Chapter 1", "Marker 1", "Marker 2", "Chapter 2" } },
            { { 1, 7 }, { "Marker 1", "Marker 2" } },
            { {}, {} },
        };

        for (const auto& r : rows)
        {
            std::vector<RecordingChapter> chapters;

            for (auto k : r.kinds)
                chapters.push_back ({ k, 0, 0 });

            EXPECT_EQ (Recordings::RecordingItem::chapterNames (chapters), r.names);
        }

        const PinnedLocale locale;
        const auto today = juce::Time (2026, 11, 17, 10, 20, 0, 0, false);
        const auto yesterday = juce::Time (2026, 11, 16, 9, 5, 0, 0, false);
        EXPECT_EQ (Recordings::RecordingItem::dateText (today.toMilliseconds(), today), "TODAY, 10:20");
        EXPECT_EQ (Recordings::RecordingItem::dateText (yesterday.toMilliseconds(), today), "12/16/26, 09:05");
    }

    TEST (RecordingColours, ClampTheIndexAndDarkenByFiveSevenths)
    {
        struct Row
        {
            int index;
            juce::uint32 colour, dark;
        };

        const Row rows[] = {
            { -3, 0xffdd1919, 0xff9d1111 },   // below the table: the first tag
            { 0, 0xffdd1919, 0xff9d1111 },
            { 5, 0xff00b800, 0xff008300 },
            { 11, 0xffff00e5, 0xffb600a3 },
            { 15, 0xffff00e5, 0xffb600a3 },   // above: the last
        };

        for (const auto& r : rows)
        {
            EXPECT_EQ (RecordingColours::getTagColour (r.index).getARGB(), r.colour) << r.index;
            EXPECT_EQ (RecordingColours::getDarkPartner (RecordingColours::getTagColour (r.index)).getARGB(), r.dark) << r.index;
        }

        EXPECT_EQ (RecordingColours::getDarkPartner (juce::Colour (0x80ff0000u)).getAlpha(), 0x80);
    }

    TEST (RecordingNameFilter, RemovesForbiddenCharactersAndKeepsNineteen)
    {
        struct Row
        {
            juce::String existing, typed, kept;
        };

        const Row rows[] = {
            { "", "My.Show: \"one\"", "MyShow one" },
            { "", ".\"#@,;:<>*^|?\\/", "" },
            { "", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrs" },
            { "123456789012345678", "ab", "a" },
            { "1234567890123456789", "x", "" },
            { "Ünïcode", " ok", " ok" },
        };

        for (const auto& r : rows)
        {
            juce::TextEditor editor;
            editor.setText (r.existing, false);
            editor.moveCaretToEnd();
            RecordingNameFilter filter;
            EXPECT_EQ (filter.filterNewText (editor, r.typed), r.kept) << r.typed;
        }
    }

    //==============================================================================
    TEST_F (ListFixture, FileFolderRowsShowTheirNameDateDurationFormatClockAndColour)
    {
        const auto folder = f.folder ("local");
        juce::StringPairArray bwf;
        bwf.set ("bwav description", "take");
        bwf.set ("bwav time reference", "96000");
        setModified (writeWave (folder.getChildFile ("referenced.wav"), 48000.0, 96000, {}, bwf), 2026, 3, 4, 10, 20);
        writeWave (folder.getChildFile ("float.wav"), 48000.0, 4800, {}, {}, 32);
        writeMp3 (folder.getChildFile ("song.mp3"), 44100.0, 44100);
        recordings().clock = [] { return juce::Time (2026, 2, 4, 18, 0, 0, 0, false); };

        list (folder);
        ASSERT_EQ (recordings().getItems().size(), 3u);
        EXPECT_EQ (f.library->keySuffix.get(), "3type1");

        auto& referenced = row (rowNamed ("referenced"));
        EXPECT_EQ (referenced.getDateLabel().getText(), "TODAY, 10:20");
        EXPECT_EQ (referenced.getDurationLabel().getText(), "00:02");
        EXPECT_EQ (referenced.getFormatLabel().getText(), "Uncompressed");
        EXPECT_TRUE (referenced.hasClockIcon());
        EXPECT_EQ (row (rowNamed ("float")).getFormatLabel().getText(), "32-bit");
        EXPECT_FALSE (row (rowNamed ("float")).hasClockIcon());
        EXPECT_EQ (row (rowNamed ("song")).getFormatLabel().getText(), "Compressed");

        // No chapters: no expand button, and the name starts 8 px further left.
        EXPECT_FALSE (referenced.getExpandButton().isVisible());
        EXPECT_EQ (referenced.getNameLabel().getX(), 44);
        EXPECT_EQ (referenced.getHeight(), 64);
        EXPECT_EQ (referenced.getColourBar(), juce::Rectangle<int> (4, 4, 6, 56));
        EXPECT_TRUE (referenced.getDescription().startsWith ("referenced TODAY, 10:20 00:02"));
        // Only the three rows: the selection bar stands over them.
        EXPECT_TRUE (panel->getSelectionPanel().isVisible());
        EXPECT_EQ (recordings().getY(), RecordingListPanel::selectionBarHeight);
    }

    TEST_F (ListFixture, ARefusedRecordingSaysWhyInItsRowAndWhenOpenedAndARecoveredOneSaysSo)
    {
        std::vector<MessageBoxRequest> boxes;
        const auto previous = setMessageBoxPresenter ([&] (const MessageBoxRequest& r) {
            boxes.push_back (r);
            return 0;
        });

        // A file folder: a whole recording, one cut by a power loss, one that is no recording.
        const auto folder = f.folder ("card");
        writeWave (folder.getChildFile ("whole.WAV"), 48000.0, 4800);
        writeUnfinishedWave (folder.getChildFile ("cut.WAV"));
        writeText (folder.getChildFile ("broken.WAV"), "this was never a recording");

        list (folder);
        ASSERT_EQ (visibleNames (recordings()), (juce::StringArray { "whole", "cut", "broken" }));
        const auto refusal = juce::String ("does not begin with a RIFF header");

        auto& broken = row (rowNamed ("broken"));
        EXPECT_TRUE (shownText (broken).contains (refusal)) << shownText (broken);
        EXPECT_TRUE (broken.getDescription().contains (refusal)) << broken.getDescription();
        EXPECT_TRUE (shownText (row (rowNamed ("cut"))).contains ("Recovered")) << shownText (row (rowNamed ("cut")));
        EXPECT_FALSE (shownText (row (rowNamed ("whole"))).contains ("Recovered"));
        renderOnWindow (*panel, "recordings-list-refused-and-recovered.png");

        // Opening the refused one says why; opening the others says nothing.
        pressRow (rowNamed ("broken"));
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! boxes.empty(); }, std::chrono::seconds (30)));
        EXPECT_TRUE (boxes[0].message.contains (refusal)) << boxes[0].message;
        EXPECT_TRUE (boxes[0].message.contains ("broken")) << boxes[0].message;
        EXPECT_EQ (boxes[0].icon, juce::MessageBoxIconType::WarningIcon);

        pressRow (rowNamed ("cut"));
        pressRow (rowNamed ("whole"));
        testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
        EXPECT_EQ (boxes.size(), 1u);

        // A console recording whose stereo mix cannot be read keeps its row, which says why.
        const auto console = f.folder ("drive").getChildFile ("Velmaro");
        writeConsoleRecording (console, { "rec-a", true, false, "<name>Intro</name>" });
        writeText (writeConsoleRecording (console, { "rec-b", true, false, "<name>Damaged</name>" }).getChildFile ("Stereo Mix.wav"), "RIFF");
        list (console);
        EXPECT_TRUE (shownText (row (rowNamed ("Damaged"))).contains ("too short to be a WAVE file")) << shownText (row (rowNamed ("Damaged")));
        EXPECT_FALSE (shownText (row (rowNamed ("Intro"))).contains ("WAVE"));

        setMessageBoxPresenter (previous);
    }

    TEST_F (ListFixture, ShowHeadersGroupConsoleRowsAndCollapsingHidesAndDeselects)
    {
        const auto console = writeConsoleFolder (f.folder ("drive"));
        list (console);

        ASSERT_EQ (recordings().getItems().size(), 4u);
        ASSERT_EQ (recordings().getShows().size(), 2u);   // recordings without a show come first, with no header
        EXPECT_EQ (recordings().getShows()[0]->getShowName(), "Late Show");
        EXPECT_EQ (row (0).getShowName(), "");
        EXPECT_EQ (row (rowNamed ("Band")).getFormatLabel().getText(), "Multitrack");
        EXPECT_EQ (row (rowNamed ("Intro")).getFormatLabel().getText(), "Stereo");

        // Headers and rows stack without gaps: a row, a header, its row, a header, its two rows.
        EXPECT_EQ (row (0).getY(), 0);
        EXPECT_EQ (recordings().getShows()[0]->getY(), 64);
        EXPECT_EQ (row (1).getY(), 128);
        EXPECT_EQ (recordings().getShows()[1]->getY(), 192);
        EXPECT_EQ (row (3).getBottom(), 384);

        const auto intro = rowNamed ("Intro");
        pressRow (intro);
        EXPECT_EQ (f.library->selectedIndex.get(), intro);
        EXPECT_TRUE (row (intro).isCurrent.get());

        // Collapsing its show hides it, deselects it and closes the gap.
        auto& morning = *recordings().getShows()[1];
        morning.expanded.set (false);
        EXPECT_FALSE (row (intro).isVisible());
        EXPECT_EQ (f.library->selectedIndex.get(), -1);
        EXPECT_TRUE (f.player->files.get().isEmpty());
        EXPECT_EQ (recordings().getContent().getHeight(), juce::jmax (256, recordings().getHeight()));

        // A rescan keeps the collapsed state by show name.
        const auto before = f.listings;
        f.library->refresh();
        ASSERT_TRUE (f.waitForListing (before));
        EXPECT_FALSE (recordings().getShows()[1]->expanded.get());
        EXPECT_EQ (visibleNames (recordings()).size(), 2);

        panel->expandAllShows();
        ASSERT_TRUE (LibraryOnDisk::settle (recordings()));
        EXPECT_EQ (visibleNames (recordings()).size(), 4);
        testsupport::renderToPng (*panel, "recordings-list-shows.png");
    }

    TEST_F (ListFixture, ARowClickLoadsFromTheStartAndChaptersSetTheRangeShiftExtending)
    {
        const auto folder = f.folder ("local");
        // Markers at 0.5 s and 1 s and a dropout: chapters Start, Marker 1, Marker 2.
        writeWave (folder.getChildFile ("marked.wav"), 48000.0, 96000,
                   { { 1, 24000, "User" }, { 2, 48000, "User" }, { -1, 60000, "Dropout" } });
        writeWave (folder.getChildFile ("plain.wav"), 48000.0, 48000);
        list (folder);

        const auto marked = rowNamed ("marked");
        auto& r = row (marked);
        ASSERT_EQ (r.getNumChapters(), 3);
        EXPECT_EQ (r.getChapters()[0]->getNameLabel().getText(), "Start");
        EXPECT_EQ (r.getChapters()[2]->getNameLabel().getText(), "Marker 2");
        EXPECT_EQ (r.getChapters()[1]->getTimeLabel().getText(), "00:00");

        pressRow (marked);
        EXPECT_EQ (f.player->files.get(), r.getFiles());
        EXPECT_EQ (f.library->selectionStart.get(), 0u);
        EXPECT_EQ (f.library->selectionEnd.get(), f.player->getLengthInSamples());
        EXPECT_GT (f.player->getLengthInSamples(), 0u);

        // Expanding animates the row to 79 + 3 × 30 px and moves the row below along.
        r.expanded.set (true);
        ASSERT_TRUE (LibraryOnDisk::settle (recordings()));
        EXPECT_EQ (r.getHeight(), 169);
        const auto other = rowNamed ("plain");

        if (other > marked)
        {
            EXPECT_EQ (row (other).getY(), r.getBottom());
        }

        // A chapter click selects its range and seeks; shift-clicking an earlier one extends
        // the range backwards without seeking.
        auto& second = *r.getChapters()[2];
        second.clicked ({});
        EXPECT_EQ (f.library->selectionStart.get(), 48000u);
        EXPECT_EQ (f.library->selectionEnd.get(), 96000u);
        EXPECT_TRUE (second.isHighlighted());
        EXPECT_FALSE (r.getChapters()[1]->isHighlighted());

        auto& first = *r.getChapters()[1];
        first.clicked (juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
        EXPECT_EQ (f.library->selectionStart.get(), 24000u);
        EXPECT_EQ (f.library->selectionEnd.get(), 96000u);
        EXPECT_TRUE (first.isHighlighted());
        testsupport::renderToPng (*panel, "recordings-list-expanded-row.png");

        // A press on the loaded row keeps position and range.
        pressRow (marked);
        EXPECT_EQ (f.library->selectionStart.get(), 24000u);
    }

    TEST_F (ListFixture, ChapterLinesSeekAndSelectInOutputSamplesWhenTheOutputRunsAtAnotherRate)
    {
        // A 48 kHz recording with markers at 1 s and 2 s, played on a 44.1 kHz output.
        f.player->sampleRate.set (44100.0);
        const auto folder = f.folder ("local");
        writeWave (folder.getChildFile ("marked.wav"), 48000.0, 4 * 48000, { { 1, 48000, "User" }, { 2, 2 * 48000, "User" } });
        list (folder);

        auto& r = row (0);
        ASSERT_EQ (r.getNumChapters(), 3);
        auto& first = *r.getChapters()[1];
        auto& second = *r.getChapters()[2];
        EXPECT_EQ (second.getTimeLabel().getText(), "00:02");

        pressRow (0);
        const auto length = f.player->getLengthInSamples();
        ASSERT_NEAR ((double) length, 4.0 * 44100.0, 1.0);

        // The last line runs to the end of the recording as the player has it.
        second.clicked ({});
        EXPECT_EQ (f.player->getPosition(), 2u * 44100u);
        EXPECT_EQ (f.library->selectionStart.get(), 2u * 44100u);
        EXPECT_EQ (f.library->selectionEnd.get(), length);
        EXPECT_TRUE (second.isHighlighted());
        EXPECT_FALSE (first.isHighlighted());

        first.clicked (juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
        EXPECT_EQ (f.library->selectionStart.get(), 44100u);
        EXPECT_EQ (f.library->selectionEnd.get(), length);
        EXPECT_EQ (f.player->getPosition(), 2u * 44100u) << "a shift-click does not seek";
        EXPECT_TRUE (first.isHighlighted());
    }

    TEST_F (ListFixture, TickingCollapsesEveryRowCountsAndMakesClicksDoNothing)
    {
        const auto folder = f.folder ("local");

        for (auto* name : { "a", "b", "c" })
            writeWave (folder.getChildFile (juce::String (name) + ".wav"), 48000.0, 48000, { { 1, 100, "User" }, { 2, 200, "User" } });

        list (folder);
        row (0).expanded.set (true);
        ASSERT_TRUE (LibraryOnDisk::settle (recordings()));

        row (2).ticked.set (true);
        row (0).ticked.set (true);
        EXPECT_EQ (f.library->selectedIndex.get(), -2);
        EXPECT_EQ (f.library->multiSelection, (std::vector<int> { 0, 2 }));
        EXPECT_EQ (recordings().tickedCount.get(), 2);
        EXPECT_FALSE (row (0).expanded.get());
        EXPECT_FALSE (row (1).getExpandButton().isEnabled());

        pressRow (1);
        EXPECT_EQ (f.library->selectedIndex.get(), -2);
        EXPECT_TRUE (f.player->files.get().isEmpty());
        ASSERT_TRUE (LibraryOnDisk::settle (recordings()));
        testsupport::renderToPng (*panel, "recordings-list-ticked.png");

        row (0).ticked.set (false);
        row (2).ticked.set (false);
        EXPECT_EQ (f.library->selectedIndex.get(), -1);
        EXPECT_TRUE (row (1).getExpandButton().isEnabled());
    }

    TEST_F (ListFixture, SelectionBarTicksNewAllAndNoneAndSorts)
    {
        const auto folder = f.folder ("local");
        writeWave (folder.getChildFile ("short.wav"), 48000.0, 4800);
        writeWave (folder.getChildFile ("long.wav"), 48000.0, 96000);
        writeWave (folder.getChildFile ("middle.wav"), 48000.0, 48000);
        list (folder);

        auto& bar = panel->getSelectionPanel();
        EXPECT_EQ (bar.getNewButton().getButtonText(), "New (3)");
        EXPECT_TRUE (bar.getNewButton().isEnabled());
        EXPECT_FALSE (bar.getNoneButton().isEnabled());
        EXPECT_EQ (bar.getNewButton().getDescription(), "Select 3 new recordings.");

        f.library->markExported (row (rowNamed ("long")).getKey());
        EXPECT_EQ (bar.getNewButton().getButtonText(), "New (2)");

        // "New" under a colour filter: the filter goes, and only the never exported are ticked.
        panel->colourFilter.set (4);
        bar.getNewButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (panel->colourFilter.get(), -1);
        EXPECT_FALSE (row (rowNamed ("long")).ticked.get());
        EXPECT_TRUE (row (rowNamed ("short")).ticked.get());
        EXPECT_EQ (f.library->multiSelection.size(), 2u);
        EXPECT_TRUE (bar.getNoneButton().isEnabled());

        bar.getAllButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (f.library->multiSelection.size(), 3u);

        clearSelection();
        EXPECT_EQ (f.library->selectedIndex.get(), -1);
        EXPECT_TRUE (f.library->multiSelection.empty());
        EXPECT_FALSE (bar.getNoneButton().isEnabled());

        // Sorting: "Shortest" is sort type 3, and a sort type set elsewhere moves the box quietly.
        bar.getSortBox().setSelectedId (4, juce::sendNotificationSync);
        EXPECT_EQ (f.library->sortType.get(), CorvaneContents::shortest);
        ASSERT_TRUE (LibraryOnDisk::settle (recordings()));
        EXPECT_EQ (row (0).getNameLabel().getText(), "short");
        f.library->sortType.set (CorvaneContents::longest);
        EXPECT_EQ (bar.getSortBox().getSelectedId(), 3);

        f.library->exportedKeys.clear();
        f.library->updateNewRecordingsCount();
        f.library->markExported (row (0).getKey());
        f.library->markExported (row (1).getKey());
        f.library->markExported (row (2).getKey());
        EXPECT_EQ (bar.getNewButton().getButtonText(), "New");
        EXPECT_FALSE (bar.getNewButton().isEnabled());
    }

    TEST_F (ListFixture, TheColourFilterHidesOtherColoursAndFollowsARecolouring)
    {
        const auto console = writeConsoleFolder (f.folder ("drive"));
        list (console);

        // Interview carries tag 3, the others 0.
        auto& bar = panel->getSelectionPanel();
        auto& filter = bar.getColourFilter();
        filter.filterColour.set (3);
        EXPECT_EQ (panel->colourFilter.get(), 3);
        EXPECT_EQ (visibleNames (recordings()), juce::StringArray ("Interview"));

        // Recolouring the current recording moves the filter along, so it stays in sight; the
        // colour is written into its Meta.xml.
        const auto interview = rowNamed ("Interview");
        pressRow (interview);
        f.library->selectedColour.set (5);
        EXPECT_EQ (panel->colourFilter.get(), 5);
        EXPECT_EQ (filter.filterColour.get(), 5);
        EXPECT_EQ (row (interview).colourIndex, 5);
        EXPECT_TRUE (row (interview).isVisible());
        EXPECT_TRUE (console.getChildFile ("rec-b").getChildFile ("Meta.xml").loadFileAsString().contains ("<colour>5</colour>"));

        // The pop-up: a swatch sets the filter, "All" clears it.
        auto& callout = filter.getCallout();
        callout.getSwatch (0).clicked();
        EXPECT_EQ (panel->colourFilter.get(), 0);
        EXPECT_EQ (visibleNames (recordings()).size(), 3);
        callout.getAllButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (panel->colourFilter.get(), -1);
        EXPECT_EQ (visibleNames (recordings()).size(), 4);

        // Ticking two recordings of different colours recolours neither.
        clearSelection();
        row (rowNamed ("Interview")).ticked.set (true);
        row (rowNamed ("Intro")).ticked.set (true);
        EXPECT_EQ (row (rowNamed ("Interview")).colourIndex, 5);
        EXPECT_EQ (row (rowNamed ("Intro")).colourIndex, 0);
        EXPECT_TRUE (console.getChildFile ("rec-b").getChildFile ("Meta.xml").loadFileAsString().contains ("<colour>5</colour>"));
    }

    TEST_F (ListFixture, SettingTheSamePathAgainClearsAndRescans)
    {
        const auto folder = f.folder ("local");
        writeWave (folder.getChildFile ("only.wav"), 48000.0, 4800);
        list (folder);
        pressRow (0);
        ASSERT_EQ (f.library->selectedIndex.get(), 0);
        // A single recording: no selection bar.
        EXPECT_FALSE (panel->getSelectionPanel().isVisible());

        int cleared = 0;
        sigslot::scoped_connection c = f.library->recordingsChanged.connect ([&] (int n) { cleared += n == -1 ? 1 : 0; });
        list (folder);
        EXPECT_EQ (cleared, 1);
        EXPECT_EQ (f.library->selectedIndex.get(), -1);
        EXPECT_EQ (recordings().getItems().size(), 1u);
    }

    TEST_F (ListFixture, ConsoleRowsRenameByDoubleClickThroughTheFilter)
    {
        const auto console = writeConsoleFolder (f.folder ("drive"));
        list (console);
        const auto intro = rowNamed ("Intro");
        pressRow (intro);

        auto& label = row (intro).getNameLabel();
        ASSERT_TRUE (label.isEditableOnDoubleClick());
        EXPECT_FALSE (label.isEditableOnSingleClick());
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText ({}, false);
        editor->insertTextAtCaret ("New: name/with.too many characters");
        EXPECT_EQ (editor->getText(), "New namewithtoo man");
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        testsupport::drainMessageLoop();

        EXPECT_EQ (label.getText(), "New namewithtoo man");
        EXPECT_TRUE (console.getChildFile ("rec-a").getChildFile ("Meta.xml").loadFileAsString().contains ("<name>New namewithtoo man</name>"));

        // File-folder rows never rename in the list.
        const auto folder = f.folder ("local");
        writeWave (folder.getChildFile ("x.wav"), 48000.0, 4800);
        list (folder);
        EXPECT_FALSE (row (0).getNameLabel().isEditableOnDoubleClick());
    }

    TEST (ColourFilter, ShowsAllOrTheTagAndRingsOnlyTheChosenSwatch)
    {
        ColourFilter filter;
        filter.setSize (84, 30);
        auto& callout = filter.getCallout();
        EXPECT_EQ (callout.getWidth(), 84);
        EXPECT_EQ (callout.getHeight(), 212);
        EXPECT_EQ (callout.getSwatch (11).getBounds(), juce::Rectangle<int> (46, 149, 24, 24));
        EXPECT_EQ (callout.getAllButton().getBounds(), juce::Rectangle<int> (0, 180, 84, 25));

        int closes = 0;
        sigslot::scoped_connection c = filter.closeCallout.connect ([&] { ++closes; });
        callout.getSwatch (4).clicked();
        EXPECT_EQ (filter.filterColour.get(), 4);
        callout.getSwatch (4).clicked();   // the same again: only closes
        EXPECT_EQ (closes, 2);
        testsupport::renderToPng (callout, "recordings-colour-filter-popup.png");
        testsupport::renderToPng (filter, "recordings-colour-filter-tag.png");

        filter.filterColour.set (-1);
        testsupport::renderToPng (filter, "recordings-colour-filter-all.png");
    }
}
