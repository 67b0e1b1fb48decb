#include "engine/session/CurrentWireless.h"

#include "engine/session/BaseSessionInfo.h"
#include "engine/session/CurrentSlotRecordWalks.h"

WirelessState& WirelessSlotPart::partOf (BaseSessionInfo& slot) noexcept { return slot.wireless; }

template class CurrentSlotRecord<WirelessSlotPart>;
