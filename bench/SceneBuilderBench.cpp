// The scene builder window on a simulated video console in a slot: from the press that opens
// it to its first GL frame with the panels bound, and the frame time of an overlay corner drag
// over the streaming preview, with the media library and the pads watched for repaints.

#include "ReportFigure.h"
#include "core/DeviceSelection.h"
#include "peers/RtspSource.h"
#include "support/GLHostWindow.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/RepaintRecorder.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/media/MediaLibraryPanel.h"
#include "videoconsole/ui/sceneeditor/OverlayPanel.h"
#include "videoconsole/ui/sceneeditor/PadsPanel.h"
#include "videoconsole/ui/sceneeditor/VideoPanel.h"
#include "videoconsole/ui/transform/TransformEditor.h"
#include "videoconsole/ui/transform/TransformScaler.h"
#include "videoconsole/ui/windows/VLZephanSceneBuilderComponent.h"
#include "videoconsole/ui/windows/VLZephanSceneBuilderWindow.h"
#include "videoconsole/ui/windows/WindowSettingsRig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace scenebuilderbench
{
    /** The window as its settings page holds it (built once, kept off the desktop), on a
        console in a slot. */
    struct WindowOnConsole
    {
        WindowOnConsole() { window = std::make_unique<VLZephanSceneBuilderWindow> (c.session(), selection, *rig.settings, dim, busy); }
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
            // painting waits for the message thread.
            while (content().getFramesBegun() < from + 2)
            {
                if (juce::Time::getMillisecondCounterHiRes() > deadline)
                    return -1.0;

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
