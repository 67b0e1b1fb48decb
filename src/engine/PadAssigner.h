#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "core/sigslot/signal.hpp"
#include "model/SyncProperty.h"
#include "transport/sync/SyncMultiClient.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

class AudioExporter;
class Session;

namespace VlSyncTypes
{
    class SoundPads;
}

/** Puts sound files on a console's pads, clears pads and copies a pad's sound out, while the
    console shows its pad storage to this computer as a drive (its transfer mode).

    A WAV file, or an MP3 file at 44.1 kHz or more, is copied straight into the pad's folder
    ("sound.wav" or "sound.mp3"); any other audio file is converted to a 48 kHz 24-bit WAV by
    an exporter of its own. Then the console is asked to remount its pad storage; once it has
    ("remountPadStorage" back to false) the pad's properties point at the new file.

    A pad keeps its sound until the new one is in place: the new file is written under a
    hidden name beside it and renamed over it only when complete, and only then does the rest
    of the pad's folder go. A job refused, failed or cancelled before that leaves the pad and
    its folder as they were.

    One job at a time. The file work (the source's check, the copy, the conversion's writing,
    the placing) runs on the "PadAssigner" time-slice thread; everything else, the requests,
    cancel and the remount, on the message thread. A request while a job runs is ignored.
    `started` is emitted by the request itself; `progress`, `errorType` and `finished` change
    on the message thread. */
class PadAssigner : private SyncMultiClient::Listener,
                    private SyncPropertyBase<bool>::Listener
{
public:
    enum State : int
    {
        idle = 0,
        assigning = 1,
        exporting = 2,
        copyingIn = 3,
        copyingOut = 4,
        converting = 5,
        cancelling = 6,
        failed = 7,
        waitingForRemount = 8,
        finishedOk = 9
    };

    enum ErrorType : int
    {
        noError = 0,
        /** A file failed to open, read or write, the conversion failed, the console has no
            pad storage on this computer, or the console went away. */
        fileError = 1,
        /** The source is not smaller than the free space of the console's drive. */
        notEnoughSpace = 2,
        /** The source is not a readable audio file. */
        unsupportedFormat = 3
    };

    /** Bytes moved per time slice. */
    static constexpr int chunkBytes = 81920;
    /** Where a pad's sound lies on the console, before the one-based pad number. */
    static constexpr const char* consolePadsPath = "/Application/emmc-data/pads/";
    /** How long the destructor waits for the worker. One stuck in a call on a drive that went
        away finishes that call on its own, after the assigner is gone. */
    static constexpr int stopTimeoutMs = 100;

    PadAssigner (Session& session, juce::AudioFormatManager& formats);
    ~PadAssigner() override;

    /** 0 to 1 while a job runs; 1 once it has ended. */
    Property<double> progress { 0.0 };
    /** The job's first state: assigning or exporting, or failed for a request refused at once
        (no pad storage on this computer). A source refused for its size or format ends the
        job with failed once it has been checked. */
    sigslot::signal<State> started;
    /** The outcome: finishedOk, failed, or cancelling for a cancelled job. */
    sigslot::signal<State> finished;
    /** Why the last job failed. */
    Property<ErrorType> errorType { noError };

    /** Starts putting the file on the pad (zero-based index); ignored while busy. */
    void assignSoundFile (DeviceUID deviceKey, int padIndex, const juce::String& sourcePath);
    /** Starts copying the pad's sound into the folder; ignored while busy or when the pad has
        no sound. */
    void exportPadFile (DeviceUID deviceKey, int padIndex, const juce::String& folderPath);
    /** Removes the pad's sound at once, whatever the state. */
    void clearPad (DeviceUID deviceKey, int padIndex);
    /** The user's Cancel, for every job: before the new sound is in place the job stops and
        leaves the pad as it was (finished with cancelling); once it is in place, only the
        wait for the console's remount is cut short and the pad points at its new sound
        (finished with finishedOk). */
    void cancel();

    State getState() const noexcept;

    /** The file the pad's sound lies in under this pads folder: the last part of the console's
        name (after its last "/" or "\\"), made one legal name, inside the pad's folder; empty
        when either is empty or the name would leave the folder. */
    static juce::File getLocalPadFile (const juce::String& padsFolder, int padIndex, const juce::String& padFilePath);
    /** The file an exported sound gets in the folder: the pad's name made one legal file name
        ("Pad N" when nothing is left of it), numbered on while that file exists. Never
        outside the folder. */
    static juce::File chooseExportFile (const juce::File& folder, const juce::String& padName, int padIndex,
                                        const juce::String& extension);

private:
    struct Worker;
    struct Job;

    void connectionLost() override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;

    /** A new job's start: no progress, this error, no stop asked for, the worker's state. */
    void resetJob (int workerState, ErrorType error);
    void begin (State first);
    void refuse (ErrorType why);
    void onExportFinished (int exporterState);
    void startConversion (const juce::String& from, const juce::String& to);
    void onPlaced (const juce::String& fileName);
    void completeAssignment();
    void endOnMessageThread (State outcome, ErrorType error);
    void report (State outcome, ErrorType error);
    void requestRemount();
    juce::String getPadsFolder (DeviceUID deviceKey) const;

    Session& session;
    juce::AudioFormatManager& formats;
    std::unique_ptr<VlSyncTypes::SoundPads> soundPads;
    SyncProperty<bool> remountPadStorage;

    // The current job as the message thread knows it: set by a request while idle.
    int padIndex = 0;
    bool exportMode = false;
    juce::String sourceName;
    /** The name the new sound was placed under, once it is in place. */
    juce::String placedName;

    /** The thread, its exporter and what the file work touches; it can outlive the assigner. */
    std::unique_ptr<Worker> worker;
    sigslot::scoped_connection exporterConnection;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PadAssigner)
    JUCE_DECLARE_NON_COPYABLE (PadAssigner)
};
