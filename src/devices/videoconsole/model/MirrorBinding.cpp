// The links between two records of the video console model of the same shape (a scene and
// the page's copy of it, …), and what the console's model does when its console leaves it.
// Binding and unbinding walk the same members in the same order, each record's member list and
// its event groups (RecordMembers, MemberRecords.h), so the two can never disagree on what is
// linked: Link makes each link, Cut undoes it; ReferLink makes a whole model another name for
// a console's (a window's current console). Source is the one the console writes, target the
// other.

#include "devices/videoconsole/model/QuenlorInfo.h"

#include <memory>
#include <vector>

// The helpers sit in the records' own namespace, which they walk.
namespace QuenlorTypes
{
    namespace
    {
        using ConnectionList = std::vector<sigslot::scoped_connection>;

        template <typename Record, typename Op>
        void visit (Record& s, Record& t, Op& op);

        template <typename Op>
        void visit (ButtonState& s, ButtonState& t, Op& op);

        template <typename Op>
        void visit (AudioSource& s, AudioSource& t, Op& op);

        struct Link : RecordMembers::Bind
        {
            using RecordMembers::Bind::operator();

            template <RecordMembers::Listed Record>
            void operator() (Record& source, Record& target) { visit (source, target, *this); }

            // A command made on the mirror reaches the console.
            template <typename L, typename... A>
            void targetToSource (ModelEventBase<L, A...>& source, ModelEventBase<L, A...>& target)
            {
                keep (target.connect ([&source] (const A&... a) { source (a...); }));
            }

            // A notice from the console reaches the mirror's listeners.
            template <typename L, typename... A>
            void sourceToTarget (ModelEventBase<L, A...>& source, ModelEventBase<L, A...>& target)
            {
                keep (source.connect ([&target] (const A&... a) { target (a...); }));
            }

            // A command of the mirror that reaches the console after every other slot.
            template <typename... A>
            void lastGroup (ModelEvent<A...>& source, ModelEvent<A...>& target)
            {
                keep (target.connect_in_group (sigslot::lastGroup, [&source] (const A&... a) { source (a...); }));
            }

            void keep (sigslot::connection c)
            {
                if (list != nullptr)
                    list->emplace_back (std::move (c));
            }
        };

        /** A link whose target refers to the source instead of copying it: the target
            holds no value of its own, and its events are relayed as Link relays them. */
        struct ReferLink : Link
        {
            static constexpr bool keepsValues = true;

            template <typename L, typename T>
            void operator() (Property_Base<L, T>& home, Property_Base<L, T>& name) const
            {
                name.referTo (home);
            }

            template <RecordMembers::Listed Record>
            void operator() (Record& source, Record& target) { visit (source, target, *this); }
        };

        /** Undoes ReferLink's references on a record (source and target the same); the
            relays are the caller's to drop. */
        struct EndReferences
        {
            static constexpr bool keepsValues = true;

            template <typename L, typename T>
            void operator() (Property_Base<L, T>&, Property_Base<L, T>& name) const
            {
                name.stopReferring();
            }

            template <RecordMembers::Listed Record>
            void operator() (Record& source, Record& target) { visit (source, target, *this); }

            template <typename E>
            void targetToSource (E&, E&) {}

            template <typename E>
            void sourceToTarget (E&, E&) {}

            template <typename E>
            void lastGroup (E&, E&) {}
        };

        /** What cutting a link and a console's leaving share: each listed record is entered,
            and every slot of the target's commands goes (the pages' included). */
        template <typename Self>
        struct CutsCommands
        {
            template <RecordMembers::Listed Record>
            void operator() (Record& source, Record& target) { visit (source, target, static_cast<Self&> (*this)); }

            template <typename L, typename... A>
            void targetToSource (ModelEventBase<L, A...>&, ModelEventBase<L, A...>& target)
            {
                target.disconnect_all();
            }
        };

        struct Cut : RecordMembers::Unbind, CutsCommands<Cut>
        {
            using RecordMembers::Unbind::operator();
            using CutsCommands<Cut>::operator();

            template <typename L, typename... A>
            void sourceToTarget (ModelEventBase<L, A...>& source, ModelEventBase<L, A...>&)
            {
                source.disconnect_all();
            }

            template <typename... A>
            void lastGroup (ModelEvent<A...>&, ModelEvent<A...>& target)
            {
                target.disconnect_group (sigslot::lastGroup);
            }
        };

        //==============================================================================
        /** A record's members in the order of its list (the op enters each listed record
            through visit), then its events, group by group. */
        template <typename Record, typename Op>
        void visitMembers (Record& s, Record& t, Op& op)
        {
            RecordMembers::walkPairs (Record::membersOf (s), Record::membersOf (t), op);

            if constexpr (requires { Record::commandsOf (s); })
                RecordMembers::forEachPair (Record::commandsOf (s), Record::commandsOf (t), [&op] (auto& a, auto& b) { op.targetToSource (a, b); });

            if constexpr (requires { Record::noticesOf (s); })
                RecordMembers::forEachPair (Record::noticesOf (s), Record::noticesOf (t), [&op] (auto& a, auto& b) { op.sourceToTarget (a, b); });

            if constexpr (requires { Record::lastCommandsOf (s); })
                RecordMembers::forEachPair (Record::lastCommandsOf (s), Record::lastCommandsOf (t), [&op] (auto& a, auto& b) { op.lastGroup (a, b); });
        }

        template <typename Record, typename Op>
        void visit (Record& s, Record& t, Op& op)
        {
            visitMembers (s, t, op);
        }

        /** A mirror's button lights start from their defaults whenever it is linked or cut:
            one console's lights never show for another. */
        template <typename Op>
        void visit (ButtonState& s, ButtonState& t, Op& op)
        {
            // A record that refers shows its home's lights: writing defaults would reach them.
            if constexpr (! requires { Op::keepsValues; })
                t = ButtonState();

            visitMembers (s, t, op);
        }

        /** The input part has a list of its own, linked before the source's own members. */
        template <typename Op>
        void visit (AudioSource& s, AudioSource& t, Op& op)
        {
            using Input = AudioInputSource<14>;
            visit (RecordMembers::baseOf<Input> (s), RecordMembers::baseOf<Input> (t), op);
            visitMembers (s, t, op);
        }

        /** What the console's leaving cuts on its model (source and target the same): the
            pages' slots of the commands go, the notices' and the last-group ones' stay. */
        struct Release : CutsCommands<Release>
        {
            using CutsCommands<Release>::operator();

            template <typename L, typename T>
            void operator() (Property_Base<L, T>&, Property_Base<L, T>&) const {}

            template <typename L, typename... A>
            void sourceToTarget (ModelEventBase<L, A...>&, ModelEventBase<L, A...>&) {}

            template <typename... A>
            void lastGroup (ModelEvent<A...>&, ModelEvent<A...>&) {}
        };

        template <typename Record>
        void bindRecord (Record& source, Record& target, ConnectionList* list)
        {
            Link op { { list } };
            visit (source, target, op);
        }

        template <typename Record>
        void unbindRecord (Record& source, Record& target)
        {
            Cut op;
            visit (source, target, op);
        }
    }
    void SceneInfo::bindTo (SceneInfo& target, ConnectionList* list) { bindRecord (*this, target, list); }
    void SceneInfo::unbindFrom (SceneInfo& target) { unbindRecord (*this, target); }
    void VideoInput::bindTo (VideoInput& target, ConnectionList* list) { bindRecord (*this, target, list); }
    void VideoInput::unbindFrom (VideoInput& target) { unbindRecord (*this, target); }
    void MediaFileInfo::bindTo (MediaFileInfo& target, ConnectionList* list) { bindRecord (*this, target, list); }
    void MediaFileInfo::unbindFrom (MediaFileInfo& target) { unbindRecord (*this, target); }
    void OverlayInfo::bindTo (OverlayInfo& target, ConnectionList* list) { bindRecord (*this, target, list); }
    void OverlayInfo::unbindFrom (OverlayInfo& target) { unbindRecord (*this, target); }
    void NDISourceInfo::bindTo (NDISourceInfo& target, ConnectionList* list) { bindRecord (*this, target, list); }
    void NDISourceInfo::unbindFrom (NDISourceInfo& target) { unbindRecord (*this, target); }
    void InputList::bindTo (InputList& target) { bindRecord (*this, target, nullptr); }
    void InputList::unbindFrom (InputList& target) { unbindRecord (*this, target); }
}

void QuenlorInfo::resetConsoleState()
{
    // Several thousand properties: the defaults are built on the heap.
    const auto defaults = std::make_unique<const QuenlorInfo>();
    RecordMembers::copy (membersOf (*this), membersOf (*defaults));
    RecordMembers::copy (consoleOwnMembersOf (*this), consoleOwnMembersOf (*defaults));
}

void QuenlorInfo::referTo (QuenlorInfo& home, std::vector<sigslot::scoped_connection>& relays)
{
    relays.clear();
    QuenlorTypes::ReferLink op { { { &relays } } };
    QuenlorTypes::visit (home, *this, op);
    RecordMembers::walkPairs (consoleOwnMembersOf (home), consoleOwnMembersOf (*this), op);
    selectedItem.referTo (home.selectedItem);
}

void QuenlorInfo::stopReferring()
{
    QuenlorTypes::EndReferences op;
    QuenlorTypes::visit (*this, *this, op);
    RecordMembers::walkPairs (consoleOwnMembersOf (*this), consoleOwnMembersOf (*this), op);
    selectedItem.stopReferring();
}

void QuenlorInfo::releaseConsole()
{
    // The pages still bound to the model hear it go back to a new model's values before their
    // command slots are cut: nothing of the console that left shows.
    resetConsoleState();
    QuenlorTypes::Release op;
    QuenlorTypes::visit (*this, *this, op);
}
