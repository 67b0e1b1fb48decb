#pragma once

#include "core/DeviceSelection.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class QuenlorInfo;

/** The console's Bluetooth: while the page is shown the console it shows is discoverable,
    and only that one; the status line names the console, the PIN of a pairing in progress or
    the paired device, which "Disconnect" unpairs. When the selection leaves the discoverable
    console, that console is told to stop while its link is still open. Message thread. */
class QuenlorBluetoothPanel : public juce::Component,
                              private juce::Button::Listener
{
public:
    QuenlorBluetoothPanel (const VideoConsoleHandle&, DeviceSelection&);
    /** A console still discoverable for this page is told to stop. */
    ~QuenlorBluetoothPanel() override;

    /** Set by the container only. */
    Property<bool> shown { false };

    juce::TextButton& getDisconnectButton() noexcept { return disconnectButton; }
    const juce::String& getStatusText() const noexcept { return status; }
    /** The console this page made discoverable, or the null identity. */
    DeviceUID getDiscoverableConsole() const noexcept { return discoverable; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void shownChanged (bool isShown);
    void deviceChanged (DeviceUID uid);
    void makeDiscoverable (DeviceUID uid);
    void updateStatus();
    void buttonClicked (juce::Button*) override;

    VideoConsoleHandle console;
    /** The window's current-console model, bound once. */
    QuenlorInfo& current;
    DeviceSelection& selection;

    juce::Label title;
    std::unique_ptr<juce::Drawable> icon;
    juce::TextButton disconnectButton;
    juce::String status;
    DeviceUID followed, discoverable;
    DeviceHold discoverableHold;

    sigslot::scoped_connection shownConnection, identityConnection;
    /** The model's pairing, bound once; the shown console's name, taken at each move. */
    std::vector<sigslot::scoped_connection> pairingConnections, statusConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuenlorBluetoothPanel)
};
