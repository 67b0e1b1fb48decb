#pragma once

#include "engine/Session.h"

#include <algorithm>
#include <vector>

namespace peers
{
    /** A session reduced to what the pages watch: a list of connected devices and the
        device-changed signal, emitted as the real session does after an entry is added or
        removed. */
    class StandInSession : public Session
    {
    public:
        std::vector<BaseSessionInfo::UID> getConnectedDeviceUIDs() const override
        {
            auto sorted = connected;
            std::sort (sorted.begin(), sorted.end());
            return sorted;
        }

        void addDevice (BaseSessionInfo::UID uid)
        {
            if (std::find (connected.begin(), connected.end(), uid) == connected.end())
                connected.push_back (uid);

            deviceChanged (uid);
        }

        void removeDevice (BaseSessionInfo::UID uid)
        {
            connected.erase (std::remove (connected.begin(), connected.end(), uid), connected.end());
            deviceChanged (uid);
        }

    private:
        std::vector<BaseSessionInfo::UID> connected;
    };
}
