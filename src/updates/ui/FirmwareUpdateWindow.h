#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

/** The firmware update window: updates, backups and factory resets of the connected devices.
    A stand-in until the window is built: it shows its name and closes. */
class FirmwareUpdateWindow : public PlaceholderWindow
{
public:
    FirmwareUpdateWindow() : PlaceholderWindow ("FirmwareUpdateWindow") { followOpenFlag (open); }

    /** True while the window is on the desktop. */
    Property<bool> open { false };
    /** True while an update, backup or factory reset runs. */
    Property<bool> busy { false };
};
