#pragma once

#include "devices/CommsTargeteable.h"
#include "devices/videoconsole/device/QuenlorLayouts.h"
#include "devices/videoconsole/device/QuenlorDeviceSettings.h"
#include "devices/videoconsole/osc/QuenlorOscMetersClient.h"
#include "devices/videoconsole/osc/QuenlorOscRemoteControl.h"
#include "devices/videoconsole/shows/QuenlorSFTPClient.h"

#include <juce_events/juce_events.h>

class QuenlorDevices;

/** Makes target follow source: target takes source's value now (when it differs), then every
    later change of source is stored into target unconditionally. The link lasts until source
    is destroyed or the slot (target's forceSet on target) is disconnected from source. */
void followFlag (const Property<bool>& source, Property<bool>& target);

/** The device object of one video console found on the network: its OSC link on the console's
    model, its picture-in-picture layouts, its SFTP mirror and its meters, tied together.

    Connecting is a handshake: the link opens, the console is asked for its state, its clock,
    its show and its layout catalogue, and the console counts as connected when the catalogue
    arrives; without it within 5 s "Operation timed out" is reported once. While connected the
    SFTP thread runs and the meters are enabled. When the link drops by itself the console is
    disconnected; nothing reconnects on its own.

    Message thread only (the SFTP thread reads its own settings under their locks). Its
    owner, the device registry, creates it when discovery announces a console, gives it the
    console's key as deviceId and deletes it when the console is gone. */
class Quenlor : public CommsTargeteable,
                public QuenlorLayouts,
                public QuenlorSFTPClient,
                public QuenlorOscRemoteControl,
                public QuenlorOscMetersClient,
                private juce::Timer
{
public:
    using Settings = QuenlorDeviceSettings;

    /** Works on `record` (a slot's, which the pages read and write; it outlives the object),
        or (null) on a model of its own. */
    Quenlor (HidDevices* hidDevices, QuenlorDevices* discovery, Settings settings, QuenlorInfo* record = nullptr);
    ~Quenlor() override;

    //==============================================================================
    sigslot::signal_st<> connectRequest;
    sigslot::signal_st<> disconnectRequest;
    sigslot::signal_st<> connectionEstablished;
    sigslot::signal_st<juce::String> connectionError;

    Property<bool> isConnected { false };

    /** How long the console has to send its layout catalogue. */
    static constexpr int handshakeTimeoutMs = 5000;

    //==============================================================================
    /** "/device/button" with the button's index and 1 (pressed) or 0 (released). */
    using QuenlorOscRemoteControl::sendButton;

    /** An audio source's default name; empty for an index outside 0 to 32. */
    static juce::String getDefaultAudioSourceName (int index);

    /** The show folder used while the console reports no media path. */
    const juce::String& getDefaultShowFolder() const noexcept { return defaultShowFolder; }

    bool isConnecting() const noexcept { return connecting; }

private:
    void timerCallback() override;

    void onDeviceIdChanged (int id);
    void onConnectRequest();
    void onDisconnectRequest();
    void disconnectOnceNothingHeld();
    void onConnectionEstablished();
    void onConnectionError (const juce::String& message);
    void onLayoutsText (const juce::String& text);
    void onLinkStatus (Osc::Connection::Status status);
    void onAudioSourceNameChanged (int index, const std::string& name);
    void updateProgramCurrent();
    void setRemoteShowFolder (const juce::String& path);
    void resetButtons();
    void startConnectionWatchdog();

    QuenlorDevices* const discovery;
    const juce::String defaultShowFolder;
    bool connecting = false;
    bool timeoutReported = false;

    // True while this object opens or closes the link itself: the link's status then says
    // nothing about the console.
    bool changingLink = false;

    // Asked to close the link while work on the console still held it open.
    bool disconnectWaiting = false;

    // Slots on the signals of the bases, cut before the bases go.
    std::vector<sigslot::scoped_connection> wiring;

    JUCE_DECLARE_NON_COPYABLE (Quenlor)
};
