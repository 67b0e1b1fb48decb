#include "engine/session/CurrentMicrophone.h"

#include "engine/session/BaseSessionInfo.h"
#include "engine/session/CurrentSlotRecordWalks.h"

auto MicrophoneSlotPart::membersOf (BaseSessionInfo& slot)
{
    return std::tie (slot.highPassFilter, slot.aphexFx, slot.endpointVolume, slot.inputLevel, slot.depthSparklePunch, slot.channelMode,
                     slot.modelFlags);
}

template class CurrentSlotRecord<MicrophoneSlotPart>;
