#include "engine/session/WirelessMirror.h"

#include "devices/wireless/VantorelII.h"
#include "devices/wireless/WDravik.h"
#include "devices/wireless/WLumo2.h"
#include "devices/wireless/WPeska.h"
#include "devices/wireless/WSarn.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/MicrophoneBinding.h"

namespace
{
    /** The pair lists below are walked by both directions: WirelessJoin binds each pair, WirelessPart
        undoes it. A pair is (source, target). */
    struct WirelessJoin
    {
        template <typename T>
        void operator() (Property<T>& source, Property<T>& target) const
        {
            bindProperties (source, target);
        }

        /** One way: target takes source's value and follows it; nothing goes back. */
        template <typename T>
        void follow (Property<T>& source, Property<T>& target) const
        {
            target.set (source.get());
            source.changed.connect_identified ([&target] (const T& v) { target.set (v); },
                                               sigslot::detail::SlotIdentity::of (&target, &Property<T>::set));
        }

        void highPass (Property<HighPassFiltrable>& model, Property<HighPassFiltrable>& record) const { bindHighPassFilter (record, model); }

        /** The record's request relays to the model's signal; it replaces the relay held before. */
        void request (sigslot::signal_st<>& model, WirelessState& record) const
        {
            record.requestConnection = record.requestSignal.connect ([&model] { model(); });
        }

        void recordingModeRule (WirelessState& record) const
        {
            const auto identity = sigslot::detail::SlotIdentity::of (&record, &WirelessState::applyRecordingModeRule);
            record.recordingMode.changed.connect_identified ([&record] (auto) { record.applyRecordingModeRule(); }, identity);
            record.recordingFormat.changed.connect_identified ([&record] (auto) { record.applyRecordingModeRule(); }, identity);
        }
    };

    /** Undoes the joins, then empties both signals of every record member it joined: the
        pages' connections to them go too, so nothing keeps listening to a slot whose device
        has left. */
    struct WirelessPart
    {
        template <typename T>
        void operator() (Property<T>& source, Property<T>& target) const
        {
            unbindProperties (source, target);
            emptySignals (target);
        }

        template <typename T>
        void follow (Property<T>& source, Property<T>& target) const
        {
            source.changed.disconnect (&Property<T>::set, &target);
            emptySignals (target);
        }

        template <typename T>
        static void emptySignals (Property<T>& member)
        {
            member.changing.disconnect_all();
            member.changed.disconnect_all();
        }

        void highPass (Property<HighPassFiltrable>& model, Property<HighPassFiltrable>& record) const { unbindHighPassFilter (record, model); }

        void request (sigslot::signal_st<>&, WirelessState& record) const
        {
            record.requestConnection.disconnect();
            record.requestSignal.disconnect_all();
        }

        void recordingModeRule (WirelessState& record) const
        {
            record.recordingMode.changed.disconnect (&WirelessState::applyRecordingModeRule, &record);
            record.recordingFormat.changed.disconnect (&WirelessState::applyRecordingModeRule, &record);
        }
    };

    template <typename Op>
    void pairCommon (BaseSessionInfo& record, WirelessDevice& model, const Op& op)
    {
        op.follow (model.batteryLevel, record.wireless.batteryLevel);
        op (model.deviceTime, record.wireless.clockSeconds);
        op (model.name, record.name);
        op (model.deviceModeFlag, record.wireless.powerToggle);
    }

    template <typename Op>
    void pairReceiver (BaseSessionInfo& record, WirelessRxDevice& model, const Op& op)
    {
        pairCommon (record, model, op);
        auto& w = record.wireless;
        op (model.gainMode, w.outputGainMode);
        op (model.coarseGain, w.coarseGain[0]);
        op (model.fineGain, w.outputFineGain);
        op (model.presetGain, w.outputPresetGain);
        op (model.outputSetting, w.outputMode);
    }

    template <typename Op>
    void pairTransmitter (BaseSessionInfo& record, WirelessTxDevice& model, const Op& op)
    {
        pairCommon (record, model, op);
        op (model.recordingFormat, record.wireless.recordingFormat);
        op (model.auxiliaryFlag, record.wireless.transmitterFlag);
    }

    template <typename Op>
    void pairWLumo2Receiver (BaseSessionInfo& record, WLumo2Rx& model, const Op& op)
    {
        pairReceiver (record, model, op);
        op (model.WirelessButtonMode::mode, record.wireless.buttonMode);
        op (model.level, record.wireless.backlight);
        op (model.channel, record.wireless.safetyChannel);
    }

    template <typename Op>
    void pairWLumo2Transmitter (BaseSessionInfo& record, WLumo2Tx& model, const Op& op)
    {
        pairTransmitter (record, model, op);
        op.recordingModeRule (record.wireless);
        op (model.WirelessRecMode::mode, record.wireless.recordingMode);
        op (model.WirelessButtonMode::mode, record.wireless.buttonMode);
        op (model.gain, record.wireless.padSetting);
        op (model.brightness, record.wireless.ledBrightness);
    }

    template <typename Op>
    void pairWSarnReceiver (BaseSessionInfo& record, WSarnRx& model, bool highPass, const Op& op)
    {
        pairReceiver (record, model, op);
        auto& w = record.wireless;
        op (model.firstPairing, w.pairingState[0]);
        op (model.secondPairing, w.pairingState[1]);
        op (model.WirelessBackLight::level, w.backlight);
        op (model.WirelessGainAssist::mode, w.gainAssistMode);
        op (model.WirelessGainAssist::level, w.micGain);
        op (model.present, w.inChargeCase);
        op (model.serial, w.chargeCaseId);
        op (model.buttonMode, w.buttonMode);
        op (model.routing, w.routing);
        // The first volume is the headphone output's (gain mode 3), the second the headset's.
        op (model.modeThreeGain, w.volume[0]);
        op (model.modeFourGain, w.volume[1]);
        op (model.timecodeEnabled, w.timecodeEnabled);
        op (model.frameRate, w.frameRate);
        op (model.timecodeRealTime, w.timecodeRealTime);
        op (model.timecodeValue, w.timecode);
        op (model.timecodeByte, w.showModeBits);
        op (model.plugInDetect, w.plugInDetect);
        op.request (model.resetTimecode, w);

        if (highPass)
            op.highPass (model.highPassFilter, record.highPassFilter[0]);
    }

    /** The gain assist and the LED brightness of a model that has both. */
    template <typename Model, typename Op>
    void pairGainAssistAndLeds (BaseSessionInfo& record, Model& model, const Op& op)
    {
        auto& w = record.wireless;
        op (model.WirelessGainAssist::mode, w.gainAssistMode);
        op (model.WirelessGainAssist::level, w.micGain);
        op (model.brightness, w.ledBrightness);
    }

    /** What the recording transmitters on USB (SARN and Quillet) begin with: the common set,
        the recording format and the transmitter flag, the gain assist, the LED brightness and
        the recording mode with its rule. */
    template <typename Model, typename Op>
    void pairRecordingTransmitter (BaseSessionInfo& record, Model& model, const Op& op)
    {
        pairCommon (record, model, op);
        auto& w = record.wireless;
        op (model.recordingFormat, w.recordingFormat);
        op (model.auxiliaryFlag, w.transmitterFlag);
        pairGainAssistAndLeds (record, model, op);
        op.recordingModeRule (w);
        op (model.WirelessRecMode::mode, w.recordingMode);
    }

    template <typename Op>
    void pairWSarnTransmitter (BaseSessionInfo& record, WSarnTx& model, const Op& op)
    {
        pairRecordingTransmitter (record, model, op);
        auto& w = record.wireless;
        op (model.present, w.inChargeCase);
        op (model.serial, w.chargeCaseId);
        op (model.enabled, w.dropoutMarkers);
        op (model.buttonMode, w.buttonMode);
        op (model.timeoutEnabled, w.timeoutEnabled);
        op.highPass (model.highPassFilter, record.highPassFilter[0]);
    }

    template <typename Op>
    void pairWPeskaReceiver (BaseSessionInfo& record, WPeskaRx& model, const Op& op)
    {
        pairReceiver (record, model, op);
        pairGainAssistAndLeds (record, model, op);
        auto& w = record.wireless;
        op (model.firstPairing, w.pairingState[0]);
        op (model.secondPairing, w.pairingState[1]);
        op (model.receiverMic, w.receiverMic);
        op (model.splitAvailable, w.outputModeAvailable);
    }

    template <typename Op>
    void pairWPeskaTransmitter (BaseSessionInfo& record, WPeskaTx& model, const Op& op)
    {
        pairTransmitter (record, model, op);
        pairGainAssistAndLeds (record, model, op);
    }

    template <typename Op>
    void pairWDravikReceiver (BaseSessionInfo& record, WDravikRx& model, const Op& op)
    {
        pairReceiver (record, model, op);
        auto& w = record.wireless;
        op (model.firstPairing, w.pairingState[0]);
        op (model.secondPairing, w.pairingState[1]);
        op (model.brightness, w.ledBrightness);
        op (model.routing, w.routing);
        // After the receiver set's coarse gain: the record takes command 62's gain.
        op (model.outputGain, w.coarseGain[0]);
        op (model.secondOutputGain, w.coarseGain[1]);
    }

    template <typename Op>
    void pairQuilletTransmitter (BaseSessionInfo& record, Quillet& model, const Op& op)
    {
        pairRecordingTransmitter (record, model, op);
        auto& w = record.wireless;
        op (model.enabled, w.dropoutMarkers);
        op (model.buttonMode, w.buttonMode);
        op (model.timeoutEnabled, w.timeoutEnabled);
        op (model.muteLock, w.muteButtonOff);
        op (model.tripleByte0, w.quilletSettings[0]);
        op (model.tripleByte1, w.quilletSettings[1]);
        op (model.tripleByte2, w.quilletSettings[2]);
        op.highPass (model.highPassFilter, record.highPassFilter[0]);
    }
}

void bindWLumo2Receiver (BaseSessionInfo& record, WLumo2Rx& model) { pairWLumo2Receiver (record, model, WirelessJoin {}); }
void unbindWLumo2Receiver (BaseSessionInfo& record, WLumo2Rx& model) { pairWLumo2Receiver (record, model, WirelessPart {}); }

void bindWLumo2Transmitter (BaseSessionInfo& record, WLumo2Tx& model) { pairWLumo2Transmitter (record, model, WirelessJoin {}); }
void unbindWLumo2Transmitter (BaseSessionInfo& record, WLumo2Tx& model) { pairWLumo2Transmitter (record, model, WirelessPart {}); }

void bindWSarnReceiver (BaseSessionInfo& record, WSarnRx& model, bool highPass) { pairWSarnReceiver (record, model, highPass, WirelessJoin {}); }
void unbindWSarnReceiver (BaseSessionInfo& record, WSarnRx& model, bool highPass) { pairWSarnReceiver (record, model, highPass, WirelessPart {}); }

void bindWSarnTransmitter (BaseSessionInfo& record, WSarnTx& model) { pairWSarnTransmitter (record, model, WirelessJoin {}); }
void unbindWSarnTransmitter (BaseSessionInfo& record, WSarnTx& model) { pairWSarnTransmitter (record, model, WirelessPart {}); }

void bindWPeskaReceiver (BaseSessionInfo& record, WPeskaRx& model) { pairWPeskaReceiver (record, model, WirelessJoin {}); }
void unbindWPeskaReceiver (BaseSessionInfo& record, WPeskaRx& model) { pairWPeskaReceiver (record, model, WirelessPart {}); }

void bindWPeskaTransmitter (BaseSessionInfo& record, WPeskaTx& model) { pairWPeskaTransmitter (record, model, WirelessJoin {}); }
void unbindWPeskaTransmitter (BaseSessionInfo& record, WPeskaTx& model) { pairWPeskaTransmitter (record, model, WirelessPart {}); }

void bindWDravikReceiver (BaseSessionInfo& record, WDravikRx& model) { pairWDravikReceiver (record, model, WirelessJoin {}); }
void unbindWDravikReceiver (BaseSessionInfo& record, WDravikRx& model) { pairWDravikReceiver (record, model, WirelessPart {}); }

void bindVantorelIIReceiver (BaseSessionInfo& record, VantorelIIRx& model) { pairReceiver (record, model, WirelessJoin {}); }
void unbindVantorelIIReceiver (BaseSessionInfo& record, VantorelIIRx& model) { pairReceiver (record, model, WirelessPart {}); }

void bindVantorelIITransmitter (BaseSessionInfo& record, VantorelIITx& model) { pairTransmitter (record, model, WirelessJoin {}); }
void unbindVantorelIITransmitter (BaseSessionInfo& record, VantorelIITx& model) { pairTransmitter (record, model, WirelessPart {}); }

void bindQuilletTransmitter (BaseSessionInfo& record, Quillet& model) { pairQuilletTransmitter (record, model, WirelessJoin {}); }
void unbindQuilletTransmitter (BaseSessionInfo& record, Quillet& model) { pairQuilletTransmitter (record, model, WirelessPart {}); }
