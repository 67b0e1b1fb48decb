#pragma once

// The application's signal/slot vocabulary, carried by libsigc++ 3.
//
// Models hold a great many signals (a whole video console model per session slot, each
// value with two signals), most of which nobody ever connects to. So a signal owns no
// library object until its first connection: an unconnected signal is a null pointer and
// a flag, and constructing one allocates nothing.
//
// Two lock forms exist. With detail::null_mutex nothing is locked (libsigc++ itself is not
// thread-safe); with a real mutex type every connect, disconnect and emission of that
// signal holds the signal's lock.
//
// Slots belong to slot groups: ordinary slots to group 0, forwarders that must run after
// every other slot to lastGroup. An emission runs the groups from the lowest number up, and
// the slots of one group in the order they were connected.

#include <sigc++/sigc++.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace sigslot
{

    /** The slot group of ordinary slots, and the one whose slots run after all others. */
    inline constexpr int defaultGroup = 0;
    inline constexpr int lastGroup = INT_MAX;

    namespace detail
    {
        struct null_mutex
        {
            void lock() noexcept {}
            void unlock() noexcept {}
            bool try_lock() noexcept { return true; }
        };

        // Identifies "this member function of this object" so a slot can be found again.
        struct SlotIdentity
        {
            const void* object = nullptr;
            unsigned char function[2 * sizeof (void*)] {};
            bool hasFunction = false;

            template <typename Pmf>
            static SlotIdentity of (const void* obj, Pmf pmf)
            {
                static_assert (sizeof (Pmf) <= sizeof (function));
                SlotIdentity id;
                id.object = obj;
                std::memcpy (id.function, &pmf, sizeof (Pmf));
                id.hasFunction = true;
                return id;
            }

            bool sameFunction (const SlotIdentity& other) const
            {
                return hasFunction && other.hasFunction
                    && std::memcmp (function, other.function, sizeof (function)) == 0;
            }
        };

        // The lock a connection takes to touch its signal's slot list (locking form only).
        struct SlotListLock
        {
            virtual ~SlotListLock() = default;
            virtual void lock() = 0;
            virtual void unlock() = 0;
        };
    }   // namespace detail

    //==============================================================================
    /** A handle on one slot's connection. Copies refer to the same connection; it stays safe
    to use after the signal or the slot has gone (it then reports itself disconnected). */
    class connection
    {
    public:
        connection() = default;
        connection (sigc::connection c, std::weak_ptr<detail::SlotListLock> l)
            : conn (std::move (c)), slotListLock (std::move (l)) {}

        bool valid() const
        {
            return locked ([this] { return conn.connected(); });
        }
        bool connected() const { return valid(); }
        void disconnect()
        {
            locked ([this] { conn.disconnect(); });
        }
        void block()
        {
            locked ([this] { conn.block (true); });
        }
        void unblock()
        {
            locked ([this] { conn.unblock(); });
        }
        bool blocked() const
        {
            return locked ([this] { return conn.blocked(); });
        }

    private:
        template <typename Fn>
        auto locked (Fn&& fn) const -> decltype (fn())
        {
            if (auto l = slotListLock.lock())
            {
                std::scoped_lock sl (*l);
                return fn();
            }

            // The single-threaded form, or a signal that has gone: the connection then reports
            // itself disconnected and ignores everything.
            return fn();
        }

        mutable sigc::connection conn;
        std::weak_ptr<detail::SlotListLock> slotListLock;
    };

    /** Disconnects its connection when destroyed. */
    class scoped_connection
    {
    public:
        scoped_connection() = default;
        scoped_connection (connection c) : conn (std::move (c)) {}
        ~scoped_connection() { conn.disconnect(); }

        scoped_connection (scoped_connection&& other) noexcept : conn (std::exchange (other.conn, {})) {}
        scoped_connection& operator= (scoped_connection&& other) noexcept
        {
            if (this != &other)
            {
                conn.disconnect();
                conn = std::exchange (other.conn, {});
            }
            return *this;
        }

        scoped_connection& operator= (connection c)
        {
            conn.disconnect();
            conn = std::move (c);
            return *this;
        }

        scoped_connection (const scoped_connection&) = delete;
        scoped_connection& operator= (const scoped_connection&) = delete;

        bool valid() const { return conn.valid(); }
        bool connected() const { return conn.connected(); }
        void disconnect() { conn.disconnect(); }
        void block() { conn.block(); }
        void unblock() { conn.unblock(); }
        bool blocked() const { return conn.blocked(); }

        /** Gives up ownership: the slot stays connected. */
        connection release() { return std::exchange (conn, {}); }

    private:
        connection conn;
    };

    /** Blocks a connection for its own lifetime, restoring the previous state afterwards. */
    class connection_blocker
    {
    public:
        explicit connection_blocker (connection c) : conn (std::move (c)), wasBlocked (conn.blocked()) { conn.block(); }
        ~connection_blocker()
        {
            if (! wasBlocked) conn.unblock();
        }

        connection_blocker (const connection_blocker&) = delete;
        connection_blocker& operator= (const connection_blocker&) = delete;

    private:
        connection conn;
        bool wasBlocked;
    };

    //==============================================================================
    /** Base for objects whose member-function slots must be disconnected when they die.
    Slots connected as (member function, object) on such an object are tracked. */
    template <typename Lockable>
    class observer_base : public sigc::trackable
    {
    public:
        /** Disconnects every slot of this object from every signal. */
        void disconnect_all() { notify_callbacks(); }
    };

    using observer_st = observer_base<detail::null_mutex>;
    using observer = observer_base<std::mutex>;

    //==============================================================================
    template <typename Lockable, typename... T>
    class signal_base
    {
        static constexpr bool isLocking = ! std::is_same_v<Lockable, detail::null_mutex>;

    public:
        signal_base() = default;
        ~signal_base() = default;

        signal_base (signal_base&& other) noexcept
            : impl (std::move (other.impl)), isBlocked (other.isBlocked) {}

        signal_base& operator= (signal_base&& other) noexcept
        {
            if (this != &other)
            {
                std::scoped_lock sl (creationLock);
                impl = std::move (other.impl);
                isBlocked = other.isBlocked;
            }
            return *this;
        }

        signal_base (const signal_base&) = delete;
        signal_base& operator= (const signal_base&) = delete;

        /** Calls every connected, unblocked slot in connection order. */
        template <typename... Args>
        void operator() (Args&&... args)
        {
            auto i = currentImpl();

            if (i == nullptr || isBlocked)
                return;

            std::scoped_lock sl (*i);

            // A group connected while this runs is visited too, if its number is higher; one that
            // is cleared meanwhile keeps its (empty) place.
            for (auto& group : i->groups)
                group.second.emit (args...);
        }

        /** Connects any callable taking the signal's arguments, in group 0. */
        template <typename Callable>
        connection connect (Callable&& callable)
        {
            return connect_in_group (defaultGroup, std::forward<Callable> (callable));
        }

        /** Connects a callable in a slot group: lower groups run first. */
        template <typename Callable>
        connection connect_in_group (int group, Callable&& callable)
        {
            auto i = getImpl();
            std::scoped_lock sl (*i);
            return i->makeConnection (i->groups[group].connect (std::forward<Callable> (callable)), i);
        }

        /** Disconnects every slot of one group. */
        void disconnect_group (int group)
        {
            if (auto i = currentImpl())
            {
                std::scoped_lock sl (*i);

                if (auto it = i->groups.find (group); it != i->groups.end())
                    it->second.clear();

                std::erase_if (i->identities, [] (auto& entry) { return ! entry.first.connected(); });
            }
        }

        /** Connects a member function of an object; findable again by disconnect (pmf, object). */
        template <typename Pmf, typename Object>
        requires std::is_member_function_pointer_v<Pmf>
            connection connect (Pmf pmf, Object* object)
        {
            auto i = getImpl();
            std::scoped_lock sl (*i);
            sigc::connection c;

            if constexpr (std::is_base_of_v<sigc::trackable, Object>)
                c = i->groups[defaultGroup].connect (sigc::mem_fun (*object, pmf));
            else
                c = i->groups[defaultGroup].connect ([object, pmf] (const T&... args) { (object->*pmf) (args...); });

            i->remember (c, detail::SlotIdentity::of (object, pmf));
            return i->makeConnection (c, i);
        }

        /** Connects a callable and ties it to an object: disconnect (object) finds it, and when
        the object is tracked (an observer) its destruction disconnects it. */
        template <typename Callable, typename Object>
        requires (! std::is_member_function_pointer_v<std::decay_t<Callable>>)
            connection connect (Callable&& callable, Object* object)
        {
            auto i = getImpl();
            std::scoped_lock sl (*i);
            sigc::connection c;

            if constexpr (std::is_base_of_v<sigc::trackable, Object>)
                c = i->groups[defaultGroup].connect (sigc::track_object (std::forward<Callable> (callable), *object));
            else
                c = i->groups[defaultGroup].connect (std::forward<Callable> (callable));

            detail::SlotIdentity id;
            id.object = object;
            i->remember (c, id);
            return i->makeConnection (c, i);
        }

        /** Connects a callable under an identity of its own choosing (an object and a member
        function it stands for), so disconnect (pmf, object) and disconnect (object) find it. */
        template <typename Callable>
        connection connect_identified (Callable&& callable, const detail::SlotIdentity& identity)
        {
            auto i = getImpl();
            std::scoped_lock sl (*i);
            auto c = i->groups[defaultGroup].connect (std::forward<Callable> (callable));
            i->remember (c, identity);
            return i->makeConnection (c, i);
        }

        /** Connects and hands back a scoped connection. */
        template <typename... Args>
        scoped_connection connect_scoped (Args&&... args)
        {
            return scoped_connection (connect (std::forward<Args> (args)...));
        }

        /** Disconnects every slot that is this member function of this object. Returns the count. */
        template <typename Pmf, typename Object>
        requires std::is_member_function_pointer_v<Pmf>
            std::size_t disconnect (Pmf pmf, Object* object)
        {
            const auto wanted = detail::SlotIdentity::of (object, pmf);
            return disconnectMatching ([&] (const detail::SlotIdentity& id) { return id.object == wanted.object && id.sameFunction (wanted); });
        }

        /** Disconnects every slot that was connected with this object. Returns the count. */
        template <typename Object>
        std::size_t disconnect (Object* object)
        {
            const void* wanted = object;
            return disconnectMatching ([wanted] (const detail::SlotIdentity& id) { return id.object == wanted; });
        }

        void disconnect_all()
        {
            if (auto i = currentImpl())
            {
                std::scoped_lock sl (*i);

                for (auto& group : i->groups)
                    group.second.clear();

                i->identities.clear();
            }
        }

        void block() noexcept { isBlocked = true; }
        void unblock() noexcept { isBlocked = false; }
        bool blocked() const noexcept { return isBlocked; }

        std::size_t slot_count()
        {
            if (auto i = currentImpl())
            {
                std::scoped_lock sl (*i);
                std::size_t count = 0;

                for (auto& group : i->groups)
                    count += group.second.size();

                return count;
            }

            return 0;
        }

    private:
        struct Impl : detail::SlotListLock
        {
            Lockable mutex;
            std::map<int, sigc::signal<void (T...)>> groups;
            std::vector<std::pair<sigc::connection, detail::SlotIdentity>> identities;

            void lock() override { mutex.lock(); }
            void unlock() override { mutex.unlock(); }

            void remember (sigc::connection c, const detail::SlotIdentity& id)
            {
                std::erase_if (identities, [] (auto& entry) { return ! entry.first.connected(); });
                identities.emplace_back (std::move (c), id);
            }

            static connection makeConnection (sigc::connection c, const std::shared_ptr<Impl>& self)
            {
                if constexpr (isLocking)
                    return connection (std::move (c), self);
                else
                    return connection (std::move (c), {});
            }
        };

        std::shared_ptr<Impl> currentImpl() const
        {
            std::scoped_lock sl (creationLock);
            return impl;
        }

        std::shared_ptr<Impl> getImpl()
        {
            std::scoped_lock sl (creationLock);

            if (impl == nullptr)
                impl = std::make_shared<Impl>();

            return impl;
        }

        template <typename Predicate>
        std::size_t disconnectMatching (Predicate&& matches)
        {
            auto i = currentImpl();

            if (i == nullptr)
                return 0;

            std::scoped_lock sl (*i);
            std::size_t count = 0;

            for (auto& [conn, id] : i->identities)
            {
                if (conn.connected() && matches (id))
                {
                    conn.disconnect();
                    ++count;
                }
            }

            std::erase_if (i->identities, [] (auto& entry) { return ! entry.first.connected(); });
            return count;
        }

        std::shared_ptr<Impl> impl;
        std::atomic<bool> isBlocked { false };
        mutable Lockable creationLock;
    };

    /** The thread-safe form. */
    template <typename... T>
    using signal = signal_base<std::recursive_mutex, T...>;

    /** The single-threaded form. */
    template <typename... T>
    using signal_st = signal_base<detail::null_mutex, T...>;

}   // namespace sigslot
