// The main component's progress overlay for exports and deletions of recordings, on the
// engine of a simulated bus with the real exporter and recordings page.

#include "peers/ShellOnSimulatedBus.h"
#include "audio/recordings/RecordingFolders.h"
#include "support/Snapshot.h"
#include "support/MessageLoop.h"
#include "support/TestProgrammes.h"

#include "app/MainComponent.h"
#include "app/shell/TaskProgress.h"
#include "app/Translations.h"
#include "audio/export/AudioExporter.h"
#include "audio/streams/FilePlayer.h"
#include "engine/PadAssigner.h"
#include "engine/jobs/WirelessJobs.h"
#include "audio/recordings/CorvaneContents.h"
#include "recordings/ui/ExportPanel.h"
#include "recordings/ui/RecordingsPanel.h"
#include "ui/toolkit/dialogs/ProgressOverlay.h"

#include <gtest/gtest.h>

namespace
{
    struct MainWithTasks : peers::ShellOnSimulatedBus
    {
        MainWithTasks()
        {
            loadTranslations ("en");
            start();
            main = std::make_unique<MainComponent> (*engine, session(), *settings, *watcher, dimmed, restart, session().getSyncClient(),
                                                    *engine->soundPads, *engine->shows, *engine->storageVolumes, *engine->deviceState,
                                                    sidebarColour);
        }

        ~MainWithTasks()
        {
            main.reset();
            juce::LocalisedStrings::setCurrentMappings (nullptr);
        }

        ProgressOverlay& overlay() { return main->getTaskProgress().getOverlay(); }
        ProgressComponent& panel() { return overlay().getPanel(); }
        juce::String title() { return panel().getTitleLabel().isVisible() ? panel().getTitleLabel().getText() : juce::String(); }
        juce::String message() { return panel().getMessageLabel().isVisible() ? panel().getMessageLabel().getText() : juce::String(); }
        juce::String button() { return panel().getButton().isVisible() ? panel().getButton().getButtonText() : juce::String(); }

        recordingfolders::PinnedLocale locale;
        Property<bool> dimmed { false };
        sigslot::signal_st<> restart;
        std::unique_ptr<MainComponent> main;
    };
}

TEST (TaskProgress, ExportEndsCloseOnCancelAndOtherwiseReportWithClose)
{
    struct Row
    {
        AudioExporter::State state;
        bool shown;
        const char* message;
    };

    const Row rows[] = { { AudioExporter::Cancelled, false, "" },
                         { AudioExporter::Failed, true, "There was an error during exporting" },
                         { AudioExporter::Finished, true, "Export complete" },
                         { AudioExporter::Idle, true, "Export complete" } };

    MainWithTasks f;

    for (const auto& r : rows)
    {
        f.main->getTaskProgress().onExportStarted (AudioExporter::Preparing);
        EXPECT_TRUE (f.overlay().isVisible());
        EXPECT_TRUE (f.dimmed.get());
        EXPECT_TRUE (f.panel().getProgressBar().isVisible());
        EXPECT_EQ (f.title(), "Export in progress");
        EXPECT_EQ (f.button(), "Cancel");
        EXPECT_EQ (f.panel().getBounds(), juce::Rectangle<int> (400, 261, 400, 126));

        f.main->getTaskProgress().onExportFinished (r.state);
        EXPECT_EQ (f.overlay().isVisible(), r.shown) << (int) r.state;
        EXPECT_EQ (f.dimmed.get(), r.shown) << (int) r.state;

        if (! r.shown)
            continue;

        EXPECT_EQ (f.title(), "Export in progress");
        EXPECT_EQ (f.message(), r.message);
        EXPECT_EQ (f.button(), "Close");
        EXPECT_FALSE (f.panel().getProgressBar().isVisible());
        f.panel().getButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_FALSE (f.overlay().isVisible());
        EXPECT_FALSE (f.dimmed.get());
    }
}

TEST (TaskProgress, TransmitterDeletionShowsAnEndlessBarWithoutAButtonUntilItEnds)
{
    MainWithTasks f;
    auto& formatter = *f.engine->wirelessDiskFormatter;

    f.overlay().progress.set (0.5);
    formatter.started (WLumo2DiskFormatter::Checking);
    EXPECT_TRUE (f.overlay().isVisible());
    EXPECT_EQ (f.title(), "Deleting recordings...");
    EXPECT_EQ (f.message(), "Please wait until finished");
    EXPECT_EQ (f.button(), "");
    EXPECT_EQ (f.overlay().progress.get(), -1.0);

    formatter.finished (WLumo2DiskFormatter::Done);
    EXPECT_FALSE (f.overlay().isVisible());
    EXPECT_FALSE (f.dimmed.get());

    // Console recordings that could not be deleted are reported.
    for (auto [count, text] : { std::pair { 1, "1 recording could not be deleted." }, std::pair { 3, "3 recordings could not be deleted." } })
    {
        f.main->getTaskProgress().onRecordingsDeleteFailed (count);
        EXPECT_EQ (f.title(), "Delete");
        EXPECT_EQ (f.message(), text);
        EXPECT_EQ (f.button(), "Close");
        EXPECT_FALSE (f.panel().getProgressBar().isVisible());
        f.panel().getButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_FALSE (f.overlay().isVisible());
    }
}

TEST (TaskProgress, ARealExportFromTheRecordingsPageShowsProgressCancelAndItsEnd)
{
    MainWithTasks f;
    const auto folder = f.temp.getChildFile ("mine");
    folder.createDirectory();
    ASSERT_TRUE (testsupport::writeProgrammeWav (folder.getChildFile ("talk.wav"), 48000.0, 2, 30.0, -20.0, 24));
    const auto out = f.temp.getChildFile ("out");
    out.createDirectory();
    f.settings->localContentsPath.set (folder.getFullPathName());

    auto* page = f.main->getRecordingsPanel();
    ASSERT_NE (page, nullptr);
    auto& exportPanel = page->getExportPanel();
    exportPanel.chooseFolder = [&] (const juce::File&, std::function<void (const juce::File&)> done) { done (out); };

    auto& library = *f.engine->contents;
    f.engine->selectedDevice.set (localRecordingsUID);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return library.getNumRecordings() == 1 && ! library.loading.get(); }));
    f.engine->player->files.set (library.getRecording (0)->files);
    library.selectedIndex.set (0);

    std::vector<AudioExporter::State> ends;
    sigslot::scoped_connection c = f.engine->exporter->exportFinished.connect ([&] (AudioExporter::State s) { ends.push_back (s); });
    exportPanel.getPlatformBox().setSelectedId (3, juce::sendNotificationSync);
    testsupport::drainMessageLoop();
    // The picture is taken as the export starts, with the overlay just opened.
    bool pictured = false;
    sigslot::scoped_connection picture = f.engine->exporter->exportStarted.connect ([&] (AudioExporter::State) {
        pictured = true;
        EXPECT_EQ (f.button(), "Cancel");
        testsupport::renderToPng (*f.main, "recordings-export-in-progress.png");
    });
    exportPanel.getExportButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.overlay().isVisible(); }));
    EXPECT_EQ (f.title(), "Export in progress");

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! ends.empty(); }, std::chrono::seconds (60)));
    EXPECT_EQ (ends.back(), AudioExporter::Finished);
    EXPECT_TRUE (pictured);
    picture.disconnect();
    EXPECT_EQ (f.message(), "Export complete");
    testsupport::renderToPng (*f.main, "recordings-export-complete.png");
    f.panel().getButton().triggerClick();
    testsupport::drainMessageLoop();

    // Cancel in the overlay: no file, the recording is no more exported than before.
    out.getChildFile ("talk.wav").deleteFile();
    library.exportedKeys.clear();
    // The overlay's Cancel, pressed as soon as it shows (the export is quick).
    juce::String buttonAtStart;
    sigslot::scoped_connection pressCancel = f.engine->exporter->exportStarted.connect ([&] (AudioExporter::State) {
        buttonAtStart = f.button();

        if (auto press = f.overlay().look.get().onButton)
            press();
    });
    exportPanel.getExportButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ends.size() == 2; }, std::chrono::seconds (60)));
    pressCancel.disconnect();
    EXPECT_EQ (buttonAtStart, "Cancel");
    EXPECT_EQ (ends.back(), AudioExporter::Cancelled);
    EXPECT_FALSE (f.overlay().isVisible());
    EXPECT_TRUE (out.findChildFiles (juce::File::findFiles, false, "*").isEmpty());
    EXPECT_FALSE (library.isExported (library.getRecording (0)->key));

    // A recording whose file went away fails, and says so.
    folder.getChildFile ("talk.wav").deleteFile();
    exportPanel.getExportButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ends.size() == 3; }, std::chrono::seconds (60)));
    EXPECT_EQ (ends.back(), AudioExporter::Failed);
    EXPECT_EQ (f.message(), "There was an error during exporting");
}

TEST (TaskProgress, PadJobsShowTheirTitleAndOnFailureTheTextOfTheirErrorCode)
{
    struct Row
    {
        PadAssigner::State startedWith;
        int error;
        const char* title;
        const char* message;
        const char* button;
    };

    const Row rows[] = { { PadAssigner::assigning, PadAssigner::notEnoughSpace, "Assigning Pad", "Not enough free space on NIMBO Pads", "Close" },
                         { PadAssigner::exporting, PadAssigner::notEnoughSpace, "Assigning Pad", "Not enough free space on NIMBO Pads", "Close" },
                         { PadAssigner::assigning, PadAssigner::unsupportedFormat, "Unsupported file format", "The sound was not added", "Dismiss" },
                         { PadAssigner::exporting, 5, "Exporting Pad", "There was an error exporting pad", "Close" },
                         { PadAssigner::assigning, PadAssigner::fileError, "Assigning Pad", "There was an error assigning pad", "Close" },
                         { PadAssigner::assigning, PadAssigner::noError, "Assigning Pad", "", "Close" } };

    MainWithTasks f;
    auto& assigner = *f.engine->padAssigner;

    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.title) + " " + juce::String (r.error));
        f.main->getTaskProgress().onPadAssignStarted (r.startedWith);
        EXPECT_TRUE (f.overlay().isVisible());
        EXPECT_TRUE (f.dimmed.get());
        EXPECT_EQ (f.title(), r.startedWith == PadAssigner::assigning ? "Assigning Pad" : "Exporting Pad");
        EXPECT_EQ (f.button(), "Cancel");

        assigner.errorType.set ((PadAssigner::ErrorType) r.error);
        f.main->getTaskProgress().onPadAssignFinished (PadAssigner::failed);
        EXPECT_TRUE (f.overlay().isVisible()) << "a failure stays until it is dismissed";
        EXPECT_EQ (f.title(), r.title);
        EXPECT_EQ (f.message(), r.message);
        EXPECT_EQ (f.button(), r.button);

        f.panel().getButton().triggerClick();
        testsupport::runMessageLoopUntil ([&] { return ! f.overlay().isVisible(); }, std::chrono::seconds (2));
        EXPECT_FALSE (f.overlay().isVisible());
        EXPECT_FALSE (f.dimmed.get());
    }

    // A finished or cancelled job just closes (Cancel during a real job: the pad editor's
    // end-to-end tests).
    f.main->getTaskProgress().onPadAssignStarted (PadAssigner::assigning);
    f.main->getTaskProgress().onPadAssignFinished (PadAssigner::cancelling);
    EXPECT_FALSE (f.overlay().isVisible());
    f.main->getTaskProgress().onPadAssignStarted (PadAssigner::exporting);
    f.main->getTaskProgress().onPadAssignFinished (PadAssigner::finishedOk);
    EXPECT_FALSE (f.overlay().isVisible());
}
