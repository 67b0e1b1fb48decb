// The walks over a record's one member list: copy, reset, bind, unbind and refer reach every listed
// member (array elements and a nested record's members included) and nothing else, a group
// the op takes whole is not entered, and the layout check notices a member left off every list.

#include "core/RecordMembers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace RecordWalkFixture
{
    struct Inner
    {
        Property<int> a { 1 };
        Property<int> b { 2 };

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.a, s.b); }
    };

    struct Sample
    {
        Sample() = default;
        Sample (const Sample&) = default;
        Sample& operator= (const Sample& other);

        int version = 3;
        Property<int> level { 5 };
        std::array<Property<int>, 2> sends { Property<int> (6), Property<int> (7) };
        Inner inner;
        Property<int> kept { 8 };

        template <typename Self>
        static auto walkedMembers (Self& s) { return std::tie (s.level, s.sends, s.inner); }

        template <typename Self>
        static auto membersOf (Self& s) { return std::tuple_cat (walkedMembers (s), std::tie (s.kept)); }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.version); }
    };

    Sample& Sample::operator= (const Sample& other)
    {
        RecordMembers::copy (*this, other);
        return *this;
    }

    /** Every property of the fixture, by hand, so the walks are checked against the record
        rather than against its own list. */
    struct Member
    {
        const char* name;
        std::function<Property<int>&(Sample&)> of;
    };

    const std::vector<Member> everyMember {
        { "level", [] (Sample& s) -> Property<int>& { return s.level; } },
        { "sends[0]", [] (Sample& s) -> Property<int>& { return s.sends[0]; } },
        { "sends[1]", [] (Sample& s) -> Property<int>& { return s.sends[1]; } },
        { "inner.a", [] (Sample& s) -> Property<int>& { return s.inner.a; } },
        { "inner.b", [] (Sample& s) -> Property<int>& { return s.inner.b; } },
        { "kept", [] (Sample& s) -> Property<int>& { return s.kept; } },
    };

    void setDistinctValues (Sample& s, int base)
    {
        int n = base;
        for (const auto& m : everyMember)
            m.of (s).set (++n);
    }

    // The layout check: complete lists pass, a member on no list fails, a plain field too.
    struct Forgetful
    {
        Property<int> listed;
        Property<int> forgotten;

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.listed); }
    };

    struct ForgotItsVersion
    {
        int version = 1;
        Property<int> listed;

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.listed); }
    };

    struct Polymorphic
    {
        virtual ~Polymorphic() = default;
        Property<int> x;

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.x); }
    };

    struct DerivedRecord : public Polymorphic
    {
        Property<int> y;

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.y); }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (static_cast<Polymorphic&> (s)); }
    };

    static_assert (RecordMembers::listsEveryMember<Sample>());
    static_assert (RecordMembers::listsEveryMember<Inner>());
    static_assert (! RecordMembers::listsEveryMember<Forgetful>());
    static_assert (! RecordMembers::listsEveryMember<ForgotItsVersion>());
    static_assert (RecordMembers::listsEveryMember<Polymorphic>());
    static_assert (RecordMembers::listsEveryMember<DerivedRecord>());

    /** Takes the nested record whole, and every property through Unbind. */
    struct TakesInnerWhole : RecordMembers::Unbind
    {
        using RecordMembers::Unbind::operator();
        void operator() (Inner&, Inner&) { ++wholeGroups; }
        int wholeGroups = 0;
    };

    /** Takes properties only, so the walk enters arrays and nested records. */
    struct CountsProperties
    {
        template <typename T>
        void operator() (Property<T>&, Property<T>&) { ++properties; }
        int properties = 0;
    };

    /** The one-record form: notes each property's value as it is reached. */
    struct NotesValues
    {
        void operator() (Property<int>& p) { values.push_back (p.get()); }
        std::vector<int> values;
    };

    TEST (RecordMemberWalks, CopyStoresEveryListedMemberOnceAndOnlyWhereItDiffers)
    {
        Sample source, target;
        setDistinctValues (source, 100);
        source.sends[1].set (target.sends[1].get());   // one member already equal
        source.version = 9;

        std::vector<std::string> changed;
        for (const auto& m : everyMember)
            m.of (target).changed.connect ([&changed, name = m.name] (int) { changed.push_back (name); });

        target = source;

        for (const auto& m : everyMember)
            EXPECT_EQ (m.of (target).get(), m.of (source).get()) << m.name;

        EXPECT_EQ (changed, (std::vector<std::string> { "level", "sends[0]", "inner.a", "inner.b", "kept" }));
        EXPECT_EQ (target.version, 3) << "a member on no walked list is not copied";
    }

    TEST (RecordMemberWalks, ResetSetsBackTheChosenGroupOnly)
    {
        Sample s;
        setDistinctValues (s, 100);

        RecordMembers::resetToDefaults (s, [] (auto& r) { return Sample::walkedMembers (r); });
        EXPECT_EQ (s.level.get(), 5);
        EXPECT_EQ (s.sends[0].get(), 6);
        EXPECT_EQ (s.sends[1].get(), 7);
        EXPECT_EQ (s.inner.a.get(), 1);
        EXPECT_EQ (s.inner.b.get(), 2);
        EXPECT_EQ (s.kept.get(), 106);

        RecordMembers::resetToDefaults (s);
        EXPECT_EQ (s.kept.get(), 8);
    }

    TEST (RecordMemberWalks, BindJoinsEveryMemberBothWaysAndUnbindLeavesBothSidesSilent)
    {
        Sample source, target;
        setDistinctValues (source, 100);

        std::vector<size_t> baseline;
        for (const auto& m : everyMember)
            baseline.push_back (m.of (source).changed.slot_count() + m.of (target).changed.slot_count());

        RecordMembers::Connections list;
        RecordMembers::bind (source, target, &list);
        EXPECT_EQ (list.size(), 2 * everyMember.size());

        for (const auto& m : everyMember)
        {
            SCOPED_TRACE (m.name);
            EXPECT_EQ (m.of (target).get(), m.of (source).get()) << "the target takes the source's value";

            m.of (source).set (500);
            EXPECT_EQ (m.of (target).get(), 500);
            m.of (target).set (600);
            EXPECT_EQ (m.of (source).get(), 600);
        }

        list.clear();   // the list owns the connections it was given
        RecordMembers::bind (source, target);
        RecordMembers::unbind (source, target);

        for (size_t i = 0; i < everyMember.size(); ++i)
        {
            const auto& m = everyMember[i];
            SCOPED_TRACE (m.name);
            EXPECT_EQ (m.of (source).changed.slot_count() + m.of (target).changed.slot_count(), baseline[i]);

            int heard = 0;
            sigslot::scoped_connection a = m.of (source).changed.connect ([&heard] (int) { ++heard; });
            sigslot::scoped_connection b = m.of (target).changed.connect ([&heard] (int) { ++heard; });
            m.of (source).set (700);
            m.of (target).set (800);
            EXPECT_EQ (heard, 2) << "each side hears only its own change";
            EXPECT_EQ (m.of (source).get(), 700);
        }
    }

    TEST (RecordMemberWalks, AGroupTheOpTakesWholeIsNotEntered)
    {
        Sample a, b;
        TakesInnerWhole whole;
        RecordMembers::walk (a, b, whole);
        EXPECT_EQ (whole.wholeGroups, 1);

        CountsProperties each;
        RecordMembers::walk (a, b, each);
        EXPECT_EQ (each.properties, (int) everyMember.size());
    }

    TEST (RecordMemberWalks, VisitReachesEveryListedPropertyOnceInListOrder)
    {
        Sample s;
        setDistinctValues (s, 100);

        NotesValues notes;
        RecordMembers::visit (s, notes);

        std::vector<int> expected;
        for (const auto& m : everyMember)
            expected.push_back (m.of (s).get());

        EXPECT_EQ (notes.values, expected);
    }

    TEST (RecordMemberWalks, ReferReachesEveryListedPropertyAndStopReferringLetsEachGo)
    {
        Sample home, name;
        setDistinctValues (home, 100);
        setDistinctValues (name, 500);
        RecordMembers::refer (home, name);

        for (const auto& m : everyMember)
        {
            SCOPED_TRACE (m.name);
            EXPECT_TRUE (m.of (name).isReferring());
            m.of (home).set (m.of (home).get() + 1000);
            EXPECT_EQ (m.of (name).get(), m.of (home).get());
        }

        RecordMembers::stopReferring (name);

        for (const auto& m : everyMember)
        {
            SCOPED_TRACE (m.name);
            EXPECT_FALSE (m.of (name).isReferring());
            const int shown = m.of (home).get();
            m.of (home).set (1);
            EXPECT_EQ (m.of (name).get(), shown);
        }
    }
}
