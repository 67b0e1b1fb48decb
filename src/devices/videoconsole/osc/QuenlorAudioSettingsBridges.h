#pragma once

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/osc/OscPropertyBridge.h"
#include "transport/osc/OscConnection.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

/** Ties the video console's global audio settings to their addresses under
    "/audio_settings/": the headphone types, the multitrack modes and their processing bypass,
    the HDMI output, the fixed monitor level, the programme recording quality, the selection
    of each of the 13 output mixes, and the 64-bit audio-source masks of every scene, media
    slot and video input. Every value travels as int32 numbers; a mask as its entry, its low
    word and its high word.

    A change made in the application sends one message; a received one sets the value without
    sending it back. Building it sends nothing. Message thread only. */
class QuenlorAudioSettingsBridges
{
public:
    using Settings = QuenlorInfo::AudioSettings;

    /** The settings and the connection must outlive the bridges. */
    QuenlorAudioSettingsBridges (Settings& settings, Osc::Connection& connection);
    ~QuenlorAudioSettingsBridges();

    /** "/audio_settings/key" with the values from argument 0, or "/audio_settings" with the
        key as argument 0 and the values after it. True when the key is in the table. */
    bool handleMessage (const juce::String& address, const juce::OSCMessage& message);

    /** Hands the values from the position on to the key's bridge; false for a key not in the
        table. Missing or non-int32 values read as 0; mix numbers are limited to 1 to 13,
        selections to 0 to 3 and mask entries to the entries that exist. */
    bool applySetting (const juce::String& key, const juce::OSCMessage& message, int valuePosition);

    juce::OSCMessage makeSettingMessage (int id, const juce::var& value) const;
    juce::OSCMessage makeOutputMixMessage (int mix, int selection) const;
    juce::OSCMessage makeMaskMessage (int id, int entry, std::uint64_t mask) const;

    template <typename M>
    using Bridge = std::unique_ptr<OSCPropertyBridge<M, M>>;
    using MaskBridge = Bridge<std::uint64_t>;

    Bridge<QuenlorInfo::HeadphoneType> phones1typeBridge, phones2typeBridge;
    Bridge<QuenlorInfo::MultitrackType> recMultiBridge, usbMultiBridge;
    Bridge<bool> recBypassProcBridge, usbBypassProcBridge, hdmiOutEnabledBridge, fixedLevelBridge;
    std::array<Bridge<QuenlorInfo::OutputMixSelection>, 13> outputMixSelectionBridges;
    std::vector<MaskBridge> sceneAudioMaskBridges, mediaAudioMaskBridges, inputAudioMaskBridges;
    Bridge<QuenlorInfo::PgmRecordQuality> pgmRecordModeBridge;

    std::map<int, juce::String> settingKeys;

private:
    Osc::Connection& connection;

    JUCE_DECLARE_NON_COPYABLE (QuenlorAudioSettingsBridges)
};
