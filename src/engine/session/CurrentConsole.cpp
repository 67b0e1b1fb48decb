#include "engine/session/CurrentConsole.h"

#include "engine/session/CurrentSlotRecordWalks.h"

template class CurrentSlotRecord<ConsoleSlotPart>;
