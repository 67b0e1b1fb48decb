// The two-way link between a video console's device model and the mirror model the pages use.
// Binding and unbinding walk the same members in the same order through one visitor per
// record, so the two can never disagree on what is linked: Link makes each link, Cut undoes
// it. Source is the device model, target the mirror.

#include "videoconsole/model/QuenlorInfo.h"

// The helpers sit in the records' own namespace, which they walk.
namespace QuenlorTypes
{
    namespace
    {
        using ConnectionList = std::vector<sigslot::scoped_connection>;

        struct Link
        {
            ConnectionList* list = nullptr;

            template <typename T>
            void operator() (Property<T>& source, Property<T>& target)
            {
                bindProperties (source, target, list);
            }

            template <typename T, size_t N>
            void operator() (std::array<Property<T>, N>& source, std::array<Property<T>, N>& target)
            {
                for (size_t i = 0; i < N; ++i)
                    (*this) (source[i], target[i]);
            }

            // A command made on the mirror reaches the console.
            template <typename L, typename... A>
            void targetToSource (ModelEventBase<L, A...>& source, ModelEventBase<L, A...>& target)
            {
                keep (target.connect ([&source] (const A&... a) { source (a...); }));
            }

            // A notice from the console reaches the mirror's listeners.
            template <typename L, typename... A>
            void sourceToTarget (ModelEventBase<L, A...>& source, ModelEventBase<L, A...>& target)
            {
                keep (source.connect ([&target] (const A&... a) { target (a...); }));
            }

            // A command of the mirror that reaches the console after every other slot.
            template <typename... A>
            void lastGroup (ModelEvent<A...>& source, ModelEvent<A...>& target)
            {
                keep (target.connect_in_group (sigslot::lastGroup, [&source] (const A&... a) { source (a...); }));
            }

            void buttons (ButtonState& source, ButtonState& target)
            {
                target = ButtonState();
                (*this) (source.colour, target.colour);
                (*this) (source.pressed, target.pressed);
                (*this) (source.flash, target.flash);
            }

            void compressor (CompressorPropertyGroup& source, CompressorPropertyGroup& target) { bindCompressorProperties (source, target); }
            void audioInput (AudioInputSource<14>& source, AudioInputSource<14>& target) { source.bindTo (target); }

            template <typename Record>
            void record (Record& source, Record& target) { source.bindTo (target, list); }

            void record (InputList& source, InputList& target) { source.bindTo (target); }
            void record (WirelessAudioSourceInfo& source, WirelessAudioSourceInfo& target) { source.bindTo (target); }

            void keep (sigslot::connection c)
            {
                if (list != nullptr)
                    list->emplace_back (std::move (c));
            }
        };

        struct Cut
        {
            template <typename T>
            void operator() (Property<T>& source, Property<T>& target)
            {
                unbindProperties (source, target);
            }

            template <typename T, size_t N>
            void operator() (std::array<Property<T>, N>& source, std::array<Property<T>, N>& target)
            {
                for (size_t i = 0; i < N; ++i)
                    unbindProperties (source[i], target[i]);
            }

            template <typename L, typename... A>
            void targetToSource (ModelEventBase<L, A...>&, ModelEventBase<L, A...>& target)
            {
                target.disconnect_all();
            }

            template <typename L, typename... A>
            void sourceToTarget (ModelEventBase<L, A...>& source, ModelEventBase<L, A...>&)
            {
                source.disconnect_all();
            }

            template <typename... A>
            void lastGroup (ModelEvent<A...>&, ModelEvent<A...>& target)
            {
                target.disconnect_group (sigslot::lastGroup);
            }

            void buttons (ButtonState& source, ButtonState& target)
            {
                target = ButtonState();
                unbindProperties (source.colour, target.colour);
                unbindProperties (source.pressed, target.pressed);
                unbindProperties (source.flash, target.flash);
            }

            void compressor (CompressorPropertyGroup& source, CompressorPropertyGroup& target) { unbindCompressorProperties (source, target); }
            void audioInput (AudioInputSource<14>& source, AudioInputSource<14>& target) { source.unbindFrom (target); }

            template <typename Record>
            void record (Record& source, Record& target) { source.unbindFrom (target); }
        };

        //==============================================================================
        template <typename Op>
        void visit (SceneInfo& s, SceneInfo& t, Op& op)
        {
            op (s.name, t.name);
            op (s.layout, t.layout);
            op (s.borderEnable, t.borderEnable);
            op (s.borderColour, t.borderColour);
            op (s.borderSize, t.borderSize);
            op (s.borderColourReceiveHold, t.borderColourReceiveHold);
            op (s.cornerRadius, t.cornerRadius);

            for (size_t i = 0; i < s.layers.size(); ++i)
            {
                auto& a = s.layers[i];
                auto& b = t.layers[i];
                op (a.index, b.index);
                op (a.name, b.name);
                op (a.source, b.source);
                op (a.transform, b.transform);
                op (a.transformSendHold, b.transformSendHold);
                op (a.ptzPreset, b.ptzPreset);
            }

            op.targetToSource (s.addLayer, t.addLayer);
            op.targetToSource (s.deleteLayer, t.deleteLayer);
            op.targetToSource (s.moveLayer, t.moveLayer);
        }

        template <typename Op>
        void visit (VideoInput& s, VideoInput& t, Op& op)
        {
            op (s.index, t.index);
            op (s.name, t.name);
            op (s.type, t.type);
            op (s.standard, t.standard);
            op (s.keyMode, t.keyMode);
            op (s.keyColour, t.keyColour);
            op (s.keyLayer, t.keyLayer);
            op (s.keyAdvanced, t.keyAdvanced);
            op (s.keyBypass, t.keyBypass);
            op (s.chromaHue, t.chromaHue);
            op (s.chromaA, t.chromaA);
            op (s.chromaB, t.chromaB);
            op (s.chromaKeyLift, t.chromaKeyLift);
            op (s.chromaKeyGain, t.chromaKeyGain);
            op (s.chromaLumaSup, t.chromaLumaSup);
            op (s.chromaLumaComp, t.chromaLumaComp);
            op (s.chromaYcbcrGainX, t.chromaYcbcrGainX);
            op (s.chromaYcbcrGainY, t.chromaYcbcrGainY);
            op (s.chromaYcbcrGainZ, t.chromaYcbcrGainZ);
            op (s.chromaLift, t.chromaLift);
            op (s.chromaBoxInvert, t.chromaBoxInvert);
            op (s.chromaBoxGain, t.chromaBoxGain);
            op (s.chromaBoxSoftness, t.chromaBoxSoftness);
            op (s.chromaBoxEdgeX, t.chromaBoxEdgeX);
            op (s.chromaBoxEdgeY, t.chromaBoxEdgeY);
            op (s.chromaBoxEdgeWidth, t.chromaBoxEdgeWidth);
            op (s.chromaBoxEdgeHeight, t.chromaBoxEdgeHeight);
            op (s.chromaBoxEdgeCornerRadius, t.chromaBoxEdgeCornerRadius);
            op (s.lumaKeyLift, t.lumaKeyLift);
            op (s.lumaKeyGain, t.lumaKeyGain);
            op (s.lumaBoxGain, t.lumaBoxGain);
            op (s.lumaYcbcrGainX, t.lumaYcbcrGainX);
            op (s.lumaYcbcrGainY, t.lumaYcbcrGainY);
            op (s.lumaYcbcrGainZ, t.lumaYcbcrGainZ);
            op (s.lumaLift, t.lumaLift);
            op (s.lumaBoxSoftness, t.lumaBoxSoftness);
            op (s.lumaBoxEdgeX, t.lumaBoxEdgeX);
            op (s.lumaBoxEdgeY, t.lumaBoxEdgeY);
            op (s.lumaBoxEdgeWidth, t.lumaBoxEdgeWidth);
            op (s.lumaBoxEdgeHeight, t.lumaBoxEdgeHeight);
            op (s.lumaBoxEdgeCornerRadius, t.lumaBoxEdgeCornerRadius);
            op (s.lumaKeyInvert, t.lumaKeyInvert);
            op (s.lumaMatteMode, t.lumaMatteMode);
        }

        template <typename Op>
        void visit (MediaFileInfo& s, MediaFileInfo& t, Op& op)
        {
            op (s.name, t.name);
            op (s.filePath, t.filePath);
            op (s.mediaInStart, t.mediaInStart);
            op (s.mediaInEnd, t.mediaInEnd);
            op (s.mediaOutStart, t.mediaOutStart);
            op (s.mediaOutEnd, t.mediaOutEnd);
            op (s.pressMode, t.pressMode);
            op (s.replay, t.replay);
            op (s.nextSceneType, t.nextSceneType);
            op (s.auxFlag, t.auxFlag);
            op (s.auxValue, t.auxValue);
            op (s.trimSendHold, t.trimSendHold);
        }

        template <typename Op>
        void visit (OverlayInfo& s, OverlayInfo& t, Op& op)
        {
            op (s.name, t.name);
            op (s.source, t.source);
            op (s.transform, t.transform);
            op (s.fadeEnable, t.fadeEnable);
            op (s.fadeMs, t.fadeMs);
            op (s.transformSendHold, t.transformSendHold);
        }

        template <typename Op>
        void visit (NDISourceInfo& s, NDISourceInfo& t, Op& op)
        {
            op (s.nameAndAddress, t.nameAndAddress);
            op (s.ptzEnabled, t.ptzEnabled);

            auto& a = s.ptz;
            auto& b = t.ptz;
            op (a.ptzSupported, b.ptzSupported);
            op (a.move, b.move);
            op (a.ptzAutoFocus, b.ptzAutoFocus);
            op (a.ptzFocus, b.ptzFocus);
            op (a.ptzZoomIn, b.ptzZoomIn);
            op (a.ptzZoomOut, b.ptzZoomOut);
            op (a.ptzZoomSpeed, b.ptzZoomSpeed);
            op (a.ptzWBMode, b.ptzWBMode);
            op (a.ptzWBRed, b.ptzWBRed);
            op (a.ptzWBlue, b.ptzWBlue);
            op (a.ptzExpAuto, b.ptzExpAuto);
            op (a.ptzExpIris, b.ptzExpIris);
            op (a.ptzExpGain, b.ptzExpGain);
            op (a.ptzExpShutterSpeed, b.ptzExpShutterSpeed);
            op (a.ptzPanTiltSpeed, b.ptzPanTiltSpeed);
            op (a.ptzLastKnownPreset, b.ptzLastKnownPreset);

            op.lastGroup (a.ptzWBOneShot, b.ptzWBOneShot);
            op.lastGroup (a.ptzSavePreset, b.ptzSavePreset);
            op.lastGroup (a.ptzLoadPreset, b.ptzLoadPreset);
        }

        template <typename Op>
        void visit (InputList& s, InputList& t, Op& op)
        {
            op (s.enabled, t.enabled);
            op (s.minHold, t.minHold);

            for (size_t i = 0; i < s.items.size(); ++i)
            {
                op (s.items[i].enabled, t.items[i].enabled);
                op (s.items[i].priority, t.items[i].priority);
                op (s.items[i].linksMask, t.items[i].linksMask);
            }
        }

        template <typename Op>
        void visit (WirelessAudioSourceInfo& s, WirelessAudioSourceInfo& t, Op& op)
        {
            op (s.state, t.state);
            op (s.type, t.type);
            op (s.connected, t.connected);
            op (s.signalQuality, t.signalQuality);
            op (s.batteryLevel, t.batteryLevel);
            op (s.charging, t.charging);
            op (s.record, t.record);
            op (s.remoteMute, t.remoteMute);
            op (s.autoGainMode, t.autoGainMode);
            op (s.pad, t.pad);
        }

        template <typename Op>
        void visit (StorageInfo& s, StorageInfo& t, Op& op)
        {
            op (s.present, t.present);
            op (s.name, t.name);
            op (s.totalBytes, t.totalBytes);
            op (s.usedBytes, t.usedBytes);
        }

        //==============================================================================
        template <typename Op>
        void visit (QuenlorInfo& s, QuenlorInfo& t, Op& op)
        {
            op (s.uiButtonMode, t.uiButtonMode);
            op (s.menuSelected, t.menuSelected);
            op (s.programCurrent, t.programCurrent);
            op (s.previewCurrent, t.previewCurrent);
            op (s.mediaPath, t.mediaPath);
            op (s.mediaPathState, t.mediaPathState);
            op (s.showName, t.showName);
            op (s.showFile, t.showFile);

            op (s.hdmiOut1, t.hdmiOut1);
            op (s.hdmiOut2, t.hdmiOut2);
            op (s.usbOut1, t.usbOut1);
            op (s.switchingMode, t.switchingMode);
            op (s.frameRate, t.frameRate);
            op (s.videoInRec, t.videoInRec);
            op (s.ftbEnable, t.ftbEnable);
            op (s.sceneTransitionStatus, t.sceneTransitionStatus);
            op (s.activeTimes, t.activeTimes);
            op (s.onAirMode, t.onAirMode);
            op (s.record, t.record);
            op (s.recordEnabled, t.recordEnabled);
            op (s.live, t.live);
            op (s.liveEnabled, t.liveEnabled);

            op (s.logsState, t.logsState);
            op (s.crashlogsPresent, t.crashlogsPresent);
            op.targetToSource (s.logsPrepare, t.logsPrepare);
            op (s.targetLocked, t.targetLocked);

            auto& sd = s.deviceSettings;
            auto& td = t.deviceSettings;
            op (sd.deviceName, td.deviceName);
            op (sd.language, td.language);
            op (sd.brightness, td.brightness);
            op (sd.fan, td.fan);
            op (sd.updateMode, td.updateMode);
            op (sd.usb1Role, td.usb1Role);
            op (sd.timeDateTime, td.timeDateTime);
            op (sd.time24H, td.time24H);
            op (sd.timeZone, td.timeZone);
            op (sd.pipLayout.pipLayoutType, td.pipLayout.pipLayoutType);
            op (sd.pipLayout.pipLayouts, td.pipLayout.pipLayouts);
            op.targetToSource (sd.pipLayout.pipLayoutElementEdit, td.pipLayout.pipLayoutElementEdit);
            op.targetToSource (sd.timeGet, td.timeGet);

            auto& sa = s.audioSettings;
            auto& ta = t.audioSettings;
            op (sa.phones1type, ta.phones1type);
            op (sa.phones2type, ta.phones2type);
            op (sa.recMulti, ta.recMulti);
            op (sa.usbMulti, ta.usbMulti);
            op (sa.recBypassProc, ta.recBypassProc);
            op (sa.usbBypassProc, ta.usbBypassProc);
            op (sa.hdmiOutEnabled, ta.hdmiOutEnabled);
            op (sa.pgmRecordMode, ta.pgmRecordMode);
            op (sa.fixedLevel, ta.fixedLevel);
            op (sa.outputMixSelections, ta.outputMixSelections);

            // Element by element over the length both lists have.
            op (sa.scenesAudioMasks, ta.scenesAudioMasks);
            op (sa.mediaAudioMasks, ta.mediaAudioMasks);
            op (sa.inputsAudioMasks, ta.inputsAudioMasks);

            for (size_t i = 0; i < s.audioSources.size(); ++i)
            {
                auto& a = s.audioSources[i];
                auto& b = t.audioSources[i];
                op.audioInput (a, b);
                op.targetToSource (a.link, b.link);
                op.targetToSource (a.unlink, b.unlink);
                op.targetToSource (a.reset, b.reset);
                visit (a.wireless, b.wireless, op);
                op (a.usbHosting.pid, b.usbHosting.pid);
                op (a.usbHosting.updateRequired, b.usbHosting.updateRequired);
                op (a.usbHosting.hpf, b.usbHosting.hpf);
                op (a.usbHosting.pad, b.usbHosting.pad);
                op (a.usbHosting.hfboost, b.usbHosting.hfboost);
            }

            for (size_t i = 0; i < s.videoInputs.size(); ++i)
                op.record (s.videoInputs[i], t.videoInputs[i]);

            for (size_t i = 0; i < s.scenes.size(); ++i)
                op.record (s.scenes[i], t.scenes[i]);

            op (s.unsavedScene, t.unsavedScene);
            op.targetToSource (s.addCustomScene, t.addCustomScene);
            op.targetToSource (s.addTemplateScene, t.addTemplateScene);
            op.targetToSource (s.clearScene, t.clearScene);
            op.targetToSource (s.moveScene, t.moveScene);

            for (size_t i = 0; i < s.mediaFiles.size(); ++i)
                op.record (s.mediaFiles[i], t.mediaFiles[i]);

            op.targetToSource (s.assignMediaFile, t.assignMediaFile);
            op.targetToSource (s.clearMediaFile, t.clearMediaFile);
            op.targetToSource (s.moveMediaFile, t.moveMediaFile);

            for (size_t i = 0; i < s.overlays.size(); ++i)
                op.record (s.overlays[i], t.overlays[i]);

            op.targetToSource (s.assignOverlay, t.assignOverlay);
            op.targetToSource (s.clearOverlay, t.clearOverlay);
            op.targetToSource (s.moveOverlay, t.moveOverlay);

            for (size_t i = 0; i < s.buttons.size(); ++i)
                op.buttons (s.buttons[i], t.buttons[i]);

            op (s.transition, t.transition);
            op (s.transitionData, t.transitionData);
            op (s.invertWipe, t.invertWipe);
            op (s.transitionTime, t.transitionTime);
            op.compressor (s.masterZazorudaz, t.masterZazorudaz);
            op (s.masterAudioDelayEnabled, t.masterAudioDelayEnabled);
            op (s.masterAudioDelayDisplayUnit, t.masterAudioDelayDisplayUnit);
            op (s.masterAudioDelayValueMs, t.masterAudioDelayValueMs);

            op (s.wiredStatus, t.wiredStatus);
            op (s.wiredAddress, t.wiredAddress);
            op (s.wiredNetmask, t.wiredNetmask);
            op (s.wiredGateway, t.wiredGateway);
            op (s.dhcpInfo, t.dhcpInfo);
            op (s.wifiEnabled, t.wifiEnabled);
            op (s.wifiStatus, t.wifiStatus);
            op (s.wifiSsid, t.wifiSsid);
            op (s.wifiAddress, t.wifiAddress);
            op (s.wifiAuxText, t.wifiAuxText);
            op (s.wifiAccessPoints, t.wifiAccessPoints);
            op.targetToSource (s.wifiScan, t.wifiScan);
            op.targetToSource (s.wifiConnect, t.wifiConnect);
            op.targetToSource (s.wifiDelete, t.wifiDelete);
            op.sourceToTarget (s.wifiAuxSignal, t.wifiAuxSignal);
            op.sourceToTarget (s.wifiScanComplete, t.wifiScanComplete);
            op (s.usbTetherStatus, t.usbTetherStatus);
            op (s.usb2Status, t.usb2Status);

            visit (s.mediaStorage, t.mediaStorage, op);
            op.lastGroup (s.mediaStorage.eraseMedia, t.mediaStorage.eraseMedia);
            op.lastGroup (s.mediaStorage.ejectMedia, t.mediaStorage.ejectMedia);
            visit (s.recordingsStorage, t.recordingsStorage, op);
            op.lastGroup (s.recordingsStorage.eraseRecordings, t.recordingsStorage.eraseRecordings);
            op.lastGroup (s.recordingsStorage.ejectRecordings, t.recordingsStorage.ejectRecordings);
            op (s.btDiscover, t.btDiscover);
            op (s.btName, t.btName);
            op (s.btPin, t.btPin);
            op.targetToSource (s.btUnpair, t.btUnpair);

            op.record (s.autoSwitching, t.autoSwitching);
            op (s.streamList.streamQuality, t.streamList.streamQuality);
            op (s.streamList.streamFixedQuality, t.streamList.streamFixedQuality);

            for (size_t i = 0; i < s.streamList.streams.size(); ++i)
            {
                auto& a = s.streamList.streams[i];
                auto& b = t.streamList.streams[i];
                op (a.id, b.id);
                op (a.enabled, b.enabled);
                op (a.name, b.name);
                op (a.server, b.server);
                op (a.streamKey, b.streamKey);
                op (a.bitRate, b.bitRate);
            }

            op.targetToSource (s.streamList.addStream, t.streamList.addStream);
            op.targetToSource (s.streamList.deleteStream, t.streamList.deleteStream);

            op (s.mediaMetaData, t.mediaMetaData);
            op (s.logoFile, t.logoFile);
            op (s.logoEnable, t.logoEnable);
            op (s.logoPosition, t.logoPosition);
            op.lastGroup (s.factoryReset, t.factoryReset);

            for (size_t i = 0; i < s.ndiSources.size(); ++i)
                op.record (s.ndiSources[i], t.ndiSources[i]);

            op (s.ndiStreams, t.ndiStreams);
            auto& ss = s.ndiSender;
            auto& ts = t.ndiSender;
            op (ss.outputType, ts.outputType);
            op (ss.connection, ts.connection);
            op (ss.hx, ts.hx);
            op (ss.videoCodec, ts.videoCodec);
            op (ss.bitrate, ts.bitrate);
            op (ss.audioCodec, ts.audioCodec);
            op (ss.groupNames, ts.groupNames);
            op (ss.multicastIP, ts.multicastIP);
            op (ss.multicastNetmask, ts.multicastNetmask);
            op (ss.multicastTTL, ts.multicastTTL);
            op (s.ndiReceiver.connection, t.ndiReceiver.connection);
            op (s.ndiReceiver.groupNames, t.ndiReceiver.groupNames);
            auto& sg = s.ndiGeneral;
            auto& tg = t.ndiGeneral;
            op (sg.discoveryEnable, tg.discoveryEnable);
            op (sg.discoveryIP, tg.discoveryIP);
            op (sg.bridgeEnable, tg.bridgeEnable);
            op (sg.bridgeName, tg.bridgeName);
            op (sg.bridgeIP, tg.bridgeIP);
            op (sg.bridgePort, tg.bridgePort);
            op (sg.bridgeEncryptionKey, tg.bridgeEncryptionKey);
            op.lastGroup (sg.bridgeApply, tg.bridgeApply);
            op.targetToSource (s.developer.loadShow, t.developer.loadShow);
        }

        template <typename Record>
        void bindRecord (Record& source, Record& target, ConnectionList* list)
        {
            Link op { list };
            visit (source, target, op);
        }

        template <typename Record>
        void unbindRecord (Record& source, Record& target)
        {
            Cut op;
            visit (source, target, op);
        }
    }
    void SceneInfo::bindTo (SceneInfo& target, ConnectionList* list) { bindRecord (*this, target, list); }
    void SceneInfo::unbindFrom (SceneInfo& target) { unbindRecord (*this, target); }
    void VideoInput::bindTo (VideoInput& target, ConnectionList* list) { bindRecord (*this, target, list); }
    void VideoInput::unbindFrom (VideoInput& target) { unbindRecord (*this, target); }
    void MediaFileInfo::bindTo (MediaFileInfo& target, ConnectionList* list) { bindRecord (*this, target, list); }
    void MediaFileInfo::unbindFrom (MediaFileInfo& target) { unbindRecord (*this, target); }
    void OverlayInfo::bindTo (OverlayInfo& target, ConnectionList* list) { bindRecord (*this, target, list); }
    void OverlayInfo::unbindFrom (OverlayInfo& target) { unbindRecord (*this, target); }
    void NDISourceInfo::bindTo (NDISourceInfo& target, ConnectionList* list) { bindRecord (*this, target, list); }
    void NDISourceInfo::unbindFrom (NDISourceInfo& target) { unbindRecord (*this, target); }
    void InputList::bindTo (InputList& target) { bindRecord (*this, target, nullptr); }
    void InputList::unbindFrom (InputList& target) { unbindRecord (*this, target); }
    void WirelessAudioSourceInfo::bindTo (WirelessAudioSourceInfo& target) { bindRecord (*this, target, nullptr); }
    void WirelessAudioSourceInfo::unbindFrom (WirelessAudioSourceInfo& target) { unbindRecord (*this, target); }
}

void QuenlorInfo::bindTo (QuenlorInfo& mirror)
{
    // A second link of the same pair would double every connection.
    if (std::find (linkedMirrors.begin(), linkedMirrors.end(), &mirror) != linkedMirrors.end())
        return;

    linkedMirrors.push_back (&mirror);
    QuenlorTypes::bindRecord (*this, mirror, nullptr);
}

void QuenlorInfo::unbindFrom (QuenlorInfo& mirror)
{
    std::erase (linkedMirrors, &mirror);
    QuenlorTypes::unbindRecord (*this, mirror);
}
