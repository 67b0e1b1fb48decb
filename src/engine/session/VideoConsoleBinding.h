#pragma once

struct BaseSessionInfo;
class Quenlor;

// The join between a slot record and the video console object placed in it. The object is
// the source: the record's mirror model and its name take the object's values when bound.

/** The record's mirror model to the object's model (every member both ways), the record's
    name to the console's name, the object's link flag into the record's (one way), and four
    relays: the record's connect and disconnect requests reach the object, the object's
    connected and disconnected events reach the record. */
void bindQuenlorMirror (BaseSessionInfo& record, Quenlor& device);

/** Undoes bindQuenlorMirror. The record's link flag, its two request signals and the
    object's connected and disconnected signals are emptied, so the pages' connections to
    them end too: pages connect again when the next console fills the slot. */
void unbindQuenlorMirror (BaseSessionInfo& record, Quenlor& device);
