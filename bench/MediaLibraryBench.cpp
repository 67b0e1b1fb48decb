#include "ReportFigure.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/media/MediaFilterPanel.h"
#include "videoconsole/ui/media/MediaLibraryPanel.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <vector>

namespace medialibrarybench
{
    constexpr int listedFiles = 500;

    /** A console's listing of 500 media files, each with a thumbnail of its own (fresh
        pictures, so that every row is new), and details for each from the console. */
    std::vector<QuenlorSFTPClient::Item> listing (QuenlorInfo& model)
    {
        static const char* const extensions[] { ".mp4", ".png", ".wav", ".jpg" };
        std::vector<QuenlorSFTPClient::Item> items;
        std::unordered_map<juce::String, juce::var> details;

        for (int i = 0; i < listedFiles; ++i)
        {
            const auto extension = juce::String (extensions[i % 4]);
            auto thumbnail = std::make_shared<juce::Image> (juce::Image::RGB, 160, 90, true);
            items.push_back ({ "clip " + juce::String (i), extension, std::move (thumbnail) });

            auto* object = new juce::DynamicObject();
            object->setProperty ("width", 1920);
            object->setProperty ("height", 1080);
            details[items.back().name + extension] = juce::var (object);
        }

        model.mediaMetaData.set (details);
        return items;
    }

    /** The library open on the session's stand-alone console (no slot holds it). */
    struct OpenLibrary
    {
        OpenLibrary()
        {
            s.start();
            panel = std::make_unique<MediaLibraryPanel> (VideoConsoleHandle (*s.session, device), dialogues, lastFolder);
            panel->setSize (230, 700);
            device.set (key);
            panel->active.set (true);
        }

        ~OpenLibrary()
        {
            client().items.clear();
            panel.reset();
        }

        QuenlorSFTPClient& client() { return s.session->getVideoConsoles().getDevice<QuenlorSFTPClient> (key); }
        QuenlorInfo& model() { return s.session->getVideoConsoles().findQuenlorInfo (key); }

        testsupport::SessionOnSimulatedBus s;
        const DeviceUID key { 0x7f000065, 32 };
        Property<DeviceUID> device { noDeviceUID };
        Property<juce::String> lastFolder;
        VLZephanDialogues dialogues;
        std::unique_ptr<MediaLibraryPanel> panel;
    };

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values[values.size() / 2];
    }
}

// The listing turned into rows: 500 new rows, their pictures, details and layout.
static void media_library_rebuild_ms (benchmark::State& state)
{
    medialibrarybench::OpenLibrary l;
    std::vector<double> millis;
    size_t rows = 0;

    for (int i = 0; i < 12; ++i)
    {
        l.client().items.clear();
        l.client().folderChanged();
        l.client().items = medialibrarybench::listing (l.model());

        const auto start = juce::Time::getMillisecondCounterHiRes();
        l.client().folderChanged();
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        rows = l.panel->getVisibleRows().size();

        if (i >= 2)
            millis.push_back (elapsed);
    }

    bench::reportFigure (state, rows == (size_t) medialibrarybench::listedFiles ? medialibrarybench::median (millis) : 0.0, "ms",
                         "the listing did not become rows");
}
BENCHMARK (media_library_rebuild_ms)->Iterations (1);

// One keystroke in the search field over the 500 rows: from the field's new text reaching the
// filter (the editor hands it on from its own message) to the rows shown and laid out.
static void media_filter_keystroke_us (benchmark::State& state)
{
    medialibrarybench::OpenLibrary l;
    l.client().items = medialibrarybench::listing (l.model());
    l.client().folderChanged();

    auto& filter = l.panel->getFilterPanel();
    const juce::String texts[] { "clip 1", "clip 12" };
    std::vector<double> micros;

    for (int i = 0; i < 210; ++i)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        filter.searchText.set (texts[i % 2]);
        const auto elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);

        if (i >= 10)
            micros.push_back (elapsed * 1.0e6);
    }

    const auto shown = l.panel->getVisibleRows().size();
    // "clip 12" matches clip 12 and clip 120 to 129.
    bench::reportFigure (state, shown == 11 ? medialibrarybench::median (micros) : 0.0, "us", "the search did not narrow the rows");
}
BENCHMARK (media_filter_keystroke_us)->Iterations (1);

// A card of 50,000 files listed at once: from the listing reaching the library to its rows
// made, bounded and laid out, with the note saying how many more were not shown.
static void media_listing_50000_ms (benchmark::State& state)
{
    constexpr int files = 50000;
    medialibrarybench::OpenLibrary l;
    std::vector<QuenlorSFTPClient::Item> items;
    items.reserve (files);
    static const char* const extensions[] { ".mp4", ".png", ".wav", ".jpg" };

    for (int i = 0; i < files; ++i)
        items.push_back ({ "clip " + juce::String (i), extensions[i % 4], std::make_shared<juce::Image>() });

    std::vector<double> millis;
    bool bounded = true;

    for (int i = 0; i < 7; ++i)
    {
        l.client().items.clear();
        l.client().folderChanged();
        l.client().items = items;

        const auto start = juce::Time::getMillisecondCounterHiRes();
        l.client().folderChanged();
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        bounded = bounded && l.panel->getVisibleRows().size() == MediaLibraryPanel::maxRows && l.panel->getNotShownNote().isVisible();

        if (i >= 2)
            millis.push_back (elapsed);
    }

    bench::reportFigure (state, bounded ? medialibrarybench::median (millis) : 0.0, "ms", "the listing was not bounded to the rows shown");
}
BENCHMARK (media_listing_50000_ms)->Iterations (1);
