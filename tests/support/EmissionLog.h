#pragma once

#include "core/Property_Base.h"

#include <string>
#include <vector>

namespace testsupport
{
    /** Records, in order, the signals of the properties and group signals it watches: a
        property's before-change signal as "name~" and its changed signal as "name", a group
        signal as its name. */
    struct EmissionLog
    {
        template <typename T>
        void watch (Property<T>& p, const std::string& name)
        {
            connections.emplace_back (p.changing.connect ([this, name] (const T&) { entries.push_back (name + "~"); }));
            connections.emplace_back (p.changed.connect ([this, name] (const T&) { entries.push_back (name); }));
        }

        template <typename Signal>
        void watchSignal (Signal& s, const std::string& name)
        {
            connections.emplace_back (s.connect ([this, name] (auto&&...) { entries.push_back (name); }));
        }

        int count (const std::string& name) const
        {
            int n = 0;

            for (auto& e : entries)
                n += e == name ? 1 : 0;

            return n;
        }

        std::vector<std::string> entries;
        std::vector<sigslot::scoped_connection> connections;
    };
}
