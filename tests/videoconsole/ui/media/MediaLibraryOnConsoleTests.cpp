#include "engine/session/VideoConsoleHandle.h"
#include "support/Snapshot.h"
#include "support/VideoConsoleOnSshd.h"
#include "ui/toolkit/dialogs/FileChoosers.h"
#include "videoconsole/ui/kit/NameEditor.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/media/MediaFileComponent.h"
#include "videoconsole/ui/media/MediaFilterPanel.h"
#include "videoconsole/ui/media/MediaLibraryPanel.h"

#include <juce_graphics/juce_graphics.h>
#include <gtest/gtest.h>

namespace medialibraryonconsole
{
    using Item = QuenlorSFTPClient::Item;

    juce::MemoryBlock pngBytes (int width, int height, juce::Colour colour)
    {
        juce::Image image (juce::Image::RGB, width, height, true);
        image.clear (image.getBounds(), colour);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    /** The library on a console linked over OSC on loopback, whose media folder sshd serves
        at the console's address: clip.mp4 (with its thumbnail), Logo.PNG, song.wav and
        notes.txt. */
    struct ConsoleLibrary : testsupport::VideoConsoleOnSshd
    {
        ConsoleLibrary()
        {
            for (const auto* name : { "clip.mp4", "song.wav", "notes.txt" })
                sshd.serve (juce::String ("VlzShows/Default/") + name, juce::MemoryBlock (64, true));

            sshd.serve ("VlzShows/Default/Logo.PNG", pngBytes (32, 18, juce::Colours::orange));
            sshd.serve ("VlzShows/Default/thumbnail/clip.mp4_small.png", pngBytes (160, 90, juce::Colour (0xff3060a0)));
            panel = std::make_unique<MediaLibraryPanel> (VideoConsoleHandle (*s.session, sceneBuilderDevice), dialogues, lastFolder);
            panel->setSize (230, 700);
        }

        ~ConsoleLibrary() { panel.reset(); }

        /** Linked and the panel open on it. */
        bool open()
        {
            if (! link())
                return false;

            sceneBuilderDevice = key;
            panel->selectedDevice = key;
            panel->active = true;
            return true;
        }

        MediaLibraryPanel::FileComponent* row (const juce::String& name) const
        {
            const auto& rows = panel->getRows();
            const auto found = rows.find (name);
            return found != rows.end() ? found->second.get() : nullptr;
        }

        juce::String shown() const
        {
            juce::StringArray names;

            for (auto* r : panel->getVisibleRows())
                names.add (r->item.get().name + r->item.get().extension);

            return names.joinIntoString (" ");
        }

        juce::File served (const juce::String& name) const { return media (name); }

        Property<DeviceUID> sceneBuilderDevice { noDeviceUID };
        Property<juce::String> lastFolder;
        VLZephanDialogues dialogues;
        std::unique_ptr<MediaLibraryPanel> panel;
    };
}

using medialibraryonconsole::ConsoleLibrary;
using medialibraryonconsole::pngBytes;

TEST (MediaLibraryOnConsole, ListsTheServedMediaWithTheConsolesDetailsAndThumbnails)
{
    ConsoleLibrary l;
    ASSERT_TRUE (l.open());
    ASSERT_TRUE (l.until ([&] { return l.shown() == "clip.mp4 Logo.PNG song.wav"; })) << l.shown();

    // The details arrive as the console reports them, after the listing or before it.
    ASSERT_TRUE (l.report ("/mediameta",
                           { juce::OSCArgument ("song.wav"), juce::OSCArgument (R"({"bitspersample": 16, "samplerate": 44100})"),
                             juce::OSCArgument ("clip.mp4"), juce::OSCArgument (R"({"width": 1280, "height": 720})"),
                             juce::OSCArgument ("Logo.PNG"), juce::OSCArgument (R"({"width": 32})") },
                           [&] { return l.model().mediaMetaData.get().size() == 3; }));
    EXPECT_EQ (l.row ("song.wav")->getInfoText(), "16-bit 44.1kHz");
    EXPECT_EQ (l.row ("clip.mp4")->getInfoText(), "1280x720");
    EXPECT_EQ (l.row ("Logo.PNG")->getInfoText(), "") << "a height is missing";

    // The thumbnail the console keeps for the clip replaces its row, details and all.
    ASSERT_TRUE (l.until ([&] { return l.row ("clip.mp4") != nullptr && l.row ("clip.mp4")->getThumbnailView().isVisible(); }));
    EXPECT_EQ (l.row ("clip.mp4")->getInfoText(), "1280x720");
    EXPECT_EQ (l.row ("clip.mp4")->getThumbnailView().getImage().getWidth(), 160);

    ASSERT_TRUE (l.console.reportDiskStatus ({ { "uSD", "", "32000000000", "29000000000" } }));
    ASSERT_TRUE (l.until ([&] { return l.model().mediaStorage.usedBytes.get() == 29000000000ull; }));
    EXPECT_TRUE (testsupport::renderOverBackground (*l.panel, "media-library-on-console.png", juce::Colour (0xff141414)).existsAsFile());
}

TEST (MediaLibraryOnConsole, ChosenMediaArrivesInTheServedFolderAndDeletingRemovesOnlyThatFile)
{
    ConsoleLibrary l;
    // A name with a control character stands beside its plain twin.
    l.sshd.serve (juce::String ("VlzShows/Default/odd") + juce::String::charToString (0x01) + "name.png", pngBytes (8, 8, juce::Colours::red));
    l.sshd.serve ("VlzShows/Default/oddname.png", pngBytes (8, 8, juce::Colours::green));
    ASSERT_TRUE (l.open());
    ASSERT_TRUE (l.console.reportDiskStatus ({ { "uSD", "CARD", "1000000000", "1000" } }));
    ASSERT_TRUE (l.until ([&] { return l.model().mediaStorage.totalBytes.get() == 1000000000ull && l.shown().contains ("song.wav"); }));

    const auto local = l.sshd.getLocalFolder();
    const auto mov = local.getChildFile ("a.mov");
    mov.replaceWithText ("movie");
    const auto picture = local.getChildFile ("b.png");
    const auto bytes = pngBytes (64, 36, juce::Colours::white);
    picture.replaceWithData (bytes.getData(), bytes.getSize());

    std::vector<juce::File> answers { mov, picture };
    const auto previous = FileChoosers::setPresenter ([&] (const FileChoosers::Request&, FileChoosers::Result result) {
        const auto answer = answers.front();
        answers.erase (answers.begin());
        result (answer);
    });

    auto& overlay = l.panel->getProgressOverlay();
    juce::StringArray titles;
    const auto watch = overlay.message.changed.connect ([&] (const juce::String& m) { titles.add (m); });

    l.panel->addMedia();
    EXPECT_EQ (l.client().getTaskCount(), 0) << "a.mov is not a kind the console takes";
    l.panel->addMedia();
    FileChoosers::setPresenter (previous);

    ASSERT_TRUE (l.until ([&] { return l.served ("b.png").existsAsFile() && l.shown().contains ("b.png"); }));
    EXPECT_TRUE (l.served ("b.png").hasIdenticalContentTo (picture));
    EXPECT_FALSE (l.served ("b.tmp").exists());
    EXPECT_TRUE (titles.contains ("Uploading b.png")) << titles.joinIntoString (",");
    EXPECT_EQ (l.lastFolder.get(), local.getFullPathName());
    EXPECT_TRUE (l.until ([&] { return ! overlay.shown.get(); }, 4000));

    // The odd name shows within its row and deleting it leaves its twin.
    const auto oddName = juce::String ("odd") + juce::String::charToString (0x01) + "name.png";
    auto* odd = l.row (oddName);
    ASSERT_NE (odd, nullptr) << l.shown();
    EXPECT_TRUE (odd->getLocalBounds().contains (odd->getNameDisplay().getBounds()));

    l.panel->confirmDelete (odd->item.get());
    EXPECT_TRUE (l.dialogues.getMessage().getText().startsWith ("ARE YOU SURE")) << l.dialogues.getMessage().getText();
    l.dialogues.getFirstButton().triggerClick();
    ASSERT_TRUE (l.until ([&] { return ! l.served (oddName).exists() && l.row (oddName) == nullptr; }));
    EXPECT_TRUE (l.served ("oddname.png").existsAsFile());
    EXPECT_TRUE (l.served ("b.png").existsAsFile());
    EXPECT_EQ (l.shown(), "b.png clip.mp4 Logo.PNG oddname.png song.wav");
}
