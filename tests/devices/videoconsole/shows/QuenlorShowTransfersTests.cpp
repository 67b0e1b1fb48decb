#include "core/DeviceSelection.h"
#include "support/RecordingOscConnection.h"
#include "support/TempFolder.h"
#include "support/VideoConsoleOnSshd.h"
#include "support/WavFiles.h"
#include "devices/videoconsole/shows/QuenlorShowExporter.h"
#include "devices/videoconsole/shows/QuenlorShowImporter.h"
#include "engine/session/VideoConsoleSlots.h"

#include <juce_graphics/juce_graphics.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <sys/stat.h>

namespace showtransfers
{
    juce::MemoryBlock pngOf (int width, int height)
    {
        juce::Image image (juce::Image::RGB, width, height, true);
        image.clear (image.getBounds(), juce::Colours::teal);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    /** A linked console whose tree holds the show Studio (Studio.vlzx, its .md5, a clip, a
        picture and a logo), with the importer and the exporter on it and every message the
        console received after the link came up. */
    struct ShowConsole : testsupport::VideoConsoleOnSshd
    {
        explicit ShowConsole (FileLink fileLink = FileLink::direct) : VideoConsoleOnSshd (fileLink)
        {
            sshd.serve ("VlzShows/Studio.vlzx", juce::MemoryBlock ("<show/>", 7));
            sshd.serve ("VlzShows/Studio.md5", juce::MemoryBlock ("0123", 4));
            sshd.serve ("VlzShows/Default/clip.mp4", juce::MemoryBlock (4096, true));
            sshd.serve ("VlzShows/Default/still.png", pngOf (16, 9));
            sshd.serve ("VlzShows/Default/logos/logo.png", pngOf (32, 32));
        }

        /** Linked, the show reported, the listing in. */
        bool open()
        {
            return link() && report ("/show/showfile", { juce::OSCArgument ("Studio"), juce::OSCArgument (1) }, [this] { return model().showFile.get() == "Studio.vlzx"; })
                && report ("/show/name", { juce::OSCArgument ("Studio") }, [this] { return model().showName.get() == "Studio"; })
                && report ("/show/logoFile", { juce::OSCArgument ("logo.png") }, [this] { return model().logoFile.get() == "logo.png"; })
                && until ([this] { return client().items.size() >= 4; }) && forget() && (device = key, true);
        }

        bool forget()
        {
            console.nothingReceivedWithin (200);

            while (console.nextMessage (0))
                ;

            return true;
        }

        /** What the console received since the last call: show commands and transfer notices. */
        juce::StringArray sent (int quietMs = 300)
        {
            console.nothingReceivedWithin (quietMs);
            juce::StringArray out;

            while (auto r = console.nextMessage (0))
                if (r->address.startsWith ("/show/load") || r->address.endsWith ("porting"))
                    out.add (peers::SimulatedVideoConsole::describe (r->message));

            return out;
        }

        QuenlorShowConsoleLookup lookup()
        {
            return [this] (DeviceUID k) {
                return QuenlorShowConsole { s.session->getVideoConsoles().getDevice<QuenlorSFTPClient> (k), s.session->getVideoConsoles().findQuenlorInfo (k), s.session->getVideoConsoles().getOscConnection (k) };
            };
        }

        Property<DeviceUID> device { noDeviceUID };
        DeviceSelection selection { device, *s.session };
        testsupport::ScopedTempFolder local { "velmaro-show" };
    };

    /** The show console with a second console beside it, found and linked but without files
        of its own: the console the selection moves to. */
    struct TwoShowConsoles : ShowConsole
    {
        /** Both linked, the first one's show reported and selected. */
        bool openBoth()
        {
            if (! otherStarted || ! open())
                return false;

            const auto linked = linkAnother (other);
            otherKey = linked.value_or (noDeviceUID);
            return linked.has_value() && forget() && other.nothingReceivedWithin (200) && (otherSeen = other.receivedCount(), true);
        }

        /** What the second console received since it was opened. */
        juce::StringArray sentToOther (int quietMs = 300)
        {
            other.nothingReceivedWithin (quietMs);
            juce::StringArray out;
            const auto all = other.received();

            for (auto i = otherSeen; i < all.size(); ++i)
                out.add (peers::SimulatedVideoConsole::describe (all[i].message));

            return out;
        }

        peers::SimulatedVideoConsole other;
        const bool otherStarted = other.start();
        DeviceUID otherKey;
        size_t otherSeen = 0;
    };

    /** An importer or exporter on the console, with the results it gave. */
    template <typename Transfer>
    struct Watched
    {
        explicit Watched (ShowConsole& c) : transfer (c.lookup(), c.selection)
        {
            transfer.finished.connect ([this] (const juce::String& r) { results.add (r); });
        }

        Transfer transfer;
        juce::StringArray results;
    };
}

using showtransfers::pngOf;
using showtransfers::ShowConsole;

TEST (QuenlorShowExport, CopiesTheCurrentShowItsMediaAndLogoAndTellsTheConsole)
{
    ShowConsole c;
    ASSERT_TRUE (c.open());
    showtransfers::Watched<QuenlorShowExporter> watched (c);
    auto& exporter = watched.transfer;
    auto& results = watched.results;

    const auto into = c.local.file ("Studio_1");
    into.createDirectory();
    ASSERT_TRUE (exporter.exportShow (into.getFullPathName()));
    ASSERT_TRUE (c.until ([&] { return results.size() == 1; }, 30000));
    EXPECT_EQ (results[0], "");

    for (const auto* name : { "Studio.vlzx", "Studio.md5", "clip.mp4", "still.png", "logos/logo.png" })
        EXPECT_TRUE (into.getChildFile (name).existsAsFile()) << name;

    EXPECT_TRUE (into.getChildFile ("Studio.vlzx").hasIdenticalContentTo (c.sshd.getShowsFolder().getChildFile ("Studio.vlzx")));
    EXPECT_EQ (c.sent(), juce::StringArray ({ "/show/exporting i:1", "/show/exporting i:0" }));

    // A folder that held a show already: the copy is made, and the export says it failed.
    const auto taken = c.local.file ("Taken");
    taken.createDirectory();
    taken.getChildFile ("Other.vlzx").replaceWithText ("x");
    ASSERT_TRUE (exporter.exportShow (taken.getFullPathName()));
    ASSERT_TRUE (c.until ([&] { return results.size() == 2; }, 30000));
    EXPECT_EQ (results[1], "There was an error exporting the show.");
}

TEST (QuenlorShowExport, AnExportThatFailsOnTheWayLeavesNoShowFileAndNoPartOfAFileInTheFolder)
{
    ShowConsole c;
    ASSERT_TRUE (c.open());
    showtransfers::Watched<QuenlorShowExporter> watched (c);
    auto& exporter = watched.transfer;
    auto& results = watched.results;

    // The console cannot read one of the show's media.
    const auto unreadable = c.media ("still.png");
    ASSERT_EQ (::chmod (unreadable.getFullPathName().toRawUTF8(), 0), 0);
    const auto into = c.local.file ("Studio_1");
    into.createDirectory();
    ASSERT_TRUE (exporter.exportShow (into.getFullPathName()));
    ASSERT_TRUE (c.until ([&] { return results.size() == 1; }, 30000));
    ::chmod (unreadable.getFullPathName().toRawUTF8(), 0644);
    EXPECT_EQ (results[0], "There was an error exporting the show.");
    EXPECT_EQ (c.sent(), juce::StringArray ({ "/show/exporting i:1", "/show/exporting i:0" }));

    // The show file comes last: a folder without it is no show to import, and nothing in it is
    // a part of a file.
    EXPECT_FALSE (into.getChildFile ("Studio.vlzx").exists());
    EXPECT_FALSE (into.getChildFile ("Studio.md5").exists());
    EXPECT_FALSE (into.getChildFile ("still.png").exists());

    for (const auto& f : into.findChildFiles (juce::File::findFiles, true, "*"))
    {
        const auto relative = f.getRelativePathFrom (into);
        EXPECT_TRUE (f.hasIdenticalContentTo (c.media (relative))) << relative;
    }
}

TEST (QuenlorShowExport, MediaWhoseNamesHoldControlCharactersAreNamedAsNotExported)
{
    ShowConsole c;
    c.sshd.serve ("VlzShows/Default/bad\x01"
                  "clip.mp4",
                  juce::MemoryBlock (512, true));
    c.sshd.serve ("VlzShows/Default/del\x7f"
                  "still.png",
                  pngOf (8, 8));
    ASSERT_TRUE (c.open());
    ASSERT_TRUE (c.until ([&] { return c.client().items.size() >= 6; }));
    showtransfers::Watched<QuenlorShowExporter> watched (c);

    const auto into = c.local.file ("Studio_2");
    into.createDirectory();
    ASSERT_TRUE (watched.transfer.exportShow (into.getFullPathName()));
    ASSERT_TRUE (c.until ([&] { return watched.results.size() == 1; }, 30000));

    // The rest is exported; the user is told which files are not, their names shown safely.
    EXPECT_TRUE (watched.results[0].startsWith ("The show was exported without these media files")) << watched.results[0];
    EXPECT_TRUE (watched.results[0].contains ("bad?clip.mp4")) << watched.results[0];
    EXPECT_TRUE (watched.results[0].contains ("del?still.png")) << watched.results[0];

    for (const auto* name : { "Studio.vlzx", "Studio.md5", "clip.mp4", "still.png", "logos/logo.png" })
        EXPECT_TRUE (into.getChildFile (name).existsAsFile()) << name;

    EXPECT_EQ (into.findChildFiles (juce::File::findFiles, false).size(), 4) << "the show, its md5, the clip and the picture";
    EXPECT_EQ (c.sent(), juce::StringArray ({ "/show/exporting i:1", "/show/exporting i:0" }));
}

TEST (QuenlorShowExport, TableOfNamesAndClients)
{
    // A console name that reaches out of the folder names files inside it only.
    ShowConsole c;
    ASSERT_TRUE (c.open());
    ASSERT_TRUE (c.report ("/show/name", { juce::OSCArgument ("../x") }, [&] { return c.model().showName.get() == "../x"; }));
    showtransfers::Watched<QuenlorShowExporter> watched (c);
    auto& exporter = watched.transfer;
    auto& results = watched.results;

    const auto into = c.local.file ("out");
    into.createDirectory();
    ASSERT_TRUE (exporter.exportShow (into.getFullPathName()));
    ASSERT_TRUE (c.until ([&] { return results.size() == 1; }, 30000));
    EXPECT_EQ (results[0], "");
    EXPECT_TRUE (into.getChildFile ("___x.vlzx").existsAsFile());
    EXPECT_EQ (c.local.folder.findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1) << "nothing beside the export folder";

    // A client that is not linked: the export ends at once with the error, and says so.
    QuenlorSFTPClient idle { QuenlorSFTPClient::Options {} };
    QuenlorInfo model;
    model.showFile = "Studio.vlzx";
    model.showName = "Studio";
    testsupport::RecordingOscConnection link;
    Property<DeviceUID> other { c.key };
    DeviceSelection otherSelection { other, *c.s.session };
    QuenlorShowExporter offline ([&] (DeviceUID) { return QuenlorShowConsole { idle, model, link }; }, otherSelection);
    juce::StringArray offlineResults;
    offline.finished.connect ([&] (const juce::String& r) { offlineResults.add (r); });
    ASSERT_TRUE (offline.exportShow (c.local.file ("offline").getFullPathName()));
    ASSERT_TRUE (c.until ([&] { return offlineResults.size() == 1; }));
    EXPECT_EQ (offlineResults[0], "There was an error exporting the show.");
    ASSERT_EQ (link.sent.size(), 2u);
    EXPECT_EQ (peers::SimulatedVideoConsole::describe (link.sent[1]), "/show/exporting i:0");
    EXPECT_EQ (idle.getTaskCount(), 0);
}

TEST (QuenlorShowImport, RefusesAFolderWithoutExactlyOneShowBeforeTouchingTheConsole)
{
    ShowConsole c;
    ASSERT_TRUE (c.open());
    showtransfers::Watched<QuenlorShowImporter> watched (c);
    auto& importer = watched.transfer;
    auto& results = watched.results;

    const juce::StringArray none, two ({ "A.vlzx", "B.vlzx" }), upperCase ({ "A.VLZX" });

    for (const auto* files : { &none, &two, &upperCase })
    {
        const auto folder = c.local.file ("import" + juce::String (results.size()));
        folder.createDirectory();

        for (const auto& name : *files)
            folder.getChildFile (name).replaceWithText ("<show/>");

        importer.start (folder.getFullPathName());
        ASSERT_TRUE (c.until ([&] { return ! importer.isRunning(); }));
        EXPECT_EQ (results.strings.getLast(), "Invalid show folder") << files->joinIntoString (",");
        EXPECT_EQ (c.sent(), juce::StringArray ({ "/show/importing i:1", "/show/importing i:0" })) << files->joinIntoString (",");
    }

    EXPECT_TRUE (c.media ("clip.mp4").existsAsFile());
    EXPECT_TRUE (c.sshd.getShowsFolder().getChildFile ("Studio.vlzx").existsAsFile());
}

TEST (QuenlorShowImport, ReplacesTheConsolesShowAndLoadsTheImportedOne)
{
    ShowConsole c;
    ASSERT_TRUE (c.open());
    showtransfers::Watched<QuenlorShowImporter> watched (c);
    auto& importer = watched.transfer;
    auto& results = watched.results;

    const auto folder = c.local.file ("Tour");
    folder.getChildFile ("logos").createDirectory();
    const auto logo = pngOf (40, 40);
    folder.getChildFile ("logos/brand.png").replaceWithData (logo.getData(), logo.getSize());
    const auto picture = pngOf (64, 36);
    folder.getChildFile ("slide.png").replaceWithData (picture.getData(), picture.getSize());
    ASSERT_TRUE (testsupport::writeWav (
        folder.getChildFile ("jingle.wav"), 48000.0, 2, 4800, [] (int, juce::int64) { return 0.1f; }, 24));
    folder.getChildFile ("notes.txt").replaceWithText ("not media");
    folder.getChildFile ("Tour.vlzx").replaceWithText ("<show name=\"Tour\"/>");
    folder.getChildFile ("Tour.md5").replaceWithText ("abcd");

    importer.start (folder.getFullPathName());
    ASSERT_TRUE (c.until ([&] { return results.size() == 1; }, 30000));
    EXPECT_EQ (results[0], "");
    EXPECT_EQ (c.sent(), juce::StringArray ({ "/show/importing i:1", "/show/loaddefault", "/show/load s: s:Tour.vlzx" }));

    const auto shows = c.sshd.getShowsFolder();
    EXPECT_FALSE (shows.getChildFile ("Studio.vlzx").exists());
    EXPECT_FALSE (shows.getChildFile ("Studio.md5").exists());
    EXPECT_TRUE (shows.getChildFile ("Tour.vlzx").hasIdenticalContentTo (folder.getChildFile ("Tour.vlzx")));
    EXPECT_TRUE (shows.getChildFile ("Tour.md5").existsAsFile());
    EXPECT_FALSE (c.media ("clip.mp4").exists());
    EXPECT_FALSE (c.media ("still.png").exists());
    EXPECT_FALSE (c.media ("logos/logo.png").exists());
    EXPECT_TRUE (c.media ("logos/brand.png").existsAsFile());
    EXPECT_TRUE (c.media ("slide.png").hasIdenticalContentTo (folder.getChildFile ("slide.png")));
    EXPECT_TRUE (c.media ("jingle.wav").existsAsFile());
    EXPECT_FALSE (c.media ("notes.txt").exists());
}

TEST (QuenlorShowImport, ALinkCutOnTheWayLeavesTheConsolesShowFilesAndNoneOfTheImportedShow)
{
    ShowConsole c (ShowConsole::FileLink::throughRelay);
    ASSERT_TRUE (c.relay->isRunning());
    ASSERT_TRUE (c.open());
    showtransfers::Watched<QuenlorShowImporter> watched (c);
    auto& importer = watched.transfer;
    auto& results = watched.results;

    // The import's media go before its show file; a large one is cut half-way, after the
    // console's own media went.
    const auto folder = c.local.file ("Tour");
    folder.createDirectory();
    const auto longWav = folder.getChildFile ("long.wav");
    ASSERT_TRUE (testsupport::writeWav (
        longWav, 48000.0, 2, 48000 * 10, [] (int, juce::int64) { return 0.1f; }, 24));
    folder.getChildFile ("Tour.vlzx").replaceWithText ("<show name=\"Tour\"/>");
    folder.getChildFile ("Tour.md5").replaceWithText ("abcd");
    c.relay->cutAfterUpstreamBytes (1024 * 1024);

    importer.start (folder.getFullPathName());
    ASSERT_TRUE (c.until ([&] { return results.size() == 1; }, 60000));
    EXPECT_TRUE (c.relay->hasCut());
    EXPECT_EQ (results[0], QuenlorShowImporter::describeTaskError ({ longWav.getFullPathName(), {}, QuenlorSFTPClient::upload }, {}));
    EXPECT_EQ (c.sent(), juce::StringArray ({ "/show/importing i:1", "/show/loaddefault", "/show/importing i:0" }));

    // The console keeps a show to load: its own show files stay, and nothing of the imported
    // show is there under the show's name.
    const auto shows = c.sshd.getShowsFolder();
    EXPECT_EQ (shows.getChildFile ("Studio.vlzx").loadFileAsString(), "<show/>");
    EXPECT_TRUE (shows.getChildFile ("Studio.md5").existsAsFile());
    EXPECT_FALSE (shows.getChildFile ("Tour.vlzx").exists());
    EXPECT_FALSE (shows.getChildFile ("Tour.md5").exists());
    EXPECT_FALSE (c.media ("long.wav").exists());
}

TEST (QuenlorShowImport, TaskErrorsNameTheTaskAndItsPath)
{
    using SftpTask = QuenlorSFTPClient::Task;
    const juce::String prefix ("/srv/VlzShows/Default");

    const struct
    {
        SftpTask task;
        const char* text;
    } rows[] = {
        { { "C:\\show\\clip.mp4", prefix + "/clip.tmp", QuenlorSFTPClient::upload }, "Error  uploading media:\n C:\\show\\clip.mp4" },
        { { "/home/u/a.png", prefix + "/a.png", QuenlorSFTPClient::download }, "Error  downloading media:\n /a.png" },
        { { prefix + "/a.png", prefix + "/", QuenlorSFTPClient::remove }, "Error  deleting media:\n /a.png" },
        { { prefix + "/a.png", prefix + "/b.png", QuenlorSFTPClient::rename }, "Error  renaming media:\n /b.png" },
        { { {}, prefix + "/logos", QuenlorSFTPClient::createFolder }, "Error  creating remote folder:\n /logos" },
        { { {}, prefix + "/logos", QuenlorSFTPClient::removeFolder }, "Error  removing remote folder:\n /logos" },
        { { {}, {}, QuenlorSFTPClient::removeShowFiles }, "Error " },
    };

    for (const auto& row : rows)
        EXPECT_EQ (QuenlorShowImporter::describeTaskError (row.task, prefix), row.text) << row.task.type;
}

TEST (QuenlorShowImport, GoesOnWithItsConsoleAfterASwitchAndEndsOnlyWhenTheConsoleLeaves)
{
    showtransfers::TwoShowConsoles c;
    ASSERT_TRUE (c.openBoth());
    showtransfers::Watched<QuenlorShowImporter> watched (c);
    auto& importer = watched.transfer;
    auto& results = watched.results;

    const auto folder = c.local.file ("Tour");
    folder.createDirectory();
    folder.getChildFile ("Tour.vlzx").replaceWithText ("<show/>");

    // Selected away while the first console settles on its default show: the import goes on
    // there to its end, and nothing of it reaches the other console.
    importer.start (folder.getFullPathName());
    EXPECT_EQ (importer.getConsole(), c.key);
    ASSERT_TRUE (c.until ([&] { return c.console.storedValue ("/show/loaddefault").has_value(); }));
    c.device = c.otherKey;
    EXPECT_TRUE (results.isEmpty());
    ASSERT_TRUE (c.until ([&] { return results.size() == 1; }, 30000));
    EXPECT_EQ (results[0], "");
    EXPECT_EQ (c.sent(), juce::StringArray ({ "/show/importing i:1", "/show/loaddefault", "/show/load s: s:Tour.vlzx" }));
    EXPECT_TRUE (c.sshd.getShowsFolder().getChildFile ("Tour.vlzx").existsAsFile());
    EXPECT_FALSE (c.sshd.getShowsFolder().getChildFile ("Studio.vlzx").exists());
    EXPECT_TRUE (c.sentToOther().isEmpty()) << c.sentToOther().joinIntoString ("\n");
    EXPECT_TRUE (c.s.session->getVideoConsoles().getDevice<QuenlorSFTPClient> (c.otherKey).getQueuedTasks().empty());

    // The console goes while its import runs: it ends, saying what the console was left with.
    c.device = c.key;
    importer.start (folder.getFullPathName());
    const auto defaultLoads = [&c] {
        const auto all = c.console.received();
        return std::count_if (all.begin(), all.end(), [] (const auto& r) { return r.address == "/show/loaddefault"; });
    };
    ASSERT_TRUE (c.until ([&] { return defaultLoads() == 2; }));
    c.s.session->getVideoConsoles().getDiscovery().applyLiveHosts ({ c.other.getAddress() });
    ASSERT_TRUE (c.until ([&] { return results.size() == 2; }));
    EXPECT_TRUE (results[1].startsWith (QuenlorShowImporter::stoppedByLeaving)) << results[1];
    EXPECT_GT (results[1].length(), QuenlorShowImporter::stoppedByLeaving.length()) << "it says what the console was left with";
    EXPECT_TRUE (c.sentToOther().isEmpty());
}

TEST (QuenlorShowExport, GoesOnWithItsConsoleAfterASwitch)
{
    showtransfers::TwoShowConsoles c;
    ASSERT_TRUE (c.openBoth());
    showtransfers::Watched<QuenlorShowExporter> watched (c);
    auto& exporter = watched.transfer;
    auto& results = watched.results;

    const auto first = c.local.file ("Studio_1");
    first.createDirectory();
    ASSERT_TRUE (exporter.exportShow (first.getFullPathName()));
    EXPECT_EQ (exporter.getConsole(), c.key);
    c.device = c.otherKey;
    EXPECT_TRUE (exporter.isBusy());
    ASSERT_TRUE (c.until ([&] { return results.size() == 1; }, 30000));
    EXPECT_EQ (results[0], "");
    EXPECT_TRUE (first.getChildFile ("Studio.vlzx").existsAsFile());
    EXPECT_EQ (exporter.progress.get(), 1.0f);
    EXPECT_EQ (c.sent(), juce::StringArray ({ "/show/exporting i:1", "/show/exporting i:0" }));
    EXPECT_TRUE (c.sentToOther().isEmpty()) << c.sentToOther().joinIntoString ("\n");
    EXPECT_TRUE (c.s.session->getVideoConsoles().getDevice<QuenlorSFTPClient> (c.otherKey).getQueuedTasks().empty());
}

TEST (QuenlorShowTransfer, ABoundConsoleTakesBackOnlyTheTasksItQueuedAndNotYetStarted)
{
    // A client that never runs keeps everything queued.
    QuenlorSFTPClient client { QuenlorSFTPClient::Options {} };
    QuenlorInfo model;
    testsupport::RecordingOscConnection link;
    int results = 0;
    QuenlorBoundShowConsole bound ([&] (DeviceUID) { return QuenlorShowConsole { client, model, link }; },
                                   [&] (const QuenlorSFTPClient::Task&, bool) { ++results; });
    struct OneConsole : DevicePresence
    {
        std::vector<UID> getConnectedDeviceUIDs() const override { return { { 7, DeviceKind::videoConsole } }; }
    } presence;
    Property<DeviceUID> selected { { 7, DeviceKind::videoConsole } };
    DeviceSelection selection { selected, presence };

    const QuenlorSFTPClient::Task someoneElses { "/a.png", "/srv/a.png", QuenlorSFTPClient::upload };
    const QuenlorSFTPClient::Task ours { "/b.png", "/srv/b.png", QuenlorSFTPClient::upload };
    client.addTask (someoneElses);
    bound.bind (selection, {});
    ASSERT_EQ (bound.getKey(), selected.get());
    bound.queue ([&] (QuenlorSFTPClient& c) {
        c.addTask (ours);
        // The same task as another page's: only one of the two is this transfer's.
        c.addTask (someoneElses);
    });
    client.addTask (ours);

    bound.withdrawQueued();
    EXPECT_EQ (client.getQueuedTasks(), (std::vector<QuenlorSFTPClient::Task> { someoneElses, ours }));

    // Released, it reaches no console and takes nothing back.
    bound.queue ([&] (QuenlorSFTPClient& c) { c.addTask (ours); });
    bound.release();
    bound.withdrawQueued();
    EXPECT_EQ (client.getTaskCount(), 3);
    EXPECT_EQ (results, 0);
}
