#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

struct SIPHostProperties;

/** The network information page of the device configuration; the base of the two model
    variants. A stand-in until the page is built: it shows its name. */
class NetworkInfo : public PlaceholderPage
{
public:
    NetworkInfo (SIPHostProperties& /*network*/, juce::String name) : PlaceholderPage (std::move (name)) {}
};

class NetworkInfoVLT2 : public NetworkInfo
{
public:
    explicit NetworkInfoVLT2 (SIPHostProperties& network) : NetworkInfo (network, "NetworkInfoVLT2") {}
};

class NetworkInfoBrisa : public NetworkInfo
{
public:
    explicit NetworkInfoBrisa (SIPHostProperties& network) : NetworkInfo (network, "NetworkInfoBrisa") {}
};
