#pragma once

#include "core/RecordMembers.h"
#include "devices/usbmic/AphexFx.h"
#include "model/ProcessingParams.h"
#include "transport/hid/HidRequestThread.h"

#include <vector>

/** Joins a model's processing group to its processor link, which lives on the model's
    request thread: the link reads and writes the microphone there, and the message thread
    never waits for it.

    A change of a block on the message thread is handed to the link on the request thread,
    where its writer sends what differs (a block changed again before it went out is sent
    once, with its latest value). What the link stores from the microphone comes back to the
    group on the message thread. The link takes the group's values first.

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

        connections.push_back (groupBlock.changed.connect ([this, &linkBlock] (const T& v) {
            if (applyingFromLink)
                return;

            requests.post (
                [this, &linkBlock, v] {
                    const juce::ScopedValueSetter<bool> svs (applyingFromGroup, true);
                    linkBlock.set (v);
                },
                &linkBlock);
        }));

        connections.push_back (linkBlock.changed.connect ([this, &groupBlock] (const T& v) {
            if (applyingFromGroup)
                return;

            requests.answer ([this, &groupBlock, v] {
                const juce::ScopedValueSetter<bool> svs (applyingFromLink, true);
                groupBlock.set (v);
            });
        }));
    }

    AphexFx& link;
    HidRequestThread& requests;
    // Each is read and written on one thread only: the request thread, the message thread.
    bool applyingFromGroup = false;
    bool applyingFromLink = false;
    std::vector<sigslot::scoped_connection> connections;
};
