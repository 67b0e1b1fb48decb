#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

struct DeviceStateProperties;

/** The monitor output page of the device configuration. A stand-in until the page is built: it shows its name. */
class MonitorConfig : public PlaceholderPage
{
public:
    explicit MonitorConfig (DeviceStateProperties& /*deviceState*/) : PlaceholderPage ("MonitorConfig") {}
};
