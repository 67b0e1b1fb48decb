#pragma once

#include "core/Property_Base.h"

#include <vector>

namespace testsupport
{
    /** Records every value an observable emits through its changed signal, for as long as it
        lives. */
    template <typename T>
    struct PropertyEmissions
    {
        explicit PropertyEmissions (Property<T>& p)
        {
            connection = p.changed.connect ([this] (const T& v) { values.push_back (v); });
        }

        int count() const { return (int) values.size(); }

        std::vector<T> values;
        sigslot::scoped_connection connection;
    };
}
