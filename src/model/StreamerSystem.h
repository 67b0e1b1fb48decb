#pragma once

#include "core/RecordMembers.h"
#include "model/ConsoleTypes.h"
#include "model/WirelessTypes.h"

#include <tuple>

/** The streamer console's own system values, held once: the streamer model works on the
    record it is built on (its slot's, which the pages read and write, or its own when it is
    built without one), so a page and the model see the very same properties. */
struct StreamerSystem
{
    StreamerSystem() = default;

    Property<bool> presenterMode { false };
    Property<VlSyncTypes::MiscSystem::PresenterSoftwareType> presenterSoftware { VlSyncTypes::MiscSystem::PresenterSoftwareType {} };
    Property<bool> emergencyMute { false };
    /** The transmitter's type while it is connected, else none. The console's report alone:
        the model never sends it, so what a page writes here stays on this side. */
    Property<WirelessMicrophoneType> connectedMicrophoneType { wirelessMicrophoneNone };
    Property<WirelessDeviceTypes::TrelvoMode> transmitterTrelvo { WirelessDeviceTypes::gainAssistManualFirst };
    Property<bool> transmitterPad { false };

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.presenterMode, s.presenterSoftware, s.emergencyMute, s.connectedMicrophoneType, s.transmitterTrelvo, s.transmitterPad);
    }

    StreamerSystem (const StreamerSystem&) = delete;
    StreamerSystem& operator= (const StreamerSystem&) = delete;
};

static_assert (RecordMembers::listsEveryMember<StreamerSystem>());
