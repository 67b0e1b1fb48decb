#include "videoconsole/model/MemberRecords.h"

namespace QuenlorTypes
{
    //==============================================================================
    std::array<Property<OutputMixSelection>, 13> AudioSettings::outputMixSelectionDefaults()
    {
        std::array<Property<OutputMixSelection>, 13> selections {};

        // Output mixes 5, 7 and 8 start selected.
        for (const size_t i : { 4, 6, 7 })
            selections[i].value = OutputMixSelection (1);

        return selections;
    }

    AudioSettings& AudioSettings::operator= (const AudioSettings& o)
    {
        phones1type = o.phones1type;
        phones2type = o.phones2type;
        recMulti = o.recMulti;
        usbMulti = o.usbMulti;
        recBypassProc = o.recBypassProc;
        usbBypassProc = o.usbBypassProc;
        hdmiOutEnabled = o.hdmiOutEnabled;
        fixedLevel = o.fixedLevel;
        pgmRecordMode = o.pgmRecordMode;
        outputMixSelections = o.outputMixSelections;
        scenesAudioMasks = o.scenesAudioMasks;
        mediaAudioMasks = o.mediaAudioMasks;
        inputsAudioMasks = o.inputsAudioMasks;
        return *this;
    }

    //==============================================================================
    void StorageInfo::clear()
    {
        present.set (false);
        name.set ({});
        totalBytes.set (0);
        usedBytes.set (0);
    }

    //==============================================================================
    NDISenderInfo::NDISenderInfo() : hold (std::make_shared<HoldableOnChange>())
    {
        connectToHold (*hold, connection);
        connectToHold (*hold, multicastIP);
        connectToHold (*hold, multicastNetmask);
        connectToHold (*hold, multicastTTL);
    }

    NDISenderInfo::NDISenderInfo (const NDISenderInfo& other) : NDISenderInfo()
    {
        *this = other;
    }

    NDISenderInfo& NDISenderInfo::operator= (const NDISenderInfo& o)
    {
        outputType = o.outputType;

        const auto scope = hold->hold();
        connection = o.connection;
        multicastIP = o.multicastIP;
        multicastNetmask = o.multicastNetmask;
        multicastTTL = o.multicastTTL;
        hx = o.hx;
        videoCodec = o.videoCodec;
        bitrate = o.bitrate;
        audioCodec = o.audioCodec;
        groupNames = o.groupNames;
        return *this;
    }

    void NDISenderInfo::resetToDefaults()
    {
        *this = NDISenderInfo();
    }

    //==============================================================================
    void NDIReceiverInfo::resetToDefaults()
    {
        *this = NDIReceiverInfo();
    }

    //==============================================================================
    NDIGeneralInfo& NDIGeneralInfo::operator= (const NDIGeneralInfo& o)
    {
        discoveryEnable = o.discoveryEnable;
        discoveryIP = o.discoveryIP;
        bridgeEnable = o.bridgeEnable;
        bridgeName = o.bridgeName;
        bridgeIP = o.bridgeIP;
        bridgePort = o.bridgePort;
        bridgeEncryptionKey = o.bridgeEncryptionKey;
        return *this;
    }

    void NDIGeneralInfo::resetToDefaults()
    {
        *this = NDIGeneralInfo();
    }
}
