#include "app/SiblingApps.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // A folder we may keep locks in: ours, a real directory, writable by nobody else.
    bool isPrivateFolder (const juce::File& folder)
    {
        struct stat st
        {};

        if (::lstat (folder.getFullPathName().toRawUTF8(), &st) != 0)
            return false;

        return S_ISDIR (st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    }
}

juce::File SiblingAppLock::getLockFolder()
{
    const auto runtime = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});

    if (juce::File::isAbsolutePath (runtime) && isPrivateFolder (juce::File (runtime)))
        return juce::File (runtime);

    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache/ZORV/locks");

    if (! folder.isDirectory())
        folder.createDirectory();

    ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
    return folder;
}

SiblingAppLock::SiblingAppLock (const juce::String& lockName) : name (lockName) {}

SiblingAppLock::~SiblingAppLock()
{
    if (handle >= 0)
        ::close (handle);
}

juce::File SiblingAppLock::getFile() const
{
    return getLockFolder().getChildFile (juce::File::createLegalFileName (name));
}

bool SiblingAppLock::enter (int timeOutMilliseconds)
{
    if (enterCount > 0)
    {
        ++enterCount;
        return true;
    }

    heldElsewhere = false;

    if (name.isEmpty())
        return false;

    if (handle < 0)
    {
        handle = ::open (getFile().getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);

        if (handle < 0)
            return false;
    }

    const auto endTime = juce::Time::getMillisecondCounterHiRes() + (double) juce::jmax (0, timeOutMilliseconds);

    for (;;)
    {
        if (::flock (handle, LOCK_EX | LOCK_NB) == 0)
        {
            enterCount = 1;
            return true;
        }

        if (errno == EINTR)
            continue;

        if (errno == EWOULDBLOCK)
            heldElsewhere = true;

        if (errno != EWOULDBLOCK
            || timeOutMilliseconds == 0
            || (timeOutMilliseconds > 0 && juce::Time::getMillisecondCounterHiRes() >= endTime))
            break;

        juce::Thread::sleep (10);
    }

    ::close (handle);
    handle = -1;
    return false;
}

void SiblingAppLock::exit()
{
    if (enterCount == 0)
        return;

    if (--enterCount == 0 && handle >= 0)
    {
        ::flock (handle, LOCK_UN);
        ::close (handle);
        handle = -1;
    }
}

//==============================================================================
juce::String getSiblingAppName (int type)
{
    switch (type)
    {
        case 0: return "Velmaro App";
        case 1: return "Corvane Mobile";
        case 2: return "ZORV Scrivo";
        case 3: return "ZORV Lintra";
        case 4: return "ZORV OMNIQ";
        default: return {};
    }
}

std::unique_ptr<SiblingAppLock> makeSiblingAppLock (int type)
{
    return std::make_unique<SiblingAppLock> (getSiblingAppName (type));
}

std::optional<int> findRunningSiblingApp()
{
    for (const int type : { 0, 3, 4 })
    {
        if (type == 0)
            continue;

        auto lock = makeSiblingAppLock (type);

        // A lock file we cannot even open says nothing about the other application.
        if (! lock->enter (0))
        {
            if (lock->wasHeldElsewhere())
                return type;

            continue;
        }

        lock->exit();
    }

    return std::nullopt;
}
