// The open-source notices and the factory-reset warning as the main component holds them: a
// child covering its whole area, shown and hidden only through its show signal. What the
// buttons send, what the main content's accessibility flag does, how the notices load, the
// layouts, and pictures of both.

#include "console/settings/LicencesTreeDevicePop.h"
#include "console/settings/ResetTreeDevicePop.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "peers/SimulatedConsoleTree.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
    namespace ids = ConsoleIds;

    /** The main component's stand-in: a parent of the dialog, which covers it. */
    template <typename Dialog>
    struct OverMainWindow
    {
        template <typename... Args>
        explicit OverMainWindow (int w, int h, Args&&... args) : dialog (std::forward<Args> (args)...)
        {
            main.setSize (w, h);
            main.addChildComponent (dialog);
            dialog.setBounds (main.getLocalBounds());
        }

        ~OverMainWindow() { main.removeAllChildren(); }

        juce::Component main;
        Dialog dialog;
    };

    /** A console whose reset request the warning writes. */
    struct ResetConsole
    {
        ResetConsole()
        {
            juce::ValueTree system (ids::SYSTEM);
            system.setProperty (ids::updateResetDeviceRequested, false, nullptr);
            tree.deviceTree.appendChild (system, nullptr);
            tree.receiveFullState();
            systemUpdate = std::make_unique<SystemUpdateProperties> (&tree);
            testsupport::drainMessageLoop();
            tree.sent.clear();
        }

        ~ResetConsole() { systemUpdate.reset(); }

        int resetWrites() const { return (int) peers::propertyChanges (tree.sent, ids::updateResetDeviceRequested).size(); }

        peers::SimulatedConsoleTree tree;
        std::unique_ptr<SystemUpdateProperties> systemUpdate;
    };

    /** Counts the reads of each document. */
    struct CountingDocuments
    {
        LicencesTreeDevicePop::DocumentReader reader()
        {
            return [this] (bool video) {
                ++(video ? videoReads : audioReads);
                return video ? videoText : audioText;
            };
        }

        juce::String audioText = "The software listed below is licensed under the MIT license.\n- audio-package 1.0\n";
        juce::String videoText = "The software listed below is licensed under the BSD-3-Clause license.\n- video-package 2.0\n";
        int audioReads = 0, videoReads = 0;
    };

    const juce::String sourceNote = "\n\nSOURCE CODE MODIFICATIONS\n=========================\n\nCertain components included in this product have "
                                    "been modified from theiroriginal versions. In compliance with the respective open source licenses,the "
                                    "source code for these modifications is made available.\n\nYou can access the modified source code at the "
                                    "following location: ";
}

//==============================================================================
TEST (ResetWarning, ContinueHidesThenWritesOnceAndCancelSendsNothing)
{
    ResetConsole console;
    Property<bool> accessible { true };
    OverMainWindow<ResetTreeDevicePop> f (1000, 700, *console.systemUpdate, accessible);
    auto& warning = f.dialog;
    auto& panel = warning.getContent();
    EXPECT_FALSE (warning.isVisible());
    EXPECT_EQ (panel.getTitle().getText(), "Warning");
    EXPECT_EQ (panel.getMessage().getText(), "This will clear all mixer settings, NIMBO Pads and\nunit configurations.");

    // Cancel: closed, nothing sent.
    warning.showSignal (true);
    EXPECT_TRUE (warning.isVisible());
    EXPECT_FALSE (accessible.get());
    testsupport::triggerClickAndDrain (panel.getCancelButton());
    EXPECT_FALSE (warning.isVisible());
    EXPECT_TRUE (accessible.get());
    testsupport::runMessageLoopFor (std::chrono::milliseconds (50));
    EXPECT_EQ (console.tree.sent.size(), 0u);

    // Continue: the request is written once, after the warning is hidden.
    warning.showSignal (true);
    std::vector<bool> visibleAtWrite;
    struct WriteWatch : SyncPropertyBase<bool>::Listener
    {
        std::function<void()> onChange;
        void syncPropertyChanged (SyncPropertyBase<bool>*) override { onChange(); }
    } watch;
    watch.onChange = [&] { visibleAtWrite.push_back (warning.isVisible()); };
    console.systemUpdate->updateResetDeviceRequested.addListener (&watch);

    testsupport::triggerClickAndDrain (panel.getContinueButton());
    testsupport::runMessageLoopFor (std::chrono::milliseconds (50));
    console.systemUpdate->updateResetDeviceRequested.removeListener (&watch);
    EXPECT_FALSE (warning.isVisible());
    EXPECT_TRUE (accessible.get());
    EXPECT_EQ (console.resetWrites(), 1);
    EXPECT_TRUE ((bool) console.tree.deviceNode (ids::SYSTEM)[ids::updateResetDeviceRequested]);
    EXPECT_EQ (visibleAtWrite, (std::vector<bool> { false }));
}

TEST (DeviceDialogs, OnlyTheirButtonsAndEscapeCloseThemAndEachGivesTheContentBack)
{
    ResetConsole console;
    Property<bool> accessible { true };
    OverMainWindow<ResetTreeDevicePop> reset (1000, 700, *console.systemUpdate, accessible);
    CountingDocuments documents;
    Property<juce::String> audioArchive { "https://a.example.com" }, videoArchive { "https://v.example.com" };
    OverMainWindow<LicencesTreeDevicePop> notices (1000, 700, accessible, audioArchive, videoArchive, documents.reader());

    struct Case
    {
        const char* name;
        DeviceDialogWindow& dialog;
        std::function<void()> close;
    };

    const auto escape = [] (DeviceDialogWindow& d) { return [&d] { static_cast<juce::Component&> (d).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }; };

    const Case cases[] {
        { "Done", notices.dialog, [&] { testsupport::triggerClickAndDrain (notices.dialog.getContent().getDoneButton()); } },
        { "Cancel", reset.dialog, [&] { testsupport::triggerClickAndDrain (reset.dialog.getContent().getCancelButton()); } },
        { "Continue", reset.dialog, [&] { testsupport::triggerClickAndDrain (reset.dialog.getContent().getContinueButton()); } },
        { "Escape on the notices", notices.dialog, escape (notices.dialog) },
        { "Escape on the warning", reset.dialog, escape (reset.dialog) },
    };

    for (const auto& c : cases)
    {
        c.dialog.showSignal (true);
        ASSERT_TRUE (c.dialog.isVisible()) << c.name;
        EXPECT_FALSE (accessible.get()) << c.name;

        // The window's own close control does nothing.
        c.dialog.closeButtonPressed();

        if (auto* close = c.dialog.getCloseButton())
            close->triggerClick();

        testsupport::drainMessageLoop();
        EXPECT_TRUE (c.dialog.isVisible()) << c.name;
        EXPECT_FALSE (accessible.get()) << c.name;

        c.close();
        EXPECT_FALSE (c.dialog.isVisible()) << c.name;
        EXPECT_TRUE (accessible.get()) << c.name;
    }

    // Escape on a hidden dialog is not its business.
    EXPECT_FALSE (static_cast<juce::Component&> (reset.dialog).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}

//==============================================================================
TEST (LicenceNotices, BothDocumentsLoadOnceAtTheFirstShowingWithTheirNoteAndAddress)
{
    CountingDocuments documents;
    Property<bool> accessible { true };
    Property<juce::String> audioArchive { "https://audio.example.com/src" }, videoArchive { "https://video.example.com/src" };
    OverMainWindow<LicencesTreeDevicePop> f (800, 700, accessible, audioArchive, videoArchive, documents.reader());
    auto& notices = f.dialog;
    auto& panel = notices.getContent();
    EXPECT_EQ (documents.audioReads + documents.videoReads, 0);

    // The video console's document selected: both load, the video view shows.
    notices.selectDocument (true);
    notices.showSignal (true);
    EXPECT_EQ (documents.audioReads, 1);
    EXPECT_EQ (documents.videoReads, 1);
    EXPECT_TRUE (panel.getEditor (true).isVisible());
    EXPECT_FALSE (panel.getEditor (false).isVisible());
    EXPECT_EQ (panel.getEditor (false).getText(), documents.audioText + sourceNote + "https://audio.example.com/src");
    EXPECT_EQ (panel.getEditor (true).getText(), documents.videoText + sourceNote + "https://video.example.com/src");

    // Shown again on the audio consoles' document: the loaded texts are reused.
    notices.showSignal (false);
    audioArchive.set ("https://changed.example.com");
    notices.selectDocument (false);
    notices.showSignal (true);
    EXPECT_EQ (documents.audioReads + documents.videoReads, 2);
    EXPECT_TRUE (panel.getEditor (false).isVisible());
    EXPECT_FALSE (panel.getTitle (true).isVisible());
    EXPECT_TRUE (panel.getEditor (false).getText().endsWith ("https://audio.example.com/src"));
}

TEST (LicenceNotices, ALargeDocumentLoadsWholeAndAMissingOneLeavesItsViewEmpty)
{
    // 2 MB of package lines, with a multi-byte character in every line.
    juce::String large;
    {
        juce::MemoryOutputStream out;

        for (int i = 0; out.getDataSize() < 2 * 1024 * 1024; ++i)
            out << "- package-" << i << juce::String::fromUTF8 (" \xc3\xa9") << "\n";

        large = out.toUTF8();
    }

    Property<bool> accessible { true };
    Property<juce::String> audioArchive { "https://a.example.com" }, videoArchive { "https://v.example.com" };
    OverMainWindow<LicencesTreeDevicePop> f (800, 700, accessible, audioArchive, videoArchive,
                                             [&] (bool video) { return video ? juce::String() : large; });
    f.dialog.showSignal (true);
    EXPECT_EQ (f.dialog.getContent().getEditor (false).getText(), large + sourceNote + "https://a.example.com");
    EXPECT_EQ (f.dialog.getContent().getEditor (true).getText(), "");
}

TEST (LicenceNotices, TheEmbeddedDocumentsArePlaceholdersInTheNoticesLayout)
{
    for (auto video : { false, true })
    {
        const auto text = LicencesTreeDevicePop::readEmbeddedDocument (video);
        ASSERT_TRUE (text.isNotEmpty()) << video;
        EXPECT_TRUE (text.startsWith ("PLACEHOLDER")) << video;

        auto lines = juce::StringArray::fromLines (text);
        EXPECT_GT (lines.indexOf ("The following packages are covered by this license:"), 0) << video;
        EXPECT_TRUE (text.contains ("\n- ")) << video;
    }
}

//==============================================================================
TEST (DeviceDialogs, PanelsStayCentredAtTheirSizeAndLayOutTheirButtons)
{
    ResetConsole console;
    Property<bool> accessible { true };
    Property<juce::String> audioArchive { "https://audio.example.com/src" }, videoArchive { "https://video.example.com/src" };

    OverMainWindow<LicencesTreeDevicePop> notices (1000, 800, accessible, audioArchive, videoArchive);
    auto& noticesPanel = notices.dialog.getContent();
    EXPECT_EQ (noticesPanel.getBounds(), juce::Rectangle<int> (100, 50, 800, 700));
    auto& done = noticesPanel.getDoneButton();
    EXPECT_EQ (done.getBounds(), juce::Rectangle<int> (326, 633, 158, 37));
    EXPECT_EQ (noticesPanel.getTitle (false).getBounds(), juce::Rectangle<int> (0, 30, 800, 30));
    EXPECT_EQ (noticesPanel.getEditor (false).getBounds(), juce::Rectangle<int> (0, 60, 800, 573));
    EXPECT_EQ (noticesPanel.getEditor (true).getBounds(), juce::Rectangle<int> (0, 90, 800, 543));

    // A smaller main window cuts the panel equally on both sides.
    notices.main.setSize (700, 600);
    notices.dialog.setBounds (notices.main.getLocalBounds());
    EXPECT_EQ (noticesPanel.getBounds(), juce::Rectangle<int> (-50, -50, 800, 700));

    OverMainWindow<ResetTreeDevicePop> reset (1000, 800, *console.systemUpdate, accessible);
    auto& resetPanel = reset.dialog.getContent();
    EXPECT_EQ (resetPanel.getBounds(), juce::Rectangle<int> (265, 297, 469, 206));
    EXPECT_EQ (resetPanel.getContinueButton().getBounds(), juce::Rectangle<int> (73, 139, 158, 37));
    EXPECT_EQ (resetPanel.getCancelButton().getBounds(), juce::Rectangle<int> (237, 139, 158, 37));
    EXPECT_EQ (resetPanel.getTitle().getBounds(), juce::Rectangle<int> (0, 30, 469, 30));
    EXPECT_EQ (resetPanel.getMessage().getBounds(), juce::Rectangle<int> (0, 60, 469, 79));
    EXPECT_EQ (resetPanel.getContinueButton().getDescription(), "Continue");

    // Pictures over a stand-in page.
    reset.dialog.showSignal (true);
    testsupport::renderToPng (reset.main, "reset-warning.png");
    notices.main.setSize (1000, 800);
    notices.dialog.setBounds (notices.main.getLocalBounds());
    notices.dialog.showSignal (true);
    testsupport::renderToPng (notices.main, "licence-notices.png");
    notices.dialog.selectDocument (true);
    testsupport::renderToPng (notices.main, "licence-notices-video.png");
}
