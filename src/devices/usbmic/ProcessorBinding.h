#pragma once

#include "core/RecordMembers.h"
#include "devices/usbmic/AphexFx.h"
#include "model/ProcessingParams.h"
#include "transport/hid/HidRequestThread.h"

#include <map>
#include <vector>

/** Joins a model's processing group to its processor link, which lives on the model's
    request thread: the link reads and writes the microphone there, and the message thread
    never waits for it.

    A change of a block on the message thread is handed to the link on the request thread,
    where its writer sends what differs (a block changed again before it went out is sent
    once, with its latest value). What the link stores from the microphone comes back to the
    group on the message thread, unless a later change of the group has not reached the link
    yet. The link takes the group's values first.

    The owner stops the request thread before the bridge goes. */
class ProcessorLinkBridge
{
public:
    ProcessorLinkBridge (AphexFxProperties& group, AphexFx& processorLink, HidRequestThread& requestThread)
        : link (processorLink), requests (requestThread)
    {
        RecordMembers::forEachPair (AphexFxProperties::membersOf (group), AphexFx::parametersOf (link),
                                    [this] (auto& groupBlock, auto& linkBlock) { join (groupBlock, linkBlock); });
    }

    /** Hands the device over to the link (it re-attaches, even to the same id), on the
        request thread. */
    void attach (int deviceId)
    {
        requests.post ([this, deviceId] { link.deviceId.forceSet (deviceId); });
    }

    ProcessorLinkBridge (const ProcessorLinkBridge&) = delete;
    ProcessorLinkBridge& operator= (const ProcessorLinkBridge&) = delete;

private:
    template <typename T>
    void join (Property<T>& groupBlock, Property<T>& linkBlock)
    {
        linkBlock.set (groupBlock.get());
        auto& state = blocks[&groupBlock];

        connections.push_back (groupBlock.changed.connect ([this, &state, &linkBlock] (const T& v) {
            if (applyingFromLink)
                return;

            requests.post (
                [this, &state, &linkBlock, v, change = ++state.sent] {
                    {
                        const juce::ScopedValueSetter<bool> svs (applyingFromGroup, true);
                        linkBlock.set (v);
                    }

                    requests.answer ([&state, change] { state.applied = change; });
                },
                &linkBlock);
        }));

        connections.push_back (linkBlock.changed.connect ([this, &state, &groupBlock] (const T& v) {
            if (applyingFromGroup)
                return;

            requests.answer ([this, &state, &groupBlock, v] {
                // What the link stored before the group's latest change reached it is out
                // of date: the change has gone to the microphone since.
                if (state.applied != state.sent)
                    return;

                const juce::ScopedValueSetter<bool> svs (applyingFromLink, true);
                groupBlock.set (v);
            });
        }));
    }

    struct BlockState
    {
        // Message thread: the group's changes handed to the link, and the last one it took.
        int sent = 0, applied = 0;
    };

    AphexFx& link;
    HidRequestThread& requests;
    // Each is read and written on one thread only: the request thread, the message thread.
    bool applyingFromGroup = false;
    bool applyingFromLink = false;
    std::map<const void*, BlockState> blocks;
    std::vector<sigslot::scoped_connection> connections;
};
