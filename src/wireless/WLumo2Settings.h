#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"

class Session;
class WLumo2DiskFormatter;

/** The settings page of the LUMO II wireless system (kinds 5 and 6).
    A stand-in until the page is built: it shows its name and follows no device. */
class WLumo2Settings : public PlaceholderPage
{
public:
    explicit WLumo2Settings (Session&, sigslot::signal_st<>& /*wirelessDiagnosticsRequested*/, Property<DeviceUID>& /*pendingSelection*/,
                             WLumo2DiskFormatter&, Property<bool>& /*pagesAccessible*/)
        : PlaceholderPage ("WLumo2Settings", 480)
    {
    }

    /** The device shown; the null key follows none. */
    Property<DeviceUID> deviceUid;
};
