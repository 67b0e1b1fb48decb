#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/settings/QuenlorUIMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class DeviceSelection;
class QuenlorDisplayPanel;
class QuenlorNetworkPanel;
class QuenlorOutputsPanel;
class QuenlorSystemPanel;
class QuenlorVideoPanel;

/** The video console's "Device Configuration" screen: five mode tabs across the top, the
    selected mode's sub-mode buttons in a column on the left, and that mode's page beside
    them. The mode is the shared UI mode; each page keeps its own sub-mode. The "Monitor"
    sub-mode exists only on boards with a monitor output. Message thread. */
class QuenlorDeviceConfig : public juce::Component, private juce::Button::Listener
{
public:
    /** A mode tab: selects its mode on a press, lit while the UI mode is its own. */
    class ModeButton : public juce::Component
    {
    public:
        ModeButton (Property<int>& uiMode, QuenlorUIMode mode, std::unique_ptr<juce::Drawable> icon, int iconWidth, int iconHeight,
                    juce::String name);

        QuenlorUIMode getMode() const noexcept { return mode; }
        const juce::String& getName() const noexcept { return name; }
        bool isSelected() const noexcept;

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

    private:
        Property<int>& uiMode;
        const QuenlorUIMode mode;
        std::unique_ptr<juce::Drawable> icon;
        const int iconWidth, iconHeight;
        const juce::String name;
        sigslot::scoped_connection modeConnection;
    };

    /** A sub-mode button (a juce::Button, so a tooltip client too): its icon in white, then its text. */
    class SubModeButton : public juce::Button
    {
    public:
        SubModeButton (std::unique_ptr<juce::Drawable> icon, int iconWidth, int iconHeight);

        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        const int iconWidth, iconHeight;
    };

    /** The sub-mode buttons, in column order per mode. */
    enum SubMode
    {
        outputs,
        frameRate,
        switching,
        recording,
        headphones,
        monitor,
        multitrack,
        hdmiOutput,
        brightness,
        connections,
        ndiSender,
        ndiReceiver,
        ndiGeneral,
        dateAndTime,
        storage,
        bluetooth,
        info,
        subModeCount
    };

    /** All four outlive the page; noticesRequest is only handed to the system page. */
    QuenlorDeviceConfig (const VideoConsoleHandle&, DeviceSelection&, Property<int>& uiMode, Property<unsigned char>& noticesRequest);
    ~QuenlorDeviceConfig() override;

    ModeButton& getTab (int index) noexcept { return *tabs[(size_t) index]; }
    SubModeButton& getSubModeButton (SubMode which) noexcept { return *subModes[(size_t) which]; }
    QuenlorVideoPanel& getVideoPanel() noexcept { return *videoPanel; }
    QuenlorOutputsPanel& getOutputsPanel() noexcept { return *outputsPanel; }
    QuenlorDisplayPanel& getDisplayPanel() noexcept { return *displayPanel; }
    QuenlorNetworkPanel& getNetworkPanel() noexcept { return *networkPanel; }
    QuenlorSystemPanel& getSystemPanel() noexcept { return *systemPanel; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void deviceChanged (DeviceUID uid);
    void uiModeChanged (QuenlorUIMode m);
    /** Lights the button of the page's current value among its buttons (first, count). */
    void highlight (int first, int count, const int* values, int current);
    bool monitorOffered() const;

    VideoConsoleHandle console;
    Property<int>& uiMode;
    std::array<std::unique_ptr<ModeButton>, 5> tabs;
    std::array<std::unique_ptr<SubModeButton>, subModeCount> subModes;
    std::unique_ptr<QuenlorVideoPanel> videoPanel;
    std::unique_ptr<QuenlorOutputsPanel> outputsPanel;
    std::unique_ptr<QuenlorDisplayPanel> displayPanel;
    std::unique_ptr<QuenlorNetworkPanel> networkPanel;
    std::unique_ptr<QuenlorSystemPanel> systemPanel;
    sigslot::scoped_connection deviceConnection, boardModelConnection;
    sigslot::scoped_connection uiModeConnection, videoModeConnection, outputsModeConnection, networkModeConnection,
        systemModeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuenlorDeviceConfig)
};
