#include "audio/formats/PendingOutputFile.h"
#include "audio/formats/Mp3SeekTable.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    /** A file output that remembers any failed write or flush, including the last flush
        when it is destroyed. */
    class TrackedFileOutputStream : public juce::FileOutputStream
    {
    public:
        TrackedFileOutputStream (const juce::File& f, std::shared_ptr<std::atomic<bool>> flag)
            : juce::FileOutputStream (f), failed (std::move (flag))
        {
            if (! openedOk())
                failed->store (true);
        }

        ~TrackedFileOutputStream() override
        {
            flush();
        }

        bool write (const void* data, size_t numBytes) override
        {
            const bool ok = juce::FileOutputStream::write (data, numBytes);
            note (ok);
            return ok;
        }

        bool writeRepeatedByte (juce::uint8 byte, size_t numTimes) override
        {
            const bool ok = juce::FileOutputStream::writeRepeatedByte (byte, numTimes);
            note (ok);
            return ok;
        }

        void flush() override
        {
            juce::FileOutputStream::flush();
            note (getStatus().wasOk());
        }

        bool setPosition (juce::int64 position) override
        {
            const bool ok = juce::FileOutputStream::setPosition (position);
            note (ok);
            return ok;
        }

    private:
        void note (bool ok)
        {
            if (! ok || ! getStatus().wasOk())
                failed->store (true);
        }

        std::shared_ptr<std::atomic<bool>> failed;
    };
}

PendingOutputFile::PendingOutputFile (const juce::File& finalFile)
    : target (finalFile)
{
    if (target == juce::File())
    {
        openResult = juce::Result::fail ("No output file was given");
        return;
    }

    const auto folder = target.getParentDirectory();

    if (! folder.isDirectory())
    {
        openResult = juce::Result::fail ("The folder " + folder.getFullPathName() + " does not exist");
        return;
    }

    if (target.exists())
    {
        openResult = juce::Result::fail (target.getFullPathName() + " already exists");
        return;
    }

    juce::Random random;

    for (int attempt = 0; attempt < 16; ++attempt)
    {
        // Hidden, and with the same extension, so that format rules keyed on it still apply.
        const auto name = "." + target.getFileNameWithoutExtension() + "~"
                        + juce::String::toHexString (random.nextInt()).paddedLeft ('0', 8)
                        + target.getFileExtension();
        const auto candidate = folder.getChildFile (name);

        const auto fd = ::open (candidate.getFullPathName().toRawUTF8(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);

        if (fd >= 0)
        {
            ::close (fd);
            temporary = candidate;
            return;
        }

        if (errno != EEXIST)
        {
            openResult = juce::Result::fail ("Cannot create a file in " + folder.getFullPathName()
                                             + ": " + juce::String (std::strerror (errno)));
            return;
        }
    }

    openResult = juce::Result::fail ("Cannot create a temporary file in " + folder.getFullPathName());
}

PendingOutputFile::~PendingOutputFile()
{
    if (! finished)
        discard();
}

std::unique_ptr<juce::FileOutputStream> PendingOutputFile::createStream()
{
    if (! isOpen() || finished)
        return {};

    auto stream = std::make_unique<TrackedFileOutputStream> (temporary, failed);

    if (! stream->openedOk())
        return {};

    return stream;
}

juce::Result PendingOutputFile::renameNoReplace (const juce::File& from, const juce::File& to)
{
    const auto source = from.getFullPathName().toRawUTF8();
    const auto destination = to.getFullPathName().toRawUTF8();

    if (::renameat2 (AT_FDCWD, source, AT_FDCWD, destination, RENAME_NOREPLACE) == 0)
        return juce::Result::ok();

    if (errno == EINVAL || errno == ENOSYS)
    {
        // File systems without the no-replace flag: a hard link refuses an existing name too.
        if (::link (source, destination) == 0)
        {
            ::unlink (source);
            return juce::Result::ok();
        }
    }

    return juce::Result::fail ("Cannot move the file into place as " + to.getFullPathName()
                               + ": " + juce::String (std::strerror (errno)));
}

juce::Result PendingOutputFile::commit()
{
    if (! isOpen())
        return openResult.failed() ? openResult : juce::Result::fail ("No output file is open");

    if (finished)
        return juce::Result::fail ("The output file was already finished");

    if (failed->load())
    {
        discard();
        return juce::Result::fail ("Writing " + target.getFullPathName() + " failed");
    }

    const auto moved = renameNoReplace (temporary, target);

    if (moved.failed())
    {
        discard();
        return moved;
    }

    finished = true;

    // An MP3 writer leaves its seek table beside the file it wrote: it belongs to the target.
    const auto tableOfTemporary = mp3SeekTablePath (temporary);

    if (tableOfTemporary.existsAsFile())
    {
        const auto tableOfTarget = mp3SeekTablePath (target);

        if (tableOfTarget == juce::File() || ! tableOfTemporary.moveFileTo (tableOfTarget))
            tableOfTemporary.deleteFile();
    }

    return juce::Result::ok();
}

void PendingOutputFile::discard()
{
    if (isOpen() && ! finished)
    {
        temporary.deleteFile();

        const auto table = mp3SeekTablePath (temporary);

        if (table != juce::File())
            table.deleteFile();
    }

    finished = true;
}
