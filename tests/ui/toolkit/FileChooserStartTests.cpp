// Where the application's file and folder choosers start when the folder they are asked to
// start in is missing (a home without Documents): in the nearest folder that exists, with
// nothing typed in the chooser's name box, so its Open button works at once.

#include "support/MessageLoop.h"
#include "support/TempFolder.h"
#include "ui/toolkit/dialogs/FileChoosers.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    juce::FileBrowserComponent* findBrowser (juce::Component& c)
    {
        if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (&c))
            return browser;

        for (auto* child : c.getChildren())
            if (auto* found = findBrowser (*child))
                return found;

        return nullptr;
    }

    juce::FileChooserDialogBox* findChooserBox()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)))
                return box;

        return nullptr;
    }

    bool onPath (const char* program)
    {
        return juce::File ("/usr/bin").getChildFile (program).existsAsFile() || juce::File ("/bin").getChildFile (program).existsAsFile();
    }
}

TEST (FileChooserStart, AMissingFolderStartsInTheNearestFolderThatExists)
{
    testsupport::ScopedTempFolder home ("velmaro-chooser");
    const auto existing = home.file ("Music");
    ASSERT_TRUE (existing.createDirectory());
    const auto file = existing.getChildFile ("take.wav");
    ASSERT_TRUE (file.replaceWithText ("x"));

    const struct
    {
        juce::File asked, starts;
    } cases[] {
        { home.file ("Documents"), home.folder },
        { home.file ("Documents").getChildFile ("Velmaro/Exports"), home.folder },
        { existing, existing },
        { file, file },
        { {}, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FileChoosers::startLocation (c.asked), c.starts) << c.asked.getFullPathName();

    // What a chooser is handed is where it starts.
    juce::File handed { "/nowhere" };
    const auto previous = FileChoosers::setPresenter ([&] (const FileChoosers::Request& r, FileChoosers::Result) { handed = r.initialLocation; });
    auto handle = FileChoosers::open ({ "Folder", home.file ("Documents"), "*", true }, {});
    EXPECT_EQ (handed, home.folder);
    FileChoosers::setPresenter (previous);
}

TEST (FileChooserStart, TheApplicationsOwnFolderChooserOpensReadyToChooseWhenDocumentsIsMissing)
{
    // The desktop's own choosers are separate programs; JUCE's browser is the one shown here.
    if (onPath ("zenity") || onPath ("kdialog"))
        GTEST_SKIP() << "a desktop chooser program is installed";

    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    testsupport::ScopedTempFolder home ("velmaro-chooser");
    bool answered = false;
    auto handle = FileChoosers::open ({ "Please select the directory to export to", home.file ("Documents"), "*", true },
                                      [&] (const juce::File&) { answered = true; });

    juce::FileChooserDialogBox* box = nullptr;
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return (box = findChooserBox()) != nullptr; }, std::chrono::seconds (30)));
    auto* browser = findBrowser (*box);
    ASSERT_NE (browser, nullptr);

    EXPECT_EQ (browser->getRoot(), home.folder);
    EXPECT_TRUE (browser->currentFileIsValid()) << "Open can be pressed at once";
    EXPECT_EQ (browser->getSelectedFile (0), home.folder);

    box->exitModalState (0);
    testsupport::runMessageLoopUntil ([&] { return answered; }, std::chrono::seconds (5));
    handle.reset();
}
