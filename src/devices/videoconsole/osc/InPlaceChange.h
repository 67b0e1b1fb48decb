#pragma once

#include "core/Property_Base.h"

#include <map>
#include <utility>

namespace VideoConsoleOsc
{
    /** Changes a list the console fills entry by entry where it is stored, rather than copying
        it whole for every entry. `change` edits the list it is given and returns whether it
        changed anything.

        Listeners hear what set would tell them: nothing when nothing changed; otherwise the
        before-change signal with the new list while the old one is still stored (for that
        alone the list is copied, and only while someone listens to it), then the changed
        signal with the stored list. */
    template <typename T, typename Change>
    void changeInPlace (Property<T>& property, Change&& change)
    {
        if (property.changing.slot_count() > 0)
        {
            auto next = property.value;

            if (! change (next))
                return;

            property.changing (next);
            property.value = std::move (next);
        }
        else if (! change (property.value))
        {
            return;
        }

        property.changed (property.value);
    }

    /** Stores one entry of a map in place: added, or replacing the entry of its key. Nothing is
        heard when the entry was there already. */
    template <typename Key, typename Value>
    void putInPlace (Property<std::map<Key, Value>>& property, const Key& key, const Value& value)
    {
        changeInPlace (property, [&key, &value] (std::map<Key, Value>& entries) {
            const auto [place, added] = entries.try_emplace (key, value);

            if (added)
                return true;

            if (place->second == value)
                return false;

            place->second = value;
            return true;
        });
    }
}
