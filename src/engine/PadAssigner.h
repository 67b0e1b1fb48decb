#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "core/sigslot/signal.hpp"
#include "model/SyncProperty.h"
#include "transport/sync/SyncMultiClient.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <atomic>
#include <cstdint>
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

    One job at a time, on the "PadAssigner" time-slice thread. A request while a job runs is
    ignored. `started` is emitted by the request itself; `progress`, `errorType` and
    `finished` change on the message thread. Requests run on the message thread. */
class PadAssigner : private juce::TimeSliceClient,
                    private SyncMultiClient::Listener,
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

    PadAssigner (Session& session, juce::AudioFormatManager& formats);
    ~PadAssigner() override;

    /** 0 to 1 while a job runs; 1 once it has ended. */
    Property<double> progress { 0.0 };
    /** The job's first state: assigning or exporting, or failed for a refused request. */
    sigslot::signal<State> started;
    /** The outcome: finishedOk, failed, or cancelling for a cancelled job. */
    sigslot::signal<State> finished;
    /** Why the last job failed. */
    Property<ErrorType> errorType { noError };

    /** Set by the user's Cancel while the assigner itself copies (see isConverting). */
    std::atomic<bool> cancelRequested { false };

    /** Starts putting the file on the pad (zero-based index); ignored while busy. */
    void assignSoundFile (DeviceUID deviceKey, int padIndex, const juce::String& sourcePath);
    /** Starts copying the pad's sound into the folder; ignored while busy or when the pad has
        no sound. */
    void exportPadFile (DeviceUID deviceKey, int padIndex, const juce::String& folderPath);
    /** Removes the pad's sound at once, whatever the state. */
    void clearPad (DeviceUID deviceKey, int padIndex);

    State getState() const noexcept { return (State) state.load(); }
    /** True while the current job goes through the exporter: cancelling then goes there. */
    bool isConverting() const noexcept { return needsConversion.load(); }
    AudioExporter& getExporter() noexcept { return *exporter; }

    /** The file the pad's sound lies in under this pads folder; empty when either is empty. */
    static juce::File getLocalPadFile (const juce::String& padsFolder, int padIndex, const juce::String& padFilePath);
    /** The file an exported sound gets in the folder: the pad's name made one legal file name
        ("Pad N" when nothing is left of it), numbered on while that file exists. Never
        outside the folder. */
    static juce::File chooseExportFile (const juce::File& folder, const juce::String& padName, int padIndex,
                                        const juce::String& extension);

private:
    /** Internal: the ending is on its way to the message thread. */
    static constexpr int reporting = 10;

    int useTimeSlice() override;
    void connectionLost() override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;

    void startCopyIn();
    void copyChunk (bool copyingOut);
    void end();
    void fail();
    bool advance (int from, int to) noexcept { return state.compare_exchange_strong (from, to); }
    void refuse (ErrorType why);
    void postProgress (double value);
    void onExportFinished (int exporterState);
    void requestRemount();
    juce::String getPadsFolder (DeviceUID deviceKey) const;

    Session& session;
    juce::AudioFormatManager& formats;
    std::unique_ptr<VlSyncTypes::SoundPads> soundPads;
    SyncProperty<bool> remountPadStorage;
    juce::TimeSliceThread thread { "PadAssigner" };
    std::atomic<int> state { idle };
    std::atomic<int> pendingError { noError };
    std::atomic<bool> needsConversion { false };
    std::atomic<bool> progressPosted { false };

    // Written by a request while idle, then by the worker.
    int padIndex = 0;
    juce::File destination;
    juce::String sourceName;
    juce::File source;
    bool exportMode = false;
    /** The destination file was created by this job: a failure removes it again. */
    bool destinationCreated = false;
    std::unique_ptr<juce::FileOutputStream> output;
    std::unique_ptr<juce::FileInputStream> input;
    std::int64_t totalBytes = 0;
    std::int64_t copiedBytes = 0;
    std::array<char, chunkBytes> buffer {};

    std::unique_ptr<AudioExporter> exporter;
    sigslot::scoped_connection exporterConnection;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PadAssigner)
    JUCE_DECLARE_NON_COPYABLE (PadAssigner)
};
