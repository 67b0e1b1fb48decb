#pragma once

#include "model/ChannelProcessingPreset.h"
#include "model/ConsoleIds.h"
#include "model/SyncSignal.h"
#include "transport/hid/HidModels.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <map>
#include <vector>

namespace peers
{
    /** How many of each repeated node a console's tree holds. The fixed counts (4 headphone
        outputs, 13 mix-minus outputs, 19 stream mixes) are not here: every console has them. */
    struct ConsoleTreeShape
    {
        int faders = 10;
        int channels = 10;
        int inputs = 19;
        int mixesPerInput = 13;
        int callSlots = 3;
        int storageVolumes = 2;
        int transmitters = 4;
        int registrations = 2;
        int pads = 64;
        int padEffects = 64;
        int shows = 8;
        /** The console's three factory presets, keys 0, 1 and 2. */
        int fxPresets = 3;
        int phoneBookEntries = 16;
        int recordings = 8;
        int wifiScanResults = 4;
        int mixPresets = 4;

        /** The shape of the console family a product id belongs to: the main console by
            default, fewer pads on the compact one, fewer inputs on the streamer. */
        static ConsoleTreeShape forProduct (std::uint16_t productId)
        {
            ConsoleTreeShape shape;

            if (isCompactConsoleProductId (productId))
            {
                shape.pads = shape.padEffects = 48;
            }
            else if (isStreamerProductId (productId))
            {
                shape.inputs = 12;
                shape.faders = 7;
                shape.pads = shape.padEffects = 16;
            }

            return shape;
        }

        /** A handful of each: quick to send, still every node type and property. */
        static ConsoleTreeShape small()
        {
            ConsoleTreeShape shape;
            shape.faders = shape.channels = shape.inputs = 2;
            shape.mixesPerInput = 2;
            shape.callSlots = shape.storageVolumes = shape.transmitters = shape.registrations = 1;
            shape.pads = shape.padEffects = 4;
            shape.shows = shape.phoneBookEntries = shape.recordings = 1;
            shape.wifiScanResults = shape.mixPresets = 1;
            return shape;
        }
    };

    namespace consoletree
    {
        namespace ids = ConsoleIds;

        /** What a property holds in the console's tree. Enumerations travel as int. */
        enum class ValueKind
        {
            integer,
            boolean,
            floating,
            doublePrecision,
            int64,
            text,
            colour,
            event,
            /** An event whose last value is a text that an idle console leaves empty (no call
                ringing). */
            idleTextEvent,
            levelWithAnchor,
            presetContents
        };

        inline const std::map<juce::Identifier, ValueKind>& valueKinds()
        {
            static const auto kinds = [] {
                // clang-format off
                const std::vector<std::pair<ValueKind, std::vector<const juce::Identifier*>>> groups {
                    { ValueKind::boolean, {
                          &ids::emergencyMuteActive, &ids::autoBrightness, &ids::screenTouched, &ids::outputMonAutoMute,
                          &ids::outputMonAutoMuteActive, &ids::outputMonMute, &ids::outputMonFixed, &ids::outputBTAutoMute,
                          &ids::outputBTAutoMuteActive, &ids::outputBTMute, &ids::outputMultiBypass, &ids::outputPrefader,
                          &ids::recordingProcessingBypass, &ids::masterZazorudazOn, &ids::masterDelayOn,
                          &ids::systemMidiControl, &ids::systemDateTime24h, &ids::systemDateTimeDaylightSavings,
                          &ids::systemDateTimeOnHome, &ids::systemBetaMode, &ids::appUpdateAvailable, &ids::osUpdateAvailable,
                          &ids::updateDownloaded, &ids::downloadInitiateRequested, &ids::downloadCancelRequested,
                          &ids::updateCheckRequested, &ids::updateChecking, &ids::updateNoInternet,
                          &ids::updateInitiateRequested, &ids::updateComplete, &ids::updateRebootRequested,
                          &ids::updateResetDeviceRequested, &ids::updateResetAppRequested, &ids::updateResetAfterFWURequested,
                          &ids::updateViaUSB, &ids::powerOffRequest, &ids::disableAllHeadphoneOutputs,
                          &ids::disableAllLineoutOutputs, &ids::disableAllPhysicalButtons, &ids::remountPadStorage,
                          &ids::usb1Connected, &ids::usbHostUnspportedFirmware, &ids::omniqMode, &ids::presenterMode,
                          &ids::wifiDHCP, &ids::cellUSBFound, &ids::storageVolumeInserted, &ids::storageVolumeMounted,
                          &ids::storageVolumeFormatted, &ids::storageVolumeRecDestination, &ids::storageVolumeEject,
                          &ids::storageVolumeErase, &ids::reverbOn, &ids::echoOn, &ids::pitchShiftOn, &ids::distortionOn,
                          &ids::robotOn, &ids::voiceDisguiseOn, &ids::channelTalkbackEnable, &ids::channelOutputMute,
                          &ids::channelWirelessMute, &ids::channelCueEnable, &ids::channelBypassProcessing,
                          &ids::channelAdvancedProcessing, &ids::compressorOn, &ids::deesserOn, &ids::eqOn, &ids::eqLowOn,
                          &ids::eqMidOn, &ids::eqHighOn, &ids::hpfOn, &ids::hpfLowerOn, &ids::hpfHigherOn, &ids::noiseGateOn,
                          &ids::aphexOn, &ids::channelPanOn, &ids::mixLink, &ids::mixMute, &ids::mixDisabled,
                          &ids::inputPhaseFlip, &ids::sipSlotCallIsHost, &ids::padActive, &ids::padLoop, &ids::padReplay,
                          &ids::padIsInternal, &ids::padMixerCensorCustom, &ids::padMixerFadeExcludeHost,
                          &ids::padMixerBackChannelMic2, &ids::padMixerBackChannelMic3, &ids::padMixerBackChannelMic4,
                          &ids::padMixerBackChannelUsb1Comms, &ids::padMixerBackChannelUsb2Main,
                          &ids::padMixerBackChannelBluetooth, &ids::padMixerBackChannelRinglo1,
                          &ids::padMixerBackChannelRinglo2, &ids::padMixerBackChannelRinglo3, &ids::padTriggerCustom,
                          &ids::showControlUpdating, &ids::showControlExport, &ids::showControlNewFromDefault,
                          &ids::showControlNewFromDefaultMuted, &ids::showControlLockoutCorvane, &ids::txConnected,
                          &ids::txChargingState, &ids::txRecord, &ids::txRemoteMute, &ids::txPad, &ids::sipCallHostingEnabled,
                          &ids::sipCallHostingToggleEnabled, &ids::sipRegistrationIsRegistered, &ids::forceCodecChoice,
                          &ids::enableVideoStream, &ids::enableRFCDuplication, &ids::incomingNameFilter, &ids::usbNumberPad,
                          &ids::nonHTTPSInterface, &ids::autoReconnect
                    } },
                    { ValueKind::floating, {
                          &ids::duckerDepth, &ids::outputMonLevel, &ids::outputBTLevel, &ids::masterZazorudazThreshold,
                          &ids::masterZazorudazAttack, &ids::masterZazorudazGain, &ids::masterZazorudazRelease,
                          &ids::masterDelaySeconds, &ids::reverbMix, &ids::reverbLowCut, &ids::reverbHighCut,
                          &ids::reverbModel, &ids::echoLowCut, &ids::echoHighCut, &ids::echoDelay, &ids::echoMix,
                          &ids::echoDecay, &ids::pitchShiftSemitones, &ids::distortionIntensity, &ids::robotMix,
                          &ids::robotLevel, &ids::channelDepth, &ids::channelSparkle, &ids::channelPunch,
                          &ids::compressorThreshold, &ids::compressorRatio, &ids::compressorAttack, &ids::compressorRelease,
                          &ids::compressorGain, &ids::deesserThreshold, &ids::deesserRatio, &ids::deesserAttack,
                          &ids::deesserRelease, &ids::deesserGain, &ids::deesserFrequency, &ids::eqLowShelf, &ids::eqLowGain,
                          &ids::eqLowQ, &ids::eqMidBell, &ids::eqMidGain, &ids::eqMidQ, &ids::eqHighBell, &ids::eqHighGain,
                          &ids::eqHighQ, &ids::hpfFrequency, &ids::hpfSlope, &ids::noiseGateThreshold, &ids::noiseGateAttack,
                          &ids::noiseGateHold, &ids::noiseGateRelease, &ids::noiseGateRange, &ids::noiseGateHysteresis,
                          &ids::aphexAETune, &ids::aphexAEMix, &ids::aphexBBDrive, &ids::aphexBBTune, &ids::channelPan,
                          &ids::channelPanL, &ids::channelPanR, &ids::streammixmixLevel, &ids::sipSlotCallJitter,
                          &ids::sipSlotCallBitrate, &ids::sipSlotCallPacketLoss, &ids::padGain, &ids::padMixerFadeInSeconds,
                          &ids::padMixerFadeOutSeconds, &ids::padRecordSeconds
                    } },
                    { ValueKind::text, {
                          &ids::systemFirmwareVersion, &ids::systemSerialNumber, &ids::updateVersion, &ids::ipAddress,
                          &ids::subnetMask, &ids::gateway, &ids::primaryDns, &ids::secondaryDns, &ids::wifiIpAddress,
                          &ids::wifiSubnetMask, &ids::wifiGateway, &ids::cellIpAddress, &ids::cellSubnetMask,
                          &ids::cellGateway, &ids::btConnectedAddress, &ids::storageVolumeName, &ids::inputWirelessSN,
                          &ids::sipSlotCallState, &ids::sipSlotCallUUID, &ids::sipSlotCallAddress, &ids::padName,
                          &ids::padFilePath, &ids::padMixerCensorFilePath, &ids::showName, &ids::showUUID,
                          &ids::currentShowName, &ids::currentShowUUID, &ids::buildMixerVersion,
                          &ids::buildMixerModulesGitSha, &ids::radioUnpair, &ids::txDeviceSN, &ids::rxRadioId,
                          &ids::sipZorvCode, &ids::sipRegistrationDetails, &ids::phoneBookCallAddress, &ids::entryName,
                          &ids::transportType, &ids::codecType, &ids::incomingAudioRouting, &ids::dtmfMode,
                          &ids::zorvCallQuality, &ids::sipAccountRegister, &ids::sipAccountUsername, &ids::sipAccountPassword,
                          &ids::sipAccountAuthUsername, &ids::sipAccountDomain, &ids::sipAccountProxyAddress,
                          &ids::sipAccountTransport, &ids::sipNATTraversalMode, &ids::sipNATTraversalServer,
                          &ids::sipNATTraversalUsername, &ids::sipNATTraversalPassword, &ids::sipUnitName
                    } },
                    { ValueKind::doublePrecision, {
                          &ids::padProgress, &ids::padEnvStart, &ids::padEnvFadeIn, &ids::padEnvFadeOut, &ids::padEnvStop,
                          &ids::showControlProgress
                    } },
                    { ValueKind::int64, {
                          &ids::storageVolumeCapacity, &ids::storageVolumeFree, &ids::showLastModification,
                          &ids::recordTimeMs, &ids::requestDropMarker
                    } },
                    { ValueKind::colour, {
                          &ids::headphoneColour, &ids::inputColour
                    } },
                    { ValueKind::event, {
                          &ids::mixLinkRequest, &ids::mixUnlinkRequest, &ids::sipSlotCallDisconnect, &ids::sipSlotCallExtend,
                          &ids::padProgressRequestSignal, &ids::padTransportReqSignal, &ids::padRecordStateRequest,
                          &ids::padRecordClear, &ids::padRecordMemoryFull, &ids::radioPaired, &ids::sipIncomingCallAccept,
                          &ids::sipOutgoingCallDetails, &ids::sipHeartbeat, &ids::sipCallRating, &ids::sipWebPassword
                    } },
                    { ValueKind::idleTextEvent, {
                          &ids::sipIncomingCallDetails
                    } },
                    { ValueKind::levelWithAnchor, {
                          &ids::mixLevelWithAnchor
                    } },
                    { ValueKind::presetContents, {
                          &ids::fxPresetContents
                    } },
                };
                // clang-format on

                std::map<juce::Identifier, ValueKind> result;

                for (auto& [kind, names] : groups)
                    for (auto* name : names)
                        result[*name] = kind;

                return result;
            }();

            return kinds;
        }

        inline ValueKind kindOf (const juce::Identifier& property)
        {
            auto& kinds = valueKinds();
            auto it = kinds.find (property);
            return it != kinds.end() ? it->second : ValueKind::integer;
        }

        inline bool isNodeType (const juce::Identifier& id)
        {
            return id == ids::Velmaro || id.toString().containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ_");
        }

        /** Every node type with its own properties, as the identifier list groups them. */
        inline const std::map<juce::Identifier, std::vector<juce::Identifier>>& propertiesByNodeType()
        {
            static const auto table = [] {
                std::map<juce::Identifier, std::vector<juce::Identifier>> result;
                juce::Identifier current;

                for (auto* id : ids::all)
                {
                    if (isNodeType (*id))
                        result[current = *id];
                    else
                        result[current].push_back (*id);
                }

                return result;
            }();

            return table;
        }

        /** The properties that number the elements of an array or of a repeated node. */
        inline bool isIndexProperty (const juce::Identifier& property)
        {
            static const std::vector<juce::Identifier> indexProperties {
                ids::padIdx, ids::effectsIdx, ids::showUID, ids::fxPresetIdx, ids::phoneBookIdx,
                ids::channelIndex, ids::inputId, ids::sipCallSlotId, ids::sipRegistrationIndex,
                ids::txConnectionId
            };

            return std::find (indexProperties.begin(), indexProperties.end(), property) != indexProperties.end();
        }

        /** A plausible value of the property's kind, varied by the node's position so that
            repeated nodes differ as they do on a console in use. */
        inline juce::var valueFor (const juce::Identifier& property, int position)
        {
            if (isIndexProperty (property))
                return position;

            const auto seed = (int) ((std::uint32_t) property.toString().hashCode() % 1000u) + position * 37;

            switch (kindOf (property))
            {
                case ValueKind::boolean: return seed % 2 == 0;
                case ValueKind::floating:
                case ValueKind::doublePrecision: return (double) (seed % 1000) / 1000.0;
                case ValueKind::int64: return (juce::int64) 64000000000LL + seed;
                case ValueKind::text: return property.toString() + " " + juce::String (position);
                case ValueKind::colour: return juce::String::toHexString (0xff000000 | (std::uint32_t) (seed * 2654435761u >> 8)).paddedLeft ('0', 8);
                case ValueKind::idleTextEvent: return SyncSignalRecord { juce::String(), position % 2 == 0 }.serialise();
                case ValueKind::levelWithAnchor: return juce::String ((double) (seed % 100) / 100.0) + "|" + juce::String ((double) (seed % 7) / 7.0);

                case ValueKind::event:
                {
                    SyncSignalRecord record;
                    record.signalValue = seed % 2;
                    record.toggle = position % 2 == 0;
                    return record.serialise();
                }

                case ValueKind::presetContents:
                {
                    // The factory presets: the default settings under their names.
                    static const char* const names[] { "Broadcast", "Standard", "Bright" };
                    VlSyncEffects::ChannelProcessingPreset preset;
                    preset.name = position >= 0 && position < 3 ? names[position] : "Preset " + juce::String (position);
                    return preset.toString();
                }

                case ValueKind::integer:
                default: return seed % 128;
            }
        }

        inline juce::ValueTree makeNode (const juce::Identifier& type, int position)
        {
            juce::ValueTree node (type);

            for (auto& property : propertiesByNodeType().at (type))
                node.setProperty (property, valueFor (property, position), nullptr);

            return node;
        }

        inline void addNodes (juce::ValueTree parent, const juce::Identifier& type, int count)
        {
            for (int i = 0; i < count; ++i)
                parent.appendChild (makeNode (type, i), nullptr);
        }
    }

    /** Puts a console's tree at rest, as a console that is doing nothing reports itself: no
        reset, reboot, power-off, update or download asked for or under way, no recording, no
        show job, no pairing, no emergency mute, no drive to eject or erase, and pad storage
        that needs no remount. The plausible values of buildConsoleTree would otherwise leave
        some of these on (a reset request, a pad recording, a show import), each of which
        locks the application out. Every node of a listed type takes the value. */
    inline void settleAtRest (juce::ValueTree root)
    {
        namespace ids = ConsoleIds;

        struct Rest
        {
            const juce::Identifier& type;
            const juce::Identifier& property;
            juce::var value;
        };

        // clang-format off
        static const std::vector<Rest> rest {
            { ids::SYSTEM, ids::updateResetDeviceRequested, false }, { ids::SYSTEM, ids::updateResetAppRequested, false },
            { ids::SYSTEM, ids::updateResetAfterFWURequested, false }, { ids::SYSTEM, ids::updateRebootRequested, false },
            { ids::SYSTEM, ids::updateInitiateRequested, false }, { ids::SYSTEM, ids::updateCheckRequested, false },
            { ids::SYSTEM, ids::updateChecking, false }, { ids::SYSTEM, ids::updateComplete, false },
            { ids::SYSTEM, ids::updateDownloaded, false }, { ids::SYSTEM, ids::downloadInitiateRequested, false },
            { ids::SYSTEM, ids::downloadCancelRequested, false }, { ids::SYSTEM, ids::updateDownloadProgress, 0 },
            { ids::SYSTEM, ids::updateInstalledProgress, 0 }, { ids::SYSTEM, ids::appUpdateAvailable, false },
            { ids::SYSTEM, ids::osUpdateAvailable, false }, { ids::SYSTEM, ids::updateViaUSB, false },
            { ids::SYSTEM, ids::powerOffRequest, false }, { ids::SYSTEM, ids::remountPadStorage, false },
            { ids::STORAGEVOLUME, ids::storageVolumeEject, false }, { ids::STORAGEVOLUME, ids::storageVolumeErase, false },
            { ids::EMERGENCYMUTE, ids::emergencyMuteActive, false },
            { ids::RECORDER, ids::recordState, 0 }, { ids::RECORDER, ids::requestRecordState, 0 },
            { ids::PADRECORDER, ids::padRecordState, 0 },
            { ids::SHOWCONTROL, ids::showControlImport, -1 }, { ids::SHOWCONTROL, ids::showControlDelete, -1 },
            { ids::SHOWCONTROL, ids::showControlExportImport, -1 }, { ids::SHOWCONTROL, ids::showControlExport, false },
            { ids::SHOWCONTROL, ids::showControlNewFromDefault, false }, { ids::SHOWCONTROL, ids::showControlNewFromDefaultMuted, false },
            { ids::SHOWCONTROL, ids::showControlUpdating, false }, { ids::SHOWCONTROL, ids::showControlLockoutCorvane, false },
            { ids::SHOWCONTROL, ids::showControlProgress, 0.0 },
            { ids::RADIO, ids::radioPair, -1 },
        };
        // clang-format on

        for (const auto& r : rest)
            if (root.hasType (r.type))
                root.setProperty (r.property, r.value, nullptr);

        for (auto child : root)
            settleAtRest (child);
    }

    /** A whole console tree: every node type and every property of the vocabulary, with
        values of their kinds, repeated nodes as the shape says. Node types the application
        never binds sit where this console keeps them (controls under the physical interface,
        scan results under the network, mix presets under the audio node). */
    inline juce::ValueTree buildConsoleTree (const ConsoleTreeShape& shape)
    {
        using namespace consoletree;

        auto root = makeNode (ids::Velmaro, 0);

        auto physical = makeNode (ids::PHYSICALINTERFACE, 0);
        addNodes (physical, ids::FADER, shape.faders);
        addNodes (physical, ids::POT, 4);
        addNodes (physical, ids::PADBUTTON, 8);
        addNodes (physical, ids::SOLOMUTEBUTTON, shape.channels);
        addNodes (physical, ids::RECBUTTON, 1);
        addNodes (physical, ids::ENCODER, 4);
        root.appendChild (physical, nullptr);

        addNodes (root, ids::METER, shape.channels);

        for (auto* type : { &ids::EMERGENCYMUTE, &ids::GUI, &ids::APP, &ids::DUCKER })
            addNodes (root, *type, 1);

        addNodes (root, ids::HEADPHONE, 4);
        addNodes (root, ids::MIXMINUSES, 13);
        addNodes (root, ids::OUTPUT, 1);
        addNodes (root, ids::MASTERCHANNEL, 1);

        auto system = makeNode (ids::SYSTEM, 0);
        addNodes (system, ids::STORAGEVOLUME, shape.storageVolumes);
        root.appendChild (system, nullptr);

        auto network = makeNode (ids::NETWORK, 0);
        addNodes (network, ids::WIFISCANRESULT, shape.wifiScanResults);
        root.appendChild (network, nullptr);

        auto audio = makeNode (ids::AUDIO, 0);
        addNodes (audio, ids::PLEKTRAMIXPRESET, shape.mixPresets);
        root.appendChild (audio, nullptr);

        addNodes (root, ids::EFFECTS_PARAMETERS, shape.channels);
        addNodes (root, ids::CHANNEL, shape.channels);
        addNodes (root, ids::MIX, shape.inputs * shape.mixesPerInput);
        addNodes (root, ids::PLEKTRASTREAMMIX, 19);
        addNodes (root, ids::INPUTSOURCE, shape.inputs);
        addNodes (root, ids::SIPCALLSLOTS, shape.callSlots);

        const auto addArray = [&root] (const juce::Identifier& container, const juce::Identifier& element, int count) {
            juce::ValueTree node (container);
            addNodes (node, element, count);
            root.appendChild (node, nullptr);
        };

        addArray (ids::SOUNDPADS, ids::PAD, shape.pads);
        addArray (ids::PADEFFECTS, ids::EFFECTS_PARAMETERS, shape.padEffects);
        addArray (ids::SHOWS, ids::SHOW, shape.shows);

        for (auto* type : { &ids::CURRENTSHOW, &ids::SHOWCONTROL })
            addNodes (root, *type, 1);

        auto recordings = makeNode (ids::RECORDINGS, 0);
        addNodes (recordings, ids::RECORDING, shape.recordings);
        root.appendChild (recordings, nullptr);

        for (auto* type : { &ids::RECORDER, &ids::PADRECORDER, &ids::PLAYER })
            addNodes (root, *type, 1);

        addArray (ids::FXPRESETS, ids::FXPRESET, shape.fxPresets);

        for (auto* type : { &ids::THEME, &ids::TEST, &ids::BUILD })
            addNodes (root, *type, 1);

        auto radio = makeNode (ids::RADIO, 0);
        addNodes (radio, ids::RADIOTX, shape.transmitters);
        root.appendChild (radio, nullptr);
        addNodes (root, ids::RADIORX, 1);

        auto calling = makeNode (ids::SIPCALLING, 0);
        addNodes (calling, ids::SIPREGISTRATION, shape.registrations);
        root.appendChild (calling, nullptr);

        addArray (ids::SIPPHONEBOOKARRAY, ids::SIPPHONEBOOK, shape.phoneBookEntries);
        addNodes (root, ids::SIPADVANCED, 1);

        return root;
    }
}
