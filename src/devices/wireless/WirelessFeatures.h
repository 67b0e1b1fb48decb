#pragma once

#include "devices/wireless/WirelessDevice.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

/** What every feature object shares: the model that performs its exchanges, the model's
    `suppressWrites` flag, and the dirty mark of the echo rule (see WirelessDevice).

    A change of a feature's property is written from the model's request thread (sendLater);
    the feature's polled values are dropped while that write is on its way and once after.

    Each setting that only some models have lives in one feature object, which a model takes
    as an extra base and builds with its product's command numbers. A feature addressed
    through a receiver (`throughReceiver`) writes [throughCommand, command, value], one on its
    own device [command, throughCommand, value]; reads ask command with index throughCommand. */
class WirelessFeature
{
public:
    bool isDirty() const noexcept { return echo.isDirty(); }
    /** True while a write of this feature waits on the request thread or runs there. */
    bool isWriting() const noexcept { return echo.isWriting(); }

protected:
    WirelessFeature (WirelessDevice& device, bool& suppress, std::uint8_t throughCommand = 0, bool throughReceiver = false);

    bool suppressed() const noexcept { return *suppress; }
    void markDirty() noexcept { echo.mark(); }
    /** The apply step's check: true (and the mark cleared) when the values must be dropped. */
    bool takeDirty() noexcept { return echo.take(); }

    /** Queues the exchanges of a property change on the model's request thread. With
        marksDirty the echo rule holds the feature's polls back meanwhile. */
    void sendLater (std::function<void()> exchanges, bool marksDirty = true);
    /** Stores what readSettings read (on the request thread) on the message thread, with
        writes suppressed, unless a write of this feature is on its way. */
    void storeFeatureRead (std::function<void()> store);

    template <typename T>
    void store (Property<T>& property, const T& value)
    {
        const juce::ScopedValueSetter<bool> svs (*suppress, true);
        property.set (value);
    }

    bool addressedWrite (std::uint8_t command, std::uint8_t value);
    bool addressedRead (std::uint8_t command, std::uint8_t& value);
    /** [command, 0, value]. */
    bool directWrite (std::uint8_t command, std::uint8_t value);
    bool directRead (std::uint8_t command, std::uint8_t& value);

    WirelessWriteEcho echo;
    WirelessDevice& device;
    bool* suppress;
    std::uint8_t throughCommand;
    bool throughReceiver;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (WirelessFeature)
};

//==============================================================================
/** A receiver's output gain: a mode and the gain of each mode, command 5 [mode, value]. */
class WirelessGainMode : public WirelessFeature
{
public:
    WirelessGainMode (WirelessDevice& device, bool& suppress);

    Property<WirelessDeviceTypes::OutputGainMode> gainMode { {} };
    Property<WirelessDeviceTypes::CoarseGain> coarseGain { {} };
    Property<WirelessDeviceTypes::OutputFineGain> fineGain { WirelessDeviceTypes::OutputFineGain (10) };
    /** Held for the pages; not transferred here. */
    Property<WirelessDeviceTypes::OutputPresetGain> presetGain { {} };
    Property<int> modeThreeGain { 0 };
    Property<int> modeFourGain { 0 };

    /** Switching between modes 0 and 1 carries the gain over (fine 0-2 is coarse 0, 3-6 is
        1, 7-10 is 2; coarse 0, 1, 2 is fine 2, 6, 10). */
    bool convertOnModeChange = true;
    bool writable = true;

    bool writeGain (std::uint8_t value, std::uint8_t mode);
    bool readGain (std::uint8_t& value, std::uint8_t& mode);
    /** Reads command 5 and posts the apply step. */
    bool pollGain();
    /** The apply step of a gain read (with the dirty check). */
    void applyGain (std::uint8_t mode, std::uint8_t value);

    static WirelessDeviceTypes::CoarseGain coarseOfFine (int fine) noexcept;
    static WirelessDeviceTypes::OutputFineGain fineOfCoarse (int coarse) noexcept;

private:
    void onGainModeChanged (WirelessDeviceTypes::OutputGainMode mode);
};

/** The bound on a pairing in progress: a receiver that neither finds a transmitter nor gives
    up would otherwise show "Pairing..." for as long as it is plugged. The model's own timer,
    so that it goes with the model. Message thread. */
struct WirelessPairingTimeOut : juce::Timer
{
    static constexpr int defaultMs = 20000;

    std::function<void()> expired;

    void timerCallback() override
    {
        stopTimer();

        if (expired)
            expired();
    }
};

/** The pairing states of a receiver's two transmitter slots (commands 24 and 25); state 2
    (paired) is only ever read. A slot that stays in pairing for pairingTimeoutMs, counted
    from the latest start, is cancelled: 0 is written, as the user's cancel would. */
class WirelessPairing : public WirelessFeature
{
public:
    WirelessPairing (WirelessDevice& device, bool& suppress);
    ~WirelessPairing();

    Property<WirelessDeviceTypes::PairingState> firstPairing { WirelessDeviceTypes::notPaired };
    Property<WirelessDeviceTypes::PairingState> secondPairing { WirelessDeviceTypes::notPaired };

    /** Tests shorten it. */
    int pairingTimeoutMs = WirelessPairingTimeOut::defaultMs;

    bool poll (bool synchronous);
    bool writePairing (WirelessDeviceTypes::PairingState state, bool second);
    bool readPairing (std::uint8_t& state, bool second);

private:
    void boundSearch (int slot, WirelessDeviceTypes::PairingState state);

    std::array<WirelessPairingTimeOut, 2> searchTimeOuts;
};

/** Pairing started with the letter 'M' (the Dravik receivers). */
class WirelessDravikPairing : public WirelessFeature
{
public:
    WirelessDravikPairing (WirelessDevice& receiver, bool& suppress);

    Property<WirelessDeviceTypes::PairingState> firstPairing { WirelessDeviceTypes::notPaired };
    Property<WirelessDeviceTypes::PairingState> secondPairing { WirelessDeviceTypes::notPaired };

    void startPairing (WirelessDeviceTypes::PairingState state);
};

/** A receiver's back light (command 4). */
class WirelessBackLight : public WirelessFeature
{
public:
    WirelessBackLight (WirelessDevice& device, bool& suppress);

    Property<juce::uint8> level { 0 };

    bool poll (bool synchronous);
    bool writeLevel (std::uint8_t value);
    bool readLevel (std::uint8_t& value);
};

/** A receiver's safety channel (command 7). */
class WirelessSafetyChannel : public WirelessFeature
{
public:
    WirelessSafetyChannel (WirelessDevice& device, bool& suppress);

    Property<juce::uint8> channel { 0 };

    void readSettings();
    bool poll (bool synchronous);
    /** The apply step (with the dirty check) of a channel read. */
    void applyChannel (std::uint8_t value);
};

/** Dropout protection (command 33); written without the dirty mark. */
class WirelessDropoutEnabled : public WirelessFeature
{
public:
    WirelessDropoutEnabled (WirelessDevice& device, bool& suppress);

    Property<bool> enabled { false };

    void readSettings();
};

/** A transmitter's lavalier gain (the -6 dB pad of some lines). */
class WirelessLavGain : public WirelessFeature
{
public:
    WirelessLavGain (WirelessDevice& device, bool& suppress, std::uint8_t command, std::uint8_t throughCommand, bool throughReceiver);

    Property<juce::uint8> gain { 0 };
    const std::uint8_t command;

    void readSettings();
};

/** LED brightness, as the value itself or, with `codedBrightness`, as command 61's code. */
class WirelessLEDsBrightness : public WirelessFeature
{
public:
    WirelessLEDsBrightness (WirelessDevice& device, bool& suppress, std::uint8_t command, std::uint8_t throughCommand, bool throughReceiver);

    Property<WirelessDeviceTypes::LEDsBrightnessType> brightness { WirelessDeviceTypes::ledsBright };
    std::atomic<bool> codedBrightness { false };
    const std::uint8_t command;

    void readSettings();
    /** 0 for the device itself, 1 or 2 for its first or second transmitter. */
    std::uint8_t codedTarget() const noexcept;
};

/** Gain assist: mode 0 automatic, 1 dynamic, 2 to 32 manual with the level mode - 2. */
class WirelessGainAssist : public WirelessFeature
{
public:
    WirelessGainAssist (WirelessDevice& device, bool& suppress, std::uint8_t command);

    Property<WirelessDeviceTypes::GainAssistMode> mode { WirelessDeviceTypes::gainAssistManualFirst };
    Property<juce::uint8> level { 20 };
    const std::uint8_t command;

    bool poll (bool synchronous);
};

/** The high-pass filter of transmitter n, addressed on its receiver (command 43 + n). */
class WirelessHpf : public WirelessFeature
{
public:
    WirelessHpf (WirelessDevice& device, bool& suppress, int transmitterIndex);

    Property<HighPassFiltrable> setting { {} };
    const std::uint8_t command;
};

/** The timeout of transmitter n, addressed on its receiver (command 41 + n). */
class WirelessTimeoutEnabled : public WirelessFeature
{
public:
    WirelessTimeoutEnabled (WirelessDevice& device, bool& suppress, int transmitterIndex);

    Property<bool> enabled { false };
    const std::uint8_t command;
};

/** The mute-button lock, written through the receiver (parameter 23). */
class WirelessQuilletLockMute : public WirelessFeature
{
public:
    WirelessQuilletLockMute (WirelessDevice& device, bool& suppress, std::uint8_t throughCommand);

    Property<bool> locked { false };
    bool writeWhileSuppressed = false;
    const std::uint8_t command = 23;
};

/** What a transmitter's button does: a marker flag and a lock flag on the device, and, for
    `variant` 1 with `recordAvailable`, recording on the button (the recording-mode property
    of the same model, when it has one). */
class WirelessButtonMode : public WirelessFeature
{
public:
    WirelessButtonMode (WirelessDevice& device, bool& suppress, int variant,
                        Property<WirelessDeviceTypes::RecordingModeType>* recordingMode,
                        std::uint8_t markerCommand, std::uint8_t lockCommand, std::uint8_t throughCommand, bool throughReceiver);

    Property<WirelessDeviceTypes::ButtonModeType> mode { WirelessDeviceTypes::buttonNone };

    bool writeLock = true;
    bool recordAvailable = false;
    bool writeWhileSuppressed = false;
    const int variant;
    const std::uint8_t markerCommand, lockCommand;

    void readSettings();
    void update (std::uint8_t marker, std::uint8_t lock, WirelessDeviceTypes::RecordingModeType recording);

private:
    void onModeChanged (WirelessDeviceTypes::ButtonModeType m);
    /** Reads marker and lock; with writeEvenIfSuppressed, a mode that changes is written. */
    void readMode (bool writeEvenIfSuppressed);

    Property<WirelessDeviceTypes::RecordingModeType>* recordingMode;
};

/** Onboard recording: off, always, backup or on the button, from three device flags. */
class WirelessRecMode : public WirelessFeature
{
public:
    WirelessRecMode (WirelessDevice& device, bool& suppress, std::uint8_t enableCommand, std::uint8_t alwaysCommand,
                     std::uint8_t manualCommand, std::uint8_t throughCommand, bool throughReceiver);

    Property<WirelessDeviceTypes::RecordingModeType> mode { WirelessDeviceTypes::recordingOff };

    bool readManual = false;
    bool writeEnable = false;
    const std::uint8_t enableCommand, alwaysCommand, manualCommand;

    void readSettings();
    void update (std::uint8_t enable, std::uint8_t always, std::uint8_t manual);

private:
    void onModeChanged (WirelessDeviceTypes::RecordingModeType t);
};

/** The charge case a device sits in (command 32); read ten times per model, then no more. */
class WirelessChargeCase : public WirelessFeature
{
public:
    WirelessChargeCase (WirelessDevice& device, bool& suppress);

    Property<bool> present { false };
    Property<juce::String> serial;

    bool poll (bool synchronous);

private:
    std::atomic<juce::int64> readCount { 0 };
};
