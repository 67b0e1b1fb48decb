#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"

class Session;
class WLumo2DiskFormatter;

/** The settings page of the DRAVIK wireless system (kind 15).
    A stand-in until the page is built: it shows its name and follows no device. */
class WDravikSettings : public PlaceholderPage
{
public:
    explicit WDravikSettings (Session&, sigslot::signal_st<>& /*wirelessDiagnosticsRequested*/, Property<DeviceUID>& /*pendingSelection*/,
                              WLumo2DiskFormatter&, Property<bool>& /*pagesAccessible*/)
        : PlaceholderPage ("WDravikSettings", 480)
    {
    }

    /** The device shown; the null key follows none. */
    Property<DeviceUID> deviceUid;
};
