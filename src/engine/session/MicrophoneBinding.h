#pragma once

#include "engine/session/BaseSessionInfo.h"

class Bensa100;
class ClLumo2;
class CommsTargeteable;
class Crell50;
class Korrin50;
class KV1FifthGen;
class KvUsbPlus;
class TalvoUsb;
class YdMicro;

// The joins between a slot record and the USB microphone or interface model placed in it.
// The model is the source: the record takes the model's values when bound, then the two
// follow each other (every pair through bindProperties). Each unbinding twin removes exactly
// what its binding made; the record keeps its values and its other listeners.

/** Joins a slot record with the microphone or interface model placed in it, and undoes the
    join: `Model` is the type the session builds for the device's kind (one of the models
    declared above), and `model` is that type. */
template <typename Model>
struct MicrophoneJoin
{
    static void bind (BaseSessionInfo& record, CommsTargeteable& model);
    static void unbind (BaseSessionInfo& record, CommsTargeteable& model);
};
