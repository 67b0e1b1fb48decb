#pragma once

#include "engine/session/BaseSessionInfo.h"

class Bensa100;
class ClLumo2;
class Crell50;
class Korrin50;
class KV1FifthGen;
class KvUsbPlus;
class TalvoUsb;
class XSeries;
class YdMicro;

// The joins between a slot record and the USB microphone or interface model placed in it.
// The model is the source: the record takes the model's values when bound, then the two
// follow each other (every pair through bindProperties). Each unbinding twin removes exactly
// what its binding made, then empties the record members' signals, since the pages bind
// afresh to the next device of the slot.

/** The record's high-pass value takes the model's, then the two are joined. */
void bindHighPassFilter (Property<HighPassFiltrable>& record, Property<HighPassFiltrable>& model);
void unbindHighPassFilter (Property<HighPassFiltrable>& record, Property<HighPassFiltrable>& model);

/** The record's pair takes the model's switch and level, then both are joined. */
void bindInputLevel (InputLevelPair& record, Property<bool>& modelSwitch, Property<juce::uint8>& modelLevel);
void unbindInputLevel (InputLevelPair& record, Property<bool>& modelSwitch, Property<juce::uint8>& modelLevel);

/** The KV-USB+'s two plain switches, and the record's save request relayed to the model's
    (the relay replaces the one the group held). */
void bindKvUsbPlusControls (MicrophoneFlagGroups::KvUsbPlusControls& record, KvUsbPlus& model);
void unbindKvUsbPlusControls (MicrophoneFlagGroups::KvUsbPlusControls& record, KvUsbPlus& model);

void bindYdMicro (BaseSessionInfo& record, YdMicro& model);
void unbindYdMicro (BaseSessionInfo& record, YdMicro& model);
void bindClLumo2 (BaseSessionInfo& record, ClLumo2& model);
void unbindClLumo2 (BaseSessionInfo& record, ClLumo2& model);
void bindKvUsbPlus (BaseSessionInfo& record, KvUsbPlus& model);
void unbindKvUsbPlus (BaseSessionInfo& record, KvUsbPlus& model);
void bindTalvoUsb (BaseSessionInfo& record, TalvoUsb& model);
void unbindTalvoUsb (BaseSessionInfo& record, TalvoUsb& model);
void bindKV1FifthGen (BaseSessionInfo& record, KV1FifthGen& model);
void unbindKV1FifthGen (BaseSessionInfo& record, KV1FifthGen& model);
void bindBensa100 (BaseSessionInfo& record, Bensa100& model);
void unbindBensa100 (BaseSessionInfo& record, Bensa100& model);
void bindCrell50 (BaseSessionInfo& record, Crell50& model);
void unbindCrell50 (BaseSessionInfo& record, Crell50& model);
void bindKorrin50 (BaseSessionInfo& record, Korrin50& model);
void unbindKorrin50 (BaseSessionInfo& record, Korrin50& model);
