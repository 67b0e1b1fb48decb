#pragma once

struct BaseSessionInfo;
class WLumo2Rx;
class WLumo2Tx;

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
