#include "videoconsole/ui/media/MediaLibraryPanel.h"

#include "core/DelayedCall.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/SourceNames.h"
#include "engine/session/SlotIdentity.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/dialogs/FileChoosers.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/media/MediaFileComponent.h"
#include "videoconsole/ui/media/MediaFilterPanel.h"
#include "videoconsole/ui/media/MediaGlyphs.h"
#include "videoconsole/ui/media/MediaStorageIndicator.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace
{
    std::vector<juce::String> consoleMediaExtensions()
    {
        std::vector<juce::String> all;

        for (const auto* list : { &getVideoFileExtensions(), &getImageFileExtensions(), &getAudioFileExtensions() })
            all.insert (all.end(), list->begin(), list->end());

        return all;
    }

    bool holdsIgnoringCase (const std::vector<juce::String>& extensions, const juce::String& extension)
    {
        return extension.isNotEmpty()
            && std::any_of (extensions.begin(), extensions.end(), [&extension] (const juce::String& e) { return e.equalsIgnoreCase (extension); });
    }

    bool namesFile (const MultiLayerSource& source, const juce::String& fileName)
    {
        return source.kind == 3 && source.getFileName() == fileName;
    }

    juce::String fileNameOf (const juce::String& path)
    {
        return path.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
    }

    /** What a failed task was doing, for the user: "Uploading clip.mp4". */
    juce::String describeTask (const QuenlorSFTPClient::Task& task)
    {
        switch (task.type)
        {
            case QuenlorSFTPClient::download:
            case QuenlorSFTPClient::downloadIfListed: return juce::translate ("Downloading ") + fileNameOf (task.secondPath);
            case QuenlorSFTPClient::upload: return juce::translate ("Uploading ") + fileNameOf (task.firstPath);
            case QuenlorSFTPClient::remove: return juce::translate ("Deleting ") + fileNameOf (task.firstPath);
            case QuenlorSFTPClient::convertAudio: return juce::translate ("Converting ") + fileNameOf (task.firstPath);
            default: return juce::translate ("A transfer");
        }
    }

    /** What a finished task did, or nothing for a step that others follow. */
    juce::String describeDone (const QuenlorSFTPClient::Task& task)
    {
        switch (task.type)
        {
            case QuenlorSFTPClient::download: return fileNameOf (task.firstPath) + juce::translate (" downloaded");
            case QuenlorSFTPClient::upload: return fileNameOf (task.firstPath) + juce::translate (" uploaded");
            case QuenlorSFTPClient::remove: return fileNameOf (task.firstPath) + juce::translate (" deleted");
            default: return {};
        }
    }

    juce::String consoleName (const VideoConsoleHandle& console, DeviceUID uid)
    {
        const auto held = console.on (uid);
        const auto name = held.isHeld() ? held.identity().name.get() : juce::String();
        return name.isNotEmpty() ? name : juce::translate ("the video console");
    }
}

MediaLibraryPanel::MediaLibraryPanel (const VideoConsoleHandle& s, VLZephanDialogues& d, Property<juce::String>& lastFolder)
    : console (s),
      current (console.info()),
      dialogues (d),
      lastMediaFolder (lastFolder),
      libraryIcon (MediaGlyphs::clapper()),
      storageIndicator (std::make_unique<uSDComponent> (s)),
      filterPanel (std::make_unique<FilterPanel>()),
      addMediaButton (juce::translate ("ADD MEDIA")),
      progressOverlay (std::make_unique<VLZProgressOverlay>()),
      allExtensions (consoleMediaExtensions())
{
    if (libraryIcon != nullptr)
        libraryIcon->replaceColour (juce::Colours::black, juce::Colour (0xffb7b7b7));

    addAndMakeVisible (*storageIndicator);
    addAndMakeVisible (*filterPanel);
    viewport.setViewedComponent (&listHolder, false);
    viewport.setScrollBarThickness (5);
    addAndMakeVisible (viewport);

    addMediaButton.getProperties().set (CorvaneStyles::fontSizeKey, 14.0);
    addMediaButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2c2c2c));
    addMediaButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff2c2c2c));
    addMediaButton.onClick = [this] { addMedia(); };
    addAndMakeVisible (addMediaButton);
    addChildComponent (*progressOverlay);
    notShownNote.setFont (makeVideoFont (14.0f));
    notShownNote.setColour (juce::Label::textColourId, juce::Colour (0xff6c6c6c));
    notShownNote.setJustificationType (juce::Justification::centredLeft);
    listHolder.addChildComponent (notShownNote);

    ownConnections.emplace_back (active.changed.connect ([this] (bool b) { setActive (b); }));
    ownConnections.emplace_back (filterPanel->selectedExtensions.changed.connect ([this] (const std::vector<juce::String>&) { applyFilter(); }));
    ownConnections.emplace_back (filterPanel->searchText.changed.connect ([this] (const juce::String&) { applyFilter(); }));

    // The current console, bound once: it announces what differs when it moves, before it
    // says it has moved; the list follows it once the panel shows that console.
    modelConnections.emplace_back (current.mediaMetaData.changed.connect ([this] (const auto&) {
        if (showsCurrent())
            rebuildFileList();
    }));
    modelConnections.emplace_back (current.showFileEditable.changed.connect ([this] (bool b) {
        if (showsCurrent())
            setEditable (b);
    }));
}

bool MediaLibraryPanel::showsCurrent() const
{
    return shownConsole.isDevice() && shownConsole == console.key();
}

MediaLibraryPanel::~MediaLibraryPanel()
{
    deviceConnection.disconnect();
    modelConnections.clear();
    onDeviceChanged (noDeviceUID);
    setVisible (false);
}

void MediaLibraryPanel::setActive (bool isActive)
{
    deviceConnection.disconnect();

    if (isActive)
    {
        deviceConnection = console.moved().connect ([this] { onDeviceChanged (console.key()); });
        onDeviceChanged (console.key());
        setVisible (true);
    }
    else
    {
        onDeviceChanged (noDeviceUID);
        setVisible (false);
    }
}

void MediaLibraryPanel::onDeviceChanged (DeviceUID uid)
{
    progressOverlay->shown.set (false);
    progressOverlay->finished.set (false);

    for (auto& [key, row] : rows)
        listHolder.removeChildComponent (row.get());

    rows.clear();
    notShownNote.setVisible (false);
    consoleConnections.clear();
    uploadExtensions.clear();

    const auto left = shownConsole;
    shownConsole = uid;

    // What is no longer followed and has nothing under way is no longer heard; a console
    // that has gone takes its transfers with it.
    for (auto it = transfers.begin(); it != transfers.end();)
    {
        if (it->first != uid && (it->second.tasks.empty() || ! console.on (it->first).isHeld()))
            it = transfers.erase (it);
        else
            ++it;
    }

    if (! uid.isDevice())
    {
        resized();
        return;
    }

    // The console's own file client: its transfers and listing are of this console alone.
    auto& client = console.on (uid).files();

    uploadExtensions = uploadExtensionsOf (uid);
    watchTransfers (uid);

    consoleConnections.emplace_back (client.progress.changed.connect ([this, uid] (float p) { onTaskProgress (uid, p); }));
    consoleConnections.emplace_back (client.taskStarted.connect ([this] (const QuenlorSFTPClient::Task& t) { onTaskStarted (t); }));
    consoleConnections.emplace_back (client.mediaError.connect ([this] (const juce::String& why) { showError (why); }));
    consoleConnections.emplace_back (client.folderChanged.connect ([this] { rebuildFileList(); }));

    setEditable (current.showFileEditable.get());
    rebuildFileList();

    // Transfers asked of the console left behind go on there: the user sees that they do,
    // and hears here of any that fails.
    if (const auto stillRunning = getTransfersUnderWay (left); left.isDevice() && left != uid && stillRunning > 0)
    {
        progressOverlay->message.set (juce::String ((int) stillRunning) + juce::translate (stillRunning == 1 ? " transfer to " : " transfers to ")
                                      + consoleName (console, left)
                                      + juce::translate (" still running. It finishes there; a failure is shown here."));
        progressOverlay->finished.set (true);
        progressOverlay->shown.set (true);
    }
}

std::vector<juce::String> MediaLibraryPanel::uploadExtensionsOf (DeviceUID uid) const
{
    std::vector<juce::String> extensions;

    for (const auto* list : { &getVideoFileExtensions(), &getImageFileExtensions() })
        extensions.insert (extensions.end(), list->begin(), list->end());

    for (const auto& extension : console.on (uid).files().getReadableAudioExtensions())
        extensions.push_back (extension);

    return extensions;
}

size_t MediaLibraryPanel::getTransfersUnderWay (DeviceUID uid) const
{
    const auto found = transfers.find (uid);
    return found != transfers.end() && console.on (uid).isHeld() ? found->second.tasks.size() : 0;
}

void MediaLibraryPanel::watchTransfers (DeviceUID uid)
{
    auto& watched = transfers[uid];

    if (! watched.connections.empty())
        return;

    auto& client = console.on (uid).files();
    watched.connections.emplace_back (client.taskSucceeded.connect ([this, uid] (const QuenlorSFTPClient::Task& t) { onTaskEnded (uid, t, true); }));
    watched.connections.emplace_back (client.taskFailed.connect ([this, uid] (const QuenlorSFTPClient::Task& t) { onTaskEnded (uid, t, false); }));
}

void MediaLibraryPanel::queueOwn (DeviceUID uid, const std::function<void (QuenlorSFTPClient&)>& request)
{
    auto& client = console.on (uid).files();
    const auto ids = client.recordQueued ([&] { request (client); });

    if (ids.empty())
        return;

    watchTransfers (uid);
    auto& own = transfers[uid].tasks;
    own.insert (own.end(), ids.begin(), ids.end());
}

void MediaLibraryPanel::onTaskEnded (DeviceUID uid, const QuenlorSFTPClient::Task& task, bool succeeded)
{
    auto& own = transfers[uid].tasks;
    const auto found = std::find (own.begin(), own.end(), task.id);
    const bool isOwn = found != own.end();

    if (isOwn)
        own.erase (found);

    const bool followed = uid == shownConsole;

    if (followed && succeeded)
    {
        if (const auto done = describeDone (task); isOwn && done.isNotEmpty() && progressOverlay->shown.get() && ! progressOverlay->finished.get())
        {
            progressOverlay->message.set (done);
            progressOverlay->progress.set (task.type == QuenlorSFTPClient::remove ? -1.0f : 1.0f);
        }

        onTaskFinished();
        return;
    }

    if (succeeded)
        return;

    // The overlay showed what has now failed, whoever asked for it; the page that asked
    // tells why.
    if (followed && ! progressOverlay->finished.get())
        progressOverlay->shown.set (false);

    if (! isOwn)
        return;

    const auto reason = task.failure;
    const auto why = reason.isNotEmpty() ? reason : juce::translate ("the transfer failed");
    showFailure (describeTask (task) + (followed ? juce::String() : juce::translate (" to ") + consoleName (console, uid))
                 + juce::translate (" failed: ") + why);
}

void MediaLibraryPanel::showFailure (const juce::String& message)
{
    // A failure empties the console's queue and each dropped task fails after it: one
    // dialogue lists them all.
    const bool adding = dialogues.isVisible() && shownFailures.isNotEmpty() && dialogues.getMessage().getText() == shownFailures;
    shownFailures = adding ? shownFailures + "\n" + message : message;
    showError (shownFailures);
}

void MediaLibraryPanel::setEditable (bool editable)
{
    for (auto& [key, row] : rows)
        row->editable.set (editable);

    filterPanel->setVisible (editable);
    addMediaButton.setVisible (editable);
}

void MediaLibraryPanel::rebuildFileList()
{
    const auto uid = console.key();

    if (! uid.isDevice())
        return;

    const auto& client = console.on (uid).files();
    const auto& model = current;
    const auto scrolled = viewport.getViewPositionY();
    const auto metaData = model.mediaMetaData.get();

    // The files the list shows, by key: the first rows in the list's order when there are
    // more. Each step is one pass or one look-up per file, so a long listing costs its length.
    std::vector<std::pair<juce::String, const QuenlorSFTPClient::Item*>> media;
    media.reserve (client.items.size());

    for (const auto& entry : client.items)
        if (holdsIgnoringCase (allExtensions, entry.extension))
            media.emplace_back (juce::String(), &entry);

    const auto listed = media.size();

    if (media.size() > maxRows)
    {
        for (auto& [lower, entry] : media)
            lower = (entry->name + entry->extension).toLowerCase();

        std::nth_element (media.begin(), media.begin() + (std::ptrdiff_t) maxRows, media.end(),
                          [] (const auto& a, const auto& b) { return a.first.compare (b.first) < 0; });
        media.resize (maxRows);
    }

    std::unordered_map<juce::String, const QuenlorSFTPClient::Item*> wanted;
    wanted.reserve (media.size());

    for (const auto& [lower, entry] : media)
        wanted.emplace (entry->name + entry->extension, entry);

    for (auto it = rows.begin(); it != rows.end();)
    {
        const auto found = wanted.find (it->first);

        if (found == wanted.end() || ! (*found->second == it->second->item.get()))
        {
            listHolder.removeChildComponent (it->second.get());
            it = rows.erase (it);
        }
        else
        {
            ++it;
        }
    }

    for (const auto& [lower, item] : media)
    {
        const auto& entry = *item;
        const auto key = entry.name + entry.extension;
        auto& row = rows[key];

        if (row == nullptr)
        {
            row = std::make_unique<FileComponent>();
            row->editable.set (model.showFileEditable.get());
            row->deleteRequested.connect ([this, entry] { confirmDelete (entry); });
            listHolder.addAndMakeVisible (*row);
        }

        row->item.set (entry);

        if (const auto details = metaData.find (key); details != metaData.end())
            row->mediaInfo.set (details->second);
    }

    const auto notShown = (listed - media.size()) + (size_t) juce::jmax (0, client.itemsLeftOut);
    notShownNote.setText (notShown == 0 ? juce::String()
                                        : juce::String ((int) media.size()) + juce::translate (" files are shown; ") + juce::String ((juce::int64) notShown)
                                              + juce::translate (" more on the card are not."),
                          juce::dontSendNotification);
    notShownNote.setVisible (notShown > 0);

    applyFilter();
    viewport.setViewPosition (0, scrolled);
}

void MediaLibraryPanel::applyFilter()
{
    auto selection = filterPanel->selectedExtensions.get();

    if (selection.empty())
        selection = allExtensions;

    const auto search = filterPanel->searchText.get();

    for (auto& [key, row] : rows)
    {
        const auto& item = row->item.get();
        row->setVisible (holdsIgnoringCase (selection, item.extension) && (search.isEmpty() || item.name.containsIgnoreCase (search)));
    }

    resized();
}

std::vector<juce::String> MediaLibraryPanel::sortedKeys() const
{
    // Each key lower-cased once, not at every comparison.
    std::vector<std::pair<juce::String, juce::String>> lowered;
    lowered.reserve (rows.size());

    for (const auto& [key, row] : rows)
        lowered.emplace_back (key.toLowerCase(), key);

    std::stable_sort (lowered.begin(), lowered.end(), [] (const auto& a, const auto& b) { return a.first.compare (b.first) < 0; });

    std::vector<juce::String> keys;
    keys.reserve (lowered.size());

    for (auto& [lower, key] : lowered)
        keys.push_back (std::move (key));

    return keys;
}

std::vector<MediaLibraryPanel::FileComponent*> MediaLibraryPanel::getVisibleRows() const
{
    std::vector<FileComponent*> shown;

    for (const auto& key : sortedKeys())
        if (auto* row = rows.at (key).get(); row->isVisible())
            shown.push_back (row);

    return shown;
}

void MediaLibraryPanel::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds();

    if (libraryIcon != nullptr)
        libraryIcon->drawWithin (g, juce::Rectangle<int> (28, 47, 24, 15).getIntersection (area).toFloat(), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (makeVideoFont (18.0f));
    g.drawText (juce::translate ("MEDIA LIBRARY"), juce::Rectangle<int> (65, 27, getWidth() - 65, 55).getIntersection (area),
                juce::Justification::centredLeft, true);

    g.setColour (juce::Colours::black);
    g.fillRect (juce::Rectangle<int> (0, 99, getWidth(), juce::jmin (getHeight() - 99, 594)).getIntersection (area));
}

void MediaLibraryPanel::resized()
{
    const auto cw = juce::jmax (getWidth() - 18, 0);
    auto rest = getLocalBounds().withTrimmedTop (juce::jmin (getHeight(), 99)).withTrimmedBottom (9);

    rest.removeFromTop (9);
    storageIndicator->setBounds (rest.removeFromTop (38).withX (9).withWidth (cw));
    rest.removeFromTop (8);
    filterPanel->setBounds (rest.removeFromTop (54).withX (9).withWidth (cw));

    rest.removeFromBottom (29);
    addMediaButton.setBounds (rest.removeFromBottom (30).withX (9).withWidth (cw));
    rest.removeFromBottom (10);
    rest.removeFromTop (8);
    viewport.setBounds (rest.withX (9).withWidth (cw + 10));

    const auto list = viewport.getBounds(), button = addMediaButton.getBounds();
    progressOverlay->setBounds (list.isEmpty() ? button : button.isEmpty() ? list
                                                                           : list.getUnion (button));

    auto y = 0;

    for (auto* row : getVisibleRows())
    {
        row->setBounds (0, y, 212, 58);
        y += 65;
    }

    if (notShownNote.isVisible())
    {
        notShownNote.setBounds (0, y, juce::jmax (cw, 0), 40);
        y += 40;
    }

    listHolder.setBounds (0, 0, cw + 5, y);
}

bool MediaLibraryPanel::isInterestedInFileDrag (const juce::StringArray& files)
{
    return std::any_of (files.begin(), files.end(),
                        [this] (const juce::String& path) { return holdsIgnoringCase (uploadExtensions, juce::File (path).getFileExtension()); });
}

void MediaLibraryPanel::filesDropped (const juce::StringArray& files, int, int)
{
    std::vector<juce::File> dropped;

    for (const auto& path : files)
        if (juce::File::isAbsolutePath (path))
            dropped.emplace_back (path);

    uploadFilesTo (console.key(), dropped);
}

void MediaLibraryPanel::addMedia()
{
    const auto uid = console.key();

    if (! uid.isDevice())
        return;

    juce::String patterns;

    for (const auto& extension : uploadExtensionsOf (uid))
        patterns << "*" << extension << ";";

    const juce::File last (juce::File::isAbsolutePath (lastMediaFolder.get()) ? lastMediaFolder.get() : juce::String());
    const auto start = last != juce::File() && last.exists() ? last : juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    // The chooser belongs to the console followed now: its answer goes there, whatever is
    // followed by then, or nowhere when that console has gone.
    juce::WeakReference<MediaLibraryPanel> weak (this);
    chooser = FileChoosers::open ({ juce::translate ("Please select a file"), start, patterns, false },
                                  [weak, uid, name = consoleName (console, uid)] (const juce::File& chosen) {
                                      if (weak == nullptr || chosen == juce::File())
                                          return;

                                      weak->lastMediaFolder.set (chosen.getParentDirectory().getFullPathName());

                                      if (! weak->console.on (uid).isHeld())
                                      {
                                          weak->showError (name + juce::translate (" is no longer connected: ") + chosen.getFileName()
                                                           + juce::translate (" was not uploaded."));
                                          return;
                                      }

                                      weak->uploadFilesTo (uid, { chosen });
                                  });
}

void MediaLibraryPanel::uploadFiles (const std::vector<juce::File>& files)
{
    uploadFilesTo (console.key(), files);
}

void MediaLibraryPanel::uploadFilesTo (DeviceUID uid, const std::vector<juce::File>& files)
{
    if (! uid.isDevice() || ! console.on (uid).isHeld())
        return;

    const auto extensions = uploadExtensionsOf (uid);
    std::vector<juce::File> accepted;
    std::uint64_t sum = 0;

    for (const auto& file : files)
    {
        if (! holdsIgnoringCase (extensions, file.getFileExtension()))
            continue;

        accepted.push_back (file);
        sum += (std::uint64_t) juce::jmax ((juce::int64) 0, file.getSize());
    }

    if (accepted.empty())
        return;

    const auto& storage = console.on (uid).info().mediaStorage;
    const auto total = storage.totalBytes.get(), used = storage.usedBytes.get();
    // More used than total (a card reporting oddly) leaves no room rather than wrapping.
    const auto free = used >= total ? std::uint64_t (0) : total - used;

    if (sum > free)
    {
        showError ("Not enough space in " + getMediaStorageLabel (console, uid));
        return;
    }

    for (const auto& file : accepted)
        queueOwn (uid, [&file] (QuenlorSFTPClient& client) { client.queueMediaUpload (file); });
}

void MediaLibraryPanel::onTaskStarted (const QuenlorSFTPClient::Task& task)
{
    juce::String title;

    switch (task.type)
    {
        case QuenlorSFTPClient::download: title = juce::translate ("Downloading "); break;
        case QuenlorSFTPClient::upload: title = juce::translate ("Uploading "); break;
        case QuenlorSFTPClient::remove: title = juce::translate ("Deleting"); break;
        case QuenlorSFTPClient::convertAudio: title = juce::translate ("Converting "); break;
        default: return;
    }

    if (task.type != QuenlorSFTPClient::remove)
        title += task.firstPath.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);

    progressOverlay->finished.set (false);
    progressOverlay->progress.set (task.type == QuenlorSFTPClient::remove ? -1.0f : 0.0f);
    progressOverlay->message.set (title);
    progressOverlay->shown.set (true);
}

void MediaLibraryPanel::onTaskProgress (DeviceUID uid, float value)
{
    // Hidden, or showing a notice: the transfer under way takes the overlay.
    if (! progressOverlay->shown.get() || progressOverlay->finished.get())
        onTaskStarted (console.on (uid).files().currentTask);

    progressOverlay->progress.set (value);
}

void MediaLibraryPanel::onTaskFinished()
{
    juce::WeakReference<MediaLibraryPanel> weak (this);
    callAfterDelay (2000, [weak] {
        // A notice waits for its CLOSE.
        if (weak != nullptr && ! weak->progressOverlay->finished.get())
            weak->progressOverlay->shown.set (false);
    });
}

void MediaLibraryPanel::showError (const juce::String& message)
{
    progressOverlay->shown.set (false);
    dialogues.showDialogue (
        message, {}, juce::translate ("CLOSE").toUpperCase(), [] {}, [] {}, juce::Colour (0xff1fef81),
        juce::Colour (0xffff0055), nullptr, 0, 0);
}

bool MediaLibraryPanel::isUsedByActiveShow (const juce::String& fileName) const
{
    const auto& model = current;

    for (const auto& scene : model.scenes)
        for (const auto& layer : scene.layers)
            if (layer.index.get() != -1 && namesFile (layer.source.get(), fileName))
                return true;

    // A slot may hold the file's path on the console: its last part names the file.
    for (const auto& slot : model.mediaFiles)
        if (const auto path = slot.filePath.get(); path == fileName || path.fromLastOccurrenceOf ("/", false, false) == fileName)
            return true;

    for (const auto& overlay : model.overlays)
        if (namesFile (overlay.source.get(), fileName))
            return true;

    for (const auto& input : model.videoInputs)
        if (namesFile (input.keyLayer.get(), fileName))
            return true;

    return false;
}

void MediaLibraryPanel::confirmDelete (QuenlorSFTPClient::Item item)
{
    const auto fileName = item.name + item.extension;
    const auto quoted = (fileName.startsWith ("'") ? "" : "'") + fileName + (fileName.endsWith ("'") ? "" : "'");
    const auto inUse = isUsedByActiveShow (fileName);

    const auto message = inUse ? quoted + "\nIS PART OF THE ACTIVE SHOW." : "ARE YOU SURE YOU WANT TO DELETE\n" + quoted + "?";
    juce::WeakReference<MediaLibraryPanel> weak (this);

    // The answer acts on the console the question was asked for, while the session holds it
    // and the panel exists, whatever is selected by then.
    dialogues.showDialogue (
        message, inUse ? "DELETE" : "CONTINUE", "CANCEL",
        [weak, item, device = console.key()] {
            if (weak != nullptr && device.isDevice() && weak->console.on (device).isHeld())
                weak->queueOwn (device, [&item] (QuenlorSFTPClient& client) { client.deleteFile (item); });
        },
        [] {}, juce::Colour (0xff1fef81), juce::Colour (0xffff0055), nullptr, 0, 0);
}
