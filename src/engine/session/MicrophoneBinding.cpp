#include "engine/session/MicrophoneBinding.h"

#include "core/RecordMembers.h"
#include "devices/usbmic/ClLumo2.h"
#include "devices/usbmic/KvUsbPlus.h"
#include "devices/usbmic/TalvoUsb.h"
#include "devices/usbmic/XSeries.h"
#include "devices/usbmic/YdMicro.h"
#include "engine/session/BaseSessionInfo.h"

namespace
{
    // One pair list per model, written once and walked by both directions: Join binds each
    // pair, Part undoes it. A pair is (model, record).
    namespace MicrophonePairs
    {
        /** Each of the model's members handed over to the record's (RecordMembers::HandOver):
            the record takes the model's value, then the model's member refers to it, so a
            change the model makes (a read-out, the channel mode driving a switch) is the
            record's, and a change of the record is the model's own, announced once to each
            one's listeners. */
        struct Join : RecordMembers::HandOver
        {
            using HandOver::operator();

            /** The four blocks handed over, and the record's reload request relayed to the
                model's (the relay is kept in the record's own connection). */
            void processing (AphexFxProperties& model, AphexFxProperties& record) const
            {
                RecordMembers::walk (model, record, *this);
                record.connection = record.reloadRequested.connect ([&model] { model.reloadRequested(); });
            }

            void saveRequest (KvUsbPlus& model, MicrophoneFlagGroups::KvUsbPlusControls& record) const
            {
                record.requestConnection = record.request.connect ([&model] { model.command10(); });
            }
        };

        /** Undoes exactly what Join made: the model's members stop referring and keep the
            record's values; whatever else listens to the record (a page's current microphone,
            which refers to it) stays, and follows the slot on its own. */
        struct Part : RecordMembers::TakeBack
        {
            using TakeBack::operator();

            void processing (AphexFxProperties& model, AphexFxProperties& record) const
            {
                RecordMembers::walk (model, record, *this);
                record.connection.disconnect();
            }

            void saveRequest (KvUsbPlus&, MicrophoneFlagGroups::KvUsbPlusControls& record) const { record.requestConnection.disconnect(); }
        };

        template <typename Op>
        void pairInputLevel (InputLevelPair& record, Property<bool>& modelSwitch, Property<juce::uint8>& modelLevel, const Op& op)
        {
            op (modelSwitch, record.enabled);
            op (modelLevel, record.level);
        }

        /** The five voice controls. */
        template <typename Op>
        void pairVoice (DepthSparklePunchInfo& model, DepthSparklePunchInfo& record, const Op& op)
        {
            RecordMembers::walk (model, record, op);
        }

        template <typename Op>
        void pairKvUsbPlusControls (MicrophoneFlagGroups::KvUsbPlusControls& record, KvUsbPlus& model, const Op& op)
        {
            op (model.switch2, record.flags[0]);
            op (model.switch5, record.flags[1]);
            op.saveRequest (model, record);
        }

        template <typename Op>
        void pairModel (MicrophoneRecord& record, YdMicro& model, const Op& op)
        {
            op (model.channelMode, record.channelMode);
            pairInputLevel (record.inputLevel[0], model.switch1, model.level2, op);
            pairInputLevel (record.inputLevel[1], model.switch5, model.level6, op);
            op.processing (model.fxProperties[0], record.aphexFx[0]);
            op.processing (model.fxProperties[1], record.aphexFx[1]);
            op (model.highPass3, record.highPassFilter[0]);
            op (model.highPass4, record.highPassFilter[1]);
        }

        template <typename Op>
        void pairModel (MicrophoneRecord& record, ClLumo2& model, const Op& op)
        {
            auto& flags = record.modelFlags.clLumo2;
            op (model.switch0, flags[0]);
            op (model.switch2, flags[1]);
            op (model.switch5, flags[2]);
            pairInputLevel (record.inputLevel[0], model.switch3, model.level4, op);
            op.processing (model.fxProperties, record.aphexFx[0]);
            op (model.highPass1, record.highPassFilter[0]);
        }

        template <typename Op>
        void pairModel (MicrophoneRecord& record, KvUsbPlus& model, const Op& op)
        {
            pairKvUsbPlusControls (record.modelFlags.kvUsbPlus, model, op);
            pairInputLevel (record.inputLevel[0], model.switch3, model.level4, op);
            op.processing (model.fxProperties, record.aphexFx[0]);
            op (model.highPass1, record.highPassFilter[0]);
        }

        template <typename Op>
        void pairModel (MicrophoneRecord& record, TalvoUsb& model, const Op& op)
        {
            auto& flags = record.modelFlags.talvoUsb;
            op (model.setting5, flags[0]);
            op (model.inputMute, flags[1]);
            op.processing (model.fxProperties, record.aphexFx[0]);
            op (model.highPassFilter, record.highPassFilter[0]);
            pairInputLevel (record.inputLevel[0], model.setting3, model.setting4, op);
            pairVoice (model.voiceProcessor, record.depthSparklePunch, op);
        }

        /** What the three X-family models share; the flag pair's first member is the model's
            own (the mute, or the Crell-50's switch 2), the second its switch 5. */
        template <typename Op>
        void pairXSeries (std::array<Property<bool>, 2>& flags, Property<bool>& firstFlag, MicrophoneRecord& record, XSeries& model, const Op& op)
        {
            op (firstFlag, flags[0]);
            op (model.setting5, flags[1]);
            pairInputLevel (record.inputLevel[0], model.setting3, model.setting4, op);
            op.processing (model.fxProperties, record.aphexFx[0]);
            op (model.highPassFilter, record.highPassFilter[0]);
        }

        template <typename Op>
        void pairModel (MicrophoneRecord& record, KV1FifthGen& model, const Op& op)
        {
            op (model.status78, record.modelFlags.kv1FifthGen);
            op.processing (model.fxProperties, record.aphexFx[0]);
            op (model.highPassFilter, record.highPassFilter[0]);
            pairVoice (model.voiceProcessor, record.depthSparklePunch, op);
        }

        // The three X-family models: each one's own first flag.
        template <typename Op>
        void pairModel (MicrophoneRecord& record, Bensa100& model, const Op& op)
        {
            pairXSeries (record.modelFlags.bensa100, model.inputMute, record, model, op);
        }

        template <typename Op>
        void pairModel (MicrophoneRecord& record, Crell50& model, const Op& op)
        {
            pairXSeries (record.modelFlags.crell50, model.setting2, record, model, op);
        }

        template <typename Op>
        void pairModel (MicrophoneRecord& record, Korrin50& model, const Op& op)
        {
            pairXSeries (record.modelFlags.korrin50, model.inputMute, record, model, op);
        }
    }
}

template <typename Model>
void MicrophoneJoin<Model>::bind (BaseSessionInfo& record, CommsTargeteable& model)
{
    MicrophonePairs::pairModel (record.microphone, static_cast<Model&> (model), MicrophonePairs::Join {});
}

template <typename Model>
void MicrophoneJoin<Model>::unbind (BaseSessionInfo& record, CommsTargeteable& model)
{
    MicrophonePairs::pairModel (record.microphone, static_cast<Model&> (model), MicrophonePairs::Part {});
}

// The models the session places.
template struct MicrophoneJoin<YdMicro>;
template struct MicrophoneJoin<ClLumo2>;
template struct MicrophoneJoin<KvUsbPlus>;
template struct MicrophoneJoin<TalvoUsb>;
template struct MicrophoneJoin<KV1FifthGen>;
template struct MicrophoneJoin<Bensa100>;
template struct MicrophoneJoin<Crell50>;
template struct MicrophoneJoin<Korrin50>;
