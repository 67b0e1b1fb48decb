#include "engine/session/InputGroups.h"

#include "devices/endpoints/CommsInputDevice.h"

void bindEndpointVolume (EndpointVolumeState& record, CommsInputDevice& device)
{
    bindProperties (device.levelDb, record.level);
    bindProperties (device.minLevelDb, record.minimum);
    bindProperties (device.maxLevelDb, record.maximum);
    bindProperties (device.levelStepDb, record.step);
    bindProperties (device.volumeAvailable, record.available);
}

void unbindEndpointVolume (EndpointVolumeState& record, CommsInputDevice& device)
{
    unbindProperties (device.levelDb, record.level);
    unbindProperties (device.minLevelDb, record.minimum);
    unbindProperties (device.maxLevelDb, record.maximum);
    unbindProperties (device.levelStepDb, record.step);
    unbindProperties (device.volumeAvailable, record.available);
}
