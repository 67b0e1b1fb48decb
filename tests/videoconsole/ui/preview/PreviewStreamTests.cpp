#include "peers/RtspSource.h"
#include "peers/SimulatedVideoConsole.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/Sanitizers.h"
#include "support/Snapshot.h"
#include "support/TempFolder.h"
#include "devices/videoconsole/discovery/NetworkAdapters.h"
#include "videoconsole/ui/preview/PreviewOnScreen.h"
#include "engine/session/VideoConsoleSlots.h"

#include <gtest/gtest.h>

extern "C"
{
#include <libavutil/log.h>
}

#include <sys/stat.h>

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace previewstreamtests
{
    using previewtests::PreviewOnScreen;
    using Clock = std::chrono::steady_clock;

    // Each test streams from addresses of its own (127.80.0.x): tests run side by side in one
    // network namespace, and the console's port is fixed.
    juce::String addressFor (int n)
    {
        return "127.80.0." + juce::String (n);
    }

    bool showsBars (const juce::Image& image, int tolerance = 8)
    {
        const auto y = image.getHeight() / 3;

        for (int i = 0; i < 7; ++i)
        {
            const auto x = (int) (peers::RtspSource::barCentre (i) * (float) image.getWidth());

            if (! previewtests::near (image.getPixelAt (x, y), peers::RtspSource::barColours[i], tolerance))
                return false;
        }

        return true;
    }

    juce::String describeBars (const juce::Image& image)
    {
        juce::String s;

        for (int i = 0; i < 7; ++i)
            s << image.getPixelAt ((int) (peers::RtspSource::barCentre (i) * (float) image.getWidth()), image.getHeight() / 3).toString()
              << " ";

        return s;
    }

    /** A password file as the settings name it: a regular file of the user, mode 0600. */
    struct PasswordFile
    {
        explicit PasswordFile (const juce::String& password)
        {
            file.replaceWithText (password + "\n", false, false, "\n");
            ::chmod (file.getFullPathName().toRawUTF8(), 0600);
        }

        testsupport::ScopedTempFolder folder;
        juce::File file { folder.file ("stream-password") };
    };

    bool onlyLoopback()
    {
        for (const auto& n : NetworkAdapters::listInterfaceNames())
            if (n != "lo")
                return false;

        return true;
    }

    double msSince (Clock::time_point t)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - t).count();
    }

    bool threadEnds (RTSPComponent& preview, int timeoutMs)
    {
        return testsupport::runMessageLoopUntil ([&] { return ! preview.getStreamingThread().isThreadRunning(); },
                                                 std::chrono::milliseconds (timeoutMs));
    }

    /** Whether the thread has begun its n-th attempt (from 1) within the time. */
    bool attemptsReach (RTSPComponent& preview, juce::uint64 n, int timeoutMs)
    {
        return testsupport::runMessageLoopUntil ([&] { return preview.getStreamingThread().attempt.load() >= n; },
                                                 std::chrono::milliseconds (timeoutMs));
    }
}

namespace previewstreamtests
{
    /** A console asking for a credential and a preview given one by its settings: whether the
        test pattern shows within 2.5 s. */
    bool showsBarsWithCredential (const juce::String& address, peers::RtspSource::Auth auth, const juce::String& user,
                                  const juce::String& password)
    {
        peers::RtspSource::Options o;
        o.auth = auth;
        o.user = user;
        o.password = password;
        peers::RtspSource source (address, o);
        PasswordFile file (password);
        PreviewOnScreen p ({ user, file.file.getFullPathName(), {} });

        if (! source.isRunning() || ! p.waitForContext())
            return false;

        p.show (p.discover (address));
        return p.waitForPicture ([] (const juce::Image& i) { return showsBars (i); }, 2500);
    }
}

#define PREVIEW_STREAM_PRECONDITIONS()                         \
    if (! testsupport::GLHostWindow::hasDisplay())             \
        GTEST_SKIP() << "needs a display (run it under Xvfb)"; \
    ASSERT_TRUE (previewstreamtests::onlyLoopback()) << "streams on loopback only: run it inside scripts/in-sandbox";

TEST (PreviewStream, ShowsTheConsolesTestPatternSoonAndStopsByItselfWhenHidden)
{
    using namespace previewstreamtests;
    PREVIEW_STREAM_PRECONDITIONS();

    const auto address = addressFor (1);
    peers::RtspSource::Options o;
    o.auth = peers::RtspSource::Auth::digest;
    o.user = "preview";
    o.password = "Digest-pass";
    peers::RtspSource source (address, o);
    ASSERT_TRUE (source.isRunning());

    PasswordFile password (o.password);
    PreviewOnScreen p ({ o.user, password.file.getFullPathName(), {} });
    ASSERT_TRUE (p.waitForContext());
    const auto uid = p.discover (address);

    const auto shown = Clock::now();
    p.show (uid);
    EXPECT_TRUE (p.preview->isVisible());
    ASSERT_TRUE (p.waitForPicture ([] (const juce::Image& i) { return showsBars (i); }, 2500))
        << describeBars (p.lastPicture());
    EXPECT_LT (msSince (shown), 2500.0);
    testsupport::writePng (p.lastPicture(), "preview-test-pattern.png");

    // Hidden: the thread ends by itself, within a second, and is not killed.
    const auto hidden = Clock::now();
    p.preview->active = false;
    EXPECT_LT (msSince (hidden), 1000.0);
    EXPECT_FALSE (p.preview->getStreamingThread().isThreadRunning());
    EXPECT_FALSE (p.preview->getStreamingThread().isStreaming);
    EXPECT_FALSE (p.preview->isVisible());
    EXPECT_TRUE (p.waitForPicture (previewtests::isBlack, 30000));

    // Shown again: the stream comes back.
    p.preview->active = true;
    EXPECT_TRUE (p.waitForPicture ([] (const juce::Image& i) { return showsBars (i); }, 30000));
}

TEST (PreviewStream, AConsoleFoundOnTheNetworkShowsItsPicture)
{
    using namespace previewstreamtests;
    PREVIEW_STREAM_PRECONDITIONS();
    peers::DiscoveryTestLock discoveryLock;

    peers::SimulatedVideoConsole console;
    ASSERT_TRUE (console.start());
    peers::VideoConsoleDiscoveryPeer answers (console.getAddress());
    answers.setReplyText (peers::VideoConsoleDiscoveryPeer::replyXml ("Stage console", "ST-1", "1.2.3"));
    ASSERT_TRUE (answers.start());
    peers::RtspSource source (console.getAddress(), {});
    ASSERT_TRUE (source.isRunning());

    PreviewOnScreen p ({}, { 20, 20, 320, 180 }, 360, 240, true);
    ASSERT_TRUE (p.waitForContext());
    const DeviceUID uid { QuenlorDevices::parseIPv4 (console.getAddress()), DeviceKind::videoConsole };
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return p.s.session->getVideoConsoles().getDiscovery().findDevice (uid.id).has_value(); }, std::chrono::milliseconds (30000)));

    p.show (uid);
    EXPECT_TRUE (p.waitForPicture ([] (const juce::Image& i) { return showsBars (i); }, 30000)) << describeBars (p.lastPicture());
    testsupport::screenshotScreen (p.window.getScreenBounds(), "preview-window.png");
}

TEST (PreviewStream, ASimulatorOrAnUnknownConsoleStreamsNothing)
{
    using namespace previewstreamtests;
    PREVIEW_STREAM_PRECONDITIONS();

    const auto address = addressFor (2);
    peers::RtspSource source (address, {});
    ASSERT_TRUE (source.isRunning());

    PreviewOnScreen p;
    ASSERT_TRUE (p.waitForContext());
    p.show (p.discover (address, true));
    EXPECT_FALSE (p.preview->getStreamingThread().isThreadRunning());

    p.selected = DeviceUID { QuenlorDevices::parseIPv4 (addressFor (3)), DeviceKind::videoConsole };
    EXPECT_FALSE (p.preview->getStreamingThread().isThreadRunning());
    testsupport::runMessageLoopFor (std::chrono::milliseconds (500));
    EXPECT_TRUE (previewtests::isBlack (p.lastPicture()));
}

TEST (PreviewStream, FailuresGiveBlackAndAreTriedAgain)
{
    using namespace previewstreamtests;
    PREVIEW_STREAM_PRECONDITIONS();

    // A console that takes the connection and never answers: black; the attempt gives up once
    // the 2000 ms for connecting have gone, and the next comes a second later.
    {
        const auto address = addressFor (10);
        peers::SilentTcpPeer silent (address, 5540);
        ASSERT_TRUE (silent.isListening());
        PreviewOnScreen p;
        ASSERT_TRUE (p.waitForContext());

        const auto shown = Clock::now();
        p.show (p.discover (address));
        ASSERT_TRUE (attemptsReach (*p.preview, 2, 6000));
        EXPECT_GT (msSince (shown), 2800.0);
        EXPECT_LT (msSince (shown), 4500.0);
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return silent.connectionsAccepted() >= 2; }, std::chrono::milliseconds (30000)));
        EXPECT_FALSE (p.preview->getStreamingThread().isStreaming);
        p.window.requestFrame();
        EXPECT_TRUE (p.waitForPicture (previewtests::isBlack, 30000));
    }

    // A stream without video, and a wrong credential: black, and tried again.
    {
        const auto address = addressFor (11);
        peers::RtspSource::Options o;
        o.noVideo = true;
        peers::RtspSource source (address, o);
        ASSERT_TRUE (source.isRunning());
        PreviewOnScreen p;
        ASSERT_TRUE (p.waitForContext());

        p.show (p.discover (address));
        EXPECT_TRUE (attemptsReach (*p.preview, 2, 4000));
        p.window.requestFrame();
        EXPECT_TRUE (p.waitForPicture (previewtests::isBlack, 30000));
    }

    {
        const auto address = addressFor (12);
        peers::RtspSource::Options o;
        o.auth = peers::RtspSource::Auth::digest;
        o.user = "preview";
        o.password = "right";
        peers::RtspSource source (address, o);
        ASSERT_TRUE (source.isRunning());
        PasswordFile wrong ("wrong");
        PreviewOnScreen p ({ "preview", wrong.file.getFullPathName(), {} });
        ASSERT_TRUE (p.waitForContext());

        p.show (p.discover (address));
        EXPECT_TRUE (attemptsReach (*p.preview, 2, 4000));
        p.window.requestFrame();
        EXPECT_TRUE (p.waitForPicture (previewtests::isBlack, 30000));
    }
}

TEST (PreviewStream, AFrozenOrRestartedConsoleGivesBlackAndItsPictureComesBackByItself)
{
    using namespace previewstreamtests;
    PREVIEW_STREAM_PRECONDITIONS();

    const auto address = addressFor (13);
    auto source = std::make_unique<peers::RtspSource> (address, peers::RtspSource::Options {});
    ASSERT_TRUE (source->isRunning());
    PreviewOnScreen p;
    ASSERT_TRUE (p.waitForContext());
    p.show (p.discover (address));
    ASSERT_TRUE (p.waitForPicture ([] (const juce::Image& i) { return showsBars (i); }, 2500));

    // Frozen mid-stream: black within 3.5 s, not its last picture; once it goes on, the
    // picture is back after the first pause (a second: the stream had shown pictures).
    const auto frozen = Clock::now();
    source->pause();
    EXPECT_TRUE (p.waitForPicture (previewtests::isBlack, 3500));
    EXPECT_GT (msSince (frozen), 2500.0) << "a pause shorter than the packet time-out is no failure";
    const auto resumed = Clock::now();
    source->resume();
    EXPECT_TRUE (p.waitForPicture ([] (const juce::Image& i) { return showsBars (i); }, 6000)) << describeBars (p.lastPicture());
    EXPECT_LT (msSince (resumed), 4000.0 * testsupport::sanitizerSlowdown);
    testsupport::writePng (p.lastPicture(), "preview-back-after-freeze.png");

    // Restarted: the stream that ends gives black at once; the new one shows by itself.
    const auto stopped = Clock::now();
    source.reset();
    EXPECT_TRUE (p.waitForPicture (previewtests::isBlack, 3500));
    EXPECT_LT (msSince (stopped), 3500.0);
    source = std::make_unique<peers::RtspSource> (address, peers::RtspSource::Options {});
    ASSERT_TRUE (source->isRunning());
    EXPECT_TRUE (p.waitForPicture ([] (const juce::Image& i) { return showsBars (i); }, 12000)) << describeBars (p.lastPicture());
    EXPECT_TRUE (p.preview->getStreamingThread().isThreadRunning());
}

TEST (PreviewStream, ARefusingConsoleIsTriedAgainAfterPausesThatDoubleToTenSecondsAndOnlyWhileShown)
{
    using namespace previewstreamtests;

    // 1 s after an attempt that showed a picture or after the first that showed none, then
    // doubled, at most 10 s.
    const std::pair<int, int> pauses[] { { 0, 1000 }, { 1, 1000 }, { 2, 2000 }, { 3, 4000 }, { 4, 8000 }, { 5, 10000 }, { 6, 10000 }, { 1 << 30, 10000 } };

    for (const auto& [attempts, ms] : pauses)
        EXPECT_EQ (RTSPComponent::StreamingThread::retryDelayMs (attempts), ms) << attempts;

    PREVIEW_STREAM_PRECONDITIONS();

    // Nothing listens at the console's port: each attempt fails at once.
    const auto address = addressFor (14);
    PreviewOnScreen p;
    ASSERT_TRUE (p.waitForContext());
    auto& thread = p.preview->getStreamingThread();
    p.show (p.discover (address));

    std::vector<Clock::time_point> attempts;
    juce::uint64 seen = 0;
    const auto noteAttempts = [&] {
        for (; seen < thread.attempt.load(); ++seen)
            attempts.push_back (Clock::now());

        return attempts.size() >= 4;
    };

    ASSERT_TRUE (testsupport::runMessageLoopUntil (noteAttempts, std::chrono::milliseconds (30000)));

    // An attempt is seen when the message loop next looks, which a sanitizer makes later.
    const auto lateness = 50.0 * testsupport::sanitizerSlowdown;

    for (size_t i = 1; i < 4; ++i)
    {
        const auto gap = std::chrono::duration<double, std::milli> (attempts[i] - attempts[i - 1]).count();
        const auto expected = (double) (1000 << (i - 1));
        EXPECT_GT (gap, expected - lateness) << i;
        EXPECT_LT (gap, expected + 900.0 * testsupport::sanitizerSlowdown) << i;
    }

    EXPECT_TRUE (previewtests::isBlack (p.lastPicture()));

    // Hidden, nothing more is tried.
    p.preview->active = false;
    EXPECT_FALSE (thread.isThreadRunning());
    const auto afterHiding = thread.attempt.load();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (2500));
    EXPECT_EQ (thread.attempt.load(), afterHiding);

    // Shown again, it starts over: at once, then after a second.
    attempts.clear();
    seen = thread.attempt.load();
    const auto shownAgain = Clock::now();
    p.preview->active = true;
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            noteAttempts();
            return attempts.size() >= 2;
        },
        std::chrono::milliseconds (30000)));
    const auto ms = [] (Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double, std::milli> (to - from).count(); };
    EXPECT_LT (ms (shownAgain, attempts[0]), 500.0 * testsupport::sanitizerSlowdown);
    const auto gap = ms (attempts[0], attempts[1]);
    EXPECT_GT (gap, 1000.0 - lateness);
    EXPECT_LT (gap, 1900.0 * testsupport::sanitizerSlowdown);
}

TEST (PreviewStream, TheVideoStreamIsFoundBehindAudioAndAnotherConsoleShowsItsOwnPicture)
{
    using namespace previewstreamtests;
    PREVIEW_STREAM_PRECONDITIONS();

    const auto first = addressFor (20), second = addressFor (21);
    peers::RtspSource::Options o;
    o.audioFirst = true;
    peers::RtspSource bars (first, o);
    peers::RtspSource::Options red;
    red.pattern = "red";
    peers::RtspSource other (second, red);
    ASSERT_TRUE (bars.isRunning() && other.isRunning());

    PreviewOnScreen p;
    ASSERT_TRUE (p.waitForContext());
    const auto firstUid = p.discover (first);
    const auto secondUid = p.discover (second);

    p.show (firstUid);
    ASSERT_TRUE (p.waitForPicture ([] (const juce::Image& i) { return showsBars (i); }, 2500))
        << describeBars (p.lastPicture());

    // The user moves to the other console: its picture, never the first one's, within 2.5 s.
    const auto moved = Clock::now();
    p.selected = secondUid;
    EXPECT_TRUE (p.waitForPicture ([] (const juce::Image& i) { return previewtests::isUniformly (i, juce::Colours::red, 8); }, 2500));
    EXPECT_LT (msSince (moved), 2500.0);
    EXPECT_EQ (p.preview->getStreamingThread().host.get(), second);
}

TEST (PreviewStream, APasswordWithAddressCharactersAuthenticatesAndSendsTheCredentialNowhereElse)
{
    using namespace previewstreamtests;
    PREVIEW_STREAM_PRECONDITIONS();

    const juce::String passwords[] { "a@b:c/d", "x@127.0.0.1:15701/#" };
    int n = 30;

    for (const auto& pw : passwords)
    {
        SCOPED_TRACE (pw);
        const auto address = addressFor (n++);
        peers::SilentTcpPeer elsewhere ("127.0.0.1", 15701);

        for (const auto auth : { peers::RtspSource::Auth::digest, peers::RtspSource::Auth::basic })
            EXPECT_TRUE (showsBarsWithCredential (address, auth, "pre@view/", pw));

        EXPECT_EQ (elsewhere.connectionsAccepted(), 0);
    }
}

namespace previewstreamtests
{
    // Every line FFmpeg would print (at the level it is set to) and every line of the
    // application's log.
    struct LogSink : juce::Logger
    {
        LogSink()
        {
            current() = this;
            previousLevel = av_log_get_level();
            av_log_set_level (AV_LOG_DEBUG);
            av_log_set_callback (&LogSink::ffmpegLine);
            juce::Logger::setCurrentLogger (this);
        }

        ~LogSink() override
        {
            juce::Logger::setCurrentLogger (nullptr);
            av_log_set_callback (&av_log_default_callback);
            av_log_set_level (previousLevel);
            current() = nullptr;
        }

        void logMessage (const juce::String& message) override
        {
            const std::scoped_lock sl (lock);
            lines.add (message);
        }

        static void ffmpegLine (void* avcl, int level, const char* format, va_list arguments)
        {
            if (level > av_log_get_level())
                return;

            char line[2048];
            int prefix = 1;
            av_log_format_line (avcl, level, format, arguments, line, sizeof (line), &prefix);

            if (auto* sink = current())
                sink->logMessage (juce::String::fromUTF8 (line));
        }

        static LogSink*& current()
        {
            static LogSink* sink = nullptr;
            return sink;
        }

        juce::StringArray all()
        {
            const std::scoped_lock sl (lock);
            return lines;
        }

        std::mutex lock;
        juce::StringArray lines;
        int previousLevel = 0;
    };
}

TEST (PreviewStream, NoLogLineHoldsTheCredential)
{
    using namespace previewstreamtests;
    PREVIEW_STREAM_PRECONDITIONS();

    LogSink sink;
    const juce::String pw = "Zq7-never-logged";

    for (const auto auth : { peers::RtspSource::Auth::basic, peers::RtspSource::Auth::digest })
        EXPECT_TRUE (showsBarsWithCredential (addressFor (auth == peers::RtspSource::Auth::basic ? 40 : 41), auth, "preview", pw));

    // A refused password file is named, its content never.
    PasswordFile loose (pw);
    ::chmod (loose.file.getFullPathName().toRawUTF8(), 0644);
    {
        PreviewOnScreen p ({ "preview", loose.file.getFullPathName(), {} });
        p.show (p.discover (addressFor (42)));
        EXPECT_TRUE (threadEnds (*p.preview, 2000));
    }

    const auto lines = sink.all();
    const auto basic = juce::Base64::toBase64 ("preview:" + pw);

    for (const auto& line : lines)
    {
        EXPECT_FALSE (line.contains (pw)) << line;
        EXPECT_FALSE (line.containsIgnoreCase ("Authorization")) << line;
        EXPECT_FALSE (line.contains (basic)) << line;
        EXPECT_FALSE (line.contains ("rtsp://")) << line;
    }

    EXPECT_TRUE (lines.joinIntoString ("\n").contains (loose.file.getFullPathName()));
}

TEST (PreviewStream, FiftyStartsAndStopsWhileStreamingLeaveNothingBehind)
{
    using namespace previewstreamtests;
    PREVIEW_STREAM_PRECONDITIONS();

    const auto address = addressFor (50);
    peers::RtspSource::Options o;
    o.gop = 5;   // each start waits for a key frame
    // Each start reads some thirty frames before the first picture to learn the stream, so
    // twice the rate halves each start.
    o.rate = 60;
    peers::RtspSource source (address, o);
    ASSERT_TRUE (source.isRunning());
    PreviewOnScreen p;
    ASSERT_TRUE (p.waitForContext());
    const auto uid = p.discover (address);
    p.selected = uid;
    int streamed = 0;

    for (int i = 0; i < 50; ++i)
    {
        p.preview->active = true;

        if (testsupport::runMessageLoopUntil ([&] { return p.preview->getStreamingThread().isStreaming.load(); },
                                              std::chrono::milliseconds (3000)))
            ++streamed;

        const auto stopping = Clock::now();
        p.preview->active = false;

        EXPECT_LT (msSince (stopping), 1000.0);
        ASSERT_FALSE (p.preview->getStreamingThread().isThreadRunning());
    }

    EXPECT_EQ (streamed, 50);
}

TEST (PreviewStream, PicturesComeAtTheSizeThePreviewShowsThemAtAndFollowItsNewSize)
{
    using namespace previewstreamtests;
    PREVIEW_STREAM_PRECONDITIONS();

    // A 640 x 360 stream in a preview of 320 x 180 pixels.
    const auto address = addressFor (60);
    peers::RtspSource source (address, {});
    ASSERT_TRUE (source.isRunning());
    PreviewOnScreen p;
    ASSERT_TRUE (p.waitForContext());

    // The luma texture's size, read on the GL thread with each frame it draws.
    std::mutex sizeLock;
    std::pair<int, int> lumaSize;
    p.window.setRenderHooks ({}, [&] {
        using namespace juce::gl;
        GLint width = 0, height = 0;
        glBindTexture (GL_TEXTURE_2D, p.preview->getTextureNames()[0]);
        glGetTexLevelParameteriv (GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv (GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glBindTexture (GL_TEXTURE_2D, 0);

        {
            const std::scoped_lock sl (sizeLock);
            lumaSize = { width, height };
        }

        p.capture();
    });
    const juce::ScopeGuard unhook { [&] { p.window.setRenderHooks ({}, {}); } };

    const auto showsBarsAt = [&] (int width, int height) {
        return p.waitForPicture (
            [&] (const juce::Image& i) {
                const std::scoped_lock sl (sizeLock);
                return lumaSize == std::pair { width, height } && showsBars (i);
            },
            30000);
    };

    const auto describe = [&] {
        const std::scoped_lock sl (sizeLock);
        return juce::String (lumaSize.first) + " x " + juce::String (lumaSize.second) + ": " + describeBars (p.lastPicture());
    };

    p.show (p.discover (address));
    ASSERT_EQ (p.preview->getViewport(), (RTSPComponent::Viewport { 19, 39, 320, 180 }));
    EXPECT_TRUE (showsBarsAt (320, 180)) << describe();

    // Resized: the pictures after it come at the new size.
    p.preview->setBounds (20, 20, 200, 120);
    ASSERT_EQ (p.preview->getViewport(), (RTSPComponent::Viewport { 19, 99, 200, 120 }));
    EXPECT_TRUE (showsBarsAt (200, 120)) << describe();
    testsupport::writePng (p.lastPicture(), "preview-scaled-to-its-size.png");
}

#undef PREVIEW_STREAM_PRECONDITIONS
