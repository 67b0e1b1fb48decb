#include "engine/session/MicrophoneBinding.h"

#include "devices/usbmic/ClLumo2.h"
#include "devices/usbmic/KvUsbPlus.h"
#include "devices/usbmic/TalvoUsb.h"
#include "devices/usbmic/YdMicro.h"
#include "engine/session/MirrorBinding.h"

namespace
{
    // The record takes the model's value with the comparing set and is then joined as the
    // binding's first member: a change the model makes (a read-out, the channel mode driving
    // a switch) then reaches the model's own listeners once, where the echo a first member
    // gets back would have sent it to the device twice.
    template <typename T>
    void join (Property<T>& model, Property<T>& record)
    {
        record.set (model.get());
        bindProperties (record, model);
    }

    template <typename T>
    void part (Property<T>& model, Property<T>& record)
    {
        unbindProperties (record, model);
        record.changing.disconnect_all();
        record.changed.disconnect_all();
    }

    void partProcessing (AphexFxProperties& record, AphexFxProperties& model)
    {
        unbindAphexFxProperties (record, model);

        record.compressor.changing.disconnect_all();
        record.compressor.changed.disconnect_all();
        record.noiseGate.changing.disconnect_all();
        record.noiseGate.changed.disconnect_all();
        record.auralExciter.changing.disconnect_all();
        record.auralExciter.changed.disconnect_all();
        record.bigBottom.changing.disconnect_all();
        record.bigBottom.changed.disconnect_all();
    }

    /** The five voice controls, the model the source; joined with the record first (see
        join). */
    void joinVoice (DepthSparklePunchInfo& model, DepthSparklePunchInfo& record)
    {
        join (model.depth, record.depth);
        join (model.sparkle, record.sparkle);
        join (model.punch, record.punch);
        join (model.advancedProcessing, record.advancedProcessing);
        join (model.processingOn, record.processingOn);
    }

    void partVoice (DepthSparklePunchInfo& model, DepthSparklePunchInfo& record)
    {
        part (model.depth, record.depth);
        part (model.sparkle, record.sparkle);
        part (model.punch, record.punch);
        part (model.advancedProcessing, record.advancedProcessing);
        part (model.processingOn, record.processingOn);
    }
}

void bindHighPassFilter (Property<HighPassFiltrable>& record, Property<HighPassFiltrable>& model)
{
    join (model, record);
}

void unbindHighPassFilter (Property<HighPassFiltrable>& record, Property<HighPassFiltrable>& model)
{
    part (model, record);
}

void bindInputLevel (InputLevelPair& record, Property<bool>& modelSwitch, Property<juce::uint8>& modelLevel)
{
    join (modelSwitch, record.enabled);
    join (modelLevel, record.level);
}

void unbindInputLevel (InputLevelPair& record, Property<bool>& modelSwitch, Property<juce::uint8>& modelLevel)
{
    part (modelSwitch, record.enabled);
    part (modelLevel, record.level);
}

void bindKvUsbPlusControls (MicrophoneFlagGroups::KvUsbPlusControls& record, KvUsbPlus& model)
{
    join (model.switch2, record.flags[0]);
    join (model.switch5, record.flags[1]);
    record.requestConnection = record.request.connect ([&model] { model.command10(); });
}

void unbindKvUsbPlusControls (MicrophoneFlagGroups::KvUsbPlusControls& record, KvUsbPlus& model)
{
    part (model.switch2, record.flags[0]);
    part (model.switch5, record.flags[1]);
    record.requestConnection.disconnect();
}

//==============================================================================
void bindYdMicro (BaseSessionInfo& record, YdMicro& model)
{
    join (model.channelMode, record.channelMode);
    bindInputLevel (record.inputLevel[0], model.switch1, model.level2);
    bindInputLevel (record.inputLevel[1], model.switch5, model.level6);
    bindAphexFxProperties (record.aphexFx[0], model.fxProperties[0]);
    bindAphexFxProperties (record.aphexFx[1], model.fxProperties[1]);
    join (model.highPass3, record.highPassFilter[0]);
    join (model.highPass4, record.highPassFilter[1]);
}

void unbindYdMicro (BaseSessionInfo& record, YdMicro& model)
{
    part (model.channelMode, record.channelMode);
    unbindInputLevel (record.inputLevel[0], model.switch1, model.level2);
    unbindInputLevel (record.inputLevel[1], model.switch5, model.level6);
    partProcessing (record.aphexFx[0], model.fxProperties[0]);
    partProcessing (record.aphexFx[1], model.fxProperties[1]);
    part (model.highPass3, record.highPassFilter[0]);
    part (model.highPass4, record.highPassFilter[1]);
}

void bindClLumo2 (BaseSessionInfo& record, ClLumo2& model)
{
    auto& flags = record.modelFlags.clLumo2;
    join (model.switch0, flags[0]);
    join (model.switch2, flags[1]);
    join (model.switch5, flags[2]);
    bindInputLevel (record.inputLevel[0], model.switch3, model.level4);
    bindAphexFxProperties (record.aphexFx[0], model.fxProperties);
    join (model.highPass1, record.highPassFilter[0]);
}

void unbindClLumo2 (BaseSessionInfo& record, ClLumo2& model)
{
    auto& flags = record.modelFlags.clLumo2;
    part (model.switch0, flags[0]);
    part (model.switch2, flags[1]);
    part (model.switch5, flags[2]);
    unbindInputLevel (record.inputLevel[0], model.switch3, model.level4);
    partProcessing (record.aphexFx[0], model.fxProperties);
    part (model.highPass1, record.highPassFilter[0]);
}

void bindKvUsbPlus (BaseSessionInfo& record, KvUsbPlus& model)
{
    bindKvUsbPlusControls (record.modelFlags.kvUsbPlus, model);
    bindInputLevel (record.inputLevel[0], model.switch3, model.level4);
    bindAphexFxProperties (record.aphexFx[0], model.fxProperties);
    join (model.highPass1, record.highPassFilter[0]);
}

void unbindKvUsbPlus (BaseSessionInfo& record, KvUsbPlus& model)
{
    unbindKvUsbPlusControls (record.modelFlags.kvUsbPlus, model);
    unbindInputLevel (record.inputLevel[0], model.switch3, model.level4);
    partProcessing (record.aphexFx[0], model.fxProperties);
    part (model.highPass1, record.highPassFilter[0]);
}

void bindTalvoUsb (BaseSessionInfo& record, TalvoUsb& model)
{
    auto& flags = record.modelFlags.talvoUsb;
    join (model.setting5, flags[0]);
    join (model.inputMute, flags[1]);
    bindAphexFxProperties (record.aphexFx[0], model.fxProperties);
    join (model.highPassFilter, record.highPassFilter[0]);
    bindInputLevel (record.inputLevel[0], model.setting3, model.setting4);
    joinVoice (model.voiceProcessor, record.depthSparklePunch);
}

void unbindTalvoUsb (BaseSessionInfo& record, TalvoUsb& model)
{
    auto& flags = record.modelFlags.talvoUsb;
    part (model.setting5, flags[0]);
    part (model.inputMute, flags[1]);
    partProcessing (record.aphexFx[0], model.fxProperties);
    part (model.highPassFilter, record.highPassFilter[0]);
    unbindInputLevel (record.inputLevel[0], model.setting3, model.setting4);
    partVoice (model.voiceProcessor, record.depthSparklePunch);
}

void bindKV1FifthGen (BaseSessionInfo& record, KV1FifthGen& model)
{
    join (model.status78, record.modelFlags.kv1FifthGen);
    bindAphexFxProperties (record.aphexFx[0], model.fxProperties);
    join (model.highPassFilter, record.highPassFilter[0]);
    joinVoice (model.voiceProcessor, record.depthSparklePunch);
}

void unbindKV1FifthGen (BaseSessionInfo& record, KV1FifthGen& model)
{
    part (model.status78, record.modelFlags.kv1FifthGen);
    partProcessing (record.aphexFx[0], model.fxProperties);
    part (model.highPassFilter, record.highPassFilter[0]);
    partVoice (model.voiceProcessor, record.depthSparklePunch);
}
