#include "devices/videoconsole/shows/SftpClientHarness.h"
#include "support/FileEvents.h"
#include "support/Pixels.h"

#include <juce_graphics/juce_graphics.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

namespace sftpreplacing
{
    juce::MemoryBlock textBytes (const juce::String& text)
    {
        return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    // A picture the console takes as a logo, about 1.4 MB.
    juce::File writeNoisePicture (const juce::File& f)
    {
        f.deleteFile();
        juce::FileOutputStream out (f);
        juce::PNGImageFormat().writeImageToStream (testsupport::noisePicture (700, 700, 11), out);
        return f;
    }

    // A picture the console takes as media, about 1.5 MB: a JPEG of noise at full quality.
    juce::File writeNoiseJpeg (const juce::File& f)
    {
        f.deleteFile();
        juce::FileOutputStream out (f);
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality (1.0f);
        jpeg.writeImageToStream (testsupport::noisePicture (1000, 1000, 7), out);
        return f;
    }

    juce::File writeNoiseFile (const juce::File& f, size_t size)
    {
        juce::MemoryBlock block (size);
        juce::Random (5).fillBitsRandomly (block.getData(), block.getSize());
        f.replaceWithData (block.getData(), block.getSize());
        return f;
    }

    // What happened in a folder, in order: "+name" made or moved in, "-name" deleted or moved out.
    juce::String journal (testsupport::FileEvents& events)
    {
        juce::StringArray lines;

        for (const auto& e : events.all())
        {
            if ((e.mask & (IN_CREATE | IN_MOVED_TO)) != 0)
                lines.add ("+" + e.file.getFileName());
            else if ((e.mask & (IN_DELETE | IN_MOVED_FROM)) != 0)
                lines.add ("-" + e.file.getFileName());
        }

        return lines.joinIntoString (" ");
    }

    juce::StringArray filesIn (const juce::File& folder, const juce::String& pattern = "*")
    {
        juce::StringArray names;

        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, pattern))
            names.add (f.getFileName());

        names.sort (false);
        return names;
    }
}

using sftpreplacing::filesIn;
using sftpreplacing::journal;
using sftpreplacing::textBytes;
using sftpreplacing::writeNoiseFile;
using sftpreplacing::writeNoiseJpeg;
using sftpreplacing::writeNoisePicture;

TEST (QuenlorSFTPReplacing, AnUploadThatFailsMidwayLeavesWhatItWouldReplaceAndSaysWhy)
{
    enum class Fault
    {
        linkCut,
        writeRefused
    };

    const struct
    {
        const char* what;
        Fault fault;
        const char* localName;
        const char* kept;   // the console's file the upload would replace, relative to the served tree
        const char* because;
    } rows[] = {
        { "a new logo, the link cut", Fault::linkCut, "new.png", "VlzShows/Default/logos/old.png", "The connection to the video console was lost." },
        { "a logo of the same name, the link cut", Fault::linkCut, "logo.png", "VlzShows/Default/logos/logo.png",
          "The connection to the video console was lost." },
        { "a show file, the link cut", Fault::linkCut, "Tour.vlzx", "VlzShows/Tour.vlzx", "The connection to the video console was lost." },
        { "a new logo, the write refused", Fault::writeRefused, "new.png", "VlzShows/Default/logos/old.png",
          "The video console did not allow writing new.png." },
        { "a show file, the write refused", Fault::writeRefused, "Tour.vlzx", "VlzShows/Tour.vlzx",
          "The video console did not allow writing Tour.vlzx." },
        { "a media picture, the link cut", Fault::linkCut, "still.jpg", "VlzShows/Default/clip.mp4", "The connection to the video console was lost." },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        SftpClientHarness h ({}, SftpClientHarness::Link::throughRelay);
        ASSERT_TRUE (h.relay->isRunning());
        const auto kept = h.sshd.serve (row.kept, textBytes ("the console's own copy"));
        const auto keptFolder = kept.getParentDirectory();
        const juce::String localName (row.localName);
        const bool isLogo = localName.endsWith (".png");
        const bool isMedia = localName.endsWith (".jpg");

        h.start();
        ASSERT_TRUE (h.waitFor ([&] { return ! h.client->items.empty(); }));

        if (row.fault == Fault::linkCut)
            h.relay->cutAfterUpstreamBytes (300 * 1024);   // well past the logins and listings, well before the file's end
        else
            ::chmod (keptFolder.getFullPathName().toRawUTF8(), 0555);

        const auto local = h.local (localName);

        if (isLogo)
        {
            writeNoisePicture (local);
            ASSERT_EQ (h.client->uploadLogo (local), "");
        }
        else if (isMedia)
        {
            writeNoiseJpeg (local);
            bool needsConversion = true;
            ASSERT_EQ (h.client->checkMediaFile (local.getFullPathName(), needsConversion), "");
            h.client->queueMediaUpload (local);
        }
        else
        {
            writeNoiseFile (local, 2 * 1024 * 1024);
            h.client->queueShowUpload (local, juce::File());
        }

        // The failure and the tasks it dropped (a logo's removal of the earlier logos) come together.
        ASSERT_TRUE (h.waitFor ([&] { return h.count ("failed") >= 1; })) << h.journal().joinIntoString (",");
        ::chmod (keptFolder.getFullPathName().toRawUTF8(), 0755);

        EXPECT_EQ (row.fault == Fault::linkCut, h.relay->hasCut());
        const auto failed = std::find_if (h.events.begin(), h.events.end(), [] (const auto& e) { return e.kind == "failed"; });
        EXPECT_EQ (failed->task.type, QuenlorSFTPClient::upload);
        EXPECT_EQ (failed->task.failure, row.because);
        EXPECT_EQ (h.count ("failed"), isLogo ? 2 : 1);
        EXPECT_EQ (h.events.back().task.failure, isLogo ? QuenlorSFTPClient::notStarted : juce::String (row.because));
        EXPECT_EQ (h.client->lastFailure, h.events.back().task.failure);
        EXPECT_EQ (h.client->getTaskCount(), 0) << "nothing after the failed upload runs";

        // The console's copy is the one it had, and nothing else took a name the console reads.
        EXPECT_EQ (kept.loadFileAsString(), "the console's own copy");
        EXPECT_EQ (filesIn (keptFolder, isLogo ? "*.png" : isMedia ? "*.mp4"
                                                                   : "*.vlzx"),
                   juce::StringArray (kept.getFileName()));
        EXPECT_TRUE (filesIn (keptFolder, "*.jpg").isEmpty());

        // What the upload wrote goes: at once over a link that is up, else at the next login.
        if (row.fault == Fault::linkCut)
        {
            h.stop();
            h.start();
        }

        EXPECT_TRUE (h.waitFor ([&] { return filesIn (keptFolder, "*.tmp").isEmpty(); }, 30000)) << filesIn (keptFolder).joinIntoString (",");
        EXPECT_EQ (kept.loadFileAsString(), "the console's own copy");
    }
}

TEST (QuenlorSFTPReplacing, AReplacingUploadTakesTheNameOnlyWhenWholeAndTheOldCopyGoesAfter)
{
    SftpClientHarness h;
    const auto logos = h.sshd.getMediaFolder().getChildFile ("logos");
    h.sshd.serve ("VlzShows/Default/logos/old.png", textBytes ("old"));
    h.sshd.serve ("VlzShows/Default/logos/logo.png", textBytes ("the earlier logo.png"));
    h.sshd.serve ("VlzShows/Tour.vlzx", textBytes ("<show version=\"1\"/>"));

    testsupport::FileEvents logoEvents, showEvents;
    ASSERT_TRUE (logoEvents.watch (logos, IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE));
    ASSERT_TRUE (showEvents.watch (h.sshd.getShowsFolder(), IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE));

    const auto logo = writeNoisePicture (h.local ("logo.png"));
    const auto show = h.local ("Tour.vlzx");
    show.replaceWithText ("<show version=\"2\"/>");

    ASSERT_EQ (h.client->uploadLogo (logo), "");
    h.client->queueShowUpload (show, juce::File());
    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 4; }));
    EXPECT_EQ (h.count ("succeeded"), 4) << h.journal().joinIntoString (",");

    // The show file (queued last, so first): written beside the old one, which moves aside only
    // then (this server renames by linking the new name, then removing the old) and goes last.
    EXPECT_EQ (h.sshd.getShowsFolder().getChildFile ("Tour.vlzx").loadFileAsString(), "<show version=\"2\"/>");
    EXPECT_EQ (journal (showEvents), "+Tour.vlzx.tmp +Tour.vlzx.old.tmp -Tour.vlzx +Tour.vlzx -Tour.vlzx.tmp -Tour.vlzx.old.tmp");

    // The logo: the same, and only then do the other logos go.
    EXPECT_TRUE (logos.getChildFile ("logo.png").hasIdenticalContentTo (logo));
    EXPECT_EQ (filesIn (logos), juce::StringArray ("logo.png"));
    EXPECT_EQ (journal (logoEvents), "+logo.png.tmp +logo.png.old.tmp -logo.png +logo.png -logo.png.tmp -logo.png.old.tmp -old.png");

    // A show without a logos folder gets one.
    ASSERT_TRUE (logos.deleteRecursively());
    ASSERT_EQ (h.client->uploadLogo (logo), "");
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 7; }));
    EXPECT_EQ (h.count ("succeeded"), 7) << h.journal().joinIntoString (",");
    EXPECT_EQ (filesIn (logos), juce::StringArray ("logo.png"));
}

TEST (QuenlorSFTPReplacing, ACutShowUploadLeavesNoTemporaryFileInTheShowsFolderOnceALinkIsUpAgainAndAnEarlierRunsGoAtLogin)
{
    SftpClientHarness h ({}, SftpClientHarness::Link::throughRelay);
    ASSERT_TRUE (h.relay->isRunning());
    const auto shows = h.sshd.getShowsFolder();
    h.sshd.serve ("VlzShows/Tour.vlzx", textBytes ("the console's own copy"));
    // What an earlier run's cut uploads left: no show is read from them.
    h.sshd.serve ("VlzShows/Earlier.vlzx.tmp", textBytes ("half a show"));
    h.sshd.serve ("VlzShows/Earlier.md5.tmp", textBytes ("half a checksum"));
    h.sshd.serve ("VlzShows/Default/clip.mp4", textBytes ("clip"));

    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return ! h.client->items.empty(); }, 30000));
    ASSERT_TRUE (h.waitFor ([&] { return filesIn (shows, "*.tmp").isEmpty(); }, 30000)) << filesIn (shows).joinIntoString (",");

    testsupport::FileEvents showEvents;
    ASSERT_TRUE (showEvents.watch (shows, IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE));

    // The link drops well past the logins and listings, well before the show's end.
    h.relay->cutAfterUpstreamBytes (300 * 1024);
    const auto local = writeNoiseFile (h.local ("Tour.vlzx"), 2 * 1024 * 1024);
    h.client->queueShowUpload (local, juce::File());
    ASSERT_TRUE (h.waitFor ([&] { return h.count ("failed") == 1; }, 30000)) << h.journal().joinIntoString (",");
    EXPECT_TRUE (h.relay->hasCut());
    EXPECT_EQ (h.events.back().task.failure, "The connection to the video console was lost.");

    // Over the lost link nothing can go; the show the console had is untouched.
    EXPECT_EQ (shows.getChildFile ("Tour.vlzx").loadFileAsString(), "the console's own copy");

    // The next login takes away what the cut upload wrote; the show stays as it was.
    h.stop();
    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return filesIn (shows, "*.tmp").isEmpty(); }, 30000)) << filesIn (shows).joinIntoString (",");
    EXPECT_EQ (filesIn (shows), juce::StringArray ("Tour.vlzx"));
    EXPECT_EQ (shows.getChildFile ("Tour.vlzx").loadFileAsString(), "the console's own copy");
    EXPECT_EQ (journal (showEvents), "+Tour.vlzx.tmp -Tour.vlzx.tmp");

    // The listings the pages see after it hold nothing under a temporary name.
    h.sshd.serve ("VlzShows/Default/still.png", textBytes ("still"));
    ASSERT_TRUE (h.waitFor ([&] {
        return std::any_of (h.client->items.begin(), h.client->items.end(), [] (const auto& item) { return item.name == "still" && item.extension == ".png"; });
    },
                            30000));

    for (const auto& item : h.client->items)
        EXPECT_FALSE (item.extension.endsWith (".tmp") || item.name.endsWith (".tmp")) << item.name << item.extension;
}

TEST (QuenlorSFTPReplacing, AShowUploadThatFailsWhileTheLinkStaysUpTakesItsTemporaryFileAwayAtOnce)
{
    SftpClientHarness h;
    const auto shows = h.sshd.getShowsFolder();
    // A folder where the show would go: the whole file cannot take the name.
    h.sshd.serve ("VlzShows/Tour.vlzx/inside", textBytes ("in the way"));
    h.sshd.serve ("VlzShows/Studio.vlzx", textBytes ("the console's own show"));

    testsupport::FileEvents showEvents;
    ASSERT_TRUE (showEvents.watch (shows, IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE));

    const auto local = writeNoiseFile (h.local ("Tour.vlzx"), 256 * 1024);
    h.client->queueShowUpload (local, juce::File());
    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return h.count ("failed") == 1; }, 30000)) << h.journal().joinIntoString (",");
    EXPECT_EQ (h.events.back().task.failure, "The video console did not take Tour.vlzx.");

    // Gone before the failure was told, with no new login: every attempt wrote it and took it
    // away again.
    EXPECT_TRUE (filesIn (shows, "*.tmp").isEmpty()) << filesIn (shows).joinIntoString (",");
    EXPECT_EQ (journal (showEvents), "+Tour.vlzx.tmp -Tour.vlzx.tmp +Tour.vlzx.tmp -Tour.vlzx.tmp +Tour.vlzx.tmp -Tour.vlzx.tmp");
    EXPECT_EQ (filesIn (shows), juce::StringArray ("Studio.vlzx"));
    EXPECT_TRUE (shows.getChildFile ("Tour.vlzx").isDirectory());
}
