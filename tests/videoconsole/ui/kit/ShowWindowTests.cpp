#include "core/DeviceSelection.h"
#include "devices/videoconsole/shows/QuenlorShowImporter.h"
#include "engine/session/VideoConsoleHandle.h"
#include "support/LargePictures.h"
#include "support/LogLines.h"
#include "support/MessageThreadWatch.h"
#include "support/MouseEvents.h"
#include "support/NeedsDisplay.h"
#include "support/OpenAlerts.h"
#include "support/Pixels.h"
#include "support/Sanitizers.h"
#include "support/Snapshot.h"
#include "support/TempFolder.h"
#include "support/VideoConsoleOnSshd.h"
#include "ui/toolkit/dialogs/FileChoosers.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "videoconsole/ui/kit/NameEditor.h"
#include "videoconsole/ui/kit/QuenlorLogo.h"
#include "videoconsole/ui/kit/QuenlorShowButton.h"
#include "videoconsole/ui/kit/QuenlorShowComponent.h"
#include "videoconsole/ui/kit/QuenlorShowWindow.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/media/MediaLibraryPanel.h"

#include <juce_graphics/juce_graphics.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include <sys/stat.h>

namespace showwindowtests
{
    juce::MemoryBlock pngOf (int width, int height, juce::Colour colour)
    {
        juce::Image image (juce::Image::RGB, width, height, true);
        image.clear (image.getBounds(), colour);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    /** The show tile on a linked console whose tree sshd serves (the show Studio, a clip and
        the logo old.png), and the choosers answered from a list. */
    struct ShowTile : testsupport::VideoConsoleOnSshd
    {
        explicit ShowTile (FileLink fileLink = FileLink::direct) : VideoConsoleOnSshd (fileLink)
        {
            sshd.serve ("VlzShows/Studio.vlzx", juce::MemoryBlock ("<show/>", 7));
            sshd.serve ("VlzShows/Studio.md5", juce::MemoryBlock ("0123", 4));
            sshd.serve ("VlzShows/Default/clip.mp4", juce::MemoryBlock (2048, true));
            sshd.serve ("VlzShows/Default/logos/old.png", pngOf (30, 30, juce::Colours::red));

            previous = FileChoosers::setPresenter ([this] (const FileChoosers::Request& r, FileChoosers::Result result) {
                requests.push_back (r);

                if (answerLater)
                {
                    laterAnswer = std::move (result);
                    return;
                }

                juce::File answer;

                if (! answers.empty())
                {
                    answer = answers.front();
                    answers.pop_front();
                }

                result (answer);
            });
        }

        ~ShowTile()
        {
            tile.reset();
            FileChoosers::setPresenter (previous);
        }

        bool open()
        {
            if (! link()
                || ! report ("/show/mediaPath", { juce::OSCArgument (sshd.getMediaFolder().getFullPathName()), juce::OSCArgument (1) },
                             [this] { return model().mediaPathState.get(); })
                || ! report ("/show/showfile", { juce::OSCArgument ("Studio"), juce::OSCArgument (1) }, [this] { return model().showFile.get() == "Studio.vlzx"; })
                || ! report ("/show/name", { juce::OSCArgument ("Studio") }, [this] { return model().showName.get() == "Studio"; })
                || ! report ("/show/logoFile", { juce::OSCArgument ("old.png") }, [this] { return model().logoFile.get() == "old.png"; }))
                return false;

            tile = std::make_unique<QuenlorShowButton> (VideoConsoleHandle (*s.session, device), selection, windowOpen, busyText, getFont (1.0f, false));
            device = key;
            return until ([this] { return client().items.size() >= 3; }) && forget();
        }

        bool forget()
        {
            console.nothingReceivedWithin (200);

            while (console.nextMessage (0))
                ;

            return true;
        }

        /** The messages of these families the console received since the last call. */
        juce::StringArray sent (std::initializer_list<const char*> prefixes, int quietMs = 300)
        {
            console.nothingReceivedWithin (quietMs);
            juce::StringArray out;

            while (auto r = console.nextMessage (0))
                for (const auto* p : prefixes)
                    if (r->address.startsWith (p))
                        out.add (peers::SimulatedVideoConsole::describe (r->message));

            return out;
        }

        QuenlorShowWindow& window() { return tile->getShowWindow(); }
        QuenlorShowComponent& component() { return window().getShowComponent(); }
        VLZProgressOverlay& overlay() { return component().getProgressOverlay(); }

        Property<DeviceUID> device { noDeviceUID };
        DeviceSelection selection { device, *s.session };
        Property<bool> windowOpen { false };
        Property<juce::String> busyText;
        std::unique_ptr<QuenlorShowButton> tile;
        std::deque<juce::File> answers;
        /** The chooser's answer waits in laterAnswer until the test gives it. */
        bool answerLater = false;
        FileChoosers::Result laterAnswer;
        std::vector<FileChoosers::Request> requests;
        FileChoosers::Presenter previous;
        testsupport::ScopedTempFolder local { "velmaro-show-ui" };
    };

    /** The media library beside the show tile, on the same console's file client, as the
        scene builder holds it, with room on the console's card for an upload. */
    struct LibraryBeside
    {
        explicit LibraryBeside (ShowTile& t) : tile (t), panel (VideoConsoleHandle (*t.s.session, t.device), dialogues, lastFolder)
        {
            panel.setSize (230, 700);
            panel.active = true;
        }

        bool withRoom()
        {
            return tile.console.reportDiskStatus ({ { "uSD", "CARD", "100000000000", "1000" } })
                && tile.until ([this] { return tile.model().mediaStorage.totalBytes.get() == 100000000000ull; });
        }

        /** Room on the card, and the show's logo shown in the window and on its tile: where the
            tests that share the file link with the library start. */
        bool ready()
        {
            return withRoom() && tile.until ([this] { return tile.component().getLogo().isShowingImage() && tile.tile->getLogo().isShowingImage(); });
        }

        /** A small picture the console takes, in the test's local folder. */
        juce::File picture (const juce::String& name)
        {
            const auto file = tile.local.file (name);
            const auto bytes = pngOf (64, 36, juce::Colours::white);
            file.replaceWithData (bytes.getData(), bytes.getSize());
            return file;
        }

        ShowTile& tile;
        VLZephanDialogues dialogues;
        Property<juce::String> lastFolder;
        MediaLibraryPanel panel;
    };

    void setWritable (const juce::File& folder, bool writable)
    {
        ::chmod (folder.getFullPathName().toRawUTF8(), writable ? 0755 : 0555);
    }

    bool needsDisplay()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr;
    }
}

using showwindowtests::LibraryBeside;
using showwindowtests::pngOf;
using showwindowtests::setWritable;
using showwindowtests::ShowTile;

TEST (QuenlorShowTile, NameRuleWidthAndTheConsolesLocks)
{
    if (showwindowtests::needsDisplay())
        GTEST_SKIP() << "needs a display (run it under Xvfb)";

    ShowTile t;
    ASSERT_TRUE (t.open());
    auto& tile = *t.tile;
    EXPECT_TRUE (tile.enabledState.get());
    ASSERT_TRUE (t.report ("/show/name", { juce::OSCArgument ("A") }, [&] { return t.model().showName.get() == "A"; }));
    EXPECT_EQ (tile.getWidth(), 165) << "a short name keeps the tile at its least width";
    t.forget();

    // The name editor takes the keyboard only on the screen.
    juce::Component host;
    host.setBounds (100, 100, 600, 200);
    host.addAndMakeVisible (tile);
    host.addToDesktop (0);
    host.setVisible (true);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (100));

    // Typing: only the name's characters, at most 21 of them.
    testsupport::triggerClickAndDrain (tile.getRenameButton());
    auto& name = tile.getNameEditor();
    ASSERT_TRUE (name.editing.get());
    auto& editor = name.getEditor();
    editor.setText ({}, false);
    editor.insertTextAtCaret ("Big.Tour/2025 - main_stage extra");
    EXPECT_EQ (editor.getText(), "BigTour2025 - main_st");
    editor.setText ("Big Tour 2025", false);
    name.textEditorReturnKeyPressed (editor);
    const auto renames = t.sent ({ "/show/name" });
    EXPECT_EQ (renames, juce::StringArray ({ "/show/name s:Big Tour 2025" })) << renames.joinIntoString (" | ");

    const auto font = getFont (1.0f, false).withPointHeight (20.0f);
    const auto longName = juce::String ("Winter Festival Night");
    ASSERT_TRUE (t.report ("/show/name", { juce::OSCArgument (longName) }, [&] { return t.model().showName.get() == longName; }));
    EXPECT_EQ (tile.getWidth(), juce::jmax (165, (int) std::ceil (font.getStringWidthFloat (longName)) + 116));
    EXPECT_GT (tile.getWidth(), 165);

    // Recording, live or no media storage lock the name, here and in the window, and end an edit.
    auto& model = t.model();
    const struct
    {
        const char* what;
        Property<bool>* flag;
        bool locked;
    } rows[] = { { "recording", &model.record, true }, { "live", &model.live, true }, { "no media", &model.mediaPathState, false } };

    for (const auto& row : rows)
    {
        testsupport::triggerClickAndDrain (tile.getRenameButton());
        ASSERT_TRUE (name.editing.get()) << row.what;
        row.flag->set (row.locked);
        EXPECT_FALSE (tile.enabledState.get()) << row.what;
        EXPECT_FALSE (name.editing.get()) << row.what;
        EXPECT_NEAR (name.getAlpha(), 0.5f, 0.01f) << row.what;
        EXPECT_FALSE (tile.getRenameButton().isEnabled()) << row.what;
        EXPECT_FALSE (t.component().getImportButton().isEnabled()) << row.what;
        EXPECT_FALSE (t.component().getExportButton().isEnabled()) << row.what;
        EXPECT_FALSE (t.component().getDefaultShowButton().isEnabled()) << row.what;
        row.flag->set (! row.locked);
        EXPECT_TRUE (tile.enabledState.get()) << row.what;
    }

    EXPECT_TRUE (testsupport::renderOverBackground (tile, "show-tile.png", juce::Colour (0xff1b1b1b)).existsAsFile());
    host.removeFromDesktop();
}

TEST (QuenlorShowWindowOnScreen, OpensCentredOnTopAndStaysOpenWhileAnExportRuns)
{
    if (showwindowtests::needsDisplay())
        GTEST_SKIP() << "needs a display (run it under Xvfb)";

    ShowTile t;
    ASSERT_TRUE (t.open());
    juce::Component host;
    host.setBounds (100, 100, 600, 400);
    host.addAndMakeVisible (*t.tile);
    host.addToDesktop (0);
    host.setVisible (true);

    t.tile->triggerClick();
    ASSERT_TRUE (t.until ([&] { return t.window().isOnDesktop() && t.window().isVisible(); }));
    EXPECT_TRUE (t.window().isAlwaysOnTop());
    EXPECT_EQ (t.window().getScreenBounds().getCentre(), host.getScreenBounds().getCentre());
    EXPECT_TRUE (t.windowOpen.get());
    EXPECT_FALSE (t.tile->isEnabled());
    EXPECT_NEAR (t.tile->getAlpha(), 0.7f, 0.01f);

    // The logo the console names reaches the window's view.
    ASSERT_TRUE (t.until ([&] { return t.component().getLogo().isShowingImage() && t.tile->getLogo().isShowingImage(); }));
    EXPECT_NE (t.component().getLogo().getLocalCopy(), t.tile->getLogo().getLocalCopy()) << "each view has its own copy";
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
    EXPECT_TRUE (testsupport::writePng (t.window().createComponentSnapshot (t.window().getLocalBounds()), "show-window-logo.png").existsAsFile());
    EXPECT_TRUE (testsupport::renderOverBackground (*t.tile, "show-tile-logo.png", juce::Colour (0xff1b1b1b)).existsAsFile());

    // An export keeps the window open; the close button does nothing meanwhile.
    int triedWhileExporting = 0;
    bool stayedOpen = true, closeDisabled = true;
    const auto tryClosing = t.overlay().shown.changed.connect ([&] (bool shown) {
        if (! shown)
            return;

        ++triedWhileExporting;
        closeDisabled = closeDisabled && ! t.window().getCloseButton()->isEnabled();
        t.window().closeButtonPressed();
        stayedOpen = stayedOpen && t.window().isOnDesktop();
    });

    t.answers.push_back (t.local.folder);
    t.component().getExportButton().triggerClick();
    // It ends by saying where the show went, the overlay open until it is read.
    ASSERT_TRUE (t.until ([&] { return t.component().getExportFolder() != juce::File() && t.overlay().finished.get(); }, 30000))
        << t.overlay().message.get();
    EXPECT_EQ (t.overlay().message.get(), "The show was exported to " + t.component().getExportFolder().getFullPathName());
    EXPECT_TRUE (t.overlay().shown.get());
    EXPECT_GE (triedWhileExporting, 1);
    EXPECT_TRUE (stayedOpen);
    EXPECT_TRUE (closeDisabled);

    // The result keeps it open too, until it is closed.
    t.window().closeButtonPressed();
    EXPECT_TRUE (t.window().isOnDesktop());
    t.overlay().getCloseButton().triggerClick();
    ASSERT_TRUE (t.until ([&] { return ! t.overlay().shown.get(); }, 30000));
    t.window().closeButtonPressed();
    EXPECT_FALSE (t.window().isOnDesktop());
    EXPECT_FALSE (t.windowOpen.get());
    EXPECT_TRUE (t.tile->isEnabled());
    host.removeFromDesktop();
}

TEST (QuenlorShowComponent, ExportsIntoANewChildNamedFromTheShowAndReplacesOneOfTheSameSecond)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    ShowTile t;
    ASSERT_TRUE (t.open());
    auto& c = t.component();

    juce::StringArray titles;
    const auto watch = t.overlay().message.changed.connect ([&] (const juce::String& m) { titles.add (m); });
    t.answers.push_back (t.local.folder);
    c.getExportButton().triggerClick();
    ASSERT_TRUE (t.until ([&] { return c.getExportFolder() != juce::File() && t.overlay().finished.get(); }, 30000)) << t.overlay().message.get();
    juce::StringArray expectedTitles;
    expectedTitles.add ("Exporting Studio");
    expectedTitles.add ("The show was exported to " + c.getExportFolder().getFullPathName());
    EXPECT_EQ (titles, expectedTitles);
    const auto first = c.getExportFolder();
    EXPECT_TRUE (first.getFileName().startsWith ("Studio_")) << first.getFullPathName();
    EXPECT_EQ (first.getParentDirectory(), t.local.folder);

    for (const auto* name : { "Studio.vlzx", "Studio.md5", "clip.mp4", "logos/old.png" })
        EXPECT_TRUE (first.getChildFile (name).existsAsFile()) << name;

    EXPECT_EQ (t.sent ({ "/show/exporting" }), juce::StringArray ({ "/show/exporting i:1", "/show/exporting i:0" }));

    // An export in a second that already has its folder replaces it, not mixing with it.
    const auto now = juce::Time::getCurrentTime();
    std::vector<juce::File> ahead;

    for (int second = 0; second < 4; ++second)
    {
        ahead.push_back (QuenlorShowComponent::makeExportFolder (t.local.folder, "Studio", now + juce::RelativeTime::seconds (second)));
        ahead.back().getChildFile ("stale.txt").replaceWithText ("left over");
    }

    t.answers.push_back (t.local.folder);
    c.getExportButton().triggerClick();
    ASSERT_TRUE (t.until ([&] { return c.getExportFolder() != first && t.overlay().finished.get(); }, 30000)) << t.overlay().message.get();
    EXPECT_NE (std::find (ahead.begin(), ahead.end(), c.getExportFolder()), ahead.end()) << c.getExportFolder().getFullPathName();
    EXPECT_FALSE (c.getExportFolder().getChildFile ("stale.txt").exists());
    EXPECT_TRUE (c.getExportFolder().getChildFile ("Studio.vlzx").existsAsFile());
    const auto when = now;

    const struct
    {
        const char* name;
        const char* folderStart;
    } names[] = { { "../x", "___x_" }, { "..", "___" }, { "", "__" }, { "a/b\\c", "a_b_c_" } };

    for (const auto& row : names)
    {
        const auto folder = QuenlorShowComponent::makeExportFolder (t.local.folder, row.name, when);
        EXPECT_EQ (folder.getParentDirectory(), t.local.folder) << row.name;
        EXPECT_TRUE (folder.getFileName().startsWith (row.folderStart)) << row.name << " gives " << folder.getFileName();
    }

    const auto before = t.local.folder.findChildFiles (juce::File::findFilesAndDirectories, false).size();
    ASSERT_TRUE (t.report ("/show/name", { juce::OSCArgument ("../x") }, [&] { return t.model().showName.get() == "../x"; }));
    t.answers.push_back (t.local.folder);
    c.getExportButton().triggerClick();
    const auto second = c.getExportFolder();
    ASSERT_TRUE (t.until ([&] { return c.getExportFolder() != second && t.overlay().finished.get(); }, 30000)) << t.overlay().message.get();
    EXPECT_EQ (c.getExportFolder().getParentDirectory(), t.local.folder);
    EXPECT_TRUE (c.getExportFolder().getChildFile ("___x.vlzx").existsAsFile());
    EXPECT_EQ (t.local.folder.findChildFiles (juce::File::findFilesAndDirectories, false).size(), before + 1);
}

TEST (QuenlorShowComponent, AQuestionOrChooserLeftOpenWhenTheSelectionLeavesItsConsoleActsOnNoConsole)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    ShowTile t;
    ASSERT_TRUE (t.open());
    peers::SimulatedVideoConsole other;
    ASSERT_TRUE (other.start());
    const auto otherKey = t.linkAnother (other);
    ASSERT_TRUE (otherKey.has_value());
    auto& c = t.component();
    const auto folder = t.local.file ("Tour");
    folder.createDirectory();
    folder.getChildFile ("Tour.vlzx").replaceWithText ("<show/>");

    const auto heardOnOther = [&other] {
        juce::StringArray out;

        for (const auto& r : other.received())
            if (r.address.startsWith ("/show/"))
                out.add (peers::SimulatedVideoConsole::describe (r.message));

        return out;
    };
    const auto backOnFirst = [&] { t.device = t.key; };
    const auto goneWithItsConsole = [&] { return t.until ([] { return testsupport::currentAlert() == nullptr; }, 30000); };

    // The export's chooser, answered once the other console is selected.
    t.answerLater = true;
    c.getExportButton().triggerClick();
    ASSERT_TRUE (t.until ([&] { return t.laterAnswer != nullptr; }));
    t.device = *otherKey;
    std::exchange (t.laterAnswer, nullptr) (t.local.folder);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (300));
    EXPECT_EQ (c.getExportFolder(), juce::File());
    backOnFirst();

    // The import's question, then its chooser, each answered after a switch.
    c.getImportButton().triggerClick();
    ASSERT_TRUE (t.until ([] { return testsupport::currentAlert() != nullptr; }));
    t.device = *otherKey;
    EXPECT_TRUE (goneWithItsConsole()) << "the question goes with its console, unanswered";
    backOnFirst();
    c.getImportButton().triggerClick();
    ASSERT_TRUE (t.until ([] { return testsupport::currentAlert() != nullptr; }));
    ASSERT_TRUE (testsupport::pressAlertButton ("Continue"));
    ASSERT_TRUE (t.until ([&] { return t.laterAnswer != nullptr; }));
    t.device = *otherKey;
    std::exchange (t.laterAnswer, nullptr) (folder);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (300));
    backOnFirst();

    // The default show's question.
    c.getDefaultShowButton().triggerClick();
    ASSERT_TRUE (t.until ([] { return testsupport::currentAlert() != nullptr; }));
    t.device = *otherKey;
    EXPECT_TRUE (goneWithItsConsole()) << "the question goes with its console, unanswered";
    backOnFirst();

    EXPECT_TRUE (heardOnOther().isEmpty()) << heardOnOther().joinIntoString ("\n");
    EXPECT_TRUE (t.sent ({ "/show/" }).isEmpty());
    EXPECT_TRUE (t.sshd.getShowsFolder().getChildFile ("Studio.vlzx").existsAsFile());
}

TEST (QuenlorShowComponent, ImportAndDefaultShowAskFirstAndShowAFailure)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    ShowTile t;
    ASSERT_TRUE (t.open());
    auto& c = t.component();

    const auto folder = t.local.file ("two");
    folder.createDirectory();
    folder.getChildFile ("A.vlzx").replaceWithText ("a");
    folder.getChildFile ("B.vlzx").replaceWithText ("b");
    t.answers.push_back (folder);

    c.getImportButton().triggerClick();
    ASSERT_TRUE (t.until ([] { return testsupport::currentAlert() != nullptr; }));
    EXPECT_TRUE (testsupport::currentAlert()->getDescription().contains ("Importing a show will erase"));
    ASSERT_TRUE (testsupport::pressAlertButton ("Continue"));
    ASSERT_TRUE (t.until ([&] { return t.overlay().shown.get(); }));
    EXPECT_EQ (t.overlay().message.get(), "Invalid show folder");
    EXPECT_TRUE (t.overlay().finished.get());
    EXPECT_TRUE (t.overlay().getCloseButton().isVisible());
    EXPECT_EQ (t.sent ({ "/show/importing", "/show/load" }), juce::StringArray ({ "/show/importing i:1", "/show/importing i:0" }));
    EXPECT_TRUE (t.sshd.getShowsFolder().getChildFile ("Studio.vlzx").existsAsFile()) << "nothing removed on the console";
    t.overlay().getCloseButton().triggerClick();
    testsupport::drainMessageLoop();

    // The default show: asked, then loaded; while live nothing is sent.
    c.getDefaultShowButton().triggerClick();
    ASSERT_TRUE (t.until ([] { return testsupport::currentAlert() != nullptr; }));
    ASSERT_TRUE (testsupport::pressAlertButton ("Continue"));
    EXPECT_EQ (t.sent ({ "/show/load" }), juce::StringArray ({ "/show/loaddefault" }));

    c.getDefaultShowButton().triggerClick();
    ASSERT_TRUE (t.until ([] { return testsupport::currentAlert() != nullptr; }));
    t.model().live = true;
    ASSERT_TRUE (testsupport::pressAlertButton ("Continue"));
    EXPECT_TRUE (t.sent ({ "/show/load" }).isEmpty());
}

TEST (QuenlorShowComponent, ALogoLargerThanTheFrameIsSizedFromItsHeaderAndNeverHoldsTheMessageThread)
{
    ShowTile t;
    const auto huge = testsupport::cachedBlankPng (16000, 16000);
    ASSERT_TRUE (huge.existsAsFile());
    t.sshd.serve ("VlzShows/Default/logos/huge.png", huge);
    const auto fitting = pngOf (400, 160, juce::Colours::green);
    t.sshd.serve ("VlzShows/Default/logos/wide.png", fitting);
    ASSERT_TRUE (t.open());
    auto& c = t.component();
    auto& tileLogo = t.tile->getLogo();
    t.tile->setSize (300, 55);
    ASSERT_TRUE (t.until ([&] { return c.getLogo().isShowingImage() && tileLogo.isShowingImage(); }));

    const auto shown = [] (const QuenlorLogo& logo) { return logo.isShowingImage() ? logo.getImageView().getImage() : juce::Image(); };

    // A picture the console's frame holds is shown scaled down to each view.
    ASSERT_TRUE (t.report ("/show/logoFile", { juce::OSCArgument ("wide.png") }, [&] { return t.model().logoFile.get() == "wide.png"; }));
    ASSERT_TRUE (t.until ([&] { return shown (c.getLogo()).getWidth() == 142 && shown (tileLogo).getWidth() == 45; }, 30000));
    EXPECT_EQ (shown (c.getLogo()).getHeight(), 57);
    EXPECT_EQ (shown (tileLogo).getHeight(), 18);

    // One of 16,000 pixels square: refused from its header, in both views, while the message
    // thread goes on.
    testsupport::LogLines log;
    testsupport::MessageThreadWatch watch;
    ASSERT_TRUE (t.report ("/show/logoFile", { juce::OSCArgument ("huge.png") }, [&] { return t.model().logoFile.get() == "huge.png"; }));
    ASSERT_TRUE (t.until ([&] { return c.getLogo().isShowingImage() && tileLogo.isShowingImage(); }, 30000));
    testsupport::drainMessageLoop();

    EXPECT_TRUE (shown (c.getLogo()).isNull());
    EXPECT_TRUE (shown (tileLogo).isNull());
    // Decoding a picture of that size would hold it for seconds; refusing it from its header, not at all.
    EXPECT_LT (watch.longestWaitMs(), 250.0 * testsupport::sanitizerSlowdown);
    EXPECT_TRUE (log.text().contains ("huge.png: 16000 x 16000 pixels is larger than the console's frame")) << log.text();
    EXPECT_FALSE (t.overlay().shown.get()) << "the logo arrived: nothing is missing";
}

TEST (QuenlorShowComponent, ChangingTheLogoUploadsItAndARefusedOneLeavesTheOld)
{
    ShowTile t;
    ASSERT_TRUE (t.open());
    auto& c = t.component();
    ASSERT_TRUE (t.until ([&] { return c.getLogo().isShowingImage(); }));

    // Too wide: the reason with CLOSE, and the show keeps its logo.
    const auto wide = t.local.file ("wide.png");
    const auto wideBytes = pngOf (2000, 100, juce::Colours::blue);
    wide.replaceWithData (wideBytes.getData(), wideBytes.getSize());
    t.answers.push_back (wide);
    c.getChangeButton().triggerClick();
    ASSERT_TRUE (t.until ([&] { return t.overlay().shown.get(); }));
    EXPECT_EQ (t.overlay().message.get(), "Width bigger than 1920 pixels");
    EXPECT_TRUE (t.overlay().finished.get());
    EXPECT_EQ (t.model().logoFile.get(), "old.png");
    EXPECT_TRUE (t.sent ({ "/show/logoFile" }).isEmpty());
    t.overlay().getCloseButton().triggerClick();
    testsupport::drainMessageLoop();

    // A good one: after half a second it replaces the earlier logos and the show names it.
    const auto logo = t.local.file ("logo.png");
    const auto logoBytes = pngOf (120, 80, juce::Colours::yellow);
    logo.replaceWithData (logoBytes.getData(), logoBytes.getSize());
    t.answers.push_back (logo);
    c.getChangeButton().triggerClick();
    EXPECT_EQ (t.model().logoFile.get(), "old.png") << "nothing changes before the upload is accepted";
    ASSERT_TRUE (t.until ([&] { return t.model().logoFile.get() == "logo.png" && ! t.overlay().shown.get(); }, 30000));
    EXPECT_TRUE (t.media ("logos/logo.png").hasIdenticalContentTo (logo));
    EXPECT_FALSE (t.media ("logos/old.png").exists());
    EXPECT_EQ (t.sent ({ "/show/logoFile" }), juce::StringArray ({ "/show/logoFile s:logo.png" }));
    ASSERT_TRUE (t.until ([&] { return c.getLogo().isShowingImage() && t.tile->getLogo().isShowingImage(); }));
    EXPECT_EQ (c.getLogo().getImageView().getImage().getWidth(), 120);
    EXPECT_EQ (t.tile->getLogo().getImageView().getImage().getWidth(), 45) << "scaled down to the tile's view";

    // The console names a logo it does not hold.
    ASSERT_TRUE (t.report ("/show/logoFile", { juce::OSCArgument ("gone.png") }, [&] { return t.model().logoFile.get() == "gone.png"; }));
    ASSERT_TRUE (t.until ([&] { return t.overlay().shown.get(); }, 30000));
    EXPECT_EQ (t.overlay().message.get(), "Missing logo file gone.png on uSD card.");
    EXPECT_FALSE (c.getLogo().isShowingImage());
    t.overlay().getCloseButton().triggerClick();

    // A name that climbs out: the copy stays in the view's own folder.
    const auto root = t.sshd.getLocalFolder().getParentDirectory();
    ASSERT_TRUE (t.report ("/show/logoFile", { juce::OSCArgument ("../../x") }, [&] { return t.model().logoFile.get() == "../../x"; }));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (1500));
    EXPECT_TRUE (c.getLogo().getLocalCopy().isAChildOf (t.client().getPrivateFolder()));
    EXPECT_EQ (c.getLogo().getLocalCopy().getFileName(), "x");
    EXPECT_FALSE (t.client().getPrivateFolder().getParentDirectory().getParentDirectory().getChildFile ("x").exists());
    EXPECT_FALSE (root.getChildFile ("x").exists());
}

TEST (QuenlorShowComponent, ALogoUploadCutOffKeepsTheOldLogoAndSaysWhy)
{
    ShowTile t (ShowTile::FileLink::throughRelay);
    ASSERT_TRUE (t.open());
    auto& c = t.component();
    ASSERT_TRUE (t.until ([&] { return c.getLogo().isShowingImage(); }));

    // About 1.4 MB, well past where the link drops.
    const auto big = t.local.file ("big.png");
    {
        juce::FileOutputStream out (big);
        juce::PNGImageFormat().writeImageToStream (testsupport::noisePicture (700, 700, 7), out);
    }

    t.relay->cutAfterUpstreamBytes (300 * 1024);
    t.answers.push_back (big);
    c.getChangeButton().triggerClick();
    ASSERT_TRUE (t.until ([&] { return t.overlay().shown.get() && t.overlay().finished.get(); }, 30000));
    EXPECT_TRUE (t.relay->hasCut());

    // What failed, with CLOSE; the console and the show keep the logo they had.
    EXPECT_EQ (t.overlay().message.get(), "The logo was not changed. The connection to the video console was lost.");
    EXPECT_EQ (t.model().logoFile.get(), "old.png");
    EXPECT_TRUE (t.media ("logos/old.png").existsAsFile());
    EXPECT_FALSE (t.media ("logos/big.png").exists());
    EXPECT_TRUE (t.sent ({ "/show/logoFile" }).isEmpty());
    EXPECT_TRUE (c.getLogo().isShowingImage());
    EXPECT_TRUE (testsupport::renderToPng (c, "show-window-logo-not-changed.png").existsAsFile());
}

TEST (QuenlorShowComponent, BusyTextShowsUnlessAResultIsUp)
{
    ShowTile t;
    ASSERT_TRUE (t.open());
    auto& overlay = t.overlay();

    t.busyText = "Loading...";
    EXPECT_TRUE (overlay.shown.get());
    EXPECT_EQ (overlay.message.get(), "Loading...");
    EXPECT_EQ (overlay.progress.get(), -1.0f);
    EXPECT_FALSE (overlay.finished.get());
    t.component().setSize (753, 308);
    EXPECT_TRUE (testsupport::renderToPng (t.component(), "show-window-busy.png").existsAsFile());
    t.busyText = "";
    EXPECT_FALSE (overlay.shown.get());

    overlay.message = "Invalid show folder";
    overlay.finished = true;
    overlay.shown = true;
    t.busyText = "Loading...";
    EXPECT_EQ (overlay.message.get(), "Invalid show folder");
    EXPECT_TRUE (testsupport::renderToPng (t.component(), "show-window-result.png").existsAsFile());
    t.busyText = "";
    EXPECT_TRUE (overlay.shown.get()) << "a result stays until it is closed";

    // Without a logo: the placeholder, and no transfer at all.
    overlay.shown = false;
    const auto before = t.client().getTaskCount();
    ASSERT_TRUE (t.report ("/show/logoFile", { juce::OSCArgument ("") }, [&] { return t.model().logoFile.get().isEmpty(); }));
    EXPECT_EQ (t.client().getTaskCount(), before);
    EXPECT_FALSE (t.component().getLogo().isShowingImage());
    EXPECT_TRUE (t.component().getLogo().getLocalCopy() == juce::File());
    EXPECT_TRUE (testsupport::renderToPng (t.component(), "show-window-placeholder.png").existsAsFile());
}

TEST (QuenlorShowComponent, ARefusedLogoUploadSaysWhatFailedAndTheMediaUploadQueuedBehindItIsToldFailedInTheLibrary)
{
    ShowTile t;
    ASSERT_TRUE (t.open());
    LibraryBeside library (t);
    ASSERT_TRUE (library.ready());
    auto& c = t.component();
    const auto clip = library.picture ("clip.png");
    const auto logo = library.picture ("logo.png");

    // The file link waits while both pages queue, so the tasks run in the queue's order alone,
    // whatever the machine's speed: the media upload first asked runs after the logo's.
    t.client().connected = false;
    library.panel.uploadFiles ({ clip });
    ASSERT_EQ (library.panel.getTransfersUnderWay (t.key), 1u);
    t.answers.push_back (logo);
    c.getChangeButton().triggerClick();
    ASSERT_TRUE (t.until ([&] { return t.overlay().message.get() == "Uploading logo.png"; }, 30000)) << t.overlay().message.get();

    // The console refuses to write into the show's logos folder.
    const auto logos = t.sshd.getMediaFolder().getChildFile ("logos");
    setWritable (logos, false);
    t.client().connected = true;
    const auto ended = t.until ([&] { return library.dialogues.isVisible() && t.overlay().finished.get(); }, 30000);
    setWritable (logos, true);
    ASSERT_TRUE (ended) << t.overlay().message.get();

    // The logo row says what failed; the show keeps its logo.
    EXPECT_TRUE (t.overlay().shown.get());
    EXPECT_EQ (t.overlay().message.get(), "The logo was not changed. The video console did not allow writing logo.png.");
    EXPECT_EQ (t.model().logoFile.get(), "old.png");
    EXPECT_TRUE (t.media ("logos/old.png").existsAsFile());
    EXPECT_FALSE (t.media ("logos/logo.png").exists());
    EXPECT_TRUE (t.sent ({ "/show/logoFile" }).isEmpty());

    // The media library hears its own upload, dropped unstarted, with its own reason.
    EXPECT_EQ (library.dialogues.getMessage().getText(), "Uploading clip.png failed: " + QuenlorSFTPClient::notStarted);
    EXPECT_FALSE (library.panel.getProgressOverlay().shown.get());
    EXPECT_EQ (library.panel.getTransfersUnderWay (t.key), 0u);
    EXPECT_FALSE (t.media ("clip.png").exists());
    EXPECT_EQ (t.client().getTaskCount(), 0);
}

TEST (QuenlorShowComponent, AnImportWhoseTasksAnotherPagesFailureDroppedGoesOnToItsOwnResultAndNeverLeavesTheConsoleWithoutAShow)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    const struct
    {
        const char* what;
        bool stillRefused;   // the media folder stays read-only while the import goes on
    } rows[] = {
        { "the console takes the import's own tasks", false },
        { "the console refuses the import's own deletion too", true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        ShowTile t;
        ASSERT_TRUE (t.open());
        LibraryBeside library (t);
        ASSERT_TRUE (library.ready());
        const auto clip = library.picture ("clip.png");

        const auto folder = t.local.file ("Tour");
        folder.createDirectory();
        folder.getChildFile ("Tour.vlzx").replaceWithText ("<show name=\"Tour\"/>");
        folder.getChildFile ("Tour.md5").replaceWithText ("4567");
        t.answers.push_back (folder);

        // The file link waits while the import queues its removals and the media library
        // queues an upload on top of them, so the upload runs first whatever the machine's speed.
        t.client().connected = false;
        t.component().getImportButton().triggerClick();
        ASSERT_TRUE (t.until ([] { return testsupport::currentAlert() != nullptr; }));
        ASSERT_TRUE (testsupport::pressAlertButton ("Continue"));
        const auto clipRemoval = QuenlorSFTPClient::Task { t.client().folder.get() + "/clip.mp4", t.client().folder.get() + "/", QuenlorSFTPClient::remove };
        const auto removalQueued = [&] {
            const auto queued = t.client().getQueuedTasks();
            return std::any_of (queued.begin(), queued.end(), [&] (const auto& task) { return task == clipRemoval; });
        };
        ASSERT_TRUE (t.until (removalQueued, 30000)) << "the import queues its removals";
        library.panel.uploadFiles ({ clip });
        ASSERT_EQ (t.client().getQueuedTasks().back().type, QuenlorSFTPClient::upload) << "the upload runs next";

        // The console refuses the upload into its media folder; the failure empties the queue.
        // Where the console takes writes again, it does so as the refusal is told, before
        // anything dropped can run again.
        const auto media = t.sshd.getMediaFolder();
        setWritable (media, false);
        int uploadFailures = 0;
        sigslot::scoped_connection refused = t.client().taskFailed.connect ([&] (const QuenlorSFTPClient::Task& task) {
            if (task.type != QuenlorSFTPClient::upload || ! task.firstPath.endsWith ("clip.png"))
                return;

            ++uploadFailures;

            if (! row.stillRefused)
                setWritable (media, true);
        });

        const auto loadedTour = [&] {
            const auto all = t.console.received();
            return std::any_of (all.begin(), all.end(),
                                [] (const auto& r) { return peers::SimulatedVideoConsole::describe (r.message) == "/show/load s: s:Tour.vlzx"; });
        };
        t.client().connected = true;
        const auto ended = t.until (
            [&] {
                return library.dialogues.isVisible() && t.client().getTaskCount() == 0
                    && (row.stillRefused ? t.overlay().shown.get() && t.overlay().finished.get() : loadedTour());
            },
            60000);
        setWritable (media, true);
        refused.disconnect();
        ASSERT_TRUE (ended) << t.overlay().message.get();

        EXPECT_EQ (uploadFailures, 1);
        EXPECT_EQ (library.dialogues.getMessage().getText(), "Uploading clip.png failed: The video console did not allow writing clip.png.");
        EXPECT_FALSE (t.media ("clip.png").exists());
        const auto shows = t.sshd.getShowsFolder();

        if (row.stillRefused)
        {
            // The import ends with the error of its own task, not with the library's, and the
            // console keeps its show: nothing of it goes before the imported show is whole.
            EXPECT_EQ (t.overlay().message.get(), QuenlorShowImporter::describeTaskError (clipRemoval, t.client().folder.get()));
            EXPECT_FALSE (t.overlay().message.get().contains ("clip.png")) << t.overlay().message.get();
            EXPECT_EQ (t.sent ({ "/show/importing" }), juce::StringArray ({ "/show/importing i:1", "/show/importing i:0" }));
            EXPECT_EQ (shows.getChildFile ("Studio.vlzx").loadFileAsString(), "<show/>");
            EXPECT_TRUE (shows.getChildFile ("Studio.md5").existsAsFile());
            EXPECT_TRUE (t.media ("clip.mp4").existsAsFile());
            EXPECT_TRUE (t.media ("logos/old.png").existsAsFile());
            EXPECT_FALSE (shows.getChildFile ("Tour.vlzx").exists());
        }
        else
        {
            // Another page's failure does not end the import: its dropped tasks ran again and
            // it replaced the console's show.
            EXPECT_FALSE (t.overlay().shown.get() && t.overlay().finished.get()) << t.overlay().message.get();
            EXPECT_EQ (t.sent ({ "/show/importing" }), juce::StringArray ({ "/show/importing i:1" }));
            EXPECT_TRUE (shows.getChildFile ("Tour.vlzx").hasIdenticalContentTo (folder.getChildFile ("Tour.vlzx")));
            EXPECT_TRUE (shows.getChildFile ("Tour.md5").existsAsFile());
            EXPECT_FALSE (shows.getChildFile ("Studio.vlzx").exists());
            EXPECT_FALSE (shows.getChildFile ("Studio.md5").exists());
            EXPECT_FALSE (t.media ("clip.mp4").exists());
            EXPECT_FALSE (t.media ("logos/old.png").exists());
        }
    }
}
