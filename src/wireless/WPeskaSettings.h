#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"

class Session;

/** The settings page of the PESKA wireless system (kinds 7 and 8).
    A stand-in until the page is built: it shows its name and follows no device. */
class WPeskaSettings : public PlaceholderPage
{
public:
    explicit WPeskaSettings (Session&, sigslot::signal_st<>& /*wirelessDiagnosticsRequested*/, Property<DeviceUID>& /*pendingSelection*/,
                             Property<bool>& /*pagesAccessible*/)
        : PlaceholderPage ("WPeskaSettings", 480)
    {
    }

    /** The device shown; the null key follows none. */
    Property<DeviceUID> deviceUid;
};
