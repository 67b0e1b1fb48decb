#pragma once

#include "support/TempFolder.h"

#include <juce_core/juce_core.h>

namespace peers
{
    /** A private D-Bus bus with a stand-in login manager on it (fake_logind.py): point
        DBUS_SYSTEM_BUS_ADDRESS at getAddress() and the application takes it for the system
        bus. prepareForSleep makes the manager announce sleep or wake-up; impostorSignal sends
        the same signal from a connection that is not the manager's. */
    class StandInLogind
    {
    public:
        StandInLogind()
        {
            folder = testsupport::createUniqueTempFolder ("velmaro-logind");
            const auto socket = folder.getChildFile ("bus");
            address = "unix:path=" + socket.getFullPathName();

            if (! bus.start (juce::StringArray { "dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address }, 0)
                || ! waitForFile (socket))
                return;

            const auto ready = folder.getChildFile ("ready");
            started = service.start (juce::StringArray { "/usr/bin/python3",
                                                         juce::String (VELMARO_SOURCE_DIR) + "/tests/peers/fake_logind.py",
                                                         address, ready.getFullPathName() },
                                     0)
                   && waitForFile (ready);
        }

        ~StandInLogind()
        {
            if (service.isRunning())
                service.kill();

            if (bus.isRunning())
                bus.kill();

            folder.deleteRecursively();
        }

        bool isRunning() const noexcept { return started; }
        const juce::String& getAddress() const noexcept { return address; }

        bool prepareForSleep (bool start)
        {
            return run ({ "dbus-send", "--bus=" + address, "--print-reply", "--dest=org.freedesktop.login1",
                          "/org/freedesktop/login1", "org.velmaro.TestControl.PrepareForSleep",
                          start ? "boolean:true" : "boolean:false" });
        }

        bool impostorSignal (bool start)
        {
            return run ({ "dbus-send", "--bus=" + address, "--type=signal", "/org/freedesktop/login1",
                          "org.freedesktop.login1.Manager.PrepareForSleep", start ? "boolean:true" : "boolean:false" });
        }

    private:
        static bool waitForFile (const juce::File& f)
        {
            const auto deadline = juce::Time::getMillisecondCounter() + 10000;

            while (! f.exists())
            {
                if (juce::Time::getMillisecondCounter() > deadline)
                    return false;

                juce::Thread::sleep (10);
            }

            return true;
        }

        static bool run (const juce::StringArray& command)
        {
            juce::ChildProcess p;
            return p.start (command, 0) && p.waitForProcessToFinish (120000) && p.getExitCode() == 0;
        }

        juce::File folder;
        juce::String address;
        juce::ChildProcess bus, service;
        bool started = false;
    };
}
