#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"
#include "support/Snapshot.h"
#include "support/TempFolder.h"
#include "ui/toolkit/dialogs/FileChoosers.h"
#include "videoconsole/ui/kit/NameEditor.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/media/MediaFileComponent.h"
#include "videoconsole/ui/media/MediaFilterPanel.h"
#include "videoconsole/ui/media/MediaLibraryPanel.h"

#include <juce_graphics/juce_graphics.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace medialibrarypanel
{
    using Item = QuenlorSFTPClient::Item;

    struct Library
    {
        explicit Library (std::vector<Item> listing = { { "song", ".wav", {} }, { "notes", ".txt", {} }, { "Logo", ".PNG", {} }, { "clip", ".mp4", {} } })
        {
            s.start();

            for (const auto* address : { "127.0.0.2", "127.0.0.3" })
            {
                QuenlorDevices::Reply reply;
                reply.senderAddress = address;
                reply.text = peers::VideoConsoleDiscoveryPeer::replyXml (juce::String ("Media ") + address, juce::String ("MD-") + address, "1.2.3");
                reply.connectionType = QuenlorDevices::ethernet;
                s.session->getVideoConsoles().getDiscovery().applyReplies ({ reply });
            }

            model().showFileEditable = true;
            client().items = std::move (listing);
            panel = std::make_unique<MediaLibraryPanel> (VideoConsoleHandle (*s.session, sceneBuilderDevice), dialogues, lastFolder);
            panel->setSize (230, 800);
            sceneBuilderDevice = key;
            panel->active = true;
        }

        QuenlorInfo& model() { return s.session->getVideoConsoles().findQuenlorInfo (key); }
        QuenlorSFTPClient& client() { return s.session->getVideoConsoles().getDevice<QuenlorSFTPClient> (key); }

        juce::String shown() const
        {
            juce::StringArray names;

            for (auto* row : panel->getVisibleRows())
                names.add (row->item.get().name + row->item.get().extension + "@" + juce::String (row->getY()));

            return names.joinIntoString (" ");
        }

        juce::String dialogueText() { return dialogues.getMessage().getText(); }

        testsupport::SessionOnSimulatedBus s;
        const DeviceUID key { QuenlorDevices::parseIPv4 ("127.0.0.2"), DeviceKind::videoConsole };
        const DeviceUID other { QuenlorDevices::parseIPv4 ("127.0.0.3"), DeviceKind::videoConsole };
        Property<DeviceUID> sceneBuilderDevice { noDeviceUID };
        Property<juce::String> lastFolder;
        VLZephanDialogues dialogues;
        std::unique_ptr<MediaLibraryPanel> panel;
        testsupport::ScopedTempFolder local;
    };

    juce::File pictureOfSize (const juce::File& f, juce::int64 bytes)
    {
        juce::Image image (juce::Image::RGB, 16, 9, true);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);

        while ((juce::int64) out.getDataSize() < bytes)
            out.writeByte (0);

        f.replaceWithData (out.getData(), out.getDataSize());
        return f;
    }
}

using medialibrarypanel::Library;
using medialibrarypanel::pictureOfSize;

TEST (MediaLibraryPanel, ListsConsoleMediaSortedWithoutRegardToCaseAndFilters)
{
    Library l;
    EXPECT_EQ (l.shown(), "clip.mp4@0 Logo.PNG@65 song.wav@130");

    auto& filter = l.panel->getFilterPanel();
    filter.menuResult (MediaLibraryPanel::FilterPanel::graphics);
    EXPECT_EQ (l.shown(), "Logo.PNG@0");
    filter.menuResult (MediaLibraryPanel::FilterPanel::graphics);

    l.client().items = { { "intro", ".mp4", {} }, { "Print", ".png", {} }, { "song", ".wav", {} } };
    l.client().folderChanged();
    filter.searchText = "INT";
    EXPECT_EQ (l.shown(), "intro.mp4@0 Print.png@65");
    filter.searchText = "";

    // A thumbnail arriving gives its file a new row and keeps the scroll position.
    l.panel->setSize (230, 420);
    auto& viewport = l.panel->getViewport();
    viewport.setViewPosition (0, 40);
    const auto scrolled = viewport.getViewPositionY();
    l.client().items[1].thumbnail = std::make_shared<juce::Image> (juce::Image::RGB, 8, 8, true);
    l.client().folderChanged();
    EXPECT_EQ (l.panel->getRows().at ("Print.png")->item.get().thumbnail, l.client().items[1].thumbnail);
    EXPECT_TRUE (l.panel->getRows().at ("Print.png")->getThumbnailView().isVisible());
    EXPECT_EQ (viewport.getViewPositionY(), scrolled);

    // Another console rebuilds from its own listing; no console empties the list.
    l.s.session->getVideoConsoles().getDevice<QuenlorSFTPClient> (l.other).items = { { "other", ".jpg", {} } };
    l.panel->getProgressOverlay().shown = true;
    l.sceneBuilderDevice = l.other;
    EXPECT_EQ (l.shown(), "other.jpg@0");
    EXPECT_FALSE (l.panel->getProgressOverlay().shown.get());
    l.sceneBuilderDevice = noDeviceUID;
    EXPECT_TRUE (l.panel->getRows().empty());
}

TEST (MediaLibraryPanel, UploadsOnlyWhatTheConsoleTakesAndFitsInItsFreeSpace)
{
    const struct
    {
        const char* what;
        int boardModel;
        const char* name;
        std::uint64_t total, used;
        juce::int64 size;
        const char* error;
    } rows[] = {
        { "micro SD full", 0, "", 1000000, 990000, 20000, "Not enough space in MICRO SD" },
        { "internal storage full", 3, "", 1000000, 990000, 20000, "Not enough space in MEDIA STORAGE" },
        { "named storage full", 3, "Card A", 1000000, 990000, 20000, "Not enough space in Card A" },
        { "exactly the free space", 0, "", 1000000, 990000, 10000, "" },
        { "more used than total", 0, "", 1000000, 1000001, 100, "Not enough space in MICRO SD" },
    };

    Library l;

    for (const auto& row : rows)
    {
        l.sceneBuilderDevice = noDeviceUID;
        l.s.session->findSessionInfo (l.key).video.boardModel = (QuenlorBoardConfig::Model) row.boardModel;
        l.sceneBuilderDevice = l.key;
        l.dialogues.showDialogue (
            {}, {}, {}, [] {}, [] {}, {}, {}, nullptr, 0, 0);
        const auto queued = l.client().getQueuedTasks().size();
        auto& storage = l.model().mediaStorage;
        storage.name = row.name;
        storage.totalBytes = row.total;
        storage.usedBytes = row.used;
        storage.present = true;

        const auto picture = pictureOfSize (l.local.folder.getChildFile ("b.MP4.png"), row.size);
        l.panel->uploadFiles ({ picture });

        if (juce::String (row.error).isEmpty())
        {
            EXPECT_EQ (l.client().getQueuedTasks().size(), queued + 1) << row.what;
            EXPECT_FALSE (l.dialogueText().startsWith ("Not enough space")) << row.what;
        }
        else
        {
            EXPECT_EQ (l.dialogueText(), row.error) << row.what;
            EXPECT_EQ (l.client().getQueuedTasks().size(), queued) << row.what;
        }
    }
}

TEST (MediaLibraryPanel, ChoosesAndDropsFilesOfUploadableKindsOnly)
{
    Library l;
    auto& storage = l.model().mediaStorage;
    storage.totalBytes = 1000000000;
    storage.present = true;

    const auto mov = l.local.folder.getChildFile ("a.mov");
    mov.replaceWithText ("movie");
    const auto folder = l.local.folder.getChildFile ("my.folder");
    folder.createDirectory();
    const auto png = pictureOfSize (l.local.folder.getChildFile ("b.png"), 0);

    EXPECT_FALSE (l.panel->isInterestedInFileDrag ({ mov.getFullPathName() }));
    EXPECT_FALSE (l.panel->isInterestedInFileDrag ({ folder.getChildFile ("file").getFullPathName() }));
    EXPECT_TRUE (l.panel->isInterestedInFileDrag ({ mov.getFullPathName(), png.getFullPathName() }));

    l.panel->filesDropped ({ mov.getFullPathName(), png.getFullPathName() }, 0, 0);
    ASSERT_EQ (l.client().getQueuedTasks().size(), 1u);
    EXPECT_EQ (l.client().getQueuedTasks()[0].firstPath, png.getFullPathName());

    // ADD MEDIA: the chooser opens in the folder of the file chosen last.
    std::vector<FileChoosers::Request> asked;
    juce::File answer = mov;
    const auto previous = FileChoosers::setPresenter ([&] (const FileChoosers::Request& r, FileChoosers::Result result) {
        asked.push_back (r);
        result (answer);
    });

    l.panel->addMedia();
    EXPECT_EQ (l.client().getQueuedTasks().size(), 1u) << "a.mov is not a kind the console takes";
    EXPECT_EQ (l.lastFolder.get(), l.local.folder.getFullPathName());
    answer = juce::File();
    l.panel->addMedia();
    FileChoosers::setPresenter (previous);

    ASSERT_EQ (asked.size(), 2u);
    EXPECT_EQ (asked[1].initialLocation, l.local.folder);
    EXPECT_TRUE (asked[0].patterns.startsWith ("*.mp4;*.png;")) << asked[0].patterns;
    EXPECT_EQ (l.lastFolder.get(), l.local.folder.getFullPathName()) << "cancelling keeps the setting";

    // Refused by the client: its reason with CLOSE.
    const auto broken = l.local.folder.getChildFile ("broken.png");
    broken.replaceWithText ("not a picture");
    l.panel->uploadFiles ({ broken });
    EXPECT_EQ (l.dialogueText(), "Invalid image");
    EXPECT_FALSE (l.dialogues.getFirstButton().isVisible());
    EXPECT_EQ (l.dialogues.getSecondButton().getButtonText(), "CLOSE");
}

TEST (MediaLibraryPanel, ADeletionAnsweredAfterTheSelectionMovedActsOnTheConsoleItWasAskedFor)
{
    Library l;
    auto& otherClient = l.s.session->getVideoConsoles().getDevice<QuenlorSFTPClient> (l.other);
    otherClient.items = { { "clip", ".mp4", {} } };

    // Asked for the first console, answered once the second is shown: the first loses the
    // file, the second keeps its own file of the same name.
    l.panel->confirmDelete ({ "clip", ".mp4", {} });
    l.sceneBuilderDevice = l.other;
    l.dialogues.getFirstButton().triggerClick();
    testsupport::drainMessageLoop();
    ASSERT_EQ (l.client().getQueuedTasks().size(), 1u);
    EXPECT_EQ (l.client().getQueuedTasks()[0].type, QuenlorSFTPClient::remove);
    EXPECT_TRUE (otherClient.getQueuedTasks().empty());

    // Asked for a console that has left by the answer: nothing is deleted anywhere.
    l.panel->confirmDelete ({ "clip", ".mp4", {} });
    l.s.session->getVideoConsoles().getDiscovery().applyLiveHosts ({ "127.0.0.2" });
    ASSERT_EQ (l.s.session->findHeldSessionInfo (l.other), nullptr);
    l.dialogues.getFirstButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (l.s.session->getVideoConsoles().getDevice<QuenlorSFTPClient> (l.other).getQueuedTasks().empty());
    EXPECT_EQ (l.client().getQueuedTasks().size(), 1u);
}

TEST (MediaLibraryPanel, DeletionAsksAccordingToTheActiveShow)
{
    Library l ({ { "intro", ".mp4", {} }, { "logo", ".png", {} }, { "Intro", ".MP4", {} } });
    auto& layer = l.model().scenes[1].layers[2];
    layer.index = 2;
    layer.source = MultiLayerSource (3, 0, "/media/intro.mp4");
    l.model().scenes[0].layers[0].source = MultiLayerSource (3, 0, "logo.png");   // an unused layer
    l.model().mediaFiles[0].filePath = "Intro.mp4";

    l.panel->confirmDelete ({ "intro", ".mp4", {} });
    EXPECT_EQ (l.dialogueText(), "'intro.mp4'\nIS PART OF THE ACTIVE SHOW.");
    EXPECT_EQ (l.dialogues.getFirstButton().getButtonText(), "DELETE");

    l.panel->confirmDelete ({ "logo", ".png", {} });
    EXPECT_EQ (l.dialogueText(), "ARE YOU SURE YOU WANT TO DELETE\n'logo.png'?");
    EXPECT_EQ (l.dialogues.getFirstButton().getButtonText(), "CONTINUE");

    EXPECT_FALSE (l.panel->isUsedByActiveShow ("Intro.MP4"));
    l.model().videoInputs[4].keyLayer = MultiLayerSource (3, 0, "C:\\shows\\logo.png");
    EXPECT_TRUE (l.panel->isUsedByActiveShow ("logo.png"));

    l.dialogues.getSecondButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (l.client().getQueuedTasks().empty()) << "CANCEL deletes nothing";

    l.panel->confirmDelete ({ "logo", ".png", {} });
    l.dialogues.getFirstButton().triggerClick();
    testsupport::drainMessageLoop();
    ASSERT_EQ (l.client().getQueuedTasks().size(), 1u);
    EXPECT_EQ (l.client().getQueuedTasks()[0].type, QuenlorSFTPClient::remove);
    EXPECT_TRUE (l.client().getQueuedTasks()[0].firstPath.endsWith ("/logo.png"));

    l.model().showFileEditable = false;
    EXPECT_FALSE (l.panel->getAddMediaButton().isVisible());
    EXPECT_FALSE (l.panel->getFilterPanel().isVisible());
    EXPECT_FALSE (l.panel->getRows().at ("logo.png")->editable.get());
}

TEST (MediaLibraryPanel, TransferFeedbackOnTheOverlay)
{
    Library l;
    auto& overlay = l.panel->getProgressOverlay();

    l.client().taskStarted (QuenlorSFTPClient::Task { "C:\\clips\\intro.mp4", "/x/intro.tmp", QuenlorSFTPClient::upload });
    EXPECT_TRUE (overlay.shown.get());
    EXPECT_EQ (overlay.message.get(), "Uploading intro.mp4");
    EXPECT_EQ (overlay.progress.get(), 0.0f);

    l.client().taskStarted (QuenlorSFTPClient::Task { "/x/a.png", "/x/", QuenlorSFTPClient::remove });
    EXPECT_EQ (overlay.message.get(), "Deleting");
    EXPECT_EQ (overlay.progress.get(), -1.0f);

    l.client().taskStarted (QuenlorSFTPClient::Task { "/x/a.png", "/x/b.png", QuenlorSFTPClient::rename });
    EXPECT_EQ (overlay.message.get(), "Deleting");

    l.client().taskSucceeded (QuenlorSFTPClient::Task { "/x/a.png", "/x/", QuenlorSFTPClient::remove });
    EXPECT_TRUE (overlay.shown.get());
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! overlay.shown.get(); }, std::chrono::milliseconds (30000)));

    l.client().taskSucceeded (QuenlorSFTPClient::Task {});
    l.panel.reset();
    testsupport::runMessageLoopUntil ([] { return false; }, std::chrono::milliseconds (2200));
}

TEST (MediaLibraryPanel, RendersTheLibraryItsStorageStatesOverlayAndDialogue)
{
    Library l ({ { "clip", ".mp4", std::make_shared<juce::Image> (juce::Image::RGB, 160, 90, true) },
                 { "Logo", ".PNG", {} },
                 { "song", ".wav", {} } });
    l.client().items[0].thumbnail->clear ({ 0, 0, 160, 90 }, juce::Colour (0xff3060a0));
    l.client().folderChanged();

    auto& storage = l.model().mediaStorage;
    storage.totalBytes = 32 * (1ull << 30);
    storage.usedBytes = 29 * (1ull << 30) + (1ull << 29);
    l.sceneBuilderDevice = l.key;
    storage.present = true;
    l.panel->getFilterPanel().menuResult (MediaLibraryPanel::FilterPanel::videos);
    l.panel->getFilterPanel().menuResult (MediaLibraryPanel::FilterPanel::graphics);
    l.panel->getFilterPanel().menuResult (MediaLibraryPanel::FilterPanel::sounds);

    EXPECT_TRUE (testsupport::renderOverBackground (*l.panel, "media-library-full.png", juce::Colour (0xff141414)).existsAsFile());

    storage.usedBytes = 28 * (1ull << 30);
    EXPECT_TRUE (testsupport::renderOverBackground (*l.panel, "media-library-storage-below.png", juce::Colour (0xff141414)).existsAsFile());
    storage.present = false;
    EXPECT_TRUE (testsupport::renderOverBackground (*l.panel, "media-library-no-card.png", juce::Colour (0xff141414)).existsAsFile());

    l.client().taskStarted (QuenlorSFTPClient::Task { "/home/u/b.MP4", "/x/b.tmp", QuenlorSFTPClient::upload });
    l.client().progress = 0.4f;
    EXPECT_TRUE (testsupport::renderOverBackground (*l.panel, "media-library-overlay.png", juce::Colour (0xff141414)).existsAsFile());

    l.dialogues.setSize (420, 200);
    l.panel->confirmDelete ({ "Logo", ".PNG", {} });
    l.dialogues.setSize (420, juce::jmax (183, l.dialogues.height.get()));
    EXPECT_TRUE (testsupport::renderOverBackground (l.dialogues, "media-library-delete.png", juce::Colour (0xff141414)).existsAsFile());
}

TEST (MediaLibraryPanel, FilesThatAreNotReadableMediaAreRefusedWithTheirReason)
{
    Library l;
    auto& storage = l.model().mediaStorage;
    storage.totalBytes = 1000000000;
    storage.present = true;

    const auto folder = l.local.folder.getChildFile ("clips.mp4");
    folder.createDirectory();
    const auto device = l.local.folder.getChildFile ("zero.png");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (device, true));
    const auto pipe = l.local.folder.getChildFile ("pipe.wav");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto gone = l.local.folder.getChildFile ("gone.png");
    ASSERT_TRUE (l.local.folder.getChildFile ("missing.png").createSymbolicLink (gone, true));

    for (const auto& file : { folder, device, pipe, gone })
    {
        l.dialogues.showDialogue (
            {}, {}, {}, [] {}, [] {}, {}, {}, nullptr, 0, 0);
        l.panel->filesDropped ({ file.getFullPathName() }, 0, 0);
        EXPECT_EQ (l.dialogueText(), "File error " + file.getFileName()) << file.getFileName();
        EXPECT_EQ (l.client().getTaskCount(), 0) << file.getFileName();
    }
}

TEST (MediaLibraryPanel, OddServedNamesFitTheirRowAndDeleteOnlyThemselves)
{
    const auto longName = juce::String::repeatedString ("n", 996);
    const auto controlName = juce::String ("tab") + juce::String::charToString ('\t') + "bell" + juce::String::charToString (7);
    Library l ({ { longName, ".png", {} }, { controlName, ".mp4", {} }, { "n", ".png", {} } });

    for (const auto& key : { longName + ".png", controlName + ".mp4" })
    {
        auto& row = *l.panel->getRows().at (key);
        EXPECT_TRUE (row.getLocalBounds().contains (row.getNameDisplay().getBounds()));
        l.panel->confirmDelete (row.item.get());
        l.dialogues.getFirstButton().triggerClick();
        testsupport::drainMessageLoop();
    }

    const auto tasks = l.client().getQueuedTasks();
    ASSERT_EQ (tasks.size(), 2u);
    EXPECT_EQ (tasks[0].firstPath.fromLastOccurrenceOf ("/", false, false), longName + ".png");
    EXPECT_EQ (tasks[1].firstPath.fromLastOccurrenceOf ("/", false, false), controlName + ".mp4");
    EXPECT_TRUE (testsupport::renderOverBackground (*l.panel, "media-library-odd-names.png", juce::Colour (0xff141414)).existsAsFile());
}

TEST (MediaLibraryPanel, ChosenFilesGoToTheConsoleTheChooserWasOpenedForOrTheUserIsToldItHasGone)
{
    Library l;
    auto& otherClient = l.s.session->getVideoConsoles().getDevice<QuenlorSFTPClient> (l.other);

    for (auto* model : { &l.model(), &l.s.session->getVideoConsoles().findQuenlorInfo (l.other) })
    {
        model->mediaStorage.totalBytes = 1000000000;
        model->mediaStorage.present = true;
    }

    const auto png = pictureOfSize (l.local.folder.getChildFile ("b.png"), 0);
    std::vector<FileChoosers::Result> pending;
    const auto previous = FileChoosers::setPresenter ([&] (const FileChoosers::Request&, FileChoosers::Result result) { pending.push_back (std::move (result)); });

    // Opened on the first console, answered once the second is followed: the first gets it.
    l.panel->addMedia();
    l.sceneBuilderDevice = l.other;
    ASSERT_EQ (pending.size(), 1u);
    pending[0](png);
    ASSERT_EQ (l.client().getQueuedTasks().size(), 1u);
    EXPECT_EQ (l.client().getQueuedTasks()[0].firstPath, png.getFullPathName());
    EXPECT_TRUE (otherClient.getQueuedTasks().empty());

    // Dropped files go to the console followed when they are dropped.
    l.panel->filesDropped ({ png.getFullPathName() }, 0, 0);
    EXPECT_EQ (otherClient.getQueuedTasks().size(), 1u);
    EXPECT_EQ (l.client().getQueuedTasks().size(), 1u);

    // Opened on the second console, which leaves before the answer: nothing goes anywhere,
    // and the user is told.
    l.panel->addMedia();
    ASSERT_EQ (pending.size(), 2u);
    l.sceneBuilderDevice = l.key;
    l.s.session->getVideoConsoles().getDiscovery().applyLiveHosts ({ "127.0.0.2" });
    ASSERT_EQ (l.s.session->findHeldSessionInfo (l.other), nullptr);
    pending[1](png);
    FileChoosers::setPresenter (previous);

    EXPECT_EQ (l.client().getQueuedTasks().size(), 1u);
    EXPECT_TRUE (l.s.session->getVideoConsoles().getDevice<QuenlorSFTPClient> (l.other).getQueuedTasks().empty());
    EXPECT_TRUE (l.dialogues.isVisible());
    EXPECT_EQ (l.dialogueText(), "Media 127.0.0.3 is no longer connected: b.png was not uploaded.");
}

TEST (MediaLibraryPanel, AListingOfMoreFilesThanRowsShowsTheFirstAndSaysHowManyMore)
{
    std::vector<QuenlorSFTPClient::Item> listing;

    // Listed in reverse: the rows are the first in the list's own order.
    for (int i = 1499; i >= 0; --i)
        listing.push_back ({ "clip " + juce::String (i).paddedLeft ('0', 4), ".mp4", {} });

    listing.push_back ({ "notes", ".txt", {} });
    Library l (listing);
    l.client().itemsLeftOut = 7;
    l.client().folderChanged();

    EXPECT_EQ (l.panel->getRows().size(), MediaLibraryPanel::maxRows);
    const auto shown = l.panel->getVisibleRows();
    ASSERT_EQ (shown.size(), MediaLibraryPanel::maxRows);
    EXPECT_EQ (shown.front()->item.get().name, "clip 0000");
    EXPECT_EQ (shown.back()->item.get().name, "clip 0999");

    auto& note = l.panel->getNotShownNote();
    EXPECT_TRUE (note.isVisible());
    EXPECT_EQ (note.getText(), "1000 files are shown; 507 more on the card are not.");
    EXPECT_EQ (note.getY(), shown.back()->getBottom() + 7) << "under the last row";

    // Fewer files: every one has its row and the note goes.
    l.client().items.resize (10);
    l.client().itemsLeftOut = 0;
    l.client().folderChanged();
    EXPECT_EQ (l.panel->getRows().size(), 10u);
    EXPECT_FALSE (note.isVisible());
}
