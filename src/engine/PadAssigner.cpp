#include "engine/PadAssigner.h"

#include "audio/export/AudioExporter.h"
#include "model/ConsoleState.h"
#include "engine/session/Session.h"
#include "model/ConsoleIds.h"
#include "model/SoundPads.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <thread>

namespace
{
    constexpr int outputBufferBytes = 16384;
    constexpr int idleWaitMs = 250;
    constexpr int sliceWaitMs = 1;
    /** The new sound's name while it is copied, beside the pad's sound: hidden, and claimed by
        no audio format, so that nothing takes it for a pad's sound. A conversion writes under
        the hidden name alone (the exporter keeps the extension of its format). */
    constexpr const char* incomingPrefix = ".incoming-";
    constexpr const char* incomingSuffix = ".part";

    // States of the job beside PadAssigner::State, never reported.
    constexpr int reporting = 10;     // the ending is on its way to the message thread
    constexpr int placing = 11;       // the new sound is complete: it goes in place next
    constexpr int handingOver = 12;   // in place: the message thread asks for the remount

    // Why the worker is to stop a job before its sound is in place.
    constexpr int keepGoing = 0;
    constexpr int userCancelled = 1;
    constexpr int consoleGone = 2;

    /** Whether a reader's file can go onto the pad as it is. */
    bool canCopyStraight (const juce::AudioFormatReader& reader)
    {
        const auto name = reader.getFormatName();
        return name == "WAV file" || (name == "MP3 file" && reader.sampleRate >= 44100.0);
    }

    /** Deletes the pad folder holding a sound file: only for a path that is a file of a known
        audio format, never a folder itself. */
    void deletePadFolderOf (const juce::File& file, juce::AudioFormatManager& formats)
    {
        if (file == juce::File() || file.isDirectory())
            return;

        if (formats.findFormatForFileExtension (file.getFileExtension()) != nullptr)
            file.getParentDirectory().deleteRecursively();
    }
}

//==============================================================================
/** The file work of a job, on the thread it owns. It is the thread's client and holds what a
    slice touches, so that a slice stuck in a call on a drive that went away can finish after
    the assigner is gone (see stop). The exporter runs on the same thread. */
struct PadAssigner::Worker : public juce::TimeSliceClient
{
    explicit Worker (juce::AudioFormatManager& f) : formats (f), exporter (std::make_unique<AudioExporter> (thread, f))
    {
        exporter->settings.set ({ ".wav", 48000.0, 0, 24, 0, 1, 0 });
    }

    ~Worker() override
    {
        exporter.reset();
        input.reset();
        output.reset();

        // A job stopped with the thread leaves no half-written file behind.
        if (createdFile != juce::File() && createdFile.existsAsFile())
            createdFile.deleteFile();
    }

    /** Asks the thread to stop and waits for it at most the time given. A worker whose thread
        did not stop in time is handed to a thread of its own, which deletes it once its slice
        has returned: whatever happens, the caller goes on. */
    static void stop (std::unique_ptr<Worker> w, int timeoutMs)
    {
        w->stopWanted = userCancelled;
        w->exporter->cancel();
        w->thread.signalThreadShouldExit();
        w->thread.notify();

        if (w->thread.waitForThreadToExit (timeoutMs))
            return;

        std::thread ([stuck = w.release()] {
            stuck->thread.waitForThreadToExit (-1);
            delete stuck;
        }).detach();
    }

    int useTimeSlice() override
    {
        if (thread.threadShouldExit())
            return -1;

        const auto now = state.load();

        // Before the new sound is in place a job may still stop, for the user's Cancel or for
        // a console that went away; once the placing has begun it goes on to its end.
        if (const auto why = stopWanted.load(); why != keepGoing && isFileWork (now))
        {
            end (why == consoleGone ? failed : cancelling, fileError);
            return sliceWaitMs;
        }

        switch (now)
        {
            case assigning: checkAndStart(); break;
            case exporting: startCopyOut(); break;
            case copyingIn: copyChunk (false); break;
            case copyingOut: copyChunk (true); break;
            case converting: postProgress (-1.0); break;
            case placing: place(); break;
            default: return idleWaitMs;
        }

        return sliceWaitMs;
    }

    static bool isFileWork (int s) noexcept
    {
        return s == assigning || s == exporting || s == copyingIn || s == copyingOut || s == placing;
    }

    bool advance (int from, int to) noexcept { return state.compare_exchange_strong (from, to); }

    //==============================================================================
    /** The source's check, off the message thread: a reader of a large MP3 reads it through. */
    void checkAndStart()
    {
        std::unique_ptr<juce::AudioFormatReader> reader (source.existsAsFile() ? formats.createReaderFor (source) : nullptr);
        const bool readable = reader != nullptr && reader->sampleRate > 0.0 && reader->lengthInSamples > 0;
        const bool straight = readable && canCopyStraight (*reader);
        reader.reset();

        const bool fits = source.getSize() < padFolder.getParentDirectory().getBytesFreeOnVolume();

        if (! fits || ! readable)
        {
            end (failed, fits ? unsupportedFormat : notEnoughSpace);
            return;
        }

        const bool mp3 = straight && source.getFileExtension().equalsIgnoreCase (".mp3");
        destination = padFolder.getChildFile (mp3 ? "sound.mp3" : "sound.wav");

        if (! padFolder.isDirectory() && padFolder.createDirectory().failed())
        {
            end (failed, fileError);
            return;
        }

        if (! straight)
        {
            // The exporter writes under a name of its own and renames only what is complete.
            destination = destination.withFileExtension (".wav");
            const auto to = padFolder.getChildFile (incomingPrefix + juce::String ("sound.wav")).getFullPathName();

            if (advance (assigning, converting))
                post ([from = source.getFullPathName(), to] (PadAssigner& a) { a.startConversion (from, to); });

            return;
        }

        staged = padFolder.getChildFile (incomingPrefix + destination.getFileName() + incomingSuffix);
        staged.deleteFile();
        input = std::make_unique<juce::FileInputStream> (source);
        output = std::make_unique<juce::FileOutputStream> (staged, outputBufferBytes);
        createdFile = output->openedOk() ? staged : juce::File();

        if (! input->openedOk() || ! output->openedOk())
            end (failed, fileError);
        else
            advance (assigning, copyingIn);
    }

    void startCopyOut()
    {
        input = std::make_unique<juce::FileInputStream> (source);
        totalBytes = input->openedOk() ? input->getTotalLength() : 0;
        copiedBytes = 0;
        destination.getParentDirectory().createDirectory();
        output = std::make_unique<juce::FileOutputStream> (destination, outputBufferBytes);
        createdFile = output->openedOk() ? destination : juce::File();

        if (input == nullptr || ! input->openedOk() || ! output->openedOk())
            end (failed, fileError);
        else
            advance (exporting, copyingOut);
    }

    void copyChunk (bool out)
    {
        if (input == nullptr || output == nullptr || input->getStatus().failed() || output->getStatus().failed())
        {
            end (failed, fileError);
            return;
        }

        const auto total = out ? totalBytes : input->getTotalLength();
        const auto done = out ? copiedBytes : input->getPosition();
        const auto chunk = (int) std::min<std::int64_t> (total - done, chunkBytes);
        const auto got = chunk > 0 ? input->read (buffer.data(), chunk) : 0;

        if (got < 0 || (chunk > 0 && got != chunk) || (got > 0 && ! output->write (buffer.data(), (size_t) got))
            || input->getStatus().failed() || output->getStatus().failed())
        {
            end (failed, fileError);
            return;
        }

        if (out)
            copiedBytes += got;

        const auto nowDone = done + got;

        if (nowDone < total)
        {
            postProgress (total > 0 ? (double) nowDone / (double) total : 1.0);
            return;
        }

        output->flush();
        const auto flushed = ! output->getStatus().failed();
        output.reset();
        input.reset();

        if (! flushed)
            end (failed, fileError);
        else if (out)
            handOver ({});
        else
            advance (copyingIn, placing);
    }

    /** The new sound takes the old one's place in one rename; then whatever else the pad's
        folder held (an old sound of the other name, leftovers) goes. */
    void place()
    {
        if (std::rename (staged.getFullPathName().toRawUTF8(), destination.getFullPathName().toRawUTF8()) != 0)
        {
            end (failed, fileError);
            return;
        }

        createdFile = juce::File();

        for (const auto& entry : padFolder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
            if (entry != destination)
                entry.isDirectory() ? entry.deleteRecursively() : entry.deleteFile();

        handOver (destination.getFileName());
    }

    //==============================================================================
    void handOver (const juce::String& fileName)
    {
        for (const int from : { (int) copyingIn, (int) copyingOut, placing })
            if (advance (from, handingOver))
                break;

        clearJob();
        post ([fileName] (PadAssigner& a) { a.onPlaced (fileName); });
    }

    /** Ends the job from this thread: nothing half-written stays behind, on the console's
        drive or in the user's folder, and the pad's own sound is never touched. */
    void end (State outcome, ErrorType error)
    {
        input.reset();
        output.reset();

        if (createdFile != juce::File() && createdFile.existsAsFile())
            createdFile.deleteFile();

        clearJob();
        state = reporting;
        post ([outcome, error] (PadAssigner& a) { a.report (outcome, error); });
    }

    void clearJob()
    {
        input.reset();
        output.reset();
        createdFile = staged = destination = source = juce::File();
    }

    void postProgress (double value)
    {
        // One report in flight at a time: the message thread sees the latest value, never a queue.
        if (progressPosted.exchange (true))
            return;

        post ([value] (PadAssigner& a) {
            a.worker->progressPosted = false;
            const auto v = value < 0.0 ? a.worker->exporter->progress.get() : value;

            if (a.progress.get() != v && a.getState() != idle)
                a.progress.set (v);
        });
    }

    /** Runs f on the message thread while the assigner lives. */
    template <typename Function>
    void post (Function&& f)
    {
        juce::MessageManager::callAsync ([weak = owner, f = std::forward<Function> (f)] {
            if (auto* a = weak.get())
                f (*a);
        });
    }

    //==============================================================================
    juce::TimeSliceThread thread { "PadAssigner" };
    juce::AudioFormatManager& formats;
    std::unique_ptr<AudioExporter> exporter;
    /** Set once on the message thread; only copied here, read there. */
    juce::WeakReference<PadAssigner> owner;

    std::atomic<int> state { idle };
    std::atomic<int> stopWanted { keepGoing };
    std::atomic<bool> progressPosted { false };

    // The job: set by a request while idle, then used by this thread alone.
    juce::File source, padFolder, destination, staged;
    /** The file this job made, removed again if the job does not complete. */
    juce::File createdFile;
    std::unique_ptr<juce::FileInputStream> input;
    std::unique_ptr<juce::FileOutputStream> output;
    std::int64_t totalBytes = 0;
    std::int64_t copiedBytes = 0;
    std::array<char, chunkBytes> buffer {};
};

//==============================================================================
PadAssigner::PadAssigner (Session& s, juce::AudioFormatManager& f)
    : session (s),
      formats (f),
      soundPads (std::make_unique<VlSyncTypes::SoundPads> (&s.getSyncClient())),
      remountPadStorage (&s.getSyncClient(), SyncTreePath { ConsoleIds::SYSTEM }, ConsoleIds::remountPadStorage, false),
      worker (std::make_unique<Worker> (f))
{
    worker->owner = this;
    exporterConnection = worker->exporter->exportFinished.connect ([this] (AudioExporter::State st) { onExportFinished ((int) st); });
    remountPadStorage.addListener (this);
    session.getSyncClient().addListener (this);
    worker->thread.addTimeSliceClient (worker.get());
    worker->thread.startThread (juce::Thread::Priority::normal);
}

PadAssigner::~PadAssigner()
{
    remountPadStorage.removeListener (this);
    session.getSyncClient().removeListener (this);
    exporterConnection.disconnect();

    // Quitting never waits on a drive that went away.
    Worker::stop (std::move (worker), stopTimeoutMs);
}

PadAssigner::State PadAssigner::getState() const noexcept
{
    return (State) worker->state.load();
}

//==============================================================================
juce::File PadAssigner::getLocalPadFile (const juce::String& padsFolder, int index, const juce::String& padFilePath)
{
    // A console path names the file after its last "/" (or "\\", the other separator a name
    // may carry); the folder is this computer's.
    const auto name = padFilePath.substring (std::max (padFilePath.lastIndexOfChar ('/'), padFilePath.lastIndexOfChar ('\\')) + 1);

    if (padsFolder.isEmpty() || name.isEmpty() || ! juce::File::isAbsolutePath (padsFolder))
        return {};

    const auto folder = juce::File (padsFolder).getChildFile (juce::String (index + 1));
    const auto file = folder.getChildFile (juce::File::createLegalFileName (name));
    return file.getParentDirectory() == folder ? file : juce::File();
}

juce::File PadAssigner::chooseExportFile (const juce::File& folder, const juce::String& padName, int index,
                                          const juce::String& extension)
{
    auto legal = [&folder, &extension] (const juce::String& base) {
        const auto candidate = folder.getChildFile (base + extension);
        return base.isNotEmpty() && base != "." && base != ".." && candidate.getParentDirectory() == folder;
    };

    auto base = juce::File::createLegalFileName (padName.trim()).trim();

    if (! legal (base))
        base = "Pad " + juce::String (index + 1);

    auto file = folder.getChildFile (base + extension);

    while (file.existsAsFile())
    {
        const auto number = std::abs (base.getTrailingIntValue());

        if (number != 0)
            base = base.dropLastCharacters (juce::String (number).length()) + juce::String (number + 1);
        else
            base += "1";

        file = folder.getChildFile (base + extension);
    }

    return file;
}

juce::String PadAssigner::getPadsFolder (DeviceUID deviceKey) const
{
    return session.getConsoleState (deviceKey).mountedVolumePath.get();
}

//==============================================================================
void PadAssigner::assignSoundFile (DeviceUID deviceKey, int index, const juce::String& sourcePath)
{
    if (getState() != idle)
        return;

    exportMode = false;
    padIndex = index;
    placedName.clear();

    auto& w = *worker;
    w.source = juce::File::isAbsolutePath (sourcePath) ? juce::File (sourcePath) : juce::File();
    sourceName = w.source.getFileNameWithoutExtension();

    const auto padsFolder = getPadsFolder (deviceKey);

    // Without the console's storage on this computer a pad folder would resolve to "/1": the
    // request is refused rather than written anywhere.
    if (padsFolder.isEmpty() || ! juce::File::isAbsolutePath (padsFolder) || w.source == juce::File())
    {
        refuse (fileError);
        return;
    }

    w.padFolder = juce::File (padsFolder).getChildFile (juce::String (index + 1));

    // The pad's own sound put on it again: nothing to do.
    if (w.source == w.padFolder.getChildFile ("sound.wav") || w.source == w.padFolder.getChildFile ("sound.mp3"))
        return;

    begin (assigning);
}

void PadAssigner::exportPadFile (DeviceUID deviceKey, int index, const juce::String& folderPath)
{
    if (getState() != idle)
        return;

    const auto pad = soundPads->get (index);
    const auto padsFolder = getPadsFolder (deviceKey);

    if (pad == nullptr)
        return;

    exportMode = true;
    padIndex = index;
    placedName.clear();

    if (padsFolder.isEmpty() || ! juce::File::isAbsolutePath (folderPath))
    {
        refuse (fileError);
        return;
    }

    auto& w = *worker;
    w.source = getLocalPadFile (padsFolder, index, pad->padFilePath.getValue());
    const juce::File folder (folderPath);

    if (w.source == juce::File() || w.source == folder)
        return;

    w.destination = chooseExportFile (folder, pad->padName.getValue(), index, w.source.getFileExtension());
    begin (exporting);
}

void PadAssigner::resetJob (int workerState, ErrorType error)
{
    progress.set (0.0);
    errorType.set (error);
    worker->stopWanted = keepGoing;
    worker->state = workerState;
}

void PadAssigner::begin (State first)
{
    resetJob (first, noError);
    worker->thread.moveToFrontOfQueue (worker.get());
    started (first);
}

void PadAssigner::refuse (ErrorType why)
{
    resetJob (reporting, why);
    started (failed);
    endOnMessageThread (failed, why);
}

void PadAssigner::clearPad (DeviceUID deviceKey, int index)
{
    const auto pad = soundPads->get (index);

    if (pad == nullptr)
        return;

    const auto path = pad->padFilePath.getValue();

    if (path.isEmpty())
        return;

    pad->padFilePath.setValueNow ({});

    // Without the console's storage here there is no folder to delete: the path alone goes.
    const auto local = getLocalPadFile (getPadsFolder (deviceKey), index, path);

    if (local == juce::File())
        return;

    const auto type = pad->padType.getValue();
    const bool customCensor = type == VlSyncTypes::Pad::padTypeMixer && pad->padMixerMode.getValue() == VlSyncTypes::Pad::mixerModeCensor
                           && pad->padMixerCensorCustom.getValue();

    if (type == VlSyncTypes::Pad::padTypeSound || customCensor)
    {
        deletePadFolderOf (local, formats);
        requestRemount();
    }
}

void PadAssigner::cancel()
{
    auto& w = *worker;
    const auto now = w.state.load();

    if (now == waitingForRemount)
    {
        completeAssignment();
        return;
    }

    if (now == idle || now == reporting)
        return;

    // The worker stops at its next slice; a conversion where it runs; a job whose sound is
    // going in place now finishes once it is there (onPlaced).
    auto none = keepGoing;
    w.stopWanted.compare_exchange_strong (none, userCancelled);

    if (now == converting)
        w.exporter->cancel();
}

void PadAssigner::requestRemount()
{
    remountPadStorage.setValue (true);
}

//==============================================================================
void PadAssigner::startConversion (const juce::String& from, const juce::String& to)
{
    if (getState() != converting)
        return;

    // A Cancel or a lost console before the exporter got the job.
    if (const auto why = worker->stopWanted.load(); why != keepGoing)
    {
        endOnMessageThread (why == consoleGone ? failed : cancelling, fileError);
        return;
    }

    ExportItem item;
    item.sourceFiles.add (from);
    item.destination = to;
    worker->exporter->exportFile ({ item });
}

void PadAssigner::onExportFinished (int exporterState)
{
    auto& w = *worker;

    if (w.state.load() != converting)
        return;

    const auto why = w.stopWanted.load();

    if (exporterState == AudioExporter::Finished)
    {
        const auto written = w.exporter->getWrittenFiles();

        if (written.isEmpty())
        {
            endOnMessageThread (failed, fileError);
            return;
        }

        // Complete but not in place: a Cancel or a lost console still stops it there, and the
        // worker removes what the exporter wrote.
        w.staged = juce::File (written[0]);
        w.createdFile = w.staged;
        w.state = placing;
        w.thread.moveToFrontOfQueue (&w);
        return;
    }

    // The exporter removes its own outputs.
    if (exporterState == AudioExporter::Cancelled && why != consoleGone)
        endOnMessageThread (cancelling, noError);
    else
        endOnMessageThread (failed, fileError);
}

void PadAssigner::onPlaced (const juce::String& fileName)
{
    if (getState() != handingOver)
        return;

    placedName = fileName;
    worker->state = waitingForRemount;

    // The new sound is in the old one's place: the pad lets go of the old one until the
    // console has remounted and the pad points at the new one.
    if (! exportMode)
        if (auto pad = soundPads->get (padIndex))
            pad->padFilePath.setValueNow ({});

    requestRemount();

    if (worker->stopWanted.load() == userCancelled)
        completeAssignment();
}

void PadAssigner::completeAssignment()
{
    if (getState() != waitingForRemount)
        return;

    if (! exportMode)
    {
        if (auto pad = soundPads->getOrAdd (padIndex))
        {
            pad->padFilePath.setValue (consolePadsPath + juce::String (padIndex + 1) + "/" + placedName);
            pad->padName.setValue (sourceName);
            pad->padIsInternal.setValue (false);
        }
    }

    endOnMessageThread (finishedOk, noError);
}

void PadAssigner::endOnMessageThread (State outcome, ErrorType error)
{
    worker->state = reporting;
    juce::WeakReference<PadAssigner> weak (this);
    juce::MessageManager::callAsync ([weak, outcome, error] {
        if (auto* a = weak.get())
            a->report (outcome, error);
    });
}

void PadAssigner::report (State outcome, ErrorType error)
{
    if (outcome == failed && errorType.get() != error)
        errorType.set (error);

    if (progress.get() != 1.0)
        progress.set (1.0);

    worker->stopWanted = keepGoing;
    worker->state = idle;
    finished (outcome);
}

void PadAssigner::syncPropertyChanged (SyncPropertyBase<bool>*)
{
    if (! remountPadStorage.getValue())
        completeAssignment();
}

void PadAssigner::connectionLost()
{
    // The console took its pad records with it; a job waiting on it would wait for ever.
    if (auto tree = soundPads->getArrayTree(); tree.isValid())
    {
        auto node = tree;
        node.removeAllChildren (nullptr);
    }

    auto& w = *worker;
    const auto now = w.state.load();

    if (now == idle || now == reporting)
        return;

    // Once the sound is in place it stays: the drive has most likely gone with the console,
    // and nothing here touches it from the message thread.
    if (now == waitingForRemount)
    {
        endOnMessageThread (failed, fileError);
        return;
    }

    w.stopWanted = consoleGone;

    if (now == converting)
        w.exporter->cancel();
}
