// The two-way link between a video console's device model and the mirror model the pages use.
// Binding and unbinding walk the same members in the same order, each record's member list
// (RecordMembers) and the events named here, so the two can never disagree on what is
// linked: Link makes each link, Cut undoes it. Source is the device model, target the mirror.

#include "videoconsole/model/QuenlorInfo.h"

// The helpers sit in the records' own namespace, which they walk.
namespace QuenlorTypes
{
    namespace
    {
        using ConnectionList = std::vector<sigslot::scoped_connection>;

        struct Link : RecordMembers::Bind
        {
            using RecordMembers::Bind::operator();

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
                RecordMembers::walk (source, target, *this);
            }

            void audioInput (AudioInputSource<14>& source, AudioInputSource<14>& target) { source.bindTo (target); }

            template <typename Record>
            void record (Record& source, Record& target) { source.bindTo (target, list); }

            void record (InputList& source, InputList& target) { source.bindTo (target); }

            void keep (sigslot::connection c)
            {
                if (list != nullptr)
                    list->emplace_back (std::move (c));
            }
        };

        struct Cut : RecordMembers::Unbind
        {
            using RecordMembers::Unbind::operator();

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
                RecordMembers::walk (source, target, *this);
            }

            void audioInput (AudioInputSource<14>& source, AudioInputSource<14>& target) { source.unbindFrom (target); }

            template <typename Record>
            void record (Record& source, Record& target) { source.unbindFrom (target); }
        };

        //==============================================================================
        // A record's properties in the order of its member list, then its events.
        template <typename Record, typename Op>
        void visit (Record& s, Record& t, Op& op)
        {
            RecordMembers::walk (s, t, op);
        }

        template <typename Op>
        void visit (SceneInfo& s, SceneInfo& t, Op& op)
        {
            RecordMembers::walk (s, t, op);
            RecordMembers::forEachPair (SceneInfo::eventsOf (s), SceneInfo::eventsOf (t), [&op] (auto& a, auto& b) { op.targetToSource (a, b); });
        }

        template <typename Op>
        void visit (NDISourceInfo& s, NDISourceInfo& t, Op& op)
        {
            RecordMembers::walk (s, t, op);
            RecordMembers::forEachPair (NDIPtzInfo::eventsOf (s.ptz), NDIPtzInfo::eventsOf (t.ptz), [&op] (auto& a, auto& b) { op.lastGroup (a, b); });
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
            op (s.showFileEditable, t.showFileEditable);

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

            RecordMembers::walk (s.audioSettings, t.audioSettings, op);

            for (size_t i = 0; i < s.audioSources.size(); ++i)
            {
                auto& a = s.audioSources[i];
                auto& b = t.audioSources[i];
                op.audioInput (a, b);
                op.targetToSource (a.link, b.link);
                op.targetToSource (a.unlink, b.unlink);
                op.targetToSource (a.reset, b.reset);
                RecordMembers::walk (a, b, op);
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
            RecordMembers::walk (s.masterZazorudaz, t.masterZazorudaz, op);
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

            RecordMembers::walk (s.mediaStorage, t.mediaStorage, op);
            op.lastGroup (s.mediaStorage.eraseMedia, t.mediaStorage.eraseMedia);
            op.lastGroup (s.mediaStorage.ejectMedia, t.mediaStorage.ejectMedia);
            RecordMembers::walk (s.recordingsStorage, t.recordingsStorage, op);
            op.lastGroup (s.recordingsStorage.eraseRecordings, t.recordingsStorage.eraseRecordings);
            op.lastGroup (s.recordingsStorage.ejectRecordings, t.recordingsStorage.ejectRecordings);
            op (s.btDiscover, t.btDiscover);
            op (s.btName, t.btName);
            op (s.btPin, t.btPin);
            op.targetToSource (s.btUnpair, t.btUnpair);

            op.record (s.autoSwitching, t.autoSwitching);
            op (s.streamList.streamQuality, t.streamList.streamQuality);
            op (s.streamList.streamFixedQuality, t.streamList.streamFixedQuality);

            RecordMembers::walk (s.streamList.streams, t.streamList.streams, op);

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
            RecordMembers::walk (s.ndiSender, t.ndiSender, op);
            RecordMembers::walk (s.ndiReceiver, t.ndiReceiver, op);
            RecordMembers::walk (s.ndiGeneral, t.ndiGeneral, op);
            op.lastGroup (s.ndiGeneral.bridgeApply, t.ndiGeneral.bridgeApply);
            op.targetToSource (s.developer.loadShow, t.developer.loadShow);
        }

        template <typename Record>
        void bindRecord (Record& source, Record& target, ConnectionList* list)
        {
            Link op { { list } };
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
