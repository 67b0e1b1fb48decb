#pragma once

#include "audio/recordings/RecordingEntry.h"
#include "core/DurableWriter.h"
#include "core/Property_Base.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/** The recordings library: the recordings found in one folder, and what the user decided about
    them (selection, order, colour tags, custom names, export marks).

    The folder is a console's recordings folder (named "Velmaro": one sub-folder per
    recording, names and colours kept by the console in each Meta.xml) or any other folder
    (one recording per audio file; names and colours kept in the library file). Setting
    contentsPath empties the list, then scans on the "Corvane Contents" thread and adopts the
    result on the message thread, sorted, with the selection kept by first file.

    Everything but the scan runs on the message thread, which never touches the folder
    itself: a drive that hangs holds up the scan, never the window. The worker gets a copy of
    what it needs when the scan starts, owns its directory walk and readers, tests for the
    exit request before every folder entry and is always stopped by asking. A stop waits for
    it at most scanStopTimeoutMs; a scan still busy then (a file open on a drive that stopped
    answering) is left to finish on its own, and no result of a superseded scan is ever
    adopted. */
class CorvaneContents
{
public:
    enum SortType
    {
        latest = 0,
        oldest = 1,
        longest = 2,
        shortest = 3
    };

    /** How long a stop waits for the scan to end before leaving it to finish on its own. */
    static constexpr int scanStopTimeoutMs = 2000;

    /** The name of the scan's thread. */
    static inline const juce::String scanThreadName { "Corvane Contents" };

    /** The fixed name shown while several recordings are ticked. */
    static inline const juce::String multipleRecordingsName { "Multiple recordings" };

    /** Nothing is read until a path is set. Every scan shares the format manager: one left
        behind by a stop may still open files after the library and its owner have gone. The
        library file defaults to the one in the settings folder. */
    explicit CorvaneContents (std::shared_ptr<juce::AudioFormatManager> formatManager, juce::File libraryFile = {});
    /** The same on formats the caller keeps alive longer than any scan, even one left behind. */
    explicit CorvaneContents (juce::AudioFormatManager* formatManager, juce::File libraryFile = {});
    ~CorvaneContents();

    //==============================================================================
    /** The folder listed; empty for none. Each change (or forceSet) rescans. */
    Property<juce::String> contentsPath;
    /** Appended to every file recording's identity text: the device the folder belongs to. */
    Property_Base<std::recursive_mutex, juce::String> keySuffix;
    /** A scan is running over a folder that may hold files: set when the scan starts (the
        message thread does not look into the folder), cleared once the scan found nothing or
        its result was adopted. */
    Property<bool> loading { false };
    /** -1 none, -2 several (multiSelection holds them), else an index of the recordings. */
    Property_Base<std::recursive_mutex, int> selectedIndex { -1 };
    /** Colour tag of the selection, -1 none; setting it recolours the selection. */
    Property<int> selectedColour { -1 };
    /** Display name of the selection; setting it renames the selected recording. */
    Property<juce::String> selectedName;
    /** The waveform selection, in samples of the loaded recording. */
    Property<juce::uint64> selectionStart { 0 };
    Property<juce::uint64> selectionEnd { 0 };
    /** Recordings not marked as exported. */
    Property<int> newRecordingsCount { 0 };
    Property<SortType> sortType { latest };
    /** The list was replaced or re-sorted: its size, or -1 when it was emptied for a new folder. */
    sigslot::signal<int> recordingsChanged;

    /** The ticked recordings while selectedIndex is -2, in list order. */
    std::vector<int> multiSelection;
    /** Identity texts of the recordings already exported, in the order they were marked. */
    std::list<std::string> exportedKeys;

    //==============================================================================
    /** The entry at an index, or one shared empty entry for an index out of range. Valid until
        the list is next replaced or re-sorted. */
    const RecordingEntry* getRecording (int index);

    /** The entries in the current order, read in place (the list replaces them only on the
        message thread). */
    const std::vector<RecordingEntry>& getRecordings();

    int getNumRecordings();

    /** Console folder: the entry's name; file folder: its custom name, else its name. */
    juce::String getName (const RecordingEntry& entry) const;
    /** Console folder: the entry's colour; file folder: its colour tag, else its colour. */
    int getColour (const RecordingEntry& entry) const;

    bool isExported (const std::string& key) const;
    /** Remembers the key as exported and saves the library file; nothing when known. */
    void markExported (const std::string& key);

    /** Rescans the current folder, keeping the selection by first file. A refresh asked for
        while a scan runs follows that scan. */
    void refresh();

    void updateNewRecordingsCount();
    /** Sorts by sortType and selects the first entry whose first file is the path (-1 none),
        always notifying the selection. */
    void sortAndSelect (const juce::String& firstFilePath);
    /** Asks the scan to end and waits for it at most scanStopTimeoutMs; its result will not be
        adopted, whenever it comes. */
    void stopScan();

    /** Renames a file-folder recording in the library file; false in a console folder or for
        an empty name. */
    bool setName (const std::string& key, const juce::String& name);

    bool isDeviceMode() const noexcept { return deviceMode; }

    /** The current scan is still reading the folder (nothing of it posted yet). */
    bool isScanRunning() const;

    //==============================================================================
    /** Replaces the tables with the library file's content; false (tables empty) when there
        is none or it cannot be read, in which case it is moved aside, never written over. */
    bool loadLibrarySettings();
    /** Writes the tables and waits for the disk; false (and logged) when that failed: the
        tables stay in memory and go out with the next save. A change made through the
        library is saved without waiting, by the library's own writer. */
    bool saveLibrarySettings();
    /** Waits for the library file's writes asked so far; true when they all reached the disk. */
    bool waitUntilLibrarySaved();
    juce::File getLibraryFile() const;

private:
    struct ScanJob;

    static void runScan (ScanJob& job);

    void onContentsPathChanged (const juce::String& path);
    void onSortTypeChanged (const SortType& type);
    void onSelectedIndexChanged (const int& index);
    void onSelectedColourChanged (const int& colour);
    void onSelectedNameChanged (const juce::String& name);

    void scanResultReady (uint64_t generation, std::vector<RecordingEntry>& result, const juce::String& firstFilePath);
    void scanFoundNoFiles (uint64_t generation);
    void startScan();
    void applyColour (int index, int colour);
    bool saveLibrarySettingsSoon();
    bool hasUnsavedChanges() const;
    RecordingEntry* entryAt (int index);

    const std::shared_ptr<juce::AudioFormatManager> formatManager;
    const juce::File libraryFile;

    std::vector<RecordingEntry> recordings;
    std::mutex libraryMutex;

    std::map<std::string, std::string> nameTable;
    std::map<std::string, int> colourTable;

    std::atomic<bool> deviceMode { false };
    /** selectedColour is being set to the colour of a new selection, not chosen. */
    bool adoptingSelection = false;
    std::atomic<int> scanSelection { -1 };

    /** The scan under way, shared with its thread: a scan left to finish on its own keeps
        it alive until it ends. */
    std::shared_ptr<ScanJob> scanJob;
    /** The scan whose result may be adopted; anything else is stale. Message thread. */
    uint64_t currentGeneration = 0;
    /** A scan was started and its result not yet adopted. */
    bool awaitingResult = false;
    bool rescanPending = false;
    /** The tables hold changes the library file did not take. */
    bool unsavedChanges = false;
    /** The library file could not be read nor moved aside: it is never written over. */
    bool libraryFileKept = false;
    /** Set by the writer's thread when a write did not reach the disk. */
    std::atomic<bool> libraryWriteFailed { false };
    DurableWriter libraryWriter;

    /** Posted results reach the library only while it lives. */
    std::shared_ptr<CorvaneContents*> lifeline;

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (CorvaneContents)
};
