#pragma once

#include <juce_events/juce_events.h>

#include <memory>

/** Tells the application when the computer goes to sleep and wakes up again.

    JUCE on Linux never calls suspended or resumed, so this follows the login manager's
    PrepareForSleep signal on the system bus (DBUS_SYSTEM_BUS_ADDRESS when it is set): true
    calls the application's suspended, false its resumed, on the message thread. Only a
    signal sent by the current owner of the login manager's bus name counts. Without a
    system bus nothing is followed and the application is never suspended. The bus is read
    on a thread of its own. */
class SuspendFollower
{
public:
    static constexpr const char* loginService = "org.freedesktop.login1";
    static constexpr const char* loginPath = "/org/freedesktop/login1";
    static constexpr const char* loginInterface = "org.freedesktop.login1.Manager";

    explicit SuspendFollower (juce::JUCEApplicationBase& application);
    ~SuspendFollower();

    /** Whether the system bus was reached and the signal is being followed. */
    bool isFollowing() const noexcept;

private:
    class Reader;
    std::unique_ptr<Reader> reader;

    JUCE_DECLARE_NON_COPYABLE (SuspendFollower)
};
