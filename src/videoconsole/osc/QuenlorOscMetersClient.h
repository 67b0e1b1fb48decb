#pragma once

#include "core/Property_Base.h"
#include "transport/osc/OscConnection.h"

/** What every meter client of the video console shares. */
class QuenlorMeters
{
public:
    virtual ~QuenlorMeters() = default;
};

/** A meter client: whether the console's meters may be used. */
class QuenlorMetersClient : public QuenlorMeters
{
public:
    /** The link to the console may be used: its owner follows the console's connection. */
    Property<bool> metersEnabled { false };

    /** The output mix whose source meters are asked for. */
    Property<int> meterMix { 14 };
};

/** The meter client on the console's OSC link. The meter exchange itself builds on
    setEnabled; so far the client follows the connection and asks for nothing. */
class QuenlorOscMetersClient : public QuenlorMetersClient
{
public:
    explicit QuenlorOscMetersClient (Osc::Connection* connectionToUse);
    ~QuenlorOscMetersClient() override;

protected:
    /** The slot on metersEnabled. */
    virtual void setEnabled (bool enabled);

    Osc::Connection* connection;

private:
    sigslot::scoped_connection enabledConnection;
    std::vector<sigslot::scoped_connection> linkConnections;
};
