#include "engine/session/BaseSessionInfo.h"

#include "devices/CommsTargeteable.h"
#include "devices/endpoints/CommsInputDevice.h"

BaseSessionInfo::BaseSessionInfo() = default;

BaseSessionInfo::~BaseSessionInfo()
{
    inputDevices[1].reset();
    inputDevices[0].reset();
    device.reset();
}

void BaseSessionInfo::setDevice (std::unique_ptr<CommsTargeteable> newDevice)
{
    device.reset();
    device = std::move (newDevice);
}
