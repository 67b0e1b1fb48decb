#include "engine/session/WirelessMirror.h"

#include "core/RecordMembers.h"
#include "devices/wireless/VantorelII.h"
#include "devices/wireless/WDravik.h"
#include "devices/wireless/WLumo2.h"
#include "devices/wireless/WPeska.h"
#include "devices/wireless/WSarn.h"
#include "engine/session/BaseSessionInfo.h"

#include <tuple>

namespace
{
    /** The pair lists below are walked by both directions: WirelessJoin hands each of the
        model's members over to the record's (the record takes the model's value, then the
        model refers to it), WirelessPart takes them back. A pair is (model, record). */
    struct WirelessJoin : RecordMembers::HandOver
    {
        using HandOver::operator();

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

    /** Undoes the joins and nothing else: the record is the slot's and outlives the model,
        and the pages' current records refer to its members until they move to the defaults,
        which they can only announce while those references hold. The model keeps the values
        the record holds. */
    struct WirelessPart : RecordMembers::TakeBack
    {
        using TakeBack::operator();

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

    // A model's pairs are the groups below, each a walk of the model's members against the
    // record members of the same meaning, in that order.

    template <typename Op>
    void pairCommon (BaseSessionInfo& record, WirelessDevice& model, const Op& op)
    {
        // The battery level only the device changes, and nothing of the model acts on it.
        RecordMembers::walkPairs (std::tie (model.batteryLevel, model.deviceTime, model.name, model.deviceModeFlag),
                                  std::tie (record.wireless.batteryLevel, record.wireless.clockSeconds, record.name, record.wireless.powerToggle), op);
    }

    template <typename Op>
    void pairReceiver (BaseSessionInfo& record, WirelessRxDevice& model, const Op& op)
    {
        pairCommon (record, model, op);
        auto& w = record.wireless;
        RecordMembers::walkPairs (std::tie (model.gainMode, model.coarseGain, model.fineGain, model.presetGain, model.outputSetting),
                                  std::tie (w.outputGainMode, w.coarseGain[0], w.outputFineGain, w.outputPresetGain, w.outputMode), op);
    }

    template <typename Op>
    void pairTransmitter (BaseSessionInfo& record, WirelessTxDevice& model, const Op& op)
    {
        pairCommon (record, model, op);
        RecordMembers::walkPairs (std::tie (model.recordingFormat, model.auxiliaryFlag),
                                  std::tie (record.wireless.recordingFormat, record.wireless.transmitterFlag), op);
    }

    /** The states of the two transmitters a receiver pairs with. */
    template <typename Model, typename Op>
    void pairPairingStates (WirelessState& w, Model& model, const Op& op)
    {
        RecordMembers::walkPairs (std::tie (model.firstPairing, model.secondPairing), std::tie (w.pairingState[0], w.pairingState[1]), op);
    }

    template <typename Op>
    void pairGainAssist (WirelessState& w, WirelessGainAssist& model, const Op& op)
    {
        RecordMembers::walkPairs (std::tie (model.mode, model.level), std::tie (w.gainAssistMode, w.micGain), op);
    }

    template <typename Op>
    void pairChargeCase (WirelessState& w, WirelessChargeCase& model, const Op& op)
    {
        RecordMembers::walkPairs (std::tie (model.present, model.serial), std::tie (w.inChargeCase, w.chargeCaseId), op);
    }

    template <typename Op>
    void pairWLumo2Receiver (BaseSessionInfo& record, WLumo2Rx& model, const Op& op)
    {
        pairReceiver (record, model, op);
        auto& w = record.wireless;
        RecordMembers::walkPairs (std::tie (model.WirelessButtonMode::mode, model.level, model.channel),
                                  std::tie (w.buttonMode, w.backlight, w.safetyChannel), op);
    }

    template <typename Op>
    void pairWLumo2Transmitter (BaseSessionInfo& record, WLumo2Tx& model, const Op& op)
    {
        pairTransmitter (record, model, op);
        auto& w = record.wireless;
        op.recordingModeRule (w);
        RecordMembers::walkPairs (std::tie (model.WirelessRecMode::mode, model.WirelessButtonMode::mode, model.gain, model.brightness),
                                  std::tie (w.recordingMode, w.buttonMode, w.padSetting, w.ledBrightness), op);
    }

    template <typename Op>
    void pairWSarnReceiver (BaseSessionInfo& record, WSarnRx& model, bool highPass, const Op& op)
    {
        pairReceiver (record, model, op);
        auto& w = record.wireless;
        pairPairingStates (w, model, op);
        op (model.WirelessBackLight::level, w.backlight);
        pairGainAssist (w, model, op);
        pairChargeCase (w, model, op);

        // The first volume is the headphone output's (gain mode 3), the second the headset's.
        RecordMembers::walkPairs (std::tie (model.buttonMode, model.routing, model.modeThreeGain, model.modeFourGain, model.timecodeEnabled,
                                            model.frameRate, model.timecodeRealTime, model.timecodeValue, model.timecodeByte, model.plugInDetect),
                                  std::tie (w.buttonMode, w.routing, w.volume[0], w.volume[1], w.timecodeEnabled, w.frameRate,
                                            w.timecodeRealTime, w.timecode, w.showModeBits, w.plugInDetect),
                                  op);
        op.request (model.resetTimecode, w);

        // The input side's filter, beside the wireless record, as a microphone's is.
        if (highPass)
            op (model.highPassFilter, record.microphone.highPassFilter[0]);
    }

    /** The gain assist and the LED brightness of a model that has both. */
    template <typename Model, typename Op>
    void pairGainAssistAndLeds (BaseSessionInfo& record, Model& model, const Op& op)
    {
        pairGainAssist (record.wireless, model, op);
        op (model.brightness, record.wireless.ledBrightness);
    }

    /** What the recording transmitters on USB (SARN and Quillet) begin with: the transmitter
        set, the gain assist, the LED brightness and the recording mode with its rule. */
    template <typename Model, typename Op>
    void pairRecordingTransmitter (BaseSessionInfo& record, Model& model, const Op& op)
    {
        pairTransmitter (record, model, op);
        pairGainAssistAndLeds (record, model, op);
        op.recordingModeRule (record.wireless);
        op (model.WirelessRecMode::mode, record.wireless.recordingMode);
    }

    /** What the recording transmitters on USB have after their start: the dropout markers,
        the button mode and the time-out. */
    template <typename Model, typename Op>
    void pairRecordingSwitches (BaseSessionInfo& record, Model& model, const Op& op)
    {
        auto& w = record.wireless;
        RecordMembers::walkPairs (std::tie (model.enabled, model.buttonMode, model.timeoutEnabled),
                                  std::tie (w.dropoutMarkers, w.buttonMode, w.timeoutEnabled), op);
    }

    template <typename Op>
    void pairWSarnTransmitter (BaseSessionInfo& record, WSarnTx& model, const Op& op)
    {
        pairRecordingTransmitter (record, model, op);
        pairChargeCase (record.wireless, model, op);
        pairRecordingSwitches (record, model, op);
        op (model.highPassFilter, record.microphone.highPassFilter[0]);
    }

    template <typename Op>
    void pairWPeskaReceiver (BaseSessionInfo& record, WPeskaRx& model, const Op& op)
    {
        pairReceiver (record, model, op);
        pairGainAssistAndLeds (record, model, op);
        auto& w = record.wireless;
        pairPairingStates (w, model, op);
        RecordMembers::walkPairs (std::tie (model.receiverMic, model.splitAvailable), std::tie (w.receiverMic, w.outputModeAvailable), op);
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
        pairPairingStates (w, model, op);

        // After the receiver set's coarse gain: the record takes command 62's gain.
        RecordMembers::walkPairs (std::tie (model.brightness, model.routing, model.outputGain, model.secondOutputGain),
                                  std::tie (w.ledBrightness, w.routing, w.coarseGain[0], w.coarseGain[1]), op);
    }

    template <typename Op>
    void pairQuilletTransmitter (BaseSessionInfo& record, Quillet& model, const Op& op)
    {
        pairRecordingTransmitter (record, model, op);
        pairRecordingSwitches (record, model, op);
        auto& w = record.wireless;
        RecordMembers::walkPairs (std::tie (model.muteLock, model.tripleByte0, model.tripleByte1, model.tripleByte2),
                                  std::tie (w.muteButtonOff, w.quilletSettings[0], w.quilletSettings[1], w.quilletSettings[2]), op);
        op (model.highPassFilter, record.microphone.highPassFilter[0]);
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
