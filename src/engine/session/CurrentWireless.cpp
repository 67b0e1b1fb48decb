#include "engine/session/CurrentWireless.h"

#include "engine/session/CurrentSlotRecordWalks.h"

template class CurrentSlotRecord<WirelessSlotPart>;
