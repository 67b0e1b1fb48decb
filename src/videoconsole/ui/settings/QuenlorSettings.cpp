#include "videoconsole/ui/settings/QuenlorSettings.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "videoconsole/ui/kit/QuenlorShowButton.h"
#include "videoconsole/ui/kit/SettingsLook.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/settings/QuenlorAutoSwitching.h"
#include "videoconsole/ui/settings/QuenlorDeviceConfig.h"
#include "videoconsole/ui/settings/QuenlorStreamProfiles.h"
#include "videoconsole/ui/settings/QuenlorUIMode.h"
#include "videoconsole/ui/windows/VLZephanAudioMixerWindow.h"
#include "videoconsole/ui/windows/VLZephanSceneBuilderWindow.h"

namespace quenlorsettings
{
    struct TileRow
    {
        const char* text;
        const char* icon;
        int iconWidth, iconHeight;
        bool opensWindow;
    };

    // In the order of QuenlorSettings::Tile.
    constexpr TileRow tileRows[] {
        { "Device Configuration", "video/settings/tile-device-config.svg", 68, 68, false },
        { "Scene Builder", "video/settings/tile-scene-builder.svg", 119, 61, true },
        { "Audio Mixer", "video/settings/tile-audio-mixer.svg", 70, 68, true },
        { "Auto Switching", "video/settings/tile-auto-switching.svg", 68, 68, false },
        { "Stream Profiles", "video/settings/tile-stream-profiles.svg", 68, 67, false },
    };

    const juce::String formattingUsb ("menuFormattingUSB"), formattingSd ("menuFormattinguSD");
}

//==============================================================================
QuenlorSettings::Button::Button (std::unique_ptr<juce::Drawable> i, int w, int h, std::unique_ptr<juce::Drawable> corner)
    : juce::Button ({}),
      icon (std::move (i)),
      iconWidth (w),
      iconHeight (h),
      cornerIcon (std::move (corner))
{
}

void QuenlorSettings::Button::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto w = getWidth(), h = getHeight();
    const auto labelHeight = juce::jmin (h, 34);
    const juce::Rectangle<int> label (1, h - labelHeight, juce::jmax (w - 2, 0), labelHeight);

    g.setColour (juce::Colour (0xff3d3d3du));
    g.fillRect (label);
    g.setColour (highlighted ? juce::Colours::white.darker (0.4f) : juce::Colours::white);
    g.setFont (makeVideoFontWithHeight (16.0f));
    g.drawText (getButtonText(), label, juce::Justification::centred, true);

    juce::Path box;
    box.addRoundedRectangle (2.0f, 2.0f, (float) (w - 4), (float) (h - labelHeight), 6.0f, 6.0f, true, true, false, false);
    g.setColour (juce::Colours::black);
    g.fillPath (box);
    g.setColour (juce::Colour (0xff3d3d3du));
    g.strokePath (box, juce::PathStrokeType (3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    if (icon != nullptr)
    {
        const juce::Rectangle<int> iconBox ((w - iconWidth) / 2, (h - labelHeight - iconHeight) / 2, iconWidth, iconHeight);
        icon->drawWithin (g, iconBox.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }

    if (cornerIcon != nullptr)
        cornerIcon->drawWithin (g, juce::Rectangle<float> ((float) (w - 38), 20.0f, 18.0f, 18.0f), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
QuenlorSettings::QuenlorSettings (const VideoConsoleHandle& s, DeviceSelection& deviceSelection, Property<int>& videoUiMode, Property<juce::String>& busy,
                                  ApplicationSettings& appSettings,
                                  Property<unsigned char>& noticesRequested)
    : console (s.following (deviceUid)),
      current (console.info()),
      uiMode (videoUiMode),
      busyText (busy),
      selection (deviceSelection),
      settings (appSettings)
{
    using namespace quenlorsettings;

    showButton = std::make_unique<QuenlorShowButton> (console, selection, windowOpen, busyText, getFont (1.0f, false));

    for (size_t i = 0; i < tiles.size(); ++i)
    {
        const auto& row = tileRows[i];
        tiles[i] = std::make_unique<Button> (VelmaroResources::createDrawable (row.icon), row.iconWidth, row.iconHeight,
                                             row.opensWindow ? VelmaroResources::createDrawable ("video/settings/tile-corner.svg")
                                                             : nullptr);
    }

    deviceConfig = std::make_unique<QuenlorDeviceConfig> (console, selection, uiMode, noticesRequested);
    autoSwitching = std::make_unique<QuenlorAutoSwitching> (console, settings);
    streamProfiles = std::make_unique<QuenlorStreamProfiles> (console, uiMode);

    setWantsKeyboardFocus (true);
    setOpaque (true);
    addAndMakeVisible (*showButton);

    for (size_t i = 0; i < tiles.size(); ++i)
    {
        addAndMakeVisible (*tiles[i]);
        tiles[i]->setButtonText (juce::translate (tileRows[i].text));
        tiles[i]->addListener (this);
    }

    addChildComponent (*deviceConfig);
    addChildComponent (*autoSwitching);
    addChildComponent (*streamProfiles);

    // The page's current console, bound once: it announces what differs when it moves.
    auto& info = current;
    modelConnections.emplace_back (info.live.changed.connect ([this] (bool) { updateStreamProfilesButton(); }));
    modelConnections.emplace_back (info.targetLocked.changed.connect ([this] (auto) { updateStatusText(); }));
    modelConnections.emplace_back (info.menuSelected.changed.connect ([this] (const juce::String&) { updateStatusText(); }));
    deviceConnection = console.moved().connect ([this] { consoleMoved(); });
    uiModeConnection = uiMode.changed.connect ([this] (int m) { uiModeChanged (m); });
}

QuenlorSettings::~QuenlorSettings()
{
    deviceConnection.disconnect();
    uiModeConnection.disconnect();
    sceneBuilderWindow.reset();
    audioMixerWindow.reset();
    modelConnections.clear();
    streamProfiles.reset();
    autoSwitching.reset();
    deviceConfig.reset();

    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it)
        it->reset();

    showButton.reset();
}

void QuenlorSettings::buttonClicked (juce::Button* button)
{
    if (button == tiles[deviceConfigurationTile].get())
        uiMode.set ((int) QuenlorUIMode::Video);
    else if (button == tiles[autoSwitchingTile].get())
        uiMode.set ((int) QuenlorUIMode::AutoSwitching);
    else if (button == tiles[streamProfilesTile].get())
        uiMode.set ((int) QuenlorUIMode::StreamProfiles);
    else if (button == tiles[sceneBuilderTile].get())
        openWindow (getSceneBuilderWindow());
    else if (button == tiles[audioMixerTile].get())
        openWindow (getAudioMixerWindow());
}

VLZephanWindow& QuenlorSettings::getSceneBuilderWindow()
{
    if (sceneBuilderWindow == nullptr)
        sceneBuilderWindow = std::make_unique<VLZephanSceneBuilderWindow> (console, selection, settings, windowOpen, busyText);

    return *sceneBuilderWindow;
}

VLZephanWindow& QuenlorSettings::getAudioMixerWindow()
{
    if (audioMixerWindow == nullptr)
        audioMixerWindow = std::make_unique<VLZephanAudioMixerWindow> (console, busyText);

    return *audioMixerWindow;
}

void QuenlorSettings::openWindow (VLZephanWindow& window)
{
    if (window.deviceUID.get() != deviceUid.get())
        window.deviceUID.set (deviceUid.get());

    centreWindowOver (window, *this);
}

void QuenlorSettings::uiModeChanged (int mode)
{
    const auto m = (unsigned int) mode;
    deviceConfig->setVisible (m > (unsigned int) QuenlorUIMode::StreamProfiles);
    streamProfiles->setVisible (m == (unsigned int) QuenlorUIMode::StreamProfiles);
    autoSwitching->shown.set (m == (unsigned int) QuenlorUIMode::AutoSwitching);
}

void QuenlorSettings::consoleMoved()
{
    // The windows were opened on the console shown before: they close first.
    for (auto* window : { sceneBuilderWindow.get(), audioMixerWindow.get() })
        if (window != nullptr)
            window->closeWindow();

    updateStatusText();
    updateStreamProfilesButton();
}

void QuenlorSettings::updateStatusText()
{
    using namespace quenlorsettings;
    auto& info = current;
    const auto menu = info.menuSelected.get();
    juce::String text;

    if ((int) info.targetLocked.get() != 0)
        text = juce::translate ("Loading...");
    else if (menu == formattingUsb || menu == formattingSd)
        text = juce::translate ("Formatting...");

    busyText.set (text);
}

void QuenlorSettings::updateStreamProfilesButton()
{
    const auto live = current.live.get();
    auto& tile = *tiles[streamProfilesTile];
    tile.setEnabled (! live);
    tile.setAlpha (live ? 0.35f : 1.0f);
}

void QuenlorSettings::paint (juce::Graphics& g)
{
    fillSettingsBackground (g, *this);
}

void QuenlorSettings::resized()
{
    for (juce::Component* page : { (juce::Component*) deviceConfig.get(), (juce::Component*) autoSwitching.get(),
                                   (juce::Component*) streamProfiles.get() })
        page->setBounds (getLocalBounds());

    // Each step takes what it wants of what is left, so a small page squeezes the last rows.
    auto area = getLocalBounds();
    area.removeFromLeft (18);
    area.removeFromTop (21);
    showButton->setTopLeftPosition (area.getPosition());
    area.removeFromTop (showButton->getHeight());
    area.removeFromTop (21);

    auto row1 = area.removeFromTop (185);
    const auto sceneBuilder = row1.removeFromLeft (258);
    row1.removeFromLeft (23);
    const auto audioMixer = row1.removeFromLeft (258);
    row1.removeFromLeft (23);
    const auto deviceConfiguration = row1.removeFromLeft (258);

    area.removeFromTop (21);
    const auto row2 = area.removeFromTop (185);

    tiles[sceneBuilderTile]->setBounds (sceneBuilder);
    tiles[audioMixerTile]->setBounds (audioMixer);
    tiles[deviceConfigurationTile]->setBounds (deviceConfiguration);
    tiles[autoSwitchingTile]->setBounds (sceneBuilder.getX(), row2.getY(), sceneBuilder.getWidth(), row2.getHeight());
    tiles[streamProfilesTile]->setBounds (audioMixer.getX(), row2.getY(), audioMixer.getWidth(), row2.getHeight());
}
