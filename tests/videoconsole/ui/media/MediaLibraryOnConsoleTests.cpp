#include "engine/session/VideoConsoleHandle.h"
#include "peers/SimulatedVideoConsole.h"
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

#include <algorithm>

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
        explicit ConsoleLibrary (FileLink fileLink = FileLink::direct) : VideoConsoleOnSshd (fileLink)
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

        /** A picture of the console's size whose pixels do not compress: its PNG file is about
            6 MB, so its upload takes many steps. */
        juce::File noisePicture (const juce::String& name) const
        {
            juce::Image image (juce::Image::RGB, 1920, 1080, false);
            juce::Random random (1234);
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

            for (int y = 0; y < pixels.height; ++y)
                for (int x = 0; x < pixels.width * pixels.pixelStride; ++x)
                    pixels.getLinePointer (y)[x] = (juce::uint8) random.nextInt (256);

            const auto file = sshd.getLocalFolder().getChildFile (name);
            juce::FileOutputStream out (file);
            out.setPosition (0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream (image, out);
            return file;
        }

        /** Room on the console's card for what the tests upload. */
        bool withRoom()
        {
            return console.reportDiskStatus ({ { "uSD", "CARD", "100000000000", "1000" } })
                && until ([&] { return model().mediaStorage.totalBytes.get() == 100000000000ull; });
        }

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
    EXPECT_TRUE (l.until ([&] { return ! overlay.shown.get(); }, 30000));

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

TEST (MediaLibraryOnConsole, AnUploadCutHalfWayHidesTheOverlayAndTheDialogueNamesTheFileAndWhy)
{
    ConsoleLibrary l (ConsoleLibrary::FileLink::throughRelay);
    ASSERT_TRUE (l.open());
    ASSERT_TRUE (l.withRoom());
    ASSERT_TRUE (l.until ([&] { return l.shown().contains ("song.wav"); }, 30000));

    const auto picture = l.noisePicture ("noise.png");
    ASSERT_GT (picture.getSize(), 4000000);

    auto& overlay = l.panel->getProgressOverlay();
    juce::StringArray titles;
    const auto watch = overlay.message.changed.connect ([&] (const juce::String& m) { titles.add (m); });

    // The file link drops when about half the picture has gone up.
    l.relay->cutAfterUpstreamBytes (picture.getSize() / 2);
    l.panel->uploadFiles ({ picture });

    ASSERT_TRUE (l.until ([&] { return l.dialogues.isVisible(); }, 60000)) << titles.joinIntoString (",");
    EXPECT_TRUE (l.relay->hasCut());
    EXPECT_TRUE (titles.contains ("Uploading noise.png")) << titles.joinIntoString (",");
    EXPECT_FALSE (overlay.shown.get()) << "the overlay no longer says the upload runs";

    const auto text = l.dialogues.getMessage().getText();
    EXPECT_TRUE (text.startsWith ("Uploading noise.png failed: ")) << text;
    ASSERT_TRUE (l.client().lastFailure.isNotEmpty());
    EXPECT_TRUE (text.contains (l.client().lastFailure)) << text << " / " << l.client().lastFailure;
    EXPECT_FALSE (l.served ("noise.png").exists());

    // The library as the user sees it then: the list, and the dialogue over the window.
    juce::Component window;
    window.setSize (l.panel->getWidth(), l.panel->getHeight());
    window.addAndMakeVisible (*l.panel);
    window.addAndMakeVisible (l.dialogues);
    l.dialogues.setBounds (window.getLocalBounds());
    EXPECT_TRUE (testsupport::renderOverBackground (window, "media-library-failed-upload.png", juce::Colour (0xff141414)).existsAsFile());
    window.removeAllChildren();
}

TEST (MediaLibraryOnConsole, AFiveMegabyteUploadShowsItsProgressAndHowItEnded)
{
    ConsoleLibrary l;
    ASSERT_TRUE (l.open());
    ASSERT_TRUE (l.withRoom());
    ASSERT_TRUE (l.until ([&] { return l.shown().contains ("song.wav"); }, 30000));

    const auto picture = l.noisePicture ("clip.png");
    auto& overlay = l.panel->getProgressOverlay();
    juce::StringArray titles;
    std::vector<float> shownProgress;
    const auto watchTitle = overlay.message.changed.connect ([&] (const juce::String& m) { titles.add (m); });
    const auto watchProgress = overlay.progress.changed.connect ([&] (float p) {
        if (overlay.shown.get())
            shownProgress.push_back (p);
    });

    l.panel->uploadFiles ({ picture });
    ASSERT_TRUE (l.until ([&] { return titles.contains ("clip.png uploaded"); }, 60000)) << titles.joinIntoString (",");
    EXPECT_TRUE (overlay.shown.get()) << "the end stays in sight a moment";
    EXPECT_EQ (titles.indexOf ("Uploading clip.png"), titles.size() - 2) << titles.joinIntoString (",");
    EXPECT_TRUE (std::any_of (shownProgress.begin(), shownProgress.end(), [] (float p) { return p > 0.0f && p < 1.0f; }))
        << "the bar moved while the file went up";
    EXPECT_EQ (overlay.progress.get(), 1.0f);
    EXPECT_TRUE (l.served ("clip.png").hasIdenticalContentTo (picture));
    EXPECT_TRUE (l.until ([&] { return ! overlay.shown.get(); }, 30000));
    EXPECT_FALSE (l.dialogues.isVisible());
}

TEST (MediaLibraryOnConsole, AChoiceAnsweredAfterAnotherConsoleIsFollowedGoesToTheFirstAloneAndItsTransfersAreShownRunning)
{
    ConsoleLibrary l;
    ASSERT_TRUE (l.open());
    ASSERT_TRUE (l.withRoom());
    peers::SimulatedVideoConsole other;
    ASSERT_TRUE (other.start());
    const auto otherKey = l.linkAnother (other);
    ASSERT_TRUE (otherKey.has_value());

    auto& otherClient = l.s.session->getVideoConsoles().getDevice<QuenlorSFTPClient> (*otherKey);
    int otherStarted = 0;
    const auto watchOther = otherClient.taskStarted.connect ([&] (const QuenlorSFTPClient::Task&) { ++otherStarted; });

    const auto picture = l.sshd.getLocalFolder().getChildFile ("late.png");
    const auto bytes = pngBytes (64, 36, juce::Colours::white);
    picture.replaceWithData (bytes.getData(), bytes.getSize());

    FileChoosers::Result pending;
    const auto previous = FileChoosers::setPresenter ([&] (const FileChoosers::Request&, FileChoosers::Result result) { pending = std::move (result); });
    l.panel->addMedia();
    FileChoosers::setPresenter (previous);
    ASSERT_TRUE (pending != nullptr);

    // The scene builder follows the other console before the chooser answers.
    l.sceneBuilderDevice = *otherKey;
    EXPECT_FALSE (l.panel->getProgressOverlay().shown.get()) << "nothing was under way yet";
    pending (picture);

    // The file takes its name before the client tells the upload's end.
    ASSERT_TRUE (l.until ([&] { return l.served ("late.png").existsAsFile() && l.panel->getTransfersUnderWay (l.key) == 0; }, 30000));
    EXPECT_TRUE (l.served ("late.png").hasIdenticalContentTo (picture));
    EXPECT_EQ (otherClient.getTaskCount(), 0);
    EXPECT_EQ (otherStarted, 0) << "the console followed at the answer gets nothing";
    EXPECT_FALSE (l.dialogues.isVisible());

    // An upload asked of the first console goes on there when the library follows another,
    // and the library says so.
    l.sceneBuilderDevice = l.key;
    l.panel->uploadFiles ({ picture });
    ASSERT_EQ (l.panel->getTransfersUnderWay (l.key), 1u);
    l.sceneBuilderDevice = *otherKey;

    auto& overlay = l.panel->getProgressOverlay();
    EXPECT_TRUE (overlay.shown.get());
    EXPECT_TRUE (overlay.finished.get()) << "a notice with its CLOSE button";
    EXPECT_EQ (overlay.message.get(), "1 transfer to Loopback console still running. It finishes there; a failure is shown here.");

    ASSERT_TRUE (l.until ([&] { return l.served ("late (1).png").existsAsFile() && l.panel->getTransfersUnderWay (l.key) == 0; }, 30000));
    EXPECT_EQ (otherStarted, 0);
    EXPECT_FALSE (l.dialogues.isVisible()) << "it ended well";
}
