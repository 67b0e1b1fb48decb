#pragma once

#include "core/DeviceUID.h"
#include "core/FirmwareVersion.h"
#include "core/Property_Base.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class Session;
class WirelessTxThruDevice;
struct BaseSessionInfo;

/** The transmitters a wireless receiver is in radio contact with, each in a slot of its own
    ({receiverId, 22} for the receiver's first entry, {receiverId, 23} for its second) that
    mirrors the receiver's entry: their coming and going, the user's settings that wait to be
    applied, and the sweep that trusts a transmitter again once it is back with them.

    Part of the session, which fills and frees the slots and tells it when a slot of kind 22
    or 23 is filled or freed and when a receiver comes or goes. Message thread only. */
class TransmitterSlots : private juce::Timer
{
public:
    using UID = DeviceUID;

    /** The session outlives it. */
    explicit TransmitterSlots (Session& session);
    ~TransmitterSlots() override;

    /** Transmitters behind receivers whose slot settings (recording mode, button mode,
        recording format) the user changed and that wait to be applied. */
    Property<std::vector<UID>> pendingTransmitters;

    sigslot::signal_st<UID> transmitterAdded;
    sigslot::signal_st<UID> transmitterRemoved;

    /** What the firmware update window reads of a transmitter behind a receiver. */
    struct TransmitterRecord
    {
        bool present = false;
        std::uint16_t productId = 0;
        FirmwareVersion firmwareVersion;
    };

    /** The first (second false) or second transmitter entry of the receiver in the first
        slot with that id and a receiver kind; none without such a slot or a receiver model. */
    std::optional<TransmitterRecord> findReceiverTransmitter (int receiverId, bool second) const;
    /** Whether a transmitter behind a receiver (kind 22 or 23) that is in radio contact runs
        firmware below its product's row of the firmware version table. Products the table
        does not name separately are looked up under the LUMO II transmitter's code. */
    bool isTransmitterUpdateAvailable (UID key) const;
    /** Whether either transmitter behind the receiver (a receiver kind) has an update available. */
    bool isTransmitterUpdateWaiting (UID receiver) const;
    /** A receiver's transmitter came into radio contact or left it: its slot, {receiverId, 22}
        or {receiverId, 23} when second, is filled (or, when it needs a firmware update,
        announced with updateRequired) or released, and transmitterAdded or
        transmitterRemoved is emitted either way. Ignored while the transmitter's settings are
        being applied and its receiver is still on the bus. */
    void setTransmitterPresent (bool present, int receiverId, bool second);

    /** The user's settings of transmitter slots reach their transmitters: for each key (every
        pending key when empty) whose slot is connected and still differs from its entry, the
        recording mode and button mode (sent again even when unchanged), the LED brightness
        and the recording format are written to the entry, and the key is applying. Every
        applying transmitter is then told to take them up (it restarts, leaving radio contact
        for a while), and the sweep waits for it. */
    void syncTransmitterRecords (std::vector<UID> keys = {});
    /** Discards the pending settings: each pending slot takes its transmitter's values back,
        and nothing is pending. */
    void refreshTransmitterRecords();
    /** Recomputes pendingTransmitters from the connected transmitter slots. */
    void refreshPendingTransmitters();

    /** A transmitter behind a receiver (kind 22 or 23) in radio contact, its product code and
        its firmware version; false, 0 and 0.0.0 when it is out of contact or unknown. */
    bool isTransmitterPresent (UID key) const;
    std::uint16_t transmitterProductCode (UID key) const;
    FirmwareVersion transmitterFirmwareVersion (UID key) const;

    /** The sweep looks at the applying transmitters this often ... */
    static constexpr int sweepPeriodMs = 500;
    /** ... trusts one again no sooner than this after the apply step, once it is back in
        radio contact ... */
    static constexpr juce::int64 transmitterConfirmDelayMs = 2000;
    /** ... and takes its slot away when it is not back by this time. */
    static constexpr juce::int64 transmitterGiveUpMs = 23000;
    /** The milliseconds the transmitter sweep measures with; tests move it on. */
    std::function<juce::int64()> transmitterClock = [] { return juce::Time::currentTimeMillis(); };

private:
    friend class Session;

    /** A slot of kind 22 or 23 was just filled: it mirrors its entry (the high-pass value
        included) and takes the transmitter's serial number and firmware version. */
    void bindSlot (BaseSessionInfo& record);
    /** A transmitter slot's record and high-pass value leave their entry. */
    void unbindSlot (BaseSessionInfo& record);
    /** The receiver model's two entries report their presence to setTransmitterPresent from
        now on, once at once; the slots they fill are not announced with deviceListChanged. */
    void watchTransmitters (BaseSessionInfo& receiver);
    /** Undoes watchTransmitters and releases the receiver's transmitter slots, those whose
        settings are being applied included. */
    void releaseTransmitters (BaseSessionInfo& receiver);
    /** The session is going: the sweep stops and no receiver entry is watched any more. */
    void stop();

    /** A receiver's transmitter entry, as findReceiverTransmitter finds it; null for none. */
    WirelessTxThruDevice* findTransmitterEntry (int receiverId, bool second) const;
    /** The entry behind a key of kind 22 or 23; null for every other kind. */
    WirelessTxThruDevice* findTransmitterEntry (UID key) const;
    bool isApplying (UID key) const;

    /** The sweep: confirms the applying transmitters that are back (their records reload),
        gives up those away for too long (their slots go), and stops once none is left. */
    void timerCallback() override;

    Session& session;
    /** Transmitter keys whose settings were written to their entries and that the sweep has
        not yet confirmed or given up; a key may appear more than once. */
    std::vector<UID> applyingTransmitters;
    /** Per slot: a receiver's watches on its two transmitter entries. */
    std::vector<std::vector<sigslot::scoped_connection>> transmitterWatches;
    /** When the last apply step started the sweep. */
    juce::int64 sweepStartMs = 0;

    JUCE_DECLARE_NON_COPYABLE (TransmitterSlots)
};
