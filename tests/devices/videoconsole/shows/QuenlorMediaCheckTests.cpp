#include "audio/formats/LameAudioFormat.h"
#include "devices/videoconsole/shows/SftpClientHarness.h"
#include "support/LargePictures.h"
#include "support/TempFolder.h"
#include "support/WavFiles.h"
#include "support/WorkCost.h"

#include <juce_graphics/juce_graphics.h>
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>

namespace
{
    bool run (const juce::StringArray& args, juce::String* output = nullptr)
    {
        juce::ChildProcess p;

        if (! p.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return false;

        const auto text = p.readAllProcessOutput();

        if (output != nullptr)
            *output = text;

        return p.waitForProcessToFinish (60000) && p.getExitCode() == 0;
    }

    /** Media files made for the test run, each once. */
    struct MediaFiles
    {
        MediaFiles() : folder (testsupport::createUniqueTempFolder ("velmaro-media")) {}
        ~MediaFiles() { folder.deleteRecursively(); }

        static MediaFiles& get()
        {
            static MediaFiles files;
            return files;
        }

        juce::File video (const juce::String& name, const juce::String& size, const juce::String& rate, const juce::String& codec)
        {
            auto f = folder.getChildFile (name);

            if (! f.existsAsFile())
            {
                juce::StringArray args { "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                         "testsrc=size=" + size + ":rate=" + rate, "-frames:v", "3", "-c:v", codec,
                                         "-preset", "ultrafast", "-pix_fmt", "yuv420p" };

                if (codec == "libx265")
                    args.addArray ({ "-x265-params", "log-level=error" });

                args.add (f.getFullPathName());
                EXPECT_TRUE (run (args)) << name;
            }

            return f;
        }

        juce::File picture (const juce::String& name, int w, int h)
        {
            auto f = folder.getChildFile (name);

            if (! f.existsAsFile())
            {
                juce::Image image (juce::Image::RGB, w, h, true);
                juce::MemoryOutputStream out;

                if (name.endsWith (".png"))
                    juce::PNGImageFormat().writeImageToStream (image, out);
                else
                    juce::JPEGImageFormat().writeImageToStream (image, out);

                f.replaceWithData (out.getData(), out.getDataSize());
            }

            return f;
        }

        juce::File wav (const juce::String& name, double rate, int channels, double seconds)
        {
            auto f = folder.getChildFile (name);

            if (! f.existsAsFile())
                testsupport::writeWav (f, rate, channels, (juce::int64) std::llround (rate * seconds),
                                       [rate] (int c, juce::int64 i) { return 0.5f * std::sin ((float) (2.0 * juce::MathConstants<double>::pi * (440.0 + 110.0 * c) * (double) i / rate)); });

            return f;
        }

        juce::File mp3 (const juce::String& name)
        {
            auto f = folder.getChildFile (name);

            if (! f.existsAsFile())
            {
                zorv::LAMEEncoderAudioFormat format;
                std::unique_ptr<juce::OutputStream> stream (f.createOutputStream().release());
                std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), 44100.0, 2, 16, {}, 0));
                EXPECT_NE (writer, nullptr);
                stream.release();
                juce::AudioBuffer<float> buffer (2, 44100);
                buffer.clear();
                writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
            }

            return f;
        }

        juce::File text (const juce::String& name, const juce::String& content)
        {
            auto f = folder.getChildFile (name);
            f.replaceWithText (content);
            return f;
        }

        juce::File folder;
    };

    juce::String check (QuenlorSFTPClient& client, const juce::File& file, bool& convert)
    {
        return client.checkMediaFile (file.getFullPathName(), convert);
    }

    QuenlorSFTPClient::Options offlineOptions()
    {
        QuenlorSFTPClient::Options o;
        o.knownHostsFile = juce::File();
        return o;
    }
}

TEST (QuenlorMediaCheck, AcceptsWhatTheConsolePlaysAndSaysWhyNotOtherwise)
{
    auto& media = MediaFiles::get();
    QuenlorSFTPClient client (offlineOptions());

    const auto hd2997 = media.video ("hd2997.mp4", "1920x1080", "30000/1001", "libx264");
    const auto upper = media.folder.getChildFile ("upper.MP4");
    hd2997.copyFileTo (upper);

    struct Case
    {
        const char* what;
        juce::File file;
        juce::String error;
        bool convert;
    };

    const Case cases[] {
        { "H.264 1080p at 29.97", hd2997, "", false },
        { "H.264 1080p at 28", media.video ("hd28.mp4", "1920x1080", "28", "libx264"), "Unsupported frame rate 28.00", false },
        { "H.264 720p at 30", media.video ("sd.mp4", "1280x720", "30", "libx264"), "Unsupported resolution 1280x720", false },
        { "HEVC 1080p at 25", media.video ("hevc.mp4", "1920x1080", "25", "libx265"), "Invalid video codec, only H264 is supported", false },
        { "upper-case MP4", upper, "Unsupported file extension .MP4", false },
        { "not a video at all", media.text ("text.mp4", "hello"), "Unsupported video format", false },

        { "PNG 2000 wide", media.picture ("wide.png", 2000, 100), "Width bigger than 1920 pixels", false },
        { "PNG 1200 high", media.picture ("tall.png", 100, 1200), "Height bigger than 1080 pixels", false },
        { "JPG 1920x1080", media.picture ("full.jpg", 1920, 1080), "", false },
        { "JPEG 640x360", media.picture ("small.jpeg", 640, 360), "", false },
        { "broken PNG", media.text ("broken.png", "not a picture"), "Invalid image", false },

        { "WAV at 44.1 kHz", media.wav ("44k.wav", 44100.0, 2, 0.25), "", true },
        { "WAV at 48 kHz", media.wav ("48k.wav", 48000.0, 2, 0.25), "", false },
        { "BWF at 48 kHz", media.wav ("48k.bwf", 48000.0, 1, 0.25), "", false },
        { "MP3", media.mp3 ("voice.mp3"), "", true },
        { "text", media.text ("notes.txt", "hello"), "Unsupported file extension .txt", false },
        { "missing", media.folder.getChildFile ("missing.wav"), "File error missing.wav", false },
        { "a folder", media.folder, "File error " + media.folder.getFileName(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        bool convert = ! c.convert;
        EXPECT_EQ (check (client, c.file, convert), c.error);
        EXPECT_EQ (convert, c.convert);
    }

    bool convert = true;
    EXPECT_EQ (client.checkMediaFile ({}, convert), "File error ");
    EXPECT_FALSE (convert);
}

TEST (QuenlorMediaCheck, APictureIsSizedFromItsHeaderAndOneTooLargeIsNeverDecoded)
{
    auto& media = MediaFiles::get();
    QuenlorSFTPClient client (offlineOptions());

    const auto huge = testsupport::cachedBlankPng (16000, 16000);
    const auto tall = testsupport::cachedBlankPng (1920, 16000);
    ASSERT_TRUE (huge.existsAsFile());
    ASSERT_TRUE (tall.existsAsFile());

    // A JPEG whose frame header claims 60,000 pixels, and one in range that ends after it.
    const auto jpegClaiming = [&] (const char* name, int width, int height) {
        const std::uint8_t bytes[] { 0xff, 0xd8, 0xff, 0xc0, 0x00, 0x11, 0x08, (std::uint8_t) (height >> 8), (std::uint8_t) height,
                                     (std::uint8_t) (width >> 8), (std::uint8_t) width, 0x03, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1 };
        const auto f = media.folder.getChildFile (name);
        f.replaceWithData (bytes, sizeof (bytes));
        return f;
    };

    const struct Case
    {
        const char* what;
        juce::File file;
        const char* error;
    } cases[] = {
        { "PNG of 16,000 x 16,000", huge, "Width bigger than 1920 pixels" },
        { "PNG of 1,920 x 16,000", tall, "Height bigger than 1080 pixels" },
        { "JPEG claiming 60,000 wide", jpegClaiming ("claims.jpg", 60000, 100), "Width bigger than 1920 pixels" },
        { "JPEG in range that holds no picture", jpegClaiming ("empty.jpg", 640, 360), "Invalid image" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        bool convert = true;
        juce::String error;
        const auto cost = testsupport::measureWork ([&] { error = check (client, c.file, convert); });
        EXPECT_EQ (error, c.error);
        EXPECT_FALSE (convert);
        EXPECT_LT (cost.threadMilliseconds, testsupport::scaledBudgetMs (100.0));
        EXPECT_LT (cost.peakExtraMegabytes, 50.0);
    }
}

TEST (QuenlorMediaCheck, PlaylistNamedMp4IsRefusedAndOpensNothingElse)
{
    auto& media = MediaFiles::get();
    QuenlorSFTPClient client (offlineOptions());

    const auto segment = media.video ("hd2997.mp4", "1920x1080", "30000/1001", "libx264");
    const auto playlist = media.text ("playlist.mp4", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n"
                                                          + segment.getFileName() + "\n#EXT-X-ENDLIST\n");

    const int watch = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE (watch, 0);
    ASSERT_GE (::inotify_add_watch (watch, segment.getFullPathName().toRawUTF8(), IN_OPEN | IN_ACCESS), 0);

    bool convert = false;
    EXPECT_EQ (check (client, playlist, convert), "Unsupported video format");

    char events[4096];
    EXPECT_LT (::read (watch, events, sizeof (events)), 0) << "the playlist's segment was opened";
    ::close (watch);
}

//==============================================================================
TEST (QuenlorMediaCheck, WavAt44kConvertsTo48kTwentyFourBitAtTheRightLength)
{
    auto& media = MediaFiles::get();
    const auto source = media.wav ("long44k.wav", 44100.0, 2, 3.0);

    SftpClientHarness h;
    const auto target = h.client->getPrivateFolder().getChildFile ("long44k.wav");
    target.replaceWithText ("an older conversion");

    h.client->addTask ({ source.getFullPathName(), target.getFullPathName(), QuenlorSFTPClient::convertAudio });
    h.start();
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 1; }));
    EXPECT_EQ (h.count ("succeeded"), 1);

    juce::String probe;
    ASSERT_TRUE (run ({ "ffprobe", "-v", "error", "-select_streams", "a:0", "-count_packets", "-show_entries",
                        "stream=codec_name,sample_rate,channels,bits_per_sample,duration_ts", "-of", "default=noprint_wrappers=1",
                        target.getFullPathName() },
                      &probe));

    EXPECT_TRUE (probe.contains ("codec_name=pcm_s24le")) << probe;
    EXPECT_TRUE (probe.contains ("sample_rate=48000")) << probe;
    EXPECT_TRUE (probe.contains ("channels=2")) << probe;
    EXPECT_TRUE (probe.contains ("bits_per_sample=24")) << probe;
    EXPECT_TRUE (probe.contains ("duration_ts=144000")) << probe;

    EXPECT_FLOAT_EQ (h.progressSeen.back(), 1.0f);

    // An unreadable source fails and leaves no file.
    const auto broken = media.text ("broken.wav", "RIFF and nothing");
    const auto brokenTarget = h.client->getPrivateFolder().getChildFile ("broken-48k.wav");
    h.client->addTask ({ broken.getFullPathName(), brokenTarget.getFullPathName(), QuenlorSFTPClient::convertAudio });
    ASSERT_TRUE (h.waitFor ([&] { return h.finished() == 2; }));
    EXPECT_EQ (h.events.back().kind, "failed");
    EXPECT_FALSE (brokenTarget.exists());
}
