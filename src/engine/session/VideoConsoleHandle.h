#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"

class QuenlorDevices;
class QuenlorInfo;
class QuenlorLayouts;
class QuenlorSFTPClient;
class Session;
struct BaseSessionInfo;
struct QuenlorMetersClient;

namespace Osc
{
    class Connection;
}

/** What a video console page reaches of its console: the slot's mirror record, the slot's
    record, the console object's meters, layouts and file client, and its OSC link.

    A handle either follows a key property (the one its window or page family shows: every
    call resolves the console the property names at that moment) or stays on one key for good
    (`on`): a question, a timer or a job that took its console when it began asks its own
    handle, so an answer that comes in later never lands on the console selected since.

    Every lookup falls back as the session's does: a key no slot holds gives the program-wide
    default record, a meters client with no readings, a link that sends nothing. The session
    outlives every handle. Message thread only. */
class VideoConsoleHandle
{
public:
    /** On no console until a page derives a handle that follows its own key property. */
    explicit VideoConsoleHandle (Session&);
    /** Follows the key property, which outlives the handle. */
    VideoConsoleHandle (Session&, Property<DeviceUID>& followed);

    /** A handle on the same session that follows another key property. */
    VideoConsoleHandle following (Property<DeviceUID>& followed) const;
    /** A handle on the same session that stays on this key, whatever is selected later. */
    VideoConsoleHandle on (DeviceUID key) const;

    /** The key property followed; only for a handle that follows one. */
    Property<DeviceUID>& followed() const noexcept;
    /** The key looked up now: the followed property's value, or the key the handle stays on. */
    DeviceUID key() const noexcept;

    QuenlorInfo& info() const;
    BaseSessionInfo& slot() const;
    /** The slot holding the key, or null when none does (or for the no-device key). */
    BaseSessionInfo* heldSlot() const;
    /** Whether a slot still holds the key. */
    bool isHeld() const { return heldSlot() != nullptr; }

    QuenlorMetersClient& meters() const;
    QuenlorLayouts& layouts() const;
    QuenlorSFTPClient& files() const;
    Osc::Connection& link() const;
    /** The consoles discovery knows, with their replies (address, simulator flag). */
    QuenlorDevices& discovery() const;

private:
    VideoConsoleHandle (Session&, Property<DeviceUID>* followed, DeviceUID fixedKey) noexcept;

    Session* session;
    Property<DeviceUID>* followedKey;
    DeviceUID fixedKey;
};
