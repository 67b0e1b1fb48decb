#include "console/settings/LicencesTreeDevicePop.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
    /** 2 MB of notices in their layout: licence blocks of package lines. */
    juce::String largeNoticesDocument()
    {
        juce::MemoryOutputStream out;

        for (int block = 0; out.getDataSize() < 2 * 1024 * 1024; ++block)
        {
            out << "The software listed below is licensed under the GPL-2.0-or-later license. A copy of the license text can be found "
                   "in the SPDX License List.\nThe following packages are covered by this license:\n";

            for (int p = 0; p < 40; ++p)
                out << "- package-" << block << "-" << p << " 1." << p << "\n";

            out << "\n";
        }

        return out.toUTF8();
    }
}

/** The notices dialog's first showing with a 2 MB audio consoles' document (the video
    console's is the one the program carries), until it has painted once at 800 x 700:
    reading, appending the note, filling both editors, laying out and painting. */
static void notices_dialog_open_ms (benchmark::State& state)
{
    const auto document = largeNoticesDocument();
    Property<bool> pagesAccessible { true };
    Property<juce::String> audioArchive { "https://source-archive.example.com/audio-consoles" };
    Property<juce::String> videoArchive { "https://source-archive.example.com/video-console" };
    juce::Image image (juce::Image::ARGB, 800, 700, true);
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto dialog = std::make_unique<LicencesTreeDevicePop> (pagesAccessible, audioArchive, videoArchive,
                                                               [&document] (bool video) {
                                                                   return video ? LicencesTreeDevicePop::readEmbeddedDocument (true) : document;
                                                               });
        dialog->setBounds (0, 0, 800, 700);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        dialog->selectDocument (false);
        dialog->showSignal (true);
        {
            juce::Graphics g (image);
            dialog->paintEntireComponent (g, true);
        }
        totalMs += std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        ++runs;

        state.PauseTiming();
        dialog.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        state.ResumeTiming();
    }

    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}
BENCHMARK (notices_dialog_open_ms)->Iterations (5);
