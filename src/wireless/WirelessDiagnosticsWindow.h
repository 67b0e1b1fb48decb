#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

class HidDevices;
class Session;

/** The wireless diagnostics wizard. A stand-in until the window is built: it shows its name
    and closes. */
class WirelessDiagnosticsWindow : public PlaceholderWindow
{
public:
    WirelessDiagnosticsWindow (HidDevices&, Session&, sigslot::signal_st<>& /*firmwareUpdateRequested*/)
        : PlaceholderWindow ("WirelessDiagnosticsWindow")
    {
        followOpenFlag (isOpen);
    }

    /** True while the window is on the desktop. */
    Property<bool> isOpen { false };
};
