#include "updates/net/Https.h"

#include "core/Utf8Text.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <mutex>

namespace
{
    // The largest document httpsGet keeps in memory; manifests are a few kilobytes.
    constexpr size_t maxDocumentBytes = 16 * 1024 * 1024;

    void initialiseCurlOnce()
    {
        static std::once_flag once;
        std::call_once (once, [] { curl_global_init (CURL_GLOBAL_DEFAULT); });
    }

    struct EasyHandle
    {
        EasyHandle()
        {
            initialiseCurlOnce();
            handle = curl_easy_init();
        }
        ~EasyHandle()
        {
            if (handle != nullptr) curl_easy_cleanup (handle);
        }

        CURL* handle = nullptr;
        char errorBuffer[CURL_ERROR_SIZE] {};

        // How the last response's body is delimited, and whether its TLS connection was
        // closed properly; written by libcurl's callbacks during the transfer.
        bool chunked = false;
        bool closeNotifyReceived = false;
    };

    //==============================================================================
    // libcurl takes a connection that ends without TLS close-notify as the end of a body that
    // has no declared length, so a cut-off answer would pass as whole. OpenSSL tells us which
    // alerts arrive; the transfer remembers whether close-notify was one of them.
    int easyHandleIndex()
    {
        static const int index = SSL_CTX_get_ex_new_index (0, nullptr, nullptr, nullptr, nullptr);
        return index;
    }

    void noteTlsAlert (const SSL* ssl, int where, int value)
    {
        if ((where & SSL_CB_READ_ALERT) != SSL_CB_READ_ALERT || (value & 0xff) != SSL_AD_CLOSE_NOTIFY)
            return;

        if (auto* easy = static_cast<EasyHandle*> (SSL_CTX_get_ex_data (SSL_get_SSL_CTX (ssl), easyHandleIndex())))
            easy->closeNotifyReceived = true;
    }

    CURLcode prepareTlsContext (CURL*, void* context, void* user)
    {
        auto* ctx = static_cast<SSL_CTX*> (context);

        if (easyHandleIndex() < 0 || SSL_CTX_set_ex_data (ctx, easyHandleIndex(), user) != 1)
            return CURLE_SSL_CONNECT_ERROR;

        SSL_CTX_set_info_callback (ctx, &noteTlsAlert);
        return CURLE_OK;
    }

    size_t noteHeader (char* data, size_t size, size_t count, void* user)
    {
        auto& easy = *static_cast<EasyHandle*> (user);
        const auto bytes = size * count;
        const auto line = stringFromUtf8 (data, juce::jmin (bytes, (size_t) 4096)).trim();

        // Every response (a redirect, then the real one) starts with its status line.
        if (line.startsWithIgnoreCase ("HTTP/"))
        {
            easy.chunked = false;
            easy.closeNotifyReceived = false;
        }
        else if (line.startsWithIgnoreCase ("transfer-encoding:") && line.containsIgnoreCase ("chunked"))
        {
            easy.chunked = true;
        }

        return bytes;
    }

    // The rules every update fetch follows, whatever the caller.
    bool configure (EasyHandle& easy, const juce::String& url, const HttpsOptions& options)
    {
        auto* h = easy.handle;

        if (h == nullptr || ! url.startsWithIgnoreCase ("https://"))
            return false;

        curl_easy_setopt (h, CURLOPT_ERRORBUFFER, easy.errorBuffer);
        curl_easy_setopt (h, CURLOPT_URL, url.toRawUTF8());
        curl_easy_setopt (h, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt (h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt (h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt (h, CURLOPT_MAXREDIRS, (long) options.maxRedirects);
        curl_easy_setopt (h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt (h, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt (h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt (h, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt (h, CURLOPT_CONNECTTIMEOUT_MS, (long) juce::jmax (1, options.connectTimeoutMs));
        curl_easy_setopt (h, CURLOPT_USERAGENT, "Velmaro App");
        curl_easy_setopt (h, CURLOPT_HEADERFUNCTION, &noteHeader);
        curl_easy_setopt (h, CURLOPT_HEADERDATA, &easy);
        curl_easy_setopt (h, CURLOPT_SSL_CTX_FUNCTION, &prepareTlsContext);
        curl_easy_setopt (h, CURLOPT_SSL_CTX_DATA, &easy);

        if (options.timeoutMs > 0)
            curl_easy_setopt (h, CURLOPT_TIMEOUT_MS, (long) options.timeoutMs);

        if (options.caBundle.isNotEmpty())
            curl_easy_setopt (h, CURLOPT_CAINFO, options.caBundle.toRawUTF8());

        return true;
    }

    long responseCode (CURL* h)
    {
        long code = 0;
        curl_easy_getinfo (h, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }

    /** Empty when the body that arrived is provably all of it, else why not. */
    juce::String incompleteBodyReason (const EasyHandle& easy, juce::int64 received)
    {
        long version = 0;
        curl_easy_getinfo (easy.handle, CURLINFO_HTTP_VERSION, &version);

        // HTTP/2 and later end every body with a frame of its own.
        if (version >= CURL_HTTP_VERSION_2_0)
            return {};

        curl_off_t declared = -1;
        curl_easy_getinfo (easy.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);

        if (declared >= 0)
            return received == (juce::int64) declared
                     ? juce::String()
                     : "The server sent " + juce::String (received) + " of " + juce::String ((juce::int64) declared) + " bytes";

        // libcurl fails a chunked body that lacks its last chunk.
        if (easy.chunked || easy.closeNotifyReceived)
            return {};

        return "The connection closed before the end of the data was confirmed (no TLS close-notify)";
    }

    /** Runs the transfer, polling shouldStop about ten times a second. Empty when it
        worked, else the reason. */
    juce::String perform (EasyHandle& easy, const std::function<bool()>& shouldStop)
    {
        auto* multi = curl_multi_init();

        if (multi == nullptr)
            return "Cannot start a transfer";

        curl_multi_add_handle (multi, easy.handle);

        juce::String result;
        int running = 1;

        for (;;)
        {
            if (curl_multi_perform (multi, &running) != CURLM_OK)
            {
                result = "Transfer failed";
                break;
            }

            if (running == 0)
                break;

            if (shouldStop())
            {
                result = "Cancelled";
                break;
            }

            curl_multi_poll (multi, nullptr, 0, 100, nullptr);
        }

        if (result.isEmpty())
        {
            int left = 0;

            while (auto* message = curl_multi_info_read (multi, &left))
            {
                if (message->msg == CURLMSG_DONE && message->data.result != CURLE_OK)
                {
                    result = easy.errorBuffer[0] != 0 ? juce::String (easy.errorBuffer)
                                                      : juce::String (curl_easy_strerror (message->data.result));
                }
            }
        }

        curl_multi_remove_handle (multi, easy.handle);
        curl_multi_cleanup (multi);
        return result;
    }

    struct MemorySink
    {
        juce::MemoryBlock* block;
        CURL* handle;
        bool tooLarge = false;

        static size_t write (char* data, size_t size, size_t count, void* user)
        {
            auto& sink = *static_cast<MemorySink*> (user);
            const auto bytes = size * count;

            // An error page is not the document.
            if (responseCode (sink.handle) != 200)
                return 0;

            if (sink.block->getSize() + bytes > maxDocumentBytes)
            {
                sink.tooLarge = true;
                return 0;
            }

            sink.block->append (data, bytes);
            return bytes;
        }
    };

    juce::String describeLimit (juce::int64 bytes)
    {
        return "The file is larger than its limit of " + juce::File::descriptionOfSizeInBytes (bytes);
    }
}

HttpsResponse httpsGet (const juce::String& url, const HttpsOptions& options, const std::atomic<bool>* cancel)
{
    HttpsResponse response;
    EasyHandle easy;

    if (! configure (easy, url, options))
    {
        response.error = "Not an HTTPS address";
        return response;
    }

    MemorySink sink { &response.body, easy.handle };
    curl_easy_setopt (easy.handle, CURLOPT_WRITEFUNCTION, &MemorySink::write);
    curl_easy_setopt (easy.handle, CURLOPT_WRITEDATA, &sink);

    response.error = perform (easy, [cancel] { return cancel != nullptr && cancel->load(); });
    response.statusCode = (int) responseCode (easy.handle);

    if (sink.tooLarge)
        response.error = describeLimit ((juce::int64) maxDocumentBytes);

    if (response.error.isEmpty() && response.statusCode != 200)
        response.error = "HTTP status " + juce::String (response.statusCode);

    if (response.error.isEmpty())
        response.error = incompleteBodyReason (easy, (juce::int64) response.body.getSize());

    if (! response.succeeded())
        response.body.reset();

    return response;
}

//==============================================================================
class HttpsDownload::Worker : public juce::Thread
{
public:
    explicit Worker (HttpsDownload& d) : juce::Thread ("HTTPS Download"), owner (d) {}

    void run() override
    {
        EasyHandle easy;

        if (! configure (easy, owner.url, owner.options))
        {
            owner.fail ("Not an HTTPS address");
            return;
        }

        handle = easy.handle;
        curl_easy_setopt (easy.handle, CURLOPT_WRITEFUNCTION, &Worker::write);
        curl_easy_setopt (easy.handle, CURLOPT_WRITEDATA, this);

        auto error = perform (easy, [this] { return threadShouldExit(); });
        owner.statusCode = (int) responseCode (easy.handle);

        // What stopped the transfer from our side says more than libcurl's "write error".
        if (tooLarge)
            error = describeLimit (owner.maxBytes);
        else if (writeFailed)
            error = "Cannot write " + owner.target.getFullPathName();

        if (error.isEmpty() && owner.statusCode != 200)
            error = "HTTP status " + juce::String (owner.statusCode.load());

        if (error.isEmpty())
            error = incompleteBodyReason (easy, owner.downloaded.load());

        // Complete only once the bytes are on disk and the file is closed.
        if (error.isEmpty() && ::fsync (owner.fd) != 0)
            error = "Cannot flush " + owner.target.getFullPathName();

        const int fd = std::exchange (owner.fd, -1);

        if (::close (fd) != 0 && error.isEmpty())
            error = "Cannot close " + owner.target.getFullPathName();

        if (error.isNotEmpty())
        {
            owner.fail (error);
            return;
        }

        if (owner.totalLength.load() < 0)
            owner.totalLength = owner.downloaded.load();

        owner.finished = true;
    }

private:
    static size_t write (char* data, size_t size, size_t count, void* user)
    {
        auto& self = *static_cast<Worker*> (user);
        auto& d = self.owner;
        const auto bytes = size * count;

        if (responseCode (self.handle) != 200)
            return 0;

        if (d.totalLength.load() < 0)
        {
            curl_off_t length = -1;

            if (curl_easy_getinfo (self.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
                d.totalLength = (juce::int64) length;
        }

        // A declared length over the limit is refused before a byte is written.
        if (d.totalLength.load() > d.maxBytes || d.downloaded.load() + (juce::int64) bytes > d.maxBytes)
        {
            self.tooLarge = true;
            return 0;
        }

        size_t written = 0;

        while (written < bytes)
        {
            const auto n = ::write (d.fd, data + written, bytes - written);

            if (n < 0 && errno == EINTR)
                continue;

            if (n <= 0)
            {
                self.writeFailed = true;
                return 0;
            }

            written += (size_t) n;
        }

        d.downloaded += (juce::int64) bytes;
        return bytes;
    }

    HttpsDownload& owner;
    CURL* handle = nullptr;
    bool writeFailed = false, tooLarge = false;
};

HttpsDownload::HttpsDownload (const juce::String& u, const juce::File& t, const HttpsOptions& o, juce::int64 limit)
    : url (u), target (t), options (o), maxBytes (limit)
{
    // Never through a link, never over a file someone left there.
    fd = ::open (target.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);

    if (fd < 0)
    {
        const juce::ScopedLock sl (errorLock);
        error = "Cannot create " + target.getFullPathName();
        failed = true;
        finished = true;
        return;
    }

    worker = std::make_unique<Worker> (*this);
    worker->startThread();
}

HttpsDownload::~HttpsDownload()
{
    if (worker != nullptr)
    {
        worker->signalThreadShouldExit();
        worker->waitForThreadToExit (-1);
    }

    if (fd >= 0)
        ::close (fd);
}

juce::String HttpsDownload::getError() const
{
    const juce::ScopedLock sl (errorLock);
    return error;
}

void HttpsDownload::fail (const juce::String& message)
{
    if (fd >= 0)
        ::close (std::exchange (fd, -1));

    target.deleteFile();

    {
        const juce::ScopedLock sl (errorLock);
        error = message;
    }

    failed = true;
    finished = true;
}

bool preparePrivateFolder (const juce::File& folder)
{
    if (folder == juce::File())
        return false;

    folder.createDirectory();

    struct stat info
    {};

    if (::lstat (folder.getFullPathName().toRawUTF8(), &info) != 0
        || ! S_ISDIR (info.st_mode)
        || info.st_uid != ::geteuid())
        return false;

    if ((info.st_mode & 0777) != 0700 && ::chmod (folder.getFullPathName().toRawUTF8(), 0700) != 0)
        return false;

    return true;
}
