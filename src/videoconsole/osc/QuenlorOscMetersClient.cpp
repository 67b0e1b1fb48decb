#include "videoconsole/osc/QuenlorOscMetersClient.h"

QuenlorOscMetersClient::QuenlorOscMetersClient (Osc::Connection* connectionToUse) : connection (connectionToUse)
{
    enabledConnection = metersEnabled.changed.connect ([this] (bool enabled) { setEnabled (enabled); });
}

QuenlorOscMetersClient::~QuenlorOscMetersClient()
{
    // No slot outlives the client.
    metersEnabled.set (false);
    enabledConnection.disconnect();
    linkConnections.clear();
}

void QuenlorOscMetersClient::setEnabled (bool enabled)
{
    if (! enabled)
        linkConnections.clear();
}
