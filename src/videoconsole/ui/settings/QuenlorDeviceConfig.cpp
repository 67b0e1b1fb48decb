#include "videoconsole/ui/settings/QuenlorDeviceConfig.h"

#include "devices/videoconsole/model/QuenlorBoardConfig.h"
#include "engine/session/VideoConsoleMirror.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "videoconsole/ui/kit/SettingsLook.h"
#include "videoconsole/ui/network/QuenlorNetworkPanel.h"
#include "videoconsole/ui/settings/QuenlorDisplayPanel.h"
#include "videoconsole/ui/settings/QuenlorOutputsPanel.h"
#include "videoconsole/ui/settings/QuenlorSystemPanel.h"
#include "videoconsole/ui/settings/QuenlorVideoPanel.h"

namespace deviceconfig
{
    struct TabRow
    {
        QuenlorUIMode mode;
        const char* name;
        const char* icon;
        int iconWidth, iconHeight;
    };

    // Left to right.
    constexpr TabRow tabRows[] {
        { QuenlorUIMode::Video, "Video", "video/settings/tab-video.svg", 28, 24 },
        { QuenlorUIMode::Audio, "Audio", "video/settings/tab-audio.svg", 38, 22 },
        { QuenlorUIMode::Display, "Display", "video/settings/tab-display.svg", 35, 23 },
        { QuenlorUIMode::Network, "Network", "video/settings/tab-network.svg", 40, 40 },
        { QuenlorUIMode::System, "System", "video/settings/tab-system.svg", 29, 29 },
    };

    struct SubModeRow
    {
        const char* text;
        const char* icon;
        int iconWidth, iconHeight;
        /** The value it gives its page's mode. */
        int value;
    };

    // In the order of QuenlorDeviceConfig::SubMode.
    constexpr SubModeRow subModeRows[] {
        { "Outputs", "video/settings/sub-outputs.svg", 30, 30, 0 },
        { "Frame Rate", "video/settings/sub-frame-rate.svg", 30, 30, 1 },
        { "Switching", "video/settings/sub-switching.svg", 30, 21, 2 },
        { "Recording", "video/settings/sub-recording.svg", 30, 30, 3 },
        { "Headphones", "video/settings/sub-headphones.svg", 23, 22, 1 },
        { "Monitor", "video/settings/sub-monitor.svg", 13, 22, 2 },
        { "Multitrack", "video/settings/sub-multitrack.svg", 24, 24, 3 },
        { "HDMI Output", "video/settings/sub-hdmi-output.svg", 30, 30, 4 },
        { "Brightness", "video/settings/sub-brightness.svg", 28, 28, 0 },
        { "Connections", "video/settings/sub-connections.svg", 23, 23, 0 },
        { "NDI Sender", "video/settings/sub-ndi-sender.svg", 23, 30, 1 },
        { "NDI Receiver", "video/settings/sub-ndi-receiver.svg", 23, 30, 2 },
        { "NDI General", "video/settings/sub-ndi-general.svg", 22, 17, 3 },
        { "Date & Time", "video/settings/sub-date-time.svg", 24, 24, 1 },
        { "Storage", "video/settings/sub-storage.svg", 24, 19, 2 },
        { "Bluetooth", "video/settings/sub-bluetooth.svg", 24, 24, 4 },
        { "Info", "video/settings/sub-info.svg", 24, 24, 5 },
    };

    /** The first sub-mode button of each page with sub-modes, and how many it has. */
    constexpr int videoFirst = QuenlorDeviceConfig::outputs, audioFirst = QuenlorDeviceConfig::headphones,
                  networkFirst = QuenlorDeviceConfig::connections, systemFirst = QuenlorDeviceConfig::dateAndTime;
}

//==============================================================================
QuenlorDeviceConfig::ModeButton::ModeButton (Property<int>& m, QuenlorUIMode own, std::unique_ptr<juce::Drawable> i, int w, int h,
                                             juce::String n)
    : uiMode (m),
      mode (own),
      icon (std::move (i)),
      iconWidth (w),
      iconHeight (h),
      name (std::move (n))
{
    setTitle (name);
    modeConnection = uiMode.changed.connect ([this] (int) { repaint(); });
}

bool QuenlorDeviceConfig::ModeButton::isSelected() const noexcept
{
    return uiMode.get() == (int) mode;
}

void QuenlorDeviceConfig::ModeButton::mouseDown (const juce::MouseEvent&)
{
    uiMode.set ((int) mode);
}

void QuenlorDeviceConfig::ModeButton::paint (juce::Graphics& g)
{
    const auto selected = isSelected();

    if (selected)
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff656565u), 0.0f, juce::Colour (0xff3e3e3eu), (float) getHeight()));
    else
        g.setColour (juce::Colour (0xff171717u));

    g.fillAll();

    auto area = getLocalBounds();
    area.removeFromTop (19);
    const auto iconBand = area.removeFromTop (29);
    area.removeFromTop (10);
    const auto textBand = area.removeFromTop (15);

    if (icon != nullptr)
    {
        const auto box = juce::Rectangle<int> (iconWidth, iconHeight).withCentre ({ getWidth() / 2, iconBand.getCentreY() });
        icon->drawWithin (g, box.toFloat(), juce::RectanglePlacement::centred, selected ? 1.0f : 0.5f);
    }

    g.setColour (selected ? juce::Colours::white : juce::Colours::white.withAlpha ((juce::uint8) 0x80));
    g.setFont (getFontWithPointHeight (14.0f, false));
    g.drawText (name, textBand.withX (0).withWidth (getWidth()), juce::Justification::centred, true);
}

//==============================================================================
QuenlorDeviceConfig::SubModeButton::SubModeButton (std::unique_ptr<juce::Drawable> i, int w, int h)
    : juce::Button ({}),
      icon (std::move (i)),
      iconWidth (w),
      iconHeight (h)
{
    if (icon != nullptr)
        icon->replaceColour (juce::Colours::black, juce::Colours::white);
}

void QuenlorDeviceConfig::SubModeButton::paintButton (juce::Graphics& g, bool, bool)
{
    auto area = getLocalBounds();
    const auto margin = area.removeFromLeft (38).getWidth();
    const auto column = area.removeFromLeft (28).getWidth();

    if (icon != nullptr)
    {
        const juce::Rectangle<int> box (margin + (column - iconWidth) / 2, (getHeight() - iconHeight) / 2, iconWidth, iconHeight);
        icon->drawWithin (g, box.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }

    area.removeFromLeft (18);
    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (14.0f, true));
    g.drawText (getButtonText(), area, juce::Justification::centredLeft, true);
}

//==============================================================================
QuenlorDeviceConfig::QuenlorDeviceConfig (const VideoConsoleHandle& s, DeviceSelection& selection, Property<int>& mode, Property<unsigned char>& noticesRequest)
    : console (s),
      uiMode (mode)
{
    using namespace deviceconfig;

    for (size_t i = 0; i < tabs.size(); ++i)
    {
        const auto& row = tabRows[i];
        tabs[i] = std::make_unique<ModeButton> (uiMode, row.mode, VelmaroResources::createDrawable (row.icon), row.iconWidth,
                                                row.iconHeight, juce::translate (row.name));
        addAndMakeVisible (*tabs[i]);
    }

    for (size_t i = 0; i < subModes.size(); ++i)
    {
        const auto& row = subModeRows[i];
        subModes[i] = std::make_unique<SubModeButton> (VelmaroResources::createDrawable (row.icon), row.iconWidth, row.iconHeight);
        subModes[i]->setButtonText (juce::translate (row.text));

        // The display page has one sub-mode: its button only names it.
        if (i != brightness)
            subModes[i]->addListener (this);

        addChildComponent (*subModes[i]);
    }

    videoPanel = std::make_unique<QuenlorVideoPanel> (console);
    outputsPanel = std::make_unique<QuenlorOutputsPanel> (console);
    displayPanel = std::make_unique<QuenlorDisplayPanel> (console);
    networkPanel = std::make_unique<QuenlorNetworkPanel> (console);
    systemPanel = std::make_unique<QuenlorSystemPanel> (console, selection, noticesRequest);

    for (juce::Component* page : { (juce::Component*) videoPanel.get(), (juce::Component*) outputsPanel.get(),
                                   (juce::Component*) displayPanel.get(), (juce::Component*) networkPanel.get(),
                                   (juce::Component*) systemPanel.get() })
        addChildComponent (page);

    static constexpr int videoValues[] { 0, 1, 2, 3 }, audioValues[] { 1, 2, 3, 4 }, networkValues[] { 0, 1, 2, 3 },
        systemValues[] { 1, 2, 4, 5 };

    deviceConnection = console.moved().connect ([this] { deviceChanged (console.key()); });
    uiModeConnection = uiMode.changed.connect ([this] (int m) { uiModeChanged ((QuenlorUIMode) m); });
    videoModeConnection = videoPanel->mode.changed.connect (
        [this] (QuenlorVideoPanel::Mode m) { highlight (videoFirst, 4, videoValues, (int) m); });
    outputsModeConnection = outputsPanel->mode.changed.connect (
        [this] (QuenlorOutputsPanel::Mode m) { highlight (audioFirst, 4, audioValues, (int) m); });
    networkModeConnection = networkPanel->mode.changed.connect (
        [this] (QuenlorNetworkPanel::Mode m) { highlight (networkFirst, 4, networkValues, (int) m); });
    systemModeConnection = systemPanel->mode.changed.connect (
        [this] (QuenlorSystemPanel::Mode m) { highlight (systemFirst, 4, systemValues, (int) m); });

    uiModeChanged ((QuenlorUIMode) uiMode.get());
    highlight (videoFirst, 4, videoValues, (int) videoPanel->mode.get());
    highlight (audioFirst, 4, audioValues, (int) outputsPanel->mode.get());
    highlight (networkFirst, 4, networkValues, (int) networkPanel->mode.get());
    highlight (systemFirst, 4, systemValues, (int) systemPanel->mode.get());
}

QuenlorDeviceConfig::~QuenlorDeviceConfig()
{
    deviceConnection.disconnect();
    deviceChanged (noDeviceUID);
    uiModeConnection.disconnect();
    videoModeConnection.disconnect();
    outputsModeConnection.disconnect();
    networkModeConnection.disconnect();
    systemModeConnection.disconnect();
    systemPanel.reset();
    networkPanel.reset();
    displayPanel.reset();
    outputsPanel.reset();
    videoPanel.reset();

    for (auto it = subModes.rbegin(); it != subModes.rend(); ++it)
        it->reset();

    for (auto it = tabs.rbegin(); it != tabs.rend(); ++it)
        it->reset();
}

void QuenlorDeviceConfig::deviceChanged (DeviceUID uid)
{
    boardModelConnection.disconnect();

    if (uid == noDeviceUID)
        return;

    auto& video = console.on (uid).mirror();
    boardModelConnection = video.boardModel.changed.connect ([this] (QuenlorBoardConfig::Model) {
        uiModeChanged ((QuenlorUIMode) uiMode.get());
    });
    uiModeChanged ((QuenlorUIMode) uiMode.get());
}

bool QuenlorDeviceConfig::monitorOffered() const
{
    return getVideoSourceIdTable (console.mirror().boardModel.get()).hasMonitorOutput;
}

void QuenlorDeviceConfig::uiModeChanged (QuenlorUIMode m)
{
    const auto isVideo = m == QuenlorUIMode::Video, isAudio = m == QuenlorUIMode::Audio, isDisplay = m == QuenlorUIMode::Display,
               isNetwork = m == QuenlorUIMode::Network, isSystem = m == QuenlorUIMode::System;

    videoPanel->setVisible (isVideo);

    for (auto b : { outputs, frameRate, switching, recording })
        subModes[(size_t) b]->setVisible (isVideo);

    outputsPanel->shown.set (isAudio);

    for (auto b : { headphones, multitrack, hdmiOutput })
        subModes[(size_t) b]->setVisible (isAudio);

    subModes[monitor]->setVisible (isAudio && monitorOffered());

    displayPanel->setVisible (isDisplay);
    subModes[brightness]->setVisible (isDisplay);

    networkPanel->shown.set (isNetwork);

    for (auto b : { connections, ndiSender, ndiReceiver, ndiGeneral })
        subModes[(size_t) b]->setVisible (isNetwork);

    systemPanel->shown.set (isSystem);

    for (auto b : { dateAndTime, storage, bluetooth, info })
        subModes[(size_t) b]->setVisible (isSystem);

    resized();
}

void QuenlorDeviceConfig::highlight (int first, int count, const int* values, int current)
{
    for (int i = 0; i < count; ++i)
        subModes[(size_t) (first + i)]->setAlpha (values[i] == current ? 1.0f : 0.5f);
}

void QuenlorDeviceConfig::buttonClicked (juce::Button* button)
{
    for (size_t i = 0; i < subModes.size(); ++i)
    {
        if (subModes[i].get() != button)
            continue;

        const auto value = deviceconfig::subModeRows[i].value;

        if (i <= recording)
            videoPanel->mode.set ((QuenlorVideoPanel::Mode) value);
        else if (i <= hdmiOutput)
            outputsPanel->mode.set ((QuenlorOutputsPanel::Mode) value);
        else if (i >= connections && i <= ndiGeneral)
            networkPanel->mode.set ((QuenlorNetworkPanel::Mode) value);
        else if (i >= dateAndTime)
            systemPanel->mode.set ((QuenlorSystemPanel::Mode) value);
    }
}

void QuenlorDeviceConfig::paint (juce::Graphics& g)
{
    fillSettingsBackground (g, *this);
}

void QuenlorDeviceConfig::resized()
{
    auto area = getLocalBounds();
    const auto tabRow = area.removeFromTop (89);
    const auto tabWidth = getWidth() / 5;

    for (size_t i = 0; i < tabs.size(); ++i)
    {
        const auto x = (int) i * tabWidth;
        const auto w = i + 1 == tabs.size() ? getWidth() - x : tabWidth;
        tabs[i]->setBounds (x, 0, w, tabRow.getHeight());
    }

    auto column = area.removeFromLeft (249);
    column.removeFromTop (60);
    std::array<juce::Rectangle<int>, 4> rows;

    for (size_t r = 0; r < rows.size(); ++r)
    {
        if (r > 0)
            column.removeFromTop (16);

        rows[r] = column.removeFromTop (50);
    }

    const auto withMonitor = subModes[monitor]->isVisible();
    const std::array<std::vector<SubMode>, 4> rowButtons {
        std::vector<SubMode> { outputs, headphones, brightness, connections, dateAndTime },
        std::vector<SubMode> { frameRate, withMonitor ? monitor : multitrack, ndiSender, storage },
        std::vector<SubMode> { switching, withMonitor ? multitrack : hdmiOutput, ndiReceiver, bluetooth },
        withMonitor ? std::vector<SubMode> { recording, hdmiOutput, ndiGeneral, info } : std::vector<SubMode> { recording, ndiGeneral, info },
    };

    for (size_t r = 0; r < rows.size(); ++r)
        for (auto b : rowButtons[r])
            subModes[(size_t) b]->setBounds (rows[r]);

    // Without a monitor the monitor button sits nowhere.
    if (! withMonitor)
        subModes[monitor]->setBounds ({});

    for (juce::Component* page : { (juce::Component*) videoPanel.get(), (juce::Component*) outputsPanel.get(),
                                   (juce::Component*) displayPanel.get(), (juce::Component*) networkPanel.get(),
                                   (juce::Component*) systemPanel.get() })
        page->setBounds (area);
}
