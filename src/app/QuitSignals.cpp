#include "app/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    constexpr std::array<int, 3> quitSignals { SIGTERM, SIGHUP, SIGINT };

    // Shared with the handler, so plain globals of types it may touch.
    int pipeFds[2] = { -1, -1 };
    volatile std::sig_atomic_t quitAsked = 0;

    extern "C" void onQuitSignal (int sig)
    {
        if (quitAsked != 0)
            _exit (128 + sig);

        quitAsked = 1;
        const auto savedErrno = errno;
        const char byte = (char) sig;
        [[maybe_unused]] const auto written = ::write (pipeFds[1], &byte, 1);
        errno = savedErrno;
    }
}

QuitSignals::QuitSignals (std::function<void()> callback)
    : onQuitRequested (std::move (callback))
{
    jassert (pipeFds[0] < 0);

    if (::pipe2 (pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        pipeFds[0] = pipeFds[1] = -1;
        return;
    }

    quitAsked = 0;
    juce::LinuxEventLoop::registerFdCallback (pipeFds[0], [this] (int fd) { readPipe (fd); });

    struct sigaction action
    {};
    action.sa_handler = onQuitSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;

    // Replaces JUCE's own SIGINT handler, which quits without going through systemRequestedQuit.
    for (auto sig : quitSignals)
        ::sigaction (sig, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    if (pipeFds[0] < 0)
        return;

    struct sigaction action
    {};
    action.sa_handler = SIG_DFL;
    sigemptyset (&action.sa_mask);

    for (auto sig : quitSignals)
        ::sigaction (sig, &action, nullptr);

    juce::LinuxEventLoop::unregisterFdCallback (pipeFds[0]);
    ::close (pipeFds[0]);
    ::close (pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

void QuitSignals::readPipe (int fd)
{
    char bytes[16];
    bool any = false;

    while (::read (fd, bytes, sizeof (bytes)) > 0)
        any = true;

    if (any && onQuitRequested != nullptr)
        onQuitRequested();
}
