// The pad assigner against a simulated console over the real synchronisation: its pad storage
// is a temporary folder, the sources are generated files read back by the real formats (and
// checked with ffprobe where they are converted).

#include "engine/PadAssigner.h"

#include "../audio/AudioTestSupport.h"
#include "audio/formats/LameAudioFormat.h"
#include "audio/formats/WavFormat.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/Session.h"
#include "model/ConsoleIds.h"
#include "model/SoundPads.h"
#include "peers/ConsoleStorage.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatch.h"
#include "support/SessionOnSimulatedBus.h"
#include "support/TempFolder.h"
#include "support/WavFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using testsupport::runMessageLoopUntil;
using Pad = VlSyncTypes::Pad;

namespace
{
    /** A selected, synchronised main console whose pad storage is a temporary folder, and an
        assigner on the session. */
    struct PadAssignment : public ::testing::Test
    {
        PadAssignment() : console (s.bus, peers::SimulatedConsole::Options::withSmallTree (0x30, "VT2-PADS")) {}

        void SetUp() override
        {
            formats.registerFormat (new zorv::WavAudioFormat(), true);
            formats.registerFormat (new zorv::LAMEEncoderAudioFormat(), false);
            formats.registerFormat (new juce::AiffAudioFormat(), false);

            s.start();
            record().console.attached.set (true);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return record().console.synchronised.get(); }, 30000ms));

            pads = std::make_unique<VlSyncTypes::SoundPads> (&s.session->getSyncClient());
            assigner = std::make_unique<PadAssigner> (*s.session, formats);
            startedConnection = assigner->started.connect ([this] (PadAssigner::State st) { startedStates.push_back (st); });
            finishedConnection = assigner->finished.connect ([this] (PadAssigner::State st) { finishedStates.push_back (st); });

            storage.file ("pads").createDirectory();
            state().mountedVolumePath.set (padsFolder().getFullPathName());
        }

        void TearDown() override
        {
            assigner.reset();
            pads.reset();
        }

        BaseSessionInfo& record() { return s.session->getSlot (0); }
        DeviceUID key() { return record().uid; }
        ConsoleState& state() { return s.session->getConsoleState (key()); }
        juce::File padsFolder() const { return storage.file ("pads"); }
        juce::File padFolder (int index) const { return padsFolder().getChildFile (juce::String (index + 1)); }

        std::shared_ptr<Pad> soundPad (int index)
        {
            auto pad = pads->getOrAdd (index);
            pad->padType.setValueNow (Pad::padTypeSound);
            return pad;
        }

        bool waitFinished (std::chrono::milliseconds timeout = 20000ms)
        {
            return runMessageLoopUntil ([&] { return ! finishedStates.empty() && assigner->getState() == PadAssigner::idle; },
                                        timeout);
        }

        juce::File wav (const juce::String& name, double rate, juce::int64 samples = 22050)
        {
            const auto f = sources.file (name);
            testsupport::writeWav (f, rate, 2, samples, [] (int c, juce::int64 i) { return 0.25f * std::sin (0.01f * (float) (i * (c + 1))); });
            return f;
        }

        juce::File mp3 (const juce::String& name, double rate)
        {
            const auto f = sources.file (name);
            zorv::LAMEEncoderAudioFormat lame;
            juce::StringPairArray metadata;
            metadata.set (RecordingConstants::ignoreSeekTableKey, {});
            audiotest::writeAudio (lame, f, audiotest::makeTone (2, (int) rate, rate), rate, 16, metadata, 0);
            return f;
        }

        juce::File aiff (const juce::String& name, double rate)
        {
            const auto f = sources.file (name);
            juce::AiffAudioFormat format;
            audiotest::writeAudio (format, f, audiotest::makeTone (2, (int) rate / 2, rate), rate, 16);
            return f;
        }

        testsupport::SessionOnSimulatedBus s;
        peers::SimulatedConsole console;
        juce::AudioFormatManager formats;
        testsupport::ScopedTempFolder storage { "velmaro-pad-storage" };
        testsupport::ScopedTempFolder sources { "velmaro-pad-sources" };
        std::unique_ptr<VlSyncTypes::SoundPads> pads;
        std::unique_ptr<PadAssigner> assigner;
        std::vector<PadAssigner::State> startedStates, finishedStates;
        sigslot::scoped_connection startedConnection, finishedConnection;
    };

    /** The console's answer to a remount request is held back until remountNow: the
        assigner waits on it meanwhile. */
    struct SlowRemount : public PadAssignment
    {
        void SetUp() override
        {
            PadAssignment::SetUp();
            console.setOutgoingFilter ([] (juce::MemoryBlock& m) {
                const auto change = peers::decodePropertyChange (m);
                return ! (change.has_value() && change->property == ConsoleIds::remountPadStorage.toString());
            });
        }

        void remountNow()
        {
            console.setOutgoingFilter ({});
            console.setProperty ({ ConsoleIds::SYSTEM }, -1, ConsoleIds::remountPadStorage, true);
            console.setProperty ({ ConsoleIds::SYSTEM }, -1, ConsoleIds::remountPadStorage, false);
        }
    };

    juce::String probe (const juce::File& f)
    {
        return audiotest::runTool ({ "ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                     "stream=codec_name,sample_rate,bits_per_sample", "-of", "csv=p=0", f.getFullPathName() })
            .output.trim();
    }
}

TEST_F (PadAssignment, AWavIsCopiedByteForByteAndThePadFollowsOnlyAfterTheRemount)
{
    auto pad = soundPad (2);
    padFolder (2).createDirectory();
    padFolder (2).getChildFile ("sound.mp3").replaceWithText ("old sound");
    padFolder (2).getChildFile ("notes.txt").replaceWithText ("left over");
    pad->padFilePath.setValueNow ("/Application/emmc-data/pads/3/sound.mp3");

    const auto source = wav ("Big Kick.wav", 44100.0);
    assigner->assignSoundFile (key(), 2, source.getFullPathName());

    EXPECT_EQ (startedStates, std::vector { PadAssigner::assigning });
    EXPECT_EQ (pad->padFilePath.getValue(), "/Application/emmc-data/pads/3/sound.mp3") << "the pad keeps its sound until the new one is in place";

    ASSERT_TRUE (waitFinished());
    EXPECT_EQ (finishedStates, std::vector { PadAssigner::finishedOk });
    EXPECT_EQ (peers::remountRequests (console), 1);
    EXPECT_EQ (assigner->progress.get(), 1.0);

    juce::MemoryBlock copied, original;
    padFolder (2).getChildFile ("sound.wav").loadFileAsData (copied);
    source.loadFileAsData (original);
    EXPECT_EQ (copied, original);
    EXPECT_EQ (padFolder (2).findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1)
        << "the pad's folder holds the new sound alone";

    ASSERT_TRUE (runMessageLoopUntil ([&] { return pad->padFilePath.getValue().isNotEmpty(); }));
    EXPECT_EQ (pad->padFilePath.getValue(), "/Application/emmc-data/pads/3/sound.wav");
    EXPECT_EQ (pad->padName.getValue(), "Big Kick");
    EXPECT_FALSE (pad->padIsInternal.getValue());

    // And the console has them too.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return console.getProperty ({ ConsoleIds::SOUNDPADS, ConsoleIds::PAD }, 2, ConsoleIds::padFilePath) == "/Application/emmc-data/pads/3/sound.wav"; }));
}

TEST_F (SlowRemount, ThePadKeepsItsOldValuesUntilTheConsoleHasRemounted)
{
    auto pad = soundPad (0);
    pad->padName.setValueNow ("Before");
    assigner->assignSoundFile (key(), 0, wav ("After.wav", 48000.0).getFullPathName());

    ASSERT_TRUE (runMessageLoopUntil ([&] { return assigner->getState() == PadAssigner::waitingForRemount; }));
    EXPECT_TRUE (padFolder (0).getChildFile ("sound.wav").existsAsFile());
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (pad->padFilePath.getValue(), "");
    EXPECT_EQ (pad->padName.getValue(), "Before");
    EXPECT_TRUE (finishedStates.empty());

    // The console says it has remounted.
    remountNow();
    ASSERT_TRUE (waitFinished());
    EXPECT_EQ (finishedStates, std::vector { PadAssigner::finishedOk });
    EXPECT_EQ (pad->padName.getValue(), "After");
    EXPECT_EQ (pad->padFilePath.getValue(), "/Application/emmc-data/pads/1/sound.wav");
}

TEST_F (PadAssignment, Mp3sAtFullRateAreCopiedOthersAreConvertedTo48kHz24BitWav)
{
    struct Case
    {
        const char* name;
        std::function<juce::File()> make;
        const char* storedAs;
        bool byteForByte;
    };

    const std::vector<Case> cases {
        { "48 kHz MP3", [&] { return mp3 ("fast.mp3", 48000.0); }, "sound.mp3", true },
        { "32 kHz MP3", [&] { return mp3 ("slow.mp3", 32000.0); }, "sound.wav", false },
        { "AIFF", [&] { return aiff ("tone.aiff", 44100.0); }, "sound.wav", false },
    };

    int index = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        finishedStates.clear();
        soundPad (index);
        const auto source = c.make();
        assigner->assignSoundFile (key(), index, source.getFullPathName());
        ASSERT_TRUE (waitFinished());
        EXPECT_EQ (finishedStates, std::vector { PadAssigner::finishedOk });

        const auto stored = padFolder (index).getChildFile (c.storedAs);
        ASSERT_TRUE (stored.existsAsFile());

        if (c.byteForByte)
        {
            juce::MemoryBlock a, b;
            stored.loadFileAsData (a);
            source.loadFileAsData (b);
            EXPECT_EQ (a, b);
        }
        else
        {
            EXPECT_EQ (probe (stored), "pcm_s24le,48000,24");
        }

        ASSERT_TRUE (runMessageLoopUntil ([&] {
            return pads->get (index)->padFilePath.getValue() == "/Application/emmc-data/pads/" + juce::String (index + 1) + "/" + c.storedAs;
        }));
        ++index;
    }
}

TEST_F (PadAssignment, RefusedRequestsSayWhyAndLeaveThePadsSoundAlone)
{
    const auto text = sources.file ("not audio.wav");
    text.replaceWithText ("just some words");

    // Larger than the drive's free space, without using any (a sparse file). A terabyte over, as
    // other programs on the machine free space on the same disk while the test runs.
    const auto huge = sources.file ("huge.wav");
    huge.create();
    ASSERT_EQ (::truncate (huge.getFullPathName().toRawUTF8(), padsFolder().getBytesFreeOnVolume() + (1LL << 40)), 0);

    struct Case
    {
        const char* name;
        juce::File source;
        juce::String folder;
        PadAssigner::ErrorType error;
        /** Refused by the request itself; otherwise once the source has been checked. */
        bool atOnce;
    };

    const std::vector<Case> cases {
        { "text named .wav", text, padsFolder().getFullPathName(), PadAssigner::unsupportedFormat, false },
        { "missing file", sources.file ("gone.wav"), padsFolder().getFullPathName(), PadAssigner::unsupportedFormat, false },
        { "larger than the free space", huge, padsFolder().getFullPathName(), PadAssigner::notEnoughSpace, false },
        { "no pad storage on this computer", wav ("fine.wav", 44100.0), {}, PadAssigner::fileError, true },
    };

    // The pad has a sound: a refused file takes nothing of it.
    auto pad = soundPad (1);
    pad->padFilePath.setValueNow ("/Application/emmc-data/pads/2/sound.wav");
    padFolder (1).createDirectory();
    padFolder (1).getChildFile ("sound.wav").replaceWithText ("the old sound");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        startedStates.clear();
        finishedStates.clear();
        state().mountedVolumePath.set (c.folder);

        assigner->assignSoundFile (key(), 1, c.source.getFullPathName());
        EXPECT_EQ (startedStates, std::vector { c.atOnce ? PadAssigner::failed : PadAssigner::assigning });
        EXPECT_EQ (assigner->errorType.get(), c.atOnce ? c.error : PadAssigner::noError);
        ASSERT_TRUE (waitFinished());
        EXPECT_EQ (finishedStates, std::vector { PadAssigner::failed });
        EXPECT_EQ (assigner->errorType.get(), c.error);
        EXPECT_EQ (pad->padFilePath.getValue(), "/Application/emmc-data/pads/2/sound.wav");
        EXPECT_EQ (padFolder (1).getChildFile ("sound.wav").loadFileAsString(), "the old sound");
        EXPECT_EQ (padFolder (1).findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);
        EXPECT_FALSE (juce::File ("/2").exists());
    }

    EXPECT_EQ (peers::remountRequests (console), 0);
}

TEST_F (SlowRemount, ARequestWhileBusyIsIgnoredAndLeavesTheJobAlone)
{
    soundPad (0);
    soundPad (1);
    assigner->assignSoundFile (key(), 0, wav ("first.wav", 44100.0).getFullPathName());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return assigner->getState() == PadAssigner::waitingForRemount; }));

    assigner->assignSoundFile (key(), 1, wav ("second.wav", 44100.0).getFullPathName());
    assigner->exportPadFile (key(), 0, sources.folder.getFullPathName());
    EXPECT_EQ (startedStates.size(), 1u);
    EXPECT_EQ (assigner->getState(), PadAssigner::waitingForRemount);
    EXPECT_FALSE (padFolder (1).exists());

    remountNow();
    ASSERT_TRUE (waitFinished());
    EXPECT_EQ (pads->get (0)->padName.getValue(), "first");
}

TEST_F (PadAssignment, ExportNamesTheFileAfterThePadAndNumbersOnPastExistingFiles)
{
    auto pad = soundPad (3);
    padFolder (3).createDirectory();
    const auto stored = padFolder (3).getChildFile ("sound.wav");
    ASSERT_TRUE (audiotest::writeAudio (*formats.getDefaultFormat(), stored, audiotest::makeTone (2, 4410, 44100.0), 44100.0, 16));
    pad->padFilePath.setValueNow ("/Application/emmc-data/pads/4/sound.wav");

    struct Case
    {
        const char* padName;
        const char* alreadyThere;
        const char* expected;
    };

    const std::vector<Case> cases {
        { "Kick", "Kick.wav|Kick1.wav", "Kick2.wav" },
        { "Take 3", "Take 3.wav", "Take 4.wav" },
        { "../../escape", "", "....escape.wav" },
        { "..", "", "Pad 4.wav" },
        { "", "", "Pad 4.wav" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.padName);
        testsupport::ScopedTempFolder out { "velmaro-pad-export" };

        for (auto& name : juce::StringArray::fromTokens (c.alreadyThere, "|", ""))
            if (name.isNotEmpty())
                out.file (name).replaceWithText ("keep me");

        pad->padName.setValueNow (c.padName);
        finishedStates.clear();
        assigner->exportPadFile (key(), 3, out.folder.getFullPathName());
        ASSERT_TRUE (waitFinished());
        EXPECT_EQ (finishedStates, std::vector { PadAssigner::finishedOk });

        juce::MemoryBlock a, b;
        out.file (c.expected).loadFileAsData (a);
        stored.loadFileAsData (b);
        EXPECT_EQ (a, b);
        auto present = juce::StringArray::fromTokens (c.alreadyThere, "|", "");
        present.removeEmptyStrings();
        EXPECT_EQ (out.folder.findChildFiles (juce::File::findFiles, true).size(), present.size() + 1);

        for (auto& name : present)
            EXPECT_EQ (out.file (name).loadFileAsString(), "keep me");
    }

    // Export leaves the pad as it was.
    EXPECT_EQ (pad->padFilePath.getValue(), "/Application/emmc-data/pads/4/sound.wav");
}

TEST_F (PadAssignment, ClearingDeletesASoundPadsFolderButOnlyForgetsOtherSounds)
{
    auto sound = soundPad (0);
    auto mixer = pads->getOrAdd (1);
    mixer->padType.setValueNow (Pad::padTypeMixer);
    mixer->padMixerMode.setValueNow (Pad::mixerModeFadeInOut);

    for (int i : { 0, 1 })
    {
        padFolder (i).createDirectory();
        padFolder (i).getChildFile ("sound.wav").replaceWithText ("x");
        pads->get (i)->padFilePath.setValueNow ("/Application/emmc-data/pads/" + juce::String (i + 1) + "/sound.wav");
    }

    assigner->clearPad (key(), 0);
    EXPECT_EQ (sound->padFilePath.getValue(), "");
    EXPECT_FALSE (padFolder (0).exists());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return peers::remountRequests (console) == 1; }));

    assigner->clearPad (key(), 1);
    EXPECT_EQ (mixer->padFilePath.getValue(), "");
    EXPECT_TRUE (padFolder (1).getChildFile ("sound.wav").existsAsFile());

    // Without the console's storage here, nothing on this computer is touched.
    state().mountedVolumePath.set ({});
    auto third = soundPad (2);
    third->padFilePath.setValueNow ("/Application/emmc-data/pads/3/sound.wav");
    padFolder (2).createDirectory();
    assigner->clearPad (key(), 2);
    EXPECT_EQ (third->padFilePath.getValue(), "");
    EXPECT_TRUE (padFolder (2).exists());
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (peers::remountRequests (console), 1);
}

TEST_F (SlowRemount, AConsoleGoneMidJobEndsItFailedAndFreesTheAssigner)
{
    soundPad (0);
    assigner->assignSoundFile (key(), 0, wav ("lost.wav", 44100.0).getFullPathName());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return assigner->getState() == PadAssigner::waitingForRemount; }));
    ASSERT_TRUE (padFolder (0).getChildFile ("sound.wav").existsAsFile());

    console.unplug();
    ASSERT_TRUE (waitFinished());
    EXPECT_EQ (finishedStates, std::vector { PadAssigner::failed });
    EXPECT_EQ (assigner->errorType.get(), PadAssigner::fileError);
    EXPECT_TRUE (padFolder (0).getChildFile ("sound.wav").existsAsFile()) << "a sound in place is whole: it stays";
    EXPECT_EQ (pads->size(), 0) << "the console's pad records went with it";

    // The assigner takes the next request.
    startedStates.clear();
    assigner->assignSoundFile (key(), 0, wav ("next.wav", 44100.0).getFullPathName());
    EXPECT_EQ (startedStates.size(), 1u);
}

TEST_F (SlowRemount, CancelBeforeTheNewSoundIsInPlaceKeepsTheOldOneAndAfterItCompletes)
{
    struct Case
    {
        const char* name;
        std::function<juce::File()> source;
        /** When the user presses Cancel. */
        std::function<bool()> when;
        PadAssigner::State outcome;
        /** What the pad's folder then holds and where the pad points. */
        const char* storedFile;
        const char* storedText;
        const char* padPath;
    };

    const auto oldPath = "/Application/emmc-data/pads/3/sound.mp3";
    const auto newPath = "/Application/emmc-data/pads/3/sound.wav";
    auto now = [] { return true; };
    auto copying = [&] { return assigner->getState() == PadAssigner::copyingIn && assigner->progress.get() > 0.0; };
    auto converting = [&] { return assigner->getState() == PadAssigner::converting; };
    auto waiting = [&] { return assigner->getState() == PadAssigner::waitingForRemount; };

    const std::vector<Case> cases {
        { "before the check", [&] { return wav ("early.wav", 44100.0); }, now, PadAssigner::cancelling, "sound.mp3", "old sound", oldPath },
        { "while copying", [&] { return wav ("long.wav", 44100.0, 44100 * 60); }, copying, PadAssigner::cancelling, "sound.mp3", "old sound", oldPath },
        { "while converting", [&] { return mp3 ("slow.mp3", 32000.0); }, converting, PadAssigner::cancelling, "sound.mp3", "old sound", oldPath },
        // Too late to go back: the pad takes its new sound without waiting for the console.
        { "in the remount wait", [&] { return wav ("late.wav", 44100.0); }, waiting, PadAssigner::finishedOk, "sound.wav", nullptr, newPath },
    };

    auto pad = soundPad (2);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        padFolder (2).deleteRecursively();
        padFolder (2).createDirectory();
        padFolder (2).getChildFile ("sound.mp3").replaceWithText ("old sound");
        pad->padFilePath.setValueNow (oldPath);
        finishedStates.clear();

        const auto source = c.source();
        assigner->assignSoundFile (key(), 2, source.getFullPathName());
        ASSERT_TRUE (runMessageLoopUntil (c.when, 30000ms));
        assigner->cancel();
        ASSERT_TRUE (waitFinished());
        EXPECT_EQ (finishedStates, std::vector { c.outcome });

        const auto held = padFolder (2).findChildFiles (juce::File::findFilesAndDirectories, false, "*");
        ASSERT_EQ (held.size(), 1) << "nothing half-written or left over: " << held[held.size() - 1].getFileName();
        EXPECT_EQ (held[0].getFileName(), c.storedFile);

        if (c.storedText != nullptr)
            EXPECT_EQ (held[0].loadFileAsString(), c.storedText);
        else
            EXPECT_EQ (held[0].getSize(), source.getSize());

        ASSERT_TRUE (runMessageLoopUntil ([&] { return pad->padFilePath.getValue() == c.padPath; }));
        testsupport::runMessageLoopFor (100ms);
        EXPECT_EQ (pad->padFilePath.getValue(), c.padPath);
    }
}

TEST_F (PadAssignment, TheSourceIsCheckedOffTheMessageThreadAndQuittingNeverWaitsOnAStuckOpen)
{
    soundPad (0);
    padFolder (0).createDirectory();
    padFolder (0).getChildFile ("sound.wav").replaceWithText ("old sound");

    // A source whose opening never returns, as on a drive that stopped answering: a pipe
    // that nobody writes to.
    const auto stuck = sources.file ("stuck.wav");
    ASSERT_EQ (::mkfifo (stuck.getFullPathName().toRawUTF8(), 0600), 0);

    // Opening the writing end lets the reader's open return; it succeeds only once a reader
    // waits on the pipe.
    auto releaseReader = [&stuck] (std::chrono::milliseconds patience) {
        const auto until = std::chrono::steady_clock::now() + patience;

        for (;;)
        {
            if (const int fd = ::open (stuck.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); fd >= 0)
            {
                ::close (fd);
                return true;
            }

            if (std::chrono::steady_clock::now() > until)
                return false;

            std::this_thread::sleep_for (5ms);
        }
    };

    // An assigner that opens the source on the message thread would hang there: a watchdog
    // lets its open return, so that it fails this test instead.
    std::atomic<bool> returned { false };
    std::thread watchdog ([&] {
        for (int i = 0; i < 300 && ! returned.load(); ++i)
            std::this_thread::sleep_for (10ms);

        if (! returned.load())
            releaseReader (1000ms);
    });

    const auto held = testsupport::callHeldMs ([&] { assigner->assignSoundFile (key(), 0, stuck.getFullPathName()); });
    returned = true;
    watchdog.join();
    EXPECT_LT (held, 500.0) << "the request returns while the check waits";
    EXPECT_EQ (startedStates, std::vector { PadAssigner::assigning });

    testsupport::runMessageLoopFor (100ms);
    EXPECT_EQ (assigner->getState(), PadAssigner::assigning) << "the check waits on its open";

    // Quitting now: the assigner goes at once and its worker finishes the open on its own.
    const auto quitTook = testsupport::callHeldMs ([&] { assigner.reset(); });
    EXPECT_LT (quitTook, 1000.0) << "it waits " << PadAssigner::stopTimeoutMs << " ms for its worker, not for the drive";

    EXPECT_TRUE (releaseReader (3000ms)) << "the check never opened the source";
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (padFolder (0).getChildFile ("sound.wav").loadFileAsString(), "old sound");
    EXPECT_TRUE (finishedStates.empty()) << "nothing is reported by an assigner that is gone";
}
