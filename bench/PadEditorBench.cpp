#include "audio/streams/FilePlayer.h"
#include "console/VlT2Settings.h"
#include "console/pads/CustomizePadsPage.h"
#include "console/pads/CensorPage.h"
#include "console/pads/EffectsPopup.h"
#include "console/pads/PadsMixerPage.h"
#include "engine/CorvaneEngine.h"
#include "engine/PadAssigner.h"
#include "engine/session/ConsoleHandle.h"
#include "engine/session/DeviceKinds.h"
#include "peers/ConsoleStorage.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "support/MouseEvents.h"
#include "support/TempFolder.h"
#include "support/WavFiles.h"
#include "engine/session/StorageVolumeWatch.h"

#include <benchmark/benchmark.h>

namespace
{
    using namespace std::chrono_literals;

    /** The engine on a simulated bus with one synchronised main console in Transfer Mode:
        its drive, shown to the storage layer, holds its pad storage, and the session's own
        drive scan has found it. */
    struct PadsConsole : peers::ShellOnSimulatedBus
    {
        PadsConsole()
        {
            peers::SimulatedConsole::Options o;
            o.serialNumber = "PADS-BENCH";
            o.firmwareVersion = { 1, 6, 0 };
            console = std::make_unique<peers::SimulatedConsole> (bus, o);
            storage.add (*console);
            start();
            session().getStorageVolumeWatch().setStorageVolumes (storage.volumes);
            key = { console->getDeviceId(), DeviceKind::mainConsole };
            testsupport::runMessageLoopUntil ([this] { return session().findSessionInfo (key).connected.get(); }, 10s);
            session().getConsoleState (key).attached.set (true);
            engine->selectedDevice.set (key);
            synchronised = testsupport::runMessageLoopUntil ([this] { return session().getConsoleState (key).synchronised.get(); }, 15s);

            // As the editor's "Continue" does: the console goes into Transfer Mode and the
            // session finds its pad storage on the drive it shows.
            session().getConsoleState (key).transferMode.set (transferModePadFolderFound);
            const auto pads = peers::padStorageOf (*console).getFullPathName();
            synchronised = synchronised
                        && testsupport::runMessageLoopUntil ([&] { return session().getConsoleState (key).mountedVolumePath.get() == pads; }, 10s);
        }

        /** The main console's pad editor, 1000 x 649. */
        CustomizePadsPage& makePage()
        {
            auto& e = *engine;
            page = std::make_unique<CustomizePadsPageVLT2> (*e.soundPads, effectsIndex, *e.formats, ConsoleHandle { session() }, e.selectedDevice, *e.hidDevices,
                                                            *e.padAssigner, effectsPopupType, session().getSyncClient(), e.pagesAccessible,
                                                            nullptr, overlayShown, *e.selectedBank, *e.player, stopPreview);
            page->setSize (1000, 649);
            return *page;
        }

        /** The voice effect chooser with its six editors, as the main component keeps it. */
        EffectsComponent& makeChooser()
        {
            chooser = std::make_unique<EffectsComponent> (effectsIndex, effectsPopupType, session().getSyncClient(), *engine->soundPads);
            chooser->setSize (EffectsComponent::contentWidth, EffectsComponent::contentHeight);
            return *chooser;
        }

        ~PadsConsole()
        {
            chooser.reset();
            page.reset();
            engine.reset();
            console.reset();
        }

        std::unique_ptr<peers::SimulatedConsole> console;
        DeviceUID key;
        bool synchronised = false;
        peers::ConsoleStorage storage;
        Property<int> effectsIndex { -1 }, effectsPopupType { 6 };
        sigslot::signal_st<bool> overlayShown;
        sigslot::signal_st<> stopPreview;
        std::unique_ptr<CustomizePadsPage> page;
        std::unique_ptr<EffectsComponent> chooser;
    };
}

/** Selecting another pad in the pad editor of a synchronised main console: the tabs, the type
    pages (the effect page among them), the bank panel and the voice effect chooser with its six
    editors follow the new pad. Alternates between a sound pad and an effect pad, so the effect
    pad's preview is switched each time too. */
static void pad_select_ms (benchmark::State& state)
{
    PadsConsole f;

    if (! f.synchronised)
    {
        state.SkipWithError ("the console did not synchronise or its pad storage was not found");
        return;
    }

    f.makePage();
    f.makeChooser();
    f.page->onBankPadClicked (1);
    f.page->onBankPadClicked (2);
    f.page->setPadType (VlSyncTypes::Pad::padTypeEffect);
    testsupport::runMessageLoopFor (100ms);

    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        f.page->onBankPadClicked (runs % 2 == 0 ? 1 : 2);
        totalMs += juce::Time::getMillisecondCounterHiRes() - start;
        ++runs;

        state.PauseTiming();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        state.ResumeTiming();
    }

    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}
BENCHMARK (pad_select_ms)->Iterations (200);

/** Assigning a 200 MB WAV to a pad: from the request to the copy waiting for the console's
    remount, in megabytes (10^6 bytes) per second. */
static void pad_copy_mb_per_s (benchmark::State& state)
{
    PadsConsole f;

    if (! f.synchronised)
    {
        state.SkipWithError ("the console did not synchronise or its pad storage was not found");
        return;
    }

    testsupport::ScopedTempFolder sources { "velmaro-pads-bench-source" };
    const auto wav = sources.file ("big.wav");
    // 200 MB of stereo 24-bit samples at 48 kHz.
    const juce::int64 frames = 200'000'000 / 6;
    testsupport::writeWav (
        wav, 48000.0, 2, frames, [] (int c, juce::int64 i) { return 0.1f * (float) ((i + c) % 64) / 64.0f; }, 24);
    const auto bytes = (double) wav.getSize();
    auto& assigner = *f.engine->padAssigner;
    double totalSeconds = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        assigner.assignSoundFile (f.key, 0, wav.getFullPathName());
        testsupport::runMessageLoopUntil ([&] { return assigner.getState() == PadAssigner::waitingForRemount || assigner.getState() == PadAssigner::idle; }, 60s);
        totalSeconds += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        ++runs;

        state.PauseTiming();
        testsupport::runMessageLoopUntil ([&] { return assigner.getState() == PadAssigner::idle; }, 10s);
        state.ResumeTiming();
    }

    if (assigner.errorType.get() != PadAssigner::noError)
        state.SkipWithError ("the assignment failed");

    state.counters["value"] = bytes * runs / 1.0e6 / totalSeconds;
    state.SetLabel ("MB/s");
}
BENCHMARK (pad_copy_mb_per_s)->Iterations (3)->Unit (benchmark::kMillisecond);

/** Stepping to the next bank in the main console's bank panel, with pads in every bank: the
    bank written, the label updated and the eight tiles built anew. */
static void pad_bank_switch_ms (benchmark::State& state)
{
    PadsConsole f;

    if (! f.synchronised)
    {
        state.SkipWithError ("the console did not synchronise");
        return;
    }

    auto& e = *f.engine;

    for (int i = 0; i < 64; i += 3)
        e.soundPads->getOrAdd (i)->padIdx.setValueNow (i);

    auto& panel = *f.makePage().getBankPanel();
    e.selectedBank->setValueNow (0);
    testsupport::runMessageLoopFor (100ms);
    panel.flushRebuild();

    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        e.selectedBank->setValueNow (panel.nextBank (e.selectedBank->getValue(), true, panel.bankCount, panel.padsPerBank));
        panel.updateBankLabel();
        panel.flushRebuild();
        totalMs += juce::Time::getMillisecondCounterHiRes() - start;
        ++runs;

        state.PauseTiming();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        panel.flushRebuild();
        state.ResumeTiming();
    }

    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}
BENCHMARK (pad_bank_switch_ms)->Iterations (200);

/** Painting the main console's bank panel (284 x 649) with eight tiles, one of them a sound pad
    playing with its progress pie. */
static void pad_bank_paint_us (benchmark::State& state)
{
    PadsConsole f;

    if (! f.synchronised)
    {
        state.SkipWithError ("the console did not synchronise");
        return;
    }

    auto& e = *f.engine;
    using Pad = VlSyncTypes::Pad;

    for (int i = 0; i < 8; ++i)
    {
        auto pad = e.soundPads->getOrAdd (i);
        pad->padIdx.setValueNow (i);
        pad->padType.setValueNow ((Pad::PadTypeIds) (1 + i % 5));
        pad->padName.setValueNow ("Pad_" + juce::String (i + 1));
    }

    auto& page = f.makePage();
    auto& panel = *page.getBankPanel();
    e.selectedBank->setValueNow (0);
    testsupport::runMessageLoopFor (200ms);
    auto playing = e.soundPads->get (0);
    playing->padEnvStart.setValueNow (0.0);
    playing->padEnvStop.setValueNow (1.0);
    playing->padActive.setValueNow (true);
    f.effectsIndex.set (3);
    testsupport::runMessageLoopFor (100ms);
    panel.flushRebuild();

    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    double totalUs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        playing->padProgress.setValueNow ((runs % 100) / 100.0);
        juce::Graphics g (image);
        const auto start = juce::Time::getMillisecondCounterHiRes();
        panel.paintEntireComponent (g, false);
        totalUs += (juce::Time::getMillisecondCounterHiRes() - start) * 1000.0;
        ++runs;
    }

    state.counters["value"] = totalUs / (double) runs;
    state.SetLabel ("us");
}
BENCHMARK (pad_bank_paint_us)->Iterations (300);

/** Painting the voice effect chooser's 781 x 428 content over an effect pad, with the reverb
    editor shown. */
static void effects_chooser_paint_us (benchmark::State& state)
{
    PadsConsole f;

    if (! f.synchronised)
    {
        state.SkipWithError ("the console did not synchronise");
        return;
    }

    f.makePage();
    auto& chooser = f.makeChooser();
    f.page->onBankPadClicked (2);
    f.page->setPadType (VlSyncTypes::Pad::padTypeEffect);
    f.effectsPopupType.set (0);
    testsupport::runMessageLoopFor (200ms);

    juce::Image image (juce::Image::ARGB, chooser.getWidth(), chooser.getHeight(), true);
    double totalUs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        juce::Graphics g (image);
        const auto start = juce::Time::getMillisecondCounterHiRes();
        chooser.paintEntireComponent (g, false);
        totalUs += (juce::Time::getMillisecondCounterHiRes() - start) * 1000.0;
        ++runs;
    }

    state.counters["value"] = totalUs / (double) runs;
    state.SetLabel ("us");
}
BENCHMARK (effects_chooser_paint_us)->Iterations (300);

/** One step of the main console's mixer mode strip gliding to a tile, with the strip's repaint
    (the 680 x 115 strip of a 716-wide page). */
static void mixer_strip_glide_frame_us (benchmark::State& state)
{
    PadsConsole f;

    if (! f.synchronised)
    {
        state.SkipWithError ("the console did not synchronise");
        return;
    }

    auto& page = f.makePage();
    page.onBankPadClicked (2);
    page.setPadType (VlSyncTypes::Pad::padTypeMixer);
    testsupport::runMessageLoopFor (200ms);
    auto* mixer = dynamic_cast<PadsMixerPage*> (page.getTypePage (VlSyncTypes::Pad::padTypeMixer));
    auto* strip = mixer != nullptr ? dynamic_cast<MixModeSelectorVLT2*> (mixer->getSelector()) : nullptr;

    if (strip == nullptr || strip->getWidth() <= 0)
    {
        state.SkipWithError ("no mixer mode strip");
        return;
    }

    double now = 0.0;
    strip->clock = [&now] { return now; };
    juce::Image image (juce::Image::ARGB, strip->getWidth(), strip->getHeight(), true);
    double totalUs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        // From the first tile towards the last, measured a third of the way in.
        state.PauseTiming();
        strip->getViewport().setViewPosition (0, 0);
        now = 0.0;
        strip->scrollToMode (4);
        now = 200.0;
        state.ResumeTiming();

        juce::Graphics g (image);
        const auto start = juce::Time::getMillisecondCounterHiRes();
        strip->glideStep();
        strip->paintEntireComponent (g, false);
        totalUs += (juce::Time::getMillisecondCounterHiRes() - start) * 1000.0;
        ++runs;
    }

    state.counters["value"] = totalUs / (double) runs;
    state.SetLabel ("us");
}
BENCHMARK (mixer_strip_glide_frame_us)->Iterations (300);

/** The censor page's play button pressed until the shared player plays the pad's 10 s WAV
    from its folder of the console's storage (loaded afresh each time: a stopped preview is
    unloaded). */
static void censor_preview_start_ms (benchmark::State& state)
{
    PadsConsole f;

    if (! f.synchronised)
    {
        state.SkipWithError ("the console did not synchronise or its pad storage was not found");
        return;
    }

    using Pad = VlSyncTypes::Pad;
    auto& page = f.makePage();
    page.onBankPadClicked (2);
    page.setPadType (Pad::padTypeMixer);
    auto pad = f.engine->soundPads->get (2);
    const auto folder = juce::File (f.session().getConsoleState (f.key).mountedVolumePath.get()).getChildFile ("3");
    folder.createDirectory();
    testsupport::writeWav (folder.getChildFile ("tone.wav"), 48000.0, 2, 48000 * 10,
                           [] (int c, juce::int64 i) { return 0.2f * std::sin (0.02f * (float) (i + c)); });
    pad->padMixerMode.setValueNow (Pad::mixerModeCensor);
    pad->padMixerCensorCustom.setValueNow (true);
    pad->padFilePath.setValueNow ("/Application/emmc-data/pads/3/tone.wav");
    testsupport::runMessageLoopFor (300ms);

    auto* mixer = dynamic_cast<PadsMixerPage*> (page.getTypePage (Pad::padTypeMixer));
    auto& player = *f.engine->player;

    if (mixer == nullptr || ! mixer->getCensorPage().getPlayButton().isEnabled())
    {
        state.SkipWithError ("the censor page has no file to preview");
        return;
    }

    auto& play = mixer->getCensorPage().getPlayButton();
    double totalMs = 0.0;
    int runs = 0, played = 0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        testsupport::click (play, { play.getWidth() / 2, play.getHeight() / 2 });
        played += testsupport::runMessageLoopUntil ([&] { return player.playing.get(); }, 5s) ? 1 : 0;
        totalMs += juce::Time::getMillisecondCounterHiRes() - start;
        ++runs;

        state.PauseTiming();
        testsupport::click (play, { play.getWidth() / 2, play.getHeight() / 2 });
        testsupport::runMessageLoopUntil ([&] { return ! player.playing.get(); }, 5s);
        state.ResumeTiming();
    }

    if (played != runs)
        state.SkipWithError ("a press did not start the preview");

    state.counters["value"] = totalMs / (double) std::max (1, runs);
    state.SetLabel ("ms");
}
BENCHMARK (censor_preview_start_ms)->Iterations (30);
