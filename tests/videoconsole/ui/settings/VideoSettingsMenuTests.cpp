// The video console's settings page in the main window, with a simulated video console found
// on loopback and selected: the menu and its tiles, the busy text from the console's lock and
// formatting menu, the windows its tiles open, the device configuration page and the
// containers under it. Discovery broadcasts: run inside scripts/in-sandbox.

#include "VideoSettingsOnScreen.h"

#include "app/shell/PopUpHost.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"
#include "videoconsole/ui/network/QuenlorNetworkConnectionsPanel.h"
#include "videoconsole/ui/network/QuenlorNetworkPanel.h"
#include "videoconsole/ui/settings/QuenlorAutoSwitching.h"
#include "videoconsole/ui/settings/QuenlorDeviceConfig.h"
#include "videoconsole/ui/settings/QuenlorDisplayPanel.h"
#include "videoconsole/ui/settings/QuenlorHDMIOutputPanel.h"
#include "videoconsole/ui/settings/QuenlorOutputsPanel.h"
#include "videoconsole/ui/kit/QuenlorShowButton.h"
#include "videoconsole/ui/settings/QuenlorStreamProfiles.h"
#include "videoconsole/ui/settings/QuenlorSystemPanel.h"
#include "videoconsole/ui/settings/QuenlorVideoPanel.h"
#include "videoconsole/ui/kit/VLZephanWindow.h"
#include "videoconsole/ui/windows/VLZephanAudioMixerComponent.h"
#include "videoconsole/ui/windows/VLZephanAudioMixerWindow.h"
#include "videoconsole/ui/windows/VLZephanSceneBuilderComponent.h"
#include "videoconsole/ui/windows/VLZephanSceneBuilderWindow.h"
#include "support/NeedsDisplay.h"

namespace videosettings
{
    using Tile = QuenlorSettings::Tile;
    using Config = QuenlorDeviceConfig;

    juce::String busyShown (VideoSettingsOnScreen& f)
    {
        auto& busy = f.main->getPopUps().get<VLZProgressOverlay>();
        return busy.isVisible() ? busy.message.get() : juce::String ("-");
    }

    /** The visible sub-mode buttons, top to bottom, as their texts. */
    juce::StringArray column (Config& config)
    {
        std::vector<std::pair<int, juce::String>> shown;

        for (int b = 0; b < Config::subModeCount; ++b)
            if (auto& button = config.getSubModeButton ((Config::SubMode) b); button.isVisible())
                shown.emplace_back (button.getY(), button.getButtonText());

        std::sort (shown.begin(), shown.end());
        juce::StringArray texts;

        for (auto& [y, text] : shown)
            texts.add (text);

        return texts;
    }

    int rowOf (Config& config, Config::SubMode b)
    {
        // Rows start 60 below the 89 px tab row, 50 high at a 66 px pitch.
        return (config.getSubModeButton (b).getY() - 149) / 66 + 1;
    }

    void snapMain (VideoSettingsOnScreen& f, const juce::String& name)
    {
        testsupport::runMessageLoopFor (std::chrono::milliseconds (50));
        EXPECT_TRUE (testsupport::renderToPng (*f.main, name).existsAsFile());
    }
}

TEST (VideoSettingsArea, TheMenuShowsItsTilesAndTheBusyTextFollowsTheConsolesLockAndFormattingMenu)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    VideoSettingsOnScreen f;
    ASSERT_TRUE (f.selectConsole());
    auto& page = f.page();

    ASSERT_TRUE (page.isShowing());
    EXPECT_EQ (page.deviceUid.get(), f.key);
    EXPECT_TRUE (page.getShowButton().isShowing());
    // The tile widens with the show's name from 165 pixels.
    EXPECT_EQ (page.getShowButton().getBounds().withWidth (165), juce::Rectangle<int> (18, 21, 165, 55));
    EXPECT_GE (page.getShowButton().getWidth(), 165);

    // Row 1: Scene Builder, Audio Mixer, Device Configuration; row 2 under the first two.
    const std::pair<QuenlorSettings::Tile, juce::Rectangle<int>> tiles[] {
        { QuenlorSettings::sceneBuilderTile, { 18, 97, 258, 185 } },
        { QuenlorSettings::audioMixerTile, { 299, 97, 258, 185 } },
        { QuenlorSettings::deviceConfigurationTile, { 580, 97, 258, 185 } },
        { QuenlorSettings::autoSwitchingTile, { 18, 303, 258, 185 } },
        { QuenlorSettings::streamProfilesTile, { 299, 303, 258, 185 } },
    };
    const char* texts[] { "Device Configuration", "Scene Builder", "Audio Mixer", "Auto Switching", "Stream Profiles" };

    for (auto& [tile, bounds] : tiles)
    {
        EXPECT_TRUE (page.getTile (tile).isShowing()) << texts[tile];
        EXPECT_EQ (page.getTile (tile).getBounds(), bounds) << texts[tile];
        EXPECT_EQ (page.getTile (tile).getButtonText(), texts[tile]);
    }

    EXPECT_FALSE (page.getDeviceConfig().isVisible());
    EXPECT_FALSE (page.getStreamProfiles().isVisible());
    EXPECT_FALSE (page.getAutoSwitching().isVisible());
    EXPECT_EQ (videosettings::busyShown (f), "-");
    videosettings::snapMain (f, "video-settings-menu.png");

    // The console's lock and its formatting menu, as the console reports them.
    struct Row
    {
        int lock;
        const char* menu;
        const char* busy;
    };
    const Row rows[] {
        { 1, "menuMain", "Loading..." },
        { 0, "menuFormattinguSD", "Formatting..." },
        { 1, "menuFormattinguSD", "Loading..." },
        { 0, "menuFormattinguSD", "Formatting..." },
        { 0, "menuFormattingUsd", "-" },
        { 0, "menuFormattingUSB", "Formatting..." },
        { 0, "menuMain", "-" },
    };

    for (auto& row : rows)
    {
        ASSERT_TRUE (f.reported ("/device/target_locked", { juce::OSCArgument (row.lock) }));
        ASSERT_TRUE (f.reported ("/menuSelected", { juce::OSCArgument (juce::String (row.menu)) }));
        EXPECT_EQ (videosettings::busyShown (f), row.busy) << row.lock << " " << row.menu;
    }

    ASSERT_TRUE (f.reported ("/device/target_locked", { juce::OSCArgument (1) }));
    videosettings::snapMain (f, "video-settings-loading.png");

    // Another selection: the busy text goes.
    f.shell.engine->selectedDevice.set (noDeviceUID);
    EXPECT_EQ (page.deviceUid.get(), noDeviceUID);
    EXPECT_EQ (f.shell.engine->busyText.get(), "");
}

TEST (VideoSettingsArea, LiveDisablesTheStreamProfilesTileAndTheWindowTilesOpenOneWindowEach)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    VideoSettingsOnScreen f;
    ASSERT_TRUE (f.selectConsole());
    auto& page = f.page();
    auto& profilesTile = page.getTile (QuenlorSettings::streamProfilesTile);

    ASSERT_TRUE (f.reported ("/show/live", { juce::OSCArgument (1) }));
    EXPECT_FALSE (profilesTile.isEnabled());
    EXPECT_NEAR (profilesTile.getAlpha(), 0.35f, 0.01f);
    testsupport::click (profilesTile, { 40, 40 });
    EXPECT_FALSE (page.getStreamProfiles().isVisible()) << "a disabled tile takes no click";

    for (auto tile : { QuenlorSettings::sceneBuilderTile, QuenlorSettings::audioMixerTile, QuenlorSettings::deviceConfigurationTile, QuenlorSettings::autoSwitchingTile })
        EXPECT_NEAR (page.getTile (tile).getAlpha(), 1.0f, 0.01f);

    ASSERT_TRUE (f.reported ("/show/live", { juce::OSCArgument (0) }));
    EXPECT_TRUE (profilesTile.isEnabled());
    EXPECT_NEAR (profilesTile.getAlpha(), 1.0f, 0.01f);
    profilesTile.triggerClick();
    ASSERT_TRUE (VideoSettingsOnScreen::until ([&] { return page.getStreamProfiles().isVisible(); }));

    // Going live with the page open leaves it open; only the tile changes.
    ASSERT_TRUE (f.reported ("/show/live", { juce::OSCArgument (1) }));
    EXPECT_TRUE (page.getStreamProfiles().isVisible());
    EXPECT_FALSE (profilesTile.isEnabled());
    f.main->goBack();
    EXPECT_FALSE (page.getStreamProfiles().isVisible());

    // Scene Builder twice: one window, in front, not moved.
    auto& sceneTile = page.getTile (QuenlorSettings::sceneBuilderTile);
    auto& scene = page.getSceneBuilderWindow();
    sceneTile.triggerClick();
    ASSERT_TRUE (VideoSettingsOnScreen::until ([&] { return scene.isOnDesktop() && scene.isVisible(); }));
    EXPECT_EQ (scene.deviceUID.get(), f.key);
    // Laid out at its own size, and on a screen narrower than the window scaled down to fit
    // inside it as a whole.
    auto& sceneContent = dynamic_cast<VLZephanSceneBuilderWindow&> (scene).getContent();
    EXPECT_EQ (sceneContent.getBounds(), juce::Rectangle<int> (0, 0, 1323, 720));
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_TRUE (screen.contains (scene.getScreenBounds())) << "kept inside the display: " << scene.getScreenBounds().toString();
    EXPECT_TRUE (screen.contains (sceneContent.getScreenBounds())) << sceneContent.getScreenBounds().toString();
    EXPECT_EQ (scene.getContentScale() < 1.0f, screen.getWidth() < 1323 + 2 || screen.getHeight() < 720 + 42) << scene.getContentScale();
    scene.setTopLeftPosition (scene.getX() + 7, scene.getY() + 5);
    const auto moved = scene.getScreenBounds();
    const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();
    sceneTile.triggerClick();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);
    EXPECT_EQ (scene.getScreenBounds(), moved);
    EXPECT_TRUE (scene.isAlwaysOnTop() || scene.getPeer() != nullptr);

    auto& mixer = page.getAudioMixerWindow();
    page.getTile (QuenlorSettings::audioMixerTile).triggerClick();
    ASSERT_TRUE (VideoSettingsOnScreen::until ([&] { return mixer.isOnDesktop() && mixer.isVisible(); }));
    EXPECT_EQ (mixer.deviceUID.get(), f.key);
    EXPECT_EQ (dynamic_cast<VLZephanAudioMixerWindow&> (mixer).getContent().getWidth(), 1197);

    // Another device: both windows close, bound to no console, and the busy text goes.
    ASSERT_TRUE (f.reported ("/device/target_locked", { juce::OSCArgument (1) }));
    EXPECT_EQ (videosettings::busyShown (f), "Loading...");
    f.shell.engine->selectedDevice.set (noDeviceUID);
    EXPECT_FALSE (scene.isOnDesktop());
    EXPECT_FALSE (mixer.isOnDesktop());
    EXPECT_EQ (scene.deviceUID.get(), noDeviceUID);
    EXPECT_EQ (mixer.deviceUID.get(), noDeviceUID);
    EXPECT_EQ (videosettings::busyShown (f), "-");
}

TEST (VideoSettingsArea, DeviceConfigurationShowsEachModesColumnAndItsPage)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    VideoSettingsOnScreen f;
    ASSERT_TRUE (f.selectConsole());
    auto& page = f.page();
    auto& config = page.getDeviceConfig();

    page.getTile (QuenlorSettings::deviceConfigurationTile).triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (f.main->videoUiMode.get(), 3);
    ASSERT_TRUE (config.isShowing());

    const juce::StringArray tabNames { "Video", "Audio", "Display", "Network", "System" };
    const auto w = config.getWidth();

    for (int t = 0; t < 5; ++t)
    {
        EXPECT_EQ (config.getTab (t).getName(), tabNames[t]);
        EXPECT_EQ (config.getTab (t).getBounds(), juce::Rectangle<int> (t * (w / 5), 0, t == 4 ? w - 4 * (w / 5) : w / 5, 89));
    }

    struct ModeRow
    {
        int tab;
        int uiMode;
        juce::StringArray column;
        juce::Component* page;
    };
    const ModeRow modes[] {
        { 0, 3, { "Outputs", "Frame Rate", "Switching", "Recording" }, &config.getVideoPanel() },
        { 1, 4, { "Headphones", "Monitor", "Multitrack", "HDMI Output" }, &config.getOutputsPanel() },
        { 2, 6, { "Brightness" }, &config.getDisplayPanel() },
        { 3, 5, { "Connections", "NDI Sender", "NDI Receiver", "NDI General" }, &config.getNetworkPanel() },
        { 4, 7, { "Date & Time", "Storage", "Bluetooth", "Info" }, &config.getSystemPanel() },
    };
    const char* shots[] { "video", "audio", "display", "network", "system" };

    for (auto& mode : modes)
    {
        testsupport::click (config.getTab (mode.tab));
        EXPECT_EQ (f.main->videoUiMode.get(), mode.uiMode);
        EXPECT_EQ (videosettings::column (config), mode.column) << shots[mode.tab];
        EXPECT_TRUE (mode.page->isVisible()) << shots[mode.tab];
        EXPECT_EQ (mode.page->getBounds(), juce::Rectangle<int> (249, 89, w - 249, config.getHeight() - 89));

        for (auto& other : modes)
            EXPECT_TRUE (&other == &mode || ! other.page->isVisible()) << shots[other.tab] << " under " << shots[mode.tab];

        videosettings::snapMain (f, juce::String ("video-settings-config-") + shots[mode.tab] + "-board0.png");
    }

    // Row positions of the Audio column with a monitor: four rows.
    testsupport::click (config.getTab (1));
    EXPECT_EQ (videosettings::rowOf (config, QuenlorDeviceConfig::monitor), 2);
    EXPECT_EQ (videosettings::rowOf (config, QuenlorDeviceConfig::multitrack), 3);
    EXPECT_EQ (videosettings::rowOf (config, QuenlorDeviceConfig::hdmiOutput), 4);

    // The console's board model changes while the Audio column shows: Monitor goes at once.
    f.session().findSessionInfo (f.key).video.boardModel.set (QuenlorBoardConfig::Model (1));
    EXPECT_EQ (videosettings::column (config), juce::StringArray ({ "Headphones", "Multitrack", "HDMI Output" }));
    EXPECT_EQ (videosettings::rowOf (config, QuenlorDeviceConfig::multitrack), 2);
    EXPECT_EQ (videosettings::rowOf (config, QuenlorDeviceConfig::hdmiOutput), 3);
    f.session().findSessionInfo (f.key).video.boardModel.set (QuenlorBoardConfig::Model (0));
    EXPECT_EQ (videosettings::column (config).size(), 4);

    // The highlight: the current sub-mode at full alpha; outputs mode 0 lights none.
    config.getSubModeButton (QuenlorDeviceConfig::multitrack).triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (config.getOutputsPanel().mode.get(), QuenlorOutputsPanel::Mode::Multitrack);
    EXPECT_NEAR (config.getSubModeButton (QuenlorDeviceConfig::multitrack).getAlpha(), 1.0f, 0.01f);
    EXPECT_NEAR (config.getSubModeButton (QuenlorDeviceConfig::headphones).getAlpha(), 0.5f, 0.01f);
    config.getOutputsPanel().mode.set (QuenlorOutputsPanel::Mode::None);

    for (auto b : { QuenlorDeviceConfig::headphones, QuenlorDeviceConfig::monitor, QuenlorDeviceConfig::multitrack, QuenlorDeviceConfig::hdmiOutput })
        EXPECT_NEAR (config.getSubModeButton (b).getAlpha(), 0.5f, 0.01f);

    EXPECT_NEAR (config.getSubModeButton (QuenlorDeviceConfig::brightness).getAlpha(), 1.0f, 0.01f);

    // A tab of the current mode and the current sub-mode change nothing.
    int modeChanges = 0;
    auto watch = f.main->videoUiMode.changed.connect ([&] (int) { ++modeChanges; });
    testsupport::click (config.getTab (1));
    EXPECT_EQ (modeChanges, 0);
    watch.disconnect();

    // Back to the menu: everything under the configuration page is hidden.
    f.main->goBack();
    EXPECT_FALSE (config.isVisible());
    EXPECT_TRUE (videosettings::column (config).isEmpty());
    EXPECT_FALSE (config.getOutputsPanel().shown.get());
    EXPECT_FALSE (config.getSystemPanel().shown.get());
}

TEST (VideoSettingsArea, ABoardWithoutAMonitorOffersThreeAudioOutputs)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    VideoSettingsOnScreen f (1);
    ASSERT_TRUE (f.selectConsole());
    ASSERT_EQ ((int) f.session().findSessionInfo (f.key).video.boardModel.get(), 1);
    auto& config = f.page().getDeviceConfig();
    const std::pair<int, const char*> modes[] { { 3, "video" }, { 4, "audio" }, { 6, "display" }, { 5, "network" }, { 7, "system" } };

    for (auto [mode, shot] : modes)
    {
        f.main->videoUiMode.set (mode);
        videosettings::snapMain (f, juce::String ("video-settings-config-") + shot + "-board1.png");
    }

    f.main->videoUiMode.set (4);
    EXPECT_EQ (videosettings::column (config), juce::StringArray ({ "Headphones", "Multitrack", "HDMI Output" }));
    EXPECT_EQ (videosettings::rowOf (config, QuenlorDeviceConfig::multitrack), 2);
    EXPECT_EQ (videosettings::rowOf (config, QuenlorDeviceConfig::hdmiOutput), 3);

    // A page too narrow for the column: the column takes the width, the pages get none.
    config.setSize (200, 500);
    EXPECT_EQ (config.getSubModeButton (QuenlorDeviceConfig::headphones).getWidth(), 200);
    EXPECT_EQ (config.getOutputsPanel().getWidth(), 0);
    EXPECT_EQ (config.getOutputsPanel().getX(), 200);

    // The menu 300 px wide: the second column keeps 1 px, the third none.
    auto& page = f.page();
    f.main->videoUiMode.set (0);
    page.setSize (300, 400);
    EXPECT_EQ (page.getTile (QuenlorSettings::sceneBuilderTile).getBounds(), juce::Rectangle<int> (18, 97, 258, 185));
    EXPECT_EQ (page.getTile (QuenlorSettings::autoSwitchingTile).getBounds(), juce::Rectangle<int> (18, 303, 258, 97));
    EXPECT_EQ (page.getTile (QuenlorSettings::audioMixerTile).getBounds(), juce::Rectangle<int> (299, 97, 1, 185));
    EXPECT_EQ (page.getTile (QuenlorSettings::streamProfilesTile).getBounds(), juce::Rectangle<int> (299, 303, 1, 97));
    EXPECT_EQ (page.getTile (QuenlorSettings::deviceConfigurationTile).getWidth(), 0);
    page.setSize (300, 150);
    EXPECT_EQ (page.getTile (QuenlorSettings::sceneBuilderTile).getHeight(), 53);
    EXPECT_EQ (page.getTile (QuenlorSettings::autoSwitchingTile).getHeight(), 0);
}

TEST (VideoSettingsArea, TheContainersShowOneSubPanelAndSwitchTheFollowingOnesThroughTheirFlags)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    VideoSettingsOnScreen f;
    ASSERT_TRUE (f.selectConsole());
    auto& config = f.page().getDeviceConfig();
    f.main->videoUiMode.set (3);

    // Video: one panel per mode.
    auto& video = config.getVideoPanel();

    for (int m = 0; m < 4; ++m)
    {
        video.mode.set ((QuenlorVideoPanel::Mode) m);
        const auto panels = video.getSubPanels();

        for (int p = 0; p < 4; ++p)
            EXPECT_EQ (panels[(size_t) p]->isVisible(), p == m) << m << " " << p;
    }

    // Audio: hidden, all four go and the HDMI panel stops following; shown again, the mode's.
    auto& outputs = config.getOutputsPanel();
    f.main->videoUiMode.set (4);
    outputs.mode.set (QuenlorOutputsPanel::Mode::HdmiOutput);
    EXPECT_TRUE (outputs.getHdmiOutputPanel().shown.get());
    f.main->videoUiMode.set (3);
    EXPECT_FALSE (outputs.isVisible());
    EXPECT_FALSE (outputs.getHdmiOutputPanel().shown.get());

    for (auto* panel : outputs.getSubPanels())
        EXPECT_FALSE (panel->isVisible());

    f.main->videoUiMode.set (4);
    EXPECT_TRUE (outputs.getHdmiOutputPanel().isVisible());

    // System: while hidden a mode change switches no sub-panel on.
    auto& system = config.getSystemPanel();
    f.main->videoUiMode.set (7);
    system.mode.set (QuenlorSystemPanel::Mode::Storage);
    const auto flags = system.getSubPanelFlags();
    EXPECT_TRUE (flags[1]->get());
    f.main->videoUiMode.set (5);

    for (auto m : { QuenlorSystemPanel::Mode::DateAndTime, QuenlorSystemPanel::Mode::Bluetooth, QuenlorSystemPanel::Mode::Info })
    {
        system.mode.set (m);

        for (auto* flag : flags)
            EXPECT_FALSE (flag->get()) << (int) m;
    }

    f.main->videoUiMode.set (7);
    EXPECT_TRUE (flags[3]->get()) << "the mode chosen while hidden shows once the page does";
    EXPECT_TRUE (system.getSubPanels()[3]->isVisible());
    system.mode.set ((QuenlorSystemPanel::Mode) 3);

    for (auto* flag : flags)
        EXPECT_FALSE (flag->get());

    // Network: a mode outside the four hides every page and stops the connections page.
    auto& network = config.getNetworkPanel();
    f.main->videoUiMode.set (5);
    EXPECT_TRUE (network.getConnectionsPanel().shown.get());
    network.mode.set ((QuenlorNetworkPanel::Mode) 4);
    EXPECT_FALSE (network.getConnectionsPanel().shown.get());

    for (auto* sub : network.getSubPages())
        EXPECT_FALSE (sub->isVisible());

    // Hiding the whole network page stops the connections page too; showing it again brings
    // the mode's page back.
    network.mode.set (QuenlorNetworkPanel::Mode::Connections);
    f.main->videoUiMode.set (3);
    EXPECT_FALSE (network.getConnectionsPanel().shown.get());
    EXPECT_FALSE (network.isVisible());
    f.main->videoUiMode.set (5);
    EXPECT_TRUE (network.getConnectionsPanel().shown.get());
}
