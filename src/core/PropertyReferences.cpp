#include "core/Property_Base.h"

#include <mutex>
#include <unordered_map>

namespace PropertyReferences
{
    namespace
    {
        // Node-based: an entry stays where it is while others come and go, so a property may
        // use its own entry outside the lock.
        struct Table
        {
            std::mutex lock;
            std::unordered_map<const void*, Reference> entries;
        };

        // Never destroyed: a property with static storage may let go of its entry at exit,
        // after every static destructor of this file has run.
        Table& table()
        {
            static auto* t = new Table;
            return *t;
        }
    }

    Reference& add (const void* property)
    {
        auto& t = table();
        std::scoped_lock sl (t.lock);
        return t.entries[property];
    }

    Reference& of (const void* property)
    {
        auto& t = table();
        std::scoped_lock sl (t.lock);
        return t.entries.at (property);
    }

    void remove (const void* property)
    {
        Reference gone;
        auto& t = table();

        {
            std::scoped_lock sl (t.lock);
            auto found = t.entries.find (property);

            if (found == t.entries.end())
                return;

            gone = std::move (found->second);
            t.entries.erase (found);
        }

        // The connections are cut outside the lock.
    }
}
