#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/CurrentWireless.h"
#include "engine/session/WirelessHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The pairing panel of one transmitter slot (0 or 1) of a receiver, in the settings header:
    "TX1:" or "TX2:", what the slot holds (the transmitter's name, or "Not Paired", "Not
    Connected", "Disconnected") and a link that starts pairing, cancels it or unpairs.

    The panel binds once to the current record of `receiverUid` and follows both slots'
    pairing states there; when that record moves to another receiver (or to the defaults) it
    starts afresh;
    after a device-list signal it also refreshes every 500 ms while the receiver is held, so
    the transmitter's name and presence stay current. While the other slot pairs the link
    does nothing. A search that ends without a transmitter and without the user's cancel
    (the receiver gave up, or the model's bound on the wait did) says so: "No Transmitter
    Found" until the slot's state changes again. A receiver the session does not hold is
    written nothing. For a Dravik receiver (kind 15) the link stays hidden. Message thread. */
class WirelessTxPairing : public juce::Component,
                          private juce::Timer
{
public:
    WirelessTxPairing (WirelessHandle records, int slot);
    ~WirelessTxPairing() override;

    /** The receiver shown; the null key follows none. */
    Property<DeviceUID> receiverUid;

    static constexpr int refreshIntervalMs = 500;

    /** What the status shows for a transmitter's entry: its device name, unless that is
        empty or the product's factory default, and then the product's display name. */
    static juce::String transmitterName (const juce::String& deviceName, int productCode);
    /** The display name of a transmitter's product code; empty for a code not listed. */
    static juce::String productDisplayName (int productCode);

    /** Recomputes the texts, colours, visibility and whether the link can be clicked. */
    void refresh();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // The parts tests look at.
    juce::Label& getTxLabel() noexcept { return txLabel; }
    juce::Label& getStatusLabel() noexcept { return statusLabel; }
    juce::Label& getActionLabel() noexcept { return actionLabel; }
    bool isRefreshing() const noexcept { return isTimerRunning(); }
    /** True while the status tells that the last search found no transmitter. */
    bool showsSearchFailed() const noexcept { return searchFailed; }

private:
    /** What the last receiver's search said goes; the new one is shown. */
    void startAfresh();
    void onDeviceListChanged();
    void timerCallback() override;

    WirelessHandle records;
    CurrentWireless receiverRecord { records, receiverUid };
    const int slot;
    juce::Label txLabel, statusLabel, actionLabel;
    bool actionHidden = false;
    /** Whether the panel listens to the link's presses: not while the other slot pairs. */
    bool linkActive = false;
    /** The slot's state at the last refresh, whether the user cancelled the search in progress,
        and whether the last search ended with nothing found. */
    int lastState = -1;
    bool cancelledHere = false;
    bool searchFailed = false;

    sigslot::scoped_connection deviceListConnection, ownStateConnection, otherStateConnection, movedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessTxPairing)
};
