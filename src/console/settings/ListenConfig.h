#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

struct DeviceStateProperties;

/** The listen page of the device configuration (listening before or after the
    faders). A stand-in until the page is built: it shows its name. */
class ListenConfig : public PlaceholderPage
{
public:
    explicit ListenConfig (DeviceStateProperties& /*deviceState*/) : PlaceholderPage ("ListenConfig") {}
};
