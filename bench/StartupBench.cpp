// Process start to the first paint of the main window, beside an empty JUCE window measured
// the same way in the same run. Both are the application runner (the real application on a
// simulated HID bus, no update server; or, with --empty, a bare JUCE window of the same size)
// on a virtual display inside the sandbox.

#include "peers/AppRunnerSession.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace
{
    /** A display for the windows: the one already set, or an Xvfb of our own. */
    class VirtualDisplay
    {
    public:
        VirtualDisplay()
        {
            if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
                return;

            for (int n = 90; n < 110 && display.isEmpty(); ++n)
            {
                if (juce::File ("/tmp/.X11-unix/X" + juce::String (n)).exists())
                    continue;

                if (! server.start (juce::StringArray { "Xvfb", ":" + juce::String (n), "-screen", "0", "1280x800x24", "-nolisten", "tcp" }, 0))
                    return;

                const auto deadline = juce::Time::getMillisecondCounter() + 10000;

                while (! juce::File ("/tmp/.X11-unix/X" + juce::String (n)).exists() && juce::Time::getMillisecondCounter() < deadline)
                    juce::Thread::sleep (20);

                display = ":" + juce::String (n);
            }
        }

        ~VirtualDisplay()
        {
            if (server.isRunning())
                server.kill();
        }

        /** Empty when the display already set is used. */
        juce::String display;

    private:
        juce::ChildProcess server;
    };

    VirtualDisplay& getDisplay()
    {
        static VirtualDisplay d;
        return d;
    }

    std::optional<double> timeToFirstPaint (const juce::StringArray& arguments)
    {
        peers::AppRunnerHome home;

        if (getDisplay().display.isNotEmpty())
            home.extra.emplace_back ("DISPLAY", getDisplay().display);

        peers::AppRunnerProcess app;
        const auto start = juce::Time::getMillisecondCounterHiRes();

        if (! app.start (arguments, home.environment()))
            return std::nullopt;

        const auto painted = app.waitFor ("painted ", std::chrono::seconds (60));
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        app.send ("quit");

        if (! app.waitForExit (std::chrono::seconds (20)))
            app.kill();

        if (! painted)
            return std::nullopt;

        return elapsed;
    }

    void measure (benchmark::State& state, const juce::StringArray& arguments)
    {
        std::vector<double> times;

        for (auto _ : state)
        {
            if (auto t = timeToFirstPaint (arguments))
                times.push_back (*t);
            else
                state.SkipWithError ("the runner did not paint its window");
        }

        if (times.empty())
            return;

        std::sort (times.begin(), times.end());
        state.counters["value"] = times[times.size() / 2];
        state.SetLabel ("ms");
    }

    void startup_to_window_ms (benchmark::State& state) { measure (state, {}); }
    void startup_empty_juce_app_ms (benchmark::State& state) { measure (state, { "--empty" }); }
}

BENCHMARK (startup_empty_juce_app_ms)->Iterations (5)->Unit (benchmark::kMillisecond);
BENCHMARK (startup_to_window_ms)->Iterations (5)->Unit (benchmark::kMillisecond);
