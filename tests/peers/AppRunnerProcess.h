#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <optional>

namespace peers
{
    /** The application runner (velmaro_app_runner) as a child process: the real application
        on a simulated HID bus, with simulated devices that it plugs and unplugs on request.
        Its consoles are at rest (nothing locks the application out). Beside the console
        families that the product admits, the runner admits every product the session builds
        a model for (the wireless units and the microphones), none held back for its version.

        It speaks lines. Each command on its standard input is answered by a line that starts
        with the command's own word. The commands are one table, a file for each family
        (tests/peers/runner/RunnerCommands.h), each with its one-line help: the line "help"
        (or "help <command>") prints them, and so does velmaro_app_runner --help.

        Lines it prints on its own: "step <name>" for each start-up and shutdown step,
        "messagebox <title>|<message>" for each message box (answered with its first button),
        "painted <w> <h>" on the main window's first paint, "announce <text>" for each screen-reader
        announcement, "bell" for each alert sound (JUCE rings the terminal bell, as when a modal
        box refuses a click elsewhere), "exit <code>" at the end.

        Options: --device <pid hex>:<firmware>:<serial> (or --console; repeatable, plugged before
        start), --discover-video-consoles or --discover (video consoles are discovered with the
        application's own discovery options: inside
        scripts/in-sandbox only, where it refuses to start otherwise; it waits for the discovery
        tests' lock and holds it),
        --ca <pem> (the update server's certificate authority), --downloads <folder>,
        --own-lock-timeout <ms> (how long start-up waits for the application's own lock),
        --required <pid hex>:<version> (the firmware table holds that product back below the
        version; repeatable), --built-in-archive <file> (an archive the build does not carry, registered under its
        file's name), --flash-loader <starter file>,<loader file> (the wireless flash loader's
        programs),
        --empty (an empty JUCE window instead of the application, for comparison). */
    class AppRunnerProcess
    {
    public:
        struct Environment
        {
            /** Added to (or replacing in) the test's own environment. */
            juce::StringPairArray variables;
            /** Removed from it. */
            juce::StringArray removed;
        };

        AppRunnerProcess() = default;
        ~AppRunnerProcess();

        /** The runner binary next to the tests. */
        static juce::File getRunnerBinary();

        bool start (const juce::StringArray& arguments, const Environment& environment);

        void send (const juce::String& command);

        /** The next line the runner printed, or nothing after the time-out (or at its end). */
        std::optional<juce::String> readLine (std::chrono::milliseconds timeout = std::chrono::milliseconds (10000));

        /** Reads until a line starting with the prefix; the lines passed are kept. */
        std::optional<juce::String> waitFor (const juce::String& prefix,
                                             std::chrono::milliseconds timeout = std::chrono::milliseconds (20000));

        /** Sends the command and waits for the answer line starting with its first word. */
        std::optional<juce::String> ask (const juce::String& command,
                                         std::chrono::milliseconds timeout = std::chrono::milliseconds (10000));

        /** Every line read so far. */
        const juce::StringArray& getTranscript() const noexcept { return transcript; }

        /** Waits for the process to end; its exit code, or nothing after the time-out. */
        std::optional<int> waitForExit (std::chrono::milliseconds timeout = std::chrono::milliseconds (20000));

        bool isRunning();
        void kill();
        int getPid() const noexcept { return pid; }

    private:
        /** Reads what the child has written within the time; false when nothing came. */
        bool fill (int timeoutMs);

        int pid = -1;
        int toChild = -1, fromChild = -1;
        std::optional<int> exitCode;
        juce::String pending;
        juce::StringArray transcript;

        JUCE_DECLARE_NON_COPYABLE (AppRunnerProcess)
    };
}
