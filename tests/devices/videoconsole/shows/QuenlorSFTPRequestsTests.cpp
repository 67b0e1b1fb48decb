#include "audio/formats/LameAudioFormat.h"
#include "devices/videoconsole/shows/SftpClientHarness.h"
#include "support/TempFolder.h"

#include <juce_graphics/juce_graphics.h>
#include <gtest/gtest.h>

namespace sftprequests
{
    using Task = QuenlorSFTPClient::Task;
    using Item = QuenlorSFTPClient::Item;

    juce::File writePicture (const juce::File& f)
    {
        juce::Image image (juce::Image::RGB, 16, 9, true);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        f.replaceWithData (out.getData(), out.getDataSize());
        return f;
    }

    juce::File writeMp3 (const juce::File& f)
    {
        zorv::LAMEEncoderAudioFormat format;
        std::unique_ptr<juce::OutputStream> stream (f.createOutputStream().release());
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), 44100.0, 2, 16, {}, 0));
        EXPECT_NE (writer, nullptr);
        stream.release();
        juce::AudioBuffer<float> buffer (2, 44100);
        buffer.clear();
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        return f;
    }

    juce::String describe (const std::vector<Task>& tasks, const juce::String& folder, const juce::String& local)
    {
        static const char* kinds[] = { "none", "downloadIfListed", "download", "upload", "remove", "rename",
                                       "createFolder", "removeFolder", "removeShowFiles", "convertAudio", "removeOtherFiles" };
        juce::StringArray lines;

        for (const auto& t : tasks)
            lines.add (juce::String (kinds[t.type]) + " " + t.firstPath.replace (folder, "F").replace (local, "L") + " > "
                       + t.secondPath.replace (folder, "F").replace (local, "L"));

        return lines.joinIntoString ("\n");
    }

    struct Offline
    {
        Offline()
        {
            QuenlorSFTPClient::Options o;
            o.knownHostsFile = juce::File();
            o.baseFolder = "/base";
            client = std::make_unique<QuenlorSFTPClient> (o);
            client->folder = "/base/VlzShows/Default";
            client->items = { { "intro", ".mp4", {} }, { "clip", ".mp4", {} }, { "song", ".wav", {} }, { "notes", ".txt", {} }, { "Logo", ".PNG", {} }, { "shot", ".png", {} } };
            client->mediaError.connect ([this] (const juce::String& why) { errors.add (why); });
        }

        juce::String tasks() const
        {
            return describe (client->getQueuedTasks(), client->getPrivateFolder().getFullPathName(), local.folder.getFullPathName());
        }

        testsupport::ScopedTempFolder local;
        std::unique_ptr<QuenlorSFTPClient> client;
        juce::StringArray errors;
    };
}

using sftprequests::Offline;
using sftprequests::writeMp3;
using sftprequests::writePicture;

TEST (QuenlorSFTPRequests, EachRequestPushesItsTasksInReverseOfRunning)
{
    const struct
    {
        const char* what;
        std::function<void (Offline&)> request;
        const char* pushed;
    } rows[] = {
        { "rename to a listed name", [] (Offline& o) { o.client->renameFile ("intro", { "clip", ".mp4", {} }); },
          "rename /base/VlzShows/Default/./clip.mp4 > /base/VlzShows/Default/./intro (1).mp4" },
        { "rename keeps an extension-like text inside the name",
          [] (Offline& o) { o.client->renameFile ("my.mp4 cut", { "clip", ".mp4", {} }); },
          "rename /base/VlzShows/Default/./clip.mp4 > /base/VlzShows/Default/./my.mp4 cut.mp4" },
        { "delete", [] (Offline& o) { o.client->deleteFile ({ "song", ".wav", {} }); },
          "remove /base/VlzShows/Default/song.wav > /base/VlzShows/Default/" },
        { "download", [] (Offline& o) { o.client->queueDownload (o.local.folder.getChildFile ("x.mp4"), { "clip", ".mp4", {} }); },
          "download L/x.mp4 > /base/VlzShows/Default/clip.mp4" },
        { "audio is converted first, then uploaded by way of .tmp",
          [] (Offline& o) { o.client->queueMediaUpload (writeMp3 (o.local.folder.getChildFile ("voice.mp3"))); },
          "upload F/voice.wav > /base/VlzShows/Default/voice.tmp\nconvertAudio L/voice.mp3 > F/voice.wav" },
        { "a picture goes up as it is",
          [] (Offline& o) { o.client->queueMediaUpload (writePicture (o.local.folder.getChildFile ("a.b.png"))); },
          "upload L/a.b.png > /base/VlzShows/Default/a.b.tmp" },
        { "a logo upload removes the earlier logos only after the new one; a backslash is part of the name",
          [] (Offline& o) { EXPECT_EQ (o.client->uploadLogo (writePicture (o.local.folder.getChildFile ("my\\logo.png"))), ""); },
          "removeOtherFiles /base/VlzShows/Default/logos/my\\logo.png > /base/VlzShows/Default/logos\n"
          "upload L/my\\logo.png > /base/VlzShows/Default/logos/my\\logo.png\n"
          "createFolder  > /base/VlzShows/Default/logos" },
        { "logo download", [] (Offline& o) { o.client->queueLogoDownload (o.local.folder.getChildFile ("l.png"), "Logo.PNG"); },
          "downloadIfListed L/l.png > /base/VlzShows/Default/logos/Logo.PNG" },
        { "show download: the show file and its md5 queued first, so they come after the logo and the media",
          [] (Offline& o) { EXPECT_TRUE (o.client->queueShowDownload (o.local.folder, "Show.vlzx", "My Show", "Logo.PNG")); },
          "download L/My Show.vlzx > /base/VlzShows/Show.vlzx\n"
          "download L/My Show.md5 > /base/VlzShows/Show.md5\n"
          "download L/logos/Logo.PNG > /base/VlzShows/Default/logos/Logo.PNG\n"
          "download L/intro.mp4 > /base/VlzShows/Default/intro.mp4\n"
          "download L/clip.mp4 > /base/VlzShows/Default/clip.mp4\n"
          "download L/song.wav > /base/VlzShows/Default/song.wav\n"
          "download L/shot.png > /base/VlzShows/Default/shot.png" },
        { "show upload brings its md5",
          [] (Offline& o) {
              const auto show = o.local.folder.getChildFile ("Show.vlzx");
              const auto md5 = o.local.folder.getChildFile ("Show.md5");
              show.replaceWithText ("<show/>");
              md5.replaceWithText ("0");
              o.client->queueShowUpload (show, md5);
          },
          "upload L/Show.vlzx > /base/VlzShows/Show.vlzx\nupload L/Show.md5 > /base/VlzShows/Show.md5" },
        { "show upload without its md5",
          [] (Offline& o) { o.client->queueShowUpload (o.local.folder.getChildFile ("Show.vlzx"), o.local.folder.getChildFile ("Show.md5")); },
          "upload L/Show.vlzx > /base/VlzShows/Show.vlzx" },
    };

    for (const auto& row : rows)
    {
        Offline o;
        row.request (o);
        EXPECT_EQ (o.tasks(), row.pushed) << row.what;
        EXPECT_TRUE (o.errors.isEmpty()) << row.what;
    }
}

TEST (QuenlorSFTPRequests, NamesThatReachAnotherFolderAndRefusedMediaQueueNothing)
{
    const struct
    {
        const char* what;
        std::function<void (Offline&)> request;
    } rows[] = {
        { "rename up", [] (Offline& o) { o.client->renameFile ("../../etc/x", { "clip", ".mp4", {} }); } },
        { "rename into a folder", [] (Offline& o) { o.client->renameFile ("sub/x", { "clip", ".mp4", {} }); } },
        { "rename with a newline", [] (Offline& o) { o.client->renameFile ("a\nb", { "clip", ".mp4", {} }); } },
        { "rename to nothing", [] (Offline& o) { o.client->renameFile ("", { "", "", {} }); } },
        { "delete a parent", [] (Offline& o) { o.client->deleteFile ({ "..", "", {} }); } },
        { "delete in a folder", [] (Offline& o) { o.client->deleteFile ({ "../x", ".png", {} }); } },
        { "show name up", [] (Offline& o) { EXPECT_FALSE (o.client->queueShowDownload (o.local.folder, "Show.vlzx", "../evil", "")); } },
        { "show file up", [] (Offline& o) { EXPECT_FALSE (o.client->queueShowDownload (o.local.folder, "../Show.vlzx", "S", "")); } },
        { "logo up", [] (Offline& o) { EXPECT_FALSE (o.client->queueShowDownload (o.local.folder, "Show.vlzx", "S", "../l.png")); } },
        { "logo download up", [] (Offline& o) { o.client->queueLogoDownload (o.local.folder.getChildFile ("l.png"), "../l.png"); } },
    };

    for (const auto& row : rows)
    {
        Offline o;
        row.request (o);
        EXPECT_EQ (o.tasks(), "") << row.what;
    }

    Offline o;
    const auto notes = o.local.folder.getChildFile ("notes.txt");
    notes.replaceWithText ("text");
    o.client->queueMediaUpload (notes);
    EXPECT_EQ (o.errors.size(), 1);
    EXPECT_NE (o.client->uploadLogo (notes), "");
    EXPECT_NE (o.client->uploadLogo (o.local.folder), "");
    o.client->queueMediaUpload (o.local.folder);
    EXPECT_EQ (o.errors.size(), 2);
    EXPECT_EQ (o.tasks(), "");
}

TEST (QuenlorSFTPRequests, ConvertedUploadRenameAndDeleteWorkOnTheServedFolder)
{
    SftpClientHarness h;
    h.sshd.serve ("VlzShows/Default/clip.mp4", juce::MemoryBlock (4, true));
    h.sshd.serve ("VlzShows/Default/intro.mp4", juce::MemoryBlock (4, true));
    h.sshd.serve ("VlzShows/Default/old.png", juce::MemoryBlock (4, true));

    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return h.client->items.size() == 5; }));

    h.client->deleteFile ({ "old", ".png", {} });
    h.client->renameFile ("intro", { "clip", ".mp4", {} });
    h.client->queueMediaUpload (writeMp3 (h.local ("voice.mp3")));
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 4; }));
    EXPECT_EQ (h.count ("succeeded"), 4) << h.journal().joinIntoString (",");

    const auto media = h.sshd.getMediaFolder();
    EXPECT_TRUE (media.getChildFile ("voice.wav").existsAsFile());
    EXPECT_FALSE (media.getChildFile ("voice.tmp").exists());
    EXPECT_TRUE (media.getChildFile ("intro (1).mp4").existsAsFile());
    EXPECT_FALSE (media.getChildFile ("clip.mp4").exists());
    EXPECT_FALSE (media.getChildFile ("old.png").exists());
    EXPECT_TRUE (media.getChildFile ("intro.mp4").existsAsFile());
}
