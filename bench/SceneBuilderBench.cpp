// The scene builder window on a simulated video console in a slot: from the press that opens
// it to its first GL frame with the panels bound, the frame time of an overlay corner drag
// over the streaming preview, with the media library and the pads watched for repaints, and
// the CPU its preview of a 1080p30 stream costs beside FFmpeg's own player on that stream.

#include "ReportFigure.h"
#include "core/DeviceSelection.h"
#include "engine/session/VideoConsoleHandle.h"
#include "peers/RtspSource.h"
#include "support/GLHostWindow.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/RepaintRecorder.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/media/MediaLibraryPanel.h"
#include "videoconsole/ui/preview/RTSPStreamingThread.h"
#include "videoconsole/ui/sceneeditor/OverlayPanel.h"
#include "videoconsole/ui/sceneeditor/PadsPanel.h"
#include "videoconsole/ui/sceneeditor/VideoPanel.h"
#include "videoconsole/ui/transform/TransformEditor.h"
#include "videoconsole/ui/transform/TransformScaler.h"
#include "videoconsole/ui/windows/VLZephanSceneBuilderComponent.h"
#include "videoconsole/ui/windows/VLZephanSceneBuilderWindow.h"
#include "videoconsole/ui/windows/WindowSettingsRig.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace scenebuilderbench
{
    /** The window as its settings page holds it (built once, kept off the desktop), on a
        console in a slot. */
    struct WindowOnConsole
    {
        WindowOnConsole() { window = std::make_unique<VLZephanSceneBuilderWindow> (VideoConsoleHandle (c.session()), selection, *rig.settings, dim, busy); }
        ~WindowOnConsole() { window.reset(); }

        /** Why the window cannot be measured here, or nothing. */
        const char* whyNot() const
        {
            if (! testsupport::GLHostWindow::hasDisplay())
                return "needs a display";

            return c.ok ? nullptr : "the simulated console did not come up";
        }

        VLZephanSceneBuilderComponent& content() { return window->getContent(); }

        /** Milliseconds from `since` until a frame begun after the call has been shown: when
            the frame after it began (at most, as the frame under way at the call may have
            painted the change already). */
        double msToNextShownFrame (double since, int timeoutMs = 5000)
        {
            const auto from = content().getFramesBegun();
            const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

            // In steps of a millisecond (frames are 16 ms apart at least): the frames'
            // painting waits for the message thread. Frames come only when something is new, so
            // once the frame that paints the change has begun, one more is asked for: it begins
            // when that one has been shown.
            bool askedForNext = false;

            while (content().getFramesBegun() < from + 2)
            {
                if (juce::Time::getMillisecondCounterHiRes() > deadline)
                    return -1.0;

                if (! askedForNext && content().getFramesBegun() >= from + 1)
                {
                    content().getOpenGLContext().triggerRepaint();
                    askedForNext = true;
                }

                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            }

            return content().getLastFrameBegunMs() - since;
        }

        windowrigs::WindowSettingsRig rig { "scenebuilderbench" };
        audiopages::ConsolesInSlots c;
        Property<DeviceUID> selected { noDeviceUID };
        DeviceSelection selection { selected, c.session() };
        Property<bool> dim { false };
        Property<juce::String> busy;
        std::unique_ptr<VLZephanSceneBuilderWindow> window;
    };
}

// From the press (the window bound to the console and put on the screen, as the tile does)
// to the first frame shown with the panels bound.
static void scene_builder_open_ms (benchmark::State& state)
{
    scenebuilderbench::WindowOnConsole w;

    if (const auto* why = w.whyNot())
    {
        state.SkipWithError (why);
        return;
    }

    const auto start = juce::Time::getMillisecondCounterHiRes();
    w.window->deviceUID.set (w.c.key());
    w.window->addToDesktop();
    w.window->setVisible (true);
    testsupport::runMessageLoopUntil ([&] { return w.content().getOpenGLContext().isAttached(); }, std::chrono::milliseconds (5000));
    const auto ms = w.msToNextShownFrame (start);
    const auto bound = w.window->deviceUID.get() == w.c.key() && w.content().getVideoPanel().active.get();
    bench::reportFigure (state, bound ? ms : 0.0, "ms", "no frame was shown with the panels bound");
}
BENCHMARK (scene_builder_open_ms)->Iterations (1)->UseRealTime();

// 200 steps of a drag of the overlay's bottom-right corner over the streaming preview, each
// from its mouse event to the frame that shows it. The figure is the median; the label holds
// the 95th percentile. It fails if the media library or the pads were asked to repaint.
static void scene_builder_drag_frame_ms (benchmark::State& state)
{
    scenebuilderbench::WindowOnConsole w;

    if (const auto* why = w.whyNot())
    {
        state.SkipWithError (why);
        return;
    }

    peers::RtspSource stream (w.c.console().getAddress(), {});
    w.window->deviceUID.set (w.c.key());
    w.window->addToDesktop();
    w.window->setVisible (true);
    auto& content = w.content();

    // Overlay 1 edited, its size and position being adjusted.
    w.c.reportAndRoute (0, { audiopages::msg ("/uiButtonMode", { 5 }) });
    w.c.mirror().selectedItem = 0 - 2065;
    content.overlayEdit.adjusting = true;
    testsupport::runMessageLoopFor (std::chrono::milliseconds (1500));   // the stream's first pictures

    auto& editor = content.getVideoPanel().getOverlayDisplay().getEditor();

    if (content.mode.get() != UIVideoModeType::OverlayEdit || ! editor.shown.get())
    {
        state.SkipWithError ("the overlay editor did not show");
        return;
    }

    auto& library = testsupport::RepaintRecorder::attachTo (content.getMediaLibrary());
    auto& pads = testsupport::RepaintRecorder::attachTo (content.getPads());
    auto& corner = editor.getScaler (7);
    const juce::Point<int> press { 6, 6 };
    corner.mouseDown (testsupport::dragEventAt (corner, press, press));
    std::vector<double> frames;

    for (int i = 0; i < 200 && frames.size() == (size_t) i; ++i)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        // Inwards (the overlay fills the frame), between two places so that every step moves it.
        const auto step = i % 2 == 0 ? 40 : 60;
        corner.mouseDrag (testsupport::dragEventAt (corner, press, press - juce::Point<int> (step, step / 2)));
        const auto ms = w.msToNextShownFrame (start);

        if (ms > 0.0)
            frames.push_back (ms);
    }

    corner.mouseUp (testsupport::dragEventAt (corner, press, press));
    const auto untouched = library.isEmpty() && pads.isEmpty();
    content.getMediaLibrary().setCachedComponentImage (nullptr);
    content.getPads().setCachedComponentImage (nullptr);

    if (frames.size() != 200 || ! untouched)
    {
        state.SkipWithError (untouched ? "a drag step's frame was not shown" : "the drag repainted the media library or the pads");
        return;
    }

    std::sort (frames.begin(), frames.end());
    const auto median = frames[frames.size() / 2];
    const auto p95 = frames[frames.size() * 95 / 100];
    const auto label = juce::String ("ms median, 95th percentile ") + juce::String (p95, 1) + " ms, media library and pads not repainted";
    static std::string labelText;
    labelText = label.toStdString();
    bench::reportFigure (state, median, labelText.c_str(), "no frame was measured");
}
BENCHMARK (scene_builder_drag_frame_ms)->Iterations (1)->UseRealTime();

namespace scenebuilderbench
{
    double processCpuMs()
    {
        rusage usage {};
        ::getrusage (RUSAGE_SELF, &usage);
        const auto ms = [] (const timeval& t) { return (double) t.tv_sec * 1000.0 + (double) t.tv_usec / 1000.0; };
        return ms (usage.ru_utime) + ms (usage.ru_stime);
    }

    // CPU time (ms) of another process, all its threads; negative once it is gone.
    double processCpuMs (pid_t pid)
    {
        const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();

        if (stat.isEmpty())
            return -1.0;

        // The fields after the name in parentheses: utime and stime are the 12th and 13th.
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", "");

        if (fields.size() <= 13)
            return -1.0;

        return (fields[12].getDoubleValue() + fields[13].getDoubleValue()) * 1000.0 / (double) ::sysconf (_SC_CLK_TCK);
    }

    /** FFmpeg's player on the stream on the same display: in a window of the area's size and
        place, or, without one, as it starts (a window of the stream's own size). */
    struct Ffplay
    {
        Ffplay (const juce::String& url, std::optional<juce::Rectangle<int>> area)
        {
            juce::StringArray args { "ffplay", "-hide_banner", "-loglevel", "quiet", "-nostats", "-an", "-sn" };

            if (area)
                args.addArray ({ "-noborder", "-x", juce::String (area->getWidth()), "-y", juce::String (area->getHeight()), "-left",
                                 juce::String (area->getX()), "-top", juce::String (area->getY()) });

            args.add (url);
            std::vector<std::string> storage;
            std::vector<char*> argv;

            for (const auto& a : args)
                storage.push_back (a.toStdString());

            for (auto& a : storage)
                argv.push_back (a.data());

            argv.push_back (nullptr);

            if (::posix_spawnp (&pid, "ffplay", nullptr, nullptr, argv.data(), environ) != 0)
                pid = 0;
        }

        ~Ffplay()
        {
            if (pid <= 0)
                return;

            ::kill (pid, SIGTERM);
            int status = 0;

            // A player that hangs on its way out (it can, in its own clean-up) is killed after
            // five seconds rather than holding the benchmark for ever.
            for (int i = 0; i < 100; ++i)
            {
                if (::waitpid (pid, &status, WNOHANG) != 0)
                    return;

                ::usleep (50000);
            }

            ::kill (pid, SIGKILL);
            ::waitpid (pid, &status, 0);
        }

        pid_t pid = 0;
    };

    struct CpuRound
    {
        double appMsPerSecond = 0, framesPerSecond = 0, picturesPerSecond = 0;
        /** ffplay as it starts (its window the stream's own size), and in the preview's place. */
        double ffplayMsPerSecond = 0, ffplayAtPreviewSizeMsPerSecond = 0;
    };

    /** Min and median of one figure over the rounds. */
    juce::String minAndMedian (std::vector<double> v)
    {
        std::sort (v.begin(), v.end());
        return "min " + juce::String (v.front(), 1) + ", median " + juce::String (v[v.size() / 2], 1);
    }

    double median (std::vector<double> v)
    {
        std::sort (v.begin(), v.end());
        return v[v.size() / 2];
    }

    struct CpuFigures
    {
        std::vector<CpuRound> rounds;
        juce::String whyNone;
    };

    /** ffplay's CPU per second on the stream over `measured`, after `settle`; negative when it
        played nothing. The application's own CPU of that time is added to `appCpuMs`. */
    double ffplayMsPerSecond (const juce::String& url, std::optional<juce::Rectangle<int>> area, std::chrono::milliseconds settle,
                              std::chrono::milliseconds measured, double& appCpuMs, double& seconds)
    {
        Ffplay player (url, area);

        if (player.pid <= 0)
            return -1.0;

        testsupport::runMessageLoopFor (settle);
        const auto ffplay0 = processCpuMs (player.pid);
        const auto cpu0 = processCpuMs();
        const auto t0 = juce::Time::getMillisecondCounterHiRes();
        testsupport::runMessageLoopFor (measured);
        seconds = (juce::Time::getMillisecondCounterHiRes() - t0) / 1000.0;
        const auto ffplay1 = processCpuMs (player.pid);
        appCpuMs = processCpuMs() - cpu0;

        if (ffplay0 < 0.0 || ffplay1 <= ffplay0)
            return -1.0;

        return (ffplay1 - ffplay0) / seconds;
    }

    // Three rounds, each: the application's window showing the streaming preview; then, with
    // the window closed, ffplay in the preview's place and size, and ffplay as it starts.
    CpuFigures measureCpu()
    {
        CpuFigures f;
        WindowOnConsole w;

        if (const auto* why = w.whyNot())
        {
            f.whyNone = why;
            return f;
        }

        peers::RtspSource::Options o;
        o.width = 1920;
        o.height = 1080;
        o.rate = 30;
        peers::RtspSource stream (w.c.console().getAddress(), o);

        if (! stream.isRunning())
        {
            f.whyNone = "the RTSP source did not start";
            return f;
        }

        const auto url = "rtsp://" + w.c.console().getAddress() + ":5540/";
        auto& content = w.content();
        auto& preview = content.getVideoPanel().getPreview();
        constexpr std::chrono::milliseconds measured { 5000 }, settle { 2500 };

        for (int round = 0; round < 3; ++round)
        {
            CpuRound r;
            w.window->deviceUID.set (w.c.key());
            w.window->addToDesktop();
            w.window->setVisible (true);
            testsupport::runMessageLoopFor (settle);

            if (! preview.getStreamingThread().isStreaming)
            {
                f.whyNone = "the preview did not stream";
                return f;
            }

            const auto area = preview.getScreenBounds();
            const auto frames0 = content.getFramesBegun();
            const auto pictures0 = preview.getStreamingThread().picturesHandedOver.load();
            const auto cpu0 = processCpuMs();
            const auto t0 = juce::Time::getMillisecondCounterHiRes();
            testsupport::runMessageLoopFor (measured);
            const auto shownSeconds = (juce::Time::getMillisecondCounterHiRes() - t0) / 1000.0;
            const auto shownCpu = processCpuMs() - cpu0;
            r.framesPerSecond = (content.getFramesBegun() - frames0) / shownSeconds;
            r.picturesPerSecond = (double) (preview.getStreamingThread().picturesHandedOver.load() - pictures0) / shownSeconds;

            // The application's CPU while ffplay plays is what it spends without the preview.
            w.window->closeWindow();
            double closedCpu = 0.0, closedSeconds = 1.0, unused = 0.0, unusedSeconds = 1.0;
            r.ffplayAtPreviewSizeMsPerSecond = ffplayMsPerSecond (url, area, settle, measured, closedCpu, closedSeconds);
            r.ffplayMsPerSecond = ffplayMsPerSecond (url, std::nullopt, settle, measured, unused, unusedSeconds);

            if (r.ffplayMsPerSecond <= 0.0 || r.ffplayAtPreviewSizeMsPerSecond <= 0.0)
            {
                f.whyNone = "ffplay did not play the stream";
                return f;
            }

            r.appMsPerSecond = shownCpu / shownSeconds - closedCpu / closedSeconds;
            f.rounds.push_back (r);
        }

        return f;
    }

    const CpuFigures& cpuFigures()
    {
        static const CpuFigures f = measureCpu();
        return f;
    }

    void reportCpuRatio (benchmark::State& state, double CpuRound::*ffplay, const char* ffplayWindow)
    {
        const auto& f = cpuFigures();

        if (f.rounds.empty())
        {
            state.SkipWithError (f.whyNone.toRawUTF8());
            return;
        }

        std::vector<double> ratios, app, player, fps, pictures;

        for (const auto& r : f.rounds)
        {
            ratios.push_back (r.appMsPerSecond / (r.*ffplay));
            app.push_back (r.appMsPerSecond);
            player.push_back (r.*ffplay);
            fps.push_back (r.framesPerSecond);
            pictures.push_back (r.picturesPerSecond);
        }

        static std::map<std::string, std::string> labels;
        auto& label = labels[ffplayWindow];
        label = ("(median of " + juce::String ((int) f.rounds.size()) + " rounds, " + minAndMedian (ratios) + "; application "
                 + minAndMedian (app) + " ms CPU/s at " + minAndMedian (fps) + " frames/s of " + minAndMedian (pictures)
                 + " pictures/s decoded; ffplay " + ffplayWindow + " "
                 + minAndMedian (player) + " ms CPU/s)")
                    .toStdString();
        bench::reportFigure (state, median (ratios), label.c_str(), "no CPU was measured");
    }
}

// The CPU the application spends per second of a shown 1080p30 preview in the scene builder
// (decode, upload and draw: the process's CPU while the window shows the streaming preview,
// less its CPU while the window is closed, both measured over the same length), over the CPU
// ffplay spends per second on the same stream on the same display: ffplay as it starts, in a
// window of the stream's own size, and ffplay in the preview's place and size. Rounds take the
// sides in turn, so all see the same load of a shared machine; each figure is the median of
// the rounds' ratios, its label gives both sides' min and median.
static void preview_cpu_vs_ffplay (benchmark::State& state)
{
    scenebuilderbench::reportCpuRatio (state, &scenebuilderbench::CpuRound::ffplayMsPerSecond, "in a window of the stream's size");
}
BENCHMARK (preview_cpu_vs_ffplay)->Iterations (1)->UseRealTime();

static void preview_cpu_vs_ffplay_at_preview_size (benchmark::State& state)
{
    scenebuilderbench::reportCpuRatio (state, &scenebuilderbench::CpuRound::ffplayAtPreviewSizeMsPerSecond, "in the preview's place and size");
}
BENCHMARK (preview_cpu_vs_ffplay_at_preview_size)->Iterations (1)->UseRealTime();
