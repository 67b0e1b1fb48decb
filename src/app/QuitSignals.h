#pragma once

#include <functional>

/** Turns the signals by which the system asks a process to end (SIGTERM at logout or from
    `kill`, SIGHUP when the terminal goes, SIGINT from Ctrl+C) into a quit asked through the
    application's normal path, on the message thread, so that settings are saved and devices are
    closed in order. The handler itself only writes a byte to a pipe the message loop watches.

    A second such signal while the first is being handled ends the process at once, for a user
    whose quit hangs.

    One instance at a time; it needs the message manager (JUCE's event loop) to exist. */
class QuitSignals
{
public:
    explicit QuitSignals (std::function<void()> onQuitRequested);
    ~QuitSignals();

    QuitSignals (const QuitSignals&) = delete;
    QuitSignals& operator= (const QuitSignals&) = delete;

private:
    void readPipe (int fd);

    std::function<void()> onQuitRequested;
};
