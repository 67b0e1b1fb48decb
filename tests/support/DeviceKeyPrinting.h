#pragma once

#include "core/DeviceUID.h"

#include <ostream>

/** Device keys print as {id, kind} in test failures. */
inline void PrintTo (const DeviceUID& key, std::ostream* out)
{
    *out << "{" << key.id << ", " << key.kind << "}";
}
