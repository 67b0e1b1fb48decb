#include "engine/session/InputGroups.h"

#include "core/RecordMembers.h"
#include "devices/endpoints/CommsInputDevice.h"

namespace
{
    // The pair list is written once and walked by both directions. A pair is (device, record).
    template <typename Op>
    void pairEndpointVolume (EndpointVolumeState& record, CommsInputDevice& device, const Op& op)
    {
        op (device.levelDb, record.level);
        op (device.minLevelDb, record.minimum);
        op (device.maxLevelDb, record.maximum);
        op (device.levelStepDb, record.step);
        op (device.volumeAvailable, record.available);
    }
}

void bindEndpointVolume (EndpointVolumeState& record, CommsInputDevice& device) { pairEndpointVolume (record, device, RecordMembers::Bind {}); }
void unbindEndpointVolume (EndpointVolumeState& record, CommsInputDevice& device) { pairEndpointVolume (record, device, RecordMembers::Unbind {}); }
