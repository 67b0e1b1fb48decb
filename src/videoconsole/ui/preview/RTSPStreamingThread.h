#pragma once

#include "core/Property_Base.h"
#include "videoconsole/ui/preview/RTSPComponent.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

struct AVBufferPool;
struct AVFrame;
struct AVPacket;
struct SwsContext;

/** A text property that any thread may read and set. */
using LockedStringProperty = Property_Base<std::recursive_mutex, juce::String>;

/** Receives the video console's RTSP stream and keeps its newest decoded picture.

    Each attempt opens "rtsp://[user[:password]@]host:5540/" with FFmpeg, decodes the first
    video stream and hands every decoded 8-bit planar 4:2:0 picture over by moving its buffer
    references into a frame kept for it: only the newest waits, older ones are released unseen,
    and no picture allocates a frame of its own. Pictures of any other format are skipped.
    While the owner gives the size the pictures are shown at (setShownSize), each picture is
    scaled to it here, before it is handed over, so that the renderer uploads and draws no more
    pixels than it shows; the scaled pictures' buffers come from a pool that a new size
    replaces. An
    attempt that cannot connect within 2000 ms, that gets no packet for 3000 ms once streaming,
    or whose stream breaks or ends, ends quietly; the preview draws black, and the thread tries
    again after a pause that doubles with each attempt in a row that showed no picture (1 s,
    2 s, 4 s ... at most 10 s) until its owner stops it. A stream address or password file that
    cannot be used ends the thread at once: trying again could not help.

    The user name and password are percent-encoded into the address, whose host must be a
    numeric IPv4 address; the address is never logged and FFmpeg logs errors only (its debug
    output carries the Authorization header). The password is read on each attempt from its
    file, which must be a regular file of the user that nobody else may read or write.

    The owner sets `host` and the credential on the message thread and starts the thread; it
    stops it with stop(), which never kills it: every wait of the thread looks at the exit
    flag (FFmpeg's waits through the interrupt callback), and stop() waits for run to return.
    Whoever draws the pictures says how to ask it for a frame (setFrameRequest): the thread
    asks for one with each new picture and when a stream ends, so that black follows it. */
class RTSPComponent::StreamingThread final : public juce::Thread
{
public:
    static constexpr int port = 5540;
    static constexpr juce::int64 connectBudgetMs = 2000;
    static constexpr juce::int64 packetTimeoutMs = 3000;
    static constexpr size_t maxPasswordFileBytes = 4096;
    static constexpr int firstRetryDelayMs = 1000, longestRetryDelayMs = 10000;
    /** The widest and tallest picture shown; larger ones are skipped. */
    static constexpr int maxPictureSide = 4096;

    /** The pause before the next attempt after this many attempts in a row (at least 1) that
        showed no picture, an attempt that showed one counting as the first: 1 s, doubled
        with each further one, at most 10 s. */
    static int retryDelayMs (int attemptsWithoutPicture) noexcept;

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
    /** Set when a wait was aborted for the stream's silence: the attempt then ends. */
    std::atomic<bool> silenceAborted { false };
    /** When the newest picture was handed over (juce::Time::getMillisecondCounterHiRes), and
        how many have been. */
    std::atomic<double> handedOverAtMs { 0.0 };
    std::atomic<juce::uint64> picturesHandedOver { 0 };
    /** Counts the attempts to open the stream; a picture belongs to the attempt it was
        handed over in. */
    std::atomic<juce::uint64> attempt { 0 };

    /** Guards latestFrame, hasNewFrame and the attempt the waiting picture belongs to. */
    std::mutex frameMutex;
    bool hasNewFrame = false;
    /** Holds the newest picture while it waits for the renderer (empty otherwise). */
    AVFrame* latestFrame = nullptr;

    /** The stream's user and the path of its password file (either may be empty). Message
        thread, before a start. */
    void setCredential (const juce::String& user, const juce::String& passwordFile);

    /** Starts a run unless one is going on. */
    void start();

    /** Asks the run to end and waits until it has. */
    void stop();

    /** Hands a decoded picture to the renderer: its buffer references move into the waiting
        frame (the picture is left empty) and the picture that waited is released; false, and
        the picture left as it was, when it is not 8-bit planar 4:2:0. Asks for a frame. */
    bool presentFrame (AVFrame& picture);

    /** The size in pixels the pictures are shown at; the decoded pictures are scaled to it
        before they are handed over. 0 x 0 (or a side outside 2 ... maxPictureSide) hands them
        over at the stream's own size. Any thread; the next picture decoded takes it. */
    void setShownSize (int width, int height);

    /** The renderer's side, on its thread: the newest picture, if one waits, and the attempt it
        belongs to; the renderer holds it until doneWithPicture. Null when none waits. */
    AVFrame* takeNewestPicture (juce::uint64& pictureAttempt);
    void doneWithPicture();

    /** How to ask whoever draws the pictures for a frame (any thread may call it; empty for
        nobody). Any thread, at any time. */
    void setFrameRequest (std::function<void()> request);
    void wantFrame();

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
    enum class Outcome
    {
        cannotStart,
        showedNoPicture,
        showedPictures
    };

    void run() override;
    Outcome streamOnce();
    void waitBeforeRetry (int ms);
    void dropWaitingPicture();

    /** The decoded picture scaled to the shown size, in scaledFrame, or the decoded picture
        itself where it needs no scaling or cannot be scaled. */
    AVFrame& scaledForShowing (AVFrame& decoded);
    void releaseScaler();

    AVPacket* packet = nullptr;
    AVFrame* decodeFrame = nullptr;
    /** Where the next picture is moved to before it takes the waiting one's place, and the
        picture the renderer holds. */
    AVFrame* spareFrame = nullptr;
    AVFrame* takenFrame = nullptr;
    juce::uint64 waitingAttempt = 0;
    std::atomic<int> picturesThisAttempt { 0 };
    std::atomic<bool> oversizeLogged { false };

    /** The shown size, its width in the high 32 bits: one value, so that a picture never
        takes the width of one size and the height of another. */
    std::atomic<juce::uint64> shownSize { 0 };
    /** The scaler, the pool its pictures' buffers come from and the size they have; touched
        by the streaming thread only. */
    SwsContext* scaler = nullptr;
    AVBufferPool* scaledPool = nullptr;
    int scaledWidth = 0, scaledHeight = 0;
    AVFrame* scaledFrame = nullptr;

    std::mutex requestLock;
    std::function<void()> frameRequest;

    std::mutex credentialLock;
    juce::String user, passwordFile;

    JUCE_DECLARE_NON_COPYABLE (StreamingThread)
};
