#pragma once

struct BaseSessionInfo;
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
// The record is the one home of each value: binding hands each of the model's members over
// to the record's (the record takes the model's value, then the model's member refers to
// it, `RecordMembers::HandOver`); the record's reload and save requests are relayed to the
// model. Each unbinding twin undoes exactly what its binding made: the model's members stop
// referring and keep the record's values, and the record keeps its values and its other
// listeners.

/** Joins a slot record with the microphone or interface model placed in it, and undoes the
    join: `Model` is the type the session builds for the device's kind (one of the models
    declared above), and `model` is that type. */
template <typename Model>
struct MicrophoneJoin
{
    static void bind (BaseSessionInfo& record, CommsTargeteable& model);
    static void unbind (BaseSessionInfo& record, CommsTargeteable& model);
};
