#include "ReportFigure.h"
#include "engine/session/VideoConsoleHandle.h"

#include "devices/videoconsole/osc/QuenlorOscRemoteControl.h"
#include "peers/ShowDocuments.h"
#include "support/LargePictures.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatch.h"
#include "support/VideoConsoleOnSshd.h"
#include "support/WorkCost.h"
#include "videoconsole/ui/kit/QuenlorLogo.h"

#include <juce_osc/juce_osc.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// What a console's outsized input costs the message thread: a show document of about 400 KB
// whose video input list holds 100,000 empty entries after the six real ones, one of about
// 320 KB whose list holds 10,000 well-formed ones after them, a show list of
// 20,000 shows sent as the console sends it (one message per show), and a logo of 16,000
// pixels square.
namespace
{
    struct ShowDocumentFigures
    {
        double ms = 0.0, mb = 0.0;
    };

    juce::String show400kb()
    {
        auto text = peers::ShowDocument::full().toText();
        const auto at = text.indexOf ("</VideoInputs>");
        return text.substring (0, at) + juce::String::repeatedString ("<s/>", 100000) + text.substring (at);
    }

    /** The full show with 10,000 video inputs after its six that could each be read into a
        record (every key an input needs, empty). */
    juce::String showWith10000SurplusInputs()
    {
        auto text = peers::ShowDocument::full().toText();
        const auto at = text.indexOf ("</VideoInputs>");
        return text.substring (0, at) + juce::String::repeatedString ("<s><name/><type/><key_mode/></s>", 10000) + text.substring (at);
    }

    /** The median of five applications of the document, and the most memory any of them took;
        nothing when it was not applied or the video inputs lost the six the document gives. */
    ShowDocumentFigures measureShowDocument (const juce::String& text)
    {
        QuenlorOscRemoteControl remote;
        const juce::OSCMessage message ("/show", text);
        std::vector<double> millis;
        ShowDocumentFigures figures;

        for (int i = 0; i < 5; ++i)
        {
            remote.showDocumentApplied = false;
            const auto cost = testsupport::measureWork ([&] { remote.handleOscMessage (message); });

            if (! remote.showDocumentApplied || remote.model.videoInputs[5].name.value != peers::ShowDocument::videoInputName (5))
                return {};

            millis.push_back (cost.milliseconds);
            figures.mb = std::max (figures.mb, cost.peakExtraMegabytes);
        }

        std::sort (millis.begin(), millis.end());
        figures.ms = millis[millis.size() / 2];
        return figures;
    }

    const ShowDocumentFigures& showDocumentFigures()
    {
        static const auto figures = measureShowDocument (show400kb());
        return figures;
    }
}

static void show_document_400kb_apply_ms (benchmark::State& state)
{
    bench::reportFigure (state, showDocumentFigures().ms, "ms", "the show document was not applied");
}
BENCHMARK (show_document_400kb_apply_ms)->Iterations (1);

static void show_document_400kb_peak_mb (benchmark::State& state)
{
    // A figure of 0 is a real one here (nothing beyond what the process held), so it is
    // reported at the smallest step the kernel counts.
    const auto& figures = showDocumentFigures();
    bench::reportFigure (state, figures.ms > 0.0 ? std::max (figures.mb, 1.0 / 256.0) : 0.0, "MB", "the show document was not applied");
}
BENCHMARK (show_document_400kb_peak_mb)->Iterations (1);

// The document's list of six video inputs followed by 10,000 more that are well-formed: the
// median of five applications of "/show", on the message thread as the console's reply comes.
static void settings_document_surplus_10000_ms (benchmark::State& state)
{
    bench::reportFigure (state, measureShowDocument (showWith10000SurplusInputs()).ms, "ms", "the show document was not applied with its six inputs");
}
BENCHMARK (settings_document_surplus_10000_ms)->Iterations (1);

// From the first of the 20,001 messages ("/showlist/clear", then one per show) to the model's
// show list holding all 20,000 lines: the routing of each message and the list's publication.
static void showlist_20000_apply_ms (benchmark::State& state)
{
    constexpr int shows = 20000;
    std::vector<juce::OSCMessage> burst { juce::OSCMessage ("/showlist/clear") };

    for (int i = 1; i <= shows; ++i)
        burst.emplace_back ("/showlist/" + juce::String (i), juce::String ("Show ") + juce::String (i), juce::String ("2024-05-01 10:00"),
                            juce::String ("1920x1080"), juce::String ("60"));

    std::vector<double> millis;

    for (int run = 0; run < 5; ++run)
    {
        QuenlorOscRemoteControl remote;
        const auto cost = testsupport::measureWork ([&] {
            for (const auto& m : burst)
                remote.handleOscMessage (m);

            testsupport::runMessageLoopUntil ([&] { return remote.model.showList.value.endsWith ("Show 20000(2024-05-01 10:00)[1920x1080][60]"); },
                                              std::chrono::milliseconds (60000));
        });

        if (! remote.model.showList.value.endsWith ("Show 20000(2024-05-01 10:00)[1920x1080][60]"))
            break;

        millis.push_back (cost.milliseconds);
    }

    std::sort (millis.begin(), millis.end());
    bench::reportFigure (state, millis.size() == 5 ? millis[2] : 0.0, "ms", "the show list never held every show");
}
BENCHMARK (showlist_20000_apply_ms)->Iterations (1);

// The longest the message thread is held while the console names a logo of 16,000 x 16,000
// pixels (a PNG of about 750 KB) and a 142-pixel view downloads and shows it: the median of
// five, each after a small logo was shown.
static void logo_16000px_message_thread_ms (benchmark::State& state)
{
    testsupport::VideoConsoleOnSshd v;
    const auto huge = testsupport::cachedBlankPng (16000, 16000);
    const auto small = testsupport::cachedBlankPng (120, 80);
    v.sshd.serve ("VlzShows/Default/logos/huge.png", huge);
    v.sshd.serve ("VlzShows/Default/logos/small.png", small);

    if (huge == juce::File() || small == juce::File() || ! v.link()
        || ! v.report ("/show/mediaPath", { juce::OSCArgument (v.sshd.getMediaFolder().getFullPathName()), juce::OSCArgument (1) },
                       [&] { return v.model().mediaPathState.get(); }))
    {
        state.SkipWithError ("the console did not come up on loopback");
        return;
    }

    Property<DeviceUID> device { noDeviceUID };
    QuenlorLogo logo (VideoConsoleHandle (*v.s.session, device));
    logo.setSize (142, 142);
    device = v.key;

    const auto show = [&] (const char* name, bool empty) {
        return v.report ("/show/logoFile", { juce::OSCArgument (name) }, [&] { return v.model().logoFile.get() == name; })
            && v.until ([&] { return logo.isShowingImage() && logo.getImageView().getImage().isNull() == empty; }, 30000);
    };

    std::vector<double> millis;

    for (int run = 0; run < 5; ++run)
    {
        if (! show ("small.png", false))
            break;

        testsupport::drainMessageLoop();
        testsupport::MessageThreadWatch watch;
        testsupport::drainMessageLoop();
        watch.reset();

        if (! show ("huge.png", true))
            break;

        testsupport::drainMessageLoop();
        millis.push_back (watch.longestWaitMs());
    }

    std::sort (millis.begin(), millis.end());
    bench::reportFigure (state, millis.size() == 5 ? millis[2] : 0.0, "ms", "the logo was not shown");
}
BENCHMARK (logo_16000px_message_thread_ms)->Iterations (1);
