// The application settings page in the main window on the simulated bus: its rows, the monitor
// output that keeps the user's choice across a restart, the local recordings folder, optional
// firmware updates and the two window requests.

#include "peers/MainWindowOnSimulatedBus.h"
#include "support/EmissionLog.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/OpenMenus.h"
#include "support/Snapshot.h"

#include "app/firmware/FirmwareUpdateWindow.h"
#include "app/shell/sidebar/DeviceList.h"
#include "app/shell/sidebar/SidebarPanel.h"
#include "app/windows/FactoryResetWindow.h"
#include "engine/session/DeviceKinds.h"
#include "model/tables/SettingsKeys.h"
#include "support/NeedsDisplay.h"
#include "usbmic/AppSettings.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;

    /** The window with three outputs, two of them differing only in case; the first is the default. */
    struct AppSettingsPage : peers::MainWindowOnSimulatedBus
    {
        AppSettingsPage()
        {
            audio.setOutputs ({ { "Speakers" }, { "speakers" }, { "USB Audio" } });
            watcher->scanOutputDevices();
        }

        AppSettings& showPage()
        {
            auto& main = showWindow();
            engine->appSettingsVisible.set (true);
            return main.getPopUps().get<AppSettings>();
        }

        juce::String stored (const juce::String& key) { return settings->getUserSettings()->getValue (key); }

        /** The box's entries, in order. */
        static juce::StringArray entries (juce::ComboBox& box)
        {
            juce::StringArray names;

            for (int i = 0; i < box.getNumItems(); ++i)
                names.add (box.getItemText (i));

            return names;
        }

        static int openModalComponents() { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }

        /** Opens the list's pop-up as a click on it would (other tests may leave modal windows). */
        bool openList (juce::ComboBox& box)
        {
            modalBeforeList = openModalComponents();
            box.showPopup();
            return testsupport::runMessageLoopUntil ([this] { return openModalComponents() > modalBeforeList; });
        }

        bool waitForListClosed()
        {
            return testsupport::runMessageLoopUntil ([this] { return openModalComponents() == modalBeforeList; });
        }

        int modalBeforeList = 0;
    };
}

TEST (AppSettings, TheTitleBarsSettingsButtonShowsSixRowsRightOfTheSidebar)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE (testsupport::keepMenusOpen());

    AppSettingsPage f;
    f.start();
    auto& main = f.showWindow();
    auto& page = main.getPopUps().get<AppSettings>();
    EXPECT_FALSE (page.isVisible());

    f.titleBarPanel().getSettingsButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.isVisible(); }));
    EXPECT_EQ (page.getBounds(), juce::Rectangle<int> (SidebarPanel::maxWidth, 0, main.getWidth() - SidebarPanel::maxWidth, main.getHeight()));

    const juce::StringArray captions { "Available Firmware", "Factory Reset", "Monitor Out", "Local Recordings:", "App Version:",
                                       "Optional Firmware Updates" };
    const auto labels = page.getCaptions();
    ASSERT_EQ ((int) labels.size(), captions.size());

    for (int row = 0; row < captions.size(); ++row)
    {
        EXPECT_EQ (labels[(size_t) row]->getText(), captions[row]);
        EXPECT_EQ (labels[(size_t) row]->getBounds(), juce::Rectangle<int> (0, 110 + row * 48, 192, 41)) << row;
    }

    const auto controlWidth = page.getWidth() - 397;
    EXPECT_EQ (page.getFirmwareButton().getBounds(), juce::Rectangle<int> (205, 116, 28, 28));
    EXPECT_EQ (page.getFactoryResetButton().getBounds(), juce::Rectangle<int> (205, 164, 28, 28));
    EXPECT_EQ (page.getOutputDeviceBox().getBounds(), juce::Rectangle<int> (205, 212, controlWidth, 29));
    EXPECT_EQ (page.getLocalPathLabel().getBounds(), juce::Rectangle<int> (205, 260, controlWidth, 29));
    EXPECT_EQ (page.getChooseFolderButton().getBounds(), juce::Rectangle<int> (205 + controlWidth + 13, 260, 28, 28));
    EXPECT_EQ (page.getClearFolderButton().getBounds(), juce::Rectangle<int> (205 + controlWidth + 54, 260, 28, 28));
    EXPECT_EQ (page.getVersionLabel().getBounds(), juce::Rectangle<int> (205, 308, controlWidth, 29));
    EXPECT_EQ (page.getVersionLabel().getText(), "2.0.105");
    EXPECT_EQ (page.getOptionalFirmwareToggle().getBounds(), juce::Rectangle<int> (205, 356, controlWidth, 29));
    EXPECT_TRUE (page.getLocalPathLabel().getText().isEmpty());
    EXPECT_FALSE (page.getClearFolderButton().isVisible());
    testsupport::renderToPng (page, "app-settings-empty-folder.png");

    // Hiding the page (the same button) closes the list's open pop-up.
    ASSERT_TRUE (f.openList (page.getOutputDeviceBox()));
    f.titleBarPanel().getSettingsButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! page.isVisible(); }));
    EXPECT_TRUE (f.waitForListClosed());
    EXPECT_FALSE (page.getOutputDeviceBox().isPopupActive());
}

TEST (AppSettings, AStoredOutputThatIsPresentSurvivesThePageAndARestart)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    AppSettingsPage f;
    f.start();
    auto* page = &f.showPage();
    auto& box = page->getOutputDeviceBox();
    EXPECT_EQ (AppSettingsPage::entries (box), (juce::StringArray { "Speakers", "speakers", "USB Audio" }));
    EXPECT_EQ (box.getText(), "Speakers");

    box.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (f.settings->outputDevice.get(), "USB Audio");
    EXPECT_EQ (f.stored (SettingsKeys::outputDevice), "USB Audio");

    // The page of the next start is built while the settings hold the stored device: its list
    // selects that device and writes nothing, even once the message loop has run.
    testsupport::EmissionLog writes;
    f.restartApplication();
    writes.watch (f.settings->outputDevice, "outputDevice");
    page = &f.showPage();
    testsupport::runMessageLoopFor (100ms);
    EXPECT_EQ (page->getOutputDeviceBox().getText(), "USB Audio");
    EXPECT_EQ (f.settings->outputDevice.get(), "USB Audio");
    EXPECT_EQ (f.stored (SettingsKeys::outputDevice), "USB Audio");
    EXPECT_EQ (writes.count ("outputDevice"), 0);

    // The outputs changing (a device added) refills the list around the same choice.
    f.audio.setOutputs ({ { "Speakers" }, { "speakers" }, { "USB Audio" }, { "HDMI" } });
    f.watcher->scanOutputDevices();
    testsupport::runMessageLoopFor (50ms);
    EXPECT_EQ (page->getOutputDeviceBox().getNumItems(), 4);
    EXPECT_EQ (page->getOutputDeviceBox().getText(), "USB Audio");
    EXPECT_EQ (writes.count ("outputDevice"), 0);
}

TEST (AppSettings, ChoosingAnOutputWritesExactlyItsNameAndCaseMakesTwoEntries)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    AppSettingsPage f;
    f.start();
    auto& box = f.showPage().getOutputDeviceBox();

    box.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (box.getText(), "speakers");
    EXPECT_EQ (f.settings->outputDevice.get(), "speakers");
    EXPECT_EQ (f.stored (SettingsKeys::outputDevice), "speakers");

    // A refill finds the exact name, not the default that differs only in case.
    f.watcher->devicesChanged();
    EXPECT_EQ (box.getSelectedId(), 2);
}

TEST (AppSettings, UnpluggingWhileTheListIsOpenClosesItAndRefillsOnTheDefault)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE (testsupport::keepMenusOpen());

    AppSettingsPage f;
    f.start();
    auto& box = f.showPage().getOutputDeviceBox();
    box.setSelectedId (3, juce::sendNotificationSync);
    ASSERT_TRUE (f.openList (box));

    f.audio.setOutputs ({ { "Speakers" }, { "speakers" } });
    f.watcher->scanOutputDevices();
    EXPECT_TRUE (f.waitForListClosed());
    EXPECT_FALSE (box.isPopupActive());
    EXPECT_EQ (AppSettingsPage::entries (box), (juce::StringArray { "Speakers", "speakers" }));
    EXPECT_EQ (box.getText(), "Speakers");
}

TEST (AppSettings, AnEmptyOutputListSelectsNothingAndKeepsTheSetting)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    AppSettingsPage f;
    f.start();
    auto& box = f.showPage().getOutputDeviceBox();
    box.setSelectedId (3, juce::sendNotificationSync);

    f.audio.setOutputs ({});
    f.watcher->scanOutputDevices();
    testsupport::runMessageLoopFor (50ms);
    EXPECT_EQ (box.getNumItems(), 0);
    EXPECT_EQ (box.getSelectedId(), 0);
    EXPECT_EQ (f.settings->outputDevice.get(), "USB Audio");
    EXPECT_EQ (f.stored (SettingsKeys::outputDevice), "USB Audio");
}

TEST (AppSettings, TheFolderRowWritesTheChosenFolderShowsItAndTheBinClearsIt)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    AppSettingsPage f;
    f.start();
    auto& page = f.showPage();
    auto& main = f.window->getMainComponent();

    int chooserOpened = 0;
    juce::File answer;
    juce::String askedTitle;
    page.chooseFolder = [&] (const juce::String& title, const juce::File&, AppSettings::FolderChosen done) {
        ++chooserOpened;
        askedTitle = title;
        done (answer);
    };

    auto hasLocalTile = [&] {
        for (auto* tile : main.getSidebar().getList().getTiles())
            if (tile->uid == localRecordingsUID)
                return true;

        return false;
    };

    // Cancelled: nothing changes.
    page.getChooseFolderButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (chooserOpened, 1);
    EXPECT_EQ (askedTitle, "Please select the directory to use");
    EXPECT_TRUE (f.settings->localContentsPath.get().isEmpty());
    EXPECT_FALSE (page.getClearFolderButton().isVisible());

    const auto folder = f.temp.getChildFile ("Recordings");
    answer = folder;
    page.getChooseFolderButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (f.settings->localContentsPath.get(), folder.getFullPathName());
    EXPECT_EQ (f.stored (SettingsKeys::localContentsPath), folder.getFullPathName());
    EXPECT_EQ (page.getLocalPathLabel().getText(), folder.getFullPathName());
    EXPECT_TRUE (page.getClearFolderButton().isVisible());
    EXPECT_TRUE (testsupport::runMessageLoopUntil (hasLocalTile));
    testsupport::renderToPng (page, "app-settings-filled-folder.png");

    page.getClearFolderButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (f.settings->localContentsPath.get().isEmpty());
    EXPECT_TRUE (page.getLocalPathLabel().getText().isEmpty());
    EXPECT_FALSE (page.getClearFolderButton().isVisible());
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! hasLocalTile(); }));

    // A press on the path text opens the same chooser; cancelling it changes nothing.
    f.settings->localContentsPath.set (folder.getFullPathName());
    answer = juce::File();
    const auto now = juce::Time::getCurrentTime();
    page.mouseDown (testsupport::mouseEventAt (page, page.getLocalPathLabel(), { 5, 5 }, now, now));
    testsupport::drainMessageLoop();
    EXPECT_EQ (chooserOpened, 3);
    EXPECT_EQ (f.settings->localContentsPath.get(), folder.getFullPathName());

    // A press elsewhere on the page opens nothing.
    page.mouseDown (testsupport::mouseEventAt (page, page, { 5, 5 }, now, now));
    EXPECT_EQ (chooserOpened, 3);
}

TEST (AppSettings, OptionalFirmwareUpdatesIsTheInverseOfDontCheckManifestAndEchoesNothing)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    AppSettingsPage f;
    f.start();
    auto& toggle = f.showPage().getOptionalFirmwareToggle();
    EXPECT_TRUE (toggle.getToggleState());

    toggle.triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_TRUE (f.settings->dontCheckManifest.get());
    EXPECT_EQ (f.stored (SettingsKeys::dontCheckManifest), "1");

    toggle.triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_FALSE (f.settings->dontCheckManifest.get());
    EXPECT_EQ (f.stored (SettingsKeys::dontCheckManifest), "0");

    // Changed elsewhere: the toggle follows and writes nothing back.
    testsupport::EmissionLog writes;
    writes.watch (f.settings->dontCheckManifest, "dontCheckManifest");
    f.settings->dontCheckManifest.set (true);
    testsupport::drainMessageLoop();
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_EQ (writes.entries, (std::vector<std::string> { "dontCheckManifest~", "dontCheckManifest" }));
}

TEST (AppSettings, TheFirmwareAndFactoryResetButtonsEachAskTheShellOnce)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    AppSettingsPage f;
    f.start();
    auto& page = f.showPage();
    auto& main = f.window->getMainComponent();
    testsupport::EmissionLog requests;
    requests.watchSignal (main.firmwareUpdateRequested, "firmware");
    requests.watchSignal (main.factoryResetRequested, "reset");

    page.getFirmwareButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return main.getPopUps().get<FirmwareUpdateWindow>().open.get(); }));
    EXPECT_TRUE (main.getPopUps().get<FirmwareUpdateWindow>().isVisible());
    main.getPopUps().get<FirmwareUpdateWindow>().getContent().getCloseButton().triggerClick();
    testsupport::drainMessageLoop();

    page.getFactoryResetButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return main.getPopUps().get<FactoryResetWindow>().isOpen.get(); }));
    EXPECT_TRUE (main.getPopUps().get<FactoryResetWindow>().isVisible());
    main.getPopUps().get<FactoryResetWindow>().getContent().getCancelButton().triggerClick();
    testsupport::drainMessageLoop();

    EXPECT_EQ (requests.entries, (std::vector<std::string> { "firmware", "reset" }));
}
