#pragma once

struct BaseSessionInfo;
class WLumo2Rx;
class WLumo2Tx;
class WSarnRx;
class WSarnTx;

// The joins between a slot record's wireless group (and its name) and the wireless model in
// the slot. As for the consoles, the model is the source: the record takes the model's
// values when bound, and each pair follows the other through bindProperties, except the
// battery level, which only the device changes. Each unbinding twin removes exactly the
// connections its binding made.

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
