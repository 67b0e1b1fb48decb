#include "devices/videoconsole/shows/SftpClientHarness.h"
#include "support/FileEvents.h"
#include "support/LogLines.h"
#include "support/Pixels.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/MessageThreadWatch.h"

#include <juce_graphics/juce_graphics.h>
#include <gtest/gtest.h>

#include <set>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <set>

using Task = QuenlorSFTPClient::Task;
using Item = QuenlorSFTPClient::Item;

namespace
{
    juce::MemoryBlock bytes (const juce::String& text)
    {
        return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    juce::MemoryBlock pngOfSize (int w, int h)
    {
        juce::Image image (juce::Image::RGB, w, h, true);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    // A file whose length is all there is to it: made at once, read as zeros.
    juce::File sparseFile (peers::LoopbackSshd& sshd, const juce::String& relativePath, juce::int64 size)
    {
        auto f = sshd.serve (relativePath, juce::MemoryBlock (1, true));
        ::truncate (f.getFullPathName().toRawUTF8(), size);
        return f;
    }

    // Different bytes everywhere, so that a block written twice, out of order or at the wrong
    // place shows.
    juce::MemoryBlock noise (size_t size, juce::int64 seed)
    {
        juce::MemoryBlock block (size);
        juce::Random (seed).fillBitsRandomly (block.getData(), block.getSize());
        return block;
    }

    // A large file made at once: mostly a hole, with different bytes at the start of every MiB,
    // so that a part missing, out of place or written twice shows.
    juce::File markedSparseFile (peers::LoopbackSshd& sshd, const juce::String& relativePath, juce::int64 size)
    {
        auto f = sparseFile (sshd, relativePath, size);
        juce::FileOutputStream out (f);

        for (juce::int64 at = 0; at < size; at += 1024 * 1024)
        {
            const auto marker = noise (65536, at + 1);
            out.setPosition (at);
            out.write (marker.getData(), marker.getSize());
        }

        return f;
    }

    juce::String describe (const std::vector<Item>& items)
    {
        juce::StringArray out;

        for (const auto& i : items)
            out.add ("[" + i.name + "|" + i.extension + "]");

        out.sort (false);
        return out.joinIntoString (" ");
    }
}

//==============================================================================
TEST (QuenlorSFTPListing, LongEntriesGiveNamesAndExtensions)
{
    struct Case
    {
        const char* line;
        std::optional<std::pair<const char*, const char*>> item;
    };

    const Case cases[] {
        { "-rw-r--r--    1 nobody   nogroup    1024 Dec 17 02:26 clip.mp4", { { "clip", ".mp4" } } },
        { "-rw-r--r--    1 nobody   nogroup    1024 Dec 17  2023 archive.tar.gz", { { "archive.tar", ".gz" } } },
        { "-rw-r--r--    1 nobody   nogroup    1024 Dec 17 02:26 my  clip.mp4", { { "my  clip", ".mp4" } } },
        { "-rw-r--r--    1 nobody   nogroup    1024 Dec 17 02:26    padded.wav  ", { { "padded", ".wav" } } },
        { "-rw-r--r--    1 nobody   nogroup    1024 Dec 17 02:26 README", { { "", "README" } } },
        { "-rw-r--r--    1 nobody   nogroup    1024 Dec 17 02:26 .hidden", { { "", ".hidden" } } },
        { "drwxr-xr-x    2 nobody   nogroup    4096 Dec 17 02:26 logos", { { "logos", "" } } },
        { "drwxr-xr-x    2 nobody   nogroup    4096 Dec 17 02:26 my.folder", { { "my.folder", "" } } },
        { "drwxr-xr-x    2 nobody   nogroup    4096 Dec 17 02:26 .", std::nullopt },
        { "drwxr-xr-x    2 nobody   nogroup    4096 Dec 17 02:26 ..", std::nullopt },
        { "-rw-r--r--    1 nobody   nogroup    4096 Dec 17 02:26 ._clip.mp4", std::nullopt },
        // A server's long entry is text it chose: a name that is not one path component
        // would reach outside the folder, locally or on the console.
        { "-rw-r--r--    1 nobody   nogroup    4096 Dec 17 02:26 ../x", std::nullopt },
        { "-rw-r--r--    1 nobody   nogroup    4096 Dec 17 02:26 a/../../etc/passwd", std::nullopt },
        { "-rw-r--r--    1 nobody   nogroup    4096 Dec 17 02:26 ", std::nullopt },
        { "-rw-r--r--", std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        const auto item = QuenlorSFTPClient::parseListingEntry (c.line);
        ASSERT_EQ (item.has_value(), c.item.has_value());

        if (item)
        {
            EXPECT_EQ (item->name, c.item->first);
            EXPECT_EQ (item->extension, c.item->second);
            EXPECT_EQ (item->thumbnail, nullptr);
        }
    }
}

TEST (QuenlorSFTPListing, UniqueNamesCountUpFromOne)
{
    const std::vector<Item> listing { { "a", ".mp4", {} }, { "a (1)", ".mp4", {} }, { "b", ".wav", {} }, { "c", "", {} } };

    EXPECT_EQ (QuenlorSFTPClient::makeUniqueName (listing, "new", ".mp4"), "new.mp4");
    EXPECT_EQ (QuenlorSFTPClient::makeUniqueName (listing, "a", ".mp4"), "a (2).mp4");
    EXPECT_EQ (QuenlorSFTPClient::makeUniqueName (listing, "b", ".mp4"), "b.mp4");   // another extension
    EXPECT_EQ (QuenlorSFTPClient::makeUniqueName (listing, "b", ".WAV"), "b.WAV");   // exact comparison
    EXPECT_EQ (QuenlorSFTPClient::makeUniqueName (listing, "c", ""), "c (1)");
}

TEST (QuenlorSFTPListing, RealFolderIsListedOnceASecondAndAnEqualListingIsQuiet)
{
    SftpClientHarness h;
    ASSERT_TRUE (h.sshd.isRunning());

    for (const auto* name : { "clip.mp4", "my  clip.mp4", "README", "._clip.mp4", "voice.wav" })
        h.sshd.serve (juce::String ("VlzShows/Default/") + name, bytes ("x"));

    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return h.client->items.size() == 6; }));

    EXPECT_EQ (describe (h.client->items), "[clip|.mp4] [logos|] [my  clip|.mp4] [thumbnail|] [voice|.wav] [|README]");
    EXPECT_EQ (h.folderChanges, 1);

    // Two more cycles see the same folder: nothing more is said.
    testsupport::runMessageLoopFor (std::chrono::milliseconds (2200));
    EXPECT_EQ (h.folderChanges, 1);

    // A listing taken before the folder changed is dropped; the new folder's follows.
    h.client->folder = h.sshd.getShowsFolder().getFullPathName();
    ASSERT_TRUE (h.waitFor ([&] { return describe (h.client->items) == "[Default|]"; }));
    EXPECT_EQ (h.folderChanges, 2);
    EXPECT_TRUE (h.events.empty());
}

// A card with many files, one of whose names passes what a listed name may be: that entry
// alone is left out, with a log line, and so are the entries past the listing's bound, counted.
TEST (QuenlorSFTPListing, ManyFilesAreListedUpToTheBoundAndANameTooLongIsSkippedAlone)
{
    struct Case
    {
        int bound;
        size_t listed;
        int leftOut;
    };

    constexpr int files = 300;
    // 300 files, "logos" and "thumbnail"; the long name is never among them.
    for (const auto& c : { Case { 10000, files + 2, 0 }, Case { 100, 100, files + 2 - 100 } })
    {
        testsupport::LogLines log;
        // The console's names may be 511 bytes; this server's file system keeps at most 255,
        // so the test takes a shorter limit and a name past it.
        SftpClientHarness h ([&c] (QuenlorSFTPClient::Options& o) {
            o.maxListedEntries = c.bound;
            o.longestListedEntry = 200;
        });
        ASSERT_TRUE (h.sshd.isRunning());

        for (int i = 0; i < files; ++i)
            h.sshd.serve ("VlzShows/Default/clip " + juce::String (i) + ".wav", bytes ("x"));

        const auto longName = juce::String::repeatedString ("n", 230) + ".wav";
        h.sshd.serve ("VlzShows/Default/" + longName, bytes ("x"));

        h.start();
        ASSERT_TRUE (h.waitFor ([&] { return h.client->items.size() == c.listed; }, 60000)) << h.client->items.size();
        EXPECT_EQ (h.client->itemsLeftOut, c.leftOut);

        if (c.leftOut == 0)
        {
            std::set<juce::String> names;

            for (const auto& item : h.client->items)
                names.insert (item.name + item.extension);

            EXPECT_EQ (names.count ("clip 0.wav"), 1u);
            EXPECT_EQ (names.count ("clip " + juce::String (files - 1) + ".wav"), 1u);
            EXPECT_EQ (names.count (longName), 0u);
            EXPECT_EQ (names.size(), (size_t) files + 2);
        }

        EXPECT_TRUE (log.text().contains ("1 entries of " + h.mediaFolder() + "/ were skipped, their names pass 200 bytes")) << log.text();
        EXPECT_EQ (log.text().contains ("entries beyond the"), c.leftOut > 0) << log.text();
        h.stop();
    }
}

//==============================================================================
TEST (QuenlorSFTPQueue, LastQueuedRunsFirstOncePerListing)
{
    SftpClientHarness h;

    for (const auto* name : { "A", "B", "C" })
        h.client->addTask ({ {}, h.remote (name), QuenlorSFTPClient::createFolder });

    EXPECT_EQ (h.client->getTaskCount(), 3);
    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 3; }));

    EXPECT_EQ (h.journal().joinIntoString (","), "started C,succeeded C,started B,succeeded B,started A,succeeded A");
    EXPECT_EQ (h.client->currentTask.secondPath, h.remote ("A"));

    for (const auto* name : { "A", "B", "C" })
        EXPECT_TRUE (h.sshd.getMediaFolder().getChildFile (name).isDirectory()) << name;
}

TEST (QuenlorSFTPQueue, FailedTaskEmptiesTheQueueAndEachDroppedTaskIsToldFailedWithItsOwnReason)
{
    SftpClientHarness h;
    const auto logos = h.sshd.getMediaFolder().getChildFile ("logos");
    testsupport::FileEvents events;
    ASSERT_TRUE (events.watch (logos, IN_OPEN | IN_CLOSE));   // closes keep the opens apart

    // The logo is not there: each attempt lists "logos" and gives up.
    const auto a = h.client->addTask ({ {}, h.remote ("A"), QuenlorSFTPClient::createFolder });
    const auto b = h.client->addTask ({ {}, h.remote ("B"), QuenlorSFTPClient::createFolder });
    const auto logo = h.client->addTask ({ h.local ("logo.png").getFullPathName(), h.remote ("logos/logo.png"), QuenlorSFTPClient::downloadIfListed });
    const auto c = h.client->addTask ({ {}, h.remote ("C"), QuenlorSFTPClient::createFolder });
    EXPECT_NE (a, 0u);
    EXPECT_EQ ((std::set<std::uint64_t> { a, b, logo, c }).size(), 4u) << "every task has an id of its own";

    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 4; }));
    EXPECT_EQ (h.client->getTaskCount(), 0);

    // The dropped ones are told in the order they would have run, each with its own reason.
    EXPECT_EQ (h.journal().joinIntoString (","), "started C,succeeded C,started logo.png,failed logo.png,failed B,failed A");
    const std::vector<std::uint64_t> ids { c, c, logo, logo, b, a };
    ASSERT_EQ (h.events.size(), ids.size());

    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ (h.events[i].task.id, ids[i]) << i;

    EXPECT_NE (h.events[3].task.failure, QuenlorSFTPClient::notStarted);
    EXPECT_FALSE (h.events[3].task.failure.isEmpty());
    EXPECT_EQ (h.events[4].task.failure, QuenlorSFTPClient::notStarted);
    EXPECT_EQ (h.events[5].task.failure, QuenlorSFTPClient::notStarted);
    EXPECT_EQ (h.client->lastFailure, QuenlorSFTPClient::notStarted);

    // Nothing else runs: an empty queue starts no task and signals nothing.
    testsupport::runMessageLoopFor (std::chrono::milliseconds (2200));
    EXPECT_EQ (h.events.size(), ids.size());
    EXPECT_FALSE (h.sshd.getMediaFolder().getChildFile ("A").exists());
    EXPECT_FALSE (h.sshd.getMediaFolder().getChildFile ("B").exists());
    EXPECT_FALSE (h.local ("logo.png").exists());

    // Three attempts, no more.
    EXPECT_EQ (events.count (logos, IN_OPEN), 3);
}

TEST (QuenlorSFTPQueue, FolderTasksRenameAndShowFileRemovalWorkOnTheConsoleTree)
{
    SftpClientHarness h;
    h.sshd.serve ("VlzShows/Default/logos/old.png", bytes ("old"));
    h.sshd.serve ("VlzShows/Default/logos/older.jpg", bytes ("older"));
    h.sshd.serve ("VlzShows/Default/intro.mp4", bytes ("intro"));

    for (const auto* name : { "Show.vlzx", "Show.md5", "Show.vlzx.bak", "keep.txt" })
        h.sshd.serve (juce::String ("VlzShows/") + name, bytes (name));

    // Run in the reverse order of queueing.
    h.client->addTask ({ {}, {}, QuenlorSFTPClient::removeShowFiles });
    h.client->addTask ({ h.remote ("intro.mp4"), h.remote ("./intro (1).mp4"), QuenlorSFTPClient::rename });
    h.client->addTask ({ {}, h.remote ("logos"), QuenlorSFTPClient::removeFolder });

    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 3; }));
    EXPECT_EQ (h.count ("succeeded"), 3);

    const auto media = h.sshd.getMediaFolder();
    EXPECT_FALSE (media.getChildFile ("logos").exists());
    EXPECT_EQ (media.getChildFile ("intro (1).mp4").loadFileAsString(), "intro");
    EXPECT_FALSE (media.getChildFile ("intro.mp4").exists());

    juce::StringArray left;

    for (const auto& f : h.sshd.getShowsFolder().findChildFiles (juce::File::findFiles, false))
        left.add (f.getFileName());

    EXPECT_EQ (left.joinIntoString (","), "keep.txt");
}

TEST (QuenlorSFTPQueue, LogArchivesComeFromTheBaseFolderIntoTheChosenFolderUnderTheirOwnNames)
{
    SftpClientHarness h;
    const auto chosen = h.sshd.getLocalFolder().getChildFile ("my logs\\ (1)");
    ASSERT_TRUE (chosen.createDirectory());

    // Crash logs first, as the information page asks for them; without a folder nothing.
    h.client->queueLogsDownload (chosen);
    h.client->queueNormalLogsDownload (chosen);
    h.client->queueLogsDownload (juce::File());
    EXPECT_EQ (h.client->getTaskCount(), 2);

    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 2; }));

    // Pushed in the reverse order of running: the later request runs first.
    EXPECT_EQ (h.journal().joinIntoString (","),
               "started normal_logs.tar.gz,succeeded normal_logs.tar.gz,started logs.tar.gz,succeeded logs.tar.gz");
    EXPECT_EQ (h.events[0].task.firstPath, chosen.getChildFile ("normal_logs.tar.gz").getFullPathName());
    EXPECT_EQ (h.events[0].task.secondPath, h.sshd.getRoot().getFullPathName() + "/normal_logs.tar.gz");
    EXPECT_EQ (h.events[0].task.type, QuenlorSFTPClient::download);

    EXPECT_TRUE (chosen.getChildFile ("logs.tar.gz").hasIdenticalContentTo (h.sshd.getLogArchive()));
    EXPECT_TRUE (chosen.getChildFile ("normal_logs.tar.gz").hasIdenticalContentTo (h.sshd.getNormalLogArchive()));
    EXPECT_EQ (chosen.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

//==============================================================================
TEST (QuenlorSFTPTransfer, UploadBesideAnExistingClipArrivesNumberedByWayOfTmp)
{
    SftpClientHarness h;
    h.sshd.serve ("VlzShows/Default/clip.mp4", bytes ("console's clip"));
    h.sshd.serve ("VlzShows/Default/logos/logo.png", bytes ("old logo"));

    const auto clip = h.local ("clip.mp4");
    clip.replaceWithText ("new clip");
    const auto logo = h.local ("logo.png");
    logo.replaceWithText ("new logo");
    const auto empty = h.local ("empty.wav");
    empty.create();

    testsupport::FileEvents events;
    ASSERT_TRUE (events.watch (h.sshd.getMediaFolder(), IN_CREATE | IN_MOVED_TO));

    h.client->addTask ({ empty.getFullPathName(), h.remote ("empty.tmp"), QuenlorSFTPClient::upload });
    h.client->addTask ({ logo.getFullPathName(), h.remote ("logos/logo.png"), QuenlorSFTPClient::upload });
    h.client->addTask ({ clip.getFullPathName(), h.remote ("clip.tmp"), QuenlorSFTPClient::upload });

    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 3; }));
    EXPECT_EQ (h.count ("succeeded"), 3);

    const auto media = h.sshd.getMediaFolder();
    EXPECT_EQ (media.getChildFile ("clip.mp4").loadFileAsString(), "console's clip");
    EXPECT_EQ (media.getChildFile ("clip (1).mp4").loadFileAsString(), "new clip");
    EXPECT_FALSE (media.getChildFile ("clip (1).tmp").exists());

    // Written under ".tmp", then given its name: it never shows as a half-written clip.
    EXPECT_EQ (events.names (IN_CREATE | IN_MOVED_TO).joinIntoString (","), "clip (1).tmp,clip (1).mp4,empty.tmp,empty.wav");

    // "logos" keeps the name and replaces the file.
    EXPECT_EQ (media.getChildFile ("logos/logo.png").loadFileAsString(), "new logo");
    EXPECT_EQ (media.getChildFile ("logos").getNumberOfChildFiles (juce::File::findFiles), 1);

    // An empty file is done, not 0 of 0.
    EXPECT_TRUE (media.getChildFile ("empty.wav").existsAsFile());
    EXPECT_EQ (h.progressSeen.back(), 1.0f);
}

TEST (QuenlorSFTPTransfer, QueuedUploadTakesAFreeNameWithALowerCaseExtension)
{
    SftpClientHarness h;
    h.sshd.serve ("VlzShows/Default/update.swu", bytes ("installed"));

    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return h.client->items.size() == 3; }));

    const auto archive = h.local ("update.SWU");
    archive.replaceWithText ("next");
    h.client->queueUpload (archive.getFullPathName());
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 1; }));

    EXPECT_EQ (h.events.back().task.secondPath, h.remote ("update (1).swu"));
    EXPECT_EQ (h.count ("succeeded"), 1);
    EXPECT_EQ (h.sshd.getMediaFolder().getChildFile ("update (1).swu").loadFileAsString(), "next");
    EXPECT_EQ (h.sshd.getMediaFolder().getChildFile ("update.swu").loadFileAsString(), "installed");
}

TEST (QuenlorSFTPTransfer, AnUploadQueuedBeforeTheFirstListingReportsTheNameItWasWrittenUnder)
{
    SftpClientHarness h;
    h.sshd.serve ("VlzShows/Default/update.swu", bytes ("installed"));

    // Queued while the client has listed nothing yet: the free name is only known once the
    // worker lists the folder.
    const auto archive = h.local ("update.swu");
    archive.replaceWithText ("next");
    h.client->queueUpload (archive.getFullPathName());
    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 1; }));

    EXPECT_EQ (h.count ("succeeded"), 1);
    EXPECT_EQ (h.events.back().task.secondPath, h.remote ("update (1).swu"));
    EXPECT_EQ (h.sshd.getMediaFolder().getChildFile ("update (1).swu").loadFileAsString(), "next");
    EXPECT_EQ (h.sshd.getMediaFolder().getChildFile ("update.swu").loadFileAsString(), "installed");
}

TEST (QuenlorSFTPTransfer, DownloadBesideAnExistingLocalFileWritesANumberedSibling)
{
    SftpClientHarness h;
    const auto served = h.sshd.serve ("VlzShows/Default/clip.mp4", juce::MemoryBlock (300000, true));
    h.sshd.serve ("VlzShows/Default/logos/logo.png", bytes ("logo"));

    const auto existing = h.local ("clip.mp4");
    existing.replaceWithText ("mine");

    h.client->addTask ({ h.local ("absent-logo.png").getFullPathName(), h.remote ("logos/absent.png"),
                         QuenlorSFTPClient::downloadIfListed });
    h.client->addTask ({ h.local ("logo.png").getFullPathName(), h.remote ("logos/logo.png"), QuenlorSFTPClient::downloadIfListed });
    h.client->addTask ({ existing.getFullPathName(), h.remote ("clip.mp4"), QuenlorSFTPClient::download });

    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 3; }));

    EXPECT_EQ (existing.loadFileAsString(), "mine");
    EXPECT_TRUE (h.local ("clip(2).mp4").hasIdenticalContentTo (served));
    EXPECT_EQ (h.local ("logo.png").loadFileAsString(), "logo");
    EXPECT_FALSE (h.local ("absent-logo.png").exists());

    // The logo found in "logos" is reported as the download it became; the absent one fails.
    ASSERT_EQ (h.events.size(), 6u);
    EXPECT_EQ (h.events[3].kind, "succeeded");
    EXPECT_EQ (h.events[3].task.type, QuenlorSFTPClient::download);
    EXPECT_EQ (h.events[5].kind, "failed");
    EXPECT_EQ (h.events[5].task.type, QuenlorSFTPClient::downloadIfListed);

    EXPECT_TRUE (std::find (h.progressSeen.begin(), h.progressSeen.end(), -1.0f) != h.progressSeen.end());
}

TEST (QuenlorSFTPTransfer, DownloadsArriveByteForByteWhateverTheirSize)
{
    SftpClientHarness h;

    // Empty, one byte, less than one read, several reads with a short last one, and enough for
    // many reads ahead on the wire.
    const std::vector<size_t> sizes { 0, 1, 70000, 3 * 512 * 1024 + 12345, 48 * 1024 * 1024 + 777 };
    std::vector<juce::File> served;

    for (size_t i = 0; i < sizes.size(); ++i)
    {
        const auto name = "part" + juce::String ((int) i) + ".bin";
        const auto path = "VlzShows/Default/" + name;

        // (Given no bytes, the peer would delete the file rather than write it.)
        served.push_back (sizes[i] == 0 ? sparseFile (h.sshd, path, 0) : h.sshd.serve (path, noise (sizes[i], (juce::int64) i + 1)));
        h.client->addTask ({ h.local (name).getFullPathName(), h.remote (name), QuenlorSFTPClient::download });
    }

    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == (int) sizes.size(); }, 30000));
    EXPECT_EQ (h.count ("succeeded"), (int) sizes.size());

    for (size_t i = 0; i < sizes.size(); ++i)
    {
        const auto local = h.local ("part" + juce::String ((int) i) + ".bin");
        EXPECT_EQ (local.getSize(), (juce::int64) sizes[i]) << i;
        EXPECT_TRUE (local.hasIdenticalContentTo (served[i])) << i;
    }
}

TEST (QuenlorSFTPTransfer, UploadsArriveByteForByteWhateverTheirSizeAndALargeOneOverBothConnections)
{
    SftpClientHarness h ({}, SftpClientHarness::Link::throughRelay);

    // One byte, less than one read, several reads with a short last one, just past what stays
    // on the wire, and enough for pieces over both connections with a short last piece.
    const std::vector<size_t> sizes { 1, 70000, 3 * 102400 + 5, 2 * 1024 * 1024 + 1, 40 * 1024 * 1024 + 12345 };
    std::vector<juce::File> sources;

    for (size_t i = 0; i < sizes.size(); ++i)
    {
        const auto name = "part" + juce::String ((int) i) + ".bin";
        const auto local = h.local (name);
        const auto content = noise (sizes[i], (juce::int64) i + 1);
        local.replaceWithData (content.getData(), content.getSize());
        sources.push_back (local);
        h.client->addTask ({ local.getFullPathName(), h.remote (name), QuenlorSFTPClient::upload });
    }

    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == (int) sizes.size(); }, 60000));
    EXPECT_EQ (h.count ("succeeded"), (int) sizes.size());

    for (size_t i = 0; i < sizes.size(); ++i)
    {
        const auto served = h.sshd.getMediaFolder().getChildFile ("part" + juce::String ((int) i) + ".bin");
        EXPECT_EQ (served.getSize(), (juce::int64) sizes[i]) << i;
        EXPECT_TRUE (served.hasIdenticalContentTo (sources[i])) << i;
    }

    EXPECT_EQ (h.relay->countConnectionsThatCarried (8 * 1024 * 1024, true), 2);
    EXPECT_EQ (h.progressSeen.back(), 1.0f);
}

TEST (QuenlorSFTPTransfer, LargeUploadLosingTheThumbnailConnectionStillArrivesWhole)
{
    SftpClientHarness h;
    const auto source = h.local ("big.bin");
    const auto content = noise (128 * 1024 * 1024, 9);
    source.replaceWithData (content.getData(), content.getSize());
    const auto written = h.sshd.getMediaFolder().getChildFile ("big.bin.tmp");

    testsupport::FileEvents events;
    ASSERT_TRUE (events.watch (h.sshd.getMediaFolder(), IN_CREATE));

    // Both connections are up once the first listing has come.
    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return ! h.client->items.empty(); }));

    h.client->addTask ({ source.getFullPathName(), h.remote ("big.bin"), QuenlorSFTPClient::upload });
    ASSERT_TRUE (h.waitFor ([&] { return written.getSize() > 0; }));
    ASSERT_EQ (h.finished(), 0);

    // The thumbnail connection came last: what it had still to send goes over the other one.
    ASSERT_TRUE (h.sshd.killNewestConnection());

    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 1; }, 60000));
    EXPECT_EQ (h.count ("succeeded"), 1);

    // In the one attempt: the file was made once.
    EXPECT_EQ (events.count (written, IN_CREATE), 1);
    EXPECT_TRUE (h.sshd.getMediaFolder().getChildFile ("big.bin").hasIdenticalContentTo (source));
}

TEST (QuenlorSFTPTransfer, LocalWriteFailingMidDownloadFailsTheTaskAndLeavesNoPartialFile)
{
    SftpClientHarness h;
    h.sshd.serve ("VlzShows/Default/clip.mp4", noise (8 * 1024 * 1024, 7));

    // The disk refuses everything past 2 MiB of a file, as a full one would.
    const auto oldHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit oldLimit {};
    ::getrlimit (RLIMIT_FSIZE, &oldLimit);
    rlimit limit = oldLimit;
    limit.rlim_cur = 2 * 1024 * 1024;
    ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &limit), 0);

    h.client->addTask ({ h.local ("clip.mp4").getFullPathName(), h.remote ("clip.mp4"), QuenlorSFTPClient::download });
    h.start();
    const bool finished = h.waitFor ([&] { return h.finished() == 1; });

    h.stop();
    ::setrlimit (RLIMIT_FSIZE, &oldLimit);
    std::signal (SIGXFSZ, oldHandler);

    ASSERT_TRUE (finished);
    EXPECT_EQ (h.count ("failed"), 1);
    EXPECT_EQ (h.sshd.getLocalFolder().getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST (QuenlorSFTPTransfer, LargeDownloadLosingTheThumbnailConnectionStillArrivesWhole)
{
    SftpClientHarness h;
    const auto served = markedSparseFile (h.sshd, "VlzShows/Default/big.bin", 256LL * 1024 * 1024);
    const auto target = h.local ("big.bin");

    // Both connections are up once the first listing has come.
    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return ! h.client->items.empty(); }));

    h.client->addTask ({ target.getFullPathName(), h.remote ("big.bin"), QuenlorSFTPClient::download });
    ASSERT_TRUE (h.waitFor ([&] { return target.getSize() > 0; }));
    ASSERT_EQ (h.finished(), 0);

    // The thumbnail connection came last: what it had still to bring comes over the other one.
    ASSERT_TRUE (h.sshd.killNewestConnection());

    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 1; }, 60000));
    EXPECT_EQ (h.count ("succeeded"), 1);

    // In the one attempt: the task was not started over (each attempt says -1 again).
    EXPECT_EQ (std::count (h.progressSeen.begin(), h.progressSeen.end(), -1.0f), 1);
    EXPECT_EQ (target.getSize(), served.getSize());
    EXPECT_TRUE (target.hasIdenticalContentTo (served));
}

TEST (QuenlorSFTPTransfer, AThumbnailConnectionTheServerClosedIsReopenedBeforeTheNextLargeDownload)
{
    SftpClientHarness h ({}, SftpClientHarness::Link::throughRelay);
    const auto served = markedSparseFile (h.sshd, "VlzShows/Default/big.bin", 64LL * 1024 * 1024);
    const auto target = h.local ("big.bin");

    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return ! h.client->items.empty(); }));
    ASSERT_EQ (h.sshd.countInLog ("Accepted publickey"), 2);

    // The idle thumbnail connection came last; the server ends it, and the client, which has
    // nothing to ask of it, notices and logs in again.
    ASSERT_TRUE (h.sshd.killNewestConnection());
    ASSERT_TRUE (h.waitFor ([&] { return h.sshd.countInLog ("Accepted publickey") == 3; }));

    // The file comes over both connections.
    h.client->addTask ({ target.getFullPathName(), h.remote ("big.bin"), QuenlorSFTPClient::download });
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 1; }, 60000));
    EXPECT_EQ (h.count ("succeeded"), 1);
    EXPECT_EQ (h.relay->countConnectionsThatCarried (8 * 1024 * 1024, false), 2);
    EXPECT_EQ (h.sshd.countInLog ("Accepted publickey"), 3);
    EXPECT_TRUE (target.hasIdenticalContentTo (served));
}

TEST (QuenlorSFTPTransfer, ServerKilledMidDownloadFailsTheTaskAndLeavesNoPartialFile)
{
    SftpClientHarness h;
    sparseFile (h.sshd, "VlzShows/Default/big.bin", 1024LL * 1024 * 1024);
    const auto target = h.local ("big.bin");

    h.client->addTask ({ target.getFullPathName(), h.remote ("big.bin"), QuenlorSFTPClient::download });
    h.start();

    ASSERT_TRUE (h.waitFor ([&] { return target.getSize() > 0; }));
    h.sshd.kill();

    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 1; }));
    EXPECT_EQ (h.count ("failed"), 1);
    EXPECT_EQ (h.sshd.getLocalFolder().getNumberOfChildFiles (juce::File::findFiles), 0);

    // Nothing is listed from a console that has gone.
    EXPECT_TRUE (h.waitFor ([&] { return h.client->items.empty(); }));
}

TEST (QuenlorSFTPTransfer, DisconnectingMidTransferStopsWithinASecondWithoutKillingTheThread)
{
    SftpClientHarness h;
    sparseFile (h.sshd, "VlzShows/Default/big.bin", 1024LL * 1024 * 1024);
    const auto target = h.local ("big.bin");

    h.client->addTask ({ target.getFullPathName(), h.remote ("big.bin"), QuenlorSFTPClient::download });
    h.client->addTask ({ {}, h.remote ("never"), QuenlorSFTPClient::createFolder });
    h.client->addTask ({ target.getFullPathName(), h.remote ("big.bin"), QuenlorSFTPClient::download });
    h.start();

    ASSERT_TRUE (h.waitFor ([&] { return target.getSize() > 0; }));
    const auto endedBefore = h.sshd.countEndedConnections();

    const auto elapsed = testsupport::callHeldMs ([&] { h.stop(); });

    EXPECT_LT (elapsed, 1000.0);
    EXPECT_FALSE (h.client->isWorkerRunning());

    // The thread ran its own way out: both connections were closed by the client (with or without
    // the goodbye, which is given up on when the server is slow to take it).
    EXPECT_TRUE (h.waitFor ([&] { return h.sshd.countEndedConnections() == endedBefore + 2; })) << h.sshd.log();

    // The interrupted download failed, emptied the queue (the two tasks it dropped are told
    // failed) and left nothing behind.
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 3; }));
    EXPECT_EQ (h.count ("failed"), 3);
    EXPECT_EQ (h.events[1].task.failure, "The transfer was stopped.");
    EXPECT_EQ (h.events[2].task.failure, QuenlorSFTPClient::notStarted);
    EXPECT_EQ (h.client->getTaskCount(), 0);
    EXPECT_FALSE (target.exists());

    // Connected again, it works as before.
    h.client->addTask ({ {}, h.remote ("again"), QuenlorSFTPClient::createFolder });
    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 4; }));
    EXPECT_EQ (h.events.back().kind, "succeeded");
}

//==============================================================================
TEST (QuenlorSFTPSecurity, ChangedHostKeyIsRefusedOnceAndEveryTaskFails)
{
    SftpClientHarness h;
    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return ! h.client->items.empty(); }));
    h.stop();

    ASSERT_TRUE (h.sshd.restart (true));
    const auto loginsBefore = h.sshd.countInLog ("Accepted publickey");

    h.client->addTask ({ {}, h.remote ("A"), QuenlorSFTPClient::createFolder });
    h.client->addTask ({ {}, h.remote ("B"), QuenlorSFTPClient::createFolder });
    h.start();

    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 2; }));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (1500));

    EXPECT_EQ (h.count ("failed"), 2) << "the one that ran and the one it dropped";
    EXPECT_EQ (h.client->getTaskCount(), 0);
    ASSERT_EQ (h.refusals.size(), 1);
    EXPECT_TRUE (h.refusals[0].contains ("does not present the key")) << h.refusals[0];
    EXPECT_EQ (h.sshd.countInLog ("Accepted publickey"), loginsBefore);
    EXPECT_TRUE (h.client->items.empty());
}

TEST (QuenlorSFTPSecurity, LooseKeyFileOrNoKeyFileIsNeverUsed)
{
    for (const bool loose : { true, false })
    {
        SCOPED_TRACE (loose ? "loose" : "none");

        SftpClientHarness h ([loose] (QuenlorSFTPClient::Options& o) {
            if (loose)
            {
                const auto copy = o.privateKeyFile.getSiblingFile ("loose_key");
                o.privateKeyFile.copyFileTo (copy);
                ::chmod (copy.getFullPathName().toRawUTF8(), 0644);
                o.privateKeyFile = copy;
            }
            else
            {
                o.privateKeyFile = juce::File();
            }
        });

        h.client->addTask ({ {}, h.remote ("A"), QuenlorSFTPClient::createFolder });
        h.start();

        ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 1; }));
        EXPECT_EQ (h.count ("failed"), 1);
        ASSERT_EQ (h.refusals.size(), 1);
        EXPECT_TRUE (h.refusals[0].contains (loose ? "mode 0600" : "No SSH key file is set")) << h.refusals[0];
        EXPECT_EQ (h.sshd.countInLog ("Connection from"), 0);
    }
}

TEST (QuenlorSFTPSecurity, PeerThatAcceptsAndNeverAnswersFailsWithinTheConnectionLimits)
{
    juce::StreamingSocket silent;
    ASSERT_TRUE (silent.createListener (0, "127.0.0.1"));

    SftpClientHarness h ([&silent] (QuenlorSFTPClient::Options& o) {
        o.port = silent.getBoundPort();
        o.stallTimeoutMs = 1000;
    });

    h.client->address = "127.0.0.1";
    h.client->addTask ({ {}, h.remote ("A"), QuenlorSFTPClient::createFolder });

    const auto start = juce::Time::getMillisecondCounterHiRes();
    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 1; }));
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    EXPECT_EQ (h.count ("failed"), 1);
    EXPECT_TRUE (h.refusals.isEmpty());

    // Two sessions (listing and thumbnails) each wait out one step's limit before giving up:
    // about two seconds at the limit set here, twenty at the default one, so the bound between
    // them leaves a loaded machine five times the time it needs.
    EXPECT_GE (elapsed, 1900.0);
    EXPECT_LT (elapsed, 10000.0);
}

//==============================================================================
TEST (QuenlorSFTPThumbnails, ListedVideosAndPicturesGetTheirPictures)
{
    SftpClientHarness h;

    for (const auto* name : { "clip.mp4", "logo.png", "upper.MP4", "voice.wav" })
        h.sshd.serve (juce::String ("VlzShows/Default/") + name, bytes ("media"));

    for (const auto* name : { "clip.mp4", "logo.png", "upper.MP4", "voice.wav" })
        h.sshd.serve (juce::String ("VlzShows/Default/thumbnail/") + name + "_small.png", pngOfSize (32, 18));

    const auto pictures = h.sshd.getMediaFolder().getChildFile ("thumbnail");
    testsupport::FileEvents events;
    ASSERT_TRUE (events.watch (pictures, IN_OPEN | IN_CLOSE));

    h.start();

    auto thumbnailOf = [&] (const juce::String& name, const juce::String& extension) -> std::shared_ptr<juce::Image> {
        for (const auto& item : h.client->items)
            if (item.name == name && item.extension == extension)
                return item.thumbnail;

        return {};
    };

    ASSERT_TRUE (h.waitFor ([&] { return thumbnailOf ("clip", ".mp4") != nullptr && thumbnailOf ("logo", ".png") != nullptr; }));

    for (const auto* name : { "clip", "logo" })
    {
        const auto image = thumbnailOf (name, name == juce::String ("clip") ? ".mp4" : ".png");
        ASSERT_TRUE (image->isValid()) << name;
        EXPECT_EQ (image->getWidth(), 32);
        EXPECT_EQ (image->getHeight(), 18);
    }

    // Upper-case "MP4" and ".wav" are not the console's media: their pictures are never opened.
    EXPECT_GE (events.count (pictures.getChildFile ("clip.mp4_small.png"), IN_OPEN), 1);
    EXPECT_EQ (events.count (pictures.getChildFile ("upper.MP4_small.png"), IN_OPEN), 0);
    EXPECT_EQ (events.count (pictures.getChildFile ("voice.wav_small.png"), IN_OPEN), 0);
    EXPECT_EQ (thumbnailOf ("upper", ".MP4"), nullptr);

    // The pictures live in the client's private folder.
    const auto folder = h.client->getPrivateFolder();
    struct stat info
    {};
    ASSERT_EQ (::lstat (folder.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0700u);
    EXPECT_TRUE (folder.getChildFile ("clip.mp4_small.png").existsAsFile());
}

TEST (QuenlorSFTPThumbnails, ALinkLostWhileAPictureComesIsReopenedAndThePictureComesWhole)
{
    SftpClientHarness h;

    // About 1 MB: ten loop turns of one read each.
    const auto picture = testsupport::noisePicture (600, 600, 3);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (picture, png);
    h.sshd.serve ("VlzShows/Default/clip.mp4", bytes ("media"));
    h.sshd.serve ("VlzShows/Default/thumbnail/clip.mp4_small.png", png.getMemoryBlock());

    h.start();
    const auto local = h.client->getPrivateFolder().getChildFile ("clip.mp4_small.png");
    ASSERT_TRUE (h.waitFor ([&] { return local.getSize() > 0; }));
    ASSERT_LT (local.getSize(), (juce::int64) png.getDataSize());

    // The thumbnail connection came last: its link goes in the middle of the picture.
    ASSERT_TRUE (h.sshd.killNewestConnection());

    auto thumbnail = [&]() -> std::shared_ptr<juce::Image> {
        for (const auto& item : h.client->items)
            if (item.name == "clip" && item.extension == ".mp4")
                return item.thumbnail;

        return {};
    };

    ASSERT_TRUE (h.waitFor ([&] { return thumbnail() != nullptr; }));
    const auto image = thumbnail();
    ASSERT_TRUE (image->isValid());
    EXPECT_EQ (image->getWidth(), 600);
    EXPECT_EQ (image->getPixelAt (599, 599), picture.getPixelAt (599, 599)) << "the end of the picture came too";
    EXPECT_EQ (local.getSize(), (juce::int64) png.getDataSize());
    EXPECT_EQ (h.sshd.countInLog ("Accepted publickey"), 3);
}

TEST (QuenlorSFTPThumbnails, MissingPictureRestsAfterFourAttempts)
{
    SftpClientHarness h;
    h.sshd.serve ("VlzShows/Default/missing.jpg", bytes ("media"));
    h.start();

    // Each failed open starts the thumbnail session afresh, after the listing's and the
    // thumbnails' first sessions: four attempts make six logins, and then it rests.
    ASSERT_TRUE (h.waitFor ([&] { return h.sshd.countInLog ("Accepted publickey") >= 6; }));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (2500));
    EXPECT_EQ (h.sshd.countInLog ("Accepted publickey"), 6);

    ASSERT_EQ (h.client->items.size(), 3u);
    EXPECT_EQ (std::count_if (h.client->items.begin(), h.client->items.end(), [] (const Item& i) { return i.thumbnail != nullptr; }), 0);
}

//==============================================================================
TEST (QuenlorSFTPKnownHosts, LiveBesideTheSettingsAndAFileAtTheEarlierPlaceMovesOnce)
{
    testsupport::ScopedTempFolder home, config;
    testsupport::ScopedEnvironment homeVariable ("HOME", home.folder.getFullPathName());
    testsupport::ScopedEnvironment configHome ("XDG_CONFIG_HOME", config.folder.getChildFile ("elsewhere").getFullPathName());

    const auto expected = config.folder.getChildFile ("elsewhere/ZORV/video-console-known-hosts");
    const auto earlier = home.folder.getChildFile (".config/ZORV/video-console-known-hosts");

    // Nothing anywhere: the file is named beside the settings, and nothing is made.
    EXPECT_EQ (QuenlorSFTPClient::defaultKnownHostsFile().getFullPathName(), expected.getFullPathName());
    EXPECT_FALSE (expected.exists());

    // Pins at the earlier place move, private, into a settings folder that did not exist yet.
    ASSERT_TRUE (earlier.getParentDirectory().createDirectory());
    ASSERT_TRUE (earlier.replaceWithText ("console-1 AAAA\n", false, false, "\n"));
    ::chmod (earlier.getFullPathName().toRawUTF8(), 0600);
    EXPECT_EQ (QuenlorSFTPClient::defaultKnownHostsFile().getFullPathName(), expected.getFullPathName());
    EXPECT_EQ (expected.loadFileAsString(), "console-1 AAAA\n");
    EXPECT_FALSE (earlier.exists());

    struct stat info
    {};
    ASSERT_EQ (::stat (expected.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);

    // Once: a later file at the earlier place never overwrites the pins beside the settings.
    ASSERT_TRUE (earlier.replaceWithText ("console-1 BBBB\n", false, false, "\n"));
    EXPECT_EQ (QuenlorSFTPClient::defaultKnownHostsFile().getFullPathName(), expected.getFullPathName());
    EXPECT_EQ (expected.loadFileAsString(), "console-1 AAAA\n");
    EXPECT_TRUE (earlier.existsAsFile());
}
