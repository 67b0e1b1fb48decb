#pragma once

#include <juce_core/juce_core.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <vector>

namespace testsupport
{
    /** What happens to watched files and folders, as the kernel reports it (inotify): which
        files a peer opened, created, renamed or removed, without asking the peer. */
    class FileEvents
    {
    public:
        struct Event
        {
            juce::File file;   // the watched file, or the child of the watched folder
            uint32_t mask = 0;
        };

        FileEvents() : fd (::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC)) {}
        ~FileEvents() { ::close (fd); }

        bool watch (const juce::File& fileOrFolder, uint32_t mask)
        {
            const auto wd = ::inotify_add_watch (fd, fileOrFolder.getFullPathName().toRawUTF8(), mask);

            if (wd < 0)
                return false;

            watched[wd] = fileOrFolder;
            return true;
        }

        /** Every event so far, oldest first. */
        const std::vector<Event>& all()
        {
            alignas (inotify_event) char buffer[8192];

            for (;;)
            {
                const auto n = ::read (fd, buffer, sizeof (buffer));

                if (n <= 0)
                    break;

                for (ssize_t at = 0; at < n;)
                {
                    const auto* e = reinterpret_cast<const inotify_event*> (buffer + at);
                    auto file = watched[e->wd];

                    if (e->len > 0)
                        file = file.getChildFile (juce::String::fromUTF8 (e->name));

                    events.push_back ({ file, e->mask });
                    at += (ssize_t) (sizeof (inotify_event) + e->len);
                }
            }

            return events;
        }

        int count (const juce::File& file, uint32_t mask)
        {
            int n = 0;

            for (const auto& e : all())
                if (e.file == file && (e.mask & mask) != 0)
                    ++n;

            return n;
        }

        /** The file names of the events of these kinds, in order. */
        juce::StringArray names (uint32_t mask)
        {
            juce::StringArray out;

            for (const auto& e : all())
                if ((e.mask & mask) != 0)
                    out.add (e.file.getFileName());

            return out;
        }

    private:
        int fd = -1;
        std::map<int, juce::File> watched;
        std::vector<Event> events;
    };
}
