#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <type_traits>

namespace CurrentSlotRecordParts
{
    /** What a family's referring keeps: its Links, or nothing. */
    template <typename Part>
    struct LinksOf
    {
        struct Type
        {
        };
    };

    template <typename Part>
    requires requires { typename Part::Links; }
    struct LinksOf<Part>
    {
        using Type = typename Part::Links;
    };
}

/** The part of a slot a page shows, as one record that holds no values of its own: each of
    its members refers to the same member of the part of the slot holding the key (a default
    part while no slot does), so a page binds to it once and follows whichever device the key
    names without unbinding anything.

    It refers again when the key changes, before any ordinary slot of the key's changed signal
    runs (so such a slot already reads the new device's values) and after the property
    engine's selected channel has moved (KeyFollowOrder), and when the session fills or
    releases a slot and the key's part is another one now. Where the new part's value differs
    from the one shown, the member announces it as a change. While it moves from one part to
    the next it writes to neither: held() is null until it is done. `moved` then tells the page
    to show the device anew and to drop what belonged to the last one.

    `Part` names the family's record of a slot:
        using Handle = ...;                                  the family's session handle, with
                                                             presence() (the slots' DevicePresence)
        using Record = ...;                                  the family's record, with its member list
        static Record& homeOf (const Handle&, DeviceUID);    the key's record, or the default one
        static Record* heldOf (const Handle&, DeviceUID);    the record of the slot holding a device
                                                             under the key, or null
    and, for a record that refers by its own means rather than by its member list:
        using Links = ...;                                   what referring leaves to keep (relays)
        static void refer (Record& home, Record& current, Links&);
                                                             from any part, or none, to home
    and, for a record too large to build for every page that never reads it:
        static constexpr bool builtOnFirstRead = true;       state() builds it and refers it then

    The key and the session outlive it. Message thread only. */
template <typename Part>
class CurrentSlotRecord
{
public:
    using Handle = typename Part::Handle;
    using Record = typename Part::Record;

    /** Whether the record is built on the first state() (else with the current record). */
    static constexpr bool builtOnFirstRead = requires { requires Part::builtOnFirstRead; };

    CurrentSlotRecord (Handle records, Property<DeviceUID>& key);
    ~CurrentSlotRecord();

    /** For reading and following: the key's device, or the defaults. */
    Record& state() noexcept (! builtOnFirstRead);
    const Record& state() const noexcept
        requires (! builtOnFirstRead)
    {
        return current;
    }

    /** For writing: the record while a slot holds a device under the key, else null (a key the
        session does not hold is written nothing). */
    Record* held() noexcept (! builtOnFirstRead);

    /** The record of the slot holding a device under the key, or null: for what the current
        record does not carry (the record's own events). */
    Record* slotRecord() const noexcept;

    /** The key it follows, for what the record does not carry: a page reads the device's
        product or kind from it on `moved`, when it lays itself out again. */
    Property<DeviceUID>& followedKey() const noexcept { return key; }

    /** Once the members refer to their new part: after every change of the key, and after the
        session filled or released a slot that gave the key another part. held() is then the
        new device's. */
    sigslot::signal_st<> moved;

private:
    static constexpr bool hasLinks = requires { typename Part::Links; };

    void follow (bool keyChanged);
    /** The members of `name` refer to home's. */
    void refer (Record& home, Record& name);

    Handle records;
    Property<DeviceUID>& key;
    std::conditional_t<builtOnFirstRead, std::unique_ptr<Record>, Record> current;
    /** After the record: what referring keeps (the relays on the home's notices) goes first. */
    [[no_unique_address]] typename CurrentSlotRecordParts::LinksOf<Part>::Type links;
    /** The part the members refer to; null while they move. */
    Record* home = nullptr;
    sigslot::scoped_connection keyConnection, presenceConnection;

    JUCE_DECLARE_NON_COPYABLE (CurrentSlotRecord)
};

/** A slot that hands a value on to `show` only while `when()` holds: how a page bound once to
    a current record keeps a value from showing while the record is not its to show (another
    kind of device, the page off screen). */
template <typename When, typename Show>
auto onlyWhile (When when, Show show)
{
    return [when, show] (const auto& value) {
        if (when())
            show (value);
    };
}
