#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class QuenlorInfo;

/** The network page's "Connections" sub-page: the console's Wi-Fi or its wired connection,
    one at a time, chosen by two icon buttons whose icons turn green while that connection
    is up with an address. In Wi-Fi mode a switch turns the console's Wi-Fi on and off.
    Follows the window's current console only while `shown`. Message thread. */
class QuenlorNetworkConnectionsPanel : public juce::Component,
                                       public juce::Button::Listener
{
public:
    enum ModeType : int
    {
        Wifi = 0,
        Ethernet = 1
    };

    class ModeButton;
    class WifiPanel;
    class EthernetPanel;

    QuenlorNetworkConnectionsPanel (const VideoConsoleHandle&);
    ~QuenlorNetworkConnectionsPanel() override;

    /** Written by the owner only. */
    Property<bool> shown { false };
    Property<ModeType> mode { Wifi };

    juce::Label& getTitle() noexcept { return title; }
    juce::ToggleButton& getWifiSwitch() noexcept { return wifiSwitch; }
    WifiPanel& getWifiPanel() noexcept { return *wifiPanel; }
    EthernetPanel& getEthernetPanel() noexcept { return *ethernetPanel; }
    ModeButton& getModeButton (ModeType m) noexcept { return *modeButtons[m == Wifi ? 0 : 1]; }

    void buttonClicked (juce::Button*) override;
    void resized() override;

    /** The green of a connection that is up with an address. */
    static constexpr juce::uint32 connectedColour = 0xff1fef81u;

private:
    void shownChanged (bool);
    /** Follows the current console's model, or stops. */
    void followModel (bool follow);
    void modeChanged (ModeType);
    void applyWifiEnabled (bool);
    void updateModeButtonColours();

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;

    juce::Label title;
    juce::ToggleButton wifiSwitch;
    std::unique_ptr<WifiPanel> wifiPanel;
    std::unique_ptr<EthernetPanel> ethernetPanel;
    std::array<std::unique_ptr<ModeButton>, 2> modeButtons;
    std::array<juce::Label, 2> captions;

    sigslot::scoped_connection shownConnection;
    std::array<sigslot::scoped_connection, 1> pageConnections;   // mode
    std::array<sigslot::scoped_connection, 5> modelConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuenlorNetworkConnectionsPanel)
};

/** A square icon button choosing the page's mode, framed white while its mode is current. */
class QuenlorNetworkConnectionsPanel::ModeButton : public juce::Button
{
public:
    ModeButton (Property<ModeType>& pageMode, ModeType ownMode);
    ~ModeButton() override;

    Property<juce::Colour> colour { juce::Colours::white };

    const juce::Drawable* getIcon() const noexcept { return icon.get(); }

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    void colourChanged (juce::Colour);

    Property<ModeType>& pageMode;
    const ModeType ownMode;
    std::unique_ptr<juce::Drawable> icon;
    sigslot::scoped_connection modeConnection, colourConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModeButton)
};
