#include "engine/PadAssigner.h"

#include "audio/export/AudioExporter.h"
#include "engine/session/ConsoleGroups.h"
#include "engine/session/Session.h"
#include "model/ConsoleIds.h"
#include "model/SoundPads.h"

namespace
{
    constexpr int outputBufferBytes = 16384;
    constexpr int idleWaitMs = 250;
    constexpr int sliceWaitMs = 1;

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

PadAssigner::PadAssigner (Session& s, juce::AudioFormatManager& f)
    : session (s),
      formats (f),
      soundPads (std::make_unique<VlSyncTypes::SoundPads> (&s.getSyncClient())),
      remountPadStorage (&s.getSyncClient(), SyncTreePath { ConsoleIds::SYSTEM }, ConsoleIds::remountPadStorage, false),
      exporter (std::make_unique<AudioExporter> (thread, f))
{
    exporter->settings.set ({ ".wav", 48000.0, 0, 24, 0, 1, 0 });
    exporterConnection = exporter->exportFinished.connect ([this] (AudioExporter::State st) { onExportFinished ((int) st); });
    remountPadStorage.addListener (this);
    session.getSyncClient().addListener (this);
    thread.addTimeSliceClient (this);
    thread.startThread (juce::Thread::Priority::normal);
}

PadAssigner::~PadAssigner()
{
    remountPadStorage.removeListener (this);
    session.getSyncClient().removeListener (this);
    exporterConnection.disconnect();

    // A conversion in flight is asked to stop; the thread then ends by itself, never by being
    // killed in the middle of a write.
    exporter->cancel();
    thread.removeTimeSliceClient (this);
    thread.removeTimeSliceClient (exporter.get());
    thread.signalThreadShouldExit();
    thread.notify();
    thread.waitForThreadToExit (-1);

    exporter.reset();
    input.reset();
    output.reset();
}

//==============================================================================
juce::File PadAssigner::getLocalPadFile (const juce::String& padsFolder, int index, const juce::String& padFilePath)
{
    // A console path names the file after its last "/"; the folder is this computer's.
    const auto name = padFilePath.fromLastOccurrenceOf ("/", false, false);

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
    return session.getConsoleState (deviceKey).padsFolder.get();
}

//==============================================================================
void PadAssigner::assignSoundFile (DeviceUID deviceKey, int index, const juce::String& sourcePath)
{
    if (state.load() != idle)
        return;

    exportMode = false;
    padIndex = index;
    source = juce::File::isAbsolutePath (sourcePath) ? juce::File (sourcePath) : juce::File();
    sourceName = source.getFileNameWithoutExtension();

    const auto padsFolder = getPadsFolder (deviceKey);

    // Without the console's storage on this computer a pad folder would resolve to "/1": the
    // request is refused rather than written anywhere.
    if (padsFolder.isEmpty() || ! juce::File::isAbsolutePath (padsFolder) || source == juce::File())
    {
        refuse (fileError);
        return;
    }

    const auto padFolder = juce::File (padsFolder).getChildFile (juce::String (index + 1));

    std::unique_ptr<juce::AudioFormatReader> reader (source.existsAsFile() ? formats.createReaderFor (source) : nullptr);
    const bool readable = reader != nullptr && reader->sampleRate > 0.0 && reader->lengthInSamples > 0;
    const bool straight = readable && canCopyStraight (*reader);
    reader.reset();

    const bool mp3 = straight && source.getFileExtension().equalsIgnoreCase (".mp3");
    destination = padFolder.getChildFile (mp3 ? "sound.mp3" : "sound.wav");

    if (destination == source)
        return;

    const auto freeBytes = juce::File (padsFolder).getBytesFreeOnVolume();
    const bool fits = source.getSize() < freeBytes;

    if (! fits || ! readable)
    {
        refuse (fits ? unsupportedFormat : notEnoughSpace);
        return;
    }

    needsConversion = ! straight;

    if (auto pad = soundPads->get (index))
        pad->padFilePath.setValueNow ({});

    progress.set (0.0);
    cancelRequested = false;
    pendingError = noError;
    destinationCreated = false;
    errorType.set (noError);
    state = assigning;
    thread.addTimeSliceClient (this);
    started (assigning);
}

void PadAssigner::exportPadFile (DeviceUID deviceKey, int index, const juce::String& folderPath)
{
    if (state.load() != idle)
        return;

    const auto pad = soundPads->get (index);
    const auto padsFolder = getPadsFolder (deviceKey);

    if (pad == nullptr)
        return;

    exportMode = true;
    needsConversion = false;
    padIndex = index;

    if (padsFolder.isEmpty() || ! juce::File::isAbsolutePath (folderPath))
    {
        refuse (fileError);
        return;
    }

    source = getLocalPadFile (padsFolder, index, pad->padFilePath.getValue());
    const juce::File folder (folderPath);

    if (source == juce::File() || source == folder)
        return;

    input = std::make_unique<juce::FileInputStream> (source);
    totalBytes = input->openedOk() ? input->getTotalLength() : 0;
    copiedBytes = 0;
    destination = chooseExportFile (folder, pad->padName.getValue(), index, source.getFileExtension());

    progress.set (0.0);
    cancelRequested = false;
    pendingError = noError;
    destinationCreated = false;
    errorType.set (noError);
    state = exporting;
    thread.addTimeSliceClient (this);
    started (exporting);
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

void PadAssigner::refuse (ErrorType why)
{
    progress.set (0.0);
    cancelRequested = false;
    needsConversion = false;
    pendingError = why;
    errorType.set (why);
    state = failed;
    thread.addTimeSliceClient (this);
    started (failed);
}

void PadAssigner::requestRemount()
{
    remountPadStorage.setValue (true);
}

//==============================================================================
int PadAssigner::useTimeSlice()
{
    const auto now = state.load();

    if (cancelRequested && now != finishedOk && now != failed && now != reporting && now != idle)
        advance (now, cancelling);

    switch (state.load())
    {
        case idle:
        case reporting:
        case waitingForRemount:
            return idleWaitMs;

        case assigning:
            startCopyIn();
            break;

        case exporting:
            destination.getParentDirectory().createDirectory();
            output = std::make_unique<juce::FileOutputStream> (destination, outputBufferBytes);
            destinationCreated = output->openedOk();

            if (input == nullptr || ! input->openedOk() || ! output->openedOk())
                fail();
            else
                advance (exporting, copyingOut);
            break;

        case copyingIn:
            copyChunk (false);
            break;

        case copyingOut:
            copyChunk (true);
            break;

        case converting:
            postProgress (-1.0);
            break;

        case cancelling:
            output.reset();

            if (destination.existsAsFile())
                destination.deleteFile();

            advance (cancelling, finishedOk);
            break;

        case failed:
        case finishedOk:
            end();
            break;

        default:
            break;
    }

    return sliceWaitMs;
}

void PadAssigner::startCopyIn()
{
    deletePadFolderOf (destination, formats);
    destination.getParentDirectory().createDirectory();

    if (needsConversion)
    {
        destination = destination.withFileExtension (".wav");
        const auto from = source.getFullPathName();
        const auto to = destination.getFullPathName();

        if (advance (assigning, converting))
        {
            juce::WeakReference<PadAssigner> weak (this);
            juce::MessageManager::callAsync ([weak, from, to] {
                if (weak == nullptr || weak->state.load() != converting)
                    return;

                ExportItem item;
                item.sourceFiles.add (from);
                item.destination = to;
                weak->exporter->exportFile ({ item });
            });
        }

        return;
    }

    input = std::make_unique<juce::FileInputStream> (source);
    output = std::make_unique<juce::FileOutputStream> (destination, outputBufferBytes);
    destinationCreated = output->openedOk();

    if (! input->openedOk() || ! output->openedOk())
        fail();
    else
        advance (assigning, copyingIn);
}

void PadAssigner::copyChunk (bool out)
{
    const int from = out ? copyingOut : copyingIn;

    if (input == nullptr || output == nullptr || input->getStatus().failed() || output->getStatus().failed())
    {
        fail();
        return;
    }

    const auto total = out ? totalBytes : input->getTotalLength();
    const auto done = out ? copiedBytes : input->getPosition();
    const auto chunk = (int) std::min<std::int64_t> (total - done, chunkBytes);
    const auto got = chunk > 0 ? input->read (buffer.data(), chunk) : 0;

    if (got < 0 || (chunk > 0 && got != chunk) || (got > 0 && ! output->write (buffer.data(), (size_t) got))
        || input->getStatus().failed() || output->getStatus().failed())
    {
        fail();
        return;
    }

    if (out)
        copiedBytes += got;

    const auto nowDone = done + got;

    if (nowDone >= total)
    {
        output->flush();

        if (output->getStatus().failed())
        {
            fail();
            return;
        }

        output.reset();
        input.reset();

        if (advance (from, waitingForRemount))
            requestRemount();

        return;
    }

    postProgress (total > 0 ? (double) nowDone / (double) total : 1.0);
}

void PadAssigner::fail()
{
    pendingError = fileError;

    for (auto from : { assigning, exporting, copyingIn, copyingOut, converting, waitingForRemount })
        if (advance (from, failed))
            return;
}

void PadAssigner::end()
{
    // A conversion being stopped still writes on this thread: it must be gone before the
    // next job may start.
    if (const auto exporterState = exporter->getState();
        exporterState != AudioExporter::Idle && exporterState < AudioExporter::Cancelled)
        return;

    const auto outcome = (State) state.load();
    const bool wasCancelled = cancelRequested.load();

    input.reset();
    output.reset();

    // A failed job leaves nothing half-written behind, on the console's drive or in the
    // user's folder.
    if (outcome == failed && destinationCreated && destination.existsAsFile())
        destination.deleteFile();

    destination = juce::File();
    source = juce::File();
    destinationCreated = false;

    if (! advance (outcome, reporting))
        return;

    const auto reported = wasCancelled ? cancelling : outcome;
    const auto error = (ErrorType) pendingError.load();

    juce::WeakReference<PadAssigner> weak (this);
    juce::MessageManager::callAsync ([weak, reported, error] {
        if (weak == nullptr)
            return;

        if (reported == failed && weak->errorType.get() != error)
            weak->errorType.set (error);

        if (weak->progress.get() != 1.0)
            weak->progress.set (1.0);

        weak->needsConversion = false;
        weak->state = idle;
        weak->finished (reported);
    });
}

void PadAssigner::postProgress (double value)
{
    // One report in flight at a time: the message thread sees the latest value, never a queue.
    if (progressPosted.exchange (true))
        return;

    juce::WeakReference<PadAssigner> weak (this);
    juce::MessageManager::callAsync ([weak, value] {
        if (weak == nullptr)
            return;

        weak->progressPosted = false;
        const auto v = value < 0.0 ? weak->exporter->progress.get() : value;

        if (weak->progress.get() != v && weak->state.load() != idle)
            weak->progress.set (v);
    });
}

//==============================================================================
void PadAssigner::onExportFinished (int exporterState)
{
    if (state.load() != converting)
        return;

    if (exporterState == AudioExporter::Cancelled)
    {
        cancelRequested = true;
        return;
    }

    if (exporterState == AudioExporter::Finished)
    {
        if (const auto written = exporter->getWrittenFiles(); ! written.isEmpty())
            destination = juce::File (written[0]);

        if (advance (converting, waitingForRemount))
            requestRemount();

        return;
    }

    fail();
}

void PadAssigner::syncPropertyChanged (SyncPropertyBase<bool>*)
{
    if (remountPadStorage.getValue() || state.load() != waitingForRemount)
        return;

    if (! exportMode)
    {
        if (auto pad = soundPads->getOrAdd (padIndex))
        {
            pad->padFilePath.setValue (consolePadsPath + juce::String (padIndex + 1) + "/" + destination.getFileName());
            pad->padName.setValue (sourceName);
            pad->padIsInternal.setValue (false);
        }
    }

    advance (waitingForRemount, finishedOk);
}

void PadAssigner::connectionLost()
{
    // The console took its pad records with it; a job waiting on it would wait for ever.
    if (auto tree = soundPads->getArrayTree(); tree.isValid())
    {
        auto node = tree;
        node.removeAllChildren (nullptr);
    }

    const auto now = state.load();

    if (now == idle || now == failed || now == finishedOk || now == reporting)
        return;

    if (now == converting)
        exporter->cancel();

    fail();
}
