#pragma once

#include "core/Property_Base.h"
#include "core/sigslot/signal.hpp"
#include "devices/videoconsole/shows/Ssh2Connection.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace juce
{
    class AudioFormatManager;
    class Image;
}

/** The SFTP view of one folder of the video console, kept by a background thread.

    While connected is true the thread lists folder once a second, hands the listing to the
    message thread (items, folderChanged) and runs the queued file tasks one at a time, the
    last queued first: downloads, uploads, deletions, renames, folder changes and audio
    conversions. A task gets three attempts; a task that fails them empties the queue. Listed
    videos and pictures get thumbnails over a second connection.

    Everything the pages watch (items, currentTask, progress and every signal) is touched on
    the message thread only; the worker posts there through weak references, so nothing
    arrives once the client is gone.

    Security: the console's host key is pinned on first contact (by its serial number, or by
    its address when it has none) and a changed key is refused before login; the private key
    is read from a file only this user can read, at each login, and is never kept. */
class QuenlorSFTPClient : private juce::Thread
{
public:
    enum TaskType
    {
        none = 0,
        downloadIfListed,   // local file <- a file of the folder's "logos", if listed there
        download,           // local file <- remote file
        upload,             // local file -> remote file
        remove,             // remote file (second path: the folder, unused)
        rename,             // remote file -> new remote path
        createFolder,       // second path: the remote folder
        removeFolder,       // second path: the remote folder, with its files
        removeShowFiles,    // the show files (.vlzx, .bak, .md5) of the shows folder; first and second
                            // path: names of files there to keep (empty: none)
        convertAudio,       // local audio file -> local 48 kHz 24-bit WAV file
        removeOtherFiles    // second path: the remote folder; first path: the one file of it to keep
    };

    /** One file task. Equal tasks do the same work; id tells one queued task from another. */
    struct Task
    {
        juce::String firstPath;
        juce::String secondPath;
        int type = none;
        /** Given by addTask, unique for the client's life; 0 until queued. Every signal carries
            the task with its id, so a job acts on the results of its own tasks alone. */
        std::uint64_t id = 0;
        /** In taskFailed: why the task did not succeed, for the user. */
        juce::String failure;

        /** Same work, whatever the id. */
        bool operator== (const Task& other) const
        {
            return firstPath == other.firstPath && secondPath == other.secondPath && type == other.type;
        }
    };

    /** One listed entry: for a file its name without the extension and the extension from
        the last "." (a name without "." is all extension); for a folder the whole name. */
    struct Item
    {
        juce::String name;
        juce::String extension;
        std::shared_ptr<juce::Image> thumbnail;

        bool operator== (const Item& other) const
        {
            return name == other.name && extension == other.extension && thumbnail == other.thumbnail;
        }
    };

    /** The settings a client is built with. */
    struct Options
    {
        juce::File privateKeyFile;   // the VideoConsoleSftpKeyFile setting; none: no login
        juce::String baseFolder;     // the VideoConsoleBaseFolder setting
        juce::File knownHostsFile = defaultKnownHostsFile();
        int port = 22;                  // the console's SSH port; tests use a loopback server's
        int stallTimeoutMs = 10000;     // longest wait for one protocol step
        int maxListedEntries = 10000;   // a folder's entries kept in one listing; the rest are counted
        int longestListedEntry = 511;   // bytes of a listed name or listing line; longer ones are skipped
    };

    explicit QuenlorSFTPClient (Options options);
    ~QuenlorSFTPClient() override;

    //==============================================================================
    /** True runs the thread; false stops it (cooperatively, within about a second). */
    Property<bool> connected { false };

    /** Written by the owner, read by the thread: set them before connecting. */
    Property_Base<std::recursive_mutex, juce::String> address;
    Property_Base<std::recursive_mutex, juce::String> serialNumber;
    Property_Base<std::recursive_mutex, juce::String> userName;

    /** The listed remote folder; paths inside it are formed as its text, "/", the rest. */
    Property_Base<std::recursive_mutex, juce::String> folder;

    /** The listing or a thumbnail changed. */
    sigslot::signal<> folderChanged;

    /** -1 while a download runs, else the fraction done of an upload or a conversion. */
    Property<float> progress { 0.0f };

    /** Each carries the task with its id. A task that fails empties the queue: every task it
        dropped is told failed too, in the order they would have run, with notStarted as its
        failure. */
    sigslot::signal<Task> taskStarted;
    sigslot::signal<Task> taskSucceeded;
    sigslot::signal<Task> taskFailed;

    /** The failure of a task dropped, unstarted, because the one before it failed. */
    static inline const juce::String notStarted { "not started: the transfer before it failed" };

    /** Why a media file was not accepted for upload. */
    sigslot::signal<juce::String> mediaError;

    /** Why the console was not logged into: a changed host key, an unusable key file, a
        refused login. Said once per start of the thread. */
    sigslot::signal<juce::String> connectionRefused;

    /** The current listing (message thread only): at most the options' maxListedEntries. */
    std::vector<Item> items;
    /** How many entries of the folder the current listing left out beyond those (message
        thread only). */
    int itemsLeftOut = 0;

    /** The task last started (message thread only). */
    Task currentTask;

    /** Why the task last reported failed did not succeed, for the user; set before taskFailed
        is emitted, the same as that task's failure (message thread only). */
    juce::String lastFailure;

    //==============================================================================
    /** Queues a task; the most recently queued runs first. Returns the id it gave the task.
        Any thread. */
    std::uint64_t addTask (const Task& task);
    int getTaskCount() const;

    /** Runs step, which queues tasks (by addTask or any request below), and returns the ids of
        the tasks it queued from this thread, in the order it queued them. Tasks queued
        meanwhile from other threads are not among them. */
    std::vector<std::uint64_t> recordQueued (const std::function<void()>& step);

    /** Takes queued tasks back before they start: for each given task, the queued one with its
        id (a task without an id: one queued task equal to it). Returns how many were taken
        back. Any thread. */
    int withdrawTasks (const std::vector<Task>& tasks);

    /** Work that must end on this console after the selection has left it keeps the
        console's link open: a transfer holds it from its start to its end, and every queued
        task holds it until its end is signalled. Message thread. */
    void holdLink();
    void releaseLink();

    /** No hold and no task that has not ended. Message thread. */
    bool holdsNothing() const noexcept { return linkHolds == 0 && unsettledTasks.load() == 0; }

    /** Told, after the signals of the tasks that ended, once nothing holds the link any more.
        Message thread. */
    sigslot::signal<> nothingHeld;

    /** base + extension, or, when the listing holds that already, base + " (n)" + extension
        with the smallest n that is free. */
    static juce::String makeUniqueName (const std::vector<Item>& listing, const juce::String& base,
                                        const juce::String& extension);

    /** Uploads a local file into folder under a name the listing does not hold yet. */
    void queueUpload (const juce::String& localPath);

    /** Checks a local media file and uploads it into folder by way of a ".tmp" name, first
        converting audio the console cannot play into a WAV file; a refused file is told
        through mediaError and queues nothing. */
    void queueMediaUpload (const juce::File& localFile);

    /** Renames a listed file to newName (no extension) under a name the listing does not
        hold yet; a name that is not a single file name queues nothing. */
    void renameFile (const juce::String& newName, const Item& item);

    /** Removes a listed file of folder. */
    void deleteFile (const Item& item);

    /** Downloads a listed file of folder into a local file. */
    void queueDownload (const juce::File& localFile, const Item& item);

    /** Downloads the current show into a local folder: its media, its logo (when logoFile is
        not empty), the show file as showName + ".vlzx" and its ".md5" companion. False, and
        nothing queued, when a name is not a single file name. A listed medium whose name is
        no single file name (it holds a control character) is not downloaded: its name goes
        to `notQueued`. */
    bool queueShowDownload (const juce::File& localFolder, const juce::String& showFile, const juce::String& showName,
                            const juce::String& logoFile, juce::StringArray* notQueued = nullptr);

    /** Uploads a show file and, when it exists, its ".md5" companion into the shows folder. */
    void queueShowUpload (const juce::File& showFile, const juce::File& md5File);

    /** Downloads the show's logo into a local file, when the console lists it. */
    void queueLogoDownload (const juce::File& localFile, const juce::String& logoFile);

    /** Replaces the show's logo by a local image: an empty text, or why it was refused. The
        earlier logos go only once the new one is on the console. */
    juce::String uploadLogo (const juce::File& image);

    /** The extensions of every audio format the client can read and so convert. */
    std::vector<juce::String> getReadableAudioExtensions() const;

    /** The queued tasks, the next to run last. */
    std::vector<Task> getQueuedTasks() const;

    /** Downloads the console's crash-log archive ("logs.tar.gz"), or its archive of the
        other logs ("normal_logs.tar.gz"), from the base folder into the local folder under
        the same name. Nothing is queued without a folder. */
    void queueLogsDownload (const juce::File& localFolder);
    void queueNormalLogsDownload (const juce::File& localFolder);

    /** Whether the console can take a local media file: an empty text when it can, else why
        not. needsConversion is set when audio must first become a 48 kHz WAV file. */
    juce::String checkMediaFile (const juce::String& localPath, bool& needsConversion);

    /** The listed entry of a long listing line ("ls -l" style), or nothing for ".", "..",
        names starting "._" and names that are not a single path component. */
    static std::optional<Item> parseListingEntry (const juce::String& longEntry);

    /** A folder only this user can enter, for thumbnails and converted audio; removed with
        the client. */
    juce::File getPrivateFolder() const { return privateFolder; }

    bool isWorkerRunning() const { return isThreadRunning(); }

    /** Whether an extension is one of the console's media extensions (the video console
        model's lists), compared exactly: the console itself tells case. */
    static bool isConsoleMedia (const std::vector<juce::String>& extensions, const juce::String& extension);

    /** The pinned host keys of the video consoles, in the user's settings folder. */
    static juce::File defaultKnownHostsFile();

private:
    struct ThumbnailEntry
    {
        juce::String name, extension;
        juce::String localFile;
        std::shared_ptr<juce::Image> image;
        std::unique_ptr<juce::FileOutputStream> stream;
        std::unique_ptr<Ssh2ScopedHandle> handle;
        juce::uint8 attempts = 0;
    };

    void run() override;
    void onConnectedChanged (bool shouldRun);
    void stopWorker();

    std::unique_ptr<Ssh2ScopedConnection> makeConnection();
    void noteRefusal (const Ssh2ScopedConnection& connection);

    /** At most maxListedEntries items; leftOut, when given, counts the entries beyond them. */
    bool listRemoteFolder (const juce::String& path, std::vector<Item>& listing, int* leftOut = nullptr);
    void deliverListing (const juce::String& listedPath, const std::vector<Item>& listing, int leftOut);
    bool processNextTask (const std::vector<Item>& listing);
    bool executeTask (Task& task, const std::vector<Item>& listing);

    bool downloadFile (const Task& task);
    /** On success the task's remote path is the one the file went to. */
    bool uploadFile (Task& task, const std::vector<Item>& listing);
    bool placeUploadedFile (const juce::String& written, const juce::String& finalPath);
    bool remoteExists (const juce::String& path, bool asFolder);
    bool createRemoteFolder (const juce::String& path);
    bool removeFolderWithFiles (const juce::String& remoteFolder, const juce::String& keep = {});
    void noteRemoteFailure (const juce::String& remotePath);
    juce::String describeFailure() const;
    void reopenLostThumbnailConnection();
    bool removeShowFilesOfShowsFolder (const juce::StringArray& keep);
    /** Removes what cut uploads left under their temporary names (and, when asked, the show
        files cut on their way into the shows folder), while the link is up. */
    void removeLeftovers (bool alsoShowFileLeftovers);
    /** A show file's temporary name: "<show>.vlzx.tmp", ".md5.tmp", ".bak.tmp". */
    static bool isShowFileLeftover (const Item& item);
    void queueBaseFolderDownload (const juce::File& localFolder, const juce::String& archive);
    bool convertAudioFile (const Task& task);

    void matchThumbnails (std::vector<Item>& listing);
    int pumpThumbnails();
    void finishThumbnail (ThumbnailEntry& entry);

    void post (std::function<void (QuenlorSFTPClient&)> job, bool onlyWhileRunning = false);
    void postProgress (float value, bool force);
    void postTaskSignal (sigslot::signal<Task> QuenlorSFTPClient::*signal, const Task& task, const juce::String& why = {});
    /** Emits the signal for each task in turn, in one message; a failure: why, unless the
        task carries its own. */
    void postTaskSignals (sigslot::signal<Task> QuenlorSFTPClient::*signal, std::vector<Task> tasks, const juce::String& why = {});

    const Options options;
    const juce::File privateFolder;

    mutable std::mutex queueLock;
    std::vector<Task> queue;
    std::uint64_t lastTaskId = 0;
    // Queued and not yet told ended (or taken back); and the holds of the transfers.
    std::atomic<int> unsettledTasks { 0 };
    int linkHolds = 0;
    void tellIfNothingHeld();
    // While recordQueued runs: the ids addTask gives on its thread go here.
    std::vector<std::uint64_t>* recording = nullptr;
    std::thread::id recordingThread;

    // The worker's own.
    int attempts = 0;
    juce::String failure;   // why the running task's last attempt failed, when it is known
    juce::File downloadTarget;
    juce::StringArray leftovers;   // remote files of cut uploads, to remove once the link is up
    std::unique_ptr<juce::FileInputStream> uploadStream;
    std::unique_ptr<juce::FileOutputStream> downloadStream;
    std::unique_ptr<Ssh2ScopedConnection> listingConnection, thumbnailConnection;
    std::vector<ThumbnailEntry> thumbnails;
    juce::int64 lastListTime = 0, lastThumbnailReset = 0;
    bool refusalReported = false;

    std::unique_ptr<juce::AudioFormatManager> formatManager;

    // Posted jobs of an earlier run of the thread find another generation and do nothing.
    std::atomic<int> generation { 0 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (QuenlorSFTPClient)
    juce::WeakReference<QuenlorSFTPClient> self;

    JUCE_DECLARE_NON_COPYABLE (QuenlorSFTPClient)
};
