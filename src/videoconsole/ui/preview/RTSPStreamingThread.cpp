#include "videoconsole/ui/preview/RTSPStreamingThread.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/buffer.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>

namespace RTSPStreamingDetail
{
    // Unreserved characters stay as they are; every other byte of the UTF-8 text is escaped,
    // so "@", ":" and "/" in a credential can never end the user information.
    std::string percentEncode (const juce::String& text)
    {
        static constexpr char hex[] = "0123456789ABCDEF";
        std::string out;

        for (auto* p = text.toRawUTF8(); *p != 0; ++p)
        {
            const auto c = (unsigned char) *p;

            if (std::isalnum (c) != 0 && c < 0x80)
                out += (char) c;
            else if (c == '-' || c == '.' || c == '_' || c == '~')
                out += (char) c;
            else
            {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }

        return out;
    }

    // Wipes a text that held the credential before its memory goes back.
    void wipe (std::string& s)
    {
        std::fill (s.begin(), s.end(), '\0');
        s.clear();
    }

    // FFmpeg's RTSP and HTTP code print the Authorization header at debug level, and the
    // default log callback writes whatever passes the level; errors carry no credential.
    void limitFfmpegLogging()
    {
        if (av_log_get_level() > AV_LOG_ERROR)
            av_log_set_level (AV_LOG_ERROR);
    }

    // The row alignment of the scaled pictures, which the scaler's vector code wants.
    constexpr int scaledRowAlignment = 32;
}

RTSPComponent::StreamingThread::StreamingThread()
    : juce::Thread ("QuenlorRTSPStreaming"),
      packet (av_packet_alloc()),
      decodeFrame (av_frame_alloc()),
      spareFrame (av_frame_alloc()),
      takenFrame (av_frame_alloc()),
      scaledFrame (av_frame_alloc())
{
    latestFrame = av_frame_alloc();
    RTSPStreamingDetail::limitFfmpegLogging();
}

RTSPComponent::StreamingThread::~StreamingThread()
{
    // The owner has stopped the thread; a forgotten stop still never kills it.
    stop();
    isStreaming = false;
    av_packet_free (&packet);
    av_frame_free (&decodeFrame);
    av_frame_free (&latestFrame);
    av_frame_free (&spareFrame);
    av_frame_free (&takenFrame);
    releaseScaler();
}

void RTSPComponent::StreamingThread::releaseScaler()
{
    sws_freeContext (scaler);
    scaler = nullptr;
    // Buffers the renderer still holds are freed when it lets them go.
    av_buffer_pool_uninit (&scaledPool);
    scaledWidth = scaledHeight = 0;
    av_frame_free (&scaledFrame);
}

int RTSPComponent::StreamingThread::retryDelayMs (int attemptsWithoutPicture) noexcept
{
    auto ms = firstRetryDelayMs;

    for (int i = 1; i < attemptsWithoutPicture && ms < longestRetryDelayMs; ++i)
        ms *= 2;

    return juce::jmin (ms, longestRetryDelayMs);
}

juce::int64 RTSPComponent::StreamingThread::nowMs() noexcept
{
    using namespace std::chrono;
    return duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
}

void RTSPComponent::StreamingThread::setCredential (const juce::String& newUser, const juce::String& newPasswordFile)
{
    const std::scoped_lock sl (credentialLock);
    user = newUser;
    passwordFile = newPasswordFile;
}

void RTSPComponent::StreamingThread::start()
{
    startThread (juce::Thread::Priority::normal);
}

void RTSPComponent::StreamingThread::stop()
{
    signalThreadShouldExit();
    // Ends a pause before the next attempt at once.
    notify();
    waitForThreadToExit (-1);
}

void RTSPComponent::StreamingThread::setShownSize (int width, int height)
{
    const auto side = [] (int n) { return (juce::uint64) (juce::uint32) juce::jmax (0, n); };
    shownSize = (side (width) << 32) | side (height);
}

AVFrame& RTSPComponent::StreamingThread::scaledForShowing (AVFrame& decoded)
{
    const auto size = shownSize.load();
    const auto width = (int) juce::jmin<juce::uint64> (size >> 32, (juce::uint64) maxPictureSide + 1);
    const auto height = (int) juce::jmin<juce::uint64> (size & 0xffffffffu, (juce::uint64) maxPictureSide + 1);
    const auto usable = [] (int side) { return side >= 2 && side <= maxPictureSide; };

    // Only a picture the renderer would take is scaled; any other goes on as it came, and
    // presentFrame turns it down.
    if (decoded.format != AV_PIX_FMT_YUV420P || ! usable (decoded.width) || ! usable (decoded.height) || ! usable (width)
        || ! usable (height) || (decoded.width == width && decoded.height == height) || decoded.data[0] == nullptr
        || decoded.data[1] == nullptr || decoded.data[2] == nullptr)
        return decoded;

    // An area average: it makes a picture smaller as smoothly as a bilinear filter does (and
    // larger the same way) for about a quarter less of this thread's time.
    scaler = sws_getCachedContext (scaler, decoded.width, decoded.height, AV_PIX_FMT_YUV420P, width, height, AV_PIX_FMT_YUV420P,
                                   SWS_AREA, nullptr, nullptr, nullptr);

    if (scaler == nullptr)
        return decoded;

    // A new size gets a new pool; the buffers of the old one go as they come back.
    if (scaledPool == nullptr || scaledWidth != width || scaledHeight != height)
    {
        av_buffer_pool_uninit (&scaledPool);
        scaledWidth = scaledHeight = 0;
        const auto bytes = av_image_get_buffer_size (AV_PIX_FMT_YUV420P, width, height, RTSPStreamingDetail::scaledRowAlignment);

        if (bytes <= 0 || (scaledPool = av_buffer_pool_init ((size_t) bytes, nullptr)) == nullptr)
            return decoded;

        scaledWidth = width;
        scaledHeight = height;
    }

    av_frame_unref (scaledFrame);
    scaledFrame->buf[0] = av_buffer_pool_get (scaledPool);

    if (scaledFrame->buf[0] == nullptr
        || av_image_fill_arrays (scaledFrame->data, scaledFrame->linesize, scaledFrame->buf[0]->data, AV_PIX_FMT_YUV420P, width,
                                 height, RTSPStreamingDetail::scaledRowAlignment)
               < 0)
    {
        av_frame_unref (scaledFrame);
        return decoded;
    }

    scaledFrame->format = AV_PIX_FMT_YUV420P;
    scaledFrame->width = width;
    scaledFrame->height = height;

    if (sws_scale (scaler, decoded.data, decoded.linesize, 0, decoded.height, scaledFrame->data, scaledFrame->linesize) != height)
    {
        av_frame_unref (scaledFrame);
        return decoded;
    }

    return *scaledFrame;
}

void RTSPComponent::StreamingThread::setFrameRequest (std::function<void()> request)
{
    const std::scoped_lock sl (requestLock);
    frameRequest = std::move (request);
}

void RTSPComponent::StreamingThread::wantFrame()
{
    const std::scoped_lock sl (requestLock);

    if (frameRequest)
        frameRequest();
}

bool RTSPComponent::StreamingThread::presentFrame (AVFrame& picture)
{
    if (picture.format != AV_PIX_FMT_YUV420P || picture.width <= 0 || picture.height <= 0 || picture.data[0] == nullptr
        || picture.data[1] == nullptr || picture.data[2] == nullptr)
        return false;

    // The stream's size becomes the size of three textures.
    if (picture.width > maxPictureSide || picture.height > maxPictureSide)
    {
        if (! oversizeLogged.exchange (true))
            juce::Logger::writeToLog ("The video console's preview stream sends pictures of " + juce::String (picture.width) + " x "
                                      + juce::String (picture.height) + " pixels, more than the preview shows ("
                                      + juce::String (maxPictureSide) + " a side): they are skipped.");

        return false;
    }

    // Only this thread (or a test standing in for it) hands pictures over, so the spare frame
    // is its own; the renderer touches the waiting one under the lock only.
    av_frame_unref (spareFrame);
    av_frame_move_ref (spareFrame, &picture);

    {
        const std::scoped_lock sl (frameMutex);
        std::swap (spareFrame, latestFrame);
        hasNewFrame = true;
        waitingAttempt = attempt.load();
        handedOverAtMs = juce::Time::getMillisecondCounterHiRes();
    }

    // The picture that waited and was never drawn.
    av_frame_unref (spareFrame);
    ++picturesThisAttempt;
    ++picturesHandedOver;
    wantFrame();
    return true;
}

AVFrame* RTSPComponent::StreamingThread::takeNewestPicture (juce::uint64& pictureAttempt)
{
    av_frame_unref (takenFrame);
    const std::scoped_lock sl (frameMutex);

    if (! hasNewFrame)
        return nullptr;

    std::swap (takenFrame, latestFrame);
    hasNewFrame = false;
    pictureAttempt = waitingAttempt;
    return takenFrame;
}

void RTSPComponent::StreamingThread::doneWithPicture()
{
    // Its buffers go back to the decoder at once.
    av_frame_unref (takenFrame);
}

void RTSPComponent::StreamingThread::dropWaitingPicture()
{
    {
        const std::scoped_lock sl (frameMutex);
        std::swap (spareFrame, latestFrame);
        hasNewFrame = false;
    }

    av_frame_unref (spareFrame);
}

std::optional<std::string> RTSPComponent::StreamingThread::makeStreamUrl (const juce::String& hostText,
                                                                          const juce::String& streamUser,
                                                                          const juce::String& password)
{
    // Only four decimal numbers: the address is then written from its value, so nothing of
    // the text but the address reaches the URL.
    in_addr address {};

    if (hostText.length() > 15 || inet_pton (AF_INET, hostText.toRawUTF8(), &address) != 1)
        return std::nullopt;

    char dotted[INET_ADDRSTRLEN] {};

    if (inet_ntop (AF_INET, &address, dotted, sizeof (dotted)) == nullptr)
        return std::nullopt;

    std::string url = "rtsp://";

    if (streamUser.isNotEmpty() || password.isNotEmpty())
    {
        url += RTSPStreamingDetail::percentEncode (streamUser);

        if (password.isNotEmpty())
        {
            auto encoded = RTSPStreamingDetail::percentEncode (password);
            url += ':';
            url += encoded;
            RTSPStreamingDetail::wipe (encoded);
        }

        url += '@';
    }

    url += dotted;
    url += ":" + std::to_string (port) + "/";
    return url;
}

std::optional<juce::String> RTSPComponent::StreamingThread::readPasswordFile (const juce::String& path, juce::String& whyNot)
{
    const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);

    if (fd < 0)
    {
        whyNot = "The video console's stream password file " + path + " cannot be opened.";
        return std::nullopt;
    }

    struct stat info
    {};
    std::optional<juce::String> password;

    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 0077) != 0)
    {
        whyNot = "The video console's stream password file " + path
               + " must be a regular file that belongs to you and that nobody else may read or write (mode 0600).";
    }
    else if ((size_t) info.st_size > maxPasswordFileBytes)
    {
        whyNot = "The video console's stream password file " + path + " is too long to hold a password.";
    }
    else
    {
        std::string bytes ((size_t) info.st_size, '\0');
        size_t done = 0;

        while (done < bytes.size())
        {
            const auto n = ::read (fd, bytes.data() + done, bytes.size() - done);

            if (n < 0 && errno == EINTR)
                continue;

            if (n <= 0)
                break;

            done += (size_t) n;
        }

        if (done == bytes.size())
        {
            // The first line; an editor's line end is not part of it.
            const auto end = bytes.find_first_of ("\r\n");
            password = juce::String::fromUTF8 (bytes.data(), (int) std::min (end, bytes.size()));
        }
        else
        {
            whyNot = "The video console's stream password file " + path + " cannot be read.";
        }

        RTSPStreamingDetail::wipe (bytes);
    }

    ::close (fd);
    return password;
}

int RTSPComponent::StreamingThread::rtspInterruptCallback (void* opaque)
{
    auto* self = static_cast<StreamingThread*> (opaque);

    if (self == nullptr || self->threadShouldExit() || self->silenceAborted)
        return 1;

    const auto now = nowMs();

    // A console that stops sending mid-stream gives black, not a still shown as live. Once
    // aborted for that, every later wait is aborted too: the demuxer still hands out what its
    // parser held back, which must not count as the stream coming back.
    if (self->isStreaming)
    {
        if (now - self->lastPacketMs <= packetTimeoutMs)
            return 0;

        self->silenceAborted = true;
        return 1;
    }

    return now - self->openStartMs > connectBudgetMs ? 1 : 0;
}

void RTSPComponent::StreamingThread::run()
{
    int withoutPicture = 0;

    while (! threadShouldExit())
    {
        const auto outcome = streamOnce();

        if (outcome == Outcome::cannotStart || threadShouldExit())
            break;

        withoutPicture = outcome == Outcome::showedPictures ? 1 : withoutPicture + 1;
        waitBeforeRetry (retryDelayMs (withoutPicture));
    }

    isStreaming = false;
}

void RTSPComponent::StreamingThread::waitBeforeRetry (int ms)
{
    // A notification left over from an earlier stop must not cut the pause short.
    const auto until = nowMs() + ms;

    for (auto left = (juce::int64) ms; left > 0 && ! threadShouldExit(); left = until - nowMs())
        wait ((int) left);
}

RTSPComponent::StreamingThread::Outcome RTSPComponent::StreamingThread::streamOnce()
{
    isStreaming = false;
    silenceAborted = false;
    oversizeLogged = false;
    picturesThisAttempt = 0;
    dropWaitingPicture();
    ++attempt;

    juce::String streamUser, path;

    {
        const std::scoped_lock sl (credentialLock);
        streamUser = user;
        path = passwordFile;
    }

    juce::String password;

    if (path.isNotEmpty())
    {
        juce::String whyNot;
        auto read = readPasswordFile (path, whyNot);

        if (! read)
        {
            juce::Logger::writeToLog (whyNot);
            return Outcome::cannotStart;
        }

        password = *read;
    }

    auto url = makeStreamUrl (host.get(), streamUser, password);
    password.clear();

    if (! url)
        return Outcome::cannotStart;

    auto* context = avformat_alloc_context();

    if (context == nullptr)
    {
        RTSPStreamingDetail::wipe (*url);
        return Outcome::showedNoPicture;
    }

    context->interrupt_callback.callback = &StreamingThread::rtspInterruptCallback;
    context->interrupt_callback.opaque = this;
    openStartMs = nowMs();

    const auto opened = avformat_open_input (&context, url->c_str(), nullptr, nullptr);
    RTSPStreamingDetail::wipe (*url);

    if (opened != 0)
    {
        // FFmpeg has freed the context and cleared the pointer on this path.
        avformat_free_context (context);
        return Outcome::showedNoPicture;
    }

    [&] {
        if (avformat_find_stream_info (context, nullptr) < 0)
            return;

        int videoIndex = -1;

        for (unsigned int i = 0; i < context->nb_streams; ++i)
        {
            const auto* parameters = context->streams[i]->codecpar;

            if (parameters != nullptr && parameters->codec_type == AVMEDIA_TYPE_VIDEO)
            {
                videoIndex = (int) i;
                break;
            }
        }

        if (videoIndex < 0)
            return;

        const auto* decoder = avcodec_find_decoder (context->streams[videoIndex]->codecpar->codec_id);

        if (decoder == nullptr)
            return;

        auto* codec = avcodec_alloc_context3 (decoder);

        if (codec == nullptr || avcodec_parameters_to_context (codec, context->streams[videoIndex]->codecpar) < 0
            || avcodec_open2 (codec, decoder, nullptr) < 0)
        {
            avcodec_free_context (&codec);
            return;
        }

        lastPacketMs = nowMs();
        isStreaming = true;

        while (! threadShouldExit() && ! silenceAborted)
        {
            if (av_read_frame (context, packet) < 0)
                break;

            lastPacketMs = nowMs();
            bool failed = false;

            if (packet->stream_index == videoIndex)
            {
                if (avcodec_send_packet (codec, packet) < 0)
                    failed = true;
                else
                    while (avcodec_receive_frame (codec, decodeFrame) == 0)
                    {
                        presentFrame (scaledForShowing (*decodeFrame));
                        av_frame_unref (scaledFrame);
                        av_frame_unref (decodeFrame);
                    }
            }

            av_packet_unref (packet);

            if (failed)
                break;

            wait (1);
        }

        isStreaming = false;
        avcodec_free_context (&codec);
    }();

    const auto showed = picturesThisAttempt > 0;

    // The last picture must not stay up as if the stream went on: black follows at once.
    if (showed)
        wantFrame();

    av_read_pause (context);
    avformat_close_input (&context);
    return showed ? Outcome::showedPictures : Outcome::showedNoPicture;
}
