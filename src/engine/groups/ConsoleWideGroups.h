#pragma once

#include "model/IndexedRecords.h"
#include "model/ParameterProperty.h"
#include "model/SyncSignal.h"
#include "model/TransmitterProperties.h"

#include <array>
#include <optional>

// The console-wide groups the engine keeps on the session's synchronisation client, beside
// the ones that live with their own types (pads, shows, storage volumes, system and output
// state, FX presets). Each member is named after the tree property it is bound to. While no
// console is mirrored every member holds its default; when the tree is replaced each member
// re-attaches to its node. Construct and destroy on the message thread.

/** [GUI] The console's screen and button lighting. */
struct BrightnessProperties
{
    explicit BrightnessProperties (SyncTree* tree);

    SyncProperty<bool> autoBrightness;
    SyncProperty<int> screenBrightness;
    SyncProperty<int> inactiveButtonsBrightness;
    SyncProperty<int> activeButtonsBrightness;
    SyncProperty<int> screenDimAfterSeconds;
    SyncProperty<bool> screenTouched;

    JUCE_DECLARE_NON_COPYABLE (BrightnessProperties)
};

/** [PADRECORDER] Recording a sound straight onto a pad on the console. */
struct PadRecorderProperties
{
    explicit PadRecorderProperties (SyncTree* tree);

    SyncProperty<int> padRecordState;
    SyncProperty<int> padRecordIdx;
    SyncSignal<int> padRecordStateRequest;
    SyncProperty<float> padRecordSeconds;
    SyncSignal<int> padRecordClear;
    SyncSignal<bool> padRecordMemoryFull;

    JUCE_DECLARE_NON_COPYABLE (PadRecorderProperties)
};

/** [SYSTEM] The console's own firmware update, power and lock-out switches. */
struct SystemUpdateProperties
{
    explicit SystemUpdateProperties (SyncTree* tree);

    SyncProperty<bool> appUpdateAvailable;
    SyncProperty<bool> osUpdateAvailable;
    SyncProperty<bool> updateDownloaded;
    SyncProperty<int> updateDownloadProgress;
    SyncProperty<int> updateInstalledProgress;
    SyncProperty<bool> downloadInitiateRequested;
    SyncProperty<bool> downloadCancelRequested;
    SyncProperty<bool> updateCheckRequested;
    SyncProperty<bool> updateChecking;
    SyncProperty<bool> updateNoInternet;
    SyncProperty<bool> updateInitiateRequested;
    SyncProperty<bool> updateComplete;
    SyncProperty<bool> updateRebootRequested;
    SyncProperty<bool> updateResetDeviceRequested;
    SyncProperty<bool> updateResetAppRequested;
    SyncProperty<bool> updateResetAfterFWURequested;
    SyncProperty<juce::String> updateVersion;
    SyncProperty<bool> updateViaUSB;
    SyncProperty<bool> powerOffRequest;
    SyncProperty<bool> systemBetaMode;
    SyncProperty<bool> disableAllHeadphoneOutputs;
    SyncProperty<bool> disableAllLineoutOutputs;
    SyncProperty<bool> disableAllPhysicalButtons;

    JUCE_DECLARE_NON_COPYABLE (SystemUpdateProperties)
};

/** [NETWORK] The console's network addresses. The calling pages build their own on the tree
    they are given, to learn whether the console is online. */
struct SIPHostProperties
{
    explicit SIPHostProperties (SyncTree* tree);

    SyncProperty<juce::String> ipAddress;
    SyncProperty<juce::String> subnetMask;
    SyncProperty<juce::String> gateway;
    SyncProperty<juce::String> primaryDns;
    SyncProperty<juce::String> secondaryDns;
    SyncProperty<juce::String> wifiIpAddress;
    SyncProperty<juce::String> wifiSubnetMask;
    SyncProperty<juce::String> wifiGateway;
    SyncProperty<bool> wifiDHCP;
    SyncProperty<bool> cellUSBFound;
    SyncProperty<juce::String> cellIpAddress;
    SyncProperty<juce::String> cellSubnetMask;
    SyncProperty<juce::String> cellGateway;
    SyncProperty<juce::String> btConnectedAddress;

    JUCE_DECLARE_NON_COPYABLE (SIPHostProperties)
};

/** [SYSTEM] The console's clock display. */
struct DateTimeProperties
{
    explicit DateTimeProperties (SyncTree* tree);

    SyncProperty<bool> systemDateTime24h;
    SyncProperty<int> systemDateTimezone;
    SyncProperty<bool> systemDateTimeOnHome;
    SyncProperty<bool> systemDateTimeDaylightSavings;

    JUCE_DECLARE_NON_COPYABLE (DateTimeProperties)
};

/** [MASTERCHANNEL] The master channel's Zazorudaz and its delay. The defaults are positions:
    -20 dB threshold (read "-19.8dB": the gain kind rounds the position first), 1 ms attack,
    20 ms release, 2 dB gain, no delay. */
struct MasterChannelProperties
{
    explicit MasterChannelProperties (SyncTree* tree);

    SyncProperty<bool> masterZazorudazOn;
    VlSyncEffects::GainProperty<SyncProperty<float>> masterZazorudazThreshold;
    VlSyncEffects::AttackProperty<SyncProperty<float>> masterZazorudazAttack;
    VlSyncEffects::ReleaseProperty<SyncProperty<float>> masterZazorudazRelease;
    VlSyncEffects::GainProperty<SyncProperty<float>> masterZazorudazGain;
    SyncProperty<bool> masterDelayOn;
    VlSyncEffects::ParameterProperty<SyncProperty<float>> masterDelaySeconds;

    JUCE_DECLARE_NON_COPYABLE (MasterChannelProperties)
};

/** [RECORDER] The console's main recorder. */
struct RecorderProperties
{
    explicit RecorderProperties (SyncTree* tree);

    SyncProperty<int> recordState;
    SyncProperty<long long> recordTimeMs;
    SyncProperty<int> requestRecordState;
    SyncProperty<long long> requestDropMarker;
    SyncProperty<int> recordBytesPerSecond;

    JUCE_DECLARE_NON_COPYABLE (RecorderProperties)
};

/** [RADIO] Pairing wireless transmitters with the console's built-in receiver. */
struct RadioProperties
{
    static constexpr int numTransmitters = 2;

    explicit RadioProperties (SyncTree* tree);

    /** [RADIO] [RADIOTX] at positions 0 and 1. */
    IndexedRecords<TransmitterProperties, numTransmitters> transmitters;
    SyncProperty<int> radioPair;
    SyncProperty<juce::String> radioUnpair;
    SyncSignal<int> radioPaired;
    /** [RADIO] [RADIORX]. */
    SyncProperty<juce::String> rxRadioId;

    JUCE_DECLARE_NON_COPYABLE (RadioProperties)
};

/** [PLEKTRASTREAMMIX] 0 to 18: the streamer console's stream-mix level of each source. */
class FloatPropertyArray
{
public:
    static constexpr int count = 19;

    explicit FloatPropertyArray (SyncTree* tree);

    SyncProperty<float>& operator[] (int index) noexcept { return *levels[(size_t) index]; }
    const SyncProperty<float>& operator[] (int index) const noexcept { return *levels[(size_t) index]; }

private:
    std::array<std::optional<SyncProperty<float>>, count> levels;

    JUCE_DECLARE_NON_COPYABLE (FloatPropertyArray)
};
