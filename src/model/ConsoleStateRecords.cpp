#include "model/ConsoleStateRecords.h"

void DepthSparklePunchInfo::bindTo (DepthSparklePunchInfo& other, std::vector<sigslot::scoped_connection>& connections)
{
    RecordMembers::bind (*this, other, &connections);
}

void DepthSparklePunchInfo::unbindFrom (DepthSparklePunchInfo& other) { RecordMembers::unbind (*this, other); }
