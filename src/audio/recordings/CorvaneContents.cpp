#include "audio/recordings/CorvaneContents.h"

#include "audio/recordings/RecordingLibraryFile.h"
#include "audio/recordings/RecordingScans.h"
#include "core/BoundedNumbers.h"
#include "core/TextUtilities.h"
#include "core/Utf8Text.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <limits>
#include <functional>
#include <system_error>
#include <thread>

namespace
{
    /** Replaces the text of value0/<child> in a console's Meta.xml when it differs, and writes
        the document back (wrapped at 60 characters, "\r\n" line ends). A file that does not
        parse, or lacks the element, is left alone. */
    void rewriteMetaValue (const juce::File& meta, const char* child, const juce::String& text,
                           const std::function<bool (const juce::String&)>& differs)
    {
        if (! RecordingScans::isRegularFile (meta) || meta.getSize() > RecordingScans::maxConsoleTextBytes)
            return;

        auto xml = parseUntrustedXml (meta.loadFileAsString());

        if (xml == nullptr)
            return;

        auto* value = xml->getChildByName ("value0");
        auto* element = value != nullptr ? value->getChildByName (child) : nullptr;

        if (element == nullptr || ! differs (element->getAllSubText()))
            return;

        element->deleteAllChildElements();
        element->addTextElement (text);

        if (! xml->writeTo (meta))
            juce::Logger::writeToLog ("The recording's " + meta.getFullPathName() + " could not be written.");
    }

    bool lessByShow (const RecordingEntry& a, const RecordingEntry& b, bool& decided)
    {
        const auto order = a.showName.compare (b.showName);
        decided = order != 0;
        return order < 0;
    }
}

//==============================================================================
/** One scan: what it reads, copied when it starts, and its ending. */
struct CorvaneContents::ScanJob
{
    juce::String path;
    juce::String keySuffix;
    bool deviceMode = false;
    juce::String selectedFirstFile;
    uint64_t generation = 0;
    std::shared_ptr<juce::AudioFormatManager> formats;
    std::weak_ptr<CorvaneContents*> library;

    std::atomic<bool> stopRequested { false };
    juce::WaitableEvent finished { true };
};

//==============================================================================
CorvaneContents::CorvaneContents (juce::AudioFormatManager* manager, juce::File file)
    : CorvaneContents (std::shared_ptr<juce::AudioFormatManager> (std::shared_ptr<void>(), manager), std::move (file))
{
}

CorvaneContents::CorvaneContents (std::shared_ptr<juce::AudioFormatManager> manager, juce::File file)
    : formatManager (std::move (manager)),
      libraryFile (file != juce::File() ? file : RecordingLibraryFile::getDefaultFile()),
      libraryWriter ([this] (const juce::File& target, const juce::String& error) {
          juce::Logger::writeToLog ("The recordings library file " + target.getFullPathName() + " could not be saved ("
                                    + error + "); it is written again with the next change.");
          libraryWriteFailed = true;
      }),
      lifeline (std::make_shared<CorvaneContents*> (this))
{
    connections.emplace_back (contentsPath.changed.connect (&CorvaneContents::onContentsPathChanged, this));
    connections.emplace_back (sortType.changed.connect (&CorvaneContents::onSortTypeChanged, this));
    connections.emplace_back (selectedIndex.changed.connect (&CorvaneContents::onSelectedIndexChanged, this));
    connections.emplace_back (selectedColour.changed.connect (&CorvaneContents::onSelectedColourChanged, this));
    connections.emplace_back (selectedName.changed.connect (&CorvaneContents::onSelectedNameChanged, this));
}

CorvaneContents::~CorvaneContents()
{
    // Results still on their way find no library.
    lifeline.reset();
    stopScan();
    connections.clear();
}

//==============================================================================
const RecordingEntry* CorvaneContents::getRecording (int index)
{
    static const RecordingEntry empty;
    const std::scoped_lock sl (libraryMutex);

    if (index < 0 || (size_t) index >= recordings.size())
        return &empty;

    return &recordings[(size_t) index];
}

const std::vector<RecordingEntry>& CorvaneContents::getRecordings()
{
    const std::scoped_lock sl (libraryMutex);
    return recordings;
}

int CorvaneContents::getNumRecordings()
{
    const std::scoped_lock sl (libraryMutex);
    return (int) recordings.size();
}

RecordingEntry* CorvaneContents::entryAt (int index)
{
    const std::scoped_lock sl (libraryMutex);
    return index >= 0 && (size_t) index < recordings.size() ? &recordings[(size_t) index] : nullptr;
}

juce::String CorvaneContents::getName (const RecordingEntry& entry) const
{
    if (! deviceMode)
        if (const auto it = nameTable.find (entry.key); it != nameTable.end())
            return stringFromUtf8 (it->second.data(), it->second.size());

    return entry.name;
}

int CorvaneContents::getColour (const RecordingEntry& entry) const
{
    if (! deviceMode)
        if (const auto it = colourTable.find (entry.key); it != colourTable.end())
            return it->second;

    return entry.colour;
}

bool CorvaneContents::isExported (const std::string& key) const
{
    return std::find (exportedKeys.begin(), exportedKeys.end(), key) != exportedKeys.end();
}

void CorvaneContents::markExported (const std::string& key)
{
    if (isExported (key))
        return;

    exportedKeys.push_back (key);
    saveLibrarySettingsSoon();
    updateNewRecordingsCount();
}

bool CorvaneContents::setName (const std::string& key, const juce::String& name)
{
    if (deviceMode || name.isEmpty())
        return false;

    nameTable[key] = name.toStdString();
    saveLibrarySettingsSoon();
    return true;
}

void CorvaneContents::updateNewRecordingsCount()
{
    int count = 0;

    {
        const std::scoped_lock sl (libraryMutex);

        // One that cannot be read cannot be exported: it is never waiting for it.
        for (const auto& entry : recordings)
            if (entry.readProblem.isEmpty() && ! isExported (entry.key))
                ++count;
    }

    newRecordingsCount.set (count);
}

//==============================================================================
void CorvaneContents::onContentsPathChanged (const juce::String& path)
{
    stopScan();

    {
        const std::scoped_lock sl (libraryMutex);
        multiSelection.clear();
        recordings.clear();
    }

    // Re-read with the new folder's result; changes the file has not taken yet are kept.
    if (! hasUnsavedChanges() || saveLibrarySettings())
    {
        nameTable.clear();
        colourTable.clear();
    }

    recordingsChanged (-1);
    deviceMode = RecordingScans::isConsoleFolder (path);
    refresh();
}

void CorvaneContents::refresh()
{
    {
        const std::scoped_lock sl (libraryMutex);
        multiSelection.clear();
    }

    // Whether the folder holds files is the scan's to find out: looking here would hold the
    // window up for as long as a drive that stopped answering takes.
    loading.set (juce::File::isAbsolutePath (contentsPath.get()));

    if (awaitingResult)
    {
        // The running scan's result is adopted; this one follows it.
        rescanPending = true;
        return;
    }

    startScan();
}

void CorvaneContents::startScan()
{
    auto job = std::make_shared<ScanJob>();
    job->path = contentsPath.get();
    job->keySuffix = keySuffix.get();
    job->deviceMode = deviceMode;
    job->generation = ++currentGeneration;
    job->formats = formatManager;
    job->library = lifeline;

    {
        const std::scoped_lock sl (libraryMutex);
        const auto index = scanSelection.load();
        job->selectedFirstFile = index >= 0 && (size_t) index < recordings.size() ? recordings[(size_t) index].files[0]
                                                                                  : juce::String();
    }

    // The thread shares the job, not the library: one left behind by a stop ends whenever its
    // drive lets it. It is detached rather than a self-deleting framework thread, whose start
    // can still be inside the thread object when a quick scan has already deleted it.
    bool launched = true;

    try
    {
        std::thread ([job] {
            juce::Thread::setCurrentThreadName (scanThreadName);
            runScan (*job);
            job->finished.signal();
        }).detach();
    }
    catch (const std::system_error&)
    {
        launched = false;
    }

    if (! launched)
    {
        juce::Logger::writeToLog ("The recordings of " + job->path + " cannot be listed: no thread could be started.");
        loading.set (false);
        return;
    }

    scanJob = std::move (job);
    awaitingResult = true;
}

void CorvaneContents::stopScan()
{
    // Whatever it has posted, or will post, is stale from now on.
    ++currentGeneration;
    rescanPending = false;
    awaitingResult = false;

    if (const auto job = std::exchange (scanJob, nullptr))
    {
        job->stopRequested = true;

        if (! job->finished.wait (scanStopTimeoutMs))
            juce::Logger::writeToLog ("The scan of " + job->path + " did not stop within " + juce::String (scanStopTimeoutMs)
                                      + " ms (a file on it does not answer); it finishes on its own and its result is dropped.");
    }

    loading.set (false);
}

bool CorvaneContents::isScanRunning() const
{
    return scanJob != nullptr && ! scanJob->finished.wait (0);
}

void CorvaneContents::runScan (ScanJob& job)
{
    RecordingScans::Scan scan;
    scan.folder = job.path;
    scan.keySuffix = job.keySuffix;
    scan.formats = job.formats.get();
    scan.shouldExit = [&job] { return job.stopRequested.load(); };

    auto post = [&job] (std::function<void (CorvaneContents&)> call) {
        juce::MessageManager::callAsync ([weak = job.library, call = std::move (call)] {
            if (const auto library = weak.lock())
                call (**library);
        });
    };

    if (! RecordingScans::folderHoldsFiles (scan))
        post ([generation = job.generation] (CorvaneContents& library) { library.scanFoundNoFiles (generation); });

    auto result = job.deviceMode ? RecordingScans::scanConsoleRecordings (scan) : RecordingScans::scanFileRecordings (scan);

    if (job.stopRequested)
        return;

    auto entries = std::make_shared<std::vector<RecordingEntry>> (std::move (result));
    post ([generation = job.generation, firstFile = job.selectedFirstFile, entries] (CorvaneContents& library) {
        library.scanResultReady (generation, *entries, firstFile);
    });
}

void CorvaneContents::scanFoundNoFiles (uint64_t generation)
{
    if (generation == currentGeneration)
        loading.set (false);
}

void CorvaneContents::scanResultReady (uint64_t generation, std::vector<RecordingEntry>& result,
                                       const juce::String& firstFilePath)
{
    if (generation != currentGeneration)
        return;

    awaitingResult = false;
    scanJob.reset();

    size_t count = 0;

    {
        const std::scoped_lock sl (libraryMutex);
        recordings.swap (result);
        count = recordings.size();
    }

    sortAndSelect (firstFilePath);
    loadLibrarySettings();
    updateNewRecordingsCount();
    loading.set (false);
    recordingsChanged ((int) count);

    if (rescanPending)
    {
        rescanPending = false;
        refresh();
    }
}

void CorvaneContents::sortAndSelect (const juce::String& firstFilePath)
{
    int index = -1;

    {
        const std::scoped_lock sl (libraryMutex);
        const auto type = sortType.get();

        auto compare = [type] (const RecordingEntry& a, const RecordingEntry& b) {
            bool decided = false;
            const auto byShow = lessByShow (a, b, decided);

            if (decided)
                return byShow;

            switch (type)
            {
                case latest:
                    return a.modificationTime != b.modificationTime ? a.modificationTime > b.modificationTime
                                                                    : a.name.compare (b.name) > 0;
                case oldest:
                    return a.modificationTime != b.modificationTime ? a.modificationTime < b.modificationTime
                                                                    : a.name.compare (b.name) < 0;
                case longest:
                    return a.duration != b.duration ? a.duration > b.duration : a.name.compare (b.name) > 0;
                case shortest:
                    return a.duration != b.duration ? a.duration < b.duration : a.name.compare (b.name) > 0;
            }

            return false;
        };

        if (type >= latest && type <= shortest)
            std::sort (recordings.begin(), recordings.end(), compare);

        for (size_t i = 0; i < recordings.size(); ++i)
        {
            if (recordings[i].files[0] == firstFilePath)
            {
                index = (int) i;
                break;
            }
        }
    }

    // Always notified, so the pages re-read the selection after a re-sort.
    selectedIndex.forceSet (index);
}

void CorvaneContents::onSortTypeChanged (const SortType&)
{
    const auto index = selectedIndex.get();
    juce::String firstFile;

    if (index >= 0)
        if (const auto* entry = getRecording (index))
            firstFile = entry->files[0];

    sortAndSelect (firstFile);
    recordingsChanged (getNumRecordings());
}

void CorvaneContents::onSelectedIndexChanged (const int& index)
{
    scanSelection = index;

    auto selectedEntry = [this, index]() -> const RecordingEntry& {
        if (index == -2)
            return *getRecording (multiSelection.empty() ? -1 : multiSelection.front());

        return *getRecording (index);
    };

    const auto colour = index == -1 ? -1 : getColour (selectedEntry());

    if (colour != selectedColour.get())
    {
        // Showing the colour of the new selection is not choosing it: ticking a second
        // recording must not give it the first one's colour.
        const juce::ScopedValueSetter<bool> adopting (adoptingSelection, true);
        selectedColour.set (colour);
    }

    juce::String name;

    if (index == -2)
        name = multiSelection.size() < 2 ? getName (selectedEntry()) : multipleRecordingsName;
    else if (index != -1)
        name = getName (selectedEntry());

    if (name != selectedName.get())
        selectedName.set (name);
}

void CorvaneContents::onSelectedColourChanged (const int& colour)
{
    const auto index = selectedIndex.get();

    if (index == -1 || adoptingSelection)
        return;

    if (index == -2)
    {
        for (const auto i : std::vector<int> (multiSelection))
            applyColour (i, colour);
    }
    else
    {
        applyColour (index, colour);
    }
}

void CorvaneContents::applyColour (int index, int colour)
{
    auto* entry = entryAt (index);

    if (entry == nullptr)
        return;

    entry->colour = colour;

    if (deviceMode)
    {
        const auto meta = juce::File (entry->files[0]).getSiblingFile (RecordingConstants::metadataFileName);
        rewriteMetaValue (meta, "colour", juce::String (colour),
                          [colour] (const juce::String& text) { return Bounded::toInt (parseLeadingInteger (text), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) != colour; });
        return;
    }

    if (const auto it = colourTable.find (entry->key); it == colourTable.end() || it->second != colour)
    {
        colourTable[entry->key] = colour;
        saveLibrarySettingsSoon();
    }
}

void CorvaneContents::onSelectedNameChanged (const juce::String& name)
{
    const auto index = selectedIndex.get();
    auto* entry = index >= 0 ? entryAt (index) : nullptr;

    if (entry == nullptr)
        return;

    if (deviceMode)
    {
        entry->name = name;
        const auto meta = juce::File (entry->files[0]).getSiblingFile (RecordingConstants::metadataFileName);
        rewriteMetaValue (meta, "name", name, [name] (const juce::String& text) { return text != name; });
        return;
    }

    setName (entry->key, name);
}

//==============================================================================
juce::File CorvaneContents::getLibraryFile() const
{
    return libraryFile;
}

bool CorvaneContents::loadLibrarySettings()
{
    // Changes the file has not taken yet are not given up for its older content.
    if (hasUnsavedChanges() && ! saveLibrarySettings())
        return false;

    RecordingLibraryTables tables;
    const auto result = RecordingLibraryFile::load (libraryFile, tables);

    nameTable = std::move (tables.names);
    colourTable = std::move (tables.colours);
    exportedKeys = std::move (tables.exported);

    libraryFileKept = false;

    if (result == RecordingLibraryFile::LoadResult::unreadable)
    {
        // Kept for the user to recover: the next save starts a new file beside it.
        const auto aside = libraryFile.getSiblingFile (libraryFile.getFileName() + RecordingLibraryFile::unreadableSuffix)
                               .getNonexistentSibling (false);

        if (libraryFile.moveFileTo (aside))
        {
            juce::Logger::writeToLog ("The recordings library file " + libraryFile.getFullPathName()
                                      + " could not be read; it was moved to " + aside.getFullPathName() + ".");
        }
        else
        {
            libraryFileKept = true;
            juce::Logger::writeToLog ("The recordings library file " + libraryFile.getFullPathName()
                                      + " could not be read or moved aside; names and colours are not saved.");
        }
    }

    return result == RecordingLibraryFile::LoadResult::loaded;
}

bool CorvaneContents::saveLibrarySettings()
{
    if (! saveLibrarySettingsSoon())
        return false;

    if (waitUntilLibrarySaved())
        return true;

    unsavedChanges = true;
    return false;
}

bool CorvaneContents::saveLibrarySettingsSoon()
{
    if (libraryFileKept)
    {
        unsavedChanges = true;
        juce::Logger::writeToLog ("The recordings library file " + libraryFile.getFullPathName()
                                  + " could not be read and is not written over.");
        return false;
    }

    std::string text;

    try
    {
        text = RecordingLibraryFile::toJson ({ nameTable, colourTable, exportedKeys });
    }
    catch (const std::exception& e)
    {
        unsavedChanges = true;
        juce::Logger::writeToLog ("The recordings library file " + libraryFile.getFullPathName() + " could not be saved ("
                                  + juce::String (e.what()) + "); it is written again with the next change.");
        return false;
    }

    // The writer's thread waits on the disk; a write it cannot finish is told by its handler.
    libraryWriteFailed = false;
    libraryWriter.write (libraryFile, std::move (text), AtomicFile::Access::userOnly);
    unsavedChanges = false;
    return true;
}

bool CorvaneContents::waitUntilLibrarySaved()
{
    const auto written = libraryWriter.waitUntilWritten();
    libraryWriteFailed = false;
    return written;
}

bool CorvaneContents::hasUnsavedChanges() const
{
    return unsavedChanges || libraryWriteFailed || libraryWriter.isWriting();
}
