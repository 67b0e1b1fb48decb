#pragma once

#include "engine/session/ConsoleGroups.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/MicrophoneRecord.h"
#include "engine/session/SlotIdentity.h"
#include "engine/session/VideoConsoleMirror.h"
#include "engine/session/WirelessState.h"

#include <array>
#include <memory>

class CommsInputDevice;
class CommsTargeteable;

/** One device slot of the session: who the device is (its identity, the base), the model
    that talks to it, its two capture endpoints, and one observable record per device family:
    the microphones' (`microphone`), the wireless units' (`wireless`), the consoles' (`console`,
    `mixer`, `streamer`) and the video console's (`video`). Pages bind to their family's record
    through their family's handle, never to the model nor to the slot whole; the records a
    slot's kind does not use keep their defaults. The session and the binding code hold it
    whole.

    Records are built in place and never move or copy: pages and tiles keep pointers to
    them. Message thread only. */
struct BaseSessionInfo : public SlotIdentity
{
    BaseSessionInfo();
    /** Deletes the second input device, the first, then the model; then the members in
        reverse order. */
    ~BaseSessionInfo();

    /** Deletes the current model, if any, then takes the new one. */
    void setDevice (std::unique_ptr<CommsTargeteable> newDevice);

    MicrophoneRecord microphone;
    WirelessState wireless;

    ConsoleState console;
    /** The identifying path of a storage-volume entry (kind 4). */
    Property<juce::String> volumePath;
    /** The consoles' mixers: the model of a console placed in the slot works on the one of
        its family, and is deleted before them. */
    ConsoleMixerMirror mixer;
    StreamerMixerMirror streamer;
    VideoConsoleMirror video;

    /** The model built for the slot's device; null in a free slot and for kinds without one. */
    std::unique_ptr<CommsTargeteable> device;
    /** The device's two capture endpoints, the second used by the two-channel interface only.
        The session gives every slot both; the process-wide default records have none. */
    std::array<std::unique_ptr<CommsInputDevice>, 2> inputDevices;

    BaseSessionInfo (const BaseSessionInfo&) = delete;
    BaseSessionInfo& operator= (const BaseSessionInfo&) = delete;
    BaseSessionInfo (BaseSessionInfo&&) = delete;
    BaseSessionInfo& operator= (BaseSessionInfo&&) = delete;
};
