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
    inline std::string runLockPath (const char* what, bool perDisplay)
    {
        std::string key;

        char target[64] = {};
        if (::readlink ("/proc/self/ns/net", target, sizeof (target) - 1) > 0)
            key += std::string ("-") + target;

        if (perDisplay)
            if (const char* display = std::getenv ("DISPLAY"))
                key += std::string ("-") + display;

        for (auto& c : key)
            if (c == '[' || c == ']' || c == ':' || c == '/')
                c = '_';

        return std::string ("/tmp/velmaro-") + what + key + ".lock";
    }

    /** Held for as long as it lives; waits for the holders before it, in this or another process. */
    class RunLock
    {
    public:
        RunLock (const char* what, bool perDisplay)
            : fd (::open (runLockPath (what, perDisplay).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))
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
