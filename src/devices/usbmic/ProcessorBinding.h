#pragma once

#include "devices/usbmic/AphexFx.h"

/** Joins a model's processing group both ways to its processor link's four properties (the
    link takes the group's values first), and undoes it. */
inline void bindProcessorLink (AphexFxProperties& group, AphexFx& link)
{
    bindProperties (group.compressor, link.compressor);
    bindProperties (group.noiseGate, link.noiseGate);
    bindProperties (group.auralExciter, link.auralExciter);
    bindProperties (group.bigBottom, link.bigBottom);
}

inline void unbindProcessorLink (AphexFxProperties& group, AphexFx& link)
{
    unbindProperties (group.compressor, link.compressor);
    unbindProperties (group.noiseGate, link.noiseGate);
    unbindProperties (group.auralExciter, link.auralExciter);
    unbindProperties (group.bigBottom, link.bigBottom);
}
