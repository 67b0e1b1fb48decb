#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class ApplicationSettings;
class DeviceSelection;
class QuenlorAutoSwitching;
class QuenlorDeviceConfig;
class QuenlorInfo;
class QuenlorShowButton;
class QuenlorStreamProfiles;
class VLZephanWindow;

/** The video console's settings page (kind 32), filling the settings container: the show
    tile, five tiles, and over them the page of the shared UI mode (device configuration,
    auto switching or stream profiles). It opens the scene builder and audio mixer windows,
    writes the main window's busy text from the console's lock and formatting menu, and
    disables "Stream Profiles" while the console streams. Everything shows the console
    `deviceUid` names, which the settings container sets. Message thread. */
class QuenlorSettings : public juce::Component, private juce::Button::Listener
{
public:
    /** A menu tile: a framed icon over its name, and for the window tiles a corner arrow. */
    class Button : public juce::Button
    {
    public:
        Button (std::unique_ptr<juce::Drawable> icon, int iconWidth, int iconHeight, std::unique_ptr<juce::Drawable> cornerIcon);

        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        const int iconWidth, iconHeight;
        std::unique_ptr<juce::Drawable> cornerIcon;
    };

    /** The tiles, in the order they are built. */
    enum Tile
    {
        deviceConfigurationTile,
        sceneBuilderTile,
        audioMixerTile,
        autoSwitchingTile,
        streamProfilesTile
    };

    /** Everything outlives the page; the settings and noticesRequested are only handed on. */
    QuenlorSettings (const VideoConsoleHandle&, DeviceSelection&, Property<int>& videoUiMode, Property<juce::String>& busyText, ApplicationSettings&,
                     Property<unsigned char>& noticesRequested);
    ~QuenlorSettings() override;

    /** The device shown; the null key follows none. */
    Property<DeviceUID> deviceUid;

    Button& getTile (Tile t) noexcept { return *tiles[(size_t) t]; }
    QuenlorShowButton& getShowButton() noexcept { return *showButton; }
    QuenlorDeviceConfig& getDeviceConfig() noexcept { return *deviceConfig; }
    QuenlorAutoSwitching& getAutoSwitching() noexcept { return *autoSwitching; }
    QuenlorStreamProfiles& getStreamProfiles() noexcept { return *streamProfiles; }
    /** The two windows are built when first asked for (a tile's click opens them): most
        sessions never open them, and building them takes longer than the rest of the page. */
    VLZephanWindow& getSceneBuilderWindow();
    VLZephanWindow& getAudioMixerWindow();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    /** Closes the windows of the console shown before and shows the next one's state. */
    void consoleMoved();
    void uiModeChanged (int mode);
    void updateStatusText();
    void updateStreamProfilesButton();
    void openWindow (VLZephanWindow& window);

    VideoConsoleHandle console;
    /** The page's current-console model, bound once. */
    QuenlorInfo& current;
    Property<int>& uiMode;
    Property<juce::String>& busyText;
    DeviceSelection& selection;
    ApplicationSettings& settings;
    /** Whether the show window is open: the show tile keeps it, the scene builder dims for it. */
    Property<bool> windowOpen { false };
    std::unique_ptr<QuenlorShowButton> showButton;
    std::array<std::unique_ptr<Button>, 5> tiles;
    std::unique_ptr<QuenlorDeviceConfig> deviceConfig;
    std::unique_ptr<QuenlorAutoSwitching> autoSwitching;
    std::unique_ptr<QuenlorStreamProfiles> streamProfiles;
    std::unique_ptr<VLZephanWindow> sceneBuilderWindow, audioMixerWindow;
    std::vector<sigslot::scoped_connection> modelConnections;
    sigslot::scoped_connection deviceConnection, uiModeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuenlorSettings)
};
