#pragma once

#include "core/Property_Base.h"

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

/** The walks over a record's one member list: copy, reset to defaults, bind and unbind,
    refer and stop referring, hand an object's members over to a record and take them back.

    A record lists its members once, beside its declaration, as a static function template
    that returns references to them (so the same list serves a record and a const record):

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.name, s.level, s.sends); }

    A member may be a property, a std::array of members, or a record with a list of its own,
    which the walks enter. A record whose walks treat parts differently (a change hold taken
    around some members, a reset that keeps some) splits its list into named groups and joins
    them with std::tuple_cat in membersOf, so every walk still names only groups of the one
    list. Members no walk touches (events, holds, version fields, base classes) go in
    `eventsOf` or `otherMembersOf`, and `listsEveryMember` checks that the lists account for
    the whole record: a member added to the record and to no list makes the check fail. */
namespace RecordMembers
{
    /** A record with a member list. */
    template <typename Record>
    concept Listed = requires (Record& r)
    {
        Record::membersOf (r);
    };

    /** A record's base as const as the record itself, for a membersOf that lists the bases
        a record derives from (each a listed record): std::tie (baseOf<Base> (s), s.name). */
    template <typename Base, typename Self>
    auto& baseOf (Self& s) noexcept
    {
        if constexpr (std::is_const_v<Self>)
            return static_cast<const Base&> (s);
        else
            return static_cast<Base&> (s);
    }

    /** Calls fn (a, b) for each pair of members of two lists, in list order. */
    template <typename... A, typename... B, typename Fn>
    void forEachPair (std::tuple<A&...> a, std::tuple<B&...> b, Fn&& fn)
    {
        static_assert (sizeof...(A) == sizeof...(B), "the two member lists differ in length");

        [&]<size_t... I> (std::index_sequence<I...>)
        {
            (fn (std::get<I> (a), std::get<I> (b)), ...);
        }
        (std::index_sequence_for<A...>());
    }

    /** Calls fn (m) for each member of a list, in list order. */
    template <typename... M, typename Fn>
    void forEach (std::tuple<M&...> members, Fn&& fn)
    {
        std::apply ([&fn] (auto&... m) { (fn (m), ...); }, members);
    }

    /** Each member takes the other list's member through its own assignment: a property
        through its comparing set (only a real change notifies), an array element by element,
        a nested record through its own operator= (its holds included). */
    template <typename... To, typename... From>
    void copy (std::tuple<To&...> to, std::tuple<From&...> from)
    {
        forEachPair (to, from, [] (auto& t, const auto& f) { t = f; });
    }

    /** Every listed member of `to` takes the value of the same member of `from`. */
    template <Listed Record>
    void copy (Record& to, const Record& from)
    {
        copy (Record::membersOf (to), Record::membersOf (from));
    }

    /** Assigns a newly built record, so every member its assignment copies goes back to its
        initial value, each only where it differs (a record with holds announces them). */
    template <typename Record>
    void resetToDefaults (Record& record)
    {
        const Record defaults;
        record = defaults;
    }

    /** Only the members `list` picks (a function of a record giving one of its member groups)
        take the initial values of a newly built record. */
    template <typename Record, typename List>
    void resetToDefaults (Record& record, List&& list)
    {
        const Record defaults;
        copy (list (record), list (defaults));
    }

    namespace detail
    {
        template <typename T>
        inline constexpr bool isStdArray = false;

        template <typename T, size_t N>
        inline constexpr bool isStdArray<std::array<T, N>> = true;
    }

    /** Calls op (a, b) for every pair of members of two records of the same shape. A pair op
        takes whole (a property, or a group the op knows how to treat) goes to op; otherwise
        arrays are walked element by element in index order and listed records member by
        member in list order. */
    template <typename A, typename B, typename Op>
    void walk (A& a, B& b, Op&& op)
    {
        if constexpr (std::is_invocable_v<Op&, A&, B&>)
        {
            op (a, b);
        }
        else if constexpr (detail::isStdArray<std::remove_const_t<A>>)
        {
            static_assert (std::tuple_size_v<std::remove_const_t<A>> == std::tuple_size_v<std::remove_const_t<B>>);

            for (size_t i = 0; i < a.size(); ++i)
                walk (a[i], b[i], op);
        }
        else
        {
            static_assert (Listed<A>, "a member the walk can neither hand to its op nor enter");
            forEachPair (A::membersOf (a), B::membersOf (b), [&op] (auto& x, auto& y) { walk (x, y, op); });
        }
    }

    /** Calls op (m) for every member of one record, as walk does for pairs: a member op takes
        whole goes to op; otherwise arrays are entered element by element in index order and
        listed records member by member in list order. */
    template <typename R, typename Op>
    void visit (R& r, Op&& op)
    {
        if constexpr (std::is_invocable_v<Op&, R&>)
        {
            op (r);
        }
        else if constexpr (detail::isStdArray<std::remove_const_t<R>>)
        {
            for (auto& element : r)
                visit (element, op);
        }
        else
        {
            static_assert (Listed<R>, "a member the visit can neither hand to its op nor enter");
            forEach (R::membersOf (r), [&op] (auto& m) { visit (m, op); });
        }
    }

    /** walk for each pair of two member lists, in list order: a group's chosen members, or
        the lists of two records of different types. */
    template <typename... A, typename... B, typename Op>
    void walkPairs (std::tuple<A&...> a, std::tuple<B&...> b, Op&& op)
    {
        forEachPair (a, b, [&op] (auto& x, auto& y) { walk (x, y, op); });
    }

    using Connections = std::vector<sigslot::scoped_connection>;

    /** Joins each pair both ways (bindProperties, the source's value wins); with a list, every
        connection goes into it. Derive from it to add the groups a record holds. */
    struct Bind
    {
        Connections* list = nullptr;

        template <typename L, typename T>
        void operator() (Property_Base<L, T>& source, Property_Base<L, T>& target) const
        {
            bindProperties (source, target, list);
        }
    };

    /** Undoes Bind pair by pair (unbindProperties); nothing is emitted. */
    struct Unbind
    {
        template <typename L, typename T>
        void operator() (Property_Base<L, T>& source, Property_Base<L, T>& target) const
        {
            unbindProperties (source, target);
        }
    };

    /** Joins every listed member of the source with the same member of the target. */
    template <Listed Record>
    void bind (Record& source, Record& target, Connections* list = nullptr)
    {
        walk (source, target, Bind { list });
    }

    /** Cuts what bind joined, member by member. */
    template <Listed Record>
    void unbind (Record& source, Record& target)
    {
        walk (source, target, Unbind {});
    }

    /** Makes each member of the second record another name for the same member of the first
        (referTo): the second holds no value of its own until stopReferring. */
    struct Refer
    {
        template <typename L, typename T>
        void operator() (Property_Base<L, T>& home, Property_Base<L, T>& name) const
        {
            name.referTo (home);
        }
    };

    struct StopReferring
    {
        template <typename L, typename T>
        void operator() (Property_Base<L, T>& name) const
        {
            name.stopReferring();
        }
    };

    /** Places an object's members on a record's, pair by pair (the object's member, the
        record's): the record's member takes the object's value through its set (so a value
        the object held before reaches the record's listeners), then the object's member
        refers to it. From then on the record holds the one value and the object's member is
        a second name for it. */
    struct HandOver
    {
        template <typename L, typename T>
        void operator() (Property_Base<L, T>& name, Property_Base<L, T>& home) const
        {
            home.set (name.get());
            name.referTo (home);
        }
    };

    /** Undoes HandOver and only that: the object's member stops referring and keeps the
        value the record holds; the record keeps its values and every other listener. */
    struct TakeBack
    {
        template <typename L, typename T>
        void operator() (Property_Base<L, T>& name, Property_Base<L, T>&) const
        {
            name.stopReferring();
        }
    };

    /** Every listed member of `name` refers to the same member of `home`. */
    template <Listed Record>
    void refer (Record& home, Record& name)
    {
        walk (home, name, Refer {});
    }

    /** refer for two member lists, pair by pair. */
    template <typename... H, typename... N>
    void refer (std::tuple<H&...> home, std::tuple<N&...> name)
    {
        walkPairs (home, name, Refer {});
    }

    /** Every member of the record that refers to another takes back a value of its own. */
    template <typename Record>
    void stopReferring (Record& record)
    {
        visit (record, StopReferring {});
    }

    /** bind for two member lists, pair by pair. */
    template <typename... S, typename... T>
    void bind (std::tuple<S&...> source, std::tuple<T&...> target, Connections* list = nullptr)
    {
        walkPairs (source, target, Bind { list });
    }

    /** unbind for two member lists, pair by pair. */
    template <typename... S, typename... T>
    void unbind (std::tuple<S&...> source, std::tuple<T&...> target)
    {
        walkPairs (source, target, Unbind {});
    }

    //==============================================================================
    namespace detail
    {
        constexpr size_t roundedUp (size_t n, size_t step) { return (n + step - 1) / step * step; }

        template <typename Record, typename List>
        struct Footprint;

        template <typename Record, typename... M>
        struct Footprint<Record, std::tuple<M&...>>
        {
            static constexpr size_t bytes = (roundedUp (sizeof (M), alignof (Record)) + ... + size_t (0));

            // A polymorphic base listed here brings the record's vtable pointer with it.
            static constexpr bool bringsVtable = ((std::is_base_of_v<std::remove_const_t<M>, Record> && std::is_polymorphic_v<M>)
                                                  || ...);
        };

        template <typename Record, typename List>
        constexpr void addUp (size_t& bytes, bool& vtable)
        {
            bytes += Footprint<Record, List>::bytes;
            vtable = vtable || Footprint<Record, List>::bringsVtable;
        }
    }

    /** Whether membersOf, with eventsOf and otherMembersOf where the record has them, accounts
        for every byte of the record. Each member is counted rounded up to the record's
        alignment, which is exact for records made of properties, arrays and records of them,
        pointers and lone plain fields; two small plain fields side by side would make it
        report a gap that is not there. Use it in a static_assert after the record. */
    template <typename Record>
    constexpr bool listsEveryMember()
    {
        size_t bytes = 0;
        bool vtable = false;

        detail::addUp<Record, decltype (Record::membersOf (std::declval<Record&>()))> (bytes, vtable);

        if constexpr (requires (Record & r) { Record::eventsOf (r); })
            detail::addUp<Record, decltype (Record::eventsOf (std::declval<Record&>()))> (bytes, vtable);

        if constexpr (requires (Record & r) { Record::otherMembersOf (r); })
            detail::addUp<Record, decltype (Record::otherMembersOf (std::declval<Record&>()))> (bytes, vtable);

        if (std::is_polymorphic_v<Record> && ! vtable)
            bytes += sizeof (void*);

        return bytes == sizeof (Record);
    }
}
