#include "videoconsole/ui/preview/RTSPStreamingThread.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/pixfmt.h>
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
}

RTSPComponent::StreamingThread::StreamingThread()
    : juce::Thread ("QuenlorRTSPStreaming"),
      packet (av_packet_alloc()),
      decodeFrame (av_frame_alloc())
{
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
    waitForThreadToExit (-1);
}

bool RTSPComponent::StreamingThread::presentFrame (const AVFrame& picture)
{
    if (picture.format != AV_PIX_FMT_YUV420P || picture.width <= 0 || picture.height <= 0 || picture.data[0] == nullptr
        || picture.data[1] == nullptr || picture.data[2] == nullptr)
        return false;

    auto* clone = av_frame_clone (&picture);

    if (clone == nullptr)
        return false;

    AVFrame* replaced = nullptr;

    {
        const std::scoped_lock sl (frameMutex);
        replaced = latestFrame;
        latestFrame = clone;
        hasNewFrame = true;
        handedOverAtMs = juce::Time::getMillisecondCounterHiRes();
    }

    av_frame_free (&replaced);
    return true;
}

void RTSPComponent::StreamingThread::dropWaitingPicture()
{
    AVFrame* waiting = nullptr;

    {
        const std::scoped_lock sl (frameMutex);
        waiting = latestFrame;
        latestFrame = nullptr;
        hasNewFrame = false;
    }

    av_frame_free (&waiting);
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
    isStreaming = false;
    silenceAborted = false;
    ++runNumber;
    dropWaitingPicture();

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
            return;
        }

        password = *read;
    }

    auto url = makeStreamUrl (host.get(), streamUser, password);
    password.clear();

    if (! url)
        return;

    auto* context = avformat_alloc_context();

    if (context == nullptr)
    {
        RTSPStreamingDetail::wipe (*url);
        return;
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
        return;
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
                        presentFrame (*decodeFrame);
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

    isStreaming = false;
    av_read_pause (context);
    avformat_close_input (&context);
}
