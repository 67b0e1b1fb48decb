// The export panel: its preset rules and button, renaming and recolouring, and real exports
// through the exporter, checked with ffprobe, ffmpeg's loudness meter and the project's
// own marker reader.

#include "recordings/ui/RecordingPages.h"

#include "audio/AudioTestSupport.h"
#include "audio/export/AudioExporter.h"
#include "audio/formats/RecordingFiles.h"
#include "recordings/ui/ExportPanel.h"
#include "recordings/ui/WaveformPanel.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "support/TestProgrammes.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace exportPanelTests
{
    using namespace recordingfolders;
    using namespace recordingpages;

    namespace
    {
        struct ExportFixture : public ::testing::Test
        {
            ExportFixture()
            {
                exportThread.startThread();
                exporter = std::make_unique<AudioExporter> (exportThread, f.formats);
                finishedConnection = exporter->exportFinished.connect ([this] (AudioExporter::State s) { finished.push_back (s); });
                panel = std::make_unique<ExportPanel> (*exporter, *f.player, *f.library, deleteRequested, deleteConfirmed);
                panel->setSize (439, 394);
                panel->chooseFolder = [this] (const juce::File&, std::function<void (const juce::File&)> done) {
                    ++chooserOpened;
                    done (answer);
                };
                testsupport::drainMessageLoop();
                out = f.folder ("out");
                answer = out;
            }

            ~ExportFixture() override
            {
                panel.reset();
                finishedConnection.disconnect();
                exporter.reset();
                exportThread.stopThread (10000);
            }

            void list (const juce::File& folder)
            {
                const auto before = f.listings;
                f.library->contentsPath.forceSet (folder.getFullPathName());
                ASSERT_TRUE (f.waitForListing (before));
            }

            int indexOf (const juce::String& name)
            {
                for (int i = 0; i < f.library->getNumRecordings(); ++i)
                    if (f.library->getName (*f.library->getRecording (i)) == name)
                        return i;

                ADD_FAILURE() << "no recording " << name;
                return -1;
            }

            /** Selects a recording as a click on its row does: loaded, the whole of it selected. */
            void select (const juce::String& name)
            {
                const auto i = indexOf (name);
                f.player->files.set (f.library->getRecording (i)->files);
                f.library->selectionStart.set (0);
                f.library->selectionEnd.set (f.player->getLengthInSamples());
                f.library->selectedIndex.set (i);
            }

            void choosePlatform (int id)
            {
                panel->getPlatformBox().setSelectedId (id, juce::sendNotificationSync);
                testsupport::drainMessageLoop();
            }

            AudioExporter::State exportNow()
            {
                const auto before = finished.size();
                panel->getExportButton().triggerClick();
                EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return finished.size() > before; }, std::chrono::seconds (60)));
                return finished.size() > before ? finished.back() : AudioExporter::Idle;
            }

            juce::Array<juce::File> outputs (const juce::File& folder) const
            {
                auto files = folder.findChildFiles (juce::File::findFiles, false, "*");
                files.sort();
                return files;
            }

            static juce::String probe (const juce::File& file, const juce::String& entries)
            {
                const auto r = audiotest::runTool ({ "ffprobe", "-v", "error", "-show_entries", entries, "-of",
                                                     "default=noprint_wrappers=1:nokey=1", file.getFullPathName() });
                return r.output.trim();
            }

            LibraryOnDisk f;
            juce::TimeSliceThread exportThread { "Export panel test" };
            std::unique_ptr<AudioExporter> exporter;
            std::vector<AudioExporter::State> finished;
            sigslot::scoped_connection finishedConnection;
            sigslot::signal_st<> deleteRequested, deleteConfirmed;
            std::unique_ptr<ExportPanel> panel;
            juce::File out, answer;
            int chooserOpened = 0;
        };
    }

    //==============================================================================
    TEST_F (ExportFixture, PresetRulesSetTheOptionsAndTheButton)
    {
        // After construction: 32-bit Float, every option fixed.
        EXPECT_EQ (panel->getFormatBox().getSelectedId(), 1);
        EXPECT_EQ (panel->getBitDepthBox().getSelectedId(), 32);
        EXPECT_TRUE (panel->getBitDepthBox().isVisible());
        EXPECT_FALSE (panel->getBitRateBox().isVisible());
        EXPECT_EQ (panel->getExportButton().getButtonText(), "Export 32-bit Float");
        EXPECT_FALSE (panel->getExportButton().isEnabled());
        testsupport::renderToPng (*panel, "recordings-export-float.png");

        struct Row
        {
            int platform;
            int format, sampleRate, bitRate, bitDepth, loudness;
            bool optionsEnabled;
            const char* bitLabel;
            AudioExporter::ExportSettings settings;
        };

        const Row rows[] = {
            { 3, 1, 48000, 256, 24, 4, false, "Bit Depth", { ".wav", 48000.0, 256, 24, -14, 1, 0 } },   // Spotify
            { 4, 2, 44100, 256, 24, 6, false, "Bit Rate", { ".mp3", 44100.0, 256, 24, -16, 1, 0 } },    // iTunes
            { 7, 2, 44100, 192, 24, 6, false, "Bit Rate", { ".mp3", 44100.0, 192, 24, -16, 1, 0 } },    // Buzzsprout
            { 2, 2, 44100, 192, 24, 6, true, "Bit Rate", { ".mp3", 44100.0, 192, 24, -16, 1, 0 } },     // Custom keeps them
            { 1, 1, 48000, 192, 32, 1, false, "Bit Depth", { ".wav", 48000.0, 192, 32, 0, 1, 0 } },     // 32-bit Float
        };

        for (const auto& r : rows)
        {
            choosePlatform (r.platform);
            EXPECT_EQ (panel->getFormatBox().getSelectedId(), r.format) << r.platform;
            EXPECT_EQ (panel->getSampleRateBox().getSelectedId(), r.sampleRate) << r.platform;
            EXPECT_EQ (panel->getBitRateBox().getSelectedId(), r.bitRate) << r.platform;
            EXPECT_EQ (panel->getBitDepthBox().getSelectedId(), r.bitDepth) << r.platform;
            EXPECT_EQ (panel->getLoudnessBox().getSelectedId(), r.loudness) << r.platform;
            EXPECT_EQ (panel->getFormatBox().isEnabled(), r.optionsEnabled) << r.platform;
            EXPECT_EQ (panel->getLoudnessBox().isEnabled(), r.optionsEnabled) << r.platform;
            EXPECT_EQ (panel->getBitLabel().getText(), r.bitLabel) << r.platform;
            EXPECT_EQ (panel->getSettings(), r.settings) << r.platform;
        }

        // Custom with MP3 shows the bit rate, enabled; the last loudness item is -25 LUFS.
        choosePlatform (2);
        panel->getFormatBox().setSelectedId (2, juce::sendNotificationSync);
        panel->getLoudnessBox().setSelectedId (15, juce::sendNotificationSync);
        testsupport::drainMessageLoop();
        EXPECT_TRUE (panel->getBitRateBox().isVisible());
        EXPECT_TRUE (panel->getBitRateBox().isEnabled());
        EXPECT_EQ (panel->getSettings().loudnessTarget, -25);
        testsupport::renderToPng (*panel, "recordings-export-custom-mp3.png");

        // Fixed gain: 3 dB for the first item, 30 for the last, and only with gain assist Fixed.
        panel->getGainAssistBox().setSelectedId (4, juce::sendNotificationSync);
        panel->getFixedGainBox().setSelectedId (2, juce::sendNotificationSync);
        testsupport::drainMessageLoop();
        EXPECT_EQ (panel->getSettings().gainControlDb, 3);
        panel->getFixedGainBox().setSelectedId (11, juce::sendNotificationSync);
        EXPECT_EQ (panel->getSettings().gainControlDb, 30);
        panel->getGainAssistBox().setSelectedId (3, juce::sendNotificationSync);
        testsupport::drainMessageLoop();
        EXPECT_EQ (panel->getSettings().gainControlDb, 0);
        EXPECT_EQ (panel->getSettings().sampleRate, 48000.0);
        EXPECT_FALSE (panel->getSampleRateBox().isEnabled());

        choosePlatform (4);
        EXPECT_EQ (panel->getExportButton().getButtonText(), "Export");
        testsupport::renderToPng (*panel, "recordings-export-itunes.png");
    }

    TEST_F (ExportFixture, TheButtonReadsExportSelectionOnlyForAPartOfOneRecording)
    {
        const auto folder = f.folder ("local");
        writeWave (folder.getChildFile ("a.wav"), 48000.0, 48000);
        writeWave (folder.getChildFile ("b.wav"), 48000.0, 48000);
        list (folder);
        choosePlatform (3);
        select ("a");

        struct Row
        {
            juce::uint64 start, end;
            const char* text;
        };

        const auto length = f.player->getLengthInSamples();
        const Row rows[] = { { 0, length, "Export" }, { 0, 0, "Export" }, { 100, 100, "Export" }, { 0, 24000, "Export Selection" }, { 1, length, "Export Selection" } };

        for (const auto& r : rows)
        {
            f.library->selectionStart.set (r.start);
            f.library->selectionEnd.set (r.end);
            EXPECT_EQ (panel->getExportButton().getButtonText(), r.text) << r.start << "-" << r.end;
            const auto colour = panel->getExportButton().findColour (juce::TextButton::buttonColourId);
            EXPECT_EQ (colour, getColour (juce::String (r.text) == "Export" ? 44 : 43)) << r.start << "-" << r.end;
        }

        // Several recordings never export a selection.
        f.library->multiSelection = { 0, 1 };
        f.library->selectedIndex.forceSet (-2);
        f.library->selectionStart.set (1);
        EXPECT_EQ (panel->getExportButton().getButtonText(), "Export");
        EXPECT_TRUE (panel->getExportButton().isEnabled());
    }

    TEST_F (ExportFixture, RenamesAndRecoloursTheSelectedFileFolderRecording)
    {
        const auto folder = f.folder ("local");
        writeWave (folder.getChildFile ("take.wav"), 48000.0, 4800);
        list (folder);

        EXPECT_FALSE (panel->getEditButton().isVisible());
        EXPECT_FALSE (panel->getColourSelector().isEnabled());
        select ("take");
        EXPECT_TRUE (panel->getEditButton().isVisible());
        EXPECT_EQ (panel->getNameLabel().getText(), "take");

        // Escape changes nothing; Return renames (through the library file).
        auto& label = panel->getNameLabel();
        label.showEditor();
        label.getCurrentTextEditor()->setText ("Other", false);
        label.getCurrentTextEditor()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        testsupport::drainMessageLoop();
        EXPECT_EQ (label.getCurrentTextEditor(), nullptr);
        EXPECT_EQ (f.library->getName (*f.library->getRecording (0)), "take");

        label.showEditor();
        label.getCurrentTextEditor()->setText ({}, false);
        label.getCurrentTextEditor()->insertTextAtCaret ("Morning #1 take");
        label.getCurrentTextEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        testsupport::drainMessageLoop();
        EXPECT_EQ (f.library->getName (*f.library->getRecording (0)), "Morning 1 take");

        panel->getColourSelector().setValue (7, juce::sendNotificationSync);
        EXPECT_EQ (f.library->getColour (*f.library->getRecording (0)), 7);

        // Both survive a restart: the library file holds them.
        ASSERT_TRUE (f.library->waitUntilLibrarySaved());
        const auto libraryFile = f.library->getLibraryFile();
        CorvaneContents again (&f.formats, libraryFile);
        again.contentsPath.forceSet (folder.getFullPathName());
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return again.getNumRecordings() == 1 && ! again.loading.get(); }));
        EXPECT_EQ (again.getName (*again.getRecording (0)), "Morning 1 take");
        EXPECT_EQ (again.getColour (*again.getRecording (0)), 7);
    }

    TEST_F (ExportFixture, PresetsMeetTheirFormatAndLoudness)
    {
        const auto folder = f.folder ("local");
        const auto source = folder.getChildFile ("programme.wav");
        ASSERT_TRUE (testsupport::writeProgrammeWav (source, 48000.0, 2, 8.0, -20.0, 24));
        list (folder);
        select ("programme");

        choosePlatform (3);   // Spotify
        ASSERT_EQ (exportNow(), AudioExporter::Finished) << exporter->getFailureReason();
        const auto wav = out.getChildFile ("programme.wav");
        ASSERT_TRUE (wav.existsAsFile());
        EXPECT_EQ (probe (wav, "stream=sample_rate,codec_name"), "pcm_s24le\n48000");
        auto measured = testsupport::measureWithFfmpeg (wav);
        ASSERT_TRUE (measured.ok) << measured.output;
        EXPECT_NEAR (measured.integrated, -14.0, 0.5);
        EXPECT_TRUE (f.library->isExported (f.library->getRecording (0)->key));

        choosePlatform (4);   // iTunes
        ASSERT_EQ (exportNow(), AudioExporter::Finished) << exporter->getFailureReason();
        const auto mp3 = out.getChildFile ("programme.mp3");
        ASSERT_TRUE (mp3.existsAsFile());
        EXPECT_EQ (probe (mp3, "stream=codec_name,sample_rate,bit_rate"), "mp3\n44100\n256000");
        measured = testsupport::measureWithFfmpeg (mp3);
        EXPECT_NEAR (measured.integrated, -16.0, 0.5);

        choosePlatform (1);   // 32-bit Float: no loudness change
        answer = f.folder ("float");
        ASSERT_EQ (exportNow(), AudioExporter::Finished) << exporter->getFailureReason();
        const auto flt = answer.getChildFile ("programme.wav");
        EXPECT_EQ (probe (flt, "stream=codec_name"), "pcm_f32le");
        EXPECT_NEAR (testsupport::measureWithFfmpeg (flt).integrated, testsupport::measureWithFfmpeg (source).integrated, 0.1);
        EXPECT_EQ (panel->getLastExportFolder(), answer);
        EXPECT_EQ (chooserOpened, 3);
    }

    TEST_F (ExportFixture, AChapterSelectionExportsItsRangeWithItsMarkersShifted)
    {
        const auto folder = f.folder ("local");
        writeWave (folder.getChildFile ("marked.wav"), 48000.0, 480000,
                   { { 1, 48000, "User" }, { 2, 120000, "User" }, { 3, 300000, "User" } });
        list (folder);
        select ("marked");
        choosePlatform (1);

        // The range from the first marker to the third, as two chapter clicks make it.
        f.library->selectionStart.set (48000);
        f.library->selectionEnd.set (300000);
        ASSERT_EQ (panel->getExportButton().getButtonText(), "Export Selection");
        ASSERT_EQ (exportNow(), AudioExporter::Finished) << exporter->getFailureReason();

        const auto exported = out.getChildFile ("marked.wav");
        EXPECT_NEAR (probe (exported, "format=duration").getDoubleValue(), 5.25, 0.01);

        MarkerLists markers;
        markers.sampleRate = 48000.0;
        loadRecordingMarkers (juce::StringArray (exported.getFullPathName()), markers, f.formats, false);
        std::vector<double> positions;

        for (const auto& m : markers.markers)
            positions.push_back (m.position);

        // The markers at the range's two ends are kept, at its start and its end.
        EXPECT_EQ (positions, (std::vector<double> { 0.0, 72000.0, 252000.0 }));
    }

    TEST_F (ExportFixture, ATrimSelectionOnTheWaveformExportsThatRange)
    {
        // At the usual output rate and at one the file was not made at: the selection counts the
        // player's samples either way.
        for (const auto rate : { 48000.0, 44100.0 })
        {
            SCOPED_TRACE (rate);
            const auto folder = f.folder ("trim-" + juce::String ((int) rate));
            writeWave (folder.getChildFile ("trim.wav"), 48000.0, 20 * 48000, {}, {}, 16,
                       [] (juce::int64 i) { return 0.3f * (float) std::sin (0.05 * (double) i); });
            f.player->sampleRate.set (rate);
            list (folder);
            select ("trim");
            choosePlatform (1);
            ASSERT_NE (panel->getExportButton().getButtonText(), "Export Selection") << "the whole recording is selected";

            Property<DeviceUID> device;
            Property<juce::uint64> next { WaveformPanel::noPosition }, previous { WaveformPanel::noPosition };
            Property<MarkerSearch> search { MarkerSearch::markers };
            WaveformPanel waveform (*f.player, f.formats, device, next, previous, search, *f.library);
            waveform.setSize (900, 255);
            waveform.active = true;
            waveform.seek (10.0);

            // A right-button drag from the play head 180 px to the right: 2 s at 10 s per view.
            auto& layer = waveform.getSelection();
            const juce::Point<int> press { layer.playheadX.get(), 50 }, to { press.x + 180, 50 };
            const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };
            layer.mouseDown (testsupport::pointerEvent (layer, layer, press, press, right));
            layer.mouseDrag (testsupport::pointerEvent (layer, layer, press, to, right));
            layer.mouseUp (testsupport::pointerEvent (layer, layer, press, to, right));

            const auto start = f.library->selectionStart.get(), end = f.library->selectionEnd.get();
            EXPECT_EQ (start, (juce::uint64) (10 * rate));
            EXPECT_EQ (end, (juce::uint64) (12 * rate));
            EXPECT_TRUE (layer.enabled.get());
            ASSERT_EQ (panel->getExportButton().getButtonText(), "Export Selection");

            answer = f.folder ("out-" + juce::String ((int) rate));
            ASSERT_EQ (exportNow(), AudioExporter::Finished) << exporter->getFailureReason();
            const auto exported = answer.getChildFile ("trim.wav");
            ASSERT_TRUE (exported.existsAsFile());
            EXPECT_NEAR (probe (exported, "format=duration").getDoubleValue(), (double) (end - start) / rate, 0.01);
            waveform.active = false;
        }
    }

    TEST_F (ExportFixture, ConsoleExportsNameFilesSafelyAndTracksGoIntoAFolder)
    {
        const auto console = writeConsoleFolder (f.folder ("drive"));
        writeConsoleRecording (console, { "rec-e", true, false, "<name>../../x</name>", true, 0.5 });
        writeConsoleRecording (console, { "rec-f", true, false, "", true, 0.5 });
        writeConsoleRecording (console, { "rec-g", true, false, "", true, 0.5 });
        list (console);
        choosePlatform (1);
        EXPECT_TRUE (panel->getDeleteButton().isVisible());

        select ("Band");
        ASSERT_EQ (exportNow(), AudioExporter::Finished) << exporter->getFailureReason();
        const auto band = out.getChildFile ("Band");
        EXPECT_EQ (outputs (band).size(), 3);
        EXPECT_TRUE (band.getChildFile ("Track 1.wav").existsAsFile());

        select ("../../x");
        ASSERT_EQ (exportNow(), AudioExporter::Finished) << exporter->getFailureReason();
        EXPECT_TRUE (out.getChildFile ("....wav").existsAsFile() || out.getChildFile ("....x.wav").existsAsFile());
        EXPECT_FALSE (out.getParentDirectory().getParentDirectory().getChildFile ("x.wav").exists());

        // Two recordings both named "Stereo Mix", ticked: two files.
        f.library->multiSelection = { indexOf ("Stereo Mix") };

        for (int i = 0; i < f.library->getNumRecordings(); ++i)
            if (f.library->getName (*f.library->getRecording (i)) == "Stereo Mix" && i != f.library->multiSelection[0])
                f.library->multiSelection.push_back (i);

        ASSERT_EQ (f.library->multiSelection.size(), 2u);
        f.library->selectedIndex.forceSet (-2);
        answer = f.folder ("mixes");
        ASSERT_EQ (exportNow(), AudioExporter::Finished) << exporter->getFailureReason();
        EXPECT_EQ (outputs (answer).size(), 2);
    }

    TEST_F (ExportFixture, CancelledExportsLeaveNothingAndMarkNothing)
    {
        const auto folder = f.folder ("local");
        ASSERT_TRUE (testsupport::writeProgrammeWav (folder.getChildFile ("long.wav"), 48000.0, 2, 120.0, -20.0, 24));
        list (folder);
        select ("long");
        choosePlatform (3);

        const auto before = finished.size();
        sigslot::scoped_connection c = exporter->exportStarted.connect ([this] (AudioExporter::State) { exporter->cancel(); });
        panel->getExportButton().triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return finished.size() > before; }, std::chrono::seconds (60)));
        EXPECT_EQ (finished.back(), AudioExporter::Cancelled);
        EXPECT_EQ (outputs (out).size(), 0);
        EXPECT_FALSE (f.library->isExported (f.library->getRecording (0)->key));
        EXPECT_EQ (f.library->newRecordingsCount.get(), 1);

        // The chooser cancelled: nothing happens.
        answer = juce::File();
        panel->getExportButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (finished.size(), before + 1);
    }
}
