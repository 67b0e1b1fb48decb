#include "devices/videoconsole/osc/QuenlorAudioSettingsBridges.h"

#include "transport/osc/OscArguments.h"

namespace
{
    const juce::String prefix ("/audio_settings/");

    enum SettingId
    {
        phones1type = 0,
        phones2type = 1,
        recMulti = 2,
        usbMulti = 3,
        micsDisabled = 4,
        fixedLevel = 5,
        outputMixSelection = 6,
        recBypassProc = 7,
        hdmiOutEnabled = 8,
        sceneAudioMask = 9,
        mediaAudioMask = 10,
        inputAudioMask = 11,
        usbBypassProc = 12,
        pgmRecordMode = 13
    };

    template <typename M>
    std::unique_ptr<OSCPropertyBridge<M, M>> makeBridge (Property<M>& property, std::function<void (const M&)> sender)
    {
        return std::make_unique<OSCPropertyBridge<M, M>> (property, std::move (sender));
    }

    template <size_t N>
    std::vector<QuenlorAudioSettingsBridges::MaskBridge> makeMaskBridges (std::array<Property<std::uint64_t>, N>& masks,
                                                                          const std::function<void (int, std::uint64_t)>& send)
    {
        std::vector<QuenlorAudioSettingsBridges::MaskBridge> bridges;

        for (size_t n = 0; n < N; ++n)
            bridges.push_back (makeBridge<std::uint64_t> (masks[n], [send, n] (const std::uint64_t& mask) { send ((int) n, mask); }));

        return bridges;
    }
}

QuenlorAudioSettingsBridges::QuenlorAudioSettingsBridges (Settings& s, Osc::Connection& connectionToUse)
    : connection (connectionToUse)
{
    settingKeys = { { phones1type, "phones1type" }, { phones2type, "phones2type" }, { recMulti, "rec_multi" }, { usbMulti, "usb_multi" }, { micsDisabled, "mics_disabled" }, { fixedLevel, "fixed_level" }, { outputMixSelection, "outputmix_selection" }, { recBypassProc, "rec_bypass_proc" }, { hdmiOutEnabled, "hdmi_out_enabled" }, { sceneAudioMask, "scene_audio_mask" }, { mediaAudioMask, "media_audio_mask" }, { inputAudioMask, "input_audio_mask" }, { usbBypassProc, "usb_bypass_proc" }, { pgmRecordMode, "pgm_record_mode" } };

    auto setting = [this] (int id) { return [this, id] (const auto& value) { connection.send (makeSettingMessage (id, (int) value)); }; };
    auto flag = [this] (int id) { return [this, id] (const bool& value) { connection.send (makeSettingMessage (id, value)); }; };

    phones1typeBridge = makeBridge<QuenlorInfo::HeadphoneType> (s.phones1type, setting (phones1type));
    phones2typeBridge = makeBridge<QuenlorInfo::HeadphoneType> (s.phones2type, setting (phones2type));
    recMultiBridge = makeBridge<QuenlorInfo::MultitrackType> (s.recMulti, setting (recMulti));
    usbMultiBridge = makeBridge<QuenlorInfo::MultitrackType> (s.usbMulti, setting (usbMulti));
    recBypassProcBridge = makeBridge<bool> (s.recBypassProc, flag (recBypassProc));
    usbBypassProcBridge = makeBridge<bool> (s.usbBypassProc, flag (usbBypassProc));
    hdmiOutEnabledBridge = makeBridge<bool> (s.hdmiOutEnabled, flag (hdmiOutEnabled));
    fixedLevelBridge = makeBridge<bool> (s.fixedLevel, flag (fixedLevel));
    pgmRecordModeBridge = makeBridge<QuenlorInfo::PgmRecordQuality> (s.pgmRecordMode, setting (pgmRecordMode));

    for (int k = 0; k < (int) outputMixSelectionBridges.size(); ++k)
        outputMixSelectionBridges[(size_t) k] = makeBridge<QuenlorInfo::OutputMixSelection> (
            s.outputMixSelections[(size_t) k],
            [this, k] (const QuenlorInfo::OutputMixSelection& v) { connection.send (makeOutputMixMessage (k + 1, (int) v)); });

    auto mask = [this] (int id) { return [this, id] (int entry, std::uint64_t value) { connection.send (makeMaskMessage (id, entry, value)); }; };
    sceneAudioMaskBridges = makeMaskBridges (s.scenesAudioMasks, mask (sceneAudioMask));
    mediaAudioMaskBridges = makeMaskBridges (s.mediaAudioMasks, mask (mediaAudioMask));
    inputAudioMaskBridges = makeMaskBridges (s.inputsAudioMasks, mask (inputAudioMask));
}

QuenlorAudioSettingsBridges::~QuenlorAudioSettingsBridges() = default;

//==============================================================================
juce::OSCMessage QuenlorAudioSettingsBridges::makeSettingMessage (int id, const juce::var& value) const
{
    const auto key = settingKeys.find (id);
    juce::OSCMessage message { juce::OSCAddressPattern (prefix + (key != settingKeys.end() ? key->second : juce::String())) };
    addOscArgumentFromVar (message, value);
    return message;
}

juce::OSCMessage QuenlorAudioSettingsBridges::makeOutputMixMessage (int mix, int selection) const
{
    return juce::OSCMessage (juce::OSCAddressPattern (prefix + settingKeys.at (outputMixSelection)), (juce::int32) mix, (juce::int32) selection);
}

juce::OSCMessage QuenlorAudioSettingsBridges::makeMaskMessage (int id, int entry, std::uint64_t mask) const
{
    return juce::OSCMessage (juce::OSCAddressPattern (prefix + settingKeys.at (id)), (juce::int32) entry,
                             (juce::int32) (std::uint32_t) (mask & 0xffffffffu), (juce::int32) (std::uint32_t) (mask >> 32));
}

//==============================================================================
bool QuenlorAudioSettingsBridges::handleMessage (const juce::String& address, const juce::OSCMessage& message)
{
    if (address == "/audio_settings")
        return applySetting (getOscStringArgument (message, 0), message, 1);

    if (address.startsWith (prefix))
        return applySetting (address.substring (prefix.length()), message, 0);

    return false;
}

bool QuenlorAudioSettingsBridges::applySetting (const juce::String& key, const juce::OSCMessage& message, int p)
{
    int id = -1;

    for (const auto& [rowId, text] : settingKeys)
    {
        if (text == key)
        {
            id = rowId;
            break;
        }
    }

    auto at = [&message] (int position) { return position >= 0 ? getOscIntArgument (message, position) : 0; };

    switch (id)
    {
        case phones1type: phones1typeBridge->setFromWire (QuenlorInfo::HeadphoneType (at (p))); return true;
        case phones2type: phones2typeBridge->setFromWire (QuenlorInfo::HeadphoneType (at (p))); return true;
        case recMulti: recMultiBridge->setFromWire (QuenlorInfo::MultitrackType (at (p))); return true;
        case usbMulti: usbMultiBridge->setFromWire (QuenlorInfo::MultitrackType (at (p))); return true;
        case pgmRecordMode: pgmRecordModeBridge->setFromWire (QuenlorInfo::PgmRecordQuality (at (p))); return true;
        case micsDisabled: return true;
        case fixedLevel: fixedLevelBridge->setFromWire (at (p) != 0); return true;
        case recBypassProc: recBypassProcBridge->setFromWire (at (p) != 0); return true;
        case hdmiOutEnabled: hdmiOutEnabledBridge->setFromWire (at (p) != 0); return true;
        case usbBypassProc: usbBypassProcBridge->setFromWire (at (p) != 0); return true;

        case outputMixSelection:
        {
            const auto mix = juce::jlimit (1, 13, at (p));
            const auto selection = juce::jlimit (0, 3, at (p + 1));
            outputMixSelectionBridges[(size_t) mix - 1]->setFromWire (QuenlorInfo::OutputMixSelection (selection));
            return true;
        }

        case sceneAudioMask:
        case mediaAudioMask:
        case inputAudioMask:
        {
            auto& bridges = id == sceneAudioMask ? sceneAudioMaskBridges : id == mediaAudioMask ? mediaAudioMaskBridges
                                                                                                : inputAudioMaskBridges;
            const auto entry = juce::jlimit (0, (int) bridges.size() - 1, at (p));
            const auto low = (std::uint64_t) (std::uint32_t) at (p + 1);
            const auto high = (std::uint64_t) (std::uint32_t) at (p + 2);
            bridges[(size_t) entry]->setFromWire ((high << 32) | low);
            return true;
        }

        default:
            return false;
    }
}
