#include "NeedsDisplay.h"
#include "ReportFigure.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/RtspSource.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/GLHostWindow.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"
#include "videoconsole/ui/preview/RTSPComponent.h"
#include "videoconsole/ui/preview/RTSPStreamingThread.h"

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace previewbench
{
    // CPU time (ms) of this process's threads whose names start with one of the prefixes.
    double threadCpuMs (std::initializer_list<const char*> prefixes)
    {
        double ticks = 0.0;

        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        {
            const auto name = task.getChildFile ("comm").loadFileAsString().trim();

            if (std::none_of (prefixes.begin(), prefixes.end(), [&] (const char* p) { return name.startsWith (p); }))
                continue;

            // The fields after the name in parentheses: utime and stime are the 12th and 13th.
            const auto stat = task.getChildFile ("stat").loadFileAsString().fromLastOccurrenceOf (")", false, false);
            const auto fields = juce::StringArray::fromTokens (stat, " ", "");

            if (fields.size() > 13)
                ticks += fields[12].getDoubleValue() + fields[13].getDoubleValue();
        }

        return ticks * 1000.0 / (double) ::sysconf (_SC_CLK_TCK);
    }

    // CPU time (ms) of one running thread.
    double threadCpuMs (juce::Thread::ThreadID thread)
    {
        clockid_t clock {};
        timespec t {};

        if (thread == nullptr || pthread_getcpuclockid ((pthread_t) thread, &clock) != 0 || clock_gettime (clock, &t) != 0)
            return 0.0;

        return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
    }

    struct Figures
    {
        double decodeToPaintMs = 0, decodeCpuMsPerFrame = 0, renderCpuMsPerFrame = 0, firstPictureMs = 0;
    };

    // One run for the four figures: a 1920 x 1080, 30 fps stream in a 960 x 540 preview, five
    // seconds measured after the first picture.
    Figures measure()
    {
        Figures f;
        const juce::String address = "127.81.0.1";
        peers::RtspSource::Options o;
        o.width = 1920;
        o.height = 1080;
        o.rate = 30;
        peers::RtspSource source (address, o);

        if (! source.isRunning())
            return f;

        testsupport::SessionOnSimulatedBus s;
        s.start();
        Property<DeviceUID> selected { noDeviceUID };
        testsupport::GLHostWindow window (1000, 580);
        RTSPComponent preview (VideoConsoleHandle (*s.session, selected), window.openGLAvailable, {});
        preview.setBounds (20, 20, 960, 540);
        window.addChildComponent (preview);
        window.host (preview);

        auto& thread = preview.getStreamingThread();
        std::mutex lock;
        std::vector<double> latencies;
        double pendingHandOver = 0.0, firstPaintAt = 0.0;

        window.setRenderHooks (
            [&] {
                const std::scoped_lock sl (thread.frameMutex);
                pendingHandOver = thread.hasNewFrame ? thread.handedOverAtMs.load() : 0.0;
            },
            [&] {
                bool taken = false;

                {
                    const std::scoped_lock sl (thread.frameMutex);
                    taken = pendingHandOver > 0.0 && ! thread.hasNewFrame;
                }

                if (taken)
                {
                    // The draw has been issued; finishing it is part of painting it.
                    juce::gl::glFinish();
                    const auto now = juce::Time::getMillisecondCounterHiRes();
                    const std::scoped_lock sl (lock);
                    latencies.push_back (now - pendingHandOver);

                    if (firstPaintAt == 0.0)
                        firstPaintAt = now;
                }
            });

        // The context's closing callback reaches the preview: detach before it goes, whatever
        // way the measurement ends.
        const juce::ScopeGuard detachFirst { [&] {
            preview.active = false;
            window.setRenderHooks ({}, {});
            window.detach();
        } };

        window.attach();

        if (! testsupport::runMessageLoopUntil ([&] { return window.framesRendered() > 0; }, std::chrono::seconds (10)))
            return f;

        QuenlorDevices::Reply reply;
        reply.senderAddress = address;
        reply.text = peers::VideoConsoleDiscoveryPeer::replyXml ("Bench console", "PB-1", "1.2.3");
        s.session->getVideoConsoles().getDiscovery().applyReplies ({ reply });
        selected = DeviceUID { QuenlorDevices::parseIPv4 (address), DeviceKind::videoConsole };

        const auto shownAt = juce::Time::getMillisecondCounterHiRes();
        preview.active = true;

        if (! testsupport::runMessageLoopUntil ([&] { const std::scoped_lock sl (lock); return firstPaintAt > 0.0; },
                                                std::chrono::seconds (10)))
            return f;

        f.firstPictureMs = firstPaintAt - shownAt;

        {
            const std::scoped_lock sl (lock);
            latencies.clear();
        }

        const auto streamingThread = thread.getThreadId();
        const auto decodeStart = threadCpuMs (streamingThread);
        const auto renderStart = threadCpuMs ({ "OpenGL Renderer", "llvmpipe" });
        const auto framesStart = window.framesRendered();
        const auto start = juce::Time::getMillisecondCounterHiRes();

        testsupport::runMessageLoopFor (std::chrono::seconds (5));

        const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        const auto decodeCpu = threadCpuMs (streamingThread) - decodeStart;
        const auto renderCpu = threadCpuMs ({ "OpenGL Renderer", "llvmpipe" }) - renderStart;
        const auto frames = window.framesRendered() - framesStart;

        {
            const std::scoped_lock sl (lock);

            if (! latencies.empty())
            {
                std::sort (latencies.begin(), latencies.end());
                f.decodeToPaintMs = latencies[latencies.size() / 2];
            }
        }

        f.decodeCpuMsPerFrame = decodeCpu / (seconds * o.rate);
        f.renderCpuMsPerFrame = frames > 0 ? renderCpu / frames : 0.0;

        return f;
    }

    const Figures& figures()
    {
        static const Figures f = measure();
        return f;
    }
}

namespace previewbench
{
    void report (benchmark::State& state, double Figures::*figure, const char* whyNone)
    {
        if (! skippedWithoutDisplay (state))
            bench::reportFigure (state, figures().*figure, "ms", whyNone);
    }
}

static void preview_decode_to_paint_ms (benchmark::State& state)
{
    previewbench::report (state, &previewbench::Figures::decodeToPaintMs, "no picture reached the preview");
}
BENCHMARK (preview_decode_to_paint_ms)->Iterations (1);

static void preview_decode_cpu_ms_per_frame (benchmark::State& state)
{
    previewbench::report (state, &previewbench::Figures::decodeCpuMsPerFrame, "no picture reached the preview");
}
BENCHMARK (preview_decode_cpu_ms_per_frame)->Iterations (1);

static void preview_render_cpu_ms_per_frame (benchmark::State& state)
{
    previewbench::report (state, &previewbench::Figures::renderCpuMsPerFrame, "no frame was rendered");
}
BENCHMARK (preview_render_cpu_ms_per_frame)->Iterations (1);

static void preview_first_picture_ms (benchmark::State& state)
{
    previewbench::report (state, &previewbench::Figures::firstPictureMs, "no picture reached the preview");
}
BENCHMARK (preview_first_picture_ms)->Iterations (1);
