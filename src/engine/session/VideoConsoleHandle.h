#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <memory>

class QuenlorDevices;
class QuenlorInfo;
class QuenlorLayouts;
class QuenlorSFTPClient;
class Session;
struct QuenlorMetersClient;
struct SlotIdentity;
struct VideoConsoleMirror;

namespace Osc
{
    class Connection;
}

/** What a video console page reaches of its console: its console model, the slot's video
    console record and identity, the console object's meters, layouts and file client, and its
    OSC link.

    A handle either follows a key property (the one its window or page family shows) or stays
    on one key for good (`on`): a question, a timer or a job that took its console when it
    began asks its own handle, so an answer that comes in later never lands on the console
    selected since.

    A handle that follows a key gives, as info(), one current-console model for good: the
    window's, shared by every copy of the handle (a CurrentSlotRecord over the slots'
    models, built when first read). Its members refer to the model of the console the key
    names (the program-wide default one while no slot holds it), its commands reach that
    model's and its notices come from there; when the key moves (before any ordinary slot of
    its changed signal), or a slot is filled or released that gives the key another model, it
    refers again, announcing each value that differs. A page binds to it once, and keeps a copy
    of the handle for as long as it holds the model: the model lives while a copy does.
    The other lookups resolve the key at the moment of the call.

    Every lookup falls back as the session's does: a key no slot holds gives the program-wide
    default record, a meters client with no readings, a link that sends nothing. The session
    outlives every handle. Message thread only. */
class VideoConsoleHandle
{
public:
    /** On no console until a page derives a handle that follows its own key property. */
    explicit VideoConsoleHandle (Session&);
    /** Follows the key property, which outlives the handle, with a current-console model of
        its own. */
    VideoConsoleHandle (Session&, Property<DeviceUID>& followed);

    /** A handle on the same session that follows another key property, with a
        current-console model of its own. */
    VideoConsoleHandle following (Property<DeviceUID>& followed) const;
    /** A handle on the same session that stays on this key, whatever is selected later. */
    VideoConsoleHandle on (DeviceUID key) const;

    /** The key property followed; only for a handle that follows one. */
    Property<DeviceUID>& followed() const noexcept;
    /** The key looked up now: the followed property's value, or the key the handle stays on. */
    DeviceUID key() const noexcept;

    /** For a handle that follows a key, the current-console model (the same object whatever
        the key names); for one on a key, the model of the slot holding it (or the default). */
    QuenlorInfo& info() const;
    /** For a handle that follows a key: emitted after every change of the key, and when its
        console came or went, once the current-console model refers to the model the key names
        now and has announced the values that differ. A page closes what it holds of the last
        console here. Never emitted for a handle on a key. */
    sigslot::signal_st<>& moved() const;
    /** The console's own model for the key looked up now (the default one while no slot holds
        it), never the current-console model: what forces a value on the console itself, so
        that every current-console model referring to it announces it. */
    QuenlorInfo& namedInfo() const;
    /** The video console's record of the slot holding the key: its connection facts, board
        model and link state. */
    VideoConsoleMirror& mirror() const;
    /** Who the slot holding the key is: its name, serial number and key. */
    SlotIdentity& identity() const;
    /** Whether a slot still holds the key (never for the no-device key). */
    bool isHeld() const;

    QuenlorMetersClient& meters() const;
    QuenlorLayouts& layouts() const;
    QuenlorSFTPClient& files() const;
    Osc::Connection& link() const;
    /** The consoles discovery knows, with their replies (address, simulator flag). */
    QuenlorDevices& discovery() const;

private:
    class Current;

    VideoConsoleHandle (Session&, Property<DeviceUID>* followed, DeviceUID fixedKey);

    Session* session;
    Property<DeviceUID>* followedKey;
    DeviceUID fixedKey;
    /** The current-console model of a handle that follows a key; null otherwise. */
    std::shared_ptr<Current> current;
};
