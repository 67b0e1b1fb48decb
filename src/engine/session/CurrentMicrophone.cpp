#include "engine/session/CurrentMicrophone.h"

#include "engine/session/CurrentSlotRecordWalks.h"

template class CurrentSlotRecord<MicrophoneSlotPart>;
