#include "core/AtomicFile.h"

#include <sys/stat.h>

namespace AtomicFile
{
    bool replace (const juce::File& target, const void* data, std::size_t numBytes, Access access, juce::String& error)
    {
        const auto folder = target.getParentDirectory();

        if (! folder.isDirectory())
        {
            if (const auto created = folder.createDirectory(); created.failed())
            {
                error = "the folder " + folder.getFullPathName() + " could not be created: " + created.getErrorMessage();
                return false;
            }

            ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
        }

        juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

        {
            juce::FileOutputStream out (temporary.getFile());

            if (out.failedToOpen())
            {
                error = "a temporary file could not be created: " + out.getStatus().getErrorMessage();
                return false;
            }

            // Private before anything is in it.
            if (access == Access::userOnly)
                ::chmod (temporary.getFile().getFullPathName().toRawUTF8(), 0600);

            const auto written = numBytes == 0 || out.write (data, numBytes);
            out.flush();

            if (! written || out.getStatus().failed())
            {
                error = "writing failed: " + out.getStatus().getErrorMessage();
                return false;
            }
        }

        if (! temporary.overwriteTargetFileWithTemporary())
        {
            error = "the file could not be replaced";
            return false;
        }

        return true;
    }
}
