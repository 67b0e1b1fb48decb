#include "devices/videoconsole/shows/QuenlorSFTPClient.h"

#include "core/PictureDecoding.h"
#include "core/Utf8Text.h"
#include "audio/formats/WavFormat.h"
#include "model/tables/SettingsKeys.h"
#include "devices/videoconsole/model/VideoConsoleShared.h"
#include "devices/videoconsole/model/SourceNames.h"
#include "devices/videoconsole/shows/QueuedStreamWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <libssh2.h>
#include <libssh2_sftp.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <fcntl.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <unordered_map>

namespace
{
    constexpr size_t transferChunk = 102400;
    constexpr size_t uploadWindow = 2 * 1024 * 1024;

    // libssh2 asks for four times each read ahead of it. With reads of 100 KB the console ran
    // out of requests between two reads and the download waited on the wire; reads of 512 KiB
    // keep about 2 MiB asked for. Three blocks let the disk lag two behind the wire.
    constexpr size_t downloadBlock = 512 * 1024;
    constexpr int downloadBlocks = 3;
    constexpr juce::uint64 transferPiece = 16 * 1024 * 1024;
    constexpr juce::uint64 writeOutEvery = 8 * 1024 * 1024;

    constexpr int listIntervalMs = 1000;
    constexpr int thumbnailResetMs = 10000;
    // The most media that get a picture fetched while the thread runs.
    constexpr size_t maxThumbnails = 2000;

    // A folder that only this user can enter, made under a name nobody else can have taken.
    juce::File makePrivateFolder()
    {
        auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
        const auto runtime = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});

        if (runtime.isNotEmpty() && juce::File::isAbsolutePath (runtime) && juce::File (runtime).isDirectory())
            base = juce::File (runtime);

        auto pattern = base.getChildFile ("velmaro-sftp-XXXXXX").getFullPathName().toStdString();

        if (::mkdtemp (pattern.data()) == nullptr)
            return {};

        return juce::File (juce::String (pattern));
    }

    bool getsThumbnail (const juce::String& extension)
    {
        return QuenlorSFTPClient::isConsoleMedia (getVideoFileExtensions(), extension)
            || QuenlorSFTPClient::isConsoleMedia (getImageFileExtensions(), extension);
    }

    // Reads an open remote file from where it stands into out, which stands at the same offset:
    // length bytes, or up to the end of the file. The disk takes one block while the next one
    // comes over the wire. True when all of it came and was written.
    bool readRemoteFile (Ssh2ScopedConnection& connection, LIBSSH2_SFTP_HANDLE* handle, juce::FileOutputStream& out,
                         std::optional<juce::uint64> length, const std::function<bool()>& shouldStop, juce::uint64& received)
    {
        // The file's write-out to disk is started as the blocks come, so that flushing it at the
        // end does not wait for all of it at once.
        const int writeOut = ::open (out.getFile().getFullPathName().toRawUTF8(), O_WRONLY | O_CLOEXEC);
        const juce::ScopeGuard closeWriteOut { [writeOut] {
            if (writeOut >= 0)
                ::close (writeOut);
        } };

        juce::uint64 startedUpTo = 0;   // the writer thread's
        QueuedStreamWriter writer (out, downloadBlock, downloadBlocks, [writeOut, &startedUpTo] (juce::uint64 written) {
            if (writeOut >= 0 && written - startedUpTo >= writeOutEvery)
            {
                ::sync_file_range (writeOut, 0, 0, SYNC_FILE_RANGE_WRITE);
                startedUpTo = written;
            }
        });

        juce::uint64 got = 0;
        bool endOfFile = false;

        while (! shouldStop() && ! (length && got == *length))
        {
            auto size = (juce::uint64) writer.getBlockSize();

            // Near the end of a range, smaller reads keep libssh2 from asking for what lies beyond.
            if (length)
                size = std::min (size, std::max ((*length - got) / 4, std::min<juce::uint64> (*length - got, 32768)));

            auto* block = writer.takeFreeBlock();

            if (block == nullptr)
                break;   // a write failed

            const auto n = connection.retryCount ([&] { return (juce::int64) libssh2_sftp_read (handle, block, (size_t) size); });
            writer.queueTakenBlock (n > 0 ? (size_t) n : 0);

            if (n == 0)
                endOfFile = true;

            if (n <= 0)
                break;

            got += (juce::uint64) n;
        }

        if (length ? got != *length : ! endOfFile)
        {
            writer.abandon();
            return false;
        }

        if (! writer.finish())
            return false;

        received += got;
        return true;
    }

    // The pieces of one large transfer, taken in turn by whichever connection is free, so that
    // both end at about the same time.
    struct TransferPieces
    {
        explicit TransferPieces (juce::uint64 fileSize) : size (fileSize) {}

        /** The next piece's offset, or nothing once every piece is taken. */
        std::optional<juce::uint64> take()
        {
            const auto at = next.fetch_add (transferPiece);
            return at < size ? std::optional (at) : std::nullopt;
        }

        /** The last piece of a download is read to the end of the file, so that a file that
            grew shows. */
        std::optional<juce::uint64> lengthAt (juce::uint64 at) const
        {
            return at + transferPiece < size ? std::optional (transferPiece) : std::nullopt;
        }

        juce::uint64 uploadLengthAt (juce::uint64 at) const { return std::min (transferPiece, size - at); }

        const juce::uint64 size;
        std::atomic<juce::uint64> next { 0 };
    };

    bool readPiece (Ssh2ScopedConnection& connection, LIBSSH2_SFTP_HANDLE* handle, juce::FileOutputStream& out,
                    const TransferPieces& pieces, juce::uint64 at, const std::function<bool()>& shouldStop, juce::uint64& received)
    {
        libssh2_sftp_seek64 (handle, at);
        return out.setPosition ((juce::int64) at) && readRemoteFile (connection, handle, out, pieces.lengthAt (at), shouldStop, received);
    }

    // Takes pieces until none is left; failedAt tells which one did not come.
    bool readPieces (Ssh2ScopedConnection& connection, LIBSSH2_SFTP_HANDLE* handle, juce::FileOutputStream& out,
                     TransferPieces& pieces, const std::function<bool()>& shouldStop, juce::uint64& received,
                     std::optional<juce::uint64>& failedAt)
    {
        while (const auto at = pieces.take())
        {
            if (! readPiece (connection, handle, out, pieces, *at, shouldStop, received))
            {
                failedAt = at;
                return false;
            }
        }

        return true;
    }

    // The second connection's share of a download in pieces, with a handle and a stream of its own.
    bool readPiecesOver (Ssh2ScopedConnection& connection, const juce::String& remotePath, const juce::File& target,
                         TransferPieces& pieces, const std::function<bool()>& shouldStop, juce::uint64& received,
                         std::optional<juce::uint64>& failedAt)
    {
        Ssh2ScopedHandle handle (connection, remotePath, LIBSSH2_FXF_READ, 0, LIBSSH2_SFTP_OPENFILE);
        juce::FileOutputStream out (target);

        if (! handle || out.failedToOpen())
            return false;

        const bool ok = readPieces (connection, handle.get(), out, pieces, shouldStop, received, failedAt);
        out.flush();
        return ok && out.getStatus().wasOk();
    }

    // Sends length bytes of in, from where it stands, to an open remote file at the same offset.
    // libssh2 cuts what it is given into writes of its own, sends them all and returns as soon
    // as the first is acknowledged, expecting the unacknowledged rest again, followed by more:
    // so about uploadWindow bytes stay on the wire, read from the file transferChunk at a time.
    // Given 100 KB at a time, it had them acknowledged before it got more, and the upload
    // waited on each round trip.
    // readFailed tells a local file that ended early or could not be read.
    bool writeRemoteFile (Ssh2ScopedConnection& connection, LIBSSH2_SFTP_HANDLE* handle, juce::InputStream& in, juce::uint64 length,
                          const std::function<bool()>& shouldStop, const std::function<void (juce::uint64)>& acknowledged, bool& readFailed)
    {
        std::vector<char> buffer (2 * uploadWindow);
        size_t begin = 0, end = 0;   // handed to libssh2, not yet acknowledged
        juce::uint64 read = 0;
        auto deadline = connection.stepDeadline();

        while (! shouldStop())
        {
            while (read < length && end - begin + transferChunk <= uploadWindow)
            {
                if (end + transferChunk > buffer.size())
                {
                    std::memmove (buffer.data(), buffer.data() + begin, end - begin);
                    end -= begin;
                    begin = 0;
                }

                const auto n = in.read (buffer.data() + end, (int) std::min<juce::uint64> (transferChunk, length - read));

                if (n <= 0)
                {
                    readFailed = true;
                    return false;
                }

                end += (size_t) n;
                read += (juce::uint64) n;
            }

            if (begin == end)
                return read == length;

            const auto done = connection.retryCount ([&] { return (juce::int64) libssh2_sftp_write (handle, buffer.data() + begin, end - begin); });

            if (done < 0)
                return false;

            if (done == 0)
            {
                // Sent in part, nothing acknowledged yet.
                if (! connection.waitSocket (deadline))
                    return false;

                continue;
            }

            begin += (size_t) done;
            acknowledged ((juce::uint64) done);
            deadline = connection.stepDeadline();
        }

        return false;
    }

    // What one connection does of a large upload: each piece it takes is sent whole, or it
    // says which one did not go (failedAt) or that the local file could not be read.
    struct UploadShare
    {
        std::function<bool()> shouldStop;
        std::function<void (juce::uint64)> acknowledged;
        std::optional<juce::uint64> failedAt;
        bool readFailed = false;
    };

    bool writePiece (Ssh2ScopedConnection& connection, LIBSSH2_SFTP_HANDLE* handle, juce::InputStream& in, const TransferPieces& pieces,
                     juce::uint64 at, UploadShare& share)
    {
        libssh2_sftp_seek64 (handle, at);

        if (! in.setPosition ((juce::int64) at))
        {
            share.readFailed = true;
            return false;
        }

        return writeRemoteFile (connection, handle, in, pieces.uploadLengthAt (at), share.shouldStop, share.acknowledged, share.readFailed);
    }

    bool writePieces (Ssh2ScopedConnection& connection, LIBSSH2_SFTP_HANDLE* handle, juce::InputStream& in, TransferPieces& pieces,
                      UploadShare& share)
    {
        while (const auto at = pieces.take())
        {
            if (! writePiece (connection, handle, in, pieces, *at, share))
            {
                share.failedAt = at;
                return false;
            }
        }

        return true;
    }

    // The second connection's share, with a handle and a stream of its own, on the file the
    // first connection created.
    bool writePiecesOver (Ssh2ScopedConnection& connection, const juce::String& remotePath, const juce::File& source,
                          TransferPieces& pieces, UploadShare& share)
    {
        Ssh2ScopedHandle handle (connection, remotePath, LIBSSH2_FXF_WRITE, 0644, LIBSSH2_SFTP_OPENFILE);
        juce::FileInputStream in (source);

        if (! handle || in.failedToOpen())
            return false;

        return writePieces (connection, handle.get(), in, pieces, share);
    }

    bool isSinglePathComponent (const juce::String& name)
    {
        return name.isNotEmpty() && name != "." && name != ".." && ! name.containsChar ('/') && ! name.containsChar ('\0');
    }
}

//==============================================================================
QuenlorSFTPClient::QuenlorSFTPClient (Options o)
    : juce::Thread ("QuenlorSFTPClient"),
      options (std::move (o)),
      privateFolder (makePrivateFolder()),
      formatManager (std::make_unique<juce::AudioFormatManager>()),
      self (this)
{
    zorv::registerRecordingFormats (*formatManager);
    connected.changed.connect ([this] (bool shouldRun) { onConnectedChanged (shouldRun); });
}

QuenlorSFTPClient::~QuenlorSFTPClient()
{
    stopWorker();
    formatManager->clearFormats();

    if (privateFolder != juce::File())
        privateFolder.deleteRecursively();
}

bool QuenlorSFTPClient::isConsoleMedia (const std::vector<juce::String>& extensions, const juce::String& extension)
{
    // Exact comparison: the console plays ".mp4", not ".MP4".
    return std::find (extensions.begin(), extensions.end(), extension) != extensions.end();
}

juce::File QuenlorSFTPClient::defaultKnownHostsFile()
{
    constexpr const char* name = "video-console-known-hosts";
    const auto file = SettingsKeys::getSettingsFolder().getChildFile (name);

    // Earlier versions kept it in JUCE's application data folder, which ignores
    // XDG_CONFIG_HOME: a file left there moves beside the settings once, unless one is there
    // already. It keeps its private mode, which its reader insists on, even when the move
    // has to copy.
    const auto earlier = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                             .getChildFile (SettingsKeys::folderName)
                             .getChildFile (name);

    if (earlier != file && earlier.existsAsFile() && ! file.exists() && ! file.isSymbolicLink())
    {
        const auto folder = file.getParentDirectory();

        if (! folder.isDirectory() && folder.createDirectory().wasOk())
            ::chmod (folder.getFullPathName().toRawUTF8(), 0700);

        if (earlier.moveFileTo (file))
            ::chmod (file.getFullPathName().toRawUTF8(), 0600);
    }

    return file;
}

void QuenlorSFTPClient::onConnectedChanged (bool shouldRun)
{
    if (shouldRun)
    {
        if (! isThreadRunning())
            startThread (juce::Thread::Priority::normal);
    }
    else
    {
        stopWorker();
    }
}

void QuenlorSFTPClient::stopWorker()
{
    // Never JUCE's stopThread: on its time-out it kills the thread, possibly inside libssh2.
    // Every wait of the worker looks at the exit request at least every 100 ms, and the
    // connections' receive callback refuses to read once it is set.
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);
}

//==============================================================================
std::uint64_t QuenlorSFTPClient::addTask (const Task& task)
{
    std::uint64_t id = 0;

    {
        std::scoped_lock sl (queueLock);
        id = ++lastTaskId;
        ++unsettledTasks;
        queue.push_back (task);
        queue.back().id = id;
        queue.back().failure.clear();

        if (recording != nullptr && recordingThread == std::this_thread::get_id())
            recording->push_back (id);
    }

    notify();
    return id;
}

std::vector<std::uint64_t> QuenlorSFTPClient::recordQueued (const std::function<void()>& step)
{
    std::vector<std::uint64_t> ids;

    {
        std::scoped_lock sl (queueLock);
        recording = &ids;
        recordingThread = std::this_thread::get_id();
    }

    const juce::ScopeGuard stopRecording { [this] {
        std::scoped_lock sl (queueLock);
        recording = nullptr;
    } };

    step();
    return ids;
}

int QuenlorSFTPClient::getTaskCount() const
{
    std::scoped_lock sl (queueLock);
    return (int) queue.size();
}

int QuenlorSFTPClient::withdrawTasks (const std::vector<Task>& tasks)
{
    std::scoped_lock sl (queueLock);
    int withdrawn = 0;

    for (const auto& task : tasks)
    {
        const auto it = std::find_if (queue.begin(), queue.end(), [&task] (const Task& queued) {
            return task.id != 0 ? queued.id == task.id : queued == task;
        });

        if (it != queue.end())
        {
            queue.erase (it);
            ++withdrawn;
        }
    }

    if (withdrawn > 0)
    {
        unsettledTasks -= withdrawn;
        post ([] (QuenlorSFTPClient& c) { c.tellIfNothingHeld(); });
    }

    return withdrawn;
}

void QuenlorSFTPClient::holdLink()
{
    ++linkHolds;
}

void QuenlorSFTPClient::releaseLink()
{
    jassert (linkHolds > 0);
    linkHolds = std::max (0, linkHolds - 1);

    // Later, so that whoever let go says its last word over the link first.
    post ([] (QuenlorSFTPClient& c) { c.tellIfNothingHeld(); });
}

void QuenlorSFTPClient::tellIfNothingHeld()
{
    if (holdsNothing())
        nothingHeld();
}

juce::String QuenlorSFTPClient::makeUniqueName (const std::vector<Item>& listing, const juce::String& base,
                                                const juce::String& extension)
{
    auto taken = [&listing, &extension] (const juce::String& candidate) {
        for (const auto& item : listing)
            if (item.extension == extension && item.name == candidate)
                return true;

        return false;
    };

    auto candidate = base;

    for (int n = 1; taken (candidate); ++n)
        candidate = base + " (" + juce::String (n) + ")";

    return candidate + extension;
}

void QuenlorSFTPClient::queueUpload (const juce::String& localPath)
{
    if (! juce::File::isAbsolutePath (localPath))
        return;

    const juce::File file (localPath);
    const auto extension = file.getFileExtension().toLowerCase();
    const auto base = file.getFileNameWithoutExtension();

    addTask ({ localPath, folder.get() + "/" + makeUniqueName (items, base, extension), upload });
}

void QuenlorSFTPClient::queueLogsDownload (const juce::File& localFolder)
{
    queueBaseFolderDownload (localFolder, VideoConsoleTransfer::logArchive);
}

void QuenlorSFTPClient::queueNormalLogsDownload (const juce::File& localFolder)
{
    queueBaseFolderDownload (localFolder, VideoConsoleTransfer::normalLogArchive);
}

void QuenlorSFTPClient::queueBaseFolderDownload (const juce::File& localFolder, const juce::String& archive)
{
    // An empty folder would put the archive at the file system's root.
    if (localFolder == juce::File())
        return;

    addTask ({ localFolder.getChildFile (archive).getFullPathName(), VideoConsoleTransfer::baseFolder (options.baseFolder) + archive, download });
}

//==============================================================================
std::optional<QuenlorSFTPClient::Item> QuenlorSFTPClient::parseListingEntry (const juce::String& longEntry)
{
    // The name is taken from the long entry (permissions, links, owner, group, size, month,
    // day, time or year, then the name) rather than from the short name, as the console's
    // server sends it; runs of spaces inside a name survive, spaces at its ends do not.
    juce::StringArray tokens;
    tokens.addTokens (longEntry, " \n\r\t", "\"");

    int index = 1;

    for (int skipped = 0; index < tokens.size() && skipped < 7; ++index)
        if (tokens[index].isNotEmpty())
            ++skipped;

    juce::String name;

    for (; index < tokens.size(); ++index)
        name << tokens[index] << " ";

    name = name.trim();

    if (name == "." || name == ".." || name.startsWith ("._") || ! isSinglePathComponent (name))
        return std::nullopt;

    if (longEntry.startsWithChar ('d'))
        return Item { name, {}, {} };

    const auto dot = name.lastIndexOfChar ('.');
    const auto extension = dot >= 0 ? name.substring (dot) : name;
    return Item { name.upToLastOccurrenceOf (extension, false, false), extension, {} };
}

//==============================================================================
void QuenlorSFTPClient::post (std::function<void (QuenlorSFTPClient&)> job, bool onlyWhileRunning)
{
    juce::MessageManager::callAsync ([weak = self, gen = generation.load(), job = std::move (job), onlyWhileRunning] {
        auto* client = weak.get();

        if (client == nullptr)
            return;

        if (onlyWhileRunning && (client->threadShouldExit() || client->generation.load() != gen))
            return;

        job (*client);
    });
}

void QuenlorSFTPClient::postProgress (float value, bool force)
{
    post ([value, force] (QuenlorSFTPClient& c) {
        if (force)
            c.progress.forceSet (value);
        else
            c.progress.set (value);
    });
}

void QuenlorSFTPClient::postTaskSignal (sigslot::signal<Task> QuenlorSFTPClient::*signal, const Task& task, const juce::String& why)
{
    postTaskSignals (signal, { task }, why);
}

void QuenlorSFTPClient::postTaskSignals (sigslot::signal<Task> QuenlorSFTPClient::*signal, std::vector<Task> tasks, const juce::String& why)
{
    const bool started = signal == &QuenlorSFTPClient::taskStarted;
    const bool failed = signal == &QuenlorSFTPClient::taskFailed;

    if (failed)
        for (auto& task : tasks)
            if (task.failure.isEmpty())
                task.failure = why;

    // One job for all of them, so nobody hears of one before the others are told.
    post ([signal, tasks = std::move (tasks), started, failed] (QuenlorSFTPClient& c) {
        for (const auto& task : tasks)
        {
            if (failed)
                c.lastFailure = task.failure;

            if (! started)
                --c.unsettledTasks;

            (c.*signal) (task);

            if (started)
                c.currentTask = task;
        }

        if (! started)
            c.tellIfNothingHeld();
    });
}

void QuenlorSFTPClient::deliverListing (const juce::String& listedPath, const std::vector<Item>& listing, int leftOut)
{
    post ([listedPath, listing, leftOut] (QuenlorSFTPClient& c) {
        // The folder changed meanwhile: this listing is of no use, and a new one is due now.
        if (c.folder.get() + "/" != listedPath)
        {
            c.notify();
            return;
        }

        const bool changed = listing != c.items || leftOut != c.itemsLeftOut;
        c.items = listing;
        c.itemsLeftOut = leftOut;

        if (changed)
            c.folderChanged();
    },
          true);
}

//==============================================================================
std::unique_ptr<Ssh2ScopedConnection> QuenlorSFTPClient::makeConnection()
{
    Ssh2Endpoint e;
    e.address = address.get();
    e.port = options.port;
    e.userName = userName.get();
    e.serialNumber = serialNumber.get();
    e.privateKeyFile = options.privateKeyFile;
    e.knownHostsFile = options.knownHostsFile;
    e.stallTimeoutMs = options.stallTimeoutMs;

    auto connection = std::make_unique<Ssh2ScopedConnection> (e, [this] { return threadShouldExit(); });
    noteRefusal (*connection);
    return connection;
}

void QuenlorSFTPClient::noteRefusal (const Ssh2ScopedConnection& connection)
{
    if (connection.getRefusal().isEmpty() || refusalReported || threadShouldExit())
        return;

    refusalReported = true;
    post ([why = connection.getRefusal()] (QuenlorSFTPClient& c) { c.connectionRefused (why); });
}

void QuenlorSFTPClient::run()
{
    ++generation;
    refusalReported = false;

    listingConnection = makeConnection();

    if (! threadShouldExit())
        thumbnailConnection = makeConnection();

    if (! threadShouldExit())
        removeLeftovers (true);

    while (! threadShouldExit())
    {
        const auto pending = pumpThumbnails();

        if (threadShouldExit())
            break;

        const auto now = juce::Time::currentTimeMillis();

        if (now - lastThumbnailReset >= thumbnailResetMs)
        {
            for (auto& entry : thumbnails)
                entry.attempts = 0;

            lastThumbnailReset = now;
        }

        if (now - lastListTime >= listIntervalMs)
        {
            if (! leftovers.isEmpty())
                removeLeftovers (false);

            const auto listedPath = folder.get() + "/";
            std::vector<Item> listing;
            int leftOut = 0;
            listRemoteFolder (listedPath, listing, &leftOut);
            matchThumbnails (listing);
            deliverListing (listedPath, listing, leftOut);

            if (threadShouldExit())
                break;

            processNextTask (listing);
            lastListTime = now;
        }

        if (threadShouldExit())
            break;

        wait (pending > 0 ? 250 : 1000);
    }

    thumbnails.clear();
    thumbnailConnection.reset();
    listingConnection.reset();

    // The cryptography library keeps state for each thread that used it.
    OPENSSL_thread_stop();
}

bool QuenlorSFTPClient::listRemoteFolder (const juce::String& path, std::vector<Item>& listing, int* leftOut)
{
    if (leftOut != nullptr)
        *leftOut = 0;

    if (listingConnection == nullptr)
        return false;

    Ssh2ScopedHandle handle (*listingConnection, path, 0, 0, LIBSSH2_SFTP_OPENDIR);

    if (! handle)
        return false;

    // The library does not step past an entry that does not fit the buffers it is given: it
    // hands the same entry back as too long until the rest of its packet is used up, so every
    // entry after it would be lost. Buffers as large as a whole packet always fit; an entry
    // longer than a name may be is then skipped here, alone.
    const auto longestEntry = (size_t) juce::jmax (1, options.longestListedEntry);
    constexpr size_t wholePacket = 256 * 1024;
    std::vector<char> name (wholePacket + 1), longEntry (wholePacket + 1);
    const auto limit = (size_t) juce::jmax (0, options.maxListedEntries);
    int skipped = 0, beyond = 0;

    while (! threadShouldExit())
    {
        LIBSSH2_SFTP_ATTRIBUTES attributes {};
        longEntry[0] = '\0';
        const auto rc = listingConnection->retry ([&] {
            return libssh2_sftp_readdir_ex (handle.get(), name.data(), name.size(), longEntry.data(), longEntry.size(), &attributes);
        });

        if (rc <= 0)
            break;

        const auto longLength = strnlen (longEntry.data(), longEntry.size());

        if (longLength == 0)
            continue;

        if ((size_t) rc > longestEntry || longLength > longestEntry)
        {
            ++skipped;
            continue;
        }

        auto item = parseListingEntry (stringFromUtf8 (longEntry.data(), longLength));

        if (! item)
            continue;

        if (listing.size() >= limit)
        {
            ++beyond;
            continue;
        }

        listing.push_back (std::move (*item));
    }

    if (skipped > 0)
        juce::Logger::writeToLog ("Video console files: " + juce::String (skipped) + " entries of " + path + " were skipped, their names pass "
                                  + juce::String ((int) longestEntry) + " bytes");

    if (beyond > 0)
        juce::Logger::writeToLog ("Video console files: " + path + " lists " + juce::String (beyond) + " entries beyond the "
                                  + juce::String ((int) limit) + " kept");

    if (leftOut != nullptr)
        *leftOut = beyond;

    return true;
}

bool QuenlorSFTPClient::processNextTask (const std::vector<Item>& listing)
{
    Task task;

    {
        std::scoped_lock sl (queueLock);

        if (queue.empty())
            return true;

        task = queue.back();
        queue.pop_back();
    }

    postTaskSignal (&QuenlorSFTPClient::taskStarted, task);

    bool succeeded = false;
    failure = {};

    if (listingConnection != nullptr && listingConnection->isConnected())
    {
        downloadTarget = juce::File();

        for (attempts = 0; ! threadShouldExit() && attempts <= 2; ++attempts)
        {
            failure = {};

            if (executeTask (task, listing))
            {
                succeeded = true;
                break;
            }

            wait (100);
        }

        uploadStream.reset();
        downloadStream.reset();
    }

    if (succeeded)
    {
        postTaskSignal (&QuenlorSFTPClient::taskSucceeded, task);
        return true;
    }

    // The steps after a failed one would work on something that is not there, and a failure
    // says the link or the card is suspect: the queue empties. Each task it drops is told
    // failed, in the order it would have run, so that whoever asked for it hears.
    std::vector<Task> dropped;

    {
        std::scoped_lock sl (queueLock);
        dropped.assign (queue.rbegin(), queue.rend());
        queue.clear();
    }

    task.failure = describeFailure();

    for (auto& d : dropped)
        d.failure = notStarted;

    dropped.insert (dropped.begin(), task);
    postTaskSignals (&QuenlorSFTPClient::taskFailed, std::move (dropped));

    return succeeded;
}

juce::String QuenlorSFTPClient::describeFailure() const
{
    // Stopping closes the links too: a stop is told as a stop, not as a lost link.
    if (threadShouldExit())
        return "The transfer was stopped.";

    if (listingConnection != nullptr && listingConnection->wasLost())
        return "The connection to the video console was lost.";

    if (listingConnection == nullptr || ! listingConnection->isConnected())
    {
        const auto why = listingConnection != nullptr ? listingConnection->getError() : juce::String();
        return why.isNotEmpty() ? why : juce::String ("The video console is not connected.");
    }

    return failure;
}

void QuenlorSFTPClient::noteRemoteFailure (const juce::String& remotePath)
{
    // A lost link is told as such (describeFailure); here the server answered with a refusal.
    if (listingConnection == nullptr || ! listingConnection->isConnected())
        return;

    const auto name = remotePath.fromLastOccurrenceOf ("/", false, false);

    switch (listingConnection->lastSftpStatus())
    {
        case LIBSSH2_FX_NO_SPACE_ON_FILESYSTEM:
        case LIBSSH2_FX_QUOTA_EXCEEDED:
            failure = "The video console's card is full.";
            break;

        case LIBSSH2_FX_PERMISSION_DENIED:
        case LIBSSH2_FX_WRITE_PROTECT:
            failure = "The video console did not allow writing " + name + ".";
            break;

        default:
            failure = "The video console did not take " + name + ".";
            break;
    }
}

bool QuenlorSFTPClient::executeTask (Task& task, const std::vector<Item>& listing)
{
    auto& connection = *listingConnection;
    auto* sftp = connection.getSftp();

    auto status = [&connection] (const std::function<int()>& call) { return connection.retry (call); };

    switch (task.type)
    {
        case downloadIfListed:
        {
            const auto logos = folder.get() + "/" + VideoConsoleTransfer::logoFolder + "/";
            const auto expected = task.secondPath.substring (logos.length());
            std::vector<Item> logoListing;
            listRemoteFolder (logos, logoListing);

            for (const auto& item : logoListing)
            {
                if (item.name + item.extension == expected)
                {
                    task.type = download;
                    return downloadFile (task);
                }
            }

            failure = expected + " is not on the video console.";
            return false;
        }

        case download:
            return downloadFile (task);

        case upload:
            return uploadFile (task, listing);

        case remove:
        {
            const auto path = task.firstPath.toStdString();
            return status ([&] { return libssh2_sftp_unlink_ex (sftp, path.data(), (unsigned int) path.size()); }) == 0;
        }

        case rename:
        {
            const auto from = task.firstPath.toStdString();
            const auto to = task.secondPath.toStdString();
            return status ([&] {
                       return libssh2_sftp_rename_ex (sftp, from.data(), (unsigned int) from.size(), to.data(), (unsigned int) to.size(),
                                                      LIBSSH2_SFTP_RENAME_OVERWRITE | LIBSSH2_SFTP_RENAME_ATOMIC
                                                          | LIBSSH2_SFTP_RENAME_NATIVE);
                   })
                == 0;
        }

        case createFolder:
            return createRemoteFolder (task.secondPath);

        case removeFolder:
            return removeFolderWithFiles (task.secondPath);

        case removeOtherFiles:
            return removeFolderWithFiles (task.secondPath, task.firstPath.fromLastOccurrenceOf ("/", false, false));

        case removeShowFiles:
            return removeShowFilesOfShowsFolder ({ task.firstPath, task.secondPath });

        case convertAudio:
            return convertAudioFile (task);

        default:
            return false;
    }
}

bool QuenlorSFTPClient::downloadFile (const Task& task)
{
    postProgress (-1.0f, true);

    if (! juce::File::isAbsolutePath (task.firstPath))
        return false;

    auto& connection = *listingConnection;
    Ssh2ScopedHandle handle (connection, task.secondPath, LIBSSH2_FXF_READ, 0, LIBSSH2_SFTP_OPENFILE);

    if (! handle)
        return false;

    // Chosen once per task: a retry writes the same file again.
    if (downloadTarget == juce::File())
    {
        const juce::File requested (task.firstPath);
        downloadTarget = requested.existsAsFile() ? requested.getNonexistentSibling (true) : requested;
    }

    LIBSSH2_SFTP_ATTRIBUTES attributes {};
    const bool sizeKnown = connection.retry ([&] { return libssh2_sftp_fstat_ex (handle.get(), &attributes, 0); }) == 0
                        && (attributes.flags & LIBSSH2_SFTP_ATTR_SIZE) != 0;

    downloadStream = std::make_unique<juce::FileOutputStream> (downloadTarget);

    if (downloadStream->failedToOpen())
    {
        downloadStream.reset();
        return false;
    }

    downloadStream->setPosition (0);
    downloadStream->truncate();

    const auto size = (juce::uint64) attributes.filesize;
    std::atomic<bool> givenUp { false };
    const std::function<bool()> shouldStop = [this, &givenUp] { return threadShouldExit() || givenUp; };
    juce::uint64 received = 0;
    bool ok = false;

    // The SSH library decrypts a session's data one cipher block per call, so one session's
    // decryption is what holds a download up, and it cannot be spread over cores. The thumbnail
    // connection is idle while a task runs: a large file comes in pieces over both at once.
    const bool large = sizeKnown && size >= 2 * transferPiece;

    if (large)
        reopenLostThumbnailConnection();

    if (large && thumbnailConnection != nullptr && thumbnailConnection->isConnected())
    {
        TransferPieces pieces (size);
        juce::uint64 secondReceived = 0;
        std::optional<juce::uint64> failedHere, failedThere;
        bool secondOk = false;

        std::thread second ([&] {
            ::pthread_setname_np (::pthread_self(), "QuenlorSFTPPart");
            secondOk = readPiecesOver (*thumbnailConnection, task.secondPath, downloadTarget, pieces, shouldStop, secondReceived,
                                       failedThere);
            OPENSSL_thread_stop();
        });

        ok = readPieces (connection, handle.get(), *downloadStream, pieces, shouldStop, received, failedHere);
        givenUp = ! ok;
        second.join();

        if (ok && ! secondOk)
        {
            // A piece lost with the other connection comes over this one. Without a lost piece
            // it either took none (it could not open the file) or its file did not keep them.
            if (failedThere)
                ok = readPiece (connection, handle.get(), *downloadStream, pieces, *failedThere, shouldStop, received);
            else
                ok = secondReceived == 0;
        }

        received += secondReceived;
    }
    else
    {
        ok = readRemoteFile (connection, handle.get(), *downloadStream, std::nullopt, shouldStop, received);
    }

    downloadStream->flush();

    // Only the end of the file counts: an error or a stop in the middle is no download.
    const bool complete = ok && downloadStream->getStatus().wasOk()
                       && (! sizeKnown || received == (juce::uint64) attributes.filesize);

    downloadStream.reset();

    if (! complete)
        downloadTarget.deleteFile();

    return complete;
}

bool QuenlorSFTPClient::uploadFile (Task& task, const std::vector<Item>& listing)
{
    const juce::File local (juce::File::isAbsolutePath (task.firstPath) ? juce::File (task.firstPath) : juce::File());

    if (! local.existsAsFile())
    {
        failure = "The file " + task.firstPath + " cannot be read.";
        return false;
    }

    const auto localExtension = local.getFileExtension();
    auto remote = task.secondPath;

    // Uploads into "logos" keep their names; anything else gets a name the listing does not
    // hold yet, with the local file's extension deciding what clashes.
    if (! remote.startsWith (folder.get() + "/" + VideoConsoleTransfer::logoFolder))
    {
        const auto remoteFolder = remote.upToLastOccurrenceOf ("/", true, false);
        const auto fileName = remote.fromLastOccurrenceOf ("/", false, false);
        const auto dot = fileName.lastIndexOfChar ('.');
        const auto base = dot >= 0 ? fileName.substring (0, dot) : fileName;
        const auto remoteExtension = dot >= 0 ? fileName.substring (dot) : juce::String();

        auto unique = makeUniqueName (listing, base, localExtension);

        if (localExtension.isNotEmpty())
            if (const auto at = unique.lastIndexOfIgnoreCase (localExtension); at >= 0)
                unique = unique.substring (0, at);

        remote = remoteFolder + unique + remoteExtension;
    }

    // A media file is sent under ".tmp" and takes its own extension once it is whole; anything
    // else is sent beside its target under a temporary name and takes the target's name only
    // then, so that a file it replaces (a logo, a show file) stays until the new one is there.
    const bool sentAsTmp = remote.endsWith (".tmp");
    const auto finalPath = sentAsTmp ? remote.dropLastCharacters (4) + localExtension : remote;
    const auto written = sentAsTmp ? remote : remote + ".tmp";

    auto& connection = *listingConnection;
    auto* sftp = connection.getSftp();
    const auto writtenText = written.toStdString();
    auto unlinkWritten = [&] { connection.retry ([&] { return libssh2_sftp_unlink_ex (sftp, writtenText.data(), (unsigned int) writtenText.size()); }); };

    unlinkWritten();

    const auto total = (juce::uint64) local.getSize();
    juce::uint64 sent = 0;   // acknowledged over this connection, for the progress shown
    bool ok = false;

    {
        Ssh2ScopedHandle handle (connection, written, LIBSSH2_FXF_WRITE | LIBSSH2_FXF_CREAT | LIBSSH2_FXF_TRUNC, 0644,
                                 LIBSSH2_SFTP_OPENFILE);

        if (! handle)
        {
            noteRemoteFailure (finalPath);
            return false;
        }

        uploadStream = local.createInputStream();

        if (uploadStream == nullptr || uploadStream->failedToOpen())
        {
            failure = "The file " + task.firstPath + " cannot be read.";
            return false;
        }

        // An empty file is done as soon as it is created.
        if (total == 0)
            postProgress (1.0f, false);

        std::atomic<bool> givenUp { false };
        std::atomic<juce::uint64> sentThere { 0 };
        UploadShare here { [this, &givenUp] { return threadShouldExit() || givenUp; },
                           [this, &sent, &sentThere, total] (juce::uint64 acknowledged) {
                               sent += acknowledged;
                               const auto both = std::min (total, sent + sentThere.load());
                               postProgress ((float) ((double) both / (double) total), false);
                           } };

        // As with downloads: one session's encryption, and the console's decryption of it, is
        // bound to one core each, so a large file goes in pieces over both connections at once.
        const bool large = total >= 2 * transferPiece;

        if (large)
            reopenLostThumbnailConnection();

        if (large && thumbnailConnection != nullptr && thumbnailConnection->isConnected())
        {
            TransferPieces pieces (total);
            UploadShare there { here.shouldStop, [&sentThere] (juce::uint64 acknowledged) { sentThere += acknowledged; } };
            bool thereOk = false;

            std::thread second ([&] {
                ::pthread_setname_np (::pthread_self(), "QuenlorSFTPPart");
                thereOk = writePiecesOver (*thumbnailConnection, written, local, pieces, there);
                OPENSSL_thread_stop();
            });

            ok = writePieces (connection, handle.get(), *uploadStream, pieces, here);
            givenUp = ! ok;
            second.join();

            // A piece lost with the other connection goes again over this one. Without a lost
            // piece it took none (it could not open the file), or the local file failed it.
            if (ok && ! thereOk)
            {
                if (there.failedAt && ! there.readFailed)
                    ok = writePiece (connection, handle.get(), *uploadStream, pieces, *there.failedAt, here);
                else
                    ok = ! there.readFailed && ! there.failedAt;
            }

            here.readFailed = here.readFailed || there.readFailed;
        }
        else
        {
            ok = writeRemoteFile (connection, handle.get(), *uploadStream, total, here.shouldStop, here.acknowledged, here.readFailed);
        }

        if (here.readFailed)
            failure = "The file " + task.firstPath + " cannot be read.";
        else if (! ok)
            noteRemoteFailure (finalPath);
    }

    const bool complete = ok && (written == finalPath || placeUploadedFile (written, finalPath));

    if (! complete)
    {
        // What came of a refused or interrupted upload is of no use. Over a lost link, or once
        // the worker is told to stop, it cannot go now: it goes as soon as a link is up again.
        if (connection.isConnected() && ! threadShouldExit())
            unlinkWritten();
        else
            leftovers.addIfNotAlreadyThere (written);

        return false;
    }

    // The name was chosen against the listing of this moment, which may differ from the one
    // the task was queued with: whoever follows the task learns the name actually written.
    task.secondPath = finalPath;
    return true;
}

bool QuenlorSFTPClient::placeUploadedFile (const juce::String& written, const juce::String& finalPath)
{
    auto& connection = *listingConnection;
    auto* sftp = connection.getSftp();

    auto renamed = [&] (const juce::String& from, const juce::String& to) {
        const auto fromText = from.toStdString();
        const auto toText = to.toStdString();
        return connection.retry ([&] {
            return libssh2_sftp_rename_ex (sftp, fromText.data(), (unsigned int) fromText.size(), toText.data(),
                                           (unsigned int) toText.size(),
                                           LIBSSH2_SFTP_RENAME_OVERWRITE | LIBSSH2_SFTP_RENAME_ATOMIC | LIBSSH2_SFTP_RENAME_NATIVE);
        })
            == 0;
    };

    if (renamed (written, finalPath))
        return true;

    // Servers of the first SFTP versions rename onto no name that is taken: the earlier copy
    // is moved aside, the new file takes the name, and the earlier copy goes only then (or,
    // when the new one cannot take the name, takes it back).
    if (! connection.isConnected() || ! remoteExists (finalPath, false))
    {
        noteRemoteFailure (finalPath);
        return false;
    }

    const auto aside = finalPath + ".old.tmp";
    const auto asideText = aside.toStdString();
    auto unlinkAside = [&] { connection.retry ([&] { return libssh2_sftp_unlink_ex (sftp, asideText.data(), (unsigned int) asideText.size()); }); };

    unlinkAside();

    if (! renamed (finalPath, aside))
    {
        noteRemoteFailure (finalPath);
        return false;
    }

    if (! renamed (written, finalPath))
    {
        noteRemoteFailure (finalPath);
        renamed (aside, finalPath);
        return false;
    }

    unlinkAside();
    return true;
}

bool QuenlorSFTPClient::remoteExists (const juce::String& path, bool asFolder)
{
    auto& connection = *listingConnection;
    const auto text = path.toStdString();
    LIBSSH2_SFTP_ATTRIBUTES attributes {};

    if (connection.retry ([&] {
            return libssh2_sftp_stat_ex (connection.getSftp(), text.data(), (unsigned int) text.size(), LIBSSH2_SFTP_STAT, &attributes);
        })
        != 0)
        return false;

    if ((attributes.flags & LIBSSH2_SFTP_ATTR_PERMISSIONS) == 0)
        return ! asFolder;

    return asFolder ? LIBSSH2_SFTP_S_ISDIR (attributes.permissions) : ! LIBSSH2_SFTP_S_ISDIR (attributes.permissions);
}

bool QuenlorSFTPClient::createRemoteFolder (const juce::String& path)
{
    auto& connection = *listingConnection;
    const auto text = path.toStdString();

    if (connection.retry ([&] { return libssh2_sftp_mkdir_ex (connection.getSftp(), text.data(), (unsigned int) text.size(), 0755); }) == 0)
        return true;

    // A folder that is there already is what was asked for.
    if (connection.isConnected() && remoteExists (path, true))
        return true;

    noteRemoteFailure (path);
    return false;
}

bool QuenlorSFTPClient::removeFolderWithFiles (const juce::String& remoteFolder, const juce::String& keep)
{
    auto& connection = *listingConnection;
    auto* sftp = connection.getSftp();
    std::vector<Item> listing;
    listRemoteFolder (remoteFolder, listing);

    for (const auto& item : listing)
    {
        if (keep.isNotEmpty() && item.name + item.extension == keep)
            continue;

        const auto path = (remoteFolder + "/" + item.name + item.extension).toStdString();
        connection.retry ([&] { return libssh2_sftp_unlink_ex (sftp, path.data(), (unsigned int) path.size()); });
    }

    // Told to keep a file, the folder stays with it.
    if (keep.isEmpty())
    {
        const auto path = remoteFolder.toStdString();
        connection.retry ([&] { return libssh2_sftp_rmdir_ex (sftp, path.data(), (unsigned int) path.size()); });
    }

    return true;
}

bool QuenlorSFTPClient::isShowFileLeftover (const Item& item)
{
    return item.extension == ".tmp"
        && (item.name.endsWith (".vlzx") || item.name.endsWith (".md5") || item.name.endsWith (".bak"));
}

void QuenlorSFTPClient::removeLeftovers (bool alsoShowFileLeftovers)
{
    if (listingConnection == nullptr || ! listingConnection->isConnected())
        return;

    auto& connection = *listingConnection;
    auto* sftp = connection.getSftp();

    // A show file cut on its way in, by an earlier run or an earlier client: nothing reads it.
    if (alsoShowFileLeftovers)
    {
        const auto shows = VideoConsoleTransfer::showFolder (options.baseFolder);
        std::vector<Item> listing;
        listRemoteFolder (shows, listing);

        for (const auto& item : listing)
            if (isShowFileLeftover (item))
                leftovers.addIfNotAlreadyThere (shows + item.name + item.extension);
    }

    for (int i = leftovers.size(); --i >= 0 && ! threadShouldExit();)
    {
        const auto path = leftovers[i].toStdString();
        connection.retry ([&] { return libssh2_sftp_unlink_ex (sftp, path.data(), (unsigned int) path.size()); });

        // Gone, or never there: either way nothing is left of it.
        if (connection.isConnected() && ! remoteExists (leftovers[i], false))
            leftovers.remove (i);
    }
}

bool QuenlorSFTPClient::removeShowFilesOfShowsFolder (const juce::StringArray& keep)
{
    auto& connection = *listingConnection;
    auto* sftp = connection.getSftp();
    const auto shows = VideoConsoleTransfer::showFolder (options.baseFolder);
    std::vector<Item> listing;
    listRemoteFolder (shows, listing);

    for (const auto& item : listing)
    {
        if (item.extension != ".vlzx" && item.extension != ".bak" && item.extension != ".md5" && ! isShowFileLeftover (item))
            continue;

        if (keep.contains (item.name + item.extension))
            continue;

        const auto path = (shows + item.name + item.extension).toStdString();
        connection.retry ([&] { return libssh2_sftp_unlink_ex (sftp, path.data(), (unsigned int) path.size()); });
    }

    return true;
}

//==============================================================================
void QuenlorSFTPClient::matchThumbnails (std::vector<Item>& listing)
{
    // One look-up per item, so a long listing costs its length and not its square.
    std::unordered_map<juce::String, size_t> cached;
    cached.reserve (thumbnails.size());

    for (size_t i = 0; i < thumbnails.size(); ++i)
        cached.emplace (thumbnails[i].name + "/" + thumbnails[i].extension, i);

    for (auto& item : listing)
    {
        if (! getsThumbnail (item.extension))
            continue;

        const auto key = item.name + "/" + item.extension;

        if (const auto entry = cached.find (key); entry != cached.end())
        {
            item.thumbnail = thumbnails[entry->second].image;
        }
        else if (thumbnails.size() < maxThumbnails)
        {
            // Beyond the cache's bound a medium goes without a picture: each entry is fetched
            // from the console, and a card may hold tens of thousands of files.
            ThumbnailEntry fresh;
            fresh.name = item.name;
            fresh.extension = item.extension;
            cached.emplace (key, thumbnails.size());
            thumbnails.push_back (std::move (fresh));
        }
    }
}

void QuenlorSFTPClient::reopenLostThumbnailConnection()
{
    if (thumbnailConnection == nullptr || threadShouldExit())
        return;

    // Only looks at the socket: a server that closed the connection while it was idle shows
    // here, before anything is asked of it.
    thumbnailConnection->checkIdleLink();

    if (! thumbnailConnection->wasLost())
        return;

    // The pictures that were coming over it come again, whole, over the new one.
    for (auto& entry : thumbnails)
    {
        if (entry.handle == nullptr)
            continue;

        entry.handle.reset();

        if (entry.stream != nullptr)
        {
            const auto partial = entry.stream->getFile();
            entry.stream.reset();
            partial.deleteFile();
        }
    }

    thumbnailConnection = makeConnection();
}

int QuenlorSFTPClient::pumpThumbnails()
{
    reopenLostThumbnailConnection();

    bool failed = false;

    if (thumbnailConnection != nullptr)
    {
        for (auto& entry : thumbnails)
        {
            if (threadShouldExit())
                break;

            if (entry.handle != nullptr || entry.localFile.isNotEmpty() || entry.attempts > 3)
                continue;

            const auto pictureName = entry.name + entry.extension + "_small.png";

            if (! isSinglePathComponent (pictureName) || privateFolder == juce::File())
            {
                entry.attempts = 255;
                continue;
            }

            const auto remote = folder.get() + "/" + "thumbnail/" + pictureName;
            const auto local = privateFolder.getChildFile (pictureName);

            if (local.existsAsFile())
                local.deleteFile();

            auto handle = std::make_unique<Ssh2ScopedHandle> (*thumbnailConnection, remote, LIBSSH2_FXF_READ, 0,
                                                              LIBSSH2_SFTP_OPENFILE);

            if (*handle)
            {
                entry.stream = std::make_unique<juce::FileOutputStream> (local);

                if (entry.stream->failedToOpen())
                    entry.stream.reset();

                entry.handle = std::move (handle);
            }
            else
            {
                const auto error = thumbnailConnection->lastErrno();

                // A missing picture (a protocol error) or a broken connection; anything else is
                // tried again on the next turn.
                if (error == LIBSSH2_ERROR_SOCKET_RECV || error == LIBSSH2_ERROR_SFTP_PROTOCOL)
                {
                    ++entry.attempts;
                    failed = true;
                }
            }
        }
    }

    const auto downloading = [this] {
        return std::any_of (thumbnails.begin(), thumbnails.end(), [] (const ThumbnailEntry& e) { return e.handle != nullptr; });
    };

    if (failed && ! threadShouldExit() && ! downloading())
        thumbnailConnection = makeConnection();

    // Its local file could not be made: the next listing brings it back.
    thumbnails.erase (std::remove_if (thumbnails.begin(), thumbnails.end(),
                                      [] (const ThumbnailEntry& e) { return e.handle != nullptr && e.stream == nullptr; }),
                      thumbnails.end());

    std::vector<char> buffer (transferChunk);

    for (auto& entry : thumbnails)
    {
        if (threadShouldExit())
            break;

        if (entry.handle == nullptr)
            continue;

        auto& connection = entry.handle->getConnection();
        const auto n = connection.retryCount ([&] { return (juce::int64) libssh2_sftp_read (entry.handle->get(), buffer.data(), buffer.size()); });

        // The link went, not the picture: it is not taken as ended (below).
        if (n < 0 && connection.wasLost())
            continue;

        if (n < 1)
            finishThumbnail (entry);
        else
            entry.stream->write (buffer.data(), (size_t) n);
    }

    // Noticed at its first failed read, a lost connection is replaced at once.
    reopenLostThumbnailConnection();

    return (int) std::count_if (thumbnails.begin(), thumbnails.end(),
                                [] (const ThumbnailEntry& e) { return e.localFile.isEmpty() && e.attempts <= 3; });
}

void QuenlorSFTPClient::finishThumbnail (ThumbnailEntry& entry)
{
    if (entry.stream != nullptr)
    {
        entry.localFile = entry.stream->getFile().getFullPathName();
        entry.stream.reset();
        entry.handle.reset();
    }

    // The console's thumbnail, decoded safely and no larger than its frame.
    if (getsThumbnail (entry.extension))
        entry.image = std::make_shared<juce::Image> (PictureDecoding::decode (juce::File (entry.localFile), 1920, 1080));

    post ([] (QuenlorSFTPClient& c) { c.folderChanged(); }, true);
}
