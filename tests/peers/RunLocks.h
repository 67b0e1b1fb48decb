#pragma once

#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace peers
{
    /** A lock file for something one test run owns: its network namespace (a fixed port) or
        its virtual display (where every window opens at one place). Two runs side by side on
        one machine share /tmp but not those, so the file is named after the namespace, and
        the display when the lock guards it: each run then waits only for its own tests. */
    inline std::string runLockPath (const char* what, const std::string& display)
    {
        std::string key;

        char target[64] = {};
        if (::readlink ("/proc/self/ns/net", target, sizeof (target) - 1) > 0)
            key += std::string ("-") + target;

        if (! display.empty())
            key += "-" + display;

        for (auto& c : key)
            if (c == '[' || c == ']' || c == ':' || c == '/')
                c = '_';

        return std::string ("/tmp/velmaro-") + what + key + ".lock";
    }

    /** The display this process opens its windows on, or empty. */
    inline std::string currentDisplay()
    {
        const char* display = std::getenv ("DISPLAY");
        return display != nullptr ? display : "";
    }

    /** Held for as long as it lives; waits for the holders before it, in this or another
        process. A lock of a display is named after that display too (the current one unless
        given). */
    class RunLock
    {
    public:
        RunLock (const char* what, bool perDisplay) : RunLock (what, perDisplay ? currentDisplay() : std::string()) {}

        RunLock (const char* what, const std::string& display)
            : fd (::open (runLockPath (what, display).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))
        {
            if (fd >= 0)
                ::flock (fd, LOCK_EX);
        }

        ~RunLock()
        {
            if (fd >= 0)
                ::close (fd);
        }

        RunLock (const RunLock&) = delete;
        RunLock& operator= (const RunLock&) = delete;

    private:
        int fd;
    };
}
