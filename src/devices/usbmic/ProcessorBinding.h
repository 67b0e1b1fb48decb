#pragma once

#include "core/RecordMembers.h"
#include "devices/usbmic/AphexFx.h"

/** Joins a model's processing group both ways to its processor link's four properties (the
    link takes the group's values first), and undoes it. */
inline void bindProcessorLink (AphexFxProperties& group, AphexFx& link)
{
    RecordMembers::bind (AphexFxProperties::membersOf (group), AphexFx::parametersOf (link));
}

inline void unbindProcessorLink (AphexFxProperties& group, AphexFx& link)
{
    RecordMembers::unbind (AphexFxProperties::membersOf (group), AphexFx::parametersOf (link));
}
