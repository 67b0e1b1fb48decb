#pragma once

#include "engine/session/ConsoleGroups.h"

class Plektra;
class SyncTreeDevice;
class VelmaroTarsen2;

// The joins between a slot record's mirror groups and the console model placed in the slot.
// Every pair goes through bindProperties, so a change crosses each direction once, a value
// that never equals itself (NaN) included. Unless a comment says otherwise the model is the
// source: the record takes the model's value when bound. The voice controls and the four
// processing blocks of the channel records go the other way, so a record keeps what the pages
// set while no console was there; a console that is not yet synchronised sends nothing, and
// its own values come back through the same pairs once its tree arrives.
//
// Each unbinding twin removes exactly the connections its binding made; other connections of
// the record's members (the pages') stay.

/** The six console-wide values: selection, tree readiness, transfer mode, the storage
    folder, the multitrack output mode and the second-USB hosting value. */
void bindConsoleState (ConsoleState& record, SyncTreeDevice& model);
void unbindConsoleState (ConsoleState& record, SyncTreeDevice& model);

/** The main and compact consoles' sources, channels, hosted source, extra channel and
    equaliser display modes. */
void bindMainConsoleMirror (ConsoleMixerMirror& record, VelmaroTarsen2& model);
void unbindMainConsoleMirror (ConsoleMixerMirror& record, VelmaroTarsen2& model);

/** The streamer console's system values and the same groups as the main console's; its
    auxiliary states are not joined. */
void bindPlektraMirror (StreamerMixerMirror& record, Plektra& model);
void unbindPlektraMirror (StreamerMixerMirror& record, Plektra& model);

/** The four processing blocks: the target takes the source's values, the two follow each
    other, and the target's reload request is relayed to the source's (the connection is kept
    in the target's own connection, replacing what it held). */
void bindAphexFxProperties (AphexFxProperties& target, AphexFxProperties& source);
void unbindAphexFxProperties (AphexFxProperties& target, AphexFxProperties& source);

/** The group forms of the two-way join between two channel records (the property engine's
    and a mirror's): the source's values go to the target now, then each follows the other.
    Each walks its group's member list. */
namespace MirrorGroups
{
    using Connections = std::vector<sigslot::scoped_connection>;

    /** The high-pass switch, frequency and slope (not its two band switches). */
    void bindGateProperties (ChannelState& source, ChannelState& target, Connections* connections);
    void unbindGateProperties (ChannelState& source, ChannelState& target);

    /** The equaliser's 13 values. */
    void bindEqProperties (ChannelState& source, ChannelState& target, Connections* connections);
    void unbindEqProperties (ChannelState& source, ChannelState& target);

    /** The de-esser's switch and six values. */
    void bindProcessorProperties (ChannelState& source, ChannelState& target, Connections* connections);
    void unbindProcessorProperties (ChannelState& source, ChannelState& target);

    /** The pan's switch and three values. */
    void bindCompressorProperties (ChannelState& source, ChannelState& target, Connections* connections);
    void unbindCompressorProperties (ChannelState& source, ChannelState& target);
}
