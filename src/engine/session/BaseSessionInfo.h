#pragma once

#include "engine/session/ConsoleGroups.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/InputGroups.h"
#include "engine/session/VideoConsoleMirror.h"
#include "engine/session/WirelessState.h"
#include "model/ConsoleStateRecords.h"
#include "model/ProcessingParams.h"
#include "core/FirmwareVersion.h"

#include <array>
#include <memory>

class CommsInputDevice;
class CommsTargeteable;

/** One device slot of the session: who the device is, whether a device occupies the slot,
    the model that talks to it, its two capture endpoints, and observable mirrors of the
    state of every device family. Pages bind to the mirrors, never to the model; the groups a
    slot's kind does not use keep their defaults.

    Records are built in place and never move or copy: pages and tiles keep pointers to
    them. Message thread only. */
struct BaseSessionInfo
{
    using UID = DeviceUID;

    BaseSessionInfo();
    /** Deletes the second input device, the first, then the model; then the members in
        reverse order. */
    ~BaseSessionInfo();

    /** Whether the slot is free: its key is exactly {-1, 0}. */
    bool isFree() const noexcept { return uid == noDeviceUID; }

    /** Deletes the current model, if any, then takes the new one. */
    void setDevice (std::unique_ptr<CommsTargeteable> newDevice);

    Property<juce::String> name;
    /** True once a device has been built into the slot. */
    Property<bool> connected { false };
    UID uid;
    juce::String serialNumber;
    /** 255.255.255 until the device's version has been read. */
    FirmwareVersion firmwareVersion { 0xff, 0xff, 0xff };

    // Input side of the USB microphones and the two-channel interface, per input channel.
    std::array<Property<HighPassFiltrable>, 2> highPassFilter;
    std::array<AphexFxProperties, 2> aphexFx;
    std::array<EndpointVolumeState, 2> endpointVolume;
    std::array<InputLevelPair, 2> inputLevel;
    DepthSparklePunchInfo depthSparklePunch;

    WirelessState wireless;
    Property<MicrophoneTypes::ChannelModeType> channelMode { {} };
    MicrophoneFlagGroups modelFlags;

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
