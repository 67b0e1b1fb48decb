#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "wireless/WirelessConfirmationLookAndFeel.h"

class Session;
class WLumo2DiskFormatter;

/** The settings page of the SARN wireless system (kinds 10 to 14).
    A stand-in until the page is built: it shows its name and follows no device. */
class WSarnSettings : public PlaceholderPage
{
public:
    /** The look of the page's confirmation boxes. */
    using LookAndFeel = WirelessConfirmationLookAndFeel;

    explicit WSarnSettings (Session&, sigslot::signal_st<>& /*wirelessDiagnosticsRequested*/, Property<DeviceUID>& /*pendingSelection*/,
                            WLumo2DiskFormatter&, Property<bool>& /*pagesAccessible*/)
        : PlaceholderPage ("WSarnSettings", 480)
    {
    }

    /** The device shown; the null key follows none. */
    Property<DeviceUID> deviceUid;
};
