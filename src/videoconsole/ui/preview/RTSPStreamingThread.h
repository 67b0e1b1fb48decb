#pragma once

#include "core/Property_Base.h"
#include "videoconsole/ui/preview/RTSPComponent.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

struct AVFrame;
struct AVPacket;

/** A text property that any thread may read and set. */
using LockedStringProperty = Property_Base<std::recursive_mutex, juce::String>;

/** Receives the video console's RTSP stream and keeps its newest decoded picture.

    Each run opens "rtsp://[user[:password]@]host:5540/" with FFmpeg, decodes the first video
    stream and hands every decoded 8-bit planar 4:2:0 picture over as one reference-counted
    clone; only the newest waits, older ones are freed unseen. Pictures of any other format are
    skipped. A run that cannot connect within 2000 ms, that gets no packet for 3000 ms once
    streaming, or whose stream breaks or ends, returns silently, and the preview draws black;
    nothing restarts it but its owner.

    The user name and password are percent-encoded into the address, whose host must be a
    numeric IPv4 address; the address is never logged and FFmpeg logs errors only (its debug
    output carries the Authorization header). The password is read on each run from its file,
    which must be a regular file of the user that nobody else may read or write.

    The owner sets `host` and the credential on the message thread and starts the thread; it
    stops it with stop(), which never kills it: every wait of the thread looks at the exit
    flag (FFmpeg's waits through the interrupt callback), and stop() waits for run to return. */
class RTSPComponent::StreamingThread final : public juce::Thread
{
public:
    static constexpr int port = 5540;
    static constexpr juce::int64 connectBudgetMs = 2000;
    static constexpr juce::int64 packetTimeoutMs = 3000;
    static constexpr size_t maxPasswordFileBytes = 4096;

    StreamingThread();
    ~StreamingThread() override;

    /** The console's address as dotted text; set by the owner before each start. */
    LockedStringProperty host;

    /** True from the moment the decoder is open until the read loop ends. */
    std::atomic<bool> isStreaming { false };
    /** Steady-clock milliseconds taken just before the stream is opened. */
    std::atomic<juce::int64> openStartMs { 0 };
    /** Steady-clock milliseconds of the last packet read. */
    std::atomic<juce::int64> lastPacketMs { 0 };
    /** Set when a wait was aborted for the stream's silence: the run then ends. */
    std::atomic<bool> silenceAborted { false };
    /** When the newest picture was handed over (juce::Time::getMillisecondCounterHiRes). */
    std::atomic<double> handedOverAtMs { 0.0 };
    /** Counts the runs; a picture belongs to the run it was handed over in. */
    std::atomic<juce::uint64> runNumber { 0 };

    /** Guards latestFrame and hasNewFrame. */
    std::mutex frameMutex;
    bool hasNewFrame = false;
    /** The newest picture, owned here until the renderer takes it. */
    AVFrame* latestFrame = nullptr;

    /** The stream's user and the path of its password file (either may be empty). Message
        thread, before a start. */
    void setCredential (const juce::String& user, const juce::String& passwordFile);

    /** Starts a run unless one is going on. */
    void start();

    /** Asks the run to end and waits until it has. */
    void stop();

    /** Hands a decoded picture to the renderer (a clone that shares its buffers), freeing the
        one that waited; false, and nothing handed over, for a picture that is not 8-bit planar
        4:2:0. */
    bool presentFrame (const AVFrame& picture);

    /** The address for a host and credential: the host must be a numeric IPv4 address and is
        written back from its value; user and password are percent-encoded (RFC 3986). */
    static std::optional<std::string> makeStreamUrl (const juce::String& hostText, const juce::String& user,
                                                     const juce::String& password);

    /** The password a file holds (its first line), when it is a regular file of the user that
        nobody else may read or write; otherwise nothing, and why in whyNot. */
    static std::optional<juce::String> readPasswordFile (const juce::String& path, juce::String& whyNot);

    /** FFmpeg's interrupt callback: 1 aborts the wait it is called from. */
    static int rtspInterruptCallback (void* opaque);

    static juce::int64 nowMs() noexcept;

private:
    void run() override;
    void dropWaitingPicture();

    AVPacket* packet = nullptr;
    AVFrame* decodeFrame = nullptr;

    std::mutex credentialLock;
    juce::String user, passwordFile;

    JUCE_DECLARE_NON_COPYABLE (StreamingThread)
};
