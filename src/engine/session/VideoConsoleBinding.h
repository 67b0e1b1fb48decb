#pragma once

struct BaseSessionInfo;
class Quenlor;

// The join between a slot record and the video console object placed in it. The object works
// on the record's console model itself (VideoConsoleMirror::getQuenlorInfo); what is bound
// here is the rest of the record.

/** The console's name and the object's link flag become other names for the record's name
    and link flag (RecordMembers::HandOver: the record takes the object's values, then the
    object's members refer to the record's), and four relays: the record's connect and disconnect requests reach the object, the
    object's connected and disconnected events reach the record. */
void bindQuenlorDevice (BaseSessionInfo& record, Quenlor& device);

/** Undoes bindQuenlorDevice. The record's link flag, its two request signals and the
    object's connected and disconnected signals are emptied, so the pages' connections to
    them end too: pages connect again when the next console fills the slot. */
void unbindQuenlorDevice (BaseSessionInfo& record, Quenlor& device);
