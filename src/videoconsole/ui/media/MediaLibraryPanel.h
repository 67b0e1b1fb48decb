#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "core/sigslot/signal.hpp"
#include "devices/videoconsole/shows/QuenlorSFTPClient.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QuenlorInfo;
class VLZephanDialogues;
class VLZProgressOverlay;

namespace FileChoosers
{
    class Handle;
}

/** The media library of the scene builder: the files on the video console's media storage,
    narrowed by kind and a search text, uploaded from the computer (ADD MEDIA or a drop from
    the desktop), deleted after a check against the active show, and dragged onto the scene
    editor's drop areas. The storage's fill level sits on top, a progress overlay over the list
    while files move. Message thread. */
class MediaLibraryPanel : public juce::Component,
                          public juce::FileDragAndDropTarget
{
public:
    class uSDComponent;
    class FilterPanel;
    class FileComponent;

    /** The handle follows the key of the console the library shows (its owner's, whose
        current-console model the library binds to); lastMediaFolder is the application
        settings' lastQNMediaPath. */
    MediaLibraryPanel (const VideoConsoleHandle&, VLZephanDialogues&, Property<juce::String>& lastMediaFolder);
    ~MediaLibraryPanel() override;

    Property<bool> active { false };

    void paint (juce::Graphics&) override;
    void resized() override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Opens the chooser; what is chosen goes to the console followed now, or, when that
        console has gone by the answer, nowhere, and the user is told. */
    void addMedia();
    /** Uploads the files of a kind the followed console takes, when they fit in its free space. */
    void uploadFiles (const std::vector<juce::File>& files);
    /** The same for a given console, whatever is followed. */
    void uploadFilesTo (DeviceUID target, const std::vector<juce::File>& files);
    void confirmDelete (QuenlorSFTPClient::Item item);
    void showError (const juce::String& message);

    /** The delete question for a file: in use by the active show, or not. */
    bool isUsedByActiveShow (const juce::String& fileName) const;

    uSDComponent& getStorageIndicator() noexcept { return *storageIndicator; }
    FilterPanel& getFilterPanel() noexcept { return *filterPanel; }
    juce::TextButton& getAddMediaButton() noexcept { return addMediaButton; }
    VLZProgressOverlay& getProgressOverlay() noexcept { return *progressOverlay; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    /** The rows by file name, and those shown, in their order. */
    const std::map<juce::String, std::unique_ptr<FileComponent>>& getRows() const noexcept { return rows; }
    std::vector<FileComponent*> getVisibleRows() const;
    /** The most rows the list holds: a card may list tens of thousands of files. */
    static constexpr size_t maxRows = 1000;
    /** Under the rows when the listing holds more files than rows: how many were not shown. */
    juce::Label& getNotShownNote() noexcept { return notShownNote; }
    /** How many transfers this panel asked of a console are still queued or running. */
    size_t getTransfersUnderWay (DeviceUID target) const;

private:
    void setActive (bool);
    void onDeviceChanged (DeviceUID);
    /** Whether the panel shows the console the current model refers to now. */
    bool showsCurrent() const;
    void setEditable (bool);
    void rebuildFileList();
    void applyFilter();
    void onTaskStarted (const QuenlorSFTPClient::Task&);
    void onTaskProgress (DeviceUID, float);
    void onTaskFinished();
    /** Every task of a console that this panel or another page queued ends here. */
    void onTaskEnded (DeviceUID, const QuenlorSFTPClient::Task&, bool succeeded);
    /** Queues what request asks of a console and keeps its tasks as this panel's. */
    void queueOwn (DeviceUID, const std::function<void (QuenlorSFTPClient&)>& request);
    /** Hears the ends of a console's tasks, once. */
    void watchTransfers (DeviceUID);
    void showFailure (const juce::String& message);
    std::vector<juce::String> uploadExtensionsOf (DeviceUID) const;
    std::vector<juce::String> sortedKeys() const;

    /** The ids of the tasks this panel queued on one console and not yet ended, and the
        connections that hear their ends. */
    struct ConsoleTransfers
    {
        std::vector<std::uint64_t> tasks;
        std::vector<sigslot::scoped_connection> connections;
    };

    /** The owner's, following its key. */
    VideoConsoleHandle console;
    /** The owner's current-console model, bound once. */
    QuenlorInfo& current;
    VLZephanDialogues& dialogues;
    Property<juce::String>& lastMediaFolder;
    std::unique_ptr<juce::Drawable> libraryIcon;
    std::unique_ptr<uSDComponent> storageIndicator;
    std::unique_ptr<FilterPanel> filterPanel;
    juce::Viewport viewport;
    juce::Component listHolder;
    std::map<juce::String, std::unique_ptr<FileComponent>> rows;
    juce::Label notShownNote;
    juce::TextButton addMediaButton;
    std::unique_ptr<VLZProgressOverlay> progressOverlay;
    const std::vector<juce::String> allExtensions;
    std::vector<juce::String> uploadExtensions;
    std::unique_ptr<FileChoosers::Handle> chooser;
    std::map<DeviceUID, ConsoleTransfers> transfers;
    DeviceUID shownConsole = noDeviceUID;
    /** The failures the dialogue shows now, so that those coming together stand together. */
    juce::String shownFailures;
    std::vector<sigslot::scoped_connection> consoleConnections, modelConnections, ownConnections;
    sigslot::scoped_connection deviceConnection;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MediaLibraryPanel)
    JUCE_DECLARE_NON_COPYABLE (MediaLibraryPanel)
};
