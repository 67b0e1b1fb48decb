#include "devices/videoconsole/model/SourceNames.h"
#include "devices/videoconsole/model/VideoConsoleShared.h"
#include "devices/videoconsole/shows/QuenlorSFTPClient.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
    // Names that arrive from the console or the user become parts of paths here and on the
    // console: only a single file name may, never one that reaches another folder.
    bool isSingleRemoteName (const juce::String& name)
    {
        if (name.isEmpty() || name == "." || name == ".." || name.containsAnyOf ("/\\"))
            return false;

        for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
            if (*p < 0x20 || *p == 0x7f)
                return false;

        return true;
    }

    // A file as the listing names it: it may hold any character but "/" and NUL, and as the
    // server takes the name as it stands, removing it touches that file alone.
    bool isListedFileName (const juce::String& name)
    {
        return name.isNotEmpty() && name != "." && name != ".." && ! name.containsChar ('/') && ! name.containsChar ('\0');
    }

    bool isShowMedia (const QuenlorSFTPClient::Item& item)
    {
        return QuenlorSFTPClient::isConsoleMedia (getAudioFileExtensions(), item.extension)
            || QuenlorSFTPClient::isConsoleMedia (getVideoFileExtensions(), item.extension)
            || QuenlorSFTPClient::isConsoleMedia (getImageFileExtensions(), item.extension);
    }
}

void QuenlorSFTPClient::queueMediaUpload (const juce::File& localFile)
{
    bool needsConversion = false;
    const auto refusal = checkMediaFile (localFile.getFullPathName(), needsConversion);

    if (refusal.isNotEmpty())
    {
        mediaError (refusal);
        return;
    }

    // Converted audio stays in the client's own folder, which no other user can enter.
    const auto source = needsConversion ? privateFolder.getChildFile (localFile.getFileNameWithoutExtension() + ".wav") : localFile;

    addTask ({ source.getFullPathName(), folder.get() + "/" + source.getFileNameWithoutExtension() + ".tmp", upload });

    if (needsConversion)
        addTask ({ localFile.getFullPathName(), source.getFullPathName(), convertAudio });
}

void QuenlorSFTPClient::renameFile (const juce::String& newName, const Item& item)
{
    if (! isSingleRemoteName (newName + item.extension) || ! isSingleRemoteName (item.name + item.extension))
        return;

    const auto unique = makeUniqueName (items, newName, item.extension).dropLastCharacters (item.extension.length());
    const auto inFolder = folder.get() + "/./";

    addTask ({ inFolder + item.name + item.extension, inFolder + unique + item.extension, rename });
}

void QuenlorSFTPClient::deleteFile (const Item& item)
{
    if (! isListedFileName (item.name + item.extension))
        return;

    addTask ({ folder.get() + "/" + item.name + item.extension, folder.get() + "/", remove });
}

void QuenlorSFTPClient::queueDownload (const juce::File& localFile, const Item& item)
{
    if (localFile == juce::File() || ! isSingleRemoteName (item.name + item.extension))
        return;

    addTask ({ localFile.getFullPathName(), folder.get() + "/" + item.name + item.extension, download });
}

bool QuenlorSFTPClient::queueShowDownload (const juce::File& localFolder, const juce::String& showFile,
                                           const juce::String& showName, const juce::String& logoFile, juce::StringArray* notQueued)
{
    if (localFolder == juce::File() || ! isSingleRemoteName (showFile) || ! isSingleRemoteName (showName)
        || (logoFile.isNotEmpty() && ! isSingleRemoteName (logoFile)))
        return false;

    // Run in reverse: the media, then the logo, then the ".md5" file and the show file last, so
    // that a folder holding the show file holds the whole show; an export that fails on the way
    // leaves no show to import.
    const auto shows = VideoConsoleTransfer::showFolder (options.baseFolder);
    addTask ({ localFolder.getChildFile (showName + ".vlzx").getFullPathName(), shows + showFile, download });
    addTask ({ localFolder.getChildFile (showName + ".md5").getFullPathName(), shows + showFile.dropLastCharacters (4) + "md5", download });

    if (logoFile.isNotEmpty())
    {
        const auto logos = localFolder.getChildFile (VideoConsoleTransfer::logoFolder);
        logos.createDirectory();
        addTask ({ logos.getChildFile (logoFile).getFullPathName(),
                   folder.get() + "/" + VideoConsoleTransfer::logoFolder + "/" + logoFile, download });
    }

    for (const auto& item : items)
    {
        if (! isShowMedia (item))
            continue;

        if (isSingleRemoteName (item.name + item.extension))
            queueDownload (localFolder.getChildFile (item.name + item.extension), item);
        else if (notQueued != nullptr)
            notQueued->add (item.name + item.extension);
    }

    return true;
}

void QuenlorSFTPClient::queueShowUpload (const juce::File& showFile, const juce::File& md5File)
{
    const auto shows = VideoConsoleTransfer::showFolder (options.baseFolder);

    if (showFile != juce::File())
        addTask ({ showFile.getFullPathName(), shows + showFile.getFileName(), upload });

    if (md5File.existsAsFile())
        addTask ({ md5File.getFullPathName(), shows + md5File.getFileName(), upload });
}

void QuenlorSFTPClient::queueLogoDownload (const juce::File& localFile, const juce::String& logoFile)
{
    if (localFile == juce::File() || ! isSingleRemoteName (logoFile))
        return;

    addTask ({ localFile.getFullPathName(), folder.get() + "/" + VideoConsoleTransfer::logoFolder + "/" + logoFile, downloadIfListed });
}

juce::String QuenlorSFTPClient::uploadLogo (const juce::File& image)
{
    bool needsConversion = false;
    const auto refusal = checkMediaFile (image.getFullPathName(), needsConversion);

    if (refusal.isNotEmpty())
        return refusal;

    // Run in reverse: the folder is made if the show has none, the image arrives in it and
    // takes its name once it is whole, and only then do the earlier logos go. An upload that
    // fails empties the queue, so the show keeps the logo it had.
    const auto logos = folder.get() + "/" + VideoConsoleTransfer::logoFolder;
    const auto logo = logos + "/" + image.getFileName();
    addTask ({ logo, logos, removeOtherFiles });
    addTask ({ image.getFullPathName(), logo, upload });
    addTask ({ {}, logos, createFolder });
    return {};
}

std::vector<QuenlorSFTPClient::Task> QuenlorSFTPClient::getQueuedTasks() const
{
    std::scoped_lock sl (queueLock);
    return queue;
}

std::vector<juce::String> QuenlorSFTPClient::getReadableAudioExtensions() const
{
    std::vector<juce::String> extensions;

    for (auto* format : *formatManager)
        for (const auto& extension : format->getFileExtensions())
            extensions.push_back (extension);

    return extensions;
}
