#include "model/ConsoleStateRecords.h"

void DepthSparklePunchInfo::bindTo (DepthSparklePunchInfo& other, std::vector<sigslot::scoped_connection>& connections)
{
    bindProperties (depth, other.depth, &connections);
    bindProperties (sparkle, other.sparkle, &connections);
    bindProperties (punch, other.punch, &connections);
    bindProperties (advancedProcessing, other.advancedProcessing, &connections);
    bindProperties (processingOn, other.processingOn, &connections);
}

void DepthSparklePunchInfo::unbindFrom (DepthSparklePunchInfo& other)
{
    unbindProperties (depth, other.depth);
    unbindProperties (sparkle, other.sparkle);
    unbindProperties (punch, other.punch);
    unbindProperties (advancedProcessing, other.advancedProcessing);
    unbindProperties (processingOn, other.processingOn);
}
