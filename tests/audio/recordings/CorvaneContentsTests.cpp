#include "audio/recordings/CorvaneContents.h"
#include "audio/recordings/RecordingFolders.h"
#include "audio/recordings/RecordingLibraryFile.h"

#include "support/LogLines.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace corvaneContentsTests
{
    using namespace recordingfolders;
    using namespace std::chrono_literals;

    namespace
    {
        /** The application's WAV format, taking its time over every file it opens, as a slow drive
            would; it counts the opens and whether one is under way. */
        struct SlowWavFormat : public zorv::WavAudioFormat
        {
            juce::AudioFormatReader* createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails) override
            {
                const auto* fileStream = dynamic_cast<juce::FileInputStream*> (source);
                setOpenFile (fileStream != nullptr ? fileStream->getFile() : juce::File());
                inside = true;
                ++opened;
                std::this_thread::sleep_for (delay);
                auto* reader = zorv::WavAudioFormat::createReaderFor (source, deleteStreamIfOpeningFails);
                inside = false;   // not reset by a thread that was killed meanwhile
                setOpenFile ({});
                return reader;
            }

            using zorv::WavAudioFormat::createReaderFor;

            /** Whether a file of this folder is being opened (a later scan of another folder may
                be opening one of its own meanwhile). */
            bool isOpeningIn (const juce::File& folder) const
            {
                const std::scoped_lock sl (openFileMutex);
                return openFile.isAChildOf (folder);
            }

            std::chrono::milliseconds delay { 40 };
            std::atomic<bool> inside { false };
            std::atomic<int> opened { 0 };

        private:
            void setOpenFile (const juce::File& file)
            {
                const std::scoped_lock sl (openFileMutex);
                openFile = file;
            }

            mutable std::mutex openFileMutex;
            juce::File openFile;
        };

        /** The application's WAV format on a drive that stopped answering: opening a file of the
            hung folder blocks until the test lets it go (or, so that a library that waits for
            it fails rather than hangs the suite, until a minute has passed). */
        struct HungDriveWavFormat : public zorv::WavAudioFormat
        {
            juce::AudioFormatReader* createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails) override
            {
                const auto* fileStream = dynamic_cast<juce::FileInputStream*> (source);
                ++inUse;

                if (fileStream != nullptr && fileStream->getFile().isAChildOf (hungFolder))
                {
                    std::unique_lock lock (mutex);
                    ++blocked;
                    if (! answered.wait_for (lock, 60s, [this] { return released; }))
                        gaveUp = true;

                    --blocked;
                }

                auto* reader = zorv::WavAudioFormat::createReaderFor (source, deleteStreamIfOpeningFails);
                --inUse;
                return reader;
            }

            using zorv::WavAudioFormat::createReaderFor;

            void release()
            {
                // Told under the lock: the scan it wakes may end and delete this format the
                // moment the lock is free.
                const std::scoped_lock sl (mutex);
                released = true;
                answered.notify_all();
            }

            int blockedReads()
            {
                const std::scoped_lock sl (mutex);
                return blocked;
            }

            /** Whether a read stopped waiting by itself: whoever waited for it waited a minute. */
            bool gaveUpWaiting()
            {
                const std::scoped_lock sl (mutex);
                return gaveUp;
            }

            juce::File hungFolder;
            std::atomic<int> inUse { 0 };
            std::mutex mutex;
            std::condition_variable answered;
            bool released = false, gaveUp = false;
            int blocked = 0;
        };

        struct CorvaneContentsFixture : public ::testing::Test
        {
            CorvaneContentsFixture()
            {
                zorv::registerRecordingFormats (formats);
                files.createDirectory();
                makeLibrary();
            }

            void makeLibrary()
            {
                emissions.clear();
                library.reset();
                library = std::make_unique<CorvaneContents> (&formats, libraryFile);
                library->recordingsChanged.connect ([this] (int n) { emissions.push_back (n); });
            }

            /** Sets the folder (emitting even when unchanged, as the list does) and waits for the list. */
            void show (const juce::File& folder)
            {
                const auto before = emissions.size();
                library->contentsPath.forceSet (folder.getFullPathName());
                ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return emissions.size() >= before + 2; }));
            }

            std::vector<juce::String> listedNames()
            {
                std::vector<juce::String> names;

                for (int i = 0; i < library->getNumRecordings(); ++i)
                    names.push_back (library->getName (*library->getRecording (i)));

                return names;
            }

            int indexOf (const juce::String& name)
            {
                for (int i = 0; i < library->getNumRecordings(); ++i)
                    if (library->getRecording (i)->name == name)
                        return i;

                return -1;
            }

            juce::File wave (const juce::String& name, double seconds, int day)
            {
                const auto f = writeWave (files.getChildFile (name + ".WAV"), 8000.0, (juce::int64) (seconds * 8000.0));
                setModified (f, 2026, 1, day, 12, 0);
                return f;
            }

            /** A library on the slow format, reporting into emissions. */
            SlowWavFormat& useSlowFormat()
            {
                auto* slow = new SlowWavFormat();
                slowFormats.registerFormat (slow, true);
                library = std::make_unique<CorvaneContents> (&slowFormats, libraryFile);
                library->recordingsChanged.connect ([this] (int n) { emissions.push_back (n); });
                return *slow;
            }

            /** A library on a format that hangs on every file of the folder; the library owns
                its formats, as the application's does. */
            HungDriveWavFormat& useHungDrive (const juce::File& folder)
            {
                auto* hung = new HungDriveWavFormat();
                hung->hungFolder = folder;
                auto drive = std::make_shared<juce::AudioFormatManager>();
                drive->registerFormat (hung, true);
                hungDrive = drive;
                library = std::make_unique<CorvaneContents> (std::move (drive), libraryFile);
                library->recordingsChanged.connect ([this] (int n) { emissions.push_back (n); });
                return *hung;
            }

            PinnedLocale locale;
            TempFolder temp;
            juce::File files = temp.file ("card");
            juce::File libraryFile = temp.file ("config").getChildFile ("ZORV").getChildFile ("ZORV Corvane Recording Names.settings");
            juce::AudioFormatManager formats;
            juce::AudioFormatManager slowFormats;
            std::weak_ptr<juce::AudioFormatManager> hungDrive;
            std::unique_ptr<CorvaneContents> library;
            std::vector<int> emissions;
        };
    }

    TEST_F (CorvaneContentsFixture, EachFolderHandedRescansFromAnEmptyList)
    {
        wave ("one", 1, 1);
        wave ("two", 2, 2);

        show (files);
        EXPECT_EQ (emissions, (std::vector<int> { -1, 2 }));
        EXPECT_FALSE (library->loading.get());

        show (files);
        EXPECT_EQ (emissions, (std::vector<int> { -1, 2, -1, 2 }));

        // A folder that is not there: an empty list, and not loading once the scan has looked.
        show (temp.file ("missing"));
        EXPECT_EQ (emissions.back(), 0);
        EXPECT_FALSE (library->loading.get());
    }

    TEST_F (CorvaneContentsFixture, SortOrdersBreakTiesByNameAndKeepTheSelection)
    {
        wave ("a", 3, 10);
        wave ("b", 3, 10);
        wave ("c", 1, 20);
        wave ("d", 5, 5);
        show (files);

        struct Case
        {
            CorvaneContents::SortType type;
            std::vector<juce::String> order;
        };

        const Case cases[] = {
            { CorvaneContents::latest, { "c", "b", "a", "d" } },
            { CorvaneContents::oldest, { "d", "a", "b", "c" } },
            { CorvaneContents::longest, { "d", "b", "a", "c" } },
            { CorvaneContents::shortest, { "c", "b", "a", "d" } },
        };

        library->selectedIndex.set (indexOf ("a"));

        for (const auto& c : cases)
        {
            const auto before = emissions.size();
            library->sortType.set (c.type);

            if (c.type != CorvaneContents::latest)
            {
                EXPECT_EQ (emissions.size(), before + 1);
            }

            EXPECT_EQ (listedNames(), c.order) << (int) c.type;
            EXPECT_EQ (library->selectedIndex.get(), indexOf ("a")) << (int) c.type;
            EXPECT_EQ (library->selectedName.get(), "a");
        }
    }

    TEST_F (CorvaneContentsFixture, RefreshKeepsTheSelectionByFirstFileWhileItIsListed)
    {
        wave ("a", 1, 1);
        const auto b = wave ("b", 1, 2);
        wave ("c", 1, 3);
        show (files);

        library->selectedIndex.set (indexOf ("b"));
        std::vector<int> notified;
        const sigslot::scoped_connection watch = library->selectedIndex.changed.connect ([&] (int i) { notified.push_back (i); });

        // A new recording sorts in front: the index moves with its recording.
        wave ("d", 1, 4);
        const auto before = emissions.size();
        library->refresh();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return emissions.size() > before; }));
        EXPECT_EQ (library->getRecording (library->selectedIndex.get())->files[0], b.getFullPathName());
        EXPECT_EQ (notified.size(), 1u);

        ASSERT_TRUE (b.deleteFile());
        library->refresh();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return emissions.size() > before + 1; }));
        EXPECT_EQ (library->selectedIndex.get(), -1);
        EXPECT_EQ (library->selectedName.get(), "");
        EXPECT_EQ (library->selectedColour.get(), -1);
    }

    TEST_F (CorvaneContentsFixture, SeveralTickedRecordingsShowOneNameOnlyWhenThereIsOne)
    {
        wave ("a", 1, 1);
        wave ("b", 1, 2);
        show (files);

        library->multiSelection = { indexOf ("a") };
        library->selectedIndex.set (-2);
        EXPECT_EQ (library->selectedName.get(), "a");

        library->selectedIndex.set (-1);
        library->multiSelection = { indexOf ("a"), indexOf ("b") };
        library->selectedIndex.set (-2);
        EXPECT_EQ (library->selectedName.get(), CorvaneContents::multipleRecordingsName);

        // Recolouring several tags each of them.
        library->selectedColour.set (6);
        EXPECT_EQ (library->getColour (*library->getRecording (0)), 6);
        EXPECT_EQ (library->getColour (*library->getRecording (1)), 6);
    }

    TEST_F (CorvaneContentsFixture, ConsoleRecordingsAreRenamedAndRecolouredInTheirMeta)
    {
        const auto console = temp.file ("Velmaro");
        writeShow (console, "Show", "1", "u1");
        const auto later = writeConsoleRecording (console, { "R1", true, false, "<name>Take</name><colour>2</colour><showUUID>u1</showUUID>" });
        const auto earlier = writeConsoleRecording (console, { "R2", true, false, "<name>Plain</name>" });
        setModified (later.getChildFile ("Stereo Mix.wav"), 2026, 5, 2, 0, 0);
        setModified (earlier.getChildFile ("Stereo Mix.wav"), 2026, 5, 1, 0, 0);
        show (console);

        ASSERT_TRUE (library->isDeviceMode());
        // Recordings without a show come first, whatever their time.
        EXPECT_EQ (listedNames(), (std::vector<juce::String> { "Plain", "Take" }));

        library->selectedIndex.set (indexOf ("Take"));
        EXPECT_EQ (library->selectedColour.get(), 2);
        library->selectedName.set ("Interview");
        library->selectedColour.set (9);

        const auto meta = later.getChildFile (RecordingConstants::metadataFileName).loadFileAsString();
        EXPECT_TRUE (meta.contains ("<name>Interview</name>")) << meta;
        EXPECT_TRUE (meta.contains ("<colour>9</colour>")) << meta;
        EXPECT_TRUE (meta.contains ("\r\n"));
        EXPECT_EQ (library->getRecording (indexOf ("Interview"))->colour, 9);

        // A Meta.xml without a colour element is left as it was; the entry still takes it.
        const auto plainBefore = earlier.getChildFile (RecordingConstants::metadataFileName).loadFileAsString();
        library->selectedIndex.set (indexOf ("Plain"));
        library->selectedColour.set (4);
        EXPECT_EQ (earlier.getChildFile (RecordingConstants::metadataFileName).loadFileAsString(), plainBefore);
        EXPECT_EQ (library->getRecording (indexOf ("Plain"))->colour, 4);

        // A console folder keeps nothing of this in the library file, and refuses setName.
        EXPECT_FALSE (library->setName ("key", "name"));
        RecordingLibraryTables tables;
        RecordingLibraryFile::load (libraryFile, tables);
        EXPECT_TRUE (tables.names.empty());
    }

    TEST_F (CorvaneContentsFixture, FileRecordingNamesColoursAndExportMarksSurviveARestart)
    {
        wave ("a", 1, 1);
        wave ("b", 1, 2);
        library->keySuffix = "3type6";
        show (files);
        EXPECT_EQ (library->newRecordingsCount.get(), 2);

        const auto keyA = library->getRecording (indexOf ("a"))->key;
        library->selectedIndex.set (indexOf ("a"));
        library->selectedName.set ("Intro");
        library->selectedColour.set (3);
        library->markExported (keyA);
        library->markExported (keyA);
        EXPECT_EQ (library->newRecordingsCount.get(), 1);
        EXPECT_EQ (library->exportedKeys.size(), 1u);

        // An empty name is refused and changes nothing.
        EXPECT_FALSE (library->setName (keyA, {}));

        makeLibrary();
        library->keySuffix = "3type6";
        show (files);

        const auto* a = library->getRecording (indexOf ("a"));
        EXPECT_EQ (library->getName (*a), "Intro");
        EXPECT_EQ (library->getColour (*a), 3);
        EXPECT_TRUE (library->isExported (keyA));
        EXPECT_EQ (library->newRecordingsCount.get(), 1);

        // Seen through another device, the same file is another recording.
        makeLibrary();
        library->keySuffix = "4type6";
        show (files);
        EXPECT_EQ (library->getName (*library->getRecording (indexOf ("a"))), "a");
        EXPECT_EQ (library->newRecordingsCount.get(), 2);
    }

    TEST_F (CorvaneContentsFixture, AFirstRunCreatesAPrivateFolderAndAnUnreadableFileIsKeptAside)
    {
        wave ("a", 1, 1);
        show (files);
        EXPECT_FALSE (libraryFile.getParentDirectory().exists());

        library->selectedIndex.set (0);
        library->selectedName.set ("First");
        ASSERT_TRUE (library->waitUntilLibrarySaved());

        struct stat info
        {
        };

        ASSERT_EQ (::stat (libraryFile.getParentDirectory().getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, 0700u);
        ASSERT_EQ (::stat (libraryFile.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, 0600u);
        EXPECT_TRUE (libraryFile.loadFileAsString().contains ("\"First\""));

        // A damaged file: nothing is read from it, and it is kept for the user, not written over.
        ASSERT_TRUE (libraryFile.replaceWithText ("{ \"table\": [ { \"key\": "));
        show (files);
        EXPECT_EQ (library->getName (*library->getRecording (0)), "a");
        const auto aside = libraryFile.getSiblingFile (libraryFile.getFileName() + ".unreadable");
        EXPECT_EQ (aside.loadFileAsString(), "{ \"table\": [ { \"key\": ");

        library->selectedIndex.set (0);
        library->selectedName.set ("Second");
        ASSERT_TRUE (library->waitUntilLibrarySaved());
        EXPECT_TRUE (libraryFile.loadFileAsString().contains ("\"Second\""));
        EXPECT_EQ (aside.loadFileAsString(), "{ \"table\": [ { \"key\": ");
    }

    TEST_F (CorvaneContentsFixture, ChangesAFailedSaveDidNotTakeGoOutWithTheNextSave)
    {
        wave ("a", 1, 1);
        show (files);

        // The settings folder cannot be made: a file stands in its way.
        libraryFile.getParentDirectory().getParentDirectory().createDirectory();
        ASSERT_TRUE (libraryFile.getParentDirectory().replaceWithText ("in the way"));

        library->selectedIndex.set (0);
        library->selectedColour.set (5);
        EXPECT_FALSE (library->saveLibrarySettings());

        // A rescan does not give the change up for the file's (absent) content.
        show (files);
        EXPECT_EQ (library->getColour (*library->getRecording (0)), 5);

        ASSERT_TRUE (libraryFile.getParentDirectory().deleteFile());
        library->markExported ("something");
        ASSERT_TRUE (library->waitUntilLibrarySaved());

        RecordingLibraryTables tables;
        ASSERT_EQ (RecordingLibraryFile::load (libraryFile, tables), RecordingLibraryFile::LoadResult::loaded);
        EXPECT_EQ (tables.colours.size(), 1u);
        EXPECT_EQ (tables.exported.size(), 1u);
    }

    //==============================================================================
    TEST_F (CorvaneContentsFixture, AFolderChangeDuringASlowScanNeverShowsTheOldFolder)
    {
        auto* slow = &useSlowFormat();

        const auto old = temp.file ("old");
        old.createDirectory();

        for (int i = 0; i < 30; ++i)
            writeWave (old.getChildFile ("old" + juce::String (i) + ".WAV"), 8000.0, 800);

        wave ("new1", 1, 1);
        wave ("new2", 1, 2);

        std::vector<juce::String> everListed;
        const sigslot::scoped_connection listed = library->recordingsChanged.connect ([&] (int) {
            for (const auto& e : library->getRecordings())
                everListed.push_back (e.files[0]);
        });

        library->contentsPath.set (old.getFullPathName());
        ASSERT_TRUE (library->loading.get());
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return slow->opened >= 1; }));

        testsupport::LogLines log;
        library->contentsPath.set (files.getFullPathName());

        // Asked to stop, the worker finished the file it had open and left by itself, never
        // left behind at the stop's time-out (the new folder's scan may already be opening
        // its first file).
        EXPECT_FALSE (log.text().contains ("did not stop within")) << log.text();
        EXPECT_FALSE (slow->isOpeningIn (old));
        EXPECT_LT (slow->opened, 30 * 3);

        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return library->getNumRecordings() == 2; }, 30s));
        testsupport::runMessageLoopFor (100ms);

        for (const auto& path : everListed)
            EXPECT_TRUE (juce::File (path).isAChildOf (files)) << path;

        EXPECT_EQ (library->getNumRecordings(), 2);
    }

    TEST_F (CorvaneContentsFixture, ARefreshDuringAScanIsFollowedByAnother)
    {
        auto* slow = &useSlowFormat();

        wave ("a", 1, 1);
        wave ("b", 1, 2);
        library->contentsPath.set (files.getFullPathName());
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return slow->opened >= 1; }));

        // Recorded while the scan is under way, asked for at once.
        wave ("c", 1, 3);
        library->refresh();

        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return emissions.size() >= 3; }, 30s));
        EXPECT_EQ (emissions.back(), 3);
    }

    TEST_F (CorvaneContentsFixture, DestroyingTheLibraryMidScanLeavesNothingRunning)
    {
        auto* slow = &useSlowFormat();

        for (int i = 0; i < 20; ++i)
            writeWave (files.getChildFile ("f" + juce::String (i) + ".WAV"), 8000.0, 800);

        for (int round = 0; round < 3; ++round)
        {
            library = std::make_unique<CorvaneContents> (&slowFormats, libraryFile);
            const int before = slow->opened;
            library->contentsPath.set (files.getFullPathName());
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return slow->opened > before + round; }));
            library.reset();
            EXPECT_FALSE (slow->inside);
        }

        // Whatever was posted finds no library.
        testsupport::runMessageLoopFor (100ms);
    }

    TEST_F (CorvaneContentsFixture, AScanHungOnADriveIsLeftBehindWithinTheStopTimeAndNeverListed)
    {
        // Stopping a scan that cannot stop: by choosing another folder, and by the library going
        // away (the application quitting).
        for (const bool destroy : { false, true })
        {
            SCOPED_TRACE (destroy ? "library destroyed" : "another folder chosen");
            const auto hungFolder = temp.file (destroy ? "hung-quit" : "hung");
            hungFolder.createDirectory();
            writeWave (hungFolder.getChildFile ("stuck.WAV"), 8000.0, 800);
            wave ("new1", 1, 1);
            wave ("new2", 1, 2);

            auto& hung = useHungDrive (hungFolder);
            std::vector<juce::String> everListed;
            sigslot::scoped_connection listed = library->recordingsChanged.connect ([&] (int) {
                for (const auto& e : library->getRecordings())
                    everListed.push_back (e.files[0]);
            });

            library->contentsPath.set (hungFolder.getFullPathName());
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return hung.blockedReads() == 1; }));

            const auto start = std::chrono::steady_clock::now();

            if (destroy)
            {
                listed.disconnect();
                library.reset();
            }
            else
                library->contentsPath.set (files.getFullPathName());

            // The stop gave the scan its time, then left it hung on the drive: it returned while
            // the read still blocks, long before the drive would have given up by itself.
            EXPECT_GE (std::chrono::steady_clock::now() - start, std::chrono::milliseconds (CorvaneContents::scanStopTimeoutMs));
            EXPECT_EQ (hung.blockedReads(), 1);
            EXPECT_FALSE (hung.gaveUpWaiting());

            if (! destroy)
            {
                // The window goes on: the new folder is listed while the old scan still hangs.
                ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return library->getNumRecordings() == 2; }));
                EXPECT_EQ (hung.blockedReads(), 1);
                EXPECT_FALSE (library->loading.get());
            }

            // The scan left behind keeps the formats it reads with, whoever owned them before.
            EXPECT_FALSE (hungDrive.expired());

            // The drive answers at last: the old scan ends on its own and its result is dropped.
            hung.release();

            if (destroy)
                ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return hungDrive.expired(); }));
            else
                ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return hung.inUse == 0; }));

            testsupport::runMessageLoopFor (200ms);

            for (const auto& path : everListed)
                EXPECT_FALSE (juce::File (path).isAChildOf (hungFolder)) << path;

            if (! destroy)
            {
                EXPECT_EQ (library->getNumRecordings(), 2);
            }

            listed.disconnect();
            library.reset();
        }
    }

    TEST (RecordingLibraryLocation, TheFileLivesInTheSettingsFolder)
    {
        testsupport::ScopedEnvironment config ("XDG_CONFIG_HOME", "/tmp/velmaro-config");
        CorvaneContents library (nullptr);
        EXPECT_EQ (library.getLibraryFile().getFullPathName(), "/tmp/velmaro-config/ZORV/ZORV Corvane Recording Names.settings");
    }
}
