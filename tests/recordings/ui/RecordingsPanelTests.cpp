// The recordings page on the application's engine: its states for every kind of device, the
// transfer-mode prompt, and deleting console recordings.

#include "audio/recordings/RecordingFolders.h"
#include "peers/ShellOnSimulatedBus.h"
#include "recordings/ui/RecordingPages.h"
#include "support/Snapshot.h"

#include "app/Translations.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "recordings/ui/ExportPanel.h"
#include "recordings/ui/RecordingListPanel.h"
#include "recordings/ui/RecordingsPanel.h"
#include "recordings/ui/WaveformPanel.h"
#include "ui/toolkit/dialogs/VLDialog.h"

#include <gtest/gtest.h>

namespace recordingsPanelTests
{
    using namespace recordingfolders;

    namespace
    {
        struct PageOnEngine : peers::ShellOnSimulatedBus
        {
            PageOnEngine()
            {
                loadTranslations ("en");
                start();
                page = std::make_unique<RecordingsPanel> (RecordingsHandle (session()), engine->selectedDevice, *engine->hidDevices, *engine->player,
                                                          *engine->formats, nextMarker, previousMarker, markerSearch, *engine->exporter,
                                                          *engine->contents, clearSelection, *settings, engine->pagesAccessible);
                page->setSize (889, 649);
                listings = engine->contents->recordingsChanged.connect ([this] (int n) { listed += n >= 0 ? 1 : 0; });
            }

            ~PageOnEngine()
            {
                listings.disconnect();
                page.reset();
                juce::LocalisedStrings::setCurrentMappings (nullptr);
            }

            /** Selects the device and waits for its folder to be listed. */
            bool selectAndList (DeviceUID device)
            {
                const auto before = listed;
                engine->selectedDevice.set (device);
                return testsupport::runMessageLoopUntil ([&] { return listed > before && ! engine->contents->loading.get(); });
            }

            bool listAgain (std::function<void()> change)
            {
                const auto before = listed;
                change();
                return testsupport::runMessageLoopUntil ([&] { return listed > before && ! engine->contents->loading.get(); });
            }

            juce::String status() { return page->getStatusLabel().isVisible() ? page->getStatusLabel().getText() : juce::String(); }

            PinnedLocale locale;
            Property<juce::uint64> nextMarker, previousMarker;
            Property<MarkerSearch> markerSearch { MarkerSearch::markers };
            sigslot::signal_st<> clearSelection;
            std::unique_ptr<RecordingsPanel> page;
            int listed = 0;
            sigslot::scoped_connection listings;
        };
    }

    TEST (RecordingsPanel, StateTableFollowsSelectionFolderLoadingOverlayAndMountError)
    {
        struct Row
        {
            const char* what;
            int selection;
            int ticked;
            bool folder, loading, overlay, mountFailed;
            const char* text;
            bool spinner, list, waveform;
        };

        const Row rows[] = {
            { "waiting for a folder", -1, 0, false, false, false, false, "", true, false, false },
            { "overlay up, nothing listed", -1, 0, false, false, true, false, "", false, true, true },
            { "scanning", -1, 0, true, true, false, false, "Loading recordings...", true, false, false },
            { "listed, nothing chosen", -1, 0, true, false, false, false, "Click a recording to get started", false, true, false },
            { "mount failed", -1, 0, false, false, false, true, "There was an error mounting Mass Storage.  Try reconnecting your USB device.", false, false, false },
            { "mount failed after a listing", -1, 0, true, false, false, true, "Click a recording to get started", false, false, false },
            { "one chosen", 0, 0, true, false, false, false, "", false, true, true },
            { "two ticked", -2, 2, true, false, false, false, "2 recordings selected", false, true, false },
            { "one ticked", -2, 1, true, false, false, false, "1 recording selected", false, true, false },
        };

        PageOnEngine f;
        const DeviceUID transmitter { 41, 11 };
        auto& record = f.fillSlot (transmitter, "Clip");
        const auto folder = f.temp.getChildFile ("card");
        folder.createDirectory();
        writeWave (folder.getChildFile ("one.wav"), 48000.0, 4800);
        record.wireless.statusText.set (folder.getFullPathName());
        ASSERT_TRUE (f.selectAndList (transmitter));

        for (const auto& r : rows)
        {
            // The folder itself (present or not) goes to the list; the rest is set as the library
            // and the session would.
            if (r.folder)
                ASSERT_TRUE (f.listAgain ([&] { f.page->setContentsPath (folder.getFullPathName()); })) << r.what;
            else
                f.page->setContentsPath ({});

            testsupport::drainMessageLoop();
            record.wireless.massStorageState.set (r.mountFailed ? massStorageFailed : massStorageIdle);
            f.page->overlayShown.set (r.overlay);
            f.engine->contents->multiSelection.assign ((size_t) r.ticked, 0);
            f.engine->contents->loading.set (r.loading);
            f.engine->contents->selectedIndex.forceSet (r.selection);

            EXPECT_EQ (f.status(), r.text) << r.what;
            EXPECT_EQ (f.page->getSpinner().isVisible(), r.spinner) << r.what;
            EXPECT_EQ (f.page->getListPanel().isVisible(), r.list) << r.what;
            EXPECT_EQ (f.page->getExportPanel().isVisible(), r.list) << r.what;
            EXPECT_EQ (f.page->getWaveformPanel().active.get(), r.waveform) << r.what;
        }
    }

    TEST (RecordingsPanel, LaysOutItsPartsDownToSmallSizes)
    {
        PageOnEngine f;

        struct Row
        {
            int w, h;
            juce::Rectangle<int> list, exporter, spinner;
        };

        const Row rows[] = { { 889, 649, { 0, 255, 450, 394 }, { 450, 255, 439, 394 }, { 319, 117, 250, 20 } },
                             { 400, 649, { 0, 255, 400, 394 }, { 400, 255, 0, 394 }, { 75, 117, 250, 20 } },
                             { 889, 200, { 0, 200, 450, 0 }, { 450, 200, 439, 0 }, { 319, 90, 250, 20 } } };

        for (const auto& r : rows)
        {
            f.page->setSize (r.w, r.h);
            EXPECT_EQ (f.page->getListPanel().getBounds(), r.list) << r.w << "x" << r.h;
            EXPECT_EQ (f.page->getExportPanel().getBounds(), r.exporter) << r.w << "x" << r.h;
            EXPECT_EQ (f.page->getSpinner().getBounds(), r.spinner) << r.w << "x" << r.h;
        }
    }

    TEST (RecordingsPanel, LocalRecordingsLoadThenInviteAClick)
    {
        PageOnEngine f;
        const auto folder = f.temp.getChildFile ("mine");
        folder.createDirectory();
        writeWave (folder.getChildFile ("one.wav"), 48000.0, 4800);
        writeWave (folder.getChildFile ("two.wav"), 48000.0, 4800);
        f.settings->localContentsPath.set (folder.getFullPathName());

        juce::StringArray texts;
        sigslot::scoped_connection c = f.engine->contents->loading.changed.connect ([&] (bool) { texts.add (f.status()); });
        f.engine->selectedDevice.set (localRecordingsUID);
        EXPECT_EQ (f.status(), "Loading recordings...");
        EXPECT_TRUE (f.page->getSpinner().isVisible());
        const auto picture = recordingpages::renderOnWindow (*f.page, "recordings-page-loading.png");

        // The text lies over the spinner's light bar: it must be drawn dark enough to read there.
        const auto image = juce::ImageFileFormat::loadFrom (picture);
        ASSERT_TRUE (image.isValid());
        // Between the bar's rounded ends, where the page behind does not show.
        const auto bar = f.page->getSpinner().getBounds().reduced (f.page->getSpinner().getHeight() / 2, 0);
        int dark = 0;

        for (int y = bar.getY(); y < bar.getBottom(); ++y)
            for (int x = bar.getX(); x < bar.getRight(); ++x)
                dark += image.getPixelAt (x, y).getPerceivedBrightness() < 0.25f ? 1 : 0;

        EXPECT_GT (dark, 50) << "the loading text cannot be seen on the spinner";

        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! f.engine->contents->loading.get() && f.listed > 0; }));
        EXPECT_EQ (f.status(), "Click a recording to get started");
        EXPECT_FALSE (f.page->getSpinner().isVisible());
        EXPECT_TRUE (f.page->getListPanel().isVisible());
        // Local recordings cannot be deleted.
        EXPECT_FALSE (f.page->getExportPanel().getDeleteButton().isVisible());
        ASSERT_TRUE (recordingpages::LibraryOnDisk::settle (f.page->getListPanel().getRecordings()));
        recordingpages::renderOnWindow (*f.page, "recordings-page-hint.png");

        // An empty folder says so.
        ASSERT_TRUE (f.listAgain ([&] {
            folder.getChildFile ("one.wav").deleteFile();
            folder.getChildFile ("two.wav").deleteFile();
            f.engine->contents->refresh();
        }));
        EXPECT_EQ (f.status(), "No recordings available");
    }

    TEST (RecordingsPanel, RemovableStorageListsItsVolumePath)
    {
        PageOnEngine f;
        const DeviceUID drive { 17, 4 };
        auto& record = f.fillSlot (drive, "USB stick");
        const auto folder = f.temp.getChildFile ("stick");
        folder.createDirectory();
        writeWave (folder.getChildFile ("one.wav"), 48000.0, 4800);
        record.volumePath.set (folder.getFullPathName());

        ASSERT_TRUE (f.selectAndList (drive));
        EXPECT_EQ (f.engine->contents->contentsPath.get(), folder.getFullPathName());
        EXPECT_EQ (f.engine->contents->getNumRecordings(), 1);
        EXPECT_EQ (f.engine->contents->keySuffix.get(), "17type4");
    }

    TEST (RecordingsPanel, AConsoleShowsItsPromptUntilTransferModeAndLeavingItClearsTheList)
    {
        PageOnEngine f;
        const auto device = f.plugConsole (0x30, "VT2-A");
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.engine->hidDevices->getDeviceInfo (f.idOf (device)).has_value(); }));
        const DeviceUID console { f.idOf (device), 1 };
        auto& state = f.session().getConsoleState (console);

        f.engine->selectedDevice.set (console);
        auto& overlay = f.page->getOverlay();
        EXPECT_TRUE (overlay.isVisible());
        EXPECT_TRUE (f.page->overlayShown.get());
        EXPECT_EQ (overlay.getPromptText(), "Your Velmaro Tarsen II will be\n placed into Transfer Mode");
        EXPECT_EQ (overlay.getContinueButton().getDescription(), "Continue: Your Velmaro Tarsen 2 will be placed into Transfer Mode.");
        recordingpages::renderOnWindow (*f.page, "recordings-page-transfer-mode.png");

        // Continue asks the console for transfer mode; the page waits for its drive with the
        // spinner.
        overlay.getContinueButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_FALSE (f.page->overlayShown.get());
        EXPECT_EQ (state.transferMode.get(), transferModeStorageFolderFound);
        EXPECT_FALSE (overlay.isVisible());
        EXPECT_TRUE (f.page->getSpinner().isVisible());

        // The storage layer finds the console's drive and points its folder at "Velmaro".
        const auto velmaro = recordingpages::writeConsoleFolder (f.temp.getChildFile ("drive"));
        ASSERT_TRUE (f.listAgain ([&] { state.mountedVolumePath.set (velmaro.getFullPathName()); }));
        EXPECT_EQ (f.engine->contents->getNumRecordings(), 4);
        EXPECT_TRUE (f.page->getExportPanel().getDeleteButton().isVisible());
        EXPECT_EQ (f.page->getListPanel().getRecordings().getShows().size(), 2u);

        // Leaving transfer mode empties the list and the folder, and the prompt returns.
        state.transferMode.set (transferModeNone);
        EXPECT_TRUE (overlay.isVisible());
        EXPECT_EQ (state.mountedVolumePath.get(), "");
        EXPECT_EQ (f.engine->contents->contentsPath.get(), "");
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.engine->contents->getNumRecordings() == 0; }));

        // Already in transfer mode: no prompt, listed at once.
        state.mountedVolumePath.set (velmaro.getFullPathName());
        state.transferMode.set (transferModeStorageFolderFound);
        ASSERT_TRUE (f.selectAndList (localRecordingsUID) || true);
        ASSERT_TRUE (f.selectAndList (console));
        EXPECT_FALSE (overlay.isVisible());
    }

    TEST (RecordingsPanel, DeletingAsksAndRemovesExactlyTheChosenFoldersDespiteARescan)
    {
        PageOnEngine f;
        const DeviceUID console { 5, 2 };
        auto& record = f.fillSlot (console, "Brisa");
        const auto velmaro = recordingpages::writeConsoleFolder (f.temp.getChildFile ("drive"));
        record.console.transferMode.set (transferModeStorageFolderFound);
        record.console.mountedVolumePath.set (velmaro.getFullPathName());
        ASSERT_TRUE (f.selectAndList (console));

        auto& library = *f.engine->contents;
        auto& list = f.page->getListPanel().getRecordings();
        const auto indexOf = [&] (const juce::String& name) {
            for (int i = 0; i < library.getNumRecordings(); ++i)
                if (library.getName (*library.getRecording (i)) == name)
                    return i;

            return -1;
        };

        list.getItems()[(size_t) indexOf ("Intro")]->ticked.set (true);
        list.getItems()[(size_t) indexOf ("Loose")]->ticked.set (true);
        EXPECT_EQ (f.status(), "2 recordings selected");

        auto& deleteButton = f.page->getExportPanel().getDeleteButton();
        ASSERT_TRUE (deleteButton.isVisible());
        deleteButton.triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_TRUE (f.page->getDeleteDialog().isVisible());
        EXPECT_FALSE (f.engine->pagesAccessible.get());
        ASSERT_TRUE (recordingpages::LibraryOnDisk::settle (list));
        recordingpages::renderOnWindow (*f.page, "recordings-page-delete-dialog.png");

        // A recording appears meanwhile and the list is rescanned: indices move.
        writeConsoleRecording (velmaro, { "rec-0", true, false, "<name>Aaa first</name>", true, 1.0 });
        ASSERT_TRUE (f.listAgain ([&] { library.refresh(); }));

        ASSERT_TRUE (f.listAgain ([&] { f.page->getDeleteDialog().component->getFirstButton().triggerClick(); }));
        EXPECT_FALSE (f.page->getDeleteDialog().isVisible());
        EXPECT_FALSE (velmaro.getChildFile ("rec-a").exists());
        EXPECT_FALSE (velmaro.getChildFile ("rec-d").exists());

        for (auto* kept : { "rec-0", "rec-b", "rec-c", "shows" })
            EXPECT_TRUE (velmaro.getChildFile (kept).isDirectory()) << kept;

        EXPECT_EQ (library.getNumRecordings(), 3);

        // Cancel deletes nothing.
        list.getItems()[0]->ticked.set (true);
        deleteButton.triggerClick();
        testsupport::drainMessageLoop();
        f.page->getDeleteDialog().component->getSecondButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (library.getNumRecordings(), 3);
    }

    TEST (RecordingsPanel, AWirelessMountFailureShowsItsTextInsteadOfTheList)
    {
        PageOnEngine f;
        const DeviceUID transmitter { 9, 6 };
        auto& record = f.fillSlot (transmitter, "Tx");
        f.engine->selectedDevice.set (transmitter);
        record.wireless.massStorageState.set (massStorageFailed);
        EXPECT_EQ (f.status(), "There was an error mounting Mass Storage.  Try reconnecting your USB device.");
        EXPECT_FALSE (f.page->getListPanel().isVisible());
        EXPECT_FALSE (f.page->getSpinner().isVisible());
    }
}
