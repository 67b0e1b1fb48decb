#pragma once

#include "updates/net/HttpsOptions.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

struct HttpsResponse
{
    int statusCode = 0;
    juce::MemoryBlock body;
    /** Empty when the transfer itself worked (the status may still be an error). */
    juce::String error;

    bool succeeded() const noexcept { return error.isEmpty() && statusCode == 200; }
};

/** Fetches a small document synchronously; stops early when cancel becomes true. */
HttpsResponse httpsGet (const juce::String& url, const HttpsOptions& options,
                        const std::atomic<bool>* cancel = nullptr);

/** Downloads one address into one new file on a thread of its own.

    The file is created exclusively (it must not exist yet), readable by this user only.
    The download counts as finished only after the file has been flushed and closed; a
    failed or cancelled download deletes what it wrote, and so does one that grows past
    maxBytes (refused at once when the server declares a longer body). */
class HttpsDownload
{
public:
    HttpsDownload (const juce::String& url, const juce::File& target, const HttpsOptions& options,
                   juce::int64 maxBytes);

    /** Cancels a running transfer and waits for its thread. */
    ~HttpsDownload();

    bool isFinished() const noexcept { return finished.load(); }
    bool hadError() const noexcept { return failed.load(); }
    juce::String getError() const;
    int getStatusCode() const noexcept { return statusCode.load(); }

    /** -1 while the length is unknown. */
    juce::int64 getTotalLength() const noexcept { return totalLength.load(); }
    juce::int64 getLengthDownloaded() const noexcept { return downloaded.load(); }

    const juce::File& getTargetFile() const noexcept { return target; }

private:
    class Worker;
    friend class Worker;

    void fail (const juce::String& message);

    const juce::String url;
    const juce::File target;
    const HttpsOptions options;
    const juce::int64 maxBytes;

    int fd = -1;
    std::atomic<bool> finished { false }, failed { false };
    std::atomic<int> statusCode { 0 };
    std::atomic<juce::int64> totalLength { -1 }, downloaded { 0 };

    mutable juce::CriticalSection errorLock;
    juce::String error;

    std::unique_ptr<Worker> worker;

    JUCE_DECLARE_NON_COPYABLE (HttpsDownload)
};

/** Creates (or checks) a folder that only this user can enter: a real directory, not a
    link, owned by this user, mode 0700. False when that cannot be had. */
bool preparePrivateFolder (const juce::File& folder);
