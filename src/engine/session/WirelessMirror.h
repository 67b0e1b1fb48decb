#pragma once

struct BaseSessionInfo;
class WLumo2Rx;
class WLumo2Tx;
class WPeskaRx;
class WPeskaTx;
class WSarnRx;
class WSarnTx;
class WDravikRx;
class VantorelIIRx;
class VantorelIITx;
class Quillet;

// The joins between a slot record's wireless group (and its name) and the wireless model in
// the slot. The record is the one home of each value: binding hands each of the model's
// members over to the record's (the record takes the model's value, then the model's member
// refers to it, `RecordMembers::HandOver`), so what the model reads from its device is
// stored in the record and a change of the record is the model's own. Each unbinding twin
// undoes exactly what its binding made: the model's members stop referring and keep the
// record's values, and the record keeps its values and its other listeners.

/** Kind 5: the common and receiver sets, then the button mode, the back light and the
    safety channel. */
void bindWLumo2Receiver (BaseSessionInfo& record, WLumo2Rx& model);
void unbindWLumo2Receiver (BaseSessionInfo& record, WLumo2Rx& model);

/** Kind 6: the common and transmitter sets, the recording mode with its rule (recording
    always or on the button forces the uncompressed format), the button mode, the pad and the
    LED brightness. */
void bindWLumo2Transmitter (BaseSessionInfo& record, WLumo2Tx& model);
void unbindWLumo2Transmitter (BaseSessionInfo& record, WLumo2Tx& model);

/** Kinds 10 and 13: the receiver set, the pairing states, the back light, the gain assist,
    the charge case, the button mode, the routing, the two volumes (the gain of modes 3 and
    4), the timecode and the plug-in detection; the record's request relayed to the model's
    timecode reset. With highPass (kind 10) also the first high-pass filter. */
void bindWSarnReceiver (BaseSessionInfo& record, WSarnRx& model, bool highPass);
void unbindWSarnReceiver (BaseSessionInfo& record, WSarnRx& model, bool highPass);

/** Kinds 11 and 12: the common set, the recording format and the transmitter flag, the gain
    assist, the LED brightness, the recording mode with its rule, the charge case, the
    dropout markers, the button mode, the time-out and the first high-pass filter. */
void bindWSarnTransmitter (BaseSessionInfo& record, WSarnTx& model);
void unbindWSarnTransmitter (BaseSessionInfo& record, WSarnTx& model);

/** Kind 7: the receiver set, the gain assist, the LED brightness, the pairing states, the
    receiver's microphone and whether split output is available. */
void bindWPeskaReceiver (BaseSessionInfo& record, WPeskaRx& model);
void unbindWPeskaReceiver (BaseSessionInfo& record, WPeskaRx& model);

/** Kind 8: the transmitter set, the gain assist and the LED brightness. */
void bindWPeskaTransmitter (BaseSessionInfo& record, WPeskaTx& model);
void unbindWPeskaTransmitter (BaseSessionInfo& record, WPeskaTx& model);

/** Kinds 15, 17 and 18: the receiver set, the pairing states, the LED brightness and the
    routing; the first coarse gain is joined a second time, to the model's output gain (the
    record ends with its value and a change of the record reaches both), and the second
    coarse gain to the second output gain. */
void bindWDravikReceiver (BaseSessionInfo& record, WDravikRx& model);
void unbindWDravikReceiver (BaseSessionInfo& record, WDravikRx& model);

/** Kind 19: the receiver set. */
void bindVantorelIIReceiver (BaseSessionInfo& record, VantorelIIRx& model);
void unbindVantorelIIReceiver (BaseSessionInfo& record, VantorelIIRx& model);

/** Kind 20: the transmitter set. */
void bindVantorelIITransmitter (BaseSessionInfo& record, VantorelIITx& model);
void unbindVantorelIITransmitter (BaseSessionInfo& record, VantorelIITx& model);

/** Kinds 14 and 21: the common set, the recording format and the transmitter flag, the gain
    assist, the LED brightness, the recording mode with its rule, the dropout markers, the
    button mode, the time-out, the mute lock (as the mute button being off), the three byte
    settings and the first high-pass filter. */
void bindQuilletTransmitter (BaseSessionInfo& record, Quillet& model);
void unbindQuilletTransmitter (BaseSessionInfo& record, Quillet& model);
