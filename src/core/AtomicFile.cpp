#include "core/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile
{
    namespace
    {
        juce::String lastError() { return juce::String (std::strerror (errno)); }

        /** Flushes a folder's entries (a new or renamed file's name) to the disk. */
        bool syncFolder (const juce::File& folder)
        {
            const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

            if (fd < 0)
                return false;

            const auto synced = ::fsync (fd) == 0;
            ::close (fd);
            return synced;
        }

        bool writeAll (int fd, const void* data, std::size_t numBytes)
        {
            auto* from = static_cast<const char*> (data);

            while (numBytes > 0)
            {
                const auto n = ::write (fd, from, numBytes);

                if (n < 0 && errno == EINTR)
                    continue;

                if (n <= 0)
                    return false;

                from += n;
                numBytes -= (std::size_t) n;
            }

            return true;
        }
    }

    bool replace (const juce::File& target, const void* data, std::size_t numBytes, Access access, juce::String& error)
    {
        const auto folder = target.getParentDirectory();

        if (! folder.isDirectory())
        {
            // Private from the moment it exists: its parents as usual, the folder itself 0700.
            folder.getParentDirectory().createDirectory();

            if (::mkdir (folder.getFullPathName().toRawUTF8(), 0700) != 0 && errno != EEXIST)
            {
                error = "the folder " + folder.getFullPathName() + " could not be created: " + lastError();
                return false;
            }

            syncFolder (folder.getParentDirectory());
        }

        // A hidden sibling, created here and by no one else, with its final mode from the
        // start: a private file is never readable by others, not even for a moment.
        const mode_t mode = access == Access::userOnly ? 0600 : 0666;
        juce::File temporary;
        int fd = -1;
        // Files are replaced from background threads too, and the shared system generator is
        // not safe to call from two threads at once: each call draws from one of its own.
        juce::Random random;

        for (int attempt = 0; attempt < 16 && fd < 0; ++attempt)
        {
            temporary = folder.getChildFile ("." + target.getFileNameWithoutExtension() + "_temp" + juce::String::toHexString (random.nextInt())
                                             + target.getFileExtension());
            fd = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);

            if (fd < 0 && errno != EEXIST)
                break;
        }

        if (fd < 0)
        {
            error = "a temporary file could not be created: " + lastError();
            return false;
        }

        // The new content reaches the disk before its name replaces the old file's, so a
        // crash or a power cut after the rename never leaves an empty or partial file.
        const auto written = writeAll (fd, data, numBytes);
        const auto reason = written ? juce::String() : lastError();
        const auto synced = written && ::fsync (fd) == 0;
        const auto syncReason = synced || ! written ? juce::String() : lastError();
        const auto closed = ::close (fd) == 0;

        if (! written || ! synced || ! closed)
        {
            error = ! written ? "writing failed: " + reason : ! synced ? "flushing failed: " + syncReason
                                                                       : "closing failed: " + lastError();
            ::unlink (temporary.getFullPathName().toRawUTF8());
            return false;
        }

        if (::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        {
            error = "the file could not be replaced: " + lastError();
            ::unlink (temporary.getFullPathName().toRawUTF8());
            return false;
        }

        // And the rename itself reaches the disk.
        if (! syncFolder (folder))
        {
            error = "the folder " + folder.getFullPathName() + " could not be flushed: " + lastError();
            return false;
        }

        return true;
    }
}
