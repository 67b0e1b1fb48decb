#pragma once

#include "engine/session/ConsoleGroups.h"

// What placing a console does to a slot's console records. They are not joined to the
// model: the model is built on the slot's mixer records, its `ConsoleState` and, for the
// streamer, its `StreamerSystem`, and works on them itself. Placing a console first brings
// those records to the values a newly built model starts from, except the channels' voice
// controls and processing blocks, which keep what the pages set while no console was there;
// a console that is not yet synchronised sends nothing, and its own values come in through
// its bridges once its tree arrives.

/** Which of a source record's two flags a console family has in its tree: the streamer its
    link, the main and compact consoles their phase. */
enum class ConsoleFamily
{
    mainConsole,
    streamer
};

/** What a console family follows of each source in its tree: the mix level, the family's own
    flag and the input's controls (the hosting value is the hosted source's alone; the source's
    colour and input mode, which every family follows too, are its `lookMembersOf`, which the
    property engine's current colour and input mode refer to). Placing a console brings these
    to a new model's values, and the property engine's current source refers to them. */
template <typename Source>
auto followedSourceMembers (Source& s, ConsoleFamily family)
{
    auto& flag = family == ConsoleFamily::streamer ? s.mixLink : s.inputPhaseFlip;
    return std::tuple_cat (std::tie (s.mixLevelWithAnchor, flag), SourceState::inputMembersOf (s));
}

/** What placing a console does to the slot's mixer records before the model is built on
    them: each field the console follows in its tree takes its initial value, and so does
    every source's colour and input mode; the channels' voice controls, the regular channels'
    processing blocks and the source flag the console family lacks keep theirs. The
    streamer's own system values all take a new model's values; its auxiliary entries keep
    what they hold. */
void prepareMainConsoleMixer (ConsoleMixerMirror& record);
void prepareStreamer (StreamerMixerMirror& record);

/** What placing a console does to the slot's console-wide values before the model is built
    on them: all six take a new model's values (through their comparing sets). */
void prepareConsoleState (ConsoleState& record);
