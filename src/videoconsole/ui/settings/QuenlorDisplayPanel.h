#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

class Session;

/** The console's display and button brightness.
    A stand-in until the page is built: it shows its name and follows no device. */
class QuenlorDisplayPanel : public PlaceholderPage
{
public:
    QuenlorDisplayPanel (Session&, Property<DeviceUID>& /*deviceUID*/)
        : PlaceholderPage ("QuenlorDisplayPanel")
    {
    }
};
