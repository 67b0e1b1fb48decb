// The right-hand area: which of the settings container, the recordings pages and the hint
// is visible for the selection, the settings device, the console's page mode and the folder.

#include "peers/ShellOnSimulatedBus.h"
#include "support/Snapshot.h"

#include "app/Translations.h"
#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "audio/recordings/CorvaneContents.h"

#include <gtest/gtest.h>

namespace
{
    struct PanelOnSimulatedBus : peers::ShellOnSimulatedBus
    {
        PanelOnSimulatedBus()
        {
            loadTranslations ("en");
            start();
        }

        ~PanelOnSimulatedBus()
        {
            panel.reset();
            juce::LocalisedStrings::setCurrentMappings (nullptr);
        }

        RightPanel& makePanel()
        {
            RightPanelPages pages;
            pages.createSettingsPage = [this] (RightPanel&) {
                return std::make_unique<SettingsPage> (session(), *engine->hidDevices, nullptr, firmwareUpdateRequested,
                                                       SettingsModelPages {});
            };
            pages.createRecordingsPage = [] (RightPanel&) { return std::make_unique<juce::Component>(); };
            panel = std::make_unique<RightPanel> (session(), engine->audioSetupDevice, engine->selectedDevice, engine->uiMode,
                                                  *engine->contents, *settings, pages);
            panel->setSize (889, 649);
            return *panel;
        }

        std::unique_ptr<RightPanel> panel;
    };
}

TEST (RightPanel, ShowsTheSettingsTheRecordingsOrTheHintForTheSelection)
{
    struct Row
    {
        const char* what;
        DeviceUID selected, settings;
        VLT2UIMode mode;
        bool folder;
        bool settingsShown, recordingsShown, hintShown;
    };

    const DeviceUID console { 11, 1 }, receiver { 12, 5 }, transmitter { 13, 6 }, storage { 14, 4 }, quillet { 15, 14 };
    const Row rows[] = {
        { "devices, nothing selected", {}, {}, VLT2UIMode::defaultPage, false, false, false, true },
        { "console in settings", console, console, VLT2UIMode::defaultPage, false, true, false, false },
        { "console on its recordings", console, console, VLT2UIMode::transferPage, false, false, true, false },
        { "receiver", receiver, receiver, VLT2UIMode::defaultPage, false, true, false, false },
        { "transmitter selected", transmitter, {}, VLT2UIMode::defaultPage, false, false, true, false },
        { "transmitter with its gear", transmitter, transmitter, VLT2UIMode::defaultPage, false, true, true, false },
        { "storage", storage, {}, VLT2UIMode::defaultPage, false, false, true, false },
        { "kind 14 transmitter", quillet, {}, VLT2UIMode::defaultPage, false, false, true, false },
        { "local recordings", localRecordingsUID, {}, VLT2UIMode::defaultPage, true, false, true, false },
    };

    PanelOnSimulatedBus f;
    f.fillSlot (console, "Desk");
    auto& panel = f.makePanel();

    for (const auto& row : rows)
    {
        f.settings->localContentsPath.set (row.folder ? f.temp.getFullPathName() : juce::String());
        f.engine->uiMode.set (row.mode);
        f.engine->selectedDevice.set (row.selected);
        f.engine->audioSetupDevice.set (row.settings);

        EXPECT_EQ (panel.getSettingsPage().isVisible(), row.settingsShown) << row.what;
        EXPECT_EQ (panel.getRecordingsPage().isVisible(), row.recordingsShown) << row.what;
        EXPECT_EQ (panel.getHint().isVisible(), row.hintShown) << row.what;
        EXPECT_EQ (panel.getSettingsPage().device.get(), row.settings) << row.what;
    }

    f.engine->selectedDevice.set ({});
    f.engine->audioSetupDevice.set ({});
    f.engine->uiMode.set (VLT2UIMode::defaultPage);
    testsupport::renderToPng (panel, "right-panel-hint.png");
}

TEST (RightPanel, ShowsNothingWithoutDevicesOrFolderAndTheHintWithOnlyTheFolder)
{
    PanelOnSimulatedBus f;
    auto& panel = f.makePanel();

    EXPECT_FALSE (panel.getHint().isVisible());
    EXPECT_FALSE (panel.getSettingsPage().isVisible());
    EXPECT_FALSE (panel.getRecordingsPage().isVisible());

    f.settings->localContentsPath.set (f.temp.getFullPathName());
    EXPECT_TRUE (panel.getHint().isVisible());
    EXPECT_EQ (panel.getHint().getText(), "Select a device to get started");
    EXPECT_EQ (panel.nextMarker.get(), ~juce::uint64 {});
    EXPECT_EQ (panel.previousMarker.get(), ~juce::uint64 {});
}
